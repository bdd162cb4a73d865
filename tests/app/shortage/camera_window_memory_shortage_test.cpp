// Memory running out while the frame's own action 33187 opens the mini camera
// window (a new floating pane, the window and its GL view) and while it closes
// it again, first with no camera window and then with one already open and
// room for two (33187 makes the second one; the second one closes while the
// first stays): every allocation of each run is refused once and also with
// every later one, each fault in a child process of its own (see
// startup_fault_support.h). The command comes back: the shortage is said
// once and nothing of a half-made window is left, or the window opens (or
// closes) whole; the document is unchanged and saves, the window opens once
// memory is back, and the editing views and a first window keep their
// cameras, drawing lock and pictures.
//
// No refusal may fall while Qt reads an image file (a hang: Qt's image
// readers' loader may be left locked), so the sweep also refuses points
// across the window's making (its tool bar and its icons).
//
// The action runs the command through Qt's signal frames, which are above the
// command's guard: a refusal counts as made under Qt's frames only when one of
// Qt's frames lies between it and the command (the frames its stack does not
// share with the command's first call back to the frame).

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxOutOfMemory.h"
#include "document/QxResourceShortage.h"
#include "exchange/QxFileMenuCommands.h"
#include "geometry/QxCamera.h"
#include "tests/app/program_startup_fixture.h"
#include "tests/app/shortage/recorded_shortage_prompts.h"
#include "tests/app/shortage/startup_fault_support.h"
#include "tests/app/shortage/three_point_document.h"
#include "tests/app/view_redraw_support.h"
#include "tests/support/fault_exemption.h"
#include "tests/support/fault_injection.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"
#include "view/QxCameraFrame.h"
#include "view/QxCameraFrameView.h"
#include "view/QxCommandRegistry.h"
#include "view/QxDialogMessage.h"
#include "view/QxGLViewEngine.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QImageReader>
#include <QPointer>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

namespace {

// The stack of the command's first call back to the frame (the camera panes'
// source), taken while the command runs.
struct CommandStack {
    void* frames[128] = {};
    int depth = 0;
};
CommandStack& commandStack() {
    static CommandStack stack;
    return stack;
}

bool isQtFrame(void* frame) {
    Dl_info info{};
    return dladdr(frame, &info) != 0 && info.dli_fname != nullptr &&
           std::strstr(info.dli_fname, "libQt6") != nullptr;
}

// The allocations counted when the command enters and leaves its calls that
// make the pane and fill it, noted while `notingMarks` (a counting child): the
// sweep refuses the allocations on either side of each, where the command's
// own code allocates between Qt's.
bool& notingMarks() {
    static bool noting = false;
    return noting;
}
std::vector<std::uint64_t>& marks() {
    static std::vector<std::uint64_t> noted;
    return noted;
}
void noteMark() {
    if (!notingMarks())
        return;
    const std::uint64_t counted = allocation_probe::counters().faultCount.load();
    fault_injection::Exempt room;
    marks().push_back(counted);
}
template <class Call> auto markedCall(Call&& call) {
    noteMark();
    auto result = call();
    noteMark();
    return result;
}

bool& refusedUnderQt() {
    static bool refused = false;
    return refused;
}

// A frame of Qt's reading of an image file: an icon made from a file's path
// reads and decodes it, a picture loaded from one. A refusal there can leave
// the image readers' plug-in loader locked, so that the next image read
// waits for ever: the command reads none (the windows' icons are decoded at
// start-up). Only a frame inside the exported function's own bounds counts.
bool isImageReadFrame(void* frame) {
    Dl_info info{};
    void* entry = nullptr;
    if (dladdr1(frame, &info, &entry, RTLD_DL_SYMENT) == 0 || info.dli_sname == nullptr ||
        entry == nullptr || info.dli_saddr == nullptr)
        return false;
    const auto* symbol = static_cast<const ElfW(Sym)*>(entry);
    const auto offset = static_cast<std::uintptr_t>(static_cast<char*>(frame) -
                                                    static_cast<char*>(info.dli_saddr));
    if (offset >= symbol->st_size)
        return false;
    for (const char* name :
         {"_ZN12QImageReader", "_ZNK12QImageReader", "_ZN17QPixmapIconEngine7addFile",
          "_ZN5QIcon7addFile", "_ZN5QIconC1ERK7QString", "_ZN5QIconC2ERK7QString",
          "_ZN6QImage4load", "_ZN7QPixmap4load"})
        if (std::strncmp(info.dli_sname, name, std::strlen(name)) == 0)
            return true;
    return false;
}

// Marks a refusal with one of Qt's frames between it and the command.
void noteRefusalUnderCommand() {
    void* frames[128];
    const int depth = backtrace(frames, 128);
    const CommandStack& command = commandStack();
    int own = depth - 1;
    for (int shared = command.depth - 1;
         own >= 0 && shared >= 0 && frames[own] == command.frames[shared]; --own, --shared) {
    }
    for (int i = 0; i <= own; ++i) {
        if (isImageReadFrame(frames[i])) {
            // A fault of the command (runFaultChildren fails the child); the
            // alarm ends the wait it may be left in.
            ::alarm(10);
            [[maybe_unused]] const ssize_t n =
                ::write(STDOUT_FILENO, imageReadMark, sizeof imageReadMark - 1);
            return;
        }
    }
    for (int i = 0; i <= own; ++i) {
        if (isQtFrame(frames[i])) {
            // Qt may be left waiting for ever on a lock the exception left
            // held: the process then ends by a signal, as one that Qt ends.
            if (!refusedUnderQt())
                ::alarm(10);
            refusedUnderQt() = true;
            [[maybe_unused]] const ssize_t n =
                ::write(STDOUT_FILENO, throughQtMark, sizeof throughQtMark - 1);
            return;
        }
    }
}

// What an editing view shows from.
struct ViewCamera {
    Qx3DPoint gaze;
    double radius = 0.0;
    double expand = 0.0;
    double panX = 0.0;
    double panY = 0.0;
    bool operator==(const ViewCamera&) const = default;
};

class CameraWindowMemoryShortageTest : public ProgramStartupTest {
protected:
    void SetUp() override {
        path = folder.file("points.kme");
        writeThreePointDocument(path, folder.file("writer-autosave"));
        ASSERT_TRUE(app.InitInstance({path}));
        started = true;
        shown = app.document->prompts();
        app.document->setPrompts(&prompts);
        previousHandler = setDialogMessageHandler([this](QWidget*, const QString& text) {
            fault_injection::Exempt room;
            dialogs.push_back(text.toStdU16String());
        });
        // The command's first call back to the frame notes the stack.
        Qx3DViewManager& views = *app.viewManager;
        views.cameraPanesSource = [this, source = views.cameraPanesSource] {
            CommandStack& stack = commandStack();
            if (stack.depth == 0)
                stack.depth = backtrace(stack.frames, 128);
            return source();
        };
        views.cameraPaneMaker = [maker = views.cameraPaneMaker](int number) {
            return markedCall([&] { return maker(number); });
        };
        views.cameraPaneContent = [content = views.cameraPaneContent](QWidget* pane,
                                                                      QWidget* window) {
            markedCall([&] {
                content(pane, window);
                return 0;
            });
        };
        // The image readers' plug-ins are loaded as by any picture shown
        // before (a refusal while Qt loads them can leave its loader locked).
        QImageReader::supportedImageFormats();
        settle();
        cameras = editingCameras();
    }
    void TearDown() override {
        setDialogMessageHandler(previousHandler);
        if (app.document != nullptr)
            app.document->setPrompts(shown);
    }

    // The command as the menu item runs it.
    // Events processed, the deferred deletions among them, and every view's
    // frame finished.
    void settle() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        viewRedraw::settle(*app.viewManager);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void trigger() {
        commandStack().depth = 0;
        QAction* show = app.mainFrame->action(Qx3DViewManager::showMini3DViewCommand);
        ASSERT_NE(show, nullptr);
        show->trigger();
    }
    // The newest pane closed by its title bar's button.
    void closePane() {
        const std::vector<Qx3DViewFramePane*> panes = app.mainFrame->getCameraPanes();
        ASSERT_EQ(panes.size(), kept() + 1);
        panes.back()->close();
    }
    // Room for two windows, and the first one opened and drawn: the steps
    // then make (and close) the second one.
    void openFirstWindow() {
        app.viewManager->setMaxCameraWindows(2);
        trigger();
        settle();
        ASSERT_TRUE(isWindowShown());
        first = app.viewManager->cameraWindows[0];
        keptWindows = 1;
        firstPane = app.mainFrame->getCameraPanes().front();
        ASSERT_TRUE(waitForPicture(first->view()));
        firstCamera = cameraOf(first->view().engine());
    }
    // The window's view has its context and a picture.
    bool waitForPicture(QxCameraFrameView& view) {
        for (int round = 0; round < 20 && !view.engine().hasContext(); ++round)
            settle();
        if (!view.engine().hasContext())
            return false;
        for (int round = 0; round < 20 && view.engine().getPicture().isNull(); ++round) {
            view.redrawNow();
            view.engine().waitFrameDone();
            settle();
        }
        return !view.engine().getPicture().isNull();
    }
    // The number of windows open before the steps (the first one).
    std::size_t kept() const { return keptWindows; }
    // Runs `step` as the event loop does: a shortage that leaves the
    // command's guard (refused in Qt's frames above it) is said by the
    // program's guard of every event (QxProgramMain.cpp).
    template <class Step> void runAsEvent(Step&& step) {
        try {
            step();
        } catch (const std::bad_alloc&) {
            fault_injection::Exempt room;
            saidByEventLoop.push_back(outOfMemoryMessage);
        }
    }

    static ViewCamera cameraOf(const QxGLViewEngine& engine) {
        const QxCamera& c = *engine.getCamera();
        return {c.gazeCentre, c.viewRadius, c.expandRatio, c.panX, c.panY};
    }
    std::vector<ViewCamera> editingCameras() const {
        std::vector<ViewCamera> result;
        for (const auto& view : app.viewManager->views()) {
            if (view == nullptr || view->engine == nullptr)
                continue;
            result.push_back(cameraOf(*view->engine));
        }
        return result;
    }

    // The frame's camera panes and the manager's windows agree: the first
    // window in its pane when one was open before, then one pane holding the
    // new window, or none of either. Any other camera pane is hidden and on
    // its way out; none is left once memory is back (`settled`).
    void expectWholeOrNone(const std::string& what, bool settled = false) {
        const std::vector<Qx3DViewFramePane*> panes = app.mainFrame->getCameraPanes();
        const std::vector<QxCameraFrame*>& windows = app.viewManager->cameraWindows;
        ASSERT_EQ(panes.size(), windows.size()) << what;
        ASSERT_GE(windows.size(), kept()) << what;
        ASSERT_LE(windows.size(), kept() + 1) << what;
        int paneWidgets = 0;
        for (const Qx3DViewFramePane* pane : app.mainFrame->findChildren<Qx3DViewFramePane*>()) {
            if (!pane->property(cameraPaneIdProperty).isValid())
                continue;
            ++paneWidgets;
            if (std::find(panes.begin(), panes.end(), pane) == panes.end()) {
                EXPECT_TRUE(pane->isHidden()) << what;
            }
        }
        if (settled) {
            EXPECT_EQ(paneWidgets, static_cast<int>(panes.size())) << what;
        }
        for (std::size_t i = 0; i < windows.size(); ++i) {
            ASSERT_NE(windows[i], nullptr) << what;
            EXPECT_EQ(windows[i]->pane(), panes[i]) << what;
            EXPECT_EQ(panes[i]->content(), windows[i]) << what;
            EXPECT_EQ(windows[i]->paneNumber(), static_cast<int>(i) + 1) << what;
        }
        if (kept() == 0)
            return;
        ASSERT_FALSE(first.isNull()) << what;
        ASSERT_FALSE(firstPane.isNull()) << what;
        // The first window as it was: shown in its pane, unlocked, with its
        // camera and its picture.
        EXPECT_EQ(windows[0], first.data()) << what;
        EXPECT_EQ(panes[0], firstPane.data()) << what;
        EXPECT_TRUE(first->isVisible()) << what;
        EXPECT_FALSE(firstPane->isHidden()) << what;
        QxGLViewEngine& engine = first->view().engine();
        EXPECT_EQ(engine.getLockCount(), 0) << what;
        EXPECT_EQ(cameraOf(engine), firstCamera) << what;
        EXPECT_TRUE(waitForPicture(first->view())) << what;
    }
    // The newest window (the one the steps open and close) is shown.
    bool isWindowShown() const {
        const std::vector<QxCameraFrame*>& windows = app.viewManager->cameraWindows;
        return windows.size() == kept() + 1 && windows.back()->isVisible();
    }

    // The other views as they were; the document unchanged and saved whole.
    void expectTheRestUntouched(const std::string& what) {
        EXPECT_EQ(app.viewManager->drawingLockCount(), 0) << what;
        EXPECT_EQ(editingCameras(), cameras) << what;
        EXPECT_TRUE(viewRedraw::viewsShowTheScene(*app.viewManager)) << what;
        CMy3DViewDoc& doc = *app.document;
        EXPECT_EQ(doc.pathName(), path) << what;
        EXPECT_EQ(doc.getFigureList().size(), 3u) << what;
        EXPECT_FALSE(doc.isModified()) << what;
        OnFileSave(doc);
        EXPECT_TRUE(prompts.errors.empty()) << what;
        CMy3DViewDoc reader(folder.file("reader-autosave"));
        bool loaded = false;
        EXPECT_TRUE(reader.openDocument(path, &loaded)) << what;
        EXPECT_TRUE(loaded) << what;
        EXPECT_EQ(reader.getFigureList().size(), 3u) << what;
    }

    // With memory back the command shows the window (closing it first when
    // it is shown), whole, and the window draws.
    void expectItOpensAgain(const std::string& what) {
        prompts.errors.clear();
        dialogs.clear();
        // Hidden as its close button ends (Qt's own close may be left
        // refusing by a refusal under it), the command's state brought up
        // to date as by the click (with two windows open it was disabled).
        if (isWindowShown())
            app.mainFrame->getCameraPanes().back()->hide();
        ASSERT_FALSE(isWindowShown()) << what;
        app.mainFrame->updateCommandStates();
        trigger();
        settle();
        EXPECT_TRUE(prompts.errors.empty()) << what;
        EXPECT_TRUE(dialogs.empty()) << what;
        expectWholeOrNone(what, true);
        ASSERT_TRUE(isWindowShown()) << what;
        EXPECT_TRUE(waitForPicture(app.viewManager->cameraWindows.back()->view())) << what;
    }

    std::string path;
    ExemptRecordingPrompts prompts;
    QxDocumentPrompts* shown = nullptr;
    QxDialogMessageHandler previousHandler;
    std::vector<std::u16string> dialogs;
    std::vector<std::u16string> saidByEventLoop;
    std::vector<ViewCamera> cameras;
    // The window open before the steps, when there is one.
    std::size_t keptWindows = 0;
    QPointer<QxCameraFrame> first;
    QPointer<Qx3DViewFramePane> firstPane;
    ViewCamera firstCamera;
};

class CameraWindowMemoryShortageChildProcess : public CameraWindowMemoryShortageTest {};

constexpr char openFault[] = "KM_CAMERA_WINDOW_OPEN_FAULT";
constexpr char closeFault[] = "KM_CAMERA_WINDOW_CLOSE_FAULT";
constexpr char secondOpenFault[] = "KM_SECOND_CAMERA_WINDOW_OPEN_FAULT";
constexpr char secondCloseFault[] = "KM_SECOND_CAMERA_WINDOW_CLOSE_FAULT";
constexpr char countOnly[] = "KM_CAMERA_WINDOW_COUNT";
constexpr char countMark[] = "[camera window allocations]";
constexpr char marksMark[] = "[camera window marks]";
constexpr char childTest[] = "CameraWindowMemoryShortageChildProcess.OneAllocationFault";
// The points of the window's making each sweep refuses (once and persistent).
constexpr std::size_t windowPoints = 24;

// The allocations `step` makes on this thread.
template <class Step> std::uint64_t allocationsOfStep(Step&& step) {
    fault_injection::AllocationFault counting({UINT64_MAX, 0, 0, true});
    step();
    return counting.counted();
}

TEST_F(CameraWindowMemoryShortageChildProcess, OneAllocationFault) {
    if (const char* counting = std::getenv(countOnly); counting != nullptr) {
        // "second-steps" and "second-command" count with the first window open.
        if (std::strncmp(counting, "second-", 7) == 0) {
            openFirstWindow();
            counting += 7;
        }
        if (std::strcmp(counting, "command") == 0) {
            // The command alone, without the frame's work after it.
            const std::uint64_t command = allocationsOfStep(
                [&] { app.mainFrame->commands().execute(Qx3DViewManager::showMini3DViewCommand); });
            ASSERT_TRUE(isWindowShown());
            std::printf("%s %llu\n", countMark, static_cast<unsigned long long>(command));
            return;
        }
        // The allocations of both steps, counted as a fault's child sees them.
        notingMarks() = true;
        const std::uint64_t opening = allocationsOfStep([&] { trigger(); });
        notingMarks() = false;
        settle();
        ASSERT_TRUE(isWindowShown());
        const std::uint64_t closing = allocationsOfStep([&] { closePane(); });
        EXPECT_FALSE(isWindowShown());
        EXPECT_TRUE(prompts.errors.empty());
        std::printf("%s %llu %llu\n", countMark, static_cast<unsigned long long>(opening),
                    static_cast<unsigned long long>(closing));
        std::printf("%s", marksMark);
        for (const std::uint64_t mark : marks())
            std::printf(" %llu", static_cast<unsigned long long>(mark));
        std::printf("\n");
        return;
    }
    fault_injection::SweepFault fault;
    bool opening = false;
    bool second = false;
    if (faultOfChild(openFault, fault)) {
        opening = true;
    } else if (faultOfChild(secondOpenFault, fault)) {
        opening = second = true;
    } else if (faultOfChild(secondCloseFault, fault)) {
        second = true;
    } else if (!faultOfChild(closeFault, fault)) {
        GTEST_SKIP() << "run by the sweeps below";
    }
    const std::string what = std::string(second ? "second window, " : "") +
                             (opening ? "opening" : "closing") + ", allocation " +
                             std::to_string(fault.point) + (fault.persistent ? ", persistent" : "");
    if (second)
        openFirstWindow();
    if (!opening) {
        trigger();
        settle();
        ASSERT_TRUE(isWindowShown());
    }
    const bool shownBefore = isWindowShown();
    std::uint64_t refused = 0;
    {
        const RefusalSiteNotes notes;
        allocation_probe::counters().onFaultRefusal = &noteRefusalUnderCommand;
        fault_injection::AllocationFault refusing(fault.plan(true));
        if (opening)
            runAsEvent([&] { trigger(); });
        else
            runAsEvent([&] { closePane(); });
        refused = refusing.refused();
    }
    ASSERT_GT(refused, 0u) << what << ": the step made fewer allocations";
    settle();

    // Said once (by the command's guard, or by the event loop's for a
    // refusal in Qt's frames above it), with the window as it was or whole
    // (the command done, what the frame does after it refused); unsaid, the
    // step done whole.
    EXPECT_TRUE(dialogs.empty()) << what;
    expectWholeOrNone(what);
    EXPECT_LE(prompts.errors.size() + saidByEventLoop.size(), 1u) << what;
    for (const std::vector<std::u16string>* said : {&prompts.errors, &saidByEventLoop})
        for (const std::u16string& text : *said)
            EXPECT_EQ(text, std::u16string(outOfMemoryMessage)) << what;
    if (prompts.errors.empty() && saidByEventLoop.empty()) {
        EXPECT_NE(isWindowShown(), shownBefore) << what;
    } else if (opening && !isWindowShown()) {
        EXPECT_EQ(app.viewManager->cameraWindows.size(), kept()) << what;
    }
    prompts.errors.clear();
    expectTheRestUntouched(what);
    // Closing is Qt's own (QWidget::close): a refusal under it may leave the
    // pane's platform window out of step with the widget, which no code of
    // ours can put right.
    if (!opening && refusedUnderQt()) {
        std::printf("closing refused under Qt: the pane is not opened again\n");
        return;
    }
    expectItOpensAgain(what);
    expectTheRestUntouched(what);
}

// The numbers a counting child prints for `what` ("steps" or "command", after
// "second-" with the first window open) after `mark`.
std::vector<unsigned long long> countedInChild(const char* what, const char* mark = countMark) {
    return countsPrintedByChild(childTest, countOnly, what, mark);
}

// The sweep of opening and closing a window, the first one or (`second`) the
// second one while the first stays open.
void sweepOpeningAndClosing(bool second) {
    // Counted in children, whose folders have the lengths of the faults'
    // children (the paths the step writes change its allocations).
    const char* stepsCount = second ? "second-steps" : "steps";
    const std::vector<unsigned long long> steps = countedInChild(stepsCount);
    const std::vector<unsigned long long> marks = countedInChild(stepsCount, marksMark);
    const std::vector<unsigned long long> command =
        countedInChild(second ? "second-command" : "command");
    ASSERT_EQ(steps.size(), 2u);
    ASSERT_EQ(command.size(), 1u);
    // Entering and leaving the pane's making and its filling.
    ASSERT_EQ(marks.size(), 4u);
    std::uint64_t opening = steps[0];
    const std::uint64_t closing = steps[1];
    ASSERT_GT(opening, 0u);
    ASSERT_GT(closing, 0u);
    ASSERT_GT(command[0], 0u);
    std::printf("opening: %llu allocations (the command itself %llu; the pane made in %llu-%llu,"
                " filled in %llu-%llu), closing: %llu\n",
                static_cast<unsigned long long>(opening), command[0], marks[0] + 1, marks[1],
                marks[2] + 1, marks[3], static_cast<unsigned long long>(closing));
    // Opening makes thousands of allocations, most under Qt's frames (the
    // pane, the tool bar, the GL view): 12 points spread over them, and 4
    // persistent; and, once and persistent, the allocations on either side
    // of the command's calls that make and fill the pane, where its own code
    // allocates (the pane's list, the window, the window's list). Its count
    // varies by a few from run to run (the X server's and the drawing
    // thread's timing), so the sweep ends 1 % short of it, where every run
    // still allocates. Closing is swept whole. Three more persistent ones
    // fall in what the frame does after the command (the history bar, the
    // settings written, the command states): its guard says the shortage
    // and lets nothing through the action's frames in Qt.
    opening -= opening / 100;
    std::vector<fault_injection::SweepFault> openingFaults;
    for (const std::uint64_t point : fault_injection::sweepPoints(opening, 12))
        openingFaults.push_back({point, false});
    for (const std::uint64_t point : fault_injection::sweepPoints(command[0] - command[0] / 100, 4))
        openingFaults.push_back({point, true});
    const std::uint64_t commandEnd = command[0] + command[0] / 100;
    ASSERT_LT(commandEnd, opening);
    for (std::uint64_t k = 0; k < 3; ++k)
        openingFaults.push_back({commandEnd + k * (opening - commandEnd) / 3, true});
    for (const unsigned long long mark : marks)
        for (const std::uint64_t point : {mark, mark + 1})
            for (const bool persistent : {false, true})
                openingFaults.push_back({point, persistent});
    // The window's making, between the pane's making and its filling, once
    // and persistent: its tool bar and its icons, whose pictures must be
    // ready (no refusal may fall while Qt reads an image).
    ASSERT_LT(marks[1], marks[2]);
    for (const std::uint64_t point : fault_injection::sweepPoints(marks[2] - marks[1], windowPoints))
        for (const bool persistent : {false, true})
            openingFaults.push_back({marks[1] + point, persistent});
    const int own =
        runFaultChildren(openingFaults, opening, childTest, second ? secondOpenFault : openFault) +
        runFaultChildren(fault_injection::sweepFaults(closing), closing, childTest,
                         second ? secondCloseFault : closeFault);
    // The sweep reaches the command's own code.
    EXPECT_GE(own, 2);
}

TEST_F(CameraWindowMemoryShortageTest, MemoryRunningOutIsSaidOnceAndNothingIsLeftHalfMade) {
    sweepOpeningAndClosing(false);
}

TEST_F(CameraWindowMemoryShortageTest, SecondWindowShortageLeavesTheFirstAsItWas) {
    sweepOpeningAndClosing(true);
}

} // namespace
