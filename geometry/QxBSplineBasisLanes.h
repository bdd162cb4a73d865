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
#endif
