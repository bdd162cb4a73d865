#pragma once
// Two open curves joined at one end of each: the result runs from the far
// end of the first through the two joined ends to the far end of the second.
// Both are raised to the larger of 3 and their degrees. Ends on the same
// control point share it (the joint keeps a knot of full multiplicity);
// otherwise a bridge span of parameter length 1 continues both curves
// tangentially, its handles half the gap away from the ends.

#include <memory>

class QxNurbsCurve;

// `firstAtEnd` / `secondAtEnd`: the joined end of each curve is its end
// (true) or its start. The result is open with knot spans of at least 0.1;
// null when a curve is empty or cannot be raised.
std::unique_ptr<QxNurbsCurve> joinCurveEnds(const QxNurbsCurve& first, bool firstAtEnd,
                                            const QxNurbsCurve& second, bool secondAtEnd);
