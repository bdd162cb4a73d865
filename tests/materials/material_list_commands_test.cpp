// The material list's commands on a real document with the recording view
// manager: names, history entries, what figures, triangles and faces get,
// and what undo brings back.

#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/materials/QxMaterial.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "materials/material/QxMaterialFile.h"
#include "materials/material/QxMaterialListCommands.h"
#include "tests/document/document_test_support.h"
#include "tests/figures/triangle_mesh_fixtures.h"
#include "material_file_test_support.h"

#include <gtest/gtest.h>

namespace {

// A strip of `count` triangles along x.
QxTriangleMeshFigure* materialListTestMesh(int count) {
    // The triangles can carry their own materials and their own selection, which the tests below
    // use to tell part of a figure from the whole.
    auto* figure = new QxTriangleMeshFigure();
    figure->setShape(makeStrip(count));
    return figure;
}

} // namespace

// Fixture that puts materials and figures straight into the document, so that the history entries
// a test counts come from the commands it calls.
class MaterialListCommandsTest : public DocumentFixture {
protected:
    // The recording view manager is pointed at the fixture's document before a test body runs.
    MaterialListCommandsTest() { views.documentForViews = document.get(); }

    // A reference to the live list, so sizes and positions read through it follow each command and
    // each undo.
    std::vector<QxMaterial*>& materials() { return document->getMaterialList(); }
    // Appends directly to the list and bypasses the creating command. The new material's position
    // is the list's size before the call.
    QxMaterial* addMaterial(const std::u16string& name) {
        auto* m = new QxMaterial(name);
        materials().push_back(m);
        return m;
    }
    // The material is set before the figure joins the document.
    QxPointFigure* addPoint(QxMaterial* material) {
        auto* point = new QxPointFigure(Qx3DPoint{0, 0, 0});
        point->setMaterial(material);
        document->addFigure(point);
        return point;
    }
    int historyCount() const { return document->undoHistory().count(); }
    std::u16string recordName(int i) const {
        // getName writes into its argument, so the string has to exist first.
        std::u16string name;
        document->undoHistory().record(i)->getName(name);
        return name;
    }
};

TEST_F(MaterialListCommandsTest, CreateNamesByCountAndCopiesTheFirstMaterial) {
    ASSERT_EQ(materials().size(), 1u);
    EXPECT_EQ(materials()[0]->name, u"デフォルト");
    materials()[0]->setDiffuse(0x00123456);
    addMaterial(u"other");
    // Two materials are in the list, so the new one lands at position 2 and the number in its name
    // is that same 2. Its diffuse colour shows that it was copied from position 0, not from the
    // last entry.
    const int position = createListMaterial(*document);
    ASSERT_EQ(position, 2);
    EXPECT_EQ(materials()[2]->name, u"材質2");
    EXPECT_EQ(materials()[2]->getDiffuse(), 0x00123456u);
    EXPECT_EQ(recordName(historyCount() - 1), u"材質の作成");
    document->undoLastEdit();
    EXPECT_EQ(materials().size(), 2u);
}

TEST_F(MaterialListCommandsTest, CopiesAreNumberedAndEachIsOneEntry) {
    addMaterial(u"X");
    const int before = historyCount();
    std::vector<std::u16string> names;
    // Each pass copies the same source at position 1 and appends at 2, 3 and 4. The first copy
    // gets only the prefix; later ones add the lowest number that makes the name new, starting at
    // 2.
    for (int i = 0; i < 3; ++i) {
        const std::vector<int> added = copyListMaterials(*document, {1});
        ASSERT_EQ(added.size(), 1u);
        names.push_back(materials()[static_cast<std::size_t>(added[0])]->name);
    }
    EXPECT_EQ(names, (std::vector<std::u16string>{u"コピーX", u"コピーX2", u"コピーX3"}));

    // The positions are given out of order, but the copies come in list order: 0, 1, 3. Copying
    // position 3 puts a second prefix before a name that already has one, and the result is still
    // free, so no number is added.
    const std::vector<int> added = copyListMaterials(*document, {3, 0, 1});
    EXPECT_EQ(added, (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(materials()[5]->name, u"コピーデフォルト");
    EXPECT_EQ(materials()[6]->name, u"コピーX4");
    EXPECT_EQ(materials()[7]->name, u"コピーコピーX2");
    // Three single copies plus three from one call make six entries, so the undo below takes back
    // one material and leaves 7 of 8.
    ASSERT_EQ(historyCount(), before + 6);
    for (int i = before; i < historyCount(); ++i) EXPECT_EQ(recordName(i), u"材質の複製");
    document->undoLastEdit();
    EXPECT_EQ(materials().size(), 7u);
}

TEST_F(MaterialListCommandsTest, DeletingGivesFiguresTheFirstUnselectedMaterial) {
    QxMaterial* first = materials()[0];
    QxMaterial* second = addMaterial(u"second");
    QxPointFigure* point = addPoint(first);
    // Position 0 goes, so the point moves to the first entry that stays, the one from position 1.
    ASSERT_TRUE(deleteListMaterials(*document, {0}));
    EXPECT_EQ(point->getMaterial(), second);
    ASSERT_EQ(materials().size(), 1u);
    EXPECT_EQ(recordName(historyCount() - 1), u"材質の削除");
    EXPECT_GT(views.count("lockDrawing"), 0);
    // Locks and unlocks must balance, or the views would stay locked after the command.
    EXPECT_EQ(views.count("lockDrawing"), views.count("unlockDrawing"));
    EXPECT_TRUE(document->isMaterialsChanged());
    document->undoLastEdit();
    ASSERT_EQ(materials().size(), 2u);
    // Compares pointers, not names: undo has to bring back the same material object, because
    // figures refer to it by address.
    EXPECT_EQ(materials()[0], first);
    EXPECT_EQ(point->getMaterial(), first);
}

TEST_F(MaterialListCommandsTest, DeletingReplacesSingleTrianglesAndUndoRestoresThem) {
    QxMaterial* own = materials()[0];
    QxMaterial* gone = addMaterial(u"gone");
    QxTriangleMeshFigure* mesh = materialListTestMesh(4);
    mesh->setMaterial(own);
    // Triangles 1 and 3 carry the doomed material while the figure itself uses the one that stays.
    // The command must therefore look at single triangles and not just at the figure's material.
    mesh->setPartialMaterial(1, gone);
    mesh->setPartialMaterial(3, gone);
    document->addFigure(mesh);
    ASSERT_TRUE(deleteListMaterials(*document, {1}));
    EXPECT_EQ(mesh->getTrianglePartialMaterial(1), own);
    EXPECT_EQ(mesh->getTrianglePartialMaterial(3), own);
    EXPECT_EQ(mesh->getMaterial(), own);
    document->undoLastEdit();
    EXPECT_EQ(mesh->getTrianglePartialMaterial(1), gone);
    EXPECT_EQ(mesh->getTrianglePartialMaterial(3), gone);
    // The figure's own material was not touched by the deletion, so undo must not change it
    // either.
    EXPECT_EQ(mesh->getMaterial(), own);
}

// Selecting the whole list deletes all but the entry at position 0, and a list of one refuses the
// deletion. An empty selection also answers false and leaves the names as they were.
TEST_F(MaterialListCommandsTest, DeleteKeepsOneMaterial) {
    struct Case {
        int materialCount;
        std::vector<int> selected;
        bool deleted;
        std::vector<std::u16string> left;
    };
    const Case cases[] = {
        {1, {0}, false, {u"デフォルト"}},
        {3, {0, 1, 2}, true, {u"デフォルト"}},
        {3, {2, 1}, true, {u"デフォルト"}},
        {3, {}, false, {u"デフォルト", u"m1", u"m2"}},
    };
    for (const Case& c : cases) {
        // Brings the list back to its first material between cases, without going through the
        // command.
        while (materials().size() > 1) {
            delete materials().back();
            materials().pop_back();
        }
        // Builds m1, m2 and so on from a single digit character, which works for fewer than ten
        // materials.
        for (int i = 1; i < c.materialCount; ++i) addMaterial(u"m" + std::u16string(1, char16_t(u'0' + i)));
        EXPECT_EQ(deleteListMaterials(*document, c.selected), c.deleted);
        std::vector<std::u16string> left;
        for (QxMaterial* m : materials()) left.push_back(m->name);
        EXPECT_EQ(left, c.left) << c.materialCount << " materials, " << c.selected.size() << " selected";
    }
}

TEST_F(MaterialListCommandsTest, SelectFiguresKeepsTheSelectionAndSkipsHiddenFigures) {
    QxMaterial* wanted = addMaterial(u"wanted");
    QxPointFigure* alreadySelected = addPoint(materials()[0]);
    alreadySelected->select(true);
    QxPointFigure* user = addPoint(wanted);
    QxPointFigure* hidden = addPoint(wanted);
    hidden->setVisible(false);
    QxTriangleMeshFigure* mesh = materialListTestMesh(4);
    mesh->setMaterial(materials()[0]);
    // Only triangle 2 uses the wanted material, so that triangle should be selected while the mesh
    // as a whole is not.
    mesh->setPartialMaterial(2, wanted);
    document->addFigure(mesh);

    ASSERT_TRUE(selectFiguresOfListMaterials(*document, {1}));
    // The command adds to the existing selection. This point does not use the wanted material and
    // would lose its mark if the selection were cleared first.
    EXPECT_TRUE(alreadySelected->isSelected());
    EXPECT_TRUE(user->isSelected());
    EXPECT_FALSE(hidden->isSelected());
    EXPECT_FALSE(mesh->isSelected());
    EXPECT_TRUE(mesh->isPartSelected(2));
    EXPECT_FALSE(mesh->isPartSelected(1));
    EXPECT_EQ(recordName(historyCount() - 1), u"材質から図形選択");
    document->undoLastEdit();
    EXPECT_FALSE(user->isSelected());
    EXPECT_FALSE(mesh->isPartSelected(2));
    // Undo goes back to the selection before the command, not to an empty one.
    EXPECT_TRUE(alreadySelected->isSelected());

    const int before = historyCount();
    // With no material chosen nothing happens, and no empty entry may appear in the history.
    EXPECT_FALSE(selectFiguresOfListMaterials(*document, {}));
    EXPECT_EQ(historyCount(), before);
}

TEST_F(MaterialListCommandsTest, GiveToSelectionIsOneEntry) {
    QxMaterial* given = addMaterial(u"given");
    QxPointFigure* selected = addPoint(materials()[0]);
    QxPointFigure* other = addPoint(materials()[0]);
    selected->select(true);
    ASSERT_TRUE(giveListMaterialToSelection(*document, 1));
    EXPECT_EQ(selected->getMaterial(), given);
    EXPECT_EQ(other->getMaterial(), materials()[0]);
    EXPECT_EQ(recordName(historyCount() - 1), u"図形の材質の変更");
    // The list has two entries, so position 7 is out of range and is refused.
    EXPECT_FALSE(giveListMaterialToSelection(*document, 7));
}

TEST_F(MaterialListCommandsTest, DropGivesTheTargetOrItsSelectedTrianglesAndRestoresTheSelection) {
    QxMaterial* given = addMaterial(u"given");
    QxPointFigure* userSelection = addPoint(materials()[0]);
    userSelection->select(true);
    QxPointFigure* target = addPoint(materials()[0]);
    // The target is not selected while another figure is. The drop must change the target alone
    // and leave the user's selection exactly as it was.
    ASSERT_TRUE(dropListMaterialOnFigure(*document, 1, target));
    EXPECT_EQ(target->getMaterial(), given);
    EXPECT_EQ(userSelection->getMaterial(), materials()[0]);
    EXPECT_TRUE(userSelection->isSelected());
    EXPECT_FALSE(target->isSelected());

    QxTriangleMeshFigure* mesh = materialListTestMesh(4);
    mesh->setMaterial(materials()[0]);
    document->addFigure(mesh);
    // With a triangle selected, the same drop changes just that triangle: triangle 0 and the
    // mesh's own material stay, and triangle 1 is still selected afterwards.
    mesh->selectTriangle(1, true);
    ASSERT_TRUE(dropListMaterialOnFigure(*document, 1, mesh));
    EXPECT_EQ(mesh->getTrianglePartialMaterial(1), given);
    EXPECT_NE(mesh->getTrianglePartialMaterial(0), given);
    EXPECT_EQ(mesh->getMaterial(), materials()[0]);
    EXPECT_TRUE(mesh->isPartSelected(1));
}

TEST_F(MaterialListCommandsTest, LoadAppendsOrLeavesTheListAlone) {
    MaterialFileTestFolder folder;
    QxMaterial saved(u"読込");
    saved.setDiffuse(0x00010203);
    ASSERT_TRUE(writeMaterialFile(folder.file("m.kmm"), saved));
    // Four bytes that do not begin with the magic, so the reader refuses them; the other failing
    // path below does not exist at all.
    writeMaterialTestFile(folder.file("bad.kmm"), {1, 2, 3, 4});

    const int before = historyCount();
    EXPECT_EQ(loadListMaterial(*document, folder.file("bad.kmm")), -1);
    EXPECT_EQ(loadListMaterial(*document, folder.file("none.kmm")), -1);
    EXPECT_EQ(materials().size(), 1u);
    // A failed load must leave no history entry, or the next undo would appear to do nothing.
    EXPECT_EQ(historyCount(), before);

    // The result is the new entry's position: one material was there, so it is 1.
    ASSERT_EQ(loadListMaterial(*document, folder.file("m.kmm")), 1);
    EXPECT_EQ(materials()[1]->name, u"読込");
    EXPECT_EQ(materials()[1]->getDiffuse(), 0x00010203u);
    EXPECT_EQ(recordName(historyCount() - 1), u"材質の読み込み");
    EXPECT_TRUE(views.called("refreshMaterialWindows"));
}
