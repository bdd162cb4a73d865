// decideSegmentCrossing against the long-double test it stands in for: on
// every input it answers, its answer must be that test's. The cases sit on
// purpose where rounding decides (weights and t a few ulps from their
// limits, rays along the plane, slivers, coordinates far from the origin),
// so a bound too small shows as a wrong answer.

#include "geometry/QxRayTriangle.h"
#include "geometry/QxRayTriangleQuick.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double kLow = -5e-5;
constexpr double kHigh = 1.00005;

// The long-double answer: the test and its caller's weight and range rules.
bool referenceCrosses(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c,
                      const Qx3DPoint& d, const Qx3DPoint& o) {
    double t = 0.0, u = 0.0, v = 0.0;
    if (!intersectRayTriangle(a, b, c, d, o, t, u, v))
        return false;
    return !(u < kLow || u > kHigh || v < kLow || v > kHigh || u + v > 1.0) && t <= 1.0;
}

struct Tally {
    std::size_t cases = 0, decided = 0, wrong = 0;
    std::string firstWrong;
};

void check(Tally& tally, const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c,
           const Qx3DPoint& d, const Qx3DPoint& o) {
    ++tally.cases;
    const QxSegmentCrossing quick = decideSegmentCrossing(a, b, c, d, o, kLow, kHigh);
    if (quick == QxSegmentCrossing::unsure)
        return;
    ++tally.decided;
    if ((quick == QxSegmentCrossing::crosses) != referenceCrosses(a, b, c, d, o)) {
        if (tally.wrong++ == 0) {
            char text[512];
            std::snprintf(text, sizeof text,
                          "a=(%a,%a,%a) b=(%a,%a,%a) c=(%a,%a,%a) d=(%a,%a,%a) o=(%a,%a,%a)", a.x,
                          a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z, d.x, d.y, d.z, o.x, o.y, o.z);
            tally.firstWrong = text;
        }
    }
}

Qx3DPoint along(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c, long double u,
                long double v) {
    // a + u (b - a) + v (c - a), rounded once.
    auto one = [&](double pa, double pb, double pc) {
        return static_cast<double>(pa + u * (static_cast<long double>(pb) - pa) +
                                   v * (static_cast<long double>(pc) - pa));
    };
    return {one(a.x, b.x, c.x), one(a.y, b.y, c.y), one(a.z, b.z, c.z)};
}

Qx3DPoint stepUlps(Qx3DPoint p, int axis, int steps) {
    double& x = axis == 0 ? p.x : axis == 1 ? p.y : p.z;
    const double toward = steps > 0 ? INFINITY : -INFINITY;
    for (int k = 0; k < std::abs(steps); ++k)
        x = std::nextafter(x, toward);
    return p;
}

// A random triangle of the given size about a centre, a sliver when thin.
// Mixed: each coordinate in its own binade (within 2^+-12 of size), so that
// the edge and origin differences round.
struct Shape {
    double size;
    double centre;
    bool sliver;
    bool mixed = false;
};

class Generator {
public:
    explicit Generator(std::uint64_t seed) : rng(seed) {}
    double uniform(double lo, double hi) { return std::uniform_real_distribution<>(lo, hi)(rng); }
    int pick(int n) { return std::uniform_int_distribution<>(0, n - 1)(rng); }
    Qx3DPoint point(double size, double centre) {
        return {centre + uniform(-size, size), centre + uniform(-size, size),
                centre + uniform(-size, size)};
    }
    double mixedCoordinate(double size) {
        return (pick(2) == 0 ? -1.0 : 1.0) * std::ldexp(size * uniform(1.0, 2.0), pick(25) - 12);
    }
    Qx3DPoint mixedPoint(double size) {
        return {mixedCoordinate(size), mixedCoordinate(size), mixedCoordinate(size)};
    }
    void triangle(const Shape& s, Qx3DPoint& a, Qx3DPoint& b, Qx3DPoint& c) {
        if (s.mixed) {
            a = mixedPoint(s.size);
            b = mixedPoint(s.size);
            c = mixedPoint(s.size);
            return;
        }
        a = point(s.size, s.centre);
        b = point(s.size, s.centre);
        if (s.sliver) {
            const double f = uniform(-0.5, 1.5);
            const double lift = s.size * std::ldexp(1.0, -pick(40) - 10);
            c = Qx3DPoint(a.x + f * (b.x - a.x) + uniform(-lift, lift),
                          a.y + f * (b.y - a.y) + uniform(-lift, lift),
                          a.z + f * (b.z - a.z) + uniform(-lift, lift));
        } else {
            c = point(s.size, s.centre);
        }
    }
    Qx3DPoint direction(double length) {
        Qx3DPoint d(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1));
        return d * length;
    }

private:
    std::mt19937_64 rng;
};

const Shape kShapes[] = {
    {1.0, 0.0, false},       {1.0, 0.0, true},       {1.0, 1000.0, false},
    {0.01, 1000.0, true},    {1e-3, 1e6, false},     {std::ldexp(1.0, 80), 0.0, false},
    {std::ldexp(1.0, -80), 0.0, false}, {std::ldexp(1.0, -85), 1e-20, true},
    {std::ldexp(1.0, 120), 0.0, false}, {std::ldexp(1.0, -120), 0.0, false},
    {1.0, 0.0, false, true}, {std::ldexp(1.0, 60), 0.0, false, true},
};

// A segment that meets the plane of abc at weights (u, v) and parameter t,
// then its origin moved a few ulps along one axis.
void nearLimit(Tally& tally, Generator& gen, const Shape& shape, long double u, long double v,
               long double t, int spread) {
    Qx3DPoint a, b, c;
    gen.triangle(shape, a, b, c);
    const Qx3DPoint p = along(a, b, c, u, v);
    const Qx3DPoint d = gen.direction(shape.size * gen.uniform(0.1, 4.0));
    const Qx3DPoint o(static_cast<double>(p.x - t * d.x), static_cast<double>(p.y - t * d.y),
                      static_cast<double>(p.z - t * d.z));
    const int axis = gen.pick(3);
    for (int k = -spread; k <= spread; ++k)
        check(tally, a, b, c, d, stepUlps(o, axis, k));
}

void expectAllRight(const Tally& tally, const char* what) {
    EXPECT_EQ(tally.wrong, 0u) << what << ": " << tally.wrong << " wrong of " << tally.decided
                               << " decided, first " << tally.firstWrong;
}

TEST(RayTriangleQuick, RandomSegmentsAreDecidedAsTheLongDoubleTest) {
    Generator gen(1);
    Tally tally;
    for (const Shape& shape : kShapes)
        for (int k = 0; k < 20000; ++k) {
            Qx3DPoint a, b, c;
            gen.triangle(shape, a, b, c);
            const Qx3DPoint o = gen.point(2.0 * shape.size, shape.centre);
            const Qx3DPoint d = gen.direction(shape.size * gen.uniform(0.5, 4.0));
            check(tally, a, b, c, d, o);
        }
    expectAllRight(tally, "random");
    // Most random segments are far from every limit: the double answer is
    // the common one.
    EXPECT_GT(tally.decided, tally.cases * 3 / 4);
}

TEST(RayTriangleQuick, WeightsAtTheirTolerancesAndTheSumAtOne) {
    Generator gen(2);
    Tally tally;
    const long double eps = std::ldexp(1.0L, -52);
    const long double limits[] = {kLow, kHigh, 0.0L, 1.0L};
    for (const Shape& shape : kShapes)
        for (int k = 0; k < 1500; ++k) {
            const long double limit = limits[gen.pick(4)];
            const long double off = gen.pick(3) == 0 ? 0.0L : gen.uniform(-8, 8) * eps;
            const long double other = gen.uniform(0.0, 1.0) * (1.0L - limit);
            const long double t = gen.uniform(0.05, 0.95);
            // u at the limit, v at the limit, or u + v at one.
            switch (gen.pick(3)) {
            case 0:
                nearLimit(tally, gen, shape, limit + off, other, t, 6);
                break;
            case 1:
                nearLimit(tally, gen, shape, other, limit + off, t, 6);
                break;
            default: {
                const long double w = gen.uniform(-0.1, 1.1);
                nearLimit(tally, gen, shape, w, 1.0L - w + off, t, 6);
                break;
            }
            }
        }
    expectAllRight(tally, "weights at their limits");
}

TEST(RayTriangleQuick, SegmentEndsEdgesAndCorners) {
    Generator gen(3);
    Tally tally;
    const long double eps = std::ldexp(1.0L, -52);
    for (const Shape& shape : kShapes)
        for (int k = 0; k < 1500; ++k) {
            const long double t = gen.pick(2) == 0 ? 1.0L + gen.uniform(-8, 8) * eps
                                                   : gen.uniform(-8, 8) * eps;
            long double u = gen.uniform(0.0, 0.5), v = gen.uniform(0.0, 0.5);
            switch (gen.pick(4)) {
            case 0: u = 0.0L; break;                   // edge a-c
            case 1: v = 0.0L; break;                   // edge a-b
            case 2: v = 1.0L - u; break;               // edge b-c
            default: u = gen.pick(2); v = 0.0L; break; // corner a or b
            }
            nearLimit(tally, gen, shape, u, v, t, 6);
        }
    expectAllRight(tally, "segment ends, edges and corners");
}

TEST(RayTriangleQuick, RaysAlongThePlane) {
    Generator gen(4);
    Tally tally;
    for (const Shape& shape : kShapes)
        for (int k = 0; k < 4000; ++k) {
            Qx3DPoint a, b, c;
            gen.triangle(shape, a, b, c);
            const Qx3DPoint e1 = b - a, e2 = c - a;
            const Qx3DPoint n = Qx3DPoint::cross(e1, e2);
            const double nl = n.length();
            if (!(nl > 0.0) || !std::isfinite(nl))
                continue;
            // In the plane, tilted by an angle about the parallel limit.
            const Qx3DPoint inPlane = e1 * gen.uniform(-1, 1) + e2 * gen.uniform(-1, 1);
            const double tilt = 5e-7 * gen.uniform(0.0, 2.0) * inPlane.length() / nl;
            const Qx3DPoint d = inPlane + n * tilt;
            const Qx3DPoint p = along(a, b, c, gen.uniform(0, 0.5), gen.uniform(0, 0.5));
            const double t = gen.uniform(-0.5, 1.5);
            const Qx3DPoint o = p - d * t;
            for (int s = -4; s <= 4; ++s)
                check(tally, a, b, c, d, stepUlps(o, gen.pick(3), s));
        }
    expectAllRight(tally, "rays along the plane");
}

// Segments well inside the triangle and well inside their length, at the
// scales in range and also far from the origin: the double test must call these
// itself, as crossings, else the shadow segments fall back to long double.
TEST(RayTriangleQuick, ClearCrossingsAreDecidedInDouble) {
    Generator gen(5);
    for (const Shape& shape : kShapes) {
        // (Beyond 2^+-90 the range leaves every segment to long double.)
        if (shape.sliver || shape.mixed || std::fabs(std::log2(shape.size)) > 90.0)
            continue;
        std::size_t crosses = 0, cases = 0;
        for (int k = 0; k < 2000; ++k) {
            Qx3DPoint a, b, c;
            gen.triangle(shape, a, b, c);
            const Qx3DPoint e1 = b - a, e2 = c - a;
            const Qx3DPoint n = Qx3DPoint::cross(e1, e2);
            // Triangles of a fair shape, segments at a fair angle to them.
            if (!(n.length() > 0.05 * e1.length() * e2.length()))
                continue;
            const Qx3DPoint p = along(a, b, c, gen.uniform(0.2, 0.4), gen.uniform(0.2, 0.4));
            const Qx3DPoint d = n * (shape.size / n.length()) + gen.direction(shape.size * 0.5);
            const Qx3DPoint o = p - d * gen.uniform(0.2, 0.8);
            ++cases;
            const QxSegmentCrossing quick = decideSegmentCrossing(a, b, c, d, o, kLow, kHigh);
            EXPECT_NE(quick, QxSegmentCrossing::misses);
            crosses += quick == QxSegmentCrossing::crosses ? 1 : 0;
        }
        EXPECT_GT(cases, 500u);
        EXPECT_EQ(crosses, cases) << "size " << shape.size << " about " << shape.centre;
    }
}

TEST(RayTriangleQuick, DegenerateAndOutOfRangeInputsAreLeftToTheLongDoubleTest) {
    const Qx3DPoint a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
    const Qx3DPoint o(0.25, 0.25, 1), d(0, 0, -2);
    EXPECT_EQ(decideSegmentCrossing(a, b, c, d, o, kLow, kHigh), QxSegmentCrossing::crosses);
    // A triangle with no area, a segment of no length.
    EXPECT_EQ(decideSegmentCrossing(a, b, b, d, o, kLow, kHigh), QxSegmentCrossing::unsure);
    EXPECT_EQ(decideSegmentCrossing(a, b, c, Qx3DPoint(0, 0, 0), o, kLow, kHigh),
              QxSegmentCrossing::unsure);
    // Not finite, or beyond the range where double cannot under- or overflow.
    const double inf = INFINITY, nan = NAN;
    EXPECT_EQ(decideSegmentCrossing(a, b, c, Qx3DPoint(0, 0, nan), o, kLow, kHigh),
              QxSegmentCrossing::unsure);
    EXPECT_EQ(decideSegmentCrossing(a, b, c, d, Qx3DPoint(inf, 0, 1), kLow, kHigh),
              QxSegmentCrossing::unsure);
    EXPECT_EQ(decideSegmentCrossing(a, b * 1e40, c * 1e40, d, o, kLow, kHigh),
              QxSegmentCrossing::unsure);
    EXPECT_EQ(decideSegmentCrossing(a, b, c, d * 1e-40, o, kLow, kHigh),
              QxSegmentCrossing::unsure);
    EXPECT_EQ(decideSegmentCrossing(a, b, c, d * 1e40, o, kLow, kHigh),
              QxSegmentCrossing::unsure);
    EXPECT_EQ(decideSegmentCrossing(a, b, c, d, Qx3DPoint(0.25, 0.25, 1e40), kLow, kHigh),
              QxSegmentCrossing::unsure);
    EXPECT_EQ(decideSegmentCrossing(a, b, c, d, Qx3DPoint(0.25, 1e-40, 1), kLow, kHigh),
              QxSegmentCrossing::unsure);
    // Clear misses: beside, behind, beyond the segment's end, along the plane.
    EXPECT_EQ(decideSegmentCrossing(a, b, c, d, Qx3DPoint(2, 2, 1), kLow, kHigh),
              QxSegmentCrossing::misses);
    EXPECT_EQ(decideSegmentCrossing(a, b, c, d * -1.0, o, kLow, kHigh),
              QxSegmentCrossing::misses);
    EXPECT_EQ(decideSegmentCrossing(a, b, c, d * 0.25, o, kLow, kHigh),
              QxSegmentCrossing::misses);
    EXPECT_EQ(decideSegmentCrossing(a, b, c, Qx3DPoint(1, 0, 1e-9), o, kLow, kHigh),
              QxSegmentCrossing::misses);
}

} // namespace
