/*
 * Exchanges a surface figure's editable state with a stored copy, so that each run of doUndo
 * leaves in the record what the figure held just before. The constructor clones the shape and the
 * trim curves but keeps the material as a bare pointer. Trim curves go to the figure one pair at a
 * time, and the crease parts and the display are refreshed last, once shape, switches and curves
 * are in place.
 */
#include "figures/curves/QxNurbsSurfaceUndoRecord.h"

#include "figures/curves/QxNurbsSurfaceFigure.h"

#include <utility>

namespace {

// Null entries stay null, so entry k of one trim list still belongs to entry k of the other.
template <class Curve>
std::vector<std::unique_ptr<Curve>> deepCopy(const std::vector<std::unique_ptr<Curve>>& list) {
    std::vector<std::unique_ptr<Curve>> copy;
    copy.reserve(list.size());
    for (const std::unique_ptr<Curve>& curve : list)
        copy.push_back(curve ? std::make_unique<Curve>(*curve) : nullptr);
    return copy;
}

} // namespace

QxNurbsSurfaceUndoRecord::QxNurbsSurfaceUndoRecord(QxNurbsSurfaceFigure* target)
    : selected(target->isSelected()), partSelection(target->partSelection),
      showWireframe(target->showWireframe), showSurface(target->showSurface),
      showControlPolygon(target->showControlPolygon), drawPrecision(target->drawPrecision),
      shape(target->getSurface() != nullptr
                ? std::make_unique<QxNurbsSurface>(*target->getSurface())
                : nullptr),
      material(target->getMaterial()), figure(target), trimCurves(deepCopy(target->trimCurves)),
      trimParameterCurves(deepCopy(target->trimParameterCurves)) {}

QxNurbsSurfaceUndoRecord::~QxNurbsSurfaceUndoRecord() = default;

bool QxNurbsSurfaceUndoRecord::doUndo() {
    // The figure keeps its shape object; only its definition is exchanged.
    if (QxNurbsSurface* current = figure->getSurface(); current != nullptr && shape) {
        // Cloned before the assignment below overwrites it; otherwise the state for the next
        // exchange would be lost.
        auto copy = std::make_unique<QxNurbsSurface>(*current);
        if (shape.get() != current)
            *current = *shape;
        shape = std::move(copy);
    }

    QxMaterial* previousMaterial = figure->getMaterial();
    figure->setMaterial(material);
    material = previousMaterial;

    // A selection lock may refuse the stored state; the current one is kept
    // for the next exchange all the same.
    const bool wasSelected = figure->isSelected();
    figure->select(selected);
    selected = wasSelected;

    std::swap(partSelection, figure->partSelection);
    std::swap(drawPrecision, figure->drawPrecision);
    std::swap(showWireframe, figure->showWireframe);
    std::swap(showSurface, figure->showSurface);
    std::swap(showControlPolygon, figure->showControlPolygon);

    // Cloned first, because the figure's own lists are cleared next.
    auto currentCurves = deepCopy(figure->trimCurves);
    auto currentParameterCurves = deepCopy(figure->trimParameterCurves);
    figure->clearTrimCurves();
    // release() hands each curve over and leaves nulls behind; the clones then replace them in the
    // record.
    for (std::size_t k = 0; k < trimCurves.size(); ++k)
        figure->addTrimCurve(trimCurves[k].release(), k < trimParameterCurves.size()
                                                          ? trimParameterCurves[k].release()
                                                          : nullptr);
    trimCurves = std::move(currentCurves);
    trimParameterCurves = std::move(currentParameterCurves);

    figure->updateCreaseParts();
    figure->update();
    return true;
}
