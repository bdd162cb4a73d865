/*
 * Tessellates trimmed surfaces and judges the mesh by what can be measured, without fixing which
 * triangles are made. A test adds trim curves to a surface, collects the output in a Mesh and has
 * expectConsistentMesh compare the vertices with the surface. It then compares triangle centroids
 * and the summed area in the (u, v) plane with the region the loops enclose. Other tests cover
 * refused calls, points merged before triangulation, and normals where the surface has no tangent
 * plane.
 */
#include "nurbs/QxTrimmedNurbsSurface.h"

#include "tessellation_shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using tess_test::domeSurface;
using tess_test::flatSurface;
using tess_test::rectangle;
using tess_test::valleySurface;

// The output of one call. Positions, normals and parameters share one index per vertex; triangle t
// has its corners in c0[t], c1[t] and c2[t]. All measurements are taken from the parameters, so
// areas are those of the (u, v) plane and not of the bent surface.
struct Mesh {
    std::vector<Qx3DPoint> positions, normals;
    std::vector<Qx2DVector> parameters;
    std::vector<std::int32_t> c0, c1, c2;
    bool ok = false;

    std::size_t triangleCount() const { return c0.size(); }
    Qx2DVector corner(std::size_t t, int k) const {
        return parameters[(k == 0 ? c0 : (k == 1 ? c1 : c2))[t]];
    }
    Qx2DVector centroid(std::size_t t) const {
        return (corner(t, 0) + corner(t, 1) + corner(t, 2)) * (1.0 / 3.0);
    }
    double area(std::size_t t) const {
        const Qx2DVector a = corner(t, 1) - corner(t, 0);
        const Qx2DVector b = corner(t, 2) - corner(t, 0);
        // The absolute value makes the result independent of the triangle's orientation.
        // Overlapping triangles therefore add up in totalArea instead of cancelling, and the sum
        // comes out too large.
        return 0.5 * std::fabs(a.x * b.y - a.y * b.x);
    }
    double totalArea() const {
        double sum = 0.0;
        for (std::size_t t = 0; t < triangleCount(); ++t) {
            sum += area(t);
        }
        return sum;
    }
};

// The second count is twice the first, so d = 8 asks for 8 and 16. The space curve test relies on
// this ratio for its number of samples.
Mesh tessellate(const QxTrimmedNurbsSurface& trimmed, std::uint32_t d) {
    Mesh m;
    m.ok = tessellateTrimmedNurbsSurface(trimmed, m.positions, m.normals, m.parameters, m.c0, m.c1,
                                         m.c2, d, 2 * d);
    return m;
}

// The borders are excluded, so a point exactly on the rectangle is not inside.
bool inside(const Qx2DVector& p, double x0, double y0, double x1, double y1) {
    return p.x > x0 && p.x < x1 && p.y > y0 && p.y < y1;
}

// Every vertex lies on the surface at its (u, v) with a unit normal, and
// every corner names a vertex.
void expectConsistentMesh(const Mesh& m, const QxNurbsSurface& surface) {
    // A failed ASSERT leaves only this helper; the calling test goes on with its own checks. The
    // size checks come first because the loops below index all the arrays together.
    ASSERT_TRUE(m.ok);
    ASSERT_EQ(m.positions.size(), m.parameters.size());
    ASSERT_EQ(m.normals.size(), m.parameters.size());
    ASSERT_EQ(m.c1.size(), m.c0.size());
    ASSERT_EQ(m.c2.size(), m.c0.size());
    for (std::size_t i = 0; i < m.parameters.size(); ++i) {
        Qx3DPoint expected;
        ASSERT_TRUE(surface.getPosition3D(m.parameters[i].x, m.parameters[i].y, expected));
        EXPECT_LT((m.positions[i] - expected).length(), 1e-12) << i;
        EXPECT_NEAR(m.normals[i].length(), 1.0, 1e-9) << i;
    }
    const auto n = static_cast<std::int32_t>(m.parameters.size());
    for (std::size_t t = 0; t < m.triangleCount(); ++t) {
        for (const std::int32_t c : {m.c0[t], m.c1[t], m.c2[t]}) {
            ASSERT_TRUE(c >= 0 && c < n) << t;
        }
    }
}

TEST(TrimmedSurfaceTest, RefusedCallsLeaveTheOutputsUntouched) {
    // A u knot vector without width: its parameter range is a single value.
    const QxNurbsSurface noWidth({0, 0, 0, 0, 0, 0, 0, 0}, tess_test::clampedKnots(4, 3), 4, 4,
                                 std::vector<Qx4DPoint>(16, Qx4DPoint(0, 0, 0, 1)), 3, 3, false,
                                 false);
    // The surface must count as filled, so that its refusal below comes from the zero-width range
    // and not from emptiness.
    ASSERT_FALSE(noWidth.isEmpty());
    struct Case {
        const char* name;
        QxNurbsSurface surface;
        std::uint32_t count1, count2;
    };
    const Case cases[] = {
        {"count1 = 0", domeSurface(), 0, 16},
        {"count2 = 0", domeSurface(), 8, 0},
        {"default-constructed surface", QxNurbsSurface(), 8, 16},
        {"zero-width parameter range", noWidth, 8, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QxTrimmedNurbsSurface trimmed(c.surface);
        // The trim curve is a usable one, which leaves the named cause as the only reason to
        // refuse.
        trimmed.addParameterCurve(rectangle(0.1, 0.1, 0.9, 0.9));
        // Each output starts with one value of its own. A call that cleared its outputs before
        // refusing would fail the size checks, and one that overwrote them would fail the value
        // checks.
        std::vector<Qx3DPoint> positions{Qx3DPoint(1, 2, 3)};
        std::vector<Qx3DPoint> normals{Qx3DPoint(4, 5, 6)};
        std::vector<Qx2DVector> parameters{Qx2DVector(7, 8)};
        std::vector<std::int32_t> c0{9}, c1{10}, c2{11};
        EXPECT_FALSE(tessellateTrimmedNurbsSurface(trimmed, positions, normals, parameters, c0, c1,
                                                   c2, c.count1, c.count2));
        ASSERT_EQ(positions.size(), 1u);
        EXPECT_EQ(positions[0].z, 3.0);
        ASSERT_EQ(normals.size(), 1u);
        EXPECT_EQ(normals[0].x, 4.0);
        ASSERT_EQ(parameters.size(), 1u);
        EXPECT_EQ(parameters[0].y, 8.0);
        EXPECT_EQ(c0, std::vector<std::int32_t>{9});
        EXPECT_EQ(c1, std::vector<std::int32_t>{10});
        EXPECT_EQ(c2, std::vector<std::int32_t>{11});
    }
}

TEST(TrimmedSurfaceTest, AnOuterLoopWithAHoleKeepsTheRegionBetweenThem) {
    // The loops consist of straight edges, so the trimmed area must be the same at every density.
    for (const std::uint32_t d : {4u, 8u, 16u}) {
        SCOPED_TRACE(d);
        QxTrimmedNurbsSurface trimmed(domeSurface());
        trimmed.addParameterCurve(rectangle(0.1, 0.1, 0.9, 0.9));
        trimmed.addParameterCurve(rectangle(0.4, 0.4, 0.6, 0.6));
        const Mesh m = tessellate(trimmed, d);
        expectConsistentMesh(m, trimmed.getSurface());
        ASSERT_GT(m.triangleCount(), 0u);
        for (std::size_t t = 0; t < m.triangleCount(); ++t) {
            const Qx2DVector c = m.centroid(t);
            EXPECT_TRUE(inside(c, 0.1, 0.1, 0.9, 0.9)) << t;
            EXPECT_FALSE(inside(c, 0.4, 0.4, 0.6, 0.6)) << t;
        }
        // The outer square has 0.8 * 0.8 = 0.64 and the hole 0.2 * 0.2 = 0.04. The centroid checks
        // rule out triangles in the wrong place, and the area rules out gaps and overlaps.
        EXPECT_NEAR(m.totalArea(), 0.64 - 0.04, 1e-9);
    }
}

// Neither rectangle encloses the other, so each bounds a region of its own and its inside is kept:
// 0.2 * 0.2 = 0.04 and 0.2 * 0.4 = 0.08.
TEST(TrimmedSurfaceTest, LoopsThatAreOnlyHolesLeaveTheirInsides) {
    QxTrimmedNurbsSurface trimmed(domeSurface());
    trimmed.addParameterCurve(rectangle(0.1, 0.1, 0.3, 0.3));
    trimmed.addParameterCurve(rectangle(0.6, 0.5, 0.8, 0.9));
    const Mesh m = tessellate(trimmed, 8);
    expectConsistentMesh(m, trimmed.getSurface());
    for (std::size_t t = 0; t < m.triangleCount(); ++t) {
        const Qx2DVector c = m.centroid(t);
        EXPECT_TRUE(inside(c, 0.1, 0.1, 0.3, 0.3) || inside(c, 0.6, 0.5, 0.8, 0.9)) << t;
    }
    EXPECT_NEAR(m.totalArea(), 0.04 + 0.08, 1e-9);
}

TEST(TrimmedSurfaceTest, GridPointsFollowTheBendingOfTheControlNet) {
    struct Case {
        const char* name;
        QxNurbsSurface surface;
        bool interiorGridPoints;
    };
    const Case cases[] = {
        // Straight columns: only the two end samples in v, so no grid point
        // but the four corners; the inside is covered from the loop alone.
        {"bent along u only", valleySurface(), false},
        {"flat", flatSurface(), false},
        {"bent both ways", domeSurface(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QxTrimmedNurbsSurface trimmed(c.surface);
        trimmed.addParameterCurve(rectangle(0.1, 0.1, 0.9, 0.9));
        const Mesh m = tessellate(trimmed, 8);
        expectConsistentMesh(m, trimmed.getSurface());
        int interior = 0;
        for (const Qx2DVector& p : m.parameters) {
            // The small margin keeps loop vertices with rounding errors from being counted as
            // interior ones.
            interior += inside(p, 0.1 + 1e-9, 0.1 + 1e-9, 0.9 - 1e-9, 0.9 - 1e-9) ? 1 : 0;
        }
        // This works in both directions: the first two surfaces must have no interior vertex at
        // all, the dome at least one. The area is the same either way.
        EXPECT_EQ(interior > 0, c.interiorGridPoints);
        EXPECT_NEAR(m.totalArea(), 0.64, 1e-9);
    }
}

TEST(TrimmedSurfaceTest, GridPointsOnALoopAreDropped) {
    // The flat bicubic's grid points are its four corners; the loop's bottom
    // edge runs through the corner (0, 0). Kept, that point would lie inside a
    // constraint segment, and the triangulation would give up the trimming.
    QxTrimmedNurbsSurface trimmed(flatSurface());
    // The loop starts at u = -0.2, outside the surface's own range. The expected area of 0.8 * 0.5
    // includes that part, so the region is not clipped to the range.
    trimmed.addParameterCurve(rectangle(-0.2, 0.0, 0.6, 0.5));
    const Mesh m = tessellate(trimmed, 8);
    expectConsistentMesh(m, trimmed.getSurface());
    for (const Qx2DVector& p : m.parameters) {
        EXPECT_FALSE(std::fabs(p.x) < 1e-9 && std::fabs(p.y) < 1e-9);
    }
    EXPECT_NEAR(m.totalArea(), 0.8 * 0.5, 1e-9);
}

TEST(TrimmedSurfaceTest, ASpaceTrimCurveCutsItsProjection) {
    QxTrimmedNurbsSurface trimmed(flatSurface());
    trimmed.addSpaceCurve(tess_test::spaceCircle(0.5, 0.5, 0.3));
    const std::uint32_t d = 16;
    const Mesh m = tessellate(trimmed, d);
    expectConsistentMesh(m, trimmed.getSurface());
    // The disk is the inscribed polygon of 2d samples.
    const double n = 2.0 * d;
    // The area of a regular polygon with n corners is n / 2 * r^2 * sin(2 pi / n). With n = 32 and
    // r^2 = 0.09 that is about 0.2809, while the full disk has 0.2827. The difference is well
    // above the tolerance of 1e-4, so the check really depends on the number of samples.
    const double polygon = 0.5 * n * 0.09 * std::sin(2.0 * M_PI / n);
    EXPECT_NEAR(m.totalArea(), polygon, 1e-4);
    for (std::size_t t = 0; t < m.triangleCount(); ++t) {
        const Qx2DVector c = m.centroid(t);
        EXPECT_LT(std::hypot(c.x - 0.5, c.y - 0.5), 0.3) << t;
    }
}

TEST(TrimmedSurfaceTest, MergingDropsOnlySegmentsWithAnAmbiguousEnd) {
    // Point 1 merges into point 0; point 2 is 8e-5 from point 0 and stays.
    // A lookup at point 1 then finds both stored points.
    const std::vector<Qx2DVector> points{{0, 0}, {0.00004, 0}, {0.00008, 0},  {5, 0},
                                         {5, 5}, {0, 5},       {0.00004, 0.0}};
    // The segments are 0-3, 1-4, 3-4, 4-5 and 6-5. Points 1 and 6 lie 4e-5 from both point 0 and
    // point 2, so segments 1 and 4 have a start that can't be assigned to one stored point.
    const std::vector<std::int32_t> starts{0, 1, 3, 4, 6};
    const std::vector<std::int32_t> ends{3, 4, 4, 5, 5};
    std::vector<Qx2DVector> merged;
    std::vector<std::int32_t> s, e, ids;
    mergeCoincidentPoints(points, starts, ends, merged, s, e, ids);
    ASSERT_EQ(merged.size(), 5u); // points 1 and 6 merged away
    // The ids are the input numbers of the segments that survive, in their old order; s and e
    // index the merged points instead.
    EXPECT_EQ(ids, (std::vector<std::int32_t>{0, 2, 3}));
    for (std::size_t k = 0; k < ids.size(); ++k) {
        const Qx2DVector& a = merged[s[k]];
        const Qx2DVector& b = merged[e[k]];
        // Exact comparison is right here: merging keeps the first point as it is and does not
        // average.
        EXPECT_EQ(a.x, points[starts[ids[k]]].x);
        EXPECT_EQ(a.y, points[starts[ids[k]]].y);
        EXPECT_EQ(b.x, points[ends[ids[k]]].x);
        EXPECT_EQ(b.y, points[ends[ids[k]]].y);
    }
}

TEST(TrimmedSurfaceTest, NormalsAtAPoleAreTakenNextToIt) {
    // Row v = 0 of the net collapses to one point, where the surface has no
    // tangent plane.
    std::vector<Qx4DPoint> grid;
    for (int j = 0; j < 4; ++j) {
        const double s = j / 3.0;
        for (int i = 0; i < 4; ++i) {
            // The factor s narrows each row towards x = 0.5. At s = 0 all four points are (0.5, 0,
            // 0), and at s = 1 the row spans 0 to 1.
            const double x = 0.5 + (i / 3.0 - 0.5) * s;
            grid.emplace_back(x, s, 0.3 * s * std::sin(3.0 * x), 1.0);
        }
    }
    const QxNurbsSurface cone(tess_test::clampedKnots(4, 3), tess_test::clampedKnots(4, 3), 4, 4,
                              grid, 3, 3, false, false);
    Qx3DPoint p, n;
    ASSERT_TRUE(cone.getPositionAndNormal(0.3, 0.0, p, n));
    // Evaluation succeeds at the pole but gives a zero normal. The unit normals required of the
    // mesh below must therefore come from a nearby parameter.
    ASSERT_EQ(n.length(), 0.0);

    QxTrimmedNurbsSurface trimmed(cone);
    // The bottom edge of the loop runs along v = 0, which puts mesh vertices on the pole. The
    // count below makes sure that there are some, as the normal check would prove nothing without
    // them.
    trimmed.addParameterCurve(rectangle(0.2, 0.0, 0.8, 0.6));
    const Mesh m = tessellate(trimmed, 8);
    expectConsistentMesh(m, cone);
    int atPole = 0;
    for (const Qx2DVector& q : m.parameters) {
        atPole += q.y == 0.0 ? 1 : 0;
    }
    EXPECT_GT(atPole, 0);
    EXPECT_GT(m.triangleCount(), 0u);
}

// A net whose points all lie on one line has no tangent plane anywhere: after
// its four nearby retries every normal stays zero, and the call still succeeds.
TEST(TrimmedSurfaceTest, NormalsStayZeroWhereNoRetryFindsATangentPlane) {
    std::vector<Qx4DPoint> grid;
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
            // Every point lies on the x axis, so both tangents point along x and their cross
            // product is zero everywhere.
            grid.emplace_back(i + j, 0, 0, 1);
        }
    }
    const QxNurbsSurface line(tess_test::clampedKnots(4, 3), tess_test::clampedKnots(4, 3), 4, 4,
                              grid, 3, 3, false, false);
    ASSERT_FALSE(line.isEmpty());
    QxTrimmedNurbsSurface trimmed(line);
    trimmed.addParameterCurve(rectangle(0.2, 0.2, 0.8, 0.6));
    const Mesh m = tessellate(trimmed, 8);
    // The shared mesh check demands unit normals and can't be used here, so its size and position
    // checks are repeated.
    ASSERT_TRUE(m.ok);
    ASSERT_FALSE(m.parameters.empty());
    ASSERT_EQ(m.normals.size(), m.parameters.size());
    ASSERT_EQ(m.positions.size(), m.parameters.size());
    for (std::size_t i = 0; i < m.parameters.size(); ++i) {
        EXPECT_TRUE(m.normals[i] == Qx3DPoint()) << i;
        Qx3DPoint expected;
        ASSERT_TRUE(line.getPosition3D(m.parameters[i].x, m.parameters[i].y, expected));
        EXPECT_LT((m.positions[i] - expected).length(), 1e-12) << i;
    }
}

} // namespace
