/*
 * Collects figures being deleted in parallel lists of figure, group, member entry and index, then
 * moves them between the record and the document's list on undo and redo.
 */
#include "figures/core/QxDeleteFiguresUndoRecord.h"

#include "figures/core/QxGroupMembership.h"
#include "figures/core/QxMemberEntry.h"
#include "figures/core/QxModelFigure.h"

#include <algorithm>

bool QxDeleteFiguresUndoRecord::addFigure(QxModelFigure* figure, int index) {
    if (isUndone() || !figure)
        return false;
    // Room first, so that a refusal leaves the record as it was.
    if (held.figures.size() == held.figures.capacity())
        reserveFigures(std::max<std::size_t>(8, held.figures.size()));
    QxGroupNode* node = figure->getGroup();
    held.figures.push_back(figure);
    held.groups.push_back(node);
    held.members.push_back(node ? groupMembership().extractMember(*node, figure) : QxHeldMember{});
    positions.push_back(index);
    figure->removeFromMetaSurface(document);
    return true;
}

// The count comes on top of the figures already held. addFigure uses this to double a full record,
// from 8 to 16 to 32.
void QxDeleteFiguresUndoRecord::reserveFigures(std::size_t count) {
    const std::size_t room = held.figures.size() + count;
    held.figures.reserve(room);
    held.groups.reserve(room);
    held.members.reserve(room);
    positions.reserve(room);
}

bool QxDeleteFiguresUndoRecord::doUndo() {
    // This empties the held lists but leaves the positions, which redo needs to find the same
    // figures again.
    putFiguresBack(*document, positions, held);
    return true;
}

bool QxDeleteFiguresUndoRecord::doRedo() {
    takeFiguresOut(*document, positions, held);
    return true;
}
