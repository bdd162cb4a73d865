/*
 * Checks the NURBS curve figure apart from its crease and delete edits: part selection, control
 * point handles, moves, bounding boxes, the drawn polyline, tube segments, transforms, cutting and
 * cloning. The curve's knots decide the number of parts and spans, and from these follow the size
 * of the part flags and of the draw point array. Draw points are rebuilt by updateDrawPoints, so a
 * test that changes drawPrecision calls it before reading them. Expected values are mostly worked
 * out from small knot vectors, with wavePoints and sixPointCubic supplying the shapes.
 */
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxActiveViewCamera.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/curves/QxNurbsControlPoint.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "geometry/QxCamera.h"
#include "geometry/QxTransforms.h"
#include "nurbs/QxKnotInsertion.h"
#include "nurbs/QxNurbsCurve.h"
#include "tests/figures/nurbs_curve_test_shapes.h"
#include "geometry/QxParallelTeam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Reduces the handles to their indices while the holder is still in scope, so callers compare
// plain numbers and keep no handle pointers.
std::vector<int> selectedHandles(QxNurbsCurveFigure& figure) {
    OwnedHandles handles;
    figure.getSelectedControlPoints(handles.points, false);
    return handleIndices(handles.points);
}

// Empties the selection first so that parts chosen by an earlier call don't add their handles. The
// given part stays selected afterwards, which later checks on the same figure have to reckon with.
std::vector<int> handlesOfPart(QxNurbsCurveFigure& figure, int part) {
    figure.partSelection.clear();
    figure.selectPart(part, true);
    return selectedHandles(figure);
}

} // namespace

TEST(NurbsControlPoint, ReadsTheWeightedPointAtEveryCall) {
    Qx4DPoint p(2.0, 4.0, 6.0, 2.0);
    // The handle keeps the address of p, not its value, so p has to outlive it. Coordinates are
    // stored multiplied by the weight: (2, 4, 6) with weight 2 reads as (1, 2, 3).
    QxNurbsControlPoint handle(3, nullptr, &p);
    Qx3DPoint out;
    EXPECT_EQ(handle.getPosition(out), Qx3DPoint(1, 2, 3));
    p = Qx4DPoint(1.0, 1.0, 1.0, 0.5);
    EXPECT_EQ(handle.getPosition(out), Qx3DPoint(2, 2, 2));
    double b[6];
    // The box comes back with its three maxima first and its three minima after them, so b[0] is
    // the largest x and b[5] the smallest z.
    handle.getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    EXPECT_EQ(b[0], 2.0);
    EXPECT_EQ(b[5], 2.0);
    // A weight too small to divide by reads as the origin.
    p = Qx4DPoint(1.0, 1.0, 1.0, 1e-6);
    EXPECT_EQ(handle.getPosition(out), Qx3DPoint(0, 0, 0));
    EXPECT_EQ(handle.getIndex(), 3);
}

TEST(NurbsCurveParts, OpenClampedCubicWithFourPoints) {
    QxNurbsCurveFigure figure(makeTestCurve({0, 0, 0, 0, 1, 1, 1, 1}, 3, wavePoints(4)), nullptr);
    // An open curve has knots - 2 * degree - 1 spans and one part more than that: 8 - 6 - 1 = 1
    // span, hence 2 parts. The span is drawn as 10 segments, so 11 points of three floats.
    EXPECT_EQ(figure.getPartCount(), 2);
    EXPECT_EQ(figure.getDrawPointCount(), 10);
    EXPECT_EQ(figure.drawPoints.size(), 11u * 3);
    EXPECT_EQ(figure.creaseParts, bits({1, 1}));
    // An end part brings its end point and the neighbour that sets the tangent there; an interior
    // part of a simple cubic brings one handle, as the next test shows.
    EXPECT_EQ(handlesOfPart(figure, 0), (std::vector<int>{0, 1}));
    EXPECT_EQ(handlesOfPart(figure, 1), (std::vector<int>{2, 3}));
    // The polyline runs from the first to the last control point.
    EXPECT_FLOAT_EQ(figure.drawPoints[1], -0.8f);
    EXPECT_FLOAT_EQ(figure.drawPoints[30 + 1], 0.8f);
}

TEST(NurbsCurveParts, SixPointsThenTripledInteriorKnot) {
    auto figure = sixPointCubic();
    EXPECT_EQ(figure->getPartCount(), 4);
    EXPECT_EQ(figure->creaseParts, bits({1, 0, 0, 1}));
    EXPECT_EQ(handlesOfPart(*figure, 1), (std::vector<int>{2}));
    EXPECT_EQ(handlesOfPart(*figure, 2), (std::vector<int>{3}));

    QxNurbsCurve tripled(*figure->getCurve());
    // Two more knots at 1 make 12 in all, so 12 - 6 - 1 = 5 spans and 6 parts. Parts 1 to 3 lie at
    // knot 1, part 4 at knot 2 and part 5 at the end.
    ASSERT_TRUE(insertKnot(tripled, 1.0, 2));
    figure->setShape(new QxNurbsCurve(tripled));
    EXPECT_EQ(figure->getPartCount(), 6);
    EXPECT_EQ(figure->creaseParts, bits({1, 1, 1, 1, 0, 1}));
    // handlesOfPart left part 2 selected above, so it is setShape that emptied the selection; the
    // old flags would no longer match the new part count.
    EXPECT_TRUE(figure->partSelection.empty());
    for (int part : {1, 2, 3}) {
        figure->partSelection.clear();
        ASSERT_TRUE(figure->selectPart(part, true));
        // Coincident knots can't be told apart on screen, so selecting one of them has to mark the
        // whole group, whichever member was named.
        EXPECT_EQ(figure->partSelection, bits({0, 1, 1, 1, 0, 0})) << part;
    }
    // Clearing one clears the coincident ones too.
    figure->selectPart(3, false);
    EXPECT_FALSE(figure->arePartsSelected());
}

TEST(NurbsCurveParts, DegreeOneAndClosedCurves) {
    QxNurbsCurveFigure line(makeTestCurve({0, 0, 1, 2, 3, 3}, 1, wavePoints(4)), nullptr);
    EXPECT_EQ(line.getPartCount(), 4);
    // At degree 1 a simple knot already has the multiplicity of a full crease, so interior parts
    // are flagged as well.
    EXPECT_EQ(line.creaseParts, bits({1, 1, 1, 1}));

    QxNurbsCurveFigure closed(closedCircleCubic(6), nullptr);
    const QxNurbsCurve& c = *closed.getCurve();
    // On a closed curve the last knot of the range is the same place as the first, so there are as
    // many parts as spans, without the extra one of an open curve. The polyline still stores its
    // closing point, which repeats the first.
    const int parts = static_cast<int>(c.getKnotCount()) - 2 * 3 - 1;
    EXPECT_EQ(closed.getPartCount(), parts);
    ASSERT_EQ(closed.drawPoints.size(), static_cast<std::size_t>(parts * 10 + 1) * 3);
    const std::size_t last = closed.drawPoints.size() - 3;
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(closed.drawPoints[last + k], closed.drawPoints[k], 1e-6);
}

TEST(NurbsCurveParts, SelectPartOnClosedCurveWhoseLeadingKnotsEqualT) {
    // Knots 0..3 all equal the knot of part 0: the backward scan must stop at
    // the front of the knot vector (ASan checks the reads).
    QxNurbsCurveFigure figure(
        makeTestCurve({0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7}, 3, wavePoints(4), true), nullptr);
    ASSERT_EQ(figure.getPartCount(), 4);
    ASSERT_TRUE(figure.selectPart(0, true));
    EXPECT_EQ(figure.partSelection, bits({1, 1, 1, 1}));
    // Valid part numbers run from 0 to 3 here. Numbers outside that range are refused for clearing
    // as well as for selecting.
    EXPECT_FALSE(figure.selectPart(4, false));
    EXPECT_FALSE(figure.selectPart(-1, true));
}

TEST(NurbsCurveParts, SelectPartRefusedUnderSelectionLock) {
    auto figure = sixPointCubic();
    QxGroupNode node(u"g", 0);
    figure->setGroup(&node);
    node.lockSelection(true);
    EXPECT_FALSE(figure->selectPart(1, true));
    EXPECT_TRUE(figure->partSelection.empty());
    // The node was declared after the figure and is destroyed before it, so the figure is detached
    // while the node still exists.
    figure->setGroup(nullptr);
}

TEST(NurbsCurveParts, SelectedPartsCentre) {
    auto figure = sixPointCubic();
    Qx3DPoint centre(7, 7, 7);
    figure->select(true);
    // The centre is meant for a true partial selection. With the whole figure selected, or with
    // each of its parts selected as below, the call returns false and leaves the output untouched,
    // which the value (7, 7, 7) makes visible.
    EXPECT_FALSE(figure->getSelectedPartsCentre(centre));
    figure->select(false);

    for (int part = 0; part < 4; ++part)
        figure->selectPart(part, true);
    EXPECT_FALSE(figure->getSelectedPartsCentre(centre));
    EXPECT_EQ(centre, Qx3DPoint(7, 7, 7));

    figure->partSelection.clear();
    figure->selectPart(0, true);
    ASSERT_TRUE(figure->getSelectedPartsCentre(centre));
    // Part 0 selects handles 0 and 1, but the result is control point 1 itself and not the
    // midpoint of the two.
    EXPECT_EQ(centre, wavePoints(6)[1]);
}

TEST(NurbsCurveParts, SelectedControlPointsOfWholeAndHiddenFigures) {
    auto figure = sixPointCubic();
    figure->select(true);
    EXPECT_EQ(selectedHandles(*figure), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    figure->select(false);
    figure->selectPart(3, true);
    EXPECT_EQ(selectedHandles(*figure), (std::vector<int>{4, 5}));
    figure->setVisible(false);
    EXPECT_TRUE(selectedHandles(*figure).empty());
    figure->setVisible(true);

    OwnedHandles all;
    figure->getControlPoints(all.points);
    ASSERT_EQ(all.points.size(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(all.points[i]->isSelected(), i >= 4) << i;
}

TEST(NurbsCurveEdit, KeepTangentsMovesTheHandleNextToAMovedEnd) {
    auto figure = sixPointCubic();
    const Qx3DPoint before1 = wavePoints(6)[1];
    std::vector<Qx3DPoint> offsets{{0.0, 0.1, 0.2}};
    std::vector<int> indices{0};
    // Both vectors are in-out arguments. Keeping tangents adds the neighbour of the moved end to
    // the index list, and that neighbour takes the same offset, so the direction at the end
    // doesn't change.
    figure->setControlPointPositions(offsets, indices, true);
    EXPECT_EQ(indices, (std::vector<int>{0, 1}));
    Qx3DPoint p;
    figure->getCurve()->getControlPoint3D(1, p);
    EXPECT_EQ(p, before1 + Qx3DPoint(0.0, 0.1, 0.2));
    EXPECT_TRUE(figure->onCurveFlags.empty());
}

TEST(NurbsCurveEdit, KeepTangentsSwingsTheNearHandleAboutACrease) {
    // Cubic with a crease at control point 3 (knot 1 of multiplicity 3);
    // points 2, 3, 4 on one line.
    const std::vector<Qx3DPoint> pts{{0, 0, 0},   {0, 0.2, 0.3}, {0, 0.4, 0}, {0, 0.6, 0},
                                     {0, 0.9, 0}, {0, 1.0, 0.3}, {0, 1.2, 0}};
    QxNurbsCurveFigure figure(makeTestCurve({0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2}, 3, pts), nullptr);
    std::vector<Qx3DPoint> offsets{{0, -0.3, 0.3}};
    std::vector<int> indices{4};
    figure.setControlPointPositions(offsets, indices, true);
    // Only the far handle 2 is added; the crease point 3 stays where it is and serves as the
    // pivot. Handle 4 goes from (0, 0.9, 0) to (0, 0.6, 0.3), straight above point 3, so handle 2
    // has to end up straight below it at (0, 0.6, -0.2).
    EXPECT_EQ(indices, (std::vector<int>{2, 4}));

    Qx3DPoint p2, p3, p4;
    figure.getCurve()->getControlPoint3D(2, p2);
    figure.getCurve()->getControlPoint3D(3, p3);
    figure.getCurve()->getControlPoint3D(4, p4);
    EXPECT_EQ(p4, Qx3DPoint(0, 0.6, 0.3));
    // Handle 2 turned about the crease point: same distance, still opposite 4.
    EXPECT_NEAR((p2 - p3).length(), 0.2, 1e-9);
    const Qx3DPoint towards4 = (p4 - p3).normalized();
    const Qx3DPoint towards2 = (p2 - p3).normalized();
    EXPECT_NEAR(Qx3DPoint::dot(towards2, towards4), -1.0, 1e-9);
}

TEST(NurbsCurveEdit, MovesStopAtAnIndexOutsideTheCurve) {
    auto figure = sixPointCubic();
    std::vector<Qx3DPoint> offsets{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    // Entries are worked through in order: 2 is moved, 9 ends the loop since the curve has six
    // points, and 3 is never reached. The undo takes the same lists and has to bring point 2 back.
    std::vector<int> indices{2, 9, 3};
    figure->setControlPointPositions(offsets, indices, false);
    Qx3DPoint p;
    figure->getCurve()->getControlPoint3D(2, p);
    EXPECT_NEAR(p.z, wavePoints(6)[2].z + 1, 1e-12);
    figure->getCurve()->getControlPoint3D(3, p);
    EXPECT_NEAR(p.z, wavePoints(6)[3].z, 1e-12);
    figure->unmoveControlPoints(offsets, indices);
    figure->getCurve()->getControlPoint3D(2, p);
    EXPECT_NEAR(p.z, wavePoints(6)[2].z, 1e-12);
}

TEST(NurbsCurveBoxes, RadiusWidensBothBoxes) {
    auto figure = sixPointCubic();
    double a[6], b[6];
    figure->getBoundingBox(a[0], a[1], a[2], a[3], a[4], a[5]);
    figure->radius = 0.5f;
    figure->getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    for (int k = 0; k < 6; ++k)
        EXPECT_DOUBLE_EQ(b[k], a[k] + (k < 3 ? 0.5 : -0.5)) << k;
    Qx3DTMatrix identity;
    setIdentityMatrix(identity);
    figure->getTransformedBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5], identity);
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(b[k], a[k] + (k < 3 ? 0.5 : -0.5), 1e-12) << k;

    // Without a render cache the world box is computed, not read from null.
    float mx[3], mn[3];
    figure->getWorldBoundingBox(mx, mn);
    EXPECT_FLOAT_EQ(mx[1], static_cast<float>(a[1] + 0.5));
    EXPECT_FLOAT_EQ(mn[2], static_cast<float>(a[5] - 0.5));
    figure->updateWorldRenderBox();
    ASSERT_TRUE(figure->worldBoxCache);
    figure->radius = 0.0f;
    figure->getWorldBoundingBox(mx, mn);
    // The radius is 0 by now, but the cached box still holds the one computed with 0.5. A change
    // of radius doesn't show here until the cache is released or updated.
    EXPECT_FLOAT_EQ(mx[1], static_cast<float>(a[1] + 0.5));
    figure->releaseCache();
    EXPECT_FALSE(figure->worldBoxCache);
}

TEST(NurbsCurveBoxes, EmptyCurveHasNothingToDraw) {
    QxNurbsCurveFigure figure(new QxNurbsCurve(), nullptr);
    EXPECT_EQ(figure.getPartCount(), 0);
    EXPECT_TRUE(figure.drawPoints.empty());
    EXPECT_EQ(figure.getDrawPointCount(), 0);
    EXPECT_EQ(figure.getDrawer()->getPartCount(), 0);
    EXPECT_FALSE(figure.arePartsSelected());
    EXPECT_FALSE(figure.selectPart(0, true));
}

TEST(NurbsCurveDrawPoints, SameArraysWithOneAndManyThreads) {
    std::vector<Qx3DPoint> pts;
    for (int i = 0; i < 200; ++i)
        pts.emplace_back(std::sin(i * 0.1), std::cos(i * 0.13), i * 0.01);
    std::vector<double> knots(4, 0.0);
    for (int i = 1; i <= 200 - 4; ++i)
        knots.push_back(i);
    // 4 zeros, the knots 1 to 196 and 4 times 197 give 204 knots, as 200 points of degree 3
    // require. That makes 197 spans, enough to be shared out among threads.
    knots.insert(knots.end(), 4, 197.0);
    QxNurbsCurveFigure figure(makeTestCurve(knots, 3, pts), nullptr);
    std::vector<float> single;
    {
        // The limit lasts as long as this object, so the braces end it before the second run sets
        // its own.
        const QxParallelTeam::ScopedLimit limit(1);
        figure.updateDrawPoints();
        single = figure.drawPoints;
    }
    {
        const QxParallelTeam::ScopedLimit limit(std::max(4, QxParallelTeam::size()));
        figure.updateDrawPoints();
    }
    EXPECT_EQ(single.size(), (197u * 10 + 1) * 3);
    // Compared without a tolerance: how the spans are divided among threads must not change a
    // single float.
    EXPECT_EQ(single, figure.drawPoints);
}

// Each drawn point is the curve's own point at its parameter, rounded to
// float, whatever the knots: repeated, uneven, closed, out of order (no
// shortcut in the span search), a degree beyond the vector lanes.
TEST(NurbsCurveDrawPoints, EveryPointIsTheCurvePointAtItsParameter) {
    const auto weighted = [](int n) {
        std::vector<Qx4DPoint> points;
        for (int i = 0; i < n; ++i) {
            const double w = 0.5 + 0.25 * (i % 4);
            // Coordinates go in multiplied by the weight, the form Qx4DPoint holds. Weights cycle
            // through 0.5, 0.75, 1 and 1.25, so a missing division by the weight would show.
            points.emplace_back(std::sin(i * 0.9) * w, i * 0.3 * w, std::cos(i * 0.4) * w, w);
        }
        return points;
    };
    struct Case {
        const char* name;
        int degree;
        std::vector<double> knots;
        int points;
        bool closed;
        int precision;
    };
    const Case cases[] = {
        {"cubic", 3, {0, 0, 0, 0, 1, 2, 3, 4, 5, 5, 5, 5}, 8, false, 10},
        {"repeated and uneven knots", 3, {0, 0, 0, 0, 0.5, 0.5, 1.75, 2, 2, 2, 3.5, 4, 4, 4, 4}, 11,
         false, 7},
        {"closed", 3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 6, true, 10},
        {"quadratic, one division", 2, {0, 0, 0, 1, 2, 3, 3, 3}, 5, false, 1},
        {"knots out of order", 2, {0, 0, 0, 1, 3, 2, 4, 5, 5, 5}, 7, false, 5},
        {"degree 16", 16, std::vector<double>(17, 0.0), 18, false, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> knots = c.knots;
        // The table lists only the first 17 knots of this case. Adding the knot 1 and 17 times 2
        // makes 35, which is 18 points + degree 16 + 1.
        if (c.degree == 16) {
            knots.push_back(1.0);
            knots.insert(knots.end(), 17, 2.0);
        }
        auto* curve = new QxNurbsCurve();
        ASSERT_TRUE(curve->init(c.degree, knots, weighted(c.points), c.closed, false));
        QxNurbsCurveFigure figure(curve, nullptr);
        figure.drawPrecision = c.precision;
        figure.updateDrawPoints();
        const int p = c.degree;
        // The formula holds for open and closed curves alike. Repeated knots count as spans of
        // zero length, and these still get their d slots, filled with the same point again and
        // again.
        const int spans = static_cast<int>(knots.size()) - 2 * p - 1;
        const int d = c.precision;
        ASSERT_EQ(figure.drawPoints.size(), (static_cast<std::size_t>(spans) * d + 1) * 3);
        // A span's points in order, then its slots left by failures repeat
        // the slot before them.
        std::vector<float> expected(figure.drawPoints.size(), 0.0f);
        for (int s = 0; s < spans; ++s) {
            const double ta = knots[static_cast<std::size_t>(p + s)];
            const double tb = knots[static_cast<std::size_t>(p + s + 1)];
            // Each span leaves its end point to the next one; only the last span stores its own.
            // The cubic case has 12 - 6 - 1 = 5 spans at precision 10: four of 10 points and one
            // of 11, in all 51.
            const int count = s == spans - 1 ? d + 1 : d;
            std::size_t at = static_cast<std::size_t>(s) * d;
            for (int k = 0; k < count; ++k) {
                Qx3DPoint point;
                // The parameter is computed with the operations in this order because the results
                // are compared byte by byte, and another order could round differently. With knots
                // out of order tb may be below ta, for example 3 and then 2, and the parameters
                // simply run backwards.
                if (!curve->getPosition3D(k * (tb - ta) / d + ta, point))
                    continue;
                expected[3 * at] = static_cast<float>(point.x);
                expected[3 * at + 1] = static_cast<float>(point.y);
                expected[3 * at + 2] = static_cast<float>(point.z);
                ++at;
            }
            for (; at < static_cast<std::size_t>(s) * d + count; ++at) {
                // The very first slot has nothing before it to repeat and keeps the zeros it was
                // filled with.
                if (at > 0)
                    std::copy_n(&expected[3 * (at - 1)], 3, &expected[3 * at]);
            }
        }
        ASSERT_EQ(std::memcmp(expected.data(), figure.drawPoints.data(),
                              expected.size() * sizeof(float)),
                  0);
    }
}

TEST(NurbsCurveDrawPoints, PointsThatCannotBeEvaluatedRepeatThePreviousOne) {
    // A zero weight in the middle makes the curve unevaluable where only that
    // point carries weight; no slot may stay unset.
    auto* curve = makeTestCurve({0, 0, 1, 2, 2}, 1, {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}});
    // Set before the figure is built, since the constructor already computes the draw points that
    // are read below.
    curve->setControlPoint(Qx4DPoint(0, 0, 0, 0), 1);
    QxNurbsCurveFigure figure(curve, nullptr);
    ASSERT_EQ(figure.drawPoints.size(), 21u * 3);
    for (float v : figure.drawPoints)
        EXPECT_TRUE(std::isfinite(v));
    // The point at knot 1 failed: the span's later points moved up one slot
    // and its last slot repeats the last point evaluated.
    EXPECT_FLOAT_EQ(figure.drawPoints[19 * 3 + 1], 2.0f);
    EXPECT_FLOAT_EQ(figure.drawPoints[20 * 3 + 1], 2.0f);
    EXPECT_FLOAT_EQ(figure.drawPoints[20 * 3], 0.0f);
}

TEST(NurbsCurveTubes, SegmentNormalsAndCoincidentNeighbours) {
    // Degree 1 with precision 1: the drawing points are the control points.
    const std::vector<Qx3DPoint> pts{{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    QxNurbsCurveFigure figure(makeTestCurve({0, 0, 1, 2, 3, 3}, 1, pts), nullptr);
    figure.drawPrecision = 1;
    figure.updateDrawPoints();
    ASSERT_EQ(figure.getDrawPointCount(), 3);

    QxCurveTubeSegment tube;
    // Each flag starts with the opposite of the expected value, so the checks prove that the call
    // wrote both.
    bool startOpen = false, endOpen = true;
    Qx3DPoint sn, en;
    std::uint8_t flags = 0;
    figure.setupTubeSegment(tube, startOpen, endOpen, sn, en, flags, 0);
    EXPECT_TRUE(startOpen);
    EXPECT_FALSE(endOpen);
    EXPECT_EQ(sn, Qx3DPoint(-1, 0, 0));
    // The next point equals the segment's end: bit 1 cleared, the search goes on.
    EXPECT_EQ(flags, 1);
    const double h = std::sqrt(0.5);
    // The end normal halves the angle between this segment, along x, and the next one with a
    // length, along y. The coincident point in between is skipped, otherwise there would be no
    // second direction to average.
    EXPECT_EQ(en, Qx3DPoint(h, h, 0));

    // Two equal points: flags 3 and the ends, nothing more.
    const Qx3DPoint sentinel(9, 9, 9);
    sn = en = sentinel;
    figure.setupTubeSegment(tube, startOpen, endOpen, sn, en, flags, 1);
    EXPECT_EQ(flags, 3);
    EXPECT_EQ(tube.start, Qx3DPoint(1, 0, 0));
    EXPECT_EQ(tube.end, Qx3DPoint(1, 0, 0));
    // A segment without length has no direction, so the normals are left alone and the caller
    // keeps the values it passed in.
    EXPECT_EQ(sn, sentinel);

    figure.setupTubeSegment(tube, startOpen, endOpen, sn, en, flags, 2);
    EXPECT_FALSE(startOpen);
    EXPECT_TRUE(endOpen);
    EXPECT_EQ(flags, 3);
    // The previous distinct point lies two back.
    EXPECT_EQ(sn, Qx3DPoint(-h, -h, 0));
    // Nothing follows the last segment, so its open end takes the segment's own direction instead
    // of an average.
    EXPECT_EQ(en, Qx3DPoint(0, 1, 0));
}

TEST(NurbsCurveTransforms, CentreFollowsMovesButNotTransform) {
    auto figure = sixPointCubic();
    figure->hasCentre = true;
    figure->centre = Qx3DPoint(0, 0, 0);
    figure->move(Qx3DPoint(1, 2, 3));
    EXPECT_EQ(figure->centre, Qx3DPoint(1, 2, 3));
    figure->rotate(0.3, 0.2, 0.1, Qx3DPoint(1, 0, 0));
    // Turning back with the same angles about the same point has to cancel the rotation, so the
    // centre reads as before the pair.
    figure->rotateInverse(0.3, 0.2, 0.1, Qx3DPoint(1, 0, 0));
    EXPECT_EQ(figure->centre, Qx3DPoint(1, 2, 3));
    figure->transform(translationMatrix(Qx3DPoint(5, 0, 0)));
    EXPECT_EQ(figure->centre, Qx3DPoint(1, 2, 3));

    // Taken after the plain transform, so the undo below must lead back to the already shifted
    // curve and not to the first shape.
    const QxNurbsCurve before(*figure->getCurve());
    std::unique_ptr<QxUndoRecord> record(
        figure->transformWithUndo(translationMatrix(Qx3DPoint(0, 1, 0))));
    EXPECT_EQ(figure->centre, Qx3DPoint(1, 3, 3));
    ASSERT_TRUE(record->undo());
    EXPECT_EQ(figure->getCurve()->getControlPoints(), before.getControlPoints());
}

TEST(NurbsCurveCut, KnotsWhereTheStrokeCrossesOnScreen) {
    QxCamera camera;
    // The source returns the address of a local camera, so it is reset at the end of the test,
    // before the camera goes out of scope.
    setActiveViewCameraSource([&camera] { return &camera; });
    // A stroke point is passed on as the two ends of the view line through its pixel, so a stroke
    // of n points fills 2 * n entries.
    auto lineThrough = [&camera](double px, double py, std::vector<Qx3DPoint>& out) {
        Qx3DSegment s = camera.getScreenLine(px, py);
        out.push_back(s.getStart());
        out.push_back(s.getEnd());
    };
    auto screenOf = [&camera](const QxNurbsCurve& c, double t, double& x, double& y) {
        Qx3DPoint p;
        c.getPosition3D(t, p);
        camera.worldToScreen(p, x, y);
    };

    // A closed curve crossed twice by one segment: the knot goes where the
    // segment meets it first.
    {
        QxNurbsCurveFigure figure(closedCircleCubic(8), nullptr);
        figure.selectPart(1, true);
        const std::size_t knots = figure.getCurve()->getKnotCount();
        double cx = 0, cy = 0, ex = 0, ey = 0;
        camera.worldToScreen(Qx3DPoint(0, 0, 0), cx, cy);
        camera.worldToScreen(Qx3DPoint(0, 0.6, 0), ex, ey);
        std::vector<Qx3DPoint> lines;
        // The stroke starts 40 pixels outside the mirrored edge point, at cx - (ex - cx) - 40, and
        // runs to 40 pixels beyond the other edge. It therefore crosses the closed curve on both
        // sides of the centre.
        lineThrough(2 * cx - ex - 40, cy + 3, lines);
        lineThrough(ex + 40, cy + 3, lines);
        std::vector<int> added;
        std::unique_ptr<QxCompoundUndoRecord> record(
            figure.cutByLine(added, 0, lines, false, nullptr, nullptr));
        ASSERT_TRUE(record);
        EXPECT_TRUE(figure.partSelection.empty());
        const QxNurbsCurve& c = *figure.getCurve();
        // One stroke segment inserts one knot at most, even with two crossings.
        ASSERT_EQ(c.getKnotCount(), knots + 1);
        EXPECT_TRUE(c.isClosed());
        // The new knot's point is on the side where the stroke starts.
        bool nearStart = false;
        for (double t : c.getKnotVector()) {
            if (c.getKnotMultiplicity(t) != 1)
                continue;
            double x = 0, y = 0;
            screenOf(c, t, x, y);
            // The new knot isn't looked up by value; it is enough that a simple knot lies within
            // half a pixel of the stroke's row and left of the centre, where the stroke begins.
            if (std::fabs(y - (cy + 3)) < 0.5 && x < cx)
                nearStart = true;
        }
        EXPECT_TRUE(nearStart);
    }

    // Through and back over one crossing: that knot twice.
    {
        auto figure = sixPointCubic();
        double x = 0, y = 0;
        screenOf(*figure->getCurve(), 1.5, x, y);
        std::vector<Qx3DPoint> lines;
        lineThrough(x, y - 60, lines);
        // The turning point is one pixel to the side, so the stroke crosses about half a pixel
        // away from the point at 1.5, hence the tolerance of 0.05. Both segments run along the
        // same line and have to find the same parameter, otherwise there would be two simple
        // knots.
        lineThrough(x + 1, y + 60, lines);
        lineThrough(x, y - 60, lines);
        std::vector<int> added;
        std::unique_ptr<QxCompoundUndoRecord> record(
            figure->cutByLine(added, 0, lines, false, nullptr, nullptr));
        ASSERT_TRUE(record);
        const QxNurbsCurve& c = *figure->getCurve();
        ASSERT_EQ(c.getKnotCount(), 12u);
        // The ends take four knots each, so the sorted vector reads 0, 0, 0, 0, 1, then the new
        // pair at index 5 and 6.
        EXPECT_EQ(c.getKnotMultiplicity(c.getKnotVector()[5]), 2);
        EXPECT_NEAR(c.getKnotVector()[5], 1.5, 0.05);
        // The undo record puts the shape back.
        ASSERT_TRUE(record->undo());
        EXPECT_EQ(figure->getCurve()->getKnotCount(), 10u);
    }

    // A stroke that misses, and a single point: no record, nothing changed.
    {
        auto figure = sixPointCubic();
        std::vector<Qx3DPoint> misses;
        lineThrough(5, 5, misses);
        lineThrough(60, 5, misses);
        std::vector<Qx3DPoint> single;
        // A single stroke point forms no segment, so there is nothing that could cross the curve.
        lineThrough(500, 500, single);
        std::vector<int> added;
        for (const auto* lines : {&misses, &single}) {
            EXPECT_EQ(figure->cutByLine(added, 0, *lines, false, nullptr, nullptr), nullptr);
            EXPECT_EQ(figure->getCurve()->getKnotCount(), 10u);
        }
    }
    setActiveViewCameraSource(nullptr);
}

TEST(NurbsCurveFigureCopy, CloneAndReverse) {
    auto figure = sixPointCubic();
    figure->showControlPolygon = true;
    figure->drawPrecision = 4;
    figure->radius = 0.25f;
    figure->selectPart(1, true);
    std::unique_ptr<QxModelFigure> copy(figure->clone());
    auto* curveCopy = dynamic_cast<QxNurbsCurveFigure*>(copy.get());
    ASSERT_NE(curveCopy, nullptr);
    EXPECT_TRUE(curveCopy->showControlPolygon);
    EXPECT_EQ(curveCopy->drawPrecision, 4);
    EXPECT_EQ(curveCopy->radius, 0.25f);
    EXPECT_TRUE(curveCopy->partSelection.empty());
    // The copy's polyline matches the copied precision: 3 spans of 4 segments and the closing
    // point make 13 points, or 39 floats. The part selection, in contrast, is not carried over.
    EXPECT_EQ(curveCopy->drawPoints.size(), (3u * 4 + 1) * 3);
    EXPECT_EQ(curveCopy->getType(), kFigureNurbsCurve);

    figure->reverse();
    // Reversing turns the part numbers round, part 1 of 0 to 3 becoming part 2, so a selection
    // kept by number would mark other knots.
    EXPECT_TRUE(figure->partSelection.empty());
    Qx3DPoint first;
    figure->getCurve()->getControlPoint3D(0, first);
    EXPECT_EQ(first, wavePoints(6)[5]);
}
