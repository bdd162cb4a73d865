/*
 * Sorts the gathered targets into curves and surfaces, leaving out figures in a bone group, then
 * replaces the shape of each kept figure inside one QxCommandEdit. The edit is opened only when at
 * least one figure remains, so a refused run ends with a message and no edit. For each kept figure
 * the undo record comes first, then the selection bits are read, and the new shape computed from
 * the old one is set last.
 */
#include "commands/nurbs/QxGatherCommand.h"

#include "commands/document/QxCommandFrame.h"
#include "commands/nurbs/QxCurveSurfaceCommandFrame.h"
#include "nurbs/QxGatherToPoint.h"
#include "document/CMy3DViewDoc.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsCurveUndoRecord.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/curves/QxNurbsSurfaceUndoRecord.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<bool> gatherSelectedLines(const QxNurbsSurfaceFigure& figure, int direction) {
    // A negative part count is raised to 0 before the cast, because std::size_t would turn -1 into
    // a huge length.
    std::vector<bool> lines(static_cast<std::size_t>(std::max(0, figure.getPartCount(direction))));
    for (std::size_t i = 0; i < lines.size(); ++i)
        lines[i] = figure.isPartSelected(static_cast<int>(i), direction);
    return lines;
}

} // namespace

void onGatherToOnePoint(CMy3DViewDoc& document) {
    std::vector<int> targets;
    if (!takeCommandTargets(document, selectedPartsRequest({12, 13}, u"一点に集める"),
                            gatherToOnePointCommandId, targets))
        return;
    std::vector<QxNurbsCurveFigure*> curves;
    std::vector<QxNurbsSurfaceFigure*> surfaces;
    bool boneSkipped = false;
    for (const int index : targets) {
        QxNurbsCurveFigure* curve = curveFigureAt(document, index);
        QxNurbsSurfaceFigure* surface = surfaceFigureAt(document, index);
        QxModelFigure* figure = curve != nullptr ? static_cast<QxModelFigure*>(curve) : surface;
        if (figure == nullptr || !figure->arePartsSelected())
            continue;
        // A bone figure is dropped without stopping the command: with one bone curve and one free
        // curve selected, the free one is still gathered and no message appears.
        if (isBoneGroup(figure->getGroup())) {
            boneSkipped = true;
            continue;
        }
        if (curve != nullptr && curve->getCurve() != nullptr)
            curves.push_back(curve);
        else if (surface != nullptr && surface->getSurface() != nullptr)
            surfaces.push_back(surface);
    }
    if (curves.empty() && surfaces.empty()) {
        showCommandMessage(document, boneSkipped
                                         ? u"ボーンに属している図形の頂点は編集できません。"
                                         : u"この操作は、曲線や曲面を部分選択してから行って下さい。");
        return;
    }

    QxCommandEdit edit(document);
    for (QxNurbsCurveFigure* curve : curves) {
        // The record has to be made before setShape, while the figure still holds the shape it had
        // before the command.
        edit.addRecord(new QxNurbsCurveUndoRecord(curve));
        std::vector<bool> lines(static_cast<std::size_t>(std::max(0, curve->getPartCount())));
        for (std::size_t i = 0; i < lines.size(); ++i)
            lines[i] = curve->isPartSelected(static_cast<int>(i));
        curve->setShape(new QxNurbsCurve(gatherCurveLines(*curve->getCurve(), lines)));
    }
    for (QxNurbsSurfaceFigure* surface : surfaces) {
        edit.addRecord(new QxNurbsSurfaceUndoRecord(surface));
        // Both directions are read before setShape, so the bits describe the lines of the very
        // surface that gatherSurfaceLines is given.
        const std::vector<bool> linesU = gatherSelectedLines(*surface, 1);
        const std::vector<bool> linesV = gatherSelectedLines(*surface, 2);
        surface->setShape(
            new QxNurbsSurface(gatherSurfaceLines(*surface->getSurface(), linesU, linesV)));
    }
    edit.commit(u"一点に集める");
}
