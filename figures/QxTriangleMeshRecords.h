#pragma once
// Element records of the edge-based triangle mesh (figures/QxTriangleMesh.h).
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
