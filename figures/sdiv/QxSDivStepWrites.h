#pragma once
// Fresh records of the subdivision steps (figures/sdiv/QxSDivStep.cpp,
// figures/sdiv/QxSDivLoopStep.cpp), placed with every field gathered first:
// the fields are stored right after the construction with no read in
// between, so the compiler drops the constructor's zeroing of them and each
// new record's memory takes one store per field.

#include "figures/sdiv/QxSDivMesh.h"

struct QxSDivEdgeFields {
    QxMeshEdge* prev = nullptr;
    QxMeshEdge* next = nullptr;
    QxMeshEdge* twin = nullptr;
    QxMeshVertex* origin = nullptr;
    QxMeshFace* face = nullptr;
    QxMeshEdge* listPrev = nullptr;
    QxMeshEdge* listNext = nullptr;
    bool crease = false;
};

inline QxSDivEdge* placeSDivEdge(void* slot, const QxSDivEdgeFields& f) noexcept {
    QxSDivEdge* e = QxSDivMesh::placeEdge(slot);
    e->prev = f.prev;
    e->next = f.next;
    e->twin = f.twin;
    e->origin = f.origin;
    e->face = f.face;
    e->listPrev = f.listPrev;
    e->listNext = f.listNext;
    e->crease = f.crease;
    return e;
}

// An old record rewritten in place as a first half: its links from `f`, its
// origin and crease kept, its work mark cleared as a fresh record's.
inline void relinkSDivEdge(QxSDivEdge* e, const QxSDivEdgeFields& f) noexcept {
    e->prev = f.prev;
    e->next = f.next;
    e->twin = f.twin;
    e->face = f.face;
    e->listPrev = f.listPrev;
    e->listNext = f.listNext;
    e->mark = 0;
}

// A face without texture coordinates.
struct QxSDivFaceFields {
    QxMeshEdge* edge = nullptr;
    QxMeshFace* prev = nullptr;
    QxMeshFace* next = nullptr;
    std::int32_t cornerCount = 0;
    QxMaterial* material = nullptr;
    QxTexture* texture = nullptr;
};

inline QxSDivFace* placeSDivFace(void* slot, const QxSDivFaceFields& f) noexcept {
    QxSDivFace* face = QxSDivMesh::placeFace(slot);
    face->edge = f.edge;
    face->prev = f.prev;
    face->next = f.next;
    face->cornerCount = f.cornerCount;
    face->material = f.material;
    face->texture = f.texture;
    return face;
}
