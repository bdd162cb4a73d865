/*
 * Moves records between done and undone with one flag, so a repeated undo or redo does nothing; a
 * compound owns its children and passes both on to them.
 */
#include "figures/core/QxUndoRecord.h"

#include "figures/core/QxCompoundUndoRecord.h"

bool QxUndoRecord::undo() {
    if (undone)
        return false;
    undone = true;
    return doUndo();
}

bool QxUndoRecord::redo() {
    if (!undone)
        return false;
    undone = false;
    return doRedo();
}

void QxUndoRecord::getName(std::u16string& out) const {
    out.clear();
}

QxCompoundUndoRecord::~QxCompoundUndoRecord() {
    for (QxUndoRecord* child : children)
        delete child;
}

bool QxCompoundUndoRecord::doUndo() {
    // Last to first, because a later child may build on what an earlier one changed.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (*it)
            (*it)->undo();
    return true;
}

bool QxCompoundUndoRecord::doRedo() {
    for (QxUndoRecord* child : children)
        if (child)
            child->redo();
    return true;
}
