/*
 * Rebuilds the arrays that turn a face or vertex number into its record, by walking the topology's
 * linked lists; a number is therefore a position in its list.
 */
#include "figures/QxSDivSurfaceMesh.h"

QxSDivSurfaceMesh::~QxSDivSurfaceMesh() = default;

void QxSDivSurfaceMesh::rebuildArrays() {
    faces.clear();
    vertices.clear();
    // The counts only save reallocations; the walks below decide the final lengths.
    faces.reserve(static_cast<std::size_t>(faceCount));
    vertices.reserve(static_cast<std::size_t>(vertexCount));
    for (QxMeshFace* f = firstFace; f != nullptr; f = f->next) {
        faces.push_back(sdivFace(f));
    }
    for (QxMeshVertex* v = firstVertex; v != nullptr; v = v->next) {
        vertices.push_back(sdivVertex(v));
    }
    for (QxMeshEdge* e = firstEdge; e != nullptr; e = e->listNext) {
        if (e->twin == nullptr) {
            sdivEdge(e)->crease = false;
        }
    }
}
