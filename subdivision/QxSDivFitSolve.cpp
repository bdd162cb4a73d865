#include "subdivision/QxSDivFitSolve.h"
#include "geometry/QxParallelWork.h"

#include <cstddef>

namespace {

void solveCoordinate(const QxSparseMatrix& matrix, const std::vector<double>& rightSide,
                     std::vector<double>& result) {
    const auto rows = static_cast<std::size_t>(matrix.rows());
    if (rightSide.size() != rows || result.size() != rows) {
        return;
    }
    solveSparse(result.data(), matrix, rightSide.data(), 1e-8);
}

} // namespace

void solveFitCoordinates(const std::array<QxSparseMatrix, 3>& matrices,
                         const std::array<std::vector<double>, 3>& rightSides,
                         std::array<std::vector<double>, 3>& results) {
    // The sections share nothing writable: each has its matrix, right side
    // and result.
#pragma omp parallel sections if (matrices[0].rows() >= QxParallelWork::kEvaluationItems)
    {
#pragma omp section
        solveCoordinate(matrices[0], rightSides[0], results[0]);
#pragma omp section
        solveCoordinate(matrices[1], rightSides[1], results[1]);
#pragma omp section
        solveCoordinate(matrices[2], rightSides[2], results[2]);
    }
}
