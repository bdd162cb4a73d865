#pragma once
// The documents the Collada benchmarks write and read: a textured square grid
// (vertex (c, r) at (c, r, 0.01·((7r + 3c) mod 11)), texture coordinates
// (x, y) / side) and a rig of 1,000 rotate joints, each with a cubic curve.

#include "bench_grid_mesh.h"
#include "document/CMy3DViewDoc.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleTexCoords.h"
#include "geometry/QxImageBuffer.h"
#include "nurbs/QxBSplineCurve.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The textured grid of about `triangles` triangles: `side` cells a side.
struct BenchColladaGrid {
    int side = 0;
    BenchGrid mesh;
};

inline BenchColladaGrid benchColladaGrid(int triangles) {
    BenchColladaGrid grid;
    grid.side = 1;
    while (2 * grid.side * grid.side < triangles)
        ++grid.side;
    grid.mesh = benchGrid(
        grid.side + 1, [](int c, int r) { return Qx3DPoint(c, r, 0.01 * ((r * 7 + c * 3) % 11)); });
    return grid;
}

// The grid as the one mesh figure of a document with one texture; the
// document autosaves into `folder`.
inline std::unique_ptr<CMy3DViewDoc> benchColladaGridDocument(const BenchColladaGrid& grid,
                                                              const std::filesystem::path& folder) {
    auto document = std::make_unique<CMy3DViewDoc>((folder / "autosave").string());
    auto* texture = new QxTexture(QxImageBuffer(4, 4), nullptr);
    texture->name = u"grid";
    document->getTextureList().push_back(texture);
    auto* figure = new QxTriangleMeshFigure();
    figure->setMaterial(document->getMaterialList().front());
    figure->setShape(grid.mesh.makeShape());
    for (std::size_t t = 0; t < grid.mesh.c0.size(); ++t) {
        auto coords = std::make_unique<QxTriangleTexCoords>();
        coords->texture = texture;
        const std::int32_t corners[3] = {grid.mesh.c0[t], grid.mesh.c1[t], grid.mesh.c2[t]};
        for (int k = 0; k < 3; ++k) {
            const Qx3DPoint& p = grid.mesh.points[static_cast<std::size_t>(corners[k])];
            coords->u[k] = static_cast<float>(p.x / grid.side);
            coords->v[k] = static_cast<float>(p.y / grid.side);
        }
        figure->setTriangleTextureCoords(std::move(coords), static_cast<int>(t), kTextureStandard);
    }
    document->getFigureList().push_back(figure);
    return document;
}

// 1,000 rotate joints at x = 0 … 999, each with a cubic curve, in chains of
// `chainLength` joints; the document autosaves into `folder`.
inline std::unique_ptr<CMy3DViewDoc> benchColladaRigDocument(const std::filesystem::path& folder,
                                                             int chainLength) {
    auto document = std::make_unique<CMy3DViewDoc>((folder / "autosave").string());
    QxGroupNode* parent = nullptr;
    for (int i = 0; i < 1000; ++i) {
        auto* joint =
            new QxGroupNode(u"j" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)), 2);
        joint->position = Qx3DPoint(i, 0, 0);
        std::vector<std::unique_ptr<QxBSplineCurve>> curves;
        curves.push_back(std::make_unique<QxBSplineCurve>(
            std::vector<double>{0, 0, 0, 0, 0.5, 1, 1, 1, 1},
            std::vector<Qx3DVector>{
                {0, 0, 1}, {0.2, 0.3, 1}, {0.5, 1, 1}, {0.8, 0.3, 1}, {1, 0, 1}},
            3, false));
        joint->setAnimationCurves(std::move(curves), {1.0f}, {0.0f});
        if (i % chainLength == 0)
            parent = nullptr;
        if (parent != nullptr) {
            parent->addChild(joint);
            joint->setParent(parent);
        }
        document->getGroupList().push_back(joint);
        parent = joint;
    }
    return document;
}
