/*
 * Checks the edits that refine or thicken a figure's mesh together with the data tied to its
 * triangles: texture coordinates, partial materials and selection bits. A typical test attaches
 * data to chosen triangles, runs the edit, looks for the data at the new indices, and then undoes
 * it through the returned record. The corner cut differs, as its record is made by a separate call
 * beforehand. Refusals are tested as well, and must leave the triangle count as it was.
 */
#include "mesh/QxTriangleMeshRefineEdits.h"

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

// Compared by address only. No QxMaterial lives there, so following the pointer would be undefined
// behaviour.
QxMaterial* const kRefineEditsRed = reinterpret_cast<QxMaterial*>(0x10);

// Triangle 0 = (0, 1, 2) with a neighbour across each of its edges.
QxTriangleMeshShape* makeCentreWithNeighbours() {
    // Each neighbour runs the shared edge the other way round, so the four triangles are wound
    // consistently.
    return makeMesh({{0, 0, 0}, {2, 0, 0}, {1, 2, 0}, {1, -2, 0}, {3, 2, 0}, {-1, 2, 0}},
                    {{0, 1, 2}, {1, 0, 3}, {2, 1, 4}, {0, 2, 5}});
}

using mesh_test::makeGridShape;

// Texture coordinates equal to the corners' x and y.
std::unique_ptr<QxTriangleTexCoords> planarEntry(const QxTriangleMesh& mesh, int triangle) {
    Qx3DTriangle t;
    mesh.getTriangle(triangle, t);
    auto e = std::make_unique<QxTriangleTexCoords>();
    for (int c = 0; c < 3; ++c) {
        Qx3DPoint p;
        t.getVertex(p, c);
        // Because u and v are the position itself, linear interpolation keeps the match: the
        // midpoint of (0, 0) and (2, 0) must get u = 1, v = 0. Pieces of a divided triangle can
        // thus be checked without a table of expected values.
        e->u[c] = static_cast<float>(p.x);
        e->v[c] = static_cast<float>(p.y);
    }
    return e;
}

// Every entry of the kind matches its triangle's corners (planar mapping).
void expectPlanarEntries(const QxTriangleMeshFigure& figure, int first, int end) {
    // The range is half open, so (3, 4) checks triangle 3 alone.
    for (int i = first; i < end; ++i) {
        const QxTriangleTexCoords* e = figure.getTriangleTextureCoords(kTextureStandard, i);
        // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
        ASSERT_NE(e, nullptr) << i;
        Qx3DTriangle t;
        figure.getMesh()->getTriangle(i, t);
        for (int c = 0; c < 3; ++c) {
            Qx3DPoint p;
            t.getVertex(p, c);
            EXPECT_NEAR(e->u[c], p.x, 1e-6);
            EXPECT_NEAR(e->v[c], p.y, 1e-6);
        }
    }
}

std::unique_ptr<QxTriangleMeshFigure> makeFigure(QxTriangleMeshShape* shape) {
    auto figure = std::make_unique<QxTriangleMeshFigure>();
    figure->smoothShading = false;
    figure->setShape(shape);
    return figure;
}

} // namespace

TEST(RefineEdits, SubdivisionCarriesBitsTexturesAndMaterialsAndUndoes) {
    auto figure = makeFigure(makeCentreWithNeighbours());
    figure->setTriangleTextureCoords(planarEntry(*figure->getMesh(), 0), 0, kTextureStandard);
    figure->setPartialMaterial(1, kRefineEditsRed);
    figure->selectTriangle(0, true);

    auto record = subdivideSelectedTriangles(*figure, false, true, 0.0);
    ASSERT_NE(record, nullptr);
    // The selected triangle becomes 4 pieces, and each of the 3 neighbours is split in 2 to meet
    // the new edge midpoints: 4 + 3 x 2 = 10.
    ASSERT_EQ(figure->getTriangleCount(), 10);
    std::vector<bool> selection(10, false);
    selection[0] = selection[1] = selection[2] = selection[3] = true;
    EXPECT_EQ(figure->partSelection, selection);
    expectPlanarEntries(*figure, 0, 4);
    for (int i = 4; i < 10; ++i) {
        EXPECT_EQ(figure->getTriangleTextureCoords(kTextureStandard, i), nullptr);
        // The halves of triangle 1 sit at 4 and 5, right after the pieces of triangle 0. Comparing
        // two truth values also catches the material spreading to other pieces.
        EXPECT_EQ(figure->getTrianglePartialMaterial(i) == kRefineEditsRed, i == 4 || i == 5) << i;
    }

    record->undo();
    EXPECT_EQ(figure->getTriangleCount(), 4);
    EXPECT_EQ(figure->partSelection, (std::vector<bool>{true, false, false, false}));
    expectPlanarEntries(*figure, 0, 1);
    EXPECT_EQ(figure->getTrianglePartialMaterial(1), kRefineEditsRed);
    // Redo has to bring back the interpolated texture entries of the pieces, not just the
    // triangles.
    record->redo();
    EXPECT_EQ(figure->getTriangleCount(), 10);
    expectPlanarEntries(*figure, 0, 4);
}

TEST(RefineEdits, SubdivisionRefusesAStaleSelection) {
    auto figure = makeFigure(makeCentreWithNeighbours());
    // Five bits for four triangles cannot be matched up, so the call returns null and leaves even
    // the faulty bits in place.
    figure->partSelection = {true, false, false, false, true}; // one bit too many
    EXPECT_EQ(subdivideSelectedTriangles(*figure, false, true, 0.0), nullptr);
    EXPECT_EQ(figure->getTriangleCount(), 4);
    EXPECT_EQ(figure->partSelection.size(), 5u);

    // A selected figure divides everything; the stale bits are dropped.
    figure->select(true);
    ASSERT_NE(subdivideSelectedTriangles(*figure, false, false, 0.0), nullptr);
    EXPECT_EQ(figure->getTriangleCount(), 10);
    EXPECT_TRUE(figure->partSelection.empty());
}

TEST(RefineEdits, CornerCutDropsTextureDataAndUndoes) {
    auto figure = makeFigure(makeGridShape(3));
    figure->setTriangleTextureCoords(planarEntry(*figure->getMesh(), 8), 8, kTextureStandard);
    figure->setPartialMaterial(8, kRefineEditsRed);
    // Triangles 6 to 11 are the middle row of the 3 x 3 grid, which leaves 12 of the 18 unchosen.
    for (int i : {6, 7, 8, 9, 10, 11}) {
        figure->selectTriangle(i, true);
    }
    // The record must be taken before the cut, because cutMeshCorners returns just a bool and
    // discards the texture and material data that undo has to restore.
    auto record = makeCornerCutRecord(*figure);
    ASSERT_TRUE(cutMeshCorners(*figure));
    const int count = figure->getTriangleCount();
    EXPECT_GT(count, 18);
    EXPECT_FALSE(figure->hasTextureCoords());
    EXPECT_EQ(figure->getPartialMaterials(), nullptr);
    // 12 unchosen copies first, unselected; then the selected pieces.
    ASSERT_EQ(figure->partSelection.size(), static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(figure->partSelection[static_cast<std::size_t>(i)], i >= 12) << i;
    }

    record->undo();
    EXPECT_EQ(figure->getTriangleCount(), 18);
    expectPlanarEntries(*figure, 8, 9);
    EXPECT_EQ(figure->partSelection.size(), 18u);
    // The per-triangle material the cut deleted comes back with the undo.
    EXPECT_EQ(figure->getTrianglePartialMaterial(8), kRefineEditsRed);
}

TEST(RefineEdits, CornerCutRefusesWithoutSelectionOrWithStaleBits) {
    auto figure = makeFigure(makeGridShape(1));
    figure->setTriangleTextureCoords(planarEntry(*figure->getMesh(), 0), 0, kTextureStandard);
    EXPECT_FALSE(cutMeshCorners(*figure)); // nothing selected

    figure->select(true);
    figure->partSelection = {true, false, true}; // parts selected, one bit too many
    // Selecting the whole figure does not excuse a wrong bit count here, whereas subdivision
    // accepts that combination.
    EXPECT_FALSE(cutMeshCorners(*figure));
    EXPECT_EQ(figure->getTriangleCount(), 2);
    EXPECT_TRUE(figure->hasTextureCoords());

    // The whole figure with no part selected: all chosen, selection all clear.
    figure->partSelection.clear();
    EXPECT_TRUE(cutMeshCorners(*figure));
    // The list was empty before the cut and afterwards holds one clear bit for each of the 4
    // resulting triangles.
    EXPECT_EQ(figure->partSelection, std::vector<bool>(4, false));
}

TEST(RefineEdits, ThicknessMovesPerTriangleDataToTheCopiesAndUndoes) {
    auto figure = makeFigure(makeGridShape(1));
    figure->setTriangleTextureCoords(planarEntry(*figure->getMesh(), 1), 1, kTextureStandard);
    figure->setPartialMaterial(1, kRefineEditsRed);
    figure->selectTriangle(1, true);
    // The leftover entry must be gone after the call: the count of 4 below covers the copied
    // corners and nothing else.
    std::vector<int> indices{99};
    std::vector<Qx3DPoint> directions;
    std::vector<double> weights;

    auto record = giveMeshThicknessWithUndo(*figure, indices, directions, weights, 1);
    ASSERT_NE(record, nullptr);
    // 2 turned, 2 copies, 4 border edges x 2 wall triangles.
    ASSERT_EQ(figure->getTriangleCount(), 12);
    // With a single layer there are no wall rows in between, so just the 4 corners of the copy
    // move.
    EXPECT_EQ(indices.size(), 4u);
    EXPECT_EQ(directions.size(), 4u);
    EXPECT_EQ(weights, std::vector<double>(4, 1.0));
    // Triangle 1's data now belongs to its copy, triangle 3.
    expectPlanarEntries(*figure, 3, 4);
    // The data moves and is not duplicated: the turned original at index 1 ends up without an
    // entry.
    EXPECT_EQ(figure->getTriangleTextureCoords(kTextureStandard, 1), nullptr);
    EXPECT_EQ(figure->getTrianglePartialMaterial(3), kRefineEditsRed);
    std::vector<bool> selection(12, false);
    selection[3] = true;
    EXPECT_EQ(figure->partSelection, selection);

    record->undo();
    EXPECT_EQ(figure->getTriangleCount(), 2);
    expectPlanarEntries(*figure, 1, 2);
    EXPECT_EQ(figure->partSelection, (std::vector<bool>{false, true}));

    EXPECT_EQ(giveMeshThicknessWithUndo(*figure, indices, directions, weights, 0), nullptr);
    // The list still held 4 entries from the first call, so a refusal clears it. The caller cannot
    // go on dragging vertices that no longer exist.
    EXPECT_TRUE(indices.empty());
    EXPECT_EQ(figure->getTriangleCount(), 2);
}

TEST(RefineEdits, PartialPushLiftsTheSelectionAndUndoes) {
    auto figure = makeFigure(makeGridShape(3));
    figure->setTriangleTextureCoords(planarEntry(*figure->getMesh(), 9), 9, kTextureStandard);
    figure->selectTriangle(8, true);
    figure->selectTriangle(9, true);
    std::vector<int> indices;
    std::vector<Qx3DPoint> directions;
    std::vector<double> weights;

    auto record = pushMeshPartWithUndo(*figure, indices, directions, weights, 1);
    ASSERT_NE(record, nullptr);
    // 16 kept and 2 lifted triangles, plus 4 border edges x 1 row x 2 wall triangles, make 26.
    ASSERT_EQ(figure->getTriangleCount(), 16 + 2 + 8);
    std::vector<bool> selection(26, false);
    selection[16] = selection[17] = true;
    EXPECT_EQ(figure->partSelection, selection);
    // Triangle 9 was the second one selected, so its entry follows it to 16 + 1 = 17.
    expectPlanarEntries(*figure, 17, 18);
    EXPECT_EQ(indices.size(), 4u);
    for (const Qx3DPoint& d : directions) {
        EXPECT_TRUE(d.equals({0, 0, 1}, 1e-12));
    }

    record->undo();
    EXPECT_EQ(figure->getTriangleCount(), 18);
    expectPlanarEntries(*figure, 9, 10);

    // An empty selection list is not read as "everything" here, unlike in the corner cut on a
    // selected figure.
    figure->partSelection.clear(); // no bit per triangle: refused
    EXPECT_EQ(pushMeshPartWithUndo(*figure, indices, directions, weights, 1), nullptr);
    EXPECT_EQ(figure->getTriangleCount(), 18);
}
