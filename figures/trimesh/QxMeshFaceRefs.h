#pragma once
// Face references by number and the neighbour across a face's edge, for the
// crease rule of subdivision surfaces made from meshes and the exported
// triangle-mesh functions.

#include "figures/trimesh/QxTriangleMesh.h"

// The reference of face i of the mesh (its record, the mesh, index i); an
// empty reference for i outside the face list.
template <typename Attribute>
QxMeshFaceRefT<Attribute> makeFaceRef(QxTriangleMeshT<Attribute>& mesh, int i) {
    if (i < 0 || i >= mesh.getFaceCount())
        return {};
    return {mesh.getFaces()[static_cast<std::size_t>(i)].get(), &mesh, i};
}

// The face across edge k (0, 1, 2: corner k to corner k + 1) of the
// referenced face: true and the other face's reference (in `mesh`, index -1,
// not looked up) when the edge has two faces; false and an empty reference at
// a border, for k > 2 or for an empty reference.
template <typename Attribute>
bool acrossEdge(const QxMeshFaceRefT<Attribute>& face, unsigned k,
                QxTriangleMeshT<Attribute>* mesh, QxMeshFaceRefT<Attribute>& out) {
    out = QxMeshFaceRefT<Attribute>();
    const QxTriangleMeshFaceT<Attribute>* f = face.element;
    if (f == nullptr || k > 2)
        return false;
    const QxTriangleMeshEdgeT<Attribute>* edge = f->edges[k];
    if (edge == nullptr || edge->faceA == nullptr || edge->faceB == nullptr)
        return false;
    out = QxMeshFaceRefT<Attribute>(QxTriangleMeshT<Attribute>::getOtherFace(edge, f), mesh, -1);
    return true;
}
