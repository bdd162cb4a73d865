#include "figures/core/QxDeleteFiguresUndoRecord.h"

#include "figures/core/QxGroupMembership.h"
#include "figures/core/QxMemberEntry.h"
#include "figures/core/QxModelFigure.h"

bool QxDeleteFiguresUndoRecord::addFigure(QxModelFigure* figure, int index) {
    if (isUndone() || !figure)
        return false;
    QxGroupNode* node = figure->getGroup();
    std::unique_ptr<QxMemberEntry> entry;
    if (node)
        groupMembership().cloneMemberEntry(*node, entry, figure);
    held.figures.push_back(figure);
    held.groups.push_back(node);
    held.entries.push_back(std::move(entry));
    positions.push_back(index);
    figure->removeFromMetaSurface(document);
    return true;
}

bool QxDeleteFiguresUndoRecord::doUndo() {
    putFiguresBack(*document, positions, held);
    return true;
}

bool QxDeleteFiguresUndoRecord::doRedo() {
    takeFiguresOut(*document, positions, held);
    return true;
}
