// Extrusion of control faces: the region's border is split off and joined to
// the rest by wall rings; the push lists tell which vertices move how far.

#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "tests/figures/sdiv_test_meshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

using namespace sdivtest;

// Entry i says that vertex indices[i] moves along directions[i] by the push distance times
// weights[i].
struct PushLists {
    std::vector<int> indices;
    std::vector<Qx3DVector> directions;
    std::vector<double> weights;
};

// Extrudes the region with n wall rings and returns the push lists. It checks that the three lists
// have equal length, because push and the tests read them with one index.
PushLists extrude(QxSDivSurfaceMesh& mesh, const std::vector<std::int32_t>& region, unsigned n) {
    PushLists out;
    mesh.extrudeFaces(region, out.indices, out.directions, out.weights, n);
    EXPECT_EQ(out.indices.size(), out.directions.size());
    EXPECT_EQ(out.indices.size(), out.weights.size());
    return out;
}

// Moves every listed vertex as the push does, by distance * weight.
void push(QxSDivSurfaceMesh& mesh, const PushLists& lists, double distance) {
    for (std::size_t i = 0; i < lists.indices.size(); ++i) {
        const Qx3DVector& d = lists.directions[i];
        *mesh.getVertexPosition(lists.indices[i]) +=
            Qx3DPoint(d.x, d.y, d.z) * (distance * lists.weights[i]);
    }
}

class SDivExtrude : public ::testing::Test {
protected:
    // A 3 x 3 grid with 16 vertices and 9 faces. Face 4 is the middle quad, the only one without a
    // rim edge, and vertex 5 is its corner at (1, 1).
    void SetUp() override {
        ASSERT_TRUE(buildFlatGrid(mesh, 3, 3));
        mesh.rebuildArrays();
    }
    QxSDivSurfaceMesh mesh{7};
};

TEST_F(SDivExtrude, OneQuadSingleRingListsFourTopVerticesAlongTheGridNormal) {
    const PushLists lists = extrude(mesh, {4}, 1);

    expectSoundTopology(mesh);
    // One wall quad for each side of the region and one new top vertex for each corner.
    EXPECT_EQ(mesh.faceCount, 9 + 4);
    EXPECT_EQ(mesh.vertexCount, 16 + 4);
    EXPECT_EQ(countTwinless(mesh), 12); // the grid's rim only
    ASSERT_EQ(lists.indices.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(lists.indices[i], 16 + static_cast<int>(i));
        EXPECT_TRUE(isNearlyEqualVector(lists.directions[i], Qx3DVector(0, 0, 1)));
        EXPECT_DOUBLE_EQ(lists.weights[i], 1.0);
    }
    // The region keeps its number and now stands on the new vertices only.
    QxSDivFaceCorners corners;
    ASSERT_TRUE(mesh.getFaceVertices(4, corners));
    for (Qx3DPoint* p : corners.corners) {
        // Compares addresses, not coordinates: before the push the new vertices lie exactly on the
        // old ones, so equal positions would prove nothing.
        const auto listed = std::find_if(lists.indices.begin(), lists.indices.end(),
                                         [&](int v) { return mesh.getVertexPosition(v) == p; });
        EXPECT_NE(listed, lists.indices.end());
    }
    // Pushing lifts the quad; the old border stays where it was.
    push(mesh, lists, 2.0);
    for (Qx3DPoint* p : corners.corners) {
        EXPECT_DOUBLE_EQ(p->z, 2.0);
    }
    // Vertex 5 is the old corner, now at the foot of the wall and in no push list.
    EXPECT_DOUBLE_EQ(mesh.getVertexPosition(5)->z, 0.0);
}

TEST_F(SDivExtrude, RingVerticesShareThePushEvenlyDownEachColumn) {
    const PushLists lists = extrude(mesh, {4}, 4);

    expectSoundTopology(mesh);
    EXPECT_EQ(mesh.faceCount, 9 + 16);
    // 4 top vertices come first, then 3 ring vertices for each of the 4 columns. Four rings need
    // only three levels between, as the old border forms the bottom.
    ASSERT_EQ(lists.indices.size(), 4u + 12u);
    EXPECT_EQ(mesh.vertexCount, 16 + 4 + 12);
    for (std::size_t column = 0; column < 4; ++column) {
        for (std::size_t i = 0; i < 3; ++i) {
            // Column 1 with i = 2 is entry 4 + 3 + 2 = 9: vertex 25 with weight 1 - 3/4 = 0.25,
            // the lowest ring of that column.
            const std::size_t entry = 4 + 3 * column + i;
            EXPECT_EQ(lists.indices[entry], static_cast<int>(16 + entry));
            EXPECT_DOUBLE_EQ(lists.weights[entry], 1.0 - static_cast<double>(i + 1) / 4.0);
            EXPECT_TRUE(isNearlyEqualVector(lists.directions[entry], Qx3DVector(0, 0, 1)));
            // The ring vertex stands under its column's top vertex.
            EXPECT_EQ(*mesh.getVertexPosition(lists.indices[entry]),
                      *mesh.getVertexPosition(lists.indices[column]));
        }
    }
    push(mesh, lists, 4.0);
    std::multiset<double> heights;
    for (std::size_t i = 0; i < lists.indices.size(); ++i) {
        heights.insert(mesh.getVertexPosition(lists.indices[i])->z);
    }
    // A push of 4 puts the rings at 4 * 0.25, 4 * 0.5 and 4 * 0.75 and the top at 4, with four
    // vertices on each level.
    EXPECT_EQ(heights, (std::multiset<double>{1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4}));
    mesh.subdivide(); // the pushed mesh is a sound control mesh
    expectSoundTopology(mesh);
}

TEST(SDivExtrudeRegions, InteriorVertexOfABlockIsListedOnceWithItsOwnNormal) {
    QxSDivSurfaceMesh mesh(7);
    ASSERT_TRUE(buildFlatGrid(mesh, 4, 4));
    mesh.rebuildArrays();
    // Vertex 12 at (2, 2), the only one that the four faces of the block surround completely.
    const int centre = 2 * 5 + 2;
    const PushLists lists = extrude(mesh, {5, 6, 9, 10}, 1);

    expectSoundTopology(mesh);
    EXPECT_EQ(mesh.faceCount, 16 + 8);
    // The centre is not on the region's border, so it is listed under its old number and not
    // split. The 8 border vertices each get one new top, and the 8 border edges one wall each.
    ASSERT_EQ(lists.indices.size(), 1u + 8u);
    EXPECT_EQ(std::count(lists.indices.begin(), lists.indices.end(), centre), 1);
    EXPECT_EQ(std::set<int>(lists.indices.begin(), lists.indices.end()).size(), 9u);
    for (std::size_t i = 0; i < lists.indices.size(); ++i) {
        EXPECT_TRUE(isNearlyEqualVector(lists.directions[i], Qx3DVector(0, 0, 1)));
        EXPECT_DOUBLE_EQ(lists.weights[i], 1.0);
    }
}

TEST(SDivExtrudeRegions, RegionTouchingItselfAtAVertexGetsTwoTopVerticesThere) {
    QxSDivSurfaceMesh mesh(7);
    ASSERT_TRUE(buildFlatGrid(mesh, 3, 3));
    mesh.rebuildArrays();
    const PushLists lists = extrude(mesh, {0, 4}, 2); // diagonal neighbours at (1, 1)

    expectSoundTopology(mesh);
    int atSharedCorner = 0;
    for (std::size_t i = 0; i < lists.indices.size(); ++i) {
        // The weight picks out the tops: the vertices of the middle ring also lie at (1, 1, 0)
        // until they are pushed, but have weight 0.5.
        if (lists.weights[i] == 1.0 &&
            *mesh.getVertexPosition(lists.indices[i]) == Qx3DPoint(1, 1, 0)) {
            ++atSharedCorner;
        }
    }
    // The two faces meet at a point and share no edge, so each needs its own top there to keep the
    // walls of the two blocks apart.
    EXPECT_EQ(atSharedCorner, 2);
    // Two faces with 4 sides each and 2 rings: 16 walls, none of them shared.
    EXPECT_EQ(mesh.faceCount, 9 + 2 * 4 * 2);
}

TEST(SDivExtrudeRegions, WallUnderTheOpenRimStaysOpenAtTheBottom) {
    QxSDivSurfaceMesh mesh(7);
    ASSERT_TRUE(buildFlatGrid(mesh, 2, 2));
    mesh.rebuildArrays();
    const int rimBefore = countTwinless(mesh);
    extrude(mesh, {0}, 2);

    expectSoundTopology(mesh);
    // Face 0 had two rim edges: their walls' bottom edges replace them.
    EXPECT_EQ(countTwinless(mesh), rimBefore);
    // Goes once round face 0. Each side must have a wall attached, the two former rim edges
    // included, so no side may lack a twin.
    for (QxMeshEdge* e = mesh.faces[0]->edge;;) {
        EXPECT_NE(e->twin, nullptr);
        if ((e = e->next) == mesh.faces[0]->edge) {
            break;
        }
    }
}

TEST(SDivExtrudeRegions, WholeClosedMeshMakesNoWallAndListsEveryVertex) {
    QxSDivSurfaceMesh mesh(7);
    ASSERT_TRUE(buildMesh(mesh, cubePositions(), cubeFaces()));
    mesh.rebuildArrays();
    // All six faces are selected, so the region has no border. Nothing is split, and the ring
    // count of 3 has no effect.
    const PushLists lists = extrude(mesh, {0, 1, 2, 3, 4, 5}, 3);

    expectSoundTopology(mesh);
    EXPECT_EQ(mesh.faceCount, 6);
    EXPECT_EQ(mesh.vertexCount, 8);
    ASSERT_EQ(lists.indices.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(lists.indices[i], static_cast<int>(i));
        const Qx3DPoint& p = cubePositions()[i];
        // Each corner of the cube is pushed along its own diagonal: a corner with coordinates of
        // size 1 has length sqrt(3), so each component becomes about 0.577.
        const double s = 1.0 / std::sqrt(3.0);
        EXPECT_TRUE(
            isNearlyEqualVector(lists.directions[i], Qx3DVector(p.x * s, p.y * s, p.z * s)));
    }
}

TEST(SDivExtrudeRegions, NoRingSplitsTheTopOffWithoutWalls) {
    QxSDivSurfaceMesh mesh(7);
    ASSERT_TRUE(buildFlatGrid(mesh, 3, 3));
    mesh.rebuildArrays();
    const PushLists lists = extrude(mesh, {4}, 0);

    expectSoundTopology(mesh);
    EXPECT_EQ(mesh.faceCount, 9);
    EXPECT_EQ(lists.indices.size(), 4u);
    // The 12 rim edges, and 4 cut edges that are open on the region's side as well as on the
    // grid's.
    EXPECT_EQ(countTwinless(mesh), 12 + 8); // both sides of the cut
}

TEST(SDivExtrudeRegions, CuspOnTheBorderCreasesItsWholeColumn) {
    QxSDivSurfaceMesh mesh(7);
    ASSERT_TRUE(buildFlatGrid(mesh, 3, 3));
    mesh.rebuildArrays();
    // The cusp must be set before the extrusion, which creases the column while it builds the
    // walls.
    mesh.vertices[5]->cusp = true; // corner (1, 1) of the middle quad
    extrude(mesh, {4}, 3);

    expectSoundTopology(mesh);
    int creased = 0;
    for (QxMeshEdge* e = mesh.firstEdge; e; e = e->listNext) {
        if (QxSDivMesh::sdivEdge(e)->crease) {
            ++creased;
            // Has to stop the test here, because the next line follows the twin.
            ASSERT_NE(e->twin, nullptr);
            EXPECT_TRUE(QxSDivMesh::sdivEdge(e->twin)->crease);
            // Nothing has been pushed yet, so the whole column still lies at (1, 1), and a crease
            // starting anywhere else would be on the wrong edge.
            EXPECT_DOUBLE_EQ(QxPolygonMesh::positionOf(e->origin).x, 1.0);
            EXPECT_DOUBLE_EQ(QxPolygonMesh::positionOf(e->origin).y, 1.0);
        }
    }
    // Three rings give the column three upright edges, each creased on both halves.
    EXPECT_EQ(creased, 2 * 3);
}

} // namespace
