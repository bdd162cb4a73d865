/*
 * Checks signed big integers of a fixed number of 30-bit digits, using the compiler's 128-bit
 * integers as the reference. Numbers are built by make, combined by bigAdd, bigSubtract and
 * bigMultiply, and turned back by value for comparison. Both operands of an operation need the
 * same digit count, and the result takes that count, so a test has to choose one wide enough or
 * expect the high digits to be cut off. The random cases use fixed seeds and therefore repeat
 * exactly.
 */
#include "geometry/QxBigInteger.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

using I128 = __int128;
constexpr std::int32_t int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t int32Max = std::numeric_limits<std::int32_t>::max();

QxBigInteger make(std::int32_t v, int count) {
    QxBigInteger b(count);
    b.setInt(v);
    return b;
}

// The value of b (which must fit 127 bits).
I128 value(const QxBigInteger& b) {
    // Runs from the highest digit down. The OR can stand for an addition because each digit is
    // below 2^30 and fills only the bits that the shift cleared. A sign of 0 yields 0 whatever the
    // digits hold.
    I128 magnitude = 0;
    for (int i = b.getCount() - 1; i >= 0; --i) {
        magnitude = (magnitude << 30) | b.getDigit(i);
    }
    return b.getSign() * magnitude;
}

int signOf(I128 v) {
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

std::vector<std::uint32_t> digits(const QxBigInteger& b) {
    std::vector<std::uint32_t> d;
    for (int i = 0; i < b.getCount(); ++i) {
        d.push_back(b.getDigit(i));
    }
    return d;
}

TEST(BigInteger, SetIntStoresSignAndBase30Digits) {
    struct Case {
        std::int32_t value;
        int count;
        int sign;
        std::vector<std::uint32_t> digits; // empty: not meaningful
    };
    // The magnitude of int32Min is 2^31, which an int32 cannot hold; as 2 * 2^30 + 0 it is stored
    // as digits 0 and 2. int32Max is 1 * 2^30 + (2^30 - 1).
    const Case cases[] = {
        {0, 3, 0, {}},
        {-1, 3, -1, {1, 0, 0}},
        {1 << 30, 3, 1, {0, 1, 0}},
        {int32Min, 3, -1, {0, 2, 0}},
        {int32Max, 2, 1, {(1u << 30) - 1, 1}},
        // One digit holds only the low 30 bits; nothing is written past it.
        {int32Min, 1, -1, {0}},
        {int32Max, 1, 1, {(1u << 30) - 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        QxBigInteger b(c.count);
        b.setInt(12345); // old digits must not survive
        b.setInt(c.value);
        EXPECT_EQ(b.getSign(), c.sign);
        EXPECT_EQ(b.getCount(), c.count);
        if (!c.digits.empty()) {
            EXPECT_EQ(digits(b), c.digits);
        }
    }
}

TEST(BigInteger, ArithmeticKeepsDigitsBelowBase) {
    // The largest digit. Adding 1 gives 2^30, which must carry and leave digits 0 and 1 instead of
    // an oversized low digit. Its square stays below 2^60 and so fits two digits.
    const std::int32_t m = (1 << 30) - 1;
    QxBigInteger r(2);
    ASSERT_TRUE(bigAdd(r, make(m, 2), make(1, 2)));
    EXPECT_EQ(r.getSign(), 1);
    EXPECT_EQ(digits(r), (std::vector<std::uint32_t>{0, 1}));

    ASSERT_TRUE(bigMultiply(r, make(m, 2), make(m, 2)));
    EXPECT_EQ(value(r), static_cast<I128>(m) * m);

    // Count 1 truncates to the low 30 bits: (2^30 - 1)^2 = 1 mod 2^30.
    QxBigInteger r1(1);
    ASSERT_TRUE(bigMultiply(r1, make(m, 1), make(m, 1)));
    EXPECT_EQ(r1.getSign(), 1);
    EXPECT_EQ(digits(r1), (std::vector<std::uint32_t>{1}));

    // Equal operands must give the sign 0, not a zero magnitude with a leftover sign.
    for (std::int32_t x : {1, -7, int32Min, int32Max}) {
        ASSERT_TRUE(bigSubtract(r, make(x, 2), make(x, 2)));
        EXPECT_EQ(r.getSign(), 0);
    }
}

TEST(BigInteger, SubtractIsSecondMinusFirst) {
    QxBigInteger r(3);
    // The first operand is taken from the second: 3 - 5 = -2. The next two calls put zero on
    // either side.
    ASSERT_TRUE(bigSubtract(r, make(5, 3), make(3, 3)));
    EXPECT_EQ(value(r), -2);
    ASSERT_TRUE(bigSubtract(r, make(-5, 3), make(0, 3)));
    EXPECT_EQ(value(r), 5);
    ASSERT_TRUE(bigSubtract(r, make(0, 3), make(-4, 3)));
    EXPECT_EQ(value(r), -4);
}

TEST(BigInteger, UnequalCountsAreRefused) {
    // The value 77 must outlive all three refusals, so the counts have to be compared before
    // anything is written to the result.
    QxBigInteger r = make(77, 3);
    const QxBigInteger a = make(1 << 30, 3);
    const QxBigInteger b = make(5, 2);
    EXPECT_FALSE(bigAdd(r, a, b));
    EXPECT_FALSE(bigSubtract(r, b, a));
    EXPECT_FALSE(bigMultiply(r, a, b));
    EXPECT_EQ(value(r), 77);
    // A result of another count takes the operands' count.
    QxBigInteger small(1);
    // The operand is 2^30, so its square 2^60 has its only nonzero digit in third place; a result
    // left at one digit would read as 0.
    ASSERT_TRUE(bigMultiply(small, a, a));
    EXPECT_EQ(small.getCount(), 3);
    EXPECT_EQ(value(small), static_cast<I128>(1) << 60);
}

// The 2x2 determinant sign that the exact predicates rely on.
TEST(BigInteger, DeterminantSignMatches128BitArithmetic) {
    // Several of these have equal or nearly equal products, where a lost borrow would flip the
    // sign. The second-to-last gives 2^30 * (2^30 + 1) - 2^30 * (2^30 - 1) = 2^31, and the last
    // gives 1 - 1 = 0.
    std::vector<std::array<std::int32_t, 4>> cases = {
        {int32Max, int32Max, int32Max, int32Max},
        {int32Min, int32Min, int32Min, int32Min},
        {int32Min, int32Max, int32Max, int32Min},
        {int32Max, int32Min, int32Min, int32Max},
        {int32Min, int32Min, int32Max, int32Max},
        {int32Max - 1, int32Max, int32Max, int32Max},
        {int32Min + 1, int32Min, int32Min, int32Min},
        {0, int32Min, int32Min, 0},
        {1 << 30, 1 << 30, (1 << 30) - 1, (1 << 30) + 1},
        {-1, 1, 1, -1},
    };
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<std::int32_t> any(int32Min, int32Max);
    for (int i = 0; i < 2000; ++i) {
        cases.push_back({any(rng), any(rng), any(rng), any(rng)});
        // Nearly equal products exercise the borrow chain.
        const std::int32_t a = any(rng), b = any(rng);
        // The first determinant is a * b - b * a = 0, the second a * (b + 1) - b * a = a. At
        // int32Max b is left alone, since adding 1 would overflow.
        cases.push_back({a, b, a, b});
        cases.push_back({a, b, a, b == int32Max ? b : b + 1});
    }
    for (const auto& [a, b, c, d] : cases) {
        const int count = 3;
        QxBigInteger ad(count), bc(count), r(count);
        ASSERT_TRUE(bigMultiply(ad, make(a, count), make(d, count)));
        ASSERT_TRUE(bigMultiply(bc, make(b, count), make(c, count)));
        // The product bc goes first because bigSubtract computes second minus first, which yields
        // ad - bc.
        ASSERT_TRUE(bigSubtract(r, bc, ad));
        const I128 expected = static_cast<I128>(a) * d - static_cast<I128>(b) * c;
        ASSERT_EQ(r.getSign(), signOf(expected)) << a << " " << b << " " << c << " " << d;
        ASSERT_EQ(value(r), expected);
    }
}

// Chained operations with results aliasing their operands, against 128 bits.
TEST(BigInteger, ChainedOperationsWithAliasing) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<std::int32_t> any(int32Min, int32Max);
    for (int i = 0; i < 500; ++i) {
        const std::int32_t x = any(rng), y = any(rng), z = any(rng), w = any(rng);
        // The final value can reach about 2^93, more than the 90 bits of three digits; four hold
        // 120 bits and stay within what value can read.
        QxBigInteger acc = make(x, 4);
        // The accumulator is the result and an operand at once, in first or second place, so no
        // operation may overwrite digits it has still to read.
        ASSERT_TRUE(bigMultiply(acc, acc, make(y, 4))); // x y
        ASSERT_TRUE(bigAdd(acc, acc, make(z, 4)));      // x y + z
        ASSERT_TRUE(bigMultiply(acc, make(w, 4), acc)); // w (x y + z)
        ASSERT_TRUE(bigSubtract(acc, make(z, 4), acc)); // w (x y + z) - z
        const I128 expected = static_cast<I128>(w) * (static_cast<I128>(x) * y + z) - z;
        ASSERT_EQ(value(acc), expected) << x << " " << y << " " << z << " " << w;
    }
}

TEST(BigInteger, CopiesAreIndependent) {
    QxBigInteger a = make(-123456789, 3);
    QxBigInteger b = a;
    QxBigInteger c(1);
    // The target begins with one digit and must take over the count of 3 as well. Changing the
    // source afterwards would show up in either copy if they shared storage.
    c = a;
    a.setInt(5);
    EXPECT_EQ(value(b), -123456789);
    EXPECT_EQ(value(c), -123456789);
    EXPECT_EQ(c.getCount(), 3);
}

} // namespace
