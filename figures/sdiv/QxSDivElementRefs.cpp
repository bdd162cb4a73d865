/*
 * Hands out small owned references to mesh elements and moves between them through the mesh links.
 * Each reference wraps a bare pointer to a record it does not own, so it must not be used once
 * that element is deleted. The two factory functions turn an array position into a reference; from
 * there a vertex leads to its faces, and a face to its corners or across an edge. getIndex goes
 * the other way, from a face back to its array position.
 */
#include "figures/sdiv/QxSDivElementRefs.h"

#include <cstddef>

void QxSDivVertexRef::collectFaces(std::vector<std::unique_ptr<QxSDivFaceRef>>& out) const {
    // Cleared before the null test, so a reference to no vertex yields an empty list and not the
    // caller's old entries.
    out.clear();
    if (vertex == nullptr) {
        return;
    }
    std::vector<QxMeshFace*> ring;
    collectFaceRing(ring, vertex);
    out.reserve(ring.size());
    for (QxMeshFace* f : ring) {
        out.push_back(std::make_unique<QxSDivFaceRef>(QxSDivMesh::sdivFace(f)));
    }
}

void QxSDivFaceRef::collectVertices(std::vector<std::unique_ptr<QxSDivVertexRef>>& out) const {
    out.clear();
    if (face == nullptr) {
        return;
    }
    std::vector<QxMeshVertex*> corners;
    collectFaceVertices(corners, face);
    out.reserve(corners.size());
    for (QxMeshVertex* v : corners) {
        out.push_back(std::make_unique<QxSDivVertexRef>(QxSDivMesh::sdivVertex(v)));
    }
}

std::unique_ptr<QxSDivFaceRef> QxSDivFaceRef::getNeighbour(std::int32_t k) const {
    if (face == nullptr || face->edge == nullptr || k < 0) {
        return nullptr;
    }
    const QxMeshEdge* e = face->edge;
    // The corner count does not limit k: next links close into a cycle, so k = 4 on a triangle
    // lands on edge 1.
    for (std::int32_t i = 0; i < k; ++i) {
        e = e->next;
    }
    if (e->twin == nullptr || e->twin->face == nullptr) {
        return nullptr;
    }
    return std::make_unique<QxSDivFaceRef>(QxSDivMesh::sdivFace(e->twin->face));
}

std::int32_t QxSDivFaceRef::getIndex(const std::vector<QxSDivFace*>& faces) {
    if (index >= 0 && static_cast<std::size_t>(index) < faces.size() &&
        faces[static_cast<std::size_t>(index)] == face) {
        return index;
    }
    // Reset before the linear search, so a face that has left the array does not keep its stale
    // position.
    index = -1;
    for (std::size_t i = 0; i < faces.size(); ++i) {
        if (faces[i] == face) {
            index = static_cast<std::int32_t>(i);
            break;
        }
    }
    return index;
}

std::unique_ptr<QxSDivVertexRef> makeSDivVertexHandle(std::int32_t index,
                                                      const QxSDivSurfaceMesh& mesh) {
    if (index < 0 || static_cast<std::size_t>(index) >= mesh.vertices.size()) {
        return nullptr;
    }
    return std::make_unique<QxSDivVertexRef>(mesh.vertices[static_cast<std::size_t>(index)]);
}

std::unique_ptr<QxSDivFaceRef> makeSDivFaceHandle(std::int32_t index,
                                                  const QxSDivSurfaceMesh& mesh) {
    if (index < 0 || static_cast<std::size_t>(index) >= mesh.faces.size()) {
        return nullptr;
    }
    return std::make_unique<QxSDivFaceRef>(mesh.faces[static_cast<std::size_t>(index)]);
}
