#pragma once
// Element records of the edge-based triangle mesh (figures/trimesh/QxTriangleMesh.h).
// Faces know their three edges, edges their two faces and two end vertices,
// vertices one incident face. Every record has a scratch word `tag` that a
// single mesh operation uses as marker, counter or index holder; its content
// means nothing between operations.
//
// Corner rule: corner k of face f is edges[k]->vertexA when f is that edge's
// faceA, else its vertexB. Edge k joins corner k to corner (k + 1) mod 3.

#include "geometry/Qx3DPoint.h"

#include <array>
#include <cstdint>
#include <vector>

template <typename Attribute> struct QxTriangleMeshFaceT;
template <typename Attribute> struct QxTriangleMeshEdgeT;

// Common base of edge and face records.
struct QxTriangleMeshElement {
    QxTriangleMeshElement() = default;
    QxTriangleMeshElement(const QxTriangleMeshElement&) = delete;
    QxTriangleMeshElement& operator=(const QxTriangleMeshElement&) = delete;
    virtual ~QxTriangleMeshElement() = default;
};

template <typename Attribute> struct QxTriangleMeshVertexT : Qx3DPoint {
    QxTriangleMeshVertexT() = default;
    explicit QxTriangleMeshVertexT(const Qx3DPoint& p) : Qx3DPoint(p.x, p.y, p.z) {}
    QxTriangleMeshVertexT(const QxTriangleMeshVertexT&) = delete;
    QxTriangleMeshVertexT& operator=(const QxTriangleMeshVertexT&) = delete;

    QxTriangleMeshFaceT<Attribute>* face = nullptr; // one incident face
    mutable std::intptr_t tag = 0;
};

template <typename Attribute> struct QxTriangleMeshEdgeT : QxTriangleMeshElement {
    QxTriangleMeshFaceT<Attribute>* faceA = nullptr; // the face that made or inherited the edge
    QxTriangleMeshFaceT<Attribute>* faceB = nullptr; // the other side; null for an open edge
    // Runs from vertexA to vertexB along faceA, the other way along faceB.
    QxTriangleMeshVertexT<Attribute>* vertexA = nullptr;
    QxTriangleMeshVertexT<Attribute>* vertexB = nullptr;
    mutable std::intptr_t tag = 0;
};

template <typename Attribute> struct QxTriangleMeshFaceT : QxTriangleMeshElement {
    Attribute attribute = 0; // the creator's value, copied along, never interpreted
    std::array<QxTriangleMeshEdgeT<Attribute>*, 3> edges{};
    mutable std::intptr_t tag = 0;
};

using QxTriangleMeshVertex = QxTriangleMeshVertexT<std::uint8_t>;
using QxTriangleMeshEdge = QxTriangleMeshEdgeT<std::uint8_t>;
using QxTriangleMeshFace = QxTriangleMeshFaceT<std::uint8_t>;
using QxTriangleMeshVertex32 = QxTriangleMeshVertexT<std::int32_t>;
using QxTriangleMeshEdge32 = QxTriangleMeshEdgeT<std::int32_t>;
using QxTriangleMeshFace32 = QxTriangleMeshFaceT<std::int32_t>;

// The small work record an edit hangs in an element's `tag` while it runs:
// `flag` (e.g. "to be removed"), `visited`, and the element's position in its
// list when the tags were attached. The edit removes the tags (tag back to 0)
// before it returns.
struct QxElementWorkTag {
    QxElementWorkTag() = default;
    QxElementWorkTag(bool f, bool v, std::int32_t i) : flag(f), visited(v), index(i) {}
    virtual ~QxElementWorkTag() = default;

    bool flag = false;
    bool visited = false;
    std::int32_t index = 0;
};

// The work tag hanging on an element (null when none).
template <typename Element> QxElementWorkTag* getElementWorkTag(const Element* element) {
    return reinterpret_cast<QxElementWorkTag*>(element->tag);
}

// Hangs one work tag (both bits clear, index = position) on every element of
// a record list for its lifetime; the tags live in one block and every `tag`
// is set back to 0 on destruction.
template <typename List> class QxElementWorkTagScope {
public:
    explicit QxElementWorkTagScope(const List& list) : list_(list), tags_(list.size()) {
        for (std::size_t i = 0; i < list_.size(); ++i) {
            tags_[i].index = static_cast<std::int32_t>(i);
            list_[i]->tag = reinterpret_cast<std::intptr_t>(&tags_[i]);
        }
    }
    ~QxElementWorkTagScope() {
        for (const auto& e : list_)
            e->tag = 0;
    }
    QxElementWorkTagScope(const QxElementWorkTagScope&) = delete;
    QxElementWorkTagScope& operator=(const QxElementWorkTagScope&) = delete;

    QxElementWorkTag& operator[](std::size_t i) { return tags_[i]; }

private:
    const List& list_;
    std::vector<QxElementWorkTag> tags_;
};
