// The crossing decided in double, with a forward error bound for every
// quantity a decision compares. intersectRayTriangle works in long double
// (x87, unit roundoff w = 2^-64); this file works in double (u = 2^-53) and
// answers only where each comparison clears the errors of both.
//
// Quantities (exact on the double inputs, E1 = a - b, E2 = a - c,
// G = a - origin, D = direction, N = E1 x E2):
//   det = D.N, nt = N.G, nu = D.(G x E2), nv = D.(E1 x G),
//   t = nt / det, u = nu / det, v = nv / det.
// Range: every component of the computed e1, e2, g and D is 0 or has a
// magnitude in [2^-100, 2^101) (else unsure; the upper end checked on the
// computed 1-norms of the four, a rounded sum of magnitudes being no smaller
// than its largest term, NaN failing the comparison). Every nonzero value below
// then stays above 2^-1000 (a nonzero sum or difference of doubles that are
// multiples of 2^-k is a multiple of 2^-k, so cancellation never ends below
// the granule of its terms) and below 2^700, so no operation underflows or
// overflows and each rounds with a relative error of at most u (w in long
// double).
// Forward error: each quantity is a sum of monomials of the leaves; a
// monomial whose path takes k roundings (leaf differences included) is off
// by at most gamma_k = k u / (1 - k u) of its magnitude. k = 7 for det, nu
// and nv (two leaf differences, the product, the cross's difference, the
// dot's product and two additions), 8 for nt (one more leaf difference), 4
// for a component of N. With M the same sum over the monomials' magnitudes,
// bounded here by norms of the computed leaves (det's, nu's and nv's by
// max|D| times the 1-norms of their two other vectors, nt's by max|G|
// |e1|_1 |e2|_1, a component of N's by |e1|_1 |e2|_1: the exact leaves lie
// within a factor 1 + u of the computed ones, and the norms' rounding costs
// a few u more), the double value x and the long-double value X obey
//   |x - X| <= (gamma_k(u) + gamma_k(w)) M (1 + gamma_9(u))
//           <= k u (1 + 2^-11) (1 + 10 u) M <= k u 1.0005 M = error(k) M.
// Signs: where |det| > its error, det and the long-double det share a sign
// and neither is 0, and a ratio num / det lies above (below) a limit L by a
// margin m when F = num - L det exceeds in magnitude
//   err(num) + |L| err(det) + m (|det| + err(det)) + 2 u (|num| + |L det|),
// the last term the rounding of F itself; the bound is taken 2^-40 larger
// for its own rounding. det's sign is moved onto the numerators first (an
// exact negation), so that det > 0 and F > bound means above, F < -bound
// below; the bound is summed from num's terms and the limit's, each part
// worked out once.
// Margins: the long-double ratio r is rounded to long double, then to double,
// and compared with the double limit L. r >= L (r <= L) gives a double
// >= L (<= L): monotone rounding. A strict side needs r beyond L by half the
// gap between L and its neighbour (at most u |L|) after the long-double
// rounding: m = 1.01 u |L| suffices. t >= 0 needs no margin (the long-double
// quotient of nonzero values does not underflow).
// Sum: once u and v are both inside [low, high], |u| + |v| <= W = 2 max(
// |low|, high) (1 + 2^-30); the doubles written are each within 1.001 u of
// their ratios, and their double sum is > 1 when the ratios' sum is above
// 1 + u (1 + 1.001 W), and <= 1 when below 1 minus the same: the sum of the
// ratios is decided as (nu + nv) / det with err(nu) + err(nv) + u |nu + nv|
// as its numerator's error.
// Parallel test: det^2 > |D|^2 |N|^2 c^2 in long double (c = 5e-7). The
// long-double |N_i| lies within E = error(4) |e1|_1 |e2|_1 of the double
// |n_i|, so |N|^2 lies between the sums of max(0, |n_i| - E)^2 and
// (|n_i| + E)^2; with |D|^2 (3 roundings each way) and the products (well
// under 20 roundings in all) the comparison is decided when the det^2 bounds clear those scale bounds
// taken 20 u wider, and |det| - err(det) >= 2^-400 keeps det^2 normal.
// Asked first, without squares: the long-double test passes when
// |det| - err(det) > |D| (|N|_1 + 3 E) c (1 + 6 w) (so det is not 0, and
// det^2, rounded down by at most w, clears the scale, rounded up by at most
// 9 w); |D| <= |d|_1 (1 + 3 u) with |d|_1 computed, and a factor 1 + 2^-40
// covers those and the roundings of both sides in double.
// The answer is the conjunction of these tests: misses as soon as one is
// clearly against, crosses when every one is clearly for, else unsure.

#include "geometry/QxRayTriangleQuick.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace {

constexpr double unitRoundoff = 0x1p-53;

// The bound on |double - long double| per unit of monomial magnitude for a
// quantity whose monomials take k roundings.
constexpr double roundingError(int k) {
    return k * unitRoundoff * 1.0005;
}

// As intersectRayTriangle's constant (the double 5e-7).
constexpr double parallelLimitCosine = 5e-7;

// Below 2^101: the upper end of the range.
constexpr double rangeHigh = 0x1p101;

// Nonzero with a magnitude below 2^-100 (a subnormal among them); 0, NaN
// and infinities are not.
bool belowRange(double x) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x) << 1;
    return bits - 1 < (std::uint64_t{923} << 53) - 1;
}

double max3(double x, double y, double z) {
    return std::max(x, std::max(y, z));
}

// The bound on the rounding of sideOf's terms (see the top).
constexpr double boundSlack = 1.0 + 0x1p-40;

// +1 when num / det (det > 0) lies above limit + margin (long-double values
// included), -1 when below limit - margin, 0 when too close to call. The
// bound of the top in two parts: numSlack = (err(num) + 2 u |num|) slack,
// limitSlack = (|limit| (err(det) + 2 u det) + margin (det + err(det))) slack.
int sideOf(double num, double numSlack, double det, double limit, double limitSlack) {
    const double f = num - limit * det;
    const double bound = numSlack + limitSlack;
    return f > bound ? 1 : (f < -bound ? -1 : 0);
}

// sideOf against the limit 0 without a margin (limitSlack 0, f = num).
int sideOfZero(double num, double numSlack) {
    return num > numSlack ? 1 : (num < -numSlack ? -1 : 0);
}

double slackOf(double num, double numError) {
    return (numError + 2.0 * unitRoundoff * std::fabs(num)) * boundSlack;
}

// Whether the long-double parallel test passes: 1 yes, -1 no, 0 unsure.
// nError bounds every component's |double - long double|.
int notParallel(const double d[3], double dSum, const double n[3], double nError, double det,
                double detError) {
    const double detLow = std::fabs(det) - detError;
    const double nx = std::fabs(n[0]), ny = std::fabs(n[1]), nz = std::fabs(n[2]);
    // The quick sufficient test first (see the top).
    if (detLow > dSum * (nx + ny + nz + 3.0 * nError) * parallelLimitCosine * (1.0 + 0x1p-40))
        return 1;
    if (!(detLow >= 0x1p-400))
        return 0;
    const double detHigh = std::fabs(det) + detError;
    const double hx = nx + nError, hy = ny + nError, hz = nz + nError;
    const double lx = std::max(0.0, nx - nError), ly = std::max(0.0, ny - nError),
                 lz = std::max(0.0, nz - nError);
    const double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    const double cc = parallelLimitCosine * parallelLimitCosine;
    const double scaleHigh = dd * (hx * hx + hy * hy + hz * hz) * cc * (1.0 + 20.0 * unitRoundoff);
    const double scaleLow = dd * (lx * lx + ly * ly + lz * lz) * cc * (1.0 - 20.0 * unitRoundoff);
    if (detLow * detLow * (1.0 - 8.0 * unitRoundoff) > scaleHigh)
        return 1;
    if (detHigh * detHigh * (1.0 + 8.0 * unitRoundoff) < scaleLow)
        return -1;
    return 0;
}

} // namespace

QxSegmentCrossing decideSegmentCrossing(const double corners[9], const Qx3DPoint& direction,
                                        const Qx3DPoint& origin, const QxSegmentLimits& limits) {
    const double d[3] = {direction.x, direction.y, direction.z};
    const double e1[3] = {corners[0] - corners[3], corners[1] - corners[4],
                          corners[2] - corners[5]};
    const double e2[3] = {corners[0] - corners[6], corners[1] - corners[7],
                          corners[2] - corners[8]};
    const double g[3] = {corners[0] - origin.x, corners[1] - origin.y, corners[2] - origin.z};
    bool below = false;
    for (int k = 0; k < 3; ++k)
        below = below | belowRange(d[k]) | belowRange(e1[k]) | belowRange(e2[k]) |
                belowRange(g[k]);
    // The monomials' magnitudes, bounded by norms (see above).
    const double d8 = max3(std::fabs(d[0]), std::fabs(d[1]), std::fabs(d[2]));
    const double sd = std::fabs(d[0]) + std::fabs(d[1]) + std::fabs(d[2]);
    const double g8 = max3(std::fabs(g[0]), std::fabs(g[1]), std::fabs(g[2]));
    const double s1 = std::fabs(e1[0]) + std::fabs(e1[1]) + std::fabs(e1[2]);
    const double s2 = std::fabs(e2[0]) + std::fabs(e2[1]) + std::fabs(e2[2]);
    const double sg = std::fabs(g[0]) + std::fabs(g[1]) + std::fabs(g[2]);
    if (below | !(sd < rangeHigh) | !(s1 < rangeHigh) | !(s2 < rangeHigh) | !(sg < rangeHigh))
        return QxSegmentCrossing::unsure;
    const double edges = s1 * s2;

    const double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                         e1[0] * e2[1] - e1[1] * e2[0]};
    const double signedDet = d[0] * n[0] + d[1] * n[1] + d[2] * n[2];
    const double detError = roundingError(7) * d8 * edges;
    if (!(std::fabs(signedDet) > detError))
        return QxSegmentCrossing::unsure;
    // The numerators and det with det's sign taken out (negation is exact).
    const double sign = std::copysign(1.0, signedDet);
    const double det = std::fabs(signedDet);
    const double detPart = detError + 2.0 * unitRoundoff * det;
    const double detSpan = det + detError;
    const double lowSlack = (limits.absLow * detPart + limits.lowMargin * detSpan) * boundSlack;
    const double highSlack = (limits.absHigh * detPart + limits.highMargin * detSpan) * boundSlack;

    // The weights first: most segments the walk hands on miss by them.
    const double ge2[3] = {g[1] * e2[2] - g[2] * e2[1], g[2] * e2[0] - g[0] * e2[2],
                           g[0] * e2[1] - g[1] * e2[0]};
    const double nu = sign * (d[0] * ge2[0] + d[1] * ge2[1] + d[2] * ge2[2]);
    const double nuError = roundingError(7) * d8 * (sg * s2);
    const double nuSlack = slackOf(nu, nuError);
    const int uLow = sideOf(nu, nuSlack, det, limits.low, lowSlack);
    const int uHigh = sideOf(nu, nuSlack, det, limits.high, highSlack);
    if (uLow < 0 || uHigh > 0)
        return QxSegmentCrossing::misses;
    const double e1g[3] = {e1[1] * g[2] - e1[2] * g[1], e1[2] * g[0] - e1[0] * g[2],
                           e1[0] * g[1] - e1[1] * g[0]};
    const double nv = sign * (d[0] * e1g[0] + d[1] * e1g[1] + d[2] * e1g[2]);
    const double nvError = roundingError(7) * d8 * (s1 * sg);
    const double nvSlack = slackOf(nv, nvError);
    const int vLow = sideOf(nv, nvSlack, det, limits.low, lowSlack);
    const int vHigh = sideOf(nv, nvSlack, det, limits.high, highSlack);
    if (vLow < 0 || vHigh > 0)
        return QxSegmentCrossing::misses;
    if (!(uLow > 0 && uHigh < 0 && vLow > 0 && vHigh < 0))
        return QxSegmentCrossing::unsure;
    const double sum = nu + nv;
    const double sumError = nuError + nvError + unitRoundoff * std::fabs(sum);
    const int sumSide = sideOf(sum, slackOf(sum, sumError), det, 1.0,
                               (detPart + limits.sumMargin * detSpan) * boundSlack);
    if (sumSide > 0)
        return QxSegmentCrossing::misses;

    const double nt = sign * (n[0] * g[0] + n[1] * g[1] + n[2] * g[2]);
    const double ntError = roundingError(8) * g8 * edges;
    const double ntSlack = slackOf(nt, ntError);
    const int behind = sideOfZero(nt, ntSlack);
    const int beyond = sideOf(nt, ntSlack, det, 1.0,
                              (detPart + 1.01 * unitRoundoff * detSpan) * boundSlack);
    if (behind < 0 || beyond > 0)
        return QxSegmentCrossing::misses;
    if (!(sumSide < 0 && behind > 0 && beyond < 0))
        return QxSegmentCrossing::unsure;

    // A clear crossing's last question: not along the plane.
    const int parallel = notParallel(d, sd, n, roundingError(4) * edges, det, detError);
    if (parallel < 0)
        return QxSegmentCrossing::misses;
    return parallel > 0 ? QxSegmentCrossing::crosses : QxSegmentCrossing::unsure;
}

QxSegmentCrossing decideSegmentCrossing(const Qx3DPoint& a, const Qx3DPoint& b,
                                        const Qx3DPoint& c, const Qx3DPoint& direction,
                                        const Qx3DPoint& origin, double low, double high) {
    const double corners[9] = {a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z};
    return decideSegmentCrossing(corners, direction, origin, makeSegmentLimits(low, high));
}
