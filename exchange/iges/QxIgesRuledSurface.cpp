// The surface between the two rails of an IGES Ruled Surface.

#include "exchange/iges/QxIgesRuledSurface.h"

#include "exchange/common/QxSplineDegreeLimit.h"
#include "nurbs/QxCompatibleKnots.h"
#include "nurbs/QxCurveCutting.h"
#include "nurbs/QxDegreeElevation.h"
#include "nurbs/QxKnotInsertion.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"
#include "nurbs/QxParameterRange.h"

#include <algorithm>

namespace {

// Opens a closed rail at the start of its range, back on 0 … 1.
bool igesRuledOpenRail(QxNurbsCurve& rail) {
    return clampCurve(rail) && !rail.isClosed() && normalizeCurveParameterRange(rail, 0.0, 1.0);
}

} // namespace

std::unique_ptr<QxNurbsSurface> makeIgesRuledSurface(QxNurbsCurve& first, QxNurbsCurve& second,
                                                     bool reverseSecond) {
    if (!normalizeCurveParameterRange(first, 0.0, 1.0) ||
        !normalizeCurveParameterRange(second, 0.0, 1.0))
        return nullptr;
    if (reverseSecond)
        second.reverse();
    // A closed rail facing an open one is opened before anything else: the
    // shape stays, and the open form is what the other steps expect.
    if (first.isClosed() && !second.isClosed() && !igesRuledOpenRail(first))
        return nullptr;
    if (second.isClosed() && !first.isClosed() && !igesRuledOpenRail(second))
        return nullptr;
    const int degree = std::max(first.getDegree(), second.getDegree());
    if (degree > kMaximumReadSplineDegree)
        return nullptr;
    if (first.getDegree() < degree && !elevateCurveDegree(first, degree - first.getDegree()))
        return nullptr;
    if (second.getDegree() < degree && !elevateCurveDegree(second, degree - second.getDegree()))
        return nullptr;
    std::vector<double> missingFirst, missingSecond;
    if (!unifyKnotVectors(missingFirst, missingSecond, first.getKnotVector(),
                          second.getKnotVector(), degree))
        return nullptr;
    for (const double u : missingFirst)
        insertKnot(first, u, 1);
    for (const double u : missingSecond)
        insertKnot(second, u, 1);
    if (first.getControlPointCount() != second.getControlPointCount())
        return nullptr;
    std::vector<Qx4DPoint> grid = first.getControlPoints();
    grid.insert(grid.end(), second.getControlPoints().begin(), second.getControlPoints().end());
    auto surface = std::make_unique<QxNurbsSurface>();
    if (!surface->init(first.getKnotVector(), {0.0, 0.0, 1.0, 1.0},
                       static_cast<int>(first.getControlPointCount()), 2, std::move(grid), degree,
                       1, first.isClosed(), false, false, 0.0, false))
        return nullptr;
    return surface;
}
