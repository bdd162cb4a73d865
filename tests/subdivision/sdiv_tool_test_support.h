#pragma once
// Surfaces and look-ups shared by the crease and cusp tool tests.

#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "subdivision/QxSDivCreaseTool.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "tests/figures/sdiv_test_meshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace sdivtest {

// 0 1 2 along x, 3 4 5 above them: two quads sharing the edge 1-4.
inline const std::vector<Qx3DPoint>& stripPositions() {
    static const std::vector<Qx3DPoint> p = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0},
                                             {0, 1, 0}, {1, 1, 0}, {2, 1, 0}};
    return p;
}
inline const IndexLists& stripFaces() {
    static const IndexLists f = {{0, 1, 4, 3}, {1, 2, 5, 4}};
    return f;
}

inline QxSDivSurfaceFigure* makeSurface(const std::vector<Qx3DPoint>& positions,
                                        const IndexLists& faces) {
    auto mesh = std::make_unique<QxSDivSurfaceMesh>(QxSDivSurfaceFigure::kTextureKindCount);
    EXPECT_TRUE(buildMesh(*mesh, positions, faces));
    mesh->rebuildArrays();
    auto figure = std::make_unique<QxSDivSurfaceFigure>();
    figure->level = 1;
    figure->setShape(mesh.release());
    figure->updateSubdivision();
    return figure.release();
}

inline bool creaseOf(QxSDivSurfaceFigure& f, int a, int b) {
    QxMeshEdge* e = findEdge(*f.controlMesh(), a, b);
    return e != nullptr && QxSDivMesh::sdivEdge(e)->crease;
}

// The marker of the edge between vertices a and b of the figure, or -1.
inline int markerOfEdge(const QxSDivCreaseTool& tool, const QxSDivSurfaceFigure* figure, int a,
                        int b) {
    for (const auto& m : tool.getMarkers())
        if (m->figure == figure &&
            std::minmax(m->startVertexIndex, m->endVertexIndex) == std::minmax<std::int32_t>(a, b))
            return m->getMode();
    return -1;
}

} // namespace sdivtest
