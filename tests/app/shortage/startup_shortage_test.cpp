// Memory or threads running out in the program's start-up before the files
// named on the command line are opened: what was made is taken down, the
// shortage is said, start-up reports failure, a crashed run's backups stay
// for the next start, and the next start works.
//
// Each allocation fault runs in a process of its own: Qt's own code is not
// safe against its allocations failing (a half-made QSettings, QDockWidget or
// QToolBar crashes as the exception leaves it), so a fault refused under one
// of Qt's frames may end that process by a signal. Every other run passes
// whole.

#include "app/CMy3DViewApp.h"
#include "app/QxProgramMain.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxAutosaveBackups.h"
#include "document/QxOutOfMemory.h"
#include "document/QxResourceShortage.h"
#include "tests/app/program_startup_fixture.h"
#include "tests/app/shortage/startup_fault_support.h"
#include "tests/app/view_redraw_support.h"
#include "tests/support/fault_exemption.h"
#include "tests/support/fault_injection.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"
#include "view/QxDialogMessage.h"
#include "view/QxGLViewEngine.h"

#include <QImage>
#include <QTest>

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class StartupShortageTest : public ProgramStartupTest {
protected:
    void SetUp() override {
        app.startupShortageBox = &recordShortageBox;
        shownBoxes().clear();
    }

    // A first start and exit, so that what a process makes once is made.
    void startOnce() {
        ASSERT_TRUE(app.InitInstance({}));
        app.ExitInstance();
    }

    // Backups of an untitled run that crashed: its lock file left behind.
    void leaveCrashedRun() {
        ASSERT_TRUE(app.InitInstance({}));
        const std::string folder = app.document->autosaveBackups().folder();
        const std::string base = QxAutosaveBackups::baseNameOf(app.document->pathName());
        app.ExitInstance();
        crashedBackup = folder + "/" + base + "~1.kme";
        crashedLock = folder + "/" + base + ".lock";
        std::ofstream(crashedBackup) << "crashed run";
        std::ofstream(crashedLock) << "";
    }

    // The crashed run's backups are there and the next start offers them.
    void expectCrashedRunKeptAndStartWorks(const std::string& what) {
        EXPECT_TRUE(std::filesystem::exists(crashedBackup)) << what;
        EXPECT_TRUE(std::filesystem::exists(crashedLock)) << what;
        shownBoxes().clear();
        ASSERT_TRUE(app.InitInstance({})) << what;
        started = true;
        EXPECT_TRUE(shownBoxes().empty()) << what;
        ASSERT_NE(app.mainFrame, nullptr) << what;
        EXPECT_TRUE(app.document->autosaveBackups().hasCrashedBackups()) << what;
    }

    std::string crashedBackup;
    std::string crashedLock;
};

// One allocation fault of the sweep, named by $KM_STARTUP_FAULT
// ("<point>" or "<point>p" for persistent).
class StartupShortageChildProcess : public StartupShortageTest {};

TEST_F(StartupShortageChildProcess, OneAllocationFault) {
    const char* spec = std::getenv("KM_STARTUP_FAULT");
    if (spec == nullptr)
        GTEST_SKIP() << "run by MemoryRunningOutBeforeTheFilesEndsStartUpWithTheMessage";
    fault_injection::SweepFault fault;
    faultOfChild("KM_STARTUP_FAULT", fault);
    startOnce();
    leaveCrashedRun();
    std::string said;
    bool ok = true;
    std::uint64_t refused = 0;
    {
        const RefusalSiteNotes notes;
        StandardErrorCapture capture;
        {
            fault_injection::AllocationFault refusing(fault.plan(true));
            ok = app.InitInstance({});
            refused = refusing.refused();
        }
        said = capture.take();
    }
    ASSERT_GT(refused, 0u) << "start-up made fewer allocations";
    if (ok) {
        // A step whose part is tidying (a backup name's lock) leaves it undone.
        EXPECT_FALSE(fault.persistent);
        EXPECT_TRUE(shownBoxes().empty());
        app.ExitInstance();
    } else {
        EXPECT_EQ(app.mainFrame, nullptr);
        EXPECT_EQ(app.document, nullptr);
        if (fault.persistent) {
            // No memory for a box: the message goes to standard error.
            EXPECT_TRUE(shownBoxes().empty());
            EXPECT_NE(said.find("メモリが不足しています。"), std::string::npos) << said;
        } else {
            ASSERT_EQ(shownBoxes().size(), 1u);
            EXPECT_EQ(shownBoxes().front(), std::u16string(outOfMemoryMessage));
        }
        app.ExitInstance();
    }
    expectCrashedRunKeptAndStartWorks(spec);
}

TEST_F(StartupShortageTest, MemoryRunningOutBeforeTheFilesEndsStartUpWithTheMessage) {
    startOnce();
    const std::uint64_t total =
        fault_injection::allocationsOnThisThreadOf([&] { EXPECT_TRUE(app.InitInstance({})); });
    app.ExitInstance();
    ASSERT_GT(total, 1000u);
    std::vector<fault_injection::SweepFault> faults;
    for (const std::uint64_t point : fault_injection::sweepPoints(total, 24))
        faults.push_back({point, false});
    for (const std::uint64_t point : fault_injection::sweepPoints(total, 8))
        faults.push_back({point, true});
    const int own = runFaultChildren(
        faults, total, "StartupShortageChildProcess.OneAllocationFault", "KM_STARTUP_FAULT");
    // The sweep reaches the program's own steps.
    EXPECT_GE(own, 4);
}

TEST_F(StartupShortageTest, AFirstAllocationRefusedEndsTheProgramWithAFailure) {
    startOnce();
    leaveCrashedRun();
    int rc = 0;
    {
        fault_injection::AllocationFault refusing({1, 0, 1, true});
        rc = runProgramEventLoop(app, {});
        EXPECT_EQ(refusing.refused(), 1u);
    }
    EXPECT_NE(rc, 0);
    ASSERT_EQ(shownBoxes().size(), 1u);
    EXPECT_EQ(shownBoxes().front(), std::u16string(outOfMemoryMessage));
    EXPECT_EQ(app.mainFrame, nullptr);
    expectCrashedRunKeptAndStartWorks("first allocation");
}

// The threads start-up starts before the files are opened are the views'
// drawing contexts: when they cannot start, the shortage is said once (not
// the system's OpenGL failing, once for each view) and the program goes on.
TEST_F(StartupShortageTest, NoThreadLeftForTheViewsIsSaidAndStartUpGoesOn) {
    startOnce();
    leaveCrashedRun();
    std::vector<QString> dialogs;
    const QxDialogMessageHandler previous =
        setDialogMessageHandler([&](QWidget*, const QString& text) { dialogs.push_back(text); });
    const bool doubleBuffer = getApplicationOptions().doubleBuffer;
    bool ok = false;
    {
        fault_injection::ThreadStartFault refusing(1);
        EXPECT_NO_THROW(ok = app.InitInstance({}));
        EXPECT_GT(refusing.refused(), 0u);
    }
    setDialogMessageHandler(previous);
    EXPECT_TRUE(ok);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs.front(), QString::fromStdU16String(threadShortageMessage));
    EXPECT_TRUE(shownBoxes().empty());
    ASSERT_NE(app.viewManager, nullptr);
    for (const auto& view : app.viewManager->views()) {
        EXPECT_FALSE(view->engine->hasContext());
        EXPECT_TRUE(view->isEngineShortOfThreads());
    }
    // The buffering mode is the system's choice, not the shortage's.
    EXPECT_EQ(getApplicationOptions().doubleBuffer, doubleBuffer);
    app.ExitInstance();
    expectCrashedRunKeptAndStartWorks("no thread");
}

// Views that found no thread at start-up draw once threads are free again:
// the next paint starts their engine, with no further message.
TEST_F(StartupShortageTest, ViewsStartedShortOfThreadsDrawOnceThreadsAreBack) {
    startOnce();
    std::vector<QString> dialogs;
    const QxDialogMessageHandler previous =
        setDialogMessageHandler([&](QWidget*, const QString& text) { dialogs.push_back(text); });
    {
        fault_injection::ThreadStartFault refusing(1);
        ASSERT_TRUE(app.InitInstance({}));
        started = true;
        // Paints while the shortage lasts try again and say nothing.
        viewRedraw::settle(*app.viewManager);
    }
    ASSERT_EQ(dialogs.size(), 1u);
    // The next drawing of the views, threads free.
    app.viewManager->redraw(false);
    // A view tries again from its next paint, which comes only once the
    // window system has shown it: on a busy machine that can take a while,
    // so the test waits for it (a minute at most) rather than for a number
    // of rounds.
    int shown = 0;
    const bool started = QTest::qWaitFor(
        [&] {
            viewRedraw::settle(*app.viewManager);
            shown = 0;
            bool waiting = false;
            for (const auto& view : app.viewManager->views()) {
                if (!view->isVisible())
                    continue;
                ++shown;
                waiting = waiting || !view->engine->hasContext();
            }
            return shown > 0 && !waiting;
        },
        60000);
    EXPECT_TRUE(started) << "a shown view had no engine a minute on";
    setDialogMessageHandler(previous);
    EXPECT_EQ(dialogs.size(), 1u) << "no message for a view trying again";
    ASSERT_GT(shown, 0);
    for (const auto& view : app.viewManager->views()) {
        if (!view->isVisible())
            continue;
        ASSERT_TRUE(view->engine->hasContext());
        EXPECT_FALSE(view->isEngineShortOfThreads());
        // Its picture: the view's size, drawn (not one flat colour).
        const QImage picture = view->engine->getPicture();
        ASSERT_EQ(picture.width(), view->clientWidth());
        ASSERT_EQ(picture.height(), view->clientHeight());
        const QImage flat = picture.convertToFormat(QImage::Format_RGB32);
        bool drawn = false;
        for (int y = 0; y < flat.height() && !drawn; ++y)
            for (int x = 0; x < flat.width() && !drawn; ++x)
                drawn = flat.pixel(x, y) != flat.pixel(0, 0);
        EXPECT_TRUE(drawn);
    }
    EXPECT_TRUE(viewRedraw::viewsShowTheScene(*app.viewManager));
}

// The shortage that ends start-up is said in the box when one can be had,
// else on standard error.
TEST_F(StartupShortageTest, TheShortageIsSaidInTheBoxOrOnStandardError) {
    for (const char16_t* message : {outOfMemoryMessage, threadShortageMessage}) {
        shownBoxes().clear();
        app.reportStartupShortage(message);
        ASSERT_EQ(shownBoxes().size(), 1u);
        EXPECT_EQ(shownBoxes().front(), std::u16string(message));
    }
    const std::vector<std::string> texts{"メモリが不足しています。", "スレッドが不足しています。"};
    const char16_t* const messages[] = {outOfMemoryMessage, threadShortageMessage};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        shownBoxes().clear();
        testing::internal::CaptureStderr();
        {
            fault_injection::AllocationFault refusing({1, 0, 0, true});
            app.reportStartupShortage(messages[i]);
        }
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(shownBoxes().empty());
        EXPECT_NE(said.find(texts[i]), std::string::npos) << said;
    }
}

} // namespace
