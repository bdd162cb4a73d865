/*
 * Scans the whole figure list, not just the command's targets, and collects the curves and
 * surfaces whose selected parts qualify. Each figure passes the shape and bone tests before
 * interiorOrSeamSelected looks at its selection. For surfaces that test is fed by
 * surfacePartPoints, one direction at a time.
 */
#include "commands/nurbs/QxPartPointGathering.h"

#include "commands/document/QxCommandFrame.h"
#include "document/CMy3DViewDoc.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

#include <cstddef>

namespace {

bool interiorOrSeamSelected(const std::vector<bool>& selected, int count, bool closed) {
    // An index outside the count or beyond the stored bits reads as not selected, so a short or
    // empty selection vector is no special case for the callers.
    const auto sel = [&](int m) {
        return m >= 0 && m < count && static_cast<std::size_t>(m) < selected.size() &&
               selected[static_cast<std::size_t>(m)];
    };
    // With count 5 this tests parts 1, 2 and 3; parts 0 and 4 count only when the direction is
    // closed. With count 2 or less there is no interior and the loop does not run.
    for (int m = 1; m <= count - 2; ++m)
        if (sel(m))
            return true;
    return closed && (sel(count - 1) || sel(0));
}

} // namespace

std::vector<bool> surfacePartPoints(const QxNurbsSurfaceFigure& figure, int direction) {
    const int count = figure.getPartCount(direction);
    std::vector<bool> selected(static_cast<std::size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i)
        selected[static_cast<std::size_t>(i)] = figure.isPartSelected(i, direction);
    return selected;
}

QxPartPointTargets gatherPartPointTargets(CMy3DViewDoc& document, int minimumDegree) {
    QxPartPointTargets found;
    for (QxModelFigure* figure : document.getFigureList()) {
        if (auto* curveFigure = dynamic_cast<QxNurbsCurveFigure*>(figure)) {
            const QxNurbsCurve* curve = curveFigure->getCurve();
            // The degree test precedes the bone test, so a curve below the minimum degree never
            // sets the bone flag.
            if (curve == nullptr || curve->getDegree() < minimumDegree)
                continue;
            if (isBoneGroup(curveFigure->getGroup())) {
                found.bone = true;
                continue;
            }
            if (interiorOrSeamSelected(curveFigure->partSelection, curveFigure->getPartCount(),
                                       curve->isClosed()))
                found.curves.push_back(curveFigure);
        } else if (auto* surfaceFigure = dynamic_cast<QxNurbsSurfaceFigure*>(figure)) {
            const QxNurbsSurface* surface = surfaceFigure->getSurface();
            if (surface == nullptr)
                continue;
            // Tested before trimming, degree and selection, so any surface with a shape sets the
            // flag when it is in a bone.
            if (isBoneGroup(surfaceFigure->getGroup())) {
                found.bone = true;
                continue;
            }
            if (surfaceFigure->isTrimmed())
                continue;
            for (const int d : {1, 2}) {
                // Each direction is judged by its own degree: with a minimum of 3, a surface of
                // degree 2 in u and 3 in v can qualify only through v.
                if (surface->getDegree(d) >= minimumDegree &&
                    interiorOrSeamSelected(surfacePartPoints(*surfaceFigure, d),
                                           surfaceFigure->getPartCount(d), surface->isClosed(d))) {
                    found.surfaces.push_back(surfaceFigure);
                    // Stops after the first qualifying direction, so a surface selected in both is
                    // listed once and is not processed twice.
                    break;
                }
            }
        }
    }
    return found;
}
