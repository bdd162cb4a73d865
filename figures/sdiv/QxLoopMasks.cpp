/*
 * Turns the angles of a triangle mesh into crease and cusp flags, and those flags into weight
 * lists that give each vertex's limit position. The mask function reads the flags the marking
 * function writes, so marking comes first when angles are to decide the sharp features. Both keep
 * temporary data in the scratch slots, of faces in one and of vertices in the other, and empty
 * those slots before returning, so scratch data of other code does not survive a call.
 */
#include "figures/sdiv/QxLoopMasks.h"

#include <cmath>

namespace {

class FaceNormal : public QxMeshScratch {
public:
    Qx3DPoint normal;
};

class VertexNumber : public QxMeshScratch {
public:
    explicit VertexNumber(std::int32_t n) : number(n) {}
    std::int32_t number;
};

// The cast is unchecked: it holds while the face's scratch carries the FaceNormal that
// markLoopCreases() stores.
const Qx3DPoint& normalOf(const QxMeshFace* f) {
    return static_cast<const FaceNormal&>(*f->scratch).normal;
}

std::int32_t numberOf(const QxMeshVertex* v) {
    return static_cast<const VertexNumber&>(*v->scratch).number;
}

Qx3DPoint edgeDirection(const QxMeshEdge* e) {
    return (QxPolygonMesh::positionOf(e->next->origin) - QxPolygonMesh::positionOf(e->origin))
        .normalized();
}

} // namespace

void markLoopCreases(QxSDivMesh& mesh, double angle) {
    std::vector<QxMeshVertex*> q;
    for (QxMeshFace* f = mesh.firstFace; f; f = f->next) {
        q.clear();
        collectFaceVertices(q, f);
        const std::size_t k = q.size();
        auto n = std::make_unique<FaceNormal>();
        for (std::size_t i = 0; i < k; ++i) {
            const Qx3DPoint& p0 = QxPolygonMesh::positionOf(q[i]);
            const Qx3DPoint& p1 = QxPolygonMesh::positionOf(q[(i + 1) % k]);
            const Qx3DPoint& p2 = QxPolygonMesh::positionOf(q[(i + 2) % k]);
            n->normal += Qx3DPoint::cross(p1 - p0, p2 - p1);
        }
        n->normal.normalize();
        f->scratch = std::move(n);
    }
    // Cosine falls as the angle grows from 0 to pi, so "at least angle" becomes "dot <= c". With
    // pi/3, c is 0.5, and normals 90 degrees apart (dot 0) make a crease.
    const double c = std::cos(angle);
    for (QxMeshEdge* e = mesh.firstEdge; e; e = e->listNext) {
        if (e->twin) {
            QxSDivMesh::sdivEdge(e)->crease =
                Qx3DPoint::dot(normalOf(e->face), normalOf(e->twin->face)) <= c;
            continue;
        }
        QxSDivMesh::sdivEdge(e)->crease = true;
        // Turn backwards around the start vertex to the border edge arriving there.
        QxMeshEdge* arriving = e->prev;
        // The guard ends the walk on a ring that circles without meeting a border; the twin test
        // below then tells that case from a normal stop.
        for (std::int32_t guard = 0; arriving->twin && guard <= mesh.edgeCount; ++guard) {
            arriving = arriving->twin->prev;
        }
        if (arriving->twin) {
            continue; // a damaged ring never reaches a border: leave the flag
        }
        QxMeshVertex* v = e->origin;
        QxSDivMesh::sdivVertex(v)->cusp =
            Qx3DPoint::dot(edgeDirection(arriving), edgeDirection(e)) <= c;
    }
    for (QxMeshFace* f = mesh.firstFace; f; f = f->next) {
        f->scratch.reset();
    }
}

void computeLoopLimitMasks(QxSDivMesh& mesh, std::vector<std::vector<QxLoopMaskEntry>>& masks) {
    std::int32_t number = 0;
    for (QxMeshVertex* v = mesh.firstVertex; v; v = v->next) {
        v->scratch = std::make_unique<VertexNumber>(number++);
    }
    std::vector<QxMeshEdge*> ring;
    std::vector<std::int32_t> sharp;
    std::vector<std::int32_t> neighbours;
    for (QxMeshVertex* v = mesh.firstVertex; v; v = v->next) {
        collectVertexRing(ring, v);
        sharp.clear();
        neighbours.clear();
        for (QxMeshEdge* e : ring) {
            const bool leaves = e->origin == v;
            if (e->twin) {
                // An inner crease is counted on its leaving half-edge alone; counting the arriving
                // twin as well would list the same neighbour twice and make one crease look like
                // two.
                if (leaves && QxSDivMesh::sdivEdge(e)->crease) {
                    sharp.push_back(numberOf(e->next->origin));
                }
            } else {
                sharp.push_back(numberOf(leaves ? e->next->origin : e->origin));
            }
            if (!leaves) {
                neighbours.push_back(numberOf(e->origin));
            }
        }
        const std::int32_t self = numberOf(v);
        std::vector<QxLoopMaskEntry> mask;
        const std::size_t n = neighbours.size();
        // A vertex no face uses has no neighbourhood to average: it stays put.
        if (sharp.size() >= 3 || QxSDivMesh::sdivVertex(v)->cusp || n == 0) {
            mask.push_back({self, 1.0});
        } else if (sharp.size() == 2) {
            mask = {{sharp[0], 1.0 / 6.0}, {self, 2.0 / 3.0}, {sharp[1], 1.0 / 6.0}};
        } else {
            // 2 pi is written with one digit less than the refinement's
            // vertex rule uses; the masks are those of this constant.
            const double dn = static_cast<double>(n);
            // A single sharp neighbour also ends up here and gets the smooth mask. For n = 6: w =
            // 0.5, d = 0.625 - 16 / 64 = 0.375, e = 18 / 3 = 6 and c = 12, so each neighbour
            // weighs 1/12 and the vertex itself 1/2.
            const double w = std::cos(6.28318530717958 / dn);
            const double d = 0.625 - (2.0 * w + 3.0) * (2.0 * w + 3.0) * 0.015625;
            const double e = 3.0 * dn / (8.0 * d);
            const double c = dn + e;
            for (std::int32_t q : neighbours) {
                mask.push_back({q, 1.0 / c});
            }
            mask.push_back({self, e / c});
        }
        masks.push_back(std::move(mask));
    }
    for (QxMeshVertex* v = mesh.firstVertex; v; v = v->next) {
        v->scratch.reset();
    }
}
