#pragma once
// Rules shared by the kernel's curves and surfaces: knot counts, periodic
// control-point indexing, knot multiplicity and the rational derivative rule.

#include <cstddef>
#include <span>

// Open: exactly n + p + 1 knots; closed (periodic): at least n + p + 1.
inline bool knotCountFits(std::size_t knotCount, std::size_t pointCount, int degree, bool closed) {
    if (degree < 0) {
        return false;
    }
    const std::size_t needed = pointCount + static_cast<std::size_t>(degree) + 1;
    return closed ? knotCount >= needed : knotCount == needed;
}

// The constructors' stricter rule: a positive degree, fitting knot counts and,
// for an open curve, more control points than the degree.
inline bool curveDataAccepted(std::size_t knotCount, std::size_t pointCount, int degree,
                              bool closed) {
    return degree > 0 && knotCountFits(knotCount, pointCount, degree, closed) &&
           (closed || pointCount > static_cast<std::size_t>(degree));
}

// Control point of basis index j on span s: (s - p + j) mod n. An index
// already in range, the usual case, skips the division.
inline std::size_t wrappedIndex(int span, int degree, int j, std::size_t count) {
    const std::size_t index = static_cast<std::size_t>(span - degree + j);
    return index < count ? index : index % count;
}

// Number of knots equal to t within geometricTolerance, as the curve tools
// count it: at the start of a clamped range knot 0 is not counted, and at the
// end of the range the count stops at index m - p (a clamped cubic reports 3
// at its start and 1 at its end). 0 when t is no knot or the span is unknown.
int knotMultiplicity(std::span<const double> knots, int degree, double t);

// Cartesian derivatives C[0 .. order] of a rational curve from its
// homogeneous derivatives: A (dims values per order, weighted coordinates)
// and w (weights). C_k = (A_k - sum_j C(k, j) w_j C_{k-j}) / w_0. False, C
// untouched, when an order above 66 needs binomials beyond 64 bits.
[[nodiscard]] bool rationalCurveDerivatives(const double* A, const double* w, int order, int dims, double* C);
