#pragma once
// Which knots each of several knot vectors (of one degree) lacks so that all
// of them have the same interior knots at the same relative places. Interior
// knots are compared after mapping each vector's parameter range to [0, 1];
// the results are in each vector's own units, ascending, ready for insertion.

#include <span>
#include <vector>

// Outputs are cleared. False, without output, when a vector has fewer than
// 2p + 2 knots or a parameter range below 1e-9. Knots match within 1e-10 in
// each vector's own units.
bool unifyKnotVectors(std::vector<double>& missingA, std::vector<double>& missingB,
                      std::span<const double> knotsA, std::span<const double> knotsB, int degree);

// One list per input is appended to `missing`, in input order. Knots match
// within 1e-10 divided by the largest parameter range, in normalised units.
bool unifyManyKnotVectors(std::vector<std::vector<double>>& missing,
                          std::span<const std::vector<double>> knotVectors, int degree);
