// The exact orientation and in-circle signs on near-degenerate inputs
// (collinear and co-circular points after random rotation, scaling and
// translation, nudged by single ulps), checked against an independent exact
// evaluation: every double is a binary fraction, so after one common scaling
// by a power of two the determinants are integer polynomials, evaluated here
// with a small arbitrary-length integer.

#include "geometry/QxRobustPredicates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// Sign-magnitude integer, base 2^32, least significant digit first.
struct BigInt {
    // The sign is -1, 0 or 1, and zero is held as sign 0 with no digits. The operators test the
    // sign rather than the digits, so a zero with a nonzero sign would give a wrong final answer.
    int sign = 0;
    std::vector<std::uint32_t> digits;
};

// Both inputs must be trimmed, because the longer vector is taken for the larger number before a
// digit is read. With equal lengths the most significant differing digit decides, so the scan runs
// from the back.
int compareMagnitude(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    if (a.size() != b.size()) {
        return a.size() < b.size() ? -1 : 1;
    }
    for (std::size_t i = a.size(); i-- > 0;) {
        if (a[i] != b[i]) {
            return a[i] < b[i] ? -1 : 1;
        }
    }
    return 0;
}

// Drops zero digits from the most significant end; an all-zero vector becomes empty, which is how
// zero is stored.
void trim(std::vector<std::uint32_t>& a) {
    while (!a.empty() && a.back() == 0) {
        a.pop_back();
    }
}

std::vector<std::uint32_t> addMagnitude(const std::vector<std::uint32_t>& a,
                                        const std::vector<std::uint32_t>& b) {
    // The extra digit takes the last carry: {4294967295} + {1} gives {0, 1}. When no carry
    // arrives, trim removes it again.
    std::vector<std::uint32_t> r(std::max(a.size(), b.size()) + 1, 0);
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < r.size(); ++i) {
        const std::uint64_t s = carry + (i < a.size() ? a[i] : 0) + (i < b.size() ? b[i] : 0);
        r[i] = static_cast<std::uint32_t>(s);
        carry = s >> 32;
    }
    trim(r);
    return r;
}

// a - b for |a| >= |b|.
std::vector<std::uint32_t> subtractMagnitude(const std::vector<std::uint32_t>& a,
                                             const std::vector<std::uint32_t>& b) {
    std::vector<std::uint32_t> r(a.size(), 0);
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Signed 64-bit arithmetic lets the difference go below zero. For {0, 1} - {1} the low
        // digit is -1, which becomes 4294967295 with a borrow of 1; the high digit then becomes 0
        // and trim drops it.
        std::int64_t d = static_cast<std::int64_t>(a[i]) - (i < b.size() ? b[i] : 0) - borrow;
        borrow = d < 0 ? 1 : 0;
        if (d < 0) {
            d += std::int64_t{1} << 32;
        }
        r[i] = static_cast<std::uint32_t>(d);
    }
    trim(r);
    return r;
}

// Unlike signs subtract the smaller magnitude from the larger, as subtractMagnitude requires, and
// the result takes the sign of the larger. For 5 + (-7) the comparison gives -1, so 7 - 5 is
// formed with the sign of -7.
BigInt operator+(const BigInt& a, const BigInt& b) {
    if (a.sign == 0) {
        return b;
    }
    if (b.sign == 0) {
        return a;
    }
    if (a.sign == b.sign) {
        return {a.sign, addMagnitude(a.digits, b.digits)};
    }
    const int c = compareMagnitude(a.digits, b.digits);
    // Equal magnitudes of opposite sign must return the sign-0 value here. The determinants are
    // judged by their sign alone, so exact cancellation has to show up as 0.
    if (c == 0) {
        return {};
    }
    return c > 0 ? BigInt{a.sign, subtractMagnitude(a.digits, b.digits)}
                 : BigInt{b.sign, subtractMagnitude(b.digits, a.digits)};
}

BigInt operator-(const BigInt& a) {
    return {-a.sign, a.digits};
}

BigInt operator-(const BigInt& a, const BigInt& b) {
    return a + (-b);
}

BigInt operator*(const BigInt& a, const BigInt& b) {
    if (a.sign == 0 || b.sign == 0) {
        return {};
    }
    std::vector<std::uint32_t> r(a.digits.size() + b.digits.size(), 0);
    for (std::size_t i = 0; i < a.digits.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < b.digits.size(); ++j) {
            // The sum cannot overflow: (2^32 - 1)^2 plus two terms of at most 2^32 - 1 is at most
            // 2^64 - 1.
            const std::uint64_t t =
                static_cast<std::uint64_t>(a.digits[i]) * b.digits[j] + r[i + j] + carry;
            r[i + j] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        // Assigned, not added, because earlier rows reach at most index i - 1 + b.digits.size(),
        // so this digit is still untouched.
        r[i + b.digits.size()] = static_cast<std::uint32_t>(carry);
    }
    trim(r);
    return {a.sign * b.sign, r};
}

// v * 2^shift, which must come out an integer.
BigInt fromDouble(double v, int shift) {
    // Zero, negative zero included, leaves early; further down the sign test would give it -1.
    if (v == 0.0) {
        return {};
    }
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(v), &exponent);
    // The fraction lies in [0.5, 1), so 53 binary places turn it into an integer without rounding,
    // and |v| = mantissa * 2^(exponent - 53). For v = 6 the fraction is 0.75 and the exponent 3.
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    int bits = exponent - 53 + shift;
    // A negative power means halving, which is exact only while the low bit is 0. For v = 1 and
    // shift 0, bits is -52 and the mantissa 2^52 is halved down to 1. Shifts from commonShift keep
    // bits at 0 or above.
    while (bits < 0) {
        EXPECT_EQ(mantissa & 1u, 0u) << "scaling too small for " << v;
        mantissa >>= 1;
        ++bits;
    }
    BigInt r{v > 0 ? 1 : -1, {static_cast<std::uint32_t>(mantissa),
                              static_cast<std::uint32_t>(mantissa >> 32)}};
    trim(r.digits);
    // The left shift is split into whole digits, inserted as zeros at the low end, and a remainder
    // below 32. For bits = 70 that is two zero digits and a shift by 6.
    const int words = bits / 32;
    const int rest = bits % 32;
    r.digits.insert(r.digits.begin(), static_cast<std::size_t>(words), 0u);
    if (rest > 0) {
        std::uint32_t carry = 0;
        for (std::uint32_t& d : r.digits) {
            // The carry is below 2^rest, so it fits exactly into the low bits that the shift
            // leaves empty.
            const std::uint64_t t = (static_cast<std::uint64_t>(d) << rest) | carry;
            d = static_cast<std::uint32_t>(t);
            carry = static_cast<std::uint32_t>(t >> 32);
        }
        if (carry != 0) {
            r.digits.push_back(carry);
        }
    }
    return r;
}

// A power-of-two scaling that turns all the coordinates into integers.
int commonShift(const std::vector<Qx2DVector>& points) {
    // Starting at 0 keeps the shift from going negative for large coordinates. Each nonzero one
    // asks for 53 - exponent: 1.0 has exponent 1 and asks for 52, 0.5 has exponent 0 and asks for
    // 53, so the smallest magnitude decides.
    int shift = 0;
    for (const Qx2DVector& p : points) {
        for (double v : {p.x, p.y}) {
            if (v != 0.0) {
                int exponent = 0;
                std::frexp(v, &exponent);
                shift = std::max(shift, 53 - exponent);
            }
        }
    }
    return shift;
}

// All coordinates share one shift s, which multiplies the determinant by 2^(2s). That factor is
// positive, so the sign is the one of the unscaled points: 1 for a counterclockwise turn, 0 for
// collinear points.
int exactOrientation(const Qx2DVector& a, const Qx2DVector& b, const Qx2DVector& c) {
    const int s = commonShift({a, b, c});
    const BigInt ax = fromDouble(a.x, s), ay = fromDouble(a.y, s);
    const BigInt bx = fromDouble(b.x, s), by = fromDouble(b.y, s);
    const BigInt cx = fromDouble(c.x, s), cy = fromDouble(c.y, s);
    return ((bx - ax) * (cy - ay) - (by - ay) * (cx - ax)).sign;
}

// Moves d to the origin and takes the 3x3 determinant with rows x, y, x^2 + y^2. The common shift
// multiplies it by 2^(4s), which leaves the sign alone. This holds only because d uses the same
// shift as the other three.
int exactInCircle(const Qx2DVector& a, const Qx2DVector& b, const Qx2DVector& c,
                  const Qx2DVector& d) {
    const int s = commonShift({a, b, c, d});
    const BigInt dx = fromDouble(d.x, s), dy = fromDouble(d.y, s);
    BigInt rows[3][3];
    const Qx2DVector* abc[3] = {&a, &b, &c};
    for (int k = 0; k < 3; ++k) {
        const BigInt x = fromDouble(abc[k]->x, s) - dx;
        const BigInt y = fromDouble(abc[k]->y, s) - dy;
        rows[k][0] = x;
        rows[k][1] = y;
        rows[k][2] = x * x + y * y;
    }
    // The 2x2 determinant of rows 1 and 2 in columns c0 and c1, used to expand along row 0 with
    // alternating signs.
    const auto minor = [&rows](int c0, int c1) {
        return rows[1][c0] * rows[2][c1] - rows[1][c1] * rows[2][c0];
    };
    return (rows[0][0] * minor(1, 2) - rows[0][1] * minor(0, 2) + rows[0][2] * minor(0, 1)).sign;
}

// The same formula as exactOrientation in plain doubles, where rounding can turn the sign or
// produce a false 0. It serves to count how often the inputs defeat ordinary arithmetic.
int naiveOrientation(const Qx2DVector& a, const Qx2DVector& b, const Qx2DVector& c) {
    const double d = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    return d > 0 ? 1 : (d < 0 ? -1 : 0);
}

int naiveInCircle(const Qx2DVector& a, const Qx2DVector& b, const Qx2DVector& c,
                  const Qx2DVector& d) {
    double r[3][3];
    const Qx2DVector* abc[3] = {&a, &b, &c};
    for (int k = 0; k < 3; ++k) {
        r[k][0] = abc[k]->x - d.x;
        r[k][1] = abc[k]->y - d.y;
        r[k][2] = r[k][0] * r[k][0] + r[k][1] * r[k][1];
    }
    const double det = r[0][0] * (r[1][1] * r[2][2] - r[1][2] * r[2][1]) -
                       r[0][1] * (r[1][0] * r[2][2] - r[1][2] * r[2][0]) +
                       r[0][2] * (r[1][0] * r[2][1] - r[1][1] * r[2][0]);
    return det > 0 ? 1 : (det < 0 ? -1 : 0);
}

// Rotation by `angle`, scaling and translation, all rounded as doubles.
struct Placement {
    double angle;
    double scale;
    Qx2DVector shift;
    Qx2DVector apply(const Qx2DVector& p) const {
        const double c = std::cos(angle), s = std::sin(angle);
        return {shift.x + scale * (c * p.x - s * p.y), shift.y + scale * (s * p.x + c * p.y)};
    }
};

// The offset is multiplied by the scale, so the translation stays within 1000 units of the
// unscaled figure at each size from 2^-20 to 2^20. The subtractions in the predicates then cancel
// leading digits, which exposes the rounding.
Placement randomPlacement(std::mt19937& rng) {
    std::uniform_real_distribution<double> angle(0.0, 6.283185307179586);
    std::uniform_int_distribution<int> exponent(-20, 20);
    std::uniform_real_distribution<double> offset(-1000.0, 1000.0);
    const double scale = std::ldexp(1.0, exponent(rng));
    return {angle(rng), scale, {offset(rng) * scale, offset(rng) * scale}};
}

Qx2DVector nudge(std::mt19937& rng, Qx2DVector p) {
    std::uniform_int_distribution<int> steps(-2, 2);
    for (double* v : {&p.x, &p.y}) {
        // Steps k towards 0, moving one representable double each time, so a coordinate shifts by
        // at most two neighbours; k = 0 leaves it as it is.
        for (int k = steps(rng); k != 0; k += k > 0 ? -1 : 1) {
            *v = std::nextafter(*v, k > 0 ? 1e300 : -1e300);
        }
    }
    return p;
}

TEST(RobustPredicates, SmallCasesHaveTheTextbookSigns) {
    const Qx2DVector o{0, 0}, x{1, 0}, y{0, 1}, xy{1, 1};
    EXPECT_EQ(orientationSign(o, x, y), 1);
    EXPECT_EQ(orientationSign(o, y, x), -1);
    EXPECT_EQ(orientationSign(o, xy, {2, 2}), 0);
    // The circle through o, x and y has its centre at (0.5, 0.5) and passes through (1, 1), which
    // gives one point inside, one outside and one exactly on it.
    EXPECT_EQ(inCircleSign(o, x, y, {0.5, 0.5}), 1);
    EXPECT_EQ(inCircleSign(o, x, y, {2, 2}), -1);
    EXPECT_EQ(inCircleSign(o, x, y, xy), 0);
    EXPECT_EQ(inCircleSign(o, y, x, {0.5, 0.5}), -1); // clockwise flips the sign
}

TEST(RobustPredicates, NearlyCollinearPointsGetTheExactOrientation) {
    std::mt19937 rng(20261218u);
    std::uniform_int_distribution<int> small(-50, 50);
    std::uniform_real_distribution<double> t(-2.0, 3.0);
    int naiveWrong = 0, zeros = 0;
    for (int i = 0; i < 20000; ++i) {
        const Placement placement = randomPlacement(rng);
        const Qx2DVector a{static_cast<double>(small(rng)), static_cast<double>(small(rng))};
        const Qx2DVector b{static_cast<double>(small(rng)), static_cast<double>(small(rng))};
        // Multiples of 1/8 times small integers are exact in a double, so c lies exactly on the
        // line through a and b before placement. A draw of 0.3 becomes round(2.4) / 8 = 0.25.
        const double k = std::round(t(rng) * 8.0) / 8.0;
        Qx2DVector c{a.x + k * (b.x - a.x), a.y + k * (b.y - a.y)};
        Qx2DVector pa = placement.apply(a), pb = placement.apply(b), pc = placement.apply(c);
        if (i % 4 == 1) {
            pc = nudge(rng, pc);
        } else if (i % 4 == 2) {
            // On an exact line: the placement without rotation keeps it.
            const double s = placement.scale;
            // The scale is a power of two, so these products are exact and the expected sign is 0.
            // A quarter of the 20000 rounds takes this branch, which is what the lower bound on
            // zeros leans on.
            pa = {a.x * s, a.y * s};
            pb = {b.x * s, b.y * s};
            pc = {c.x * s, c.y * s};
        } else if (i % 4 == 3) {
            // Interpolated in floating point: off the line by a rounding.
            pc = {pa.x + k * 1.000001 * (pb.x - pa.x), pa.y + k * 1.000001 * (pb.y - pa.y)};
            pc = {pa.x + (pc.x - pa.x) / 1.000001, pa.y + (pc.y - pa.y) / 1.000001};
        }
        const int expected = exactOrientation(pa, pb, pc);
        // Rotating the three arguments keeps the sign and swapping two negates it, so an answer
        // that depends on argument order fails even where one order happens to be right.
        ASSERT_EQ(orientationSign(pa, pb, pc), expected) << i;
        ASSERT_EQ(orientationSign(pb, pc, pa), expected) << i;
        ASSERT_EQ(orientationSign(pb, pa, pc), -expected) << i;
        naiveWrong += naiveOrientation(pa, pb, pc) != expected ? 1 : 0;
        zeros += expected == 0 ? 1 : 0;
    }
    // The inputs really are hard: plain floating point misjudges many.
    EXPECT_GT(naiveWrong, 200);
    EXPECT_GT(zeros, 2000);
}

TEST(RobustPredicates, NearlyCoCircularPointsGetTheExactInCircleSign) {
    // Integer points on circles about the origin (radius^2 = 25, 65, 325).
    const std::vector<std::vector<Qx2DVector>> circles = {
        {{5, 0}, {3, 4}, {0, 5}, {-4, 3}, {-5, 0}, {-3, -4}, {4, -3}},
        {{8, 1}, {7, 4}, {4, 7}, {1, 8}, {-1, 8}, {-8, -1}, {-4, -7}, {7, -4}},
        {{18, 1}, {17, 6}, {15, 10}, {10, 15}, {6, 17}, {-1, 18}, {-18, -1}, {-10, -15}}};
    std::mt19937 rng(77u);
    std::uniform_real_distribution<double> angle(0.0, 6.283185307179586);
    int naiveWrong = 0, zeros = 0;
    for (int i = 0; i < 20000; ++i) {
        const Placement placement = randomPlacement(rng);
        const auto& circle = circles[static_cast<std::size_t>(i) % circles.size()];
        std::uniform_int_distribution<std::size_t> pick(0, circle.size() - 1);
        std::size_t idx[4];
        for (int k = 0; k < 4; ++k) {
            bool repeated = true;
            while (repeated) {
                idx[k] = pick(rng);
                // Looks among the k indices chosen so far and draws again on a match, since a
                // repeated point would make the determinant zero trivially. Each circle lists at
                // least seven points, so four different ones exist.
                repeated = std::find(idx, idx + k, idx[k]) != idx + k;
            }
        }
        Qx2DVector p[4];
        if (i % 3 == 0) {
            // Exactly co-circular: scaled by a power of two and moved by a
            // representable offset.
            const double s = placement.scale;
            for (int k = 0; k < 4; ++k) {
                p[k] = {circle[idx[k]].x * s + std::round(placement.shift.x),
                        circle[idx[k]].y * s + std::round(placement.shift.y)};
            }
        } else {
            // Rotated and moved, off the circle by roundings only, or points
            // on a circle by angle.
            for (int k = 0; k < 4; ++k) {
                if (i % 3 == 1) {
                    p[k] = placement.apply(circle[idx[k]]);
                } else {
                    const double a = angle(rng);
                    p[k] = placement.apply({5.0 * std::cos(a), 5.0 * std::sin(a)});
                }
            }
            // Half of the rounded cases also get the fourth point moved by a few ulps, to either
            // side of the circle.
            if (i % 2 == 0) {
                p[3] = nudge(rng, p[3]);
            }
        }
        const int expected = exactInCircle(p[0], p[1], p[2], p[3]);
        ASSERT_EQ(inCircleSign(p[0], p[1], p[2], p[3]), expected) << i;
        // The sign survives a rotation of the first three points and flips when two are swapped,
        // because a swap reverses their orientation.
        ASSERT_EQ(inCircleSign(p[1], p[2], p[0], p[3]), expected) << i;
        ASSERT_EQ(inCircleSign(p[1], p[0], p[2], p[3]), -expected) << i;
        naiveWrong += naiveInCircle(p[0], p[1], p[2], p[3]) != expected ? 1 : 0;
        zeros += expected == 0 ? 1 : 0;
    }
    // Both bounds guard the inputs: without enough misjudged and exactly zero cases the checks
    // above could pass without testing the hard paths.
    EXPECT_GT(naiveWrong, 100);
    EXPECT_GT(zeros, 3000);
}

// The ordinary case, with no degeneracy built in: the predicates must also agree with exact
// arithmetic on points spread over a square.
TEST(RobustPredicates, WellSeparatedRandomPointsAgreeWithTheExactSigns) {
    std::mt19937 rng(5u);
    std::uniform_real_distribution<double> d(-1.0, 1.0);
    for (int i = 0; i < 5000; ++i) {
        Qx2DVector p[4];
        for (Qx2DVector& q : p) {
            q = {d(rng), d(rng)};
        }
        ASSERT_EQ(orientationSign(p[0], p[1], p[2]), exactOrientation(p[0], p[1], p[2])) << i;
        ASSERT_EQ(inCircleSign(p[0], p[1], p[2], p[3]), exactInCircle(p[0], p[1], p[2], p[3]))
            << i;
    }
}

} // namespace
