// Cap triangulation of closed polygons: both paths, the area they cover,
// crossing loops, collinear corners and outlines that are not one loop.

#include "exchange/vrml/QxVrmlPolygonTriangulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Triangulates closed polygons and checks the number of triangles, the area they cover and the
// range of their indices. CapTriangles holds the result as three parallel lists, in which entry k
// of a, b and c are the corners of triangle k. The helper functions build the outline, add up
// areas and make regular polygons, so most tests only supply points and expected figures.
struct CapTriangles {
    std::vector<std::int32_t> a, b, c;
    bool ok = false;
    std::size_t size() const { return a.size(); }
};

// The loop through the points, closed back to the first.
CapTriangles triangulateCapPoints(std::vector<Qx3DPoint> points) {
    QxPolygonOutline outline;
    CapTriangles t;
    // Needs at least one point. The list is a copy, so the caller's points stay without the added
    // closing point, and the triangle indices still fit them because that point is no corner of
    // its own.
    if (!(points.back() == points.front()))
        points.push_back(points.front());
    // A refused outline comes back like a failed triangulation: ok is false and the lists are
    // empty.
    if (!outline.setPoints(points))
        return t;
    t.ok = triangulateVrmlPolygon(outline, t.a, t.b, t.c);
    return t;
}

// Sum of the triangles' areas, taken in the polygon's own plane.
double capTriangleArea(const std::vector<Qx3DPoint>& points, const CapTriangles& t) {
    double area = 0.0;
    for (std::size_t k = 0; k < t.size(); ++k) {
        // at() throws on an index outside the polygon, so a wrong corner fails the test instead of
        // reading past the end.
        const Qx3DPoint& p = points.at(static_cast<std::size_t>(t.a[k]));
        const Qx3DPoint& q = points.at(static_cast<std::size_t>(t.b[k]));
        const Qx3DPoint& r = points.at(static_cast<std::size_t>(t.c[k]));
        // Half the length of the cross product has no sign. Flipped or overlapping triangles
        // therefore add to the sum and cannot cancel out.
        area += Qx3DPoint::cross(q - p, r - p).length() / 2.0;
    }
    return area;
}

// Corners on a circle of radius 2. The tilt sends y to (0.6, 0.8), a vector of length 1, so the
// area is unchanged while the plane leaves the axes and the origin.
std::vector<Qx3DPoint> capRegularPolygon(int n, bool tilted) {
    std::vector<Qx3DPoint> points;
    for (int k = 0; k < n; ++k) {
        const double angle = 2.0 * std::numbers::pi * k / n;
        const double x = 2.0 * std::cos(angle), y = 2.0 * std::sin(angle);
        points.push_back(tilted ? Qx3DPoint(x, y * 0.6, y * 0.8 + 5.0) : Qx3DPoint(x, y, 0.0));
    }
    return points;
}

TEST(VrmlPolygonTriangulationTest, SquareIsCutIntoTwoEarsOfConsecutiveCorners) {
    const std::vector<Qx3DPoint> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};
    QxPolygonOutline outline;
    ASSERT_TRUE(outline.setPoints(square));
    CapTriangles t;
    EXPECT_TRUE(triangulateVrmlPolygon(outline, t.a, t.b, t.c));
    ASSERT_EQ(t.size(), 2u);
    // The first ear is three consecutive corners of the square.
    const int step1 = (t.b[0] - t.a[0] + 4) % 4, step2 = (t.c[0] - t.b[0] + 4) % 4;
    // Steps are taken modulo 4, so an ear across the start counts too: for corners 3, 0, 1 both
    // steps are 1.
    EXPECT_EQ(step1, 1);
    EXPECT_EQ(step2, 1);
    EXPECT_NEAR(capTriangleArea(square, t), 1.0, 1e-12);
    // The outline comes back unchanged.
    ASSERT_EQ(outline.getVertexRecords().size(), 4u);
    ASSERT_EQ(outline.getSegmentRecords().size(), 4u);
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_EQ(static_cast<const Qx3DPoint&>(*outline.getVertexRecords()[k]), square[k]);
}

TEST(VrmlPolygonTriangulationTest, ConvexPolygonsGiveNMinusTwoTrianglesOnEitherPath) {
    // The sizes lie on both sides of six corners, where the method of cutting changes.
    for (const int n : {3, 4, 5, 6, 7, 12, 40}) {
        for (const bool tilted : {false, true}) {
            SCOPED_TRACE(testing::Message() << n << " corners, tilted " << tilted);
            const std::vector<Qx3DPoint> points = capRegularPolygon(n, tilted);
            const CapTriangles t = triangulateCapPoints(points);
            EXPECT_TRUE(t.ok);
            EXPECT_EQ(t.size(), static_cast<std::size_t>(n - 2));
            // The area of a regular polygon of radius 2, n/2 * 4 * sin(2 pi / n). For n = 4 this
            // is 8, a square with diagonals of 4.
            const double expected = 0.5 * n * 4.0 * std::sin(2.0 * std::numbers::pi / n);
            EXPECT_NEAR(capTriangleArea(points, t), expected, 1e-9);
        }
    }
}

TEST(VrmlPolygonTriangulationTest, ConcaveLoopsFromSixCornersStayInside) {
    // An L and a comb: the constrained triangulation covers exactly the region.
    const std::vector<std::vector<Qx3DPoint>> loops = {
        {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}},
        {{0, 0, 0}, {5, 0, 0}, {5, 3, 0}, {4, 3, 0}, {4, 1, 0}, {3, 1, 0}, {3, 3, 0}, {2, 3, 0},
         {2, 1, 0}, {1, 1, 0}, {1, 3, 0}, {0, 3, 0}}};
    // The L is a 2 by 2 square less one unit square. The comb is a 5 by 1 bar with three teeth of
    // 1 by 2, together 11.
    const double areas[] = {3.0, 5.0 + 3.0 * 2.0};
    for (std::size_t i = 0; i < loops.size(); ++i) {
        const CapTriangles t = triangulateCapPoints(loops[i]);
        EXPECT_TRUE(t.ok);
        // A simple loop of n corners gives n - 2 triangles when no points are added: 4 for the L
        // and 10 for the comb.
        EXPECT_EQ(t.size(), loops[i].size() - 2);
        EXPECT_NEAR(capTriangleArea(loops[i], t), areas[i], 1e-9);
    }
}

TEST(VrmlPolygonTriangulationTest, FigureEightIsCutByEars) {
    // Two edges cross in their middles.
    const std::vector<Qx3DPoint> eight = {{0, 0, 0}, {1, 0, 0}, {2, 1, 0},
                                          {2, 2, 0}, {1, 2, 0}, {2, -1, 0}};
    const CapTriangles t = triangulateCapPoints(eight);
    EXPECT_TRUE(t.ok);
    // Still n - 2 for six corners. No vertex is added where the edges cross, so each index stays
    // below 6. The area is not checked, since a crossing loop has no plain inside.
    EXPECT_EQ(t.size(), 4u);
    for (std::size_t k = 0; k < t.size(); ++k)
        for (const std::int32_t i : {t.a[k], t.b[k], t.c[k]})
            EXPECT_TRUE(i >= 0 && i < 6);
}

TEST(VrmlPolygonTriangulationTest, CollinearPointsGiveNoTriangle) {
    // The loop is already closed, so the helper adds nothing. The result does not tell whether the
    // outline or the triangulation refused it.
    const CapTriangles t = triangulateCapPoints({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {0, 0, 0}});
    EXPECT_FALSE(t.ok);
    EXPECT_EQ(t.size(), 0u);
}

TEST(VrmlPolygonTriangulationTest, OpenOrEmptyOutlineIsRefusedAndTrianglesAreAppended) {
    QxPolygonOutline empty;
    // The lists start with one entry each, to show that a refusal leaves them alone and a success
    // adds behind what is there.
    std::vector<std::int32_t> a{7}, b{8}, c{9};
    EXPECT_FALSE(triangulateVrmlPolygon(empty, a, b, c));
    QxPolygonOutline open;
    // The outline itself accepts an open line; the refusal must come from the triangulation.
    ASSERT_TRUE(open.setPoints({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
    EXPECT_FALSE(triangulateVrmlPolygon(open, a, b, c));
    EXPECT_EQ(a.size(), 1u);
    QxPolygonOutline triangle;
    ASSERT_TRUE(triangle.setPoints({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}}));
    EXPECT_TRUE(triangulateVrmlPolygon(triangle, a, b, c));
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0], 7);
    EXPECT_EQ(c[0], 9);
}

} // namespace
