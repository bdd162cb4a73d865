/*
 * Builds a surface from selected curves and appends it through appendSurfaceFigure, with the
 * material and group worked out from the curves used. One command rules between the first two
 * usable curves, the other fills the space inside exactly four open ones. Both check their input
 * before opening the edit, and both abandon the edit when the surface comes out empty.
 */
#include "commands/nurbs/QxSurfaceFromCurvesCommands.h"

#include "commands/document/QxCommandFrame.h"
#include "nurbs/QxCoonsPatch.h"
#include "commands/nurbs/QxCurveSurfaceCommandFrame.h"
#include "commands/nurbs/QxNewNurbsFigures.h"
#include "nurbs/QxRuledSurface.h"
#include "document/CMy3DViewDoc.h"
#include "figures/curves/QxNurbsCurveFigure.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr int kCurveFigureType = 12;

} // namespace

void onMakeSurfaceBetweenCurves(CMy3DViewDoc& document) {
    std::vector<int> targets;
    // No bone filter: curves of bones are used like any other.
    if (!takeCommandTargets(document,
                            wholeFiguresRequest({kCurveFigureType}, u"2つの曲線の間に曲面を作成"),
                            makeSurfaceBetweenCurvesCommandId, targets))
        return;
    std::vector<const QxNurbsCurve*> curves;
    std::vector<int> used;
    // Highest degree among all usable targets, handed to makeRuledSurface: degrees 2 and 3 give 3.
    int degree = 0;
    for (const int index : targets) {
        const QxNurbsCurveFigure* figure = curveFigureAt(document, index);
        if (figure == nullptr || figure->getCurve() == nullptr)
            continue;
        degree = std::max(degree, figure->getCurve()->getDegree());
        curves.push_back(figure->getCurve());
        // Kept in step with curves, so used[k] is the list index of curves[k] even when targets
        // were skipped.
        used.push_back(index);
    }
    // Ends without a message, and before an edit is opened.
    if (curves.size() < 2)
        return;
    const std::vector<int> pair{used[0], used[1]};

    QxCommandEdit edit(document);
    QxNurbsSurface surface = makeRuledSurface(*curves[0], *curves[1], degree);
    if (surface.isEmpty()) {
        edit.abandon(); // nothing fits: no empty figure, no entry
        return;
    }
    appendSurfaceFigure(edit, std::move(surface), sharedMaterialOf(document, pair),
                        sharedGroupOf(document, pair));
    edit.commit(u"2つの曲線の間に曲面を作成");
}

void onMakeSurfaceInsideFourCurves(CMy3DViewDoc& document) {
    std::vector<int> targets;
    if (!takeCommandTargets(document,
                            wholeFiguresRequest({kCurveFigureType}, u"4つの曲線の内部に曲面を作成"),
                            makeSurfaceInsideFourCurvesCommandId, targets))
        return;
    const std::u16string refusal =
        u"この操作は、閉じていない，互いにつながっている4つの曲線を選択してから行って下さい。";
    // Closed curves are passed over rather than refused: four open curves and one closed one still
    // count as four. Five open ones are refused.
    std::vector<int> open;
    for (const int index : targets) {
        const QxNurbsCurveFigure* figure = curveFigureAt(document, index);
        if (figure != nullptr && figure->getCurve() != nullptr && !figure->getCurve()->isClosed())
            open.push_back(index);
    }
    if (open.size() != 4) {
        showCommandMessage(document, refusal);
        return;
    }
    std::array<const QxNurbsCurve*, 4> curves{};
    // No null check is needed here, because only indices whose figure and curve were present went
    // into open.
    for (std::size_t k = 0; k < 4; ++k)
        curves[k] = curveFigureAt(document, open[k])->getCurve();
    QxFourSides sides;
    // Four open curves are not enough, they must also fit together as sides; failing that gives
    // the same message as a wrong count.
    if (!placeFourSides(curves, sides)) {
        showCommandMessage(document, refusal);
        return;
    }

    QxCommandEdit edit(document);
    // The sides are moved into the patch and must not be used afterwards.
    QxNurbsSurface surface = makeCoonsPatch(std::move(sides));
    if (surface.isEmpty()) {
        edit.abandon();
        return;
    }
    appendSurfaceFigure(edit, std::move(surface), sharedMaterialOf(document, open),
                        sharedGroupOf(document, open));
    edit.commit(u"4つの曲線の内部に曲面を作成");
}
