#pragma once
// Pieces of the B-spline basis routines for four parameters side by side in
// 256-bit lanes (callers compile them for AVX alone, so nothing is fused and
// each lane rounds as the scalar routine does).
#if defined(__x86_64__) && defined(__GNUC__)
#include "geometry/QxBSplineBasis.h"

#include <immintrin.h>

// The basis routines' guarded quotient in each lane: 0 where |denominator| is
// below the knot tolerance, numerator / denominator elsewhere (NaN divides).
__attribute__((target("avx"))) inline __m256d bsplineGuardedQuotient(__m256d numerator,
                                                                     __m256d denominator) {
    const __m256d size = _mm256_andnot_pd(_mm256_set1_pd(-0.0), denominator);
    const __m256d small = _mm256_cmp_pd(size, _mm256_set1_pd(kBSplineKnotEpsilon), _CMP_LT_OQ);
    return _mm256_andnot_pd(small, _mm256_div_pd(numerator, denominator));
}

// basisFunctions at the four parameters `ts` of span s (valid, 0 <= p <=
// Limit) into n[0 ... p], one parameter a lane, in its operations' order.
template <int Limit>
__attribute__((target("avx"))) inline void bsplineBasisOfFour(__m256d ts, int s, int p,
                                                              const double* U, __m256d* n) {
    __m256d left[Limit + 1];
    __m256d right[Limit + 1];
    n[0] = _mm256_set1_pd(1.0);
    for (int j = 1; j <= p; ++j) {
        left[j] = _mm256_sub_pd(ts, _mm256_set1_pd(U[s + 1 - j]));
        right[j] = _mm256_sub_pd(_mm256_set1_pd(U[s + j]), ts);
        __m256d saved = _mm256_setzero_pd();
        for (int r = 0; r < j; ++r) {
            const __m256d temp =
                bsplineGuardedQuotient(n[r], _mm256_add_pd(right[r + 1], left[j - r]));
            n[r] = _mm256_add_pd(saved, _mm256_mul_pd(right[r + 1], temp));
            saved = _mm256_mul_pd(left[j - r], temp);
        }
        n[j] = saved;
    }
}
#endif
