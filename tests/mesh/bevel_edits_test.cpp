/*
 * Exercises the figure-level mesh edits, where changing the triangles must also keep the data that
 * hangs on them in step: texture entries, part materials, selection bits and the smooth shading
 * flag. A bevel takes triangles out of the figure and hands them back as new figures, while an
 * edge extension adds triangles to the figure itself. The undo record for a bevel is taken before
 * the edit, whereas the edge extension returns its own. Each successful edit that has a record is
 * then undone and redone on the same figure, so the steps in those tests build on one another.
 */
#include "mesh/QxTriangleMeshBevelEdits.h"

#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshRebuild.h"
#include "figures/trimesh/QxTriangleMeshUndoRecords.h"
#include "figures/trimesh/QxTriangleTexCoords.h"
#include "tests/figures/triangle_mesh_fixtures.h"
#include "tests/mesh/mesh_test_shapes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Figures = std::vector<std::unique_ptr<QxTriangleMeshFigure>>;

// No object lives at this address. The tests use it only as an identity to set and compare, so
// nothing may read through it.
QxMaterial* const kRed = reinterpret_cast<QxMaterial*>(0x10);

using mesh_test::makeGridShape;

// Only u[0] is given a value, because it is the one coordinate the tests read back to recognise an
// entry.
std::unique_ptr<QxTriangleTexCoords> entry(float u) {
    auto e = std::make_unique<QxTriangleTexCoords>();
    e->u[0] = u;
    return e;
}

// A 3 x 3 grid figure with a texture entry and a material on triangle 0.
std::unique_ptr<QxTriangleMeshFigure> makeTexturedGridFigure() {
    // The shape comes first because the texture entry and the material refer to triangle 0 of it.
    // A grid of 3 has 3 x 3 x 2 = 18 triangles, the count the tests below start from.
    auto figure = std::make_unique<QxTriangleMeshFigure>();
    figure->setShape(makeGridShape(3));
    figure->setTriangleTextureCoords(entry(0.5f), 0, kTextureStandard);
    figure->setPartialMaterial(0, kRed);
    return figure;
}

TEST(MeshBevelEdits, BevelMakesTopAndWallFiguresAndUndoes) {
    auto figure = makeTexturedGridFigure();
    figure->selectTriangle(8, true);
    // The record has to be made while the figure still holds its 18 triangles, selection and
    // texture, since that is the state undo must bring back.
    std::unique_ptr<QxTriangleMeshEditUndoRecord> record = makeCornerCutRecord(*figure);
    Figures made;
    // Triangle 8 lies inside the grid, so it has three bevel edges. With one division each edge
    // gets two wall triangles, which makes 3 x 2 = 6, and the source keeps 18 - 1 = 17.
    ASSERT_TRUE(bevelMeshTriangles(*figure, made, 0.0, 1.0, 0, 1));
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->getTriangleCount(), 1); // top first
    EXPECT_EQ(made[1]->getTriangleCount(), 6); // then the wall
    EXPECT_EQ(figure->getTriangleCount(), 17);
    // Selection, texture entries and materials go by triangle index, and removing triangle 8
    // shifts the later ones. After a bevel they are expected to be gone, not renumbered.
    EXPECT_TRUE(figure->partSelection.empty());
    EXPECT_FALSE(figure->hasTextureCoords());
    EXPECT_EQ(figure->getPartialMaterials(), nullptr);
    EXPECT_FALSE(figure->smoothShading);

    ASSERT_TRUE(record->undo());
    EXPECT_EQ(figure->getTriangleCount(), 18);
    EXPECT_TRUE(figure->isPartSelected(8));
    ASSERT_NE(figure->getTriangleTextureCoords(kTextureStandard, 0), nullptr);
    EXPECT_FLOAT_EQ(figure->getTriangleTextureCoords(kTextureStandard, 0)->u[0], 0.5f);
    ASSERT_TRUE(record->redo());
    EXPECT_EQ(figure->getTriangleCount(), 17);
}

TEST(MeshBevelEdits, WithoutSelectionTheWholeMeshBevels) {
    auto figure = makeTexturedGridFigure();
    Figures made;
    ASSERT_TRUE(bevelMeshTriangles(*figure, made, 0.1, 0.1, 3, 2));
    // An empty selection stands for every triangle, so all 18 move to the top figure and the
    // source stays behind with none.
    EXPECT_EQ(figure->getTriangleCount(), 0);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->getTriangleCount(), 18);
    EXPECT_EQ(made[1]->getTriangleCount(), 12 * 8); // 12 border edges, Step with 2 divisions
}

TEST(MeshBevelEdits, RefusedBevelLeavesFigureAlone) {
    struct Case {
        const char* what;
        std::size_t selectionBits;
        int section;
    };
    // Each row has one fault. Five bits cannot match 18 triangles, while the section rows carry a
    // full 18 bits, so that only the section number, just outside 0 to 3, can cause the refusal.
    const Case cases[] = {
        {"stale selection", 5, 0},
        {"section below range", 18, -1},
        {"section above range", 18, 4},
    };
    for (const Case& c : cases) {
        auto figure = makeTexturedGridFigure();
        // Written straight into the field, as this is how a bit count that disagrees with the mesh
        // can be set up.
        figure->partSelection.assign(c.selectionBits, true);
        Figures made;
        EXPECT_FALSE(bevelMeshTriangles(*figure, made, 0.1, 1.0, c.section, 1)) << c.what;
        EXPECT_TRUE(made.empty()) << c.what;
        EXPECT_EQ(figure->getTriangleCount(), 18) << c.what;
        EXPECT_EQ(figure->partSelection.size(), c.selectionBits) << c.what;
        EXPECT_TRUE(figure->hasTextureCoords()) << c.what;
        EXPECT_EQ(figure->getTrianglePartialMaterial(0), kRed) << c.what;
        EXPECT_TRUE(figure->smoothShading) << c.what;
    }
}

TEST(MeshBevelEdits, ExtendEdgesGrowsPerTriangleDataAndUndoes) {
    QxTriangleMeshFigure figure;
    figure.setShape(makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}));
    figure.setTriangleTextureCoords(entry(0.25f), 0, kTextureStandard);
    figure.setPartialMaterial(0, kRed);
    figure.selectTriangle(0, true);

    std::vector<int> vertices, borderEdges, borderA, borderB;
    std::vector<double> fractions;
    std::vector<Qx3DPoint> directions;
    // Edges 0, 1 and 2 are all the edges of the triangle and 1 is the layer count. Two triangles
    // per edge give the 6 new ones.
    std::unique_ptr<QxTriangleMeshEditUndoRecord> record = extendEdgesWithUndo(
        figure, vertices, fractions, directions, borderEdges, borderA, borderB, {0, 1, 2}, 1);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(figure.getTriangleCount(), 1 + 6);
    EXPECT_EQ(vertices.size(), 3u);
    EXPECT_EQ(borderEdges.size(), 3u);
    // The per-triangle lists must grow with the mesh, from 1 entry to 7. The old triangle keeps
    // index 0 and its data, and the new ones follow at 1 to 6 with no texture, no material and a
    // clear selection bit.
    ASSERT_EQ(figure.getTextureCoordsOfKind(kTextureStandard)->size(), 7u);
    EXPECT_FLOAT_EQ(figure.getTriangleTextureCoords(kTextureStandard, 0)->u[0], 0.25f);
    for (int t = 1; t < 7; ++t) {
        EXPECT_EQ(figure.getTriangleTextureCoords(kTextureStandard, t), nullptr);
        EXPECT_EQ(figure.getTrianglePartialMaterial(t), nullptr);
    }
    EXPECT_EQ(figure.getTrianglePartialMaterial(0), kRed);
    EXPECT_EQ(figure.partSelection,
              (std::vector<bool>{true, false, false, false, false, false, false}));

    ASSERT_TRUE(record->undo());
    EXPECT_EQ(figure.getTriangleCount(), 1);
    // Undo has to shrink the lists again too, or they would still describe triangles 1 to 6, which
    // no longer exist.
    EXPECT_EQ(figure.getTextureCoordsOfKind(kTextureStandard)->size(), 1u);
    EXPECT_EQ(figure.partSelection, (std::vector<bool>{true}));
    ASSERT_TRUE(record->redo());
    EXPECT_EQ(figure.getTriangleCount(), 7);
}

} // namespace
