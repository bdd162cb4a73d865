#include "render/primitives/QxRayTriangleWeights.h"
#include "render/primitives/QxTriangleMeshRayPrimitive.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The candidate test without the normal (the scene's triangle hierarchy)
// against the primitives' full test: the same verdict and the same t, bit
// for bit, on rays aimed just inside and just outside the edges, where the
// tolerance decides, for triangles of several shapes and places.
struct WeightsCase {
    const char* name;
    Qx3DPoint corners[3];
    double tolerance;
};

void PrintTo(const WeightsCase& c, std::ostream* os) {
    *os << c.name;
}

class RayTriangleWeights : public ::testing::TestWithParam<WeightsCase> {};

TEST_P(RayTriangleWeights, CandidateTestIsTheFullTestsVerdictAndDistance) {
    const WeightsCase& c = GetParam();
    const auto vec = [](const Qx3DPoint& p) { return qx_ray_triangle::Vec{p.x, p.y, p.z}; };
    std::mt19937 random(7u);
    std::uniform_real_distribution<double> weight(-0.02, 1.02), axis(-1.0, 1.0);
    int hits = 0, misses = 0;
    for (int ray = 0; ray < 4000; ++ray) {
        const double a = weight(random), b = weight(random);
        const Qx3DPoint target = c.corners[0] * (1.0 - a - b) + c.corners[1] * a + c.corners[2] * b;
        Qx3DPoint direction(axis(random), axis(random), axis(random));
        if (!(direction.length() > 1e-3))
            continue;
        direction.normalize();
        const Qx3DPoint origin = target - direction * (1.0 + 3.0 * weight(random));
        double fullT = 0.0, w[3];
        Qx3DPoint normal;
        const bool full = intersectRayTriangleWeights(c.corners, origin, direction, c.tolerance,
                                                      fullT, w, normal);
        double t = 0.0, unusedW[3];
        Qx3DPoint unusedNormal;
        const bool candidate = qx_ray_triangle::weights<false>(
            vec(c.corners[0]), vec(c.corners[1]), vec(c.corners[2]), origin, direction, c.tolerance,
            t, unusedW, unusedNormal);
        ASSERT_EQ(candidate, full) << "ray " << ray;
        if (full) {
            ASSERT_EQ(t, fullT) << "ray " << ray;
            ++hits;
        } else {
            ++misses;
        }
    }
    // Both verdicts well represented.
    EXPECT_GT(hits, 500);
    EXPECT_GT(misses, 500);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RayTriangleWeights,
    ::testing::Values(
        WeightsCase{"unit", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 5e-6},
        WeightsCase{"tilted", {{0.3, -0.2, 0.1}, {1.1, 0.4, -0.5}, {-0.2, 0.9, 0.7}}, 5e-5},
        WeightsCase{"sliver", {{0, 0, 0}, {1, 0, 0}, {0.5, 1e-4, 1e-5}}, 5e-6},
        WeightsCase{"farAway",
                    {{1e4, 1e4, 1e4}, {1e4 + 0.01, 1e4, 1e4}, {1e4, 1e4 + 0.01, 1e4 + 0.002}},
                    5e-6}),
    [](const ::testing::TestParamInfo<WeightsCase>& info) { return std::string(info.param.name); });

} // namespace
