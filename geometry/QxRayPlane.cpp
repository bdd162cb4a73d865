/*
 * Puts origin + t * direction into the plane equation and solves for t, in long double until the
 * result is narrowed for the caller.
 */
#include "geometry/QxRayPlane.h"

bool intersectRayPlane(double a, double b, double c, const Qx3DPoint& direction,
                       const Qx3DPoint& origin, double d, double& t) {
    constexpr long double threshold = static_cast<long double>(5e-7);
    const long double denominator = static_cast<long double>(a) * direction.x +
                                    static_cast<long double>(b) * direction.y +
                                    static_cast<long double>(c) * direction.z;
    // A negated range test, so that a NaN denominator misses too.
    if (!(denominator <= -threshold || denominator >= threshold)) {
        return false;
    }
    const long double numerator = static_cast<long double>(a) * origin.x +
                                  static_cast<long double>(b) * origin.y +
                                  static_cast<long double>(c) * origin.z + d;
    // For the plane z = 5 (c = 1, d = -5), origin z = 2 and direction z = 2, this gives -(2 - 5) /
    // 2 = 1.5.
    const long double distance = -numerator / denominator;
    t = static_cast<double>(distance);
    // Judged before narrowing: a tiny negative distance that becomes -0.0 in t is still a miss.
    return distance >= 0.0L;
}
