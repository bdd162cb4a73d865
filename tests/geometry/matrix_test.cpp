/*
 * Checks the matrix class through its public operations: product, assignment, transpose, and LU
 * decomposition followed by a solve. Elements are laid out row by row in the arrays passed in and
 * read back. A matrix either owns storage that follows the size assigned to it, or wraps the
 * caller's array and keeps its size, in which case a mismatch throws. Decomposition overwrites the
 * matrix and fills a permutation, and the solve needs both from the same call. The last test
 * covers the exception type that carries the error text and code.
 */
#include "geometry/QxException.h"
#include "geometry/QxMatrix.h"

#include "random_matrix.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace {

// Runs f and expects a QxException<int> with exactly this text and code 1. An exception of another
// type is not caught here and fails the test through the framework.
template <typename F> void expectMatrixError(F&& f, const std::u16string& text) {
    try {
        f();
        ADD_FAILURE() << "no exception";
    } catch (const QxException<int>& e) {
        std::u16string message;
        // Starts at 0 so that the check for 1 also proves that getCode wrote to its argument.
        int code = 0;
        e.getMessage(message);
        e.getCode(code);
        EXPECT_EQ(message, text);
        EXPECT_EQ(code, 1);
    }
}

TEST(QxMatrix, ProductOfMismatchedSizesThrowsCodeOneWithFixedText) {
    const QxMatrix<double> a(2, 3);
    const QxMatrix<double> b(2, 3);
    // The left matrix has 3 columns and the right one 2 rows. The text is compared whole, so the
    // missing space in "constQxMatrix" is part of what callers get.
    expectMatrixError([&] { (void)(a * b); },
                      u"Error! operator *(const QxMatrix&, constQxMatrix&)");
}

TEST(QxMatrix, ProductOfSmallMatrices) {
    const double av[] = {1, 2, 3, 4, 5, 6};
    // The first three columns of b are the identity and repeat a in the product. The last column
    // is (1, 2, 3), giving 1 + 4 + 9 = 14 and 4 + 10 + 18 = 32.
    const double bv[] = {1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3};
    const QxMatrix<double> a(2, 3, av);
    const QxMatrix<double> b(3, 4, bv);
    const QxMatrix<double> r = a * b;
    ASSERT_EQ(r.rows(), 2);
    ASSERT_EQ(r.cols(), 4);
    EXPECT_FALSE(r.isFixed());
    const double expected[] = {1, 2, 3, 14, 4, 5, 6, 32};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(r.data()[i], expected[i]) << i;
    }
}

// Both sides of the 8,000,000 multiply-add threshold (serial at 200x200x200,
// row-parallel at 201x200x200) sum in ascending k, so they match a plain
// reference bit for bit.
TEST(QxMatrix, SerialAndParallelProductsEqualTheReference) {
    for (const int rows : {200, 201, 403}) {
        SCOPED_TRACE(rows);
        const QxMatrix<double> a = randomMatrix(rows, 200, 1u + rows);
        const QxMatrix<double> b = randomMatrix(200, 200, 7u);
        const QxMatrix<double> r = a * b;
        ASSERT_EQ(r.rows(), rows);
        ASSERT_EQ(r.cols(), 200);
        int mismatches = 0;
        for (int i = 0; i < rows; ++i) {
            for (int j = 0; j < 200; ++j) {
                double sum = 0.0;
                for (int k = 0; k < 200; ++k) {
                    sum += a(i, k) * b(k, j);
                }
                // Counting differences keeps a broken product to one failure instead of up to
                // 80,600 for the 403-row case.
                mismatches += r(i, j) != sum;
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
}

TEST(QxMatrix, InvalidSizesThrowInsteadOfUnderAllocating) {
    struct Case {
        int rows;
        int cols;
    };
    // The product of -2 and -3 is positive, so the signs must be checked one by one. 65536 * 65536
    // is 2^32, which wraps to 0 in 32 bits, and 2147483647 * 2 does not fit a signed 32-bit int
    // either.
    const Case cases[] = {{-1, 4}, {4, -1}, {-2, -3}, {65536, 65536}, {2147483647, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " x " << c.cols);
        try {
            QxMatrix<double> m(c.rows, c.cols);
            ADD_FAILURE() << "no exception";
        } catch (const QxException<int>& e) {
            EXPECT_EQ(e.code(), 1);
        }
    }
    // Zero is a valid size, and the other dimension is kept as given.
    const QxMatrix<double> empty(0, 5);
    EXPECT_EQ(empty.rows(), 0);
    EXPECT_EQ(empty.cols(), 5);
}

TEST(QxMatrix, AssignmentAdoptsTheSizeUnlessFixed) {
    const QxMatrix<double> small = randomMatrix(3, 3, 3u);
    QxMatrix<double> m(4, 4);
    m = small;
    ASSERT_EQ(m.rows(), 3);
    ASSERT_EQ(m.cols(), 3);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(m.data()[i], small.data()[i]);
    }

    QxMatrix<double> four(4, 4);
    // Kept to tell copying in place from reallocation: pointers into a matrix stay valid across an
    // assignment of equal size.
    const double* before = four.data();
    const QxMatrix<double> other = randomMatrix(4, 4, 4u);
    four = other;
    EXPECT_EQ(four.data(), before); // same size: elements copied in place
    EXPECT_EQ(four(3, 2), other(3, 2));

    double storage[4] = {1, 2, 3, 4};
    // The wrapped matrix works directly on storage, so the array must outlive it. After the
    // refused assignment both the size and the old values must still be there.
    QxMatrix<double> fixed = QxMatrix<double>::wrap(2, 2, storage);
    expectMatrixError([&] { fixed = small; }, u"QxMatrix:Error! operator =");
    EXPECT_EQ(fixed.rows(), 2);
    EXPECT_EQ(fixed.data(), storage);
    EXPECT_EQ(storage[3], 4.0);
    const double values[] = {5, 6, 7, 8};
    // The source is a temporary, yet its buffer must not be taken over: the values have to land in
    // the wrapped array.
    fixed = QxMatrix<double>(2, 2, values);
    EXPECT_EQ(fixed.data(), storage);
    EXPECT_EQ(storage[0], 5.0);
    EXPECT_EQ(storage[3], 8.0);
}

TEST(QxMatrix, TransposeTakesTheTransposedSize) {
    const double values[] = {1, 2, 3, 4, 5, 6};
    const QxMatrix<double> a(2, 3, values);
    // Starts with the wrong size on purpose; a target that owns its storage is resized to 3 x 2.
    QxMatrix<double> t(4, 4);
    a.getTranspose(t);
    ASSERT_EQ(t.rows(), 3);
    ASSERT_EQ(t.cols(), 2);
    const double expected[] = {1, 4, 2, 5, 3, 6};
    double out[6] = {};
    t.copyTo(out);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(out[i], expected[i]);
    }
    QxMatrix<double> b(3, 2);
    b.copyFrom(expected);
    // Row 2, column 1 of a two-column matrix is element 2 * 2 + 1 = 5, the last of the six.
    EXPECT_EQ(b(2, 1), 6.0);

    double storage[16] = {};
    QxMatrix<double> fixed = QxMatrix<double>::wrap(4, 4, storage);
    // The 3 x 2 result does not fit the wrapped 4 x 4 target, which fails with the same text as an
    // assignment.
    expectMatrixError([&] { a.getTranspose(fixed); }, u"QxMatrix:Error! operator =");
}

TEST(QxMatrix, DecomposeLUFailuresAndPivots) {
    struct Case {
        const char* name;
        int rows;
        int cols;
        std::vector<double> values;
        bool ok;
        std::vector<int> perm; // checked when ok
    };
    // perm[k] names the original row used as pivot in step k. In the "permutation" case column 0
    // has its 1 in row 1, column 1 in row 2 and column 2 in row 0, giving {1, 2, 0}; the inverse
    // mapping would be {2, 0, 1}. In "dependent rows" the second pivot becomes 4 - 2 * 2 = 0.
    const Case cases[] = {
        {"not square", 2, 3, {1, 2, 3, 4, 5, 6}, false, {}},
        {"zero row", 3, 3, {1, 2, 3, 0, 0, 0, 4, 5, 7}, false, {}},
        {"row below tolerance", 2, 2, {1, 0, 0.00004, -0.00004}, false, {}},
        {"dependent rows", 2, 2, {1, 2, 2, 4}, false, {}},
        {"swapped identity", 2, 2, {0, 1, 1, 0}, true, {1, 0}},
        // Scaled pivoting: 2/1e6 < 1/1, so row 1 is chosen although |2| > |1|.
        {"scaled pivot", 2, 2, {2, 1000000, 1, 1}, true, {1, 0}},
        // Equal scaled values: the first position wins.
        {"tie", 2, 2, {1, 1, 1, -1}, true, {0, 1}},
        {"permutation", 3, 3, {0, 0, 1, 1, 0, 0, 0, 1, 0}, true, {1, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QxMatrix<double> a(c.rows, c.cols, c.values.data());
        std::vector<int> perm;
        EXPECT_EQ(QxMatrix<double>::decomposeLU(a, perm), c.ok);
        if (c.ok) {
            EXPECT_EQ(perm, c.perm);
        }
    }
}

TEST(QxMatrix, SolveLUReproducesTheRightHandSide) {
    for (const int n : {1, 3, 12}) {
        SCOPED_TRACE(n);
        QxMatrix<double> a = randomMatrix(n, n, 11u + n);
        for (int i = 0; i < n; ++i) {
            a(i, i) += 4.0; // well conditioned
        }
        std::vector<double> expected(n);
        for (int i = 0; i < n; ++i) {
            expected[i] = i - 0.5 * n;
        }
        // The right-hand side is built from a chosen solution, so the solve can be checked against
        // it directly.
        std::vector<double> b(n, 0.0);
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                b[i] += a(i, j) * expected[j];
            }
        }
        QxMatrix<double> lu(a);
        std::vector<int> perm;
        ASSERT_TRUE(QxMatrix<double>::decomposeLU(lu, perm));
        std::vector<double> x;
        ASSERT_TRUE(QxMatrix<double>::solveLU(x, lu, b, perm));
        ASSERT_EQ(x.size(), static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(x[i], expected[i], 1e-10);
        }
    }
    // A system that needs the row exchange.
    const double values[] = {0, 2, 3, 1};
    // The top left element is 0, so elimination cannot start with row 0. The equations are 2y = 4
    // and 3x + y = 5, hence y = 2 and x = 1.
    QxMatrix<double> lu(2, 2, values);
    std::vector<int> perm;
    ASSERT_TRUE(QxMatrix<double>::decomposeLU(lu, perm));
    std::vector<double> x;
    ASSERT_TRUE(QxMatrix<double>::solveLU(x, lu, {4, 5}, perm));
    EXPECT_DOUBLE_EQ(x[0], 1.0);
    EXPECT_DOUBLE_EQ(x[1], 2.0);
}

TEST(QxMatrix, SolveLURejectsInconsistentSizes) {
    const double values[] = {2, 0, 0, 2};
    QxMatrix<double> lu(2, 2, values);
    std::vector<int> perm;
    ASSERT_TRUE(QxMatrix<double>::decomposeLU(lu, perm));
    // One element of 42 differs in length and value from a solution of this system, so a solve
    // that resized or wrote x before refusing would be noticed.
    const std::vector<double> untouched = {42.0};
    std::vector<double> x = untouched;
    // The four calls vary one input each: a right-hand side too long, one too short, a permutation
    // too short, and a factor matrix that is not square.
    EXPECT_FALSE(QxMatrix<double>::solveLU(x, lu, {1, 2, 3}, perm));
    EXPECT_FALSE(QxMatrix<double>::solveLU(x, lu, {1}, perm));
    EXPECT_FALSE(QxMatrix<double>::solveLU(x, lu, {1, 2}, {0}));
    EXPECT_FALSE(QxMatrix<double>::solveLU(x, QxMatrix<double>(2, 3), {1, 2}, perm));
    EXPECT_EQ(x, untouched);
}

TEST(QxException, CarriesMessageAndCodeApartFromWhat) {
    // 2^40 does not fit in 32 bits, so a code narrowed anywhere on the way would come back
    // changed.
    const QxException<std::int64_t> e(std::u16string(u"IGES"), std::int64_t{1} << 40);
    std::int64_t code = 0;
    EXPECT_EQ(e.getCode(code), std::int64_t{1} << 40);
    std::u16string message;
    EXPECT_EQ(e.getMessage(message), u"IGES");
    const QxException<std::int64_t> copy(e);
    EXPECT_EQ(copy.message(), u"IGES");
    // The text of a plain std::exception depends on the library, so it is compared with a fresh
    // one and not with a literal.
    EXPECT_STREQ(e.what(), std::exception().what());
    // A handler that catches std::exception sees this view: the generic text, without the message
    // or the code.
    const std::exception& base = e;
    EXPECT_STREQ(base.what(), std::exception().what());
}

} // namespace
