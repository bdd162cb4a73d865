// The document-level undo records: reading a file into the scene and the
// eye-position list and attribute records.

#include "document/QxEyePositionUndoRecords.h"
#include "document/QxReadFileUndoRecord.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/groups/QxPart.h"
#include "figures/materials/QxTexture.h"
#include "geometry/QxTransforms.h"
#include "tests/document/document_test_support.h"
#include "tests/figures/figure_test_support.h"

namespace {

class RecordsFixture : public DocumentFixture {
protected:
    // Returns a raw pointer for the document to take over. When counts is given, the figure
    // reports to it how often it was added and removed, which lets a test follow undo and redo.
    CoreTestFigure* figure(CoreMetaCounts* counts = nullptr) {
        auto* f = new CoreTestFigure({{0, 0, 0}});
        f->metaCounts = counts;
        return f;
    }
    std::unique_ptr<QxUserCoordinateSystem> system(const std::u16string& name) {
        Qx3DTMatrix m;
        setIdentityMatrix(m);
        m(0, 3) = 4.0;
        return std::make_unique<QxUserCoordinateSystem>(name, m);
    }
    // Names the eye positions by single digits from 0, so n may be at most 10. Together with
    // eyeNames the whole list order becomes one string: five entries read 01234, and 024 shows at
    // once which ones are missing.
    void addEyePositions(int n) {
        for (int k = 0; k < n; ++k)
            document->getEyePositions().push_back(
                std::make_unique<QxViewpoint>(std::u16string(1, u'0' + k)));
    }
    std::u16string eyeNames() const {
        std::u16string s;
        for (const auto& e : document->getEyePositions())
            s += e->name;
        return s;
    }
};

TEST_F(RecordsFixture, ReadFileUndoTakesOutWhatTheReadAppendedAndRedoPutsItBack) {
    CoreMetaCounts counts;
    document->addFigure(figure());
    document->backgroundImage = std::make_unique<QxImageBuffer>(2, 2);
    const QxImageBuffer* oldBackground = document->backgroundImage.get();

    // The record is never told which items were read, so it has to be made before the first of
    // them is appended. The figure added earlier is therefore not part of it.
    auto record = std::make_unique<QxReadFileUndoRecord>(*document);
    // Takes the old image out of the document, so that any image found there after the read must
    // have come from the file.
    record->detachBackground();
    // What the read brought.
    CoreTestFigure* newFigure = figure(&counts);
    CoreTestFigure* secondFigure = figure(&counts);
    document->addFigure(newFigure);
    document->addFigure(secondFigure);
    document->getGroupList().push_back(new QxGroupNode(u"G", 0));
    document->getPartList().push_back(new QxPart);
    document->getTextureList().push_back(new QxTexture);
    document->getMaterialList().push_back(new QxMaterial(u"M"));
    document->getUserCoordinateSystems().push_back(system(u"S"));
    document->backgroundImage = std::make_unique<QxImageBuffer>(3, 3);
    const QxImageBuffer* newBackground = document->backgroundImage.get();
    // Has to follow the read. An image now in the document marks the background as replaced, and
    // the old one is kept for undo.
    record->settleBackground();
    EXPECT_TRUE(record->backgroundReplaced);
    // Makes the system that was read the current one, so that undo has to cope with a current
    // index whose entry disappears. The index then falls back to 0.
    ASSERT_TRUE(document->selectUserCoordinateSystem(1, false));
    // The history takes over the record, hence the release.
    document->addUndoRecord(record.release());
    EXPECT_EQ(historyEntry(0), u"1 ファイルの読み込み");

    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(document->getFigureList().size(), 1u);
    EXPECT_TRUE(document->getGroupList().empty());
    EXPECT_TRUE(document->getPartList().empty());
    EXPECT_TRUE(document->getTextureList().empty());
    EXPECT_EQ(document->getMaterialList().size(), 1u);
    EXPECT_EQ(document->getUserCoordinateSystems().size(), 1u);
    // The system that went out is no longer current.
    EXPECT_EQ(document->getCurrentUserCoordinateSystemIndex(), 0);
    // Comparing pointers shows that the original image returned, not a copy of it.
    EXPECT_EQ(document->backgroundImage.get(), oldBackground);
    // One removal for each of the two figures that were read. The figure from before was made
    // without counts and would not show up here.
    EXPECT_EQ(counts.removed, 2);
    EXPECT_TRUE(views.called("updateBackgroundImage"));
    EXPECT_TRUE(document->isCoordinateSystemsChanged());

    ASSERT_TRUE(document->redoNextEdit());
    ASSERT_EQ(document->getFigureList().size(), 3u);
    // Redo brings back the same figure objects in their old order, behind the one that was there
    // first.
    EXPECT_EQ(document->getFigureList()[1], newFigure);
    EXPECT_EQ(document->getFigureList()[2], secondFigure);
    EXPECT_EQ(counts.added, 2);
    EXPECT_EQ(document->getGroupList().size(), 1u);
    EXPECT_EQ(document->getMaterialList().back()->name, u"M");
    EXPECT_EQ(document->getUserCoordinateSystems().back()->name, u"S");
    EXPECT_EQ(document->backgroundImage.get(), newBackground);

    // Undone again and dropped from the history: the record deletes what it
    // holds (the sanitizer checks).
    ASSERT_TRUE(document->undoLastEdit());
    document->undoHistory().clearUndoRecords();
}

TEST_F(RecordsFixture, ReadFileWithoutABackgroundLeavesTheImageAlone) {
    document->backgroundImage = std::make_unique<QxImageBuffer>(2, 2);
    const QxImageBuffer* image = document->backgroundImage.get();
    auto record = std::make_unique<QxReadFileUndoRecord>(*document);
    record->detachBackground();
    EXPECT_EQ(document->backgroundImage, nullptr);
    document->addFigure(figure());
    // The read brought no image, so the detached one goes back into the document. Undo and redo
    // must then leave it in place.
    record->settleBackground();
    EXPECT_FALSE(record->backgroundReplaced);
    EXPECT_EQ(document->backgroundImage.get(), image);
    document->addUndoRecord(record.release());
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(document->backgroundImage.get(), image);
    ASSERT_TRUE(document->redoNextEdit());
    EXPECT_EQ(document->backgroundImage.get(), image);
}

TEST_F(RecordsFixture, DeletingEyePositionsOneAndThreeOfFiveUndoesInOrder) {
    addEyePositions(5);
    auto record = std::make_unique<QxEyePositionDeleteUndoRecord>(*document);
    // The indices may come unsorted, repeated or out of range. From {3, 1, 1, 9} on five entries
    // the second 1 and the 9 are ignored, so entries 1 and 3 go and 024 remains.
    ASSERT_TRUE(record->removeFromDocument({3, 1, 1, 9}));
    // A record removes only once. The second call returns false and leaves entry 0 in the list.
    EXPECT_FALSE(record->removeFromDocument({0}));
    document->addUndoRecord(record.release());
    EXPECT_EQ(eyeNames(), u"024");
    EXPECT_EQ(historyEntry(0), u"1 視点位置の削除");

    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(eyeNames(), u"01234");
    ASSERT_TRUE(document->redoNextEdit());
    EXPECT_EQ(eyeNames(), u"024");
}

TEST_F(RecordsFixture, AddedEyePositionGoesOnUndoAndReturnsOnRedo) {
    addEyePositions(2);
    auto record = std::make_unique<QxEyePositionAddUndoRecord>(*document);
    // Appends to the document's list itself, so the caller must not push the eye position as well.
    record->append(std::make_unique<QxViewpoint>(u"N"));
    document->addUndoRecord(record.release());
    EXPECT_EQ(eyeNames(), u"01N");
    EXPECT_EQ(historyEntry(0), u"1 視点位置の追加");
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(eyeNames(), u"01");
    ASSERT_TRUE(document->redoNextEdit());
    EXPECT_EQ(eyeNames(), u"01N");
}

TEST_F(RecordsFixture, AttributeChangeRestoresEveryMarkButKeepsSystemIndices) {
    addEyePositions(3);
    auto& eyes = document->getEyePositions();
    eyes[2]->openWithDocument = true;
    eyes[0]->coordinateSystem = 4;

    // Marking eye position 0 clears the mark of eye position 2 in the same step.
    auto record = std::make_unique<QxEyePositionChangeUndoRecord>(*document);
    // Stores the attributes as they are now, so it must come before the edits; called after them,
    // undo would restore the edited values. Both eye positions share one record so that a single
    // undo moves the mark back.
    record->addEyePosition(eyes[0].get());
    eyes[0]->name = u"renamed";
    eyes[0]->openWithDocument = true;
    record->addEyePosition(eyes[2].get());
    eyes[2]->openWithDocument = false;
    document->addUndoRecord(record.release());
    EXPECT_EQ(historyEntry(0), u"1 視点位置の属性変更");

    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(eyes[0]->name, u"0");
    EXPECT_FALSE(eyes[0]->openWithDocument);
    EXPECT_TRUE(eyes[2]->openWithDocument);
    EXPECT_EQ(eyes[0]->coordinateSystem, 4);
    // The new name was never passed to the record, so it must be picked up from the live eye
    // position before undo overwrites it.
    ASSERT_TRUE(document->redoNextEdit());
    EXPECT_EQ(eyes[0]->name, u"renamed");
    EXPECT_TRUE(eyes[0]->openWithDocument);
    EXPECT_FALSE(eyes[2]->openWithDocument);
}

} // namespace
