// The form of adding a user coordinate system: its proposal, the click
// cycle, the focus rule, typed directions, the OK check and the 3D-cursor
// button, and the geometry of the arrows and of the result.

#include "interaction/QxAddUcsForm.h"
#include "ucs_test_frames.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

using Values = std::array<double, 3>;

// Checks the form for a new coordinate system on its own, with its two links to the program,
// endOperation and readCursor, replaced by lambdas. The form stores three points and shows them as
// an origin and two directions. Clicks, typed values and the cursor button all feed these same
// points, and OK judges them. With the null system used here, shown and world coordinates are
// equal.
struct AddUcsFormTest : ::testing::Test {
    void SetUp() override { QxAddUcsForm::keptCollapsed() = true; }
    // The 1 becomes the number in the proposed name, and 5.0 the length of the two proposed
    // directions.
    QxAddUcsForm form{nullptr, 1, 5.0};
    int ends = 0;
    // Only tests that end the operation need this; the counter shows that a refusal leaves the
    // operation running.
    void countEnds() {
        form.endOperation = [this] { ++ends; };
    }
};

TEST_F(AddUcsFormTest, ProposesTheCurrentSystemNumberedAfterTheExistingOnes) {
    EXPECT_EQ(form.name, u"UCS1");
    EXPECT_EQ(QxAddUcsForm(nullptr, 3, 1.0).name, u"UCS3");
    EXPECT_EQ(form.origin, (Values{0, 0, 0}));
    EXPECT_EQ(form.xDirection, (Values{5, 0, 0}));
    EXPECT_EQ(form.yPoint, (Values{0, 5, 0}));
    EXPECT_EQ(form.nextPoint, 0);
    EXPECT_TRUE(form.collapsed);
}

TEST_F(AddUcsFormTest, ClicksGiveOriginXPointAndPlanePointAndAFourthMovesTheOrigin) {
    form.applyClickedPoint({1, 1, 0});
    form.applyClickedPoint({4, 1, 0});
    form.applyClickedPoint({3, 7, 0});
    EXPECT_EQ(form.nextPoint, 0);
    // The X direction is normalized: (4,1,0) - (1,1,0) = (3,0,0) becomes (1,0,0). For Y the offset
    // (2,6,0) loses its part along X and (0,6,0) becomes (0,1,0), while the clicked point itself
    // is kept.
    EXPECT_EQ(form.xDirection, (Values{1, 0, 0}));
    // Only the part perpendicular to X counts for the Y direction.
    EXPECT_EQ(form.yDirection, (Values{0, 1, 0}));
    EXPECT_EQ(form.yPoint, (Values{3, 7, 0}));

    // After three points the cycle is back at the origin. Moving it carries the system along: X
    // and Y points are set anew as the origin plus the unit directions, giving (1,0,2) and
    // (0,1,2).
    form.applyClickedPoint({0, 0, 2});
    EXPECT_EQ(form.nextPoint, 1);
    EXPECT_EQ(form.origin, (Values{0, 0, 2}));
    EXPECT_EQ(form.xPoint, (Values{1, 0, 2}));
    EXPECT_EQ(form.yPoint, (Values{0, 1, 2}));
}

TEST_F(AddUcsFormTest, RightClickStepsBackAndFocusChoosesTheNextPoint) {
    form.applyClickedPoint({1, 1, 1});
    form.stepBack();
    EXPECT_EQ(form.nextPoint, 0);
    // Stepping back at the first point stays there instead of going below 0.
    form.stepBack();
    EXPECT_EQ(form.nextPoint, 0);
    form.applyClickedPoint({2, 2, 2});
    EXPECT_EQ(form.origin, (Values{2, 2, 2}));

    // Pairs a field's id with the point the next click sets. Focus selects the point after the
    // focused group, so an origin field leads to 1, and the last group wraps round to 0.
    const std::pair<int, int> focusToNext[] = {
        {1045, 1}, {1048, 1}, {1051, 1}, {1052, 2}, {1054, 2}, {1055, 2}, {1028, 0}, {1029, 0},
        {1041, 0}};
    for (const auto& [id, next] : focusToNext) {
        form.nextPoint = 2 - next;
        form.fieldFocused(id);
        EXPECT_EQ(form.nextPoint, next) << id;
    }
    // Origin field focused, then a click: the X point.
    form.fieldFocused(1045);
    form.applyClickedPoint({2, 5, 2});
    EXPECT_EQ(form.xPoint, (Values{2, 5, 2}));
    EXPECT_EQ(form.origin, (Values{2, 2, 2}));
}

TEST_F(AddUcsFormTest, TypedDirectionsMoveTheStoredPointsAndTheOkCheckUsesThem) {
    countEnds();
    // Shown values read back unchanged keep the stored points.
    form.setTyped(u"A", {0, 0, 0}, {5, 0, 0}, {0, 5, 0});
    EXPECT_EQ(form.xPoint, (Values{5, 0, 0}));
    // A Y direction typed along X makes the points collinear.
    form.setTyped(u"A", {1, 0, 0}, {5, 0, 0}, {2, 0, 0});
    // The typed Y direction is added to the typed origin: (1,0,0) + (2,0,0) = (3,0,0).
    EXPECT_EQ(form.yPoint, (Values{3, 0, 0}));
    // The X direction reads back as it was shown, so the stored point stays at (5,0,0) and does
    // not move with the origin to (6,0,0).
    EXPECT_EQ(form.xPoint, (Values{5, 0, 0}));
    EXPECT_EQ(form.pressOk(), u"3つの点が垂直を成していません。垂直になるように入力して下さい。");
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(form.accepted);

    // Now the Y point is (1,2,0), off the line from (1,0,0) to (5,0,0), so OK accepts.
    form.setTyped(u"B", {1, 0, 0}, {5, 0, 0}, {0, 2, 0});
    EXPECT_EQ(form.pressOk(), u"");
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(form.accepted);
    EXPECT_EQ(form.name, u"B");
    form.pressCancel();
    // A cancel after OK takes the acceptance back.
    EXPECT_FALSE(form.accepted);
}

TEST_F(AddUcsFormTest, CursorButtonTakesTheCursorsFrameAndConfirms) {
    countEnds();
    // The second round has a cursor without width, which must be refused without ending the
    // operation; the counter therefore stays at 1.
    for (double width : {20.0, 0.0}) {
        form.readCursor = [width](double c[3], double a[3], double s[3]) {
            c[0] = 1, c[1] = 2, c[2] = 3;
            a[0] = 0, a[1] = 0, a[2] = std::numbers::pi / 2;
            s[0] = width, s[1] = 10, s[2] = 5;
        };
        const std::u16string refusal = form.useCursor();
        if (width > 0) {
            EXPECT_EQ(refusal, u"");
            EXPECT_EQ(ends, 1);
            expectNear(form.getOrigin(), {1, 2, 3});
            // The cursor is turned by 90 degrees about Z, so its X axis points along +Y and its Y
            // axis along -X. Half of 20 gives 2 + 10 = 12, and half of 10 gives 1 - 5 = -4.
            expectNear(form.getXPoint(), {1, 12, 3});
            expectNear(form.getYPoint(), {-4, 2, 3});
        } else {
            EXPECT_FALSE(refusal.empty());
            EXPECT_EQ(ends, 1);
        }
    }
}

TEST_F(AddUcsFormTest, PointsAreShownInTheCurrentSystem) {
    const QxUserCoordinateSystem turned = turnedSystem();
    // The form asks for the current system through this function, which refers to turned; turned
    // must therefore outlive the form.
    QxAddUcsForm shifted([&] { return &turned; }, 2, 1.0);
    shifted.setOrigin({10, 0, 0});
    EXPECT_EQ(shifted.origin, (Values{0, 0, 0}));
    shifted.setXPoint({10, 3, 0});
    // In the turned system the world offset (0,3,0) lies along X and is shown with length 1. The
    // stored point keeps its distance of 3, as the next check shows.
    EXPECT_EQ(shifted.xDirection, (Values{1, 0, 0}));
    expectNear(shifted.getXPoint(), {10, 3, 0});
}

TEST(AddUcsGeometry, PreviewArrowsAndResultFrame) {
    const Qx3DPoint o(1, 1, 1), p2(3, 1, 1), p3(5, 5, 1);
    const auto arrows = QxAddUcsForm::previewAxes(o, p2, p3);
    expectNear(arrows[0], {2, 0, 0});
    // The Y arrow is perpendicular to X but as long as the whole offset (4,4,0), the root of 32 or
    // about 5.66. Z gets the mean of both lengths, (2 + 5.66) / 2 = 3.83.
    expectNear(arrows[1], Qx3DPoint(0, 1, 0) * std::sqrt(32.0));
    expectNear(arrows[2], Qx3DPoint(0, 0, 1) * ((2 + std::sqrt(32.0)) / 2));
    // The third point (7,1,1) lies on the X line and defines no plane, so all three arrows shrink
    // to zero.
    for (const Qx3DPoint& a : QxAddUcsForm::previewAxes(o, p2, {7, 1, 1}))
        expectNear(a, {0, 0, 0});

    const QxUcsFromPoints result = QxAddUcsForm::systemFromPoints(o, p2, p3);
    EXPECT_DOUBLE_EQ(result.length, std::sqrt(32.0));
    // The axes are the columns and the last column is the origin, so the matrix takes system
    // coordinates to world coordinates.
    const double expected[3][4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(result.systemToWorld(r, c), expected[r][c], 1e-12) << r << c;
    expectNear(result.y, {0, std::sqrt(32.0), 0});
}

} // namespace
