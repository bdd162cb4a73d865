// The star, spiral and rectangle polylines: vertices in the order the point
// list numbers them, the segments' direction and closure, the star's
// inner-radius rule and button, the cursor's placement, and the counts that
// reach OK through Enter (a star below 3 points, a spiral without steps or
// with too many).

#include "commands/QxAddPolylineForms.h"
#include "figures/basic/QxPolylineFigure.h"
#include "geometry/QxPointList.h"
#include "tests/commands/commands_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace {

using commands_test::AddFormFixture;

// The figure's vertices in list order and its segments as vertex numbers.
struct PolylineContent {
    std::vector<Qx3DPoint> vertices;
    std::vector<std::pair<int, int>> segments;
    // Starts as true and stays so when there is no polyline to read, so the tests check the vertex
    // and segment counts as well.
    bool closed = true; // every vertex joins two segments
};

// Turns the figure's linked records into plain numbers that can be compared. A figure of another
// type, or one without a point list, yields empty content rather than a crash.
PolylineContent polylineContent(QxModelFigure* figure) {
    PolylineContent content;
    auto* polyline = dynamic_cast<QxPolylineFigure*>(figure);
    if (polyline == nullptr || polyline->getPointList() == nullptr)
        return content;
    QxPointList& points = *polyline->getPointList();
    // Segments refer to their ends by pointer, so each vertex record is mapped to its list
    // position. The vertex loop must run before the segment loop, because looking up an unknown
    // pointer in the map would quietly give 0.
    std::map<const QxPointListVertex*, int> numbers;
    for (int i = 0; i < points.getVertexCount(); ++i) {
        const QxPointListVertex* v = points.getVertexRecord(i);
        numbers[v] = i;
        content.vertices.emplace_back(v->x, v->y, v->z);
        // A vertex without a second segment is a loose end, and a single one makes the whole
        // polyline open.
        content.closed = content.closed && v->seg2 != nullptr;
    }
    for (const auto& segment : points.getSegmentRecords())
        content.segments.emplace_back(numbers[segment->startVertex], numbers[segment->endVertex]);
    return content;
}

// The tolerance is the caller's choice: tight where the inputs are exact, 1e-6 where a radius has
// passed through a float.
void expectPolylinePoint(const Qx3DPoint& actual, const Qx3DPoint& expected, double tolerance, int index) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "vertex " << index;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "vertex " << index;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "vertex " << index;
}

// Twice the signed area of the loop seen from +z, following the segments.
double polylineLoopArea(const PolylineContent& content) {
    // A sum over the edges, so the order in which the segments are stored does not matter, only
    // their direction. The default rectangle gives 200 for each of its four edges, 800 in all,
    // twice its area of 400; reversed, it would give -800.
    double area = 0;
    for (const auto& [from, to] : content.segments) {
        const Qx3DPoint& a = content.vertices[static_cast<std::size_t>(from)];
        const Qx3DPoint& b = content.vertices[static_cast<std::size_t>(to)];
        area += a.x * b.y - b.x * a.y;
    }
    return area;
}

using AddPolylineFormsTest = AddFormFixture;

TEST_F(AddPolylineFormsTest, StarDefaultsMakeAClosedPentagramFromTheInnerPointAt54Degrees) {
    QxAddStarForm form(document, views);
    // The form derives this from the outer radius of 10 and the five-point ratio 0.381966. It is
    // compared as a float because the value carries no more precision than that.
    EXPECT_FLOAT_EQ(static_cast<float>(form.value(QxAddStarForm::innerRadius)), 3.81966f);
    EXPECT_EQ(form.accept(), u"");
    ASSERT_TRUE(form.isAccepted());
    const PolylineContent star = polylineContent(lastFigure());
    ASSERT_EQ(star.vertices.size(), 10u);
    ASSERT_EQ(star.segments.size(), 10u);
    EXPECT_TRUE(star.closed);
    // Inner and outer points alternate every 360 / 10 = 36 degrees, starting with an inner one:
    // 3.81966 * cos 54 = 2.24514 and 3.81966 * sin 54 = 3.09017. The first outer point follows at
    // 90 degrees.
    expectPolylinePoint(star.vertices[0], {2.245140, 3.090170, 0}, 1e-6, 0);
    expectPolylinePoint(star.vertices[1], {0, 10, 0}, 1e-9, 1);
    // Narrowed to float like the radius in the form. The outer radius of 10 is exact in a float,
    // so the tip above can be held to 1e-9 and the inner points only to 1e-6.
    const double ri = static_cast<float>(3.81966011250105);
    const double at126 = 126 * 3.14159265358979 / 180;
    expectPolylinePoint(star.vertices[2], {ri * std::cos(at126), ri * std::sin(at126), 0}, 1e-6, 2);
    // Each segment leads from its own vertex to the next, and the modulo brings the last one back
    // to vertex 0.
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(star.segments[static_cast<std::size_t>(k)], std::make_pair(k, (k + 1) % 10)) << k;
    EXPECT_GT(polylineLoopArea(star), 0.0) << "counter-clockwise seen from +z";
    EXPECT_TRUE(lastFigure()->isSelected());
    EXPECT_EQ(historyEntry(0), u"1 星の追加");
}

TEST_F(AddPolylineFormsTest, StarInnerRadiusFollowsTheRuleAtEveryOpening) {
    // From 4 points on, the ratio is cos(360/n) / cos(180/n): n = 5 gives 0.309017 / 0.809017 =
    // 0.381966 and n = 4 gives 0. For n = 3 the formula yields -1, where 1 is expected.
    const struct {
        int points;
        double ratio;
    } cases[] = {{3, 1.0},
                 {4, 0.0},
                 {5, 0.381966011},
                 {6, 0.577350269},
                 {12, std::cos(3.14159265358979 / 6) / std::cos(3.14159265358979 / 12)}};
    for (const auto& c : cases) {
        {
            QxAddStarForm form(document, views);
            form.setValue(QxAddStarForm::points, c.points);
            form.setValue(QxAddStarForm::outerRadius, 8);
            // A deliberately wrong value. It is accepted for this star, but the next form computes
            // the inner radius anew from the remembered count and outer radius: 8 * 0.381966 =
            // 3.0557 for five points.
            form.setValue(QxAddStarForm::innerRadius, 99);
            ASSERT_EQ(form.accept(), u"");
        }
        QxAddStarForm reopened(document, views);
        EXPECT_NEAR(reopened.value(QxAddStarForm::innerRadius), c.ratio * 8, 1e-5) << c.points;
        EXPECT_NEAR(starInnerRadiusRatio(c.points), c.ratio, 1e-9) << c.points;
    }
}

TEST_F(AddPolylineFormsTest, StarButtonChecksTheOuterRadiusThenTheCount) {
    // The second row has both values wrong and expects the message about the outer radius, which
    // fixes the order of the checks. With 3 or 4 points nothing is refused, yet the typed inner
    // radius of 1 stays.
    const struct {
        double outer;
        int points;
        bool changed;
        std::u16string refusal;
        double inner; // afterwards
    } cases[] = {
        {0, 6, false, u"外径は、0より大きな値を指定して下さい。", 1},
        {0, 2, false, u"外径は、0より大きな値を指定して下さい。", 1},
        {10, 2, false, u"分割数は、3以上の値を指定して下さい。", 1},
        {10, 3, false, u"", 1},
        {10, 4, false, u"", 1},
        {10, 6, true, u"", 5.77350269},
    };
    for (const auto& c : cases) {
        QxAddStarForm form(document, views);
        form.setValue(QxAddStarForm::outerRadius, c.outer);
        form.setValue(QxAddStarForm::points, c.points);
        form.setValue(QxAddStarForm::innerRadius, 1);
        // A filler text, so that the comparison shows the call clears the refusal even when it has
        // nothing to complain about.
        std::u16string refusal = u"untouched";
        EXPECT_EQ(form.recomputeInnerRadius(refusal), c.changed) << c.outer << ' ' << c.points;
        EXPECT_EQ(refusal, c.refusal) << c.outer << ' ' << c.points;
        // Only six points change the field: 10 * 0.577350 = 5.77350. In the other rows it keeps
        // the typed 1.
        EXPECT_NEAR(form.value(QxAddStarForm::innerRadius), c.inner, 1e-5) << c.outer << ' ' << c.points;
    }
}

TEST_F(AddPolylineFormsTest, StarCountBelowThreeBecomesThreeAndIsRememberedSo) {
    {
        QxAddStarForm form(document, views);
        // 0 points would mean dividing by zero in the ratio's angles, so the count is raised
        // before it is used or remembered.
        form.setValue(QxAddStarForm::points, 0);
        ASSERT_EQ(form.accept(), u"");
        // Each point of the star brings one outer and one inner vertex, so 3 points make 6.
        EXPECT_EQ(polylineContent(lastFigure()).vertices.size(), 6u);
    }
    QxAddStarForm reopened(document, views);
    EXPECT_EQ(reopened.intValue(QxAddStarForm::points), 3);
    EXPECT_TRUE(std::isfinite(reopened.value(QxAddStarForm::innerRadius)));
    // The ratio for 3 points is 1, so the inner radius equals the remembered outer radius of 10.
    EXPECT_FLOAT_EQ(static_cast<float>(reopened.value(QxAddStarForm::innerRadius)), 10.0f);
}

TEST_F(AddPolylineFormsTest, StarIsPlacedByTheCentreAndAnglesAndSizedByTheCursor) {
    views.cursorVisible = true;
    views.placementCentre[0] = 1;
    views.placementCentre[1] = 2;
    views.placementCentre[2] = 3;
    // These angles are in degrees and indexed by axis: 2 turns about z here, and 0 turns about x
    // in the spiral's cursor test.
    views.placementAngles[2] = 90;
    views.cursorSize[0] = 12;
    views.cursorSize[1] = 8;
    views.cursorSize[2] = 4;
    QxAddStarForm form(document, views);
    // Half the smaller of the x and y sizes, 8 / 2 = 4. The z size is smaller still, but a flat
    // star ignores it.
    EXPECT_EQ(form.value(QxAddStarForm::outerRadius), 4.0);
    EXPECT_NEAR(form.value(QxAddStarForm::innerRadius), 4 * 0.381966011, 1e-6);
    ASSERT_EQ(form.accept(), u"");
    const PolylineContent star = polylineContent(lastFigure());
    ASSERT_EQ(star.vertices.size(), 10u);
    // O(0) on the star's +y, turned 90 degrees about z: towards -x.
    expectPolylinePoint(star.vertices[1], {1 - 4, 2, 3}, 1e-9, 1);
}

TEST_F(AddPolylineFormsTest, SpiralDefaultsTurnThreeTimesInSixtySteps) {
    QxAddSpiralForm form(document, views);
    ASSERT_EQ(form.accept(), u"");
    const PolylineContent spiral = polylineContent(lastFigure());
    // 1080 degrees in steps of 18 make 60 segments, and an open line has one vertex more than
    // segments. Three full turns end above the start, at the full height of 20.
    ASSERT_EQ(spiral.segments.size(), 60u);
    ASSERT_EQ(spiral.vertices.size(), 61u);
    EXPECT_FALSE(spiral.closed);
    expectPolylinePoint(spiral.vertices.front(), {10, 0, 0}, 1e-9, 0);
    expectPolylinePoint(spiral.vertices.back(), {10, 0, 20}, 1e-9, 60);
    const double firstStep = 18 * 0.0174532925199433;
    // The height grows evenly with the angle, so one step of sixty rises by 20 / 60 = 1/3.
    expectPolylinePoint(spiral.vertices[1], {10 * std::cos(firstStep), 10 * std::sin(firstStep), 1.0 / 3}, 1e-9, 1);
    for (int k = 0; k < 60; ++k)
        EXPECT_EQ(spiral.segments[static_cast<std::size_t>(k)], std::make_pair(k, k + 1)) << k;
    EXPECT_EQ(historyEntry(0), u"1 螺旋の追加");
}

TEST_F(AddPolylineFormsTest, SpiralEndsWithAShortSegmentAtTheTotalAngle) {
    QxAddSpiralForm form(document, views);
    form.setValue(QxAddSpiralForm::totalAngle, 100);
    form.setValue(QxAddSpiralForm::angleStep, 30);
    ASSERT_EQ(form.accept(), u"");
    const PolylineContent spiral = polylineContent(lastFigure());
    // 100 degrees in steps of 30 give vertices at 0, 30, 60, 90 and 100: three full steps and a
    // rest of 10. The rest gets a vertex of its own instead of being dropped or stretched.
    ASSERT_EQ(spiral.vertices.size(), 5u);
    // The height follows the angle and not the step number: 20 * 90 / 100 = 18, where four equal
    // rises would give 15.
    expectPolylinePoint(spiral.vertices[3], {0, 10, 18}, 1e-9, 3);
    const double end = 100 * 0.0174532925199433;
    expectPolylinePoint(spiral.vertices[4], {10 * std::cos(end), 10 * std::sin(end), 20}, 1e-9, 4);
}

TEST_F(AddPolylineFormsTest, SpiralWithoutStepsIsRefusedByItsRangeAndTooManyStepsAreRefused) {
    // An angle or step of 0 lies below the fields' lower limit.
    const std::u16string range = u"1e-06 から 1e+08 までの数値を入力してください。";
    // The last row has both values within the fields' range, but 36000000 / 0.000001 is 3.6e13
    // steps, so only the limit on the count can refuse it.
    const struct {
        double total;
        double step;
        std::u16string refusal;
    } cases[] = {
        {1080, 0, range},
        {0, 18, range},
        {36000000, 0.000001, std::u16string(tooManyDivisionsMessage)},
    };
    for (const auto& c : cases) {
        // Taken before the form runs, so that a refusal can be shown to leave the document's
        // figures as they were.
        const std::size_t figures = document.getFigureList().size();
        QxAddSpiralForm form(document, views);
        form.setValue(QxAddSpiralForm::totalAngle, c.total);
        form.setValue(QxAddSpiralForm::angleStep, c.step);
        EXPECT_EQ(form.accept(), c.refusal) << c.total << ' ' << c.step;
        if (c.refusal.empty()) {
            ASSERT_EQ(document.getFigureList().size(), figures + 1);
            EXPECT_TRUE(polylineContent(lastFigure()).segments.empty());
        } else {
            EXPECT_FALSE(form.isAccepted());
            EXPECT_EQ(document.getFigureList().size(), figures);
        }
    }
    // The step count itself is never squeezed into an integer.
    QxSpiralValues huge;
    // The quotient, about 3e44, is beyond the largest float, so a count kept in float becomes
    // infinite. Infinity still compares as greater than any limit, whereas converting it to an
    // integer would be undefined.
    huge.totalAngle = 3.0e38f;
    huge.angleStep = 0.000001f;
    EXPECT_TRUE(std::isinf(spiralStepCount(huge)));
}

TEST_F(AddPolylineFormsTest, SpiralStandsInTheCursorsBox) {
    views.cursorVisible = true;
    views.placementCentre[0] = 5;
    views.placementCentre[1] = 6;
    views.placementCentre[2] = 7;
    views.placementAngles[0] = 90;
    views.cursorSize[0] = 8;
    views.cursorSize[1] = 12;
    views.cursorSize[2] = 10;
    QxAddSpiralForm form(document, views);
    // The spiral fits inside the box: half the smaller of 8 and 12 for the radius, the full z size
    // for the height.
    EXPECT_EQ(form.value(QxAddSpiralForm::radius), 4.0);
    EXPECT_EQ(form.value(QxAddSpiralForm::height), 10.0);
    // The base centre: the box centre less half the height along the box's
    // own z; the turn of 90 degrees about x takes (0, 0, -5) to (0, 5, 0).
    EXPECT_NEAR(form.value(QxAddSpiralForm::centreX), 5, 1e-6);
    EXPECT_NEAR(form.value(QxAddSpiralForm::centreY), 6 + 5, 1e-6);
    EXPECT_NEAR(form.value(QxAddSpiralForm::centreZ), 7, 1e-6);
    EXPECT_EQ(form.value(QxAddSpiralForm::angleX), 90.0);
}

TEST_F(AddPolylineFormsTest, RectangleDefaultsAreOneCounterClockwiseLoop) {
    QxAddRectangleForm form(document, views);
    ASSERT_EQ(form.accept(), u"");
    const PolylineContent rectangle = polylineContent(lastFigure());
    ASSERT_EQ(rectangle.vertices.size(), 4u);
    const Qx3DPoint corners[4] = {{-10, -10, 0}, {10, -10, 0}, {10, 10, 0}, {-10, 10, 0}};
    for (int i = 0; i < 4; ++i)
        expectPolylinePoint(rectangle.vertices[static_cast<std::size_t>(i)], corners[i], 1e-12, i);
    // The segments are stored edge by edge, not in walking order: lower, upper, left, right. Their
    // directions still chain as 0, 1, 2, 3 and back to 0, which is what makes the loop
    // counter-clockwise.
    const std::vector<std::pair<int, int>> segments{{0, 1}, {2, 3}, {3, 0}, {1, 2}};
    EXPECT_EQ(rectangle.segments, segments);
    EXPECT_TRUE(rectangle.closed);
    EXPECT_EQ(historyEntry(0), u"1 長方形の追加");
}

TEST_F(AddPolylineFormsTest, RectanglePiecesAndMirroring) {
    // The counts divide the horizontal and the vertical edges, so a loop has 2 * (across + down)
    // vertices: 2 * (3 + 2) = 10 in the second row. One negative side mirrors the loop and turns
    // its direction round, two negative sides restore it.
    const struct {
        double width, length;
        int across, down;
        std::size_t vertices;
        double area; // twice the signed area
    } cases[] = {
        {20, 20, 2, 1, 6, 800},
        {20, 10, 3, 2, 10, 400},
        {-20, 20, 1, 1, 4, -800},
        {20, -20, 1, 1, 4, -800},
        {-20, -20, 1, 1, 4, 800},
    };
    for (const auto& c : cases) {
        QxAddRectangleForm form(document, views);
        form.setValue(QxAddRectangleForm::width, c.width);
        form.setValue(QxAddRectangleForm::length, c.length);
        form.setValue(QxAddRectangleForm::acrossCount, c.across);
        form.setValue(QxAddRectangleForm::downCount, c.down);
        ASSERT_EQ(form.accept(), u"");
        const PolylineContent rectangle = polylineContent(lastFigure());
        EXPECT_EQ(rectangle.vertices.size(), c.vertices) << c.width << ' ' << c.across;
        // In a closed loop there are as many segments as vertices, so one expected number serves
        // both.
        EXPECT_EQ(rectangle.segments.size(), c.vertices) << c.width << ' ' << c.across;
        EXPECT_TRUE(rectangle.closed) << c.width << ' ' << c.across;
        EXPECT_NEAR(polylineLoopArea(rectangle), c.area, 1e-9) << c.width << ' ' << c.length;
    }
    // n = 2: the lower and upper edges split at x = 0.
    QxAddRectangleForm form(document, views);
    form.setValue(QxAddRectangleForm::width, 20);
    form.setValue(QxAddRectangleForm::length, 20);
    form.setValue(QxAddRectangleForm::acrossCount, 2);
    form.setValue(QxAddRectangleForm::downCount, 1);
    ASSERT_EQ(form.accept(), u"");
    const PolylineContent split = polylineContent(lastFigure());
    ASSERT_EQ(split.vertices.size(), 6u);
    // Splitting changes the numbering: the lower right corner, vertex 1 in the undivided
    // rectangle, is now vertex 4, and the new middle point takes number 1. Code that finds corners
    // by number has to allow for the counts.
    expectPolylinePoint(split.vertices[4], {10, -10, 0}, 1e-12, 4);
    expectPolylinePoint(split.vertices[1], {0, -10, 0}, 1e-12, 1);
}

TEST_F(AddPolylineFormsTest, RectangleTakesTheCursorsWidthAndLength) {
    views.cursorVisible = true;
    views.cursorSize[0] = 6;
    views.cursorSize[1] = 4;
    views.cursorSize[2] = 2;
    QxAddRectangleForm form(document, views);
    // Width and length are full sizes, so nothing is halved as it is for a radius, and the z size
    // goes unused.
    EXPECT_EQ(form.value(QxAddRectangleForm::width), 6.0);
    EXPECT_EQ(form.value(QxAddRectangleForm::length), 4.0);
}

} // namespace
