/*
 * Decides per edge whether it is cut, turns each triangle's cut edges into a three-bit mask, and
 * looks up the matching pattern of one to four pieces. Pieces are first gathered as point numbers,
 * with weights and counts beside them, while the old mesh is still intact and its tags hold
 * element positions. The mesh is then emptied and refilled piece by piece, and the weights and
 * counts are trimmed to the pieces it accepted. Everything needed from the old vertices and edges
 * must therefore be copied before the mesh is cleared.
 */
#include "mesh/QxMeshTriangleSubdivision.h"

#include "figures/trimesh/QxMeshNormals.h"
#include "geometry/QxGeometricQueries.h"

#include <array>
#include <cmath>
#include <memory>

namespace {

using Mesh = QxTriangleMesh;

// The six points of a triangle's pattern: corners, then edge midpoints.
enum PatternPoint : std::uint8_t { C0, C1, C2, M0, M1, M2 };
using Piece = std::array<std::uint8_t, 3>;

// Both tables are indexed by PatternPoint. M1 lies between corners 1 and 2, so it has 0 here and
// 0.5 in the next table, which leaves 0.5 for corner 2. A curved midpoint uses the same halves.
constexpr float weightOfCorner0[6] = {1.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.5f};
constexpr float weightOfCorner1[6] = {0.0f, 1.0f, 0.0f, 0.5f, 0.5f, 0.0f};

// Corners whose dot product of the two sides is below this are right or obtuse.
constexpr double obtuseLimit = 5e-05;
// Pieces that share a corner read it from the same entry of points, so the coordinates match
// exactly and a tiny tolerance is enough to join them.
constexpr double pieceMergeTolerance = 1e-12;

// Room for four pieces, the most a mask yields; add does not check the bound, so a new pattern
// must stay within it.
struct Pattern {
    std::array<Piece, 4> pieces{};
    int count = 0;
    void add(std::uint8_t a, std::uint8_t b, std::uint8_t c) { pieces[count++] = {a, b, c}; }
};

double distance(const Qx3DPoint& a, const Qx3DPoint& b) {
    return (a - b).length();
}

// The pieces of one triangle for its cut edges (bit k: edge k), from its six
// points p (corners then midpoints). A quadrilateral is cut along its shorter
// diagonal, the second one on a tie.
Pattern choosePieces(unsigned mask, const std::array<Qx3DPoint, 6>& p) {
    // Every piece lists its corners in the turning sense of C0, C1, C2, so the pieces face the
    // same way as their source. Only midpoints of edges set in the mask may be used, because the
    // others in p are not filled in.
    Pattern out;
    switch (mask) {
    case 0:
        out.add(C0, C1, C2);
        break;
    case 1:
        out.add(C0, M0, C2);
        out.add(M0, C1, C2);
        break;
    case 2:
        out.add(C0, C1, M1);
        out.add(M1, C2, C0);
        break;
    case 4:
        out.add(C1, M2, C0);
        out.add(M2, C1, C2);
        break;
    case 3:
        out.add(C1, M1, M0);
        // Cutting off corner 1 leaves the quadrilateral C0, M0, M1, C2, whose diagonals are M0-C2
        // and C0-M1. Masks 5 and 6 do the same after cutting off corners 0 and 2.
        if (distance(p[M0], p[C2]) < distance(p[C0], p[M1])) {
            out.add(M0, C2, C0);
            out.add(M1, C2, M0);
        } else {
            out.add(M0, M1, C0);
            out.add(C2, C0, M1);
        }
        break;
    case 5:
        out.add(C0, M0, M2);
        if (distance(p[C1], p[M2]) < distance(p[C2], p[M0])) {
            out.add(M2, C1, C2);
            out.add(M0, C1, M2);
        } else {
            out.add(M2, M0, C2);
            out.add(M0, C1, C2);
        }
        break;
    case 6:
        out.add(C2, M2, M1);
        if (distance(p[C0], p[M1]) < distance(p[C1], p[M2])) {
            out.add(M1, C0, C1);
            out.add(M2, C0, M1);
        } else {
            out.add(M1, M2, C1);
            out.add(M2, C0, C1);
        }
        break;
    default: {
        // All three edges are cut. A right or obtuse corner is joined to the midpoint of the
        // opposite edge, which replaces the middle triangle by two. For corners (0,0), (4,0),
        // (0,4) the products are d0 = 0, d1 = 16 and d2 = 16, so C0 is joined to M1. With three
        // acute corners the middle triangle M0, M1, M2 stays.
        const double d0 = Qx3DPoint::dot(p[C1] - p[C0], p[C2] - p[C0]);
        const double d1 = Qx3DPoint::dot(p[C0] - p[C1], p[C2] - p[C1]);
        const double d2 = Qx3DPoint::dot(p[C0] - p[C2], p[C1] - p[C2]);
        if (d2 < obtuseLimit) {
            out.add(C0, M0, M2);
            out.add(M0, C1, M1);
            out.add(M0, M1, C2);
            out.add(M0, C2, M2);
        } else if (d0 < obtuseLimit) {
            out.add(C0, M1, M2);
            out.add(C0, M0, M1);
            out.add(M0, C1, M1);
            out.add(M1, C2, M2);
        } else if (d1 < obtuseLimit) {
            out.add(C0, M0, M2);
            out.add(M0, C1, M2);
            out.add(C1, M1, M2);
            out.add(M1, C2, M2);
        } else {
            out.add(C0, M0, M2);
            out.add(M0, C1, M1);
            out.add(M1, C2, M2);
            out.add(M0, M1, M2);
        }
        break;
    }
    }
    return out;
}

double angleOrZero(const Qx3DPoint& a, const Qx3DPoint& b) {
    double angle = 0.0;
    return angleBetween(a, b, angle) ? angle : 0.0;
}

// The point at t = 0.5 of the cubic from `from` to `to` whose end tangents lie
// in the tangent planes of the two corner normals. A tangent that vanishes
// (normal along the edge) counts with the angle 0.
Qx3DPoint curvedMidpoint(const Qx3DPoint& from, const Qx3DPoint& to, const Qx3DPoint& normalFrom,
                         const Qx3DPoint& normalTo) {
    const Qx3DPoint e = to - from;
    // The double cross product is the part of the edge perpendicular to the normal, scaled by the
    // normal's squared length. The second tangent starts from -e, so it points from `to` back
    // towards the curve.
    Qx3DPoint t0 = Qx3DPoint::cross(Qx3DPoint::cross(normalFrom, e), normalFrom).normalized();
    Qx3DPoint t1 = Qx3DPoint::cross(Qx3DPoint::cross(normalTo, -e), normalTo).normalized();
    const double a0 = angleOrZero(e, t0);
    const double a1 = angleOrZero(-e, t1);
    const double sinDiff = std::sin(a0) - std::sin(a1);
    // In the flat case both angles are 0, the sum is 3 and each tangent gets 0.7 / 3 of the edge
    // length; the two cancel below and the plain midpoint results. With both tangents raised 60
    // degrees to the same side the sum is 2, the tangents are 0.35 edge lengths long and the point
    // rises by about 0.23 edge lengths.
    const double denominator =
        std::cos(a0) + std::cos(a1) + std::sqrt(std::fmax(0.0, 1.0 - sinDiff * sinDiff));
    const double s = denominator > 1e-12 ? 0.7 * e.length() / denominator : 0.0;
    t0 *= s;
    t1 *= s;
    // Cubic Bezier weights at t = 0.5, with from + t0 and to + t1 as the inner control points.
    return 0.125 * from + 0.375 * (from + t0) + 0.375 * (to + t1) + 0.125 * to;
}

Qx3DPoint cornerNormal(const float* normals, std::size_t face, int corner) {
    // Nine floats per triangle, three per corner: corner 1 of triangle 2 starts at 18 + 3 = 21.
    const float* n = normals + face * 9 + static_cast<std::size_t>(corner) * 3;
    return {n[0], n[1], n[2]};
}

} // namespace

bool subdivideMeshTriangles(QxTriangleMesh& mesh, std::vector<float>& cornerWeightsA,
                            std::vector<float>& cornerWeightsB,
                            std::vector<std::int32_t>& pieceCounts,
                            const std::vector<bool>& selection, bool approximateSurface,
                            bool alsoNeighbours, double smoothingAngle) {
    const std::size_t faceCount = mesh.getFaces().size();
    if (selection.size() != faceCount) {
        return false;
    }
    cornerWeightsA.clear();
    cornerWeightsB.clear();
    pieceCounts.clear();

    std::unique_ptr<float[]> normals;
    if (approximateSurface) {
        std::uint32_t normalCount = 0;
        computeMeshNormals(mesh, normals, normalCount, smoothingAngle);
        // Without exactly nine floats per triangle the corner lookup would not fit, so the
        // midpoints fall back to plain ones. The choice of edges to cut still follows
        // approximateSurface.
        if (normalCount != faceCount * 9) {
            normals.reset();
        }
    }

    // Element positions in the tags for the duration of the call.
    const auto& faces = mesh.getFaces();
    const auto& edges = mesh.getEdges();
    const auto& vertices = mesh.getVertices();
    for (std::size_t i = 0; i < faceCount; ++i) {
        faces[i]->tag = static_cast<std::intptr_t>(i);
    }
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        vertices[i]->tag = static_cast<std::intptr_t>(i);
    }
    for (std::size_t i = 0; i < edges.size(); ++i) {
        edges[i]->tag = static_cast<std::intptr_t>(i);
    }
    auto isSelected = [&](const QxTriangleMeshFace* f) {
        return f != nullptr && selection[static_cast<std::size_t>(f->tag)];
    };

    // Both triangles of an inner edge take the same decision, so no vertex hangs.
    const bool cutAround = approximateSurface || alsoNeighbours;
    std::vector<std::uint8_t> edgeCut(edges.size(), 0);
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const QxTriangleMeshEdge* e = edges[i].get();
        const bool a = isSelected(e->faceA);
        const bool b = isSelected(e->faceB);
        // A border edge is cut only in the first mode. In the second, a selected triangle with no
        // selected neighbour has no cut edge and stays whole.
        edgeCut[i] = cutAround ? (a || b) : (a && b && e->faceB != nullptr);
    }

    // Points of the pieces: the vertices, then one midpoint per cut edge.
    const std::size_t vertexCount = vertices.size();
    std::vector<Qx3DPoint> midpoints(edges.size());
    std::vector<std::uint8_t> midpointDone(edges.size(), 0);
    // Point numbers: a vertex keeps its position, and the midpoint of edge i is vertexCount + i.
    // With 8 vertices, the midpoint of edge 5 is 13.
    std::vector<std::int64_t> pieceCorners;
    pieceCorners.reserve(faceCount * 3);
    pieceCounts.reserve(faceCount);

    for (std::size_t i = 0; i < faceCount; ++i) {
        const QxTriangleMeshFace* f = faces[i].get();
        std::array<Qx3DPoint, 6> p;
        std::array<std::int64_t, 6> id{};
        unsigned mask = 0;
        for (int k = 0; k < 3; ++k) {
            const QxTriangleMeshVertex* v = Mesh::getFaceCorner(f, k);
            p[static_cast<std::size_t>(k)] = *v;
            id[static_cast<std::size_t>(k)] = v->tag;
        }
        for (int k = 0; k < 3; ++k) {
            const QxTriangleMeshEdge* e = f->edges[static_cast<std::size_t>(k)];
            const std::size_t ei = static_cast<std::size_t>(e->tag);
            if (edgeCut[ei] == 0) {
                continue;
            }
            mask |= 1u << k;
            // The first triangle to reach an edge fixes its midpoint for both. The neighbour may
            // have other corner normals there, and a second computation could give another point
            // and open a crack.
            if (midpointDone[ei] == 0) {
                const Qx3DPoint& from = p[static_cast<std::size_t>(k)];
                const Qx3DPoint& to = p[static_cast<std::size_t>((k + 1) % 3)];
                if (normals) {
                    midpoints[ei] = curvedMidpoint(from, to, cornerNormal(normals.get(), i, k),
                                                   cornerNormal(normals.get(), i, (k + 1) % 3));
                } else {
                    midpoints[ei] = 0.5 * (*e->vertexA + *e->vertexB);
                }
                midpointDone[ei] = 1;
            }
            p[static_cast<std::size_t>(3 + k)] = midpoints[ei];
            id[static_cast<std::size_t>(3 + k)] = static_cast<std::int64_t>(vertexCount + ei);
        }
        const Pattern pattern = choosePieces(mask, p);
        pieceCounts.push_back(pattern.count);
        for (int n = 0; n < pattern.count; ++n) {
            for (std::uint8_t corner : pattern.pieces[static_cast<std::size_t>(n)]) {
                pieceCorners.push_back(id[corner]);
                cornerWeightsA.push_back(weightOfCorner0[corner]);
                cornerWeightsB.push_back(weightOfCorner1[corner]);
            }
        }
    }

    // The new mesh's points outlive the old records.
    std::vector<Qx3DPoint> points(vertexCount + edges.size());
    // Copied by value because clearing the mesh below ends the life of the vertices. Entries for
    // uncut edges stay unused, but they keep the numbering simple.
    for (std::size_t i = 0; i < vertexCount; ++i) {
        points[i] = *vertices[i];
    }
    for (std::size_t i = 0; i < edges.size(); ++i) {
        points[vertexCount + i] = midpoints[i];
    }

    mesh.clear(); // the records and their tags go with it
    std::size_t source = 0;
    std::int32_t left = faceCount > 0 ? pieceCounts[0] : 0;
    std::size_t kept = 0;
    const std::size_t pieceTotal = pieceCorners.size() / 3;
    for (std::size_t n = 0; n < pieceTotal; ++n) {
        // Moves on to the source triangle this piece came from. `left` is a copy of its count, so
        // lowering pieceCounts[source] for a refused piece does not disturb the walk.
        while (left == 0) {
            left = pieceCounts[++source];
        }
        --left;
        const Qx3DTriangle t(points[static_cast<std::size_t>(pieceCorners[3 * n])],
                             points[static_cast<std::size_t>(pieceCorners[3 * n + 1])],
                             points[static_cast<std::size_t>(pieceCorners[3 * n + 2])]);
        if (!mesh.addTriangle(t, pieceMergeTolerance)) {
            // Keep counts and weights in step with the triangles actually added.
            --pieceCounts[source];
            continue;
        }
        // Closes the gaps in place. Since kept is at most n, no unread weight is overwritten: if
        // piece 2 is refused, piece 3 moves from entries 9 to 11 down to 6 to 8.
        for (std::size_t c = 0; c < 3; ++c) {
            cornerWeightsA[3 * kept + c] = cornerWeightsA[3 * n + c];
            cornerWeightsB[3 * kept + c] = cornerWeightsB[3 * n + c];
        }
        ++kept;
    }
    cornerWeightsA.resize(3 * kept);
    cornerWeightsB.resize(3 * kept);
    // Comes after the last piece, so that the topology covers all the triangles added.
    mesh.buildTopology();
    return true;
}
