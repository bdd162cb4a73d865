/*
 * Reverses the selected figures where they stand and keeps only their list indices for undo. One
 * list of excluded types drives both halves: the command offers its complement as selectable
 * types, and the update rule subtracts the visible counts of those same types from the visible
 * total.
 */
#include "commands/document/QxReverseFiguresCommand.h"

#include "commands/document/QxCommandEnableRules.h"
#include "commands/document/QxCommandFrame.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxModelFigure.h"
#include "figures/core/QxReverseFiguresUndoRecord.h"

#include <algorithm>
#include <cstddef>
#include <memory>

namespace {

const std::vector<int>& unreversedTypes() {
    static const std::vector<int> types{kFigurePoint, kFigureLight, kFigureJoint, kFigurePart};
    return types;
}

} // namespace

std::vector<int> complementFigureTypes(const std::vector<int>& excluded) {
    std::vector<int> types;
    // Both end codes are included, so excluding four different codes out of 0..23 leaves twenty.
    for (int type = kFigurePoint; type <= kFigureMetaCurve; ++type)
        if (std::find(excluded.begin(), excluded.end(), type) == excluded.end())
            types.push_back(type);
    return types;
}

bool onUpdateReverseFigures(const CMy3DViewDoc& document) {
    unsigned unreversed = 0;
    for (int type : unreversedTypes())
        unreversed += visibleFigureCount(document, type);
    // With five visible figures, all points or lights, 5 < 5 is false; one visible line more gives
    // 5 < 6 and enables the command.
    return unreversed < document.figureStatistics()[CMy3DViewDoc::statVisibleTotal];
}

void onReverseFigures(CMy3DViewDoc& document) {
    const QxCommandSelectionRequest request =
        wholeFiguresRequest(complementFigureTypes(unreversedTypes()), u"反転");
    std::vector<int> targets;
    if (!takeCommandTargets(document, request, reverseFiguresCommandId, targets))
        return;
    // Comes before the lock and the record, so returning here leaves nothing to unwind.
    if (!dropBoneFigures(document, targets))
        return;

    QxViewManagerServices* views = document.viewManager();
    if (views != nullptr)
        views->lockDrawing();
    // The record itself is the history entry: reversing is its own inverse.
    auto record = std::make_unique<QxReverseFiguresUndoRecord>(&document.getFigureList());
    // Each reversed index must also reach the record, or undo would miss that figure.
    for (int index : targets) {
        document.getFigureList()[static_cast<std::size_t>(index)]->reverse();
        record->indices.push_back(index);
    }
    document.addUndoRecord(record.release());
    document.setModified();
    document.setSceneChanged();
    if (views != nullptr) {
        views->unlockDrawing();
        views->redraw(false);
    }
}
