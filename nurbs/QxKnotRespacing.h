#pragma once
// Evenly spaced knots: the spans inside a knot vector's valid range all get
// the same length, spans of zero length stay zero. The range, the knot count
// and the degree are kept; the control points are not touched, so the shape
// of a curve or surface changes.

#include <vector>

// Rebuilds `knots` (degree p, K knots, valid range [t[p], t[K-p-1]]) in
// place. Open: clamped at both ends. Closed: the running sums of the new
// spans with the last p spans in front and the first p spans behind, so the
// range starts at the sum of the last p spans. False, knots unchanged, when
// the range holds no span longer than 5e-5 or a closed vector has fewer spans
// in its range than its degree.
bool equalizeKnotSpacing(std::vector<double>& knots, int degree, bool closed);
