// The walk's stand-in for the user cancels and notes whatever a command asks,
// and its watchdog ends a program whose command never returns, naming the
// command (checked in a second run of this program: a ...ChildProcess suite,
// which CTest does not run by itself).

#include "view/QxDialogMessage.h"
#include "document/CMy3DViewDoc.h"
#include "tests/app/walk/command_walk_answers.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* hangingChildFlag = "KM_COMMAND_WALK_HANGING_CHILD";

// The whole text must be equal; a part of an event does not count.
bool noted(const std::vector<std::string>& events, const std::string& wanted) {
    for (const std::string& event : events)
        if (event == wanted)
            return true;
    return false;
}

class CommandWalkStandInTest : public ::testing::Test {
protected:
    // The order matters: the document takes a path in the folder and the manager takes the
    // document, and they are destroyed in reverse.
    WqzTestFolder folder;
    CMy3DViewDoc document{folder.file("autosave")};
    Qx3DViewManager manager{&document};
};

TEST_F(CommandWalkStandInTest, CancelsDialogsAndMessageBoxesAndNotesThem) {
    commandWalk::UserStandIn standIn(manager);

    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("寸法"));
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);

    QMessageBox question(QMessageBox::Warning, QStringLiteral("t"), QStringLiteral("消しますか？"),
                         QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(question.exec(), QMessageBox::No);
    QMessageBox notice(QMessageBox::Information, QStringLiteral("t"), QStringLiteral("終わりました。"),
                       QMessageBox::Ok);
    EXPECT_EQ(notice.exec(), QMessageBox::Ok);

    EXPECT_TRUE(noted(standIn.events, "dialog QDialog: 寸法"));
    EXPECT_TRUE(noted(standIn.events, "message box: 消しますか？"));
    EXPECT_TRUE(noted(standIn.events, "message box: 終わりました。"));
}

TEST_F(CommandWalkStandInTest, NotesMessagesProcessesPagesAndClosesInsteadOfShowingThem) {
    commandWalk::UserStandIn standIn(manager);
    QWidget window;
    window.show();
    standIn.guardClose(window);

    showDialogMessage(nullptr, QStringLiteral("値が大きすぎます。"));
    EXPECT_TRUE(openFilesInNewProcess({"/tmp/a.kme"}));
    EXPECT_TRUE(QDesktopServices::openUrl(QUrl(QStringLiteral("https://example.invalid/help"))));
    EXPECT_FALSE(window.close());

    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(noted(standIn.events, "message: 値が大きすぎます。"));
    EXPECT_TRUE(noted(standIn.events, "web page: https://example.invalid/help"));
    EXPECT_TRUE(noted(standIn.events, "close of the main window"));
    bool process = false;
    // The program's own path differs between builds, so only the prefix and the file argument are
    // looked for.
    for (const std::string& event : standIn.events)
        process = process || (event.rfind("process: ", 0) == 0 &&
                              event.find("/tmp/a.kme") != std::string::npos);
    EXPECT_TRUE(process);
}

TEST_F(CommandWalkStandInTest, EndsAWaitForASelectionAsCancelled) {
    commandWalk::UserStandIn standIn(manager);
    manager.waitingForSelection = true;
    manager.selectionWaitResult = 0;
    QElapsedTimer waited;
    waited.start();
    // The events have to be processed for the timer to fire; the 10 s limit turns a missing answer
    // into a failure instead of a hang.
    while (manager.waitingForSelection && waited.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(manager.waitingForSelection);
    EXPECT_EQ(manager.selectionWaitResult, 1);
    EXPECT_TRUE(noted(standIn.events, "selection wait"));
}

TEST(CommandWalkWatchdogTest, EndsAProgramWhoseCommandNeverReturnsNamingIt) {
    // The watchdog ends the child before its private home is removed: the
    // home is made in a temporary folder of this side, removed here.
    QTemporaryDir childTemporary;
    ASSERT_TRUE(childTemporary.isValid());
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without this variable the child's test skips itself and the child would end with code 0.
    environment.insert(QString::fromLatin1(hangingChildFlag), QStringLiteral("1"));
    environment.insert(QStringLiteral("TMPDIR"), childTemporary.path());
    child.setProcessEnvironment(environment);
    // The watchdog reports on stderr and the late message goes to stdout; merged, both are found
    // in one output.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments(
        {QStringLiteral("--gtest_filter=CommandWalkWatchdogChildProcess.HangsInACommand")});
    child.start();
    ASSERT_TRUE(child.waitForStarted());
    // The wait is longer than the child's 30 s sleep, so a child whose watchdog fails still ends
    // and the checks below say why.
    ASSERT_TRUE(child.waitForFinished(120000));
    const std::string output = child.readAll().toStdString();
    // The watchdog leaves through _Exit(1), which counts as a normal exit with code 1; a crash
    // would give another status.
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(child.exitCode(), 1) << output;
    EXPECT_NE(output.find("FAILURE: the command walk's command 編集 | 1 止まる命令 did not return"),
              std::string::npos)
        << output;
    EXPECT_EQ(output.find("returned after all"), std::string::npos) << output;
}

TEST(CommandWalkWatchdogChildProcess, HangsInACommand) {
    if (std::getenv(hangingChildFlag) == nullptr) {
        // A whole-program run outside CTest: the watchdog test runs this side.
        GTEST_SKIP() << "started by CommandWalkWatchdogTest";
    }
    // The limit of 1 s passes long before the 30 s sleep ends, and the watchdog's own thread ends
    // the process meanwhile.
    commandWalk::Watchdog watchdog(std::chrono::seconds(1));
    watchdog.arm("編集 | 1 止まる命令");
    std::this_thread::sleep_for(std::chrono::seconds(30));
    // Reached only if the watchdog did not act; the parent checks that this text is absent.
    std::printf("returned after all\n");
}

} // namespace
