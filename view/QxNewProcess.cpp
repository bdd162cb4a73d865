/*
 * Starts another instance of the program with a list of files as its arguments. A launch runs the
 * optional hook, chooses the program, makes the paths absolute and hands both to the substitute
 * starter or, without one, to Qt's detached start. Hook, program and starter are file-wide
 * variables without locking, so they must be set before the launch that should use them.
 */
#include "view/Qx3DView.h"

#include "view/QxDialogMessage.h"

#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

QxNewProcessPreLaunchHook preLaunchHook = nullptr;
std::string programForTests;
QxNewProcessStarter starterForTests;

} // namespace

void setNewProcessPreLaunchHook(QxNewProcessPreLaunchHook hook) {
    preLaunchHook = hook;
}

QxNewProcessPreLaunchHook newProcessPreLaunchHook() {
    return preLaunchHook;
}

void setNewProcessProgramForTests(const std::string& program) {
    programForTests = program;
}

// Hands back the starter set before, so a test can restore it; an empty one brings back the
// detached start.
QxNewProcessStarter setNewProcessStarterForTests(QxNewProcessStarter starter) {
    return std::exchange(starterForTests, std::move(starter));
}

bool openFilesInNewProcess(const std::vector<std::string>& paths) {
    // The new instance starts from the settings and pane layout of this one.
    if (preLaunchHook != nullptr)
        preLaunchHook();
    const QString program = programForTests.empty() ? QCoreApplication::applicationFilePath()
                                                    : QString::fromStdString(programForTests);
    // One argument per file, no shell: any character of a path goes through.
    QStringList arguments;
    for (const std::string& path : paths) {
        // With the error code a failure throws no filesystem_error; the path then goes through as
        // it was given.
        std::error_code error;
        std::filesystem::path absolute = std::filesystem::absolute(path, error);
        if (error)
            absolute = path;
        arguments.push_back(QString::fromStdString(absolute.string()));
    }
    const bool started = starterForTests ? starterForTests(program, arguments)
                                         : QProcess::startDetached(program, arguments);
    if (!started) {
        showDialogMessage(
            nullptr, QStringLiteral("このソフトウェアの新しいプロセスが開始できませんでした。"));
        return false;
    }
    return true;
}
