/*
 * Walks the vertex and segment links of a polyline's point list without changing it. A vertex
 * holds up to two segments, and a null second one marks an open end; the routines here rest on
 * that test. Splitting follows the links both ways from a segment not yet used and copies the
 * points into a new list. The other two routines look one link away from a vertex to find outward
 * or bisecting directions.
 */
#include "figures/basic/QxPolylineChains.h"

#include "figures/basic/QxPolylinePointLists.h"

#include <algorithm>

namespace {

bool isNull(const Qx3DPoint& v) {
    return v == Qx3DPoint(0.0, 0.0, 0.0);
}

// Yields null when s is the vertex's sole segment, so callers test seg2 first. The vertex must be
// an end of s.
const QxPointListSegmentBase* otherSegment(const QxPointListVertex* v,
                                           const QxPointListSegmentBase* s) {
    return v->seg1 == s ? v->seg2 : v->seg1;
}

const QxPointListVertex* otherVertex(const QxPointListSegmentBase* s, const QxPointListVertex* v) {
    return s->startVertex == v ? s->endVertex : s->startVertex;
}

} // namespace

void splitPointListAtPoints(const QxPointList& list, std::vector<std::unique_ptr<QxPointList>>& out,
                            const std::vector<Qx3DPoint>& splitPoints) {
    const auto& vertices = list.getVertexRecords();
    const auto& segments = list.getSegmentRecords();
    const auto vertexIndex = makeVertexIndexMap(list);
    const auto segmentIndex = makeSegmentIndexMap(list);
    std::vector<bool> split(vertices.size(), false);
    std::vector<bool> used(segments.size(), false);

    // Marking stops at the first unmarked match, so with two vertices at the same place, giving
    // the point twice marks both.
    for (const Qx3DPoint& p : splitPoints) {
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            if (!split[i] && *vertices[i] == p) {
                split[i] = true;
                break;
            }
        }
    }
    const auto stops = [&](const QxPointListVertex* v) {
        return v->seg2 == nullptr || split[static_cast<std::size_t>(vertexIndex.at(v))];
    };
    const auto markUsed = [&](const QxPointListSegmentBase* s) {
        used[static_cast<std::size_t>(segmentIndex.at(s))] = true;
    };

    // Each unused segment starts one piece. For segments AB, BC, CD split at C, the pieces are A B
    // C and C D. A vertex without segments gives no piece.
    for (std::size_t g = 0; g < segments.size(); ++g) {
        if (used[g])
            continue;
        const QxPointListSegmentBase* first = segments[g].get();
        used[g] = true;
        std::vector<const QxPointListVertex*> forward{first->startVertex};
        bool endedAtStop = false;
        for (const QxPointListSegmentBase* h = first;;) {
            const QxPointListVertex* i = h->endVertex;
            if (stops(i)) {
                forward.push_back(i);
                endedAtStop = true;
                break;
            }
            // The walk goes from end to start, so the segments of a chain must run in one
            // direction: the next one starts where this one ends.
            const QxPointListSegmentBase* j = otherSegment(i, h);
            forward.push_back(j->startVertex);
            // Back at the first segment, the chain is a loop without stops. Its start point has
            // just been added again, which gives A B C A.
            if (j == first)
                break;
            markUsed(j);
            h = j;
        }
        std::vector<const QxPointListVertex*> backward;
        // A loop is already complete; otherwise the part before the first segment is still to be
        // gathered. For a loop AB, BC, CA split at B, forward gives A B and backward C B, which
        // join to B C A B.
        if (endedAtStop) {
            for (const QxPointListSegmentBase* n = first;;) {
                const QxPointListVertex* m = n->startVertex;
                if (stops(m))
                    break;
                const QxPointListSegmentBase* l = otherSegment(m, n);
                if (l == first)
                    break;
                backward.push_back(l->startVertex);
                markUsed(l);
                n = l;
            }
        }
        std::vector<Qx3DPoint> points;
        points.reserve(backward.size() + forward.size());
        // The backward points were gathered moving away from the first segment, so they are read
        // in reverse to run in chain order.
        for (auto it = backward.rbegin(); it != backward.rend(); ++it)
            points.emplace_back((*it)->x, (*it)->y, (*it)->z);
        for (const QxPointListVertex* v : forward)
            points.emplace_back(v->x, v->y, v->z);
        auto piece = std::make_unique<QxPointListShape>();
        piece->setPoints(points);
        out.push_back(std::move(piece));
    }
}

void getPointListOpenEnds(const QxPointList& list, std::vector<int>& vertexIndices,
                          std::vector<Qx3DPoint>& directions) {
    const auto& vertices = list.getVertexRecords();
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const QxPointListVertex* v = vertices[i].get();
        if (v->seg2 != nullptr || v->seg1 == nullptr)
            continue;
        // For a lone segment from (0,0,0) to (2,0,0), the results are index 0 with (-2,0,0) and
        // index 1 with (2,0,0).
        const QxPointListVertex* w = otherVertex(v->seg1, v);
        vertexIndices.push_back(static_cast<int>(i));
        directions.push_back(*v - *w);
    }
}

bool getSegmentJoinDirections(int segment, const QxPointList& list, Qx3DPoint& startDirection,
                              bool& startIsFree, bool& endIsFree, Qx3DPoint& endDirection) {
    if (segment < 0 || segment >= list.getSegmentCount())
        return false;
    const QxPointListSegment* s = list.getSegmentRecords()[static_cast<std::size_t>(segment)].get();
    const QxPointListVertex* a = s->startVertex;
    const QxPointListVertex* b = s->endVertex;
    const Qx3DPoint d = (*b - *a).normalized();

    startIsFree = a->seg2 == nullptr;
    if (startIsFree) {
        startDirection = -d;
    } else {
        const QxPointListVertex* f = otherVertex(otherSegment(a, s), a);
        const Qx3DPoint u = (*f - *a).normalized();
        // u and -d both have unit length, so their sum is the normal of the bisecting plane. With
        // d = (1,0,0) and u = (0,1,0), it is (-1,1,0), normalised to about (-0.71,0.71,0). On a
        // straight run u = -d, which gives -d again.
        const Qx3DPoint bisector = u - d;
        // When the neighbour folds back onto this segment, u equals d and the sum vanishes; the
        // free-end direction then stands in, as a null vector has no direction.
        startDirection = isNull(bisector) ? -d : bisector.normalized();
    }

    endIsFree = b->seg2 == nullptr;
    if (endIsFree) {
        endDirection = d;
    } else {
        const QxPointListVertex* f = otherVertex(otherSegment(b, s), b);
        const Qx3DPoint w = (*f - *b).normalized();
        // The sign of d differs from the start case because d already points away from the segment
        // here. A straight run has w = d and gives d.
        const Qx3DPoint bisector = w + d;
        endDirection = isNull(bisector) ? d : bisector.normalized();
    }
    return true;
}
