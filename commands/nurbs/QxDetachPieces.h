#pragma once
// Where curves and surfaces are cut apart at selected part lines, and how a
// texture placement is shared out between the pieces so that the texture
// stays where it was.

#include <functional>
#include <utility>
#include <vector>

// The cuts of one direction, ascending: knot indices for the kernel and the
// matching knot values for the textures.
struct QxCutList {
    std::vector<int> knotIndices;
    std::vector<double> values;
};

// Part line i of a direction lies at knot degree + i. Every line of a closed
// direction is a candidate, only the inner ones of an open direction; a
// selected candidate is added unless its value equals (exactly) the value
// added last.
QxCutList cutListFromLines(const std::vector<double>& knots, int degree, bool closed, int lineCount,
                           const std::function<bool(int)>& lineSelected);

// (start, length) of each piece of one direction for a placement (start,
// length) over the parameter range [a0, a1]: an open direction gives the
// pieces [a0, t1], [t1, t2] ... [tm, a1]; a closed one [t1, t2] ...
// [t(m-1), tm] and the piece wrapping from tm to t1 of the next period. No
// cut: the placement itself.
std::vector<std::pair<double, double>> splitTexturePlacement(double start, double length,
                                                             double a0, double a1,
                                                             const std::vector<double>& cuts,
                                                             bool closed);
