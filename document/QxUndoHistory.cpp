#include "document/QxUndoHistory.h"

#include "figures/core/QxUndoRecord.h"
#include "geometry/QxMemoryBudget.h"
#include "interfaces/QxInteractionHandler.h"

#include <algorithm>
#include <string>

QxUndoHistory::~QxUndoHistory() = default;

void QxUndoHistory::updateBoxEnabled() { box_.setEnabled(enabled_ && !floorActive_); }

void QxUndoHistory::addUndoRecord(QxUndoRecord* raw) {
    if (!raw)
        return;
    std::unique_ptr<QxUndoRecord> record(raw);
    // Everything that allocates comes before the record joins the list: a
    // heap that runs out here takes the record's change back and leaves it
    // out (deleted), the list and its box agreeing, so the document is as
    // before the change and the failure goes on to say so.
    try {
        prepareEntry(*record);
    } catch (...) {
        record->undo();
        throw;
    }
    records_.push_back(std::move(record));
    recordBytes_.push_back(pendingBytes_);
    heldBytes_ += pendingBytes_;
    ++position_;
    finishEntry();
}

void QxUndoHistory::prepareEntry(QxUndoRecord& record) {
    const bool trims = position_ < count() - 1;
    const std::size_t kept = trims ? static_cast<std::size_t>(position_ + 1) : records_.size();
    std::u16string name;
    record.getName(name);
    // The entry's number is the record count once the list is trimmed, so a
    // full history numbers every new entry with its maximum length.
    std::size_t number = kept + 1;
    if (!unlimited_)
        number = std::min(number, static_cast<std::size_t>(maximum_));
    const std::string digits = std::to_string(number);
    const std::u16string entry = std::u16string(digits.begin(), digits.end()) + u" " + name;
    pendingBytes_ = record.heldBytes();
    records_.reserve(kept + 1);
    recordBytes_.reserve(kept + 1);
    if (trims) {
        records_.resize(kept);
        for (std::size_t i = kept; i < recordBytes_.size(); ++i)
            heldBytes_ -= recordBytes_[i];
        recordBytes_.resize(kept);
        box_.removeEntriesFrom(kept);
    }
    box_.appendEntry(entry);
}

void QxUndoHistory::finishEntry() {
    host_.setModified();
    if (QxInteractionHandler* handler = host_.currentInteractionHandler();
        handler && handler->isUndoAllowedAfterRecord()) {
        enabled_ = true;
        updateBoxEnabled();
    }
    if (!unlimited_ && count() > maximum_)
        dropFirstRecords(count() - maximum_);
    if (recordBytes_.back() > 0)
        trimToMemoryShare();
}

void QxUndoHistory::dropFirstRecords(int n) {
    for (int i = 0; i < n; ++i)
        heldBytes_ -= recordBytes_[static_cast<std::size_t>(i)];
    records_.erase(records_.begin(), records_.begin() + n);
    recordBytes_.erase(recordBytes_.begin(), recordBytes_.begin() + n);
    position_ -= n;
    dropped_ += static_cast<std::uint64_t>(n);
    box_.removeFirstEntries(static_cast<std::size_t>(n));
}

void QxUndoHistory::trimToMemoryShare() {
    // An operation pushing records of its own keeps its floor; the newest
    // record always stays.
    if (floorActive_ || count() <= 1)
        return;
    const std::uint64_t share = (QxMemoryBudget::availableBytes() + heldBytes_) / 4;
    if (heldBytes_ <= share)
        return;
    int n = 0;
    std::uint64_t held = heldBytes_;
    while (n < count() - 1 && held > share)
        held -= recordBytes_[static_cast<std::size_t>(n++)];
    dropFirstRecords(n);
    host_.undoHistoryTrimmedForMemory();
}

bool QxUndoHistory::canUndo() const {
    return enabled_ && position_ >= 0 && !(floorActive_ && floorPosition_ >= position_);
}

bool QxUndoHistory::canRedo() const { return enabled_ && position_ < count() - 1; }

bool QxUndoHistory::undoLastEdit() {
    if (!canUndo())
        return false;
    host_.lockDrawing();
    host_.invalidateMetaballField();
    QxInteractionHandler* handler = host_.currentInteractionHandler();
    if (handler)
        handler->onBeforeUndo();
    records_[static_cast<std::size_t>(position_)]->undo();
    box_.select(static_cast<std::size_t>(position_));
    --position_;
    host_.refreshMetaballField();
    host_.setSceneChanged();
    if (handler)
        handler->onAfterUndo();
    host_.unlockDrawingAndRedraw();
    host_.setModified();
    return true;
}

bool QxUndoHistory::redoNextEdit() {
    if (!canRedo())
        return false;
    host_.lockDrawing();
    host_.invalidateMetaballField();
    QxInteractionHandler* handler = host_.currentInteractionHandler();
    if (handler)
        handler->onBeforeRedo();
    ++position_;
    records_[static_cast<std::size_t>(position_)]->redo();
    box_.select(static_cast<std::size_t>(position_ + 1));
    host_.refreshMetaballField();
    host_.setSceneChanged();
    if (handler)
        handler->onAfterRedo();
    host_.unlockDrawingAndRedraw();
    host_.setModified();
    return true;
}

bool QxUndoHistory::jumpToHistory(int k) {
    if (!enabled_ || k < 0 || k > count() || (floorActive_ && floorPosition_ >= k) ||
        k == position_ + 1)
        return false;
    host_.lockDrawing();
    host_.showWaitCursor(true);
    host_.invalidateMetaballField();
    if (position_ < k - 1) {
        for (int i = position_ + 1; i <= k - 1; ++i)
            records_[static_cast<std::size_t>(i)]->redo();
    } else {
        for (int i = position_; i >= k; --i)
            records_[static_cast<std::size_t>(i)]->undo();
    }
    position_ = k - 1;
    box_.select(static_cast<std::size_t>(k));
    // A jump changes the scene like Undo and Redo do, so it is polygonized
    // and marked unsaved the same way (the operation's hooks stay uncalled).
    host_.refreshMetaballField();
    host_.showWaitCursor(false);
    host_.setSceneChanged();
    host_.unlockDrawingAndRedraw();
    host_.setModified();
    return true;
}

void QxUndoHistory::enableUndoHistory(bool on) {
    enabled_ = on;
    updateBoxEnabled();
}

void QxUndoHistory::clearUndoRecords() {
    records_.clear();
    recordBytes_.clear();
    heldBytes_ = 0;
    box_.removeEntriesFrom(0);
    box_.select(0);
    position_ = -1;
}

void QxUndoHistory::setUndoFloor() {
    floorPosition_ = position_;
    floorActive_ = true;
    updateBoxEnabled();
}

void QxUndoHistory::clearUndoFloor() {
    floorActive_ = false;
    updateBoxEnabled();
}
