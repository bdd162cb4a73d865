#pragma once
// The planar mesh container that the triangulation code fills: a mesh
// topology whose vertices carry a plane position and an integer index, and
// whose faces carry an integer mark. Edges use the base record; their `mark`
// holds the identifier of the input segment they lie on, or -1.

#include "geometry/QxMeshTopology.h"
#include "geometry/QxVectors.h"

#include <cstdint>

struct QxMeshVertex2D : QxMeshVertex {
    Qx2DVector position;
    std::int32_t index = 0; // position of the vertex's point in the caller's array
};

struct QxMeshFace2D : QxMeshFace {
    std::int32_t mark = 0;
};

class QxMeshTopology2D : public QxMeshTopology {
public:
    QxMeshTopology2D() = default;
    ~QxMeshTopology2D() override = default;

    // Return QxMeshVertex2D and QxMeshFace2D records; the edge factory is the base one.
    QxMeshVertex* newVertex() override;
    QxMeshFace* newFace() override;

    // Unlinks f and every edge of its cycle from the lists and deletes them;
    // the twins of the deleted edges lose their twin link. Vertex `edge` links
    // are not repaired: callers that keep vertices re-home them.
    void deleteFaceWithEdges(QxMeshFace* f);

    // Unlinks and deletes one record.
    void deleteVertex(QxMeshVertex* v);
    void deleteEdge(QxMeshEdge* e);
    void deleteFace(QxMeshFace* f);
};

// Typed access to the records of a QxMeshTopology2D.
inline QxMeshVertex2D* planarVertex(QxMeshVertex* v) {
    return static_cast<QxMeshVertex2D*>(v);
}
inline const QxMeshVertex2D* planarVertex(const QxMeshVertex* v) {
    return static_cast<const QxMeshVertex2D*>(v);
}
inline QxMeshFace2D* planarFace(QxMeshFace* f) {
    return static_cast<QxMeshFace2D*>(f);
}
inline const QxMeshFace2D* planarFace(const QxMeshFace* f) {
    return static_cast<const QxMeshFace2D*>(f);
}
inline Qx2DVector& vertexPosition(QxMeshVertex* v) {
    return planarVertex(v)->position;
}
inline const Qx2DVector& vertexPosition(const QxMeshVertex* v) {
    return planarVertex(v)->position;
}

// Links three half-edges into the triangle f, a -> b -> c -> a.
void linkTriangleCycle(QxMeshFace* f, QxMeshEdge* a, QxMeshEdge* b, QxMeshEdge* c);
// Replaces the diagonal a - b of the triangles (a, b, p) and (b, a, q) by
// p - q, where e runs a -> b in the first: e becomes q -> p, its twin p -> q;
// the first face keeps e, the second the twin.
void flipTriangleDiagonal(QxMeshEdge* e);
