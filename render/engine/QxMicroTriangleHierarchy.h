#pragma once
// The micro-triangles of the scene's Loop-surface patches in one bounding
// volume hierarchy, in place of one voxel-grid item per micro-triangle. The
// hierarchy's payloads are the primitives' scene indices. A triangle the
// walk yields is tested with the primitives' own geometric test before the
// primitive itself is asked, so the scene sees the same hits as if every
// micro-triangle were filed in the grid.

#include "geometry/Qx3DPoint.h"
#include "render/accel/QxMicroTriangleBvh.h"

#include <cstddef>
#include <vector>

class QxRayPrimitive;

class QxMicroTriangleHierarchy {
public:
    QxMicroTriangleHierarchy() = default;
    // Takes every Loop micro-triangle primitive of the list.
    explicit QxMicroTriangleHierarchy(const std::vector<QxRayPrimitive*>& primitives);

    const QxMicroTriangleBvh& getBvh() const { return bvh; }
    // True when primitive i is in the hierarchy (and not in the grid).
    bool contains(std::size_t primitive) const {
        return primitive < member.size() && member[primitive];
    }
    std::size_t getCount() const { return bvh.getTriangleCount(); }

    // The micro-triangle primitives' geometric test of hierarchy triangle i:
    // t on a hit. The primitive's own intersect gives the same t.
    bool hitsTriangle(std::size_t i, const Qx3DPoint& origin, const Qx3DPoint& direction,
                      double& t) const;

private:
    QxMicroTriangleBvh bvh;
    std::vector<bool> member;
};
