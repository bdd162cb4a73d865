/*
 * Computes the signs of two determinants in stages of rising cost, stopping at the first stage
 * whose error bound settles the sign. Each public test first evaluates its determinant in plain
 * doubles and passes the magnitude sum it gathered to an adaptive routine if the result is too
 * close to zero. That routine recomputes the products exactly from the rounded differences, then
 * checks whether those differences were exact, and only then brings in their rounding errors. The
 * expansion helpers rely on components being ordered from smallest to largest, which lets the last
 * one give the sign.
 */
#include "geometry/QxRobustPredicates.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

// This file must be compiled without contraction of a * b + c into fused
// multiply-adds (see geometry/CMakeLists.txt): the error-free transformations
// below rely on every operation being rounded on its own.

namespace {

constexpr double epsilon = 0x1p-53; // half an ulp of 1
constexpr double splitter = 0x1p27 + 1.0;
constexpr double resultErrorBound = (3.0 + 8.0 * epsilon) * epsilon;
// The bounds are relative and get multiplied by the sum of the absolute values of the
// determinant's terms. A covers the plain evaluation, B the rounding of the coordinate differences
// alone, and C what is left after a first-order correction for that rounding.
constexpr double orientationBoundA = (3.0 + 16.0 * epsilon) * epsilon;
constexpr double orientationBoundB = (2.0 + 12.0 * epsilon) * epsilon;
constexpr double orientationBoundC = (9.0 + 64.0 * epsilon) * epsilon * epsilon;
constexpr double inCircleBoundA = (10.0 + 96.0 * epsilon) * epsilon;
constexpr double inCircleBoundB = (4.0 + 48.0 * epsilon) * epsilon;

int signOf(double v) {
    return v > 0.0 ? 1 : (v < 0.0 ? -1 : 0);
}

// x + y == a + b exactly, x the rounded sum; needs |a| >= |b| or a == 0.
inline void fastTwoSum(double a, double b, double& x, double& y) {
    x = a + b;
    const double bVirtual = x - a;
    y = b - bVirtual;
}

// x + y == a + b exactly, x the rounded sum.
inline void twoSum(double a, double b, double& x, double& y) {
    x = a + b;
    const double bVirtual = x - a;
    const double aVirtual = x - bVirtual;
    y = (a - aVirtual) + (b - bVirtual);
}

// y: the rounding error of x = fl(a - b).
inline double twoDiffTail(double a, double b, double x) {
    // A result of zero means the subtraction was exact, which the adaptive routines use to stop
    // early.
    const double bVirtual = a - x;
    const double aVirtual = x + bVirtual;
    return (a - aVirtual) + (bVirtual - b);
}

inline void twoDiff(double a, double b, double& x, double& y) {
    x = a - b;
    y = twoDiffTail(a, b, x);
}

// Splits a into two halves of 26 significant bits each (Dekker).
inline void split(double a, double& high, double& low) {
    // Multiplying by 2^27 + 1 and subtracting back rounds away the lower bits of a. Products of
    // two such halves fit in 53 bits, so twoProduct can form them without error.
    const double c = splitter * a;
    const double big = c - a;
    high = c - big;
    low = a - high;
}

// x + y == a * b exactly, x the rounded product.
inline void twoProduct(double a, double b, double& x, double& y) {
    x = a * b;
    double aHigh = 0.0, aLow = 0.0, bHigh = 0.0, bLow = 0.0;
    split(a, aHigh, aLow);
    split(b, bHigh, bLow);
    const double e1 = x - aHigh * bHigh;
    const double e2 = e1 - aLow * bHigh;
    const double e3 = e2 - aHigh * bLow;
    y = aLow * bLow - e3;
}

// h[0..3] == (a1 + a0) - (b1 + b0) as an expansion, smallest first.
inline void twoTwoDiff(double a1, double a0, double b1, double b0, double* h) {
    // Subtracts b0 first, then b1, carrying the rounding errors along. Zero components are kept
    // here, so the result has a fixed length of 4.
    double i = 0.0, j = 0.0, k = 0.0;
    twoDiff(a0, b0, i, h[0]);
    twoSum(a1, i, j, k);
    double m = 0.0;
    twoDiff(k, b1, m, h[1]);
    twoSum(j, m, h[3], h[2]);
}

// h := e + f, zero components dropped; h needs room for elen + flen values
// and must not alias e or f. Both inputs are non-overlapping expansions with
// their components in increasing magnitude.
std::size_t expansionSum(std::size_t elen, const double* e, std::size_t flen, const double* f,
                         double* h) {
    std::size_t ei = 0, fi = 0, hi = 0;
    double q = 0.0;
    const auto takeSmaller = [&]() {
        // The two comparisons agree exactly when e's component is no larger in magnitude than f's,
        // apart from nonzero ties, which take f. For e = -3 and f = 2 they give true and false, so
        // f goes first.
        if (fi >= flen || (ei < elen && ((f[fi] > e[ei]) == (f[fi] > -e[ei])))) {
            return e[ei++];
        }
        return f[fi++];
    };
    if (elen + flen == 0) {
        h[0] = 0.0;
        return 1;
    }
    q = takeSmaller();
    bool first = true;
    while (ei < elen || fi < flen) {
        const double now = takeSmaller();
        double sum = 0.0, error = 0.0;
        // Only at the first step is the new component sure to be at least as large as q, or zero,
        // as fastTwoSum requires. Later q is a running sum that may exceed it.
        if (first) {
            fastTwoSum(now, q, sum, error);
            first = false;
        } else {
            twoSum(q, now, sum, error);
        }
        q = sum;
        if (error != 0.0) {
            h[hi++] = error;
        }
    }
    // A zero value still yields one component, 0.0, so callers can read the last component without
    // checking the length.
    if (q != 0.0 || hi == 0) {
        h[hi++] = q;
    }
    return hi;
}

// h := e * b, zero components dropped; h needs room for 2 * elen values.
std::size_t scaleExpansion(std::size_t elen, const double* e, double b, double* h) {
    std::size_t hi = 0;
    double q = 0.0, error = 0.0;
    // Reads e[0] unconditionally, so the input needs at least one component.
    twoProduct(e[0], b, q, error);
    if (error != 0.0) {
        h[hi++] = error;
    }
    for (std::size_t i = 1; i < elen; ++i) {
        double p1 = 0.0, p0 = 0.0, sum = 0.0;
        twoProduct(e[i], b, p1, p0);
        twoSum(q, p0, sum, error);
        if (error != 0.0) {
            h[hi++] = error;
        }
        fastTwoSum(p1, sum, q, error);
        if (error != 0.0) {
            h[hi++] = error;
        }
    }
    if (q != 0.0 || hi == 0) {
        h[hi++] = q;
    }
    return hi;
}

// Rounded value of an expansion, added from the smallest component up to lose little. It is an
// approximation, to be compared with a bound.
double estimate(std::size_t length, const double* e) {
    double sum = e[0];
    for (std::size_t i = 1; i < length; ++i) {
        sum += e[i];
    }
    return sum;
}

// The last component outweighs all the smaller ones together, so its sign is the sign of the whole
// sum.
int expansionSign(const std::vector<double>& e) {
    return e.empty() ? 0 : signOf(e.back());
}

// Exact expansions of arbitrary length, for the rare last resort of the
// in-circle test.
using Expansion = std::vector<double>;

Expansion add(const Expansion& a, const Expansion& b) {
    // The extra element leaves room for the single zero written when both inputs are empty.
    Expansion h(a.size() + b.size() + 1);
    h.resize(expansionSum(a.size(), a.data(), b.size(), b.data(), h.data()));
    return h;
}

Expansion negate(Expansion a) {
    for (double& v : a) {
        v = -v;
    }
    return a;
}

Expansion multiply(const Expansion& a, const Expansion& b) {
    Expansion result{0.0};
    Expansion scaled(2 * a.size());
    for (double component : b) {
        // The previous round shrank the buffer to its used length, so it must regain full room
        // before the next scaling.
        scaled.resize(2 * a.size());
        scaled.resize(scaleExpansion(a.size(), a.data(), component, scaled.data()));
        result = add(result, scaled);
    }
    return result;
}

Expansion difference(double a, double b) {
    double x = 0.0, y = 0.0;
    twoDiff(a, b, x, y);
    // The tail comes first to keep increasing magnitude: 1 - 2^-60 gives {-2^-60, 1}.
    return y != 0.0 ? Expansion{y, x} : Expansion{x};
}

// The in-circle determinant with every difference kept exact.
int exactInCircle(const Qx2DVector& a, const Qx2DVector& b, const Qx2DVector& c,
                  const Qx2DVector& d) {
    const Expansion adx = difference(a.x, d.x), ady = difference(a.y, d.y);
    const Expansion bdx = difference(b.x, d.x), bdy = difference(b.y, d.y);
    const Expansion cdx = difference(c.x, d.x), cdy = difference(c.y, d.y);
    const auto lift = [](const Expansion& x, const Expansion& y) {
        return add(multiply(x, x), multiply(y, y));
    };
    const auto cross = [](const Expansion& x1, const Expansion& y1, const Expansion& x2,
                          const Expansion& y2) {
        return add(multiply(x1, y2), negate(multiply(y1, x2)));
    };
    const Expansion total =
        add(add(multiply(lift(adx, ady), cross(bdx, bdy, cdx, cdy)),
                multiply(lift(bdx, bdy), cross(cdx, cdy, adx, ady))),
            multiply(lift(cdx, cdy), cross(adx, ady, bdx, bdy)));
    return expansionSign(total);
}

// (x1 * y2 - y1 * x2) * (dx^2 + dy^2) for rounded differences taken as exact,
// into h (room for 32 values).
std::size_t liftedMinor(double x1, double y1, double x2, double y2, double dx, double dy,
                        double* h) {
    double p1 = 0.0, p0 = 0.0, q1 = 0.0, q0 = 0.0;
    twoProduct(x1, y2, p1, p0);
    twoProduct(x2, y1, q1, q0);
    double minor[4];
    twoTwoDiff(p1, p0, q1, q0, minor);
    double t1[8], t2[16], t3[8], t4[16];
    // Scaling by dx twice keeps the square exact, whereas a rounded dx * dx would not. Lengths
    // grow from 4 to 8 to 16 at most, and the two halves together fill up to 32.
    const std::size_t l1 = scaleExpansion(4, minor, dx, t1);
    const std::size_t l2 = scaleExpansion(l1, t1, dx, t2);
    const std::size_t l3 = scaleExpansion(4, minor, dy, t3);
    const std::size_t l4 = scaleExpansion(l3, t3, dy, t4);
    return expansionSum(l2, t2, l4, t4, h);
}

int adaptiveInCircle(const Qx2DVector& a, const Qx2DVector& b, const Qx2DVector& c,
                     const Qx2DVector& d, double permanent) {
    const double adx = a.x - d.x, ady = a.y - d.y;
    const double bdx = b.x - d.x, bdy = b.y - d.y;
    const double cdx = c.x - d.x, cdy = c.y - d.y;

    double termA[32], termB[32], termC[32], ab[64], all[96];
    const std::size_t la = liftedMinor(bdx, bdy, cdx, cdy, adx, ady, termA);
    const std::size_t lb = liftedMinor(cdx, cdy, adx, ady, bdx, bdy, termB);
    const std::size_t lc = liftedMinor(adx, ady, bdx, bdy, cdx, cdy, termC);
    const std::size_t lab = expansionSum(la, termA, lb, termB, ab);
    const std::size_t length = expansionSum(lab, ab, lc, termC, all);
    const double det = estimate(length, all);
    const double bound = inCircleBoundB * permanent;
    // The expansion is exact for the rounded differences, so this bound only has to cover the
    // rounding of the differences themselves.
    if (det >= bound || -det >= bound) {
        return signOf(det);
    }
    const bool differencesExact =
        twoDiffTail(a.x, d.x, adx) == 0.0 && twoDiffTail(a.y, d.y, ady) == 0.0 &&
        twoDiffTail(b.x, d.x, bdx) == 0.0 && twoDiffTail(b.y, d.y, bdy) == 0.0 &&
        twoDiffTail(c.x, d.x, cdx) == 0.0 && twoDiffTail(c.y, d.y, cdy) == 0.0;
    if (differencesExact) {
        return signOf(all[length - 1]); // the expansion above is the exact value
    }
    return exactInCircle(a, b, c, d);
}

int adaptiveOrientation(const Qx2DVector& a, const Qx2DVector& b, const Qx2DVector& c,
                        double detSum) {
    const double acx = a.x - c.x, bcx = b.x - c.x;
    const double acy = a.y - c.y, bcy = b.y - c.y;
    double left = 0.0, leftTail = 0.0, right = 0.0, rightTail = 0.0;
    twoProduct(acx, bcy, left, leftTail);
    twoProduct(acy, bcx, right, rightTail);
    double b4[4];
    // Exact value for the rounded differences; the tails computed further down are still left out
    // of it.
    twoTwoDiff(left, leftTail, right, rightTail, b4);
    double det = estimate(4, b4);
    double bound = orientationBoundB * detSum;
    if (det >= bound || -det >= bound) {
        return signOf(det);
    }
    const double acxTail = twoDiffTail(a.x, c.x, acx);
    const double bcxTail = twoDiffTail(b.x, c.x, bcx);
    const double acyTail = twoDiffTail(a.y, c.y, acy);
    const double bcyTail = twoDiffTail(b.y, c.y, bcy);
    if (acxTail == 0.0 && acyTail == 0.0 && bcxTail == 0.0 && bcyTail == 0.0) {
        return signOf(det);
    }
    // The bound uses det before the correction below changes it. The correction adds each tail
    // times a rounded difference but leaves out the products of two tails, which the bound allows
    // for.
    bound = orientationBoundC * detSum + resultErrorBound * std::fabs(det);
    det += (acx * bcyTail + bcy * acxTail) - (acy * bcxTail + bcx * acyTail);
    if (det >= bound || -det >= bound) {
        return signOf(det);
    }
    // Adds the three remaining groups of products exactly: two with one tail per product, then the
    // one with two. Each group adds at most 4 components, hence the sizes 8, 12 and 16.
    double u[4], c1[8], c2[12], d16[16];
    double s1 = 0.0, s0 = 0.0, t1 = 0.0, t0 = 0.0;
    twoProduct(acxTail, bcy, s1, s0);
    twoProduct(acyTail, bcx, t1, t0);
    twoTwoDiff(s1, s0, t1, t0, u);
    const std::size_t l1 = expansionSum(4, b4, 4, u, c1);
    twoProduct(acx, bcyTail, s1, s0);
    twoProduct(acy, bcxTail, t1, t0);
    twoTwoDiff(s1, s0, t1, t0, u);
    const std::size_t l2 = expansionSum(l1, c1, 4, u, c2);
    twoProduct(acxTail, bcyTail, s1, s0);
    twoProduct(acyTail, bcxTail, t1, t0);
    twoTwoDiff(s1, s0, t1, t0, u);
    const std::size_t l3 = expansionSum(l2, c2, 4, u, d16);
    return signOf(d16[l3 - 1]);
}

} // namespace

int orientationSign(const Qx2DVector& a, const Qx2DVector& b, const Qx2DVector& c) {
    const double left = (a.x - c.x) * (b.y - c.y);
    const double right = (a.y - c.y) * (b.x - c.x);
    const double det = left - right;
    double detSum = 0.0;
    // If the products differ in sign or one is zero, the subtraction cannot cancel and its sign is
    // already right. Otherwise detSum becomes |left| + |right|.
    if (left > 0.0) {
        if (right <= 0.0) {
            return signOf(det);
        }
        detSum = left + right;
    } else if (left < 0.0) {
        if (right >= 0.0) {
            return signOf(det);
        }
        detSum = -left - right;
    } else {
        return signOf(det);
    }
    // For the collinear points (1,1), (2,2), (3,3) both products are 2, so det is 0 and detSum 4.
    // The bound is about 1.3e-15, so the adaptive routine decides; it finds all tails zero and
    // returns 0.
    const double bound = orientationBoundA * detSum;
    if (det >= bound || -det >= bound) {
        return signOf(det);
    }
    return adaptiveOrientation(a, b, c, detSum);
}

int inCircleSign(const Qx2DVector& a, const Qx2DVector& b, const Qx2DVector& c,
                 const Qx2DVector& d) {
    const double adx = a.x - d.x, ady = a.y - d.y;
    const double bdx = b.x - d.x, bdy = b.y - d.y;
    const double cdx = c.x - d.x, cdy = c.y - d.y;
    const double bdxcdy = bdx * cdy, cdxbdy = cdx * bdy;
    const double cdxady = cdx * ady, adxcdy = adx * cdy;
    const double adxbdy = adx * bdy, bdxady = bdx * ady;
    const double aLift = adx * adx + ady * ady;
    const double bLift = bdx * bdx + bdy * bdy;
    const double cLift = cdx * cdx + cdy * cdy;
    // For a = (1,0), b = (0,1), c = (-1,0) and d = (0,0) the three terms are 1, 0 and 1, so det is
    // 2 and the result 1: d is inside.
    const double det = aLift * (bdxcdy - cdxbdy) + bLift * (cdxady - adxcdy) +
                       cLift * (adxbdy - bdxady);
    const double permanent = (std::fabs(bdxcdy) + std::fabs(cdxbdy)) * aLift +
                             (std::fabs(cdxady) + std::fabs(adxcdy)) * bLift +
                             (std::fabs(adxbdy) + std::fabs(bdxady)) * cLift;
    const double bound = inCircleBoundA * permanent;
    // The comparison is strict, so a zero permanent, as when d coincides with a, goes on to the
    // adaptive routine. There det and bound are both 0 and the answer is 0.
    if (det > bound || -det > bound) {
        return signOf(det);
    }
    return adaptiveInCircle(a, b, c, d, permanent);
}
