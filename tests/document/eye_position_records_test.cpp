// Ownership and order of the eye-position add and attribute-change records.

#include "document/QxEyePositionUndoRecords.h"
#include "tests/document/document_test_support.h"

#include <memory>
#include <string>

namespace {

// Counts its destructions, so the tests see who deletes an eye position.
class CountedEyePosition : public QxViewpoint {
public:
    // Keeps a reference to the caller's counter, so several eye positions add to the same number.
    CountedEyePosition(std::u16string name, int& deaths)
        : QxViewpoint(std::move(name)), deaths_(deaths) {}
    // The document holds these as QxViewpoint. The base destructor is virtual, so a deletion
    // through that type is counted too.
    ~CountedEyePosition() override { ++deaths_; }

private:
    int& deaths_;
};

class EyeRecordsFixture : public DocumentFixture {
protected:
    // Each character becomes one eye position with that one-letter name: "ab" appends a and then
    // b.
    void addEyePositions(const std::u16string& names) {
        for (char16_t c : names)
            document->getEyePositions().push_back(
                std::make_unique<CountedEyePosition>(std::u16string(1, c), deaths));
    }
    std::u16string eyeNames() const {
        std::u16string s;
        for (const auto& e : document->getEyePositions())
            s += e->name;
        return s;
    }
    // The command that registers eye positions: appends them itself and
    // hands their indices to the record.
    QxEyePositionAddUndoRecord* registerEyePositions(const std::u16string& names) {
        // The history owns the record once it is added. The returned pointer is only for looking
        // at it, and only while the history still keeps it.
        auto* record = new QxEyePositionAddUndoRecord(*document);
        for (char16_t c : names) {
            auto& eyes = document->getEyePositions();
            eyes.push_back(std::make_unique<CountedEyePosition>(std::u16string(1, c), deaths));
            // The index is taken after the push, so it is the size less one: with four entries
            // present the new one is recorded as 4.
            record->recordAdded(static_cast<int>(eyes.size()) - 1);
        }
        document->addUndoRecord(record);
        return record;
    }

    int deaths = 0;
};

TEST_F(EyeRecordsFixture, NamesInTheHistory) {
    addEyePositions(u"a");
    registerEyePositions(u"N");
    // The record gets its history entry even though no attribute was changed. The running number
    // in front belongs to the history; getName gives the bare name.
    auto* change = new QxEyePositionChangeUndoRecord(*document);
    change->addEyePosition(document->getEyePositions()[0].get());
    document->addUndoRecord(change);

    std::u16string name;
    change->getName(name);
    EXPECT_EQ(name, u"視点位置の属性変更");
    EXPECT_EQ(historyEntry(0), u"1 視点位置の追加");
    EXPECT_EQ(historyEntry(1), u"2 視点位置の属性変更");
}

TEST_F(EyeRecordsFixture, UndoingTheLastAddedKeepsTheOthersAndRedoPutsItBackAtTheEnd) {
    addEyePositions(u"abcd");
    QxEyePositionAddUndoRecord* record = registerEyePositions(u"N");
    ASSERT_EQ(record->positions(), std::vector<int>{4});
    // Remembered so that redo can be shown to bring back this very object.
    QxViewpoint* added = document->getEyePositions()[4].get();

    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(eyeNames(), u"abcd");
    // Ownership moves with the edit: while undone the record holds the eye position, and after
    // redo the document has it again and the record holds none.
    EXPECT_EQ(record->heldCount(), 1u);
    ASSERT_TRUE(document->redoNextEdit());
    EXPECT_EQ(eyeNames(), u"abcdN");
    EXPECT_EQ(document->getEyePositions()[4].get(), added);
    EXPECT_EQ(record->heldCount(), 0u);
    EXPECT_EQ(deaths, 0);
}

// Several added entries, and entries appended by later edits, keep their
// places through undo and redo.
TEST_F(EyeRecordsFixture, SeveralAddedEntriesMergeBackAtTheirIndices) {
    addEyePositions(u"ab");
    // X and Y are recorded at indices 2 and 3. The second round of undo and redo checks that the
    // record still knows both places after it has used them once.
    registerEyePositions(u"XY");
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(eyeNames(), u"ab");
    ASSERT_TRUE(document->redoNextEdit());
    EXPECT_EQ(eyeNames(), u"abXY");
    ASSERT_TRUE(document->undoLastEdit());
    ASSERT_TRUE(document->redoNextEdit());
    EXPECT_EQ(eyeNames(), u"abXY");
    EXPECT_EQ(deaths, 0);
}

TEST_F(EyeRecordsFixture, RecordDroppedWhileUndoneDeletesItsEyePositionAndWhileDoneNone) {
    addEyePositions(u"ab");
    registerEyePositions(u"N");
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(deaths, 0);
    // A new edit drops the undone record from the history.
    registerEyePositions(u"M");
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(eyeNames(), u"abM");

    // Done records own nothing: clearing the history deletes no eye position.
    document->undoHistory().clearUndoRecords();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(eyeNames(), u"abM");
}

TEST_F(EyeRecordsFixture, ChangeRecordUndoneAndRedoneTwiceEndsAsBefore) {
    addEyePositions(u"ab");
    auto& eyes = document->getEyePositions();
    // The mark starts on b and moves to a within the one record below.
    eyes[1]->openWithDocument = true;
    eyes[0]->coordinateSystem = 2;
    eyes[0]->viewAngle2 = -30;

    auto* record = new QxEyePositionChangeUndoRecord(*document);
    record->addEyePosition(eyes[0].get());
    eyes[0]->name = u"A";
    eyes[0]->openWithDocument = true;
    eyes[0]->viewAngle2 = 15;
    // Each eye position has to be stored before its own edits, but not before those of the others,
    // so b may follow the changes to a.
    record->addEyePosition(eyes[1].get());
    eyes[1]->openWithDocument = false;
    document->addUndoRecord(record);
    EXPECT_EQ(record->count(), 2u);

    // One round would not show whether undo and redo each save the state that the other needs
    // next; the second round does.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(document->undoLastEdit());
        EXPECT_EQ(eyes[0]->name, u"a");
        EXPECT_FALSE(eyes[0]->openWithDocument);
        EXPECT_EQ(eyes[0]->viewAngle2, -30);
        EXPECT_TRUE(eyes[1]->openWithDocument);
        ASSERT_TRUE(document->redoNextEdit());
        EXPECT_EQ(eyes[0]->name, u"A");
        EXPECT_TRUE(eyes[0]->openWithDocument);
        EXPECT_EQ(eyes[0]->viewAngle2, 15);
        EXPECT_FALSE(eyes[1]->openWithDocument);
    }
    EXPECT_EQ(eyes[0]->coordinateSystem, 2);
    // The record deletes only its copies, never the live eye positions.
    document->undoHistory().clearUndoRecords();
    EXPECT_EQ(deaths, 0);
    // The last round ended with a redo, so the renamed A stays in the list after the history is
    // gone.
    EXPECT_EQ(eyeNames(), u"Ab");
}

} // namespace
