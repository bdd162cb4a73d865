// Parameter-space trim curves fitted from model-space curves: seams, poles,
// loose ends, and inputs left untouched.
#include "figures/curves/QxNurbsSurfaceTrimCurves.h"
#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"
#include "tests/nurbs/tessellation_shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

using Curves = std::vector<std::unique_ptr<QxBSplineCurve>>;

// Degree-1 curve through the points.
QxNurbsCurve polylineCurve(const std::vector<Qx3DPoint>& points) {
    // Needs at least two points. The knot count is n plus 2, as degree 1 with n control points
    // requires: three points give 0, 0, 1, 2, 2, so point i sits at parameter i.
    const int n = static_cast<int>(points.size());
    std::vector<double> knots{0.0, 0.0};
    for (int i = 1; i < n - 1; ++i)
        knots.push_back(i);
    knots.push_back(n - 1);
    knots.push_back(n - 1);
    std::vector<Qx4DPoint> cps;
    // Weight 1 everywhere keeps the curve non-rational, so it runs in straight pieces from point
    // to point.
    for (const Qx3DPoint& p : points)
        cps.emplace_back(p.x, p.y, p.z, 1.0);
    return QxNurbsCurve(knots, 1, cps, false);
}

// The surface image of a parameter path (u(s), v(s)), s in [0, 1].
QxNurbsCurve imageCurve(const QxNurbsSurface& surface,
                        const std::function<Qx2DVector(double)>& path, int samples = 40) {
    std::vector<Qx3DPoint> points;
    // The bound is inclusive, so both path ends are hit exactly and 40 samples give 41 points.
    for (int k = 0; k <= samples; ++k) {
        const Qx2DVector uv = path(static_cast<double>(k) / samples);
        double u = uv.x;
        double v = uv.y;
        // Lets a path run past the end of a closed direction: on the tube, u = 12.5 comes back as
        // 4.5. The resulting curve holds model points alone and carries no trace of which period
        // the path was in.
        surface.wrapParameters(u, v);
        Qx3DPoint p;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and so does not
        // compile in a function that returns one.
        EXPECT_TRUE(surface.getPosition3D(u, v, p));
        points.push_back(p);
    }
    return polylineCurve(points);
}

// A tube closed around u (range [3, 11]), open along v (range [0, 1]).
QxNurbsSurface tube() {
    std::vector<Qx4DPoint> grid;
    const int nu = 8, nv = 4;
    for (int j = 0; j < nv; ++j) {
        for (int i = 0; i < nu; ++i) {
            // The angle stops one step short of a full turn. The first control point is not
            // repeated here; the closed u direction joins the ring.
            const double angle = 2.0 * M_PI * i / nu;
            const double r = 2.0 + 0.3 * j;
            grid.emplace_back(r * std::cos(angle), r * std::sin(angle), 1.5 * j, 1.0);
        }
    }
    std::vector<double> ku;
    // Fifteen uniform knots, 0 to 14: eight control points, three more for the degree 3 wrap, plus
    // four. The usable range runs from knot 3 to knot 11, a period of 8.
    for (int i = 0; i < nu + 7; ++i)
        ku.push_back(i);
    return QxNurbsSurface(ku, tess_test::clampedKnots(nv, 3), nu, nv, grid, 3, 3, true, false);
}

// Runs the projection and checks that neither the surface nor the curves
// changed in any bit.
void project(Curves& out, const QxNurbsSurface& surface, const std::vector<QxNurbsCurve>& curves,
             int divisor = 24) {
    const QxNurbsSurface surfaceBefore(surface);
    const std::vector<QxNurbsCurve> curvesBefore(curves);
    std::vector<const QxNurbsCurve*> pointers;
    // The pointers refer to the caller's own curves, not to the copies, so a write made through
    // them would show up in the comparisons below. They stay valid because the vector is not
    // resized meanwhile.
    for (const QxNurbsCurve& c : curves)
        pointers.push_back(&c);
    projectTrimCurvesToParameterSpace(out, surface, pointers, divisor);
    EXPECT_EQ(surface.getControlPoints(), surfaceBefore.getControlPoints());
    EXPECT_EQ(surface.getKnotVector(1), surfaceBefore.getKnotVector(1));
    EXPECT_EQ(surface.getKnotVector(2), surfaceBefore.getKnotVector(2));
    double a[6], b[6];
    surface.getBoundingBox(a[0], a[1], a[2], a[3], a[4], a[5]);
    surfaceBefore.getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(a[k], b[k]);
    for (std::size_t k = 0; k < curves.size(); ++k) {
        EXPECT_EQ(curves[k].getControlPoints(), curvesBefore[k].getControlPoints());
        EXPECT_EQ(curves[k].getKnotVector(), curvesBefore[k].getKnotVector());
    }
}

std::vector<Qx2DVector> sampleCurve(const QxBSplineCurve& curve, unsigned count = 200) {
    std::vector<Qx2DVector> points;
    EXPECT_TRUE(curve.sample(points, count));
    return points;
}

// This and endOf rely on a sample count of 1 still yielding both curve ends, first and last.
Qx2DVector startOf(const QxBSplineCurve& c) {
    return sampleCurve(c, 1).front();
}

Qx2DVector endOf(const QxBSplineCurve& c) {
    return sampleCurve(c, 1).back();
}

TEST(TrimProjection, CurveAcrossTheSeamStaysContinuous) {
    const QxNurbsSurface s = tube();
    // u from 9.5 across the seam at 11 (= 3) on to 4.5 + 8.
    for (const double direction : {1.0, -1.0}) {
        // Forward, u runs from 9.5 to 12.5 and crosses 11; backward, it runs from 4.5 to 1.5 and
        // crosses 3.
        const double from = direction > 0 ? 9.5 : 4.5;
        const QxNurbsCurve curve = imageCurve(
            s, [&](double t) { return Qx2DVector(from + direction * 3.0 * t, 0.3 + 0.4 * t); });
        Curves out;
        project(out, s, {curve});
        ASSERT_EQ(out.size(), 1u);
        ASSERT_TRUE(out[0]);
        const std::vector<Qx2DVector> points = sampleCurve(*out[0]);
        bool outside = false;
        for (std::size_t k = 0; k < points.size(); ++k) {
            if (k > 0) {
                // A jump across the seam would show as a step of nearly 8, while an even walk of 3
                // over 200 samples moves about 0.015 at a time.
                EXPECT_LT(std::fabs(points[k].x - points[k - 1].x), 0.5) << k;
            }
            // The curve has to leave the range [3, 11] to stay continuous, reaching about 12.5 or
            // 1.5. The 0.2 margin keeps fitting error at the seam from counting as leaving.
            outside |= points[k].x < 3.0 - 0.2 || points[k].x > 11.0 + 0.2;
            // All on one side: within one period of the start.
            EXPECT_LT(std::fabs(points[k].x - points.front().x), 3.0 + 0.05) << k;
        }
        EXPECT_TRUE(outside) << direction;
        EXPECT_NEAR(points.front().y, 0.3, 1e-3);
        EXPECT_NEAR(points.back().y, 0.7, 1e-3);
    }
}

TEST(TrimProjection, EndOnTheSeamTakesItsPartnersParameters) {
    const QxNurbsSurface s = tube();
    // A curve along the seam (every point flagged) from v = 0.2 to 0.8, and a
    // curve arriving at its start from the u-max side.
    const QxNurbsCurve seam =
        imageCurve(s, [](double t) { return Qx2DVector(3.0, 0.2 + 0.6 * t); });
    // Ends at u = 11, v = 0.2, the same model point as the seam curve's start at u = 3, so
    // position alone cannot tell the two parameters apart.
    const QxNurbsCurve arriving =
        imageCurve(s, [](double t) { return Qx2DVector(9.0 + 2.0 * t, 0.2); });
    Curves out;
    project(out, s, {arriving, seam});
    ASSERT_EQ(out.size(), 2u);
    ASSERT_TRUE(out[0] && out[1]);
    const Qx2DVector end = endOf(*out[0]);
    const Qx2DVector start = startOf(*out[1]);
    // The arriving curve decides the side: its end stays at 11 instead of flipping to 3, and the
    // seam curve's start has to follow it.
    EXPECT_NEAR(end.x, 11.0, 1e-3);
    EXPECT_NEAR(start.x, end.x, 1e-3);
    EXPECT_NEAR(start.y, end.y, 1e-3);
    // The rest of the seam curve follows to the same side.
    for (const Qx2DVector& p : sampleCurve(*out[1]))
        EXPECT_NEAR(p.x, 11.0, 2e-3);
    // Moving to the other side changes u alone; v still runs up to 0.8.
    EXPECT_NEAR(endOf(*out[1]).y, 0.8, 1e-3);
}

TEST(TrimProjection, NearbyLooseEndsMeetAtTheirMidpoint) {
    const QxNurbsSurface s = tess_test::flatSurface(); // S(u, v) = (u, v, 0)
    const auto line = [](double x0, double y0, double x1, double y1) {
        return polylineCurve({{x0, y0, 0}, {x1, y1, 0}});
    };
    // Ends 0.0003 and 0.0002 apart (du = dv = 0.0005); ends 0.002 apart.
    const std::vector<QxNurbsCurve> curves = {line(0.1, 0.1, 0.5, 0.5),
                                              line(0.5003, 0.4998, 0.9, 0.2),
                                              line(0.1, 0.8, 0.3, 0.8), line(0.302, 0.8, 0.6, 0.9)};
    Curves out;
    project(out, s, curves);
    ASSERT_EQ(out.size(), 4u);
    for (const auto& c : out)
        ASSERT_TRUE(c);
    const Qx2DVector a = endOf(*out[0]);
    const Qx2DVector b = startOf(*out[1]);
    // Halfway between the two ends: (0.5 + 0.5003) / 2 = 0.50015 and (0.5 + 0.4998) / 2 = 0.4999.
    // Both curves must land there, so neither end simply snaps to the other.
    EXPECT_NEAR(a.x, 0.50015, 1e-6);
    EXPECT_NEAR(a.y, 0.4999, 1e-6);
    EXPECT_NEAR(b.x, 0.50015, 1e-6);
    EXPECT_NEAR(b.y, 0.4999, 1e-6);
    // The far ends stay where they were.
    EXPECT_NEAR(startOf(*out[0]).x, 0.1, 1e-6);
    // The 0.002 gap is too wide to join. Had these ends met, both would sit at 0.301, far outside
    // the 1e-6 tolerance.
    EXPECT_NEAR(endOf(*out[2]).x, 0.3, 1e-6);
    EXPECT_NEAR(startOf(*out[3]).x, 0.302, 1e-6);
}

TEST(TrimProjection, PointsOnAPoleTakeTheirNeighboursParameter) {
    // The row v = v max collapses to one point (an apex).
    QxNurbsSurface s = tess_test::flatSurface();
    // With the whole last row on one point, every u at v = 1 maps to the apex, so the model point
    // there does not determine u.
    for (int i = 0; i < 4; ++i)
        s.setControlPoint(i, 3, Qx4DPoint(0.5, 1.0, 0.0, 1.0));
    s.updateBoundingBox();
    const QxNurbsCurve toApex =
        imageCurve(s, [](double t) { return Qx2DVector(0.3, 0.4 + 0.6 * t); });
    Curves out;
    project(out, s, {toApex});
    ASSERT_TRUE(out.at(0));
    const Qx2DVector end = endOf(*out[0]);
    EXPECT_NEAR(end.y, 1.0, 1e-3);
    // The u of the path leading up to the apex, 0.3, has to carry over to the end point.
    EXPECT_NEAR(end.x, 0.3, 0.01);
}

TEST(TrimProjection, NothingIsComputedWhenTheFirstEntryIsSetOrNoCurvesGiven) {
    const QxNurbsSurface s = tess_test::flatSurface();
    const QxNurbsCurve curve = polylineCurve({{0.1, 0.1, 0}, {0.6, 0.3, 0}});
    Curves out;
    out.push_back(std::make_unique<QxBSplineCurve>(tess_test::polyline({{0, 0}, {1, 1}})));
    const QxBSplineCurve* first = out[0].get();
    // Two curves go in while the list holds one entry, so a computed result would show as a
    // changed size, a replaced pointer or a last point at 0.6 instead of 1.0.
    project(out, s, {curve, curve});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].get(), first);
    EXPECT_EQ(out[0]->getControlPoints().back().x, 1.0);

    Curves empty;
    project(empty, s, {});
    EXPECT_TRUE(empty.empty());

    // A null model-space curve leaves its entry null; the others are fitted.
    Curves partial;
    // Called directly because project takes curves by value in a vector and so cannot pass a null
    // one.
    projectTrimCurvesToParameterSpace(partial, s, {nullptr, &curve}, 24);
    ASSERT_EQ(partial.size(), 2u);
    EXPECT_FALSE(partial[0]);
    ASSERT_TRUE(partial[1]);
    // The end at 0.6 shows that results keep the index of their input: the null entry does not
    // shift the second curve forward.
    EXPECT_NEAR(endOf(*partial[1]).x, 0.6, 1e-6);
}

} // namespace
