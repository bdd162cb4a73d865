/*
 * Moves eye positions between the document's list and an undo record, or exchanges their values in
 * place. The list records share two opposite steps, takeOut and mergeBack: adding undoes with the
 * first and redoes with the second, deleting the other way round. Ownership moves with the
 * pointer, so a viewpoint keeps its address while it changes hands. The change record leaves the
 * list alone and swaps contents, so one operation serves both undo and redo.
 */
#include "document/QxEyePositionUndoRecords.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewpoint.h"

#include <algorithm>

QxEyePositionListUndoRecord::QxEyePositionListUndoRecord(CMy3DViewDoc& document)
    : document_(document) {}

QxEyePositionListUndoRecord::~QxEyePositionListUndoRecord() = default;

// Marks first and moves in one pass, so the indices stay valid and both lists keep their order.
// Positions 1 and 3 of A B C D E give held B D and kept A C E.
void QxEyePositionListUndoRecord::takeOut() {
    auto& eyes = document_.getEyePositions();
    std::vector<bool> marked(eyes.size(), false);
    for (int p : positions_)
        if (p >= 0 && p < static_cast<int>(eyes.size()))
            marked[static_cast<std::size_t>(p)] = true;
    std::vector<std::unique_ptr<QxViewpoint>> kept;
    for (std::size_t i = 0; i < eyes.size(); ++i) {
        if (marked[i])
            held_.push_back(std::move(eyes[i]));
        else
            kept.push_back(std::move(eyes[i]));
    }
    eyes = std::move(kept);
}

// Here k is the index in the finished list, so positions_ must be ascending and match held_ entry
// by entry. With B D held for 1 and 3 and A C E kept, the result is A B C D E again.
void QxEyePositionListUndoRecord::mergeBack() {
    auto& eyes = document_.getEyePositions();
    std::vector<std::unique_ptr<QxViewpoint>> merged;
    const std::size_t n = eyes.size() + held_.size();
    std::size_t nextHeld = 0;
    std::size_t nextKept = 0;
    for (std::size_t k = 0; k < n; ++k) {
        if (nextHeld < held_.size() &&
            (positions_[nextHeld] == static_cast<int>(k) || nextKept >= eyes.size()))
            merged.push_back(std::move(held_[nextHeld++]));
        else
            merged.push_back(std::move(eyes[nextKept++]));
    }
    eyes = std::move(merged);
    // Only moved-from pointers are left here; they must go before the next takeOut appends to the
    // list.
    held_.clear();
}

QxEyePositionAddUndoRecord::QxEyePositionAddUndoRecord(CMy3DViewDoc& document)
    : QxEyePositionListUndoRecord(document) {}

void QxEyePositionAddUndoRecord::append(std::unique_ptr<QxViewpoint> eyePosition) {
    if (!eyePosition)
        return;
    auto& eyes = document_.getEyePositions();
    eyes.push_back(std::move(eyePosition));
    positions_.push_back(static_cast<int>(eyes.size()) - 1);
}

bool QxEyePositionAddUndoRecord::doUndo() {
    takeOut();
    return true;
}

bool QxEyePositionAddUndoRecord::doRedo() {
    mergeBack();
    return true;
}

QxEyePositionDeleteUndoRecord::QxEyePositionDeleteUndoRecord(CMy3DViewDoc& document)
    : QxEyePositionListUndoRecord(document) {}

bool QxEyePositionDeleteUndoRecord::removeFromDocument(std::vector<int> indices) {
    // New positions would replace those that the held eye positions need for their return.
    if (!held_.empty())
        return false;
    const int size = static_cast<int>(document_.getEyePositions().size());
    // Puts the indices into the form mergeBack relies on: with five eye positions, 3, 1, 3, 9
    // becomes 1, 3.
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    indices.erase(std::remove_if(indices.begin(), indices.end(),
                                 [size](int i) { return i < 0 || i >= size; }),
                  indices.end());
    positions_ = std::move(indices);
    takeOut();
    return true;
}

bool QxEyePositionDeleteUndoRecord::doUndo() {
    mergeBack();
    return true;
}

bool QxEyePositionDeleteUndoRecord::doRedo() {
    takeOut();
    return true;
}

QxEyePositionChangeUndoRecord::QxEyePositionChangeUndoRecord(CMy3DViewDoc& document)
    : document_(document) {}

QxEyePositionChangeUndoRecord::~QxEyePositionChangeUndoRecord() = default;

void QxEyePositionChangeUndoRecord::addEyePosition(QxViewpoint* eyePosition) {
    if (!eyePosition)
        return;
    auto copy = std::make_unique<QxViewpoint>();
    copy->assign(*eyePosition);
    eyePositions_.push_back(eyePosition);
    copies_.push_back(std::move(copy));
}

// After the first call the copies hold the changed values, which the next call puts back.
bool QxEyePositionChangeUndoRecord::exchange() {
    for (std::size_t i = 0; i < eyePositions_.size(); ++i) {
        QxViewpoint temporary;
        temporary.assign(*eyePositions_[i]);
        eyePositions_[i]->assign(*copies_[i]);
        copies_[i]->assign(temporary);
    }
    return true;
}
