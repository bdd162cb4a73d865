/*
 * Tests the projection of 3D points onto surfaces, which yields u, v and a found flag for each
 * point. Small builders make flat, rational, periodic and domed surfaces, and a parameterised
 * fixture runs the same two checks on each of them. Separate tests cover open edges, the seam,
 * empty input, batches and a degenerate net. Where no exact parameters are expected, the surface
 * is evaluated at the returned ones and the distance is measured.
 */
#include "nurbs/QxNurbsSurface.h"
#include "nurbs/QxSurfaceProjection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double surfaceProjectionInfinity = std::numeric_limits<double>::infinity();

// Repeats 0 and 1 degree + 1 times each, so the surface reaches its outer control points. Without
// given interior knots they are spaced evenly: count 6 and degree 2 give 0.25, 0.5, 0.75. A caller
// passing its own must supply count - degree - 1 of them in ascending order.
std::vector<double> surfaceProjectionClampedKnots(int count, int degree, std::vector<double> interior = {}) {
    std::vector<double> k(degree + 1, 0.0);
    if (interior.empty()) {
        for (int i = 1; i < count - degree; ++i) {
            interior.push_back(double(i) / (count - degree));
        }
    }
    k.insert(k.end(), interior.begin(), interior.end());
    k.insert(k.end(), degree + 1, 1.0);
    return k;
}

std::vector<double> uniformKnots(int count) {
    std::vector<double> k;
    for (int i = 0; i < count; ++i) {
        k.push_back(i);
    }
    return k;
}

// The plane z = slopeX x + slopeY y over [0, 3]^2, x = 3u and y = 3v.
QxNurbsSurface plane(double slopeX = 0.5, double slopeY = -0.25) {
    // Evenly spaced control points make this cubic patch exactly linear in u and v, so expected
    // parameters follow from dividing x and y by 3.
    std::vector<Qx4DPoint> grid;
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
            grid.emplace_back(i, j, slopeX * i + slopeY * j, 1.0);
        }
    }
    return QxNurbsSurface(surfaceProjectionClampedKnots(4, 3), surfaceProjectionClampedKnots(4, 3), 4, 4, grid, 3, 3, false, false);
}

QxNurbsSurface wavy() {
    std::vector<Qx4DPoint> grid;
    const int nu = 7, nv = 6;
    for (int j = 0; j < nv; ++j) {
        for (int i = 0; i < nu; ++i) {
            // The weights cycle through 1.0, 1.3 and 1.6. Coordinates are stored multiplied by
            // them: for i = 1, j = 1 the entry has x = 1.6 and w = 1.6, which is still the point x
            // = 1.
            const double w = 1.0 + 0.3 * ((i + j) % 3);
            const double z = std::sin(1.3 * i) * std::cos(0.9 * j);
            grid.emplace_back(i * w, j * w, z * w, w);
        }
    }
    // The double knot at 0.5 lowers the cubic's continuity there from C2 to C1, so second
    // derivatives in u may jump.
    return QxNurbsSurface(surfaceProjectionClampedKnots(nu, 3, {0.1, 0.5, 0.5}), surfaceProjectionClampedKnots(nv, 2), nu, nv, grid,
                          3, 2, false, false);
}

// A surfaceProjectionTube: closed (periodic) around u, open along v.
QxNurbsSurface surfaceProjectionTube() {
    std::vector<Qx4DPoint> grid;
    const int nu = 8, nv = 4;
    for (int j = 0; j < nv; ++j) {
        for (int i = 0; i < nu; ++i) {
            const double angle = 2.0 * M_PI * i / nu;
            const double r = 2.0 + 0.3 * j;
            grid.emplace_back(r * std::cos(angle), r * std::sin(angle), 1.5 * j, 1.0);
        }
    }
    // The closed cubic direction takes count + 7 knots, here 0 to 14, which gives u the range [3,
    // 11] and a period of 8. The first column is not repeated in the grid.
    return QxNurbsSurface(uniformKnots(nu + 7), surfaceProjectionClampedKnots(nv, 3), nu, nv, grid, 3, 3, true,
                          false);
}

// A dome: a bicubic cap whose control points lie on a sphere of radius 3.
QxNurbsSurface dome() {
    std::vector<Qx4DPoint> grid;
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
            const double x = -2.0 + 4.0 * i / 3.0;
            const double y = -2.0 + 4.0 * j / 3.0;
            const double z = std::sqrt(std::max(0.0, 9.0 - x * x - y * y));
            grid.emplace_back(x, y, z, 1.0);
        }
    }
    return QxNurbsSurface(surfaceProjectionClampedKnots(4, 3), surfaceProjectionClampedKnots(4, 3), 4, 4, grid, 3, 3, false, false);
}

struct SurfaceCase {
    std::string name;
    QxNurbsSurface surface;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name instead of the
// raw bytes of the parameter.
void PrintTo(const SurfaceCase& c, std::ostream* os) {
    *os << c.name;
}

class SurfaceProjectionTest : public ::testing::TestWithParam<SurfaceCase> {};

TEST_P(SurfaceProjectionTest, PointsOnTheSurfaceGiveTheirOwnPosition) {
    const QxNurbsSurface& s = GetParam().surface;
    ASSERT_FALSE(s.isEmpty());
    double ua, ub, va, vb;
    ASSERT_TRUE(s.getParameterRange(ua, ub, 1));
    ASSERT_TRUE(s.getParameterRange(va, vb, 2));
    std::vector<Qx3DPoint> points;
    for (int j = 0; j <= 6; ++j) {
        for (int i = 0; i <= 6; ++i) {
            Qx3DPoint p;
            ASSERT_TRUE(s.getPosition3D(ua + (ub - ua) * i / 6.0, va + (vb - va) * j / 6.0, p));
            points.push_back(p);
        }
    }
    // The outputs hold old entries of different lengths, which the call must replace and not
    // append to.
    std::vector<double> u{1, 2, 3}, v;
    std::vector<bool> found{true};
    projectPointsOntoSurface(u, v, found, points, s);
    ASSERT_EQ(u.size(), points.size());
    ASSERT_EQ(v.size(), points.size());
    ASSERT_EQ(found.size(), points.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
        ASSERT_TRUE(found[k]) << k;
        EXPECT_GE(u[k], ua);
        EXPECT_LE(u[k], ub);
        EXPECT_GE(v[k], va);
        EXPECT_LE(v[k], vb);
        Qx3DPoint at;
        // Positions are compared, not parameters: on the tube u = 3 and u = 11 are the same place,
        // so either is a right answer.
        ASSERT_TRUE(s.getPosition3D(u[k], v[k], at));
        EXPECT_LT((at - points[k]).length(), 1e-6) << k;
    }
}

TEST_P(SurfaceProjectionTest, PointsAlongTheNormalFindTheirFoot) {
    const QxNurbsSurface& s = GetParam().surface;
    double ua, ub, va, vb;
    ASSERT_TRUE(s.getParameterRange(ua, ub, 1));
    ASSERT_TRUE(s.getParameterRange(va, vb, 2));
    std::vector<Qx3DPoint> dense;
    const int steps = 300;
    for (int j = 0; j <= steps; ++j) {
        for (int i = 0; i <= steps; ++i) {
            Qx3DPoint p;
            ASSERT_TRUE(s.getPosition3D(ua + (ub - ua) * i / steps, va + (vb - va) * j / steps, p));
            dense.push_back(p);
        }
    }
    // Query points off the surface: an inner surface point moved along its
    // normal by less than the radius of curvature, so that its foot is the
    // nearest point (points beyond an edge are clamped onto it instead).
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<Qx3DPoint> points;
    for (int q = 0; q < 40; ++q) {
        Qx3DPoint p, n;
        ASSERT_TRUE(s.getPositionAndNormal(ua + (ub - ua) * (0.1 + 0.8 * unit(rng)),
                                           va + (vb - va) * (0.1 + 0.8 * unit(rng)), p, n));
        points.push_back(p + n.normalized() * (0.2 * unit(rng) - 0.1));
    }
    std::vector<double> u, v;
    std::vector<bool> found;
    projectPointsOntoSurface(u, v, found, points, s);
    ASSERT_EQ(found.size(), points.size());
    for (std::size_t q = 0; q < points.size(); ++q) {
        // Brute force over 301 x 301 samples gives the reference. A search that settled in a wrong
        // local minimum would end up farther away than the nearest sample.
        double bound = surfaceProjectionInfinity;
        for (const Qx3DPoint& d : dense) {
            bound = std::min(bound, (d - points[q]).length());
        }
        ASSERT_TRUE(found[q]) << q;
        Qx3DPoint at;
        ASSERT_TRUE(s.getPosition3D(u[q], v[q], at));
        // The dense grid bounds the true distance from above, within its spacing.
        EXPECT_LE((at - points[q]).length(), bound + 1e-6) << "query " << q;
    }
}

// Two test bodies times four surfaces make eight tests. The strings from the lambda become part of
// the test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Surfaces, SurfaceProjectionTest,
                         ::testing::Values(SurfaceCase{"Plane", plane()},
                                           SurfaceCase{"WavyRational", wavy()},
                                           SurfaceCase{"ClosedTube", surfaceProjectionTube()},
                                           SurfaceCase{"Dome", dome()}),
                         [](const auto& info) { return info.param.name; });

TEST(QxSurfaceProjection, BeyondAnOpenEdgeTheParametersAreClamped) {
    const QxNurbsSurface s = plane(0.0, 0.0);
    struct Case {
        Qx3DPoint point;
        double u;
        double v;
    };
    // With x = 3u and y = 3v, x = 1.5 gives u = 0.5. For x = -1 the plane would continue to u =
    // -1/3, which is held at 0, and (5, 7) ends at the corner (1, 1).
    const std::vector<Case> cases{
        {{-1.0, 1.5, 0.3}, 0.0, 0.5},
        {{4.0, 1.5, -0.2}, 1.0, 0.5},
        {{1.5, -2.0, 0.1}, 0.5, 0.0},
        {{5.0, 7.0, 0.0}, 1.0, 1.0},
    };
    std::vector<Qx3DPoint> points;
    for (const Case& c : cases) {
        points.push_back(c.point);
    }
    std::vector<double> u, v;
    std::vector<bool> found;
    projectPointsOntoSurface(u, v, found, points, s);
    for (std::size_t k = 0; k < cases.size(); ++k) {
        ASSERT_TRUE(found[k]) << k;
        EXPECT_NEAR(u[k], cases[k].u, 1e-9) << k;
        EXPECT_NEAR(v[k], cases[k].v, 1e-9) << k;
    }
}

TEST(QxSurfaceProjection, AcrossAClosedSeamTheIterationWraps) {
    const QxNurbsSurface s = surfaceProjectionTube();
    double ua, ub;
    ASSERT_TRUE(s.getParameterRange(ua, ub, 1));
    struct Case {
        double startU;
        double targetU;
    };
    // On the range [3, 11] the first case starts at 3.1 and aims at 10.8, which is 7.7 away
    // directly but only 0.3 across the seam. The second crosses the other way, from 10.9 to 3.2.
    for (const Case& c : {Case{ua + 0.1, ub - 0.2}, Case{ub - 0.1, ua + 0.2}}) {
        Qx3DPoint p;
        ASSERT_TRUE(s.getPosition3D(c.targetU, 0.5, p));
        QxSurfaceQueryRecord record{surfaceProjectionInfinity, {}, 0.0, 0.0};
        const QxSurfacePatchItem item(c.startU, 0.45, &s);
        // The return value is a squared distance, so 1e-12 allows 1e-6 in length. The parameters
        // and the foot come back through the record.
        EXPECT_LT(item.squaredDistance(p.x, p.y, p.z, &record), 1e-12);
        EXPECT_NEAR(record.bestU, c.targetU, 1e-6);
        EXPECT_NEAR(record.bestV, 0.5, 1e-6);
        EXPECT_LT((record.bestPoint - p).length(), 1e-6);
    }
}

TEST(QxSurfaceProjection, EmptySurfacesAndEmptyListsGiveEmptyOutputs) {
    std::vector<double> u{1.0}, v{2.0};
    std::vector<bool> found{true};
    projectPointsOntoSurface(u, v, found, {{0, 0, 0}}, QxNurbsSurface());
    EXPECT_TRUE(u.empty());
    EXPECT_TRUE(v.empty());
    EXPECT_TRUE(found.empty());

    // v and found are already empty here, so u is refilled to show that an empty point list clears
    // old output too.
    u = {1.0};
    projectPointsOntoSurface(u, v, found, {}, plane());
    EXPECT_TRUE(u.empty());
    EXPECT_TRUE(found.empty());
}

TEST(QxSurfaceProjection, OneCallWithManyPointsMatchesSingleCalls) {
    // The parallel loop must give every point the result it gets alone.
    const QxNurbsSurface s = wavy();
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> x(-1.0, 8.0), z(-2.0, 2.0);
    std::vector<Qx3DPoint> points;
    for (int i = 0; i < 400; ++i) {
        points.emplace_back(x(rng), x(rng), z(rng));
    }
    std::vector<double> u, v;
    std::vector<bool> found;
    projectPointsOntoSurface(u, v, found, points, s);
    ASSERT_EQ(found.size(), points.size());
    // Eleven points, indices 0 to 370, are projected alone and compared exactly, so no result may
    // depend on its neighbours or on thread order. The flags need care in a parallel loop:
    // std::vector<bool> packs neighbours together, and concurrent writes to them race.
    for (std::size_t i = 0; i < points.size(); i += 37) {
        std::vector<double> u1, v1;
        std::vector<bool> f1;
        projectPointsOntoSurface(u1, v1, f1, {points[i]}, s);
        ASSERT_EQ(f1.size(), 1u);
        EXPECT_EQ(f1[0], found[i]) << i;
        EXPECT_EQ(u1[0], u[i]) << i;
        EXPECT_EQ(v1[0], v[i]) << i;
    }
}

} // namespace

namespace {

TEST(QxSurfaceProjection, ACollapsedDirectionFallsBackToTheBoundaryCurves) {
    // Every row is the same curve: Sv vanishes, the surface iteration cannot
    // step, and the answer comes from the first row of the control net.
    std::vector<Qx4DPoint> row{{0, 0, 0, 1}, {1, 2, 0, 1}, {3, 2, 1, 1}, {4, 0, 0, 1}};
    std::vector<Qx4DPoint> grid;
    for (int j = 0; j < 3; ++j) {
        grid.insert(grid.end(), row.begin(), row.end());
    }
    const QxNurbsSurface s(surfaceProjectionClampedKnots(4, 3), surfaceProjectionClampedKnots(3, 2), 4, 3, grid, 3, 2, false, false);
    ASSERT_FALSE(s.isEmpty());
    std::vector<Qx3DPoint> points;
    for (double t : {0.2, 0.5, 0.7}) {
        Qx3DPoint p;
        // All rows are equal, so v = 0.3 gives the same position as v = 0.
        ASSERT_TRUE(s.getPosition3D(t, 0.3, p));
        points.push_back(p + Qx3DPoint(0, 0, 0.05));
    }
    std::vector<double> u, v;
    std::vector<bool> found;
    projectPointsOntoSurface(u, v, found, points, s);
    ASSERT_EQ(found.size(), points.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
        ASSERT_TRUE(found[k]) << k;
        EXPECT_EQ(v[k], 0.0) << k;
        Qx3DPoint at;
        ASSERT_TRUE(s.getPosition3D(u[k], v[k], at));
        // The query was lifted by 0.05 from a surface point, so its nearest point can be no
        // farther than that.
        EXPECT_LE((at - points[k]).length(), 0.05 + 1e-9) << k;
    }
}

} // namespace
