// Placing the 3D cursor by a click and by two points as operations: the
// cursor shown and command 32905 off while they run, clicks moving the
// cursor, and Cancel putting back exactly the opening state.

#include "interaction/Qx3DCursorClickHandler.h"
#include "interaction/Qx3DCursorTwoPointHandler.h"
#include "tests/interaction/pick_operation_fixture.h"
#include "tests/interaction/ucs_test_frames.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Runs a placement handler on a scripted view and reads the resulting cursor back from the view
// manager. The constructor gives the cursor a known centre, tilt and size before a handler starts,
// because Cancel has to return to the state found at that moment. Each test then sends clicks to
// the handler, compares cursor() with the expected placement and ends the operation through the
// form. expectOpeningState repeats the constructor's numbers, so the two must change together.
class CursorPlacementTest : public PickOperationFixture {
protected:
    CursorPlacementTest() {
        // These choices are static and outlive a handler, so a value left by one test would
        // otherwise decide how the next one places the cursor.
        Qx3DCursorClickForm::keptAlign() = false;
        Qx3DCursorClickForm::keptReference() = Qx3DCursorClickForm::Bottom;
        const double centre[3] = {1, 2, 3};
        const double angles[3] = {0.3, 0.2, 0.1};
        const double size[3] = {4, 6, 10};
        views.set3DCursor(centre, angles);
        views.set3DCursorSize(size);
    }
    Qx3DCursorState cursor() const { return Qx3DCursorState::read(views); }
    void expectOpeningState() {
        EXPECT_EQ(views.cursorCentre[0], 1);
        EXPECT_EQ(views.cursorCentre[2], 3);
        EXPECT_EQ(views.cursorAngles[0], 0.3);
        EXPECT_EQ(views.cursorAngles[2], 0.1);
        EXPECT_EQ(views.cursorSize[2], 10);
    }
};

TEST_F(CursorPlacementTest, ClickPutsTheBottomFaceOnThePointAndCancelRestores) {
    // Hidden first, so that finding it visible after the start proves the operation showed it.
    views.cursorVisible = false;
    auto& placement = start<Qx3DCursorClickHandler>();
    EXPECT_TRUE(views.cursorVisible);
    EXPECT_TRUE(views.disabledCommands.contains(32905));
    EXPECT_TRUE(views.undoAllowed);
    EXPECT_EQ(views.statusMessages.back(), u"クリック：三次元カーソルの位置を指定します。");

    click(placement, {5, 5, 5});
    // The face's centre is compared, not the cursor's: with a Z size of 10 the two lie 5 apart.
    expectNear(cursorBottomCentre(cursor()), {5, 5, 5});
    // The right button places too.
    click(placement, {6, 5, 5}, true);
    expectNear(cursorBottomCentre(cursor()), {6, 5, 5});

    placement.form().pressCancel();
    EXPECT_FALSE(running());
    EXPECT_FALSE(views.disabledCommands.contains(32905));
    expectOpeningState();
}

TEST_F(CursorPlacementTest, ClickWithAlignFlipsOnADownwardFaceAndOkKeepsIt) {
    auto& placement = start<Qx3DCursorClickHandler>();
    placement.form().alignToNormal = true;
    // The scripted hit carries a point and a normal pointing down; with align on, the cursor's Z
    // axis must take that normal.
    view.pointAnswers.push_back({true, {0, 0, 0}, {0, 0, -1}});
    QxMousePoint at{1, 1};
    placement.onLButtonDown(at, view);
    expectNear(cursorZAxis(cursor()), {0, 0, -1});
    placement.form().pressOk();
    EXPECT_FALSE(running());
    expectNear(cursorZAxis(cursor()), {0, 0, -1});
    expectNear(cursorBottomCentre(cursor()), {0, 0, 0});
}

TEST_F(CursorPlacementTest, TwoClicksGiveTheZAxisWithABandBetween) {
    auto& placement = start<Qx3DCursorTwoPointHandler>();
    EXPECT_EQ(views.statusMessages.back(),
              u"左クリック：三次元カーソルのＺ軸の位置を2点で指定します。右クリック：始点を解除します。");
    click(placement, {0, 0, 10});
    move(placement, 200, 200);
    // Must stop the test on failure, since the next line dereferences the first band.
    ASSERT_EQ(view.bands.size(), 1u);
    EXPECT_EQ(view.bands.begin()->second.back(), (std::pair<int, int>{200, 200}));
    // A right click forgets the first point.
    rightClick(placement);
    EXPECT_TRUE(view.bands.empty());
    EXPECT_TRUE(placement.form().nextIsFirst);

    // Had the right click not cleared the first point, this click would count as the second one
    // and finish the placement.
    click(placement, {0, 0, 10});
    click(placement, {0, 0, 0});
    EXPECT_TRUE(view.bands.empty());
    const Qx3DCursorState placed = cursor();
    // From (0,0,10) to (0,0,0) the centre is the midpoint, z = 5, and the Z size is the distance,
    // 10. The angles are all 0, so Z points from the second click towards the first; the X size
    // keeps its 4.
    expectNear(placed.centre, {0, 0, 5});
    EXPECT_TRUE(std::all_of(placed.angles, placed.angles + 3, [](double a) { return a == 0; }));
    EXPECT_DOUBLE_EQ(placed.sizes[2], 10);
    EXPECT_DOUBLE_EQ(placed.sizes[0], 4);

    placement.form().pressCancel();
    EXPECT_FALSE(running());
    expectOpeningState();
}

} // namespace
