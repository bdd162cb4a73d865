// The NURBS add dialogs' pieces: the circle row against its closed form, the
// rectangle row, the knot vectors of the solids and of the plane, the
// profiles' pole rows and the plane's grid.

#include "nurbs/QxNurbsPrimitiveNets.h"
#include "geometry/QxTransforms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Raising a quarter arc from degree 2 to 3 puts the first inner point at (P0 + 2 P1) / 3 in
// weighted coordinates. For the arc from (0, -1) to (1, 0), with the corner (1, -1) weighted
// sqrt(2)/2, x is (sqrt(2)/3) / ((1 + sqrt(2))/3) = 2 - sqrt(2), about 0.586.
const double nurbsNetsQ = 2.0 - std::sqrt(2.0);
// The weight of that same raised point: (1 + 2 * sqrt(2)/2) / 3, about 0.805.
const double nurbsNetsKappa = (1.0 + std::sqrt(2.0)) / 3.0;

Qx3DTMatrix nurbsNetsIdentity() {
    Qx3DTMatrix m;
    makeTranslationMatrix(m, 0, 0, 0);
    return m;
}

TEST(NurbsPrimitiveNetsTest, CircleRowIsTheRaisedNinePointCircle) {
    const double q = nurbsNetsQ;
    const double k = nurbsNetsKappa;
    // Each group of three is one quarter arc without its start point: two inner points of weight
    // k, then the arc's end of weight 1. The row therefore starts just after (0, -1) and comes
    // back to it at entry 11.
    const double x[12] = {q, 1, 1, 1, q, 0, -q, -1, -1, -1, -q, 0};
    const double y[12] = {-1, -q, 0, q, 1, 1, 1, q, 0, -q, -1, -1};
    const double w[12] = {k, k, 1, k, k, 1, k, k, 1, k, k, 1};
    const std::vector<QxNurbsRowEntry> row = nurbsCircleRow();
    // Fatal on a wrong size, because the loop indexes twelve entries without a check.
    ASSERT_EQ(row.size(), 12u);
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_NEAR(row[i].x, x[i], 1e-12) << i;
        EXPECT_NEAR(row[i].y, y[i], 1e-12) << i;
        EXPECT_NEAR(row[i].w, w[i], 1e-12) << i;
    }
    EXPECT_NEAR(k, 0.8047378541, 1e-10);
}

TEST(NurbsPrimitiveNetsTest, RaisingKeepsOrDropsTheFirstPoint) {
    // With unit weights the raised inner points are (P0 + 2 P1)/3 = (2, 2) and (2 P1 + P2)/3 = (4,
    // 2); the end points stay.
    const std::vector<Qx4DPoint> quadratic{{0, 0, 0, 1}, {3, 3, 0, 1}, {6, 0, 0, 1}};
    const std::vector<Qx4DPoint> open = raiseQuadraticArcs(quadratic, true);
    ASSERT_EQ(open.size(), 4u);
    EXPECT_DOUBLE_EQ(open[1].x, 2.0);
    EXPECT_DOUBLE_EQ(open[1].y, 2.0);
    EXPECT_DOUBLE_EQ(open[2].x, 4.0);
    EXPECT_DOUBLE_EQ(open[3].x, 6.0);
    // Dropping the first point lets arcs be chained into a closed row without repeating the joint,
    // which is how four arcs make 12 entries.
    EXPECT_EQ(raiseQuadraticArcs(quadratic, false).size(), 3u);
    // A single point holds no complete arc, so the result is empty rather than a copy of the
    // point.
    EXPECT_TRUE(raiseQuadraticArcs({{0, 0, 0, 1}}, true).empty());
}

TEST(NurbsPrimitiveNetsTest, RectangleRowHasItsCornersAtEveryThirdEntry) {
    const std::vector<QxNurbsRowEntry> row = nurbsRectangleRow(3, 2);
    ASSERT_EQ(row.size(), 12u);
    // Columns are the entry index, x and y. The arguments 3 and 2 are half sizes, so the corners
    // lie at plus or minus 3 and plus or minus 2.
    const double corners[4][3] = {{2, 3, -2}, {5, 3, 2}, {8, -3, 2}, {11, -3, -2}};
    for (const auto& c : corners) {
        EXPECT_DOUBLE_EQ(row[static_cast<std::size_t>(c[0])].x, c[1]);
        EXPECT_DOUBLE_EQ(row[static_cast<std::size_t>(c[0])].y, c[2]);
    }
    // Entries 0 and 1 divide the edge that ends at corner 2. That edge starts at the last corner,
    // (-3, -2), so a third of its length of 6 gives x = -1.
    EXPECT_DOUBLE_EQ(row[0].x, -1.0);
    EXPECT_DOUBLE_EQ(row[0].y, -2.0);
    for (const QxNurbsRowEntry& e : row)
        EXPECT_EQ(e.w, 1.0);
}

TEST(NurbsPrimitiveNetsTest, KnotVectorsOfTheSolids) {
    // The 19 values fit 12 row entries, three of them repeated to close the cubic, plus degree 3
    // plus 1. The knots run on past 1 by the same steps of 0.25.
    EXPECT_EQ(nurbsClosedCubicKnots(),
              (std::vector<double>{0, 0, 0, 0.25, 0.25, 0.25, 0.5, 0.5, 0.5, 0.75, 0.75, 0.75, 1, 1, 1, 1.25, 1.25,
                                   1.25, 1.5}));
    // 11 = 7 + 3 + 1 knots, matching the profiles of seven entries; the next vector has 14 = 10 +
    // 3 + 1 for those of ten. That one ends at 0.75, since each of its three segments takes 0.25.
    EXPECT_EQ(nurbsTwoSegmentKnots(), (std::vector<double>{0, 0, 0, 0, 0.5, 0.5, 0.5, 1, 1, 1, 1}));
    EXPECT_EQ(nurbsThreeSegmentKnots(),
              (std::vector<double>{0, 0, 0, 0, 0.25, 0.25, 0.25, 0.5, 0.5, 0.5, 0.75, 0.75, 0.75, 0.75}));
}

TEST(NurbsPrimitiveNetsTest, PlaneKnotsFollowTheDivisionCount) {
    // The degree is the division count capped at 3. Beyond that, n - 3 inner knots divide 0 to 1
    // evenly: n = 5 gives two, at 1/3 and 2/3.
    const struct {
        unsigned n;
        int degree;
        std::vector<double> knots;
    } cases[] = {
        {1, 1, {0, 0, 1, 1}},
        {2, 2, {0, 0, 0, 1, 1, 1}},
        {3, 3, {0, 0, 0, 0, 1, 1, 1, 1}},
        {4, 3, {0, 0, 0, 0, 0.5, 1, 1, 1, 1}},
        {5, 3, {0, 0, 0, 0, 1.0 / 3, 2.0 / 3, 1, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nurbsPlaneDegree(c.n), c.degree) << c.n;
        const std::vector<double> knots = nurbsPlaneKnots(c.n);
        ASSERT_EQ(knots.size(), c.knots.size()) << c.n;
        for (std::size_t i = 0; i < knots.size(); ++i)
            EXPECT_NEAR(knots[i], c.knots[i], 1e-15) << c.n << " " << i;
    }
    // n + p + 2 values in general.
    EXPECT_EQ(nurbsPlaneKnots(20).size(), 25u);
}

TEST(NurbsPrimitiveNetsTest, ProfilesStartAndEndOnTheirPoles) {
    const struct {
        std::vector<QxNurbsProfileEntry> profile;
        std::size_t count;
        // Sphere, cylinder and box are centred on z = 0, while cone and pyramid stand on it: a
        // cylinder of height 10 runs from -5 to 5, a pyramid of 7 from 0 to 7.
        double bottom, top;
        bool unitPoles;
    } cases[] = {
        {nurbsSphereProfile(10), 7, -10, 10, false},
        {nurbsConeProfile(10, 20), 7, 0, 20, true},
        {nurbsCylinderProfile(10, 10), 10, -5, 5, true},
        {nurbsBoxProfile(8), 10, -4, 4, true},
        {nurbsPyramidProfile(7), 7, 0, 7, true},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(c.profile.size(), c.count);
        // Compared exactly, because a radius of zero is what makes a whole row of the net collapse
        // into one pole point.
        EXPECT_EQ(c.profile.front().rho, 0.0);
        EXPECT_EQ(c.profile.back().rho, 0.0);
        EXPECT_NEAR(c.profile.front().z, c.bottom, 1e-12);
        EXPECT_NEAR(c.profile.back().z, c.top, 1e-12);
        EXPECT_EQ(c.profile.front().unitWeight, c.unitPoles);
        EXPECT_EQ(c.profile.back().unitWeight, c.unitPoles);
    }
    // The sphere's semicircle: (q r, -r) and (r, -q r) with weight kappa.
    const std::vector<QxNurbsProfileEntry> sphere = nurbsSphereProfile(10);
    EXPECT_NEAR(sphere[1].rho, nurbsNetsQ * 10, 1e-12);
    EXPECT_NEAR(sphere[2].z, -nurbsNetsQ * 10, 1e-12);
    EXPECT_NEAR(sphere[2].w, nurbsNetsKappa, 1e-12);
    EXPECT_NEAR(sphere[3].rho, 10, 1e-12);
    // The torus profile: outer equator at entry 2, top at 5, inner at 8.
    const std::vector<QxNurbsProfileEntry> torus = nurbsTorusProfile(5, 20);
    // The arguments are the inner and outer radius, so the tube has radius (20 - 5)/2 = 7.5 around
    // a centre circle of radius 12.5. The entries follow the circle row, with full-weight points
    // at 2, 5, 8 and 11.
    ASSERT_EQ(torus.size(), 12u);
    EXPECT_NEAR(torus[2].rho, 20, 1e-12);
    EXPECT_NEAR(torus[5].z, 7.5, 1e-12);
    EXPECT_NEAR(torus[8].rho, 5, 1e-12);
    EXPECT_NEAR(torus[11].z, -7.5, 1e-12);
}

TEST(NurbsPrimitiveNetsTest, NetPointsAreTheTensorProductPlacedAndWeighted) {
    Qx3DTMatrix m;
    makeTranslationMatrix(m, 1, 2, 3);
    const std::vector<QxNurbsRowEntry> row = nurbsCircleRow();
    const std::vector<Qx4DPoint> net = placedNurbsNet(row, nurbsConeProfile(10, 20), m);
    // 12 row entries times 7 profile entries. The row index runs fastest, so entry i of profile
    // row j is at i + 12 * j.
    ASSERT_EQ(net.size(), 84u);
    // Row j = 3 is the rim at radius 10; its weights are the circle's.
    const Qx4DPoint& rim = net[0 + 12 * 3];
    EXPECT_NEAR(rim.w, nurbsNetsKappa, 1e-12);
    // Net points are stored multiplied by their weight, so the position appears only after
    // division: the rim's first point is (q * 10, -10, 0) moved by (1, 2, 3).
    EXPECT_NEAR(rim.x / rim.w, 1 + 10 * nurbsNetsQ, 1e-12);
    EXPECT_NEAR(rim.y / rim.w, 2 - 10, 1e-12);
    EXPECT_NEAR(rim.z / rim.w, 3, 1e-12);
    // The pole rows: twelve equal points of weight 1.
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(net[static_cast<std::size_t>(i)].w, 1.0);
        // Row 6 is the apex at 20 + 3. Comparing z without a division works only because the
        // weight is 1; with the circle's weight the stored value would be about 18.5.
        EXPECT_NEAR(net[static_cast<std::size_t>(i + 72)].z, 23, 1e-12);
    }
    // The sphere's poles keep the circle's weights.
    const std::vector<Qx4DPoint> sphere = placedNurbsNet(row, nurbsSphereProfile(1), nurbsNetsIdentity());
    EXPECT_NEAR(sphere[0].w, nurbsNetsKappa, 1e-12);
    EXPECT_NEAR(sphere[2].w, 1.0, 1e-12);
}

TEST(NurbsPrimitiveNetsTest, PlaneGridIsEvenlySpacedRowByRowAlongX) {
    // Four divisions along x and two along y give 5 * 3 points spaced 1 apart, with point j of row
    // i at j + 5 * i.
    const std::vector<Qx4DPoint> grid = nurbsPlaneGrid({-2, -1, 0}, {2, -1, 0}, {-2, 1, 0}, {2, 1, 0}, 4, 2);
    ASSERT_EQ(grid.size(), 15u);
    for (unsigned i = 0; i <= 2; ++i)
        for (unsigned j = 0; j <= 4; ++j) {
            const Qx4DPoint& p = grid[j + 5 * i];
            EXPECT_NEAR(p.x, -2.0 + j, 1e-12);
            EXPECT_NEAR(p.y, -1.0 + i, 1e-12);
            EXPECT_EQ(p.w, 1.0);
        }
}

} // namespace
