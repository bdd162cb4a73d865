/*
 * Picks the figures a control-point move will edit and launches the move; the animated flag
 * chooses both the gathering rule and the command.
 */
#include "operations/QxControlPointMoveStart.h"

#include "document/CMy3DViewDoc.h"
#include "figures/core/QxModelFigure.h"
#include "operations/QxOperationCommands.h"

std::vector<int> gatherControlPointFigures(CMy3DViewDoc& document, bool animated) {
    if (animated)
        return gatherAnimatedControlPointTargets(document).figures;
    std::vector<int> selected;
    const std::vector<QxModelFigure*>& list = document.getFigureList();
    // Null entries are skipped but still counted, because the collected numbers are positions in
    // the document's figure list.
    for (std::size_t i = 0; i < list.size(); ++i) {
        const QxModelFigure* figure = list[i];
        if (figure != nullptr && figure->isVisible() &&
            (figure->isSelected() || figure->arePartsSelected()))
            selected.push_back(static_cast<int>(i));
    }
    return controlPointFigures(document, selected);
}

void startControlPointMove(CMy3DViewDoc& document, QxViewManagerServices& views, bool animated) {
    runOperationCommand(document, views, animated ? animateControlPointsCommand : moveControlPointsCommand);
}
