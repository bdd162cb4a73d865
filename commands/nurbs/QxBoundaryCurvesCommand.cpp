/*
 * Turns the open borders of selected surfaces into separate curve figures. The targets are first
 * narrowed to surfaces open in at least one direction, and the edit begins only once something is
 * left to work on. Trimmed figures supply their trim curves, the others curves computed from the
 * surface itself. Both kinds then pass through one loop that gives each curve the material and
 * group of its surface.
 */
#include "commands/nurbs/QxBoundaryCurvesCommand.h"

#include "commands/document/QxCommandFrame.h"
#include "nurbs/QxBoundaryCurves.h"
#include "commands/nurbs/QxCurveSurfaceCommandFrame.h"
#include "commands/nurbs/QxNewNurbsFigures.h"
#include "document/CMy3DViewDoc.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"

#include <vector>

void onMakeBoundaryCurves(CMy3DViewDoc& document) {
    std::vector<int> targets;
    // No bone filter: the surfaces themselves are not edited.
    if (!takeCommandTargets(document, wholeFiguresRequest({13}, u"境界曲線の作成"),
                            makeBoundaryCurvesCommandId, targets))
        return;
    std::vector<const QxNurbsSurfaceFigure*> taken;
    for (const int index : targets) {
        const QxNurbsSurfaceFigure* figure = surfaceFigureAt(document, index);
        if (figure == nullptr || figure->getSurface() == nullptr)
            continue;
        const QxNurbsSurface& surface = *figure->getSurface();
        // A tube, closed in one direction and open in the other, still qualifies; a torus, closed
        // in both, does not.
        if (!surface.isClosed(1) || !surface.isClosed(2))
            taken.push_back(figure);
    }
    if (taken.empty()) {
        showCommandMessage(document,
                           u"この操作は、縦、横どちらかが開いている曲面を選択してから行ってください。");
        return;
    }

    QxCommandEdit edit(document);
    for (const QxNurbsSurfaceFigure* figure : taken) {
        std::vector<QxNurbsCurve> curves;
        if (figure->isTrimmed()) {
            // The trims are copied because the loop below moves each curve into its new figure,
            // while the surface has to keep its own.
            for (const auto& trim : figure->trimCurves)
                if (trim != nullptr)
                    curves.push_back(*trim);
        } else {
            curves = surfaceBorderCurves(*figure->getSurface());
        }
        for (QxNurbsCurve& curve : curves) {
            if (curve.isEmpty())
                continue; // no empty figure enters the document
            appendCurveFigure(edit, std::move(curve), figure->getMaterial(), figure->getGroup());
        }
    }
    if (!edit.hasAddedFigures()) {
        edit.abandon();
        return;
    }
    edit.commit(u"境界曲線の作成");
}
