#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxClosestPoint.h"
#include "nurbs/QxCurveConversions.h"
#include "nurbs/QxCurveFitting.h"
#include "nurbs/QxCurveInterpolation.h"
#include "nurbs/QxNurbsCurve.h"
#include "tests/nurbs/curve_fitting_recorded.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Distance from p to the curve: the global closest-point search, checked
// against dense samples (whichever is smaller).
double distanceToCurve(const QxNurbsCurve& curve, const Qx3DPoint& p) {
    double best = std::numeric_limits<double>::infinity();
    double t = 0.0;
    Qx3DPoint at;
    if (closestPointOnCurve(t, p, curve) && curve.getPosition3D(t, at)) {
        best = (at - p).length();
    }
    double a = 0.0, b = 0.0;
    curve.getParameterRange(a, b);
    for (int i = 0; i <= 4000; ++i) {
        if (curve.getPosition3D(a + (b - a) * i / 4000.0, at)) {
            best = std::min(best, (at - p).length());
        }
    }
    return best;
}

QxNurbsCurve spatialForm(const QxBSplineCurve& planar) {
    QxNurbsCurve curve;
    planarCurveToNurbsCurve(planar, curve);
    return curve;
}

struct SpatialCase {
    std::string name;
    std::vector<Qx3DPoint> points;
    bool closed;
    double tolerance;
};

void PrintTo(const SpatialCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<SpatialCase> spatialCases() {
    std::vector<SpatialCase> cases;
    std::mt19937 rng(17);
    std::normal_distribution<double> noise(0.0, 1.0);
    {
        std::vector<Qx3DPoint> p;
        for (int i = 0; i < 120; ++i) {
            const double t = 0.1 * i;
            p.emplace_back(std::cos(t) + 0.004 * noise(rng), std::sin(t) + 0.004 * noise(rng),
                           0.2 * t);
        }
        cases.push_back({"NoisyHelixTight", p, false, 1e-3});
        cases.push_back({"NoisyHelixLoose", p, false, 2e-2});
    }
    {
        std::vector<Qx3DPoint> p;
        for (int i = 0; i < 90; ++i) {
            const double t = 2.0 * M_PI * i / 90.0;
            p.emplace_back(3.0 * std::cos(t) + 0.01 * noise(rng), std::sin(t),
                           0.3 * std::sin(3 * t) + 0.01 * noise(rng));
        }
        cases.push_back({"NoisyClosedEllipse", p, true, 5e-3});
    }
    // Coarse tolerances on closed ellipses: the removal bound overlooks point
    // 0 (its start parameter lies at the other end of the range), so the
    // reduced curve can miss it; the result must then fall back to the last
    // curve that was measured within the tolerance.
    for (const auto& [eccentricity, count, tolerance] :
         {std::tuple{3.0, 16, 0.5}, std::tuple{2.0, 14, 0.2}, std::tuple{4.0, 14, 1.0}}) {
        std::vector<Qx3DPoint> p;
        for (int i = 0; i < count; ++i) {
            const double t = 2.0 * M_PI * i / count;
            p.emplace_back(eccentricity * std::cos(t), std::sin(t), 0.0);
        }
        cases.push_back({"CoarseClosedEllipse" + std::to_string(count) + "Ratio" +
                             std::to_string(int(eccentricity)),
                         p, true, tolerance});
    }
    {
        std::vector<Qx3DPoint> p;
        for (int i = 0; i < 60; ++i) {
            p.emplace_back(i, (i % 2) * 0.5 + 0.05 * noise(rng), 0.0);
        }
        cases.push_back({"Zigzag", p, false, 1e-2});
    }
    return cases;
}

class SpatialFitTest : public ::testing::TestWithParam<SpatialCase> {};

TEST_P(SpatialFitTest, EveryPointStaysWithinTheTolerance) {
    const SpatialCase& c = GetParam();
    QxNurbsCurve curve;
    ASSERT_TRUE(fitCurveToPoints(curve, c.points, c.closed, c.tolerance));
    EXPECT_EQ(curve.getDegree(), 3);
    EXPECT_EQ(curve.isClosed(), c.closed);
    for (std::size_t i = 0; i < c.points.size(); ++i) {
        EXPECT_LE(distanceToCurve(curve, c.points[i]), c.tolerance * (1.0 + 1e-6)) << "point " << i;
    }
    QxNurbsCurve interpolating;
    ASSERT_TRUE(interpolatePointsWithCurve(c.points, interpolating, c.closed));
    EXPECT_LE(curve.getControlPointCount(), interpolating.getControlPointCount());
}

INSTANTIATE_TEST_SUITE_P(PointSets, SpatialFitTest, ::testing::ValuesIn(spatialCases()),
                         [](const auto& info) { return info.param.name; });

TEST(QxCurveFitting, SmoothPointsAreReducedWithinTheTolerance) {
    // An animation curve sampled at 0, 0.01, ... 1, as the exporters fit them.
    std::vector<Qx2DVector> samples;
    for (int i = 0; i <= 100; ++i) {
        const double x = i / 100.0;
        samples.emplace_back(x, std::sin(2 * M_PI * x) * std::exp(-x));
    }
    QxBSplineCurve curve;
    ASSERT_TRUE(fitBSplineToPoints(curve, samples, 1e-3));
    EXPECT_EQ(curve.getDegree(), 3);
    EXPECT_LT(curve.getControlPointCount(), 30u);
    const QxNurbsCurve spatial = spatialForm(curve);
    for (const Qx2DVector& s : samples) {
        EXPECT_LE(distanceToCurve(spatial, {s.x, s.y, 0.0}), 1e-3 * (1.0 + 1e-6));
    }
}

TEST(QxCurveFitting, PointsOnALineReduceToOneCubicSegment) {
    std::vector<Qx3DPoint> spatial;
    std::vector<Qx2DVector> planar;
    // Evenly spaced: the interpolating cubic is then linear in its parameter,
    // and every knot can go without moving it.
    for (int i = 0; i < 25; ++i) {
        const double s = 0.3 * i;
        spatial.emplace_back(1.0 + 2.0 * s, -s, 0.5 * s);
        planar.emplace_back(1.0 + 2.0 * s, -s);
    }
    QxNurbsCurve curve;
    ASSERT_TRUE(fitCurveToPoints(curve, spatial, false, 1e-4));
    EXPECT_EQ(curve.getControlPointCount(), 4u);
    EXPECT_EQ(curve.getKnotCount(), 8u);
    for (const Qx3DPoint& p : spatial) {
        EXPECT_LE(distanceToCurve(curve, p), 1e-4);
    }
    QxBSplineCurve planarCurve;
    ASSERT_TRUE(fitBSplineToPoints(planarCurve, planar, 1e-4));
    EXPECT_EQ(planarCurve.getControlPointCount(), 4u);
}

TEST(QxCurveFitting, ANegativeToleranceKeepsTheInterpolatingCurve) {
    std::vector<Qx3DPoint> points;
    for (int i = 0; i < 12; ++i) {
        points.emplace_back(i, std::sin(0.5 * i), 0.1 * i * i);
    }
    QxNurbsCurve fitted, interpolating;
    ASSERT_TRUE(fitCurveToPoints(fitted, points, false, -1.0));
    ASSERT_TRUE(interpolatePointsWithCurve(points, interpolating, false));
    EXPECT_EQ(fitted.getKnotVector(), interpolating.getKnotVector());
    ASSERT_EQ(fitted.getControlPointCount(), interpolating.getControlPointCount());
    for (std::size_t i = 0; i < fitted.getControlPointCount(); ++i) {
        EXPECT_EQ(fitted.getControlPoints()[i].x, interpolating.getControlPoints()[i].x);
        EXPECT_EQ(fitted.getControlPoints()[i].y, interpolating.getControlPoints()[i].y);
    }
    // Three points: one Bezier segment, nothing to remove.
    ASSERT_TRUE(fitCurveToPoints(fitted, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, false, 10.0));
    EXPECT_EQ(fitted.getKnotVector(), (std::vector<double>{0, 0, 0, 0, 2, 2, 2, 2}));
}

TEST(QxCurveFitting, AClosedFitStopsAtSevenUnwrappedPoints) {
    std::vector<Qx3DPoint> circle;
    for (int i = 0; i < 40; ++i) {
        const double t = 2.0 * M_PI * i / 40.0;
        circle.emplace_back(std::cos(t), std::sin(t), 0.0);
    }
    QxNurbsCurve curve;
    ASSERT_TRUE(fitCurveToPoints(curve, circle, true, 10.0));
    EXPECT_TRUE(curve.isClosed());
    EXPECT_EQ(static_cast<int>(curve.getKnotCount()) - curve.getDegree() - 1, 7);

    // Four closed points start at 7: nothing may be removed.
    const std::vector<Qx3DPoint> square{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    QxNurbsCurve interpolating;
    ASSERT_TRUE(interpolatePointsWithCurve(square, interpolating, true));
    ASSERT_TRUE(fitCurveToPoints(curve, square, true, 10.0));
    EXPECT_EQ(curve.getKnotVector(), interpolating.getKnotVector());
}

TEST(QxCurveFitting, TwoPointsGiveASegmentAndDegenerateInputIsRefused) {
    QxBSplineCurve planar;
    ASSERT_TRUE(fitBSplineToPoints(planar, {{1, 2}, {4, 6}}, 0.1));
    EXPECT_EQ(planar.getDegree(), 1);
    EXPECT_EQ(planar.getKnotVector(), (std::vector<double>{0, 0, 1, 1}));
    ASSERT_EQ(planar.getControlPointCount(), 2u);
    EXPECT_EQ(planar.getControlPoints()[1].x, 4.0);
    EXPECT_EQ(planar.getControlPoints()[1].y, 6.0);
    EXPECT_EQ(planar.getControlPoints()[1].z, 1.0);

    QxNurbsCurve spatial;
    ASSERT_TRUE(fitCurveToPoints(spatial, {{1, 2, 3}, {4, 5, 6}}, false, 0.1));
    EXPECT_EQ(spatial.getDegree(), 1);
    EXPECT_EQ(spatial.getKnotVector(), (std::vector<double>{0, 0, 1, 1}));
    EXPECT_EQ(spatial.getControlPoints()[1].z, 6.0);
    EXPECT_EQ(spatial.getControlPoints()[1].w, 1.0);

    struct Case {
        const char* name;
        std::vector<Qx3DPoint> points;
        bool closed;
    };
    const std::vector<Case> refused{
        {"no points", {}, false},
        {"one point", {{1, 1, 1}}, false},
        {"two points closed", {{0, 0, 0}, {1, 0, 0}}, true},
        {"coincident points", {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, false},
    };
    for (const Case& c : refused) {
        QxNurbsCurve untouched({0, 0, 1, 1}, 1, {{9, 9, 9, 1}, {8, 8, 8, 1}}, false);
        EXPECT_FALSE(fitCurveToPoints(untouched, c.points, c.closed, 0.1)) << c.name;
        EXPECT_EQ(untouched.getControlPoints()[0].x, 9.0) << c.name;
    }
    EXPECT_FALSE(fitBSplineToPoints(planar, {{1, 1}}, 0.1));
    EXPECT_EQ(planar.getDegree(), 1);
}

// Knots equal in count and value, control points equal in every stored
// coordinate, both up to rounding.
template <std::size_t D, typename ControlPoint>
void curveFittingExpectSameCurve(const std::vector<double>& knots, const std::vector<ControlPoint>& points,
                     const std::vector<double>& expectedKnots,
                     const std::vector<std::array<double, D>>& expectedPoints,
                     std::array<double, D> (*coordinates)(const ControlPoint&)) {
    ASSERT_EQ(knots.size(), expectedKnots.size());
    for (std::size_t i = 0; i < knots.size(); ++i) {
        EXPECT_NEAR(knots[i], expectedKnots[i], 1e-9 * (1.0 + std::fabs(expectedKnots[i])))
            << "knot " << i;
    }
    ASSERT_EQ(points.size(), expectedPoints.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const std::array<double, D> c = coordinates(points[i]);
        for (std::size_t k = 0; k < D; ++k) {
            EXPECT_NEAR(c[k], expectedPoints[i][k], 1e-9 * (1.0 + std::fabs(expectedPoints[i][k])))
                << "control point " << i << " coordinate " << k;
        }
    }
}

std::array<double, 4> spatialCoordinates(const Qx4DPoint& p) {
    return {p.x, p.y, p.z, p.w};
}

std::array<double, 3> planarCoordinates(const Qx3DVector& p) {
    return {p.x, p.y, p.z};
}

// The knot reduction keeps only the bookkeeping it needs between removals;
// its decisions (which knots go, in which order, when a pass ends) must stay
// those of the full re-evaluation, so it ends with the curves that one gave.
TEST(QxCurveFitting, ReductionEndsWithTheRecordedCurves) {
    std::vector<Qx3DPoint> sampled;
    for (int i = 0; i < 400; ++i) {
        const double t = 10.0 * i / 399.0;
        sampled.emplace_back(t, std::sin(t) * std::exp(-0.1 * t), 0.5 * std::cos(0.7 * t));
    }
    std::vector<Qx3DPoint> helix;
    for (int i = 0; i < 150; ++i) {
        const double t = 0.08 * i;
        helix.emplace_back(std::cos(t) + 0.001 * std::sin(37.0 * i), std::sin(t),
                           0.2 * t + 0.001 * std::cos(23.0 * i));
    }
    std::vector<Qx3DPoint> loop;
    for (int i = 0; i < 100; ++i) {
        const double t = 2.0 * M_PI * i / 100;
        loop.emplace_back(std::cos(t) * (1.0 + 0.2 * std::sin(7.0 * t)), std::sin(t),
                          0.3 * std::cos(3.0 * t));
    }
    struct SpatialRecord {
        const char* name;
        const std::vector<Qx3DPoint>& points;
        bool closed;
        double tolerance;
        const std::vector<double>& knots;
        const std::vector<std::array<double, 4>>& controlPoints;
    };
    const SpatialRecord records[] = {
        {"densely sampled open curve", sampled, false, 1e-3, recorded_fits::sampledCurveKnots,
         recorded_fits::sampledCurvePoints},
        {"helix with a fine wobble", helix, false, 1e-2, recorded_fits::wobblyHelixKnots,
         recorded_fits::wobblyHelixPoints},
        {"closed wavy loop", loop, true, 1e-2, recorded_fits::wavyLoopKnots,
         recorded_fits::wavyLoopPoints},
    };
    for (const SpatialRecord& r : records) {
        SCOPED_TRACE(r.name);
        QxNurbsCurve curve;
        ASSERT_TRUE(fitCurveToPoints(curve, r.points, r.closed, r.tolerance));
        EXPECT_EQ(curve.isClosed(), r.closed);
        curveFittingExpectSameCurve(curve.getKnotVector(), curve.getControlPoints(), r.knots, r.controlPoints,
                        spatialCoordinates);
    }

    SCOPED_TRACE("planar damped sine");
    std::vector<Qx2DVector> sine;
    for (int i = 0; i <= 100; ++i) {
        const double t = 0.01 * i;
        sine.push_back({t, std::sin(9.0 * t) * std::exp(-2.0 * t)});
    }
    QxBSplineCurve planar;
    ASSERT_TRUE(fitBSplineToPoints(planar, sine, 1e-3));
    curveFittingExpectSameCurve(planar.getKnotVector(), planar.getControlPoints(),
                    recorded_fits::dampedSineKnots, recorded_fits::dampedSinePoints,
                    planarCoordinates);
}

} // namespace
