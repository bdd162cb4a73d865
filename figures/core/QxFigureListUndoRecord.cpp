#include "figures/core/QxFigureListUndoRecord.h"

#include "figures/core/QxFigureServices.h"
#include "figures/core/QxModelFigure.h"

#include <algorithm>

bool QxFigureListUndoRecord::recordAddedFigure(int index) {
    if (isUndone())
        return false;
    // Room first, so that a refusal leaves the record as it was.
    reserveAdded(1);
    positions.push_back(index);
    std::vector<QxModelFigure*>& list = document->getFigureList();
    if (index >= 0 && index < static_cast<int>(list.size()))
        list[static_cast<std::size_t>(index)]->addToMetaSurface(document);
    return true;
}

void QxFigureListUndoRecord::reserveAdded(std::size_t count) {
    const std::size_t needed = positions.size() + count;
    if (positions.capacity() < needed)
        positions.reserve(std::max(needed, 2 * positions.size()));
    // The undo takes the figures out into held without asking for memory.
    if (held.figures.capacity() < positions.capacity()) {
        held.figures.reserve(positions.capacity());
        held.groups.reserve(positions.capacity());
        held.members.reserve(positions.capacity());
    }
}

bool QxFigureListUndoRecord::doUndo() {
    takeFiguresOut(*document, positions, held);
    return true;
}

bool QxFigureListUndoRecord::doRedo() {
    putFiguresBack(*document, positions, held);
    return true;
}
