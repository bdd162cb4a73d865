// Where a curve meets a triangle's plane or a surface: the parameters found
// lie on the face, come once each and in the promised order; shapes whose
// boxes are apart or that are empty leave the outputs untouched.

#include "geometry/Qx3DTriangle.h"
#include "geometry/Qx4DPoint.h"
#include "nurbs/QxCurveIntersections.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A clamped curve of the degree through the control points (weights 1).
QxNurbsCurve faceCrossingCurve(const std::vector<Qx3DPoint>& points, int degree) {
    std::vector<double> knots(static_cast<std::size_t>(degree), 0.0);
    const int spans = static_cast<int>(points.size()) - degree;
    for (int i = 0; i <= spans; ++i)
        knots.push_back(static_cast<double>(i) / spans);
    knots.resize(knots.size() + static_cast<std::size_t>(degree), 1.0);
    std::vector<Qx4DPoint> h;
    for (const Qx3DPoint& p : points)
        h.emplace_back(p.x, p.y, p.z, 1.0);
    return QxNurbsCurve(knots, degree, h, false);
}

// The bilinear patch z = height over [0, 2] x [0, 2].
QxNurbsSurface faceCrossingPlane(double height) {
    const std::vector<double> knots{0, 0, 1, 1};
    const std::vector<Qx4DPoint> grid{{0, 0, height, 1}, {2, 0, height, 1},
                                      {0, 2, height, 1}, {2, 2, height, 1}};
    return QxNurbsSurface(knots, knots, 2, 2, grid, 1, 1, false, false, false, 0.1);
}

} // namespace

TEST(CurveFaceIntersections, CurveMeetsTrianglePlaneAtEachCrossingOnceAscending) {
    // A wave in XZ crossing z = 0 several times between x = 0 and x = 6.
    const QxNurbsCurve wave = faceCrossingCurve(
        {{0, 0, -1}, {1, 0, 3}, {2, 0, -3}, {3, 0, 3}, {4, 0, -3}, {5, 0, 3}, {6, 0, -1}}, 2);
    int crossings = 0;
    Qx3DPoint previous;
    ASSERT_TRUE(wave.getPosition3D(0.0, previous));
    for (int k = 1; k <= 20000; ++k) {
        Qx3DPoint p;
        ASSERT_TRUE(wave.getPosition3D(k / 20000.0, p));
        crossings += (p.z > 0) != (previous.z > 0) ? 1 : 0;
        previous = p;
    }
    ASSERT_GT(crossings, 2);
    const Qx3DTriangle floor(Qx3DPoint(-1, -1, 0), Qx3DPoint(9, -1, 0), Qx3DPoint(-1, 9, 0));
    std::vector<double> found{42.0};
    ASSERT_TRUE(findCurveTriangleIntersections(found, wave, floor));
    ASSERT_EQ(static_cast<int>(found.size()), crossings);
    EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
    for (std::size_t k = 0; k < found.size(); ++k) {
        Qx3DPoint p;
        ASSERT_TRUE(wave.getPosition3D(found[k], p));
        EXPECT_NEAR(p.z, 0.0, 1e-9) << "crossing " << k;
        if (k > 0) {
            EXPECT_GT(found[k] - found[k - 1], 1e-9);
        }
    }
}

TEST(CurveFaceIntersections, TriangleFarAwayOrEmptyCurveLeavesTheListUntouched) {
    const QxNurbsCurve line = faceCrossingCurve({{0, 0, -1}, {0, 0, 1}}, 1);
    const Qx3DTriangle far(Qx3DPoint(10, 10, 0), Qx3DPoint(11, 10, 0), Qx3DPoint(10, 11, 0));
    std::vector<double> found{7.0};
    EXPECT_FALSE(findCurveTriangleIntersections(found, line, far));
    EXPECT_EQ(found, std::vector<double>{7.0});
    EXPECT_FALSE(findCurveTriangleIntersections(found, QxNurbsCurve(), far));
    EXPECT_EQ(found, std::vector<double>{7.0});

    // Parallel to the plane within the box tolerance: searched, nothing
    // found, list cleared.
    const QxNurbsCurve level = faceCrossingCurve({{10.2, 10.2, 5e-10}, {10.4, 10.3, 5e-10}}, 1);
    found = {7.0};
    EXPECT_FALSE(findCurveTriangleIntersections(found, level, far));
    EXPECT_TRUE(found.empty());
}

TEST(CurveFaceIntersections, CurveThroughSurfaceGivesMatchingTriples) {
    const QxNurbsSurface plane = faceCrossingPlane(0.5);
    // Down through the patch and back up: two crossings.
    const QxNurbsCurve dip = faceCrossingCurve({{0.3, 0.4, 1.5}, {1.0, 1.0, -1.5}, {1.7, 1.6, 1.5}}, 2);
    std::vector<double> us{1}, vs{2}, ts{3};
    ASSERT_TRUE(findCurveSurfaceIntersections(us, vs, ts, plane, dip));
    ASSERT_EQ(us.size(), 2u);
    ASSERT_EQ(vs.size(), 2u);
    ASSERT_EQ(ts.size(), 2u);
    EXPECT_GT(std::fabs(ts[0] - ts[1]), 1e-3);
    for (std::size_t k = 0; k < us.size(); ++k) {
        Qx3DPoint onSurface, onCurve;
        ASSERT_TRUE(plane.getPosition3D(us[k], vs[k], onSurface));
        ASSERT_TRUE(dip.getPosition3D(ts[k], onCurve));
        EXPECT_LT((onSurface - onCurve).length(), 1e-8) << "triple " << k;
        EXPECT_NEAR(onCurve.z, 0.5, 1e-8);
    }
}

TEST(CurveFaceIntersections, SurfaceApartOrEmptyLeavesTheListsUntouched) {
    const QxNurbsSurface plane = faceCrossingPlane(0.5);
    const QxNurbsCurve above = faceCrossingCurve({{0.5, 0.5, 3}, {1.5, 1.5, 4}}, 1);
    std::vector<double> us{1}, vs{2}, ts{3};
    EXPECT_FALSE(findCurveSurfaceIntersections(us, vs, ts, plane, above));
    EXPECT_EQ(us, std::vector<double>{1});
    EXPECT_EQ(vs, std::vector<double>{2});
    EXPECT_EQ(ts, std::vector<double>{3});
    EXPECT_FALSE(findCurveSurfaceIntersections(us, vs, ts, QxNurbsSurface(), above));
    EXPECT_FALSE(findCurveSurfaceIntersections(us, vs, ts, plane, QxNurbsCurve()));
    EXPECT_EQ(ts, std::vector<double>{3});
}
