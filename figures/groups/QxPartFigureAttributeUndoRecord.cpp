/*
 * Restores a part figure's part, placement, selection and box-only flag by swapping them with the
 * live values. Since each exchange leaves the replaced state in the record, the same call serves
 * to go back and forth.
 */
#include "figures/groups/QxPartFigureAttributeUndoRecord.h"

#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"

#include <algorithm>

QxPartFigureAttributeUndoRecord::QxPartFigureAttributeUndoRecord(QxPartFigure* target)
    : selected(target->isSelected()), boxOnly(target->boxOnly), figure(target) {
    if (const QxPartReference* reference = target->getReference()) {
        part = reference->getPart();
        getPartPlacement(*reference, placement);
    }
}

bool QxPartFigureAttributeUndoRecord::exchange() {
    QxPartReference* reference = figure->getReference();
    if (reference == nullptr)
        return false;
    // Read all live values before the setters below overwrite them; otherwise the state needed for
    // the next exchange would be lost.
    QxPart* livePart = reference->getPart();
    double livePlacement[9];
    getPartPlacement(*reference, livePlacement);
    const bool liveSelected = figure->isSelected();
    const std::int32_t liveBoxOnly = figure->boxOnly;

    reference->setPart(part);
    figure->select(selected);
    figure->boxOnly = boxOnly;
    const double* v = placement;
    reference->setPlacement(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);

    part = livePart;
    std::copy(std::begin(livePlacement), std::end(livePlacement), placement);
    selected = liveSelected;
    boxOnly = liveBoxOnly;
    return true;
}
