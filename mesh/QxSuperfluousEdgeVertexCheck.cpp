/*
 * Decides whether one end of an edge can slide along it onto the other end without changing the
 * shape of the surface. The test walks from triangle to triangle round the moving vertex, starting
 * at the edge's faceA, and looks for a second edge that continues the line on the far side. It
 * then compares the walked triangles with the planes on the two sides of that line.
 * evaluateEdgeCollapse wraps the same test with a scratch list of its own.
 */
#include "mesh/QxSuperfluousEdgeVertexCheck.h"

#include "mesh/QxSuperfluousEdgeVertices.h"

#include <vector>

namespace {

using HeapVertex = QxHeapMeshVertex;
using HeapEdge = QxHeapMeshEdge;
using HeapFace = QxHeapMeshFace;

// As an angle this is about 0.81 degrees.
constexpr double flatDot = 0.9999;        // normals closer than this count as one plane
constexpr double onLineFraction = 0.0001; // of the neighbour distance

Qx3DPoint corner(const HeapFace* f, int k) {
    return *QxHeapTriangleMesh::getFaceCorner(f, k);
}

Qx3DPoint unitNormal(const HeapFace* f) {
    const Qx3DPoint c0 = corner(f, 0);
    return Qx3DPoint::cross(corner(f, 1) - c0, corner(f, 2) - c0).normalized();
}

HeapVertex* otherEnd(const HeapEdge* e, const HeapVertex* v) {
    return e->vertexA == v ? e->vertexB : e->vertexA;
}

bool hasEnd(const HeapEdge* e, const HeapVertex* v) {
    return e->vertexA == v || e->vertexB == v;
}

} // namespace

bool evaluateEdgeCollapseWith(const QxHeapMeshEdge* e, const QxHeapMeshVertex* c,
                              const QxHeapMeshVertex* p, float& length,
                              std::vector<const QxHeapMeshFace*>& walked) {
    if (e->faceA == nullptr) {
        return false;
    }
    const bool crease = e->faceB != nullptr;
    const Qx3DPoint nA = unitNormal(e->faceA);
    Qx3DPoint nSide;
    if (crease) {
        nSide = unitNormal(e->faceB);
        if (Qx3DPoint::dot(nA, nSide) > flatDot) {
            return false; // a flat inner edge
        }
    }
    walked.clear();
    const HeapEdge* partner = nullptr;
    const HeapFace* w = e->faceA;
    const HeapEdge* in = e;
    // A triangle has two sides at c: the walk enters by one (in) and leaves by the other (l). For
    // a border edge it ends at the next open edge, for a crease when it comes back to e.
    for (;;) {
        walked.push_back(w);
        const HeapEdge* l = nullptr;
        for (const HeapEdge* side : w->edges) {
            if (side != in && hasEnd(side, c)) {
                l = side;
                break;
            }
        }
        if (l == nullptr) {
            return false; // broken links around the vertex
        }
        if (l == e) {
            break; // closed round the vertex
        }
        const HeapVertex* m = otherEnd(l, c);
        const HeapFace* s = QxHeapTriangleMesh::getOtherFace(l, w);
        // A neighbour at the target's own position gives no line and would make mpLength zero.
        if (!(*m == *p)) {
            const Qx3DPoint mp = *p - *m;
            const double mpLength = mp.length();
            const Qx3DPoint dir = mp * (1.0 / mpLength);
            const Qx3DPoint foot = *m + dir * Qx3DPoint::dot(*c - *m, dir);
            // With p and m 2 apart, c must lie less than 0.0002 off the line through them.
            if ((foot - *c).length() < onLineFraction * mpLength) {
                if (Qx3DPoint::dot(*p - *c, *m - *c) > 0.0) {
                    return false; // the vertex is not between its neighbours on the line
                }
                if (crease) {
                    if (s == nullptr) {
                        return false;
                    }
                    const Qx3DPoint ns = unitNormal(s);
                    if (Qx3DPoint::dot(nA, ns) > flatDot) {
                        return false;
                    }
                    partner = l;
                    // The plane beyond the partner edge replaces the one behind e, so the final
                    // check uses the far side as found where the crease goes on.
                    nSide = ns;
                } else if (l->faceB == nullptr) {
                    partner = l;
                }
            }
        }
        if (s == nullptr) {
            if (crease) {
                return false; // a crease vertex needs a closed ring
            }
            break;
        }
        if (walked.size() > 1 && s == walked.front()) {
            return false; // went round without meeting the edge again
        }
        w = s;
        in = l;
    }
    if (partner == nullptr) {
        return false;
    }
    for (const HeapFace* f : walked) {
        const Qx3DPoint n = unitNormal(f);
        const bool flat =
            Qx3DPoint::dot(n, nA) >= flatDot || (crease && Qx3DPoint::dot(n, nSide) >= flatDot);
        if (!flat) {
            return false;
        }
    }
    // length is written on success alone; after a refusal it still holds what the caller put
    // there.
    length = static_cast<float>((*p - *c).length());
    return true;
}

bool evaluateEdgeCollapse(const QxHeapMeshEdge* edge, int moves, float& length) {
    std::vector<const HeapFace*> walked;
    const HeapVertex* c = moves == 0 ? edge->vertexA : edge->vertexB;
    const HeapVertex* p = moves == 0 ? edge->vertexB : edge->vertexA;
    return evaluateEdgeCollapseWith(edge, c, p, length, walked);
}
