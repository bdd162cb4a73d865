#include "figures/core/QxFigureListUndoRecord.h"

#include "figures/core/QxFigureServices.h"
#include "figures/core/QxModelFigure.h"

bool QxFigureListUndoRecord::recordAddedFigure(int index) {
    if (isUndone())
        return false;
    positions.push_back(index);
    // The undo takes the figures out into held without asking for memory.
    if (held.figures.capacity() < positions.size()) {
        held.figures.reserve(positions.capacity());
        held.groups.reserve(positions.capacity());
        held.members.reserve(positions.capacity());
    }
    std::vector<QxModelFigure*>& list = document->getFigureList();
    if (index >= 0 && index < static_cast<int>(list.size()))
        list[static_cast<std::size_t>(index)]->addToMetaSurface(document);
    return true;
}

bool QxFigureListUndoRecord::doUndo() {
    takeFiguresOut(*document, positions, held);
    return true;
}

bool QxFigureListUndoRecord::doRedo() {
    putFiguresBack(*document, positions, held);
    return true;
}
