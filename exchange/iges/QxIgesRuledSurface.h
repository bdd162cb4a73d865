#pragma once
// The NURBS surface of an IGES Ruled Surface (118): the two rail curves as
// its two rows in v, with common degree and knots in u.

#include <memory>

class QxNurbsCurve;
class QxNurbsSurface;

// Both rails are moved to the parameter range 0 … 1 (the second reversed when
// `reverseSecond`), the lower degree is raised to the higher, a closed rail
// facing an open one is opened at the start of its range, and the knot
// vectors are merged. Null when a step fails or a degree is above the
// readers' bound. The rails are changed.
std::unique_ptr<QxNurbsSurface> makeIgesRuledSurface(QxNurbsCurve& first, QxNurbsCurve& second,
                                                     bool reverseSecond);
