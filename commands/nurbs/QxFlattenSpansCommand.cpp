/*
 * Flattens the spans between neighbouring selected separators of curves and surfaces. Figures with
 * selected parts are tested for such neighbours and sorted into two lists; a bone figure among
 * them stops the command. The flattened shape of each remaining figure is worked out on a copy
 * while its part selection is still intact, and the shared in-place change functions then put it
 * into the figure with its undo records.
 */
#include "commands/nurbs/QxFlattenSpansCommand.h"

#include "commands/document/QxCommandFrame.h"
#include "commands/nurbs/QxCurveSurfaceCommandFrame.h"
#include "commands/nurbs/QxPartPointGathering.h"
#include "nurbs/QxSpanFlattening.h"
#include "document/CMy3DViewDoc.h"
#include "figures/core/QxModelFigure.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

#include <cstddef>
#include <vector>

namespace {

bool surfaceQualifies(const QxNurbsSurfaceFigure& figure) {
    const QxNurbsSurface* s = figure.getSurface();
    if (s == nullptr || figure.getPartCount(1) + figure.getPartCount(2) == 0)
        return false;
    // Each direction is tested by itself, so a selected line of direction 1 and one of direction 2
    // never make a pair. One direction with a pair is enough.
    for (const int d : {1, 2})
        if (hasAdjacentSelectedSeparators(surfacePartPoints(figure, d), figure.getPartCount(d),
                                          s->isClosed(d)))
            return true;
    return false;
}

bool curveQualifies(const QxNurbsCurveFigure& figure) {
    const QxNurbsCurve* c = figure.getCurve();
    return c != nullptr &&
           hasAdjacentSelectedSeparators(figure.partSelection, figure.getPartCount(), c->isClosed());
}

} // namespace

void onFlatten(CMy3DViewDoc& document) {
    std::vector<int> targets;
    if (!takeCommandTargets(document,
                            selectedPartsRequest({kFigureNurbsCurve, kFigureNurbsSurface}, u"平らにする"),
                            QxFlattenSpansCommandId::flatten, targets))
        return;

    std::vector<QxNurbsCurveFigure*> curves;
    std::vector<QxNurbsSurfaceFigure*> surfaces;
    bool bone = false;
    // The walk covers the whole document list and relies on each figure's own part selection.
    const std::vector<QxModelFigure*>& list = document.getFigureList();
    for (std::size_t index = 0; index < list.size(); ++index) {
        QxModelFigure* figure = list[index];
        if (figure == nullptr || !figure->arePartsSelected())
            continue;
        auto* curve = dynamic_cast<QxNurbsCurveFigure*>(figure);
        auto* surface = dynamic_cast<QxNurbsSurfaceFigure*>(figure);
        if (curve == nullptr && surface == nullptr)
            continue;
        // Comes before the test for neighbouring separators, so a bone curve or surface with any
        // selected part refuses the command, even if it has no span to flatten.
        if (isBoneGroup(figure->getGroup())) {
            bone = true;
            continue;
        }
        // Figures whose selected separators are not neighbours are left out without a message,
        // unless both lists end up empty.
        if (curve != nullptr && curveQualifies(*curve))
            curves.push_back(curve);
        else if (surface != nullptr && surfaceQualifies(*surface))
            surfaces.push_back(surface);
    }
    if (bone) {
        showCommandMessage(document, u"ボーンに属している図形の頂点は編集できません。");
        return;
    }
    if (curves.empty() && surfaces.empty()) {
        showCommandMessage(document,
                           u"この操作は、曲線や曲面の隣同士の区切りを部分選択してから行って下さい。");
        return;
    }

    QxCommandEdit edit(document);
    for (QxNurbsCurveFigure* figure : curves) {
        // Computed ahead of the in-place change because that call clears the part selection read
        // here. The callback then only assigns the finished curve.
        const QxNurbsCurve flat = flattenCurveSpans(*figure->getCurve(), figure->partSelection);
        changeCurveInPlace(edit, figure, [&flat](QxNurbsCurve& shape) { shape = flat; });
    }
    for (QxNurbsSurfaceFigure* figure : surfaces) {
        // `working` gathers the result of both passes: direction 2 continues from what direction 1
        // left, while `original` gives both the unflattened surface to refer to. The figure itself
        // is not touched until both are done.
        const QxNurbsSurface original = *figure->getSurface();
        QxNurbsSurface working = original;
        for (const int d : {1, 2})
            flattenSurfaceSpans(working, original, d, surfacePartPoints(*figure, d));
        changeSurfaceInPlace(edit, figure, [&working](QxNurbsSurface& shape) { shape = working; });
    }
    edit.commit(u"曲線、曲面を平らにする");
}
