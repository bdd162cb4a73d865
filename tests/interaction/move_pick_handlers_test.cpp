// The move pickers as operations: what they show, how clicks and the right
// button change the picked value, and what the main view holds after OK,
// Cancel or another operation's start.

#include "interaction/QxMoveAxisPickHandler.h"
#include "interaction/QxMoveCentrePickHandler.h"
#include "interaction/QxMoveDirectionPickHandler.h"
#include "interaction/QxPointMarkerDrawer.h"
#include "tests/interaction/pick_operation_fixture.h"
#include "tests/interaction/ucs_test_frames.h"

#include <gtest/gtest.h>

namespace {

class MovePickTest : public PickOperationFixture {
protected:
    // Ends the running picker without OK or Cancel. The factory returns no handler, so nothing new
    // draws on the view and only the picker's own ending shows.
    void startSomethingElse() { views.startInteraction(17, [] { return nullptr; }); }
};

TEST_F(MovePickTest, AxisClicksSetBothPointsAndOnlyCancelKeepsTheView) {
    const Qx3DSegment opening = view.specifiedAxis;
    // The same clicks are ended by Cancel (0), by OK (1) and by the start of another operation
    // (2).
    for (int ending = 0; ending < 3; ++ending) {
        // Endings 1 and 2 write the picked axis into the view, so the opening value has to be put
        // back before each round.
        view.specifiedAxis = opening;
        auto& axis = start<QxMoveAxisPickHandler>();
        ASSERT_EQ(views.temporaryFigures.size(), 1u);
        EXPECT_EQ(views.temporaryFigures[0].rgb, 0xFFFFFFu);
        // Before any click the picker shows the axis the view already holds.
        expectNear(views.temporaryFigures[0].points[1], opening.getEnd());

        click(axis, {1, 0, 0});
        move(axis, 300, 40);
        EXPECT_EQ(view.bands.size(), 1u);
        // The right button forgets the first point and the band.
        rightClick(axis);
        EXPECT_TRUE(view.bands.empty());
        EXPECT_TRUE(axis.form().nextIsFirst);
        click(axis, {2, 0, 0});
        click(axis, {2, 5, 0});
        // The new axis replaces the opening one on display, so there is still one figure.
        ASSERT_EQ(views.temporaryFigures.size(), 1u);
        expectNear(views.temporaryFigures[0].points[0], {2, 0, 0});
        expectNear(views.temporaryFigures[0].points[1], {2, 5, 0});
        // Clicks change only the form and the display; the view's own axis is written when the
        // operation ends.
        EXPECT_EQ(view.specifiedAxis, opening);

        if (ending == 0)
            axis.form().pressCancel();
        else if (ending == 1)
            EXPECT_EQ(axis.form().pressOk(), u"");
        else
            startSomethingElse();
        if (ending == 0) {
            EXPECT_EQ(view.specifiedAxis, opening);
        } else {
            expectNear(view.specifiedAxis.getStart(), {2, 0, 0});
            expectNear(view.specifiedAxis.getEnd(), {2, 5, 0});
        }
        EXPECT_TRUE(views.temporaryFigures.empty());
    }
}

TEST_F(MovePickTest, AxisFocusOnTheSecondPointMakesTheNextClickSetIt) {
    auto& axis = start<QxMoveAxisPickHandler>();
    axis.form().fieldFocused(1025);
    click(axis, {0, 3, 3});
    // The click went to the second point though no first point had been clicked, and the turn then
    // passes back to the first.
    EXPECT_EQ(axis.form().second, (QxFloat3{0, 3, 3}));
    EXPECT_TRUE(axis.form().nextIsFirst);
}

TEST_F(MovePickTest, CentreIsAppliedEvenAfterCancel) {
    auto& centre = start<QxMoveCentrePickHandler>();
    click(centre, {4, 5, 6});
    ASSERT_EQ(views.temporaryFigures.size(), 1u);
    expectNear(views.temporaryFigures[0].points[0], {4, 5, 6});
    centre.form().pressCancel();
    EXPECT_FALSE(running());
    // The centre form stays accepted on Cancel, so the clicked point reaches the view all the
    // same. The axis and direction pickers keep the view's value.
    expectNear(view.specifiedPoint, {4, 5, 6});
}

TEST_F(MovePickTest, DirectionIsEndMinusStartAndAThirdClickStartsAnew) {
    view.specifiedDirection = {0, 0, 7};
    auto& direction = start<QxMoveDirectionPickHandler>();
    ASSERT_EQ(views.temporaryDrawers.size(), 1u);
    expectNear(direction.arrow().getSegment().getEnd(), {0, 0, 7});

    click(direction, {1, 1, 1});
    // A first click alone leaves the vector as it was; only the second click gives a direction:
    // (4, 5, 1) - (1, 1, 1) = (3, 4, 0).
    EXPECT_EQ(direction.form().vector, (QxFloat3{0, 0, 7}));
    click(direction, {4, 5, 1});
    EXPECT_EQ(direction.form().vector, (QxFloat3{3, 4, 0}));
    expectNear(direction.arrow().getSegment().getStart(), {1, 1, 1});
    click(direction, {9, 9, 9});
    // The third click was taken as a new start, so the next one is an end: (9, 9, 10) - (9, 9, 9)
    // = (0, 0, 1).
    EXPECT_FALSE(direction.awaitingFirst());
    EXPECT_EQ(direction.form().vector, (QxFloat3{3, 4, 0}));
    click(direction, {9, 9, 10});
    EXPECT_EQ(direction.form().vector, (QxFloat3{0, 0, 1}));

    // Cancel keeps the view's direction; ending otherwise applies the form's.
    direction.form().pressCancel();
    expectNear(view.specifiedDirection, {0, 0, 7});
    auto& again = start<QxMoveDirectionPickHandler>();
    // The field is set without any click, which shows that the ending takes the form's value and
    // not the last clicked segment.
    again.form().vector = {1, 2, 3};
    startSomethingElse();
    expectNear(view.specifiedDirection, {1, 2, 3});
    EXPECT_TRUE(views.temporaryDrawers.empty());
}

TEST_F(MovePickTest, PickersShowTheirHelpAndKeepUndoOff) {
    start<QxMoveAxisPickHandler>();
    EXPECT_FALSE(views.undoAllowed);
    EXPECT_EQ(views.statusMessages.back(),
              u"左クリック：移動の中心軸を2点で指定します。右クリック：始点を解除します。");
    EXPECT_EQ(views.currentInteractionHandler()->getCursor(), 461);
    // Started while the axis picker is still running, so the help text has to change with the
    // operation.
    start<QxMoveCentrePickHandler>();
    EXPECT_EQ(views.statusMessages.back(), u"左クリック：移動の中心点を指定します。");
}

} // namespace
