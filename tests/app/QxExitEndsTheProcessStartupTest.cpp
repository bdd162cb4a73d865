// 本ソフトウェア終了 ends the process, whatever tool windows float around
// the main window: the test starts this test program again as the program
// (its objects, its event loop) and waits for it to end.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/QxMainMenu.h"
#include "app/QxProgramMain.h"
#include "document/CMy3DViewDoc.h"
#include "tests/app/end_to_end_support.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DViewManager.h"
#include "view/QxToolWindows.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

constexpr const char* exitChildFlag = "KM_EXIT_PROCESS_CHILD";
constexpr int animationWindowCommand = 33664;
constexpr int renderWindowCommand = 32868;
// Far beyond any exit: a process still there then has missed its end.
constexpr int exitWaitMilliseconds = 120000;

// One run of the program in a process of its own over the folders of `home`.
void runProgramProcess(const QString& home) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(exitChildFlag), home);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({QStringLiteral(
        "--gtest_filter=ExitEndsTheProcessChildProcess.RunsAndQuitsWithToolWindowsOpen")});
    child.start();
    ASSERT_TRUE(child.waitForStarted());
    const bool ended = child.waitForFinished(exitWaitMilliseconds);
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    const QByteArray output = child.readAll();
    ASSERT_TRUE(ended) << "the process outlived its window\n" << output.toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

// The first run opens the windows; the second finds them restored from the
// profile, as a process that 開く starts does.
TEST(ExitEndsTheProcessStartupTest, QuittingWithFloatingToolWindowsEndsTheProcess) {
    WqzTestFolder home;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        runProgramProcess(QString::fromStdString(home.file("")));
    }
}

TEST(ExitEndsTheProcessChildProcess, RunsAndQuitsWithToolWindowsOpen) {
    const char* folder = std::getenv(exitChildFlag);
    if (folder == nullptr)
        GTEST_SKIP() << "started by ExitEndsTheProcessStartupTest";
    const std::string root = folder;
    endToEnd::ScopedEnvironment home("HOME", root + "/home");
    endToEnd::ScopedEnvironment config("XDG_CONFIG_HOME", root + "/config");
    endToEnd::ScopedEnvironment data("XDG_DATA_HOME", root + "/data");
    endToEnd::ScopedEnvironment state("XDG_STATE_HOME", root + "/state");

    CMy3DViewApp app;
    // As the user does once the program is up: both windows, then 終了.
    bool toolWindowsFloating = false;
    std::function<void()> onceRunning;
    onceRunning = [&] {
        // Start-up may process events before its loop runs.
        if (!app.quitsWithMainWindow) {
            QTimer::singleShot(10, qApp, onceRunning);
            return;
        }
        app.mainFrame->updateCommandStates();
        // Restored windows are shown already; the commands would hide them.
        const auto* shownAnimation =
            dynamic_cast<const QWidget*>(app.viewManager->toolWindows().animation);
        if (shownAnimation == nullptr || !shownAnimation->isVisible())
            app.mainFrame->action(animationWindowCommand)->trigger();
        const QxRenderWindow* render = app.viewManager->toolWindows().render;
        if (render == nullptr || !render->isShown())
            app.mainFrame->action(renderWindowCommand)->trigger();
        QApplication::processEvents();
        int floating = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
            floating += window != app.mainFrame && window->isVisible() ? 1 : 0;
        const auto* animation = dynamic_cast<const QWidget*>(app.viewManager->toolWindows().animation);
        toolWindowsFloating = floating >= 2 && animation != nullptr && animation->isVisible() &&
                              animation->window() != app.mainFrame;
        app.mainFrame->action(QxFrameCommand::exitProgram)->trigger();
    };
    QTimer::singleShot(0, qApp, onceRunning);
    EXPECT_EQ(runProgramEventLoop(app, {}), 0);
    EXPECT_TRUE(toolWindowsFloating);
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
}

} // namespace
