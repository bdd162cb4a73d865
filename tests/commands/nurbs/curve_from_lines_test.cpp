// Curves from segments, arcs and polyline strands: the four methods on kernel
// shapes, and the command that replaces its sources in one entry, asking only
// when a polyline is among them.

#include "nurbs/QxCurveFromLines.h"
#include "commands/nurbs/QxMakeCurveFromLinesCommand.h"
#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "geometry/QxArc.h"
#include "interaction/QxMakeCurveForm.h"
#include "tests/commands/nurbs/curve_command_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double linesPi = 3.14159265358979323846;

// The result of getControlPoint3D is dropped, so an index past the end goes unnoticed here.
// Callers therefore assert the control point count before they use this.
Qx3DPoint linesControlPoint(const QxNurbsCurve& curve, unsigned i) {
    Qx3DPoint p;
    curve.getControlPoint3D(i, p);
    return p;
}

// Closing is told by the flag alone: a closed strand lists each vertex once and does not repeat
// the first at the end.
QxStrandPoints linesStrand(std::vector<Qx3DPoint> points, bool closed) {
    QxStrandPoints strand;
    strand.points = std::move(points);
    strand.closed = closed;
    return strand;
}

// Turns n points into n - 1 segments, each starting where the last one ended. A ring comes out
// closed only when its first point is repeated at the end. Counting from 1 lets an empty or
// single-point list give no segments.
std::vector<Qx3DSegment> linesSegments(const std::vector<Qx3DPoint>& points) {
    std::vector<Qx3DSegment> out;
    for (std::size_t i = 1; i < points.size(); ++i)
        out.emplace_back(points[i - 1], points[i]);
    return out;
}

TEST(CurveFromLines, ASegmentIsAStraightCubicWithPointsAtThirds) {
    // The ends are 3 apart, so thirds fall on whole numbers and control point i must lie at x = i.
    const std::unique_ptr<QxNurbsCurve> curve = curveFromSegment({0, 0, 0}, {3, 0, 0});
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->getDegree(), 3);
    EXPECT_FALSE(curve->isClosed());
    // A single cubic span: 4 control points + degree 3 + 1 = 8 knots, four at either end, so the
    // curve starts and stops exactly on the segment's ends.
    EXPECT_EQ(curve->getKnotVector(), (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));
    ASSERT_EQ(curve->getControlPointCount(), 4u);
    for (unsigned i = 0; i < 4; ++i) {
        document_test::expectPoint(linesControlPoint(*curve, i), i, 0, 0);
        // Weights of exactly 1 keep the curve polynomial. With the even spacing of the points, the
        // position then runs linearly with the parameter.
        EXPECT_EQ(curve->getControlPoints()[i].w, 1.0);
    }
}

TEST(CurveFromLines, AnArcIsItsExactRationalCurve) {
    // Centre (1, 1, 0), axis +z, and a vector of length 2 to the start. The arc begins at (1 + 2,
    // 1) = (3, 1) and a quarter turn takes it to (1, 3), the two ends checked below.
    const QxArc arc({1, 1, 0}, {0, 0, 1}, {2, 0, 0}, linesPi / 2);
    const std::unique_ptr<QxNurbsCurve> curve = curveFromArc(arc);
    ASSERT_NE(curve, nullptr);
    // A circle needs a rational curve, and degree 2 is the lowest that can hold one exactly.
    EXPECT_EQ(curve->getDegree(), 2);
    double t0 = 0, t1 = 0;
    ASSERT_TRUE(curve->getParameterRange(t0, t1));
    // Eleven samples including both ends. The tolerance of 1e-12 is what makes the test one of
    // exactness: a polynomial cubic laid over this quarter circle would miss the radius by several
    // 1e-4.
    for (int k = 0; k <= 10; ++k) {
        Qx3DPoint p;
        ASSERT_TRUE(curve->getPosition3D(t0 + (t1 - t0) * k / 10, p));
        EXPECT_NEAR((p - Qx3DPoint(1, 1, 0)).length(), 2.0, 1e-12);
    }
    Qx3DPoint start, end;
    curve->getPosition3D(t0, start);
    curve->getPosition3D(t1, end);
    document_test::expectPoint(start, 3, 1, 0);
    document_test::expectPoint(end, 1, 3, 0);
}

TEST(CurveFromLines, StrandsAreReadInTheirDirectionAndAClosedLoopKeepsEachVertexOnce) {
    // Five points make four segments, the last ending on the first one's start. That meeting is
    // what marks the loop as closed, and the repeated vertex must then be dropped, leaving four.
    const std::vector<Qx3DPoint> square{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};
    const QxStrandPoints loop = strandPointSequence(linesSegments(square));
    EXPECT_TRUE(loop.closed);
    ASSERT_EQ(loop.points.size(), 4u);
    // The last point kept is the fourth corner, not the start a second time.
    document_test::expectPoint(loop.points[3], 0, 1, 0);

    // A chain whose second segment does not start at the first's end is
    // read from the back.
    std::vector<Qx3DSegment> backward{Qx3DSegment({2, 0, 0}, {3, 0, 0}),
                                      Qx3DSegment({1, 0, 0}, {2, 0, 0})};
    // The stored order is 2→3, then 1→2. Read from the back it is 1→2, 2→3, so the points run 1,
    // 2, 3. Only the order of the segments turns round, not the direction of each segment.
    const QxStrandPoints open = strandPointSequence(backward);
    EXPECT_FALSE(open.closed);
    ASSERT_EQ(open.points.size(), 3u);
    document_test::expectPoint(open.points[0], 1, 0, 0);
    document_test::expectPoint(open.points[2], 3, 0, 0);

    // A lone segment has no neighbour to give its direction, so its own start and end must serve,
    // and it must not count as closed.
    const QxStrandPoints single = strandPointSequence({Qx3DSegment({0, 0, 0}, {0, 0, 2})});
    EXPECT_FALSE(single.closed);
    ASSERT_EQ(single.points.size(), 2u);
}

TEST(CurveFromLines, ExactMethodReproducesEveryVertexAndEdge) {
    const std::vector<Qx3DPoint> vertices{{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {3, 2, 1}, {3, 0, 1}};
    const std::unique_ptr<QxNurbsCurve> curve =
        curveFromStrand(QxStrandCurveMethod::exact, linesStrand(vertices, false), 0.0);
    ASSERT_NE(curve, nullptr);
    // Each of the 4 edges brings 3 control points and the last vertex one more: 4 x 3 + 1 = 13.
    // Vertex i is therefore control point 3i, with the two points between belonging to the edge.
    ASSERT_EQ(curve->getControlPointCount(), 13u);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Qx3DPoint p = linesControlPoint(*curve, unsigned(3 * i));
        document_test::expectPoint(p, vertices[i].x, vertices[i].y, vertices[i].z);
    }
    // The curve passes through each vertex at a joint of multiplicity 3 and
    // stays on the edges between them.
    const std::vector<double>& u = curve->getKnotVector();
    // 13 control points + degree 3 + 1 = 17 knots. The first four are equal, then come three
    // triples and the last four, so u[3], u[6], u[9], u[12] and u[15] are the parameters of the
    // five vertices.
    ASSERT_EQ(u.size(), 17u);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        Qx3DPoint p;
        curve->getPosition3D(u[3 + 3 * i], p);
        document_test::expectPoint(p, vertices[i].x, vertices[i].y, vertices[i].z, 1e-9);
    }
    Qx3DPoint halfway;
    // u[6] to u[9] is the second edge, from (1, 0, 0) to (1, 2, 0). The middle of its parameter
    // span has to give the middle of the edge, (1, 1, 0).
    curve->getPosition3D((u[6] + u[9]) / 2, halfway);
    document_test::expectPoint(halfway, 1, 1, 0, 1e-9);
}

TEST(CurveFromLines, ExactMethodClosesALoop) {
    const std::vector<Qx3DPoint> square{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    const std::unique_ptr<QxNurbsCurve> curve =
        curveFromStrand(QxStrandCurveMethod::exact, linesStrand(square, true), 0.0);
    ASSERT_NE(curve, nullptr);
    EXPECT_TRUE(curve->isClosed());
    // Four edges with 3 points each. No thirteenth point is stored, since the closed curve runs
    // back into its first one.
    EXPECT_EQ(curve->getControlPointCount(), 12u);
    double t0 = 0, t1 = 0;
    ASSERT_TRUE(curve->getParameterRange(t0, t1));
    // k stops at 39 because the end parameter of a closed curve is the start point again.
    for (int k = 0; k < 40; ++k) {
        Qx3DPoint p;
        curve->getPosition3D(t0 + (t1 - t0) * k / 40, p);
        // Every point lies on the square's outline.
        const double toEdge = std::min({std::fabs(p.x), std::fabs(p.x - 2), std::fabs(p.y),
                                        std::fabs(p.y - 2)});
        EXPECT_NEAR(toEdge, 0.0, 1e-9) << k;
    }
}

TEST(CurveFromLines, ControlPointMethodOnTwoVerticesPutsPointsAtThirds) {
    // Two vertices are too few to be the control net of a cubic, which needs four. The edge is
    // filled in at its thirds, so the 3 long edge gives y = 0, 1, 2, 3.
    const std::unique_ptr<QxNurbsCurve> curve = curveFromStrand(
        QxStrandCurveMethod::controlPoints, linesStrand({{0, 0, 0}, {0, 3, 0}}, false), 0.0);
    ASSERT_NE(curve, nullptr);
    ASSERT_EQ(curve->getControlPointCount(), 4u);
    for (unsigned i = 0; i < 4; ++i)
        document_test::expectPoint(linesControlPoint(*curve, i), 0, i, 0, 1e-12);
}

TEST(CurveFromLines, ControlPointMethodSpacesTheKnotsByChordLength) {
    // Open: the vertices are the control points, the spans measured on the
    // uniform curve.
    const std::vector<Qx3DPoint> vertices{{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {4, 1, 0}, {5, 3, 0}};
    const std::unique_ptr<QxNurbsCurve> open = curveFromStrand(
        QxStrandCurveMethod::controlPoints, linesStrand(vertices, false), 0.0);
    ASSERT_NE(open, nullptr);
    ASSERT_EQ(open->getControlPointCount(), 5u);
    const std::vector<double>& u = open->getKnotVector();
    // 5 control points + degree 3 + 1 = 9 knots. Four at each end are equal, which leaves u[4] as
    // the one inner knot and two spans.
    ASSERT_EQ(u.size(), 9u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(u[std::size_t(i)], 0.0);
    EXPECT_GT(u[4], 0.0);
    EXPECT_GT(u[5], u[4]);
    for (int i = 5; i < 9; ++i)
        EXPECT_EQ(u[std::size_t(i)], u[5]);
    // The two spans' lengths on the uniform curve give the knots.
    const QxNurbsCurve uniform({0, 0, 0, 0, 0.5, 1, 1, 1, 1}, 3, curve_test::weighted(vertices),
                               false);
    // The points at the start, the joint and the end of the uniform curve. The joint is P1/4 +
    // P2/2 + P3/4 = (2.25, 0.75, 0), so the straight distances are about 2.372 and 3.553 and the
    // knots become 0, 2.372 and 5.925. The edges of the control polygon play no part here.
    Qx3DPoint a, b, c;
    uniform.getPosition3D(0, a);
    uniform.getPosition3D(0.5, b);
    uniform.getPosition3D(1, c);
    EXPECT_NEAR(u[4], (b - a).length(), 1e-12);
    EXPECT_NEAR(u[5], (b - a).length() + (c - b).length(), 1e-12);

    // Closed: n + 7 knots from the cyclic edge lengths.
    const std::vector<Qx3DPoint> square{{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {0, 2, 0}};
    const std::unique_ptr<QxNurbsCurve> closed = curveFromStrand(
        QxStrandCurveMethod::controlPoints, linesStrand(square, true), 0.0);
    ASSERT_NE(closed, nullptr);
    EXPECT_TRUE(closed->isClosed());
    const std::vector<double>& k = closed->getKnotVector();
    // A closed cubic carries 2 x 3 + 1 knots more than it has points, so 4 + 7 = 11.
    ASSERT_EQ(k.size(), 11u);
    // E = |P2-P1|, |P3-P2|, |P0-P3|, |P1-P0| = 2, 1, 2, 1; the sums start
    // with E1, E2, E3.
    const std::vector<double> expected{0, 1, 3, 4, 6, 7, 9, 10, 12, 13, 15};
    // The steps between knots go 1, 2, 1, 2 and so on, and a knot four places further on is 6
    // higher, the length of the whole outline. This repeat is what lets the curve close smoothly.
    for (std::size_t i = 0; i < k.size(); ++i)
        EXPECT_NEAR(k[i], expected[i], 1e-12) << i;
}

TEST(CurveFromLines, ThroughVerticesAndWithinToleranceMethods) {
    const std::vector<Qx3DPoint> vertices{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}};
    const std::unique_ptr<QxNurbsCurve> through = curveFromStrand(
        QxStrandCurveMethod::throughVertices, linesStrand(vertices, false), 0.0);
    ASSERT_NE(through, nullptr);
    double t0 = 0, t1 = 0;
    through->getParameterRange(t0, t1);
    // Only the two ends are compared. They must be the first and last vertex, as the strand is
    // open.
    Qx3DPoint start, end;
    through->getPosition3D(t0, start);
    through->getPosition3D(t1, end);
    document_test::expectPoint(start, 0, 0, 0, 1e-9);
    document_test::expectPoint(end, 4, 0, 0, 1e-9);

    // The last argument is the tolerance, which the calls for the other methods pass as 0.
    const std::unique_ptr<QxNurbsCurve> fitted = curveFromStrand(
        QxStrandCurveMethod::withinTolerance, linesStrand(vertices, false), 0.01);
    ASSERT_NE(fitted, nullptr);
    EXPECT_FALSE(fitted->isEmpty());
    // A closed pair cannot be fitted.
    EXPECT_EQ(curveFromStrand(QxStrandCurveMethod::withinTolerance,
                              linesStrand({{0, 0, 0}, {1, 0, 0}}, true), 0.01),
              nullptr);
}

TEST(CurveFromLines, TheDialogRefusesAToleranceOfZeroForMethod3) {
    QxMakeCurveForm form;
    form.kind = 3;
    form.tolerance = 0.0f;
    // accept returns the message to show, and an empty string means the values were taken. The
    // scripted dialogs further down rely on this when they return accept().empty().
    EXPECT_EQ(form.accept(), u"誤差は、0より大きな値を指定して下さい。");
    // This test has no fixture, so it has to clear the form's remembered values itself before
    // later tests open the form.
    QxMakeCurveForm::resetRemembered();
}

// The form remembers values from one use to the next, so it is reset before and after each test.
// The destructor runs even when an ASSERT leaves a test early, which a reset at the end of the
// body would not.
class MakeCurveFromLinesCommandTest : public CurveCommandFixture {
protected:
    MakeCurveFromLinesCommandTest() { QxMakeCurveForm::resetRemembered(); }
    ~MakeCurveFromLinesCommandTest() override { QxMakeCurveForm::resetRemembered(); }
};

TEST_F(MakeCurveFromLinesCommandTest, SegmentsAndArcsNeedNoDialogAndAreNeverJoined) {
    // The two segments meet at (3, 0, 0), so a command that joined touching sources would end with
    // fewer than three curves.
    for (const Qx3DSegment& s : {Qx3DSegment({0, 0, 0}, {3, 0, 0}), Qx3DSegment({3, 0, 0}, {3, 3, 0})}) {
        auto* segment = new QxLineSegmentFigure(s, material());
        segment->select(true);
        document->addFigure(segment);
    }
    auto* arc = new QxArcFigure(QxArc({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, linesPi), material());
    arc->select(true);
    document->addFigure(arc);
    // A null script answers Cancel. Were the form opened after all, no curve would be made and the
    // checks below would fail along with the count of runs.
    ScriptedFormDialog<QxMakeCurveForm> dialog(nullptr);

    onMakeCurveFromLines(*document);
    EXPECT_EQ(dialog.runs, 0);
    ASSERT_EQ(figureCount(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        auto* curve = dynamic_cast<QxNurbsCurveFigure*>(figureAt(i));
        ASSERT_NE(curve, nullptr);
        EXPECT_TRUE(curve->isSelected());
        EXPECT_EQ(curve->radius, 0.0f);
        EXPECT_EQ(curve->getMaterial(), material());
    }
    // Degree 2 shows that the third curve came from the arc, so the curves take their sources'
    // order. The cast is sound because the loop above has asserted the type.
    EXPECT_EQ(static_cast<QxNurbsCurveFigure*>(figureAt(2))->getCurve()->getDegree(), 2);
    ASSERT_EQ(historyCount(), 1);
    EXPECT_EQ(historyEntry(0), u"1 ポリラインから曲線の作成");

    // One undo brings back all three sources, each in its old place in the list.
    ASSERT_TRUE(document->undoLastEdit());
    ASSERT_EQ(figureCount(), 3u);
    EXPECT_NE(dynamic_cast<QxLineSegmentFigure*>(figureAt(0)), nullptr);
    EXPECT_NE(dynamic_cast<QxArcFigure*>(figureAt(2)), nullptr);
}

TEST_F(MakeCurveFromLinesCommandTest, TwoStrandsGiveTwoSelectedCurvesInThePolylinesGroup) {
    auto* group = new QxGroupNode(u"組", 0);
    document->getGroupList().push_back(group);
    // The first two segments meet at (10, 0, 0), while the third starts away from them at (0, 5,
    // 0). That makes one strand of two edges and one of a single edge.
    QxPointListShape shape;
    shape.addSegment(Qx3DSegment({0, 0, 0}, {10, 0, 0}), nullptr);
    shape.addSegment(Qx3DSegment({10, 0, 0}, {10, 2, 0}), nullptr);
    shape.addSegment(Qx3DSegment({0, 5, 0}, {4, 5, 0}), nullptr);
    auto* polyline = new QxPolylineFigure(shape, material());
    polyline->setRadius(0.5f);
    polyline->select(true);
    document->addFigure(polyline);
    group->addMember(polyline, false);
    float tolerance = 0;
    // The proposed tolerance is copied out before the script changes anything, so that the value
    // computed by the command can be checked after the dialog has closed.
    ScriptedFormDialog<QxMakeCurveForm> dialog([&tolerance](QxMakeCurveForm& f) {
        tolerance = f.tolerance;
        f.kind = 2;
        return f.accept().empty();
    });

    onMakeCurveFromLines(*document);
    EXPECT_EQ(dialog.runs, 1);
    EXPECT_FLOAT_EQ(tolerance, 0.5f) << "0.05 of the box's largest extent, 10";
    ASSERT_EQ(figureCount(), 2u);
    std::vector<std::size_t> pointCounts;
    for (std::size_t i = 0; i < 2; ++i) {
        auto* curve = dynamic_cast<QxNurbsCurveFigure*>(figureAt(i));
        ASSERT_NE(curve, nullptr);
        EXPECT_TRUE(curve->isSelected());
        EXPECT_EQ(curve->getGroup(), group);
        EXPECT_FLOAT_EQ(curve->radius, 0.5f);
        pointCounts.push_back(curve->getCurve()->getControlPointCount());
    }
    // Sorted, so that the test does not depend on which strand comes first. The counts fit 3
    // points per edge plus one: 4 for the single edge and 7 for the two.
    std::sort(pointCounts.begin(), pointCounts.end());
    EXPECT_EQ(pointCounts, (std::vector<std::size_t>{4, 7}));
    // The polyline has left the group and the two curves have taken its place. A member left
    // behind would make this 3.
    EXPECT_EQ(group->getMemberCount(), 2);
}

TEST_F(MakeCurveFromLinesCommandTest, NoCurveAtAllLeavesTheSourcesAndNoEntry) {
    // A closed loop of two vertices cannot be fitted within a tolerance.
    QxPointListShape shape;
    shape.addSegment(Qx3DSegment({0, 0, 0}, {1, 0, 0}), nullptr);
    shape.addSegment(Qx3DSegment({1, 0, 0}, {0, 0, 0}), nullptr);
    // Makes sure the there-and-back shape really counts as closed, as the failed fit depends on
    // it.
    ASSERT_TRUE(shape.isClosed());
    auto* polyline = new QxPolylineFigure(shape, material());
    polyline->select(true);
    document->addFigure(polyline);
    ScriptedFormDialog<QxMakeCurveForm> dialog([](QxMakeCurveForm& f) {
        f.kind = 3;
        f.tolerance = 0.1f;
        return f.accept().empty();
    });
    onMakeCurveFromLines(*document);
    // The dialog was answered with valid values, so the refusal comes from the fit afterwards and
    // not from the form.
    EXPECT_EQ(dialog.runs, 1);
    ASSERT_EQ(figureCount(), 1u);
    // The very same object must remain, not a copy put back after a removal.
    EXPECT_EQ(figureAt(0), polyline);
    EXPECT_EQ(historyCount(), 0);
}

TEST_F(MakeCurveFromLinesCommandTest, CancelChangesNothing) {
    addPolyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    // The null script stands for Cancel. The form does open here, because the source is a
    // polyline.
    ScriptedFormDialog<QxMakeCurveForm> dialog(nullptr);
    onMakeCurveFromLines(*document);
    EXPECT_EQ(dialog.runs, 1);
    EXPECT_EQ(figureCount(), 1u);
    EXPECT_EQ(historyCount(), 0);
}

} // namespace
