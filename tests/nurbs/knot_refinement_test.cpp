// Refinement by a list of knot values against inserting the same values one
// at a time: the same knots, the same control points, the same shape, and
// the same values skipped (ends of the range, values past the degree's
// multiplicity, values outside the range).

#include "nurbs/QxKnotInsertion.h"
#include "nurbs/QxKnotRefinement.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

#include "knot_test_shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A clamped open quintic of 12 points whose knots are uneven and hold a
// double knot at 4.
QxNurbsCurve refinementQuintic() {
    // 12 points + degree 5 + 1 = 18 knots: six at each end and 1, 2.5, 3, 4, 4, 5.5 between them.
    // The weights cycle through 1, 1.3, 1.6 and 1.9, so mistakes in the w coordinate show up.
    std::vector<Qx4DPoint> points;
    for (int i = 0; i < 12; ++i)
        points.push_back(knot_test::weighted(i, std::sin(i * 0.9) * 3, 0.2 * i * i,
                                             1.0 + 0.3 * (i % 4)));
    return QxNurbsCurve({0, 0, 0, 0, 0, 0, 1, 2.5, 3, 4, 4, 5.5, 7, 7, 7, 7, 7, 7}, 5, points, false);
}

// The values may come in any order and may repeat; the test hands the list over as it stands.
struct RefinementCurveCase {
    std::string name;
    std::function<QxNurbsCurve()> make;
    std::vector<double> values;
};

void PrintTo(const RefinementCurveCase& c, std::ostream* os) {
    *os << c.name;
}

class KnotRefinementCurve : public ::testing::TestWithParam<RefinementCurveCase> {};

TEST_P(KnotRefinementCurve, MatchesInsertingOneValueAtATime) {
    const RefinementCurveCase& c = GetParam();
    const QxNurbsCurve before = c.make();
    ASSERT_FALSE(before.isEmpty());
    QxNurbsCurve oneByOne(before);
    // The call has to stand on the left of the or: with anyInserted first, short-circuiting would
    // skip each insertion after the first successful one.
    bool anyInserted = false;
    for (const double u : c.values)
        anyInserted = insertKnot(oneByOne, u, 1) || anyInserted;
    QxNurbsCurve refined(before);
    // The result is true when at least one value was taken. For {0, 3, 7} on the open cubic
    // nothing fits, so both sides are false.
    EXPECT_EQ(refineCurveKnots(refined, c.values), anyInserted);

    // The sizes are asserted first because the loops index both arrays by the same i.
    ASSERT_EQ(refined.getKnotVector().size(), oneByOne.getKnotVector().size());
    for (std::size_t i = 0; i < refined.getKnotVector().size(); ++i)
        EXPECT_NEAR(refined.getKnotVector()[i], oneByOne.getKnotVector()[i], 1e-12) << i;
    ASSERT_EQ(refined.getControlPointCount(), oneByOne.getControlPointCount());
    // Compares the stored homogeneous coordinates, w included, which is stricter than comparing
    // projected points: scaling all four by one factor would leave the projection the same.
    for (std::size_t i = 0; i < refined.getControlPoints().size(); ++i) {
        const Qx4DPoint& a = refined.getControlPoints()[i];
        const Qx4DPoint& b = oneByOne.getControlPoints()[i];
        EXPECT_NEAR(a.x, b.x, 1e-9) << i;
        EXPECT_NEAR(a.y, b.y, 1e-9) << i;
        EXPECT_NEAR(a.z, b.z, 1e-9) << i;
        EXPECT_NEAR(a.w, b.w, 1e-9) << i;
    }
    EXPECT_EQ(refined.isClosed(), before.isClosed());
    // Checks against the starting curve as well, since an error shared by both insertion routes
    // would pass the comparison above.
    knot_test::expectSameCurve(before, refined);
}

// In the first quintic list, 4 occurs four times but the curve already holds it twice, so 5 - 2 =
// 3 copies are taken and one is skipped. The other seven values all fit, which takes the curve
// from 12 to 22 points.
INSTANTIATE_TEST_SUITE_P(
    KnotRefinement, KnotRefinementCurve,
    ::testing::Values(
        RefinementCurveCase{"OneValueInsideASpan", knot_test::openCubic, {1.5}},
        RefinementCurveCase{"ManyValuesUnsorted", knot_test::openCubic, {2.75, 0.5, 1.25, 0.1, 2.2}},
        RefinementCurveCase{"ExistingKnotRaisedToTheDegree", knot_test::openCubic, {1, 1, 2}},
        RefinementCurveCase{"CopiesPastTheDegreeSkipped", knot_test::openCubic, {1, 1, 1, 1, 1.5}},
        RefinementCurveCase{"EndsAndOutsideSkipped", knot_test::openCubic, {0, 3, -1, 4, 2.5}},
        RefinementCurveCase{"NothingTaken", knot_test::openCubic, {0, 3, 7}},
        RefinementCurveCase{"NearAnExistingKnot", knot_test::openCubic, {1 + 1e-10, 1 + 1e-10, 1.5}},
        RefinementCurveCase{"QuinticUnevenKnots", refinementQuintic,
                            {0.5, 2.5, 3.5, 4, 4, 4, 4, 6.9, 0.01, 5.5, 5.5}},
        RefinementCurveCase{"InEverySpan", refinementQuintic,
                            {0.5, 1.5, 2.7, 3.5, 4.5, 6, 6.5, 0.25, 2.9}},
        RefinementCurveCase{"ClosedCurveOneAtATime", [] { return knot_test::closedCurve(7, 3); },
                            {4.5, 5.5, 6.25}}),
    [](const ::testing::TestParamInfo<RefinementCurveCase>& info) { return info.param.name; });

struct RefinementSurfaceCase {
    std::string name;
    bool closedU;
    bool closedV;
    int direction;
    std::vector<double> values;
};

void PrintTo(const RefinementSurfaceCase& c, std::ostream* os) {
    *os << c.name;
}

class KnotRefinementSurface : public ::testing::TestWithParam<RefinementSurfaceCase> {};

TEST_P(KnotRefinementSurface, MatchesInsertingOneValueAtATime) {
    const RefinementSurfaceCase& c = GetParam();
    const QxNurbsSurface before = knot_test::testSurface(7, 6, 3, 2, c.closedU, c.closedV);
    ASSERT_FALSE(before.isEmpty());
    QxNurbsSurface oneByOne(before);
    // The return values are ignored for surfaces: what was taken shows in the counts below.
    for (const double u : c.values)
        insertSurfaceKnot(oneByOne, u, 1, c.direction);
    QxNurbsSurface refined(before);
    refineSurfaceKnots(refined, c.values, c.direction);

    // Both directions are checked, since refining one must leave the knots, point count and closed
    // flag of the other alone.
    for (const int d : {1, 2}) {
        ASSERT_EQ(refined.getControlPointCount(d), oneByOne.getControlPointCount(d)) << d;
        ASSERT_EQ(refined.getKnotVector(d).size(), oneByOne.getKnotVector(d).size()) << d;
        for (std::size_t i = 0; i < refined.getKnotVector(d).size(); ++i)
            EXPECT_NEAR(refined.getKnotVector(d)[i], oneByOne.getKnotVector(d)[i], 1e-12) << d;
        EXPECT_EQ(refined.isClosed(d), before.isClosed(d)) << d;
    }
    // The grid is compared in storage order. Equal counts in both directions were asserted above,
    // so the same i is the same grid position in both.
    ASSERT_EQ(refined.getControlPoints().size(), oneByOne.getControlPoints().size());
    for (std::size_t i = 0; i < refined.getControlPoints().size(); ++i) {
        const Qx4DPoint& a = refined.getControlPoints()[i];
        const Qx4DPoint& b = oneByOne.getControlPoints()[i];
        EXPECT_NEAR(a.x, b.x, 1e-9) << i;
        EXPECT_NEAR(a.y, b.y, 1e-9) << i;
        EXPECT_NEAR(a.z, b.z, 1e-9) << i;
        EXPECT_NEAR(a.w, b.w, 1e-9) << i;
    }
    knot_test::expectSameSurface(before, refined);
}

// V has degree 2, so of three copies of 2.5 at least one must be skipped, also when U is closed.
INSTANTIATE_TEST_SUITE_P(
    KnotRefinement, KnotRefinementSurface,
    ::testing::Values(
        RefinementSurfaceCase{"OpenAlongU", false, false, 1, {0.5, 2, 2, 3.25, 1.75}},
        RefinementSurfaceCase{"OpenAlongV", false, false, 2, {0.5, 1.5, 3, 3, 3.9}},
        RefinementSurfaceCase{"OpenAlongVClosedAcross", true, false, 2, {1.25, 2.5, 2.5, 2.5}},
        RefinementSurfaceCase{"ClosedAlongUOneAtATime", true, false, 1, {4.5, 6.5}}),
    [](const ::testing::TestParamInfo<RefinementSurfaceCase>& info) { return info.param.name; });

} // namespace
