#include "mesh/QxTriangleAttributeUndoRecord.h"

#include "mesh/QxTriangleFigure.h"

QxTriangleAttributeUndoRecord::QxTriangleAttributeUndoRecord(QxTriangleFigure* target)
    : selected(target->isSelected()),
      holder(std::make_unique<QxTriangleFigure>(target->getTriangle(), nullptr)), figure(target) {
    holder->assignFrom(*target);
}

QxTriangleAttributeUndoRecord::~QxTriangleAttributeUndoRecord() = default;

bool QxTriangleAttributeUndoRecord::doUndo() {
    QxTriangleFigure current(figure->getTriangle(), nullptr);
    figure->copyTo(current);
    figure->assignFrom(*holder);
    holder->assignFrom(current);
    // assignFrom copied the stored selection flag without telling anyone; the
    // saved state goes through select so that the figure's own rules apply.
    const bool wasSelected = current.isSelected();
    figure->select(selected);
    selected = wasSelected;
    return true;
}
