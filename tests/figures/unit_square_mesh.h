#pragma once
// The unit square in the plane z = 0 as a two-triangle mesh figure (corners
// 0 1 2 and 1 3 2 of (0,0) (1,0) (0,1) (1,1)), texture coordinates that lay a
// texture's (0,0) (1,0) (0,1) on a triangle's corners, and a square facing x
// with the whole texture mapped onto it.

#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleTexCoords.h"

#include <memory>
#include <utility>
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

// The square [x0, x0 + 1] x [0, 1] of (y, z) at height x = z as two triangles
// (0,1,2) and (0,2,3), mapped with u = y - x0, v = z: the default camera,
// looking along -x, shows it upright.
inline QxTriangleMeshFigure* makeTexturedSquare(QxTexture* texture, double x0 = 0.0,
                                                double z = 0.0) {
    auto* shape = new QxTriangleMeshShape();
    std::vector<bool> accepted;
    shape->build(accepted, {{z, x0, 0}, {z, x0 + 1, 0}, {z, x0 + 1, 1}, {z, x0, 1}}, {0, 0}, {1, 2},
                 {2, 3});
    auto* figure = new QxTriangleMeshFigure();
    figure->setShape(shape);
    const float us[2][3] = {{0, 1, 1}, {0, 1, 0}};
    const float vs[2][3] = {{0, 0, 1}, {0, 1, 1}};
    for (int t = 0; t < 2; ++t) {
        auto coords = std::make_unique<QxTriangleTexCoords>();
        for (int k = 0; k < 3; ++k) {
            coords->u[k] = us[t][k];
            coords->v[k] = vs[t][k];
        }
        coords->texture = texture;
        figure->setTriangleTextureCoords(std::move(coords), t, 0);
    }
    return figure;
}
