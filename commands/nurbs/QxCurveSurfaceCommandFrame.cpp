/*
 * Groundwork shared by the curve and surface commands: enable tests for the menu, target
 * gathering, undoable in-place edits and the set-up of new curve figures. A command gathers figure
 * indices, resolves each one to a typed figure and passes that figure with a callback to a change
 * function. The change functions make the undo records before the callback runs and give them to
 * the caller's QxCommandEdit, which the caller has to commit. No state is kept here between calls;
 * it all lives in the document and the edit.
 */
#include "commands/nurbs/QxCurveSurfaceCommandFrame.h"

#include "commands/document/QxCommandEnableRules.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/core/QxModelFigure.h"
#include "figures/core/QxShapeBackupRecord.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsCurveUndoRecord.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/curves/QxNurbsSurfaceUndoRecord.h"
#include "figures/groups/QxGroupNode.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

#include <utility>

namespace {

constexpr int kSegmentType = 1;
constexpr int kPolylineType = 4;
constexpr int kFrameCurveType = 12;
constexpr int kFrameSurfaceType = 13;
constexpr int kArcType = 21;

} // namespace

bool onUpdateLinesOrArcsShown(const CMy3DViewDoc& document) {
    return visibleFigureCount(document, kSegmentType) != 0 ||
           visibleFigureCount(document, kPolylineType) != 0 ||
           visibleFigureCount(document, kArcType) != 0;
}

bool onUpdateCurvesShown(const CMy3DViewDoc& document) {
    return visibleFigureCount(document, kFrameCurveType) != 0;
}

bool onUpdateSurfacesShown(const CMy3DViewDoc& document) {
    return visibleFigureCount(document, kFrameSurfaceType) != 0;
}

bool onUpdateCurvesOrSurfacesShown(const CMy3DViewDoc& document) {
    return onUpdateCurvesShown(document) || onUpdateSurfacesShown(document);
}

bool takeCurveSurfaceTargets(CMy3DViewDoc& document, const QxCommandSelectionRequest& request,
                             int commandId, std::vector<int>& targets) {
    // The bone filter runs only once the selection step has succeeded, so a command that already
    // ended there does not get the filter's message as well.
    return takeCommandTargets(document, request, commandId, targets) &&
           dropBoneFigures(document, targets);
}

QxNurbsCurveFigure* curveFigureAt(CMy3DViewDoc& document, int index) {
    const std::vector<QxModelFigure*>& list = document.getFigureList();
    // The sign is tested before the cast because a negative index would turn into a huge unsigned
    // value.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        return nullptr;
    // A figure of another class gives null too, so callers can try the curve and the surface
    // lookup in turn on the same index.
    return dynamic_cast<QxNurbsCurveFigure*>(list[static_cast<std::size_t>(index)]);
}

QxNurbsSurfaceFigure* surfaceFigureAt(CMy3DViewDoc& document, int index) {
    const std::vector<QxModelFigure*>& list = document.getFigureList();
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        return nullptr;
    return dynamic_cast<QxNurbsSurfaceFigure*>(list[static_cast<std::size_t>(index)]);
}

QxNurbsSurfaceFigure* surfaceWithSelectedEdgesAt(CMy3DViewDoc& document, int index,
                                                 bool& boneSkipped) {
    QxNurbsSurfaceFigure* figure = surfaceFigureAt(document, index);
    if (figure == nullptr || figure->getSurface() == nullptr)
        return nullptr;
    // Tested before the part selection, so a bone surface sets the flag even when none of its
    // parts are selected. The flag is only ever raised here; the caller has to start it at false
    // and can then share it across a whole loop.
    if (isBoneGroup(figure->getGroup())) {
        boneSkipped = true;
        return nullptr;
    }
    const QxNurbsSurface& surface = *figure->getSurface();
    // A surface closed in both directions has no edge at all, whatever is selected on it. One open
    // direction is enough to go on.
    if (!figure->arePartsSelected() || (surface.isClosed(1) && surface.isClosed(2)))
        return nullptr;
    return figure;
}

void changeCurveInPlace(QxCommandEdit& edit, QxNurbsCurveFigure* figure,
                        const std::function<void(QxNurbsCurve&)>& change) {
    if (figure == nullptr || figure->getCurve() == nullptr)
        return;
    // Both records have to be made before `change` runs, because they hold the state that undo
    // returns to.
    auto* attributes = new QxNurbsCurveUndoRecord(figure);
    auto* shape = new QxShapeBackupRecord(figure);
    change(*figure->getCurve());
    // The selection refers to part lines of the old shape, and `change` may have altered their
    // number or place.
    figure->partSelection.clear();
    figure->updateDrawPoints();
    figure->updateCreaseParts();
    edit.addRecord(attributes);
    edit.addRecord(shape);
}

void changeSurfaceInPlace(QxCommandEdit& edit, QxNurbsSurfaceFigure* figure,
                          const std::function<void(QxNurbsSurface&)>& change) {
    if (figure == nullptr || figure->getSurface() == nullptr)
        return;
    auto* attributes = new QxNurbsSurfaceUndoRecord(figure);
    auto* shape = new QxShapeBackupRecord(figure);
    // The callback works directly on the figure's own surface, so the figure and its group
    // membership stay the same and only the shape differs.
    change(*figure->getSurface());
    figure->partSelection.clear();
    figure->update();
    figure->updateCreaseParts();
    edit.addRecord(attributes);
    edit.addRecord(shape);
}

int addCurveFigureFromSource(QxCommandEdit& edit, QxNurbsCurve* curve, const QxModelFigure* source,
                             bool takeRadius) {
    auto* figure = new QxNurbsCurveFigure();
    QxGroupNode* group = nullptr;
    if (source != nullptr) {
        // A source that is neither a polyline nor a curve leaves the radius at the class default,
        // as does a null source, which also leaves material and group unset.
        if (takeRadius) {
            if (const auto* polyline = dynamic_cast<const QxPolylineFigure*>(source))
                figure->radius = polyline->getRadius();
            else if (const auto* other = dynamic_cast<const QxNurbsCurveFigure*>(source))
                figure->radius = other->radius;
        }
        figure->setMaterial(source->getMaterial());
        group = source->getGroup();
    }
    figure->setShape(curve);
    figure->select(true);
    // The shape is set before the figure is added, and the group is joined last, when the figure
    // already has its geometry and its place in the document.
    const int index = edit.addFigure(figure, nullptr);
    // The new curve joins with its bone weights computed.
    if (group != nullptr)
        group->addMember(figure, true);
    return index;
}
