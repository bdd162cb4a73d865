/*
 * Tests the intersection of a line with a NURBS surface, from the call on a whole surface down to
 * the clip and split steps on one patch. Hits come back as parallel vectors of u and v, which are
 * mapped to points again and checked for distance to the line and for repeats. On the wavy height
 * fields the expected count comes from a dense sampling that does not use the clipping code. The
 * segment only gives the line's position and direction, so hits beyond its two ends count.
 */
#include "geometry/Qx3DSegment.h"
#include "nurbs/QxBezierClipping.h"
#include "nurbs/QxNurbsSurface.h"
#include "nurbs/QxRationalBezierPatch.h"
#include "tests/nurbs/clamped_curve_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace {

// An open clamped height field over [0, 3] x [0, 2]: x depends on u only and
// y on v only, so a line in the plane y = c meets the surface where the
// line's height crosses the surface's height along that plane.
QxNurbsSurface heightField(int spansU, int spansV, const std::function<double(double, double)>& z,
                           double weightWave = 0.0) {
    const int p = 3;
    const int nu = spansU + p;
    const int nv = spansV + p;
    std::vector<Qx4DPoint> grid;
    for (int j = 0; j < nv; ++j) {
        for (int i = 0; i < nu; ++i) {
            const double x = 3.0 * i / (nu - 1);
            const double y = 2.0 * j / (nv - 1);
            // With a wave of 0.3 the weight stays between 0.7 and 1.3, so it is positive
            // throughout.
            const double w = 1.0 + weightWave * std::sin(1.7 * i + 0.9 * j);
            // Points are stored multiplied by their weight, with the u index running fastest; the
            // constructor below takes the counts in the same order.
            grid.emplace_back(x * w, y * w, z(x, y) * w, w);
        }
    }
    return QxNurbsSurface(clampedUniformKnots(p, spansU), clampedUniformKnots(p, spansV), nu, nv,
                          grid, p, p, false, false);
}

// A tube around the z axis: a closed periodic cubic section of 8 points in
// u, a straight cubic from z = 0 to z = 2 in v.
QxNurbsSurface tube() {
    const int n = 8;
    const int p = 3;
    std::vector<double> knotsU;
    // The closed direction takes n + 2p + 1 = 15 uniform knots for 8 distinct points, and the
    // first point is not repeated at the end.
    for (int i = 0; i < n + 2 * p + 1; ++i) {
        knotsU.push_back(i);
    }
    std::vector<Qx4DPoint> grid;
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < n; ++i) {
            const double a = 2 * std::numbers::pi * i / n;
            // These control points lie on the unit circle, so the smooth surface itself runs
            // slightly inside radius 1.
            grid.emplace_back(std::cos(a), std::sin(a), 2.0 * j / 3, 1.0);
        }
    }
    return QxNurbsSurface(knotsU, clampedUniformKnots(p, 1), n, 4, grid, p, p, true, false);
}

double lineDistance(const Qx3DSegment& line, const Qx3DPoint& p) {
    // With d of length 1 the cross product is the distance to the infinite line. The segment needs
    // a length, or there is no direction to normalize.
    const Qx3DPoint d = line.getDirection().normalized();
    return Qx3DPoint::cross(p - line.getStart(), d).length();
}

// Every hit lies on the line, and no two hits are the same surface point.
void expectHitsOnLine(const QxNurbsSurface& s, const std::vector<double>& us,
                      const std::vector<double>& vs, const Qx3DSegment& line) {
    ASSERT_EQ(us.size(), vs.size());
    std::vector<Qx3DPoint> points;
    for (std::size_t k = 0; k < us.size(); ++k) {
        Qx3DPoint p;
        ASSERT_TRUE(s.getPosition3D(us[k], vs[k], p));
        EXPECT_LT(lineDistance(line, p), 2e-4) << "hit " << k << " at " << us[k] << ", " << vs[k];
        // Points are compared in space, not by parameter, so a seam point reported at both ends of
        // a closed direction counts as a repeat.
        for (const Qx3DPoint& q : points) {
            EXPECT_GT((p - q).length(), 1e-3) << "hit " << k << " repeats an earlier one";
        }
        points.push_back(p);
    }
}

// Sign changes of (line height - surface height) along a line that stays in
// the plane y = y0 of a height field: the number of true crossings.
int crossingsAlongPlane(const QxNurbsSurface& s, double y0, const Qx3DSegment& line) {
    // v with y(v) = y0, by bisection (y grows with v).
    double lo = 0.0, hi = 1.0;
    for (int i = 0; i < 60; ++i) {
        const double mid = (lo + hi) / 2;
        Qx3DPoint p;
        s.getPosition3D(0.5, mid, p);
        (p.y < y0 ? lo : hi) = mid;
    }
    const double v = (lo + hi) / 2;
    const Qx3DPoint a = line.getStart();
    const Qx3DPoint d = line.getDirection();
    int changes = 0;
    double previous = 0.0;
    // Two crossings inside one step of 1/4000 in u would cancel and be missed, so a surface with
    // finer waves needs more samples.
    const int samples = 4000;
    for (int k = 0; k <= samples; ++k) {
        const double u = static_cast<double>(k) / samples;
        Qx3DPoint p;
        s.getPosition3D(u, v, p);
        // Height of the line at the sample's x. It divides by d.x, so this helper cannot take a
        // line of constant x.
        const double lineZ = a.z + d.z * (p.x - a.x) / d.x;
        const double g = lineZ - p.z;
        if (k > 0 && (g < 0) != (previous < 0)) {
            ++changes;
        }
        previous = g;
    }
    return changes;
}

TEST(LineSurfaceIntersection, FindsEveryCrossingOfAHeightField) {
    auto wave = [](double x, double y) { return 0.6 * std::sin(2.2 * x) + 0.2 * y; };
    struct Case {
        const char* name;
        double weightWave;
        double y0;
        Qx3DPoint start;
        Qx3DPoint end;
    };
    // The last segment runs from x = 5 to 4 while the surface ends at 3, so only the line's
    // extension crosses it.
    const Case cases[] = {
        {"shallow line, polynomial", 0.0, 0.7, {-1, 0.7, 0.0}, {4, 0.7, 0.3}},
        {"steep line, polynomial", 0.0, 1.3, {0.2, 1.3, 2.0}, {1.6, 1.3, -1.5}},
        {"shallow line, rational", 0.3, 0.45, {-1, 0.45, 0.1}, {4, 0.45, 0.2}},
        {"line beyond the edge points outward", 0.3, 1.9, {5, 1.9, 0.1}, {4, 1.9, 0.1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QxNurbsSurface s = heightField(5, 4, wave, c.weightWave);
        const Qx3DSegment line(c.start, c.end);
        // The stale 9 must be cleared by the call, or the count and the checks on the hits would
        // be off.
        std::vector<double> us{9}, vs{9};
        const int expected = crossingsAlongPlane(s, c.y0, line);
        ASSERT_GT(expected, 0);
        EXPECT_TRUE(intersectLineWithNurbsSurface(us, vs, s, line));
        EXPECT_EQ(static_cast<int>(us.size()), expected);
        expectHitsOnLine(s, us, vs, line);
    }
}

TEST(LineSurfaceIntersection, LinesAlongZUseTheCoordinatePlanes) {
    const QxNurbsSurface s = heightField(3, 3, [](double x, double y) { return 0.3 * x * y; });
    // Points at patch interiors, on a knot line in u, on knot lines in both
    // directions (four patches meet), and at the surface's corner.
    struct Case {
        const char* name;
        double u;
        double v;
    };
    // Three spans put knot lines at 1/3 and 2/3. A hit there belongs to two or four patches and
    // must still be reported once.
    const Case cases[] = {
        {"patch interior", 0.2, 0.55},
        {"on a u knot line", 1.0 / 3, 0.8},
        {"where four patches meet", 2.0 / 3, 1.0 / 3},
        {"surface corner", 1.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Qx3DPoint target;
        ASSERT_TRUE(s.getPosition3D(c.u, c.v, target));
        for (double direction : {1.0, -1.0}) {
            // The segment stops 2 units short of the target, above it for one sign and below it
            // for the other, so the line is also tried in both senses.
            const Qx3DSegment line(target + Qx3DPoint(0, 0, 5 * direction),
                                   target + Qx3DPoint(0, 0, 2 * direction));
            std::vector<double> us, vs;
            ASSERT_TRUE(intersectLineWithNurbsSurface(us, vs, s, line));
            ASSERT_EQ(us.size(), 1u);
            EXPECT_NEAR(us[0], c.u, 1e-4);
            EXPECT_NEAR(vs[0], c.v, 1e-4);
            expectHitsOnLine(s, us, vs, line);
        }
    }
}

TEST(LineSurfaceIntersection, ClosedDirectionIsCutAtItsSeam) {
    const QxNurbsSurface s = tube();
    ASSERT_TRUE(s.isClosed(1));
    double lo = 0, hi = 0;
    // Direction 1 is u, the closed one. The parameters lo and hi give the same surface point.
    ASSERT_TRUE(s.getParameterRange(lo, hi, 1));
    Qx3DPoint seam;
    ASSERT_TRUE(s.getPosition3D(lo, 0.5, seam));
    struct Case {
        const char* name;
        Qx3DSegment line;
        std::size_t hits;
    };
    // The seam case starts on the axis, so its line leaves through the seam point and, extended
    // backwards, through the opposite wall: 2 hits, with the seam counted once. The line along the
    // axis stays inside the tube and passes out through its open ends.
    const Case cases[] = {
        {"across the axis", Qx3DSegment({-3, 0.2, 0.7}, {3, 0.1, 1.1}), 2},
        {"through the seam point", Qx3DSegment({0, 0, seam.z}, seam), 2},
        {"passing beside the tube", Qx3DSegment({-3, 2, 0.5}, {3, 2, 0.5}), 0},
        {"along the axis", Qx3DSegment({0, 0, -1}, {0, 0, 3}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> us, vs;
        EXPECT_EQ(intersectLineWithNurbsSurface(us, vs, s, c.line), c.hits > 0);
        EXPECT_EQ(us.size(), c.hits);
        expectHitsOnLine(s, us, vs, c.line);
        for (double u : us) {
            EXPECT_GE(u, lo - 1e-9);
            EXPECT_LE(u, hi + 1e-9);
        }
    }
}

TEST(LineSurfaceIntersection, DegenerateInputsGiveNoHits) {
    const QxNurbsSurface s = heightField(2, 2, [](double, double) { return 0.0; });
    const Qx3DSegment zeroLength({1, 1, 1}, {1, 1, 1});
    // This line would hit the flat surface at (1, 1, 0), so the failures it is used for below come
    // from the other arguments.
    const Qx3DSegment vertical({1, 1, 1}, {1, 1, -1});
    std::vector<double> us{1, 2}, vs{3};
    EXPECT_FALSE(intersectLineWithNurbsSurface(us, vs, s, zeroLength));
    EXPECT_TRUE(us.empty());
    EXPECT_TRUE(vs.empty());

    const QxNurbsSurface empty;
    us = {1};
    EXPECT_FALSE(intersectLineWithNurbsSurface(us, vs, empty, vertical));
    EXPECT_TRUE(us.empty());

    // The patch routine itself: no length, a degree of 0, a wrong count.
    const std::vector<Qx4DPoint> bilinear = {
        {0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}};
    us.clear();
    vs.clear();
    EXPECT_FALSE(intersectLineWithBezierPatch(us, vs, bilinear, 1, 1, 1e-6, zeroLength));
    // Four points fit degrees 3 and 0, so it is the degree of 0 that is refused. Degrees 2 and 1
    // would need 3 * 2 = 6 points.
    EXPECT_FALSE(intersectLineWithBezierPatch(us, vs, bilinear, 3, 0, 1e-6, vertical));
    EXPECT_FALSE(intersectLineWithBezierPatch(us, vs, bilinear, 2, 1, 1e-6, vertical));
    EXPECT_TRUE(us.empty());
    EXPECT_TRUE(intersectLineWithBezierPatch(us, vs, bilinear, 1, 1, 1e-6,
                                             Qx3DSegment({0.25, 0.75, 1}, {0.25, 0.75, 0})));
    ASSERT_EQ(us.size(), 1u);
    EXPECT_NEAR(us[0], 0.25, 1e-6);
    EXPECT_NEAR(vs[0], 0.75, 1e-6);
}

// Both crossings of the u clip at the patch's far edge (a = b = 1): the cut
// must not divide by 1 - a, and the corner hit is still reported.
TEST(LineSurfaceIntersection, ClipThatEndsAtThePatchEdgeStaysFinite) {
    // x: -1 everywhere but 0 at (1, 0); y: 0 at (1, 0), negative elsewhere.
    const std::vector<Qx2DVector> grid = {{-1, -1}, {0, 0}, {-1, -1}, {-1, -1}};
    // The state carries the degrees and the tolerance into the clip and must be filled first. A
    // hit is where both grid coordinates are 0, here only at u = 1, v = 0.
    QxBezierClipState state;
    state.degreeU = 1;
    state.degreeV = 1;
    state.tolerance = 1e-6;
    std::vector<double> us, vs;
    clipBezierPatchU(us, vs, grid, state);
    ASSERT_EQ(us.size(), 1u);
    EXPECT_EQ(us[0], 1.0);
    EXPECT_EQ(vs[0], 0.0);
}

TEST(LineSurfaceIntersection, SplitHalvesReproduceThePatch) {
    const int pU = 3;
    const int pV = 2;
    std::vector<Qx2DVector> grid;
    for (int j = 0; j <= pV; ++j) {
        for (int i = 0; i <= pU; ++i) {
            grid.emplace_back(std::sin(i + 2.0 * j), std::cos(0.5 * i - j));
        }
    }
    // The polynomial patch at (u, v), through the Bernstein basis.
    auto evaluate = [&](const std::vector<Qx2DVector>& g, double u, double v) {
        // The basis vectors hold degree + 1 values; unused takes the derivatives and has room for
        // the larger degree, 3 + 1.
        std::vector<double> bu(pU + 1), bv(pV + 1), unused(4);
        bernsteinBasisWithDerivatives(bu, unused, u, pU);
        bernsteinBasisWithDerivatives(bv, unused, v, pV);
        Qx2DVector sum;
        for (int j = 0; j <= pV; ++j) {
            for (int i = 0; i <= pU; ++i) {
                sum += g[i + (pU + 1) * j] * (bu[i] * bv[j]);
            }
        }
        return sum;
    };
    // Both halves run from 0 to 1 in their own parameter. At 0.4 the left one matches 0.4 * 0.3 =
    // 0.12 of the whole patch and the right one 0.3 + 0.4 * 0.7 = 0.58.
    const double t = 0.3;
    for (bool alongU : {true, false}) {
        std::vector<Qx2DVector> left(grid.size()), right(grid.size());
        if (alongU) {
            splitBezierPatchU(left, right, grid, pU, pV, t);
        } else {
            splitBezierPatchV(left, right, grid, pU, pV, t);
        }
        // The end values matter because the left half at 1 and the right half at 0 are the same
        // cut edge.
        for (double s : {0.0, 0.4, 1.0}) {
            for (double r : {0.0, 0.7, 1.0}) {
                const Qx2DVector onLeft = evaluate(left, s, r);
                const Qx2DVector onRight = evaluate(right, s, r);
                const Qx2DVector wantLeft =
                    alongU ? evaluate(grid, s * t, r) : evaluate(grid, s, r * t);
                const Qx2DVector wantRight = alongU ? evaluate(grid, t + s * (1 - t), r)
                                                    : evaluate(grid, s, t + r * (1 - t));
                EXPECT_NEAR(onLeft.x, wantLeft.x, 1e-12);
                EXPECT_NEAR(onLeft.y, wantLeft.y, 1e-12);
                EXPECT_NEAR(onRight.x, wantRight.x, 1e-12);
                EXPECT_NEAR(onRight.y, wantRight.y, 1e-12);
            }
        }
    }
}

} // namespace
