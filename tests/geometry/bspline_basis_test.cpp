/*
 * Checks knot span search, B-spline basis values and derivatives, binomial coefficients, and
 * weighted 4D points and 2D vectors, using tables of worked values and slow recursive definitions
 * as references. The basis tests rest on the span search: a parameter goes through findKnotSpan,
 * and the span s it returns is handed to basisFunctions and basisFunctionDerivatives, whose p + 1
 * columns stand for the functions s - p to s. families() supplies the knot vectors for the
 * property checks, where m knots of degree p give the parameter range U[p] to U[h] with h = m - p
 * - 1. Each test builds its own engine and buffers, so the tests can run in any order.
 */
#include "geometry/Qx3DTMatrix.h"
#include "geometry/Qx4DPoint.h"
#include "geometry/QxBSplineBasis.h"
#include "geometry/QxVectors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using Knots = std::vector<double>;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// std::to_string prints six decimals, so a knot such as 1e-10 appears as 0.000000 in a failure
// message.
std::string show(const Knots& knots) {
    std::string s;
    for (double k : knots) {
        s += std::to_string(k) + " ";
    }
    return s;
}

// ---- findKnotSpan -----------------------------------------------------------

TEST(FindKnotSpan, ReturnsTheSpanOfTheParameter) {
    struct Case {
        Knots knots;
        int degree;
        double t;
        int span;
    };
    const Knots clamped = {0, 0, 0, 0, 1, 1, 1, 1};
    const Knots interior = {0, 0, 0, 0, 0.5, 1, 1, 1, 1};
    // With degree 3 the 11 knots give h = 7, so the range is 3 to 7 and its spans are 3 to 6. A
    // result of 7 for t = 7.5 therefore marks a parameter past the end, not a usable span.
    const Knots uniform = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // The repeated 0.5 leaves span 3 without length, so the result goes from 2 at t = 0.5 straight
    // to 4 at t = 0.75.
    const Knots doubleKnot = {0, 0, 0, 0.5, 0.5, 1, 1, 1};
    // Span 2 runs from 0 to 1e-10, which is less than the 1e-9 tolerance, so t = 0 counts as past
    // it and lands in span 3.
    const Knots nearStart = {0, 0, 0, 1e-10, 1, 1, 1};
    const Case cases[] = {
        {clamped, 3, 0.0, 3},
        {clamped, 3, 1.0, 3},
        {clamped, 3, 0.5, 3},
        {interior, 3, 0.5, 3}, // on an interior knot: the span that ends there
        {interior, 3, 0.5 + 2e-9, 4},
        {interior, 3, 0.5 - 2e-9, 3},
        {interior, 3, 0.5 + 5e-10, 3}, // within 1e-9 of the knot
        {interior, 3, 1.0, 4},
        {interior, 3, 0.0, 3},
        {uniform, 3, 7.0, 6},  // the end of the range
        {uniform, 3, 7.5, 7},  // beyond: one past the last span
        {uniform, 3, -1.0, 3}, // before the range
        {uniform, 3, 3.0, 3},
        {uniform, 3, 5.0, 4},
        {uniform, 3, 5.25, 5},
        {doubleKnot, 2, 0.5, 2},
        {doubleKnot, 2, 0.25, 2},
        {doubleKnot, 2, 0.75, 4},
        {doubleKnot, 2, 1.0, 4},
        {nearStart, 2, 0.0, 3}, // the first span of non-zero length
        {{0, 1, 2}, 0, 0.0, 0},
        {{0, 1, 2}, 0, 1.0, 0},
        {{0, 1, 2}, 0, 1.5, 1},
        {{0, 1, 2}, 0, 2.0, 1},
        {{0, 1}, 0, 0.5, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(findKnotSpan(c.knots, c.t, c.degree), c.span)
            << show(c.knots) << "p = " << c.degree << ", t = " << c.t;
    }
}

// Every unusable input must give -1, which no valid span can equal. A binary search over unordered
// or NaN knots could otherwise fail to terminate, because its comparisons contradict each other.
TEST(FindKnotSpan, RejectsUnusableInputInsteadOfSearchingForever) {
    struct Case {
        const char* name;
        Knots knots;
        int degree;
        double t;
    };
    // These knots are valid for degree 3, so the cases that use them fail only because of their
    // parameter or degree. By contrast, three knots of degree 1 give h = 1 = p, a range with no
    // span in it.
    const Knots good = {0, 0, 0, 0, 0.5, 1, 1, 1, 1};
    const Case cases[] = {
        {"decreasing knots", {3, 2, 1}, 0, 2.0},
        {"decreasing knots, t at the end", {3, 2, 1}, 0, 1.0},
        {"decreasing cubic", {4, 3, 3, 3, 2, 1, 1, 1, 0}, 3, 2.5},
        {"one knot out of order", {0, 0, 0, 0, 0.7, 0.5, 1, 1, 1, 1}, 3, 0.6},
        {"NaN parameter", good, 3, nan},
        {"infinite parameter", good, 3, inf},
        {"negative infinite parameter", good, 3, -inf},
        {"NaN knot", {0, 0, 0, 0, nan, 1, 1, 1, 1}, 3, 0.5},
        {"infinite last knot", {0, 0, 0, 0, 0.5, 1, 1, 1, inf}, 3, 0.75},
        {"infinite first knot", {-inf, 0, 0, 0, 0.5, 1, 1, 1, 1}, 3, 0.5},
        {"negative degree", good, -1, 0.5},
        {"too few knots", {0, 0, 1}, 1, 0.5},
        {"no knots", {}, 0, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(findKnotSpan(c.knots, c.t, c.degree), -1) << c.name;
    }
}

// Knot vectors for the property checks: clamped, uniform, with interior
// multiplicities and with uneven spacing.
struct Family {
    Knots knots;
    int degree;
};

std::vector<Family> families() {
    return {
        {{0, 1}, 0},
        {{0, 0, 1, 1}, 1},
        {{0, 0, 0, 0.3, 0.3, 0.7, 1, 1, 1}, 2},
        {{0, 0, 0, 0, 0.5, 1, 1, 1, 1}, 3},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 3},
        {{-2, -2, -2, -2, -1.5, -1.5, -1.5, 0.2, 0.21, 3, 3, 3, 3}, 3},
        {{0, 0, 0, 0, 0, 0.1, 0.4, 0.4, 0.9, 1, 1, 1, 1, 1}, 4},
        {{0, 0, 0, 0, 0, 0, 1, 2, 3, 3, 3, 3, 3, 3}, 5},
    };
}

// Knot vectors that are ordered near a parameter but not throughout are not
// accepted, and wherever they are, every guess gives findKnotSpan's span: at
// each knot, a little either side of it (inside and outside the tolerance),
// between knots, outside the range and at non-finite parameters.
TEST(FindKnotSpanNear, GivesFindKnotSpansSpanForEveryGuess) {
    struct Rejected {
        const char* name;
        Knots knots;
        int degree;
    };
    const Rejected rejected[] = {
        {"one knot out of order", {0, 0, 0, 0, 0.7, 0.5, 1, 1, 1, 1}, 3},
        {"out of order far from the range", {0, 2, 1, 3, 4, 5, 6, 7}, 1},
        {"NaN knot", {0, 0, 0, 0, nan, 1, 1, 1, 1}, 3},
        {"infinite last knot", {0, 0, 0, 0, 0.5, 1, 1, 1, inf}, 3},
        {"negative degree", {0, 0, 1, 1}, -1},
        {"too few knots", {0, 0, 1}, 1},
        {"no knots", {}, 0},
    };
    for (const Rejected& r : rejected) {
        EXPECT_FALSE(isOrderedKnotVector(r.knots, r.degree)) << r.name;
    }
    std::vector<Family> all = families();
    // These two vectors have a span shorter than the tolerance, 1e-10 and 5e-10 long, so one
    // parameter can lie within 1e-9 of two different knots at once. A local search that looks at
    // just one neighbour could then disagree with the full search.
    all.push_back({{0, 0, 0, 1e-10, 1, 1, 1}, 2});
    all.push_back({{0, 0, 0, 0.5, 0.5 + 5e-10, 1, 1, 1}, 2});
    for (const Family& f : all) {
        ASSERT_TRUE(isOrderedKnotVector(f.knots, f.degree)) << show(f.knots);
        std::vector<double> ts = {nan, inf, -inf, f.knots.front() - 1.0, f.knots.back() + 1.0};
        for (std::size_t i = 0; i < f.knots.size(); ++i) {
            const double k = f.knots[i];
            // An offset of exactly 1e-9 sits on the edge of the tolerance, where rounding of k +
            // offset decides the side. The expected span is therefore taken from findKnotSpan and
            // not written out by hand.
            for (double offset : {0.0, 5e-10, -5e-10, 1e-9, -1e-9, 2e-9, -2e-9})
                ts.push_back(k + offset);
            if (i + 1 < f.knots.size()) {
                // Adds the points at a quarter, a half and three quarters of the span: 0.075, 0.15
                // and 0.225 between 0 and 0.3. Between equal knots all three fall back on the knot
                // itself.
                for (int m = 1; m < 4; ++m)
                    ts.push_back(k + m * (f.knots[i + 1] - k) / 4);
            }
        }
        const int m = static_cast<int>(f.knots.size());
        for (double t : ts) {
            const int expected = findKnotSpan(f.knots, t, f.degree);
            // The guesses run past both ends on purpose: -1 is what a failed search returns and
            // may be passed back in as the next guess, and m is one past the last knot.
            for (int guess = -1; guess <= m; ++guess) {
                ASSERT_EQ(findKnotSpanNear(f.knots, t, f.degree, guess), expected)
                    << show(f.knots) << "t = " << t << ", guess " << guess;
            }
        }
    }
}

TEST(FindKnotSpan, SpanBracketsEveryParameterInTheRange) {
    // A fixed seed repeats the same parameters on each run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 engine(20240611u);
    for (const Family& f : families()) {
        const int m = static_cast<int>(f.knots.size());
        // Index of the knot that ends the range. For {0, 0, 0, 0, 0.5, 1, 1, 1, 1} and degree 3, m
        // = 9 and h = 5, so parameters are drawn from U[3] = 0 up to, but not including, U[5] = 1.
        const int h = m - f.degree - 1;
        std::uniform_real_distribution<double> parameter(f.knots[f.degree], f.knots[h]);
        for (int i = 0; i < 500; ++i) {
            const double t = parameter(engine);
            const int s = findKnotSpan(f.knots, t, f.degree);
            // Both bounds are fatal assertions because the checks after them read knots[s] and
            // knots[s + 1], which a wrong span would put out of bounds.
            ASSERT_GE(s, f.degree) << show(f.knots) << t;
            ASSERT_LT(s, h) << show(f.knots) << t;
            EXPECT_LT(f.knots[s], f.knots[s + 1]) << "a span of zero length";
            EXPECT_LE(f.knots[s], t + 1e-9);
            // The slack is needed: 0.5 + 5e-10 belongs to the span that ends at 0.5, so t may
            // exceed the upper knot by up to the tolerance.
            EXPECT_LE(t, f.knots[s + 1] + 1e-9);
        }
    }
}

// ---- basis functions --------------------------------------------------------

// Cox-de Boor by the definition, 0/0 taken as 0; N_{i,0} is 1 on [U[i], U[i+1]).
double referenceBasis(const Knots& U, int i, int p, double t) {
    if (p == 0) {
        // The half-open interval makes one span own each interior knot, but leaves every function
        // 0 at the very end of the range. This reference is therefore compared at random
        // parameters and not at the knots themselves.
        return U[i] <= t && t < U[i + 1] ? 1.0 : 0.0;
    }
    double value = 0.0;
    // Skipping a zero denominator is what takes 0/0 as 0. For U = {0, 0, 1, 1}, p = 1 and t =
    // 0.25, function 0 keeps just its second term, 0.75, and function 1 just its first, 0.25,
    // which sum to 1.
    if (U[i + p] > U[i]) {
        value += (t - U[i]) / (U[i + p] - U[i]) * referenceBasis(U, i, p - 1, t);
    }
    if (U[i + p + 1] > U[i + 1]) {
        value +=
            (U[i + p + 1] - t) / (U[i + p + 1] - U[i + 1]) * referenceBasis(U, i + 1, p - 1, t);
    }
    return value;
}

// k-th derivative of N_{i,p} by the derivative recurrence.
double referenceDerivative(const Knots& U, int i, int p, int k, double t) {
    // This test must come before the one for degree 0, since the recursion can reach k = 0 and p =
    // 0 together and then needs the function value, not 0.
    if (k == 0) {
        return referenceBasis(U, i, p, t);
    }
    // Each level lowers p and k by one, so an order above the degree ends here with k still
    // positive and the whole derivative is 0.
    if (p == 0) {
        return 0.0;
    }
    double value = 0.0;
    if (U[i + p] > U[i]) {
        value += referenceDerivative(U, i, p - 1, k - 1, t) / (U[i + p] - U[i]);
    }
    if (U[i + p + 1] > U[i + 1]) {
        value -= referenceDerivative(U, i + 1, p - 1, k - 1, t) / (U[i + p + 1] - U[i + 1]);
    }
    // For U = {0, 0, 1, 1}, p = 1 and k = 1, functions 0 and 1 give -1 and 1 inside the span,
    // which cancel as the slopes of a constant sum must.
    return p * value;
}

TEST(BasisFunctions, MatchTheDefinitionAndSumToOne) {
    std::mt19937 engine(7u);
    for (const Family& f : families()) {
        const int p = f.degree;
        const int h = static_cast<int>(f.knots.size()) - p - 1;
        std::uniform_real_distribution<double> parameter(f.knots[p], f.knots[h]);
        std::vector<double> N(p + 1);
        for (int i = 0; i < 200; ++i) {
            const double t = parameter(engine);
            const int s = findKnotSpan(f.knots, t, p);
            basisFunctions(N.data(), t, s, f.knots, p);
            double sum = 0.0;
            for (int j = 0; j <= p; ++j) {
                // Column j holds function s - p + j: with span 4 and degree 3, N[0] to N[3] are
                // functions 1 to 4. All others are 0 on that span.
                EXPECT_NEAR(N[j], referenceBasis(f.knots, s - p + j, p, t), 1e-12)
                    << show(f.knots) << "t = " << t << ", j = " << j;
                // The functions are non-negative in exact arithmetic; the small margin allows for
                // rounding.
                EXPECT_GE(N[j], -1e-15);
                sum += N[j];
            }
            EXPECT_NEAR(sum, 1.0, 1e-12);
        }
    }
}

TEST(BasisFunctions, KnotsOfEveryMultiplicityGiveFiniteValuesSummingToOne) {
    // Evaluated exactly on each knot, where coincident knots make the
    // recurrence's denominators vanish.
    for (const Family& f : families()) {
        const int p = f.degree;
        const int h = static_cast<int>(f.knots.size()) - p - 1;
        std::vector<double> N(p + 1);
        // Three rows of p + 1 values, for the orders 0, 1 and 2. For degrees 0 and 1 some rows lie
        // above the degree and must still be finite.
        std::vector<double> ders(3 * (p + 1));
        // Includes h, so the right end of the range is evaluated too, where findKnotSpan must
        // choose the last span that has length.
        for (int k = p; k <= h; ++k) {
            const double t = f.knots[k];
            const int s = findKnotSpan(f.knots, t, p);
            basisFunctions(N.data(), t, s, f.knots, p);
            basisFunctionDerivatives(ders.data(), t, s, 2, f.knots, p);
            double sum = 0.0;
            for (int j = 0; j <= p; ++j) {
                ASSERT_TRUE(std::isfinite(N[j])) << show(f.knots) << "t = " << t;
                EXPECT_NEAR(ders[j], N[j], 1e-12);
                sum += N[j];
            }
            for (double v : ders) {
                ASSERT_TRUE(std::isfinite(v)) << show(f.knots) << "t = " << t;
            }
            EXPECT_NEAR(sum, 1.0, 1e-12) << show(f.knots) << "t = " << t;
        }
    }
}

// Knot 1 starts the span holding 1.5. With degree 0 there is no recurrence to round, so the
// comparison is exact, and the output is a single double.
TEST(BasisFunctions, DegreeZeroIsOne) {
    const Knots U = {0, 1, 2, 3};
    double N = 0.0;
    basisFunctions(&N, 1.5, 1, U, 0);
    EXPECT_EQ(N, 1.0);
}

TEST(BasisFunctions, InvalidSpansGiveZeros) {
    const Knots U = {0, 0, 0, 0, 0.5, 1, 1, 1, 1};
    // The range of these knots is covered by spans 3 and 4, so the list leaves it on both sides.
    // The -1 matters most: a failed findKnotSpan result can be passed straight on and yields
    // zeros.
    const int spans[] = {-1, 2, 6, 100};
    for (int s : spans) {
        // Filling with 9.0 first shows that the zeros are written by the call and were not left
        // over from the buffer.
        std::vector<double> N(4, 9.0);
        basisFunctions(N.data(), 0.5, s, U, 3);
        EXPECT_EQ(N, std::vector<double>(4, 0.0)) << "span " << s;
        std::vector<double> ders(8, 9.0);
        basisFunctionDerivatives(ders.data(), 0.5, s, 1, U, 3);
        EXPECT_EQ(ders, std::vector<double>(8, 0.0)) << "span " << s;
    }
}

TEST(BasisFunctionDerivatives, MatchTheDerivativeRecurrence) {
    std::mt19937 engine(99u);
    for (const Family& f : families()) {
        const int p = f.degree;
        const int h = static_cast<int>(f.knots.size()) - p - 1;
        const int order = p + 1; // one row above the degree, which must be 0
        std::uniform_real_distribution<double> parameter(f.knots[p], f.knots[h]);
        std::vector<double> ders((order + 1) * (p + 1));
        std::vector<double> N(p + 1);
        for (int i = 0; i < 100; ++i) {
            const double t = parameter(engine);
            const int s = findKnotSpan(f.knots, t, p);
            basisFunctionDerivatives(ders.data(), t, s, order, f.knots, p);
            basisFunctions(N.data(), t, s, f.knots, p);
            for (int k = 0; k <= order; ++k) {
                double sum = 0.0;
                double largest = 0.0;
                for (int j = 0; j <= p; ++j) {
                    // Rows are orders and columns are functions: for p = 3, order 2 of column 1 is
                    // at 2 * 4 + 1 = 9.
                    const double got = ders[k * (p + 1) + j];
                    // The largest magnitude in the row scales the tolerance of the sum below,
                    // because big terms of opposite sign leave a rounding error in proportion to
                    // their size.
                    largest = std::max(largest, std::fabs(got));
                    const double expected = referenceDerivative(f.knots, s - p + j, p, k, t);
                    // The tolerance is relative for large values and absolute near 0. Derivatives
                    // grow with narrow spans: the gap from 0.2 to 0.21 divides by 0.01.
                    EXPECT_NEAR(got, expected, 1e-9 * (1 + std::fabs(expected)))
                        << show(f.knots) << "t = " << t << ", k = " << k << ", j = " << j;
                    sum += got;
                }
                // Derivatives of the partition of unity vanish.
                EXPECT_NEAR(sum, k == 0 ? 1.0 : 0.0, 1e-12 * (1 + largest)) << "k = " << k;
            }
            for (int j = 0; j <= p; ++j) {
                EXPECT_NEAR(ders[j], N[j], 1e-14);
            }
        }
    }
}

// ---- binomialCoefficient ----------------------------------------------------

TEST(BinomialCoefficient, ExactValuesWithinSixtyFourBits) {
    struct Case {
        int n, k;
        std::int64_t value;
    };
    // Two different results mark special input: -1 for a value too large for 64 bits, and 0 for k
    // outside 0 to n or a negative n. For 100 choose 97, stepping k upwards without using the
    // symmetry with k = 3 would pass 100 choose 50, near 1e29.
    const Case cases[] = {
        {10, 5, 252},
        {12, 5, 792},
        {13, 0, 1},
        {13, 13, 1},
        {0, 0, 1},
        {1, 1, 1},
        {2, 1, 2},
        {20, 10, 184756},
        {34, 17, 2333606220},          // beyond 32 bits
        {66, 33, 7219428434016265740}, // the largest central value in 64 bits
        {100, 3, 161700},
        {100, 97, 161700},
        {67, 33, -1}, // beyond 64 bits: flagged, not wrapped
        {200, 100, -1},
        {5, 6, 0},
        {5, -1, 0},
        {-1, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(binomialCoefficient(c.n, c.k), c.value) << c.n << " choose " << c.k;
    }
}

TEST(BinomialCoefficient, FollowsPascalsRuleUpToSixtySix) {
    // Row 66 is the last whose entries all fit in 64 bits. The two terms add up to the entry
    // itself, so their sum cannot overflow here, whereas in row 67 it would.
    for (int n = 1; n <= 66; ++n) {
        for (int k = 1; k < n; ++k) {
            ASSERT_EQ(binomialCoefficient(n, k),
                      binomialCoefficient(n - 1, k - 1) + binomialCoefficient(n - 1, k))
                << n << " choose " << k;
        }
    }
}

// ---- Qx4DPoint and Qx2DVector -----------------------------------------------

TEST(Qx4DPoint, BoxAndCartesianPointOfAWeightedPoint) {
    // The box values come from the stored coordinates, undivided by the weight, while to3DPoint
    // divides by it: (2, 4, 6) with weight 2 becomes (1, 2, 3).
    const Qx4DPoint p(2, 4, 6, 2);
    double bx, by, bz, sx, sy, sz;
    p.getBoundingBox(bx, by, bz, sx, sy, sz);
    EXPECT_EQ(bx, 2);
    EXPECT_EQ(by, 4);
    EXPECT_EQ(bz, 6);
    EXPECT_EQ(sx, 2);
    EXPECT_EQ(sy, 4);
    EXPECT_EQ(sz, 6);
    const Qx3DPoint c = p.to3DPoint();
    EXPECT_EQ(c.x, 1);
    EXPECT_EQ(c.y, 2);
    EXPECT_EQ(c.z, 3);
    // The weight of a default point is 0, not 1.
    const Qx4DPoint origin;
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.w, 0);
}

TEST(Qx4DPoint, TransformMapsTheStoredXyzAsAPointAndKeepsW) {
    // Rotation by 90 degrees about Z, then translation (1, 2, 3); the last row
    // is not that of an affine map, and must not matter.
    const double values[16] = {0, -1, 0, 1, 1, 0, 0, 2, 0, 0, 1, 3, 0.5, 0.5, 0.5, 7};
    const Qx3DTMatrix m(values);
    Qx4DPoint p(4, 5, 6, 2);
    // Calling through the base class reference checks the transform that code holding just a
    // figure reaches. Treating the weight as a homogeneous coordinate would double the translation
    // and give x = -5 + 2, so the expected -5 + 1 tells the two apart.
    Qx3DFigure& shape = p;
    EXPECT_TRUE(shape.transform(m));
    EXPECT_EQ(p.x, -5 + 1);
    EXPECT_EQ(p.y, 4 + 2);
    EXPECT_EQ(p.z, 6 + 3);
    EXPECT_EQ(p.w, 2);
}

TEST(Qx4DPoint, ArithmeticActsOnAllFourComponents) {
    const Qx4DPoint a(1, 2, 3, 4);
    const Qx4DPoint b(0.5, -1, 2, 0.25);
    struct Case {
        const char* name;
        Qx4DPoint got;
        Qx4DPoint expected;
    };
    // Works on a copy, so the other cases still see the original a. The sum (1.5, 1, 5, 4.25) is
    // then doubled.
    Qx4DPoint accumulated = a;
    accumulated += b;
    accumulated *= 2.0;
    const Case cases[] = {
        {"a + b", a + b, {1.5, 1, 5, 4.25}},
        {"a - b", a - b, {0.5, 3, 1, 3.75}},
        {"a * 2", a * 2.0, {2, 4, 6, 8}},
        {"2 * a", 2.0 * a, {2, 4, 6, 8}},
        {"(a += b) *= 2", accumulated, {3, 2, 10, 8.5}},
    };
    // Components are compared one by one because the == of the points accepts small differences.
    // The inputs are exact in binary, so exact equality holds.
    for (const Case& c : cases) {
        EXPECT_EQ(c.got.x, c.expected.x) << c.name;
        EXPECT_EQ(c.got.y, c.expected.y) << c.name;
        EXPECT_EQ(c.got.z, c.expected.z) << c.name;
        EXPECT_EQ(c.got.w, c.expected.w) << c.name;
    }
}

TEST(Qx4DPoint, EqualityIsStrictlyWithinTheToleranceOnEveryComponent) {
    const Qx4DPoint a(1, 2, 3, 1);
    // The factors 0.99 and 1.01 keep clear of the boundary, where rounding of 1 +
    // geometricTolerance would decide the result. Four offsets of 0.99 tolerances at once still
    // compare equal, so the limit applies to each component and not to the distance, which is
    // about 1.98 tolerances.
    const double below = geometricTolerance * 0.99;
    const double above = geometricTolerance * 1.01;
    EXPECT_TRUE(a == Qx4DPoint(1 + below, 2 - below, 3 + below, 1 - below));
    EXPECT_FALSE(a == Qx4DPoint(1 + above, 2, 3, 1));
    EXPECT_FALSE(a == Qx4DPoint(1, 2, 3, 1 + above)) << "the weight counts too";
}

// A vector of length about 4.2e-5 already counts as too short and becomes zero, and the zero
// vector stays zero instead of giving 0/0. Longer ones are divided by their length, as (3, 4) by
// 5.
TEST(Qx2DVector, NormalizedZeroesShortVectors) {
    struct Case {
        Qx2DVector v;
        Qx2DVector expected;
    };
    const Case cases[] = {
        {{3e-5, 3e-5}, {0, 0}},
        {{3, 4}, {0.6, 0.8}},
        {{0, -2}, {0, -1}},
        {{0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        const Qx2DVector n = c.v.normalized();
        EXPECT_NEAR(n.x, c.expected.x, 1e-15);
        EXPECT_NEAR(n.y, c.expected.y, 1e-15);
    }
}

} // namespace
