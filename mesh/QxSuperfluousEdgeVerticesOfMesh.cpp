#include "mesh/QxSuperfluousEdgeVertices.h"

#include "figures/trimesh/QxTriangleMesh.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

bool removeSuperfluousEdgeVertices(QxTriangleMesh& mesh) {
    if (mesh.getFaceCount() == 0) {
        return false;
    }
    std::vector<std::int32_t> c0, c1, c2;
    mesh.getFaceCorners(c0, c1, c2);
    std::vector<Qx3DPoint> positions;
    positions.reserve(mesh.getVertices().size());
    for (const auto& v : mesh.getVertices()) {
        positions.emplace_back(v->x, v->y, v->z);
    }
    std::vector<bool> taken;
    int before = 0;
    try {
        auto work = std::make_unique<QxHeapTriangleMesh>();
        buildHeapMeshFromIndexedTriangles(*work, taken, positions, c0, c1, c2);
        if (std::find(taken.begin(), taken.end(), false) != taken.end()) {
            // The working mesh could not hold every triangle (one running the
            // wrong way along an edge, a third one on an edge): rebuilding from
            // it would lose them, so the mesh stays as it is.
            work.reset();
            QxMeshElementHeap::destroy();
            return false;
        }
        before = work->getVertexCount();
        removeSuperfluousEdgeVertices(*work);
        positions.clear();
        for (const auto& v : work->getVertices()) {
            positions.emplace_back(v->x, v->y, v->z);
        }
        getHeapMeshCorners(*work, c0, c1, c2);
        const bool removed = work->getVertexCount() < before;
        work.reset();
        QxMeshElementHeap::destroy();
        if (c0.empty()) {
            mesh.clear();
        } else {
            mesh.build(taken, positions, c0, c1, c2);
        }
        return removed;
    } catch (...) {
        QxMeshElementHeap::destroy();
        throw;
    }
}
