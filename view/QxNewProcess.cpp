#include "view/Qx3DView.h"

#include "app/dialogs/QxDialogMessage.h"

#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <string>
#include <vector>

namespace {

void (*preLaunchHook)() = nullptr;
std::string programForTests;

} // namespace

void setNewProcessPreLaunchHook(void (*hook)()) {
    preLaunchHook = hook;
}

void setNewProcessProgramForTests(const std::string& program) {
    programForTests = program;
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
        std::error_code error;
        std::filesystem::path absolute = std::filesystem::absolute(path, error);
        if (error)
            absolute = path;
        arguments.push_back(QString::fromStdString(absolute.string()));
    }
    if (!QProcess::startDetached(program, arguments)) {
        showDialogMessage(
            nullptr, QStringLiteral("このソフトウェアの新しいプロセスが開始できませんでした。"));
        return false;
    }
    return true;
}
