// Evenly spaced knots: open vectors clamped, closed ones as running sums,
// coincident knots kept together, and the vectors left alone.

#include "nurbs/QxKnotRespacing.h"

#include <gtest/gtest.h>

#include <vector>

// The range runs from knots[p] to knots[size - 1 - p] and is split evenly among its distinct
// spans. For the unclamped case that is 3 to 9 with three spans, so the step is 2 and both ends
// become fourfold. The closed quadratic has range 2 to 6 and step 4/3, but its sums restart at 0,
// so its range moves to 8/3 to 20/3.
TEST(KnotRespacingTest, SpansInsideTheRangeBecomeEqual) {
    struct Case {
        const char* name;
        std::vector<double> knots;
        int degree;
        bool closed;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {"open cubic", {0, 0, 0, 0, 1, 3, 6, 6, 6, 6}, 3, false, {0, 0, 0, 0, 2, 4, 6, 6, 6, 6}},
        {"inner double knot", {0, 0, 0, 0, 1, 1, 4, 4, 4, 4}, 3, false, {0, 0, 0, 0, 2, 2, 4, 4, 4, 4}},
        {"unclamped ends", {0, 1, 2, 3, 4, 6, 9, 12, 15, 18}, 3, false, {3, 3, 3, 3, 5, 7, 9, 9, 9, 9}},
        {"closed quadratic",
         {0, 1, 2, 4, 5, 6, 8, 9},
         2,
         true,
         {0, 4.0 / 3, 8.0 / 3, 4, 16.0 / 3, 20.0 / 3, 8, 28.0 / 3}},
        {"degree one", {0, 0, 1, 5, 6, 6}, 1, false, {0, 0, 2, 4, 6, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> knots = c.knots;
        ASSERT_TRUE(equalizeKnotSpacing(knots, c.degree, c.closed));
        ASSERT_EQ(knots.size(), c.expected.size());
        for (std::size_t i = 0; i < knots.size(); ++i)
            EXPECT_NEAR(knots[i], c.expected[i], 1e-12) << i;
    }
}

// The gap of 1e-5 does not count as a span. Two spans remain over [0, 4], and both knots land on
// 2.
TEST(KnotRespacingTest, SpansBelowTheToleranceStayCoincident) {
    std::vector<double> knots{0, 0, 0, 0, 1, 1.00001, 4, 4, 4, 4};
    ASSERT_TRUE(equalizeKnotSpacing(knots, 3, false));
    EXPECT_DOUBLE_EQ(knots[4], 2.0);
    EXPECT_DOUBLE_EQ(knots[5], 2.0);
}

TEST(KnotRespacingTest, VectorsWithoutALongSpanOrWithTooFewClosedSpansStay) {
    struct Case {
        const char* name;
        std::vector<double> knots;
        int degree;
        bool closed;
    };
    // The closed case has 9 - 1 - 2 * 3 = 2 spans, from 3 to 5, which is below its degree 3.
    const Case cases[] = {
        {"empty range", {0, 0, 0, 0, 0, 0, 0, 0}, 3, false},
        {"range of tiny spans", {0, 0, 0, 0, 1e-5, 2e-5, 2e-5, 2e-5, 2e-5}, 3, false},
        // Closed cubic with two spans in its range (n < p).
        {"closed with fewer spans than its degree", {0, 1, 2, 3, 4, 5, 6, 7, 8}, 3, true},
        {"too few knots", {0, 0, 1, 1}, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> knots = c.knots;
        EXPECT_FALSE(equalizeKnotSpacing(knots, c.degree, c.closed));
        // Exact equality shows that a false return left the vector untouched.
        EXPECT_EQ(knots, c.knots);
    }
}
