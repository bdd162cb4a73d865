/*
 * Rounds or chamfers the selected joints of curves and surfaces in place. The two commands differ
 * only in their texts, lowest degree, dialog and corner kind, which they pass to one shared
 * routine. That routine gathers the figures, asks for the size, computes each new shape and swaps
 * it in, all under a single commit.
 */
#include "commands/nurbs/QxCurveCornerCommands.h"

#include "commands/document/QxCommandDialogs.h"
#include "commands/document/QxCommandFrame.h"
#include "nurbs/QxCurveCorners.h"
#include "commands/nurbs/QxCurveSurfaceCommandFrame.h"
#include "commands/nurbs/QxPartPointGathering.h"
#include "document/CMy3DViewDoc.h"
#include "figures/curves/QxChamferCurveForm.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/curves/QxRoundCurveSurfaceForm.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

#include <functional>
#include <string>
#include <vector>

namespace {

void runCornerCommand(CMy3DViewDoc& document, int commandId, const std::u16string& caption,
                      int minimumDegree, const std::u16string& nothingMessage,
                      const std::function<bool(double&)>& askSize, QxCornerKind kind,
                      const std::u16string& entryName) {
    std::vector<int> targets;
    if (!takeCommandTargets(document,
                            selectedPartsRequest({kFigureNurbsCurve, kFigureNurbsSurface}, caption),
                            commandId, targets))
        return;
    // The gathering works from the document, not from `targets`, which serves only as the
    // condition for starting. The minimum degree is 2 for rounding and 1 for chamfering, so
    // straight-segment curves can be chamfered but not rounded.
    const QxPartPointTargets found = gatherPartPointTargets(document, minimumDegree);
    // One bone hit ends the whole run, even if other figures were found.
    if (found.bone) {
        showCommandMessage(document, u"ボーンに属している図形の頂点は編集できません。");
        return;
    }
    if (found.curves.empty() && found.surfaces.empty()) {
        showCommandMessage(document, nothingMessage);
        return;
    }
    // The size is asked for only after figures were found, so no dialog opens in vain, and a
    // cancel returns before the edit exists.
    double size = 0.0;
    if (!askSize(size))
        return;

    QxCommandEdit edit(document);
    for (QxNurbsCurveFigure* figure : found.curves) {
        const QxNurbsCurve result = cornerCurve(*figure->getCurve(), figure->partSelection, size, kind);
        // The lambda holds `result` by reference, so it must run before this loop pass ends. The
        // shape is replaced as a whole, not point by point.
        changeCurveInPlace(edit, figure, [&result](QxNurbsCurve& shape) { shape = result; });
    }
    for (QxNurbsSurfaceFigure* figure : found.surfaces) {
        // Selected points of both directions, 1 and 2, go in together, so one call handles the
        // corners of either direction.
        const QxNurbsSurface result =
            cornerSurface(*figure->getSurface(), surfacePartPoints(*figure, 1),
                          surfacePartPoints(*figure, 2), size, kind);
        changeSurfaceInPlace(edit, figure, [&result](QxNurbsSurface& shape) { shape = result; });
    }
    edit.commit(entryName);
}

} // namespace

void onRoundCurveCorners(CMy3DViewDoc& document) {
    runCornerCommand(
        document, QxCurveCornerCommandId::round, u"丸み付け", 2,
        u"この操作は、２次以上の曲線、曲面の区切りを部分選択してから行ってください。",
        [](double& radius) {
            QxRoundCurveSurfaceForm form;
            if (!runCommandForm(form))
                return false;
            // The size is written only after the dialog was accepted; returning false makes the
            // caller stop without using it.
            radius = form.distance;
            return true;
        },
        QxCornerKind::round, u"曲線、曲面の丸み付け");
}

void onChamferCurveCorners(CMy3DViewDoc& document) {
    runCornerCommand(
        document, QxCurveCornerCommandId::chamfer, u"面取り", 1,
        u"この操作は、ボーンに属していない曲線、曲面の区切りを部分選択してから行ってください。",
        [](double& distance) {
            QxChamferCurveForm form;
            if (!runCommandForm(form))
                return false;
            distance = form.distance;
            return true;
        },
        QxCornerKind::chamfer, u"曲線、曲面の面取り");
}
