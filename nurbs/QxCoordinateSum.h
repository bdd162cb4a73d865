#pragma once
// A running sum of weighted homogeneous points: x, y, z, w each start at 0 and
// take b * p in turn. With SSE2 two coordinates share a register; every lane
// multiplies and adds exactly as the scalar operations do, so the sums are
// the same to the bit either way.

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

class QxCoordinateSum {
public:
#if defined(__SSE2__)
    void add(double b, double x, double y, double z, double w) {
        const __m128d scale = _mm_set1_pd(b);
        xy_ = _mm_add_pd(xy_, _mm_mul_pd(scale, _mm_set_pd(y, x)));
        zw_ = _mm_add_pd(zw_, _mm_mul_pd(scale, _mm_set_pd(w, z)));
    }
    void store(double& x, double& y, double& z, double& w) const {
        _mm_store_sd(&x, xy_);
        _mm_store_sd(&y, _mm_unpackhi_pd(xy_, xy_));
        _mm_store_sd(&z, zw_);
        _mm_store_sd(&w, _mm_unpackhi_pd(zw_, zw_));
    }

private:
    __m128d xy_ = _mm_setzero_pd();
    __m128d zw_ = _mm_setzero_pd();
#else
    void add(double b, double x, double y, double z, double w) {
        x_ += b * x;
        y_ += b * y;
        z_ += b * z;
        w_ += b * w;
    }
    void store(double& x, double& y, double& z, double& w) const {
        x = x_;
        y = y_;
        z = z_;
        w = w_;
    }

private:
    double x_ = 0.0;
    double y_ = 0.0;
    double z_ = 0.0;
    double w_ = 0.0;
#endif
};
