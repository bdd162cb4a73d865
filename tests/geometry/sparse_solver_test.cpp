/*
 * Checks sparse rows, sparse matrices and the linear solver that works on them, from storage rules
 * up to full solutions. Matrices are built entry by entry with setValue, whose refusals some
 * builders rely on, and are read back through a helper that treats a missing entry as zero. The
 * solver tests pass a starting guess in x, which the solver replaces with its result. They judge
 * that result against a known solution, a dense LU solve, or a residual worked out again from the
 * matrix.
 */
#include "geometry/QxSparseMatrix.h"

#include "geometry/QxMatrix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace {

// A missing entry and a stored zero look the same here, so tests that care about stored entries
// also check the row size.
double valueAt(const QxSparseMatrix& m, int row, int column) {
    double v = 0.0;
    return m.row(row).find(column, v) ? v : 0.0;
}

TEST(QxSparseMatrix, SetValueRefusesOutOfRangeAndTinyValues) {
    QxSparseMatrix m(3, 4);
    ASSERT_TRUE(m.setValue(1, 2, 5.0));
    struct Case {
        int row, column;
        double value;
        bool accepted;
    };
    // Row 3 and column 4 are the first ones outside a 3 x 4 matrix. The size limit is inclusive:
    // 9e-15 is refused and 1e-14 is stored, with either sign. Zero is refused too, so setValue
    // cannot be used to clear an entry.
    const Case cases[] = {
        {-1, 0, 1.0, false},  {3, 0, 1.0, false},    {0, -1, 1.0, false}, {0, 4, 1.0, false},
        {1, 2, 1e-15, false}, {1, 2, -9e-15, false}, {1, 2, 0.0, false},  {0, 3, 1e-14, true},
        {2, 0, -1e-14, true}, {2, 3, -2.5, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m.setValue(c.row, c.column, c.value), c.accepted) << c.row << "," << c.column;
    }
    EXPECT_EQ(valueAt(m, 1, 2), 5.0) << "a refused tiny value keeps the old entry";
    EXPECT_EQ(valueAt(m, 2, 3), -2.5);
    // Neither the refused values nor the repeated column may add a second entry to the row.
    EXPECT_EQ(m.row(1).size(), 1u);

    ASSERT_TRUE(m.setValue(1, 2, 7.0));
    EXPECT_EQ(valueAt(m, 1, 2), 7.0) << "setValue updates an existing entry";
    EXPECT_EQ(m.row(1).size(), 1u);
}

TEST(QxSparseRow, ListStoreKeepsInsertionOrderAndRefusesDuplicates) {
    QxSparseRow row;
    EXPECT_TRUE(row.insert(7, 1.0));
    EXPECT_TRUE(row.insert(2, 2.0));
    // insert only adds and update only changes: a known column makes insert fail and keeps the old
    // 1.0, an unknown column makes update fail.
    EXPECT_FALSE(row.insert(7, 3.0));
    EXPECT_TRUE(row.update(2, 4.0));
    EXPECT_FALSE(row.update(5, 4.0));
    const std::vector<QxSparseRow::Entry> expected = {{7, 1.0}, {2, 4.0}};
    EXPECT_EQ(row.entries(), expected);
    EXPECT_FALSE(row.usesMap());
}

TEST(QxSparseRow, ThreeHundredthColumnSwitchesToTheOrderedMap) {
    QxSparseRow row;
    // Decreasing columns, so that insertion order and column order differ.
    for (int c = 299; c >= 1; --c) {
        ASSERT_TRUE(row.insert(c, c * 0.5));
    }
    EXPECT_FALSE(row.usesMap()) << "299 entries stay in the list";
    EXPECT_EQ(row.entries().front().first, 299);

    // The 300th entry moves the row to the map. From here entries() runs by column, not by
    // insertion, and the earlier values must survive the move: column 299 still holds 149.5.
    ASSERT_TRUE(row.insert(0, 42.0));
    EXPECT_TRUE(row.usesMap());
    const auto entries = row.entries();
    ASSERT_EQ(entries.size(), 300u);
    for (int c = 0; c < 300; ++c) {
        EXPECT_EQ(entries[c].first, c);
    }
    EXPECT_EQ(entries[0].second, 42.0);
    EXPECT_EQ(entries[299].second, 149.5);

    // The map store reports whether the count grew.
    EXPECT_FALSE(row.insert(5, 1.0));
    EXPECT_TRUE(row.insert(1000, 1.0));
    double v = 0.0;
    EXPECT_TRUE(row.find(5, v));
    EXPECT_EQ(v, 2.5);
    EXPECT_TRUE(row.update(5, -1.0));
    EXPECT_TRUE(row.find(5, v));
    EXPECT_EQ(v, -1.0);
    EXPECT_FALSE(row.find(301, v));
}

// A random sparse matrix with a few long rows that use the map store.
QxSparseMatrix randomMatrix(int rows, int columns, unsigned seed) {
    // A fixed seed makes a failing matrix come back on the next run.
    std::mt19937 engine(seed);
    std::uniform_int_distribution<int> column(0, columns - 1);
    std::uniform_real_distribution<double> value(-2.0, 2.0);
    QxSparseMatrix m(rows, columns);
    for (int r = 0; r < rows; ++r) {
        // Counts draws, not entries: a column drawn twice overwrites its earlier value, so a row
        // may end up shorter.
        const int count = r % 7 == 0 ? 350 : 4;
        for (int k = 0; k < count; ++k) {
            m.setValue(r, column(engine), value(engine));
        }
    }
    return m;
}

TEST(QxSparseMatrix, TransposeAndProductMatchTheDenseDefinitions) {
    const int sizes[][2] = {{2, 3}, {40, 500}, {500, 40}, {1, 1}};
    for (const auto& s : sizes) {
        const QxSparseMatrix m = randomMatrix(s[0], s[1], 11u + s[0]);
        // The target starts with another size and an entry of its own, so transposeInto must both
        // resize it and drop the old 9.0.
        QxSparseMatrix t(1, 1);
        t.setValue(0, 0, 9.0);
        m.transposeInto(t);
        ASSERT_EQ(t.rows(), s[1]);
        ASSERT_EQ(t.columns(), s[0]);
        std::size_t stored = 0;
        for (int r = 0; r < s[0]; ++r) {
            stored += m.row(r).size();
            for (const auto& [c, v] : m.row(r).entries()) {
                EXPECT_EQ(valueAt(t, c, r), v);
            }
        }
        std::size_t storedT = 0;
        for (int r = 0; r < s[1]; ++r) {
            storedT += t.row(r).size();
        }
        // Every entry of m was found in t at the mirrored place; equal totals then leave no room
        // for others in t.
        EXPECT_EQ(storedT, stored) << "no stale or extra entries";

        std::vector<double> x(s[1]);
        for (int i = 0; i < s[1]; ++i) {
            x[i] = std::sin(i + 1.0);
        }
        // The 123.0 would show up in the sums if multiplyVector added to its output instead of
        // overwriting it.
        std::vector<double> y(s[0], 123.0);
        m.multiplyVector(y.data(), x.data());
        for (int r = 0; r < s[0]; ++r) {
            double expected = 0.0;
            for (int c = 0; c < s[1]; ++c) {
                expected += valueAt(m, r, c) * x[c];
            }
            // The dense sum also adds the zeros and may run in another order, so a small relative
            // difference is allowed; the 1 keeps the bound usable when the sum is near zero.
            EXPECT_NEAR(y[r], expected, 1e-12 * (1 + std::fabs(expected)));
        }
    }
}

TEST(QxSparseMatrix, TransposeIntoItselfAndAssign) {
    QxSparseMatrix m(2, 3);
    m.setValue(0, 2, 1.5);
    m.setValue(1, 0, -3.0);
    QxSparseMatrix copy;
    // Taken before the transpose, so the checks below can tell an independent copy from shared
    // storage.
    copy.assign(m);
    // Source and target are one object: the old rows must be read before they are replaced. The
    // shape turns from 2 x 3 to 3 x 2, and entry (0, 2) moves to (2, 0).
    m.transposeInto(m);
    ASSERT_EQ(m.rows(), 3);
    EXPECT_EQ(valueAt(m, 2, 0), 1.5);
    EXPECT_EQ(valueAt(m, 0, 1), -3.0);
    EXPECT_EQ(copy.rows(), 2) << "assign made an independent copy";
    EXPECT_EQ(valueAt(copy, 0, 2), 1.5);
}

TEST(SolveSparse, RefusesNonSquareOrEmptyMatricesLeavingXUnchanged) {
    const QxSparseMatrix matrices[] = {QxSparseMatrix(0, 0), QxSparseMatrix(2, 3),
                                       QxSparseMatrix(3, 2)};
    for (const QxSparseMatrix& a : matrices) {
        // Three values are enough for the largest dimension among the refused shapes.
        std::vector<double> x = {4.0, 5.0, 6.0};
        const std::vector<double> b = {1.0, 1.0, 1.0};
        EXPECT_FALSE(solveSparse(x.data(), a, b.data(), 1e-8));
        EXPECT_EQ(x, (std::vector<double>{4.0, 5.0, 6.0}));
    }
}

TEST(SolveSparse, IdentityGivesBExactlyInOneStep) {
    const int n = 5;
    QxSparseMatrix a(n, n);
    for (int i = 0; i < n; ++i) {
        a.setValue(i, i, 1.0);
    }
    const std::vector<double> b = {1.0, -2.0, 3.5, 0.25, 8.0};
    std::vector<double> x(n, 0.0);
    EXPECT_TRUE(solveSparse(x.data(), a, b.data(), 1e-8));
    // Exact comparison is reasonable here: the right side holds short binary fractions, whose
    // products and sums need no rounding.
    EXPECT_EQ(x, b);
}

TEST(SolveSparse, MemoryLeftByEarlierWorkDoesNotReachTheSolution) {
    // The solver's work arrays are not cleared on allocation. Freed blocks of
    // their size, full of NaN, are what the allocator hands out next (in a
    // sanitizer build it fills them itself): once a NaN in them reached x.
    const int n = 40;
    QxSparseMatrix a(n, n);
    for (int i = 0; i < n; ++i) {
        a.setValue(i, i, 4.0);
        if (i > 0) {
            a.setValue(i, i - 1, -1.0);
        }
        if (i + 1 < n) {
            a.setValue(i, i + 1, -1.0);
        }
    }
    const std::vector<double> b(n, 1.0);
    for (int round = 0; round < 3; ++round) {
        {
            // The inner scope matters: the blocks must be freed before solveSparse runs, or the
            // allocator could not hand them out again.
            std::vector<std::unique_ptr<double[]>> freed;
            for (int k = 0; k < 8; ++k) {
                freed.push_back(std::make_unique<double[]>(n));
                std::fill_n(freed.back().get(), n, std::numeric_limits<double>::quiet_NaN());
            }
        }
        std::vector<double> x(n, 0.0);
        ASSERT_TRUE(solveSparse(x.data(), a, b.data(), 1e-10));
        for (int i = 0; i < n; ++i) {
            // Row i of A x - b written out for the 4, -1, -1 matrix; the first and last rows lack
            // one neighbour.
            const double residual =
                4.0 * x[i] - (i > 0 ? x[i - 1] : 0.0) - (i + 1 < n ? x[i + 1] : 0.0) - b[i];
            // A comparison with NaN is false, so a NaN in x fails here as surely as a large
            // residual.
            ASSERT_LT(std::fabs(residual), 1e-9) << "row " << i;
        }
    }
}

// Builds a system with a known solution and checks the solver recovers it.
struct SystemCase {
    const char* name;
    int n;
    // A plain function pointer, so a table can name the builder and the matrix is made only when
    // its case runs.
    QxSparseMatrix (*build)(int n);
};

QxSparseMatrix laplacian1D(int n) {
    QxSparseMatrix a(n, n);
    for (int i = 0; i < n; ++i) {
        a.setValue(i, i, 2.0);
        // The first and last rows ask for columns -1 and n here, which setValue refuses. These
        // rows therefore keep two entries, and the loop needs no bounds checks.
        a.setValue(i, i - 1, -1.0);
        a.setValue(i, i + 1, -1.0);
    }
    return a;
}

// Not symmetric, diagonally dominant, one full row (map store).
QxSparseMatrix unsymmetric(int n) {
    QxSparseMatrix a(n, n);
    for (int i = 0; i < n; ++i) {
        a.setValue(i, i, 10.0 + i % 3);
        a.setValue(i, (i + 1) % n, 3.0);
        // A second coupling away from the diagonal. It is skipped where it would overwrite an
        // entry just set: for n = 400, row 133 gives 933 % 400 = 133, its own diagonal.
        const int far = (i * 7 + 2) % n;
        if (far != i && far != (i + 1) % n) {
            a.setValue(i, far, -2.0);
        }
    }
    // Runs after the main loop, so 0.01 replaces the couplings that loop gave row 0. With n of 300
    // or more the row is long enough for the map store.
    for (int c = 1; c < n; ++c) {
        a.setValue(0, c, 0.01);
    }
    // Keeps row 0 dominant: for n = 400 the diagonal is 800 against 399 * 0.01 = 3.99 beside it.
    a.setValue(0, 0, 2.0 * n);
    return a;
}

QxSparseMatrix smoothing2D(int n) {
    // (I + L) on a k x k grid, as in surface smoothing systems.
    const int k = static_cast<int>(std::lround(std::sqrt(n)));
    QxSparseMatrix a(n, n);
    for (int y = 0; y < k; ++y) {
        for (int x = 0; x < k; ++x) {
            const int i = y * k + x;
            a.setValue(i, i, 5.0);
            // This check cannot be left to setValue: for k = 30, cell 30 starts a grid row, and
            // column 29 is a valid column but belongs to the far end of the row before.
            if (x > 0) {
                a.setValue(i, i - 1, -1.0);
            }
            if (x + 1 < k) {
                a.setValue(i, i + 1, -1.0);
            }
            if (y > 0) {
                a.setValue(i, i - k, -1.0);
            }
            if (y + 1 < k) {
                a.setValue(i, i + k, -1.0);
            }
        }
    }
    return a;
}

TEST(SolveSparse, RecoversKnownSolutions) {
    const SystemCase cases[] = {
        {"1D Laplacian", 40, laplacian1D},
        {"unsymmetric with a full row", 400, unsymmetric},
        {"2D smoothing", 900, smoothing2D},
    };
    for (const SystemCase& c : cases) {
        const QxSparseMatrix a = c.build(c.n);
        std::vector<double> expected(c.n);
        for (int i = 0; i < c.n; ++i) {
            expected[i] = std::cos(0.3 * i) + 0.1 * i;
        }
        std::vector<double> b(c.n);
        // Deriving b from the chosen solution makes the system consistent, so the solver has an
        // exact answer to find.
        a.multiplyVector(b.data(), expected.data());
        std::vector<double> x(c.n, 0.0);
        EXPECT_TRUE(solveSparse(x.data(), a, b.data(), 1e-10)) << c.name;
        double worst = 0.0;
        for (int i = 0; i < c.n; ++i) {
            worst = std::max(worst, std::fabs(x[i] - expected[i]));
        }
        // Much looser than the solver's 1e-10, since a small residual can still leave a larger
        // error in x when the matrix is poorly conditioned.
        EXPECT_LT(worst, 1e-5) << c.name;
    }
}

// Rows scaled over four orders of magnitude, random couplings: many steps, and
// a residual whose running update loses digits against A x - b.
QxSparseMatrix badlyScaled(int n) {
    std::mt19937 engine(7u);
    std::uniform_int_distribution<int> column(0, n - 1);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    QxSparseMatrix a(n, n);
    for (int i = 0; i < n; ++i) {
        // Factors run from 0.01 to 100 and repeat every five rows. The whole row is scaled, so the
        // diagonal of 4 still outweighs at most three couplings of size up to 1.
        const double scale = std::pow(10.0, (i % 5) - 2.0);
        a.setValue(i, i, 4.0 * scale);
        for (int k = 0; k < 3; ++k) {
            const int c = column(engine);
            // Skips the diagonal, which a random coupling would otherwise overwrite.
            if (c != i) {
                a.setValue(i, c, value(engine) * scale);
            }
        }
    }
    return a;
}

std::vector<double> denseSolve(const QxSparseMatrix& a, const std::vector<double>& b) {
    const int n = a.rows();
    QxMatrix<double> lu(n, n);
    for (int i = 0; i < n; ++i) {
        // Only stored entries are visited, so the zeros of the dense matrix come from its
        // construction.
        a.row(i).forEachEntry([&](int c, double v) { lu(i, c) = v; });
    }
    std::vector<int> perm;
    std::vector<double> x;
    // The factors replace lu and the row order goes to perm; solveLU needs both, so the two calls
    // cannot be swapped.
    EXPECT_TRUE(QxMatrix<double>::decomposeLU(lu, perm));
    EXPECT_TRUE(QxMatrix<double>::solveLU(x, lu, b, perm));
    return x;
}

TEST(SolveSparse, MatchesADenseSolveWithAnHonestFinalResidual) {
    struct Case {
        const char* name;
        int n;
        QxSparseMatrix (*build)(int n);
        double tolerance;
    };
    // The 1D Laplacian of 300 unknowns needs hundreds of steps; the badly
    // scaled system needs many steps with a widely varying residual.
    const Case cases[] = {
        {"2D smoothing", 900, smoothing2D, 1e-10},
        {"unsymmetric with a full row", 300, unsymmetric, 1e-12},
        {"long 1D Laplacian", 300, laplacian1D, 1e-10},
        {"badly scaled", 400, badlyScaled, 1e-10},
    };
    for (const Case& c : cases) {
        const QxSparseMatrix a = c.build(c.n);
        std::vector<double> b(c.n);
        for (int i = 0; i < c.n; ++i) {
            b[i] = std::sin(0.37 * i) + 0.2;
        }
        const std::vector<double> dense = denseSolve(a, b);
        std::vector<double> x(c.n, 0.0);
        ASSERT_TRUE(solveSparse(x.data(), a, b.data(), c.tolerance)) << c.name;

        // The stopping bound |A x - b|^2 <= n tol^2 |b|^2 holds for the
        // returned x itself, not only for a running residual.
        std::vector<double> ax(c.n);
        // Multiplies again with the returned x, so an error gathered in the solver's own
        // bookkeeping cannot hide.
        a.multiplyVector(ax.data(), x.data());
        double residual2 = 0.0;
        double b2 = 0.0;
        for (int i = 0; i < c.n; ++i) {
            residual2 += (ax[i] - b[i]) * (ax[i] - b[i]);
            b2 += b[i] * b[i];
        }
        // For n = 900 and a tolerance of 1e-10 the squared residual may reach 9e-18 times the
        // squared length of b.
        EXPECT_LE(residual2, c.n * c.tolerance * c.tolerance * b2) << c.name;

        double largest = 0.0;
        double worst = 0.0;
        for (int i = 0; i < c.n; ++i) {
            // Scales the allowed error by the largest unknown, so one factor of 1e-6 suits cases
            // with very different solutions.
            largest = std::max(largest, std::fabs(dense[i]));
            worst = std::max(worst, std::fabs(x[i] - dense[i]));
        }
        EXPECT_LT(worst, 1e-6 * largest) << c.name;
    }
}

TEST(SolveSparse, InconsistentSystemGivesALeastSquaresSolution) {
    // Rows (1, 1) = 1 and (1, 1) = 3 cannot both hold; the best fit has
    // x0 + x1 = 2, and from x = 0 the minimum-norm one (1, 1).
    QxSparseMatrix a(2, 2);
    a.setValue(0, 0, 1.0);
    a.setValue(0, 1, 1.0);
    a.setValue(1, 0, 1.0);
    a.setValue(1, 1, 1.0);
    const double b[2] = {1.0, 3.0};
    double x[2] = {0.0, 0.0};
    // The residual cannot vanish: at (1, 1) it is (1, -1), far above the tolerance. The solver
    // must still report success, because the transpose of A maps that residual to zero and no step
    // can improve the fit.
    EXPECT_TRUE(solveSparse(x, a, b, 1e-8));
    EXPECT_NEAR(x[0], 1.0, 1e-9);
    EXPECT_NEAR(x[1], 1.0, 1e-9);
}

TEST(SolveSparse, ZeroRightSideKeepsAnExactZeroGuess) {
    const QxSparseMatrix a = laplacian1D(10);
    const std::vector<double> b(10, 0.0);
    std::vector<double> x(10, 0.0);
    // With b = 0 the relative bound is zero as well, and the starting residual already meets it.
    // The solver has to stop there: a step length of 0 / 0 would put NaN into x and fail the
    // comparison below.
    EXPECT_TRUE(solveSparse(x.data(), a, b.data(), 1e-8));
    EXPECT_EQ(x, b);
}

} // namespace
