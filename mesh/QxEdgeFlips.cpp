/*
 * Improves a triangle mesh in place by turning the edge between two triangles into the other
 * diagonal of their quad. One loop serves two rules, a circumcircle test and a comparison of
 * areas. Edges wait on a stack, with `tag` at 1 while they do; each flip puts the quad's four
 * sides back on it, until the stack is empty or a limit on the pops is reached.
 */
#include "mesh/QxEdgeFlips.h"

#include "geometry/QxGeometryConstants.h"

#include <cstdint>
#include <vector>

namespace {

// The circle through X, Y, Z in their plane.
struct QxPlaneCircle {
    Qx3DPoint centre;
    double radius = 0.0;

    // Strict, so four corners on one circle ask for no flip. The distance is taken in space, so p
    // need not lie in the circle's plane.
    bool holds(const Qx3DPoint& p) const { return (p - centre).length() < radius; }
};

// The circle of (X, Y, Z) built over the side X-Y; false when X and Y coincide
// or Z lies within the geometric tolerance of their line.
bool circleOverSide(const Qx3DPoint& x, const Qx3DPoint& y, const Qx3DPoint& z,
                    QxPlaneCircle& out) {
    if (x == y) {
        return false;
    }
    const Qx3DPoint side = y - x;
    const double sideLength = side.length();
    const Qx3DPoint ux = side * (1.0 / sideLength);
    const Qx3DPoint foot = x + ux * Qx3DPoint::dot(z - x, ux);
    const Qx3DPoint up = z - foot;
    const double height = up.length();
    if (height < geometricTolerance) {
        return false;
    }
    double along = (foot - x).length();
    // A length has no sign; a foot lying before X needs a negative coordinate.
    if (Qx3DPoint::dot(foot - x, side) < 0.0) {
        along = -along;
    }
    // Circumcentre of (0, 0), (sideLength, 0), (along, height).
    const double cx = 0.5 * sideLength;
    // Makes the centre as far from (0, 0) as from (along, height). Side 4, along 1, height 3: cx =
    // 2, cy = (1 + 9 - 4) / 6 = 1, and both distances are the root of 5.
    const double cy = (along * along + height * height - sideLength * along) / (2.0 * height);
    out.centre = x + ux * cx + up * (cy / height);
    out.radius = (out.centre - z).length();
    return true;
}

bool delaunayWantsFlip(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& q,
                       const Qx3DPoint& s) {
    QxPlaneCircle c1, c2, c3, c4;
    if (!circleOverSide(a, b, q, c1) || !circleOverSide(a, b, s, c2)) {
        return false;
    }
    if (!c1.holds(s) && !c2.holds(q)) {
        return false; // already Delaunay
    }
    // The flip would make a triangle without a usable height.
    if (!circleOverSide(q, s, a, c3) || !circleOverSide(q, s, b, c4)) {
        return false;
    }
    // Possible when the four corners are not in one plane. The strict comparison keeps equal
    // diagonals from flipping back and forth.
    if (c3.holds(b) || c4.holds(a)) {
        // Neither diagonal is Delaunay: take the strictly shorter one.
        return (s - q).length() < (b - a).length();
    }
    return true;
}

double triangleArea(const Qx3DPoint& p0, const Qx3DPoint& p1, const Qx3DPoint& p2) {
    return 0.5 * Qx3DPoint::cross(p1 - p0, p2 - p0).length();
}

bool areaWantsFlip(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& q, const Qx3DPoint& s) {
    const double before = triangleArea(a, b, q) + triangleArea(b, a, s);
    // The same quad split along q-s; equal sums keep the edge.
    const double after = triangleArea(a, q, s) + triangleArea(b, s, q);
    return after < before;
}

template <typename Face, typename Edge> int edgeIndex(const Face* f, const Edge* e) {
    for (int k = 0; k < 3; ++k) {
        if (f->edges[k] == e) {
            return k;
        }
    }
    return -1;
}

template <typename Face> bool sameTriangle(const Face* x, const Face* y) {
    // Two border sides both have null as neighbour and must not count as sharing one.
    return x != nullptr && x == y;
}

template <typename A, typename Rule>
std::size_t flipEdges(QxTriangleMeshT<A>& mesh, Rule wantsFlip) {
    using Mesh = QxTriangleMeshT<A>;
    using Edge = typename Mesh::Edge;
    using Face = typename Mesh::Face;
    using Vertex = typename Mesh::Vertex;

    auto& edges = mesh.getEdges();
    std::vector<Edge*> stack;
    for (const auto& e : edges) {
        e->tag = 0;
    }
    for (const auto& e : edges) {
        if (e->faceB != nullptr) {
            e->tag = 1;
            stack.push_back(e.get());
        }
    }
    const auto c = static_cast<std::uint64_t>(stack.size());
    // Ends the loop even if a rule keeps asking for flips: 100 inner edges allow 10000 pops.
    const std::uint64_t popLimit = c * c;
    std::uint64_t pops = 0;
    std::size_t flips = 0;
    auto push = [&stack](Edge* x) {
        if (x->faceB != nullptr && x->tag == 0) {
            x->tag = 1;
            stack.push_back(x);
        }
    };

    while (!stack.empty() && pops < popLimit) {
        Edge* e = stack.back();
        stack.pop_back();
        // Cleared at the pop, so that a later flip nearby can queue the edge again.
        e->tag = 0;
        ++pops;

        Face* u = e->faceA;
        Face* w = e->faceB;
        if (u == nullptr || w == nullptr || u == w) {
            continue;
        }
        const int r = edgeIndex(u, e);
        const int r2 = edgeIndex(w, e);
        if (r < 0 || r2 < 0) {
            continue;
        }
        Vertex* a = e->vertexA;
        Vertex* b = e->vertexB;
        // Edge k starts at corner k, so the corner two on from e's start is the one opposite e.
        // For r = 2 that is corner 1.
        Vertex* q = Mesh::getFaceCorner(u, (r + 2) % 3);
        Vertex* s = Mesh::getFaceCorner(w, (r2 + 2) % 3);
        if (q == s) {
            continue; // the two triangles share all their corners
        }
        if (!wantsFlip(*a, *b, *q, *s)) {
            continue;
        }
        Edge* q1 = u->edges[(r + 1) % 3];   // b to q
        Edge* r1 = u->edges[(r + 2) % 3];   // q to a
        Edge* q2 = w->edges[(r2 + 1) % 3];  // a to s
        Edge* r2e = w->edges[(r2 + 2) % 3]; // s to b
        const Face* nq1 = Mesh::getOtherFace(q1, u);
        const Face* nr1 = Mesh::getOtherFace(r1, u);
        const Face* nq2 = Mesh::getOtherFace(q2, w);
        const Face* nr2 = Mesh::getOtherFace(r2e, w);
        if (sameTriangle(nq1, nr1) || sameTriangle(nq2, nr2) || sameTriangle(nq1, nq2) ||
            sameTriangle(nq1, nr2) || sameTriangle(nr1, nq2) || sameTriangle(nr1, nr2)) {
            continue; // the flip would fold onto a neighbour
        }

        // u becomes s, q, a and w becomes q, s, b, both with their old winding; e keeps u as faceA
        // and w as faceB.
        e->vertexA = s;
        e->vertexB = q;
        u->edges = {e, r1, q2};
        w->edges = {e, r2e, q1};
        // a is no longer a corner of w, nor b of u, so their face links must move. q and s are
        // corners of both triangles, and theirs stay valid.
        if (a->face == w) {
            a->face = u;
        }
        if (b->face == u) {
            b->face = w;
        }
        // q2 and q1 have changed triangles and need new back links; r1 and r2e stay where they
        // were.
        if (q2->faceA == w) {
            q2->faceA = u;
        } else if (q2->faceB == w) {
            q2->faceB = u;
        }
        if (q1->faceA == u) {
            q1->faceA = w;
        } else if (q1->faceB == u) {
            q1->faceB = w;
        }
        ++flips;
        // These sides now face a different corner, so an earlier verdict on them no longer holds.
        push(q1);
        push(r1);
        push(q2);
        push(r2e);
    }
    // Edges still waiting when the limit was reached have their tag set.
    for (const auto& e : edges) {
        e->tag = 0;
    }
    return flips;
}

} // namespace

template <typename Attribute> std::size_t flipEdgesToDelaunay(QxTriangleMeshT<Attribute>& mesh) {
    return flipEdges(mesh, delaunayWantsFlip);
}

template <typename Attribute>
std::size_t flipEdgesToMinimizeArea(QxTriangleMeshT<Attribute>& mesh) {
    return flipEdges(mesh, areaWantsFlip);
}

// The template bodies are visible only here, so another attribute type needs its own lines.
template std::size_t flipEdgesToDelaunay(QxTriangleMeshT<std::uint8_t>&);
template std::size_t flipEdgesToDelaunay(QxTriangleMeshT<std::int32_t>&);
template std::size_t flipEdgesToMinimizeArea(QxTriangleMeshT<std::uint8_t>&);
template std::size_t flipEdgesToMinimizeArea(QxTriangleMeshT<std::int32_t>&);
