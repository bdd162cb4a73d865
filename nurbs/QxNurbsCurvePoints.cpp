// Curve points at many parameters (getPositions3D): each parameter's span is
// found as getPosition finds it; runs of two to four parameters in one span
// are then evaluated side by side, one a lane, where the processor has
// 256-bit lanes.
// Each lane takes basisFunctions' and getPosition's operations in their order
// and rounds as they do (only AVX is enabled, so nothing is fused), so the
// points are the same to the bit.
#include "nurbs/QxNurbsCurve.h"

#include "geometry/QxBSplineBasis.h"
#include "geometry/QxBSplineBasisLanes.h"
#include "geometry/QxCpuFeatures.h"
#include "geometry/QxGeometryConstants.h"
#include "nurbs/QxKnotRules.h"
#include "nurbs/QxScratchBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KM_CURVE_POINTS_AVX 1
#endif

namespace {

#if defined(KM_CURVE_POINTS_AVX)
// Degrees evaluated in lanes; higher ones one parameter at a time.
constexpr int kLaneDegreeLimit = 15;

// getPosition's sums at the four parameters t[0 ... 3], all in span s (valid
// for degree p <= kLaneDegreeLimit): lane i of sums[c] is coordinate c (x, y,
// z, w) of parameter i's sum. points[j] is the span's control point j.
__attribute__((target("avx"))) void sumsOfFour(const double* t, int s, int p, const double* U,
                                               const Qx4DPoint* const* points, double (&sums)[4][4]) {
    __m256d n[kLaneDegreeLimit + 1];
    bsplineBasisOfFour<kLaneDegreeLimit>(_mm256_loadu_pd(t), s, p, U, n);
    __m256d x = _mm256_setzero_pd();
    __m256d y = _mm256_setzero_pd();
    __m256d z = _mm256_setzero_pd();
    __m256d w = _mm256_setzero_pd();
    for (int j = 0; j <= p; ++j) {
        const Qx4DPoint& q = *points[j];
        x = _mm256_add_pd(x, _mm256_mul_pd(n[j], _mm256_set1_pd(q.x)));
        y = _mm256_add_pd(y, _mm256_mul_pd(n[j], _mm256_set1_pd(q.y)));
        z = _mm256_add_pd(z, _mm256_mul_pd(n[j], _mm256_set1_pd(q.z)));
        w = _mm256_add_pd(w, _mm256_mul_pd(n[j], _mm256_set1_pd(q.w)));
    }
    _mm256_storeu_pd(sums[0], x);
    _mm256_storeu_pd(sums[1], y);
    _mm256_storeu_pd(sums[2], z);
    _mm256_storeu_pd(sums[3], w);
}
#endif

// getPosition3D's last step from a homogeneous sum, into out[0 ... 2].
bool cartesianOf(double x, double y, double z, double w, double* out) {
    if (std::fabs(w) < geometricTolerance) {
        return false;
    }
    // Qx4DPoint::to3DPoint.
    out[0] = x / w;
    out[1] = y / w;
    out[2] = z / w;
    return true;
}

} // namespace

void QxNurbsCurve::getPositions3D(const double* ts, int count, double* xyz,
                                  bool* found) const {
    if (count <= 0) {
        return;
    }
    if (!isEvaluable()) {
        std::fill_n(found, count, false);
        return;
    }
    const auto total = static_cast<std::size_t>(count);
    QxScratchBuffer<int, 64> spans(total);
    for (std::size_t i = 0; i < total; ++i) {
        spans[i] = findKnotSpan(knots_, ts[i], degree_);
    }
    getPositions3D(ts, spans.data(), count, xyz, found);
}

void QxNurbsCurve::getPositions3D(const double* ts, const int* spans, int count, double* xyz,
                                  bool* found) const {
    if (count <= 0) {
        return;
    }
    if (!isEvaluable()) {
        std::fill_n(found, count, false);
        return;
    }
    const auto total = static_cast<std::size_t>(count);
#if defined(KM_CURVE_POINTS_AVX)
    const std::size_t n = points_.size();
    const bool lanes = degree_ <= kLaneDegreeLimit && qx_cpu::hasAvx();
    const Qx4DPoint* row[kLaneDegreeLimit + 1];
    int rowSpan = -1;
#endif
    for (std::size_t i = 0; i < total;) {
        const int s = spans[i];
#if defined(KM_CURVE_POINTS_AVX)
        // Two to four parameters sharing a span whose basis rows lie inside
        // the knots (as every span findKnotSpan gives does); a short run fills
        // the spare lanes with its last parameter, whose results are dropped.
        std::size_t run = 1;
        while (run < 4 && i + run < total && spans[i + run] == s) {
            ++run;
        }
        if (lanes && run > 1 && s >= degree_ &&
            static_cast<std::size_t>(s) + static_cast<std::size_t>(degree_) < knots_.size()) {
            if (s != rowSpan) {
                for (int j = 0; j <= degree_; ++j) {
                    row[j] = &points_[wrappedIndex(s, degree_, j, n)];
                }
                rowSpan = s;
            }
            double four[4];
            for (std::size_t k = 0; k < 4; ++k) {
                four[k] = ts[i + std::min(k, run - 1)];
            }
            double sums[4][4];
            sumsOfFour(four, s, degree_, knots_.data(), row, sums);
            for (std::size_t k = 0; k < run; ++k) {
                found[i + k] =
                    cartesianOf(sums[0][k], sums[1][k], sums[2][k], sums[3][k], xyz + 3 * (i + k));
            }
            i += run;
            continue;
        }
#endif
        if (s < 0) {
            found[i] = false;
        } else {
            const Qx4DPoint sum = positionInSpan(ts[i], s);
            found[i] = cartesianOf(sum.x, sum.y, sum.z, sum.w, xyz + 3 * i);
        }
        ++i;
    }
}
