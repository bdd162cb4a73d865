#pragma once
// Parameter-space trim curves fitted from model-space ones: the curves are
// sampled, projected onto the surface, repaired where projection cannot
// decide (collapsed edges, seams of closed directions, loose ends that
// should meet) and fitted with non-rational B-splines.

#include "geometry/QxVectors.h"
#include "nurbs/QxBSplineCurve.h"

#include <memory>
#include <vector>

class QxNurbsCurve;
class QxNurbsSurface;

// Fills `parameterCurves` with one entry per model-space curve (entry k the
// fit of curve k, null where the fit failed or the curve is null). Nothing
// happens when `curves` is empty or the first output entry is already set.
// The sampling angle is pi / angleDivisor - 1e-5. The work is done on
// normalised copies: the surface and the curves are never written.
void projectTrimCurvesToParameterSpace(
    std::vector<std::unique_ptr<QxBSplineCurve>>& parameterCurves, const QxNurbsSurface& surface,
    const std::vector<const QxNurbsCurve*>& curves, int angleDivisor);

// Moves p by one period in every closed direction of the surface where that
// brings it nearer to the reference (x = u, y = v); open directions stay.
void alignPeriodicParameter(const QxNurbsSurface& surface, Qx2DVector& p,
                            const Qx2DVector& reference);
