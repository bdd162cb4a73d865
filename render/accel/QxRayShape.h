#pragma once
// The simple shape a primitive's hits lie on, which the box hierarchy's
// leaves test in vector lanes before the primitive is asked
// (QxPrimitiveBoxHierarchy): a lane is dropped only when the ray surely
// misses the shape, so a primitive that states one must never hit off it.
// - triangle: every hit of the primitive's view and shadow tests lies in
//   the triangle of the corners grown by at most 5e-5 of its barycentric
//   range (the tolerance the triangle hierarchy's filter allows).
// - sphere: every hit lies on the sphere around the centre with the radius.
// - segment: every hit lies within the radius of the segment from points[0]
//   to points[1] (a capsule; round tubes, capped cylinders).
// none: no such promise; the primitive is asked whenever the ray meets its
// box.

#include "geometry/Qx3DPoint.h"

#include <cstdint>

struct QxRayShape {
    enum class Kind : std::uint8_t { none, triangle, sphere, segment };
    Kind kind = Kind::none;
    // triangle: the three corners; sphere: the centre as points[0];
    // segment: its ends as points[0] and points[1].
    Qx3DPoint points[3];
    double radius = 0.0;
    // The memory outside the primitive that its hit test reads first (a
    // figure's centre or segment, a tube's figure), or null: the walks load
    // it as soon as a lane keeps the primitive, beside the primitive itself.
    const void* firstRead = nullptr;
};
