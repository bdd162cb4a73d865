#pragma once
// Gathering selected part lines to one point. On a curve every selected knot
// point is first made a point the curve passes through (its knot raised to
// full multiplicity) and then all of them move to their common average; on a
// surface every selected line of constant u or v is made an interpolated
// grid line and collapsed to the average of its own control points.

#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

#include <vector>

// `lines` holds the selection of the curve's part lines (line i at knot
// degree + i; missing entries count as not selected). Gives the working copy:
// knots inserted, matched control points moved (weights kept).
QxNurbsCurve gatherCurveLines(const QxNurbsCurve& curve, const std::vector<bool>& lines);

// The same per direction, u first, then v on the result of the u pass; each
// matched line collapses to the average of its own control points.
QxNurbsSurface gatherSurfaceLines(const QxNurbsSurface& surface, const std::vector<bool>& linesU,
                                  const std::vector<bool>& linesV);
