#pragma once
// In-place changes of a knot vector (non-decreasing doubles) that leave the
// point set of its curve unchanged: a uniform stretch and an affine remap.

#include <vector>

// Stretches every gap about the first knot by one factor so that the smallest
// gap above 1e-9 becomes `span`; gaps below 1e-9 collapse to 0, so knot
// multiplicities survive. Nothing changes when no gap is smaller than span.
// False, with the knots unchanged, when span is below 1e-9 or not finite.
bool enforceMinimumKnotSpan(std::vector<double>& knots, double span);

// Every knot k becomes newStart + (newEnd - newStart) * (k - oldStart) / oldLength.
// False, with the knots unchanged, when oldLength is 0 or any value is not
// finite (the result would not be a knot vector).
bool remapKnots(std::vector<double>& knots, double oldStart, double oldLength, double newStart,
                double newEnd);
