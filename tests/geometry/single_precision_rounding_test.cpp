// Points rounded to the single precision files keep: every coordinate comes
// out a float, also where the optimiser puts neighbouring coordinates into
// one vector (an optimised build of a compiler that folded such a pair of
// conversions away kept x and y unrounded).

#include "geometry/Qx3DPoint.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

[[gnu::noinline]] Qx3DPoint roundedToSingle(const Qx3DPoint& p) {
    return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
}

[[gnu::noinline]] void roundPairs(double* __restrict out, const double* __restrict in) {
    out[0] = static_cast<float>(in[0]);
    out[1] = static_cast<float>(in[1]);
}

struct RoundingCase {
    double value;
    float rounded; // the literal's nearest float
};

const std::vector<RoundingCase> roundingCases = {
    {0.1, 0.1f},
    {0.3, 0.3f},
    {-5.3416450535304705, -5.3416450535304705f},
    {5.268450549746291, 5.268450549746291f},
    {1e-9, 1e-9f},
    {123456.789, 123456.789f},
};

TEST(SinglePrecisionRoundingTest, EveryCoordinateOfAPointIsRounded) {
    for (const RoundingCase& a : roundingCases)
        for (const RoundingCase& b : roundingCases) {
            const Qx3DPoint r = roundedToSingle(Qx3DPoint(a.value, b.value, -a.value));
            EXPECT_EQ(r.x, static_cast<double>(a.rounded)) << a.value;
            EXPECT_EQ(r.y, static_cast<double>(b.rounded)) << b.value;
            EXPECT_EQ(r.z, -static_cast<double>(a.rounded)) << a.value;
        }
}

TEST(SinglePrecisionRoundingTest, BothValuesOfAPairAreRounded) {
    for (const RoundingCase& a : roundingCases)
        for (const RoundingCase& b : roundingCases) {
            const double in[2] = {a.value, b.value};
            double out[2] = {0.0, 0.0};
            roundPairs(out, in);
            EXPECT_EQ(out[0], static_cast<double>(a.rounded)) << a.value;
            EXPECT_EQ(out[1], static_cast<double>(b.rounded)) << b.value;
        }
}

} // namespace
