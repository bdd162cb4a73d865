// Cap triangulation: best-fit plane projection, the constrained triangulation
// for larger simple polygons and ear clipping for the rest.

#include "exchange/vrml/QxVrmlPolygonTriangulation.h"

#include "geometry/QxMaxMinBox.h"
#include "geometry/QxGeometricQueries.h"
#include "geometry/QxMeshTopology2D.h"
#include "geometry/QxPlaneFitting.h"
#include "geometry/QxPolygonTriangulation.h"
#include "geometry/QxQuadTree.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

namespace {

// Both fields index the projected point list. The direction counts: the winding sum and the ear
// clipper follow each edge from its start to its end.
struct QxCapEdge {
    std::int32_t start = 0;
    std::int32_t end = 0;
};

// True when two edges of the projected loop cross or touch away from their
// ends (the quadtree limits the pairs tested to overlapping boxes).
bool capLoopCrossesItself(const std::vector<Qx3DPoint>& points, const std::vector<QxCapEdge>& edges) {
    // The limits start inverted, so that the first point replaces all four.
    double maxX = -1e300, maxY = -1e300, minX = 1e300, minY = 1e300;
    for (const Qx3DPoint& p : points) {
        growOutRect(p, maxX, maxY, minX, minY);
    }
    // The tree works in float, the points are double. The cast keeps order, so two boxes that
    // overlap in double still overlap or touch in float, and rounding loses no pair. The exact
    // test below uses the doubles.
    QxQuadTree<std::int32_t> tree(static_cast<float>(minX), static_cast<float>(minY),
                                  static_cast<float>(maxX), static_cast<float>(maxY));
    auto box = [&](const QxCapEdge& e, float& x1, float& y1, float& x0, float& y0) {
        const Qx3DPoint& a = points[static_cast<std::size_t>(e.start)];
        const Qx3DPoint& b = points[static_cast<std::size_t>(e.end)];
        x1 = static_cast<float>(std::max(a.x, b.x));
        y1 = static_cast<float>(std::max(a.y, b.y));
        x0 = static_cast<float>(std::min(a.x, b.x));
        y0 = static_cast<float>(std::min(a.y, b.y));
    };
    for (std::size_t i = 0; i < edges.size(); ++i) {
        float x1, y1, x0, y0;
        box(edges[i], x1, y1, x0, y0);
        tree.insert(x1, y1, x0, y0, static_cast<std::int32_t>(i));
    }
    std::vector<std::int32_t> near;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        float x1, y1, x0, y0;
        box(edges[i], x1, y1, x0, y0);
        near.clear();
        tree.query(near, x1, y1, x0, y0, 2);
        const Qx3DPoint& p0 = points[static_cast<std::size_t>(edges[i].start)];
        const Qx3DPoint& p1 = points[static_cast<std::size_t>(edges[i].end)];
        for (const std::int32_t j : near) {
            // An edge's own box lies in its query range, so the edge can find itself.
            if (static_cast<std::size_t>(j) == i)
                continue;
            const Qx3DPoint& q0 = points[static_cast<std::size_t>(edges[static_cast<std::size_t>(j)].start)];
            const Qx3DPoint& q1 = points[static_cast<std::size_t>(edges[static_cast<std::size_t>(j)].end)];
            double tP = 0.0, tQ = 0.0;
            if (!intersect2DSegments(p0.x, p0.y, p1.x, p1.y, q0.x, q0.y, q1.x, q1.y, tP, tQ))
                continue;
            // Neighbouring edges meet at their shared corner, where both parameters are 0 or 1, so
            // a margin of 5e-5 at each end is ignored. One inner parameter is enough: a corner of
            // one edge resting on the middle of another gives tP = 0.5 and tQ = 0 and counts as a
            // crossing, while two corners at the same place do not.
            auto inner = [](double t) { return t > 5e-5 && t < 0.99995; };
            if (inner(tP) || inner(tQ))
                return true;
        }
    }
    return false;
}

// Hands the loop to the general triangulator as flat arrays. The outputs are touched only after
// every check has passed, so the caller can fall back to ear clipping after a false without
// clearing anything.
bool triangulateCapByEngine(const std::vector<Qx3DPoint>& points, const std::vector<QxCapEdge>& edges,
                            std::vector<std::int32_t>& first, std::vector<std::int32_t>& second,
                            std::vector<std::int32_t>& third) {
    std::vector<Qx2DVector> plane;
    plane.reserve(points.size());
    for (const Qx3DPoint& p : points)
        plane.emplace_back(p.x, p.y);
    // Parallel arrays: entry i of each describes edge i, and the id is that index.
    std::vector<std::int32_t> starts, ends, ids;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        starts.push_back(edges[i].start);
        ends.push_back(edges[i].end);
        ids.push_back(static_cast<std::int32_t>(i));
    }
    QxMeshTopology2D topology;
    if (!triangulatePolygons(plane, topology, starts, ends, ids, true, false))
        return false;
    std::vector<std::int32_t> c0, c1, c2;
    collectTriangles(topology, c0, c1, c2);
    const auto count = static_cast<std::int32_t>(points.size());
    auto valid = [count](std::int32_t k) { return k >= 0 && k < count; };
    // A run without triangles counts as a failure, which sends the caller on to the ear clipper.
    if (c0.empty())
        return false;
    // All triangles are checked before the first is appended; checking while appending would leave
    // a partial result behind a false.
    for (std::size_t t = 0; t < c0.size(); ++t)
        if (!valid(c0[t]) || !valid(c1[t]) || !valid(c2[t]))
            return false; // a frame corner: the result is not the polygon's
    first.insert(first.end(), c0.begin(), c0.end());
    second.insert(second.end(), c1.begin(), c1.end());
    third.insert(third.end(), c2.begin(), c2.end());
    return true;
}

// Sine of the turn between two edges; near 0 when they are collinear.
bool capCornerUsable(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c) {
    const Qx3DPoint u = b - a;
    const Qx3DPoint v = c - b;
    const double lengths = u.length() * v.length();
    // Written as a negated comparison so that a NaN length is refused along with a zero one.
    // Coincident corners would otherwise divide by zero below.
    if (!(lengths > 0.0))
        return false;
    return std::abs(u.x * v.y - u.y * v.x) / lengths > 1e-8;
}

// Measures how slender a triangle is, so that the clipper can choose between two ears. A corner
// whose angle cannot be computed sets the result to 0, which makes a degenerate triangle lose the
// comparison.
double capSmallestAngle(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c) {
    double smallest = 10.0;
    const Qx3DPoint corners[3] = {a, b, c};
    for (int k = 0; k < 3; ++k) {
        const Qx3DPoint& o = corners[k];
        double angle = 0.0;
        if (angleBetween(corners[(k + 1) % 3] - o, corners[(k + 2) % 3] - o, angle))
            smallest = std::min(smallest, angle);
        else
            smallest = 0.0;
    }
    return smallest;
}

// Twice the signed area of the triangle (a, b, c) in the projection plane.
double capTurn(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c) {
    // Positive for a counter-clockwise turn: (0,0), (1,0), (0,1) gives 1 * 1 - 0 * 0 = 1, and
    // swapping the last two gives -1.
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Clips ears off the single loop, trying the edges in the order they were
// made. On a loop that does not cross itself a true ear comes first: a convex
// corner whose triangle holds no other corner of the loop. Where none exists
// (and on crossing loops) collinearity is the only test, and such an ear may
// lie outside the polygon.
bool triangulateCapByEars(const std::vector<Qx3DPoint>& points, const std::vector<QxCapEdge>& loop,
                          bool simpleLoop, std::vector<std::int32_t>& first,
                          std::vector<std::int32_t>& second, std::vector<std::int32_t>& third) {
    // Ordered by id, so iteration meets the edges in the order they were made, and an edge added
    // by a cut is tried after the older ones. A hash map here would make the triangles depend on
    // bucket order.
    std::map<std::int64_t, QxCapEdge> live;
    // For each corner, the id of the live edge that leaves it and of the one that arrives. A
    // corner has one entry in each map, so a second edge leaving the same corner replaces the
    // first.
    std::unordered_map<std::int32_t, std::int64_t> outgoing, incoming;
    std::int64_t nextId = 0;
    auto add = [&](std::int32_t a, std::int32_t b) {
        const std::int64_t id = nextId++;
        live[id] = {a, b};
        outgoing[a] = id;
        incoming[b] = id;
    };
    auto remove = [&](std::int64_t id) {
        // A copy, since the erase on the next line destroys the stored edge. The id is taken by
        // value for the same reason: callers pass the map's own key.
        const QxCapEdge e = live.at(id);
        live.erase(id);
        // The entry is dropped only while it still names this edge; add may already have pointed
        // it at another one.
        if (auto it = outgoing.find(e.start); it != outgoing.end() && it->second == id)
            outgoing.erase(it);
        if (auto it = incoming.find(e.end); it != incoming.end() && it->second == id)
            incoming.erase(it);
    };
    for (const QxCapEdge& e : loop)
        add(e.start, e.end);
    auto at = [&](std::int32_t k) -> const Qx3DPoint& { return points[static_cast<std::size_t>(k)]; };
    // The loop's winding: a convex corner turns the same way.
    double winding = 0.0;
    if (simpleLoop)
        for (const QxCapEdge& e : loop)
            winding += at(e.start).x * at(e.end).y - at(e.end).x * at(e.start).y;
    const double orientation = winding > 0.0 ? 1.0 : winding < 0.0 ? -1.0 : 0.0;
    // Multiplying each turn by orientation lets clockwise and counter-clockwise loops share the
    // same tests. Each remaining corner is the start of a live edge, so walking the starts visits
    // the corners not yet cut off.
    auto trueEar = [&](std::int32_t s, std::int32_t t, std::int32_t n) {
        if (!(capTurn(at(s), at(t), at(n)) * orientation > 0.0))
            return false; // reflex, straight or no winding
        for (const auto& [otherId, other] : live) {
            const std::int32_t k = other.start;
            if (k == s || k == t || k == n)
                continue;
            // The comparisons include zero, so a corner on the triangle's border blocks the ear
            // too, as does one at the same place as s, t or n under another index.
            if (capTurn(at(s), at(t), at(k)) * orientation >= 0.0 &&
                capTurn(at(t), at(n), at(k)) * orientation >= 0.0 &&
                capTurn(at(n), at(s), at(k)) * orientation >= 0.0)
                return false; // another corner inside or on the triangle
        }
        return true;
    };
    // Cuts the corner t off: edges s-t and t-n go and s-n takes their place, one edge fewer per
    // triangle. The corners come by value because the caller's references point into live and die
    // with the first remove.
    auto clipAtEnd = [&](std::int64_t id, std::int64_t nextEdgeId, std::int32_t s, std::int32_t t,
                         std::int32_t n) {
        first.push_back(s);
        second.push_back(t);
        third.push_back(n);
        remove(id);
        remove(nextEdgeId);
        // If n already leads back to s, the three edges were the whole rest of the loop. Adding
        // s-n then would leave a two-edge remnant, so the closing edge is removed and live becomes
        // empty.
        const auto closing = outgoing.find(n);
        if (closing != outgoing.end() && live.at(closing->second).end == s)
            remove(closing->second); // the last triangle
        else
            add(s, n);
    };
    // A loop of five edges goes 5, 4, 3, 0 and yields three triangles.
    while (live.size() > 2) {
        bool clipped = false;
        if (orientation != 0.0) {
            for (const auto& [id, e] : live) {
                const auto after = outgoing.find(e.end);
                if (after == outgoing.end())
                    return false; // not one loop
                const std::int64_t nextEdgeId = after->second;
                const std::int32_t n = live.at(nextEdgeId).end;
                if (trueEar(e.start, e.end, n)) {
                    clipAtEnd(id, nextEdgeId, e.start, e.end, n);
                    clipped = true;
                    // The cut has changed live, so the iteration cannot go on; the next round
                    // starts again from the oldest edge.
                    break;
                }
            }
        }
        // Fallback for a round without a true ear. Around each edge s-t it looks at both
        // neighbours, p before and n after, and takes the first edge with a usable corner at
        // either end.
        for (const auto& [id, e] : live) {
            if (clipped)
                break;
            const auto before = incoming.find(e.start);
            const auto after = outgoing.find(e.end);
            if (before == incoming.end() || after == outgoing.end())
                return false; // not one loop
            const std::int64_t prevId = before->second, nextEdgeId = after->second;
            const std::int32_t p = live.at(prevId).start, s = e.start, t = e.end;
            const std::int32_t n = live.at(nextEdgeId).end;
            const bool atT = capCornerUsable(at(s), at(t), at(n));
            const bool atS = capCornerUsable(at(p), at(s), at(t));
            if (!atT && !atS)
                continue;
            bool earAtT = atT;
            // With both corners usable, the triangle whose smallest angle is larger is cut, which
            // avoids slivers: 20 degrees at s against 35 at t takes the ear at t. A tie goes to s.
            if (atT && atS)
                earAtT = capSmallestAngle(at(p), at(s), at(t)) < capSmallestAngle(at(s), at(t), at(n));
            // The ear at t is (s, t, n) and uses this edge and the next; the ear at s is (p, s, t)
            // and uses the previous edge and this one.
            const std::int32_t a = earAtT ? s : p, b = earAtT ? t : s, c = earAtT ? n : t;
            const std::int64_t firstEdge = earAtT ? id : prevId;
            const std::int64_t secondEdge = earAtT ? nextEdgeId : id;
            first.push_back(a);
            second.push_back(b);
            third.push_back(c);
            remove(firstEdge);
            remove(secondEdge);
            const auto closing = outgoing.find(c);
            if (closing != outgoing.end() && live.at(closing->second).end == a)
                remove(closing->second); // the last triangle
            else
                add(a, c);
            clipped = true;
            break;
        }
        // A full round without a cut means that every remaining corner is collinear. Another round
        // would find the same, so the loop must end here.
        if (!clipped)
            return false;
    }
    return true;
}

} // namespace

bool triangulateVrmlPolygon(const QxPolygonOutline& outline, std::vector<std::int32_t>& first,
                            std::vector<std::int32_t>& second, std::vector<std::int32_t>& third) {
    if (!outline.isReadyForTriangulation())
        return false;
    const auto& vertices = outline.getVertexRecords();
    // Turns the outline's vertex pointers into positions in its vertex list, which are the numbers
    // the caller gets back.
    std::unordered_map<const QxPointListVertex*, std::int32_t> tags;
    std::vector<Qx3DPoint> positions;
    positions.reserve(vertices.size());
    for (const auto& v : vertices) {
        tags[v.get()] = static_cast<std::int32_t>(positions.size());
        positions.emplace_back(v->x, v->y, v->z);
    }
    std::vector<QxCapEdge> edges;
    // Sum of the cross products of successive corners: twice the area vector of the closed loop,
    // pointing to the side from which it runs counter-clockwise, wherever the origin lies.
    Qx3DPoint turn(0.0, 0.0, 0.0);
    for (const auto& s : outline.getSegmentRecords()) {
        const auto start = tags.find(s->startVertex), end = tags.find(s->endVertex);
        if (start == tags.end() || end == tags.end())
            return false;
        edges.push_back({start->second, end->second});
        turn = turn + Qx3DPoint::cross(positions[static_cast<std::size_t>(start->second)],
                                       positions[static_cast<std::size_t>(end->second)]);
    }

    Qx3DPoint centre, normal, middleAxis, mainAxis;
    double smallValue = 0.0, middleValue = 0.0, mainValue = 0.0;
    if (!fitPlaneToPoints(positions, centre, normal, middleAxis, mainAxis, smallValue, middleValue,
                          mainValue))
        return false;
    // Collinear (or coincident) corners span no plane: no triangle.
    if (!(middleValue >= 1e-12) || !(mainValue >= 1e-12))
        return false;
    // A fitted normal may point to either side. Turning mainAxis with it keeps the handedness of
    // the frame, so the projected winding does not depend on the side the fit chose. The normal is
    // not read again; the turned axis is what alters the projection.
    if (Qx3DPoint::dot(turn, normal) < 0.0) {
        normal = normal * -1.0;
        mainAxis = mainAxis * -1.0;
    }
    // Each axis scaled by 100 over its eigenvalue.
    const double mainScale = 100.0 / mainValue;
    // Eigenvalues of 50 and 20 give scales of 2 and 5. The unequal stretch changes lengths and
    // angles but neither crossings nor which points lie inside a triangle. The 1e-12 test above
    // keeps both divisors away from zero.
    const double middleScale = 100.0 / middleValue;
    std::vector<Qx3DPoint> projected;
    projected.reserve(positions.size());
    for (const Qx3DPoint& p : positions) {
        const Qx3DPoint d = p - centre;
        projected.emplace_back(Qx3DPoint::dot(d, mainAxis) * mainScale, Qx3DPoint::dot(d, middleAxis) * middleScale, 0.0);
    }

    const bool simpleLoop = !capLoopCrossesItself(projected, edges);
    // The && order matters: a crossing loop never reaches the engine, and an engine failure falls
    // through to the clipper with the outputs unchanged.
    if (projected.size() >= 6 && simpleLoop &&
        triangulateCapByEngine(projected, edges, first, second, third))
        return true;
    return triangulateCapByEars(projected, edges, simpleLoop, first, second, third);
}
