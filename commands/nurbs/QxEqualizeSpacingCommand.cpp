/*
 * Respaces the knots of selected curves and surfaces in place while their control points keep
 * their values. The command sorts the targets into curves and surfaces, refuses if a bone figure
 * is among them, asks for the directions only when there are surfaces, and then sends every figure
 * through the shared in-place change functions. Each shape is rebuilt from a respaced copy of its
 * knots.
 */
#include "commands/nurbs/QxEqualizeSpacingCommand.h"

#include "commands/document/QxCommandDialogs.h"
#include "commands/document/QxCommandFrame.h"
#include "commands/nurbs/QxCurveSurfaceCommandFrame.h"
#include "nurbs/QxKnotRespacing.h"
#include "document/CMy3DViewDoc.h"
#include "figures/core/QxModelFigure.h"
#include "figures/curves/QxEqualizeSpacingForm.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

#include <utility>
#include <vector>

namespace {

void equalizeCurve(QxNurbsCurve& curve) {
    std::vector<double> knots = curve.getKnotVector();
    // The knots are a copy, so a false result leaves the curve untouched.
    if (!equalizeKnotSpacing(knots, curve.getDegree(), curve.isClosed()))
        return;
    std::vector<Qx4DPoint> points = curve.getControlPoints();
    // The same control points over other knots generally trace a different outline, hence the new
    // bounding box afterwards.
    curve.init(curve.getDegree(), std::move(knots), std::move(points), curve.isClosed(), true);
    curve.updateBoundingBox();
}

void equalizeSurface(QxNurbsSurface& surface, bool alongU, bool alongV) {
    std::vector<double> knotsU = surface.getKnotVector(1);
    std::vector<double> knotsV = surface.getKnotVector(2);
    bool changed = false;
    // The call stands to the left of || so that it always runs. With `changed` first, a change in
    // direction 1 would keep direction 2 from being respaced.
    if (alongU)
        changed = equalizeKnotSpacing(knotsU, surface.getDegree(1), surface.isClosed(1)) || changed;
    if (alongV)
        changed = equalizeKnotSpacing(knotsV, surface.getDegree(2), surface.isClosed(2)) || changed;
    if (!changed)
        return;
    // init leaves the surface empty when it refuses: keep a copy to fall back on.
    const QxNurbsSurface before = surface;
    if (!surface.init(std::move(knotsU), std::move(knotsV), surface.getControlPointCount(1),
                      surface.getControlPointCount(2), surface.getControlPoints(),
                      surface.getDegree(1), surface.getDegree(2), surface.isClosed(1),
                      surface.isClosed(2), false, 0.0, true))
        surface = before;
    // Runs after a fallback too, when the surface holds its former shape again.
    surface.updateBoundingBox();
}

} // namespace

void onEqualizeSpacing(CMy3DViewDoc& document) {
    static const std::u16string caption = u"等間隔にする";
    std::vector<int> targets;
    // The plain gathering is used here, without the step that drops bone figures, so that the loop
    // below can see them and refuse.
    if (!takeCommandTargets(document, wholeFiguresRequest({kFigureNurbsCurve, kFigureNurbsSurface}, caption),
                            QxEqualizeSpacingCommandId::equalize, targets))
        return;

    // One bone figure refuses the whole selection.
    std::vector<QxNurbsCurveFigure*> curves;
    std::vector<QxNurbsSurfaceFigure*> surfaces;
    bool bone = false;
    for (const int index : targets) {
        QxNurbsCurveFigure* curve = curveFigureAt(document, index);
        QxNurbsSurfaceFigure* surface = surfaceFigureAt(document, index);
        // The cast gives both branches a common base type. When neither lookup matched, the result
        // is null and the index is passed over.
        const QxModelFigure* figure = curve != nullptr ? static_cast<QxModelFigure*>(curve) : surface;
        if (figure == nullptr)
            continue;
        if (isBoneGroup(figure->getGroup())) {
            bone = true;
            continue;
        }
        // A figure without a shape lands in neither list; if nothing else was selected, the second
        // message appears.
        if (curve != nullptr && curve->getCurve() != nullptr)
            curves.push_back(curve);
        else if (surface != nullptr && surface->getSurface() != nullptr)
            surfaces.push_back(surface);
    }
    if (bone) {
        showCommandMessage(document, u"ボーンに属している図形の頂点は編集できません。");
        return;
    }
    if (curves.empty() && surfaces.empty()) {
        showCommandMessage(document, u"この操作は、ボーンに属していない曲線や曲面を選択してから行って下さい。");
        return;
    }

    QxEqualizeSpacingForm form;
    form.horizontal = true;
    form.vertical = true;
    // The ticks concern surfaces only, so a selection of curves alone goes ahead without the
    // dialog.
    if (!surfaces.empty()) {
        if (!runCommandForm(form))
            return;
        // With both ticks off there is still work to do if curves were selected; otherwise the
        // command ends before an edit is opened.
        if (curves.empty() && !form.horizontal && !form.vertical)
            return;
    }

    QxCommandEdit edit(document);
    for (QxNurbsCurveFigure* curve : curves)
        changeCurveInPlace(edit, curve, [](QxNurbsCurve& shape) { equalizeCurve(shape); });
    for (QxNurbsSurfaceFigure* surface : surfaces)
        changeSurfaceInPlace(edit, surface, [&form](QxNurbsSurface& shape) {
            equalizeSurface(shape, form.horizontal, form.vertical);
        });
    edit.commit(u"曲線・曲面を等間隔にする");
}
