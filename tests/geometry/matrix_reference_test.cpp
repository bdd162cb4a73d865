// The tiled product and the blocked LU decomposition against plain textbook
// loops: sums in ascending k and column-by-column elimination give the same
// doubles, so every comparison here is exact.

#include "geometry/QxGeometryConstants.h"
#include "geometry/QxMatrix.h"

#include "random_matrix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

QxMatrix<double> referenceProduct(const QxMatrix<double>& a, const QxMatrix<double>& b) {
    QxMatrix<double> r(a.rows(), b.cols());
    for (int i = 0; i < a.rows(); ++i) {
        for (int j = 0; j < b.cols(); ++j) {
            double sum = 0.0;
            for (int k = 0; k < a.cols(); ++k) {
                sum += a(i, k) * b(k, j);
            }
            r(i, j) = sum;
        }
    }
    return r;
}

// Gaussian elimination one column at a time with scaled partial pivoting;
// rows stay in place and are addressed through perm.
bool referenceDecompose(QxMatrix<double>& a, std::vector<int>& perm) {
    const int n = a.rows();
    perm.resize(n);
    for (int i = 0; i < n; ++i) {
        perm[i] = i;
    }
    std::vector<double> scale(n);
    for (int i = 0; i < n; ++i) {
        double s = 0.0;
        for (int j = 0; j < n; ++j) {
            s = std::max(s, std::fabs(a(i, j)));
        }
        if (s < geometricTolerance) {
            return false;
        }
        scale[i] = 1.0 / s;
    }
    for (int k = 0; k < n; ++k) {
        int best = k;
        double bestValue = -1.0;
        for (int p = k; p < n; ++p) {
            const double value = std::fabs(a(perm[p], k)) * scale[perm[p]];
            if (value > bestValue) {
                bestValue = value;
                best = p;
            }
        }
        std::swap(perm[k], perm[best]);
        const int e = perm[k];
        if (std::fabs(a(e, k)) < geometricTolerance) {
            return false;
        }
        const double inverse = 1.0 / a(e, k);
        for (int q = k + 1; q < n; ++q) {
            const int u = perm[q];
            a(u, k) *= inverse;
            for (int j = k + 1; j < n; ++j) {
                a(u, j) -= a(u, k) * a(e, j);
            }
        }
    }
    return true;
}

int countDifferences(const QxMatrix<double>& x, const QxMatrix<double>& y) {
    int differences = 0;
    for (int i = 0; i < x.rows() * x.cols(); ++i) {
        differences += x.data()[i] != y.data()[i];
    }
    return differences;
}

// Every element of the product, serial and row-parallel, border tiles and
// whole tiles, against the triple loop.
TEST(QxMatrixReference, ProductEqualsTheTripleLoop) {
    struct Case {
        int rows;
        int inner;
        int cols;
    };
    const Case cases[] = {
        {1, 1, 1},     {1, 7, 1},     {3, 1, 5},       {0, 3, 4},    {4, 0, 3},
        {5, 9, 2},     {2, 13, 11},   {17, 33, 9},     {64, 64, 64}, {66, 129, 70},
        {7, 300, 261}, {131, 257, 5}, {303, 150, 259}, // above the parallel threshold
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " x " << c.inner << " x " << c.cols);
        const QxMatrix<double> a = randomMatrix(c.rows, c.inner, 10u + c.rows);
        const QxMatrix<double> b = randomMatrix(c.inner, c.cols, 20u + c.cols);
        const QxMatrix<double> r = a * b;
        ASSERT_EQ(r.rows(), c.rows);
        ASSERT_EQ(r.cols(), c.cols);
        EXPECT_EQ(countDifferences(r, referenceProduct(a, b)), 0);
    }
}

// Builds the systems of the LU cases below.
struct LUCase {
    const char* name;
    QxMatrix<double> matrix;
};

// A random matrix with row `target` replaced by the sum of rows 3 and 7 plus
// `noise` times a random row: singular for noise 0, nearly so for small noise.
QxMatrix<double> dependentRows(int n, double noise, unsigned seed) {
    QxMatrix<double> m = randomMatrix(n, n, seed);
    const QxMatrix<double> extra = randomMatrix(1, n, seed + 1);
    const int target = n - 2;
    for (int j = 0; j < n; ++j) {
        m(target, j) = m(3, j) + m(7, j) + noise * extra(0, j);
    }
    return m;
}

// Factors, row order, success and solution equal those of the plain
// elimination, for random systems (which pivot at almost every column) across
// the panel and tile borders, and for singular and nearly singular ones.
TEST(QxMatrixReference, DecompositionAndSolveEqualPlainElimination) {
    std::vector<LUCase> cases;
    for (const int n : {1, 2, 5, 9, 31, 32, 33, 64, 65, 97, 150, 300}) {
        cases.push_back({"random", randomMatrix(n, n, 100u + n)});
    }
    cases.push_back({"singular", dependentRows(50, 0.0, 7u)});
    cases.push_back({"nearly singular", dependentRows(50, 1e-3, 8u)});
    cases.push_back({"barely singular", dependentRows(70, 1e-12, 9u)});
    for (const LUCase& c : cases) {
        const int n = c.matrix.rows();
        SCOPED_TRACE(testing::Message() << c.name << " " << n);
        QxMatrix<double> lu(c.matrix);
        QxMatrix<double> expected(c.matrix);
        std::vector<int> perm;
        std::vector<int> expectedPerm;
        const bool ok = QxMatrix<double>::decomposeLU(lu, perm);
        ASSERT_EQ(ok, referenceDecompose(expected, expectedPerm));
        if (!ok) {
            continue;
        }
        EXPECT_EQ(perm, expectedPerm);
        EXPECT_EQ(countDifferences(lu, expected), 0);
        const QxMatrix<double> rhs = randomMatrix(n, 1, 5u);
        const std::vector<double> b(rhs.data(), rhs.data() + n);
        std::vector<double> x;
        std::vector<double> expectedX;
        ASSERT_TRUE(QxMatrix<double>::solveLU(x, lu, b, perm));
        ASSERT_TRUE(QxMatrix<double>::solveLU(expectedX, expected, b, expectedPerm));
        EXPECT_EQ(x, expectedX);
    }
}

// The singular and nearly singular systems decide as expected on their own,
// not only in agreement with the reference.
TEST(QxMatrixReference, SingularSystemsFailAndNearlySingularOnesSucceed) {
    struct Case {
        const char* name;
        QxMatrix<double> matrix;
        bool ok;
    };
    const double above = 2 * geometricTolerance;
    const double below = geometricTolerance / 2;
    const double nearlyValues[] = {1, 1, 1, 1 + above};
    const double tooCloseValues[] = {1, 1, 1, 1 + below};
    const Case cases[] = {
        {"singular, found past the first panel", dependentRows(50, 0.0, 7u), false},
        {"last pivot just above the tolerance", QxMatrix<double>(2, 2, nearlyValues), true},
        {"last pivot just below the tolerance", QxMatrix<double>(2, 2, tooCloseValues), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QxMatrix<double> lu(c.matrix);
        std::vector<int> perm;
        EXPECT_EQ(QxMatrix<double>::decomposeLU(lu, perm), c.ok);
    }
}

// Equal scaled values in a pivot column: the first position wins, also after
// an earlier exchange and deep inside a larger matrix.
TEST(QxMatrixReference, PivotTiesGoToTheFirstPosition) {
    // Column 0: rows 1 and 2 tie (scaled 1), row 1 is taken. Column 1 then
    // holds 1 in row 0 and -1 in row 2 (both scaled 1): row 0 is taken.
    const double block[3][3] = {{0.5, 1, 0}, {2, 0, 0}, {1, -1, 1}};
    for (const int offset : {0, 33}) {
        SCOPED_TRACE(offset);
        const int n = offset == 0 ? 3 : 40;
        QxMatrix<double> a(n, n);
        for (int i = 0; i < n; ++i) {
            a(i, i) = 1.0;
        }
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                a(offset + i, offset + j) = block[i][j];
            }
        }
        std::vector<int> expectedPerm(n);
        for (int i = 0; i < n; ++i) {
            expectedPerm[i] = i;
        }
        std::swap(expectedPerm[offset], expectedPerm[offset + 1]);
        std::vector<int> perm;
        ASSERT_TRUE(QxMatrix<double>::decomposeLU(a, perm));
        EXPECT_EQ(perm, expectedPerm);
    }
}

} // namespace
