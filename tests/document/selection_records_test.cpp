// Selection records: the majority encoding, exact inverses, refusals and
// partial selections of polylines.

#include "document/QxSelectionUndoRecord.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "geometry/QxPointList.h"
#include "tests/document/document_test_support.h"
#include "tests/figures/polyline_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Applies selection changes to a document through undo records and compares the selection, item by
// item, after each undo and redo. The fixture fills the document's figure list with points at x =
// 0, 1, 2 and so on or with straight polylines, and reads the state back in list order, so equal
// vectors mean the same items are selected and not just as many. A record is bound to the document
// when it is built, makes its change at once and returns whether it recorded anything. Undo comes
// first and redo follows, and several tests repeat the pair to show that a record can be replayed.
class SelectionRecords : public DocumentFixture {
protected:
    void addPoints(int count) {
        for (int i = 0; i < count; ++i)
            document->getFigureList().push_back(new QxPointFigure(Qx3DPoint(i, 0, 0)));
    }
    QxModelFigure* figure(int i) { return document->getFigureList().at(i); }
    void selectFirst(int n) {
        for (int i = 0; i < n; ++i)
            figure(i)->select(true);
    }
    std::vector<bool> states() {
        std::vector<bool> out;
        for (QxModelFigure* f : document->getFigureList())
            out.push_back(f->isSelected());
        return out;
    }
    int selectedCount() {
        int n = 0;
        for (bool s : states())
            n += s ? 1 : 0;
        return n;
    }
    // A polyline of `segments` segments, appended to the document.
    QxPolylineFigure* addPolyline(int segments) {
        auto* polyline = newStraightPolyline(segments);
        document->getFigureList().push_back(polyline);
        return polyline;
    }
    static std::vector<bool> segmentStates(const QxPolylineFigure& p) {
        std::vector<bool> out;
        for (int i = 0; i < p.getSegmentCount(); ++i)
            out.push_back(p.isSegmentSelected(i));
        return out;
    }
};

// Every fill, then undo/redo alternated: each undo gives back the state
// before the fill and each redo the state after it.
TEST_F(SelectionRecords, WholeFigureFillsAreExactInversesEveryTime) {
    struct Case {
        int selectedBefore;
        bool select;
        bool expectRecorded;
    };
    // Ten figures exist in each case. The rows that expect no record already have the requested
    // state: ten selected and asked to select, or none selected and asked to deselect.
    const Case cases[] = {
        {4, false, true}, {7, false, true}, {4, true, true},
        {10, true, false}, {0, false, false}, {0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.selectedBefore << " selected, select " << c.select);
        for (QxModelFigure* f : document->getFigureList())
            delete f;
        // The list holds raw pointers, so it is emptied right after the deletes; otherwise the
        // next states() call would walk deleted figures.
        document->getFigureList().clear();
        addPoints(10);
        selectFirst(c.selectedBefore);
        const auto before = states();

        QxSelectionUndoRecord record(document.get());
        // Recounting clears the dirty flag, so the flag found set below must come from setAll.
        // That check stands before the early continue, so a fill that records nothing is still
        // expected to mark the counts dirty.
        document->updateSelectionCounts();
        EXPECT_EQ(record.setAll(c.select), c.expectRecorded);
        EXPECT_TRUE(document->isSelectionCountsDirty());
        const auto after = states();
        EXPECT_EQ(selectedCount(), c.select ? 10 : 0);
        if (!c.expectRecorded)
            continue;
        for (int round = 0; round < 5; ++round) {
            ASSERT_TRUE(record.undo());
            EXPECT_EQ(states(), before);
            ASSERT_TRUE(record.redo());
            EXPECT_EQ(states(), after);
        }
    }
}

// Select-all and deselect-all list the minority; a whole step covers the rest.
TEST_F(SelectionRecords, SelectAllListsTheMinority) {
    struct Case {
        int selectedBefore;
        bool select;
        std::size_t listed;
        bool wholeStep;
    };
    // With 7 of 10 selected, deselecting lists the 3 unselected figures and adds a whole step.
    // With 4 of 10 selected, deselecting lists just those 4, while selecting lists the same 4 and
    // needs the whole step for the other 6.
    const Case cases[] = {
        {4, false, 4, false}, {7, false, 3, true}, {4, true, 4, true}, {0, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.selectedBefore << " selected, select " << c.select);
        for (QxModelFigure* f : document->getFigureList())
            delete f;
        document->getFigureList().clear();
        addPoints(10);
        selectFirst(c.selectedBefore);
        QxSelectionUndoRecord record(document.get());
        record.setAll(c.select);
        EXPECT_EQ(record.listedFigureCount(), c.listed);
        EXPECT_EQ(record.hasWholeStep(), c.wholeStep);
    }
}

TEST_F(SelectionRecords, EmptyDocumentRecordsNothing) {
    QxSelectionUndoRecord all(document.get());
    EXPECT_FALSE(all.setAll(true));
    QxSelectionUndoRecord none(document.get());
    EXPECT_FALSE(none.setAll(false));
    QxSelectionUndoRecord listed(document.get());
    EXPECT_FALSE(listed.setFigures({0, 3}, true));
}

TEST_F(SelectionRecords, SetFiguresSkipsIndexesPastTheListAndUndoesExactly) {
    addPoints(3);
    figure(1)->select(true);
    QxSelectionUndoRecord record(document.get());
    // Index 7 lies past the three figures and is skipped. Figure 1 was selected beforehand and is
    // not named, so undo has to clear 0 and 2 and leave 1 selected.
    EXPECT_TRUE(record.setFigures({0, 7, 2}, true));
    EXPECT_EQ(states(), (std::vector<bool>{true, true, true}));
    record.undo();
    EXPECT_EQ(states(), (std::vector<bool>{false, true, false}));
    record.redo();
    EXPECT_EQ(states(), (std::vector<bool>{true, true, true}));

    // Figure 0 is still selected after the redo above, so selecting it again changes nothing and
    // nothing is recorded.
    QxSelectionUndoRecord unchanged(document.get());
    EXPECT_FALSE(unchanged.setFigureList({figure(0)}, true));
}

// A hidden figure refuses to change; it stays listed and unselected through
// undo and redo.
TEST_F(SelectionRecords, HiddenFigureStaysUnselectedThroughSelectAll) {
    addPoints(4);
    figure(2)->setVisible(false);
    QxSelectionUndoRecord record(document.get());
    EXPECT_TRUE(record.setAll(true));
    EXPECT_FALSE(figure(2)->isSelected());
    EXPECT_EQ(selectedCount(), 3);
    record.undo();
    EXPECT_EQ(selectedCount(), 0);
    record.redo();
    EXPECT_FALSE(figure(2)->isSelected());
    EXPECT_EQ(selectedCount(), 3);
}

TEST_F(SelectionRecords, RecordKeepsTheNameItIsGiven) {
    QxSelectionUndoRecord record(document.get());
    // The string starts with text in it to show that getName overwrites its argument even when the
    // record has no name yet.
    std::u16string name = u"x";
    record.getName(name);
    EXPECT_TRUE(name.empty());
    record.setName(u"すべての選択を解除");
    record.getName(name);
    EXPECT_EQ(name, u"すべての選択を解除");
}

TEST_F(SelectionRecords, ClearPartsUsesTheMinorityAndUndoesExactly) {
    QxPolylineFigure* polyline = addPolyline(10);
    for (int selected : {3, 7}) {
        SCOPED_TRACE(selected);
        // All ten segments are set on each pass, because the previous pass ends with a redo that
        // leaves them cleared.
        for (int i = 0; i < 10; ++i)
            polyline->setSegmentSelected(i, i < selected);
        const auto before = segmentStates(*polyline);
        QxPartialSelectionUndoRecord record(document.get());
        document->updateSelectionCounts();
        EXPECT_TRUE(record.clearParts(0));
        EXPECT_TRUE(document->isSelectionCountsDirty());
        EXPECT_EQ(segmentStates(*polyline), std::vector<bool>(10, false));
        for (int round = 0; round < 3; ++round) {
            record.undo();
            EXPECT_EQ(segmentStates(*polyline), before);
            record.redo();
            EXPECT_EQ(segmentStates(*polyline), std::vector<bool>(10, false));
        }
    }
    // The last redo left no segment selected, so a new record finds nothing to clear.
    QxPartialSelectionUndoRecord nothing(document.get());
    EXPECT_FALSE(nothing.clearParts(0));
}

TEST_F(SelectionRecords, PartsOfFiguresWithoutPartsAndOutOfRangeAreIgnored) {
    addPoints(1);
    QxPolylineFigure* polyline = addPolyline(4);
    QxPartialSelectionUndoRecord record(document.get());
    document->updateSelectionCounts();
    // Figure 0 is a point without segments and index 9 is past the two figures. Both are refused
    // without touching the counts, unlike setAll on whole figures, which marks them dirty even
    // when nothing changes.
    EXPECT_FALSE(record.clearParts(0));
    EXPECT_FALSE(record.setParts(0, true, {0}));
    EXPECT_FALSE(record.setParts(9, true, {0}));
    EXPECT_FALSE(document->isSelectionCountsDirty());
    EXPECT_TRUE(record.setParts(1, true, {1, 99, -1, 3}));
    EXPECT_EQ(segmentStates(*polyline), (std::vector<bool>{false, true, false, true}));
}

// Two entries on one figure: undo runs the second entry first, so the
// state before both comes back.
TEST_F(SelectionRecords, TwoEntriesUndoTheSecondFirst) {
    QxPolylineFigure* polyline = addPolyline(4);
    QxPartialSelectionUndoRecord record(document.get());
    EXPECT_TRUE(record.setParts(0, true, {0, 1}));
    EXPECT_TRUE(record.setParts(0, false, {1}));
    EXPECT_EQ(segmentStates(*polyline), (std::vector<bool>{true, false, false, false}));
    // Undoing in reverse restores segment 1 and then clears 0 and 1. In forward order the restored
    // segment 1 would stay selected. Redo needs the forward order for the same reason: deselecting
    // 1 first and then selecting 0 and 1 would leave both selected.
    record.undo();
    EXPECT_EQ(segmentStates(*polyline), (std::vector<bool>{false, false, false, false}));
    record.redo();
    EXPECT_EQ(segmentStates(*polyline), (std::vector<bool>{true, false, false, false}));
}

} // namespace
