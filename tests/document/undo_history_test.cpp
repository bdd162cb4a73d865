// The linear undo history and the history box entries it keeps in step.

#include "document/QxUndoHistory.h"
#include "figures/core/QxUndoRecord.h"
#include "geometry/QxMemoryBudget.h"
#include "interfaces/QxInteractionHandler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Records write their undo and redo into a shared log.
struct LoggingRecord : QxUndoRecord {
    // The optional counter follows how many records exist, so a test can see when the history
    // deletes one.
    LoggingRecord(std::u16string n, std::vector<std::string>& log, int* alive = nullptr)
        : name(std::move(n)), log(log), alive(alive) {
        if (alive)
            ++*alive;
    }
    ~LoggingRecord() override {
        if (alive)
            --*alive;
    }
    void getName(std::u16string& out) const override { out = name; }
    bool doUndo() override {
        // Each UTF-16 unit is narrowed to one char, so the log only reads correctly for ASCII
        // names. Tests that compare the log keep to such names.
        log.push_back("undo " + std::string(name.begin(), name.end()));
        return true;
    }
    bool doRedo() override {
        log.push_back("redo " + std::string(name.begin(), name.end()));
        return true;
    }
    std::u16string name;
    std::vector<std::string>& log;
    int* alive;
};

// The hooks write into the same log as the records, which lets one comparison check the order of
// both.
struct RecordingHandler : QxInteractionHandler {
    std::vector<std::string>& log;
    bool reenables = false;
    explicit RecordingHandler(std::vector<std::string>& log) : log(log) {}
    void onBeforeUndo() override { log.push_back("before undo"); }
    void onAfterUndo() override { log.push_back("after undo"); }
    void onBeforeRedo() override { log.push_back("before redo"); }
    void onAfterRedo() override { log.push_back("after redo"); }
    bool isUndoAllowedAfterRecord() override { return reenables; }
};

struct FakeHost : QxUndoHistoryHost {
    std::vector<std::string>& log;
    RecordingHandler* handler = nullptr;
    // Locking counts up and unlocking counts down, so 0 after an operation means the calls were
    // balanced.
    int lockDepth = 0;
    bool modified = false;
    int polygonized = 0;
    explicit FakeHost(std::vector<std::string>& log) : log(log) {}
    void lockDrawing() override { ++lockDepth; }
    void unlockDrawingAndRedraw() override { --lockDepth; }
    QxInteractionHandler* currentInteractionHandler() override { return handler; }
    void invalidateMetaballField() override {}
    void refreshMetaballField() override { ++polygonized; }
    void setModified() override { modified = true; }
    void setSceneChanged() override {}
    void undoHistoryTrimmedForMemory() override { ++trimmedForMemory; }
    int trimmedForMemory = 0;
};

// A record that holds `bytes` (as a deletion holds its figures).
struct HoldingRecord : LoggingRecord {
    HoldingRecord(std::u16string n, std::vector<std::string>& log, std::uint64_t held)
        : LoggingRecord(std::move(n), log), bytes(held) {}
    std::uint64_t heldBytes() const override { return bytes; }
    std::uint64_t bytes;
};

struct HistoryFixture : ::testing::Test {
    std::vector<std::string> log;
    // The order of these members matters: the host keeps a reference to the log and the history is
    // built on the host. They are constructed in this order and destroyed in reverse, so the
    // records' references to the log stay valid as well.
    FakeHost host{log};
    QxUndoHistory history{host};
    void push(const char16_t* name) { history.addUndoRecord(new LoggingRecord(name, log)); }
    void pushNumbered(int n) {
        for (int i = 1; i <= n; ++i) {
            const std::string s = "r" + std::to_string(i);
            history.addUndoRecord(new LoggingRecord(std::u16string(s.begin(), s.end()), log));
        }
    }
};

TEST_F(HistoryFixture, PushNumbersEntriesAndTrimsToTheMaximum) {
    history.setUnlimited(false);
    history.setMaximumLength(3);
    pushNumbered(3);
    push(u"立方体の追加");
    // The fourth push exceeds the maximum of 3, so r1 goes. The new record is the last of the
    // three left, at zero-based position 2.
    EXPECT_EQ(history.count(), 3);
    EXPECT_EQ(history.position(), 2);
    const auto entries = history.historyBox().entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0], u"2 r2");
    // The number follows the count after trimming and not the total ever pushed: the fourth push
    // shows 3, while r2 keeps its 2.
    EXPECT_EQ(entries[2], u"3 立方体の追加") << "entries are never renumbered";
    EXPECT_EQ(entries[3], u"-----");
    // The selected row is one more than the position, because row 0 means that no record is
    // applied. Position 2 selects row 3, here the closing dashed row.
    EXPECT_EQ(history.historyBox().selectedIndex(), 3u);
    history.setMaximumLength(0);
    // A maximum of 0 is raised to 1, so the newest record can still be kept.
    EXPECT_EQ(history.maximumLength(), 1);
}

TEST_F(HistoryFixture, PushAfterUndoDropsTheUndoneRecords) {
    int alive = 0;
    for (const char16_t* n : {u"a", u"b", u"c"})
        history.addUndoRecord(new LoggingRecord(n, log, &alive));
    history.undoLastEdit();
    history.undoLastEdit();
    history.addUndoRecord(new LoggingRecord(u"d", log, &alive));
    // Two undos leave only a applied. Pushing d deletes b and c, so a and d are the two still
    // alive, and d takes number 2 again.
    EXPECT_EQ(alive, 2);
    EXPECT_EQ(history.count(), 2);
    EXPECT_EQ(history.position(), 1);
    EXPECT_EQ(history.historyBox().entries(),
              (std::vector<std::u16string>{u"1 a", u"2 d", u"-----"}));
}

TEST_F(HistoryFixture, UndoAndRedoRunInsideTheLockBetweenTheHandlerHooks) {
    RecordingHandler handler(log);
    host.handler = &handler;
    push(u"a");
    // Cleared after the push so that the check below can only pass if the undo itself marks the
    // document.
    host.modified = false;
    ASSERT_TRUE(history.undoLastEdit());
    EXPECT_EQ(log, (std::vector<std::string>{"before undo", "undo a", "after undo"}));
    // Position -1 means that every record is undone, which selects row 0.
    EXPECT_EQ(history.position(), -1);
    EXPECT_EQ(history.historyBox().selectedIndex(), 0u);
    EXPECT_TRUE(host.modified);
    EXPECT_EQ(host.lockDepth, 0);
    EXPECT_FALSE(history.undoLastEdit()) << "nothing left to undo";
    log.clear();
    ASSERT_TRUE(history.redoNextEdit());
    EXPECT_EQ(log, (std::vector<std::string>{"before redo", "redo a", "after redo"}));
    EXPECT_EQ(history.historyBox().selectedIndex(), 1u);
    EXPECT_FALSE(history.redoNextEdit());
}

TEST_F(HistoryFixture, DisabledHistoryAndTheFloorRefuse) {
    pushNumbered(6); // position 5
    history.enableUndoHistory(false);
    EXPECT_FALSE(history.undoLastEdit());
    EXPECT_FALSE(history.jumpToHistory(0));
    EXPECT_FALSE(history.historyBox().isEnabled());
    history.enableUndoHistory(true);

    ASSERT_TRUE(history.undoLastEdit()); // position 4
    // The floor is set at the current position, 4. Undo may come down to it from above but may not
    // start from it, and the box is disabled because jumps are refused too.
    history.setUndoFloor();
    EXPECT_FALSE(history.historyBox().isEnabled());
    ASSERT_TRUE(history.redoNextEdit()); // position 5: Redo ignores the floor
    EXPECT_TRUE(history.undoLastEdit()) << "Undo from 5 once";
    EXPECT_FALSE(history.undoLastEdit()) << "then refused at the floor";
    EXPECT_FALSE(history.jumpToHistory(2));
    EXPECT_TRUE(history.redoNextEdit());
    history.clearUndoFloor();
    EXPECT_TRUE(history.historyBox().isEnabled());
    EXPECT_TRUE(history.undoLastEdit());
}

TEST_F(HistoryFixture, JumpsUndoOrRedoInOrderAndMarkTheDocumentChanged) {
    RecordingHandler handler(log);
    host.handler = &handler;
    pushNumbered(3);
    host.modified = false;
    log.clear();
    // The argument is a row of the box and not a record index. With three records applied the
    // position is 2, which is row 3, so there is nothing to do.
    EXPECT_FALSE(history.jumpToHistory(3)) << "already there";
    ASSERT_TRUE(history.jumpToHistory(0));
    EXPECT_EQ(log, (std::vector<std::string>{"undo r3", "undo r2", "undo r1"}))
        << "the operation's hooks are not called";
    EXPECT_EQ(history.position(), -1);
    EXPECT_TRUE(host.modified);
    // The field is refreshed once for the whole jump, not once for each of the three records
    // undone.
    EXPECT_EQ(host.polygonized, 1);
    log.clear();
    // Row 2 means two records applied, so the jump from row 0 redoes r1 and r2 and leaves r3
    // undone.
    ASSERT_TRUE(history.jumpToHistory(2));
    EXPECT_EQ(log, (std::vector<std::string>{"redo r1", "redo r2"}));
    EXPECT_EQ(history.historyBox().selectedIndex(), 2u);
}

TEST_F(HistoryFixture, NullRecordsChangeNothingAndRecordsCanReenableTheHistory) {
    history.addUndoRecord(nullptr);
    EXPECT_EQ(history.count(), 0);
    EXPECT_FALSE(host.modified);

    RecordingHandler handler(log);
    host.handler = &handler;
    history.enableUndoHistory(false);
    // A push while the history is disabled asks the handler whether to enable it again. The first
    // answer is no and the second yes.
    push(u"a");
    EXPECT_FALSE(history.isEnabled());
    handler.reenables = true;
    push(u"b");
    EXPECT_TRUE(history.isEnabled());

    host.modified = false;
    history.clearUndoRecords();
    EXPECT_EQ(history.count(), 0);
    EXPECT_EQ(history.position(), -1);
    // The closing dashed row stays even when the history is empty.
    EXPECT_EQ(history.historyBox().entries(), std::vector<std::u16string>{u"-----"});
    EXPECT_FALSE(host.modified);
}

} // namespace

namespace {

// An unlimited history whose records hold memory stays within a quarter of
// what the budget leaves (what it holds counted in): the oldest entries go,
// the newest always stays, and the host is told each time; records that
// hold nothing never ask the budget.
TEST_F(HistoryFixture, RecordsHoldingMemoryStayWithinTheHistorysShareOfTheBudget) {
    constexpr std::uint64_t mb = std::uint64_t{1} << 20;
    const QxMemoryBudget::ScopedAvailable budget(60 * mb);
    ASSERT_TRUE(history.isUnlimited());
    for (int i = 1; i <= 10; ++i) {
        const std::string s = "d" + std::to_string(i);
        history.addUndoRecord(new HoldingRecord(std::u16string(s.begin(), s.end()), log, 10 * mb));
        // The share grows with what is held. Two records give (60 + 20) / 4 = 20 MB, which just
        // holds them. A third would give (60 + 30) / 4 = 22.5 MB for 30 MB, so the oldest goes.
        EXPECT_LE(history.heldBytes(), (60 * mb + history.heldBytes()) / 4) << i;
    }
    EXPECT_EQ(history.count(), 2) << "(60 + 20) / 4 MB hold two records of 10 MB";
    EXPECT_EQ(history.heldBytes(), 20 * mb);
    EXPECT_EQ(history.position(), 1);
    // The first two pushes fit, and each of the pushes 3 to 10 drops one record: eight drops and
    // eight calls to the host.
    EXPECT_EQ(history.droppedCount(), 8u);
    EXPECT_EQ(host.trimmedForMemory, 8);
    const auto entries = history.historyBox().entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].substr(entries[0].size() - 3), u" d9");
    EXPECT_EQ(entries[1].substr(entries[1].size() - 4), u" d10");

    // A record larger than the whole share stays alone.
    history.addUndoRecord(new HoldingRecord(u"big", log, 100 * mb));
    // The share is (60 + 100) / 4 = 40 MB, well below 100 MB. Both older records go, but the
    // newest is kept regardless.
    EXPECT_EQ(history.count(), 1);
    EXPECT_EQ(history.heldBytes(), 100 * mb);
    // Records that hold nothing are kept whatever the budget says.
    pushNumbered(5);
    // The big record is still over its share, yet these five pushes trim nothing, so it stays with
    // them.
    EXPECT_EQ(history.count(), 6);
    // Undone records dropped by a push take their bytes with them.
    history.undoLastEdit();
    // Row 0 undoes everything, the big record included. The next push then drops all six records,
    // and the 100 MB must leave the total with them.
    history.jumpToHistory(0);
    push(u"new");
    EXPECT_EQ(history.heldBytes(), 0u);
    history.clearUndoRecords();
    EXPECT_EQ(history.heldBytes(), 0u);
}

} // namespace
