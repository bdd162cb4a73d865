/*
 * Builds a half-edge map by adding segments one at a time and looking up their ends among the
 * vertices made so far. Two new ends start a separate piece, one known end grows a spike, and two
 * known ends are joined by a new twin pair. An angular search picks the gap at a vertex where a
 * new edge belongs, so the next links keep turning clockwise there. Faces are assigned after the
 * last segment because a splice can split or merge cycles; the collecting functions then read the
 * finished lists.
 */
#include "geometry/QxPlanarMap.h"

#include "geometry/QxGeometryConstants.h"
#include "geometry/QxPointIndex2D.h"

#include <cmath>
#include <utility>

namespace {

// Pseudo-angle of a unit direction: 2 at +x, falling to 0 at -x through the
// upper half-plane and from 4 to 2 through the lower one, so it grows
// clockwise. `closedLower` puts the direction -x itself on the lower branch.
double pseudoAngle(const Qx2DVector& u, bool closedLower) {
    const bool lower = closedLower ? u.y <= 0.0 : u.y < 0.0;
    // Straight up (0, 1) gives 1 and straight down (0, -1) gives 3. No trigonometry is needed,
    // since only the order of the values matters.
    return lower ? 3.0 - u.x : u.x + 1.0;
}

// The far end is read as the origin of the next edge, so next must already be linked.
Qx2DVector directionOf(const QxMeshEdge* e) {
    return (vertexPosition(e->next->origin) - vertexPosition(e->origin)).normalized();
}

// The consecutive outgoing edges e, e' of v (e' = e.twin.next, which turns
// clockwise) between which the direction d belongs.
void findPlace(QxMeshVertex* v, const Qx2DVector& d, bool bothEndsExist, QxMeshEdge*& before,
               QxMeshEdge*& after) {
    const Qx2DVector u = d.normalized();
    const double kn = pseudoAngle(u, false);
    QxMeshEdge* const first = v->edge;
    QxMeshEdge* e = first;
    do {
        QxMeshEdge* e2 = e->twin->next;
        const Qx2DVector d1 = directionOf(e);
        const Qx2DVector d2 = directionOf(e2);
        // Two edges with the same direction enclose no usable gap. This also skips a vertex with
        // one edge, where e.twin.next is e itself.
        if (std::fabs(d1.x * d2.x + d1.y * d2.y - 1.0) > geometricTolerance) {
            double k1 = pseudoAngle(d1, bothEndsExist);
            double k2 = pseudoAngle(d2, false);
            // The gap runs across -x, where the value jumps from 4 to 0, so one end moves by a
            // full turn of 4. With k1 = 3 and k2 = 1, kn = 0.5 moves k1 to -1, while kn = 3.6
            // moves k2 to 5; either way kn then lies between them.
            if (k2 < k1) {
                if (kn < k1) {
                    k1 -= 4.0;
                } else {
                    k2 += 4.0;
                }
            }
            if (k1 <= kn && kn <= k2) {
                before = e;
                after = e2;
                return;
            }
        }
        e = e2;
    } while (e != first);
    // For a vertex with a single edge this fallback is the exact answer: before and after are both
    // that edge, and the new one takes the whole turn.
    before = first;
    after = first->twin->next;
}

} // namespace

bool buildPlanarMap(QxMeshTopology2D& map, const std::vector<Qx2DVector>& starts,
                    const std::vector<Qx2DVector>& ends) {
    if (starts.size() != ends.size() || starts.empty()) {
        return false;
    }
    QxPointIndex2D<QxMeshVertex*> index;
    // The vertex is indexed at once so that later segments ending here reuse it. The caller must
    // set its edge, because findPlace starts from v->edge.
    auto makeVertex = [&](const Qx2DVector& p) {
        auto* v = planarVertex(map.newVertex());
        v->position = p;
        map.appendVertex(v);
        index.insert(p.x, p.y, v);
        return v;
    };
    auto makeEdge = [&](QxMeshVertex* origin) {
        QxMeshEdge* e = map.newEdge();
        e->origin = origin;
        map.appendEdge(e);
        return e;
    };
    auto find = [&](const Qx2DVector& p) { return index.findPointNear(p).value_or(nullptr); };

    std::vector<QxMeshEdge*> ring;
    for (std::size_t k = 0; k < starts.size(); ++k) {
        const Qx2DVector& s = starts[k];
        const Qx2DVector& e = ends[k];
        // Tested before the lookup: with both ends unknown, such a segment would otherwise make
        // two vertices where the tolerance allows one.
        if (std::fabs(s.x - e.x) < geometricTolerance &&
            std::fabs(s.y - e.y) < geometricTolerance) {
            continue;
        }
        QxMeshVertex* vs = find(s);
        QxMeshVertex* ve = find(e);
        if (vs == nullptr && ve == nullptr) {
            vs = makeVertex(s);
            ve = makeVertex(e);
            QxMeshEdge* a = makeEdge(vs);
            QxMeshEdge* b = makeEdge(ve);
            // A lone segment is a closed cycle of two edges, so walks along next end here too.
            a->twin = a->next = a->prev = b;
            b->twin = b->next = b->prev = a;
            vs->edge = a;
            ve->edge = b;
        } else if (vs == nullptr || ve == nullptr) {
            // A spike from the existing end into the face between e0 and e1.
            QxMeshVertex* v = vs != nullptr ? vs : ve;
            const Qx2DVector& far = vs != nullptr ? e : s;
            QxMeshEdge* e0 = nullptr;
            QxMeshEdge* e1 = nullptr;
            findPlace(v, far - vertexPosition(v), false, e0, e1);
            QxMeshVertex* x = makeVertex(far);
            QxMeshEdge* b = makeEdge(v);
            QxMeshEdge* a = makeEdge(x);
            a->twin = b;
            b->twin = a;
            // The cycle went from e0.twin to e1; now it runs e0.twin, b, a, e1, out to the new
            // vertex and straight back. v keeps its own edge.
            e0->twin->next = b;
            b->prev = e0->twin;
            b->next = a;
            a->prev = b;
            a->next = e1;
            e1->prev = a;
            x->edge = a;
        } else {
            collectVertexRing(ring, vs);
            bool joined = false;
            for (const QxMeshEdge* h : ring) {
                if (h->origin == ve) {
                    joined = true;
                    break;
                }
            }
            if (joined) {
                continue;
            }
            QxMeshEdge* s0 = nullptr;
            QxMeshEdge* s1 = nullptr;
            QxMeshEdge* e0 = nullptr;
            QxMeshEdge* e1 = nullptr;
            // Both gaps are found before any link changes, because findPlace walks the twin and
            // next links that the splice rewrites.
            findPlace(vs, e - s, true, s0, s1);
            findPlace(ve, s - e, true, e0, e1);
            QxMeshEdge* h = makeEdge(vs);
            QxMeshEdge* g = makeEdge(ve);
            h->twin = g;
            g->twin = h;
            // If both gaps lie on one cycle, this splits it in two; if they lie on different
            // cycles, it merges them.
            s0->twin->next = h;
            h->prev = s0->twin;
            h->next = e1;
            e1->prev = h;
            e0->twin->next = g;
            g->prev = e0->twin;
            g->next = s1;
            s1->prev = g;
        }
    }

    for (QxMeshEdge* h = map.firstEdge; h != nullptr; h = h->listNext) {
        h->face = nullptr;
    }
    // An edge without a face starts a new cycle. Segments AB, BC, CA give six edges in two cycles,
    // so a triangle has two faces: its inside and its outside.
    for (QxMeshEdge* h = map.firstEdge; h != nullptr; h = h->listNext) {
        if (h->face != nullptr) {
            continue;
        }
        QxMeshFace* f = map.newFace();
        map.appendFace(f);
        f->edge = h;
        QxMeshEdge* c = h;
        do {
            c->face = f;
            c = c->next;
        } while (c != h);
    }
    return true;
}

void collectPlanarMapPoints(const QxMeshTopology2D& map, std::vector<Qx2DVector>& output) {
    for (const QxMeshVertex* v = map.firstVertex; v != nullptr; v = v->next) {
        output.push_back(vertexPosition(v));
    }
}

void collectPlanarMapFaces(QxMeshTopology2D& map, std::vector<std::vector<std::int32_t>>& output) {
    output.clear();
    std::int32_t number = 0;
    // This is the order collectPlanarMapPoints uses, so the numbers index its output if that list
    // was empty before the call.
    for (QxMeshVertex* v = map.firstVertex; v != nullptr; v = v->next) {
        planarVertex(v)->index = number++;
    }
    for (QxMeshFace* f = map.firstFace; f != nullptr; f = f->next) {
        std::vector<std::int32_t> corners;
        // A vertex appears once per visit: the open path AB, BC gives one face with corners A, B,
        // C, B.
        QxMeshEdge* h = f->edge;
        do {
            corners.push_back(planarVertex(h->origin)->index);
            h = h->next;
        } while (h != f->edge);
        output.push_back(std::move(corners));
    }
}
