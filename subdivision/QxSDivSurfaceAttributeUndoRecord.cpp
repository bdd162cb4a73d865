/*
 * Holds one figure's attributes as they were when the record was built, and trades them with the
 * figure's current ones on each undo or redo. After a swap the record holds what the figure had
 * just before, so the next call reverses it.
 */
#include "subdivision/QxSDivSurfaceAttributeUndoRecord.h"

#include "subdivision/QxSDivSurfaceFigure.h"

#include <utility>

QxSDivSurfaceAttributeUndoRecord::QxSDivSurfaceAttributeUndoRecord(QxSDivSurfaceFigure* target)
    : figure(target), selected(target->isSelected()), faceSelection(target->faceSelection),
      smoothDrawing(target->smoothDrawing), material(target->getMaterial()),
      visible(target->isVisible()), drawType(target->drawType), level(target->level),
      mirror(target->mirror), mirrorPoint(target->mirrorPoint), mirrorTarget(target->mirrorTarget),
      connectRim(target->connectRim) {}

bool QxSDivSurfaceAttributeUndoRecord::swap() {
    // Selecting does nothing on an invisible figure: a figure that becomes
    // visible is shown before its selection returns, one that goes hidden is
    // hidden after.
    const bool wasSelected = figure->isSelected();
    // Both old states are read before the calls below change the figure.
    const bool wasVisible = figure->isVisible();
    if (visible)
        figure->setVisible(true);
    figure->select(selected);
    figure->setVisible(visible);
    selected = wasSelected;
    visible = wasVisible;

    std::swap(faceSelection, figure->faceSelection);
    std::swap(smoothDrawing, figure->smoothDrawing);
    // The next swap passes back whatever setMaterial returns here, so the exchange relies on that
    // being the replaced material.
    material = figure->setMaterial(material);
    std::swap(drawType, figure->drawType);
    std::swap(level, figure->level);
    std::swap(mirror, figure->mirror);
    std::swap(mirrorPoint, figure->mirrorPoint);
    std::swap(mirrorTarget, figure->mirrorTarget);
    std::swap(connectRim, figure->connectRim);
    return true;
}
