/*
 * Creates and destroys the records of a half-edge mesh and rewires its triangles. Each delete is
 * preceded by an unlink, so the base topology's lists are updated while the record still exists;
 * the two free functions only rewrite links.
 */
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
            // Read now, because deleteEdge frees h.
            QxMeshEdge* next = h->next;
            // Only a twin that points back is cleared, so a surviving neighbour keeps no pointer
            // to the freed edge.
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

void linkTriangleCycle(QxMeshFace* f, QxMeshEdge* a, QxMeshEdge* b, QxMeshEdge* c) {
    a->next = b;
    b->next = c;
    c->next = a;
    a->prev = c;
    b->prev = a;
    c->prev = b;
    a->face = b->face = c->face = f;
    f->edge = a;
}

void flipTriangleDiagonal(QxMeshEdge* e) {
    QxMeshEdge* t = e->twin;
    QxMeshFace* f1 = e->face;
    QxMeshFace* f2 = t->face;
    QxMeshEdge* en = e->next;
    QxMeshEdge* ep = e->prev;
    QxMeshEdge* tn = t->next;
    QxMeshEdge* tp = t->prev;
    // Must precede the origin changes below: a vertex that pointed at the diagonal moves to
    // another edge leaving it, a to a -> q, b to b -> p.
    if (e->origin->edge == e)
        e->origin->edge = tn;
    if (t->origin->edge == t)
        t->origin->edge = en;
    e->origin = tp->origin;
    t->origin = ep->origin;
    // The cycles become q -> p -> a and p -> q -> b; the outer edges keep their origins.
    linkTriangleCycle(f1, e, ep, tn);
    linkTriangleCycle(f2, t, tp, en);
}
