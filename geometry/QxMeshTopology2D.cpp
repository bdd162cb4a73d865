#include "geometry/QxMeshTopology2D.h"

QxMeshVertex* QxMeshTopology2D::newVertex() {
    return new QxMeshVertex2D;
}

QxMeshFace* QxMeshTopology2D::newFace() {
    return new QxMeshFace2D;
}

void QxMeshTopology2D::deleteFaceWithEdges(QxMeshFace* f) {
    QxMeshEdge* first = f->edge;
    if (first != nullptr) {
        // Break the cycle first so that the walk ends even on a damaged cycle.
        QxMeshEdge* h = first;
        do {
            QxMeshEdge* next = h->next;
            if (h->twin != nullptr && h->twin->twin == h) {
                h->twin->twin = nullptr;
            }
            deleteEdge(h);
            h = next;
        } while (h != nullptr && h != first);
    }
    deleteFace(f);
}

void QxMeshTopology2D::deleteVertex(QxMeshVertex* v) {
    unlinkVertex(v);
    delete v;
}

void QxMeshTopology2D::deleteEdge(QxMeshEdge* e) {
    unlinkEdge(e);
    delete e;
}

void QxMeshTopology2D::deleteFace(QxMeshFace* f) {
    unlinkFace(f);
    delete f;
}
