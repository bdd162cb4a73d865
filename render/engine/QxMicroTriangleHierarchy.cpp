/*
 * Gathers the corners of the triangle primitives it recognizes into one hierarchy and records each
 * one's kind under its scene index. A walk over the hierarchy yields triangle numbers;
 * hitsTriangle maps such a number back to the scene index through the payload and chooses the test
 * by kind. The primitives are referenced, not owned, so they must outlive this object.
 */
#include "render/engine/QxMicroTriangleHierarchy.h"

#include "subdivision/QxSDivSurfaceCache.h"
#include "render/primitives/QxLoopSurfaceRayPrimitive.h"
#include "render/primitives/QxSDivSurfaceRayPrimitive.h"
#include "render/primitives/QxTriangleMeshRayPrimitive.h"

#include <cmath>
#include <utility>

namespace {

// The tolerances of the primitives' own tests.
constexpr double meshTolerance = 5e-6;
// Ten times the mesh tolerance. Each value has to match the primitive's own test, or the two would
// disagree about hits near an edge.
constexpr double subdivisionTolerance = 5e-5;

// A NaN or infinite corner would spoil the box of every node above its triangle.
bool finiteCorners(const Qx3DPoint corners[3]) {
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(corners[k].x) || !std::isfinite(corners[k].y) ||
            !std::isfinite(corners[k].z))
            return false;
    return true;
}

} // namespace

// All kinds start as none, so each `continue` below leaves its primitive to the grid.
QxMicroTriangleHierarchy::QxMicroTriangleHierarchy(const std::vector<QxRayPrimitive*>& list)
    : kinds(list.size(), Kind::none), primitives(list.begin(), list.end()) {
    std::vector<QxMicroTriangleBvh::Triangle> triangles;
    for (std::size_t j = 0; j < list.size(); ++j) {
        Qx3DPoint corners[3];
        Kind kind = Kind::none;
        if (const auto* micro = dynamic_cast<const QxLoopSurfaceRayPrimitive*>(list[j])) {
            QxLoopSurfaceRayPrimitive::Corner c[3];
            micro->getCorners(c);
            for (int k = 0; k < 3; ++k)
                corners[k] = c[k].position;
            kind = Kind::loop;
        } else if (const auto* mesh = dynamic_cast<const QxTriangleMeshRayPrimitive*>(list[j])) {
            mesh->getCorners(corners);
            kind = Kind::mesh;
        } else if (const auto* sdiv = dynamic_cast<const QxSDivSurfaceRayPrimitive*>(list[j])) {
            QxSDivSubdividedTriangle cell;
            if (!sdiv->readTriangle(cell))
                continue;
            for (int k = 0; k < 3; ++k)
                corners[k] = cell.positions[k];
            kind = Kind::subdivision;
        } else {
            continue;
        }
        if (!finiteCorners(corners))
            continue;
        QxMicroTriangleBvh::Triangle t;
        for (int k = 0; k < 3; ++k) {
            // Exact for the Loop patches' floats; the boxes' padding covers
            // the rounding of the others.
            t.corners[3 * k] = static_cast<float>(corners[k].x);
            t.corners[3 * k + 1] = static_cast<float>(corners[k].y);
            t.corners[3 * k + 2] = static_cast<float>(corners[k].z);
        }
        t.payload = static_cast<std::int32_t>(j);
        triangles.push_back(t);
        // Set only after every check has passed, which keeps contains() in step with what the
        // hierarchy really holds.
        kinds[j] = kind;
    }
    bvh = QxMicroTriangleBvh(std::move(triangles));
}

bool QxMicroTriangleHierarchy::hitsTriangle(std::size_t i, const Qx3DPoint& origin,
                                            const Qx3DPoint& direction, double& t) const {
    // Triangle numbers and scene indices differ as soon as a primitive is skipped: if the first
    // one is, no payload is 0.
    const auto j = static_cast<std::size_t>(bvh.getPayload(i));
    Qx3DPoint corners[3];
    double w[3];
    Qx3DPoint normal;
    switch (kinds[j]) {
    case Kind::loop:
        // The stored floats equal a Loop patch's corners exactly and can be used directly. The
        // other two kinds read their corners from the primitive again, since rounded ones would
        // shift t.
        bvh.getCorners(i, corners);
        return QxLoopSurfaceRayPrimitive::hitsCorners(corners, origin, direction, t);
    case Kind::mesh:
        static_cast<const QxTriangleMeshRayPrimitive*>(primitives[j])->getCorners(corners);
        return intersectRayTriangleWeights(corners, origin, direction, meshTolerance, t, w,
                                           normal);
    case Kind::subdivision: {
        QxSDivSubdividedTriangle cell;
        if (!static_cast<const QxSDivSurfaceRayPrimitive*>(primitives[j])->readTriangle(cell))
            return false;
        for (int k = 0; k < 3; ++k)
            corners[k] = cell.positions[k];
        return intersectRayTriangleWeights(corners, origin, direction, subdivisionTolerance, t,
                                           w, normal);
    }
    // Not reached through a payload, because only primitives with a real kind are filed.
    case Kind::none:
        break;
    }
    return false;
}
