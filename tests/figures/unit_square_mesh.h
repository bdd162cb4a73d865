#pragma once
// The unit square in the plane z = 0 as a two-triangle mesh figure (corners
// 0 1 2 and 1 3 2 of (0,0) (1,0) (0,1) (1,1)), and texture coordinates that
// lay a texture's (0,0) (1,0) (0,1) on a triangle's corners.

#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleTexCoords.h"

#include <memory>
#include <vector>

inline QxTriangleMeshFigure* makeUnitSquareFigure() {
    auto* shape = new QxTriangleMeshShape();
    std::vector<bool> accepted;
    shape->build(accepted, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {0, 1}, {1, 3}, {2, 2});
    auto* figure = new QxTriangleMeshFigure();
    figure->setShape(shape);
    return figure;
}

inline std::unique_ptr<QxTriangleTexCoords> unitSquareTexCoords(QxTexture* texture) {
    auto coords = std::make_unique<QxTriangleTexCoords>();
    coords->u[1] = 1.0f;
    coords->v[2] = 1.0f;
    coords->texture = texture;
    return coords;
}
