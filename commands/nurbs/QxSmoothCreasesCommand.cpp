/*
 * Smooths the selected creases directly in the existing shapes, with one undo record per figure in
 * a single edit. The targets from takeCommandTargets only decide whether the command runs; the
 * figures worked on come from gatherPartPointTargets. Both refusals return before the edit is
 * opened.
 */
#include "commands/nurbs/QxSmoothCreasesCommand.h"

#include "commands/document/QxCommandFrame.h"
#include "nurbs/QxCreaseSmoothing.h"
#include "commands/nurbs/QxCurveSurfaceCommandFrame.h"
#include "commands/nurbs/QxPartPointGathering.h"
#include "document/CMy3DViewDoc.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsCurveUndoRecord.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/curves/QxNurbsSurfaceUndoRecord.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

#include <vector>

void onSmoothCreases(CMy3DViewDoc& document) {
    std::vector<int> targets;
    if (!takeCommandTargets(document,
                            selectedPartsRequest({kFigureNurbsCurve, kFigureNurbsSurface}, u"滑らかにする"),
                            QxSmoothCreasesCommandId::smooth, targets))
        return;
    // Degree 3 is the lowest accepted; curves below it, and surface directions below it, do not
    // qualify a figure.
    const QxPartPointTargets found = gatherPartPointTargets(document, 3);
    // One bone figure found by the scan stops the whole command, even when other figures qualify.
    if (found.bone) {
        showCommandMessage(document, u"ボーンに属している図形の頂点は編集できません。");
        return;
    }
    if (found.curves.empty() && found.surfaces.empty()) {
        showCommandMessage(document,
                           u"この操作は、ボーンに属していない曲線、曲面の折り目を部分選択してから行ってください。");
        return;
    }

    // The part selection stays: only the control points move.
    QxCommandEdit edit(document);
    for (QxNurbsCurveFigure* figure : found.curves) {
        // The shape is changed in place, so the record must be built before smoothCurveCreases;
        // adding it to the edit can wait until the figure is up to date.
        auto* record = new QxNurbsCurveUndoRecord(figure);
        smoothCurveCreases(*figure->getCurve(), figure->partSelection, figure->creaseParts);
        figure->updateDrawPoints();
        figure->updateCreaseParts();
        edit.addRecord(record);
    }
    for (QxNurbsSurfaceFigure* figure : found.surfaces) {
        auto* record = new QxNurbsSurfaceUndoRecord(figure);
        // Called ahead of the smoothing because smoothSurfaceCreases is handed the figure's
        // on-surface flags.
        figure->markOnSurfaceControlPoints();
        // The bits of both directions are passed, whichever of them made the surface qualify.
        smoothSurfaceCreases(*figure->getSurface(), surfacePartPoints(*figure, 1),
                             surfacePartPoints(*figure, 2), figure->creaseParts[0],
                             figure->creaseParts[1], figure->onSurfaceFlagsU,
                             figure->onSurfaceFlagsV);
        figure->update();
        figure->updateCreaseParts();
        edit.addRecord(record);
    }
    edit.commit(u"折り目を滑らかにする");
}
