// The forms of the move-axis, move-centre and move-direction pickers: what
// they show in a user coordinate system and how OK and Cancel end them.

#include "interaction/QxMoveAxisForm.h"
#include "interaction/QxMoveCentreForm.h"
#include "interaction/QxMoveDirectionForm.h"
#include "ucs_test_frames.h"

#include <gtest/gtest.h>

namespace {

// Kept at namespace scope because turnedCurrent() hands out its address, which must stay good as
// long as a form uses it. The values below fit a system with its origin at (10, 0, 0) where user x
// is world y and user y is 10 - world x: (10, 5, 1) shows as (5, 0, 1).
const QxUserCoordinateSystem turned = turnedSystem();
QxCurrentSystem turnedCurrent() {
    return [] { return &turned; };
}

} // namespace

TEST(MovePickForms, ShowUserCoordinatesAndGiveBackWorld) {
    QxMoveAxisForm axis(turnedCurrent());
    axis.setFirstPoint({10, 5, 1});
    EXPECT_EQ(axis.first, (QxFloat3{5, 0, 1}));
    expectNear(axis.getFirstPoint(), {10, 5, 1});

    QxMoveCentreForm centre(turnedCurrent());
    centre.setPoint({11, 0, 0});
    EXPECT_EQ(centre.point, (QxFloat3{0, -1, 0}));

    // Directions turn but do not shift.
    QxMoveDirectionForm direction(turnedCurrent());
    // World y is user x, so (0, 2, 0) shows as (2, 0, 0). If the origin were subtracted as for
    // points, user y would become 10.
    direction.setVector({0, 2, 0});
    EXPECT_EQ(direction.vector, (QxFloat3{2, 0, 0}));
    expectNear(direction.getVector(), {0, 2, 0});

    // With World current the world values show unchanged.
    QxMoveAxisForm world(nullptr);
    world.setSecondPoint({1, 2, 3});
    EXPECT_EQ(world.second, (QxFloat3{1, 2, 3}));
}

TEST(MovePickForms, AxisOkRefusesEqualPointsAndCancelDropsTheValues) {
    int ends = 0;
    QxMoveAxisForm axis(nullptr);
    axis.endOperation = [&] { ++ends; };
    axis.first = {1, 2, 3};
    axis.second = {1, 2, 3};
    // A refusal is the returned message: the operation goes on and endOperation is not called. An
    // empty text means OK was taken.
    EXPECT_EQ(axis.pressOk(), u"第1点と第2点には違う点を指定して下さい。");
    EXPECT_EQ(ends, 0);
    // A difference in one coordinate is enough for two distinct points.
    axis.second[2] = 3.5f;
    EXPECT_EQ(axis.pressOk(), u"");
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(axis.accepted);
    // Cancel also ends the operation, and takes back the acceptance set by OK.
    axis.pressCancel();
    EXPECT_EQ(ends, 2);
    EXPECT_FALSE(axis.accepted);
}

TEST(MovePickForms, AxisFocusChoosesThePointTheNextClickSets) {
    QxMoveAxisForm axis(nullptr);
    for (int id : QxMoveAxisForm::secondPointIds) {
        // The flag is set to the opposite first, so that each field has to change it by itself.
        axis.nextIsFirst = true;
        axis.fieldFocused(id);
        EXPECT_FALSE(axis.nextIsFirst) << id;
    }
    for (int id : QxMoveAxisForm::firstPointIds) {
        axis.nextIsFirst = false;
        axis.fieldFocused(id);
        EXPECT_TRUE(axis.nextIsFirst) << id;
    }
}

TEST(MovePickForms, CentreCancelKeepsTheShownPointWhileDirectionCancelDropsIt) {
    int ends = 0;
    QxMoveCentreForm centre(nullptr);
    centre.endOperation = [&] { ++ends; };
    centre.pressCancel();
    // accepted tells whether the shown value is to be used after the form ends. For the centre it
    // is true even after Cancel.
    EXPECT_TRUE(centre.accepted);

    QxMoveDirectionForm direction(nullptr);
    direction.endOperation = [&] { ++ends; };
    direction.pressCancel();
    EXPECT_FALSE(direction.accepted);
    EXPECT_EQ(ends, 2);
}

TEST(MovePickForms, DirectionTakesTheCursorsZAxisInUserCoordinates) {
    QxMoveDirectionForm direction(turnedCurrent());
    // Gives a world direction; the form turns it into user coordinates, where world x is minus
    // user y.
    direction.cursorZAxis = [] { return Qx3DPoint(1, 0, 0); };
    direction.useCursorZAxis();
    EXPECT_EQ(direction.vector, (QxFloat3{0, -1, 0}));
}
