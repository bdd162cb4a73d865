#include "geometry/QxCompressedMatrix.h"
#include "geometry/QxJacobiLeastSquares.h"
#include "geometry/QxParallelTeam.h"
#include "geometry/QxSparseMatrix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Builds the same matrix both ways, entry by entry.
struct JacobiPair {
    QxSparseMatrix sparse;
    QxCompressedMatrix compressed;
};

template <typename Fill> JacobiPair jacobiPair(int n, Fill&& fill) {
    JacobiPair out{QxSparseMatrix(n, n), {}};
    out.compressed.reset(n, n, 0);
    for (int i = 0; i < n; ++i) {
        out.compressed.startRow();
        fill(i, [&](int c, double v) {
            out.sparse.setValue(i, c, v);
            out.compressed.add(c, v);
        });
    }
    out.compressed.finish();
    return out;
}

TEST(QxCompressedMatrix, RowsFollowSetValueRules) {
    QxCompressedMatrix m;
    m.reset(3, 4, 0);
    m.startRow();
    m.add(2, 5.0);
    m.add(1, 1e-15); // dropped
    m.add(2, 7.0);   // the later value wins
    m.add(4, 1.0);   // outside the matrix
    m.startRow();
    m.add(0, -1.0);
    m.add(3, 2.0);
    m.finish(); // row 2 was never started: empty
    ASSERT_EQ(m.entryCount(), 3u);
    const double x[4] = {1.0, 10.0, 100.0, 1000.0};
    EXPECT_EQ(m.rowTimes(0, x), 700.0);
    EXPECT_EQ(m.rowTimes(1, x), 1999.0);
    EXPECT_EQ(m.rowTimes(2, x), 0.0);
    const double y[3] = {1.0, 2.0, 3.0};
    const double columns[4] = {-2.0, 0.0, 7.0, 4.0};
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(m.columnTimes(static_cast<std::size_t>(j), y), columns[j]) << j;
    EXPECT_EQ(m.columnNorm2(2), 49.0);
}

TEST(QxCompressedMatrix, ProductsMatchTheSparseMatrix) {
    const JacobiPair p = jacobiPair(50, [](int i, auto add) {
        add((i * 7) % 50, 1.0 + i);
        add((i * 3 + 1) % 50, -0.5 * i);
        add(i, 4.0);
    });
    const QxCompressedMatrix fromSparse(p.sparse);
    std::vector<double> x(50);
    for (int i = 0; i < 50; ++i)
        x[static_cast<std::size_t>(i)] = std::sin(i);
    std::vector<double> expected(50);
    p.sparse.multiplyVector(expected.data(), x.data());
    QxSparseMatrix t;
    p.sparse.transposeInto(t);
    std::vector<double> expectedT(50);
    t.multiplyVector(expectedT.data(), x.data());
    for (std::size_t i = 0; i < 50; ++i) {
        EXPECT_EQ(p.compressed.rowTimes(i, x.data()), expected[i]) << i;
        EXPECT_EQ(fromSparse.rowTimes(i, x.data()), expected[i]) << i;
        EXPECT_EQ(p.compressed.columnTimes(i, x.data()), expectedT[i]) << i;
    }
}

// |A x - b|^2 and |b|^2.
std::pair<double, double> jacobiResidual(const QxCompressedMatrix& a, const std::vector<double>& x,
                                         const std::vector<double>& b) {
    double r2 = 0.0;
    double b2 = 0.0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double r = a.rowTimes(i, x.data()) - b[i];
        r2 += r * r;
        b2 += b[i] * b[i];
    }
    return {r2, b2};
}

struct JacobiCase {
    const char* name;
    int n;
    double tolerance;
    double solutionError; // the bound on |A x - b| allows this much in x
    JacobiPair (*make)(int n);
};

// (I + L) on a k x k grid, as in smoothing systems; large enough for the
// products to run on several threads.
JacobiPair jacobiGrid(int n) {
    const int k = static_cast<int>(std::lround(std::sqrt(n)));
    return jacobiPair(n, [k](int i, auto add) {
        const int r = i / k;
        const int c = i % k;
        add(i, 5.0);
        if (r > 0)
            add(i - k, -1.0);
        if (r + 1 < k)
            add(i + k, -1.0);
        if (c > 0)
            add(i - 1, -1.0);
        if (c + 1 < k)
            add(i + 1, -1.0);
    });
}

// Rows over four orders of magnitude with couplings: the preconditioner
// has real work to do.
JacobiPair jacobiScaled(int n) {
    return jacobiPair(n, [n](int i, auto add) {
        const double s = std::pow(10.0, (i % 5) - 2);
        add(i, 3.0 * s);
        add((i + 1) % n, s);
        add((i * 13 + 5) % n, -0.7 * s);
    });
}

// Not symmetric, one dense row.
JacobiPair jacobiDenseRow(int n) {
    return jacobiPair(n, [n](int i, auto add) {
        add(i, 2.0 + 0.001 * i);
        if (i + 3 < n)
            add(i + 3, 0.5);
        if (i == 7)
            for (int c = 0; c < n; c += 2)
                add(c, 0.01);
    });
}

TEST(JacobiLeastSquares, SolvesSystemsWithinTheResidualBound) {
    const JacobiCase cases[] = {
        {"grid", 40000, 1e-10, 1e-6, &jacobiGrid},
        {"scaled rows", 600, 1e-10, 1e-3, &jacobiScaled},
        {"dense row", 700, 1e-12, 1e-6, &jacobiDenseRow},
    };
    for (const JacobiCase& c : cases) {
        const JacobiPair p = c.make(c.n);
        std::vector<double> solution(static_cast<std::size_t>(c.n));
        for (int i = 0; i < c.n; ++i)
            solution[static_cast<std::size_t>(i)] = std::cos(0.1 * i) + 0.01 * (i % 17);
        std::vector<double> b(solution.size());
        p.sparse.multiplyVector(b.data(), solution.data());
        std::vector<double> x(solution.size(), 0.0);
        ASSERT_TRUE(solveJacobiLeastSquares(x.data(), p.compressed, b.data(), c.tolerance)) << c.name;
        // The bound holds for the returned x itself.
        const auto [r2, b2] = jacobiResidual(p.compressed, x, b);
        EXPECT_LE(r2, c.n * c.tolerance * c.tolerance * b2) << c.name;
        double worst = 0.0;
        for (std::size_t i = 0; i < x.size(); ++i)
            worst = std::max(worst, std::fabs(x[i] - solution[i]));
        EXPECT_LT(worst, c.solutionError) << c.name;
    }
}

TEST(JacobiLeastSquares, ResultDoesNotDependOnTheThreadCount) {
    const int n = 10000; // above the size from which the products use threads
    const JacobiPair p = jacobiGrid(n);
    std::vector<double> b(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        b[static_cast<std::size_t>(i)] = std::sin(0.01 * i);
    std::vector<std::vector<double>> results;
    for (int threads : {1, 4}) {
        const QxParallelTeam::ScopedLimit limit(threads);
        std::vector<double> x(b.size(), 0.0);
        ASSERT_TRUE(solveJacobiLeastSquares(x.data(), p.compressed, b.data(), 1e-10));
        results.push_back(std::move(x));
    }
    EXPECT_EQ(results[0], results[1]);
}

TEST(JacobiLeastSquares, RefusesNonSquareAndEmptyAndKeepsASolvedStart) {
    QxCompressedMatrix rect;
    rect.reset(2, 3, 0);
    rect.finish();
    double x[3] = {1.0, 2.0, 3.0};
    const double b[3] = {1.0, 1.0, 1.0};
    EXPECT_FALSE(solveJacobiLeastSquares(x, rect, b, 1e-8));
    EXPECT_FALSE(solveJacobiLeastSquares(x, QxCompressedMatrix(), b, 1e-8));
    EXPECT_EQ(x[2], 3.0);

    // A start that solves the system is returned as it is: the work arrays
    // (not cleared when made) never reach x.
    const JacobiPair p = jacobiGrid(10000);
    std::vector<double> solution(10000, 0.25);
    std::vector<double> rhs(solution.size());
    p.sparse.multiplyVector(rhs.data(), solution.data());
    std::vector<double> start = solution;
    EXPECT_TRUE(solveJacobiLeastSquares(start.data(), p.compressed, rhs.data(), 1e-8));
    EXPECT_EQ(start, solution);
}

TEST(JacobiLeastSquares, FreshMemoryHoldingNaNsNeverReachesTheSolution) {
    // Blocks of the work arrays' size, filled with NaNs and freed just
    // before the solve, are what the allocator hands out next: a work array
    // read before it is written turns x into NaNs.
    QxCompressedMatrix a;
    a.reset(3, 3, 3);
    for (int i = 0; i < 3; ++i) {
        a.startRow();
        a.add(i, 2.0);
    }
    a.finish();
    const double b[3] = {2.0, 4.0, 6.0};
    for (int round = 0; round < 4; ++round) {
        {
            std::vector<std::unique_ptr<double[]>> poisoned;
            for (int k = 0; k < 8; ++k) {
                poisoned.push_back(std::make_unique_for_overwrite<double[]>(3));
                std::fill_n(poisoned.back().get(), 3, std::numeric_limits<double>::quiet_NaN());
            }
        }
        double x[3] = {0.0, 0.0, 0.0};
        ASSERT_TRUE(solveJacobiLeastSquares(x, a, b, 1e-12));
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(x[i], i + 1.0, 1e-9) << "round " << round << ", x" << i;
    }
}

TEST(JacobiLeastSquares, InconsistentSystemEndsAtALeastSquaresPoint) {
    // Rows x0 + x1 = 1 and x0 + x1 = 3 cannot both hold; every least-squares
    // point has x0 + x1 = 2, and the gradient A^T r vanishes there.
    QxCompressedMatrix a;
    a.reset(2, 2, 4);
    a.startRow();
    a.add(0, 1.0);
    a.add(1, 1.0);
    a.startRow();
    a.add(0, 1.0);
    a.add(1, 1.0);
    a.finish();
    double x[2] = {0.0, 0.0};
    const double b[2] = {1.0, 3.0};
    EXPECT_TRUE(solveJacobiLeastSquares(x, a, b, 1e-8));
    EXPECT_NEAR(x[0] + x[1], 2.0, 1e-9);
    EXPECT_TRUE(std::isfinite(x[0]) && std::isfinite(x[1]));
}

} // namespace
