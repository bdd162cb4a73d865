#include "geometry/QxPointSetTriangulation.h"

#include "geometry/QxMaxMinBox.h"
#include "geometry/QxDelaunayTriangulation.h"
#include "geometry/QxExactOrientation.h"
#include "geometry/QxGeometryConstants.h"
#include "geometry/QxPlaneFitting.h"
#include "geometry/QxTrianglePredicates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

namespace {

// The generator lives per thread, so that parallel callers never share state.
std::minstd_rand& triangulationEngine() {
    thread_local std::minstd_rand engine(20240601u);
    return engine;
}

bool isFinitePoint(const Qx2DVector& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

double cross(const Qx2DVector& a, const Qx2DVector& b) {
    return a.x * b.y - a.y * b.x;
}

// Whether the triangle's area is below 1e-7 of its longest side squared.
bool isFlat(const Qx2DVector& a, const Qx2DVector& b, const Qx2DVector& c) {
    const Qx2DVector ab = b - a;
    const Qx2DVector bc = c - b;
    const Qx2DVector ca = a - c;
    const double longest =
        std::max({ab.x * ab.x + ab.y * ab.y, bc.x * bc.x + bc.y * bc.y, ca.x * ca.x + ca.y * ca.y});
    return !(0.5 * std::fabs(cross(ab, bc)) >= 1e-7 * longest);
}

// The Delaunay index triples of `points` (counter-clockwise). Points closer
// than 2^-31 of the points' extent to a point of lower index are left out
// (the insertion step later finds them at that vertex): such near-twins
// always share a Delaunay edge, so one scan of the edges finds them, and the
// triangulation is built again without them.
bool delaunayTriangles(const std::vector<Qx2DVector>& points,
                       std::vector<std::array<std::int32_t, 3>>& triangles) {
    QxDelaunayContext context;
    if (!triangulateDelaunay(context, triangles, points) || triangles.empty()) {
        return false;
    }
    double minX = points[0].x, minY = points[0].y, maxX = minX, maxY = minY;
    for (const Qx2DVector& p : points) {
        growOutRect(p, maxX, maxY, minX, minY);
    }
    const double tolerance = std::max(maxX - minX, maxY - minY) * 0x1p-31;
    std::vector<char> dropped;
    for (const auto& t : triangles) {
        for (int k = 0; k < 3; ++k) {
            const std::int32_t i = t[k], j = t[(k + 1) % 3];
            const Qx2DVector& a = points[i];
            const Qx2DVector& b = points[j];
            if (std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance) {
                if (dropped.empty()) {
                    dropped.assign(points.size(), 0);
                }
                dropped[std::max(i, j)] = 1;
            }
        }
    }
    if (dropped.empty()) {
        return true;
    }
    std::vector<Qx2DVector> kept;
    std::vector<std::int32_t> keptIndex;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (dropped[i] == 0) {
            kept.push_back(points[i]);
            keptIndex.push_back(static_cast<std::int32_t>(i));
        }
    }
    triangles.clear();
    if (!triangulateDelaunay(context, triangles, kept) || triangles.empty()) {
        return false;
    }
    for (auto& t : triangles) {
        for (std::int32_t& v : t) {
            v = keptIndex[static_cast<std::size_t>(v)];
        }
    }
    return true;
}

bool isTriangle(const QxMeshFace* f) {
    const QxMeshEdge* h = f->edge;
    return h != nullptr && h->next != nullptr && h->next->next != nullptr &&
           h->next->next->next == h;
}

// Whether p lies strictly right of the directed line a-b (outside a
// counter-clockwise face along that edge).
bool isRightOf(const Qx2DVector& a, const Qx2DVector& b, const Qx2DVector& p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) < 0.0;
}

// A coarse grid over the working frame 0 ... 100 that remembers one vertex per
// cell; it only supplies a nearby place to start walking from.
class StartGrid {
public:
    explicit StartGrid(std::int32_t vertexCount)
        : side_(std::clamp(static_cast<int>(std::sqrt(static_cast<double>(vertexCount))), 1, 1024)),
          cells_(static_cast<std::size_t>(side_) * static_cast<std::size_t>(side_), nullptr) {}

    void add(QxMeshVertex* v) { cells_[cellOf(vertexPosition(v))] = v; }

    // A vertex with an edge in p's cell or in one of the few rings of cells
    // around it; null when none is that close.
    QxMeshVertex* near(const Qx2DVector& p) const {
        const int cx = coordinate(p.x);
        const int cy = coordinate(p.y);
        for (int r = 0; r <= 2; ++r) {
            for (int y = std::max(0, cy - r); y <= std::min(side_ - 1, cy + r); ++y) {
                for (int x = std::max(0, cx - r); x <= std::min(side_ - 1, cx + r); ++x) {
                    if (std::max(std::abs(x - cx), std::abs(y - cy)) != r) {
                        continue;
                    }
                    QxMeshVertex* v = cells_[static_cast<std::size_t>(y) * side_ + x];
                    if (v != nullptr && v->edge != nullptr && v->edge->face != nullptr) {
                        return v;
                    }
                }
            }
        }
        return nullptr;
    }

private:
    int coordinate(double c) const {
        const double k = c * side_ / 100.0;
        // Also maps NaN to cell 0.
        return k > 0.0 ? std::min(side_ - 1, static_cast<int>(k)) : 0;
    }
    std::size_t cellOf(const Qx2DVector& p) const {
        return static_cast<std::size_t>(coordinate(p.y)) * side_ + coordinate(p.x);
    }

    int side_;
    std::vector<QxMeshVertex*> cells_;
};

// Point insertion into a triangulation whose coordinates have been normalised.
//
// The face holding a point is found by walking the mesh from a face near it;
// that face and the faces around its corners are tested as candidates. Only
// when none of them takes the point (it lies outside the mesh, or the walk
// gave up) are all faces tested. A box index of the faces would degenerate on
// the long thin triangles of outlines: their boxes overlap almost everywhere.
class PointInserter {
public:
    explicit PointInserter(QxMeshTopology2D& topology)
        : topology_(topology), grid_(topology.vertexCount) {}

    void indexVertices() {
        for (QxMeshVertex* v = topology_.firstVertex; v != nullptr; v = v->next) {
            grid_.add(v);
        }
    }

    // Inserts one point; the result tells whether a vertex was kept.
    bool insert(const Qx2DVector& p, std::int32_t index) {
        auto* v = planarVertex(topology_.newVertex());
        v->position = p;
        v->index = index;
        topology_.appendVertex(v);

        QxMeshFace* reached = walk(p);
        int outcome = -1;
        if (reached != nullptr) {
            outcome = tryFace(reached, p, v);
            if (outcome < 0) {
                outcome = tryNeighbourhood(reached, p, v);
            }
        }
        if (outcome < 0) {
            outcome = tryAllFaces(p, v);
        }
        if (outcome == 1) {
            grid_.add(v);
            return true;
        }
        topology_.deleteVertex(v);
        return false;
    }

    // Flips the longest side of every face that is flat or clockwise by the
    // exact test on the current coordinates, where both triangles of the flip
    // come out counter-clockwise: the tolerant location and flip tests can
    // put a point beside nearly collinear corners on the wrong side by a
    // hair. Only faces around the inserted vertices can be wrong (every face
    // the insertions made holds one). Faces on the border are left alone; a
    // few rounds settle the chains that one flip unblocks.
    void repairOrientations(const std::vector<QxMeshVertex*>& inserted) {
        std::vector<QxMeshFace*> candidates;
        for (QxMeshVertex* v : inserted) {
            around_.clear();
            collectFaceRing(around_, v);
            for (QxMeshFace* f : around_) {
                // Bad faces are few: a linear search keeps the first-seen order.
                if (!isCounterClockwise(f) &&
                    std::find(candidates.begin(), candidates.end(), f) == candidates.end()) {
                    candidates.push_back(f);
                }
            }
        }
        std::vector<QxMeshFace*> next;
        for (int round = 0; round < 4 && !candidates.empty(); ++round) {
            next.clear();
            for (QxMeshFace* f : candidates) {
                if (isCounterClockwise(f)) {
                    continue;
                }
                QxMeshEdge* e = longestSide(f);
                QxMeshEdge* t = e->twin;
                if (t == nullptr) {
                    continue;
                }
                const Qx2DVector& a = vertexPosition(e->origin);
                const Qx2DVector& b = vertexPosition(t->origin);
                const Qx2DVector& p = vertexPosition(e->prev->origin);
                const Qx2DVector& q = vertexPosition(t->prev->origin);
                if (orientation2DExact(q, p, a) > 0 && orientation2DExact(p, q, b) > 0) {
                    flip(e, t);
                } else {
                    next.push_back(f); // blocked: another flip may free it
                }
            }
            stack_.clear();
            if (next.size() == candidates.size()) {
                return; // nothing moved
            }
            candidates.swap(next);
        }
    }

private:
    static bool isCounterClockwise(const QxMeshFace* f) {
        const QxMeshEdge* h = f->edge;
        return orientation2DExact(vertexPosition(h->origin), vertexPosition(h->next->origin),
                                  vertexPosition(h->next->next->origin)) > 0;
    }

    static QxMeshEdge* longestSide(const QxMeshFace* f) {
        QxMeshEdge* best = nullptr;
        double longest = -1.0;
        QxMeshEdge* h = f->edge;
        for (int k = 0; k < 3; ++k, h = h->next) {
            const Qx2DVector d = vertexPosition(h->next->origin) - vertexPosition(h->origin);
            const double length = d.x * d.x + d.y * d.y;
            if (length > longest) {
                longest = length;
                best = h;
            }
        }
        return best;
    }

    // Walks from a face near p towards p across the edges p lies beyond, up
    // to the face holding p or the boundary edge p lies beyond; null when the
    // walk gives up.
    QxMeshFace* walk(const Qx2DVector& p) {
        QxMeshFace* f = nullptr;
        if (QxMeshVertex* start = grid_.near(p)) {
            f = start->edge->face;
        } else if (lastFace_ != nullptr) {
            f = lastFace_;
        } else {
            f = topology_.firstFace;
        }
        if (f == nullptr) {
            return nullptr;
        }
        // A walk in a Delaunay triangulation cannot circle; in any other it is
        // broken up by varying the first edge tried, and bounded.
        const std::int64_t limit = static_cast<std::int64_t>(topology_.faceCount) + 3;
        for (std::int64_t step = 0; step < limit; ++step) {
            turn_ = turn_ * 1103515245u + 12345u;
            QxMeshEdge* h = f->edge;
            for (unsigned k = (turn_ >> 16) % 3; k > 0; --k) {
                h = h->next;
            }
            QxMeshEdge* beyond = nullptr;
            for (int k = 0; k < 3; ++k, h = h->next) {
                if (isRightOf(vertexPosition(h->origin), vertexPosition(h->next->origin), p)) {
                    beyond = h;
                    break;
                }
            }
            if (beyond == nullptr) {
                lastFace_ = f;
                return f;
            }
            if (beyond->twin == nullptr) {
                return followBoundary(beyond, p);
            }
            f = beyond->twin->face;
        }
        return nullptr;
    }

    // From boundary edge e, which p lies beyond, along the boundary to the
    // edge that p projects onto: on a straight stretch of boundary the walk
    // may have left through an edge far from p.
    QxMeshFace* followBoundary(QxMeshEdge* e, const Qx2DVector& p) {
        std::int64_t budget = static_cast<std::int64_t>(topology_.edgeCount) + 3;
        int direction = 0;
        while (budget-- > 0) {
            const Qx2DVector& a = vertexPosition(e->origin);
            const Qx2DVector& b = vertexPosition(e->next->origin);
            const double t = (p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y);
            const double length2 = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
            const int want = t > length2 ? 1 : (t < 0.0 ? -1 : 0);
            if (want == 0 || (direction != 0 && want != direction)) {
                break;
            }
            direction = want;
            // Turn about the shared vertex to the neighbouring boundary edge.
            QxMeshEdge* h = want > 0 ? e->next : e->prev;
            while (h->twin != nullptr && budget-- > 0) {
                h = want > 0 ? h->twin->next : h->twin->prev;
            }
            if (h->twin != nullptr) {
                break;
            }
            e = h;
        }
        return e->face;
    }

    // Locates p in face f and inserts v there: 1 inserted, 0 at a corner (p
    // is already there), -1 not in f.
    int tryFace(QxMeshFace* f, const Qx2DVector& p, QxMeshVertex* v) {
        QxMeshEdge* h1 = f->edge;
        QxMeshEdge* h2 = h1->next;
        QxMeshEdge* h3 = h2->next;
        int kind = 0;
        int which = 0;
        // Corner order (c3, c1, c2): edge index k then names the face's
        // k-th edge counted from its first.
        if (!locatePointInTriangle(vertexPosition(h3->origin), vertexPosition(h1->origin),
                                   vertexPosition(h2->origin), p, kind, which)) {
            return -1;
        }
        if (kind == 0) {
            splitFace(f, v);
            legalize();
            return 1;
        }
        if (kind == 1) {
            splitEdge(which == 1 ? h1 : (which == 2 ? h2 : h3), v);
            legalize();
            return 1;
        }
        if (!isNearCorner(f, p)) {
            // Close to two sides of a sliver yet far from its corners: the
            // tolerant test cannot tell where p lies, the exact one can.
            return tryFaceExactly(f, p, v);
        }
        return 0;
    }

    static bool isNearCorner(const QxMeshFace* f, const Qx2DVector& p) {
        const QxMeshEdge* h = f->edge;
        for (int k = 0; k < 3; ++k, h = h->next) {
            const Qx2DVector& c = vertexPosition(h->origin);
            if (std::hypot(p.x - c.x, p.y - c.y) < geometricTolerance) {
                return true;
            }
        }
        return false;
    }

    // As tryFace, by exact orientation tests: p on no side of f is inserted
    // into f, p on one side splits that side, p outside is not in f.
    int tryFaceExactly(QxMeshFace* f, const Qx2DVector& p, QxMeshVertex* v) {
        QxMeshEdge* h = f->edge;
        QxMeshEdge* onSide = nullptr;
        int sides = 0;
        for (int k = 0; k < 3; ++k, h = h->next) {
            const int o =
                orientation2DExact(vertexPosition(h->origin), vertexPosition(h->next->origin), p);
            if (o < 0) {
                return -1;
            }
            if (o == 0) {
                onSide = h;
                ++sides;
            }
        }
        if (sides == 0) {
            splitFace(f, v);
        } else if (sides == 1) {
            splitEdge(onSide, v);
        } else {
            return 0;
        }
        legalize();
        return 1;
    }

    // The faces around the corners of f, which hold p when it lies on or
    // near f's boundary.
    int tryNeighbourhood(QxMeshFace* f, const Qx2DVector& p, QxMeshVertex* v) {
        around_.clear();
        QxMeshEdge* h = f->edge;
        for (int k = 0; k < 3; ++k, h = h->next) {
            collectFaceRing(around_, h->origin);
        }
        for (QxMeshFace* g : around_) {
            if (g == f) {
                continue;
            }
            const int outcome = tryFace(g, p, v);
            if (outcome >= 0) {
                return outcome;
            }
        }
        return -1;
    }

    int tryAllFaces(const Qx2DVector& p, QxMeshVertex* v) {
        for (QxMeshFace* f = topology_.firstFace; f != nullptr; f = f->next) {
            const QxMeshEdge* h = f->edge;
            const Qx2DVector& a = vertexPosition(h->origin);
            const Qx2DVector& b = vertexPosition(h->next->origin);
            const Qx2DVector& c = vertexPosition(h->next->next->origin);
            double maxX = 0.0, minX = 0.0, maxY = 0.0, minY = 0.0;
            minMax3(a.x, b.x, c.x, maxX, minX);
            minMax3(a.y, b.y, c.y, maxY, minY);
            if (p.x > maxX + geometricTolerance || p.x < minX - geometricTolerance ||
                p.y > maxY + geometricTolerance || p.y < minY - geometricTolerance) {
                continue;
            }
            const int outcome = tryFace(f, p, v);
            if (outcome >= 0) {
                return outcome;
            }
        }
        return -1;
    }

    QxMeshEdge* makeEdge(QxMeshVertex* origin) {
        QxMeshEdge* e = topology_.newEdge();
        e->origin = origin;
        topology_.appendEdge(e);
        return e;
    }

    QxMeshFace* makeFace() {
        QxMeshFace* f = topology_.newFace();
        topology_.appendFace(f);
        return f;
    }

    static void linkCycle(QxMeshFace* f, QxMeshEdge* a, QxMeshEdge* b, QxMeshEdge* c) {
        linkTriangleCycle(f, a, b, c);
    }

    static void makeTwins(QxMeshEdge* a, QxMeshEdge* b) {
        a->twin = b;
        if (b != nullptr) {
            b->twin = a;
        }
    }

    // Replaces f by three triangles fanning from v.
    void splitFace(QxMeshFace* f, QxMeshVertex* v) {
        std::array<QxMeshEdge*, 3> h = {f->edge, f->edge->next, f->edge->next->next};
        std::array<QxMeshEdge*, 3> toV{};
        std::array<QxMeshEdge*, 3> fromV{};
        std::array<QxMeshFace*, 3> parts{};
        for (int i = 0; i < 3; ++i) {
            toV[i] = makeEdge(h[(i + 1) % 3]->origin);
            fromV[i] = makeEdge(v);
            parts[i] = makeFace();
        }
        for (int i = 0; i < 3; ++i) {
            linkCycle(parts[i], h[i], toV[i], fromV[i]);
            makeTwins(toV[i], fromV[(i + 1) % 3]);
        }
        v->edge = fromV[0];
        topology_.deleteFace(f);
        for (int i = 0; i < 3; ++i) {
            stack_.push_back(h[i]);
        }
        lastFace_ = parts[0];
    }

    // Splits edge e (and its twin) at v; each face is cut towards its apex.
    void splitEdge(QxMeshEdge* e, QxMeshVertex* v) {
        QxMeshEdge* t = e->twin;
        QxMeshFace* f = e->face;
        QxMeshFace* g = t != nullptr ? t->face : nullptr;
        QxMeshEdge* en = e->next;
        QxMeshEdge* ep = e->prev;
        QxMeshVertex* c = ep->origin;
        QxMeshEdge* e2 = makeEdge(v);
        e2->mark = e->mark;
        QxMeshEdge* vc = makeEdge(v);
        QxMeshEdge* cv = makeEdge(c);
        QxMeshFace* f2 = makeFace();
        linkCycle(f, e, vc, ep);
        linkCycle(f2, e2, en, cv);
        makeTwins(vc, cv);
        v->edge = e2;
        stack_.push_back(ep);
        stack_.push_back(en);
        QxMeshFace* g2 = nullptr;
        if (t != nullptr) {
            QxMeshEdge* tn = t->next;
            QxMeshEdge* tp = t->prev;
            QxMeshVertex* d = tp->origin;
            QxMeshEdge* t2 = makeEdge(v);
            t2->mark = t->mark;
            QxMeshEdge* vd = makeEdge(v);
            QxMeshEdge* dv = makeEdge(d);
            g2 = makeFace();
            linkCycle(g, t, vd, tp);
            linkCycle(g2, t2, tn, dv);
            makeTwins(vd, dv);
            makeTwins(e, t2);
            makeTwins(e2, t);
            stack_.push_back(tp);
            stack_.push_back(tn);
        } else {
            e->twin = nullptr;
            e2->twin = nullptr;
        }
        lastFace_ = f;
    }

    // Whether the diagonals a-b and p-q of the quadrilateral cross inside both.
    static bool isConvexQuad(const Qx2DVector& a, const Qx2DVector& b, const Qx2DVector& p,
                             const Qx2DVector& q) {
        double s = 0.0;
        double u = 0.0;
        if (!intersectSegments2D(a, b, p, q, s, u)) {
            return false;
        }
        return s > 5e-06 && s < 0.999995 && u > 5e-06 && u < 0.999995;
    }

    static bool shouldFlip(QxMeshEdge* e, QxMeshEdge* t) {
        const auto* a = planarVertex(e->origin);
        const auto* b = planarVertex(e->next->origin);
        const auto* p = planarVertex(e->prev->origin);
        const auto* q = planarVertex(t->prev->origin);
        const int negatives =
            int(a->index < 0) + int(b->index < 0) + int(p->index < 0) + int(q->index < 0);
        if (negatives == 0) {
            const double xs[3] = {a->position.x, b->position.x, p->position.x};
            const double ys[3] = {a->position.y, b->position.y, p->position.y};
            double cx = 0.0;
            double cy = 0.0;
            if (!circumcenter2D(xs, ys, cx, cy)) {
                return false;
            }
            const double r2 = (a->position.x - cx) * (a->position.x - cx) +
                              (a->position.y - cy) * (a->position.y - cy);
            const double d2 = (q->position.x - cx) * (q->position.x - cx) +
                              (q->position.y - cy) * (q->position.y - cy);
            return d2 < r2;
        }
        bool flip = false;
        if (negatives == 1) {
            flip = a->index < 0 || b->index < 0;
        } else if (negatives == 2) {
            if (a->index < 0 && b->index < 0) {
                flip = false;
            } else if (a->index >= 0) {
                flip = q->index > b->index;
            } else {
                flip = q->index > a->index;
            }
        }
        return flip && isConvexQuad(a->position, b->position, p->position, q->position);
    }

    // Replaces the diagonal e/t of the two faces by the other diagonal and
    // queues the two far sides for legalizing.
    void flip(QxMeshEdge* e, QxMeshEdge* t) {
        QxMeshEdge* tn = t->next;
        QxMeshEdge* tp = t->prev;
        flipTriangleDiagonal(e);
        stack_.push_back(tn);
        stack_.push_back(tp);
    }

    void legalize() {
        while (!stack_.empty()) {
            QxMeshEdge* e = stack_.back();
            stack_.pop_back();
            QxMeshEdge* t = e->twin;
            if (t != nullptr && shouldFlip(e, t)) {
                flip(e, t);
            }
        }
    }

    QxMeshTopology2D& topology_;
    StartGrid grid_;
    QxMeshFace* lastFace_ = nullptr;
    std::uint32_t turn_ = 1u;
    std::vector<QxMeshFace*> around_;
    std::vector<QxMeshEdge*> stack_;
};

} // namespace

void seedTriangulationRandom(std::uint32_t seed) {
    triangulationEngine().seed(seed);
}

int drawTriangulationRandom() {
    std::uniform_int_distribution<int> draw(0, 32767);
    return draw(triangulationEngine());
}

bool triangulatePointSet(QxMeshTopology2D& topology, const std::vector<Qx2DVector>& points) {
    if (!std::all_of(points.begin(), points.end(), isFinitePoint)) {
        return false;
    }
    // The Delaunay step decides exactly on the input coordinates, so its
    // triangles are counter-clockwise as they come.
    std::vector<std::array<std::int32_t, 3>> triangles;
    if (!delaunayTriangles(points, triangles)) {
        return false;
    }
    // Nearly collinear points give only flat triangles: that is no
    // triangulation either.
    const bool allFlat =
        std::all_of(triangles.begin(), triangles.end(), [&](const std::array<std::int32_t, 3>& t) {
            return isFlat(points[t[0]], points[t[1]], points[t[2]]);
        });
    if (allFlat) {
        return false;
    }

    const std::size_t n = points.size();
    std::vector<char> used(n, 0);
    for (const auto& t : triangles) {
        used[t[0]] = used[t[1]] = used[t[2]] = 1;
    }
    std::vector<QxMeshVertex*> vertexOf(n, nullptr);
    std::vector<Qx2DVector> leftover;
    std::vector<std::int32_t> leftoverIndices;
    for (std::size_t i = 0; i < n; ++i) {
        if (!used[i]) {
            leftover.push_back(points[i]);
            leftoverIndices.push_back(static_cast<std::int32_t>(i));
            continue;
        }
        auto* v = planarVertex(topology.newVertex());
        v->position = points[i];
        v->index = static_cast<std::int32_t>(i);
        topology.appendVertex(v);
        vertexOf[i] = v;
    }

    // Three edges per triangle; outgoing edges are grouped per point for the
    // twin search below.
    std::vector<QxMeshEdge*> edges;
    edges.reserve(triangles.size() * 3);
    for (const auto& t : triangles) {
        std::array<QxMeshEdge*, 3> h{};
        for (int k = 0; k < 3; ++k) {
            h[k] = topology.newEdge();
            h[k]->origin = vertexOf[t[k]];
            h[k]->origin->edge = h[k];
            topology.appendEdge(h[k]);
            edges.push_back(h[k]);
        }
        for (int k = 0; k < 3; ++k) {
            h[k]->next = h[(k + 1) % 3];
            h[k]->prev = h[(k + 2) % 3];
        }
    }
    std::vector<std::size_t> start(n + 1, 0);
    for (std::size_t k = 0; k < edges.size(); ++k) {
        ++start[triangles[k / 3][k % 3] + 1];
    }
    for (std::size_t i = 0; i < n; ++i) {
        start[i + 1] += start[i];
    }
    // Edge k runs from corner k % 3 of triangle k / 3 to the next corner.
    const auto originOf = [&](std::size_t k) { return triangles[k / 3][k % 3]; };
    const auto endOf = [&](std::size_t k) { return triangles[k / 3][(k % 3 + 1) % 3]; };
    // Per origin, the outgoing edges sorted by their end: the twin of a -> b
    // is found among b's by binary search, so a vertex of high degree (a
    // crest of a long outline meets many others) costs no more than its
    // edges' logarithm each.
    std::vector<std::size_t> outgoing(edges.size());
    {
        std::vector<std::size_t> fill(start.begin(), start.end() - 1);
        for (std::size_t k = 0; k < edges.size(); ++k) {
            outgoing[fill[originOf(k)]++] = k;
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        std::sort(outgoing.begin() + static_cast<std::ptrdiff_t>(start[i]),
                  outgoing.begin() + static_cast<std::ptrdiff_t>(start[i + 1]),
                  [&](std::size_t a, std::size_t b) { return endOf(a) < endOf(b); });
    }
    for (std::size_t k = 0; k < edges.size(); ++k) {
        QxMeshEdge* h = edges[k];
        if (h->twin != nullptr) {
            continue;
        }
        const std::int32_t o = originOf(k);
        const std::int32_t d = endOf(k);
        const auto first = outgoing.begin() + static_cast<std::ptrdiff_t>(start[d]);
        const auto last = outgoing.begin() + static_cast<std::ptrdiff_t>(start[d + 1]);
        for (auto it = std::lower_bound(first, last, o,
                                        [&](std::size_t e, std::int32_t v) { return endOf(e) < v; });
             it != last && endOf(*it) == o; ++it) {
            QxMeshEdge* back = edges[*it];
            if (back->twin == nullptr) {
                h->twin = back;
                back->twin = h;
                break;
            }
        }
    }
    std::vector<QxMeshFace*> created;
    created.reserve(triangles.size());
    for (QxMeshEdge* h : edges) {
        if (h->face == nullptr) {
            QxMeshFace* f = topology.newFace();
            f->edge = h;
            h->face = h->next->face = h->prev->face = f;
            topology.appendFace(f);
            created.push_back(f);
        }
    }

    // Hull trimming: slivers along the hull are marked from the outside in. An
    // edge whose twin lies in a marked face counts as a hull edge, so a face
    // with two hull edges is never trimmed and every vertex keeps a face.
    auto faceMark = [](QxMeshFace* f) -> std::int32_t& { return planarFace(f)->mark; };
    auto hasLiveTwin = [&](const QxMeshEdge* e) {
        return e->twin != nullptr && faceMark(e->twin->face) == 0;
    };
    std::vector<QxMeshEdge*> work;
    for (QxMeshEdge* h : edges) {
        if (h->twin == nullptr) {
            work.push_back(h);
        }
    }
    bool anyTrimmed = false;
    while (!work.empty()) {
        QxMeshEdge* h = work.back();
        work.pop_back();
        if (faceMark(h->face) != 0 || !hasLiveTwin(h->next) || !hasLiveTwin(h->prev)) {
            continue;
        }
        const Qx2DVector& a = vertexPosition(h->origin);
        const Qx2DVector& b = vertexPosition(h->next->origin);
        const Qx2DVector& cc = vertexPosition(h->prev->origin);
        const double area = 0.5 * cross(b - a, cc - b);
        const double dx = a.x - cc.x;
        const double dy = a.y - cc.y;
        const double length = std::sqrt(dx * dx + dy * dy);
        if (area / length / length < 1e-7) {
            faceMark(h->face) = 1;
            anyTrimmed = true;
            work.push_back(h->next->twin);
            work.push_back(h->prev->twin);
        }
    }
    if (anyTrimmed) {
        std::vector<QxMeshEdge*> ring;
        for (QxMeshVertex* v : vertexOf) {
            if (v == nullptr || faceMark(v->edge->face) == 0) {
                continue;
            }
            collectVertexRing(ring, v);
            QxMeshEdge* kept = nullptr;
            for (QxMeshEdge* h : ring) {
                if (h->origin == v && faceMark(h->face) == 0) {
                    kept = h;
                    break;
                }
            }
            v->edge = kept;
        }
        for (QxMeshFace* f : created) {
            if (faceMark(f) != 0) {
                topology.deleteFaceWithEdges(f);
            }
        }
    }

    if (!leftover.empty()) {
        insertPointsIntoTriangulation(topology, leftover, leftoverIndices);
    }
    return true;
}

bool insertPointsIntoTriangulation(QxMeshTopology2D& topology,
                                   const std::vector<Qx2DVector>& points,
                                   const std::vector<std::int32_t>& indices) {
    if (points.empty() || topology.vertexCount < 3 || points.size() != indices.size()) {
        return false;
    }
    for (const QxMeshFace* f = topology.firstFace; f != nullptr; f = f->next) {
        if (!isTriangle(f)) {
            return false;
        }
    }
    double maxX = -emptyBoxValue, maxY = -emptyBoxValue;
    double minX = emptyBoxValue, minY = emptyBoxValue;
    auto grow = [&](const Qx2DVector& p) {
        growOutRect(p, maxX, maxY, minX, minY);
    };
    for (const Qx2DVector& p : points) {
        if (!isFinitePoint(p)) {
            return false;
        }
        grow(p);
    }
    for (const QxMeshVertex* v = topology.firstVertex; v != nullptr; v = v->next) {
        if (!isFinitePoint(vertexPosition(v))) {
            return false;
        }
        grow(vertexPosition(v));
    }
    // The working frame maps the box onto 0 ... 100 per axis; a box without
    // extent on an axis has no such frame.
    const double sx = 100.0 / (maxX - minX);
    const double sy = 100.0 / (maxY - minY);
    if (!(maxX > minX) || !(maxY > minY) || !std::isfinite(sx) || !std::isfinite(sy)) {
        return false;
    }

    std::vector<std::size_t> order(points.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::shuffle(order.begin(), order.end(), triangulationEngine());

    // Work on normalised coordinates; the exact input coordinates are put back
    // at the end.
    std::vector<std::pair<QxMeshVertex*, Qx2DVector>> saved;
    saved.reserve(static_cast<std::size_t>(topology.vertexCount) + points.size());
    for (QxMeshVertex* v = topology.firstVertex; v != nullptr; v = v->next) {
        Qx2DVector& p = vertexPosition(v);
        saved.emplace_back(v, p);
        p = Qx2DVector((p.x - minX) * sx, (p.y - minY) * sy);
    }

    PointInserter inserter(topology);
    inserter.indexVertices();
    std::vector<QxMeshVertex*> inserted;
    for (std::size_t i : order) {
        const Qx2DVector& p = points[i];
        const Qx2DVector local((p.x - minX) * sx, (p.y - minY) * sy);
        if (inserter.insert(local, indices[i])) {
            saved.emplace_back(topology.lastVertex, p);
            inserted.push_back(topology.lastVertex);
        }
    }
    for (auto& [v, p] : saved) {
        vertexPosition(v) = p;
    }
    if (!inserted.empty()) {
        inserter.repairOrientations(inserted);
    }
    return true;
}
