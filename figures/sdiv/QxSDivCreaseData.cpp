/*
 * Reads and writes crease flags on edges and cusp flags on vertices, with edges and faces named by
 * their position in the mesh's linked lists. Edge access turns the numbers into edges through
 * edgesByNumber; access by face finds the face with faceByNumber and follows its edge cycle.
 * Crease writes go through setCrease, which gives both halves of an edge the same value.
 */
#include "figures/sdiv/QxSDivMesh.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

// The edges at the list positions below `count` (fewer when the list is
// shorter), in one walk.
std::vector<QxMeshEdge*> edgesUpTo(QxMeshEdge* first, std::size_t count) {
    std::vector<QxMeshEdge*> edges;
    edges.reserve(count);
    for (QxMeshEdge* e = first; e != nullptr && edges.size() < count; e = e->listNext) {
        edges.push_back(e);
    }
    return edges;
}

// The edges the numbers name, up to the first number outside 0..edgeCount-1
// or the list; `complete` tells whether every number named an edge.
std::vector<QxMeshEdge*> edgesByNumber(QxMeshEdge* first, std::int32_t edgeCount,
                                       const std::vector<std::int32_t>& numbers, bool& complete) {
    // For numbers {5, 2, -1, 3} valid stops at 2 and highest is 5, so six edges are listed, edges
    // 5 and 2 are returned in that order and complete is false.
    std::size_t valid = 0;
    std::int32_t highest = -1;
    for (; valid < numbers.size(); ++valid) {
        const std::int32_t n = numbers[valid];
        if (n < 0 || n >= edgeCount) {
            break;
        }
        highest = std::max(highest, n);
    }
    // With no valid number highest is -1, and the unsigned sum wraps to 0, so nothing is listed.
    const std::vector<QxMeshEdge*> list =
        edgesUpTo(first, static_cast<std::size_t>(highest) + 1);
    std::vector<QxMeshEdge*> named;
    named.reserve(valid);
    for (std::size_t i = 0; i < valid; ++i) {
        const auto n = static_cast<std::size_t>(numbers[i]);
        if (n >= list.size()) {
            break;
        }
        named.push_back(list[n]);
    }
    complete = named.size() == numbers.size();
    return named;
}

void setCrease(QxMeshEdge* e, bool crease) {
    QxSDivMesh::sdivEdge(e)->crease = crease;
    if (e->twin != nullptr) {
        QxSDivMesh::sdivEdge(e->twin)->crease = crease;
    }
}

} // namespace

QxMeshFace* QxSDivMesh::faceByNumber(std::int32_t index) const {
    if (index < 0 || index >= faceCount) {
        return nullptr;
    }
    QxMeshFace* f = firstFace;
    // If the list is shorter than faceCount says, the walk ends in null.
    for (std::int32_t i = 0; f != nullptr && i < index; ++i) {
        f = f->next;
    }
    return f;
}

bool QxSDivMesh::getEdgeCreases(const std::vector<std::int32_t>& edgeIndices,
                                std::vector<bool>& creases) const {
    bool complete = false;
    for (const QxMeshEdge* e : edgesByNumber(firstEdge, edgeCount, edgeIndices, complete)) {
        // Appends without clearing, so flags read before a bad number stay in the caller's vector
        // even though the result is false.
        creases.push_back(sdivEdge(e)->crease);
    }
    return complete;
}

bool QxSDivMesh::setEdgeCreases(const std::vector<std::int32_t>& edgeIndices,
                                const std::vector<bool>& creases) {
    if (edgeIndices.size() != creases.size()) {
        return false;
    }
    bool complete = false;
    const std::vector<QxMeshEdge*> edges =
        edgesByNumber(firstEdge, edgeCount, edgeIndices, complete);
    // Entries before a bad number stay applied.
    for (std::size_t i = 0; i < edges.size(); ++i) {
        // A repeated number, or the two halves of one edge, is written twice and the later entry
        // wins.
        setCrease(edges[i], creases[i]);
    }
    return complete;
}

bool QxSDivMesh::getFaceEdgeCreases(std::int32_t faceIndex, std::vector<bool>& creases) const {
    creases.clear();
    const QxMeshFace* f = faceByNumber(faceIndex);
    if (f == nullptr) {
        return false;
    }
    const QxMeshEdge* e = f->edge;
    for (std::int32_t k = 0; k < sdivFace(f)->cornerCount && e != nullptr; ++k, e = e->next) {
        creases.push_back(sdivEdge(e)->crease);
    }
    return true;
}

bool QxSDivMesh::setFaceEdgeCreases(std::int32_t faceIndex, const std::vector<bool>& creases) {
    QxMeshFace* f = faceByNumber(faceIndex);
    // The sizes must match exactly, because flag k goes to the k-th edge counted from f->edge.
    if (f == nullptr || f->edge == nullptr ||
        creases.size() != static_cast<std::size_t>(sdivFace(f)->cornerCount)) {
        return false;
    }
    QxMeshEdge* e = f->edge;
    for (bool crease : creases) {
        setCrease(e, crease);
        e = e->next;
    }
    return true;
}

void QxSDivMesh::collectFaceEdgeCreases(std::vector<std::vector<unsigned char>>& creases) const {
    for (const QxMeshFace* f = firstFace; f != nullptr; f = f->next) {
        // A face without edges still gets an entry, so the entries keep step with the face list.
        std::vector<unsigned char>& bits = creases.emplace_back();
        const std::int32_t n = sdivFace(f)->cornerCount;
        bits.reserve(static_cast<std::size_t>(n > 0 ? n : 0));
        const QxMeshEdge* e = f->edge;
        for (std::int32_t k = 0; k < n && e != nullptr; ++k, e = e->next) {
            bits.push_back(sdivEdge(e)->crease ? 1 : 0);
        }
    }
}

void QxSDivMesh::collectCuspFlags(std::vector<bool>& cusps) const {
    for (const QxMeshVertex* v = firstVertex; v != nullptr; v = v->next) {
        cusps.push_back(sdivVertex(v)->cusp);
    }
}

bool QxSDivMesh::setCuspFlags(const std::vector<std::int32_t>& indices,
                              const std::vector<QxSDivVertex*>& vertices,
                              const std::vector<bool>& cusps) {
    if (indices.size() != cusps.size()) {
        return false;
    }
    // The whole list is checked before the first write, so a failure changes no flag, unlike in
    // setEdgeCreases. The indices are positions in the given vector, not in the mesh's vertex
    // list.
    for (std::int32_t index : indices) {
        if (index < 0 || static_cast<std::size_t>(index) >= vertices.size() ||
            vertices[static_cast<std::size_t>(index)] == nullptr) {
            return false;
        }
    }
    for (std::size_t i = 0; i < indices.size(); ++i) {
        vertices[static_cast<std::size_t>(indices[i])]->cusp = cusps[i];
    }
    return true;
}
