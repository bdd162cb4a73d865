#include "document/CMy3DViewDoc.h"

#include "document/QxViewManagerServices.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxDeleteFiguresUndoRecord.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"

#include <algorithm>

QxCompoundUndoRecord* CMy3DViewDoc::replaceFiguresWithUndo(const std::vector<int>& indices) {
    QxDrawingLock lock(viewManager_);
    std::vector<int> sorted = indices;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    auto* deletion = new QxDeleteFiguresUndoRecord(this);
    for (int i : sorted) {
        deletion->addFigure(figures_[static_cast<std::size_t>(i)], i);
    }
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
        QxModelFigure* figure = figures_[static_cast<std::size_t>(*it)];
        if (QxGroupNode* group = figure->getGroup()) {
            group->removeMember(figure);
        }
        figures_.erase(figures_.begin() + *it);
    }
    setSelectionCountsDirty();
    auto* compound = new QxCompoundUndoRecord;
    compound->addRecord(deletion);
    return compound;
}
