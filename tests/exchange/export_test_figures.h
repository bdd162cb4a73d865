#pragma once
// Helpers of the exporters' tests: a closed cube and a unit square of two
// triangles added to a document, and a texture mapped once over every
// triangle of a mesh.

#include "document/CMy3DViewDoc.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleTexCoords.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

// A closed cube of edge 2 around `centre`: 12 triangles on 8 vertices, in
// `material`, added to the document's figures.
inline QxTriangleMeshFigure* addClosedTestCube(CMy3DViewDoc& document, const Qx3DPoint& centre,
                                               QxMaterial* material) {
    std::vector<Qx3DPoint> corners;
    for (int i = 0; i < 8; ++i)
        corners.emplace_back(centre.x + ((i & 1) ? 1 : -1), centre.y + ((i & 2) ? 1 : -1),
                             centre.z + ((i & 4) ? 1 : -1));
    const std::vector<std::int32_t> c0 = {0, 0, 4, 4, 0, 0, 2, 2, 0, 0, 1, 1};
    const std::vector<std::int32_t> c1 = {2, 3, 5, 7, 1, 5, 6, 7, 4, 6, 3, 7};
    const std::vector<std::int32_t> c2 = {3, 1, 7, 6, 5, 4, 7, 3, 6, 2, 7, 5};
    auto shape = std::make_unique<QxTriangleMeshShape>();
    std::vector<bool> accepted;
    EXPECT_TRUE(shape->build(accepted, corners, c0, c1, c2));
    auto* figure = new QxTriangleMeshFigure();
    figure->setMaterial(material);
    figure->setShape(shape.release());
    document.getFigureList().push_back(figure);
    return figure;
}

// The square (0, 0)-(1, 1) at height z as two triangles, in the document's
// first material, added to the document's figures.
inline QxTriangleMeshFigure* addUnitSquare(CMy3DViewDoc& document, double z) {
    auto shape = std::make_unique<QxTriangleMeshShape>();
    const Qx3DPoint a(0, 0, z), b(1, 0, z), c(1, 1, z), d(0, 1, z);
    EXPECT_TRUE(shape->addTriangle(Qx3DTriangle(a, b, c), 5e-05));
    EXPECT_TRUE(shape->addTriangle(Qx3DTriangle(a, c, d), 5e-05));
    shape->buildTopology();
    auto* figure = new QxTriangleMeshFigure();
    figure->setMaterial(document.getMaterialList().front());
    figure->setShape(shape.release());
    document.getFigureList().push_back(figure);
    return figure;
}

// Maps `texture` on every triangle of `figure`: (0, 0), (1, 0), (0, 1) at
// its corners.
inline void mapTextureOnEveryTriangle(QxTriangleMeshFigure& figure, QxTexture* texture) {
    for (int t = 0; t < figure.getTriangleCount(); ++t) {
        auto c = std::make_unique<QxTriangleTexCoords>();
        c->u[1] = 1.0f;
        c->v[2] = 1.0f;
        c->texture = texture;
        figure.setTriangleTextureCoords(std::move(c), t, kTextureStandard);
    }
}
