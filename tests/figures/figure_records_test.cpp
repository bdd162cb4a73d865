#include "figure_test_support.h"

#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxDeleteFiguresUndoRecord.h"
#include "figures/groups/QxFigureGroupUndoRecord.h"
#include "figures/core/QxFigureListUndoRecord.h"
#include "figures/materials/QxFigureMaterialUndoRecord.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigureAddUndoRecord.h"
#include "figures/core/QxReverseFiguresUndoRecord.h"
#include "figures/core/QxShapeBackupRecord.h"
#include "figures/basic/QxSplitSegmentsUndoRecord.h"
#include "geometry/QxTransforms.h"
#include "tests/support/fault_injection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Appends its tag to a shared log on every undo and redo.
class LogRecord : public QxUndoRecord {
public:
    LogRecord(std::string& log, char tag, bool ok = true) : log_(log), tag_(tag), ok_(ok) {}

protected:
    bool doUndo() override {
        log_ += 'u';
        log_ += tag_;
        return ok_;
    }
    bool doRedo() override {
        log_ += 'r';
        log_ += tag_;
        return ok_;
    }

private:
    std::string& log_;
    char tag_;
    bool ok_;
};

TEST(UndoRecord, UndoAndRedoOnlyActFromTheMatchingState) {
    std::string log;
    LogRecord r(log, 'a');
    EXPECT_FALSE(r.redo());
    EXPECT_TRUE(r.undo());
    EXPECT_FALSE(r.undo());
    EXPECT_TRUE(r.redo());
    EXPECT_FALSE(r.redo());
    EXPECT_EQ(log, "uara");
    // A failing undo leaves the record undone all the same.
    LogRecord failing(log, 'f', false);
    EXPECT_FALSE(failing.undo());
    EXPECT_TRUE(failing.isUndone());
    std::u16string name = u"x";
    failing.getName(name);
    EXPECT_EQ(name, u"");
}

TEST(CompoundUndoRecord, UndoesBackwardsRedoesForwardsAndSkipsChildrenInPlace) {
    std::string log;
    QxCompoundUndoRecord compound;
    compound.name = u"まとめ";
    auto* b = new LogRecord(log, 'B');
    compound.addRecord(new LogRecord(log, 'A'));
    compound.addRecord(b);
    compound.addRecord(nullptr);
    compound.addRecord(new LogRecord(log, 'C', false));
    EXPECT_TRUE(compound.undo());
    EXPECT_EQ(log, "uCuBuA");
    log.clear();
    EXPECT_TRUE(compound.redo());
    EXPECT_EQ(log, "rArBrC");

    // B undone on its own is skipped by the compound's undo, then redone with it.
    log.clear();
    b->undo();
    compound.undo();
    EXPECT_EQ(log, "uBuCuA");
    log.clear();
    compound.redo();
    EXPECT_EQ(log, "rArBrC");

    std::u16string name;
    compound.getName(name);
    EXPECT_EQ(name, u"まとめ");
    QxSplitSegmentsUndoRecord split;
    split.getName(name);
    EXPECT_EQ(name, u"線分の分割");
}

TEST(CompoundUndoRecord, EmptyCompoundUndoesAndRedoesAsTrue) {
    QxCompoundUndoRecord compound;
    EXPECT_TRUE(compound.undo());
    EXPECT_FALSE(compound.undo());
    EXPECT_TRUE(compound.redo());
}

// An entry carrying a tag, so that tests can tell entries apart.
std::unique_ptr<QxMemberEntry> taggedEntry(QxGroupNode* node, double tag) {
    auto entry = std::make_unique<QxMemberEntry>();
    entry->boneData = std::make_unique<QxBoneData>();
    QxJointMatrix m = identityJointMatrix;
    m[3] = tag;
    entry->jointMatrices[node] = m;
    return entry;
}

double entryTag(QxGroupNode* node, QxModelFigure* f) {
    QxMemberEntry* entry = nullptr;
    if (!node->findMemberEntry(entry, f) || !entry)
        return -1.0;
    auto it = entry->jointMatrices.find(node);
    return it == entry->jointMatrices.end() ? -2.0 : it->second[3];
}

// Five figures; 0, 1, 3 in group A with tags 10, 11, 13, the others in B.
struct FiveFigures : ::testing::Test {
    void SetUp() override {
        for (int i = 0; i < 5; ++i) {
            auto* f = new CoreTestFigure(corePoints(2, i));
            doc.figures.push_back(f);
            QxGroupNode* node = (i == 0 || i == 1 || i == 3) ? &a : &b;
            node->addMemberEntry(f, taggedEntry(node, 10.0 + i));
        }
        original = doc.figures;
    }
    void TearDown() override {
        for (QxModelFigure* f : doc.figures) {
            if (f->getGroup())
                f->getGroup()->removeMember(f);
        }
    }
    // Deletes the figures at the positions as the delete command does.
    QxDeleteFiguresUndoRecord* deleteFigures(const std::vector<int>& positions) {
        auto* record = new QxDeleteFiguresUndoRecord(&doc);
        for (int p : positions) {
            QxModelFigure* f = doc.figures[static_cast<std::size_t>(p)];
            EXPECT_TRUE(record->addFigure(f, p));
            if (f->getGroup())
                f->getGroup()->removeMember(f);
        }
        for (auto it = positions.rbegin(); it != positions.rend(); ++it)
            doc.figures.erase(doc.figures.begin() + *it);
        return record;
    }

    QxGroupNode a{u"A", 0};
    QxGroupNode b{u"B", 0};
    CoreTestDocument doc;
    std::vector<QxModelFigure*> original;
};

TEST_F(FiveFigures, DeleteUndoRedoRestoresOrderGroupsAndEntries) {
    std::unique_ptr<QxDeleteFiguresUndoRecord> record(deleteFigures({1, 3}));
    EXPECT_EQ(doc.figures, (std::vector<QxModelFigure*>{original[0], original[2], original[4]}));
    EXPECT_FALSE(a.isMember(original[1]));
    EXPECT_EQ(original[3]->getGroup(), nullptr);

    ASSERT_TRUE(record->undo());
    EXPECT_EQ(doc.figures, original);
    EXPECT_EQ(original[1]->getGroup(), &a);
    EXPECT_EQ(original[3]->getGroup(), &a);
    EXPECT_EQ(entryTag(&a, original[1]), 11.0);
    EXPECT_EQ(entryTag(&a, original[3]), 13.0);
    EXPECT_EQ(record->getHeldCount(), 0u);

    // The entries change while the figures are back; redo takes the current ones.
    a.replaceMemberEntry(taggedEntry(&a, 21.0), original[1]);
    ASSERT_TRUE(record->redo());
    EXPECT_EQ(doc.figures, (std::vector<QxModelFigure*>{original[0], original[2], original[4]}));
    ASSERT_TRUE(record->undo());
    EXPECT_EQ(doc.figures, original);
    EXPECT_EQ(entryTag(&a, original[1]), 21.0);
    EXPECT_EQ(entryTag(&a, original[0]), 10.0);
    EXPECT_EQ(entryTag(&b, original[2]), 12.0);
}

TEST_F(FiveFigures, DeleteUndoAndRedoUnderARefusedHeapKeepOrderGroupsAndEntries) {
    // A command's rollback undoes its deletion when the heap refuses every
    // request: the figures go back in place with their entries, and out again.
    const std::vector<std::vector<int>> cases{{0}, {4}, {1, 3}, {0, 2, 4}, {0, 1, 2, 3, 4}};
    for (const std::vector<int>& positions : cases) {
        SCOPED_TRACE(::testing::PrintToString(positions));
        std::unique_ptr<QxDeleteFiguresUndoRecord> record(deleteFigures(positions));
        {
            fault_injection::AllocationFault refuseAll({1, 0, 0});
            ASSERT_TRUE(record->undo());
            EXPECT_EQ(refuseAll.refused(), 0u);
        }
        EXPECT_EQ(doc.figures, original);
        EXPECT_EQ(entryTag(&a, original[1]), 11.0);
        EXPECT_EQ(entryTag(&a, original[3]), 13.0);
        EXPECT_EQ(entryTag(&b, original[4]), 14.0);
        {
            fault_injection::AllocationFault refuseAll({1, 0, 0});
            ASSERT_TRUE(record->redo());
            ASSERT_TRUE(record->undo());
            EXPECT_EQ(refuseAll.refused(), 0u);
        }
        EXPECT_EQ(doc.figures, original);
        EXPECT_EQ(original[4]->getGroup(), &b);
    }
}

TEST_F(FiveFigures, AddRecordTakesFiguresOutAndOwnsThemOnlyWhileUndone) {
    // Two figures appended by a command.
    auto* added1 = new CoreTestFigure(corePoints(1));
    auto* added2 = new CoreTestFigure(corePoints(1));
    doc.figures.push_back(added1);
    doc.figures.push_back(added2);
    b.addMemberEntry(added2, taggedEntry(&b, 77.0));
    auto record = std::make_unique<QxFigureListUndoRecord>(&doc);
    EXPECT_TRUE(record->recordAddedFigure(5));
    EXPECT_TRUE(recordAddedFigure(*record, 6));
    std::u16string name;
    record->getName(name);
    EXPECT_EQ(name, u"図形の追加");

    ASSERT_TRUE(record->undo());
    EXPECT_EQ(doc.figures, original);
    EXPECT_FALSE(b.isMember(added2));
    EXPECT_FALSE(record->recordAddedFigure(0));
    ASSERT_TRUE(record->redo());
    EXPECT_EQ(doc.figures.size(), 7u);
    EXPECT_EQ(doc.figures[6], added2);
    EXPECT_EQ(entryTag(&b, added2), 77.0);

    // Destroying a done record frees nothing of the document.
    record.reset();
    EXPECT_EQ(doc.figures.size(), 7u);
    EXPECT_EQ(added1->getControlPointCount(), 1);

    // Destroying an undone one frees the figures it holds (the sanitizer
    // reports a leak otherwise).
    auto second = std::make_unique<QxFigureListUndoRecord>(&doc);
    second->recordAddedFigure(5);
    second->recordAddedFigure(6);
    second->undo();
    EXPECT_EQ(second->getHeldCount(), 2u);
    EXPECT_EQ(doc.figures, original);
    second.reset();
}

TEST_F(FiveFigures, AddRecordOfScatteredPositionsRestoresTheListExactly) {
    // Positions 3 and 5 of a list of six noted as added.
    auto* sixth = new CoreTestFigure(corePoints(1));
    doc.figures.push_back(sixth);
    const std::vector<QxModelFigure*> six = doc.figures;
    QxFigureListUndoRecord record(&doc);
    EXPECT_TRUE(record.recordAddedFigure(3));
    EXPECT_TRUE(record.recordAddedFigure(5));

    ASSERT_TRUE(record.undo());
    EXPECT_EQ(doc.figures, (std::vector<QxModelFigure*>{six[0], six[1], six[2], six[4]}));
    // An undone record notes nothing more.
    EXPECT_FALSE(record.recordAddedFigure(1));
    EXPECT_EQ(record.getPositions(), (std::vector<int>{3, 5}));
    ASSERT_TRUE(record.redo());
    EXPECT_EQ(doc.figures, six);
}

TEST_F(FiveFigures, MetaballFiguresLeaveAndRejoinTheFieldOnceEach) {
    CoreMetaCounts counts;
    static_cast<CoreTestFigure*>(original[2])->metaCounts = &counts;
    std::unique_ptr<QxDeleteFiguresUndoRecord> record(deleteFigures({2}));
    EXPECT_EQ(counts.removed, 1);
    EXPECT_EQ(counts.added, 0);
    record->undo();
    EXPECT_EQ(counts.removed, 1);
    EXPECT_EQ(counts.added, 1);
    record->redo();
    EXPECT_EQ(counts.removed, 2);
    record->undo();
    EXPECT_EQ(counts.added, 2);

    // The add record registers on recording and follows undo and redo.
    CoreMetaCounts addCounts;
    auto* added = new CoreTestFigure(corePoints(1), kFigureMetaBall);
    added->metaCounts = &addCounts;
    doc.figures.push_back(added);
    QxFigureListUndoRecord addRecord(&doc);
    addRecord.recordAddedFigure(5);
    EXPECT_EQ(addCounts.added, 1);
    addRecord.undo();
    addRecord.redo();
    EXPECT_EQ(addCounts.removed, 1);
    EXPECT_EQ(addCounts.added, 2);
}

TEST_F(FiveFigures, DeletedFiguresReturnEvenWhenTheListShrankMeanwhile) {
    std::unique_ptr<QxDeleteFiguresUndoRecord> record(deleteFigures({3, 4}));
    // Another change removes two more figures (held by this test meanwhile).
    std::vector<QxModelFigure*> removed(doc.figures.begin(), doc.figures.begin() + 2);
    doc.figures.erase(doc.figures.begin(), doc.figures.begin() + 2);
    record->undo();
    EXPECT_EQ(doc.figures, (std::vector<QxModelFigure*>{original[2], original[3], original[4]}));
    doc.figures.insert(doc.figures.begin(), removed.begin(), removed.end());
}

TEST_F(FiveFigures, GroupRecordExchangesGroupsAndEntries) {
    CoreTestFigure* f = static_cast<CoreTestFigure*>(original[1]);
    QxFigureGroupUndoRecord record(&doc);
    record.addFigure(1);
    // Move the figure from A to B; B gives it a new entry.
    a.removeMember(f);
    b.addMemberEntry(f, taggedEntry(&b, 50.0));

    ASSERT_TRUE(record.undo());
    EXPECT_EQ(f->getGroup(), &a);
    EXPECT_FALSE(b.isMember(f));
    EXPECT_EQ(entryTag(&a, f), 11.0);
    ASSERT_TRUE(record.redo());
    EXPECT_EQ(f->getGroup(), &b);
    EXPECT_FALSE(a.isMember(f));
    EXPECT_EQ(entryTag(&b, f), 50.0);
    std::u16string name;
    record.getName(name);
    EXPECT_EQ(name, u"図形のグループの変更");

    // A figure without a group moved in, then undone.
    auto* loose = new CoreTestFigure(corePoints(1));
    doc.figures.push_back(loose);
    QxFigureGroupUndoRecord joinRecord(&doc);
    joinRecord.addFigure(5);
    a.addMemberEntry(loose, taggedEntry(&a, 60.0));
    joinRecord.undo();
    EXPECT_EQ(loose->getGroup(), nullptr);
    EXPECT_FALSE(a.isMember(loose));
    joinRecord.redo();
    EXPECT_EQ(entryTag(&a, loose), 60.0);
}

TEST_F(FiveFigures, GroupRecordCoversFiguresOfPartLists) {
    std::vector<QxModelFigure*> partList{new CoreTestFigure(corePoints(1))};
    QxFigureGroupUndoRecord record(&doc);
    record.addListFigure(0, &partList);
    b.addMemberEntry(partList[0], taggedEntry(&b, 5.0));
    record.undo();
    EXPECT_EQ(partList[0]->getGroup(), nullptr);
    EXPECT_FALSE(b.isMember(partList[0]));
    delete partList[0];
}

TEST(FigureBackupRecord, KeepsExtraDataThroughUndoAndRedo) {
    CoreTestFigure f(corePoints(3));
    const char bytes[] = {4, 5, 6};
    f.setExtraData(u"ext", bytes, 3);
    f.attribute = 1.0;
    QxFigureBackupRecord record(&f);
    f.move(Qx3DPoint(1, 0, 0));
    f.attribute = 2.0;
    const char later[] = {7};
    f.setExtraData(u"later", later, 1);

    ASSERT_TRUE(record.undo());
    EXPECT_EQ(f.points().points[0].x, 0.0);
    EXPECT_EQ(f.attribute, 1.0);
    ASSERT_NE(f.getExtraData(), nullptr);
    EXPECT_EQ(f.getExtraDataSize(u"ext"), 3);
    EXPECT_EQ(f.getExtraDataSize(u"later"), 0);
    ASSERT_TRUE(record.redo());
    EXPECT_EQ(f.points().points[0].x, 1.0);
    EXPECT_EQ(f.attribute, 2.0);
    EXPECT_EQ(f.getExtraDataSize(u"ext"), 3);
    EXPECT_EQ(f.getExtraDataSize(u"later"), 1);
    EXPECT_EQ(f.getExtraData()->getData(u"ext")[2], 6);
}

TEST(BackupRecords, ReportTheBytesOfTheFigureTheyHold) {
    // The history keeps itself within the memory budget by what its records
    // say they hold: a backup of a big figure must not say nothing.
    CoreTestFigure small(corePoints(2));
    CoreTestFigure big(corePoints(20000));
    for (CoreTestFigure* f : {&small, &big}) {
        const QxShapeBackupRecord shape(f);
        const QxFigureBackupRecord whole(f);
        EXPECT_EQ(shape.heldBytes(), estimatedFigureBytes(*f));
        EXPECT_EQ(whole.heldBytes(), estimatedFigureBytes(*f));
    }
    EXPECT_GE(QxShapeBackupRecord(&big).heldBytes(), 20000u * 60u);
}

TEST(ShapeBackupRecord, ExchangesShapeAndMemberEntry) {
    QxGroupNode node(u"g", 0);
    CoreTestFigure f(corePoints(2));
    node.addMemberEntry(&f, taggedEntry(&node, 1.0));
    std::unique_ptr<QxUndoRecord> record(f.transformWithUndo([] {
        Qx3DTMatrix m;
        makeTranslationMatrix(m, 0, 0, 4);
        return m;
    }()));
    node.replaceMemberEntry(taggedEntry(&node, 2.0), &f);
    EXPECT_EQ(f.points().points[1].z, 3.0);

    record->undo();
    EXPECT_EQ(f.points().points[1].z, -1.0);
    EXPECT_EQ(entryTag(&node, &f), 1.0);
    record->redo();
    EXPECT_EQ(f.points().points[1].z, 3.0);
    EXPECT_EQ(entryTag(&node, &f), 2.0);
    record->undo();
    EXPECT_EQ(f.points().points[1].z, -1.0);

    // The entry record alone.
    QxMemberEntryBackupRecord entryRecord(&f);
    node.replaceMemberEntry(taggedEntry(&node, 3.0), &f);
    entryRecord.undo();
    EXPECT_EQ(entryTag(&node, &f), 1.0);
    entryRecord.redo();
    EXPECT_EQ(entryTag(&node, &f), 3.0);
    node.removeMember(&f);
    // Once the figure has left the group the entry record changes nothing.
    entryRecord.undo();
    EXPECT_FALSE(node.isMember(&f));
}

TEST(FigureMaterialUndoRecord, ExchangesMaterialsThroughSetMaterial) {
    auto* m1 = reinterpret_cast<QxMaterial*>(0x100);
    auto* m2 = reinterpret_cast<QxMaterial*>(0x200);
    CoreTestFigure f(corePoints(1), kFigurePolyline, m1);
    QxFigureMaterialUndoRecord record;
    record.addFigure(&f, f.setMaterial(m2));
    record.undo();
    EXPECT_EQ(f.getMaterial(), m1);
    record.redo();
    EXPECT_EQ(f.getMaterial(), m2);
    std::u16string name;
    record.getName(name);
    EXPECT_EQ(name, u"図形の材質の変更");
}

TEST(PartFigureAddUndoRecord, MovesTheLastFigureAndRefusesWhenNothingToMove) {
    QxPart part;
    part.setFigures({new CoreTestFigure({{0, 0, 0}, {1, 1, 1}})}, true);
    part.figures.push_back(new CoreTestFigure({{5, 5, 5}}));
    part.updateBoundingBox();
    EXPECT_EQ(part.box[0], 5.0);
    QxPartFigureAddUndoRecord record(&part);
    EXPECT_TRUE(record.undo());
    EXPECT_EQ(part.figures.size(), 1u);
    EXPECT_EQ(part.box[0], 1.0);
    EXPECT_NE(record.getHeldFigure(), nullptr);
    EXPECT_TRUE(record.redo());
    EXPECT_EQ(part.figures.size(), 2u);

    QxPart empty;
    empty.updateBoundingBox();
    EXPECT_EQ(std::vector<double>(empty.box, empty.box + 6), std::vector<double>(6, 0.0));
    QxPartFigureAddUndoRecord nothing(&empty);
    EXPECT_FALSE(nothing.undo());
    EXPECT_FALSE(nothing.redo());
}

// Notes the order in which figures are reversed.
class ReverseOrderFigure : public CoreTestFigure {
public:
    ReverseOrderFigure(int figureId, std::vector<int>& reversedLog)
        : CoreTestFigure(corePoints(2)), id(figureId), log(reversedLog) {}
    void reverse() override {
        log.push_back(id);
        CoreTestFigure::reverse();
    }
    int id;
    std::vector<int>& log;
};

TEST(ReverseFiguresUndoRecord, IndexesAreReversedInOrderAndATwiceUndoneRecordOnlyOnce) {
    CoreTestDocument doc;
    std::vector<int> log;
    for (int i = 0; i < 8; ++i)
        doc.figures.push_back(new ReverseOrderFigure(i, log));
    QxReverseFiguresUndoRecord record(&doc.figures);
    record.indices = {3, 7};
    EXPECT_TRUE(record.undo());
    EXPECT_EQ(log, (std::vector<int>{3, 7}));
    EXPECT_TRUE(record.redo());
    EXPECT_EQ(log, (std::vector<int>{3, 7, 3, 7}));
    EXPECT_TRUE(record.undo());
    record.undo();
    EXPECT_EQ(log, (std::vector<int>{3, 7, 3, 7, 3, 7})) << "the second undo in a row does nothing";
    std::u16string name;
    record.getName(name);
    EXPECT_EQ(name, u"図形の反転");
}

TEST(ReverseFiguresUndoRecord, AnEmptyRecordSucceedsAndChangesNothing) {
    CoreTestDocument doc;
    doc.figures.push_back(new CoreTestFigure(corePoints(3)));
    QxReverseFiguresUndoRecord record(&doc.figures);
    auto& pts = static_cast<CoreTestFigure*>(doc.figures[0])->points().points;
    EXPECT_TRUE(record.undo());
    EXPECT_TRUE(record.redo());
    EXPECT_EQ(pts[0].x, 0.0);
}

TEST(ReverseFiguresUndoRecord, UndoAndRedoEachReverse) {
    CoreTestDocument doc;
    doc.figures.push_back(new CoreTestFigure(corePoints(3)));
    QxReverseFiguresUndoRecord record(&doc.figures);
    record.indices.push_back(0);
    auto& pts = static_cast<CoreTestFigure*>(doc.figures[0])->points().points;
    record.undo();
    EXPECT_EQ(pts[0].x, 2.0);
    record.redo();
    EXPECT_EQ(pts[0].x, 0.0);
}

} // namespace
