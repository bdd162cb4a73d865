/*
 * Checks that texture entries, partial materials and selection bits follow their triangles, or are
 * dropped, when a figure's mesh is reversed, regrouped, subdivided, remapped, extended or cut. The
 * data put on a triangle encodes its index, so a moved value can be recognised by its number.
 * Several operations take the geometry algorithm as a callable; the tests pass small lambdas that
 * edit the mesh and report weights, a triangle map or a new selection, which leaves the carrying
 * of data as the thing under test. Undo records are checked by the type and order of their
 * children, and two of them are also undone.
 */
#include "figures/trimesh/QxTriangleMeshRebuild.h"

#include "figures/core/QxShapeBackupRecord.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshServices.h"
#include "figures/trimesh/QxTriangleMeshUndoRecords.h"
#include "figures/trimesh/QxTriangleTexCoords.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>
#include <vector>

namespace {

// These addresses belong to no object. They serve as distinct marks to compare, so nothing reached
// from these tests may dereference a partial or whole-figure material.
QxMaterial* const kRed = reinterpret_cast<QxMaterial*>(0x10);
QxMaterial* const kBlue = reinterpret_cast<QxMaterial*>(0x20);

// A row of n triangles (i, 0, 0), (i + 1, 0, 0), (i, 1, 0), not joined.
QxTriangleMesh* makeRow(int n) {
    auto* mesh = new QxTriangleMesh;
    for (int i = 0; i < n; ++i) {
        // Triangle i starts at x = 3 * i and is 1 wide, so triangle 1 has the corners (3, 0, 0),
        // (4, 0, 0), (3, 1, 0). The gap of 2 keeps neighbours from sharing vertices.
        mesh->addTriangle(Qx3DTriangle({3.0 * i, 0, 0}, {3.0 * i + 1, 0, 0}, {3.0 * i, 1, 0}),
                          0.00005);
    }
    mesh->buildTopology();
    return mesh;
}

// The values name their origin: u is base + 0.1 * corner and v lies 0.5 above u. With one base per
// triangle, u = 2.1 can come only from corner 1 of the entry with base 2.
std::unique_ptr<QxTriangleTexCoords> entryOf(float base) {
    auto e = std::make_unique<QxTriangleTexCoords>();
    for (int k = 0; k < 3; ++k) {
        e->u[k] = base + 0.1f * static_cast<float>(k);
        e->v[k] = base + 0.5f + 0.1f * static_cast<float>(k);
    }
    return e;
}

// A figure of n triangles; triangle i has a standard entry (base i) when i is
// even, and material kRed for triangle 0.
std::unique_ptr<QxTriangleMeshFigure> makeFigure(int n) {
    // The shape goes in first, since entries and materials are addressed by triangle index. With n
    // = 3, triangles 0 and 2 have entries, triangle 0 also has a material, and triangle 1 has
    // neither.
    auto figure = std::make_unique<QxTriangleMeshFigure>();
    figure->setShape(makeRow(n));
    for (int i = 0; i < n; i += 2) {
        figure->setTriangleTextureCoords(entryOf(static_cast<float>(i)), i, kTextureStandard);
    }
    figure->setPartialMaterial(0, kRed);
    return figure;
}

// Compares the exact dynamic type, so a class derived from T does not match. The null test must
// come first, because typeid of a dereferenced null pointer throws.
template <typename T> bool isA(QxUndoRecord* record) {
    return record != nullptr && typeid(*record) == typeid(T);
}

TEST(MeshRebuild, ReversedTriangleExchangesCorners1And2WithTheirTextureValues) {
    auto figure = makeFigure(2);
    figure->selectTriangle(1, true);
    Qx3DTriangle before;
    figure->getMesh()->getTriangle(0, before);

    // One flag per triangle: triangle 0 is reversed, triangle 1 is kept.
    alignOrientationWithFlips(*figure, {true, false});
    ASSERT_EQ(figure->getTriangleCount(), 2);
    Qx3DTriangle after;
    figure->getMesh()->getTriangle(0, after);
    EXPECT_TRUE(after.getVertex0() == before.getVertex0());
    EXPECT_TRUE(after.getVertex1() == before.getVertex2());
    EXPECT_TRUE(after.getVertex2() == before.getVertex1());
    const QxTriangleTexCoords* e = figure->getTriangleTextureCoords(kTextureStandard, 0);
    ASSERT_NE(e, nullptr);
    // Corner 0 stays put and the values of 1 and 2 change places: u goes from (0, 0.1, 0.2) to (0,
    // 0.2, 0.1), v from (0.5, 0.6, 0.7) to (0.5, 0.7, 0.6).
    EXPECT_FLOAT_EQ(e->u[0], 0.0f);
    EXPECT_FLOAT_EQ(e->u[1], 0.2f);
    EXPECT_FLOAT_EQ(e->u[2], 0.1f);
    EXPECT_FLOAT_EQ(e->v[1], 0.7f);
    EXPECT_FLOAT_EQ(e->v[2], 0.6f);
    // The order is unchanged, so selection and materials stay.
    EXPECT_TRUE(figure->isPartSelected(1));
    EXPECT_EQ(figure->getTrianglePartialMaterial(0), kRed);
    EXPECT_EQ(figure->getTriangleTextureCoords(kTextureStandard, 1), nullptr);
}

TEST(MeshRebuild, AlignmentRebuildMergesCornersWithin1e5) {
    auto figure = std::make_unique<QxTriangleMeshFigure>();
    auto* mesh = new QxTriangleMesh;
    mesh->addTriangle(Qx3DTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), 0.00005);
    // Shares the edge only within 2e-6: two vertices before the rebuild.
    mesh->addTriangle(Qx3DTriangle({1, 0, 0}, {1, 1, 0}, {0, 1.000002, 0}), 1e-7);
    mesh->buildTopology();
    figure->setShape(mesh);
    const int before = figure->getMesh()->getVertexCount();
    // No flags means no triangle is reversed, yet the mesh is still rebuilt.
    alignOrientationWithFlips(*figure, {});
    // The corners (0, 1, 0) and (0, 1.000002, 0) have become one; with (0, 0, 0), (1, 0, 0) and
    // (1, 1, 0) that makes four.
    EXPECT_EQ(figure->getMesh()->getVertexCount(), 4);
    EXPECT_LE(figure->getMesh()->getVertexCount(), before);
}

TEST(MeshRebuild, TriangleRefusedByTheRebuildTakesItsDataAlong) {
    auto figure = std::make_unique<QxTriangleMeshFigure>();
    auto* mesh = new QxTriangleMesh;
    mesh->addTriangle(Qx3DTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), 1e-7);
    // Two corners 5e-6 apart: kept at 1e-7, refused at the rebuild's 1e-5.
    mesh->addTriangle(Qx3DTriangle({3, 0, 0}, {3.000005, 0, 0}, {3, 1, 0}), 1e-7);
    mesh->addTriangle(Qx3DTriangle({6, 0, 0}, {7, 0, 0}, {6, 1, 0}), 1e-7);
    mesh->buildTopology();
    figure->setShape(mesh);
    ASSERT_EQ(figure->getTriangleCount(), 3);
    figure->setTriangleTextureCoords(entryOf(2.0f), 2, kTextureStandard);
    figure->setPartialMaterial(2, kBlue);
    figure->selectTriangle(2, true);

    // The flags are indexed by the old triangles, so the third one still belongs to triangle 2
    // even though that triangle ends up at index 1.
    alignOrientationWithFlips(*figure, {false, false, true});
    ASSERT_EQ(figure->getTriangleCount(), 2);
    // Every list still has one slot per triangle, the third's data now second.
    ASSERT_NE(figure->getTriangleTextureCoords(kTextureStandard, 1), nullptr);
    // The entry held u = (2, 2.1, 2.2). Finding 2.2 at corner 1 shows both that it moved with its
    // triangle and that the reversal was applied to it.
    EXPECT_FLOAT_EQ(figure->getTriangleTextureCoords(kTextureStandard, 1)->u[1], 2.2f);
    EXPECT_EQ(figure->getTextureCoordsOfKind(kTextureStandard)->size(), 2u);
    EXPECT_EQ(*figure->getPartialMaterials(), (std::vector<QxMaterial*>{nullptr, kBlue}));
    EXPECT_EQ(figure->partSelection, (std::vector<bool>{false, true}));
}

TEST(MeshRebuild, OrientationGroupsBecomeFiguresWithTheirOwnDataAndFlippedOnesSelected) {
    auto figure = makeFigure(3);
    figure->smoothingAngle = 33.0f;
    std::vector<std::unique_ptr<QxTriangleMeshFigure>> out;
    // Groups list source triangles in their new order, and the flags run parallel to them. In the
    // first group triangle 2 comes first as it is, then triangle 0 reversed; triangle 1 forms the
    // second figure alone.
    splitByOrientationGroups(*figure, {{2, 0}, {1}}, {{false, true}, {false}}, out);
    ASSERT_EQ(out.size(), 2u);
    ASSERT_EQ(out[0]->getTriangleCount(), 2);
    // The selection marks the reversed triangle of the group, not one that was selected in the
    // source.
    EXPECT_EQ(out[0]->partSelection, (std::vector<bool>{false, true}));
    // Triangle 2's entry first, then triangle 0's, reversed.
    ASSERT_NE(out[0]->getTriangleTextureCoords(kTextureStandard, 0), nullptr);
    EXPECT_FLOAT_EQ(out[0]->getTriangleTextureCoords(kTextureStandard, 0)->u[0], 2.0f);
    // Base 0 with corners 1 and 2 exchanged: corner 1 now has the old corner 2's 0.2.
    EXPECT_FLOAT_EQ(out[0]->getTriangleTextureCoords(kTextureStandard, 1)->u[1], 0.2f);
    EXPECT_EQ(out[0]->getTrianglePartialMaterial(1), kRed);
    EXPECT_FLOAT_EQ(out[0]->smoothingAngle, 33.0f);
    // Triangle 1 had neither an entry nor a material: no lists at all.
    EXPECT_EQ(out[1]->getTextureCoordsOfKind(kTextureStandard), nullptr);
    EXPECT_EQ(out[1]->getPartialMaterials(), nullptr);
    // The source is unchanged.
    EXPECT_EQ(figure->getTriangleCount(), 3);
}

TEST(MeshRebuild, SubdivisionWeightsInterpolateTextureValuesAndCarryBitsAndMaterials) {
    auto figure = makeFigure(2);
    figure->setPartialMaterial(1, kBlue);
    figure->selectTriangle(0, true);
    // Triangle 0 becomes two (split through corner 0 and the middle of edge
    // 1 -> 2), triangle 1 stays one.
    const auto algorithm = [](QxTriangleMesh& mesh, QxSubdivisionWeights& w,
                              const std::vector<bool>& flags) {
        // The selection arrives as one flag per old triangle.
        EXPECT_EQ(flags, (std::vector<bool>{true, false}));
        // Both triangles are copied out before clear() empties the mesh they are read from.
        Qx3DTriangle t0, t1;
        mesh.getTriangle(0, t0);
        mesh.getTriangle(1, t1);
        const Qx3DPoint mid = 0.5 * (t0.getVertex1() + t0.getVertex2());
        mesh.clear();
        mesh.addTriangle(Qx3DTriangle(t0.getVertex0(), t0.getVertex1(), mid), 0.00005);
        mesh.addTriangle(Qx3DTriangle(t0.getVertex0(), mid, t0.getVertex2()), 0.00005);
        mesh.addTriangle(t1, 0.00005);
        mesh.buildTopology();
        // Number of new triangles made from each old one, in old order. The new triangles have to
        // be added in that same order, and the sum, 2 + 1, must match their number.
        w.counts = {2, 1};
        // For each new triangle, the weights of its three corners on the old corner 0; the next
        // list gives those on the old corner 1. What is missing to 1 falls to the old corner 2:
        // the split point has 0 and 0.5, leaving 0.5, so u = 0.5 * 0.1 + 0.5 * 0.2 = 0.15.
        w.first = {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}};
        w.second = {{0, 1, 0.5}, {0, 0.5, 0}, {0, 1, 0}};
    };
    auto record = subdivideSelectedTrianglesWith(*figure, algorithm);
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(figure->getTriangleCount(), 3);
    // Old entry u = (0, 0.1, 0.2): the middle of corners 1 and 2 is 0.15.
    const QxTriangleTexCoords* a = figure->getTriangleTextureCoords(kTextureStandard, 0);
    const QxTriangleTexCoords* b = figure->getTriangleTextureCoords(kTextureStandard, 1);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NEAR(a->u[0], 0.0, 1e-6);
    EXPECT_NEAR(a->u[1], 0.1, 1e-6);
    EXPECT_NEAR(a->u[2], 0.15, 1e-6);
    EXPECT_NEAR(b->u[1], 0.15, 1e-6);
    EXPECT_NEAR(b->v[1], 0.65, 1e-6);
    EXPECT_NEAR(b->u[2], 0.2, 1e-6);
    // Comes from old triangle 1, which had no entry to interpolate.
    EXPECT_EQ(figure->getTriangleTextureCoords(kTextureStandard, 2), nullptr);
    // Both halves inherit the material and the selection bit of triangle 0, while old triangle 1
    // keeps its own at index 2.
    EXPECT_EQ(*figure->getPartialMaterials(), (std::vector<QxMaterial*>{kRed, kRed, kBlue}));
    EXPECT_EQ(figure->partSelection, (std::vector<bool>{true, true, false}));

    // Children in order: attributes, texture backup, material backup, shape.
    ASSERT_EQ(record->getRecordCount(), 4u);
    EXPECT_TRUE(isA<QxTriangleMeshAttributeUndoRecord>(record->getRecord(0)));
    EXPECT_TRUE(isA<QxTriangleMeshTextureUndoRecord>(record->getRecord(1)));
    EXPECT_TRUE(isA<QxTriangleMeshMaterialUndoRecord>(record->getRecord(2)));
    EXPECT_TRUE(isA<QxShapeBackupRecord>(record->getRecord(3)));
    // Undoing the parent record brings back shape, selection, materials and texture values
    // together.
    record->undo();
    EXPECT_EQ(figure->getTriangleCount(), 2);
    EXPECT_EQ(figure->partSelection, (std::vector<bool>{true, false}));
    EXPECT_EQ(*figure->getPartialMaterials(), (std::vector<QxMaterial*>{kRed, kBlue}));
    // The old value of corner 2; after the subdivision this slot held 0.15.
    EXPECT_FLOAT_EQ(figure->getTriangleTextureCoords(kTextureStandard, 0)->u[2], 0.2f);
}

TEST(MeshRebuild, SubdivisionWithoutSelectionDoesNothingAndMismatchedBitsEmptyTheSelection) {
    auto figure = makeFigure(2);
    // A null record tells the caller that there is nothing to undo. The figure as a whole is not
    // selected here either, unlike below.
    EXPECT_EQ(subdivideSelectedTrianglesWith(*figure, [](auto&, auto&, const auto&) {}), nullptr);

    figure->select(true);
    figure->partSelection = {true, false, true}; // one bit too many
    const auto keep = [](QxTriangleMesh&, QxSubdivisionWeights& w, const std::vector<bool>& f) {
        // Three bits cannot describe two triangles, so they are ignored and the selection of the
        // whole figure counts for both.
        EXPECT_EQ(f, (std::vector<bool>{true, true})); // the whole figure is selected
        // Identity weights: each triangle yields one, and its corners take all their weight from
        // the old corners 0, 1 and 2 in turn.
        w.counts = {1, 1};
        w.first = {{1, 0, 0}, {1, 0, 0}};
        w.second = {{0, 1, 0}, {0, 1, 0}};
    };
    ASSERT_NE(subdivideSelectedTrianglesWith(*figure, keep), nullptr);
    // Bits that did not fit the old triangles cannot be carried to the new ones, so they are
    // cleared. The texture entries did fit and stay.
    EXPECT_TRUE(figure->partSelection.empty());
    EXPECT_NE(figure->getTriangleTextureCoords(kTextureStandard, 0), nullptr);
}

TEST(MeshRebuild, TriangleMapMovesEntriesDeletesUnmappedOnesAndDropsMisfitLists) {
    auto figure = makeFigure(3);
    figure->selectTriangle(2, true);
    // A second kind whose list is one slot short cannot be placed.
    auto shortList = std::make_unique<QxTriangleTexCoordsList>();
    shortList->push_back(entryOf(9.0f));
    shortList->push_back(nullptr);
    // Two slots against three triangles: which triangle a slot belongs to is unknown, so the whole
    // list has to go.
    figure->setTextureCoordsOfKind(kTextureGloss, std::move(shortList));

    // Triangle 0 disappears, 1 and 2 swap places, and one triangle is added.
    const auto algorithm = [](QxTriangleMesh& mesh, std::vector<std::int32_t>& map) {
        Qx3DTriangle t1, t2;
        mesh.getTriangle(1, t1);
        mesh.getTriangle(2, t2);
        mesh.clear();
        mesh.addTriangle(t2, 0.00005);
        mesh.addTriangle(t1, 0.00005);
        mesh.addTriangle(Qx3DTriangle({0, 5, 0}, {1, 5, 0}, {0, 6, 0}), 0.00005);
        mesh.buildTopology();
        // Indexed by old triangle, giving its new index, with -1 for one that is gone. Old 2 was
        // added first and is now 0, old 1 stays 1. No slot points to the added triangle 2, so it
        // gets no data.
        map = {-1, 1, 0};
    };
    auto record = giveMeshThicknessWith(*figure, algorithm);
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(figure->getTriangleCount(), 3);
    ASSERT_NE(figure->getTriangleTextureCoords(kTextureStandard, 0), nullptr);
    // Base 2 at index 0: the entry of old triangle 2 has followed the map.
    EXPECT_FLOAT_EQ(figure->getTriangleTextureCoords(kTextureStandard, 0)->u[0], 2.0f);
    EXPECT_EQ(figure->getTriangleTextureCoords(kTextureStandard, 1), nullptr);
    EXPECT_EQ(figure->getTriangleTextureCoords(kTextureStandard, 2), nullptr);
    EXPECT_EQ(figure->getTextureCoordsOfKind(kTextureGloss), nullptr);
    // Triangle 0's material went with it: every slot is empty now.
    EXPECT_EQ(*figure->getPartialMaterials(), (std::vector<QxMaterial*>(3, nullptr)));
    // The bit of old triangle 2, now at index 0.
    EXPECT_EQ(figure->partSelection, (std::vector<bool>{true, false, false}));
    ASSERT_EQ(record->getRecordCount(), 4u);
    EXPECT_TRUE(isA<QxTriangleMeshAttributeUndoRecord>(record->getRecord(0)));

    // The partial push leaves the selection alone and records no attributes.
    auto pushed = makeFigure(2);
    pushed->selectTriangle(0, true);
    // The mesh is left as it is and the map alone exchanges the two triangles. The material of
    // triangle 0 therefore moves to 1, while the selection bit stays at 0.
    auto pushRecord = pushMeshPartWith(*pushed, [](QxTriangleMesh&, std::vector<std::int32_t>& m) {
        m = {1, 0};
    });
    ASSERT_NE(pushRecord, nullptr);
    EXPECT_EQ(pushed->partSelection, (std::vector<bool>{true, false}));
    EXPECT_EQ(pushed->getTrianglePartialMaterial(1), kRed);
    ASSERT_EQ(pushRecord->getRecordCount(), 3u);
    EXPECT_TRUE(isA<QxTriangleMeshTextureUndoRecord>(pushRecord->getRecord(0)));
    EXPECT_TRUE(isA<QxShapeBackupRecord>(pushRecord->getRecord(2)));
}

TEST(MeshRebuild, ExtrudedTrianglesGetEmptySlotsAndClearedBits) {
    const int n = 3;
    const int k = 2;
    auto figure = makeFigure(n);
    figure->selectTriangle(1, true);
    std::unique_ptr<QxTriangleMeshEditUndoRecord> record(
        appendTrianglesWithUndo(*figure, [](QxTriangleMesh& mesh) {
            // The mesh is extended rather than cleared and refilled, so it is unlocked and its
            // index of open edges rebuilt before the first addTriangle. buildTopology completes
            // the edit.
            mesh.setLocked(false);
            mesh.rebuildOpenEdgeIndex();
            mesh.addTriangle(Qx3DTriangle({0, 7, 0}, {1, 7, 0}, {0, 8, 0}), 0.00005);
            mesh.addTriangle(Qx3DTriangle({3, 7, 0}, {4, 7, 0}, {3, 8, 0}), 0.00005);
            mesh.buildTopology();
        }));
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(figure->getTriangleCount(), n + k);
    const QxTriangleTexCoordsList* list = figure->getTextureCoordsOfKind(kTextureStandard);
    ASSERT_NE(list, nullptr);
    // The list must grow with the mesh, to 3 + 2 slots. Old entries keep their index because the
    // new triangles come after them.
    ASSERT_EQ(list->size(), static_cast<std::size_t>(n + k));
    EXPECT_NE((*list)[0], nullptr);
    EXPECT_NE((*list)[2], nullptr);
    EXPECT_EQ((*list)[3], nullptr);
    EXPECT_EQ((*list)[4], nullptr);
    EXPECT_EQ(*figure->getPartialMaterials(),
              (std::vector<QxMaterial*>{kRed, nullptr, nullptr, nullptr, nullptr}));
    EXPECT_EQ(figure->partSelection, (std::vector<bool>{false, true, false, false, false}));
}

TEST(MeshRebuild, CornerCutAndBevelDropAllPerTriangleData) {
    auto figure = makeFigure(2);
    // Without a selection the corner cut refuses, whereas the bevel below then takes all
    // triangles.
    EXPECT_FALSE(cutMeshCornersWith(*figure, [](auto&, const auto&, auto&) {}));
    figure->selectTriangle(0, true);
    ASSERT_NE(figure->getPartialMaterials(), nullptr);
    // A copy, because the cut deletes the list that getPartialMaterials points to.
    const std::vector<QxMaterial*> materialsBefore = *figure->getPartialMaterials();
    // The record has to be made before the cut, while the data it backs up still exists. Here the
    // texture backup comes before the attributes.
    auto record = makeCornerCutRecord(*figure);
    // The cut deletes the per-triangle materials, so the record backs them up.
    ASSERT_EQ(record->getRecordCount(), 4u);
    EXPECT_TRUE(isA<QxTriangleMeshTextureUndoRecord>(record->getRecord(0)));
    EXPECT_TRUE(isA<QxTriangleMeshAttributeUndoRecord>(record->getRecord(1)));
    EXPECT_TRUE(isA<QxTriangleMeshMaterialUndoRecord>(record->getRecord(2)));
    EXPECT_TRUE(isA<QxShapeBackupRecord>(record->getRecord(3)));
    ASSERT_TRUE(cutMeshCornersWith(
        *figure, [](QxTriangleMesh&, const std::vector<bool>& flags, std::vector<bool>& sel) {
            EXPECT_EQ(flags, (std::vector<bool>{true, false}));
            // The algorithm reports the selection for the new triangles, and it replaces the old
            // bits. The mesh is not touched, so the data below is dropped whatever the geometry
            // does.
            sel = {false, true};
        }));
    EXPECT_FALSE(figure->hasTextureCoords());
    EXPECT_EQ(figure->getPartialMaterials(), nullptr);
    EXPECT_EQ(figure->partSelection, (std::vector<bool>{false, true}));
    record->undo();
    EXPECT_TRUE(figure->hasTextureCoords());
    ASSERT_NE(figure->getPartialMaterials(), nullptr);
    EXPECT_EQ(*figure->getPartialMaterials(), materialsBefore);

    auto beveled = makeFigure(2);
    beveled->setMaterial(kBlue);
    std::vector<std::unique_ptr<QxTriangleMeshFigure>> made;
    // A refusing algorithm changes nothing.
    EXPECT_FALSE(
        bevelMeshTrianglesWith(*beveled, made, [](auto&, auto&, const auto&) { return false; }));
    EXPECT_TRUE(beveled->hasTextureCoords());
    EXPECT_TRUE(beveled->smoothShading);
    // No selection: every triangle is bevelled.
    ASSERT_TRUE(bevelMeshTrianglesWith(*beveled, made,
                                       [](QxTriangleMesh&,
                                          std::vector<std::unique_ptr<QxTriangleMesh>>& meshes,
                                          const std::vector<bool>& selection) {
                                           EXPECT_EQ(selection, (std::vector<bool>{true, true}));
                                           // The vector takes ownership of the mesh, and each mesh
                                           // placed in it comes back as one new figure in `made`.
                                           meshes.emplace_back(makeRow(1));
                                           return true;
                                       }));
    EXPECT_FALSE(beveled->hasTextureCoords());
    EXPECT_EQ(beveled->getPartialMaterials(), nullptr);
    // Bevelling also turns smooth shading off and removes the stored normals.
    EXPECT_FALSE(beveled->smoothShading);
    EXPECT_EQ(beveled->getNormals(), nullptr);
    ASSERT_EQ(made.size(), 1u);
    // The new figure takes over the material of the whole source figure and is flat shaded like
    // it.
    EXPECT_EQ(made[0]->getMaterial(), kBlue);
    EXPECT_FALSE(made[0]->smoothShading);
    EXPECT_EQ(made[0]->getTriangleCount(), 1);
}

} // namespace
