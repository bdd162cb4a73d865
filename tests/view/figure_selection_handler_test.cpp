// The figure selection operation (mode 4) driven headless through a scripted
// view: clicks, rectangles and polygons, the keys, locked groups, whole
// groups with their joints, and the undo entries they leave.

#include "figures/groups/QxJointFigure.h"
#include "tests/view/selection_operation_host.h"
#include "view/QxFigureSelectionHandler.h"
#include "view/QxSelectionForms.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <memory>
#include <vector>

namespace {

// Fixture for driving the figure selection operation. The remembered options are shared beyond a
// single test, so they are reset both before and after each one; otherwise a polygon mode set here
// would change how a later test's drag is read. Tests that need other options set them before
// start(), since a new handler takes its area mode from them.
class FigureSelectionHandlerTest : public SelectionOperationFixture {
protected:
    void SetUp() override {
        rememberedSelectionOptions() = QxRememberedSelectionOptions{};
        // With same group on, a click would also bring in the other members of the picked figure's
        // group; tests about that turn it back on themselves.
        rememberedSelectionOptions().sameGroup = false;
    }
    void TearDown() override { rememberedSelectionOptions() = QxRememberedSelectionOptions{}; }
    // Installs the operation through the view's own interaction switch and hands back the handler
    // that became current. The reference is good only while that handler stays installed, so tests
    // fetch a new one after switching the interaction.
    QxFigureSelectionHandler& start() {
        views.startInteraction(QxFigureSelectionHandler::mode, [this] {
            return std::make_unique<QxFigureSelectionHandler>(services);
        });
        auto* handler = dynamic_cast<QxFigureSelectionHandler*>(views.currentInteractionHandler());
        EXPECT_NE(handler, nullptr);
        return *handler;
    }
};

TEST_F(FigureSelectionHandlerTest, ClickOnEmptySpaceKeepsTheSelectionWithoutRecord) {
    addPoint();
    addPoint()->select(true);
    auto& op = start();
    const int before = historyCount();
    // An empty answer means the pick hit nothing. The second figure was selected beforehand, so a
    // click that cleared the selection would show up here.
    view.pickAnswer = {};
    clickAt(op, 100, 100);
    EXPECT_EQ(selection(), (std::vector<bool>{false, true}));
    EXPECT_EQ(historyCount(), before);
    EXPECT_FALSE(view.captured);
}

// A release less than 2 pixels away in either direction is a click at the
// release point, however long the other direction is.
TEST_F(FigureSelectionHandlerTest, ThinDragsPickLikeAClickAtTheRelease) {
    struct Case {
        int dx;
        int dy;
        bool click;
    };
    // One short side is enough for a click: {200, 1} picks 5 by 5 at (500, 301) by depth. {2, 2}
    // is the smallest rectangle in the list, 2 by 2 around (301, 301). {-5, 40} has a click's
    // width of 5, so only its height, centre and missing depth flag tell it apart.
    const Case cases[] = {{1, 200, true}, {200, 1, true}, {0, 0, true}, {-1, -300, true},
                          {2, 2, false},  {-5, 40, false}};
    addPoint();
    auto& op = start();
    for (const Case& c : cases) {
        // Cleared for each case so that the size check below counts the picks of this one gesture.
        view.picks.clear();
        view.pickAnswer = {0};
        press(op, 300, 300);
        releaseAt(op, 300 + c.dx, 300 + c.dy);
        ASSERT_EQ(view.picks.size(), 1u);
        const QxRecordedPick& pick = view.picks.front();
        if (c.click) {
            EXPECT_EQ(pick.width, 5);
            EXPECT_EQ(pick.height, 5);
            EXPECT_TRUE(pick.byDepth);
            EXPECT_EQ(pick.x, 300 + c.dx);
            EXPECT_EQ(pick.y, 300 + c.dy);
        } else {
            EXPECT_EQ(pick.width, std::abs(c.dx));
            EXPECT_EQ(pick.height, std::abs(c.dy));
            EXPECT_FALSE(pick.byDepth);
            // The centre is halfway between press and release, (300 + 300 + dx) / 2 in whole
            // pixels: dx = -5 gives 595 / 2 = 297.
            EXPECT_EQ(pick.x, (600 + c.dx) / 2);
            EXPECT_EQ(pick.y, (600 + c.dy) / 2);
        }
    }
}

TEST_F(FigureSelectionHandlerTest, ClickOnALockedFigureSelectsNothingBehindIt) {
    QxPointFigure* front = addPoint();
    addPoint();
    addGroup(nullptr, true)->addMember(front, false);
    auto& op = start();
    const int before = historyCount();
    // The locked figure comes first in the answer and a free one second. The click must stop at
    // the first instead of falling through to the next.
    view.pickAnswer = {0, 1};
    clickAt(op, 50, 50);
    EXPECT_EQ(selection(), (std::vector<bool>{false, false}));
    EXPECT_EQ(historyCount(), before);
}

// The right button deselects; so does the left one with Ctrl. A rectangle
// deselects figures of locked groups too, a click does not.
TEST_F(FigureSelectionHandlerTest, DeselectingByKeysButtonsAndShapes) {
    struct Case {
        bool right;
        bool ctrl;
        bool rectangle;
        bool lockedDeselected;
    };
    const Case cases[] = {{true, false, false, false},
                          {false, true, false, false},
                          {true, false, true, true},
                          {false, true, true, true}};
    QxPointFigure* free = addPoint();
    QxPointFigure* locked = addPoint();
    QxGroupNode* group = addGroup(nullptr, false);
    group->addMember(locked, false);
    for (const Case& c : cases) {
        // Unlocked while both figures are selected, then locked again, so every case starts with a
        // selected member inside a locked group whatever the case before left behind.
        group->lockSelection(false);
        free->select(true);
        locked->select(true);
        group->lockSelection(true);
        auto& op = start();
        view.ctrlDown = c.ctrl;
        // Click picks take only the nearest: ask for the locked one.
        view.pickAnswer = c.rectangle ? std::vector<std::int32_t>{0, 1}
                                      : std::vector<std::int32_t>{1};
        press(op, 10, 10, c.right);
        // The rectangle runs from (10, 10) to (60, 60); the click releases where it pressed. Both
        // use the button that was pressed.
        releaseAt(op, c.rectangle ? 60 : 10, c.rectangle ? 60 : 10, c.right);
        EXPECT_EQ(locked->isSelected(), !c.lockedDeselected);
        if (c.rectangle) {
            EXPECT_FALSE(free->isSelected());
            EXPECT_EQ(lastHistoryName(), u"図形の選択解除");
        }
        // Ctrl is released and the operation ended, so that the next case's start() begins with a
        // new handler and no leftover key.
        view.ctrlDown = false;
        views.installDefaultInteraction();
    }
}

TEST_F(FigureSelectionHandlerTest, ShiftKeepsTheEarlierSelectionAndRedrawsOnlyTheNewDrawers) {
    QxPointFigure* a = addPoint();
    QxPointFigure* b = addPoint();
    a->select(true);
    auto& op = start();
    view.shiftDown = true;
    view.pickAnswer = {1};
    clickAt(op, 20, 20);
    EXPECT_TRUE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    // One redraw limited to the drawer of b: a was selected already and its drawer has nothing new
    // to show.
    EXPECT_EQ(services->drawerRedraws, 1);
    EXPECT_EQ(services->idleWaits, 1);
    EXPECT_EQ(services->redrawnDrawers, std::vector<QxDrawer*>{b->getDrawer()});
    EXPECT_EQ(services->materialSyncs, 1);
}

// A polygon takes only figures whose every vertex projects inside it, the
// polygon closed from its last vertex back to the first.
TEST_F(FigureSelectionHandlerTest, PolygonTakesOnlyFiguresWhollyInside) {
    rememberedSelectionOptions().areaMode = 1;
    const Qx3DPoint inside(0, 0, 0);
    const Qx3DPoint outside(40, 40, 0);
    addPoint(inside);
    addPoint(outside);
    auto& op = start();
    ASSERT_EQ(op.areaMode(), 1);
    const auto [cx, cy] = pixelOf(inside);
    const auto [ox, oy] = pixelOf(outside);
    // Guards the setup. The polygon is a square reaching 20 pixels from the centre each way, so a
    // point within it is at most 20 + 20 = 40 away in this sum; more than 40 proves the second
    // figure lies outside.
    ASSERT_GT(std::abs(ox - cx) + std::abs(oy - cy), 40);
    // The pick reports both figures, so leaving out the second is up to the polygon test and not
    // to the pick.
    view.pickAnswer = {0, 1};
    press(op, cx - 20, cy - 20);
    moveTo(op, cx + 20, cy - 20);
    moveTo(op, cx + 20, cy + 20);
    moveTo(op, cx - 20, cy + 20);
    EXPECT_EQ(op.gesture().polygon().size(), 4u);
    // Released on the last vertex, so the left side of the square exists only through the closing
    // edge back to the press point.
    releaseAt(op, cx - 20, cy + 20);
    EXPECT_EQ(selection(), (std::vector<bool>{true, false}));
    EXPECT_EQ(lastHistoryName(), u"図形の選択");
    // The pick covered the polygon's box.
    ASSERT_FALSE(view.picks.empty());
    EXPECT_EQ(view.picks.back().width, 40);
    EXPECT_EQ(view.picks.back().height, 40);
    EXPECT_FALSE(view.picks.back().byDepth);
    EXPECT_TRUE(op.gesture().polygon().empty());
}

TEST_F(FigureSelectionHandlerTest, PolygonMovesOfAtMostThreePixelsAddNoVertexButMoveTheBand) {
    rememberedSelectionOptions().areaMode = 1;
    addPoint();
    auto& op = start();
    press(op, 100, 100);
    // Exactly 3 pixels in both directions, which is still too little for a vertex.
    moveTo(op, 103, 97);
    EXPECT_EQ(op.gesture().polygon().size(), 1u);
    EXPECT_TRUE(op.gesture().bandShown());
    // 4 pixels from the last vertex at (100, 100) but only 1 and 3 from the previous mouse
    // position: the distance is measured from the vertex, so slow drawing still adds corners.
    moveTo(op, 104, 100);
    EXPECT_EQ(op.gesture().polygon().size(), 2u);
    ASSERT_EQ(view.bands.size(), 1u);
    // One band, extended by every move.
    EXPECT_EQ(view.bands.begin()->second.size(), 3u);
}

TEST_F(FigureSelectionHandlerTest, ShiftPolygonOverSelectedFiguresAddsNoRecord) {
    rememberedSelectionOptions().areaMode = 1;
    const Qx3DPoint at(0, 0, 0);
    addPoint(at)->select(true);
    auto& op = start();
    const int before = historyCount();
    // Shift keeps what is selected and the only figure inside is selected already, so nothing
    // changes and no undo entry may appear.
    view.shiftDown = true;
    const auto [cx, cy] = pixelOf(at);
    view.pickAnswer = {0};
    press(op, cx - 10, cy - 10);
    moveTo(op, cx + 10, cy - 10);
    moveTo(op, cx + 10, cy + 10);
    moveTo(op, cx - 10, cy + 10);
    releaseAt(op, cx - 10, cy + 10);
    EXPECT_EQ(historyCount(), before);
    EXPECT_TRUE(document->getFigureList()[0]->isSelected());
}

TEST_F(FigureSelectionHandlerTest, SwitchingTheAreaModeMidPolygonDiscardsIt) {
    rememberedSelectionOptions().areaMode = 1;
    addPoint();
    auto& op = start();
    std::u16string help;
    press(op, 10, 10);
    moveTo(op, 50, 10);
    moveTo(op, 50, 50);
    EXPECT_EQ(op.gesture().polygon().size(), 3u);
    // Switched while the button is still down, with three vertices collected. The polygon has to
    // go at once, and the help text and status line change with the mode.
    op.form().chooseAreaMode(0);
    EXPECT_EQ(op.areaMode(), 0);
    EXPECT_TRUE(op.gesture().polygon().empty());
    op.getHelpText(help);
    EXPECT_EQ(help, QxFigureSelectionHandler::rectangleHelpText);
    EXPECT_EQ(views.statusMessages.back(), std::u16string(QxFigureSelectionHandler::rectangleHelpText));
}

// Same group on: one member brings its group, every unlocked group below it
// and their joints; the member of a locked sub-group stays unselected.
TEST_F(FigureSelectionHandlerTest, SameGroupTakesUnlockedGroupsBelowAndTheirJoints) {
    rememberedSelectionOptions().sameGroup = true;
    QxGroupNode* top = addGroup();
    QxGroupNode* sub = addGroup(top);
    QxGroupNode* lockedSub = addGroup(top, true);
    QxPointFigure* a = addPoint();
    QxPointFigure* b = addPoint();
    QxPointFigure* c = addPoint();
    QxPointFigure* d = addPoint();
    top->addMember(a, false);
    top->addMember(b, false);
    sub->addMember(c, false);
    lockedSub->addMember(d, false);
    // The joints join the figure list after the four points, so index 0 in the pick answer still
    // means a.
    auto* joint = new QxJointFigure(*sub);
    document->getFigureList().push_back(joint);
    auto* lockedJoint = new QxJointFigure(*lockedSub);
    document->getFigureList().push_back(lockedJoint);
    auto& op = start();
    // Only a is picked; b, c and the joint of sub can become selected only through the groups.
    view.pickAnswer = {0};
    clickAt(op, 5, 5);
    EXPECT_TRUE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    EXPECT_TRUE(c->isSelected());
    EXPECT_FALSE(d->isSelected());
    EXPECT_TRUE(joint->isSelected());
    EXPECT_FALSE(lockedJoint->isSelected());
    // The groups are marked in the group list, after the old marks went.
    EXPECT_EQ(services->markClears, 1);
    // The parent is marked before its sub-group, and the locked sub-group gets no mark.
    ASSERT_EQ(services->marks.size(), 2u);
    EXPECT_EQ(services->marks[0], std::make_pair(top, true));
    EXPECT_EQ(services->marks[1], std::make_pair(sub, true));
}

// Undo of a replacing selection brings back what its deselect-all step took.
TEST_F(FigureSelectionHandlerTest, UndoRestoresThePreviousSelection) {
    QxPointFigure* a = addPoint();
    QxPointFigure* b = addPoint();
    a->select(true);
    auto& op = start();
    view.pickAnswer = {1};
    clickAt(op, 5, 5);
    EXPECT_EQ(selection(), (std::vector<bool>{false, true}));
    EXPECT_EQ(lastHistoryName(), u"図形の選択");
    // A single undo both reselects a and deselects b, so the deselection and the new selection
    // have to sit in one entry.
    ASSERT_TRUE(document->undoHistory().undoLastEdit());
    EXPECT_TRUE(a->isSelected());
    EXPECT_FALSE(b->isSelected());
    ASSERT_TRUE(document->undoHistory().redoNextEdit());
    EXPECT_EQ(selection(), (std::vector<bool>{false, true}));
}

TEST_F(FigureSelectionHandlerTest, CaptureLostDropsTheGestureAndRedrawsThreadedViews) {
    addPoint();
    auto& op = start();
    press(op, 10, 10);
    moveTo(op, 60, 60);
    EXPECT_TRUE(op.gesture().bandShown());
    // Cleared after the drag so that the redraw counted below comes from losing the capture alone.
    views.clearCalls();
    op.onCaptureLost(view);
    EXPECT_FALSE(op.gesture().bandShown());
    EXPECT_FALSE(view.captured);
    EXPECT_EQ(views.count("redraw"), 1);
    // The pick would offer the figure, but the release comes after the gesture was dropped and
    // must select nothing.
    view.pickAnswer = {0};
    releaseAt(op, 60, 60);
    EXPECT_FALSE(document->getFigureList()[0]->isSelected());
}

TEST_F(FigureSelectionHandlerTest, DialogValuesAreRememberedAndItsButtonsEndTheOperation) {
    {
        auto& op = start();
        EXPECT_EQ(op.getCursor(), 149);
        op.form().sameGroup = true;
        op.form().chooseAreaMode(1);
        views.installDefaultInteraction();
    }
    EXPECT_EQ(rememberedSelectionOptions().areaMode, 1);
    EXPECT_TRUE(rememberedSelectionOptions().sameGroup);
    auto& again = start();
    EXPECT_EQ(again.areaMode(), 1);
    views.clearCalls();
    // Cancel ends the operation from within its own form. Afterwards no handler is current, so the
    // test reads only the view host and no longer touches the handler.
    again.form().pressCancel();
    EXPECT_EQ(views.count("resetToDefaultInteraction"), 1);
    EXPECT_EQ(views.currentInteractionHandler(), nullptr);
}

} // namespace
