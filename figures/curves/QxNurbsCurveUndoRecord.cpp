/*
 * Keeps a copy of a curve figure's state and trades it with the live figure on each call of
 * doUndo, so the record then holds what the figure had before and the next call brings it back.
 * Redo therefore needs no code of its own.
 */
#include "figures/curves/QxNurbsCurveUndoRecord.h"

#include "figures/curves/QxNurbsCurveFigure.h"
#include "nurbs/QxNurbsCurve.h"

#include <utility>

QxNurbsCurveUndoRecord::QxNurbsCurveUndoRecord(QxNurbsCurveFigure* target)
    : selected(target->isSelected()), partSelection(target->partSelection),
      showCurve(target->showCurve), showControlPolygon(target->showControlPolygon),
      radius(target->radius), drawPrecision(target->drawPrecision),
      curve(target->getCurve() ? new QxNurbsCurve(*target->getCurve()) : nullptr),
      material(target->getMaterial()), figure(target) {}

QxNurbsCurveUndoRecord::~QxNurbsCurveUndoRecord() = default;

bool QxNurbsCurveUndoRecord::doUndo() {
    const QxNurbsCurve* current = figure->getCurve();
    // Copied first, because assignCurveData overwrites the figure's shape object in place.
    std::unique_ptr<QxNurbsCurve> now(current ? new QxNurbsCurve(*current) : nullptr);
    // The figure keeps its shape object; only its data is exchanged.
    if (curve)
        figure->assignCurveData(*curve);
    curve = std::move(now);

    material = figure->setMaterial(material);

    const bool wasSelected = figure->isSelected();
    figure->select(selected);
    selected = wasSelected;

    std::swap(radius, figure->radius);
    std::swap(partSelection, figure->partSelection);
    std::swap(drawPrecision, figure->drawPrecision);
    std::swap(showCurve, figure->showCurve);
    std::swap(showControlPolygon, figure->showControlPolygon);

    // Runs after the swaps, since the polyline depends on both the curve data and drawPrecision.
    figure->updateDrawPoints();
    figure->updateCreaseParts();
    return true;
}
