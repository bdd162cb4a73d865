/*
 * Moves one coordinate system, with the eye positions that name it, between the document's lists
 * and this record. add() or remove() makes the change once and fixes the index; after that each
 * undo or redo calls exchange(), which puts back what is held or takes out what is not.
 */
#include "document/QxUcsListUndoRecord.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxUserCoordinateSystem.h"
#include "document/QxViewpoint.h"

#include <algorithm>

QxUcsListUndoRecord::QxUcsListUndoRecord(CMy3DViewDoc& document) : document_(document) {}

QxUcsListUndoRecord::~QxUcsListUndoRecord() = default;

void QxUcsListUndoRecord::getName(std::u16string& out) const {
    out = added_ ? u"ユーザー座標系の追加" : u"ユーザー座標系の削除";
}

bool QxUcsListUndoRecord::add(std::unique_ptr<QxUserCoordinateSystem> system) {
    // The flags stay set through undo and redo, so a record takes one change only and its name
    // stays the same.
    if (heldSystem_ || added_ || removed_ || !system)
        return false;
    auto& systems = document_.getUserCoordinateSystems();
    systems.push_back(std::move(system));
    added_ = true;
    index_ = static_cast<int>(systems.size()) - 1;
    document_.setCoordinateSystemsChanged();
    return true;
}

bool QxUcsListUndoRecord::remove(int index) {
    // World is never removed.
    if (heldSystem_ || added_ || removed_ || index <= 0 ||
        index >= static_cast<int>(document_.getUserCoordinateSystems().size()))
        return false;
    index_ = index;
    removed_ = true;
    takeOut();
    return true;
}

bool QxUcsListUndoRecord::exchange() {
    if (heldSystem_)
        putBack();
    else
        takeOut();
    return true;
}

void QxUcsListUndoRecord::takeOut() {
    auto& systems = document_.getUserCoordinateSystems();
    if (index_ <= 0 || index_ >= static_cast<int>(systems.size()))
        return;
    // World is selected while index_ still names the system in the list, so the current index
    // never refers to the erased one.
    if (document_.getCurrentUserCoordinateSystemIndex() == index_)
        document_.selectUserCoordinateSystem(0, true);
    heldSystem_ = std::move(systems[static_cast<std::size_t>(index_)]);
    systems.erase(systems.begin() + index_);

    auto& eyes = document_.getEyePositions();
    std::vector<std::unique_ptr<QxViewpoint>> kept;
    for (std::size_t i = 0; i < eyes.size(); ++i) {
        if (eyes[i]->coordinateSystem == index_) {
            heldEyePositions_.push_back(std::move(eyes[i]));
            // Indices are positions in the full list, in ascending order, which the merge in
            // putBack() relies on.
            eyePositionIndices_.push_back(static_cast<int>(i));
        } else {
            kept.push_back(std::move(eyes[i]));
        }
    }
    eyes = std::move(kept);
    // Systems after the removed one move down by one: the current index and
    // the eye positions that name them follow.
    document_.shiftCoordinateSystemIndices(index_, -1);
    document_.setCoordinateSystemsChanged();
}

void QxUcsListUndoRecord::putBack() {
    auto& systems = document_.getUserCoordinateSystems();
    const int at = std::min(index_, static_cast<int>(systems.size()));
    // The shift runs before the held eye positions rejoin: they still name index_ and must not
    // move up with the others.
    document_.shiftCoordinateSystemIndices(at, +1);
    systems.insert(systems.begin() + at, std::move(heldSystem_));

    auto& eyes = document_.getEyePositions();
    std::vector<std::unique_ptr<QxViewpoint>> merged;
    const std::size_t n = eyes.size() + heldEyePositions_.size();
    std::size_t nextHeld = 0;
    std::size_t nextKept = 0;
    // Held indices 1 and 3 with A and C kept give A, held, C, held. Once the kept ones run out,
    // the remaining held ones follow.
    for (std::size_t k = 0; k < n; ++k) {
        if (nextHeld < heldEyePositions_.size() &&
            (eyePositionIndices_[nextHeld] == static_cast<int>(k) || nextKept >= eyes.size()))
            merged.push_back(std::move(heldEyePositions_[nextHeld++]));
        else
            merged.push_back(std::move(eyes[nextKept++]));
    }
    eyes = std::move(merged);
    heldEyePositions_.clear();
    eyePositionIndices_.clear();
    document_.setCoordinateSystemsChanged();
}
