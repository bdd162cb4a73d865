/*
 * Checks curve-segment and curve-curve intersection against crossing counts obtained independently
 * by dense sampling, and against one crossing known in closed form. Most curves are flat in a
 * coordinate plane, so that a crossing becomes a sign change of a single quantity. The expected
 * results separate two kinds of failure: a rejection by bounding boxes leaves the output vectors
 * as they were, while a search that finds nothing empties them. To tell these apart, the outputs
 * are filled with a marker value before a call.
 */
#include "geometry/Qx3DSegment.h"
#include "geometry/QxGeometricQueries.h"
#include "nurbs/QxCurveIntersections.h"
#include "nurbs/QxNurbsCurve.h"
#include "tests/nurbs/clamped_curve_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// Maps (a, b) into one coordinate plane, the third coordinate being `level`.
using Embedding = std::function<Qx3DPoint(double, double, double)>;
const Embedding inXY = [](double a, double b, double level) { return Qx3DPoint(a, b, level); };
const Embedding inXZ = [](double a, double b, double level) { return Qx3DPoint(a, level, b); };
const Embedding inYZ = [](double a, double b, double level) { return Qx3DPoint(level, a, b); };

// A planar wave with several crossings of the axis b = 0.
QxNurbsCurve planarWave(const Embedding& embed, const std::vector<double>& weights = {}) {
    std::vector<Qx3DPoint> points;
    for (int i = 0; i < 8; ++i) {
        // The control points run from a = 0 to a = 7, so with positive weights the curve stays
        // within that range and a segment from -1 to 8 covers all of it.
        points.push_back(embed(i, std::cos(2.1 * i), 0.0));
    }
    return openClampedCurve(points, 3, weights);
}

// Sign changes of the curve's b coordinate where a lies in [a0, a1].
int axisCrossings(const QxNurbsCurve& curve, const std::function<double(const Qx3DPoint&)>& a,
                  const std::function<double(const Qx3DPoint&)>& b, double a0, double a1) {
    // Samples the parameter range 0 to 1 at 20001 places. Zero counts as non-negative, so the
    // values -0.1, 0, 0.1 yield one change and not two.
    int changes = 0;
    double previous = 0.0;
    bool started = false;
    for (int k = 0; k <= 20000; ++k) {
        Qx3DPoint p;
        curve.getPosition3D(k / 20000.0, p);
        if (a(p) < a0 || a(p) > a1) {
            // Forgetting the previous sample on leaving the range keeps a sign change that
            // happened outside from being counted on re-entry.
            started = false;
            continue;
        }
        if (started && (b(p) < 0) != (previous < 0)) {
            ++changes;
        }
        previous = b(p);
        started = true;
    }
    return changes;
}

TEST(CurveSegmentIntersection, FindsTheCrossingsOnTheSegmentInEachPlane) {
    auto x = [](const Qx3DPoint& p) { return p.x; };
    auto y = [](const Qx3DPoint& p) { return p.y; };
    auto z = [](const Qx3DPoint& p) { return p.z; };
    // `from` and `to` bound the sampled range in ascending order, whatever the segment's
    // direction: the rational case runs from 4.5 down to 1.5 but is counted from 1.5 to 4.5.
    struct Case {
        const char* name;
        QxNurbsCurve curve;
        Qx3DSegment segment;
        std::function<double(const Qx3DPoint&)> along;
        std::function<double(const Qx3DPoint&)> across;
        double from;
        double to;
    };
    const Case cases[] = {
        {"XY plane, whole axis", planarWave(inXY), Qx3DSegment({-1, 0, 0}, {8, 0, 0}), x, y, -1, 8},
        {"XY plane, rational, part of the axis", planarWave(inXY, {1, 3, 1, 0.5, 2, 1, 1, 1}),
         Qx3DSegment({4.5, 0, 0}, {1.5, 0, 0}), x, y, 1.5, 4.5},
        {"XZ plane (z, x projection)", planarWave(inXZ), Qx3DSegment({0.5, 0, 0}, {6.5, 0, 0}), x,
         z, 0.5, 6.5},
        {"YZ plane", planarWave(inYZ), Qx3DSegment({0, 2.5, 0}, {0, 7.5, 0}), y, z, 2.5, 7.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int expected = axisCrossings(c.curve, c.along, c.across, c.from, c.to);
        ASSERT_GT(expected, 0);
        std::vector<double> ts{7};
        EXPECT_TRUE(findCurveSegmentIntersections(ts, c.curve, c.segment));
        ASSERT_EQ(static_cast<int>(ts.size()), expected);
        for (std::size_t k = 0; k < ts.size(); ++k) {
            Qx3DPoint p;
            ASSERT_TRUE(c.curve.getPosition3D(ts[k], p));
            EXPECT_TRUE(isPointOnSegmentInclusive(c.segment, p)) << "entry " << k;
            EXPECT_NEAR(c.across(p), 0.0, 1e-9);
            // Strictly ascending parameters also exclude the same crossing being reported twice.
            if (k > 0) {
                EXPECT_GT(ts[k], ts[k - 1]);
            }
        }
    }
}

// The box test tolerates a gap of 5e-10 but not 2e-9, so its limit lies between them. A rejected
// segment leaves 42 in the output. The segment from x = 2 to x = 3 passes the box test, is
// searched, and ends with an empty vector because the crossing at 1.5 is not on it.
TEST(CurveSegmentIntersection, BoxTestAndCrossingsOffTheSegment) {
    // A flat curve in z = 0 that crosses the x axis once, at x = 1.5.
    const QxNurbsCurve curve = openClampedCurve({{0, -1, 0}, {1, -1, 0}, {2, 1, 0}, {3, 1, 0}}, 3);
    struct Case {
        const char* name;
        Qx3DSegment segment;
        bool found;
        bool outputCleared;
    };
    const Case cases[] = {
        {"segment 5e-10 above the curve's box is still searched",
         Qx3DSegment({0, 0, 5e-10}, {3, 0, 5e-10}), true, true},
        {"segment 2e-9 above the box is rejected at once", Qx3DSegment({0, 0, 2e-9}, {3, 0, 2e-9}),
         false, false},
        {"crossing beyond the segment's end is dropped", Qx3DSegment({2, 0, 0}, {3, 0, 0}), false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> ts{42};
        EXPECT_EQ(findCurveSegmentIntersections(ts, curve, c.segment), c.found);
        if (c.found) {
            ASSERT_EQ(ts.size(), 1u);
            Qx3DPoint p;
            ASSERT_TRUE(curve.getPosition3D(ts[0], p));
            // At t = 0.5 the control values of y blend to (-1 - 3 + 3 + 1) / 8 = 0, and the evenly
            // spaced x values give 1.5.
            EXPECT_NEAR(p.x, 1.5, 1e-9);
        } else {
            EXPECT_EQ(ts.empty(), c.outputCleared);
        }
    }

    std::vector<double> ts{42};
    EXPECT_FALSE(
        findCurveSegmentIntersections(ts, QxNurbsCurve(), Qx3DSegment({0, 0, 0}, {3, 0, 0})));
}

TEST(CurveCurveIntersection, PairsSpatialCrossingsOnly) {
    // A parabola-like arch and a rational wave, both in z = 0, crossing twice.
    const QxNurbsCurve arch = openClampedCurve({{0, 0, 0}, {1, 2, 0}, {2, 2, 0}, {3, 0, 0}}, 3);
    const QxNurbsCurve wave =
        openClampedCurve({{-0.5, 1.0, 0}, {0.5, 0.6, 0}, {1.5, 1.8, 0}, {2.5, 0.4, 0}, {3.5, 1.2, 0}}, 3,
                  {1, 1.5, 1, 2, 1});
    std::vector<double> ta{5};
    std::vector<double> tb{6};
    ASSERT_TRUE(findCurveCurveIntersections(ta, tb, arch, wave));
    ASSERT_EQ(ta.size(), tb.size());
    const int expected = [&] {
        // Crossings of the wave through the arch: sign changes of y - arch(x).
        int changes = 0;
        double previous = 0.0;
        bool started = false;
        for (int k = 0; k <= 20000; ++k) {
            Qx3DPoint p;
            wave.getPosition3D(k / 20000.0, p);
            if (p.x < 0 || p.x > 3) {
                continue;
            }
            // The arch is x(s) = 3 s, y(s) = 6 s (1 - s) (a cubic in power form).
            const double s = p.x / 3;
            // Both curves are flat, so g is the height of the wave above the arch at the same x.
            // Its sign changes count the crossings without using the intersection code.
            const double g = p.y - 6 * s * (1 - s);
            if (started && (g < 0) != (previous < 0)) {
                ++changes;
            }
            previous = g;
            started = true;
        }
        return changes;
    }();
    ASSERT_GT(expected, 0);
    EXPECT_EQ(static_cast<int>(ta.size()), expected);
    for (std::size_t k = 0; k < ta.size(); ++k) {
        Qx3DPoint pa, pb;
        ASSERT_TRUE(arch.getPosition3D(ta[k], pa));
        ASSERT_TRUE(wave.getPosition3D(tb[k], pb));
        EXPECT_LT((pa - pb).length(), 1e-7) << "pair " << k;
    }

    // The wave lifted to z = 0.5 and the arch bent up to z = 0.75 in its
    // middle: the boxes overlap and the curves still cross in projection,
    // but at different heights.
    std::vector<Qx4DPoint> lifted = wave.getControlPoints();
    for (Qx4DPoint& p : lifted) {
        // Homogeneous z is the Cartesian height times the weight. For weight 1.5 the stored value
        // is 0.75, which divides back to 0.5.
        p.z = 0.5 * p.w;
    }
    QxNurbsCurve above(wave);
    ASSERT_TRUE(above.setControlPoints(lifted));
    above.updateBoundingBox();
    std::vector<Qx4DPoint> bent = arch.getControlPoints();
    // Only the inner points rise, giving z = 3 s (1 - s) with its peak 0.75 at s = 0.5. An arch
    // left flat at z = 0 would be dismissed by the box test, and the heights would not be
    // compared.
    bent[1].z = bent[2].z = 1.0;
    QxNurbsCurve archBent(arch);
    ASSERT_TRUE(archBent.setControlPoints(bent));
    archBent.updateBoundingBox();
    // Bending changed only z, so the parameters in ta still mark the projected crossings. The arch
    // itself passes z = 0.5 near s = 0.21 and s = 0.79; this check makes sure no crossing falls
    // there.
    for (double t : ta) {
        Qx3DPoint p;
        ASSERT_TRUE(archBent.getPosition3D(t, p));
        ASSERT_GT(std::fabs(p.z - 0.5), 0.01) << "the curves would meet in space";
    }
    ta = {5};
    tb = {6};
    EXPECT_FALSE(findCurveCurveIntersections(ta, tb, archBent, above));
    EXPECT_TRUE(ta.empty());
    EXPECT_TRUE(tb.empty());

    // Boxes apart: false, outputs untouched.
    const QxNurbsCurve far = openClampedCurve({{10, 0, 0}, {11, 1, 0}, {12, 0, 0}, {13, 1, 0}}, 3);
    // Only ta is refilled, and it must keep 5 through both calls: once with boxes apart in x (at
    // most 3 against at least 10), once with a default-constructed curve.
    ta = {5};
    EXPECT_FALSE(findCurveCurveIntersections(ta, tb, arch, far));
    EXPECT_EQ(ta, std::vector<double>{5});
    EXPECT_FALSE(findCurveCurveIntersections(ta, tb, arch, QxNurbsCurve()));
    EXPECT_EQ(ta, std::vector<double>{5});
}

} // namespace
