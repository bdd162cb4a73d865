#pragma once
// The document's one linear undo history: the records, oldest first, and the
// position of the last applied record (-1 when none is applied), with the
// history box entries kept in step. Undo, Redo and jumps run inside the
// drawing lock that the host takes; pushing is never refused. Unlimited or
// not, the bytes its records hold stay within a quarter of what the memory
// budget leaves the program (what they hold counted in): past it the oldest
// entries are dropped.

#include "document/QxHistoryBoxModel.h"
#include "figures/core/QxUndoRecord.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QxInteractionHandler;

// What the history needs of the document around it.
class QxUndoHistoryHost {
public:
    virtual ~QxUndoHistoryHost() = default;
    virtual void lockDrawing() = 0;
    // Releases the lock and redraws the views.
    virtual void unlockDrawingAndRedraw() = 0;
    // The current mouse operation; may be null.
    virtual QxInteractionHandler* currentInteractionHandler() = 0;
    // Clears the metaball-field-up-to-date flag before records are undone or
    // redone; afterwards refreshMetaballField polygonizes when it is still clear.
    virtual void invalidateMetaballField() = 0;
    virtual void refreshMetaballField() = 0;
    virtual void setModified() = 0;
    virtual void setSceneChanged() = 0;
    virtual void showWaitCursor(bool /*on*/) {}
    // The oldest entries were dropped to keep the history within its share
    // of the memory budget.
    virtual void undoHistoryTrimmedForMemory() {}
};

class QxUndoHistory {
public:
    explicit QxUndoHistory(QxUndoHistoryHost& host) : host_(host) {}
    QxUndoHistory(const QxUndoHistory&) = delete;
    QxUndoHistory& operator=(const QxUndoHistory&) = delete;
    ~QxUndoHistory();

    // Takes the record (null is ignored): drops the undone tail, appends
    // "%d %s", marks the document changed and trims to the maximum.
    void addUndoRecord(QxUndoRecord* record);
    bool undoLastEdit();
    bool redoNextEdit();
    // Brings the document to the state of entry k (the first k records applied).
    bool jumpToHistory(int k);
    void enableUndoHistory(bool on);
    // Deletes every record; the changed flag is left alone.
    void clearUndoRecords();

    bool canUndo() const;
    bool canRedo() const;
    bool canClear() const { return !records_.empty(); }

    // The floor below which Undo and jumps may not go while an operation that
    // pushes records of its own runs.
    void setUndoFloor();
    void clearUndoFloor();
    bool isUndoFloorActive() const noexcept { return floorActive_; }

    void setUnlimited(bool on) { unlimited_ = on; }
    // Values below 1 read as 1.
    void setMaximumLength(int n) { maximum_ = n < 1 ? 1 : n; }
    bool isUnlimited() const noexcept { return unlimited_; }
    int maximumLength() const noexcept { return maximum_; }
    bool isEnabled() const noexcept { return enabled_; }

    int position() const noexcept { return position_; }
    // How many records a limited history has dropped from its front so far:
    // an entry keeps its place counted from the first record ever pushed.
    std::uint64_t droppedCount() const noexcept { return dropped_; }
    int count() const noexcept { return static_cast<int>(records_.size()); }
    // About the bytes the records hold (each counted as it was pushed).
    std::uint64_t heldBytes() const noexcept { return heldBytes_; }
    QxUndoRecord* record(int i) const { return records_.at(static_cast<std::size_t>(i)).get(); }
    const QxHistoryBoxModel& historyBox() const noexcept { return box_; }
    // The history box's change notice (see QxHistoryBoxModel).
    void setHistoryBoxNotice(std::function<void()> notice) { box_.setChangeNotice(std::move(notice)); }

private:
    void updateBoxEnabled();
    // addUndoRecord's steps: what allocates (the entry's text, room in the
    // list, the box's entry), then what cannot fail.
    void prepareEntry(QxUndoRecord& record);
    void finishEntry();
    void dropFirstRecords(int n);
    void trimToMemoryShare();

    QxUndoHistoryHost& host_;
    std::vector<std::unique_ptr<QxUndoRecord>> records_;
    std::vector<std::uint64_t> recordBytes_; // in step with records_
    std::uint64_t heldBytes_ = 0;
    std::uint64_t pendingBytes_ = 0; // of the record prepareEntry measured
    QxHistoryBoxModel box_;
    int position_ = -1;
    bool unlimited_ = true;
    int maximum_ = 20;
    bool enabled_ = true;
    bool floorActive_ = false;
    int floorPosition_ = -1;
    std::uint64_t dropped_ = 0;
};
