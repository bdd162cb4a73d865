// The default mouse operation: click or drag, the group-wise click selection
// with its modifier keys and locks, the turntable drag, menu 173 and the help
// text. Clicks are answered by a scripted pick unless a test draws.

#include "document/QxSelectionUndoRecord.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxJointFigure.h"
#include "figures/groups/QxPart.h"
#include "figures/basic/QxPointFigure.h"
#include "tests/view/view_manager_test_host.h"
#include "view/QxCommandRegistry.h"
#include "view/QxDefaultInteractionHandler.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs the handler against a real view manager and document while the mouse calls go to it
// directly. Picking is replaced by the list in picked, so a test decides what lies under the
// cursor without drawing. Modifier keys instead go through the window system. Results are read
// from the figures' selection and the undo history.
class DefaultOperation : public ViewManagerFixture {
protected:
    // The pick function is global and captures this fixture, so the destructor has to remove it
    // before the object is gone.
    DefaultOperation() {
        QxDefaultInteractionHandler::setPickFunctionForTests(
            [this](Qx3DView&, int, int, std::vector<std::int32_t>& names) {
                // An empty list stands for a miss: the function returns false and leaves names as
                // they were.
                if (picked.empty())
                    return false;
                names = picked;
                return true;
            });
    }
    ~DefaultOperation() override {
        // A test that stopped early may have left a modifier down, which would leak into the next
        // one. The base class, and with it the manager, still exists at this point.
        setKeys(Qt::NoModifier);
        QxDefaultInteractionHandler::setPickFunctionForTests(nullptr);
    }

    // The handler keeps working on the manager it is built with, so the manager has to be created
    // first.
    void SetUp() override {
        createManager(800, 600);
        handler = std::make_unique<QxDefaultInteractionHandler>(*manager);
    }

    // Key state as the window system reports it.
    void setKeys(Qt::KeyboardModifiers keys) {
        // The destructor calls this too, even if the set-up never got as far as a window.
        if (!manager || !manager->windowHandle())
            return;
        // Shift is merely the key that carries the event; the modifiers passed along make the
        // state. Ctrl is therefore reported through a Shift key press with the Ctrl modifier.
        if (keys == Qt::NoModifier)
            QTest::keyRelease(manager->windowHandle(), Qt::Key_Shift, Qt::NoModifier);
        else
            QTest::keyPress(manager->windowHandle(), Qt::Key_Shift, keys);
        // Checks that Qt's global key state took the change, because a lost key event would make a
        // modifier test run as a plain click.
        ASSERT_EQ(QGuiApplication::keyboardModifiers(), keys);
    }

    // All points lie at the origin. That does no harm, as the scripted pick never looks at
    // positions.
    QxPointFigure* addPoint() {
        auto* point = new QxPointFigure(Qx3DPoint(0, 0, 0));
        document->getFigureList().push_back(point);
        return point;
    }
    // Nested groups are entered in the document's group list as well as under their parent. The
    // lock is set before any member joins.
    QxGroupNode* addGroup(QxGroupNode* parent = nullptr, bool locked = false) {
        auto* node = new QxGroupNode(u"group", 0);
        node->lockSelection(locked);
        document->getGroupList().push_back(node);
        if (parent)
            parent->addChild(node);
        return node;
    }
    // The position in the figure list serves as the pick name. For a figure that isn't in the list
    // the result is the list's size, one past the last valid name.
    std::int32_t indexOf(const QxModelFigure* f) {
        const auto& list = document->getFigureList();
        return static_cast<std::int32_t>(std::find(list.begin(), list.end(), f) - list.begin());
    }
    // Flags in figure list order, which is the order in which a test added its figures. Figures
    // inside parts don't appear here.
    std::vector<bool> selection() {
        std::vector<bool> out;
        for (QxModelFigure* f : document->getFigureList())
            out.push_back(f->isSelected());
        return out;
    }
    int historyCount() { return document->undoHistory().count(); }
    // Name of the newest undo entry, or an empty string while the history is empty.
    std::u16string lastHistoryName() {
        std::u16string name;
        if (historyCount() > 0)
            document->undoHistory().record(historyCount() - 1)->getName(name);
        return name;
    }

    Qx3DView& mainView() { return *manager->getMainView(); }
    // The first view that isn't the main one. If there is none the main view comes back, which a
    // caller has to rule out.
    Qx3DView& otherView() {
        for (auto& v : manager->views())
            if (v.get() != manager->getMainView())
                return *v;
        return mainView();
    }
    // Width in device pixels: the logical width times the pixel ratio, so 400 at a ratio of 1.5
    // gives 600.
    int deviceWidth(Qx3DView& v) {
        return static_cast<int>(std::lround(v.width() * v.devicePixelRatio()));
    }

    void press(Qx3DView& view, int x, int y) {
        QxMousePoint p{x, y};
        handler->onLButtonDown(p, view);
    }
    void move(Qx3DView& view, int x, int y) {
        QxMousePoint p{x, y};
        handler->onMouseMove(p, view);
    }
    void release(Qx3DView& view, int x, int y) {
        QxMousePoint p{x, y};
        handler->onLButtonUp(p, view);
    }
    // The keys go down after the press and up after the release, so it is the state at release
    // that has to count. Both calls use the same point, which makes it a click. The names in
    // behind follow the target, like figures further back under the cursor.
    void click(QxModelFigure* target, Qt::KeyboardModifiers keys = Qt::NoModifier,
               std::vector<std::int32_t> behind = {}) {
        picked = {indexOf(target)};
        picked.insert(picked.end(), behind.begin(), behind.end());
        press(mainView(), 200, 200);
        setKeys(keys);
        release(mainView(), 200, 200);
        setKeys(Qt::NoModifier);
    }

    // Names the next pick returns, front figure first. They are read at pick time, so a test may
    // change them between press and release.
    std::vector<std::int32_t> picked;
    // Declared in the derived class, so it is destroyed before the manager it refers to.
    std::unique_ptr<QxDefaultInteractionHandler> handler;
};

// A release within 2 pixels both ways is a click, 3 pixels either way a drag.
TEST_F(DefaultOperation, ReleaseWithinTwoPixelsIsAClick) {
    QxPointFigure* target = addPoint();
    // The limit holds per axis, not for the distance: (2, 2) is about 2.8 pixels away and still a
    // click, while (3, 0) is a drag.
    const struct {
        int dx, dy;
        bool click;
    } cases[] = {{0, 0, true},   {2, 2, true},  {-2, 2, true},  {2, -2, true},
                 {3, 0, false}, {0, 3, false}, {-3, 0, false}, {0, -3, false}};
    for (const auto& c : cases) {
        // Starts with the figure unselected, so that a click has something to change and adds
        // exactly one entry.
        target->select(false);
        picked = {indexOf(target)};
        const int before = historyCount();
        press(mainView(), 100, 100);
        release(mainView(), 100 + c.dx, 100 + c.dy);
        EXPECT_EQ(target->isSelected(), c.click) << c.dx << "," << c.dy;
        EXPECT_EQ(historyCount(), before + (c.click ? 1 : 0));
        EXPECT_FALSE(handler->buttonDown);
        EXPECT_FALSE(mainView().wrapCursor);
    }
}

TEST_F(DefaultOperation, ClickOnEmptySpaceKeepsTheSelection) {
    QxPointFigure* a = addPoint();
    a->select(true);
    picked.clear();
    const int before = historyCount();
    press(mainView(), 10, 10);
    release(mainView(), 10, 10);
    EXPECT_TRUE(a->isSelected());
    EXPECT_EQ(historyCount(), before);
    // A name past the figure list changes nothing either.
    picked = {5};
    // The list holds one figure, so name 5 has nothing behind it. The handler must notice this
    // before using the name as an index.
    press(mainView(), 10, 10);
    release(mainView(), 10, 10);
    EXPECT_TRUE(a->isSelected());
    EXPECT_EQ(historyCount(), before);
}

// A figure of a locked group blocks the click, with or without Ctrl, even with
// another figure behind it.
TEST_F(DefaultOperation, LockedGroupBlocksSelectingAndDeselecting) {
    QxGroupNode* locked = addGroup(nullptr, true);
    QxPointFigure* inLocked = addPoint();
    locked->addMember(inLocked, false);
    // This figure belongs to no group and could be selected, so it shows that the click stops at
    // the locked figure in front and doesn't fall through.
    QxPointFigure* behind = addPoint();
    QxPointFigure* other = addPoint();
    other->select(true);
    const int before = historyCount();
    click(inLocked, Qt::NoModifier, {indexOf(behind)});
    EXPECT_EQ(selection(), (std::vector<bool>{false, false, true}));
    // Selected members stay selected under Ctrl (the lock refuses selecting,
    // so the member is selected before the lock).
    locked->lockSelection(false);
    inLocked->select(true);
    locked->lockSelection(true);
    click(inLocked, Qt::ControlModifier, {indexOf(behind)});
    EXPECT_EQ(selection(), (std::vector<bool>{true, false, true}));
    // Neither of the two blocked clicks may leave an entry, not even an empty one.
    EXPECT_EQ(historyCount(), before);
}

// Ctrl deselects, with Shift or without; Undo brings the figures back.
TEST_F(DefaultOperation, CtrlAndCtrlShiftDeselect) {
    // The second round adds new figures to the same document, so the history count is taken afresh
    // inside the loop.
    for (Qt::KeyboardModifiers keys :
         {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
        QxPointFigure* a = addPoint();
        QxPointFigure* b = addPoint();
        a->select(true);
        b->select(true);
        const int before = historyCount();
        click(a, keys);
        EXPECT_FALSE(a->isSelected());
        EXPECT_TRUE(b->isSelected());
        EXPECT_EQ(historyCount(), before + 1);
        EXPECT_EQ(lastHistoryName(), u"図形の選択解除");
        ASSERT_TRUE(document->undoHistory().undoLastEdit());
        EXPECT_TRUE(a->isSelected());
        // Redo puts the deselection back, so the next round starts from the end of the history.
        ASSERT_TRUE(document->undoHistory().redoNextEdit());
    }
}

// One member selects its group, unlocked sub-groups and their joints, and
// replaces the earlier selection in one entry that Undo takes back whole.
TEST_F(DefaultOperation, ClickOnGroupMemberSelectsTheGroupInOneEntry) {
    QxGroupNode* top = addGroup();
    QxGroupNode* sub = addGroup(top);
    QxGroupNode* lockedSub = addGroup(top, true);
    // An unlocked group below a locked one. A lock covers a group's own members only and doesn't
    // stop the descent: d stays unselected, e below it is selected.
    QxGroupNode* underLocked = addGroup(lockedSub);
    QxPointFigure* a = addPoint();
    QxPointFigure* b = addPoint();
    QxPointFigure* c = addPoint();
    QxPointFigure* d = addPoint();
    QxPointFigure* e = addPoint();
    QxPointFigure* earlier = addPoint();
    top->addMember(a, false);
    top->addMember(b, false);
    sub->addMember(c, false);
    lockedSub->addMember(d, false);
    underLocked->addMember(e, false);
    // A joint follows the group it was built on: the one on sub is selected with it, the one on
    // lockedSub is left out. They are appended last and so take the last two places in the flags.
    auto* joint = new QxJointFigure(*sub);
    document->getFigureList().push_back(joint);
    auto* lockedJoint = new QxJointFigure(*lockedSub);
    document->getFigureList().push_back(lockedJoint);
    earlier->select(true);

    const int before = historyCount();
    // The click hits b, yet a is selected too: the whole group reacts, not just the figure that
    // was hit.
    click(b);
    // a b c d e earlier joint lockedJoint
    EXPECT_EQ(selection(),
              (std::vector<bool>{true, true, true, false, true, false, true, false}));
    // Dropping the earlier selection and selecting the group share one entry; with two, a single
    // Undo would stop halfway.
    EXPECT_EQ(historyCount(), before + 1);
    EXPECT_EQ(lastHistoryName(), u"図形の選択");
    ASSERT_TRUE(document->undoHistory().undoLastEdit());
    // After one Undo just the earlier figure is selected again, exactly the state before the
    // click.
    EXPECT_EQ(selection(),
              (std::vector<bool>{false, false, false, false, false, true, false, false}));
    ASSERT_TRUE(document->undoHistory().redoNextEdit());
    EXPECT_TRUE(b->isSelected());
    EXPECT_FALSE(earlier->isSelected());
}

// A group can hold figures that live inside a part (an imported layer's
// block figures): a click on a scene member selects the scene's members only,
// and so the deselection of everything leaves nothing selected.
TEST_F(DefaultOperation, ClickOnGroupMemberLeavesItsMembersInsidePartsAlone) {
    QxGroupNode* layer = addGroup();
    QxPointFigure* scene = addPoint();
    layer->addMember(scene, false);
    auto* part = new QxPart();
    auto* inside = new QxPointFigure(Qx3DPoint(1, 0, 0));
    part->setFigures({inside}, true);
    // The inner figure hangs in the part list and not in the figure list, so it has no pick name
    // of its own.
    document->getPartList().push_back(part);
    // Now the group has one member in the scene and one inside the part, and a plain walk over its
    // members would reach both.
    layer->addMember(inside, false);

    click(scene);
    EXPECT_TRUE(scene->isSelected());
    // Were it selected, clearing the selection through the scene's figures would miss it.
    EXPECT_FALSE(inside->isSelected());
}

TEST_F(DefaultOperation, ShiftKeepsTheEarlierSelectionAndAddsNothingWhenAllSelected) {
    QxGroupNode* group = addGroup();
    QxPointFigure* a = addPoint();
    QxPointFigure* b = addPoint();
    QxPointFigure* earlier = addPoint();
    group->addMember(a, false);
    group->addMember(b, false);
    earlier->select(true);
    int before = historyCount();
    click(a, Qt::ShiftModifier);
    EXPECT_EQ(selection(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(historyCount(), before + 1);
    // The whole group is selected by now. Shift on its other member changes nothing, so the count
    // must stand still.
    before = historyCount();
    click(b, Qt::ShiftModifier);
    EXPECT_EQ(selection(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(historyCount(), before);
}

// A drag in a view that is not the main one turns nothing; a click there
// still selects.
TEST_F(DefaultOperation, DragInAnotherViewTurnsNothingButItsClickSelects) {
    Qx3DView& other = otherView();
    // otherView() falls back to the main view, which would make the checks below meaningless.
    ASSERT_NE(&other, &mainView());
    QxPointFigure* target = addPoint();
    const double mainAngles[3] = {mainView().viewAngle1, mainView().viewAngle2,
                                  mainView().viewAngle3};
    const double otherAngles[3] = {other.viewAngle1, other.viewAngle2, other.viewAngle3};
    press(other, 50, 50);
    move(other, 150, 90);
    // Comes back to one pixel from the press. Only the distance between press and release decides,
    // so the long way round still ends as a click.
    move(other, 51, 51);
    EXPECT_EQ(mainView().viewAngle1, mainAngles[0]);
    EXPECT_EQ(mainView().viewAngle2, mainAngles[1]);
    EXPECT_EQ(mainView().viewAngle3, mainAngles[2]);
    EXPECT_EQ(other.viewAngle2, otherAngles[1]);
    EXPECT_EQ(other.viewAngle3, otherAngles[2]);
    // The pick list is filled after the moves, so the figure can only be found by a pick made at
    // release.
    picked = {indexOf(target)};
    release(other, 51, 51);
    EXPECT_TRUE(target->isSelected());
}

// Mode 0: the first move zeroes the tilt; a quarter of the width turns the
// third angle by 90 degrees, the other way round when the saved second angle
// lies beyond 90.
TEST_F(DefaultOperation, TurntableDragZeroesTiltAndReversesWhenUpsideDown) {
    manager->eyeRotationMode = 0;
    Qx3DView& view = mainView();
    const int quarter = deviceWidth(view) / 4;
    ASSERT_GT(quarter, 0);
    // The quarter is a whole number of pixels, so the turn is computed from it and not taken as
    // 90: at a width of 402 it is 100 pixels, or about 89.6 degrees.
    const double expectedTurn = static_cast<double>(quarter) / deviceWidth(view) * 360.0;
    // The sense flips strictly beyond 90 on both sides; -90 itself still counts as upright.
    // Dragging right takes the third angle from 10 down to about -80 for a second angle of 30, and
    // up to about 100 for one of 100.
    const struct {
        double second;
        double sense;
    } cases[] = {{30.0, -1.0}, {100.0, 1.0}, {-100.0, 1.0}, {-90.0, -1.0}};
    for (const auto& c : cases) {
        // The angles are set before the press, because the drag works from the values saved there.
        // Setting them again in each round keeps the turns from adding up.
        view.viewAngle1 = 20.0;
        view.viewAngle2 = c.second;
        view.viewAngle3 = 10.0;
        press(view, 100, 100);
        // A move without any distance already removes the tilt but leaves the other two angles
        // alone.
        move(view, 100, 100);
        EXPECT_DOUBLE_EQ(view.viewAngle1, 0.0);
        EXPECT_NEAR(view.viewAngle2, c.second, 1e-9);
        EXPECT_NEAR(view.viewAngle3, 10.0, 1e-9);
        move(view, 100 + quarter, 100);
        EXPECT_NEAR(view.viewAngle3, 10.0 + c.sense * expectedTurn, 1e-9) << c.second;
        release(view, 100 + quarter, 100);
    }
}

TEST_F(DefaultOperation, CaptureLossEndsTheDragWithoutSelecting) {
    QxPointFigure* target = addPoint();
    picked = {indexOf(target)};
    press(mainView(), 100, 100);
    EXPECT_TRUE(mainView().wrapCursor);
    handler->onCaptureLost(mainView());
    EXPECT_FALSE(handler->buttonDown);
    EXPECT_FALSE(mainView().wrapCursor);
    // The release comes at the press point with a figure under it, which would normally select. As
    // the button state was cleared with the capture, it is ignored.
    release(mainView(), 100, 100);
    EXPECT_FALSE(target->isSelected());
}

// The right release opens menu 173 and leaves the selection alone.
TEST_F(DefaultOperation, RightReleaseOpensMenu173) {
    QxPointFigure* a = addPoint();
    a->select(true);
    // The fit rules read the counters of the views' last recount.
    document->updateFigureStatistics();
    int runs = 0;
    // Replaces the handler behind the fit command with a counter, so the test sees that choosing
    // the menu item reaches the registry.
    manager->commands().setHandler(32824, [&] { ++runs; });
    std::vector<std::u16string> items;
    std::vector<bool> enabled;
    // The menu has to be operated while onRButtonUp() is still showing it, so this is queued
    // beforehand and runs from the menu's own event loop.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction* fit = nullptr;
        for (QAction* action : menu->actions()) {
            // Separators are noted as "-", which lets one list check both the texts and the
            // grouping.
            items.push_back(action->isSeparator() ? u"-" : action->text().toStdU16String());
            enabled.push_back(action->isEnabled());
            // The action's data carries the command id, so the item is found without relying on
            // its text.
            if (action->data().toInt() == 32824)
                fit = action;
        }
        ASSERT_NE(fit, nullptr);
        // Choosing the item also closes the menu, and only then does onRButtonUp() return.
        menu->setActiveAction(fit);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    const int before = historyCount();
    QxMousePoint p{120, 80};
    handler->onRButtonUp(p, mainView());
    const std::vector<std::u16string> expected{
        u"直前の操作を実行", u"-", u"属性...", u"-", u"平面", u"正面", u"側面", u"-",
        u"視野の拡大/縮小", u"視点の平行移動", u"-", u"フィット", u"選択された図形にフィット",
        u"-", u"視線角度ダイアログ...", u"コントロールパネル..."};
    EXPECT_EQ(items, expected);
    // The view manager's own camera commands are enabled; those answered by
    // the main frame and the windows it owns are not, in this host.
    const std::vector<std::u16string> ownCommands{u"属性...", u"平面", u"正面", u"側面", u"視野の拡大/縮小",
                                                  u"視点の平行移動", u"フィット",
                                                  u"選択された図形にフィット"};
    // Bounded by both lists, so a menu of unexpected length fails the comparison above without
    // reading past an end.
    for (std::size_t i = 0; i < items.size() && i < enabled.size(); ++i) {
        if (items[i] != u"-") {
            const bool own =
                std::find(ownCommands.begin(), ownCommands.end(), items[i]) != ownCommands.end();
            EXPECT_EQ(enabled[i], own) << i;
        }
    }
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(a->isSelected());
    EXPECT_EQ(historyCount(), before);
    // The view keeps the point of the right click.
    EXPECT_EQ(mainView().contextMenuX, 120);
    EXPECT_EQ(mainView().contextMenuY, 80);
}

TEST_F(DefaultOperation, IdleHelpTextIsExact) {
    std::u16string text;
    handler->getHelpText(text);
    const std::u16string expected =
        u"左ドラッグ：視点を回転します。左クリック：図形を選択します。"
        u"＋Shift：以前の選択が解除されません。+Ctrl：選択を解除します。"
        u" 右クリック：右クリックメニューを表示します。";
    EXPECT_EQ(text, expected);
    // The two plus signs look alike but differ: full width before Shift, plain ASCII before Ctrl.
    // They are checked by code point, as a mix-up in the literal above would be hard to see.
    EXPECT_EQ(text[text.find(u"Shift") - 1], u'\uFF0B');
    EXPECT_EQ(text[text.find(u"Ctrl") - 1], u'+');
    EXPECT_EQ(text[text.find(u"右クリック") - 1], u' ');
    std::u16string shown;
    manager->statusTextSink = [&](const std::u16string& t) { shown = t; };
    // Returning to the default operation has to send the same text to the status line, not just
    // hand it out when asked.
    manager->resetToDefaultInteraction();
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(handler->getCursor(), arrowCursorId);
    EXPECT_TRUE(handler->isUndoAllowed());
}

} // namespace
