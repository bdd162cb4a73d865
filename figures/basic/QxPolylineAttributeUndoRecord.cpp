/*
 * Exchanges a polyline's stored attributes with its current ones, so the same routine serves undo
 * and redo. If radius 2 was recorded and the figure now has 5, undo gives the figure 2 and keeps 5
 * for the redo.
 */
#include "figures/basic/QxPolylineAttributeUndoRecord.h"

#include "figures/basic/QxPolylineFigure.h"

#include <utility>

// Must be made before the attributes change. The figure is kept as a plain pointer and has to
// outlive the record.
QxPolylineAttributeUndoRecord::QxPolylineAttributeUndoRecord(QxPolylineFigure* target)
    : selected(target->isSelected()), drawVertices(target->getDrawVertices()),
      radius(target->getRadius()), segmentSelection(target->getSegmentSelection()),
      material(target->getMaterial()), visible(target->isVisible()), figure(target) {}

bool QxPolylineAttributeUndoRecord::doUndo() {
    const bool wasSelected = figure->isSelected();
    figure->select(selected);
    selected = wasSelected;

    const bool vertices = figure->getDrawVertices();
    figure->setDrawVertices(drawVertices);
    drawVertices = vertices;

    const float r = figure->getRadius();
    figure->setRadius(radius);
    radius = r;

    std::swap(figure->segmentSelectionBits(), segmentSelection);

    // setMaterial hands back the material it replaces, which completes the exchange without a
    // temporary.
    material = figure->setMaterial(material);

    const bool wasVisible = figure->isVisible();
    figure->setVisible(visible);
    visible = wasVisible;
    return true;
}
