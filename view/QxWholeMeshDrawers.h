#pragma once
// Figure drawers the engine treats as one piece: a triangle-mesh figure's
// drawer lists one part per triangle, but draws the whole mesh from its
// cached arrays in one call, and the selection pass tests the mesh through
// its picking hierarchy instead of feeding every triangle to GL.

#include "figures/trimesh/QxTriangleMeshDrawer.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"

// The mesh figure the drawer draws, when it draws one as a whole; null for
// every other drawer, a box outline and a figure without a mesh.
inline QxTriangleMeshFigure* meshDrawnWhole(QxDrawer* drawer) {
    auto* meshDrawer = dynamic_cast<QxTriangleMeshDrawer*>(drawer);
    if (meshDrawer == nullptr) {
        return nullptr;
    }
    QxTriangleMeshFigure& figure = meshDrawer->getMeshFigure();
    return figure.getMesh() != nullptr && figure.drawType != 2 ? &figure : nullptr;
}
