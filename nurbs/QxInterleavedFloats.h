#pragma once
// Planes of doubles stored as interleaved floats: sample i of x, y and z to
// out[3 i], out[3 i + 1] and out[3 i + 2], each rounded as static_cast<float>
// rounds it.

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

inline void storeInterleavedFloats(float* out, const double* x, const double* y, const double* z,
                                   std::size_t count) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const auto four = [](const double* p) {
        return _mm_movelh_ps(_mm_cvtpd_ps(_mm_loadu_pd(p)), _mm_cvtpd_ps(_mm_loadu_pd(p + 2)));
    };
    for (; i + 4 <= count; i += 4) {
        const __m128 fx = four(x + i);
        const __m128 fy = four(y + i);
        const __m128 fz = four(z + i);
        // x0 y0 z0 x1 | y1 z1 x2 y2 | z2 x3 y3 z3
        const __m128 zx01 = _mm_shuffle_ps(fz, fx, _MM_SHUFFLE(1, 1, 0, 0));
        const __m128 first = _mm_shuffle_ps(_mm_unpacklo_ps(fx, fy), zx01, _MM_SHUFFLE(2, 0, 1, 0));
        const __m128 yz1 = _mm_shuffle_ps(fy, fz, _MM_SHUFFLE(1, 1, 1, 1));
        const __m128 xy2 = _mm_shuffle_ps(fx, fy, _MM_SHUFFLE(2, 2, 2, 2));
        const __m128 second = _mm_shuffle_ps(yz1, xy2, _MM_SHUFFLE(2, 0, 2, 0));
        const __m128 zx23 = _mm_shuffle_ps(fz, fx, _MM_SHUFFLE(3, 3, 2, 2));
        const __m128 yz3 = _mm_shuffle_ps(fy, fz, _MM_SHUFFLE(3, 3, 3, 3));
        const __m128 third = _mm_shuffle_ps(zx23, yz3, _MM_SHUFFLE(2, 0, 2, 0));
        float* to = out + 3 * i;
        _mm_storeu_ps(to, first);
        _mm_storeu_ps(to + 4, second);
        _mm_storeu_ps(to + 8, third);
    }
#endif
    for (; i < count; ++i) {
        out[3 * i] = static_cast<float>(x[i]);
        out[3 * i + 1] = static_cast<float>(y[i]);
        out[3 * i + 2] = static_cast<float>(z[i]);
    }
}
