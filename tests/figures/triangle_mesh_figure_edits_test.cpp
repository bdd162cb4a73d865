/*
 * Checks with GoogleTest that editing a triangle mesh figure keeps its per-triangle data (texture
 * entries, partial materials, selection, normals) in step with the mesh, and that undo and redo
 * exchange the complete state. The tests start from a small strip of squares, and several tag
 * triangles with a value computed from their own geometry, so data that lands on the wrong
 * triangle after an edit shows up as a mismatch. Detaching, splitting and appending get their
 * geometry from hand-made lambdas or parts, which leaves only the bookkeeping around them under
 * test. The last tests cover grouping by material and the displacement query, whose plug-in hook
 * is global and is cleared again at the end.
 */
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxFunctionalMaterial.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMeshFacesUndoRecord.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshServices.h"
#include "figures/trimesh/QxTriangleMeshUndoRecords.h"
#include "tests/figures/triangle_mesh_fixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

// n squares in a row (2n triangles), x = 0..n, y = 0..1.
QxTriangleMeshShape* triangleMeshFigureEditsMakeRow(int n) {
    // Points go in as pairs, so column i owns index 2i at the bottom (y = 0) and 2i + 1 at the top
    // (y = 1). The triangle indices below rely on this layout.
    std::vector<Qx3DPoint> points;
    for (int i = 0; i <= n; ++i) {
        points.emplace_back(i, 0, 0);
        points.emplace_back(i, 1, 0);
    }
    std::vector<Tri> tris;
    for (int i = 0; i < n; ++i) {
        // Square i gives triangle 2i, lower right, and then 2i + 1, upper left. For i = 1 these
        // are {2, 4, 5} and {2, 5, 3}, with centroid x 5/3 and 4/3. No two triangles in a row
        // share a centroid x, which is what makes it usable as an identity.
        tris.push_back({2 * i, 2 * i + 2, 2 * i + 3});
        tris.push_back({2 * i, 2 * i + 3, 2 * i + 1});
    }
    return makeMesh(points, tris);
}

// Builds an entry that can be recognised later by its first u value. The texture is held as a
// plain pointer to an object of the test, so tests declare the texture before the figure and it
// outlives the entry.
std::unique_ptr<QxTriangleTexCoords> triangleMeshFigureEditsTaggedEntry(float tag, QxTexture* texture = nullptr) {
    auto e = std::make_unique<QxTriangleTexCoords>();
    e->u[0] = tag;
    e->texture = texture;
    return e;
}

// The x of a triangle's centroid: identifies triangles of triangleMeshFigureEditsMakeRow across edits.
double centroidX(const QxTriangleMesh& mesh, int t) {
    Qx3DTriangle tri;
    mesh.getTriangle(t, tri);
    return (tri.getVertex0().x + tri.getVertex1().x + tri.getVertex2().x) / 3.0;
}

// Tags every triangle's texture entry (kind 0) with its centroid x.
void tagTriangles(QxTriangleMeshFigure& figure) {
    for (int t = 0; t < figure.getTriangleCount(); ++t)
        figure.setTriangleTextureCoords(
            triangleMeshFigureEditsTaggedEntry(static_cast<float>(centroidX(*figure.getMesh(), t))), t, 0);
}

// Recomputes each centroid from the current mesh and compares it with the stored tag, so it holds
// after any edit that moves entries along with their triangles, whatever the new numbering. Note
// the argument order: the getter takes kind then triangle, the setter triangle then kind.
void expectTagsOnTheirTriangles(const QxTriangleMeshFigure& figure) {
    for (int t = 0; t < figure.getTriangleCount(); ++t) {
        const QxTriangleTexCoords* e = figure.getTriangleTextureCoords(0, t);
        // A fatal assertion leaves only this helper, not the calling test; it is here to keep the
        // next line from reading through null.
        ASSERT_NE(e, nullptr) << t;
        EXPECT_FLOAT_EQ(e->u[0], static_cast<float>(centroidX(*figure.getMesh(), t))) << t;
    }
}

} // namespace

// ---- undo records -----------------------------------------------------------

TEST(TriangleMeshRecords, MaterialRecordOfAFigureWithoutMaterials) {
    QxMaterial m;
    QxTriangleMeshFigure figure;
    figure.setShape(triangleMeshFigureEditsMakeRow(1));
    // Taken while the figure has no material list, so the recorded state is "no list" rather than
    // a list of nulls.
    QxTriangleMeshMaterialUndoRecord record(&figure);
    EXPECT_EQ(record.getRecordedMaterials(), nullptr);
    figure.setPartialMaterial(1, &m);

    // Undo swaps the recorded state with the current one, so the record now holds the list that
    // redo puts back. That list has a slot for both triangles, though only slot 1 was set.
    ASSERT_TRUE(record.undo());
    EXPECT_EQ(figure.getPartialMaterials(), nullptr);
    ASSERT_TRUE(record.redo());
    ASSERT_NE(figure.getPartialMaterials(), nullptr);
    EXPECT_EQ(*figure.getPartialMaterials(), (std::vector<QxMaterial*>{nullptr, &m}));
}

TEST(TriangleMeshRecords, TextureRecordDropsListsOfEmptySlots) {
    QxTexture texture;
    QxTriangleMeshFigure figure;
    figure.setShape(triangleMeshFigureEditsMakeRow(1));
    // Setup for two cases: kind 0 has one real entry for triangle 0, while kind 3 gets its only
    // entry for triangle 1 and loses it again below.
    figure.setTriangleTextureCoords(triangleMeshFigureEditsTaggedEntry(1.0f, &texture), 0, 0);
    figure.setTriangleTextureCoords(triangleMeshFigureEditsTaggedEntry(2.0f), 1, 3);
    figure.getTextureCoordsOfKind(3)->at(1).reset(); // a list holding only empty slots

    QxTriangleMeshTextureUndoRecord record(&figure);
    EXPECT_NE(record.getRecordedKind(0), nullptr);
    EXPECT_EQ(record.getRecordedKind(3), nullptr);
    // After the record is taken, the figure is given a completely different set of lists. Undo
    // must therefore remove kind 5 as well as bring back kind 0, and redo must do the reverse.
    figure.clearTextureCoords();
    figure.setTriangleTextureCoords(triangleMeshFigureEditsTaggedEntry(9.0f), 1, 5);

    ASSERT_TRUE(record.undo());
    EXPECT_FLOAT_EQ(figure.getTriangleTextureCoords(0, 0)->u[0], 1.0f);
    EXPECT_EQ(figure.getTriangleTextureCoords(0, 0)->texture, &texture);
    EXPECT_EQ(figure.getTextureCoordsOfKind(3), nullptr); // comes back as no list
    EXPECT_EQ(figure.getTextureCoordsOfKind(5), nullptr);
    ASSERT_TRUE(record.redo());
    EXPECT_EQ(figure.getTextureCoordsOfKind(0), nullptr);
    EXPECT_FLOAT_EQ(figure.getTriangleTextureCoords(5, 1)->u[0], 9.0f);
}

TEST(TriangleMeshRecords, AttributeRecordExchangesEveryAttributeIncludingRoundInward) {
    QxMaterial before, after;
    QxTriangleMeshFigure figure;
    figure.setShape(triangleMeshFigureEditsMakeRow(1));
    figure.setMaterial(&before);
    figure.selectTriangle(0, true);
    // The record captures the state at construction: first material, triangle 0 selected, figure
    // not selected, the rest at defaults. Every change below has to come after it.
    QxTriangleMeshAttributeUndoRecord record(&figure);
    std::u16string name;
    record.getName(name);
    EXPECT_EQ(name, u"三角形メッシュの属性の変更");

    figure.setMaterial(&after);
    figure.smoothShading = false;
    figure.smoothingAngle = 12.5f;
    figure.autoDivisionForRendering = true;
    figure.roundInward = true;
    figure.drawType = 2;
    figure.partSelection = {false, true};
    figure.select(true);

    ASSERT_TRUE(record.undo());
    EXPECT_EQ(figure.getMaterial(), &before);
    // These attributes were never set before the record was taken, so the expected values (smooth
    // shading on, angle 60, draw type 0) are the defaults of a new figure.
    EXPECT_TRUE(figure.smoothShading);
    EXPECT_FLOAT_EQ(figure.smoothingAngle, 60.0f);
    EXPECT_FALSE(figure.autoDivisionForRendering);
    EXPECT_FALSE(figure.roundInward);
    EXPECT_EQ(figure.drawType, 0);
    EXPECT_EQ(figure.partSelection, (std::vector<bool>{true, false}));
    EXPECT_FALSE(figure.isSelected());

    ASSERT_TRUE(record.redo());
    EXPECT_EQ(figure.getMaterial(), &after);
    EXPECT_TRUE(figure.roundInward);
    EXPECT_TRUE(figure.autoDivisionForRendering);
    EXPECT_EQ(figure.drawType, 2);
    EXPECT_EQ(figure.partSelection, (std::vector<bool>{false, true}));
    EXPECT_TRUE(figure.isSelected());
}

TEST(TriangleMeshRecords, AttributeRecordInASelectionLockedGroupKeepsTheSelection) {
    QxGroupNode group;
    QxTriangleMeshFigure figure;
    figure.setShape(triangleMeshFigureEditsMakeRow(1));
    figure.setGroup(&group);
    figure.select(true); // selected before the lock came on
    group.selectionLocked = true;
    // The order matters: the figure has to be selected before the lock, and recorded before it is
    // deselected. Only then does undo have a selection to restore that the group will refuse.
    QxTriangleMeshAttributeUndoRecord record(&figure); // records "selected"
    figure.select(false);                              // deselecting is never refused
    figure.drawType = 1;

    // Undo selects through select: the locked group refuses it.
    ASSERT_TRUE(record.undo());
    EXPECT_FALSE(figure.isSelected());
    // The refused selection does not stop the rest of the exchange; the draw type still goes back
    // to 0, and to 1 on redo.
    EXPECT_EQ(figure.drawType, 0);
    ASSERT_TRUE(record.redo());
    EXPECT_FALSE(figure.isSelected());
    EXPECT_EQ(figure.drawType, 1);
    figure.setGroup(nullptr);
}

TEST(TriangleMeshRecords, EditRecordRefreshesTheNormals) {
    QxTriangleMeshFigure figure;
    figure.setShape(triangleMeshFigureEditsMakeRow(2));
    // The inner record swaps the attributes, and the edit record around it brings the normals in
    // line with the smooth shading flag that results.
    auto record = std::make_unique<QxTriangleMeshEditUndoRecord>(&figure);
    record->addRecord(new QxTriangleMeshAttributeUndoRecord(&figure));
    figure.smoothShading = false;
    figure.freeNormals();
    ASSERT_TRUE(record->undo()); // smooth shading back on: computed again
    EXPECT_TRUE(figure.smoothShading);
    // Nine values per triangle, three for each corner: 4 triangles give 36. The other normal
    // counts in these tests follow the same rule, such as 54 for 6 triangles and 27 for 3.
    EXPECT_EQ(figure.getNormalCount(), 36u);
    ASSERT_TRUE(record->redo()); // off again: freed
    EXPECT_EQ(figure.getNormals(), nullptr);
}

// ---- deleting ---------------------------------------------------------------

TEST(TriangleMeshDelete, NothingOrEverythingSelectedGivesNoRecord) {
    QxTriangleMeshFigure figure;
    figure.setShape(triangleMeshFigureEditsMakeRow(2));
    EXPECT_EQ(deleteSelectedTriangles(figure), nullptr);
    for (int t = 0; t < 4; ++t)
        figure.selectTriangle(t, true);
    EXPECT_EQ(deleteSelectedTriangles(figure), nullptr);
    EXPECT_EQ(figure.getTriangleCount(), 4);
    figure.partSelection = {false, true}; // stale, shorter than the mesh
    // A list of two entries for four triangles gives no record, even though its second entry is
    // set.
    EXPECT_EQ(deleteSelectedTriangles(figure), nullptr);
    // A figure that never got a shape is accepted too and yields no record.
    QxTriangleMeshFigure empty;
    EXPECT_EQ(deleteSelectedTriangles(empty), nullptr);
}

TEST(TriangleMeshDelete, SomeSelectedKeepsTheDataOfTheRestAndUndoes) {
    QxMaterial m;
    QxTriangleMeshFigure figure;
    figure.setShape(triangleMeshFigureEditsMakeRow(3));
    tagTriangles(figure);
    figure.setPartialMaterial(1, &m); // only a deleted triangle names a material
    figure.selectTriangle(1, true);
    figure.selectTriangle(4, true);
    // The survivors' positions are noted before the deletion, because afterwards they are
    // renumbered: old 0, 2, 3, 5 become 0, 1, 2, 3 in the same order.
    std::vector<double> keptX;
    for (int t : {0, 2, 3, 5})
        keptX.push_back(centroidX(*figure.getMesh(), t));

    // The function returns a raw pointer that the caller takes over, hence the immediate wrapping
    // in a unique_ptr.
    std::unique_ptr<QxTriangleMeshEditUndoRecord> record(deleteSelectedTriangles(figure));
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(figure.getTriangleCount(), 4);
    for (int t = 0; t < 4; ++t)
        EXPECT_DOUBLE_EQ(centroidX(*figure.getMesh(), t), keptX[t]);
    expectTagsOnTheirTriangles(figure);
    // The only named material belonged to deleted triangle 1. The remaining entries would all be
    // null, so the list is dropped instead of being kept empty.
    EXPECT_EQ(figure.getPartialMaterials(), nullptr);
    EXPECT_TRUE(figure.partSelection.empty());
    EXPECT_EQ(figure.getNormalCount(), 36u);

    ASSERT_TRUE(record->undo());
    ASSERT_EQ(figure.getTriangleCount(), 6);
    expectTagsOnTheirTriangles(figure);
    EXPECT_EQ(figure.getTrianglePartialMaterial(1), &m);
    // Undo also brings back the selection that led to the deletion, with triangles 1 and 4 set,
    // after the edit itself had cleared it.
    EXPECT_EQ(figure.partSelection, (std::vector<bool>{false, true, false, false, true, false}));
    EXPECT_EQ(figure.getNormalCount(), 54u);
    ASSERT_TRUE(record->redo());
    EXPECT_EQ(figure.getTriangleCount(), 4);
    expectTagsOnTheirTriangles(figure);
}

TEST(TriangleMeshDelete, KeptMaterialListStaysWhenAnEntryNamesAMaterial) {
    QxMaterial m;
    QxTriangleMeshFigure figure;
    figure.setShape(triangleMeshFigureEditsMakeRow(2));
    figure.setPartialMaterial(3, &m);
    figure.selectTriangle(0, true);
    std::unique_ptr<QxTriangleMeshEditUndoRecord> record(deleteSelectedTriangles(figure));
    ASSERT_NE(record, nullptr);
    ASSERT_NE(figure.getPartialMaterials(), nullptr);
    // The list had four slots with the material in slot 3. Removing triangle 0 shifts it to slot
    // 2, and the null slots before it stay because one entry still names a material.
    EXPECT_EQ(*figure.getPartialMaterials(), (std::vector<QxMaterial*>{nullptr, nullptr, &m}));
}

TEST(TriangleMeshDelete, InsideAChangeBracketNormalsWaitForEndChange) {
    setDrawFigureUpdateAfterMoving(true);
    QxTriangleMeshFigure figure;
    figure.setShape(triangleMeshFigureEditsMakeRow(2));
    // Between beginChange and endChange the deletion drops the old normals but computes no new
    // ones, although smooth shading stays on. endChange then computes them for the three triangles
    // left.
    figure.beginChange();
    figure.selectTriangle(0, true);
    std::unique_ptr<QxTriangleMeshEditUndoRecord> record(deleteSelectedTriangles(figure));
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(figure.smoothShading);
    EXPECT_EQ(figure.getNormals(), nullptr); // no stale normals of four triangles
    figure.endChange();
    EXPECT_EQ(figure.getNormalCount(), 27u);
    // The setting is global rather than part of the figure, so it is switched back for the tests
    // that follow.
    setDrawFigureUpdateAfterMoving(false);
}

// ---- detaching and splitting with hand-made algorithm outputs ----------------

TEST(TriangleMeshDetach, SplitsTheDataBetweenTheTwoFigures) {
    QxMaterial m;
    QxTriangleMeshFigure figure;
    figure.setShape(triangleMeshFigureEditsMakeRow(3));
    tagTriangles(figure);
    figure.setPartialMaterial(0, &m);
    figure.selectTriangle(4, true);
    figure.selectTriangle(5, true);

    // The algorithm's part, by hand: the selected triangles into a new mesh,
    // removed from the source through a removal record.
    const QxDetachAlgorithm algorithm =
        [](QxTriangleMesh& mesh, std::unique_ptr<QxTriangleMesh>& newMesh,
           std::vector<int>& removed, const std::vector<bool>& selection,
           QxTriangleMeshFigure& owner) -> QxUndoRecord* {
        // Triangles must be copied out before the removal further down, since removal renumbers
        // the source mesh. With triangles 4 and 5 selected, `removed` becomes {4, 5}, in the order
        // in which they entered the new mesh, which lets their data be matched up.
        newMesh = std::make_unique<QxTriangleMeshShape>();
        for (int t = 0; t < mesh.getFaceCount(); ++t) {
            if (!selection[static_cast<std::size_t>(t)])
                continue;
            Qx3DTriangle tri;
            mesh.getTriangle(t, tri);
            newMesh->addTriangle(tri, 1e-5);
            removed.push_back(t);
        }
        newMesh->buildTopology();
        // The removal is written into this record, which is what lets undo put the two triangles
        // back. It is returned as a raw pointer for the caller to take over.
        auto* record = new QxTriangleMeshFacesUndoRecord(false, &owner);
        record->valid = true;
        removeSelectedTriangles(selection, *record, false);
        mesh.buildTopology();
        return record;
    };
    std::unique_ptr<QxTriangleMeshFigure> detached;
    std::unique_ptr<QxTriangleMeshEditUndoRecord> record(
        detachSelectedTrianglesWith(figure, detached, algorithm));
    ASSERT_NE(record, nullptr);
    ASSERT_NE(detached, nullptr);
    EXPECT_EQ(figure.getTriangleCount(), 4);
    EXPECT_EQ(detached->getTriangleCount(), 2);
    expectTagsOnTheirTriangles(figure);
    // The copied triangles keep their coordinates, so the tags 8/3 and 7/3 must still match the
    // centroids in the new mesh, where they are now triangles 0 and 1.
    expectTagsOnTheirTriangles(*detached);
    EXPECT_EQ(figure.getTrianglePartialMaterial(0), &m);
    // The detached figure keeps its material list even with only empty slots.
    ASSERT_NE(detached->getPartialMaterials(), nullptr);
    EXPECT_EQ(detached->getPartialMaterials()->size(), 2u);
    EXPECT_EQ(detached->getNormalCount(), 18u);

    ASSERT_TRUE(record->undo());
    EXPECT_EQ(figure.getTriangleCount(), 6);
    expectTagsOnTheirTriangles(figure);

    // An algorithm that does nothing: no record, no figure.
    const QxDetachAlgorithm refuse = [](QxTriangleMesh&, std::unique_ptr<QxTriangleMesh>&,
                                        std::vector<int>&, const std::vector<bool>&,
                                        QxTriangleMeshFigure&) -> QxUndoRecord* { return nullptr; };
    // `detached` still holds the figure from the first call, so this also shows that a refused
    // detach resets the output instead of leaving the earlier result in it.
    EXPECT_EQ(detachSelectedTrianglesWith(figure, detached, refuse), nullptr);
    EXPECT_EQ(detached, nullptr);
}

TEST(TriangleMeshSplit, PartsCarryTheirTrianglesDataInTheirOrder) {
    QxMaterial m;
    QxGroupNode group;
    QxTriangleMeshFigure figure;
    figure.setShape(triangleMeshFigureEditsMakeRow(2));
    figure.setGroup(&group);
    figure.smoothingAngle = 20.0f;
    // Only source triangle 3 gets a texture entry and a material, so just one of the two parts has
    // data to carry over.
    figure.setTriangleTextureCoords(triangleMeshFigureEditsTaggedEntry(3.0f), 3, 2);
    figure.setPartialMaterial(3, &m);

    // Hand-made parts: triangles {3, 1} and {0}, {2}.
    std::vector<std::unique_ptr<QxTriangleMesh>> parts;
    // Each inner list names the source triangles of one part, in the order they are added to that
    // part's mesh. Position j in a list must be triangle j of the part, because data is copied by
    // that position; {3, 1} is deliberately not ascending to test this.
    std::vector<std::vector<int>> indices = {{3, 1}, {0, 2}};
    for (const auto& list : indices) {
        auto part = std::make_unique<QxTriangleMeshShape>();
        for (int t : list) {
            Qx3DTriangle tri;
            figure.getMesh()->getTriangle(t, tri);
            part->addTriangle(tri, 1e-5);
        }
        part->buildTopology();
        parts.push_back(std::move(part));
    }
    std::vector<std::unique_ptr<QxTriangleMeshFigure>> out;
    makeConnectedPartFigures(figure, parts, indices, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_FLOAT_EQ(out[0]->smoothingAngle, 20.0f);
    // Source triangle 3 is triangle 0 of the first part, so its entry is found under 0; source
    // triangle 1 had none, so slot 1 is empty.
    EXPECT_FLOAT_EQ(out[0]->getTriangleTextureCoords(2, 0)->u[0], 3.0f);
    EXPECT_EQ(out[0]->getTriangleTextureCoords(2, 1), nullptr);
    EXPECT_EQ(out[0]->getTrianglePartialMaterial(0), &m);
    // The second part names no material: no list; its texture list has empty slots.
    EXPECT_EQ(out[1]->getPartialMaterials(), nullptr);
    ASSERT_NE(out[1]->getTextureCoordsOfKind(2), nullptr);
    EXPECT_EQ(out[1]->getTriangleTextureCoords(2, 0), nullptr);
    EXPECT_EQ(out[1]->getGroup(), &group);
    EXPECT_TRUE(group.isMember(out[1].get()));
    // Splitting only reads the source figure, which still has its four triangles.
    EXPECT_EQ(figure.getTriangleCount(), 4);
    // The new figures joined the source's group, so they are taken out of it while both they and
    // the group still exist.
    for (auto& f : out)
        group.removeMember(f.get());
    figure.setGroup(nullptr);
}

// ---- appending (edge extrusion frame) ----------------------------------------

TEST(TriangleMeshAppend, ListsGrowWithEmptySlotsAndUndoRestoresAll) {
    QxMaterial m;
    QxTriangleMeshFigure figure;
    figure.setShape(triangleMeshFigureEditsMakeRow(2)); // n = 4
    tagTriangles(figure);
    figure.setPartialMaterial(2, &m);
    figure.selectTriangle(1, true);
    figure.setTriangleTextureCoords(triangleMeshFigureEditsTaggedEntry(1.0f), 0, 4);
    // The list is cut to three slots for four triangles, so it no longer matches the mesh.
    figure.getTextureCoordsOfKind(4)->resize(3); // a list of another length is dropped

    const int k = 2;
    std::unique_ptr<QxTriangleMeshEditUndoRecord> record(
        appendTrianglesWithUndo(figure, [](QxTriangleMesh& mesh) {
            mesh.setLocked(false);
            mesh.rebuildOpenEdgeIndex();
            // The two triangles continue the row with the square from x = 2 to x = 3, bringing the
            // mesh to six.
            mesh.addTriangle(Qx3DTriangle({2, 0, 0}, {3, 0, 0}, {2, 1, 0}), 1e-5);
            mesh.addTriangle(Qx3DTriangle({3, 0, 0}, {3, 1, 0}, {2, 1, 0}), 1e-5);
            mesh.buildTopology();
        }));
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(figure.getTriangleCount(), 4 + k);
    ASSERT_EQ(figure.getTextureCoordsOfKind(0)->size(), 6u);
    EXPECT_EQ(figure.getTriangleTextureCoords(0, 4), nullptr);
    EXPECT_EQ(figure.getTriangleTextureCoords(0, 5), nullptr);
    // The first four triangles keep their numbers when others are appended, so their tags are
    // checked as before. The helper cannot be used here: it requires an entry on every triangle,
    // and the two new slots are empty.
    for (int t = 0; t < 4; ++t)
        EXPECT_FLOAT_EQ(figure.getTriangleTextureCoords(0, t)->u[0],
                        static_cast<float>(centroidX(*figure.getMesh(), t)));
    EXPECT_EQ(figure.getTextureCoordsOfKind(4), nullptr);
    ASSERT_EQ(figure.getPartialMaterials()->size(), 6u);
    EXPECT_EQ(figure.getTrianglePartialMaterial(2), &m);
    EXPECT_EQ(figure.getTrianglePartialMaterial(5), nullptr);
    EXPECT_EQ(figure.partSelection, (std::vector<bool>{false, true, false, false, false, false}));
    EXPECT_EQ(figure.getNormalCount(), 54u);

    ASSERT_TRUE(record->undo());
    EXPECT_EQ(figure.getTriangleCount(), 4);
    expectTagsOnTheirTriangles(figure);
    EXPECT_EQ(figure.getPartialMaterials()->size(), 4u);
    EXPECT_EQ(figure.partSelection, (std::vector<bool>{false, true, false, false}));
    // The list of kind 4, dropped by the append, was still recorded and returns with undo.
    ASSERT_NE(figure.getTextureCoordsOfKind(4), nullptr);
    EXPECT_EQ(figure.getNormalCount(), 36u);
}

// ---- export and render services ---------------------------------------------

TEST(TriangleMeshServices, GroupsByMaterialAndTexture) {
    QxMaterial base, other;
    QxTexture texA, texB;
    QxTriangleMeshFigure figure;
    figure.setShape(triangleMeshFigureEditsMakeRow(3));
    figure.setMaterial(&base);
    std::vector<std::vector<int>> groups;
    figure.groupTrianglesByMaterial(groups);
    // With no textures or partial materials, everything falls into a single group.
    EXPECT_EQ(groups, (std::vector<std::vector<int>>{{0, 1, 2, 3, 4, 5}}));

    // Same material, different standard textures; a partial material.
    figure.setTriangleTextureCoords(triangleMeshFigureEditsTaggedEntry(0.0f, &texB), 1, 0);
    figure.setTriangleTextureCoords(triangleMeshFigureEditsTaggedEntry(0.0f, &texA), 2, 0);
    figure.setTriangleTextureCoords(triangleMeshFigureEditsTaggedEntry(0.0f, &texB), 4, 0);
    figure.setTriangleTextureCoords(triangleMeshFigureEditsTaggedEntry(0.0f, &texA), 5, 1); // not the standard kind
    figure.setPartialMaterial(3, &other);
    figure.groupTrianglesByMaterial(groups);
    // Triangle 5 has a texture only in kind 1, which does not count, so it joins triangle 0 as
    // untextured. Triangles 1 and 4 share a texture, 2 has the other one, and 3 stands apart by
    // its material. The result replaces the groups left in the vector by the first call.
    EXPECT_EQ(groups, (std::vector<std::vector<int>>{{0, 5}, {1, 4}, {2}, {3}}));
}

namespace {

// A binding the fake plug-in host reports as displacing.
class DisplacingEffect : public QxFunctionalMaterial {};

int fakeIsDisplacement(const QxFunctionalMaterial& binding) {
    // The pointer form of dynamic_cast gives null on a mismatch, so a plain binding answers 0 and
    // only the derived class answers 1.
    return dynamic_cast<const DisplacingEffect*>(&binding) ? 1 : 0;
}

} // namespace

TEST(TriangleMeshServices, DisplacementFromEffectsOrBumpTextures) {
    QxMaterial plain, displacing;
    // This material does have an effect, but one the fake host reports as not displacing. It shows
    // that merely having an effect is not enough.
    plain.addEffect(std::make_unique<QxFunctionalMaterial>());
    displacing.addEffect(std::make_unique<DisplacingEffect>());
    QxTexture bump;
    QxTriangleMeshFigure figure;
    figure.setShape(triangleMeshFigureEditsMakeRow(1));
    figure.setMaterial(&plain);
    figure.setTriangleTextureCoords(triangleMeshFigureEditsTaggedEntry(0.0f, &bump), 0, 1);

    setDisplacementQuery(nullptr); // no plug-in host
    figure.setPartialMaterial(1, &displacing);
    // Without a query function no effect can count as displacing, even though triangle 1 already
    // uses the displacing material.
    EXPECT_FALSE(figure.hasDisplacement());

    setDisplacementQuery(&fakeIsDisplacement);
    EXPECT_TRUE(figure.hasDisplacement()); // through the per-triangle material
    figure.clearPartialMaterials();
    EXPECT_FALSE(figure.hasDisplacement());
    // The flag is changed on the texture directly, without telling the figure, and the answer
    // follows at once. It is also found in kind 1, not just in the standard kind 0.
    bump.bumpDisplacement = true;
    EXPECT_TRUE(figure.hasDisplacement());
    bump.bumpDisplacement = false;
    // With the bump flag off again, the figure's own material is the only remaining source of
    // displacement.
    figure.setMaterial(&displacing);
    EXPECT_TRUE(figure.hasDisplacement());
    // The query is global; clearing it keeps the fake host from affecting later tests.
    setDisplacementQuery(nullptr);
}
