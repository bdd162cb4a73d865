#include "geometry/QxPolygonTriangulation.h"

#include "geometry/QxEarClipping.h"
#include "geometry/QxGeometricQueries.h"
#include "geometry/QxGeometryConstants.h"
#include "geometry/QxPointIndex2D.h"
#include "geometry/QxPointSetTriangulation.h"
#include "geometry/QxQuadTree.h"
#include "geometry/QxTrianglePredicates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// Window of the validation: crossings and points on segments closer than this
// (in segment parameter or distance) to a segment end do not count.
constexpr double validationTolerance = 1e-7;

struct Segment {
    Qx2DVector s;
    Qx2DVector e;
};

bool isFinitePoint(const Qx2DVector& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

bool isTriangle(const QxMeshFace* f) {
    const QxMeshEdge* h = f->edge;
    return h->next->next->next == h;
}

double edgeLength(const QxMeshEdge* h) {
    const Qx2DVector d = vertexPosition(h->next->origin) - vertexPosition(h->origin);
    return std::hypot(d.x, d.y);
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
                      const std::vector<std::int32_t>& ends, double width, double height) {
    QxQuadTree<std::int32_t> tree(static_cast<float>(width), static_cast<float>(height), 0.0f,
                                  0.0f);
    auto box = [&](std::size_t i, float& maxX, float& maxY, float& minX, float& minY) {
        const Qx2DVector& s = points[starts[i]];
        const Qx2DVector& e = points[ends[i]];
        maxX = static_cast<float>(std::max(s.x, e.x));
        maxY = static_cast<float>(std::max(s.y, e.y));
        minX = static_cast<float>(std::min(s.x, e.x));
        minY = static_cast<float>(std::min(s.y, e.y));
    };
    for (std::size_t i = 0; i < starts.size(); ++i) {
        float maxX = 0, maxY = 0, minX = 0, minY = 0;
        box(i, maxX, maxY, minX, minY);
        tree.insert(maxX, maxY, minX, minY, static_cast<std::int32_t>(i));
    }
    auto inside = [](double t) { return t > validationTolerance && t < 1.0 - validationTolerance; };
    std::vector<std::int32_t> found;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        float maxX = 0, maxY = 0, minX = 0, minY = 0;
        box(i, maxX, maxY, minX, minY);
        found.clear();
        tree.query(found, maxX, maxY, minX, minY, 2);
        for (std::int32_t j : found) {
            if (static_cast<std::size_t>(j) == i) {
                continue;
            }
            double t = 0.0;
            double u = 0.0;
            if (intersectSegments2D(points[starts[i]], points[ends[i]], points[starts[j]],
                                    points[ends[j]], t, u) &&
                inside(t) && inside(u)) {
                return false;
            }
        }
    }
    for (std::size_t k = 0; k < points.size(); ++k) {
        const Qx2DVector& p = points[k];
        found.clear();
        tree.query(found, static_cast<float>(p.x + validationTolerance),
                   static_cast<float>(p.y + validationTolerance),
                   static_cast<float>(p.x - validationTolerance),
                   static_cast<float>(p.y - validationTolerance), 2);
        for (std::int32_t j : found) {
            if (starts[j] == static_cast<std::int32_t>(k) ||
                ends[j] == static_cast<std::int32_t>(k)) {
                continue;
            }
            const Qx2DVector& s = points[starts[j]];
            const Qx2DVector& e = points[ends[j]];
            double t = 0.0;
            if (isPointOnLine2D(s.x, s.y, e.x, e.y, p.x, p.y, validationTolerance, t) &&
                inside(t)) {
                return false;
            }
        }
    }
    return true;
}

// Forces segments into the triangulation: the faces a segment crosses are
// merged into one polygon, which the segment then splits in two, and both
// halves are triangulated again.
class SegmentInserter {
public:
    explicit SegmentInserter(QxMeshTopology2D& topology) : topology_(topology) {
        for (QxMeshVertex* v = topology.firstVertex; v != nullptr; v = v->next) {
            const Qx2DVector& p = vertexPosition(v);
            vertices_.insert(p.x, p.y, v);
        }
    }

    // False when the recovery had to be abandoned; skipped segments count as
    // handled.
    bool insert(const Qx2DVector& s, const Qx2DVector& e, std::int32_t id) {
        QxMeshVertex* vs = vertices_.findPointNear(s).value_or(nullptr);
        QxMeshVertex* ve = vertices_.findPointNear(e).value_or(nullptr);
        if (vs == nullptr || ve == nullptr || vs == ve) {
            return true;
        }
        const Qx2DVector d = e - s;
        const double length = std::hypot(d.x, d.y);
        const Qx2DVector dir = length < geometricTolerance ? Qx2DVector() : d * (1.0 / length);

        collectVertexRing(ring_, vs);
        for (QxMeshEdge* h : ring_) {
            QxMeshVertex* to = h->next->origin;
            if ((h->origin == vs && to == ve) || (h->origin == ve && to == vs)) {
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
            const Qx2DVector u =
                (vertexPosition(h->next->origin) - vertexPosition(vs)).normalized();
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
        if (isPointOnLine2D(s.x, s.y, e.x, e.y, w.x, w.y, validationTolerance, t) &&
            t > validationTolerance && t < 1.0 - validationTolerance) {
            return true; // the segment runs through an existing vertex
        }
        if (std::fabs(w.x - e.x) < geometricTolerance &&
            std::fabs(w.y - e.y) < geometricTolerance) {
            return true;
        }

        QxMeshFace* face = start->face;
        if (!mergeCrossedFaces(s, e, length, start, face, vs, ve)) {
            return false;
        }
        if (!isOnCycle(face, vs) || !isOnCycle(face, ve)) {
            return false;
        }
        QxMeshFace* other = topology_.newFace();
        topology_.appendFace(other);
        QxMeshEdge* forward = topology_.newEdge();
        QxMeshEdge* backward = topology_.newEdge();
        topology_.appendEdge(forward);
        topology_.appendEdge(backward);
        forward->mark = id;
        backward->mark = id;
        forward->origin = vs;
        backward->origin = ve;
        splitMeshFace(forward, backward, face, other, vs, ve, face);
        if (!isTriangle(face)) {
            triangulateFace(topology_, face);
        }
        if (!isTriangle(other)) {
            triangulateFace(topology_, other);
        }
        return true;
    }

private:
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
    bool mergeCrossedFaces(const Qx2DVector& s, const Qx2DVector& e, double length,
                           QxMeshEdge* start, QxMeshFace* face, const QxMeshVertex* vs,
                           const QxMeshVertex* ve) {
        const double eps1 = 1e-9 * length;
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
            const double eps2 = 1e-9 * std::hypot(b.x - a.x, b.y - a.y);
            double t = 0.0;
            double u = 0.0;
            const bool crossed = intersectSegments2D(s, e, a, b, t, u) && t > eps1 &&
                                 t < 1.0 - eps1 && u > eps2 && u < 1.0 - eps2;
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
            for (QxMeshEdge* x : removedEdges_) {
                topology_.deleteEdge(x);
            }
            for (QxMeshVertex* v : freedVertices_) {
                if (v == vs || v == ve) {
                    return false;
                }
                const Qx2DVector& p = vertexPosition(v);
                vertices_.removeNear(p.x, p.y, v);
                topology_.deleteVertex(v);
            }
            topology_.deleteEdge(g);
            topology_.deleteEdge(twin);
            topology_.deleteFace(absorbed);
            restart = next;
            g = restart;
        }
        return true;
    }

    QxMeshTopology2D& topology_;
    QxPointIndex2D<QxMeshVertex*> vertices_;
    std::vector<QxMeshEdge*> ring_;
    std::vector<QxMeshEdge*> removedEdges_;
    std::vector<QxMeshVertex*> freedVertices_;
};

// Segments bucketed into strips across one axis, so that a ray along the
// other axis only tests the segments whose extent (widened by the ray test's
// parameter window) reaches its coordinate.
class SegmentStrips {
public:
    // acrossY: strips over y, for rays towards +x; otherwise strips over x.
    SegmentStrips(const std::vector<Segment>& segments, bool acrossY, double magnitude) {
        const double slack = 1e-12 * magnitude;
        std::vector<std::array<double, 2>> ranges(segments.size());
        std::vector<char> used(segments.size(), 0);
        low_ = std::numeric_limits<double>::infinity();
        high_ = -low_;
        double totalSpan = 0.0;
        for (std::size_t i = 0; i < segments.size(); ++i) {
            const double a = acrossY ? segments[i].s.y : segments[i].s.x;
            const double b = acrossY ? segments[i].e.y : segments[i].e.x;
            const double d = std::fabs(b - a);
            if (d < geometricTolerance) {
                continue; // parallel to the ray: never counted
            }
            used[i] = 1;
            ranges[i] = {std::min(a, b) - 1e-4 * d - slack, std::max(a, b) + 1e-4 * d + slack};
            low_ = std::min(low_, ranges[i][0]);
            high_ = std::max(high_, ranges[i][1]);
            totalSpan += ranges[i][1] - ranges[i][0];
        }
        if (!(high_ >= low_)) {
            return;
        }
        const std::size_t n = segments.size();
        const double span = high_ - low_;
        double count = std::clamp(static_cast<double>(n) / 2.0, 1.0, 65536.0);
        // Long segments are listed in every strip they reach; keep the total
        // list length near a few entries per segment.
        if (span > 0.0 && totalSpan / span * count > 8.0 * static_cast<double>(n)) {
            count = std::max(1.0, 8.0 * static_cast<double>(n) * span / totalSpan);
        }
        count_ = static_cast<std::size_t>(count);
        scale_ = span > 0.0 ? static_cast<double>(count_) / span : 0.0;
        start_.assign(count_ + 1, 0);
        for (std::size_t i = 0; i < n; ++i) {
            if (used[i]) {
                for (std::size_t k = strip(ranges[i][0]); k <= strip(ranges[i][1]); ++k) {
                    ++start_[k + 1];
                }
            }
        }
        for (std::size_t k = 0; k < count_; ++k) {
            start_[k + 1] += start_[k];
        }
        items_.resize(start_[count_]);
        std::vector<std::size_t> fill(start_.begin(), start_.end() - 1);
        for (std::size_t i = 0; i < n; ++i) {
            if (used[i]) {
                for (std::size_t k = strip(ranges[i][0]); k <= strip(ranges[i][1]); ++k) {
                    items_[fill[k]++] = static_cast<std::uint32_t>(i);
                }
            }
        }
    }

    // Calls visit(i) once for every segment that may meet a ray at coordinate c.
    template <typename Visit> void forEach(double c, Visit visit) const {
        if (count_ == 0 || !(c >= low_ && c <= high_)) {
            return;
        }
        const std::size_t k = strip(c);
        for (std::size_t j = start_[k]; j < start_[k + 1]; ++j) {
            visit(items_[j]);
        }
    }

private:
    std::size_t strip(double c) const {
        const double k = std::floor((c - low_) * scale_);
        if (!(k > 0.0)) {
            return 0;
        }
        return k >= static_cast<double>(count_ - 1) ? count_ - 1 : static_cast<std::size_t>(k);
    }

    double low_ = 0.0;
    double high_ = 0.0;
    double scale_ = 0.0;
    std::size_t count_ = 0;
    std::vector<std::size_t> start_;
    std::vector<std::uint32_t> items_;
};

// Even-odd classification of sample points by casting a ray to +x (or to +y
// near the top and bottom of the loops' box) and counting segment crossings.
class RayClassifier {
public:
    RayClassifier(const std::vector<Segment>& segments, double magnitude)
        : segments_(segments), rowStrips_(segments, true, magnitude),
          columnStrips_(segments, false, magnitude) {
        double maxX = -emptyBoxValue, maxY = -emptyBoxValue;
        double minX = emptyBoxValue, minY = emptyBoxValue;
        for (const Segment& seg : segments) {
            maxX = std::max(maxX, seg.s.x);
            maxY = std::max(maxY, seg.s.y);
            minX = std::min(minX, seg.s.x);
            minY = std::min(minY, seg.s.y);
        }
        maxX_ = maxX;
        maxY_ = maxY;
        minX_ = minX;
        minY_ = minY;
        tx_ = 0.01 * (maxX - minX);
        ty_ = 0.01 * (maxY - minY);
    }

    // 1 inside (odd), -1 outside (even), 0 unclassified.
    int classify(const Qx2DVector& q) {
        const bool nearY = std::fabs(q.y - minY_) <= ty_ || std::fabs(q.y - maxY_) <= ty_;
        const bool nearX = std::fabs(q.x - minX_) <= tx_ || std::fabs(q.x - maxX_) <= tx_;
        if (nearY && nearX) {
            return 0;
        }
        long crossings = 0;
        events_.clear();
        if (!nearY) {
            rowStrips_.forEach(q.y, [&](std::uint32_t i) {
                const Qx2DVector& s = segments_[i].s;
                const Qx2DVector& e = segments_[i].e;
                const double dy = e.y - s.y;
                if (std::fabs(dy) < geometricTolerance) {
                    return;
                }
                const double t = (q.y - s.y) / dy;
                if (t < -0.00005 || t > 1.00005 || !(s.x + t * (e.x - s.x) > q.x)) {
                    return;
                }
                if (t >= geometricTolerance && t <= 0.99995) {
                    ++crossings;
                } else if (t > 0.99995) {
                    events_.push_back({e.x, dy < 0.0});
                } else {
                    events_.push_back({s.x, dy > 0.0});
                }
            });
        } else {
            columnStrips_.forEach(q.x, [&](std::uint32_t i) {
                const Qx2DVector& s = segments_[i].s;
                const Qx2DVector& e = segments_[i].e;
                const double dx = e.x - s.x;
                if (std::fabs(dx) < geometricTolerance) {
                    return;
                }
                const double t = (q.x - s.x) / dx;
                const double y = s.y + t * (e.y - s.y);
                if (t < -0.00005 || t > 1.00005 || !(y > q.y)) {
                    return;
                }
                if (t >= geometricTolerance && t <= 0.99995) {
                    ++crossings;
                } else if (t > 0.99995) {
                    events_.push_back({y, dx < 0.0});
                } else {
                    events_.push_back({y, dx > 0.0});
                }
            });
        }
        // Ray passes through segment ends: a group of ends at one place is a
        // crossing when the boundary continues on the other side of the ray.
        std::sort(events_.begin(), events_.end(),
                  [](const Event& a, const Event& b) { return a.coordinate < b.coordinate; });
        for (std::size_t first = 0; first < events_.size();) {
            bool side[2] = {false, false};
            std::size_t k = first;
            while (k < events_.size() &&
                   events_[k].coordinate - events_[first].coordinate <= 0.0001) {
                side[events_[k].flag ? 1 : 0] = true;
                ++k;
            }
            if (side[0] && side[1]) {
                ++crossings;
            }
            first = k;
        }
        if (crossings != 0 || events_.empty()) {
            return crossings % 2 != 0 ? 1 : -1;
        }
        return 0;
    }

private:
    struct Event {
        double coordinate;
        bool flag; // on which side of the ray the segment lies
    };

    const std::vector<Segment>& segments_;
    SegmentStrips rowStrips_;
    SegmentStrips columnStrips_;
    double maxX_ = 0.0, maxY_ = 0.0, minX_ = 0.0, minY_ = 0.0;
    double tx_ = 0.0, ty_ = 0.0;
    std::vector<Event> events_;
};

// Marks faces inside (1) or outside (-1) the loops and deletes the outside
// ones. A face's mark spreads to its neighbours across edges that are no
// segment and not shorter than minLength.
void removeOutsideFaces(QxMeshTopology2D& topology, const std::vector<Segment>& segments,
                        double minLength, double magnitude) {
    RayClassifier classifier(segments, magnitude);
    for (QxMeshFace* f = topology.firstFace; f != nullptr; f = f->next) {
        planarFace(f)->mark = 0;
    }
    std::vector<QxMeshEdge*> stack;
    auto pushNeighbours = [&](QxMeshFace* f, const QxMeshEdge* except) {
        QxMeshEdge* h = f->edge;
        do {
            if (h != except && h->mark == -1 && h->twin != nullptr) {
                stack.push_back(h->twin);
            }
            h = h->next;
        } while (h != f->edge);
    };
    for (QxMeshFace* f = topology.firstFace; f != nullptr; f = f->next) {
        if (planarFace(f)->mark != 0) {
            continue;
        }
        const QxMeshEdge* h = f->edge;
        const Qx2DVector& a = vertexPosition(h->origin);
        const Qx2DVector& b = vertexPosition(h->next->origin);
        const Qx2DVector& c = vertexPosition(h->next->next->origin);
        const Qx2DVector q =
            a * 0.43333333333333335 + b * 0.2833333333333333 + c * 0.2833333333333333;
        const int mark = classifier.classify(q);
        if (mark == 0) {
            continue;
        }
        planarFace(f)->mark = mark;
        stack.clear();
        pushNeighbours(f, nullptr);
        while (!stack.empty()) {
            QxMeshEdge* x = stack.back();
            stack.pop_back();
            QxMeshFace2D* g = planarFace(x->face);
            if (g->mark == 0 && edgeLength(x) >= minLength) {
                g->mark = mark;
                pushNeighbours(g, x);
            }
        }
    }
    std::vector<QxMeshFace*> doomed;
    for (QxMeshFace* f = topology.firstFace; f != nullptr; f = f->next) {
        if (planarFace(f)->mark == -1) {
            doomed.push_back(f);
        }
    }
    removeFaces(topology, doomed);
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
    const auto n = static_cast<std::int64_t>(points.size());
    auto outside = [n](std::int32_t i) { return i < 0 || i >= n; };
    if (std::any_of(segmentStarts.begin(), segmentStarts.end(), outside) ||
        std::any_of(segmentEnds.begin(), segmentEnds.end(), outside) ||
        !std::all_of(points.begin(), points.end(), isFinitePoint)) {
        return false;
    }

    double maxX = -emptyBoxValue, maxY = -emptyBoxValue;
    double minX = emptyBoxValue, minY = emptyBoxValue;
    for (const Qx2DVector& p : points) {
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
    }
    const double width = maxX - minX;
    const double height = maxY - minY;
    std::vector<Qx2DVector> shifted;
    shifted.reserve(points.size() + 4);
    for (const Qx2DVector& p : points) {
        shifted.emplace_back(p.x - minX, p.y - minY);
    }

    const bool valid = segmentsAreValid(shifted, segmentStarts, segmentEnds, width, height);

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
    std::vector<Segment> segments;
    segments.reserve(segmentStarts.size());
    for (std::size_t i = 0; i < segmentStarts.size(); ++i) {
        segments.push_back({shifted[segmentStarts[i]], shifted[segmentEnds[i]]});
    }
    {
        SegmentInserter inserter(topology);
        for (std::size_t i = 0; i < segments.size(); ++i) {
            if (!inserter.insert(segments[i].s, segments[i].e, segmentIds[i])) {
                classify = false;
                break;
            }
        }
    }

    if (framed) {
        std::vector<QxMeshFace*> doomed;
        for (QxMeshVertex* v = topology.firstVertex; v != nullptr; v = v->next) {
            const Qx2DVector& p = vertexPosition(v);
            const bool corner = std::any_of(frame.begin(), frame.end(), [&](const Qx2DVector& c) {
                return std::fabs(p.x - c.x) < geometricTolerance &&
                       std::fabs(p.y - c.y) < geometricTolerance;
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
        const double magnitude = 12.0 * std::max(width, height) + 1.0;
        removeOutsideFaces(topology, segments, 0.01 * std::min(width, height), magnitude);
    }

    shiftVertices(topology, minX, minY);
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
