#include "render/engine/QxMicroTriangleHierarchy.h"

#include "render/primitives/QxLoopSurfaceRayPrimitive.h"

#include <utility>

QxMicroTriangleHierarchy::QxMicroTriangleHierarchy(const std::vector<QxRayPrimitive*>& primitives)
    : member(primitives.size(), false) {
    std::vector<QxMicroTriangleBvh::Triangle> triangles;
    for (std::size_t j = 0; j < primitives.size(); ++j) {
        const auto* micro = dynamic_cast<const QxLoopSurfaceRayPrimitive*>(primitives[j]);
        if (micro == nullptr)
            continue;
        QxLoopSurfaceRayPrimitive::Corner corners[3];
        micro->getCorners(corners);
        QxMicroTriangleBvh::Triangle t;
        for (int k = 0; k < 3; ++k) {
            // The patch stores floats: exact both ways.
            t.corners[3 * k] = static_cast<float>(corners[k].position.x);
            t.corners[3 * k + 1] = static_cast<float>(corners[k].position.y);
            t.corners[3 * k + 2] = static_cast<float>(corners[k].position.z);
        }
        t.payload = static_cast<std::int32_t>(j);
        triangles.push_back(t);
        member[j] = true;
    }
    bvh = QxMicroTriangleBvh(std::move(triangles));
}

bool QxMicroTriangleHierarchy::hitsTriangle(std::size_t i, const Qx3DPoint& origin,
                                            const Qx3DPoint& direction, double& t) const {
    Qx3DPoint corners[3];
    bvh.getCorners(i, corners);
    return QxLoopSurfaceRayPrimitive::hitsCorners(corners, origin, direction, t);
}
