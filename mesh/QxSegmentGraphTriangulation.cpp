/*
 * Turns a graph of segments into triangles in two passes over its vertices. The first walks the
 * angular gaps around each vertex and adds diagonals that close convex corners; a vertex that
 * gains an edge from elsewhere is queued again. The second reads triangles off neighbouring edges
 * and adds a third side where one is still absent. Both passes need each vertex's segment list in
 * counter-clockwise order around the normal, so lists are either re-sorted or extended at the
 * right angle. The graph itself is changed: added segments stay in it.
 */
#include "mesh/QxSegmentGraphTriangulation.h"

#include "geometry/QxGeometricQueries.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <unordered_map>
#include <utility>

namespace {

// Both corner limits are compared with a cross product dotted with the unit normal, which is twice
// the signed area of the corner's triangle. A right angle in the plane with legs of 0.005 gives
// 2.5e-5: enough to be closed by the first pass, too little to be emitted by the second.
constexpr double kConvexCorner = 5e-8;
constexpr double kEmitCorner = 5e-5;
constexpr double kShortSide = 5e-5;
constexpr double kBoxMargin = 5e-5;
constexpr double kAngleSide = 5e-5;

Qx3DPoint position(const QxGraphVertex* v) {
    return {v->x, v->y, v->z};
}

// v must be one of the segment's two ends; for any other vertex the start vertex comes back.
QxGraphVertex* otherEnd(const QxGraphSegment* s, const QxGraphVertex* v) {
    return s->startVertex == v ? s->endVertex : s->startVertex;
}

// Unit direction from v along the segment; left unnormalised when too short.
Qx3DPoint directionFrom(const QxGraphVertex* v, const QxGraphSegment* s) {
    Qx3DPoint d = position(otherEnd(s, v)) - position(v);
    const double length = d.length();
    if (length >= 1e-12)
        d *= 1.0 / length;
    return d;
}

// Puts the vertex's segments in counter-clockwise order around n starting at
// the first one; equal keys keep their order.
void sortByAngle(QxGraphVertex* v, const Qx3DPoint& n) {
    auto& list = v->segments;
    if (list.size() < 2)
        return;
    const Qx3DPoint r = directionFrom(v, list.front());
    std::vector<std::pair<double, QxGraphSegment*>> keyed;
    keyed.reserve(list.size());
    // The first segment gets the key of angle 0, so the stable sort keeps it ahead of others in
    // the same direction.
    keyed.emplace_back(-2.0, list.front());
    for (std::size_t i = 1; i < list.size(); ++i) {
        const Qx3DPoint d = directionFrom(v, list[i]);
        // The key grows with the counter-clockwise angle without computing it: 0 degrees gives -2,
        // 90 gives -1, 180 gives 0. Past 180 the sign flips, so 270 gives 1 and just under 360
        // gives almost 2.
        double key = -(Qx3DPoint::dot(d, r) + 1.0);
        if (Qx3DPoint::dot(Qx3DPoint::cross(r, d), n) < 0.0)
            key = -key;
        keyed.emplace_back(key, list[i]);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        list[i] = keyed[i].second;
}

// Appends a segment to the graph and makes sure it joins exactly the two
// given vertices (the graph attaches ends by position).
QxGraphSegment* appendSegment(QxSegmentGraph& graph, QxGraphVertex* first, QxGraphVertex* second) {
    const std::int32_t tag = -1;
    // The record count shows whether exactly one segment was added; only then is the last record
    // the new one.
    const std::size_t before = graph.getSegmentRecords().size();
    if (!graph.addSegment(Qx3DSegment(position(first), position(second)), &tag) ||
        graph.getSegmentRecords().size() != before + 1)
        return nullptr;
    QxGraphSegment* s = graph.getSegmentRecords().back().get();
    // An end attached to a different vertex is moved: the segment leaves that vertex's list and
    // goes to the end of the wanted one's, keeping end pointers and lists in step.
    auto relink = [s](QxGraphVertex*& end, QxGraphVertex* wanted) {
        if (end == wanted)
            return;
        auto& old = end->segments;
        old.erase(std::find(old.begin(), old.end(), s));
        end = wanted;
        wanted->segments.push_back(s);
    };
    relink(s->startVertex, first);
    relink(s->endVertex, second);
    return s;
}

// Angle from r to d in the range 0 to 2 pi. A quarter turn counter-clockwise gives pi/2 and a
// quarter turn clockwise 2 pi - pi/2. A direction equal to r falls under the side limit and gives
// 2 pi, so it sorts last rather than first.
double angleFromFirst(const Qx3DPoint& r, const Qx3DPoint& d, const Qx3DPoint& n) {
    double a = 0.0;
    angleBetween(r, d, a);
    if (Qx3DPoint::dot(Qx3DPoint::cross(r, d), n) < kAngleSide)
        a = 2.0 * std::numbers::pi - a;
    return a;
}

// Expects s in v's list already and the other segments in angular order. s is taken out first so
// that it can't serve as its own reference direction; the front segment keeps its place, and s
// goes before the first larger angle.
void insertAtAngle(QxGraphVertex* v, QxGraphSegment* s, const Qx3DPoint& n) {
    auto& list = v->segments;
    list.erase(std::find(list.begin(), list.end(), s));
    if (list.empty()) {
        list.push_back(s);
        return;
    }
    const Qx3DPoint r = directionFrom(v, list.front());
    const double angle = angleFromFirst(r, directionFrom(v, s), n);
    for (std::size_t i = 1; i < list.size(); ++i) {
        if (angleFromFirst(r, directionFrom(v, list[i]), n) > angle) {
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(i), s);
            return;
        }
    }
    list.push_back(s);
}

// The vertices sorted along one axis, for box queries.
class SweepIndex {
public:
    // Keeps a reference, not a copy: the vector must outlive the index and stay sorted along the
    // same axis, since both the binary search and the early break in collectInBox depend on that
    // order.
    SweepIndex(const std::vector<QxGraphVertex*>& sorted, int axis)
        : sorted_(sorted), axis_(axis) {}

    // Every vertex with min <= coordinate <= max on all three axes, once each.
    void collectInBox(std::vector<QxGraphVertex*>& out, const Qx3DPoint& max,
                      const Qx3DPoint& min) const {
        const double lo = coordinate(min, axis_);
        const double hi = coordinate(max, axis_);
        auto first = std::lower_bound(sorted_.begin(), sorted_.end(), lo,
                                      [this](const QxGraphVertex* v, double c) {
                                          return coordinate(position(v), axis_) < c;
                                      });
        for (auto it = first; it != sorted_.end(); ++it) {
            const Qx3DPoint p = position(*it);
            if (coordinate(p, axis_) > hi)
                break;
            if (p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z &&
                p.z <= max.z)
                out.push_back(*it);
        }
    }

    static double coordinate(const Qx3DPoint& p, int axis) {
        return axis == 0 ? p.x : (axis == 1 ? p.y : p.z);
    }

private:
    const std::vector<QxGraphVertex*>& sorted_;
    int axis_;
};

// Picks the axis of largest extent, which spreads the vertices out for the box queries. Extents
// (2, 1, 3) give 2; z must be strictly largest, and a tie of x and y gives 1.
int chooseSweepAxis(const std::vector<QxGraphVertex*>& vertices) {
    Qx3DPoint lo(emptyBoxValue, emptyBoxValue, emptyBoxValue);
    Qx3DPoint hi(-emptyBoxValue, -emptyBoxValue, -emptyBoxValue);
    for (const QxGraphVertex* v : vertices) {
        lo = {std::min(lo.x, v->x), std::min(lo.y, v->y), std::min(lo.z, v->z)};
        hi = {std::max(hi.x, v->x), std::max(hi.y, v->y), std::max(hi.z, v->z)};
    }
    const Qx3DPoint extent = hi - lo;
    if (extent.z > extent.x && extent.z > extent.y)
        return 2;
    return extent.y >= extent.x ? 1 : 0;
}

} // namespace

QxGraphSegment* findGraphEdge(const QxGraphVertex* first, const QxGraphVertex* second) {
    if (first == nullptr || second == nullptr)
        return nullptr;
    // Scanning the vertex with fewer segments finds the same edge with less work.
    const QxGraphVertex* scan = first->segments.size() <= second->segments.size() ? first : second;
    const QxGraphVertex* other = scan == first ? second : first;
    for (QxGraphSegment* s : scan->segments)
        if (otherEnd(s, scan) == other)
            return s;
    return nullptr;
}

bool graphVerticesAdjacent(const QxGraphVertex* first, const QxGraphVertex* second) {
    return findGraphEdge(first, second) != nullptr;
}

// Leaves the new segment wherever appending puts it in both lists; the caller has to restore the
// angular order.
QxGraphSegment* addGraphDiagonal(QxSegmentGraph& graph, QxGraphVertex* first,
                                 QxGraphVertex* second) {
    return appendSegment(graph, first, second);
}

// Both vertices' lists must already be in angular order around the normal, and they stay so.
QxGraphSegment* insertGraphEdgeSorted(QxSegmentGraph& graph, QxGraphVertex* first,
                                      QxGraphVertex* second, const Qx3DPoint& normal) {
    QxGraphSegment* s = appendSegment(graph, first, second);
    if (s == nullptr)
        return nullptr;
    const Qx3DPoint n = normal.normalized();
    insertAtAngle(first, s, n);
    insertAtAngle(second, s, n);
    return s;
}

// Results are appended and the vectors are not cleared, so a triangle and its three tags share an
// index only if all four vectors start with equal lengths.
void triangulateSegmentGraph(const Qx3DPoint& normal, QxSegmentGraph& graph,
                             std::vector<Qx3DTriangle>& triangles, std::vector<std::int32_t>& tagsA,
                             std::vector<std::int32_t>& tagsB, std::vector<std::int32_t>& tagsC) {
    const Qx3DPoint n = normal.normalized();
    std::vector<QxGraphVertex*> sorted;
    sorted.reserve(graph.getVertexRecords().size());
    for (const auto& v : graph.getVertexRecords())
        sorted.push_back(v.get());
    if (sorted.empty())
        return;

    const int axis = chooseSweepAxis(sorted);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [axis](const QxGraphVertex* a, const QxGraphVertex* b) {
                         return SweepIndex::coordinate(position(a), axis) <
                                SweepIndex::coordinate(position(b), axis);
                     });
    const SweepIndex index(sorted, axis);

    // Work marks live here, keyed by element, rather than on the records.
    std::unordered_map<const QxGraphVertex*, bool> visited;
    visited.reserve(sorted.size());
    for (const QxGraphVertex* v : sorted)
        visited[v] = false;

    // Closing pass: the largest sweep coordinate is processed first.
    std::vector<QxGraphVertex*> stack(sorted.begin(), sorted.end());
    std::vector<QxGraphVertex*> found;
    // A vertex can be on the stack several times; the mark turns the extra entries into no-ops
    // unless an edge was added to it in between.
    while (!stack.empty()) {
        QxGraphVertex* w = stack.back();
        stack.pop_back();
        if (w->segments.size() < 2 || visited[w])
            continue;
        visited[w] = true;
        sortByAngle(w, n);
        const Qx3DPoint pw = position(w);
        // The list can grow inside the loop, so its size is read again for each gap. The modulo
        // pairs the last segment with the first to complete the circle.
        for (std::size_t g = 0; g < w->segments.size(); ++g) {
            const std::size_t count = w->segments.size();
            QxGraphVertex* a = otherEnd(w->segments[g], w);
            QxGraphVertex* b = otherEnd(w->segments[(g + 1) % count], w);
            const Qx3DPoint pa = position(a);
            const Qx3DPoint pb = position(b);
            // Skips reflex, straight and nearly flat corners. With only two segments the two gaps
            // have opposite signs, so at most one passes.
            if (Qx3DPoint::dot(Qx3DPoint::cross(pa - pw, pb - pw), n) < kConvexCorner ||
                (pa - pw).length() < kShortSide || (pb - pa).length() < kShortSide ||
                (pw - pb).length() < kShortSide)
                continue;

            // The margin keeps the box from being flat when the corner lies in an axis plane, and
            // from losing vertices on its border before the triangle test.
            const Qx3DPoint max(std::max({pw.x, pa.x, pb.x}) + kBoxMargin,
                                std::max({pw.y, pa.y, pb.y}) + kBoxMargin,
                                std::max({pw.z, pa.z, pb.z}) + kBoxMargin);
            const Qx3DPoint min(std::min({pw.x, pa.x, pb.x}) - kBoxMargin,
                                std::min({pw.y, pa.y, pb.y}) - kBoxMargin,
                                std::min({pw.z, pa.z, pb.z}) - kBoxMargin);
            found.clear();
            index.collectInBox(found, max, min);
            const Qx3DTriangle corner(pw, pa, pb);
            const Qx3DSegment ab(pa, pb);
            QxGraphVertex* farthest = nullptr;
            // Starting below zero lets a vertex lying exactly on the line a-b, at distance 0,
            // still be chosen.
            double farthestDistance = -1.0;
            for (QxGraphVertex* v : found) {
                if (v == w || v == a || v == b || !isPointInTriangle(position(v), corner))
                    continue;
                double distance = 0.0;
                pointToLineDistance(ab, distance, position(v));
                if (distance > farthestDistance) {
                    farthestDistance = distance;
                    farthest = v;
                }
            }

            if (farthest != nullptr) {
                if (graphVerticesAdjacent(w, farthest))
                    continue;
                // The corner isn't empty, so it is split instead of closed. Joining w to the
                // vertex farthest from a-b leaves no other found vertex deeper in the corner
                // towards w.
                QxGraphSegment* diagonal = addGraphDiagonal(graph, w, farthest);
                if (diagonal == nullptr)
                    continue;
                // Moves the diagonal from the end of w's list to between edges g and g + 1. The
                // loop relies on neighbours in the list being neighbours in angle, and w is not
                // sorted again here.
                auto& list = w->segments;
                list.pop_back();
                list.insert(list.begin() + static_cast<std::ptrdiff_t>(g + 1), diagonal);
                visited[farthest] = false;
                stack.push_back(farthest);
                // At g = 0 the unsigned value wraps and the loop's increment brings it back to 0,
                // so the same, now narrower, gap is examined again.
                --g; // the pair (edge g, new diagonal) comes next
            } else if (!graphVerticesAdjacent(a, b)) {
                // The closing edge enters the lists of a and b without regard to angle. Clearing
                // their marks and queuing them gets both sorted and their new gaps examined.
                if (addGraphDiagonal(graph, a, b) == nullptr)
                    continue;
                visited[a] = false;
                visited[b] = false;
                stack.push_back(a);
                stack.push_back(b);
            }
        }
    }

    // From here on, adjacent list entries are read as adjacent directions, so every list must be
    // in order before the first triangle is taken.
    for (QxGraphVertex* v : sorted)
        sortByAngle(v, n);

    // Emitting pass: each directed side of a segment bounds at most one
    // triangle, so a triangle reached from its three corners is emitted once.
    std::unordered_map<const QxGraphSegment*, std::array<bool, 2>> sides;
    // Slot 0 is the direction leaving the start vertex, slot 1 the opposite one; a segment seen
    // for the first time starts with both free. Two triangles can thus share a segment from its
    // two sides.
    auto sideTaken = [&sides](const QxGraphSegment* s, const QxGraphVertex* from) -> bool& {
        return sides[s][s->startVertex == from ? 0 : 1];
    };
    for (QxGraphVertex* h : sorted) {
        const Qx3DPoint ph = position(h);
        for (std::size_t i = 0; i < h->segments.size(); ++i) {
            const std::size_t count = h->segments.size();
            // s is the edge just before t in counter-clockwise order; for i = 0 that is the last
            // one. A single segment pairs with itself and is dropped by the p == q test.
            QxGraphSegment* s = h->segments[i == 0 ? count - 1 : i - 1];
            QxGraphSegment* t = h->segments[i];
            QxGraphVertex* p = otherEnd(s, h);
            QxGraphVertex* q = otherEnd(t, h);
            const Qx3DPoint pp = position(p);
            const Qx3DPoint pq = position(q);
            if (p == q || Qx3DPoint::dot(Qx3DPoint::cross(pp - ph, pq - ph), n) < kEmitCorner)
                continue;
            QxGraphSegment* u = findGraphEdge(p, q);
            if (u == nullptr) {
                // Sorted insertion keeps the lists of p and q usable for the rest of this pass.
                // The list of h is not touched, so i stays valid.
                u = insertGraphEdgeSorted(graph, p, q, n);
                if (u == nullptr)
                    continue;
            }
            // The triangle runs h to p to q and back to h. Three references are held at once,
            // which works because unordered_map keeps references to its elements valid when later
            // insertions rehash it.
            bool& hp = sideTaken(s, h);
            bool& pq2 = sideTaken(u, p);
            bool& qh = sideTaken(t, q);
            // All three sides are checked before one is marked, so a rejected corner claims
            // nothing.
            if (hp || pq2 || qh)
                continue;
            hp = pq2 = qh = true;
            triangles.emplace_back(ph, pp, pq);
            // Tags follow the corner order: A belongs to side h-p, B to p-q and C to q-h.
            tagsA.push_back(s->userValue);
            tagsB.push_back(u->userValue);
            tagsC.push_back(t->userValue);
        }
    }
}
