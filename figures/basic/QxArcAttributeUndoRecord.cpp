/*
 * Swaps the saved arc state with the live one. One exchange serves both undo and redo, since each
 * call leaves the record holding what the arc had just before.
 */
#include "figures/basic/QxArcAttributeUndoRecord.h"

#include "figures/basic/QxArcFigure.h"

QxArcAttributeUndoRecord::QxArcAttributeUndoRecord(QxArcFigure* target)
    : selected(target->isSelected()), copy(std::make_unique<QxArcFigure>(*target)), arc(target) {}

QxArcAttributeUndoRecord::~QxArcAttributeUndoRecord() = default;

bool QxArcAttributeUndoRecord::exchange() {
    // This temporary preserves the live state, which the assignments to the arc overwrite before
    // it reaches the copy.
    QxArcFigure live(*arc);
    const bool liveSelected = arc->isSelected();
    arc->assignBase(*copy);
    arc->renderRadius = copy->renderRadius;
    copy->assignBase(live);
    copy->renderRadius = live.renderRadius;
    arc->select(selected);
    selected = liveSelected;
    return true;
}
