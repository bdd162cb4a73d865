/*
 * Checks two functions that change a knot vector in place: one stretches it until its smallest gap
 * reaches a given span, the other maps it linearly onto a new range. Both return false for
 * unusable arguments and must then leave the knots alone, so refused cases list their input again
 * as the expected result. Most checks are tables run through one comparison helper; one test
 * instead compares gaps before and after.
 */
#include "geometry/QxKnotVector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using KnotVectorKnots = std::vector<double>;
// NaN makes every ordered comparison false, so a range check has to be written in a way that still
// rejects it.
constexpr double knotVectorNan = std::numeric_limits<double>::quiet_NaN();
constexpr double knotVectorInf = std::numeric_limits<double>::infinity();

void expectKnots(const KnotVectorKnots& got, const KnotVectorKnots& expected, const char* name) {
    // Unequal sizes end only this helper, before the loop could index past the shorter vector; the
    // calling test carries on with its next case.
    ASSERT_EQ(got.size(), expected.size()) << name;
    for (std::size_t i = 0; i < got.size(); ++i) {
        // The tolerance grows with the value, because a fixed 1e-12 would be far below double
        // precision for a knot such as 2e19.
        EXPECT_NEAR(got[i], expected[i], 1e-12 * (1 + std::fabs(expected[i])))
            << name << ", knot " << i;
    }
}

TEST(EnforceMinimumKnotSpan, StretchesAllGapsByOneFactor) {
    struct Case {
        const char* name;
        KnotVectorKnots knots;
        double span;
        bool result;
        KnotVectorKnots expected;
    };
    // The factor is the span divided by the smallest gap of at least 1e-9, applied to distances
    // from the first knot. With gaps 0.02, 0.01 and 0.97 and span 0.1 it is 10, so 5, 5.02, 5.03,
    // 6 becomes 5, 5.2, 5.3, 15. Vectors whose gaps are long enough are never shrunk.
    const Case cases[] = {
        {"short interior gap", {0, 0, 0, 0.05, 1, 1, 1}, 0.1, true, {0, 0, 0, 0.1, 2, 2, 2}},
        {"smallest gap already long", {0, 0, 1, 1}, 0.1, true, {0, 0, 1, 1}},
        {"all knots equal", {2, 2, 2, 2}, 0.5, true, {2, 2, 2, 2}},
        {"gap below 1e-9 collapses and is measured from its start",
         {0, 0.0000000005, 1},
         2.0,
         true,
         {0, 0, 2.0 / 0.9999999995}},
        {"offset start stays put", {5, 5, 5.02, 5.03, 6, 6}, 0.1, true, {5, 5, 5.2, 5.3, 15, 15}},
        {"span of exactly 1e-9", {0, 0.05, 1}, 1e-9, true, {0, 0.05, 1}},
        {"single knot", {3}, 0.1, true, {3}},
        {"no knots", {}, 0.1, true, {}},
        {"no knots, span above every gap bound", {}, 1e19, true, {}},
        {"all knots equal, span above every gap bound", {2, 2, 2}, 1e19, true, {2, 2, 2}},
        {"gap above 1e18 stretched by its own length", {0, 1e19}, 2e19, true, {0, 2e19}},
        {"span 0", {0, 0.05, 1}, 0.0, false, {0, 0.05, 1}},
        {"span 5e-10", {0, 0.05, 1}, 5e-10, false, {0, 0.05, 1}},
        {"negative span", {0, 0.05, 1}, -1.0, false, {0, 0.05, 1}},
        {"NaN span", {0, 0.05, 1}, knotVectorNan, false, {0, 0.05, 1}},
        {"infinite span", {0, 0.05, 1}, knotVectorInf, false, {0, 0.05, 1}},
    };
    for (const Case& c : cases) {
        KnotVectorKnots knots = c.knots;
        EXPECT_EQ(enforceMinimumKnotSpan(knots, c.span), c.result) << c.name;
        expectKnots(knots, c.expected, c.name);
    }
}

TEST(EnforceMinimumKnotSpan, KeepsMultiplicitiesAndMakesTheSmallestGapTheSpan) {
    // The factors are 50, 125 and about 5. In the third vector the gaps of 2e-10 and 5e-10 count
    // as repeated knots and must close up entirely.
    const KnotVectorKnots inputs[] = {
        {0, 0, 0, 0, 0.001, 0.5, 0.5, 0.9, 1, 1, 1, 1},
        {-3, -3, -2.99, -1, -1, -1, 4, 4.0004, 4.0004, 10},
        {1, 1 + 2e-10, 1.3, 1.3 + 5e-10, 1.31, 2},
    };
    const double span = 0.05;
    for (const KnotVectorKnots& input : inputs) {
        KnotVectorKnots knots = input;
        ASSERT_TRUE(enforceMinimumKnotSpan(knots, span));
        EXPECT_EQ(knots.front(), input.front());
        double smallest = 1e18;
        for (std::size_t i = 1; i < knots.size(); ++i) {
            const double before = input[i] - input[i - 1];
            const double after = knots[i] - knots[i - 1];
            // The gap in the input decides which rule applies; collapsed knots must be exactly
            // equal, so no tolerance is used.
            if (before < 1e-9) {
                EXPECT_EQ(after, 0.0) << "knot " << i << " keeps its multiplicity";
            } else {
                EXPECT_GT(after, 0.0);
                smallest = std::min(smallest, after);
            }
        }
        // Exact but for tiny collapsed gaps, which the following gap absorbs.
        EXPECT_NEAR(smallest, span, 1e-8);
    }
}

TEST(RemapKnots, MapsTheOldRangeOntoTheNewOne) {
    struct Case {
        const char* name;
        KnotVectorKnots knots;
        // The old range is given by start and length, the new one by start and end: 3 and 4 mean
        // 3..7, so knot 4 lands at (4 - 3) / 4 = 0.25 of 0..1.
        double oldStart, oldLength, newStart, newEnd;
        bool result;
        KnotVectorKnots expected;
    };
    const Case cases[] = {
        {"unit to 2..4", {0, 0, 0.5, 1, 1}, 0, 1, 2, 4, true, {2, 2, 3, 4, 4}},
        {"3..7 to 0..1", {3, 3, 4, 7, 7}, 3, 4, 0, 1, true, {0, 0, 0.25, 1, 1}},
        {"knots outside the old range follow", {-1, 0, 2}, 0, 1, 0, 10, true, {-10, 0, 20}},
        {"zero old length", {1, 2}, 0, 0, 0, 1, false, {1, 2}},
        {"NaN old length", {1, 2}, 0, knotVectorNan, 0, 1, false, {1, 2}},
        {"infinite new end", {1, 2}, 0, 1, 0, knotVectorInf, false, {1, 2}},
        {"NaN start", {1, 2}, knotVectorNan, 1, 0, 1, false, {1, 2}},
    };
    for (const Case& c : cases) {
        KnotVectorKnots knots = c.knots;
        EXPECT_EQ(remapKnots(knots, c.oldStart, c.oldLength, c.newStart, c.newEnd), c.result)
            << c.name;
        expectKnots(knots, c.expected, c.name);
    }
}

} // namespace
