#include "figures/sdiv/QxSDivMesh.h"

#include <cstddef>

namespace {

// The edge at list position `index`, or null when the list is shorter.
QxMeshEdge* edgeAt(QxMeshEdge* first, std::int32_t index) {
    if (index < 0) {
        return nullptr;
    }
    QxMeshEdge* e = first;
    for (std::int32_t i = 0; e != nullptr && i < index; ++i) {
        e = e->listNext;
    }
    return e;
}

QxMeshFace* faceAt(QxMeshFace* first, std::int32_t index) {
    if (index < 0) {
        return nullptr;
    }
    QxMeshFace* f = first;
    for (std::int32_t i = 0; f != nullptr && i < index; ++i) {
        f = f->next;
    }
    return f;
}

void setCrease(QxMeshEdge* e, bool crease) {
    QxSDivMesh::sdivEdge(e)->crease = crease;
    if (e->twin != nullptr) {
        QxSDivMesh::sdivEdge(e->twin)->crease = crease;
    }
}

} // namespace

bool QxSDivMesh::getEdgeCreases(const std::vector<std::int32_t>& edgeIndices,
                                std::vector<bool>& creases) const {
    for (std::int32_t index : edgeIndices) {
        const QxMeshEdge* e = index < edgeCount ? edgeAt(firstEdge, index) : nullptr;
        if (e == nullptr) {
            return false;
        }
        creases.push_back(sdivEdge(e)->crease);
    }
    return true;
}

bool QxSDivMesh::setEdgeCreases(const std::vector<std::int32_t>& edgeIndices,
                                const std::vector<bool>& creases) {
    if (edgeIndices.size() != creases.size()) {
        return false;
    }
    for (std::size_t i = 0; i < edgeIndices.size(); ++i) {
        QxMeshEdge* e = edgeIndices[i] < edgeCount ? edgeAt(firstEdge, edgeIndices[i]) : nullptr;
        if (e == nullptr) {
            return false; // earlier entries stay applied
        }
        setCrease(e, creases[i]);
    }
    return true;
}

bool QxSDivMesh::getFaceEdgeCreases(std::int32_t faceIndex, std::vector<bool>& creases) const {
    creases.clear();
    const QxMeshFace* f = faceIndex < faceCount ? faceAt(firstFace, faceIndex) : nullptr;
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
    QxMeshFace* f = faceIndex < faceCount ? faceAt(firstFace, faceIndex) : nullptr;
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
