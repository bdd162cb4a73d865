// The renderer's trim region: parameter curves cut into Bezier segments in
// normalised parameters, and the closing segment of an open chain.
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/curves/QxTrimRegion.h"
#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxNurbsSurface.h"
#include "tests/nurbs/tessellation_shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// A flat bicubic over u in [0, 2], v in [0, 4], so normalisation shows.
QxNurbsSurface stretchedSurface() {
    std::vector<Qx4DPoint> grid;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            grid.emplace_back(i, j, 0.0, 1.0);
    const std::vector<double> ku{0, 0, 0, 0, 2, 2, 2, 2};
    const std::vector<double> kv{0, 0, 0, 0, 4, 4, 4, 4};
    return QxNurbsSurface(ku, kv, 4, 4, grid, 3, 3, false, false);
}

QxBSplineCurve cubic(const std::vector<Qx3DVector>& points, std::vector<double> knots) {
    return QxBSplineCurve(std::move(knots), points, 3, false);
}

std::unique_ptr<QxTrimRegion> regionOf(const std::vector<QxBSplineCurve>& curves) {
    std::vector<const QxBSplineCurve*> pointers;
    for (const QxBSplineCurve& c : curves)
        pointers.push_back(&c);
    return buildTrimRegion(stretchedSurface(), pointers);
}

void trimRegionExpectPoint(const Qx3DPoint& p, double x, double y, double w, const std::string& what) {
    EXPECT_NEAR(p.x, x, 1e-12) << what;
    EXPECT_NEAR(p.y, y, 1e-12) << what;
    EXPECT_NEAR(p.z, w, 1e-12) << what;
}

void expectParallelLists(const QxTrimRegion& r) {
    const std::size_t n = r.segments.size();
    EXPECT_EQ(r.segmentMaxU.size(), n);
    EXPECT_EQ(r.segmentMaxV.size(), n);
    EXPECT_EQ(r.segmentMinU.size(), n);
    EXPECT_EQ(r.segmentMinV.size(), n);
}

TEST(TrimRegion, OpenCubicGivesOneBezierSegmentAndAClosingSegment) {
    // Control point 2 is rational (weight 2): stored as (w s, w t, w).
    const QxBSplineCurve curve = cubic({{0.2, 0.4, 1}, {1.0, 0.4, 1}, {2.0, 6.0, 2}, {1.8, 3.6, 1}},
                                       {0, 0, 0, 0, 1, 1, 1, 1});
    const auto r = regionOf({curve});
    expectParallelLists(*r);
    ASSERT_EQ(r->segments.size(), 2u);
    const auto& seg = r->segments[0];
    ASSERT_EQ(seg.size(), 4u);
    trimRegionExpectPoint(seg[0], 0.1, 0.1, 1, "p0");
    trimRegionExpectPoint(seg[1], 0.5, 0.1, 1, "p1");
    trimRegionExpectPoint(seg[2], 2 * 0.5, 2 * 0.75, 2, "p2 weighted");
    trimRegionExpectPoint(seg[3], 0.9, 0.9, 1, "p3");
    EXPECT_FLOAT_EQ(r->segmentMaxU[0], 0.9f);
    EXPECT_FLOAT_EQ(r->segmentMaxV[0], 0.9f);
    EXPECT_FLOAT_EQ(r->segmentMinU[0], 0.1f);
    EXPECT_FLOAT_EQ(r->segmentMinV[0], 0.1f);

    // Closing: from the curve's start (0.1, 0.1) to its end (0.9, 0.9), thirds
    // between, weight 1.
    const auto& closing = r->segments[1];
    ASSERT_EQ(closing.size(), 4u);
    trimRegionExpectPoint(closing[0], 0.1, 0.1, 1, "c0");
    trimRegionExpectPoint(closing[1], 0.1 + 0.8 / 3, 0.1 + 0.8 / 3, 1, "c1");
    trimRegionExpectPoint(closing[2], 0.1 + 1.6 / 3, 0.1 + 1.6 / 3, 1, "c2");
    trimRegionExpectPoint(closing[3], 0.9, 0.9, 1, "c3");
    EXPECT_FLOAT_EQ(r->segmentMaxU[1], 0.9f);
    EXPECT_FLOAT_EQ(r->segmentMinV[1], 0.1f);
    // The overall box is the curve segment's.
    EXPECT_FLOAT_EQ(r->maxU, 0.9f);
    EXPECT_FLOAT_EQ(r->maxV, 0.9f);
    EXPECT_FLOAT_EQ(r->minU, 0.1f);
    EXPECT_FLOAT_EQ(r->minV, 0.1f);
}

TEST(TrimRegion, ClosingSegmentOnlyForExactlyTwoLooseEnds) {
    const auto line = [](double x0, double y0, double x1, double y1) {
        return tess_test::polyline({{x0, y0}, {x1, y1}});
    };
    // Ends around (1, 2): a centre end within 5e-5 of three others that are
    // more than 5e-5 apart from each other finds four points.
    const double e = 4e-5;
    struct Case {
        const char* name;
        std::vector<QxBSplineCurve> curves;
        bool closing;
    };
    const std::vector<Case> cases = {
        {"two curves meeting at both ends (within 5e-5)",
         {line(0.2, 0.4, 1.8, 0.4), line(1.8 + e, 0.4 - e, 0.2 - e, 0.4 + e)},
         false},
        {"chain of two open curves", {line(0.2, 0.4, 1.0, 2.0), line(1.0, 2.0, 1.8, 0.4)}, true},
        {"four loose ends", {line(0.2, 0.4, 1.0, 2.0), line(1.2, 2.0, 1.8, 0.4)}, false},
        {"three loose ends",
         {line(1.0, 2.0, 0.2, 0.4), line(1.0 + e, 2.0 + e, 1.0 - e, 2.0 + e),
          line(1.0, 2.0 - e, 1.8, 0.4)},
         false},
    };
    for (const Case& c : cases) {
        const auto r = regionOf(c.curves);
        expectParallelLists(*r);
        // Degree-1 curves of two points: one segment each.
        EXPECT_EQ(r->segments.size(), c.curves.size() + (c.closing ? 1 : 0)) << c.name;
    }
    // The chain's closing segment runs from the first loose end to the second.
    const auto r = regionOf(cases[1].curves);
    ASSERT_EQ(r->segments.size(), 3u);
    trimRegionExpectPoint(r->segments[2].front(), 0.1, 0.1, 1, "first loose end");
    trimRegionExpectPoint(r->segments[2].back(), 0.9, 0.1, 1, "second loose end");
}

TEST(TrimRegion, InteriorKnotsAreRaisedToTheDegreeOnly) {
    // Cubic with 0.5 of multiplicity 2: one more copy gives 7 control points
    // and two Bezier pieces (a second copy would give three).
    const QxBSplineCurve doubled = cubic(
        {{0.2, 0.4, 1}, {0.6, 1.2, 1}, {1.0, 0.8, 1}, {1.2, 2.0, 1}, {1.4, 3.0, 1}, {1.8, 3.6, 1}},
        {0, 0, 0, 0, 0.5, 0.5, 1, 1, 1, 1});
    // Degree 1 with N control points: N - 1 segments of two points.
    const QxBSplineCurve polygon =
        tess_test::polyline({{0.2, 0.4}, {1.0, 0.4}, {1.0, 2.0}, {0.4, 3.0}, {0.2, 0.4}});
    struct Case {
        const char* name;
        QxBSplineCurve curve;
        std::size_t segments;
        std::size_t points;
    };
    const Case cases[] = {{"multiplicity 2", doubled, 2, 4}, {"degree 1", polygon, 4, 2}};
    for (const Case& c : cases) {
        const auto r = regionOf({c.curve});
        ASSERT_GE(r->segments.size(), c.segments) << c.name;
        // A closed polygon has no loose ends, the cubic two.
        EXPECT_EQ(r->segments.size(), c.segments + (c.curve.getDegree() == 3 ? 1 : 0)) << c.name;
        for (std::size_t k = 0; k < c.segments; ++k) {
            EXPECT_EQ(r->segments[k].size(), c.points) << c.name;
            if (k > 0) {
                EXPECT_EQ(r->segments[k].front(), r->segments[k - 1].back()) << c.name;
            }
        }
    }
    // The shared point of the two pieces is the curve point at the knot.
    const auto r = regionOf({doubled});
    Qx2DVector mid;
    ASSERT_TRUE(doubled.getPosition2D(0.5, mid));
    trimRegionExpectPoint(r->segments[1].front(), mid.x / 2, mid.y / 4, 1, "piece joint");
}

TEST(TrimRegion, NoCurvesGiveTheStartBox) {
    const auto r = regionOf({});
    EXPECT_TRUE(r->segments.empty());
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(r->maxU, -inf);
    EXPECT_EQ(r->maxV, -inf);
    EXPECT_EQ(r->minU, inf);
    EXPECT_EQ(r->minV, inf);
}

TEST(TrimRegion, FigureKeepsItsRegionUntilTheCacheIsReleased) {
    QxNurbsSurfaceFigure figure;
    figure.setShape(new QxNurbsSurface(stretchedSurface()));
    QxTrimRegion* untrimmed = figure.getTrimRegion();
    ASSERT_NE(untrimmed, nullptr);
    EXPECT_TRUE(untrimmed->segments.empty());
    figure.releaseCache();
    EXPECT_EQ(figure.trimRegion, nullptr);

    figure.addTrimCurve(nullptr, new QxBSplineCurve(tess_test::rectangle(0.4, 0.8, 1.6, 3.2)));
    QxTrimRegion* region = figure.getTrimRegion();
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(figure.getTrimRegion(), region);
    EXPECT_EQ(region->segments.size(), 4u);
    EXPECT_FLOAT_EQ(region->minU, 0.2f);
    EXPECT_FLOAT_EQ(region->maxV, 0.8f);
    figure.releaseCache();
    EXPECT_EQ(figure.trimRegion, nullptr);
}

} // namespace
