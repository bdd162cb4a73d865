/*
 * Walks a mesh's edge list, or the triangles around one vertex, and hands back indices, positions,
 * bits or edge references. The two list queries split the edges by whether faceB is set, so
 * together they cover each edge once. The vertex walk relies on edge k of a triangle running from
 * corner k to corner k + 1, and on getOtherFace giving null beyond a border.
 */
#include "mesh/QxMeshElementQueries.h"

#include "geometry/QxMeshBuilder.h"

namespace {

using Mesh = QxTriangleMesh;
using Face = QxTriangleMeshFace;
using Edge = QxTriangleMeshEdge;
using Vertex = QxTriangleMeshVertex;

int cornerOf(const Face* face, const Vertex* vertex) {
    for (int k = 0; k < 3; ++k)
        if (Mesh::getFaceCorner(face, k) == vertex)
            return k;
    return -1;
}

} // namespace

void getBorderEdges(const QxTriangleMesh& mesh, std::vector<int>& edges,
                    std::vector<int>& verticesA, std::vector<int>& verticesB) {
    edges.clear();
    verticesA.clear();
    verticesB.clear();
    // Gives each vertex its list index for the life of the scope, so the loop reads the index of
    // an edge end instead of searching the vertex list.
    QxElementWorkTagScope vertexTags(mesh.getVertices());
    const auto& list = mesh.getEdges();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Edge* e = list[i].get();
        if (e->faceB)
            continue;
        edges.push_back(static_cast<int>(i));
        verticesA.push_back(getElementWorkTag(e->vertexA)->index);
        verticesB.push_back(getElementWorkTag(e->vertexB)->index);
    }
}

void getInteriorEdges(const QxTriangleMesh& mesh, std::vector<int>& edges,
                      std::vector<Qx3DPoint>& positionsA, std::vector<Qx3DPoint>& positionsB) {
    edges.clear();
    positionsA.clear();
    positionsB.clear();
    const auto& list = mesh.getEdges();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Edge* e = list[i].get();
        if (!e->faceB)
            continue;
        edges.push_back(static_cast<int>(i));
        positionsA.emplace_back(e->vertexA->x, e->vertexA->y, e->vertexA->z);
        positionsB.emplace_back(e->vertexB->x, e->vertexB->y, e->vertexB->z);
    }
}

void getEdgeOrientationMask(const QxTriangleMesh& mesh, int triangle, int& mask) {
    const Face* f = mesh.getFaces()[static_cast<std::size_t>(triangle)].get();
    mask = 0;
    // A triangle that is faceA of its edges 0 and 2 but not of edge 1 gets 1 + 4 = 5.
    for (int k = 0; k < 3; ++k)
        if (f->edges[static_cast<std::size_t>(k)]->faceA == f)
            mask |= 1 << k;
}

// Entries are appended; whatever out already held stays in front of them.
bool collectVertexEdgeRing(const QxMeshVertexRef& vertex, std::vector<QxMeshEdgeRef>& out) {
    const Vertex* v = vertex.element;
    if (!v || !v->face)
        return true;
    Face* start = v->face;
    // Bounded by the triangle count so that a broken ring cannot loop.
    const std::size_t limit = vertex.mesh ? vertex.mesh->getFaces().size() + 1 : 1u << 20;
    Face* current = start;
    bool border = false;
    for (std::size_t step = 0; step < limit; ++step) {
        const int k = cornerOf(current, v);
        // A triangle without the vertex ends the forward walk like a border does, so the backward
        // walk still runs.
        if (k < 0) {
            border = true;
            break;
        }
        Edge* e = current->edges[static_cast<std::size_t>(k)];
        out.emplace_back(e, vertex.mesh, -1);
        current = Mesh::getOtherFace(e, current);
        if (current == start)
            return true;
        if (!current) {
            border = true;
            break;
        }
    }
    if (!border)
        return true;
    current = start;
    for (std::size_t step = 0; step < limit; ++step) {
        const int k = cornerOf(current, v);
        if (k < 0)
            break;
        // With the vertex at corner 0 this is edge 2, which comes back from corner 2. The start
        // triangle's arriving edge is the first entry added here, as the forward walk ended before
        // coming round to it.
        Edge* e = current->edges[static_cast<std::size_t>((k + 2) % 3)];
        out.emplace_back(e, vertex.mesh, -1);
        current = Mesh::getOtherFace(e, current);
        if (!current || current == start)
            break;
    }
    return true;
}

bool findBuilderEntries(std::vector<int>& tags, double tolerance, const Qx3DPoint& point,
                        const QxMeshBuilder& builder) {
    return builder.findPointsNear(tags, tolerance, point);
}
