#pragma once
// Float lane helpers shared by the triangle hierarchy's build (boxes rounded
// outward) and its rays (origins rounded to either side).

#include <climits>
#include <cstdint>

#include <emmintrin.h>
#include <xmmintrin.h>

namespace qx_micro_bvh {

// The next float below each finite lane (std::nextafter is a library call);
// without branches, since signs of ray coordinates are anyone's guess. Zero
// steps to the smallest negative float, as -0 does.
inline __m128 floatBelow4(__m128 f) {
    const __m128i zero = _mm_castps_si128(_mm_cmpeq_ps(f, _mm_setzero_ps()));
    const __m128i bits = _mm_or_si128(_mm_andnot_si128(zero, _mm_castps_si128(f)),
                                      _mm_and_si128(zero, _mm_set1_epi32(INT32_MIN)));
    // +1 on negative bit patterns, -1 on the others.
    const __m128i step = _mm_sub_epi32(_mm_and_si128(_mm_srai_epi32(bits, 31), _mm_set1_epi32(2)),
                                       _mm_set1_epi32(1));
    return _mm_castsi128_ps(_mm_add_epi32(bits, step));
}

// Lane b of a where mask, else of b.
inline __m128 select(__m128 mask, __m128 a, __m128 b) {
    return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}

} // namespace qx_micro_bvh
