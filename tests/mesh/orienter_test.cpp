/*
 * Checks how QxMeshOrienter finds triangles that are wound against their neighbours. Triangles go
 * in by corner coordinates, each with its index, then markSeamEdges runs once, and after that
 * groupByOrientation and computeFlips can be asked. The first returns connected groups with a
 * turn-over flag beside each member, the second gives one flag per triangle index, and the tests
 * hold the two answers against each other.
 */
#include "mesh/QxMeshOrienter.h"
#include "tests/mesh/mesh_test_shapes.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

namespace {

using P = std::array<float, 3>;
using Tri = std::array<int, 3>;

// Bit 0 of the index is x, bit 1 is y and bit 2 is z, so point 5 is (1, 0, 1).
const std::vector<P> floatCubePoints = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0},
                                   {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
using mesh_test::cubeTris;

// Passes positions, not point numbers, so the orienter itself has to recognise shared corners. The
// result is false when it turns the triangle down.
bool add(QxMeshOrienter& o, const std::vector<P>& points, Tri t, int index) {
    float x[3], y[3], z[3];
    for (int k = 0; k < 3; ++k) {
        x[k] = points[static_cast<std::size_t>(t[k])][0];
        y[k] = points[static_cast<std::size_t>(t[k])][1];
        z[k] = points[static_cast<std::size_t>(t[k])][2];
    }
    return o.addTriangle(x, y, z, index);
}

// Feeds the triangles (those listed in `reversed` turned over) and marks seams.
void feed(QxMeshOrienter& o, const std::vector<P>& points, const std::vector<Tri>& tris,
          const std::set<int>& reversed = {}) {
    for (std::size_t i = 0; i < tris.size(); ++i) {
        Tri t = tris[i];
        // Exchanging two corners reverses the winding; t is a copy, so the shared triangle list
        // stays intact.
        if (reversed.count(static_cast<int>(i)))
            std::swap(t[1], t[2]);
        add(o, points, t, static_cast<int>(i));
    }
    // Has to follow the last addTriangle, since a later triangle could still change which edges
    // are shared.
    o.markSeamEdges();
}

using Groups = std::vector<std::vector<std::int32_t>>;
using Flags = std::vector<std::vector<bool>>;

} // namespace

TEST(MeshOrienter, ConsistentClosedMeshIsOneUnflippedGroup) {
    QxMeshOrienter o;
    feed(o, floatCubePoints, cubeTris);
    // 12 triangles with 3 sides each, every side shared by two, give 36 / 2 = 18 edges.
    EXPECT_EQ(o.getEdges().size(), 18u);
    for (const auto& e : o.getEdges()) {
        EXPECT_GE(e.face1, 0);
        EXPECT_FALSE(e.seam);
    }
    Groups groups;
    Flags flags;
    o.groupByOrientation(groups, flags);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].size(), 12u);
    EXPECT_EQ(groups[0][0], 0);
    EXPECT_EQ(std::set<std::int32_t>(groups[0].begin(), groups[0].end()).size(), 12u);
    EXPECT_EQ(flags[0], std::vector<bool>(12, false));
    // Starts with a wrong length and a wrong value to show that computeFlips replaces the
    // contents.
    std::vector<bool> flips = {true};
    o.computeFlips(flips);
    EXPECT_EQ(flips, std::vector<bool>(12, false));
    for (const auto& f : o.getFaces())
        EXPECT_EQ(f.state, 0);
}

TEST(MeshOrienter, FlipsRestoreTheOrientationOfTheFirstTriangle) {
    const std::set<int> reversed = {3, 5, 10};
    QxMeshOrienter o;
    feed(o, floatCubePoints, cubeTris, reversed);
    std::vector<bool> flips;
    o.computeFlips(flips);
    ASSERT_EQ(flips.size(), 12u);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(flips[static_cast<std::size_t>(i)], reversed.count(i) == 1) << i;

    Groups groups;
    Flags flags;
    o.groupByOrientation(groups, flags);
    ASSERT_EQ(groups.size(), 1u);
    // Flags run parallel to the group's own order, which need not be index order, so the triangle
    // number is looked up through groups.
    for (std::size_t n = 0; n < groups[0].size(); ++n)
        EXPECT_EQ(flags[0][n], reversed.count(groups[0][n]) == 1) << groups[0][n];

    // Starting from a reversed triangle turns the others over instead.
    QxMeshOrienter first;
    feed(first, floatCubePoints, cubeTris, {0});
    first.computeFlips(flips);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(flips[static_cast<std::size_t>(i)], i != 0) << i;
}

TEST(MeshOrienter, SameDirectionPairPiecesAtAVertexAndDegenerateTriangles) {
    const std::vector<P> points = {{0, 0, 0},  {1, 0, 0},  {0, 1, 0},    {1, 1, 0},
                                   {-1, 0, 0}, {0, -1, 0}, {1, 0, 5e-7f}};
    // Two triangles agree when they run their common edge in opposite directions: (0, 1, 2) runs 1
    // to 2 and (2, 1, 3) runs 2 to 1, so neither is turned.
    struct Case {
        const char* name;
        std::vector<Tri> tris;
        Groups groups;
        Flags flags;
    };
    const Case cases[] = {
        // Both run the edge 1 -> 2.
        {"same direction", {{0, 1, 2}, {1, 2, 3}}, {{0, 1}}, {{false, true}}},
        {"opposite directions", {{0, 1, 2}, {2, 1, 3}}, {{0, 1}}, {{false, false}}},
        {"touching at a vertex", {{0, 1, 2}, {0, 4, 5}}, {{0}, {1}}, {{false}, {false}}},
        // Corners 1 and 6 agree within 1e-6: not added, in no group.
        {"degenerate", {{0, 1, 2}, {1, 6, 3}, {2, 1, 3}}, {{0, 2}}, {{false, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QxMeshOrienter o;
        for (std::size_t i = 0; i < c.tris.size(); ++i) {
            const bool added = add(o, points, c.tris[i], static_cast<int>(i));
            // The refused triangle is the middle one, so the indices 0 and 2 that remain have a
            // gap.
            EXPECT_EQ(added, std::string(c.name) != "degenerate" || i != 1);
        }
        o.markSeamEdges();
        Groups groups;
        Flags flags;
        o.groupByOrientation(groups, flags);
        EXPECT_EQ(groups, c.groups);
        EXPECT_EQ(flags, c.flags);
        std::vector<bool> flips;
        o.computeFlips(flips);
        // There is an entry for the refused index too, but the loop below reads only indices that
        // belong to a group.
        ASSERT_EQ(flips.size(), c.tris.size());
        for (std::size_t g = 0; g < c.groups.size(); ++g)
            for (std::size_t n = 0; n < c.groups[g].size(); ++n)
                EXPECT_EQ(flips[static_cast<std::size_t>(c.groups[g][n])], c.flags[g][n]);
    }
}

TEST(MeshOrienter, ThreeTrianglesOnOneEdgeLeaveTheSeamPairUnflippedInTheLastGroup) {
    // A and B share the edge 0-1 properly; C runs along it a third time and
    // D follows C in the same direction across the edge 1-4.
    const std::vector<P> points = {{0, 0, 0},  {1, 0, 0}, {0, 1, 0},
                                   {0, -1, 0}, {0, 0, 1}, {1, 1, 1}};
    QxMeshOrienter o;
    ASSERT_TRUE(add(o, points, {0, 1, 2}, 0));
    ASSERT_TRUE(add(o, points, {1, 0, 3}, 1));
    ASSERT_TRUE(add(o, points, {0, 1, 4}, 2));
    ASSERT_TRUE(add(o, points, {1, 4, 5}, 3));
    o.markSeamEdges();
    int seams = 0, open01 = 0;
    for (const auto& e : o.getEdges()) {
        seams += e.seam ? 1 : 0;
        const auto& a = o.getVertices()[static_cast<std::size_t>(e.vertex0)];
        const auto& b = o.getVertices()[static_cast<std::size_t>(e.vertex1)];
        // The sum accepts the ends (0, 0, 0) and (1, 0, 0) in either order. Exact comparison works
        // because 0 and 1 have exact float values.
        const bool on01 = (a.x + b.x == 1.0f) && a.y == 0 && b.y == 0 && a.z == 0 && b.z == 0;
        if (on01 && e.face1 < 0)
            ++open01;
    }
    EXPECT_EQ(seams, 1);
    // The third triangle gets a second edge record between the same corners, and that one stays
    // open.
    EXPECT_EQ(open01, 1);

    Groups groups;
    Flags flags;
    o.groupByOrientation(groups, flags);
    // The group of triangle 2 comes before that of triangle 0, so group order does not follow the
    // lowest index. Triangles 2 and 3 both run 1 to 4, hence the flag on 3.
    EXPECT_EQ(groups, (Groups{{2, 3}, {0, 1}}));
    EXPECT_EQ(flags, (Flags{{false, true}, {false, false}}));
    std::vector<bool> flips;
    o.computeFlips(flips);
    EXPECT_EQ(flips, (std::vector<bool>{false, false, false, true}));
}
