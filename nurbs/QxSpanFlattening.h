#pragma once
// Flattening the spans between two selected neighbouring separators of a
// curve or of one surface direction: the separators' knots are raised to
// full multiplicity and the inner control points of each piece between two
// of them are spread evenly along the chord of its end control points
// (weights included), so that piece becomes straight while the rest keeps
// its shape.

#include <vector>

class QxNurbsCurve;
class QxNurbsSurface;

// Separator i of n is `selected[i]` (missing bits read as cleared).
// Whether two neighbouring separators are selected: i and i + 1, or, closed,
// n - 1 and 0.
bool hasAdjacentSelectedSeparators(const std::vector<bool>& selected, int separatorCount,
                                   bool closed);

// The knot values to raise (in order) from the separators of the shape as
// it was: a selected separator next to another selected one; a value within
// 5e-5 of the previous one counts once. `knots` and `degree` are the
// original ones. The last separator of an open direction ends the list and
// is not raised (it is the range's end); `lastIsEnd` tells whether the list
// ends with it.
std::vector<double> flattenedSeparatorKnots(const std::vector<double>& knots, int degree,
                                            bool closed, const std::vector<bool>& selected,
                                            bool& lastIsEnd);

// The control points the piece ends pass through, from the raised knots
// `values` found in `knots` (the refined vector, m control points). Closed:
// the seam corner p - 1 is kept only when the next corner ends its piece, and
// p - 1 follows a last corner m - 1.
std::vector<int> flattenedCornerIndices(const std::vector<double>& knots, int degree, bool closed,
                                        int controlPointCount, const std::vector<double>& values);

// The curve with every span between two selected neighbouring separators
// straightened (the selection is that of `curve`'s separators).
QxNurbsCurve flattenCurveSpans(const QxNurbsCurve& curve, const std::vector<bool>& selected);

// The same for one direction (1 = u, 2 = v) of `working`; `original` gives
// the separators' knots as they were before the command.
void flattenSurfaceSpans(QxNurbsSurface& working, const QxNurbsSurface& original, int direction,
                         const std::vector<bool>& selected);
