#include "geometry/QxMeshTopology.h"

#include <algorithm>
#include <cstddef>

namespace {

// Position of a vertex in the vertex list while face indices are exported.
class VertexIndexScratch : public QxMeshScratch {
public:
    explicit VertexIndexScratch(std::int32_t i) : index(i) {}
    std::int32_t index;
};

template <typename Record, typename Count>
void appendRecord(Record* r, Record*& first, Record*& last, Count& count) {
    r->prev = last;
    if (last) {
        last->next = r;
    }
    r->next = nullptr;
    last = r;
    if (count == 0) {
        first = r;
    }
    ++count;
}

template <typename Record, typename Count>
void unlinkRecord(Record* r, Record*& first, Record*& last, Count& count) {
    (r->prev ? r->prev->next : first) = r->next;
    (r->next ? r->next->prev : last) = r->prev;
    r->prev = nullptr;
    r->next = nullptr;
    --count;
}

// Cuts the opposite pair f/g out of their cycles and moves the origins'
// outgoing edge off them.
void unlinkEdgePair(QxMeshEdge* f, QxMeshEdge* g) {
    f->prev->next = g->next;
    g->next->prev = f->prev;
    f->next->prev = g->prev;
    g->prev->next = f->next;
    if (f->origin->edge == f) {
        f->origin->edge = g->next;
    }
    if (g->origin->edge == g) {
        g->origin->edge = f->next;
    }
}

// Last edge of f's cycle that starts at v, or null.
QxMeshEdge* lastEdgeFrom(QxMeshFace* f, QxMeshVertex* v) {
    QxMeshEdge* found = nullptr;
    QxMeshEdge* h = f->edge;
    while (h) {
        if (h->origin == v) {
            found = h;
        }
        h = h->next;
        if (h == f->edge) {
            break;
        }
    }
    return found;
}

void setCycleFace(QxMeshEdge* start, QxMeshFace* face) {
    QxMeshEdge* h = start;
    do {
        h->face = face;
        h = h->next;
    } while (h && h != start);
}

} // namespace

QxMeshTopology::~QxMeshTopology() {
    QxMeshTopology::clear();
}

void QxMeshTopology::clear() {
    structureStamp.bump();
    for (QxMeshVertex* v = lastVertex; v;) {
        QxMeshVertex* p = v->prev;
        delete v;
        v = p;
    }
    for (QxMeshEdge* e = lastEdge; e;) {
        QxMeshEdge* p = e->listPrev;
        delete e;
        e = p;
    }
    for (QxMeshFace* f = lastFace; f;) {
        QxMeshFace* p = f->prev;
        delete f;
        f = p;
    }
    firstVertex = lastVertex = nullptr;
    firstEdge = lastEdge = nullptr;
    firstFace = lastFace = nullptr;
    vertexCount = edgeCount = faceCount = 0;
}

QxMeshVertex* QxMeshTopology::newVertex() {
    return new QxMeshVertex;
}
QxMeshEdge* QxMeshTopology::newEdge() {
    return new QxMeshEdge;
}
QxMeshFace* QxMeshTopology::newFace() {
    return new QxMeshFace;
}

void QxMeshTopology::copyVertexAttributes(const QxMeshVertex*, QxMeshVertex*) {}
void QxMeshTopology::copyEdgeAttributes(const QxMeshEdge*, QxMeshEdge*) {}
void QxMeshTopology::copyFaceAttributes(const QxMeshFace*, QxMeshFace*) {}

void QxMeshTopology::appendVertex(QxMeshVertex* v) {
    appendRecord(v, firstVertex, lastVertex, vertexCount);
}

void QxMeshTopology::appendFace(QxMeshFace* f) {
    appendRecord(f, firstFace, lastFace, faceCount);
}

void QxMeshTopology::appendEdge(QxMeshEdge* e) {
    e->listPrev = lastEdge;
    if (lastEdge) {
        lastEdge->listNext = e;
    }
    e->listNext = nullptr;
    lastEdge = e;
    if (edgeCount == 0) {
        firstEdge = e;
    }
    ++edgeCount;
}

void QxMeshTopology::unlinkVertex(QxMeshVertex* v) {
    structureStamp.bump();
    unlinkRecord(v, firstVertex, lastVertex, vertexCount);
}

void QxMeshTopology::unlinkFace(QxMeshFace* f) {
    structureStamp.bump();
    unlinkRecord(f, firstFace, lastFace, faceCount);
}

void QxMeshTopology::unlinkEdge(QxMeshEdge* e) {
    structureStamp.bump();
    (e->listPrev ? e->listPrev->listNext : firstEdge) = e->listNext;
    (e->listNext ? e->listNext->listPrev : lastEdge) = e->listPrev;
    e->listPrev = nullptr;
    e->listNext = nullptr;
    --edgeCount;
}

void collectVertexRing(std::vector<QxMeshEdge*>& out, QxMeshVertex* v) {
    out.clear();
    QxMeshEdge* const h0 = v->edge;
    if (!h0) {
        return;
    }
    // Faces with repeated corners (as imported files can hold) may lead a walk
    // into a cycle that never returns to its start. A second pointer moving at
    // half speed meets the walk inside such a cycle, which ends it; on a sound
    // ring the walk reaches h0 (or a boundary) first.
    // Walk A turns one way about v: from an outgoing edge to the incoming edge
    // of the same face, from an incoming edge across to the next face.
    const auto stepA = [v](QxMeshEdge* e) { return (e->origin == v) ? e->prev : e->twin; };
    QxMeshEdge* h = h0;
    QxMeshEdge* slow = h0;
    bool moveSlow = false;
    do {
        out.push_back(h);
        h = stepA(h);
        if (moveSlow) {
            slow = stepA(slow);
        }
        moveSlow = !moveSlow;
    } while (h && h != h0 && h != slow);
    if (h == h0 || h) {
        return;
    }
    // A boundary stopped walk A: walk the other way from h0 and put that
    // half of the ring in front, reversed (gathered behind walk A's half and
    // turned into place, so the caller's vector is the only storage).
    const auto stepB = [v](QxMeshEdge* e) { return (e->origin == v) ? e->twin : e->next; };
    const std::ptrdiff_t halfA = static_cast<std::ptrdiff_t>(out.size());
    h = h0;
    slow = h0;
    moveSlow = false;
    for (;;) {
        h = stepB(h);
        if (moveSlow) {
            slow = stepB(slow);
        }
        moveSlow = !moveSlow;
        if (!h || h == slow) {
            break;
        }
        out.push_back(h);
    }
    std::reverse(out.begin() + halfA, out.end());
    std::rotate(out.begin(), out.begin() + halfA, out.end());
}

void collectFaceRing(std::vector<QxMeshFace*>& out, QxMeshVertex* v) {
    std::vector<QxMeshEdge*> ring;
    collectVertexRing(ring, v);
    for (QxMeshEdge* h : ring) {
        if (h->origin == v) {
            out.push_back(h->face);
        }
    }
}

void collectFaceEdges(QxMeshFace* f, std::vector<QxMeshEdge*>& out) {
    QxMeshEdge* h = f->edge;
    while (h) {
        out.push_back(h);
        h = h->next;
        if (h == f->edge) {
            break;
        }
    }
}

void collectFaceVertices(std::vector<QxMeshVertex*>& out, QxMeshFace* f) {
    QxMeshEdge* h = f->edge;
    while (h) {
        out.push_back(h->origin);
        h = h->next;
        if (h == f->edge) {
            break;
        }
    }
}

namespace {

template <typename FaceCorners>
bool linkMeshTopologyOf(std::size_t& appendedFaces, QxMeshTopology& t,
                        const std::vector<QxMeshVertex*>& vertices, const FaceCorners& faceCorners,
                        const std::vector<std::int32_t>& cornerCounts,
                        const std::vector<QxMeshFace*>& faces) {
    t.clear();
    const std::size_t n = vertices.size();
    for (QxMeshVertex* v : vertices) {
        if (!v) {
            return false;
        }
    }
    for (QxMeshVertex* v : vertices) {
        v->edge = nullptr;
        v->scratch.reset();
    }
    // The edges leaving each vertex in the order they were made, as lists
    // linked through side arrays (by vertex number and by edge number), so
    // that linking a million faces allocates a few arrays, not a list per
    // vertex.
    constexpr std::int32_t none = -1;
    std::vector<std::int32_t> firstOut(n, none);
    std::vector<std::int32_t> lastOut(n, none);
    std::vector<std::int32_t> nextOut;
    std::vector<QxMeshEdge*> made;
    if (faceCorners.size() == faces.size() && cornerCounts.size() == faces.size()) {
        std::size_t corners = 0;
        for (std::size_t i = 0; i < faces.size(); ++i) {
            corners += std::min(static_cast<std::size_t>(std::max(cornerCounts[i], 0)),
                                faceCorners[i].size());
        }
        nextOut.reserve(corners);
        made.reserve(corners);
    }
    // Everything already appended goes with the topology; the vertices and
    // the faces not yet appended go back to the caller without attachments.
    const auto fail = [&] {
        for (QxMeshVertex* v : vertices) {
            v->scratch.reset();
            v->edge = nullptr;
        }
        t.clear();
        return false;
    };

    if (faceCorners.size() != faces.size() || cornerCounts.size() != faces.size()) {
        return fail();
    }
    for (std::size_t i = 0; i < faces.size(); ++i) {
        QxMeshFace* face = faces[i];
        if (!face) {
            return fail();
        }
        t.appendFace(face);
        appendedFaces = i + 1;
        const std::int32_t count = cornerCounts[i];
        const auto& corners = faceCorners[i];
        if (count <= 0 || static_cast<std::size_t>(count) > corners.size()) {
            return fail();
        }
        QxMeshEdge* first = nullptr;
        QxMeshEdge* previous = nullptr;
        for (std::int32_t k = 0; k < count; ++k) {
            const std::int32_t ia = corners[k];
            const std::int32_t ib = corners[k + 1 == count ? 0 : k + 1];
            if (ia < 0 || ib < 0 || static_cast<std::size_t>(ia) >= n ||
                static_cast<std::size_t>(ib) >= n) {
                return fail();
            }
            QxMeshVertex* a = vertices[ia];
            // The first edge leaving b whose face goes on to a.
            QxMeshEdge* opposite = nullptr;
            for (std::int32_t c = firstOut[ib]; c != none; c = nextOut[c]) {
                QxMeshEdge* candidate = made[c];
                if (candidate->next && candidate->next->origin == a) {
                    opposite = candidate;
                    break;
                }
            }
            QxMeshEdge* e = t.newEdge();
            t.appendEdge(e);
            if (previous) {
                previous->next = e;
                e->prev = previous;
            } else {
                first = e;
            }
            if (opposite && !opposite->twin) {
                opposite->twin = e;
                e->twin = opposite;
            }
            e->origin = a;
            if (!a->edge) {
                a->edge = e;
            }
            e->face = face;
            const auto id = static_cast<std::int32_t>(made.size());
            made.push_back(e);
            nextOut.push_back(none);
            if (lastOut[ia] == none) {
                firstOut[ia] = id;
            } else {
                nextOut[lastOut[ia]] = id;
            }
            lastOut[ia] = id;
            previous = e;
        }
        previous->next = first;
        first->prev = previous;
        face->edge = first;
    }
    appendedFaces = faces.size();
    for (QxMeshVertex* v : vertices) {
        t.appendVertex(v);
    }
    return true;
}

// Running out while linking, every record the caller handed goes with the
// topology: the caller cannot tell the faces already taken from the others.
template <typename FaceCorners>
bool buildMeshTopologyOf(QxMeshTopology& t, const std::vector<QxMeshVertex*>& vertices,
                         const FaceCorners& faceCorners,
                         const std::vector<std::int32_t>& cornerCounts,
                         const std::vector<QxMeshFace*>& faces) {
    std::size_t appendedFaces = 0;
    try {
        return linkMeshTopologyOf(appendedFaces, t, vertices, faceCorners, cornerCounts, faces);
    } catch (...) {
        for (std::size_t i = appendedFaces; i < faces.size(); ++i)
            if (faces[i] != nullptr)
                t.appendFace(faces[i]);
        // The vertices are appended only once every face is linked.
        for (QxMeshVertex* v : vertices)
            if (v != nullptr) {
                v->edge = nullptr;
                v->scratch.reset();
                t.appendVertex(v);
            }
        t.clear();
        throw;
    }
}

} // namespace

bool buildMeshTopology(QxMeshTopology& t, const std::vector<QxMeshVertex*>& vertices,
                       const std::vector<std::vector<std::int32_t>>& faceCorners,
                       const std::vector<std::int32_t>& cornerCounts,
                       const std::vector<QxMeshFace*>& faces) {
    return buildMeshTopologyOf(t, vertices, faceCorners, cornerCounts, faces);
}

bool buildMeshTopologyFlat(QxMeshTopology& t, const std::vector<QxMeshVertex*>& vertices,
                           const QxFlatFaceCorners& faceCorners,
                           const std::vector<std::int32_t>& cornerCounts,
                           const std::vector<QxMeshFace*>& faces) {
    return buildMeshTopologyOf(t, vertices, faceCorners, cornerCounts, faces);
}

void dissolveMeshEdge(std::vector<QxMeshEdge*>& removedEdges,
                      std::vector<QxMeshVertex*>& freedVertices, QxMeshEdge* e,
                      QxMeshFace* merged) {
    removedEdges.clear();
    freedVertices.clear();
    QxMeshEdge* const t = e->twin;
    if (!t) {
        collectFaceEdges(e->face, removedEdges);
        for (QxMeshEdge* x : removedEdges) {
            if (!x->twin && !x->prev->twin) {
                freedVertices.push_back(x->origin);
            } else if (x->origin->edge == x) {
                x->origin->edge = x->twin ? x->twin->next : x->prev->twin;
            }
        }
        for (QxMeshEdge* x : removedEdges) {
            if (x->twin) {
                x->twin->twin = nullptr;
            }
        }
        return;
    }

    QxMeshFace* const f1 = e->face;
    QxMeshFace* const f2 = t->face;
    QxMeshEdge* kept = nullptr;
    {
        QxMeshEdge* h = f1->edge;
        do {
            if (!h->twin || h->twin->face != f2) {
                kept = h;
                break;
            }
            h = h->next;
        } while (h && h != f1->edge);
    }
    if (!kept) {
        return;
    }
    merged->edge = kept;
    setCycleFace(f1->edge, merged);
    setCycleFace(f2->edge, merged);
    unlinkEdgePair(e, t);

    std::vector<QxMeshEdge*> cycle;
    collectFaceEdges(merged, cycle);
    std::vector<std::int32_t> savedMarks(cycle.size());
    for (std::size_t i = 0; i < cycle.size(); ++i) {
        savedMarks[i] = cycle[i]->mark;
        cycle[i]->mark = 0;
    }
    // Both sides of a shared edge now bound the merged face: cut them out too.
    for (QxMeshEdge* f : cycle) {
        QxMeshEdge* const g = f->twin;
        if (f->mark != 0 || !g || g->face != merged) {
            continue;
        }
        if (g == f->next) {
            freedVertices.push_back(g->origin);
        }
        if (g == f->prev) {
            freedVertices.push_back(f->origin);
        }
        unlinkEdgePair(f, g);
        f->mark = 1;
        g->mark = 1;
        removedEdges.push_back(f);
        removedEdges.push_back(g);
    }
    // The kept edge may have been one of a cut pair; leave the face on an edge
    // that survives.
    if (merged->edge->mark == 1) {
        merged->edge = nullptr;
        for (QxMeshEdge* h : cycle) {
            if (h->mark == 0) {
                merged->edge = h;
                break;
            }
        }
    }
    for (std::size_t i = 0; i < cycle.size(); ++i) {
        cycle[i]->mark = savedMarks[i];
    }
}

void splitMeshFace(QxMeshEdge* e1, QxMeshEdge* e2, QxMeshFace* faceA, QxMeshFace* faceB,
                   QxMeshVertex* a, QxMeshVertex* b, QxMeshFace* f) {
    QxMeshEdge* const hA = lastEdgeFrom(f, a);
    QxMeshEdge* const hB = lastEdgeFrom(f, b);
    if (!hA || !hB || hA == hB) {
        return; // a or b is no corner of f: nothing to split
    }
    QxMeshEdge* const beforeA = hA->prev;
    QxMeshEdge* const beforeB = hB->prev;

    e1->origin = a;
    e1->prev = beforeA;
    beforeA->next = e1;
    e1->next = hB;
    e1->twin = e2;
    e1->face = faceA;

    e2->origin = b;
    e2->prev = beforeB;
    beforeB->next = e2;
    e2->next = hA;
    e2->twin = e1;
    e2->face = faceB;

    hA->prev = e2;
    hB->prev = e1;
    faceA->edge = e1;
    faceB->edge = e2;
    setCycleFace(e1, faceA);
    setCycleFace(e2, faceB);
}

void getMeshFaceIndices(QxMeshTopology& t, std::vector<std::vector<std::int32_t>>& faceCorners,
                        std::vector<std::int32_t>& cornerCounts) {
    std::int32_t index = 0;
    for (QxMeshVertex* v = t.firstVertex; v; v = v->next) {
        v->scratch = std::make_unique<VertexIndexScratch>(index++);
    }
    std::vector<QxMeshVertex*> corners;
    for (QxMeshFace* f = t.firstFace; f; f = f->next) {
        corners.clear();
        collectFaceVertices(corners, f);
        std::vector<std::int32_t> indices;
        indices.reserve(corners.size());
        for (QxMeshVertex* c : corners) {
            const auto* s = dynamic_cast<const VertexIndexScratch*>(c->scratch.get());
            indices.push_back(s ? s->index : -1);
        }
        cornerCounts.push_back(static_cast<std::int32_t>(indices.size()));
        faceCorners.push_back(std::move(indices));
    }
    for (QxMeshVertex* v = t.firstVertex; v; v = v->next) {
        v->scratch.reset();
    }
}
