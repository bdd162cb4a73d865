#pragma once
// The control mesh of a subdivision-surface figure: a subdivision mesh whose
// faces and vertices also have numbers, through two arrays that cache the
// order of the topology's lists. Every change of the topology must be followed
// by rebuildArrays before anything reads the arrays.

#include "figures/QxSDivMesh.h"

#include <vector>

class QxSDivSurfaceMesh : public QxSDivMesh {
public:
    // Empty mesh, empty arrays; every creator passes the 7 texture kinds.
    explicit QxSDivSurfaceMesh(int textureKindCount) : QxSDivMesh(textureKindCount) {}
    ~QxSDivSurfaceMesh() override;
    // The arrays point into this mesh's own elements: a copy would share them.
    QxSDivSurfaceMesh(const QxSDivSurfaceMesh&) = delete;
    QxSDivSurfaceMesh& operator=(const QxSDivSurfaceMesh&) = delete;

    // Refills `faces` and `vertices` from the topology's lists in list order,
    // and clears the crease flag of every half-edge without a twin (a boundary
    // edge is sharp anyway).
    void rebuildArrays();

    std::vector<QxSDivFace*> faces;      // face-list order; not owned
    std::vector<QxSDivVertex*> vertices; // vertex-list order; not owned
};
