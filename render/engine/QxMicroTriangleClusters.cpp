/*
 * Cuts the primitive list in a single pass into runs that share a Loop patch and builds one small
 * hierarchy per run, so the order of the list decides the grouping. Whatever is left unmarked has
 * to be filed singly.
 */
#include "render/engine/QxMicroTriangleClusters.h"

#include "render/primitives/QxLoopSurfaceRayPrimitive.h"

#include <algorithm>
#include <utility>

namespace {

// Null for a primitive of another kind. The patch's address serves as its identity.
const QxLoopSurfacePatch* microClusterPatchOf(const QxRayPrimitive* primitive) {
    const auto* micro = dynamic_cast<const QxLoopSurfaceRayPrimitive*>(primitive);
    return micro != nullptr ? &micro->getPatch() : nullptr;
}

} // namespace

QxMicroTriangleClusters::QxMicroTriangleClusters(const std::vector<QxRayPrimitive*>& primitives)
    : clustered(primitives.size(), false) {
    std::size_t begin = 0;
    while (begin < primitives.size()) {
        const QxLoopSurfacePatch* patch = microClusterPatchOf(primitives[begin]);
        std::size_t end = begin + 1;
        // The length limit can split a patch: 65537 triangles give one cluster of 65536 and a rest
        // of one, which is below minimumRun and stays unclustered.
        while (patch != nullptr && end < primitives.size() && end - begin < maximumRun &&
               microClusterPatchOf(primitives[end]) == patch)
            ++end;
        if (patch != nullptr && end - begin >= minimumRun) {
            std::vector<QxMicroTriangleBvh::Triangle> triangles(end - begin);
            for (std::size_t j = begin; j < end; ++j) {
                QxLoopSurfaceRayPrimitive::Corner corners[3];
                // The static_cast is valid because the dynamic_cast in microClusterPatchOf has
                // already succeeded for every member of the run.
                static_cast<const QxLoopSurfaceRayPrimitive*>(primitives[j])->getCorners(corners);
                QxMicroTriangleBvh::Triangle& t = triangles[j - begin];
                for (int k = 0; k < 3; ++k) {
                    // The patch stores floats: exact both ways.
                    t.corners[3 * k] = static_cast<float>(corners[k].position.x);
                    t.corners[3 * k + 1] = static_cast<float>(corners[k].position.y);
                    t.corners[3 * k + 2] = static_cast<float>(corners[k].position.z);
                }
                t.payload = static_cast<std::int32_t>(j);
                clustered[j] = true;
            }
            clusteredCount += end - begin;
            clusters.emplace_back(std::move(triangles));
        }
        begin = end;
    }
}

bool QxMicroTriangleClusters::hitsTriangle(const QxMicroTriangleBvh& bvh, std::size_t i,
                                           const Qx3DPoint& origin, const Qx3DPoint& direction,
                                           double& t) {
    // The corners come from the hierarchy's stored floats, so the primitive itself is not touched.
    Qx3DPoint corners[3];
    bvh.getCorners(i, corners);
    return QxLoopSurfaceRayPrimitive::hitsCorners(corners, origin, direction, t);
}
