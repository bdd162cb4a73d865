#pragma once
// Scope guards of the File menu's commands: the views' update bracket, the
// wait cursor (document/QxWaitCursorScope.h) and the animation position of a
// write at position 0. Each restores its state on every path out of a command, exceptions included,
// and can be ended early (once) where the command's order needs it.

#include "document/QxUpdateBracket.h"
#include "document/QxViewManagerServices.h"
#include "document/QxWaitCursorScope.h"
#include "figures/materials/QxMaterialUndoRecords.h"

#include <memory>

// Holds the record of a move to another animation position and swaps the
// position back once; the record never enters the history.
class QxAnimationPositionScope {
public:
    explicit QxAnimationPositionScope(std::unique_ptr<QxAnimationPositionUndoRecord> record)
        : record_(std::move(record)) {}
    QxAnimationPositionScope(const QxAnimationPositionScope&) = delete;
    QxAnimationPositionScope& operator=(const QxAnimationPositionScope&) = delete;
    ~QxAnimationPositionScope() {
        try {
            restore();
        } catch (...) {
            // A destructor must not throw; the position stays where it is.
        }
    }

    void restore() {
        if (record_) {
            std::unique_ptr<QxAnimationPositionUndoRecord> record = std::move(record_);
            record->swapPosition();
        }
    }

private:
    std::unique_ptr<QxAnimationPositionUndoRecord> record_;
};
