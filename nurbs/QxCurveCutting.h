#pragma once
// Cutting curves and surfaces into open clamped pieces at given knots, and
// opening a closed curve at its seam.

#include <memory>
#include <span>
#include <vector>

class QxNurbsCurve;
class QxNurbsSurface;

// Cuts at the knots of the ascending index list (indices into the curve's knot
// vector; the knots must already be there). The pieces, in parameter order,
// are appended to `pieces`; each is open, clamped and starts at parameter 0.
// A closed curve gives a last piece across its seam (when it has p + 1 points
// or more). Indices outside the knot vector are ignored; when no cut is found
// nothing is appended.
void cutCurveAtKnots(std::vector<std::unique_ptr<QxNurbsCurve>>& pieces,
                     std::span<const int> knotIndices, const QxNurbsCurve& curve);

// The same along one direction of a surface (1 = u, any other value = v); the
// other direction keeps its knots and closed flag. The pieces' knot vectors
// are stretched so that no non-zero span is below 0.1.
void cutSurfaceAtKnots(std::vector<std::unique_ptr<QxNurbsSurface>>& pieces,
                       std::span<const int> knotIndices, const QxNurbsSurface& surface,
                       int direction);

// Turns a closed curve into an open clamped one of the same shape, opened at
// the start of its parameter range, with knots from 0. False for an open or
// empty curve. When the rebuilt knot count would not fit, the curve is kept
// and the result is still true.
bool clampCurve(QxNurbsCurve& curve);
