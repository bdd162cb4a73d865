/*
 * Tests three operations on NURBS curves: sampling by bending angle, reversing the direction and
 * counting knots at a parameter. Sampling runs through one helper that checks the rules common to
 * every result, so the tests themselves only look at sample counts, corners and turning angles.
 * The reverse tests compare knot spacings instead of knots, because a reversed curve starts its
 * knots at 0 whatever the original start was, and they compare positions at mirrored parameters.
 */
#include "nurbs/QxCurveSampling.h"
#include "nurbs/QxNurbsCurve.h"

#include "tessellation_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Turns a position and its weight into the stored homogeneous point: weighted(0.2, 0.4, 0.6, 2) is
// (0.4, 0.8, 1.2, 2). Without the multiplication a weight would also move the point.
Qx4DPoint weighted(double x, double y, double z, double w) {
    return {x * w, y * w, z * w, w};
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. A failed
// evaluation is recorded and the default point returned, so the caller's comparison still runs.
Qx3DPoint at(const QxNurbsCurve& c, double t) {
    Qx3DPoint p;
    EXPECT_TRUE(c.getPosition3D(t, p)) << t;
    return p;
}

// Differences of neighbouring knots, one fewer than the knots and none for an empty vector. They
// do not change when all knots are shifted by the same amount.
std::vector<double> spacings(const std::vector<double>& knots) {
    std::vector<double> d;
    for (std::size_t i = 1; i < knots.size(); ++i) {
        d.push_back(knots[i] - knots[i - 1]);
    }
    return d;
}

// Parallel lists: parameters[i] is where the curve gives points[i].
struct Sampled {
    std::vector<Qx3DPoint> points;
    std::vector<double> parameters;
};

// Samples the curve and checks what must hold for any curve and angle: equally long lists,
// strictly rising parameters and points that lie on the curve at their parameters. For an empty
// result both loops are skipped.
Sampled sample(const QxNurbsCurve& c, double angle) {
    Sampled s;
    s.points.emplace_back(9, 9, 9); // outputs are emptied first
    s.parameters.push_back(-1.0);
    sampleNurbsCurveByAngle(c, s.points, s.parameters, angle);
    EXPECT_EQ(s.points.size(), s.parameters.size());
    for (std::size_t i = 1; i < s.parameters.size(); ++i) {
        // Strictly less, so a parameter emitted twice where two refined pieces meet would fail.
        EXPECT_LT(s.parameters[i - 1], s.parameters[i]);
    }
    for (std::size_t i = 0; i < s.points.size(); ++i) {
        EXPECT_LT((s.points[i] - at(c, s.parameters[i])).length(), 1e-12);
    }
    return s;
}

TEST(CurveSamplingTest, SampleCountFollowsTheBending) {
    struct Case {
        const char* name;
        QxNurbsCurve curve;
        double angle;
        std::vector<double> expectedParameters; // empty: not checked exactly
    };
    const Case cases[] = {
        // Collinear but unevenly spaced control points: the end points only.
        {"straight cubic",
         QxNurbsCurve({0, 0, 0, 0, 2, 2, 2, 2}, 3,
                      {weighted(0, 0, 0, 1), weighted(0.2, 0.4, 0.6, 2), weighted(2, 4, 6, 0.5),
                       weighted(3, 6, 9, 1)},
                      false),
         0.05,
         {0.0, 2.0}},
        // One step at first; only the corner at t = 1 is added.
        {"bent polyline",
         QxNurbsCurve({0, 0, 1, 2, 2}, 1,
                      {weighted(0, 0, 0, 1), weighted(1, 0, 0, 1), weighted(2, 1, 0, 1)}, false),
         0.05,
         {0.0, 1.0, 2.0}},
        // A corner flatter than the angle is not refined.
        {"slightly bent polyline",
         QxNurbsCurve({0, 0, 1, 2, 2}, 1,
                      {weighted(0, 0, 0, 1), weighted(1, 0, 0, 1), weighted(2, 0.01, 0, 1)}, false),
         0.05,
         {0.0, 2.0}},
        // The limit is the angle less 1e-5: a chord turning 0.05 - 5e-6 away
        // from the first leg is refined, one turning 0.05 - 1.5e-5 is not.
        {"corner just past the lowered limit",
         QxNurbsCurve({0, 0, 1, 2, 2}, 1,
                      {weighted(0, 0, 0, 1), weighted(1, 0, 0, 1),
                       weighted(2, 2 * std::tan(0.05 - 5e-6), 0, 1)},
                      false),
         0.05,
         {0.0, 1.0, 2.0}},
        {"corner just within the lowered limit",
         QxNurbsCurve({0, 0, 1, 2, 2}, 1,
                      {weighted(0, 0, 0, 1), weighted(1, 0, 0, 1),
                       weighted(2, 2 * std::tan(0.05 - 1.5e-5), 0, 1)},
                      false),
         0.05,
         {0.0, 2.0}},
    };
    // In the polyline cases the first leg runs along x, so the chord to the last point turns from
    // it by atan(y / 2). For y = 1 that is about 0.46, far above 0.05, and the corner is added;
    // for y = 0.01 it is 0.005 and only the ends remain.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Sampled s = sample(c.curve, c.angle);
        // Has to be an ASSERT: the loop below indexes the expected list with the sample count.
        ASSERT_EQ(s.parameters.size(), c.expectedParameters.size());
        for (std::size_t i = 0; i < s.parameters.size(); ++i) {
            EXPECT_DOUBLE_EQ(s.parameters[i], c.expectedParameters[i]);
        }
    }
}

TEST(CurveSamplingTest, ACircleIsSampledFinerForASmallerAngle) {
    const QxNurbsCurve circle = tess_test::spaceCircle(0, 0, 1);
    std::size_t previous = 0;
    // The angles fall, so each round must give strictly more samples than the one before.
    for (const double angle : {0.5, 0.2, 0.05}) {
        SCOPED_TRACE(angle);
        const Sampled s = sample(circle, angle);
        // A piece stops when its half chords deviate from its chord by less
        // than the angle, i.e. when its arc is below four times the angle; so
        // consecutive chords of a circle turn by at most that much.
        for (std::size_t i = 2; i < s.points.size(); ++i) {
            const Qx3DPoint a = s.points[i - 1] - s.points[i - 2];
            const Qx3DPoint b = s.points[i] - s.points[i - 1];
            // Rounding can lift the cosine of two nearly parallel chords just above 1, where acos
            // would return NaN; clamping prevents that.
            const double turn =
                std::acos(std::clamp(Qx3DPoint::dot(a, b) / (a.length() * b.length()), -1.0, 1.0));
            // For the angle 0.05 neighbouring chords may turn by up to 0.2; the 1e-6 absorbs
            // rounding.
            EXPECT_LE(turn, 4.0 * angle + 1e-6);
        }
        EXPECT_GT(s.points.size(), previous);
        previous = s.points.size();
    }
}

TEST(CurveSamplingTest, ASharpCornerIsRefinedUntilTheNeighbouringPiecesAreShort) {
    // A triple knot at 0.7 gives a corner at control point 3.
    const QxNurbsCurve corner({0, 0, 0, 0, 0.7, 0.7, 0.7, 2, 2, 2, 2}, 3,
                              {weighted(0, 0, 0, 1), weighted(1, 0, 0, 1), weighted(2, 0, 0, 1),
                               weighted(3, 0, 0, 1), weighted(3, 1, 0, 1), weighted(3, 2, 0, 1),
                               weighted(3, 3, 0, 1)},
                              false);
    // The curve arrives at (3, 0, 0) along x and leaves along y. Shortening a piece that spans
    // this corner does not make the turn smaller, so the angle alone would not end the refinement.
    // The two limits below require samples close to the corner and still a modest total.
    const Sampled s = sample(corner, 0.1);
    double nearest = 1.0;
    for (const Qx3DPoint& p : s.points) {
        nearest = std::min(nearest, (p - Qx3DPoint(3, 0, 0)).length());
    }
    EXPECT_LT(nearest, 2e-4);
    EXPECT_LT(s.points.size(), 100u);
}

TEST(CurveSamplingTest, AClosedPolygonIsNotTakenForAPoint) {
    // Closed degree 1: one initial step would join the start to itself.
    const QxNurbsCurve triangle({0, 1, 2, 3, 4, 5}, 1,
                                {weighted(0, 0, 0, 1), weighted(1, 0, 0, 1), weighted(0, 1, 0, 1)},
                                true);
    // Three points of a closed curve of degree 1 need 3 + 2 * 1 + 1 = 6 knots. Were the curve
    // rejected, the sampling checks would say nothing about polygons.
    ASSERT_FALSE(triangle.isEmpty());
    const Sampled s = sample(triangle, 0.1);
    // Three corners and the return to the start need at least four samples.
    ASSERT_GT(s.points.size(), 3u);
    const std::vector<Qx3DPoint> corners{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    for (const Qx3DPoint& corner : corners) {
        double nearest = 1.0;
        for (const Qx3DPoint& p : s.points) {
            // Samples need not hit a corner exactly; the closest one has to be within 2e-4 of it.
            nearest = std::min(nearest, (p - corner).length());
        }
        EXPECT_LT(nearest, 2e-4);
    }
}

TEST(CurveSamplingTest, AnEmptyCurveGivesNoSamples) {
    // sample() puts an entry in both lists beforehand, so empty lists show that they are cleared
    // even when there is nothing to sample.
    const Sampled s = sample(QxNurbsCurve(), 0.1);
    EXPECT_TRUE(s.points.empty());
    EXPECT_TRUE(s.parameters.empty());
}

TEST(CurveReverseTest, AnOpenCurveIsTracedBackwardsAndRestoredByASecondReverse) {
    // The range is [1, 4] and the spacings inside it are 0.5, 1.5, 0.25 and 0.75, all different,
    // so a reversed curve with its spacings in the wrong order cannot pass.
    const std::vector<double> knots{1, 1, 1, 1, 1.5, 3, 3.25, 4, 4, 4, 4};
    const QxNurbsCurve original(
        knots, 3,
        {weighted(0, 0, 0, 1), weighted(1, 2, 0.5, 2), weighted(2, -1, 1, 0.5),
         weighted(3, 1, -1, 1), weighted(4, 3, 0, 1.5), weighted(5, 0, 2, 1), weighted(6, 1, 1, 1)},
        false);
    QxNurbsCurve reversed = original;
    reversed.reverse();
    // Reversing moves the knots to start at 0: here they become 0 (four times), 0.75, 1, 2.5 and 3
    // (four times).
    EXPECT_EQ(reversed.getKnotVector().front(), 0.0);
    std::vector<double> backwards = spacings(knots);
    std::reverse(backwards.begin(), backwards.end());
    const std::vector<double> got = spacings(reversed.getKnotVector());
    ASSERT_EQ(got.size(), backwards.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i], backwards[i], 1e-15);
    }
    for (int i = 0; i <= 20; ++i) {
        const double s = 3.0 * i / 20; // reversed range [0, 3]
        // s = 0 is the original's end at 4 and s = 3 its start at 1, hence 4 - s.
        EXPECT_LT((at(reversed, s) - at(original, 4.0 - s)).length(), 1e-12) << s;
    }

    // The second reverse restores spacings and control points but not the original start at 1, so
    // the knots themselves are not compared.
    reversed.reverse();
    EXPECT_EQ(reversed.getKnotVector().front(), 0.0);
    const std::vector<double> twice = spacings(reversed.getKnotVector());
    const std::vector<double> before = spacings(knots);
    for (std::size_t i = 0; i < twice.size(); ++i) {
        EXPECT_NEAR(twice[i], before[i], 1e-15);
    }
    ASSERT_EQ(reversed.getControlPointCount(), original.getControlPointCount());
    for (std::size_t i = 0; i < original.getControlPointCount(); ++i) {
        EXPECT_TRUE(reversed.getControlPoints()[i] == original.getControlPoints()[i]) << i;
    }
}

TEST(CurveReverseTest, AClosedCurveKeepsItsShapeWithTheDirectionReversed) {
    // Six points, degree 3, uneven periodic spacings (knot count n + 2p + 1).
    std::vector<Qx4DPoint> points;
    for (int i = 0; i < 6; ++i) {
        const double a = 2.0 * M_PI * i / 6;
        // Weights alternate between 1 and 1.2 and z rises with i, so no two points are alike and a
        // wrong order of points or weights changes the curve.
        points.push_back(weighted(std::cos(a), std::sin(a), 0.1 * i, 1.0 + 0.2 * (i % 2)));
    }
    // The spacings 1, 2, 1, 1.5, 0.5, 1 repeat after six knots, as a closed curve of six points
    // needs. The curve runs over [4, 11], a period of 7.
    const std::vector<double> knots{0, 1, 3, 4, 5.5, 6, 7, 8, 10, 11, 12.5, 13, 14};
    const QxNurbsCurve original(knots, 3, points, true);
    ASSERT_FALSE(original.isEmpty());
    QxNurbsCurve reversed = original;
    reversed.reverse();
    ASSERT_TRUE(reversed.isClosed());
    ASSERT_EQ(reversed.getKnotCount(), knots.size());
    EXPECT_EQ(reversed.getKnotVector().front(), 0.0);
    double lo = 0, hi = 0, rlo = 0, rhi = 0;
    ASSERT_TRUE(original.getParameterRange(lo, hi));
    ASSERT_TRUE(reversed.getParameterRange(rlo, rhi));
    // Only the length is compared; the reversed range may begin elsewhere.
    ASSERT_NEAR(rhi - rlo, hi - lo, 1e-12);
    // Walking the reversed curve forwards walks the original backwards,
    // starting at one of its knots: C'(s) = C(k + rlo - s) modulo the period.
    auto wrap = [&](double t) {
        // Brings t into [lo, hi] by whole periods, for example -3 to 4. Both ends are accepted as
        // they are, since they are the same point of a closed curve.
        while (t < lo) {
            t += hi - lo;
        }
        while (t > hi) {
            t -= hi - lo;
        }
        return t;
    };
    // The test does not fix at which knot the reversed curve starts. It tries each knot as k and
    // needs at least one for which all 41 samples agree.
    int matches = 0;
    for (const double k : knots) {
        double worst = 0.0;
        for (int i = 0; i <= 40; ++i) {
            const double s = rlo + (rhi - rlo) * i / 40;
            worst = std::max(worst, (at(reversed, s) - at(original, wrap(k + rlo - s))).length());
        }
        matches += worst < 1e-12 ? 1 : 0;
    }
    EXPECT_GT(matches, 0);

    reversed.reverse();
    const std::vector<double> twice = spacings(reversed.getKnotVector());
    const std::vector<double> before = spacings(knots);
    for (std::size_t i = 0; i < twice.size(); ++i) {
        EXPECT_NEAR(twice[i], before[i], 1e-15) << i;
    }
}

TEST(CurveKnotMultiplicityTest, CountsKnotsAtAParameter) {
    const QxNurbsCurve curve({0, 0, 0, 0, 0.5, 0.5, 1, 1, 1, 1}, 3,
                             {weighted(0, 0, 0, 1), weighted(1, 1, 0, 1), weighted(2, 0, 0, 1),
                              weighted(3, 1, 0, 1), weighted(4, 0, 0, 1), weighted(5, 1, 0, 1)},
                             false);
    // A parameter 1e-5 away from a knot still counts it, and one between knots gives 0. At the
    // ends the expected counts are 3 and 1 although four equal knots are stored at each, so a
    // caller must not take them for the stored number of end knots.
    const struct {
        double t;
        int count;
    } cases[] = {{0.5, 2}, {0.5 + 1e-5, 2}, {0.25, 0}, {0.0, 3}, {1.0, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(curve.getKnotMultiplicity(c.t), c.count) << c.t;
    }
    EXPECT_EQ(QxNurbsCurve().getKnotMultiplicity(0.0), 0);
}

} // namespace
