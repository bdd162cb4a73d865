/*
 * Runs the undo records for the material list, for material edits and for the animation position
 * against an in-memory document. Each test makes a change or prepares its result, then calls undo
 * and redo and compares the lists, the figures and the counters after each step. List records pass
 * ownership of a material back and forth between the document and heldMaterial. The edit and
 * position records instead exchange their stored state with the live one, so the same exchange
 * serves both directions.
 */
#include "figures/materials/QxMaterialUndoRecords.h"

#include "figures/groups/QxGroupNode.h"
#include "tests/figures/material_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A document with three materials and figures using them; it owns both.
class MaterialRecordTest : public ::testing::Test {
protected:
    // Materials come first because figure i is built with material i. The members are destroyed in
    // reverse order, so the figures go before the materials they point to.
    void SetUp() override {
        document.viewManager = &views;
        for (const char16_t* n : {u"m0", u"m1", u"m2"}) {
            owned.push_back(std::make_unique<QxMaterial>(n));
            document.materials.push_back(owned.back().get());
        }
        for (int i = 0; i < 3; ++i) {
            figures.push_back(std::make_unique<MaterialTestFigure>(document.materials[i]));
            document.figures.push_back(figures.back().get());
        }
    }
    void TearDown() override {
        // Materials the document still lists but the fixture does not own.
        for (QxMaterial* m : document.materials) {
            bool isOwned = false;
            for (const auto& o : owned) {
                isOwned = isOwned || o.get() == m;
            }
            if (!isOwned) {
                // These come from createMaterial and have no other owner while they are listed.
                // The figures are still alive here, so a test must not leave one using such a
                // material.
                delete m;
            }
        }
    }
    // Appends a new material the way the create command does.
    QxMaterial* createMaterial(const char16_t* name) {
        // The document's list holds the only pointer until a record takes the material over. If it
        // is listed at the end of the test, TearDown deletes it.
        auto* m = new QxMaterial(name);
        document.materials.push_back(m);
        return m;
    }

    MaterialTestViewManager views;
    MaterialTestDocument document;
    std::vector<std::unique_ptr<QxMaterial>> owned;
    std::vector<std::unique_ptr<MaterialTestFigure>> figures;
};

TEST_F(MaterialRecordTest, UndoingACreationGivesUsersTheFirstMaterialForGood) {
    QxMaterial* created = createMaterial(u"new");
    figures[1]->setMaterial(created);
    // The new material sits at index 3, not at the 0 given here. For a creation, undo takes out
    // the appended entry, as the check on heldMaterial shows.
    QxMaterialListUndoRecord record(&document, QxMaterialListUndoRecord::kindCreate, 0);
    std::u16string name;
    record.getName(name);
    EXPECT_EQ(name, u"材質の作成");

    ASSERT_TRUE(record.undo());
    EXPECT_EQ(document.materials.size(), 3u);
    // The record now owns the material, which redo needs to bring back the same object and not a
    // copy.
    EXPECT_EQ(record.heldMaterial.get(), created);
    // Figure 1 used the removed material and falls back to the first in the list. Figure 2 did not
    // use it and keeps its own.
    EXPECT_EQ(figures[1]->getMaterial(), document.materials[0]);
    EXPECT_EQ(figures[2]->getMaterial(), document.materials[2]);
    EXPECT_EQ(views.optionRefreshes, 1);
    EXPECT_EQ(document.materialsChanged, 1);
    EXPECT_EQ(document.materialToShow, nullptr);

    ASSERT_TRUE(record.redo());
    ASSERT_EQ(document.materials.size(), 4u);
    EXPECT_EQ(document.materials[3], created);
    // Ownership has gone back to the list. If the record kept the pointer as well, the material
    // would be deleted twice.
    EXPECT_EQ(record.heldMaterial, nullptr);
    // Redo does not give the material back to the figure.
    EXPECT_EQ(figures[1]->getMaterial(), document.materials[0]);
}

TEST_F(MaterialRecordTest, DeletionPutsTheMaterialBackAtItsIndex) {
    // The delete command takes the material out itself; the record holds it.
    QxMaterialListUndoRecord record(&document, QxMaterialListUndoRecord::kindDelete, 1);
    QxMaterial* m1 = document.materials[1];
    record.heldMaterial.reset(m1);
    document.materials.erase(document.materials.begin() + 1);
    // The fixture gives up its claim because the record owns the material from here on. Without
    // the release both would delete it.
    owned[1].release();
    // Moves the figure to another material, so that it does not point to one the record will
    // delete.
    figures[1]->replaceMaterial(m1, document.materials[0]);

    ASSERT_TRUE(record.undo());
    ASSERT_EQ(document.materials.size(), 3u);
    // The material returns between m0 and m2. Appending it would change the indices that other
    // records rely on.
    EXPECT_EQ(document.materials[1], m1);
    ASSERT_TRUE(record.redo());
    EXPECT_EQ(document.materials.size(), 2u);
    EXPECT_EQ(record.heldMaterial.get(), m1);
    std::u16string name;
    record.getName(name);
    EXPECT_EQ(name, u"材質の削除");
    // Destroying the record frees the held material (checked by the sanitizer).
}

TEST_F(MaterialRecordTest, ListRecordChangesNothingWhenTheMaterialIsNotThere) {
    // A deletion record whose index lies beyond the list takes nothing out.
    QxMaterialListUndoRecord badIndex(&document, QxMaterialListUndoRecord::kindDelete, 7);
    badIndex.undo();
    badIndex.redo();
    // Index 7 does not exist in a list of three. Nothing is held and the size stays at 3, so undo
    // did not insert a null entry either.
    EXPECT_EQ(badIndex.heldMaterial, nullptr);
    EXPECT_EQ(document.materials.size(), 3u);

    // Undoing a read on an empty list holds nothing.
    MaterialTestDocument empty;
    QxMaterialListUndoRecord read(&empty, QxMaterialListUndoRecord::kindRead, 0);
    read.undo();
    EXPECT_EQ(read.heldMaterial, nullptr);
    EXPECT_TRUE(empty.materials.empty());
    std::u16string name;
    read.getName(name);
    EXPECT_EQ(name, u"材質の読み込み");
}

TEST_F(MaterialRecordTest, EditRecordExchangesAndResetsFigures) {
    QxMaterial* m = document.materials[2];
    // Separated so that setting ambient leaves diffuse alone and one colour is enough to follow
    // the exchange.
    m->setSeparateAmbient(true);
    m->setAmbient(0x112233);
    m->recordKeys = false;
    QxEditMaterialUndoRecord record(&document);
    // Takes the snapshot, so it has to come before the edit. The copy then holds 0x112233 and the
    // material 0x445566, and undo swaps the two.
    record.setMaterial(m);
    EXPECT_TRUE(record.copy.name == u"m2");
    m->setAmbient(0x445566);
    m->name = u"renamed";

    // Taken as a baseline so that the check below measures the calls made by undo alone.
    const int callsBefore = figures[2]->setMaterialCalls;
    ASSERT_TRUE(record.undo());
    EXPECT_EQ(m->getAmbient(), 0x112233u);
    EXPECT_EQ(m->name, u"m2");
    EXPECT_FALSE(m->recordKeys); // not part of the exchange
    EXPECT_EQ(record.copy.getAmbient(), 0x445566u);
    // The figure already uses this material, yet it is set once more so that the figure takes in
    // the changed values. Figure 0 uses another material and is not touched.
    EXPECT_EQ(figures[2]->setMaterialCalls, callsBefore + 1);
    EXPECT_EQ(figures[2]->getMaterial(), m);
    EXPECT_EQ(figures[0]->setMaterialCalls, 0);
    EXPECT_EQ(views.lockCount, 1);
    // The lock was taken once and released again. A depth left above 0 would mean drawing stayed
    // blocked.
    EXPECT_EQ(views.lockDepth, 0);
    EXPECT_EQ(document.materialsChanged, 1);

    ASSERT_TRUE(record.redo());
    EXPECT_EQ(m->getAmbient(), 0x445566u);
    EXPECT_EQ(m->name, u"renamed");
    std::u16string name;
    record.getName(name);
    EXPECT_EQ(name, u"材質を編集");
}

// A child that notes the position it saw when it was undone and redone.
class PositionProbe : public QxUndoRecord {
public:
    // Keeps references only, so the document and the log must outlive the probe. The tests declare
    // the log before the record for this reason.
    PositionProbe(MaterialTestDocument& d, std::vector<float>& log) : doc(d), seen(log) {}

protected:
    bool doUndo() override {
        seen.push_back(doc.position);
        return true;
    }
    bool doRedo() override {
        seen.push_back(doc.position);
        return true;
    }

private:
    MaterialTestDocument& doc;
    std::vector<float>& seen;
};

TEST_F(MaterialRecordTest, AnimationPositionRecordOrdersChildrenAroundTheExchange) {
    MaterialTestAnimationWindow window;
    views.animationWindow = &window;
    QxGroupNode a;
    QxGroupNode b;
    document.groups = {&a, &b};
    document.position = 0.75f;
    std::vector<float> seen;

    QxAnimationPositionUndoRecord record(&document, 0.25f);
    std::u16string name;
    record.getName(name);
    EXPECT_EQ(name, u"アニメーション位置の変更");
    record.addRecord(new PositionProbe(document, seen));

    // The document starts at 0.75 and the record at 0.25. Undo exchanges them first, so the probe
    // sees 0.25.
    ASSERT_TRUE(record.undo());
    EXPECT_EQ(document.position, 0.25f);
    EXPECT_EQ(record.position, 0.75f);
    EXPECT_EQ(a.poseTime, 0.25);
    EXPECT_EQ(b.poseTime, 0.25);
    EXPECT_EQ(window.syncs, 1);
    EXPECT_EQ(views.groupsNotified, 1);
    EXPECT_EQ(views.notifiedGroups.size(), 2u);

    // Redo runs the probe while the document is still at 0.25 and then exchanges back to 0.75. The
    // other order would log 0.75, so children work at the same position in both directions.
    ASSERT_TRUE(record.redo());
    EXPECT_EQ(document.position, 0.75f);
    EXPECT_EQ(a.poseTime, 0.75);
    // Undo runs the children after the exchange, redo before it.
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.25f}));

    // swapPosition: exchange and pose times, no window updates.
    record.swapPosition();
    EXPECT_EQ(document.position, 0.25f);
    EXPECT_EQ(b.poseTime, 0.25);
    // The 2 comes from the undo and the redo above. swapPosition added nothing to it.
    EXPECT_EQ(window.syncs, 2);
    EXPECT_EQ(views.groupsNotified, 2);
    // The document outlives the local nodes, so its pointers to them are dropped before they go
    // out of scope.
    document.groups.clear();
}

TEST_F(MaterialRecordTest, AnimationPositionRecordWithoutChildren) {
    QxGroupNode node;
    QxGroupNode other(u"joint", 2);
    QxGroupNode child;
    // The child is both below other and in the document's list. It must receive the same pose time
    // as the nodes without a parent.
    other.addChild(&child);
    document.groups = {&node, &other, &child};
    // Without a view manager there is no window to update, but the position and the pose times
    // still have to change.
    document.viewManager = nullptr;
    document.position = 0.5f;
    QxAnimationPositionUndoRecord record(&document, 0.1f);
    ASSERT_TRUE(record.undo());
    EXPECT_EQ(document.position, 0.1f);
    for (const QxGroupNode* n : {&node, &other, &child})
        EXPECT_FLOAT_EQ(static_cast<float>(n->poseTime), 0.1f);
    ASSERT_TRUE(record.redo());
    EXPECT_EQ(document.position, 0.5f);
    for (const QxGroupNode* n : {&node, &other, &child})
        EXPECT_FLOAT_EQ(static_cast<float>(n->poseTime), 0.5f);
    document.groups.clear();
}

} // namespace
