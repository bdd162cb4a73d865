/*
 * Deletes what is selected, either as whole figures or as parts inside a figure.
 * onDeleteSelectedFigures() sorts the targets into two index lists with the help of
 * arePartsAllSelected(), then lets deleteSelectedPartsOf() change the partial ones in place and
 * removes the whole ones from the list. Both kinds of change go into one QxCommandEdit and are
 * committed together.
 */
#include "commands/document/QxDeleteFiguresCommand.h"

#include "commands/document/QxCommandFrame.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/basic/QxPolylineStructureEdits.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxModelFigure.h"
#include "figures/core/QxShapeBackupRecord.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsCurveUndoRecord.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshServices.h"
#include "figures/trimesh/QxTriangleMeshUndoRecords.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <vector>

namespace {

// Every index below `count` answers true (and there is at least one).
template <class Selected>
bool everyPartSelected(int count, Selected selected) {
    // Without this test the loop would answer true for a figure without parts, and such a figure
    // would count as fully selected.
    if (count <= 0)
        return false;
    for (int i = 0; i < count; ++i)
        if (!selected(i))
            return false;
    return true;
}

// The partial deletion of the figure's type: the record of the change, or
// null when nothing was deleted or the type has no parts.
QxUndoRecord* deleteSelectedPartsOf(QxModelFigure& figure) {
    // The types handled here match those in arePartsAllSelected(); a new type with parts needs a
    // case in both. The type value is what makes each unchecked cast valid.
    switch (figure.getType()) {
    case kFigureTriangleMesh:
        return deleteSelectedTriangles(static_cast<QxTriangleMeshFigure&>(figure));
    case kFigurePolyline:
        return deleteSelectedSegments(static_cast<QxPolylineFigure&>(figure));
    case kFigureNurbsCurve:
        return static_cast<QxNurbsCurveFigure&>(figure).deleteSelectedParts();
    case kFigureNurbsSurface:
        return static_cast<QxNurbsSurfaceFigure&>(figure).deleteSelectedParts();
    case kFigureSDivSurface:
        return static_cast<QxSDivSurfaceFigure&>(figure).deleteSelectedFaces();
    default:
        return nullptr;
    }
}

} // namespace

bool arePartsAllSelected(const QxModelFigure& figure) {
    switch (figure.getType()) {
    case kFigureTriangleMesh: {
        const auto& mesh = static_cast<const QxTriangleMeshFigure&>(figure);
        return everyPartSelected(mesh.getTriangleCount(),
                                 [&](int i) { return mesh.isPartSelected(i); });
    }
    case kFigurePolyline: {
        const auto& polyline = static_cast<const QxPolylineFigure&>(figure);
        return everyPartSelected(polyline.getSegmentCount(),
                                 [&](int i) { return polyline.isSegmentSelected(i); });
    }
    case kFigureNurbsCurve: {
        const auto& curve = static_cast<const QxNurbsCurveFigure&>(figure);
        return everyPartSelected(curve.getPartCount(),
                                 [&](int i) { return curve.isPartSelected(i); });
    }
    case kFigureNurbsSurface: {
        const auto& surface = static_cast<const QxNurbsSurfaceFigure&>(figure);
        // The parts of both directions are numbered in one run: counts of 3 and 4 give the indices
        // 0 to 6. The surface counts as fully selected only if the parts of both directions are.
        return everyPartSelected(surface.getPartCount(0) + surface.getPartCount(1),
                                 [&](int i) { return surface.isPartSelectedAt(i); });
    }
    case kFigureSDivSurface: {
        const auto& sdiv = static_cast<const QxSDivSurfaceFigure&>(figure);
        const QxSDivSurfaceMesh* mesh = sdiv.controlMesh();
        // The face count is read from the control mesh, so a surface without one answers false
        // before the count is needed.
        return mesh != nullptr &&
               everyPartSelected(mesh->faceCount, [&](int i) { return sdiv.isPartSelected(i); });
    }
    default:
        return false;
    }
}

void onDeleteSelectedFigures(CMy3DViewDoc& document) {
    QxCommandSelectionRequest request;
    request.anyType = true;
    request.figures = true;
    request.parts = true;
    request.caption = u"選択された図形の削除";
    std::vector<int> targets;
    if (!takeCommandTargets(document, request, 32814, targets))
        return;

    // Whole figures, and figures that only lose their selected parts.
    std::vector<int> whole;
    std::vector<int> partial;
    const std::vector<QxModelFigure*>& list = document.getFigureList();
    for (const int index : targets) {
        const QxModelFigure* figure = list[static_cast<std::size_t>(index)];
        // Whole selection is tested first and wins over selected parts. Of a polyline with 4
        // segments, 3 selected ones make it partial and all 4 make it whole; a target with neither
        // kind of selection is left alone.
        if (figure->isSelected())
            whole.push_back(index);
        else if (figure->arePartsSelected())
            (arePartsAllSelected(*figure) ? whole : partial).push_back(index);
    }

    // The partial deletions rewrite shapes in place, so drawing threads must have finished before
    // the first change.
    if (QxViewManagerServices* views = document.viewManager())
        views->waitForDrawingThreads();
    QxCommandEdit edit(document);
    // The partial deletions change figures in place, never the list, so the
    // indices of the whole figures stay valid.
    for (const int index : partial)
        edit.addRecord(deleteSelectedPartsOf(*list[static_cast<std::size_t>(index)]));
    if (!whole.empty())
        edit.removeSources(whole);
    edit.commit(u"図形の削除");
}
