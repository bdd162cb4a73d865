// Bevel of control faces: the region is lifted and pulled in, the gap filled
// by wall rings of the chosen profile, and the result split into rest, wall
// and top.

#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "tests/figures/sdiv_test_meshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using namespace sdivtest;
using Meshes = std::vector<std::unique_ptr<QxSDivSurfaceMesh>>;

std::vector<Qx3DPoint> positionsOf(const QxSDivMesh& mesh) {
    std::vector<Qx3DPoint> out;
    mesh.getVertexPositions(out);
    return out;
}

// Each test starts from a flat 3 by 3 grid. Face 4, the default region, is the middle quad from
// (1, 1) to (2, 2), with a full ring of faces round it.
class SDivBevel : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(buildFlatGrid(mesh, 3, 3));
        mesh.rebuildArrays();
    }
    // The mesh is changed in place and keeps the rest, while the wall and the top come back as new
    // meshes in that order. The checks use EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    Meshes bevel(QxBevelSection section, unsigned n, double inward, double upward,
                 const std::vector<std::int32_t>& region = {4}) {
        Meshes results;
        mesh.bevelFaces(results, section, n, region, inward, upward);
        EXPECT_EQ(results.size(), 2u);
        expectSoundTopology(mesh);
        for (const auto& m : results) {
            EXPECT_NE(m, nullptr);
            if (m) {
                expectSoundTopology(*m);
            }
        }
        return results;
    }
    QxSDivSurfaceMesh mesh{7};
};

TEST_F(SDivBevel, LiftedQuadLeavesRestThenWallThenTop) {
    const Meshes results = bevel(QxBevelSection::Line, 1, 0.0, 1.0);
    ASSERT_EQ(results.size(), 2u);
    const QxSDivSurfaceMesh& wall = *results[0];
    const QxSDivSurfaceMesh& top = *results[1];

    EXPECT_EQ(mesh.faceCount, 8);
    // The 3 by 3 grid has 12 border edges, and taking out the middle quad opens 4 more.
    EXPECT_EQ(countTwinless(mesh), 12 + 4); // the hole left by the region
    EXPECT_EQ(wall.faceCount, 4);
    EXPECT_EQ(wall.vertexCount, 8);
    // The wall is a mesh of its own, sharing no edges with the rest or the top: 4 open edges below
    // and 4 above.
    EXPECT_EQ(countTwinless(wall), 8); // open at the top and at the bottom
    ASSERT_EQ(top.faceCount, 1);
    std::vector<Qx3DPoint> corners = positionsOf(top);
    // With no inward distance the corners rise straight up, so x and y stay the same.
    const std::vector<Qx3DPoint> risen = {{1, 1, 1}, {2, 1, 1}, {2, 2, 1}, {1, 2, 1}};
    ASSERT_EQ(corners.size(), risen.size());
    for (const Qx3DPoint& p : risen) {
        EXPECT_NE(std::find(corners.begin(), corners.end(), p), corners.end());
    }
    int low = 0;
    for (const Qx3DPoint& p : positionsOf(wall)) {
        low += p.z == 0.0 ? 1 : 0;
    }
    EXPECT_EQ(low, 4);
    for (const Qx3DPoint& p : positionsOf(mesh)) {
        EXPECT_EQ(p.z, 0.0);
    }
}

// Where each wall vertex of the column under corner (1, 1) stands, in units of
// (inward, upward): the corner moves along (1, 1, 0), one unit per axis.
struct ProfileCase {
    QxBevelSection section;
    unsigned n;
    std::vector<std::pair<double, double>> column; // (inward, upward), sorted
};

class SDivBevelProfile : public SDivBevel, public ::testing::WithParamInterface<ProfileCase> {};

TEST_P(SDivBevelProfile, ColumnFollowsTheSection) {
    const ProfileCase& c = GetParam();
    const double inward = 0.25;
    const double upward = 2.0;
    const Meshes results = bevel(c.section, c.n, inward, upward);
    ASSERT_EQ(results.size(), 2u);
    // A step needs two rings, one going inward and one going up, so 2 steps give 4 rings and 16
    // quads. The other sections give one ring for each division.
    const unsigned rings = c.section == QxBevelSection::Step ? 2 * c.n : c.n;
    EXPECT_EQ(results[0]->faceCount, static_cast<std::int32_t>(4 * rings));

    std::vector<std::pair<double, double>> column;
    for (const Qx3DPoint& p : positionsOf(*results[0])) {
        // The region spans 1 to 2 on both axes and its corners move in by at most 0.25, so the
        // limit 1.5 picks out just the column that starts at (1, 1).
        if (p.x < 1.5 && p.y < 1.5) {
            EXPECT_NEAR(p.x, p.y, 1e-12);
            // Dividing by the distances turns positions into the units of the table: x = 1.25
            // gives (1.25 - 1) / 0.25 = 1.
            column.emplace_back((p.x - 1.0) / inward, p.z / upward);
        }
    }
    // Sorting makes the comparison independent of the vertex order in the wall mesh. The table
    // must be sorted the same way, by inward and then by upward.
    std::sort(column.begin(), column.end());
    ASSERT_EQ(column.size(), c.column.size());
    for (std::size_t i = 0; i < column.size(); ++i) {
        EXPECT_NEAR(column[i].first, c.column[i].first, 1e-9) << i;
        EXPECT_NEAR(column[i].second, c.column[i].second, 1e-9) << i;
    }
}

// About 0.134. For the convex arc, (0.134 - 1)^2 + 0.5^2 = 0.75 + 0.25 = 1, so the middle ring has
// moved in only a little at half height. The concave arc mirrors this with 1 - arc, about 0.866.
const double arc = 1.0 - std::sqrt(0.75); // the quarter circles at t = 1/2

INSTANTIATE_TEST_SUITE_P(
    Sections, SDivBevelProfile,
    ::testing::Values(
        ProfileCase{QxBevelSection::Line, 1, {{0, 0}, {1, 1}}},
        ProfileCase{
            QxBevelSection::Line, 3, {{0, 0}, {1.0 / 3, 1.0 / 3}, {2.0 / 3, 2.0 / 3}, {1, 1}}},
        ProfileCase{QxBevelSection::Step, 2, {{0, 0}, {0.5, 0}, {0.5, 0.5}, {1, 0.5}, {1, 1}}},
        ProfileCase{QxBevelSection::Step, 1, {{0, 0}, {1, 0}, {1, 1}}},
        // (in - 1)^2 + up^2 = 1: centred at (1, 0).
        ProfileCase{QxBevelSection::ConvexArc, 2, {{0, 0}, {arc, 0.5}, {1, 1}}},
        // in^2 + (up - 1)^2 = 1: centred at (0, 1).
        ProfileCase{QxBevelSection::ConcaveArc, 2, {{0, 0}, {1 - arc, 0.5}, {1, 1}}}));

TEST(SDivBevelRegions, TopOfSeveralFacesIsLiftedWhole) {
    QxSDivSurfaceMesh mesh(7);
    ASSERT_TRUE(buildFlatGrid(mesh, 4, 4));
    mesh.rebuildArrays();
    Meshes results;
    // These four faces form the middle 2 by 2 block, from 1 to 3 on both axes. Its outline has 8
    // edges, so one ring makes 8 wall quads.
    mesh.bevelFaces(results, QxBevelSection::Line, 1, {5, 6, 9, 10}, 0.5, 1.0);
    ASSERT_EQ(results.size(), 2u);
    const QxSDivSurfaceMesh& top = *results[1];
    expectSoundTopology(top);
    EXPECT_EQ(top.faceCount, 4);
    const std::vector<Qx3DPoint> corners = positionsOf(top);
    ASSERT_EQ(corners.size(), 9u);
    for (const Qx3DPoint& p : corners) {
        EXPECT_DOUBLE_EQ(p.z, 1.0);
        // The border is pulled half a unit in: the top spans [1.5, 2.5]^2.
        for (double c : {p.x, p.y}) {
            // Rounds to the nearest half, so the checks accept just 1.5, 2 and 2.5 on each axis,
            // apart from rounding error.
            const double nearest = std::round(c * 2.0) / 2.0;
            EXPECT_NEAR(c, nearest, 1e-9);
            EXPECT_TRUE(nearest >= 1.5 && nearest <= 2.5) << c;
        }
    }
    // The inner vertex is not on the region's outline, so it is lifted but not pulled in.
    EXPECT_NE(std::find(corners.begin(), corners.end(), Qx3DPoint(2, 2, 1)), corners.end());
    EXPECT_EQ(results[0]->faceCount, 8);
}

TEST(SDivBevelRegions, RegionOnTheOpenRimLeavesTheWallOpenBelowIt) {
    QxSDivSurfaceMesh mesh(7);
    ASSERT_TRUE(buildFlatGrid(mesh, 2, 2));
    mesh.rebuildArrays();
    Meshes results;
    // Face 0 lies in a corner of the 2 by 2 grid, with two of its edges on the open border. Those
    // edges get walls too: 4 edges times 2 rings give the 8 quads expected below.
    mesh.bevelFaces(results, QxBevelSection::Line, 2, {0}, 0.0, 1.0);
    ASSERT_EQ(results.size(), 2u);
    expectSoundTopology(mesh);
    expectSoundTopology(*results[0]);
    EXPECT_EQ(mesh.faceCount, 3);
    EXPECT_EQ(results[0]->faceCount, 8);
    EXPECT_EQ(results[1]->faceCount, 1);
}

} // namespace
