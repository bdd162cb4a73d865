#pragma once
// The coordinate solve of the Loop-surface fit: the x, y and z systems share
// one matrix and differ in their right-hand sides, so they are solved side by
// side in three parallel sections.

#include "geometry/QxCompressedMatrix.h"
#include "geometry/QxSparseMatrix.h"

#include <array>
#include <vector>

// Solves matrix x = rightSides[c] for c = x, y, z in three parallel sections
// (solveJacobiLeastSquares, tolerance 1e-8) that share the read-only matrix.
// results[c] holds the starting guess on entry and the solution on return.
// The solver's own result is not examined: an empty or non-square matrix
// leaves its result as it was. A coordinate whose right side or result does
// not have one entry per matrix row is not solved either.
void solveFitCoordinates(const QxCompressedMatrix& matrix,
                         const std::array<std::vector<double>, 3>& rightSides,
                         std::array<std::vector<double>, 3>& results);

// The same with one matrix per coordinate.
void solveFitCoordinates(const std::array<QxSparseMatrix, 3>& matrices,
                         const std::array<std::vector<double>, 3>& rightSides,
                         std::array<std::vector<double>, 3>& results);
