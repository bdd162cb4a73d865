// The measurements: results, projected angles, the click steps of the angle
// and the texts copied to the clipboard.

#include "interaction/QxAngleMeasureSteps.h"
#include "interaction/QxMeasureAngleForm.h"
#include "interaction/QxMeasureLengthForm.h"
#include "interaction/QxMeasurePositionForm.h"
#include "interaction/QxMeasureRangeForm.h"
#include "interaction/QxMeasurementText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using Mode = QxMeasureAngleForm::AngleMode;
// Passed with clicks in the modes that measure between points, where the angle does not depend on
// a normal.
const Qx3DPoint noNormal{0, 0, 0};

// Remembered form choices and the clipboard sink outlive a single test, so both are put back
// around each one.
class MeasurementTest : public ::testing::Test {
protected:
    void SetUp() override {
        QxMeasureLengthForm::resetRemembered();
        QxMeasureAngleForm::resetRemembered();
    }
    // Done here as well as in the test, because a failed ASSERT leaves the test early and the sink
    // would then still refer to a local string that is gone.
    void TearDown() override { installClipboardTextSink(nullptr); }
};

// The angle in degrees the steps' vectors make.
double stepAngle(const QxAngleMeasureSteps& steps) {
    QxMeasureAngleForm form;
    // The same vectors serve as world and user vectors, since only the angle itself is read, not
    // the projections.
    form.showAngles(steps.firstVector(), steps.secondVector(), steps.firstVector(),
                    steps.secondVector());
    // The form holds its result as UTF-16 text. A number's characters are plain ASCII, so copying
    // them one by one into a narrow string loses nothing.
    return std::stod(std::string(form.degrees.begin(), form.degrees.end()));
}

TEST_F(MeasurementTest, LengthOfOnePointClickedTwiceIsZeroEverywhere) {
    QxMeasureLengthForm form;
    const Qx3DPoint p(1.5, -2.25, 7.0);
    form.setFirstPoint(p);
    // The second point is off by 5e-9 in x and y. Differences this small count as none, and the
    // expected values are exact zeros, not merely small numbers.
    form.setSecondPoint(p + Qx3DPoint(5e-9, -5e-9, 0.0));
    EXPECT_EQ(form.delta.x, 0.0);
    EXPECT_EQ(form.delta.y, 0.0);
    EXPECT_EQ(form.delta.z, 0.0);
    EXPECT_EQ(form.length, 0.0);
    EXPECT_EQ(form.planeDistance, 0.0);
}

TEST_F(MeasurementTest, PlaneChoiceRecomputesThePlaneDistanceAndIsRemembered) {
    {
        // The form lives in its own block, so that what the next form shows can only come from the
        // remembered choices.
        QxMeasureLengthForm form;
        EXPECT_EQ(form.plane, QxMeasureLengthForm::XY);
        EXPECT_TRUE(form.collapsed);
        form.setFirstPoint({1, 1, 1});
        form.setSecondPoint({4, 5, 13}); // differences 3, 4, 12
        EXPECT_DOUBLE_EQ(form.length, 13.0);
        struct Case {
            int plane;
            double distance;
        };
        // Each plane leaves out one of the differences 3, 4, 12: XY gives the root of 9 + 16 = 25,
        // YZ of 16 + 144 = 160, ZX of 144 + 9 = 153. ZX must stay last, because the check after
        // the block expects it as the remembered plane.
        for (const Case& c : {Case{QxMeasureLengthForm::XY, 5.0},
                              Case{QxMeasureLengthForm::YZ, std::sqrt(160.0)},
                              Case{QxMeasureLengthForm::ZX, std::sqrt(153.0)}}) {
            form.setPlane(c.plane);
            EXPECT_DOUBLE_EQ(form.planeDistance, c.distance) << c.plane;
        }
        form.collapsed = false;
    }
    QxMeasureLengthForm next;
    EXPECT_EQ(next.plane, QxMeasureLengthForm::ZX);
    EXPECT_FALSE(next.collapsed);
}

TEST_F(MeasurementTest, ThreePointsMeasureTheAngleAtTheFirstAndAFourthClickStartsAgain) {
    QxAngleMeasureSteps steps;
    // The vertex is a: the arms are b - a = (2, 0, 0) and c - a = (0, 3, 0), at a right angle.
    const Qx3DPoint a(1, 1, 0), b(3, 1, 0), c(1, 4, 0);
    QxMeasureMarks marks = steps.click(Mode::ThreePoints, a, noNormal);
    EXPECT_TRUE(marks.clearFirst);
    Qx3DPoint origin;
    // Returns whether a band is to be drawn and, if so, writes the point it starts from.
    ASSERT_TRUE(steps.bandOrigin(Mode::ThreePoints, origin));
    EXPECT_TRUE(origin == a);
    steps.click(Mode::ThreePoints, b, noNormal);
    marks = steps.click(Mode::ThreePoints, c, noNormal);
    ASSERT_TRUE(marks.compute);
    ASSERT_EQ(marks.segments.size(), 1u);
    EXPECT_TRUE(marks.segments[0].getStart() == a);
    EXPECT_NEAR(stepAngle(steps), 90.0, 1e-9);
    // The state is back at 0 after the last click, yet the vectors can still be read until the
    // next click.
    EXPECT_EQ(steps.state, 0);
    EXPECT_FALSE(steps.bandOrigin(Mode::ThreePoints, origin));

    marks = steps.click(Mode::ThreePoints, b, noNormal);
    EXPECT_TRUE(marks.clearFirst);
    // The fourth click sets both p1 and p2 to the new point, so nothing of the old first arm is
    // left over.
    EXPECT_TRUE(steps.p1 == b);
    EXPECT_TRUE(steps.p2 == b);
}

TEST_F(MeasurementTest, TwoSegmentsNeedNotMeetAndOneFinishedSegmentBecomesTheFirstArm) {
    QxAngleMeasureSteps steps;
    // The segments give (2, 0, 0) and (3, 3, 5) - (5, 5, 5) = (-2, -2, 0). The cosine is -4 / (2 *
    // 2.828) = -0.707, hence 135 degrees.
    const std::vector<Qx3DPoint> clicks{{0, 0, 0}, {2, 0, 0}, {5, 5, 5}, {3, 3, 5}};
    for (const Qx3DPoint& p : clicks) {
        steps.click(Mode::TwoSegments, p, noNormal);
    }
    EXPECT_NEAR(stepAngle(steps), 135.0, 1e-9);

    // One segment from (0,0,0) to (2,0,0), then the mode changes.
    steps.click(Mode::TwoSegments, {0, 0, 0}, noNormal);
    steps.click(Mode::TwoSegments, {2, 0, 0}, noNormal);
    // The finished segment stays on display, so only the band goes and clearFirst is false. Its
    // start (0, 0, 0) becomes the vertex, and the click at (0, 3, 0) completes a right angle.
    const QxMeasureMarks marks = steps.changeMode(Mode::TwoSegments, Mode::ThreePoints);
    EXPECT_EQ(steps.state, 2);
    EXPECT_TRUE(marks.removeBand);
    EXPECT_FALSE(marks.clearFirst);
    const QxMeasureMarks last = steps.click(Mode::ThreePoints, {0, 3, 0}, noNormal);
    ASSERT_TRUE(last.compute);
    EXPECT_NEAR(stepAngle(steps), 90.0, 1e-9);
}

TEST_F(MeasurementTest, ModeChangesKeepOrDropThePointsGiven) {
    struct Case {
        int from;
        int clicks;
        int to;
        int state;
        bool replaced; // the first arm shown alone again
        bool cleared;
    };
    // The state after a change counts the clicks the new mode takes as already made. A finished
    // arm or a normal is a direction and survives: it counts as one click for TwoNormals and as
    // two for ThreePoints. A lone point gives no direction, so TwoNormals drops it and starts at
    // 0. A half-given second segment is dropped, and the first arm is shown again alone.
    const Case cases[] = {
        {Mode::ThreePoints, 2, Mode::TwoNormals, 1, false, false},
        {Mode::ThreePoints, 1, Mode::TwoSegments, 1, false, false},
        {Mode::ThreePoints, 2, Mode::TwoSegments, 3, false, false},
        {Mode::TwoNormals, 1, Mode::ThreePoints, 2, false, false},
        {Mode::TwoNormals, 1, Mode::TwoSegments, 2, false, false},
        {Mode::TwoSegments, 3, Mode::TwoNormals, 1, true, true},
        {Mode::TwoSegments, 3, Mode::ThreePoints, 2, true, true},
        {Mode::TwoSegments, 1, Mode::TwoNormals, 0, false, true},
        {Mode::ThreePoints, 1, Mode::TwoNormals, 0, false, true},
        {Mode::TwoNormals, 0, Mode::ThreePoints, 0, false, false},
    };
    for (const Case& c : cases) {
        QxAngleMeasureSteps steps;
        for (int i = 0; i < c.clicks; ++i) {
            // The clicks fall on (1, 0, 0), (2, 1, 0) and (3, 4, 0): all different and not on one
            // line, so no arm has zero length.
            steps.click(c.from, Qx3DPoint(i + 1.0, i * i, 0.0), Qx3DPoint(0, 0, 1));
        }
        const QxMeasureMarks marks = steps.changeMode(c.from, c.to);
        // Names the failing row as from/clicks -> to, since the rows share the same checks.
        SCOPED_TRACE(testing::Message() << c.from << "/" << c.clicks << " -> " << c.to);
        EXPECT_EQ(steps.state, c.state);
        // Expected in each row, even when no click was made before the change.
        EXPECT_TRUE(marks.removeBand);
        EXPECT_EQ(marks.clearFirst, c.cleared);
        EXPECT_EQ(marks.segments.size(), c.replaced ? 1u : 0u);
    }
}

TEST_F(MeasurementTest, RightClickGivesBackThePreviousPoint) {
    QxAngleMeasureSteps steps;
    steps.click(Mode::TwoSegments, {0, 0, 0}, noNormal);
    steps.click(Mode::TwoSegments, {1, 0, 0}, noNormal);
    steps.click(Mode::TwoSegments, {0, 1, 0}, noNormal);
    // Taking back the third point clears the view and shows what remains: the two ends of the
    // first segment and the segment itself.
    QxMeasureMarks marks = steps.stepBack(Mode::TwoSegments);
    EXPECT_EQ(steps.state, 2);
    EXPECT_TRUE(marks.clearFirst);
    EXPECT_EQ(marks.points.size(), 2u);
    EXPECT_EQ(marks.segments.size(), 1u);
    // A finished first segment is not opened again: the state stays 2 and changed is false, so
    // there is nothing to redraw.
    marks = steps.stepBack(Mode::TwoSegments);
    EXPECT_EQ(steps.state, 2);
    EXPECT_FALSE(marks.changed);

    steps = QxAngleMeasureSteps();
    steps.click(Mode::ThreePoints, {0, 0, 0}, noNormal);
    steps.click(Mode::ThreePoints, {1, 0, 0}, noNormal);
    // In this mode the end of the first arm can be taken back too: the state goes from 2 to 1, and
    // then to 0 with the next step.
    marks = steps.stepBack(Mode::ThreePoints);
    EXPECT_EQ(steps.state, 1);
    ASSERT_EQ(marks.points.size(), 1u);
    EXPECT_TRUE(marks.points[0] == Qx3DPoint(0, 0, 0));
    marks = steps.stepBack(Mode::ThreePoints);
    EXPECT_EQ(steps.state, 0);
    EXPECT_TRUE(marks.removeBand);
}

TEST_F(MeasurementTest, ProjectedAnglesInTheXYPlaneEqualTheAngle) {
    QxMeasureAngleForm form;
    const Qx3DPoint a(1, 0, 0), b(1, 1, 0);
    form.showAngles(a, b, a, b);
    EXPECT_EQ(form.degrees, u"45");
    EXPECT_EQ(form.radians, u"0.785398163");
    // The XY angle sits at index 0 in degrees and 1 in radians; the YZ degrees are at 2 and the ZX
    // degrees at 4.
    EXPECT_EQ(form.projected[0], form.degrees);
    EXPECT_EQ(form.projected[1], form.radians);
    // YZ: (0,0,0) against (0,1,0) vanishes; ZX: (1,0,0) against (1,0,0).
    EXPECT_EQ(form.projected[2], u"0");
    EXPECT_EQ(form.projected[4], u"0");
    // The copied text is the angle in degrees and radians, without the projections.
    EXPECT_EQ(form.clipboardText(), u"45,0.785398163");

    // Projections from the user-system vectors, the angle from the world ones.
    form.showAngles(a, b, Qx3DPoint(0, 1, 0), Qx3DPoint(0, 1, 1));
    EXPECT_EQ(form.degrees, u"45");
    // The user vectors are (0, 1, 0) and (0, 1, 1). In XY both become (0, 1), so 0; in YZ they are
    // (1, 0) and (1, 1), so 45; in ZX the first one vanishes, which also shows as 0.
    EXPECT_EQ(form.projected[0], u"0");
    EXPECT_EQ(form.projected[2], u"45");
    EXPECT_EQ(form.projected[4], u"0");
}

TEST_F(MeasurementTest, CopiedTexts) {
    std::u16string clipboard;
    installClipboardTextSink([&](const std::u16string& text) { clipboard = text; });

    QxMeasurePositionForm position;
    position.setPoint({1, 2, 3});
    ASSERT_TRUE(copyTextToClipboard(position.clipboardText()));
    EXPECT_EQ(clipboard, u"1,2,3");
    position.setPoint({0.1, -1234567.891, 1e-20});
    // Nine significant digits are kept, so -1234567.891 loses its last one. A tiny value such as
    // 1e-20 is written as it is, not as 0.
    EXPECT_EQ(position.clipboardText(), u"0.1,-1234567.89,1e-20");

    QxMeasureLengthForm length;
    length.setFirstPoint({0, 0, 0});
    length.setSecondPoint({1.0 / 3.0, 4, 12345678901.0});
    // The order is first point, second point, length. Ten digits are kept here: 12345678901
    // becomes 1.234567890e+10, whose trailing zero is dropped. The length is so close to the z
    // difference that both read the same.
    EXPECT_EQ(length.clipboardText(), u"0,0,0,0.3333333333,4,1.23456789e+10,1.23456789e+10");

    QxMeasureRangeForm range;
    // The three maxima come first, then the three minima. The z values differ by 2^-23, but both
    // round to 4 in single precision, so the width in z is exactly 0.
    const double box[6] = {2.5, 1.0, 4.0 + 0x1p-24, -1.0, 1.0, 4.0 - 0x1p-24};
    range.setBox(box);
    EXPECT_EQ(range.width[0], 3.5);
    EXPECT_EQ(range.width[2], 0.0);
    EXPECT_EQ(range.minimum[2], 4.0);
    // The text turns the order round, minimum before maximum, and ends with a line break.
    EXPECT_EQ(range.clipboardText(), u"-1,1,4,2.5,1,4\n");

    installClipboardTextSink(nullptr);
    // Without a sink the copy reports failure to its caller.
    EXPECT_FALSE(copyTextToClipboard(u"x"));
}

} // namespace
