#pragma once
// The numeric core of B-spline evaluation: knot span search, the non-zero
// basis functions and their derivatives, and binomial coefficients.
//
// Knot vector U (m knots, non-decreasing), degree p: the parameter range is
// [U[p], U[m - p - 1]]. For span s and basis index j (0 <= j <= p) the
// control point used is (s - p + j) mod n, n being the control-point count.
// Coincident knots never divide by zero: every denominator below 1e-9 gives a
// zero coefficient instead. Nothing is cached; all routines are thread-safe.

#include <cstdint>
#include <span>

// The knot tolerance above: denominators and knot distances below it count as zero.
inline constexpr double kBSplineKnotEpsilon = 1e-9;

// The span index s of t: U[s] <= t <= U[s + 1] with s in p ... m - p - 1.
// A parameter within 1e-9 of an interior knot belongs to the span that ends
// there (derivatives are the left-hand ones); at the start of the range the
// first span of non-zero length is taken, at its end the last one. Before the
// range the result is p; beyond it m - p - 1 (one past the last span).
// Returns -1, and never loops without end, when t is not finite, p is
// negative, U has fewer than 2p + 2 knots, the range ends U[p], U[m - p - 1]
// are not finite or out of order, or the knots that the search and the span's
// basis functions use (U[s - p ... s + p + 1]) are not finite and
// non-decreasing. Order is checked only there, to keep the search logarithmic.
int findKnotSpan(std::span<const double> knots, double t, int degree);

// Whether findKnotSpanNear may search `knots` for `degree`: every knot finite,
// the whole vector non-decreasing, and findKnotSpan's size checks met.
bool isOrderedKnotVector(std::span<const double> knots, int degree);

// findKnotSpan(knots, t, degree) for knots that isOrderedKnotVector accepts,
// answered without a search when t lies inside span `guess` (strictly after
// its start by more than the knot tolerance, before its end) and away from
// the range's ends by more than the tolerance: with ordered knots the search
// ends there too.
inline int findKnotSpanNear(std::span<const double> knots, double t, int degree, int guess) {
    const int h = static_cast<int>(knots.size()) - degree - 1;
    if (guess >= degree && guess < h) {
        const double start = knots[static_cast<std::size_t>(guess)];
        const double low = knots[static_cast<std::size_t>(degree)];
        const double high = knots[static_cast<std::size_t>(h)];
        if (start < t && t < knots[static_cast<std::size_t>(guess) + 1] &&
            !(t - start < kBSplineKnotEpsilon) && !(high - t < kBSplineKnotEpsilon) &&
            !(t - low < kBSplineKnotEpsilon)) {
            return guess;
        }
    }
    return findKnotSpan(knots, t, degree);
}

// N[0 ... p] = the p + 1 basis functions that are non-zero on span s at t.
// N is all zeros when s does not index a span of U (s < p or s + p >= m).
void basisFunctions(double* N, double t, int span, std::span<const double> knots, int degree);

// ders[k * (p + 1) + j] = the k-th derivative of the j-th non-zero basis
// function on span s at t, for k = 0 ... order and j = 0 ... p. Rows of an
// order above p are zero. All zeros when s does not index a span of U.
void basisFunctionDerivatives(double* ders, double t, int span, int order,
                              std::span<const double> knots, int degree);

// C(n, k) exactly in 64 bits: 0 when k lies outside 0 ... n, and -1 when the
// value exceeds the 64-bit range (only possible for n > 66).
std::int64_t binomialCoefficient(int n, int k);

// True when every C(n, k), k = 0 ... n, fits in 64 bits (n = 0 ... 66).
// Callers that need a whole row of coefficients check this first.
bool binomialRowFits(int n);
