// The deformation lattice: built points map onto themselves in any frame,
// flat boxes, the surface and the outside, the counts it refuses, and the
// trilinear mapping of a 2 × 2 × 2 lattice.

#include "geometry/QxFFDLattice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Each axis is checked on its own with an absolute tolerance, and a miss does not stop the test,
// so one run reports all the axes that are off.
void latticeExpectNear(const Qx3DPoint& p, const Qx3DPoint& q, double tolerance = 1e-9) {
    EXPECT_NEAR(p.x, q.x, tolerance);
    EXPECT_NEAR(p.y, q.y, tolerance);
    EXPECT_NEAR(p.z, q.z, tolerance);
}

TEST(FFDLatticeTest, BernsteinBasisSumsToOneAndHasItsEndValues) {
    // The first argument is the degree, one less than the points along an axis, hence n + 1 terms.
    // Degree 31 belongs to 32 points, the largest count that build is shown to accept below.
    for (const int n : {1, 3, 7, 31})
        for (const double t : {0.0, 0.3, 1.0}) {
            double sum = 0;
            for (int i = 0; i <= n; ++i)
                sum += bernsteinBasis(n, i, t);
            EXPECT_NEAR(sum, 1.0, 1e-12) << n << " " << t;
        }
    EXPECT_DOUBLE_EQ(bernsteinBasis(3, 0, 0), 1);
    EXPECT_DOUBLE_EQ(bernsteinBasis(3, 3, 1), 1);
    EXPECT_DOUBLE_EQ(bernsteinBasis(2, 1, 0.5), 0.5);
}

TEST(FFDLatticeTest, BuiltLatticeMapsInsidePointsOntoThemselves) {
    const double size[3] = {4, 2, 6};
    const double angles[3] = {0.3, -0.7, 1.1};
    const Qx3DPoint centre(1, 2, 3);
    // Mostly unequal counts, so that an index or a size taken from the wrong axis shows.
    const struct {
        std::uint32_t nx, ny, nz;
    } counts[] = {{2, 2, 2}, {3, 4, 2}, {5, 5, 5}, {2, 7, 3}};
    for (const auto& c : counts) {
        QxFFDLattice lattice;
        ASSERT_TRUE(lattice.build(c.nx, c.ny, c.nz, size, angles, centre));
        ASSERT_EQ(lattice.points.size(), std::size_t{c.nx} * c.ny * c.nz);
        // Local points inside, taken to world through the first, last and
        // centre lattice points' frame: use the lattice's own corners.
        const Qx3DPoint corner0 = lattice.points.front();
        const Qx3DPoint corner1 = lattice.points.back();
        std::vector<Qx3DPoint> inside;
        // The ends 0 and 1 are the corners themselves: after the turn they carry rounding error,
        // yet deformPoints must still take them as inside.
        for (const double t : {0.0, 0.25, 0.5, 0.9, 1.0})
            inside.push_back(corner0 + (corner1 - corner0) * t);
        const std::vector<Qx3DPoint> before = inside;
        ASSERT_TRUE(lattice.deformPoints(inside));
        for (std::size_t i = 0; i < inside.size(); ++i)
            latticeExpectNear(inside[i], before[i]);
        latticeExpectNear((corner0 + corner1) * 0.5, centre);
    }
}

TEST(FFDLatticeTest, FlatBoxesSurfaceAndOutside) {
    const double flat[3] = {2, 2, 0};
    const double noTurn[3] = {0, 0, 0};
    QxFFDLattice lattice;
    // Three layers on a box of no height: the position along z cannot come from dividing by the
    // size, and the result below needs it to be 0.5.
    ASSERT_TRUE(lattice.build(2, 2, 3, flat, noTurn, {0, 0, 0}));
    // Every layer along z sits at z = 0; lifting the middle layer lifts the
    // plane by its weight B(2, 1, 0.5) = 0.5.
    for (std::size_t n = 4; n < 8; ++n)
        lattice.points[n].z = 1;
    std::vector<Qx3DPoint> onPlane = {{0.5, -0.5, 0}};
    ASSERT_TRUE(lattice.deformPoints(onPlane));
    latticeExpectNear(onPlane[0], {0.5, -0.5, 0.5});

    const double cube[3] = {2, 2, 2};
    QxFFDLattice box;
    ASSERT_TRUE(box.build(3, 3, 3, cube, noTurn, {0, 0, 0}));
    // With half sizes of 1, the second point lies on the face x = 1 and the third is just outside.
    // The first is replaced below.
    std::vector<Qx3DPoint> list = {{1, 1, 1}, {1, 0, 0.5}, {1.01, 0, 0}, {0.2, 0.2, 0.2}};
    const std::vector<Qx3DPoint> before = list;
    box.points[0] = {-2, -2, -2}; // the corner at (-1, -1, -1) moved
    list[0] = {-1, -1, -1};
    EXPECT_FALSE(box.deformPoints(list));
    latticeExpectNear(list[0], {-2, -2, -2});
    latticeExpectNear(list[1], before[1]);
    EXPECT_EQ(list[2].x, before[2].x) << "the outside point and the later ones stay";
    // This point is inside and would move if it were reached: its parameter is 0.6 on each axis,
    // the corner's weight 0.16 cubed, about 0.0041, so x would become about 0.1959.
    EXPECT_EQ(list[3].x, before[3].x);
}

TEST(FFDLatticeTest, RefusedCountsLeaveTheLatticeUntouched) {
    const double size[3] = {1, 1, 1};
    const double angles[3] = {0, 0, 0};
    QxFFDLattice lattice;
    ASSERT_TRUE(lattice.build(2, 2, 2, size, angles, {0, 0, 0}));
    const std::vector<Qx3DPoint> built = lattice.points;
    const std::uint32_t refused[][3] = {{0, 2, 2}, {2, 1, 2}, {2, 2, 33}, {100000000, 2, 2}};
    for (const auto& c : refused) {
        // The centre differs from the built one, so a refusal that comes after a member was
        // already written is caught.
        EXPECT_FALSE(lattice.build(c[0], c[1], c[2], size, angles, {5, 5, 5}));
        EXPECT_EQ(lattice.nx, 2u);
        EXPECT_EQ(lattice.points.size(), built.size());
        EXPECT_EQ(lattice.centre, Qx3DPoint(0, 0, 0));
    }
    EXPECT_TRUE(lattice.build(32, 2, 2, size, angles, {0, 0, 0}));
}

TEST(FFDLatticeTest, TwoByTwoByTwoIsTrilinear) {
    const double size[3] = {2, 2, 2};
    const double angles[3] = {0, 0, 0};
    QxFFDLattice lattice;
    ASSERT_TRUE(lattice.build(2, 2, 2, size, angles, {0, 0, 0}));
    // Move the corner (+1, +1, +1) (index 7) by (3, 0, 0).
    lattice.points[7].x += 3;
    // The weight is the product of (1 + coordinate) / 2 over the axes: (1, 1, 0) gives 1 * 1 * 0.5
    // = 0.5, a shift of 1.5 in x.
    const struct {
        Qx3DPoint p;
        double weight;
    } cases[] = {{{1, 1, 1}, 1}, {{0, 0, 0}, 0.125}, {{1, 1, 0}, 0.5}, {{-1, 1, 1}, 0}};
    for (const auto& c : cases) {
        std::vector<Qx3DPoint> list = {c.p};
        ASSERT_TRUE(lattice.deformPoints(list));
        latticeExpectNear(list[0], c.p + Qx3DPoint(3 * c.weight, 0, 0));
    }
}

} // namespace
