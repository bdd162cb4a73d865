/*
 * Holds the three-coordinate fit solver to a plain reference: its results must equal, bit for bit,
 * those of one solveJacobiLeastSquares call per coordinate. A synthetic band matrix feeds both,
 * and the results arrays carry the starting guess in and the solution out. Both ways of passing
 * the matrix are compared, one per coordinate and one compressed matrix shared by the three. Empty
 * systems and a right side of the wrong length cover the input that must leave results as they
 * were.
 */
#include "subdivision/QxSDivFitSolve.h"

#include "geometry/QxJacobiLeastSquares.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// A diagonally dominant band matrix of size m.
QxSparseMatrix bandMatrix(int m) {
    QxSparseMatrix a(m, m);
    for (int i = 0; i < m; ++i) {
        a.setValue(i, i, 4.0 + 0.01 * i);
        if (i > 0) {
            a.setValue(i, i - 1, -1.0);
        }
        if (i + 1 < m) {
            a.setValue(i, i + 1, -1.0);
        }
        // This entry has no mirror at (i + 7, i), so the matrix is not symmetric. Off-diagonal
        // magnitudes add up to at most 1 + 1 + 0.5 = 2.5 against a diagonal of at least 4.
        if (i + 7 < m) {
            a.setValue(i, i + 7, 0.5);
        }
    }
    return a;
}

TEST(SDivFitSolve, EmptySystemsLeaveTheResults) {
    const std::array<QxSparseMatrix, 3> matrices = {QxSparseMatrix(0, 0), QxSparseMatrix(0, 0),
                                                    QxSparseMatrix(0, 0)};
    const std::array<std::vector<double>, 3> rightSides;
    std::array<std::vector<double>, 3> results;
    solveFitCoordinates(matrices, rightSides, results);
    for (const auto& r : results) {
        EXPECT_TRUE(r.empty());
    }
}

TEST(SDivFitSolve, SectionsEqualThreeSequentialSolves) {
    const int m = 200;
    const QxSparseMatrix a = bandMatrix(m);
    const std::array<QxSparseMatrix, 3> matrices = {a, a, a};
    std::array<std::vector<double>, 3> rightSides;
    std::array<std::vector<double>, 3> results;
    for (int c = 0; c < 3; ++c) {
        for (int i = 0; i < m; ++i) {
            rightSides[c].push_back(static_cast<double>((i * (c + 3)) % 11) - 5.0);
            results[c].push_back(0.1 * c); // the starting guess
        }
    }
    const QxCompressedMatrix compressed(a);
    // Copied before any solve, because the solver overwrites its guess and exact equality needs
    // every run to start from the same values.
    std::array<std::vector<double>, 3> expected = results;
    for (int c = 0; c < 3; ++c) {
        ASSERT_TRUE(solveJacobiLeastSquares(expected[c].data(), compressed, rightSides[c].data(), 1e-8));
    }
    std::array<std::vector<double>, 3> shared = results;
    solveFitCoordinates(matrices, rightSides, results);
    solveFitCoordinates(compressed, rightSides, shared);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(results[c], expected[c]) << c;
        EXPECT_EQ(shared[c], expected[c]) << "one matrix for the three sections, " << c;
    }
    // And they solve the systems.
    std::vector<double> product(m);
    a.multiplyVector(product.data(), results[1].data());
    for (int i = 0; i < m; ++i) {
        EXPECT_NEAR(product[i], rightSides[1][i], 1e-5) << i;
    }

    // A right side of the wrong length leaves that coordinate alone.
    std::array<std::vector<double>, 3> shortSides = rightSides;
    shortSides[2].pop_back();
    std::array<std::vector<double>, 3> guarded;
    for (auto& r : guarded) {
        r.assign(m, 1.0);
    }
    solveFitCoordinates(matrices, shortSides, guarded);
    EXPECT_NE(guarded[0], std::vector<double>(m, 1.0));
    EXPECT_EQ(guarded[2], std::vector<double>(m, 1.0));
}

} // namespace
