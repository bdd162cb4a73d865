#pragma once
// The triangles of the scene's triangle meshes, subdivision surfaces and
// Loop-surface patches in one bounding volume hierarchy, in place of one
// voxel-grid item per triangle. The hierarchy's payloads are the
// primitives' scene indices. A triangle the walk yields is tested with its
// primitive's own geometric test (same corners, same tolerance) before the
// primitive itself is asked, so the scene sees the same hits as if every
// triangle were filed in the grid.

#include "geometry/Qx3DPoint.h"
#include "render/accel/QxMicroTriangleBvh.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class QxRayPrimitive;

class QxMicroTriangleHierarchy {
public:
    QxMicroTriangleHierarchy() = default;
    // Takes every triangle primitive of those kinds from the list whose
    // corners are finite (a subdivision triangle without its mesh stays out).
    explicit QxMicroTriangleHierarchy(const std::vector<QxRayPrimitive*>& primitives);

    const QxMicroTriangleBvh& getBvh() const { return bvh; }
    // True when primitive i is in the hierarchy (and not in the grid).
    bool contains(std::size_t primitive) const {
        return primitive < kinds.size() && kinds[primitive] != Kind::none;
    }
    std::size_t getCount() const { return bvh.getTriangleCount(); }

    // The primitive's geometric test of hierarchy triangle i: t on a hit.
    // The primitive's own intersect gives the same t.
    bool hitsTriangle(std::size_t i, const Qx3DPoint& origin, const Qx3DPoint& direction,
                      double& t) const;

private:
    enum class Kind : std::uint8_t { none, loop, mesh, subdivision };

    QxMicroTriangleBvh bvh;
    // By scene index.
    std::vector<Kind> kinds;
    std::vector<const QxRayPrimitive*> primitives;
};
