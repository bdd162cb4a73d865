#pragma once
// Where a segment meets the surface a cutting line sweeps: the line's rays
// (start and end points in turn) span a quadrilateral between each
// consecutive pair, as two triangles.

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DSegment.h"
#include "geometry/Qx3DTriangle.h"
#include "geometry/QxGeometricQueries.h"

#include <cstddef>
#include <vector>

// The quadrilaterals between consecutive rays.
inline std::size_t cuttingQuadCount(const std::vector<Qx3DPoint>& rays) {
    const std::size_t rayCount = rays.size() / 2;
    return rayCount > 0 ? rayCount - 1 : 0;
}

// True when the segment crosses quadrilateral j strictly inside the segment;
// `at` is then the crossing.
inline bool crossesCuttingQuad(const Qx3DSegment& segment, const std::vector<Qx3DPoint>& rays,
                               std::size_t j, Qx3DPoint& at) {
    const Qx3DPoint& start0 = rays[2 * j];
    const Qx3DPoint& end0 = rays[2 * j + 1];
    const Qx3DPoint& start1 = rays[2 * j + 2];
    const Qx3DPoint& end1 = rays[2 * j + 3];
    const Qx3DTriangle first(start0, end0, start1);
    const Qx3DTriangle second(end0, start1, end1);
    if (!segmentTrianglePlaneIntersectionStrict(segment, at, first))
        return false;
    return isPointInTriangle(at, first) || isPointInTriangle(at, second);
}
