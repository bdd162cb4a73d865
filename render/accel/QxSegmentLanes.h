#pragma once
// The segment lanes of the box hierarchy's shape packets (QxRayShape's
// segment kind): four capsules at once against a ray's line, in float.
// A lane is dropped only when the line passes every point of the segment
// farther than the lane's reach, or when the whole capsule lies behind the
// origin (or, where asked, beyond the bound) along the ray; the reach holds
// margins far above every rounding of the lane test, so no capsule the ray
// meets at a parameter in [0, bound] is dropped.
//
// The test works in the plane square to the ray, as curve intersectors in
// ray space do: the segment's ends projected there (each end's offset from
// the origin crossed with the unit direction), and the distance of the
// projected segment from the ray's point, its nearest point clamped to the
// segment. A segment of no length is its end's sphere.

#include "geometry/Qx3DPoint.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <xmmintrin.h>

namespace qx_segment_lanes {

// Points and directions beyond this size are left to the primitive (the
// lane test's squares stay within float).
inline constexpr double kReach = 1e18;

// The ray as the segment lanes test it: the origin and the unit direction
// rounded to float, the margin the origin's size adds to every reach, and
// the direction's length grown by far more than its rounding (a bound on
// the ray's parameter times it bounds the distance along the ray).
// usable is false for a ray the lanes cannot bound (a direction of no
// length or not finite, an origin out of reach): every lane is kept then.
struct Ray {
    __m128 origin[3], direction[3], margin;
    float length = 0.0f;
    bool usable = false;

    Ray() = default;
    Ray(const Qx3DPoint& o, const Qx3DPoint& d) {
        const double length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        const double size = std::fabs(o.x) + std::fabs(o.y) + std::fabs(o.z);
        usable = std::isfinite(length) && length > 1e-30 && std::isfinite(size) && size <= kReach;
        if (!usable)
            return;
        const double unit[3] = {d.x / length, d.y / length, d.z / length};
        const double at[3] = {o.x, o.y, o.z};
        for (int k = 0; k < 3; ++k) {
            origin[k] = _mm_set1_ps(static_cast<float>(at[k]));
            direction[k] = _mm_set1_ps(static_cast<float>(unit[k]));
        }
        margin = _mm_set1_ps(static_cast<float>(1e-5 * size + 1e-30));
        this->length = static_cast<float>(std::min(length * (1.0 + 1e-5), 1e30));
    }
};

// The reach a segment's lane holds: the radius grown by margins far above
// the rounding of its ends to float and of the lane test (and of the
// primitive's own test in double), before the ray's margin is added.
inline double laneReach(const Qx3DPoint& a, const Qx3DPoint& b, double radius) {
    return radius * (1.0 + 1e-5) +
           1e-5 * (std::fabs(a.x) + std::fabs(a.y) + std::fabs(a.z) + std::fabs(b.x) +
                   std::fabs(b.y) + std::fabs(b.z)) +
           1e-30;
}

// Whether a segment's ends and radius fit the lanes.
inline bool fits(const Qx3DPoint& a, const Qx3DPoint& b, double radius) {
    const auto in = [](const Qx3DPoint& p) {
        return std::fabs(p.x) <= kReach && std::fabs(p.y) <= kReach && std::fabs(p.z) <= kReach;
    };
    return in(a) && in(b) && radius >= 0.0 && radius <= kReach;
}

// The lanes (a bit each) whose capsules the ray may meet at a parameter of
// at least 0 (and, with range, at most bound): start[k] and along[k] hold
// axis k of each lane's first end and of its second end less the first,
// reach the lanes' reaches. With range and nearOut, the lanes' near ends
// along the ray go to nearOut when more than one lane is kept (stillWithin
// asks them again at a lower bound).
inline int keptLanes(const float (&start)[3][4], const float (&along)[3][4], __m128 reach,
                     const Ray& ray, float bound, bool range, float* nearOut = nullptr) {
    if (!ray.usable)
        return 15;
    const __m128* d = ray.direction;
    __m128 p[3], e[3];
    for (int k = 0; k < 3; ++k) {
        p[k] = _mm_sub_ps(_mm_load_ps(start[k]), ray.origin[k]);
        e[k] = _mm_load_ps(along[k]);
    }
    // u: the first end's offset across the ray; v: the segment across it.
    const __m128 ux = _mm_sub_ps(_mm_mul_ps(p[1], d[2]), _mm_mul_ps(p[2], d[1]));
    const __m128 uy = _mm_sub_ps(_mm_mul_ps(p[2], d[0]), _mm_mul_ps(p[0], d[2]));
    const __m128 uz = _mm_sub_ps(_mm_mul_ps(p[0], d[1]), _mm_mul_ps(p[1], d[0]));
    const __m128 vx = _mm_sub_ps(_mm_mul_ps(e[1], d[2]), _mm_mul_ps(e[2], d[1]));
    const __m128 vy = _mm_sub_ps(_mm_mul_ps(e[2], d[0]), _mm_mul_ps(e[0], d[2]));
    const __m128 vz = _mm_sub_ps(_mm_mul_ps(e[0], d[1]), _mm_mul_ps(e[1], d[0]));
    const __m128 uv = _mm_add_ps(_mm_add_ps(_mm_mul_ps(ux, vx), _mm_mul_ps(uy, vy)),
                                 _mm_mul_ps(uz, vz));
    const __m128 vv = _mm_add_ps(_mm_add_ps(_mm_mul_ps(vx, vx), _mm_mul_ps(vy, vy)),
                                 _mm_mul_ps(vz, vz));
    // The nearest point's share of the segment, clamped to [0, 1] (0 for a
    // segment of no length across the ray).
    const __m128 share =
        _mm_div_ps(_mm_min_ps(_mm_max_ps(_mm_sub_ps(_mm_setzero_ps(), uv), _mm_setzero_ps()), vv),
                   _mm_max_ps(vv, _mm_set1_ps(FLT_MIN)));
    const __m128 cx = _mm_add_ps(ux, _mm_mul_ps(share, vx));
    const __m128 cy = _mm_add_ps(uy, _mm_mul_ps(share, vy));
    const __m128 cz = _mm_add_ps(uz, _mm_mul_ps(share, vz));
    const __m128 distance =
        _mm_add_ps(_mm_add_ps(_mm_mul_ps(cx, cx), _mm_mul_ps(cy, cy)), _mm_mul_ps(cz, cz));
    const __m128 r = _mm_add_ps(reach, ray.margin);
    // Not above (a square too large for float, or not a number, keeps).
    int dropped = _mm_movemask_ps(_mm_cmpgt_ps(distance, _mm_mul_ps(r, r)));
    // Most packets a ray reaches lie off its line altogether.
    if (dropped == 15)
        return 0;
    // The ends' distances along the ray: the capsule spans them grown by the
    // reach.
    const __m128 alongFirst = _mm_add_ps(_mm_add_ps(_mm_mul_ps(p[0], d[0]), _mm_mul_ps(p[1], d[1])),
                                         _mm_mul_ps(p[2], d[2]));
    const __m128 alongSecond = _mm_add_ps(
        alongFirst,
        _mm_add_ps(_mm_add_ps(_mm_mul_ps(e[0], d[0]), _mm_mul_ps(e[1], d[1])), _mm_mul_ps(e[2], d[2])));
    const __m128 farEnd = _mm_add_ps(_mm_max_ps(alongFirst, alongSecond), r);
    dropped |= _mm_movemask_ps(_mm_cmplt_ps(farEnd, _mm_setzero_ps()));
    if (range) {
        const __m128 nearEnd = _mm_sub_ps(_mm_min_ps(alongFirst, alongSecond), r);
        const __m128 reachable = _mm_set1_ps(bound * ray.length);
        dropped |= _mm_movemask_ps(_mm_cmpgt_ps(nearEnd, reachable));
        const int kept = 15 & ~dropped;
        if (nearOut != nullptr && (kept & (kept - 1)) != 0)
            _mm_storeu_ps(nearOut, nearEnd);
        return kept;
    }
    return 15 & ~dropped;
}

// Whether a lane keptLanes kept with range (its near end near, as it gave
// it) still passes the range check at bound: the same test, so that a lane
// it fails holds no point the ray meets at a parameter of at most bound.
inline bool stillWithin(float near, const Ray& ray, float bound) {
    return !(near > bound * ray.length);
}

} // namespace qx_segment_lanes
