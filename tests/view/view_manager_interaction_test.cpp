// The view manager's current mouse operation: mode numbers and resumable
// modes, help text and undo permission, the selection wait before a command,
// captions from menu texts, and the joint notification.

#include "document/QxSelectionUndoRecord.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/basic/QxPointFigure.h"
#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxJointAnnouncement.h"
#include "tests/view/view_manager_test_host.h"
#include "view/Qx3DView.h"
#include "view/QxCommandRegistry.h"
#include "view/QxDefaultInteractionHandler.h"

#include <QCoreApplication>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A stand-in operation: remembers its mode, counts how many were made, and
// can answer a selection wait like the selection operation.
struct StandIn : QxInteractionHandler {
    // Each construction is counted, which lets a test tell a freshly made operation from one that
    // was kept.
    explicit StandIn(int m, bool undo = false, std::u16string help = {})
        : mode(m), undoAllowed(undo), helpText(std::move(help)) {
        ++created;
    }
    // The callback runs in the destructor body, while the members still exist, so it may read
    // `answered` through a raw pointer to this object.
    ~StandIn() override {
        if (onDelete)
            onDelete();
    }
    void getHelpText(std::u16string& text) override { text = helpText; }
    bool isUndoAllowed() override { return undoAllowed; }
    // Counts how often the manager passes on a refresh of the option dialog.
    void onMaterialsChanged() override { ++optionRefreshes; }

    int mode;
    bool undoAllowed;
    std::u16string helpText;
    int optionRefreshes = 0;
    bool answered = false;
    std::function<void()> onDelete;
    static inline int created = 0;
};

int standInMode(Qx3DViewManager& manager) {
    auto* op = dynamic_cast<StandIn*>(manager.currentInteractionHandler());
    return op ? op->mode : -1;
}

// Judges by the type of the operation and not by the mode number, because the two can disagree:
// after installDefaultInteraction the default runs while the old number remains.
bool isDefault(Qx3DViewManager& manager) {
    return dynamic_cast<QxDefaultInteractionHandler*>(manager.currentInteractionHandler()) !=
           nullptr;
}

class ViewManagerInteraction : public ViewManagerFixture {
protected:
    ViewManagerInteraction() {
        for (int mode : {27, 44, 57})
            Qx3DViewManager::registerInteractionFactory(
                mode, [mode](QxViewManagerServices&) { return std::make_unique<StandIn>(mode); });
        StandIn::created = 0;
    }
    ~ViewManagerInteraction() override {
        // A null factory removes the registration. Without this the factories would stay behind
        // for the tests that follow.
        for (int mode : {27, 44, 57})
            Qx3DViewManager::registerInteractionFactory(mode, nullptr);
        // The factory set by answerWith captures its fixture, so it must not outlive it.
        Qx3DViewManager::registerSelectionOperationFactory(nullptr);
    }

    void install(int mode, bool undo = false, std::u16string help = {}) {
        manager->installInteractionHandler(std::make_unique<StandIn>(mode, undo, help), mode);
    }

    void addPoints(int count) {
        for (int i = 0; i < count; ++i)
            document->getFigureList().push_back(new QxPointFigure(Qx3DPoint(i, 0, 0)));
    }
    QxModelFigure* figure(int i) { return document->getFigureList().at(i); }
    // Returns the name of the newest undo record, or an empty string when the history has none.
    std::u16string lastHistoryName() {
        const QxUndoHistory& history = document->undoHistory();
        std::u16string name;
        if (history.count() > 0)
            history.record(history.count() - 1)->getName(name);
        return name;
    }
};

// The mode transitions of the resumable modes, as a table of scripts.
TEST_F(ViewManagerInteraction, ResumableModesComeBackOnceAfterAnInterruptingOperation) {
    createManager();
    ASSERT_TRUE(isDefault(*manager));
    EXPECT_EQ(manager->currentInteractionMode(), 0);

    // 30 over 27: the reset makes a fresh mode-27 operation, the next one the default.
    install(27);
    install(30);
    // 30 is not resumable, so the interrupted 27 is remembered as the mode to return to.
    EXPECT_EQ(manager->secondaryInteractionMode(), 27);
    const int before = StandIn::created;
    manager->resetToDefaultInteraction();
    EXPECT_EQ(standInMode(*manager), 27);
    EXPECT_EQ(StandIn::created, before + 1);
    EXPECT_EQ(manager->currentInteractionMode(), 27);
    // Now 27 is itself the current mode. Resetting it ends it, and nothing is left to resume.
    manager->resetToDefaultInteraction();
    EXPECT_TRUE(isDefault(*manager));
    EXPECT_EQ(manager->currentInteractionMode(), 0);
    EXPECT_EQ(manager->secondaryInteractionMode(), 0);

    // 30 over 0.
    install(30);
    manager->resetToDefaultInteraction();
    EXPECT_TRUE(isDefault(*manager));
    EXPECT_EQ(manager->currentInteractionMode(), 0);

    // A reset in a resumable mode ends it.
    install(57);
    // A registered factory does not bring 57 back here, because it was the current mode and not an
    // interrupted one.
    manager->resetToDefaultInteraction();
    EXPECT_EQ(manager->secondaryInteractionMode(), 0);
    EXPECT_EQ(manager->currentInteractionMode(), 0);
    EXPECT_TRUE(isDefault(*manager));

    // installDefaultInteraction leaves the mode numbers.
    install(44);
    manager->installDefaultInteraction();
    EXPECT_TRUE(isDefault(*manager));
    // The number still says 44 although the default operation runs. The full reset that follows
    // clears the number as well.
    EXPECT_EQ(manager->currentInteractionMode(), 44);
    manager->resetToDefaultInteraction();
    EXPECT_EQ(manager->currentInteractionMode(), 0);
    EXPECT_TRUE(isDefault(*manager));

    // resetInteractionUnlessPersistent keeps a resumable mode only.
    install(57);
    manager->resetInteractionUnlessPersistent();
    EXPECT_EQ(standInMode(*manager), 57);
    // 61 is not resumable, so this time the call does reset, and that brings back the interrupted
    // 57.
    install(61);
    manager->resetInteractionUnlessPersistent();
    EXPECT_EQ(standInMode(*manager), 57);
    EXPECT_EQ(manager->currentInteractionMode(), 57);
}

// A resumable mode whose operation is not available yet ends in the default.
TEST_F(ViewManagerInteraction, ResumingAnUnregisteredModeFallsBackToTheDefault) {
    createManager();
    // 13 is in the resumable table, but no factory is registered for it. It is still remembered
    // when 30 interrupts it, and the reset then finds nothing to make the operation with.
    install(13);
    install(30);
    EXPECT_EQ(manager->secondaryInteractionMode(), 13);
    manager->resetToDefaultInteraction();
    EXPECT_TRUE(isDefault(*manager));
    EXPECT_EQ(manager->currentInteractionMode(), 0);
    EXPECT_EQ(manager->secondaryInteractionMode(), 0);
}

TEST_F(ViewManagerInteraction, ResumableTableHasExactlyTheTwentyOneModes) {
    createManager();
    const std::vector<int> resumable{0,  1,  2,  4,  8,  13, 24, 25, 27, 40, 41,
                                     42, 43, 44, 51, 52, 53, 54, 57, 58, 59};
    std::vector<int> found;
    // The range runs past both ends of the table, from -5 to 119, so negative and larger numbers
    // are shown to be refused. Counting upwards yields the same ascending order as the expected
    // list.
    for (int mode = -5; mode < 120; ++mode)
        if (manager->isPersistentInteractionMode(mode))
            found.push_back(mode);
    EXPECT_EQ(found, resumable);
    // Only resumable modes other than 0 take factories.
    EXPECT_FALSE(Qx3DViewManager::registerInteractionFactory(0, nullptr));
    EXPECT_FALSE(Qx3DViewManager::registerInteractionFactory(30, nullptr));
    EXPECT_FALSE(Qx3DViewManager::registerInteractionFactory(87, nullptr));
}

// Resuming a 3D-cursor operation shows the cursor first; resuming the
// drawing-plane origin operation shows the drawing plane in every view.
TEST_F(ViewManagerInteraction, ResumingShowsWhatTheOperationWorksOn) {
    createManager();
    Qx3DViewManager::registerInteractionFactory(
        41, [](QxViewManagerServices& m) {
            // This check runs while the operation is being made, so it proves that the cursor is
            // turned on before the factory is called and not merely afterwards.
            EXPECT_TRUE(m.is3DCursorVisible());
            return std::make_unique<StandIn>(41);
        });
    // A direct install does not use the factory, so its check first runs at the reset below.
    install(41);
    install(30);
    // The cursor is hidden while 30 is running, so only the resumption of 41 can show it again.
    manager->show3DCursor = false;
    manager->resetToDefaultInteraction();
    EXPECT_EQ(standInMode(*manager), 41);
    EXPECT_TRUE(manager->show3DCursor);
    // The fixture's destructor clears only 27, 44 and 57, so a test that registers another mode
    // has to remove it itself.
    Qx3DViewManager::registerInteractionFactory(41, nullptr);

    Qx3DViewManager::registerInteractionFactory(
        24, [](QxViewManagerServices& m) {
            // The factory receives the services interface. The manager is the object behind it,
            // which makes the downcast valid.
            EXPECT_TRUE(static_cast<Qx3DViewManager&>(m).isDrawingPlaneDrawing());
            return std::make_unique<StandIn>(24);
        });
    install(24);
    install(30);
    manager->setDrawingPlaneDrawing(false);
    manager->resetToDefaultInteraction();
    EXPECT_EQ(standInMode(*manager), 24);
    // The setting of the manager is not enough: each editing view must have been told to show the
    // plane.
    for (Qx3DView* view : manager->getEditingViews())
        EXPECT_TRUE(view->isDrawingPlaneShown());
    Qx3DViewManager::registerInteractionFactory(24, nullptr);
}

TEST_F(ViewManagerInteraction, InstallingShowsHelpAndSetsUndoPermission) {
    createManager();
    std::vector<std::u16string> shown;
    manager->statusTextSink = [&](const std::u16string& text) { shown.push_back(text); };
    install(30, false, u"help of 30");
    EXPECT_FALSE(document->undoHistory().isEnabled());
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), u"help of 30");
    manager->resetToDefaultInteraction();
    EXPECT_TRUE(document->undoHistory().isEnabled());
    EXPECT_EQ(shown.back(), std::u16string(QxDefaultInteractionHandler::helpText));
    // The bare default install touches neither.
    install(31, false, u"help of 31");
    const std::size_t shownBefore = shown.size();
    manager->installDefaultInteraction();
    EXPECT_FALSE(document->undoHistory().isEnabled());
    EXPECT_EQ(shown.size(), shownBefore);
}

TEST_F(ViewManagerInteraction, OptionDialogRefreshReachesTheCurrentOperation) {
    createManager();
    install(30);
    auto* op = dynamic_cast<StandIn*>(manager->currentInteractionHandler());
    ASSERT_NE(op, nullptr);
    manager->refreshHandlerOptionDialog();
    EXPECT_EQ(op->optionRefreshes, 1);
}

// ---- Selection before a command ----

class SelectionWait : public ViewManagerInteraction {
protected:
    // The stand-in selection operation: once the wait runs, `answer` is
    // called from inside the waiting loop with the operation itself.
    void answerWith(std::function<void(Qx3DViewManager&, StandIn&)> answer) {
        // The manager calls this factory when a command has to wait for a selection. `waits`
        // therefore counts the waits that really began, and `captions` keeps the caption of each
        // one in order.
        Qx3DViewManager::registerSelectionOperationFactory(
            [this, answer](Qx3DViewManager& m, const Qx3DViewManager::SelectionRequest& request) {
                ++waits;
                captions.push_back(request.caption);
                auto op = std::make_unique<StandIn>(87);
                StandIn* raw = op.get();
                Qx3DViewManager* target = &m;
                // Deleted before answering: the wait ends unanswered.
                raw->onDelete = [target, raw] {
                    if (!raw->answered)
                        target->OnSelectionWaitEnded(2);
                };
                // A zero timer fires only when events are processed, so the answer comes from
                // inside the waiting loop and not while the factory is still running. With the
                // manager as context, the timer is dropped if the manager is destroyed first.
                QTimer::singleShot(0, target, [target, raw, answer] { answer(*target, *raw); });
                return op;
            });
    }
    // `answered` must be set before the wait is ended. Ending it leads to the deletion of the
    // operation, whose callback would otherwise report 2 on top of the real code. The codes used
    // here are 0 for OK, 1 for cancel and 2 for an operation deleted unanswered.
    static void reply(Qx3DViewManager& m, StandIn& op, int code) {
        op.answered = true;
        m.OnSelectionWaitEnded(code);
    }
    // The user picks figure 1 with the selection operation, then OK.
    void selectOneThenOk() {
        // Needs at least two figures, both because it selects the one at index 1 and because a
        // single candidate is selected without any wait. The checks inside confirm that the
        // manager counts as waiting while the answer runs.
        answerWith([this](Qx3DViewManager& m, StandIn& op) {
            EXPECT_EQ(m.currentInteractionMode(), 87);
            EXPECT_TRUE(m.waitingForSelection);
            figure(1)->select(true);
            reply(m, op, 0);
        });
    }
    int waits = 0;
    std::vector<std::u16string> captions;
};

TEST_F(SelectionWait, OneUnselectedCandidateIsSelectedWithoutWaiting) {
    createManager();
    addPoints(1);
    answerWith([](Qx3DViewManager&, StandIn&) { ADD_FAILURE() << "no wait expected"; });
    const int before = document->undoHistory().count();
    std::vector<int> targets;
    EXPECT_TRUE(manager->requireSelectionBeforeCommand(targets, {}, 33733));
    EXPECT_EQ(targets, std::vector<int>{0});
    EXPECT_TRUE(figure(0)->isSelected());
    // The automatic selection is a change the user can undo, so it adds exactly one record, named
    // as a figure selection.
    EXPECT_EQ(document->undoHistory().count(), before + 1);
    EXPECT_EQ(lastHistoryName(), u"図形の選択");
    EXPECT_EQ(waits, 0);
}

// An already selected figure is taken as it is; a hidden one never counts,
// and a figure of a type the command does not accept is no candidate.
TEST_F(SelectionWait, SelectedFiguresOfAcceptedTypesAreTheTargets) {
    createManager();
    addPoints(3);
    figure(0)->select(true);
    figure(2)->select(true);
    figure(2)->setVisible(false);
    // Taken after the figures were selected by hand. The count must not move, since neither call
    // below selects anything new.
    const int before = document->undoHistory().count();
    std::vector<int> targets;
    EXPECT_TRUE(manager->requireSelectionBeforeCommand(targets, {}, 33733));
    // Figure 1 is visible but not selected, and figure 2 is selected but hidden, so only index 0
    // remains.
    EXPECT_EQ(targets, std::vector<int>{0});
    Qx3DViewManager::SelectionRequest polylinesOnly;
    polylinesOnly.anyType = false;
    polylinesOnly.figureTypes = {kFigurePolyline};
    // The document holds only points, so there is no candidate and the call fails. `targets` still
    // holds the 0 from the call before and must come back empty.
    EXPECT_FALSE(manager->requireSelectionBeforeCommand(targets, polylinesOnly, 33733));
    EXPECT_TRUE(targets.empty());
    EXPECT_EQ(document->undoHistory().count(), before);
}

TEST_F(SelectionWait, OkWithASuitableSelectionLetsTheCommandRun) {
    createManager();
    // With two unselected candidates the manager cannot choose by itself and has to wait.
    addPoints(2);
    selectOneThenOk();
    std::vector<int> targets;
    EXPECT_TRUE(manager->requireSelectionBeforeCommand(targets, {}, 33733));
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(targets, std::vector<int>{1});
    EXPECT_FALSE(manager->waitingForSelection);
    // The default operation is back; the mode number waits for the command's reset.
    EXPECT_TRUE(isDefault(*manager));
    EXPECT_EQ(manager->currentInteractionMode(), 87);
}

TEST_F(SelectionWait, OkWithoutASuitableSelectionAndCancelFail) {
    createManager();
    addPoints(2);
    // OK is given with nothing selected, so the command has nothing to work on and fails just as
    // after a cancel.
    answerWith([](Qx3DViewManager& m, StandIn& op) { reply(m, op, 0); });
    std::vector<int> targets;
    EXPECT_FALSE(manager->requireSelectionBeforeCommand(targets, {}, 33733));
    EXPECT_TRUE(targets.empty());
    EXPECT_TRUE(isDefault(*manager));

    answerWith([this](Qx3DViewManager& m, StandIn& op) {
        // A suitable figure is selected before the cancel, which shows that code 1 fails the
        // command whatever the selection is.
        figure(0)->select(true);
        reply(m, op, 1);
    });
    EXPECT_FALSE(manager->requireSelectionBeforeCommand(targets, {}, 33733));
    EXPECT_TRUE(isDefault(*manager));
    EXPECT_EQ(waits, 2);
}

// Another operation replacing the selection operation ends the wait; the new
// operation stays current.
TEST_F(SelectionWait, ReplacedSelectionOperationEndsTheWaitAndTheNewOneStays) {
    createManager();
    addPoints(2);
    answerWith([](Qx3DViewManager& m, StandIn&) {
        m.installInteractionHandler(std::make_unique<StandIn>(5), 5);
    });
    std::vector<int> targets;
    EXPECT_FALSE(manager->requireSelectionBeforeCommand(targets, {}, 33733));
    EXPECT_EQ(manager->selectionWaitResult, 2);
    EXPECT_EQ(standInMode(*manager), 5);
    EXPECT_EQ(manager->currentInteractionMode(), 5);
}

// A command asking for a selection from inside the wait gets false at once
// and does not nest a second wait.
TEST_F(SelectionWait, ASecondRequestDuringTheWaitDoesNotNest) {
    createManager();
    addPoints(2);
    // Starts as true so that the false checked below must come from the inner call.
    bool innerResult = true;
    answerWith([&](Qx3DViewManager& m, StandIn&) {
        std::vector<int> inner;
        // This answer never replies, yet the outer call has to return as well. The inner request
        // therefore also brings the running wait to an end, and the outer command fails with it.
        innerResult = m.requireSelectionBeforeCommand(inner, {}, 32837);
    });
    std::vector<int> targets;
    EXPECT_FALSE(manager->requireSelectionBeforeCommand(targets, {}, 33733));
    EXPECT_FALSE(innerResult);
    EXPECT_EQ(waits, 1);
    EXPECT_TRUE(isDefault(*manager));
}

// A quit during the wait makes the command give up, and the program still
// ends: the application's own loop leaves once the command has returned.
TEST_F(SelectionWait, QuitDuringTheWaitFailsTheCommandAndStillQuits) {
    createManager();
    addPoints(2);
    // The quit arrives while the nested waiting loop is running, so it has to end that loop and
    // still reach the application's own loop.
    answerWith([](Qx3DViewManager&, StandIn&) { QCoreApplication::quit(); });
    bool returned = false;
    bool result = true;
    bool returnedBeforeLoopEnded = false;
    // The command is started by a timer because it must run inside the application's loop, which
    // begins only with exec below. `result` starts as true, so a false must come from the command.
    QTimer::singleShot(0, manager.get(), [&] {
        std::vector<int> targets;
        result = manager->requireSelectionBeforeCommand(targets, {}, 33733);
        returned = true;
    });
    // If the quit were lost in the waiting loop, exec would never return. After ten seconds this
    // timer ends it with 99, which the check for 0 then reports as a failure.
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    safety.start(10000);
    const int code = QCoreApplication::exec();
    // Read right after exec has returned, so it tells whether the command had come back before the
    // outer loop ended.
    returnedBeforeLoopEnded = returned;
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(returnedBeforeLoopEnded);
    EXPECT_FALSE(result);
    EXPECT_FALSE(manager->waitingForSelection);
}

TEST_F(SelectionWait, CaptionIsTheCommandsMenuTextWithoutMnemonicAndEllipsis) {
    createManager();
    addPoints(2);
    // Adds a command whose text has neither mnemonic nor ellipsis, so its caption must come
    // through unchanged. The other two ids are already known to the manager.
    manager->commands().add({33092, u"平面", {}, {}, {}, nullptr, nullptr});
    // Each wait is cancelled with nothing selected, so the next id in the loop finds the same two
    // candidates and has to wait again.
    answerWith([](Qx3DViewManager& m, StandIn& op) { reply(m, op, 1); });
    std::vector<int> targets;
    for (int id : {33733, 32837, 33092})
        manager->requireSelectionBeforeCommand(targets, {}, id);
    EXPECT_EQ(captions, (std::vector<std::u16string>{u"移動", u"拡大/縮小", u"平面"}));
}

// ---- Joints changed ----

struct CallRecordingAnimationWindow : QxAnimationWindow {
    void syncToAnimationPosition() override {}
    void updateGroupItemMark(QxGroupNode*) override {}
    void updateMaterialItemMarks(QxMaterial*) override {}
    void repaintIfVisible() override {}
    bool isShown() const override { return shown; }
    void rebuildTree() override {}
    void clear() override {}
    void animationPositionChanged() override {}
    void moveCameraToCurrentFrame() override {}
    // Keeps the number of nodes of each call, so one vector shows both how many calls came and how
    // large they were. The other overrides do nothing.
    void redrawIfShowing(const std::vector<QxGroupNode*>& nodes) override {
        told.push_back(nodes.size());
    }
    bool shown = false;
    std::vector<std::size_t> told;
};

TEST_F(ViewManagerInteraction, AnimationWindowHearsOfJointsOnlyWhileShown) {
    createManager();
    CallRecordingAnimationWindow window;
    manager->toolWindows().animation = &window;
    QxGroupNode node;
    const std::vector<QxGroupNode*> nodes{&node};
    // The window is connected but not shown, so it hears nothing.
    manager->notifyGroupsChanged(nodes);
    EXPECT_TRUE(window.told.empty());
    window.shown = true;
    // Now the window is shown but announcements are switched off, so it still hears nothing. Only
    // with both conditions met does the one call with one node arrive.
    manager->notifyOnFigureRemoval = false;
    manager->notifyJointsChanged(nodes);
    EXPECT_TRUE(window.told.empty());
    manager->notifyOnFigureRemoval = true;
    manager->notifyGroupsChanged(nodes);
    EXPECT_EQ(window.told, std::vector<std::size_t>{1});
    // The window is a local of this test while the manager belongs to the fixture and lives
    // longer, so the pointer has to be taken back before the window goes.
    manager->toolWindows().animation = nullptr;
}

// A joint operation standing in for modes 73 and 74.
struct JointPosingStandIn : QxInteractionHandler, QxJointPosingOperation {
    // The counter belongs to the test and is only pointed to, so it can be read without going
    // through the operation.
    explicit JointPosingStandIn(QxGroupNode* node, int* toldCount) : joint(node), told(toldCount) {}
    QxGroupNode* posedJoint() const override { return joint; }
    void onJointsChanged() override { ++*told; }
    QxGroupNode* joint;
    int* told;
};

TEST_F(ViewManagerInteraction, JointOperationsHearOfTheirOwnJointWhileAnnouncementsAreOn) {
    createManager();
    QxGroupNode joint;
    QxGroupNode other;
    struct Case {
        int mode;
        std::vector<QxGroupNode*> nodes;
        bool switchOn;
        int expected;
    };
    // The first case names two joints but expects 1: the operation is told once per announcement,
    // not once per node. The others show a plain match in 74, a foreign joint, the switch turned
    // off, and mode 70, where the same class with its own joint hears nothing because the mode is
    // not a joint mode.
    const Case cases[] = {
        {73, {&other, &joint}, true, 1}, {74, {&joint}, true, 1}, {73, {&other}, true, 0},
        {73, {&joint}, false, 0},        {70, {&joint}, true, 0},
    };
    for (const Case& c : cases) {
        int told = 0;
        // The third and fourth cases both use 73, so asking for the mode that is already current
        // must install a new operation. If it ended the mode instead, the check of the mode number
        // would fail.
        ASSERT_TRUE(manager->replaceInteraction(
            c.mode, [&] { return std::make_unique<JointPosingStandIn>(&joint, &told); }));
        EXPECT_EQ(manager->currentInteractionMode(), c.mode);
        manager->notifyOnFigureRemoval = c.switchOn;
        manager->notifyGroupsChanged(c.nodes);
        // Switched on again at once, so the case with announcements off does not affect the next
        // one.
        manager->notifyOnFigureRemoval = true;
        EXPECT_EQ(told, c.expected) << c.mode << " " << c.nodes.size() << " " << c.switchOn;
    }
    // The same mode again is replaced, not ended.
    int told = 0;
    EXPECT_TRUE(manager->replaceInteraction(
        74, [&] { return std::make_unique<JointPosingStandIn>(&joint, &told); }));
    EXPECT_EQ(manager->currentInteractionMode(), 74);
    // The operation points to `joint` and `told`, which are locals. The reset deletes it while
    // they still exist.
    manager->resetToDefaultInteraction();
}

} // namespace
