/*
 * Exercises the list of undo records that gathers while a change is still being tried out. A small
 * record that adds to an integer makes the effect visible as numbers, and its log shows the order
 * of undoing. The list can end in three ways: restored, released as one step, or discarded.
 */
#include "operations/QxPendingUndoRecords.h"

#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxUndoRecord.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Adds `amount` to a shared value when done, takes it off when undone; the
// log shows the order of undos.
class PendingAddRecord : public QxUndoRecord {
public:
    // The change happens on construction, so a record handed to the list describes something
    // already done.
    PendingAddRecord(int& value, int amount, std::string& log)
        : value_(value), amount_(amount), log_(log) {
        value_ += amount_;
    }

protected:
    bool doUndo() override {
        value_ -= amount_;
        log_ += std::to_string(amount_) + ' ';
        return true;
    }
    bool doRedo() override {
        value_ += amount_;
        return true;
    }

private:
    // Value and log are held by reference and must outlive the record.
    int& value_;
    int amount_;
    std::string& log_;
};

} // namespace

TEST(PendingUndoRecordsTest, RestoreUndoesNewestFirstAndEveryApplicationStartsFromTheStart) {
    int value = 10;
    std::string log;
    QxPendingUndoRecords pending;
    pending.add(new PendingAddRecord(value, 1, log));
    pending.add(nullptr);
    pending.add(new PendingAddRecord(value, 2, log));
    // The null record was ignored.
    EXPECT_EQ(pending.size(), 2u);
    pending.restore();
    EXPECT_EQ(value, 10);
    EXPECT_EQ(log, "2 1 ");
    EXPECT_TRUE(pending.empty());

    pending.add(new PendingAddRecord(value, 5, log));
    // 10 + 5, not 13 + 5: the restored list can be filled again, from the starting value.
    EXPECT_EQ(value, 15);
}

TEST(PendingUndoRecordsTest, ReleaseHandsOverOneNamedStepThatUndoesAndRedoesTheLastApplication) {
    int value = 0;
    std::string log;
    QxPendingUndoRecords pending;
    // An empty list yields null, so no empty step arises.
    EXPECT_EQ(pending.release(u"図形の移動"), nullptr);

    pending.add(new PendingAddRecord(value, 3, log));
    pending.add(new PendingAddRecord(value, 4, log));
    std::unique_ptr<QxCompoundUndoRecord> step(pending.release(u"図形の移動"));
    ASSERT_NE(step, nullptr);
    EXPECT_TRUE(pending.empty());
    std::u16string name;
    step->getName(name);
    EXPECT_EQ(name, u"図形の移動");
    EXPECT_EQ(step->getRecordCount(), 2u);

    ASSERT_TRUE(step->undo());
    EXPECT_EQ(value, 0);
    // 7 - 4 = 3, then 3 - 3 = 0.
    EXPECT_EQ(log, "4 3 ");
    ASSERT_TRUE(step->redo());
    EXPECT_EQ(value, 7);
}

TEST(PendingUndoRecordsTest, DiscardKeepsTheChange) {
    int value = 0;
    std::string log;
    QxPendingUndoRecords pending;
    pending.add(new PendingAddRecord(value, 6, log));
    pending.discard();
    EXPECT_TRUE(pending.empty());
    EXPECT_EQ(value, 6);
    // An empty log proves that nothing was undone.
    EXPECT_TRUE(log.empty());
}
