/*
 * Counts how often a parameter occurs among the knots around its span, and turns homogeneous curve
 * derivatives into Cartesian ones.
 */
#include "nurbs/QxKnotRules.h"

#include "geometry/QxBSplineBasis.h"
#include "geometry/QxGeometryConstants.h"

#include <cmath>

int knotMultiplicity(std::span<const double> knots, int degree, double t) {
    const int s = findKnotSpan(knots, t, degree);
    // The lookup below reads knots[s - 1], so span 0 is refused together with a negative result.
    if (s < 1) {
        return 0;
    }
    const int m = static_cast<int>(knots.size());
    const double tol = geometricTolerance;
    if (std::fabs(t - knots[s - 1]) < tol) {
        int i = s;
        while (i > 0 && std::fabs(knots[i] - t) < tol) {
            --i;
        }
        return s - i;
    }
    // The index test comes first so that knots[s + 1] is read only when it exists.
    if (s + 1 >= m || std::fabs(t - knots[s + 1]) > tol) {
        return 0;
    }
    int i = s + 2;
    while (i < m - degree && std::fabs(knots[i] - t) < tol) {
        ++i;
    }
    return i - (s + 1);
}

bool rationalCurveDerivatives(const double* A, const double* w, int order, int dims, double* C) {
    if (!binomialRowFits(order)) {
        return false;
    }
    const double inverse = 1.0 / w[0];
    // Orders must rise, because each one uses the finished lower rows of C. With A = 4, 5 and w =
    // 2, 1, C_0 is 2 and C_1 is (5 - 1 * 2) / 2 = 1.5.
    for (int k = 0; k <= order; ++k) {
        for (int c = 0; c < dims; ++c) {
            double v = A[k * dims + c];
            for (int j = 1; j <= k; ++j) {
                v -= static_cast<double>(binomialCoefficient(k, j)) * w[j] * C[(k - j) * dims + c];
            }
            C[k * dims + c] = v * inverse;
        }
    }
    return true;
}
