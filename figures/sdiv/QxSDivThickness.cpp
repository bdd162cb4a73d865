#include "figures/sdiv/QxSDivBorderWalls.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"

#include <unordered_map>

void QxSDivSurfaceMesh::giveThickness(std::vector<int>& vertexIndices,
                                      std::vector<Qx3DVector>& directions,
                                      std::vector<double>& weights, unsigned divisions) {
    const QxSDivSurfaceMesh outer(*this);
    reverseOrientation();
    const std::int32_t v0 = vertexCount;
    const std::int32_t e0 = edgeCount;
    appendMesh(outer, false);
    // [0, v0) and [0, e0) are the reversed inner side, the rest the outer
    // side in the same order.

    std::vector<QxMeshEdge*> edges;
    edges.reserve(static_cast<std::size_t>(edgeCount));
    for (QxMeshEdge* e = firstEdge; e; e = e->listNext) {
        edges.push_back(e);
    }
    const std::size_t ringSize = divisions >= 2 ? divisions - 1 : 0;
    QxSDivBorderWalls walls(*this, ringSize);
    for (std::size_t k = static_cast<std::size_t>(e0); k < edges.size(); ++k) {
        QxMeshEdge* rim = edges[k];
        if (rim->twin) {
            continue;
        }
        // The inner copy of the rim edge, which after the reversal runs the
        // other way between the inner copies of the same points.
        QxMeshEdge* inner = edges[k - static_cast<std::size_t>(e0)]->prev;
        QxSDivBorderRecord& r = walls.addBorder(rim);
        r.oldVertex = inner->next->origin;
        r.outerTwin = inner;
    }
    walls.linkBorders();
    std::vector<QxMeshFace*> wallFaces;
    walls.buildWalls(divisions, false, wallFaces);
    // Without rings the rims stay open (there is no wall to close them).

    std::unordered_map<const QxMeshVertex*, std::size_t> entryOf;
    int index = 0;
    for (QxMeshVertex* v = firstVertex; v; v = v->next, ++index) {
        if (index < v0) {
            continue;
        }
        entryOf.emplace(v, directions.size());
        vertexIndices.push_back(index);
        directions.push_back(unitDirection(ringNormalSum(v)));
        weights.push_back(1.0);
    }
    for (const QxSDivBorderRecord& r : walls.borders) {
        const Qx3DVector direction = directions[entryOf.at(r.edge->origin)];
        for (std::size_t m = 1; m <= r.ring.size(); ++m) {
            vertexIndices.push_back(index++);
            directions.push_back(direction);
            weights.push_back(1.0 - static_cast<double>(m) / static_cast<double>(divisions));
        }
    }
    walls.appendRingVertices();
    rebuildArrays();
    updateBoundingBox();
}
