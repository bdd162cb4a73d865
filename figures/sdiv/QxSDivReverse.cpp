// Reversal of the orientation of every face of a control mesh.

#include "figures/sdiv/QxSDivSurfaceMesh.h"

#include <algorithm>
#include <utility>
#include <vector>

void QxSDivSurfaceMesh::reverseOrientation() {
    // Per-corner texture coordinates: corner 0 stays, the others run backwards.
    for (QxMeshFace* f = firstFace; f; f = f->next) {
        QxSDivFace* face = sdivFace(f);
        const int m = face->cornerCount;
        if (!face->texCoords || m < 3)
            continue;
        for (int k = 0; k < textureKindCount; ++k) {
            QxTexCoords* t = face->texCoords[static_cast<std::size_t>(k)].get();
            if (!t || t->getLength() < m)
                continue;
            std::reverse(t->getU() + 1, t->getU() + m);
            std::reverse(t->getV() + 1, t->getV() + m);
        }
    }

    // Every edge record comes to stand for its former previous edge, reversed:
    // it keeps its origin, so faces and vertices keep valid edge fields. Its
    // new twin is the record that stands for the neighbour's reversed edge,
    // all read from the links before any of them changes.
    std::vector<std::pair<QxMeshEdge*, bool>> updates;
    updates.reserve(static_cast<std::size_t>(std::max(edgeCount, 0)));
    for (QxMeshEdge* e = firstEdge; e; e = e->listNext) {
        QxMeshEdge* p = e->prev->twin;
        updates.emplace_back(p ? p->next : nullptr, sdivEdge(e->prev)->crease);
    }
    std::size_t i = 0;
    for (QxMeshEdge* e = firstEdge; e; e = e->listNext, ++i) {
        std::swap(e->prev, e->next);
        e->twin = updates[i].first;
        sdivEdge(e)->crease = updates[i].second;
    }
}
