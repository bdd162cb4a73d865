#pragma once
// The micro-triangle primitives of Loop-surface patches, gathered per patch
// for the render scene's voxel grid: every run of consecutive primitives of
// one patch is filed as one grid item and searched through its own
// QxMicroTriangleBvh, whose payloads are the primitives' scene indices. The
// candidates a walk yields are tested with the primitives' own geometric
// test before the primitive itself is asked, so the scene sees the same
// hits as if every micro-triangle were filed on its own.

#include "geometry/Qx3DPoint.h"
#include "render/accel/QxMicroTriangleBvh.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class QxRayPrimitive;

class QxMicroTriangleClusters {
public:
    // A run shorter than this stays filed primitive by primitive.
    static constexpr std::size_t minimumRun = 2;
    // Longer runs are cut into clusters of at most this many triangles.
    static constexpr std::size_t maximumRun = 65536;

    QxMicroTriangleClusters() = default;
    explicit QxMicroTriangleClusters(const std::vector<QxRayPrimitive*>& primitives);

    std::size_t size() const { return clusters.size(); }
    const QxMicroTriangleBvh& get(std::size_t cluster) const { return clusters[cluster]; }
    // True when primitive i belongs to a cluster (and is not filed itself).
    bool isClustered(std::size_t primitive) const {
        return primitive < clustered.size() && clustered[primitive];
    }
    std::size_t getClusteredCount() const { return clusteredCount; }

    // The micro-triangle primitives' geometric test of cluster triangle i:
    // t on a hit. The primitive's own intersect gives the same t.
    static bool hitsTriangle(const QxMicroTriangleBvh& bvh, std::size_t i,
                             const Qx3DPoint& origin, const Qx3DPoint& direction, double& t);

private:
    std::vector<QxMicroTriangleBvh> clusters;
    std::vector<bool> clustered;
    std::size_t clusteredCount = 0;
};
