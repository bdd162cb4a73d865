#pragma once
// Lofting: one NURBS surface through a series of curves taken in order. The
// curves are brought to one degree and one knot vector; every control-point
// position is then interpolated across the curves by a cubic whose
// parameters follow the mean spacing of neighbouring curves.

#include "geometry/Qx3DPoint.h"

#include <vector>

class CMy3DViewDoc;
class QxNurbsCurve;
class QxNurbsSurface;

inline constexpr char16_t loftUndoName[] = u"ロフト";

// The mean of a curve's Cartesian control points.
Qx3DPoint loftCentroid(const QxNurbsCurve& curve);

// The loft order of curves given by their centroids: the one chain the
// centroids make (an open loft starts after the chain's largest gap). The
// identity when the centroids do not make exactly one chain.
std::vector<int> loftChainOrder(const std::vector<Qx3DPoint>& centroids, bool closed);

// The surface through copies of the curves, in the given order. False,
// surface untouched, for fewer than two curves (three when closed), an empty
// curve, knot vectors that cannot be unified, or coincident curves.
bool buildLoftSurface(const std::vector<const QxNurbsCurve*>& curves, bool closed,
                      QxNurbsSurface& surface);

// Adds the surface through the listed curve figures to the document as one
// step "ロフト" (under the drawing lock) and marks the document modified.
// The material is the curves' common one, else the document's first; the
// group their common one. False, document untouched, when an index is not a
// curve or the surface cannot be built.
bool loftCurves(CMy3DViewDoc& document, const std::vector<int>& curveIndices, bool closed);
