/*
 * Solves a fit as three separate sparse least-squares systems, one per coordinate, each writing
 * its own result vector. One entry point uses a single matrix for the three coordinates, the other
 * compresses a matrix for each, and both then go through the same solving step. Callers size the
 * right sides and results to the matrix's row count beforehand.
 */
#include "subdivision/QxSDivFitSolve.h"

#include "geometry/QxJacobiLeastSquares.h"
#include "geometry/QxParallelFor.h"
#include "geometry/QxParallelWork.h"

#include <cstddef>

namespace {

void solveCoordinate(const QxCompressedMatrix& matrix, const std::vector<double>& rightSide,
                     std::vector<double>& result, bool alone) {
    const auto rows = static_cast<std::size_t>(matrix.rows());
    // A length that differs from the row count leaves this coordinate's result as it was, while
    // the other two are still attempted.
    if (rightSide.size() != rows || result.size() != rows)
        return;
    solveJacobiLeastSquares(result.data(), matrix, rightSide.data(), 1e-8, alone);
}

template <typename Matrix>
void solveThreeSections(const std::array<const Matrix*, 3>& matrices,
                        const std::array<std::vector<double>, 3>& rightSides,
                        std::array<std::vector<double>, 3>& results) {
    // The solves share nothing writable: each has its right side and
    // result, and the matrices are only read. Run at once, each keeps to
    // its thread.
    const bool together =
        matrices[0]->rows() >= QxParallelWork::kEvaluationItems && QxParallelTeam::size() > 1;
    // The first matrix's row count decides for all three. Each solve is told it is alone exactly
    // when the three are not run together.
    QxParallelFor::invoke(
        together, [&] { solveCoordinate(*matrices[0], rightSides[0], results[0], !together); },
        [&] { solveCoordinate(*matrices[1], rightSides[1], results[1], !together); },
        [&] { solveCoordinate(*matrices[2], rightSides[2], results[2], !together); });
}

} // namespace

void solveFitCoordinates(const QxCompressedMatrix& matrix,
                         const std::array<std::vector<double>, 3>& rightSides,
                         std::array<std::vector<double>, 3>& results) {
    solveThreeSections<QxCompressedMatrix>({&matrix, &matrix, &matrix}, rightSides, results);
}

void solveFitCoordinates(const std::array<QxSparseMatrix, 3>& matrices,
                         const std::array<std::vector<double>, 3>& rightSides,
                         std::array<std::vector<double>, 3>& results) {
    // The compressed forms stay in this local array because the solving step receives only
    // pointers to them.
    const std::array<QxCompressedMatrix, 3> compressed = {QxCompressedMatrix(matrices[0]),
                                                          QxCompressedMatrix(matrices[1]),
                                                          QxCompressedMatrix(matrices[2])};
    solveThreeSections<QxCompressedMatrix>({&compressed[0], &compressed[1], &compressed[2]},
                                           rightSides, results);
}
