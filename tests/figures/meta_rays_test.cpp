// Rays against the metaball field: hits found by the root search inside the
// crossed cells, their normals, the figures reported at a hit, and the cases
// that must give no hit.

#include "figures/metafield/QxMetaSurface.h"

#include "geometry/Qx3DPoint.h"
#include "tests/figures/meta_test_ball.h"
#include "tests/support/fault_injection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

namespace {

// Fraction of a ball's radius at which its falloff (1 - d^2 / R^2)^3 drops to 0.5, the level of an
// isolated ball's surface: d / R = sqrt(1 - cbrt(0.5)) = 0.4542. A ball of radius 4 therefore
// shows a surface of radius about 1.817.
constexpr double ratio = 0.454202018947407;

// The index is given the ball's address, so the ball has to outlive every query on the surface.
// The bounds come maxima first, then minima, and are narrowed to float for the box. ASSERT_TRUE
// leaves only this helper: after a failed insert the test is marked failed but its caller carries
// on.
void metaRaysAddBall(QxMetaSurface& surface, const QxMetaElement& ball) {
    double b[6];
    ball.getFieldBounds(b[0], b[1], b[2], b[3], b[4], b[5]);
    ASSERT_TRUE(surface.getElementIndex().insert(
        QxFloatBox{float(b[0]), float(b[1]), float(b[2]), float(b[3]), float(b[4]), float(b[5])},
        &ball));
}

// A ball that blends with no other element.
class LoneBall final : public QxMetaElement {
public:
    // The test ball is wrapped because its class is final; bounds and falloff are forwarded to it,
    // and only the blending answer differs. The owner set by a test belongs to this outer element,
    // not to the inner ball.
    LoneBall(double cx, double cy, double cz, double radius) : ball(cx, cy, cz, radius) {}
    bool getFieldBounds(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override {
        return ball.getFieldBounds(maxX, maxY, maxZ, minX, minY, minZ);
    }
    double evaluate(double x, double y, double z) const override { return ball.evaluate(x, y, z); }
    bool blendsWith(const QxMetaElement&) const override { return false; }
    MetaTestBall ball;
};

Qx3DPoint point(double x, double y, double z) {
    Qx3DPoint p;
    p.x = x;
    p.y = y;
    p.z = z;
    return p;
}

// A ball whose visible radius 1.875 puts its +x crossing in the middle of the
// cell [1.75, 2.0] of a 0.25 grid starting at -10.
class MetaRays : public ::testing::Test {
protected:
    // The voxel size and the ball must both be in place before polygonize, since the ray queries
    // search the cells it leaves behind. The centre's y and z of 0.125 lie in the middle of the
    // cell layer [0, 0.25], so an axis ray through the centre stays clear of cell faces.
    MetaRays() : surface(10.0, 10.0, 10.0, -10.0, -10.0, -10.0), ball(0.0, 0.125, 0.125, radius) {
        EXPECT_TRUE(surface.setVoxelSize(0.25, 0.25, 0.25));
        metaRaysAddBall(surface, ball);
        surface.polygonize();
    }

    static constexpr double visible = 1.875;
    // Falloff radius that puts the 0.5 level at the visible radius: 1.875 / 0.4542 = about 4.128.
    static constexpr double radius = visible / ratio;
    QxMetaSurface surface;
    MetaTestBall ball;
};

TEST_F(MetaRays, SingleBallHitsAtVisibleRadiusWithRadialNormal) {
    ASSERT_GT(surface.getCellIndex().getCount(), 0U);
    struct Ray {
        std::array<double, 3> origin;
        std::array<double, 3> direction;
    };
    // Directions are deliberately not all unit length. The second ray meets the surface at y =
    // 0.125 + 1.875 = 2, so from y = 9 with step -2 its t is 3.5, not the distance 7.
    const Ray rays[] = {
        {{-10.0, 0.125, 0.125}, {1.0, 0.0, 0.0}},
        {{0.0, 9.0, 0.125}, {0.0, -2.0, 0.0}}, // t in units of the direction's length
        {{0.5, 0.4, -8.0}, {0.0, 0.0, 1.0}},
        {{6.0, 6.0, 6.0}, {-1.0, -1.0, -1.0}},
        {{-5.0, 3.0, 1.0}, {1.0, -0.6, -0.2}},
    };
    for (const Ray& r : rays) {
        SCOPED_TRACE(r.origin[0]);
        double t = -1.0;
        std::array<double, 3> normal{};
        ASSERT_TRUE(surface.intersectRay(t, normal, point(r.origin[0], r.origin[1], r.origin[2]),
                                         point(r.direction[0], r.direction[1], r.direction[2])));
        std::array<double, 3> hit{};
        std::array<double, 3> radial{};
        for (std::size_t a = 0; a < 3; ++a) {
            hit[a] = r.origin[a] + t * r.direction[a];
        }
        radial = {hit[0] - ball.x, hit[1] - ball.y, hit[2] - ball.z};
        const double distance = std::hypot(radial[0], radial[1], radial[2]);
        EXPECT_NEAR(distance, visible, 1e-3);
        double cosine = 0.0;
        for (std::size_t a = 0; a < 3; ++a) {
            // Dividing by the distance alone gives a true cosine only because the normal has unit
            // length, which is checked just below. The bound 0.9999 allows a tilt of about 0.8
            // degrees.
            cosine += normal[a] * radial[a] / distance;
        }
        EXPECT_NEAR(std::hypot(normal[0], normal[1], normal[2]), 1.0, 1e-9);
        EXPECT_GT(cosine, 0.9999);
        // The nearest crossing: the hit faces the ray.
        double facing = 0.0;
        for (std::size_t a = 0; a < 3; ++a) {
            facing += normal[a] * r.direction[a];
        }
        // At the far crossing the outward normal would point along the ray and this sum would be
        // positive.
        EXPECT_LT(facing, 0.0);
    }
}

TEST_F(MetaRays, RayStartingInsideFindsTheExit) {
    double t = -1.0;
    std::array<double, 3> normal{};
    ASSERT_TRUE(surface.intersectRay(t, normal, point(0.0, 0.125, 0.125), point(1.0, 0.0, 0.0)));
    EXPECT_NEAR(t, visible, 1e-3);
    EXPECT_NEAR(normal[0], 1.0, 1e-4);

    // Started on the surface itself, the point of departure is not hit again:
    // outward nothing, inward the far side.
    const double onSurface = ball.x + t;
    // The next calls may overwrite t, so the start point was computed from it beforehand. Rounding
    // may leave that point slightly inside, hence a hit is tolerated here if it is at least
    // 0.00005 away.
    const bool outward =
        surface.intersectRay(t, normal, point(onSurface, 0.125, 0.125), point(1.0, 0.0, 0.0));
    EXPECT_TRUE(!outward || t >= 0.00005);
    ASSERT_TRUE(
        surface.intersectRay(t, normal, point(onSurface, 0.125, 0.125), point(-1.0, 0.0, 0.0)));
    EXPECT_GE(t, 0.00005);
    // The chord through the centre is 3.75 long. The tolerance is doubled because the start point
    // carries the error of the first hit as well.
    EXPECT_NEAR(t, 2.0 * visible, 2e-3);
    EXPECT_NEAR(normal[0], -1.0, 1e-4);
}

TEST_F(MetaRays, GrazingRayWithinAnEighthOfACellStillHits) {
    const QxMetaCell* crossing = nullptr;
    std::vector<const QxMetaCell*> cells;
    surface.collectCells(cells);
    ASSERT_EQ(cells.size(), surface.getCellIndex().getCount());
    for (const QxMetaCell* cell : cells) {
        // Indices count 0.25 steps from -10: (1.75 + 10) / 0.25 = 47 and (0 + 10) / 0.25 = 40, the
        // cell holding the +x crossing.
        if (cell->i == 47 && cell->j == 40 && cell->k == 40) {
            crossing = cell;
        }
    }
    ASSERT_NE(crossing, nullptr);
    // Rays along +x just above the cell's top face y = 0.25: inside the
    // enlarged box (0.25 + 0.03125) they find the surface, beyond it they miss.
    struct Case {
        double y;
        bool hits;
    };
    // The enlargement is 0.25 / 8 = 0.03125, so the limit is y = 0.28125, which 0.28 and 0.285
    // bracket closely.
    for (const Case c : {Case{0.2, true}, Case{0.275, true}, Case{0.28, true}, Case{0.285, false},
                         Case{0.3, false}}) {
        SCOPED_TRACE(c.y);
        QxMetaSurface::RayHit hit;
        // intersectCell takes the direction first and the origin second, the reverse of
        // intersectRay. The ray also crosses the ball near x = -1.87, but only the crossing in the
        // given cell is expected.
        const bool found =
            surface.intersectCell(point(1.0, 0.0, 0.0), point(-3.0, c.y, 0.125), *crossing, hit);
        ASSERT_EQ(found, c.hits);
        if (found) {
            const double x = std::sqrt(visible * visible - (c.y - 0.125) * (c.y - 0.125));
            EXPECT_NEAR(hit.t, 3.0 + x, 1e-3);
            EXPECT_NEAR(hit.point[0], x, 1e-3);
            ASSERT_EQ(hit.weights.size(), 1U);
            EXPECT_EQ(hit.weights[0], 1.0);
        }
    }
}

TEST(MetaRaysField, NonBlendingOverlapReportsBothFiguresLoserWithWeightZero) {
    QxMetaSurface surface(10.0, 10.0, 10.0, -10.0, -10.0, -10.0);
    ASSERT_TRUE(surface.setVoxelSize(0.2, 0.2, 0.2));
    LoneBall big(0.0, 0.0, 0.0, 4.0);
    LoneBall small(1.5, 0.0, 0.0, 2.0);
    char ownerBig = 0;
    char ownerSmall = 0;
    // The owners serve only as distinct identities: the test compares these addresses and never
    // reads a figure through them.
    big.owner = reinterpret_cast<QxModelFigure*>(&ownerBig);
    small.owner = reinterpret_cast<QxModelFigure*>(&ownerSmall);
    metaRaysAddBall(surface, big);
    metaRaysAddBall(surface, small);
    surface.polygonize();

    // Along y at x = 1 the big ball's surface comes first, where the small
    // ball still contributes but loses.
    std::vector<const QxMetaCell*> cells;
    surface.collectCells(cells);
    QxMetaSurface::RayHit best;
    // Starts above any real hit, so the smallest t over all cells wins whatever order they are
    // listed in.
    best.t = 1e300;
    for (const QxMetaCell* cell : cells) {
        QxMetaSurface::RayHit hit;
        if (surface.intersectCell(point(0.0, 1.0, 0.0), point(1.0, -10.0, 0.0), *cell, hit) &&
            hit.t < best.t) {
            best = hit;
        }
    }
    ASSERT_LT(best.t, 1e300);
    // The big ball's visible radius is 1.8168, so at x = 1 the near crossing is y = -sqrt(3.3008 -
    // 1) = about -1.517.
    EXPECT_NEAR(best.point[1], -std::sqrt(std::pow(4.0 * ratio, 2) - 1.0), 1e-3);
    ASSERT_EQ(best.figures.size(), 2U);
    ASSERT_EQ(best.weights.size(), 2U);
    for (std::size_t e = 0; e < 2; ++e) {
        if (best.figures[e] == big.owner) {
            // On its own surface the big ball contributes 0.5, and that is the weight expected.
            // The small ball still evaluates to about 0.048 there, yet must be listed with weight
            // 0. The order of the two figures is left open.
            EXPECT_NEAR(best.weights[e], 0.5, 1e-4);
        } else {
            EXPECT_EQ(best.figures[e], small.owner);
            EXPECT_EQ(best.weights[e], 0.0);
            EXPECT_GT(small.evaluate(best.point[0], best.point[1], best.point[2]), 0.01);
        }
    }
}

TEST(MetaRaysField, EmptyFieldAndMissingRaysGiveNoHit) {
    QxMetaSurface empty(10.0, 10.0, 10.0, -10.0, -10.0, -10.0);
    double t = 7.0;
    std::array<double, 3> normal{};
    EXPECT_FALSE(empty.intersectRay(t, normal, point(-5, 0, 0), point(1, 0, 0)));
    empty.polygonize();
    EXPECT_FALSE(empty.intersectRay(t, normal, point(-5, 0, 0), point(1, 0, 0)));
    // A miss must leave the caller's t untouched, both before the first polygonize and after one
    // without elements.
    EXPECT_EQ(t, 7.0);

    QxMetaSurface surface(10.0, 10.0, 10.0, -10.0, -10.0, -10.0);
    ASSERT_TRUE(surface.setVoxelSize(0.25, 0.25, 0.25));
    MetaTestBall ball(0.0, 0.0, 0.0, 3.0);
    metaRaysAddBall(surface, ball);
    surface.polygonize();
    // Passing beside the ball, pointing away from it, and degenerate rays.
    EXPECT_FALSE(surface.intersectRay(t, normal, point(-5, 2, 0), point(1, 0, 0)));
    EXPECT_FALSE(surface.intersectRay(t, normal, point(-5, 0, 0), point(-1, 0, 0)));
    EXPECT_FALSE(surface.intersectRay(t, normal, point(-5, 0, 0), point(0, 0, 0)));
    const double nan = std::nan("");
    EXPECT_FALSE(surface.intersectRay(t, normal, point(nan, 0, 0), point(1, 0, 0)));
    EXPECT_FALSE(surface.intersectRay(t, normal, point(-5, 0, 0), point(nan, nan, nan)));
}

// Picking asks every metaball figure under the cursor: once the thread has
// searched such rays, a query allocates nothing, hit or miss.
TEST(MetaRaysField, WarmRayQueryAllocatesNothing) {
    QxMetaSurface surface(10.0, 10.0, 10.0, -10.0, -10.0, -10.0);
    ASSERT_TRUE(surface.setVoxelSize(0.2, 0.2, 0.2));
    LoneBall big(0.0, 0.0, 0.0, 4.0);
    LoneBall small(1.5, 0.0, 0.0, 2.0);
    MetaTestBall blended(-1.0, 0.5, 0.0, 2.5);
    metaRaysAddBall(surface, big);
    metaRaysAddBall(surface, small);
    metaRaysAddBall(surface, blended);
    surface.polygonize();
    ASSERT_GT(surface.getCellIndex().getCount(), 0U);

    struct Ray {
        Qx3DPoint origin;
        Qx3DPoint direction;
        bool hits;
    };
    const Ray rays[] = {
        {point(1.0, -10.0, 0.0), point(0.0, 1.0, 0.0), true},
        {point(-10.0, 0.5, 0.0), point(1.0, 0.0, 0.0), true},
        {point(0.0, 0.0, 0.0), point(0.3, 0.2, 1.0), true},
        {point(-5.0, 8.0, 0.0), point(1.0, 0.0, 0.0), false},
    };
    // Clearing keeps the vector's capacity, and a miss is stored as -1, so both passes give lists
    // of equal length that can be compared entry by entry.
    const auto queryAll = [&](std::vector<double>& ts) {
        ts.clear();
        for (const Ray& r : rays) {
            double t = -1.0;
            std::array<double, 3> normal{};
            const bool found = surface.intersectRay(t, normal, r.origin, r.direction);
            EXPECT_EQ(found, r.hits);
            ts.push_back(found ? t : -1.0);
        }
    };
    std::vector<double> first;
    std::vector<double> again;
    // Reserved up front so that push_back inside the measured pass cannot add allocations of the
    // test's own.
    first.reserve(std::size(rays));
    again.reserve(std::size(rays));
    // This unmeasured pass is the warm-up and has to run on the same thread before the counted
    // one.
    queryAll(first);
    const std::uint64_t allocations =
        fault_injection::allocationsOnThisThreadOf([&] { queryAll(again); });
    EXPECT_EQ(allocations, 0U);
    // Compared exactly, without tolerance: reused working storage must not change any result.
    EXPECT_EQ(again, first);
}

} // namespace
