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
// magnitude in [2^-100, 2^101) (else unsure). Every nonzero value below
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
// for its own rounding.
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

double sumNorm(const Qx3DPoint& p) {
    return std::fabs(p.x) + std::fabs(p.y) + std::fabs(p.z);
}
double maxNorm(const Qx3DPoint& p) {
    return std::max(std::fabs(p.x), std::max(std::fabs(p.y), std::fabs(p.z)));
}

// 0, or a magnitude in [2^-100, 2^101): the biased exponent in [923, 1123]
// (NaN, infinities and subnormals fall outside).
bool inRange(double x) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x) << 1;
    return (bits == 0) | (bits - (std::uint64_t{923} << 53) < (std::uint64_t{201} << 53));
}
bool inRange(const Qx3DPoint& p) {
    return inRange(p.x) & inRange(p.y) & inRange(p.z);
}

// +1 when num / det lies above limit + margin (long-double values
// included), -1 when below limit - margin, 0 when too close to call.
// |det| > detError.
int sideOf(double num, double numError, double det, double detError, double limit,
           double margin) {
    const double product = limit * det;
    const double f = num - product;
    const double bound = (numError + std::fabs(limit) * detError +
                          margin * (std::fabs(det) + detError) +
                          2.0 * unitRoundoff * (std::fabs(num) + std::fabs(product))) *
                         (1.0 + 0x1p-40);
    if (!(std::fabs(f) > bound))
        return 0;
    return (f > 0.0) == (det > 0.0) ? 1 : -1;
}

double strictMargin(double limit) {
    return 1.01 * unitRoundoff * std::fabs(limit);
}

// Whether the long-double parallel test passes: 1 yes, -1 no, 0 unsure.
// nError bounds every component's |double - long double|.
int notParallel(const Qx3DPoint& d, const Qx3DPoint& n, double nError, double det,
                double detError) {
    const double detLow = std::fabs(det) - detError;
    if (!(detLow >= 0x1p-400))
        return 0;
    const double detHigh = std::fabs(det) + detError;
    const double nx = std::fabs(n.x), ny = std::fabs(n.y), nz = std::fabs(n.z);
    const double hx = nx + nError, hy = ny + nError, hz = nz + nError;
    const double lx = std::max(0.0, nx - nError), ly = std::max(0.0, ny - nError),
                 lz = std::max(0.0, nz - nError);
    const double dd = Qx3DPoint::dot(d, d);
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

QxSegmentCrossing decideSegmentCrossing(const Qx3DPoint& a, const Qx3DPoint& b,
                                        const Qx3DPoint& c, const Qx3DPoint& direction,
                                        const Qx3DPoint& origin, double low, double high) {
    const Qx3DPoint& d = direction;
    const Qx3DPoint e1 = a - b;
    const Qx3DPoint e2 = a - c;
    const Qx3DPoint g = a - origin;
    if (!(inRange(d) & inRange(e1) & inRange(e2) & inRange(g)))
        return QxSegmentCrossing::unsure;
    // The monomials' magnitudes, bounded by norms (see above).
    const double d8 = maxNorm(d), g8 = maxNorm(g);
    const double s1 = sumNorm(e1), s2 = sumNorm(e2), sg = sumNorm(g);
    const double edges = s1 * s2;

    const Qx3DPoint n = Qx3DPoint::cross(e1, e2);
    const double det = Qx3DPoint::dot(d, n);
    const double detError = roundingError(7) * d8 * edges;
    if (!(std::fabs(det) > detError))
        return QxSegmentCrossing::unsure;

    // The weights first: most segments the walk hands on miss by them.
    const double nu = Qx3DPoint::dot(d, Qx3DPoint::cross(g, e2));
    const double nuError = roundingError(7) * d8 * (sg * s2);
    const double lowMargin = strictMargin(low), highMargin = strictMargin(high);
    const int uLow = sideOf(nu, nuError, det, detError, low, lowMargin);
    const int uHigh = sideOf(nu, nuError, det, detError, high, highMargin);
    if (uLow < 0 || uHigh > 0)
        return QxSegmentCrossing::misses;
    const double nv = Qx3DPoint::dot(d, Qx3DPoint::cross(e1, g));
    const double nvError = roundingError(7) * d8 * (s1 * sg);
    const int vLow = sideOf(nv, nvError, det, detError, low, lowMargin);
    const int vHigh = sideOf(nv, nvError, det, detError, high, highMargin);
    if (vLow < 0 || vHigh > 0)
        return QxSegmentCrossing::misses;
    if (!(uLow > 0 && uHigh < 0 && vLow > 0 && vHigh < 0))
        return QxSegmentCrossing::unsure;
    const double weightSum = 2.0 * std::max(std::fabs(low), high) * (1.0 + 0x1p-30);
    const double sum = nu + nv;
    const double sumError = nuError + nvError + unitRoundoff * std::fabs(sum);
    const int sumSide = sideOf(sum, sumError, det, detError, 1.0,
                               unitRoundoff * (1.0 + 1.001 * weightSum));
    if (sumSide > 0)
        return QxSegmentCrossing::misses;

    const double nt = Qx3DPoint::dot(n, g);
    const double ntError = roundingError(8) * g8 * edges;
    const int behind = sideOf(nt, ntError, det, detError, 0.0, 0.0);
    const int beyond = sideOf(nt, ntError, det, detError, 1.0, strictMargin(1.0));
    if (behind < 0 || beyond > 0)
        return QxSegmentCrossing::misses;
    if (!(sumSide < 0 && behind > 0 && beyond < 0))
        return QxSegmentCrossing::unsure;

    // A clear crossing's last question: not along the plane.
    const int parallel = notParallel(d, n, roundingError(4) * edges, det, detError);
    if (parallel < 0)
        return QxSegmentCrossing::misses;
    return parallel > 0 ? QxSegmentCrossing::crosses : QxSegmentCrossing::unsure;
}
