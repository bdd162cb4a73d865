#include "geometry/QxPolygonTriangulation.h"

#include "geometry/QxMaxMinBox.h"
#include "geometry/QxDelaunayTriangulation.h"
#include "geometry/QxEarClipping.h"
#include "geometry/QxGeometricQueries.h"
#include "geometry/QxGeometryConstants.h"
#include "geometry/QxPointIndex2D.h"
#include "geometry/QxPointSetTriangulation.h"
#include "geometry/QxRobustPredicates.h"
#include "geometry/QxSegmentBoxSearch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Every distance tolerance is a fraction of the points' extent (the larger
// side of their box), so that a uniformly scaled or moved input gives the
// same triangulation; signs are decided by the exact predicates.

// Window of the validation: crossings and points on segments closer than this
// to a segment end (in segment parameter) do not count. Where the outside
// stays (segments cut a mesh rather than bound a region), a point also lies
// on a segment within this fraction of the extent.
constexpr double validationTolerance = 1e-7;

// The end of an open chain (a point that ends one segment and no other)
// joins the first vertex within this fraction of the extent of it on both
// axes (5e-5 at an extent of 5), so that a chain drawn to a corner meets it;
// where the outside stays, every segment end does. Ears no higher than that
// are left to finishFace.
constexpr double samePointFraction = 1e-5;

// Where the loops bound a region, corners are one point, and a point lies on
// a segment, only within this fraction of the extent: the distance below
// which the point-set step takes two points for one. Thin spikes and slits
// keep their corners apart and their sides to themselves however narrow.
constexpr double coincidentFraction = 0x1p-31;

// Distance tolerances of one input, from its extent; `exactCorners` when the
// loops bound a region (the outside is removed).
struct Tolerances {
    Tolerances(double extent, bool exactCorners)
        : samePoint(samePointFraction * extent),
          coincident(exactCorners ? coincidentFraction * extent : samePoint),
          onSegment(exactCorners ? coincident : validationTolerance * extent) {}
    double samePoint;
    double coincident; // corners of loops within this are one vertex
    double onSegment;  // a point within this of a segment lies on it
};

// orientationSign with its first floating stage here, so that the segment
// tests call into the exact test only where rounding could flip the sign
// (the bound is that stage's).
int filteredOrientation(const Qx2DVector& a, const Qx2DVector& b, const Qx2DVector& c) {
    if ((c.x == a.x && c.y == a.y) || (c.x == b.x && c.y == b.y)) {
        return 0; // a shared end, as between neighbouring segments
    }
    constexpr double relativeError = (3.0 + 16.0 * 0x1p-53) * 0x1p-53;
    const double left = (a.x - c.x) * (b.y - c.y);
    const double right = (a.y - c.y) * (b.x - c.x);
    const double det = left - right;
    const double bound = relativeError * (std::fabs(left) + std::fabs(right));
    if (det > bound) {
        return 1;
    }
    if (-det > bound) {
        return -1;
    }
    return orientationSign(a, b, c);
}

// Parameters of the crossing of s1-e1 and s2-e2 (s1 + t (e1 - s1) = s2 + u
// (e2 - s2)) when each segment's ends lie strictly on both sides of the other's
// line by the exact orientation test; false otherwise, t and u untouched.
bool crossSegments(const Qx2DVector& s1, const Qx2DVector& e1, const Qx2DVector& s2,
                   const Qx2DVector& e2, double& t, double& u) {
    if (filteredOrientation(s1, e1, s2) * filteredOrientation(s1, e1, e2) >= 0 ||
        filteredOrientation(s2, e2, s1) * filteredOrientation(s2, e2, e1) >= 0) {
        return false;
    }
    const double d1x = e1.x - s1.x;
    const double d1y = e1.y - s1.y;
    const double d2x = e2.x - s2.x;
    const double d2y = e2.y - s2.y;
    const double det = d2x * d1y - d2y * d1x;
    if (det == 0.0) {
        return false; // crossing at an angle below the doubles' resolution
    }
    const double e = s2.x - s1.x;
    const double f = s2.y - s1.y;
    t = (d2x * f - d2y * e) / det;
    u = (d1x * f - d1y * e) / det;
    return true;
}

struct Segment {
    Qx2DVector s;
    Qx2DVector e;
    bool sIsOpenEnd = false; // its point ends no other segment
    bool eIsOpenEnd = false;
};

bool polygonTriangulationIsFinitePoint(const Qx2DVector& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

bool polygonTriangulationIsTriangle(const QxMeshFace* f) {
    const QxMeshEdge* h = f->edge;
    return h->next->next->next == h;
}

void shiftVertices(QxMeshTopology2D& topology, double dx, double dy) {
    for (QxMeshVertex* v = topology.firstVertex; v != nullptr; v = v->next) {
        vertexPosition(v) += Qx2DVector(dx, dy);
    }
}

// Deletes the faces with their edges; every vertex is re-homed to a remaining
// edge, and vertices left without one are deleted.
void removeFaces(QxMeshTopology2D& topology, const std::vector<QxMeshFace*>& doomed) {
    for (QxMeshVertex* v = topology.firstVertex; v != nullptr; v = v->next) {
        v->edge = nullptr;
    }
    for (QxMeshFace* f : doomed) {
        topology.deleteFaceWithEdges(f);
    }
    for (QxMeshEdge* e = topology.firstEdge; e != nullptr; e = e->listNext) {
        e->origin->edge = e;
    }
    for (QxMeshVertex* v = topology.firstVertex; v != nullptr;) {
        QxMeshVertex* next = v->next;
        if (v->edge == nullptr) {
            topology.deleteVertex(v);
        }
        v = next;
    }
}

// No two segments cross properly and no point lies inside a segment.
bool segmentsAreValid(const std::vector<Qx2DVector>& points,
                      const std::vector<std::int32_t>& starts,
                      const std::vector<std::int32_t>& ends, double width, double height,
                      const Tolerances& tolerances) {
    const double reach = tolerances.onSegment;
    if (starts.empty()) {
        return true;
    }
    using Box = QxSegmentBoxSearch::Box;
    std::vector<Box> boxes(starts.size());
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const Qx2DVector& s = points[starts[i]];
        const Qx2DVector& e = points[ends[i]];
        boxes[i] = {static_cast<float>(std::max(s.x, e.x)), static_cast<float>(std::max(s.y, e.y)),
                    static_cast<float>(std::min(s.x, e.x)), static_cast<float>(std::min(s.y, e.y))};
    }
    QxSegmentBoxSearch search(boxes, Box{static_cast<float>(width), static_cast<float>(height),
                                         0.0f, 0.0f});
    auto inside = [](double t) { return t > validationTolerance && t < 1.0 - validationTolerance; };
    // The query of the old one-box-per-test scheme: boxes overlap, borders
    // included.
    auto overlaps = [](const Box& a, const Box& b) {
        return !(a.maxX < b.minX || a.maxY < b.minY || a.minX > b.maxX || a.minY > b.maxY);
    };
    auto pointBox = [reach](const Qx2DVector& p) {
        return Box{static_cast<float>(p.x + reach), static_cast<float>(p.y + reach),
                   static_cast<float>(p.x - reach), static_cast<float>(p.y - reach)};
    };
    auto pointOnSegment = [&](std::int32_t k, std::size_t j) {
        if (starts[j] == k || ends[j] == k) {
            return false;
        }
        const Qx2DVector& p = points[static_cast<std::size_t>(k)];
        const Qx2DVector& s = points[starts[j]];
        const Qx2DVector& e = points[ends[j]];
        double t = 0.0;
        return isPointOnLine2D(s.x, s.y, e.x, e.y, p.x, p.y, reach, t) && inside(t);
    };
    // One query per segment, widened by the tolerance, serves its crossings
    // and the tests of its two ends; every candidate is then held to the
    // rectangle of the test it stands for.
    std::vector<char> isEnd(points.size(), 0);
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const Qx2DVector& s = points[starts[i]];
        const Qx2DVector& e = points[ends[i]];
        isEnd[static_cast<std::size_t>(starts[i])] = 1;
        isEnd[static_cast<std::size_t>(ends[i])] = 1;
        const Box& own = boxes[i];
        const Box ps = pointBox(s);
        const Box pe = pointBox(e);
        const Box query{static_cast<float>(std::max(s.x, e.x) + reach),
                        static_cast<float>(std::max(s.y, e.y) + reach),
                        static_cast<float>(std::min(s.x, e.x) - reach),
                        static_cast<float>(std::min(s.y, e.y) - reach)};
        const bool fault = search.anyOverlapping(query, [&](std::int32_t index) {
            const auto j = static_cast<std::size_t>(index);
            const Box& other = boxes[j];
            double t = 0.0;
            double u = 0.0;
            if (j != i && overlaps(own, other) &&
                crossSegments(s, e, points[starts[j]], points[ends[j]], t, u) && inside(t) &&
                inside(u)) {
                return true;
            }
            return (overlaps(ps, other) && pointOnSegment(starts[i], j)) ||
                   (overlaps(pe, other) && pointOnSegment(ends[i], j));
        });
        if (fault) {
            return false;
        }
    }
    for (std::size_t k = 0; k < points.size(); ++k) {
        if (isEnd[k] != 0) {
            continue;
        }
        const bool fault = search.anyOverlapping(pointBox(points[k]), [&](std::int32_t j) {
            return pointOnSegment(static_cast<std::int32_t>(k), static_cast<std::size_t>(j));
        });
        if (fault) {
            return false;
        }
    }
    return true;
}

double turn(const Qx2DVector& a, const Qx2DVector& b, const Qx2DVector& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Cuts the ear at the corner between h and h->next off `face` as a new face.
void cutEar(QxMeshTopology2D& topology, QxMeshFace* face, QxMeshEdge* h) {
    QxMeshEdge* before = h->prev;
    QxMeshEdge* second = h->next;
    QxMeshEdge* after = second->next;
    QxMeshEdge* w = topology.newEdge(); // closes the ear, c -> a
    QxMeshEdge* x = topology.newEdge(); // takes its place in `face`, a -> c
    topology.appendEdge(w);
    topology.appendEdge(x);
    w->mark = -1;
    x->mark = -1;
    w->twin = x;
    x->twin = w;
    w->origin = after->origin;
    x->origin = h->origin;
    second->next = w;
    w->prev = second;
    w->next = h;
    h->prev = w;
    before->next = x;
    x->prev = before;
    x->next = after;
    after->prev = x;
    QxMeshFace* ear = topology.newFace();
    topology.appendFace(ear);
    ear->edge = h;
    h->face = second->face = w->face = ear;
    x->face = face;
    face->edge = x;
}

// Finishes a face that the ear clipper left with more than three corners
// (it never cuts nearly flat corners): any convex corner whose triangle holds
// no other corner of the face, inside or on its sides, is cut. False when
// none is left to cut.
bool finishFace(QxMeshTopology2D& topology, QxMeshFace* face) {
    std::vector<QxMeshEdge*> cycle;
    while (!polygonTriangulationIsTriangle(face)) {
        cycle.clear();
        QxMeshEdge* h = face->edge;
        do {
            cycle.push_back(h);
            h = h->next;
        } while (h != face->edge);
        QxMeshEdge* ear = nullptr;
        for (QxMeshEdge* e : cycle) {
            const QxMeshVertex* va = e->origin;
            const QxMeshVertex* vb = e->next->origin;
            const QxMeshVertex* vc = e->next->next->origin;
            const Qx2DVector& a = vertexPosition(va);
            const Qx2DVector& b = vertexPosition(vb);
            const Qx2DVector& c = vertexPosition(vc);
            if (orientationSign(a, b, c) <= 0) {
                continue;
            }
            const bool blocked = std::any_of(cycle.begin(), cycle.end(), [&](const QxMeshEdge* x) {
                const QxMeshVertex* v = x->origin;
                if (v == va || v == vb || v == vc) {
                    return false;
                }
                const Qx2DVector& p = vertexPosition(v);
                return orientationSign(a, b, p) >= 0 && orientationSign(b, c, p) >= 0 &&
                       orientationSign(c, a, p) >= 0;
            });
            if (!blocked) {
                ear = e;
                break;
            }
        }
        if (ear == nullptr) {
            return false;
        }
        cutEar(topology, face, ear);
    }
    return true;
}

// Forces segments into the triangulation: the faces a segment crosses are
// merged into one polygon, which the segment then splits in two, and both
// halves are triangulated again.
class SegmentInserter {
public:
    SegmentInserter(QxMeshTopology2D& topology, const Tolerances& tolerances)
        : topology_(topology), tolerances_(tolerances) {
        for (QxMeshVertex* v = topology.firstVertex; v != nullptr; v = v->next) {
            const Qx2DVector& p = vertexPosition(v);
            vertices_.insert(p.x, p.y, v);
        }
    }

    // False when the recovery had to be abandoned; skipped segments count as
    // handled.
    bool insert(const Segment& g, std::int32_t id) {
        return insert(vertexNear(g.s, g.sIsOpenEnd), vertexNear(g.e, g.eIsOpenEnd), id);
    }

    bool insert(QxMeshVertex* vs, QxMeshVertex* ve, std::int32_t id) {
        if (vs == nullptr || ve == nullptr || vs == ve) {
            return true;
        }
        // The edge joins the vertices found, so its way through the faces is
        // traced from theirs (an end may have been looked up at another
        // point's vertex).
        const Qx2DVector s = vertexPosition(vs);
        const Qx2DVector e = vertexPosition(ve);
        const Qx2DVector d = e - s;
        const double length = std::hypot(d.x, d.y);
        const Qx2DVector dir = length < tolerances_.coincident ? Qx2DVector() : d * (1.0 / length);

        collectVertexRing(ring_, vs);
        for (QxMeshEdge* h : ring_) {
            QxMeshVertex* to = h->next->origin;
            if ((h->origin == vs && to == ve) || (h->origin == ve && to == vs)) {
                countSegment(h);
                h->mark = id;
                if (h->twin != nullptr) {
                    h->twin->mark = id;
                }
                return true;
            }
        }

        // The edge leaving vs nearest to the segment on its clockwise side:
        // the segment starts into that edge's face.
        QxMeshEdge* start = nullptr;
        double best = 0.0;
        for (QxMeshEdge* h : ring_) {
            if (h->origin != vs) {
                continue;
            }
            // Divided by the length itself: normalized() drops edges shorter
            // than an absolute tolerance.
            const Qx2DVector r = vertexPosition(h->next->origin) - vertexPosition(vs);
            const Qx2DVector u = r * (1.0 / std::hypot(r.x, r.y));
            if (dir.x * u.y - dir.y * u.x <= 0.0) {
                const double dot = dir.x * u.x + dir.y * u.y;
                if (start == nullptr || dot > best) {
                    start = h;
                    best = dot;
                }
            }
        }
        if (start == nullptr) {
            return true;
        }
        const Qx2DVector& w = vertexPosition(start->next->origin);
        double t = 0.0;
        if (isPointOnLine2D(s.x, s.y, e.x, e.y, w.x, w.y, tolerances_.onSegment, t) &&
            t > validationTolerance && t < 1.0 - validationTolerance) {
            return true; // the segment runs through an existing vertex
        }
        if (std::fabs(w.x - e.x) < tolerances_.coincident &&
            std::fabs(w.y - e.y) < tolerances_.coincident) {
            return true;
        }

        QxMeshFace* face = start->face;
        enclosed_.clear();
        lostSegments_.clear();
        if (!mergeCrossedFaces(s, e, start, face, vs, ve)) {
            return false;
        }
        if (!isOnCycle(face, vs) || !isOnCycle(face, ve)) {
            return false;
        }
        // The faces after this one are the sides' new faces (`face` itself may
        // be deleted when it is triangulated, so it cannot mark the place).
        const bool faceIsLast = topology_.lastFace == face;
        QxMeshFace* const lastBefore = faceIsLast ? face->prev : topology_.lastFace;
        QxMeshFace* other = topology_.newFace();
        topology_.appendFace(other);
        QxMeshEdge* forward = topology_.newEdge();
        QxMeshEdge* backward = topology_.newEdge();
        topology_.appendEdge(forward);
        topology_.appendEdge(backward);
        forward->mark = id;
        backward->mark = id;
        ++segmentCounts_[forward];
        ++segmentCounts_[backward];
        forward->origin = vs;
        backward->origin = ve;
        splitMeshFace(forward, backward, face, other, vs, ve, face);
        const bool faceKept = polygonTriangulationIsTriangle(face);
        if (!faceKept) {
            triangulateFace(topology_, face, tolerances_.samePoint);
        }
        if (!polygonTriangulationIsTriangle(other)) {
            triangulateFace(topology_, other, tolerances_.samePoint);
        }
        // The faces the two sides became: `face` when it stayed a triangle, and
        // every face appended since.
        std::vector<QxMeshFace*> sides;
        if (faceKept && !faceIsLast) {
            sides.push_back(face);
        }
        for (QxMeshFace* f = lastBefore != nullptr ? lastBefore->next : topology_.firstFace;
             f != nullptr; f = f->next) {
            sides.push_back(f);
        }
        for (std::size_t k = 0, count = sides.size(); k < count; ++k) {
            if (!polygonTriangulationIsTriangle(sides[k])) {
                QxMeshFace* const last = topology_.lastFace;
                finishFace(topology_, sides[k]);
                for (QxMeshFace* f = last->next; f != nullptr; f = f->next) {
                    sides.push_back(f);
                }
            }
        }
        if (enclosed_.empty()) {
            return true;
        }
        const std::vector<QxMeshVertex*> enclosed = std::move(enclosed_);
        const std::vector<LostSegment> lost = std::move(lostSegments_);
        for (QxMeshVertex* v : enclosed) {
            if (!insertEnclosedVertex(v, sides)) {
                return false;
            }
        }
        // Segment edges that hung into the merged faces come back as segments.
        for (const LostSegment& l : lost) {
            if (!insert(l.from, l.to, l.id)) {
                return false;
            }
        }
        return true;
    }

    // Whether the segment s -> e is an edge carrying a segment. An end the
    // triangulation dropped fails; a segment whose ends merged into one
    // vertex is never inserted and counts as held.
    bool holds(const Segment& g) {
        QxMeshVertex* vs = vertexNear(g.s, g.sIsOpenEnd);
        QxMeshVertex* ve = vertexNear(g.e, g.eIsOpenEnd);
        if (vs == nullptr || ve == nullptr) {
            return false;
        }
        if (vs == ve) {
            return true;
        }
        collectVertexRing(ring_, vs);
        return std::any_of(ring_.begin(), ring_.end(), [&](const QxMeshEdge* h) {
            const QxMeshVertex* to = h->next->origin;
            const bool joins = (h->origin == vs && to == ve) || (h->origin == ve && to == vs);
            return joins && segmentCount(h) > 0;
        });
    }

    // Makes the triangulation constrained Delaunay: every edge that carries
    // no segment and whose far corner lies strictly inside the circle of the
    // triangle on its other side is flipped (Lawson), until none is left.
    // Segment recovery re-triangulates the faces a segment crossed by ear
    // cutting; this gives those regions the same empty-circle triangles as
    // the rest.
    void restoreDelaunay() {
        std::vector<QxMeshEdge*> stack;
        for (QxMeshEdge* e = topology_.firstEdge; e != nullptr; e = e->listNext) {
            if (e->twin != nullptr && e < e->twin) {
                stack.push_back(e);
            }
        }
        while (!stack.empty()) {
            QxMeshEdge* e = stack.back();
            stack.pop_back();
            QxMeshEdge* t = e->twin;
            if (t == nullptr || segmentCount(e) > 0 || segmentCount(t) > 0 ||
                !polygonTriangulationIsTriangle(e->face) ||
                !polygonTriangulationIsTriangle(t->face)) {
                continue;
            }
            const Qx2DVector& a = vertexPosition(e->origin);
            const Qx2DVector& b = vertexPosition(t->origin);
            const Qx2DVector& p = vertexPosition(e->prev->origin);
            const Qx2DVector& q = vertexPosition(t->prev->origin);
            if (inCircleSign(a, b, p, q) <= 0) {
                continue;
            }
            flipTriangleDiagonal(e);
            stack.push_back(e->next);
            stack.push_back(e->next->next);
            stack.push_back(t->next);
            stack.push_back(t->next->next);
        }
    }

    // How many sides the region inside the loops must have: the pairs of
    // vertices joined by an odd number of segments. -1 when the segments
    // close no loops (some vertex ends an odd number of them, so the parity
    // rule bounds nothing by them alone), -2 when a segment end has no vertex.
    std::int64_t expectedBoundarySides(const std::vector<Segment>& segments) const {
        std::vector<std::pair<const QxMeshVertex*, const QxMeshVertex*>> joins;
        joins.reserve(segments.size());
        for (const Segment& g : segments) {
            const QxMeshVertex* vs = vertexNear(g.s, g.sIsOpenEnd);
            const QxMeshVertex* ve = vertexNear(g.e, g.eIsOpenEnd);
            if (vs == nullptr || ve == nullptr) {
                return -2;
            }
            if (vs != ve) {
                joins.push_back(std::minmax(vs, ve));
            }
        }
        std::vector<const QxMeshVertex*> ends;
        ends.reserve(2 * joins.size());
        for (const auto& [a, b] : joins) {
            ends.push_back(a);
            ends.push_back(b);
        }
        std::sort(ends.begin(), ends.end());
        for (std::size_t i = 0; i < ends.size();) {
            std::size_t j = i;
            while (j < ends.size() && ends[j] == ends[i]) {
                ++j;
            }
            if ((j - i) % 2 != 0) {
                return -1;
            }
            i = j;
        }
        std::sort(joins.begin(), joins.end());
        std::int64_t sides = 0;
        for (std::size_t i = 0; i < joins.size();) {
            std::size_t j = i;
            while (j < joins.size() && joins[j] == joins[i]) {
                ++j;
            }
            sides += (j - i) % 2 != 0 ? 1 : 0;
            i = j;
        }
        return sides;
    }

    // How many segments lie on the edge of half-edge h (0 when it is none),
    // whatever their identifiers.
    int segmentCount(const QxMeshEdge* h) const {
        const auto it = segmentCounts_.find(h);
        return it != segmentCounts_.end() ? it->second : 0;
    }

private:
    struct LostSegment {
        QxMeshVertex* from;
        QxMeshVertex* to;
        std::int32_t id;
    };

    // One more segment on the edge of h (both half-edges).
    void countSegment(QxMeshEdge* h) {
        for (QxMeshEdge* x : {h, h->twin}) {
            if (x != nullptr) {
                ++segmentCounts_[x];
            }
        }
    }

    void forgetEdge(QxMeshEdge* h) { segmentCounts_.erase(h); }

    // The first vertex in the index's scan order within the same-point
    // distance of p on both axes (an open chain's end) or within the
    // coincident distance (any other point), or null.
    QxMeshVertex* vertexNear(const Qx2DVector& p, bool openEnd) const {
        const double r = openEnd ? tolerances_.samePoint : tolerances_.coincident;
        QxMeshVertex* v = nullptr;
        return vertices_.findFirstInBox(p.x + r, p.y + r, p.x - r, p.y - r, v) ? v : nullptr;
    }

    // Links v into the triangle of `candidates` that holds it: three new edge
    // pairs from v to the corners, the triangle becoming three. False when v
    // lies in none of them strictly inside.
    bool insertEnclosedVertex(QxMeshVertex* v, std::vector<QxMeshFace*>& candidates) {
        const Qx2DVector& p = vertexPosition(v);
        QxMeshFace* host = nullptr;
        double best = 0.0;
        for (QxMeshFace* f : candidates) {
            if (!polygonTriangulationIsTriangle(f)) {
                continue;
            }
            const QxMeshEdge* h = f->edge;
            const Qx2DVector& a = vertexPosition(h->origin);
            const Qx2DVector& b = vertexPosition(h->next->origin);
            const Qx2DVector& c = vertexPosition(h->next->next->origin);
            const double area = turn(a, b, c);
            if (!(area > 0.0)) {
                continue;
            }
            // Smallest barycentric weight: positive strictly inside.
            const double weight = std::min({turn(a, b, p), turn(b, c, p), turn(c, a, p)}) / area;
            if (weight > best) {
                best = weight;
                host = f;
            }
        }
        if (host == nullptr || !(best > 1e-12)) {
            return false;
        }
        QxMeshEdge* sides[3] = {host->edge, host->edge->next, host->edge->next->next};
        QxMeshFace* faces[3] = {host, topology_.newFace(), topology_.newFace()};
        topology_.appendFace(faces[1]);
        topology_.appendFace(faces[2]);
        candidates.push_back(faces[1]);
        candidates.push_back(faces[2]);
        QxMeshEdge* toV[3];   // from corner k to v, in face k
        QxMeshEdge* fromV[3]; // from v to corner k, in face k - 1
        for (int k = 0; k < 3; ++k) {
            toV[k] = topology_.newEdge();
            fromV[k] = topology_.newEdge();
            topology_.appendEdge(toV[k]);
            topology_.appendEdge(fromV[k]);
            toV[k]->mark = -1;
            fromV[k]->mark = -1;
            toV[k]->twin = fromV[k];
            fromV[k]->twin = toV[k];
            toV[k]->origin = sides[k]->origin;
            fromV[k]->origin = v;
        }
        // Face k: side k (corner k -> corner k + 1), corner k + 1 -> v, v -> corner k.
        for (int k = 0; k < 3; ++k) {
            const int k1 = (k + 1) % 3;
            QxMeshEdge* side = sides[k];
            QxMeshEdge* up = toV[k1];
            QxMeshEdge* down = fromV[k];
            side->next = up;
            up->next = down;
            down->next = side;
            up->prev = side;
            down->prev = up;
            side->prev = down;
            side->face = up->face = down->face = faces[k];
            faces[k]->edge = side;
            planarFace(faces[k])->mark = 0;
        }
        v->edge = fromV[0];
        return true;
    }

    static bool isOnCycle(const QxMeshFace* f, const QxMeshVertex* v) {
        const QxMeshEdge* h = f->edge;
        do {
            if (h->origin == v) {
                return true;
            }
            h = h->next;
        } while (h != f->edge);
        return false;
    }

    // Walks the boundary of `face` from the edge opposite vs, absorbing every
    // face across a crossed edge, until the walk reaches ve. False when the
    // segment leaves the triangulation or the walk circles the face.
    bool mergeCrossedFaces(const Qx2DVector& s, const Qx2DVector& e, QxMeshEdge* start,
                           QxMeshFace* face, const QxMeshVertex* vs, const QxMeshVertex* ve) {
        // Crossings within this parameter of an end of either segment do not
        // count (the exact test already rejects edges through s or e).
        constexpr double window = 1e-9;
        QxMeshEdge* restart = start->next;
        QxMeshEdge* g = restart;
        // Every step either absorbs a face or moves on towards `restart`, so
        // this bound is never reached on a sound mesh.
        long long steps = 4LL * topology_.edgeCount + 16;
        while (g->origin != ve) {
            if (--steps < 0) {
                return false;
            }
            const Qx2DVector& a = vertexPosition(g->origin);
            const Qx2DVector& b = vertexPosition(g->next->origin);
            double t = 0.0;
            double u = 0.0;
            const bool crossed = crossSegments(s, e, a, b, t, u) && t > window &&
                                 t < 1.0 - window && u > window && u < 1.0 - window;
            if (!crossed) {
                g = g->next;
                if (g->origin != ve && g->next == restart) {
                    return false;
                }
                continue;
            }
            QxMeshEdge* twin = g->twin;
            if (twin == nullptr) {
                return false; // the segment leaves the triangulation
            }
            QxMeshFace* absorbed = twin->face;
            QxMeshEdge* next = nullptr;
            for (QxMeshEdge* x = twin->next; x != twin; x = x->next) {
                if (x->twin == nullptr || x->twin->face != face) {
                    next = x;
                    break;
                }
            }
            if (next == nullptr || absorbed == face) {
                return false;
            }
            dissolveMeshEdge(removedEdges_, freedVertices_, g, face);
            if (g->prev->next == g) {
                return false; // nothing could be merged
            }
            // The edges come in twin pairs, each pair once; a segment among
            // them (hanging into the merged faces) is inserted again later.
            for (std::size_t k = 0; k + 1 < removedEdges_.size(); k += 2) {
                QxMeshEdge* x = removedEdges_[k];
                for (int c = segmentCount(x); c > 0; --c) {
                    lostSegments_.push_back({x->origin, removedEdges_[k + 1]->origin, x->mark});
                }
            }
            for (QxMeshEdge* x : removedEdges_) {
                forgetEdge(x);
                topology_.deleteEdge(x);
            }
            // A vertex left without edges lies inside the merged faces, off the
            // segment: it is kept and linked into the triangles of its side
            // once the segment is in.
            for (QxMeshVertex* v : freedVertices_) {
                if (v == vs || v == ve) {
                    return false;
                }
                v->edge = nullptr;
                enclosed_.push_back(v);
            }
            forgetEdge(g);
            forgetEdge(twin);
            topology_.deleteEdge(g);
            topology_.deleteEdge(twin);
            topology_.deleteFace(absorbed);
            restart = next;
            g = restart;
        }
        return true;
    }

    QxMeshTopology2D& topology_;
    Tolerances tolerances_;
    QxPointIndex2D<QxMeshVertex*> vertices_;
    std::vector<QxMeshEdge*> ring_;
    std::vector<QxMeshEdge*> removedEdges_;
    std::vector<QxMeshVertex*> freedVertices_;
    // Of the segment being inserted: vertices enclosed by its merged faces and
    // segment edges that hung into them.
    std::vector<QxMeshVertex*> enclosed_;
    std::vector<LostSegment> lostSegments_;
    // How many segments each half-edge carries; edges without one are not listed.
    std::unordered_map<const QxMeshEdge*, int> segmentCounts_;
};

// Even-odd classification by nesting. A face's depth is the least number of
// segments a path from outside the mesh must cross to reach it (a mesh
// boundary edge that carries segments counts them); faces of odd depth lie
// inside. With closed loops this is the even-odd rule; a segment chain that
// closes no loop adds no depth anywhere, so the verdict never depends on the
// order in which faces are visited or on how the triangulation chose its
// diagonals. Outside faces are deleted.
void removeOutsideFaces(QxMeshTopology2D& topology, const SegmentInserter& segments) {
    constexpr std::int32_t unreached = std::numeric_limits<std::int32_t>::max();
    for (QxMeshFace* f = topology.firstFace; f != nullptr; f = f->next) {
        planarFace(f)->mark = unreached;
    }
    // Faces by tentative depth; a face is settled when its bucket is reached
    // (crossings cost at least 1 and the flood within a region costs nothing).
    std::vector<std::vector<QxMeshFace*>> buckets;
    auto offer = [&](QxMeshFace* f, std::int32_t depth) {
        if (depth >= planarFace(f)->mark) {
            return;
        }
        planarFace(f)->mark = depth;
        if (buckets.size() <= static_cast<std::size_t>(depth)) {
            buckets.resize(static_cast<std::size_t>(depth) + 1);
        }
        buckets[static_cast<std::size_t>(depth)].push_back(f);
    };
    for (QxMeshFace* f = topology.firstFace; f != nullptr; f = f->next) {
        const QxMeshEdge* h = f->edge;
        do {
            if (h->twin == nullptr) {
                offer(f, segments.segmentCount(h));
            }
            h = h->next;
        } while (h != f->edge);
    }
    for (std::size_t depth = 0; depth < buckets.size(); ++depth) {
        // Offers at this depth append to the bucket being walked.
        for (std::size_t k = 0; k < buckets[depth].size(); ++k) {
            QxMeshFace* f = buckets[depth][k];
            if (static_cast<std::size_t>(planarFace(f)->mark) != depth) {
                continue; // reached more cheaply since
            }
            const QxMeshEdge* h = f->edge;
            do {
                if (h->twin != nullptr) {
                    offer(h->twin->face,
                          static_cast<std::int32_t>(depth) + segments.segmentCount(h));
                }
                h = h->next;
            } while (h != f->edge);
        }
    }
    std::vector<QxMeshFace*> doomed;
    for (QxMeshFace* f = topology.firstFace; f != nullptr; f = f->next) {
        const std::int32_t depth = planarFace(f)->mark;
        if (depth != unreached && depth % 2 == 0) {
            doomed.push_back(f);
        }
    }
    removeFaces(topology, doomed);
}

// Constrained Delaunay triangulation on the index arrays of the Delaunay step
// (triangle t has corners 3t ... 3t+2 and neighbour 3t + k across the side
// opposite corner k; ghosts join the hull edges to the vertex at infinity).
// A segment is recovered by walking from its start through the triangles it
// crosses and triangulating the two pseudo-polygons on either side by
// Anglada's method, which leaves every other edge alone and gives the
// constrained Delaunay triangles at once; no flip pass follows.
class ArrayConstrainedTriangulation {
public:
    explicit ArrayConstrainedTriangulation(QxDelaunayContext& c)
        : c_(c), infinite_(c.vertexCount), count_(c.corner.size(), 0),
          vertexTriangle_(static_cast<std::size_t>(c.vertexCount), -1) {
        for (std::size_t t = 0; t < c_.stamp.size(); ++t) {
            const std::int32_t* v = &c_.corner[3 * t];
            if (v[0] < 0) {
                continue;
            }
            for (int k = 0; k < 3; ++k) {
                if (v[k] != infinite_) {
                    vertexTriangle_[static_cast<std::size_t>(v[k])] = static_cast<std::int32_t>(t);
                }
            }
        }
    }

    // Whether every vertex lies in some triangle (coinciding points leave
    // vertices that were never inserted).
    bool allVerticesUsed() const {
        return std::find(vertexTriangle_.begin(), vertexTriangle_.end(), -1) ==
               vertexTriangle_.end();
    }

    // Whether two vertices joined by an edge lie within `tolerance` of each
    // other on both axes.
    bool hasNearTwins(double tolerance) const {
        for (std::size_t t = 0; t < c_.stamp.size(); ++t) {
            const std::int32_t* v = &c_.corner[3 * t];
            if (v[0] < 0 || isGhost(static_cast<std::int32_t>(t))) {
                continue;
            }
            for (int k = 0; k < 3; ++k) {
                const Qx2DVector& a = c_.position[v[k]];
                const Qx2DVector& b = c_.position[v[(k + 1) % 3]];
                if (std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance) {
                    return true;
                }
            }
        }
        return false;
    }

    // Makes a -> b an edge carrying one more segment. False when the segment
    // runs through a vertex, crosses a segment or leaves the hull.
    bool insert(std::int32_t a, std::int32_t b) {
        if (a == b) {
            return false;
        }
        const Qx2DVector& pa = c_.position[a];
        const Qx2DVector& pb = c_.position[b];
        // Around a: the edge to b (by index alone, the usual case), else the
        // triangle whose far side b lies beyond.
        std::int32_t t = vertexTriangle_[static_cast<std::size_t>(a)];
        const std::int32_t first = t;
        for (std::size_t turns = 0;; ++turns) {
            if (turns > c_.stamp.size()) {
                return false;
            }
            const int ka = cornerOf(t, a);
            if (c_.corner[3 * t + (ka + 1) % 3] == b) {
                addSegment(t, (ka + 2) % 3);
                return true;
            }
            t = c_.neighbour[3 * t + (ka + 2) % 3]; // across a -> p
            if (t == first) {
                break;
            }
        }
        int k = -1;
        for (std::size_t turns = 0;; ++turns) {
            if (turns > c_.stamp.size()) {
                return false;
            }
            const int ka = cornerOf(t, a);
            const std::int32_t p = c_.corner[3 * t + (ka + 1) % 3];
            const std::int32_t q = c_.corner[3 * t + (ka + 2) % 3];
            if (p != infinite_ && q != infinite_) {
                const Qx2DVector& pp = c_.position[p];
                const int o1 = orientationSign(pa, pp, pb);
                if (o1 == 0 &&
                    (pp.x - pa.x) * (pb.x - pa.x) + (pp.y - pa.y) * (pb.y - pa.y) > 0.0) {
                    return false; // p lies on the segment
                }
                if (o1 > 0 && orientationSign(pa, c_.position[q], pb) < 0) {
                    k = ka;
                    break;
                }
            }
            t = c_.neighbour[3 * t + (ka + 2) % 3]; // across a -> p
            if (t == first) {
                return false;
            }
        }
        // Walk along the segment; p stays on its right, q on its left.
        std::int32_t p = c_.corner[3 * t + (k + 1) % 3];
        std::int32_t q = c_.corner[3 * t + (k + 2) % 3];
        left_.assign({a, q});
        right_.assign({a, p});
        cavity_.assign({t});
        for (std::size_t steps = 0;; ++steps) {
            if (steps > c_.stamp.size() || count_[3 * t + k] > 0) {
                return false;
            }
            const std::int32_t u = c_.neighbour[3 * t + k];
            if (isGhost(u)) {
                return false;
            }
            const int j = sideTowards(u, t);
            if (j < 0) {
                return false;
            }
            cavity_.push_back(u);
            const std::int32_t r = c_.corner[3 * u + j];
            if (r == b) {
                break;
            }
            const int o = orientationSign(pa, pb, c_.position[r]);
            if (o == 0) {
                return false;
            }
            if (o > 0) {
                left_.push_back(r);
                q = r;
                k = (j + 1) % 3; // p - r
            } else {
                right_.push_back(r);
                p = r;
                k = (j + 2) % 3; // r - q
            }
            t = u;
        }
        left_.push_back(b);
        right_.push_back(b);
        std::reverse(right_.begin(), right_.end());
        return retriangulate(a, b);
    }

    // Appends the triangles of odd nesting depth (the fewest segments crossed
    // from the outside), as input indices.
    void collectInside(std::vector<std::int32_t>& c0, std::vector<std::int32_t>& c1,
                       std::vector<std::int32_t>& c2) {
        constexpr std::int32_t unreached = std::numeric_limits<std::int32_t>::max();
        const std::size_t triangleCount = c_.stamp.size();
        std::vector<std::int32_t> depth(triangleCount, unreached);
        std::vector<std::vector<std::int32_t>> buckets(1);
        for (std::size_t t = 0; t < triangleCount; ++t) {
            if (c_.corner[3 * t] >= 0 && isGhost(static_cast<std::int32_t>(t))) {
                depth[t] = 0;
                buckets[0].push_back(static_cast<std::int32_t>(t));
            }
        }
        for (std::size_t d = 0; d < buckets.size(); ++d) {
            for (std::size_t i = 0; i < buckets[d].size(); ++i) {
                const std::int32_t t = buckets[d][i];
                if (static_cast<std::size_t>(depth[static_cast<std::size_t>(t)]) != d) {
                    continue;
                }
                for (int k = 0; k < 3; ++k) {
                    const std::int32_t u = c_.neighbour[3 * t + k];
                    const std::size_t e = d + static_cast<std::size_t>(count_[3 * t + k]);
                    if (static_cast<std::int64_t>(e) < depth[static_cast<std::size_t>(u)]) {
                        depth[static_cast<std::size_t>(u)] = static_cast<std::int32_t>(e);
                        if (buckets.size() <= e) {
                            buckets.resize(e + 1);
                        }
                        buckets[e].push_back(u);
                    }
                }
            }
        }
        const auto inside = [&](std::size_t t) {
            return c_.corner[3 * t] >= 0 && depth[t] != unreached && depth[t] % 2 != 0;
        };
        std::size_t insideCount = 0;
        for (std::size_t t = 0; t < triangleCount; ++t) {
            insideCount += inside(t) ? 1 : 0;
        }
        for (std::vector<std::int32_t>* c : {&c0, &c1, &c2}) {
            c->reserve(c->size() + insideCount);
        }
        for (std::size_t t = 0; t < triangleCount; ++t) {
            const std::int32_t* v = &c_.corner[3 * t];
            if (!inside(t)) {
                continue;
            }
            c0.push_back(c_.input[v[0]]);
            c1.push_back(c_.input[v[1]]);
            c2.push_back(c_.input[v[2]]);
        }
    }

private:
    struct Side {
        std::int32_t from;
        std::int32_t to;
        std::int32_t triangle;
        std::int32_t side;
        bool outer;
    };

    bool isGhost(std::int32_t t) const {
        const std::int32_t* v = &c_.corner[3 * t];
        return v[0] == infinite_ || v[1] == infinite_ || v[2] == infinite_;
    }

    int cornerOf(std::int32_t t, std::int32_t v) const {
        const std::int32_t* c = &c_.corner[3 * t];
        return c[0] == v ? 0 : (c[1] == v ? 1 : 2);
    }

    int sideTowards(std::int32_t t, std::int32_t other) const {
        for (int k = 0; k < 3; ++k) {
            if (c_.neighbour[3 * t + k] == other) {
                return k;
            }
        }
        return -1;
    }

    void addSegment(std::int32_t t, int k) {
        const std::int32_t u = c_.neighbour[3 * t + k];
        ++count_[3 * t + k];
        const int j = sideTowards(u, t);
        if (j >= 0) {
            ++count_[3 * u + j];
        }
    }

    // Triangles polygon[i], polygon[j], polygon[c] (counter-clockwise) fill
    // the pseudo-polygon whose corners between i and j lie left of
    // polygon[i] -> polygon[j]; c is the corner whose circle through the base
    // holds no other.
    void fillPseudoPolygon(const std::vector<std::int32_t>& polygon) {
        ranges_.clear();
        ranges_.push_back({0, static_cast<std::int32_t>(polygon.size()) - 1});
        while (!ranges_.empty()) {
            const auto [i, j] = ranges_.back();
            ranges_.pop_back();
            if (j - i < 2) {
                continue;
            }
            const Qx2DVector& pi = c_.position[polygon[i]];
            const Qx2DVector& pj = c_.position[polygon[j]];
            std::int32_t c = i + 1;
            for (std::int32_t m = i + 2; m < j; ++m) {
                if (inCircleSign(pi, pj, c_.position[polygon[c]], c_.position[polygon[m]]) > 0) {
                    c = m;
                }
            }
            const std::int32_t t = reused_[used_++];
            c_.corner[3 * t] = polygon[i];
            c_.corner[3 * t + 1] = polygon[j];
            c_.corner[3 * t + 2] = polygon[c];
            ranges_.push_back({i, c});
            ranges_.push_back({c, j});
        }
    }

    // Replaces the cavity's triangles by those of the two pseudo-polygons and
    // links them to each other and to the triangles around.
    bool retriangulate(std::int32_t a, std::int32_t b) {
        if (left_.size() + right_.size() - 4 != cavity_.size()) {
            return false;
        }
        ++c_.currentStamp;
        for (std::int32_t t : cavity_) {
            c_.stamp[static_cast<std::size_t>(t)] = c_.currentStamp;
        }
        sides_.clear();
        for (std::int32_t t : cavity_) {
            for (int k = 0; k < 3; ++k) {
                const std::int32_t u = c_.neighbour[3 * t + k];
                if (c_.stamp[static_cast<std::size_t>(u)] == c_.currentStamp) {
                    continue;
                }
                const int j = sideTowards(u, t);
                if (j < 0) {
                    return false;
                }
                sides_.push_back(
                    {c_.corner[3 * t + (k + 1) % 3], c_.corner[3 * t + (k + 2) % 3], u, j, true});
            }
        }
        reused_ = cavity_;
        used_ = 0;
        fillPseudoPolygon(left_);
        const std::int32_t leftTop = reused_[0];
        const std::size_t leftCount = used_;
        fillPseudoPolygon(right_);
        const std::int32_t rightTop = reused_[leftCount];
        for (std::size_t n = 0; n < used_; ++n) {
            const std::int32_t t = reused_[n];
            for (int k = 0; k < 3; ++k) {
                const std::int32_t v = c_.corner[3 * t + k];
                vertexTriangle_[static_cast<std::size_t>(v)] = t;
                sides_.push_back({c_.corner[3 * t + (k + 1) % 3], c_.corner[3 * t + (k + 2) % 3], t,
                                  static_cast<std::int32_t>(k), false});
                count_[3 * t + k] = 0;
            }
        }
        // Every edge now has two sides: two new ones (a diagonal or the
        // segment) or a new one in the place of an old one (the cavity's
        // border, same direction) and the outer triangle's.
        std::sort(sides_.begin(), sides_.end(), [](const Side& x, const Side& y) {
            const auto kx = std::minmax(x.from, x.to);
            const auto ky = std::minmax(y.from, y.to);
            return kx != ky ? kx < ky : x.outer < y.outer;
        });
        if (sides_.size() % 2 != 0) {
            return false;
        }
        for (std::size_t n = 0; n < sides_.size(); n += 2) {
            const Side& x = sides_[n];
            const Side& y = sides_[n + 1];
            if (std::minmax(x.from, x.to) != std::minmax(y.from, y.to) || x.outer) {
                return false;
            }
            c_.neighbour[3 * x.triangle + x.side] = y.triangle;
            if (y.outer) {
                if (x.from != y.from) {
                    return false;
                }
                c_.neighbour[3 * y.triangle + y.side] = x.triangle;
                count_[3 * x.triangle + x.side] = count_[3 * y.triangle + y.side];
            } else {
                if (x.from != y.to) {
                    return false;
                }
                c_.neighbour[3 * y.triangle + y.side] = x.triangle;
            }
        }
        // The segment is side 2 of both top triangles (a -> b and b -> a).
        if (c_.corner[3 * leftTop] != a || c_.corner[3 * rightTop] != b) {
            return false;
        }
        ++count_[3 * leftTop + 2];
        ++count_[3 * rightTop + 2];
        return true;
    }

    QxDelaunayContext& c_;
    std::int32_t infinite_;
    std::vector<std::int32_t> count_; // by side: segments on its edge
    std::vector<std::int32_t> vertexTriangle_;
    // Scratch of one segment, kept between segments.
    std::vector<std::int32_t> left_;
    std::vector<std::int32_t> right_;
    std::vector<std::int32_t> cavity_;
    std::vector<std::int32_t> reused_;
    std::size_t used_ = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> ranges_;
    std::vector<Side> sides_;
};

// The sides of the faces kept that have no face across: -1 when one of them
// carries no segment or an even number of them (the region is not the one the
// loops bound).
std::int64_t keptBoundarySides(const QxMeshTopology2D& topology, const SegmentInserter& segments) {
    std::int64_t sides = 0;
    for (const QxMeshEdge* e = topology.firstEdge; e != nullptr; e = e->listNext) {
        if (e->twin == nullptr) {
            if (segments.segmentCount(e) % 2 == 0) {
                return -1;
            }
            ++sides;
        }
    }
    return sides;
}

// Fills the empty topology with the triangles c0, c1, c2 (counter-clockwise
// point indices): one vertex per point used, holding its index; an edge on a
// segment carries the segment's identifier, every other edge -1.
void buildTopologyOfTriangles(QxMeshTopology2D& topology, const std::vector<Qx2DVector>& points,
                              const std::vector<std::int32_t>& c0,
                              const std::vector<std::int32_t>& c1,
                              const std::vector<std::int32_t>& c2,
                              const std::vector<std::int32_t>& segmentStarts,
                              const std::vector<std::int32_t>& segmentEnds,
                              const std::vector<std::int32_t>& segmentIds) {
    using Key = std::pair<std::int32_t, std::int32_t>;
    struct KeyHash {
        std::size_t operator()(const Key& k) const noexcept {
            return std::hash<std::uint64_t>()((static_cast<std::uint64_t>(k.first) << 32) ^
                                              static_cast<std::uint32_t>(k.second));
        }
    };
    std::unordered_map<Key, std::int32_t, KeyHash> idOf;
    for (std::size_t i = 0; i < segmentStarts.size(); ++i) {
        idOf[std::minmax(segmentStarts[i], segmentEnds[i])] = segmentIds[i];
    }
    std::vector<QxMeshVertex*> vertexOf(points.size(), nullptr);
    auto vertex = [&](std::int32_t i) {
        QxMeshVertex*& v = vertexOf[static_cast<std::size_t>(i)];
        if (v == nullptr) {
            auto* planar = planarVertex(topology.newVertex());
            planar->position = points[static_cast<std::size_t>(i)];
            planar->index = i;
            topology.appendVertex(planar);
            v = planar;
        }
        return v;
    };
    std::unordered_map<Key, QxMeshEdge*, KeyHash> edgeFrom;
    for (std::size_t t = 0; t < c0.size(); ++t) {
        const std::int32_t corner[3] = {c0[t], c1[t], c2[t]};
        QxMeshEdge* h[3];
        QxMeshFace* f = topology.newFace();
        topology.appendFace(f);
        planarFace(f)->mark = 0;
        for (int k = 0; k < 3; ++k) {
            h[k] = topology.newEdge();
            topology.appendEdge(h[k]);
            h[k]->origin = vertex(corner[k]);
            h[k]->origin->edge = h[k];
            h[k]->face = f;
            const Key key(corner[k], corner[(k + 1) % 3]);
            const auto id = idOf.find(std::minmax(key.first, key.second));
            h[k]->mark = id != idOf.end() ? id->second : -1;
            edgeFrom[key] = h[k];
            const auto back = edgeFrom.find(Key(key.second, key.first));
            if (back != edgeFrom.end()) {
                h[k]->twin = back->second;
                back->second->twin = h[k];
            }
        }
        for (int k = 0; k < 3; ++k) {
            h[k]->next = h[(k + 1) % 3];
            h[k]->prev = h[(k + 2) % 3];
        }
        f->edge = h[0];
    }
}

// The input of both entry points, moved so that its box starts at the
// origin: they work on the same coordinates, so the exact tests decide alike.
struct ShiftedInput {
    std::vector<Qx2DVector> points;
    double minX = 0.0, minY = 0.0, width = 0.0, height = 0.0;
};

// False for a segment end outside the points, a point that is not finite, or
// no points (the Delaunay step needs some). `spare` reserves room for more
// points after the shifted ones.
bool shiftInput(const std::vector<Qx2DVector>& points,
                const std::vector<std::int32_t>& segmentStarts,
                const std::vector<std::int32_t>& segmentEnds, std::size_t spare,
                ShiftedInput& input) {
    const auto n = static_cast<std::int64_t>(points.size());
    auto outside = [n](std::int32_t i) { return i < 0 || i >= n; };
    if (std::any_of(segmentStarts.begin(), segmentStarts.end(), outside) ||
        std::any_of(segmentEnds.begin(), segmentEnds.end(), outside) ||
        !std::all_of(points.begin(), points.end(), polygonTriangulationIsFinitePoint) ||
        points.empty()) {
        return false;
    }
    // From infinity, not emptyBoxValue: coordinates beyond 1e10 are finite too.
    constexpr double unbounded = std::numeric_limits<double>::infinity();
    double maxX = -unbounded, maxY = -unbounded;
    double minX = unbounded, minY = unbounded;
    for (const Qx2DVector& p : points) {
        growOutRect(p, maxX, maxY, minX, minY);
    }
    input.minX = minX;
    input.minY = minY;
    input.width = maxX - minX;
    input.height = maxY - minY;
    input.points.clear();
    input.points.reserve(points.size() + spare);
    for (const Qx2DVector& p : points) {
        input.points.emplace_back(p.x - minX, p.y - minY);
    }
    return true;
}

} // namespace

bool triangulatePolygons(const std::vector<Qx2DVector>& points, QxMeshTopology2D& topology,
                         const std::vector<std::int32_t>& segmentStarts,
                         const std::vector<std::int32_t>& segmentEnds,
                         const std::vector<std::int32_t>& segmentIds, bool removeOutside,
                         bool addFrame) {
    if (segmentStarts.size() != segmentEnds.size() || segmentStarts.size() != segmentIds.size()) {
        return false;
    }
    ShiftedInput input;
    if (!shiftInput(points, segmentStarts, segmentEnds, 4, input)) {
        return false;
    }
    std::vector<Qx2DVector>& shifted = input.points;
    const double minX = input.minX, minY = input.minY;
    const double width = input.width, height = input.height;

    const double extent = std::max(width, height);
    const Tolerances tolerances(extent, removeOutside);
    const bool valid =
        segmentsAreValid(shifted, segmentStarts, segmentEnds, width, height, tolerances);

    std::array<Qx2DVector, 4> frame{};
    const bool framed = addFrame && valid;
    if (framed) {
        const double l = std::max(width, height);
        const double d = 10.0 * l;
        frame = {Qx2DVector(-d, -d), Qx2DVector(l + d, -d), Qx2DVector(-d, l + d),
                 Qx2DVector(l + d, l + d)};
        shifted.insert(shifted.end(), frame.begin(), frame.end());
    }

    if (!triangulatePointSet(topology, shifted)) {
        return false; // the topology is untouched
    }
    for (QxMeshEdge* e = topology.firstEdge; e != nullptr; e = e->listNext) {
        e->mark = -1;
    }
    if (!valid) {
        shiftVertices(topology, minX, minY);
        return true;
    }

    bool classify = removeOutside;
    std::vector<std::int32_t> segmentsAtPoint(points.size(), 0);
    for (std::size_t i = 0; i < segmentStarts.size(); ++i) {
        if (segmentStarts[i] != segmentEnds[i]) {
            ++segmentsAtPoint[static_cast<std::size_t>(segmentStarts[i])];
            ++segmentsAtPoint[static_cast<std::size_t>(segmentEnds[i])];
        }
    }
    std::vector<Segment> segments;
    segments.reserve(segmentStarts.size());
    for (std::size_t i = 0; i < segmentStarts.size(); ++i) {
        const auto s = static_cast<std::size_t>(segmentStarts[i]);
        const auto e = static_cast<std::size_t>(segmentEnds[i]);
        segments.push_back({shifted[s], shifted[e], segmentsAtPoint[s] == 1, segmentsAtPoint[e] == 1});
    }
    SegmentInserter inserter(topology, tolerances);
    bool recovered = true;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (!inserter.insert(segments[i], segmentIds[i])) {
            classify = false;
            recovered = false;
            break;
        }
    }
    // Without a frame, flat triangles along the hull are trimmed away by the
    // point-set step; a segment on such a stretch of hull cannot be recovered,
    // and the loop it leaves open would let the parity rule take the whole
    // polygon for outside. The frame keeps the full hull, and with the
    // outside removed it changes none of the region kept: try again with it.
    if (removeOutside && !framed) {
        recovered =
            recovered && std::all_of(segments.begin(), segments.end(),
                                     [&](const Segment& g) { return inserter.holds(g); });
        if (!recovered) {
            topology.clear();
            return triangulatePolygons(points, topology, segmentStarts, segmentEnds, segmentIds,
                                       true, true);
        }
    }

    if (recovered) {
        inserter.restoreDelaunay();
    }

    if (framed) {
        std::vector<QxMeshFace*> doomed;
        for (QxMeshVertex* v = topology.firstVertex; v != nullptr; v = v->next) {
            const Qx2DVector& p = vertexPosition(v);
            const bool corner = std::any_of(frame.begin(), frame.end(), [&](const Qx2DVector& c) {
                return std::fabs(p.x - c.x) < tolerances.samePoint &&
                       std::fabs(p.y - c.y) < tolerances.samePoint;
            });
            planarVertex(v)->index = corner ? 1 : 0;
        }
        for (QxMeshFace* f = topology.firstFace; f != nullptr; f = f->next) {
            const QxMeshEdge* h = f->edge;
            do {
                if (planarVertex(h->origin)->index == 1) {
                    doomed.push_back(f);
                    break;
                }
                h = h->next;
            } while (h != f->edge);
        }
        if (!doomed.empty()) {
            removeFaces(topology, doomed);
        }
    }

    if (classify) {
        const std::int64_t expected = inserter.expectedBoundarySides(segments);
        removeOutsideFaces(topology, inserter);
        // Closed loops bound a region whose sides are theirs; a recovery that
        // lost a segment or joined corners that are apart leaves another (down
        // to nothing). The triangulation on index arrays takes every corner as
        // given; where it declines too, the call fails.
        if (expected != -1 && keptBoundarySides(topology, inserter) != expected) {
            std::vector<std::int32_t> c0, c1, c2;
            if (triangulatePolygonInterior(points, segmentStarts, segmentEnds, c0, c1, c2) &&
                !c0.empty()) {
                topology.clear();
                buildTopologyOfTriangles(topology, points, c0, c1, c2, segmentStarts,
                                         segmentEnds, segmentIds);
                return true;
            }
            shiftVertices(topology, minX, minY);
            return false;
        }
    }

    shiftVertices(topology, minX, minY);
    return true;
}

bool triangulatePolygonInterior(const std::vector<Qx2DVector>& points,
                                const std::vector<std::int32_t>& segmentStarts,
                                const std::vector<std::int32_t>& segmentEnds,
                                std::vector<std::int32_t>& c0, std::vector<std::int32_t>& c1,
                                std::vector<std::int32_t>& c2) {
    if (segmentStarts.size() != segmentEnds.size()) {
        return false;
    }
    ShiftedInput input;
    if (!shiftInput(points, segmentStarts, segmentEnds, 0, input)) {
        return false;
    }
    const std::vector<Qx2DVector>& shifted = input.points;
    const double width = input.width, height = input.height;
    if (!segmentsAreValid(shifted, segmentStarts, segmentEnds, width, height,
                          Tolerances(std::max(width, height), true))) {
        return false;
    }
    QxDelaunayContext context;
    std::vector<std::array<std::int32_t, 3>> triangles;
    if (!triangulateDelaunay(context, triangles, shifted) || triangles.empty()) {
        return false;
    }
    // Only flat triangles (area below 1e-7 of the longest side squared) make
    // triangulatePointSet fail.
    const bool allFlat =
        std::all_of(triangles.begin(), triangles.end(), [&](const std::array<std::int32_t, 3>& t) {
            const Qx2DVector& a = shifted[static_cast<std::size_t>(t[0])];
            const Qx2DVector& b = shifted[static_cast<std::size_t>(t[1])];
            const Qx2DVector& c = shifted[static_cast<std::size_t>(t[2])];
            const Qx2DVector ab = b - a;
            const Qx2DVector bc = c - b;
            const Qx2DVector ca = a - c;
            const double longest = std::max(
                {ab.x * ab.x + ab.y * ab.y, bc.x * bc.x + bc.y * bc.y, ca.x * ca.x + ca.y * ca.y});
            return !(0.5 * std::fabs(ab.x * bc.y - ab.y * bc.x) >= 1e-7 * longest);
        });
    if (allFlat) {
        return false;
    }
    ArrayConstrainedTriangulation cdt(context);
    // Points that coincide or nearly so (see triangulatePointSet) are left to
    // the general path.
    if (!cdt.allVerticesUsed() || cdt.hasNearTwins(std::max(width, height) * 0x1p-31)) {
        return false;
    }
    std::vector<std::int32_t> vertexOf(points.size(), -1);
    for (std::int32_t v = 0; v < context.vertexCount; ++v) {
        vertexOf[static_cast<std::size_t>(context.input[static_cast<std::size_t>(v)])] = v;
    }
    for (std::size_t i = 0; i < segmentStarts.size(); ++i) {
        if (!cdt.insert(vertexOf[static_cast<std::size_t>(segmentStarts[i])],
                        vertexOf[static_cast<std::size_t>(segmentEnds[i])])) {
            return false;
        }
    }
    cdt.collectInside(c0, c1, c2);
    return true;
}

bool collectMarkedTriangles(std::vector<Qx2DVector>& outPoints, QxMeshTopology2D& topology,
                            std::vector<std::int32_t>& corner0, std::vector<std::int32_t>& corner1,
                            std::vector<std::int32_t>& corner2, std::vector<std::int32_t>& mark0,
                            std::vector<std::int32_t>& mark1, std::vector<std::int32_t>& mark2) {
    std::int32_t number = 0;
    for (QxMeshVertex* v = topology.firstVertex; v != nullptr; v = v->next) {
        planarVertex(v)->index = number++;
        outPoints.push_back(vertexPosition(v));
    }
    for (const QxMeshFace* f = topology.firstFace; f != nullptr; f = f->next) {
        const QxMeshEdge* h = f->edge;
        if (h->next->next->next != h) {
            continue;
        }
        corner0.push_back(planarVertex(h->origin)->index);
        corner1.push_back(planarVertex(h->next->origin)->index);
        corner2.push_back(planarVertex(h->next->next->origin)->index);
        mark0.push_back(h->mark);
        mark1.push_back(h->next->mark);
        mark2.push_back(h->next->next->mark);
    }
    return true;
}

bool collectTriangles(const QxMeshTopology2D& topology, std::vector<std::int32_t>& corner0,
                      std::vector<std::int32_t>& corner1, std::vector<std::int32_t>& corner2) {
    for (const QxMeshFace* f = topology.firstFace; f != nullptr; f = f->next) {
        const QxMeshEdge* h = f->edge;
        corner0.push_back(planarVertex(h->origin)->index);
        corner1.push_back(planarVertex(h->next->origin)->index);
        corner2.push_back(planarVertex(h->next->next->origin)->index);
    }
    return true;
}
