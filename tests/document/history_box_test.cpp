// The history box's removal rules and change notice, and the undo, redo and
// repeat-last item texts that name their step.

#include "document/QxHistoryBoxModel.h"
#include "document/QxHistoryItemTexts.h"
#include "document/QxUndoHistory.h"
#include "figures/core/QxUndoRecord.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

struct NamedRecord : QxUndoRecord {
    explicit NamedRecord(std::u16string n) : name(std::move(n)) {}
    void getName(std::u16string& out) const override { out = name; }
    bool doUndo() override { return true; }
    bool doRedo() override { return true; }
    std::u16string name;
};

struct QuietHost : QxUndoHistoryHost {
    void lockDrawing() override {}
    void unlockDrawingAndRedraw() override {}
    // Null stands for no interaction in progress, so undo and redo run here without a handler to
    // deal with.
    QxInteractionHandler* currentInteractionHandler() override { return nullptr; }
    void invalidateMetaballField() override {}
    void refreshMetaballField() override {}
    void setModified() override {}
    void setSceneChanged() override {}
};

// The final "-----" is not appended here, yet it counts as an entry: boxWith(3) gives "1 r", "2
// r", "3 r", "-----", four in all.
QxHistoryBoxModel boxWith(int records) {
    QxHistoryBoxModel box;
    for (int i = 1; i <= records; ++i) {
        const std::string text = std::to_string(i) + " r";
        // Widening char by char is correct only because the text is plain ASCII.
        box.appendEntry(std::u16string(text.begin(), text.end()));
    }
    return box;
}

} // namespace

TEST(HistoryBox, RemovalRulesKeepTheFinalEntryAndIgnoreIndicesPastIt) {
    // c is the entry count with the final "-----" (three records: c = 4).
    const struct {
        const char* name;
        bool oldest; // removeFirstEntries (n = lastIndex + 1), else removeEntriesFrom
        // A count when `oldest` is set, otherwise the index of the first entry to go. So 1 removes
        // one entry in the fifth row but two in the second.
        std::size_t argument;
        std::size_t selectionBefore;
        std::size_t entriesAfter;
        // A selected entry that survives stays selected under its new index (2 becomes 1 when one
        // older entry goes). If it was removed, the selection falls to the final entry or, after
        // removing the oldest, to 0.
        std::size_t selectionAfter;
        bool notified;
    } cases[] = {
        {"from c - 1: nothing", false, 3, 1, 4, 1, false},
        {"from 1: entries 2 and 3 go, final selected", false, 1, 0, 2, 1, true},
        {"from 0: only the final entry", false, 0, 2, 1, 0, true},
        {"oldest with lastIndex c: nothing", true, 5, 2, 4, 2, false},
        {"oldest with lastIndex 0: one goes, selection up", true, 1, 2, 3, 1, true},
        {"oldest with lastIndex 1 below the selection: selection 0", true, 2, 1, 2, 0, true},
    };
    for (const auto& c : cases) {
        QxHistoryBoxModel box = boxWith(3);
        box.select(c.selectionBefore);
        int notices = 0;
        // Set after filling and selecting, so that only the removal can raise the count.
        box.setChangeNotice([&notices] { ++notices; });
        if (c.oldest)
            box.removeFirstEntries(c.argument);
        else
            box.removeEntriesFrom(c.argument);
        const std::vector<std::u16string> entries = box.entries();
        EXPECT_EQ(entries.size(), c.entriesAfter) << c.name;
        EXPECT_EQ(entries.back(), u"-----") << c.name;
        EXPECT_EQ(box.selectedIndex(), c.selectionAfter) << c.name;
        // Tests whether a notice came, not how many, so a removal may notify more than once.
        EXPECT_EQ(notices > 0, c.notified) << c.name;
    }
}

TEST(HistoryBox, TheNoticeFollowsEveryVisibleChangeOfTheHistory) {
    QuietHost host;
    QxUndoHistory history(host);
    int notices = 0;
    history.setHistoryBoxNotice([&notices] { ++notices; });
    // The order matters: undo needs the added record, and redo needs the undo before it.
    const struct {
        const char* name;
        std::function<void()> change;
    } steps[] = {
        {"a record", [&] { history.addUndoRecord(new NamedRecord(u"a")); }},
        {"undo", [&] { history.undoLastEdit(); }},
        {"redo", [&] { history.redoNextEdit(); }},
        {"jump", [&] { history.jumpToHistory(0); }},
        {"disabled", [&] { history.enableUndoHistory(false); }},
        {"cleared", [&] { history.clearUndoRecords(); }},
    };
    for (const auto& step : steps) {
        // Reset for each step, or an earlier step's notice would hide a missing one.
        notices = 0;
        step.change();
        EXPECT_GT(notices, 0) << step.name;
    }
}

TEST(HistoryItemTexts, UndoNamesTheRecordBeforeTheSelectionAndRedoTheOneAtIt) {
    QuietHost host;
    QxUndoHistory history(host);
    EXPECT_EQ(undoItemText(history), std::nullopt) << "a fresh history keeps the standard text";
    EXPECT_EQ(redoItemText(history), std::nullopt);

    for (const char16_t* name : {u"点の追加", u"直方体の追加", u"図形の削除"})
        history.addUndoRecord(new NamedRecord(name));
    EXPECT_EQ(undoItemText(history), std::u16string(u"元に戻す「図形の削除」"));
    EXPECT_EQ(redoItemText(history), std::nullopt) << "nothing to redo at \"-----\"";

    // The selection moves from 3 to 2, so undo names record 1 and redo names record 2, counted
    // from 0.
    history.undoLastEdit();
    EXPECT_EQ(undoItemText(history), std::u16string(u"元に戻す「直方体の追加」"));
    EXPECT_EQ(redoItemText(history), std::u16string(u"やり直す「図形の削除」"));

    // At position 0 no record precedes the selection, so undo has no text of its own while redo
    // names the first record.
    history.jumpToHistory(0);
    EXPECT_EQ(undoItemText(history), std::nullopt);
    EXPECT_EQ(redoItemText(history), std::u16string(u"やり直す「点の追加」"));
}

TEST(HistoryItemTexts, TheRepeatItemNamesTheCommandInParentheses) {
    EXPECT_EQ(repeatLastItemText(u"直前の操作を実行", u"直方体の追加"),
              u"直前の操作を実行(直方体の追加)");
    // An empty command name drops the parentheses too, leaving the plain item text.
    EXPECT_EQ(repeatLastItemText(u"直前の操作を実行", u""), u"直前の操作を実行");
}
