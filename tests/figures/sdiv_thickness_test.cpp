// Appending one control mesh to another (with and without welding), the point
// box query behind the weld, and giving a surface thickness.

#include "figures/sdiv/QxSDivPointBoxQuery.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "tests/figures/sdiv_test_meshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using namespace sdivtest;

// A grid of two quads along x, starting at height y0; `flip` reverses its
// faces.
void buildStrip(QxSDivMesh& mesh, double y0, bool flip) {
    // Vertices 0 to 2 form the lower row and 3 to 5 the upper one. Strips at y0 = 0 and y0 = 1
    // therefore meet along the line y = 1.
    const std::vector<Qx3DPoint> p = {{0, y0, 0},     {1, y0, 0},     {2, y0, 0},
                                      {0, y0 + 1, 0}, {1, y0 + 1, 0}, {2, y0 + 1, 0}};
    IndexLists faces = {{0, 1, 4, 3}, {1, 2, 5, 4}};
    if (flip) {
        for (auto& f : faces) {
            // Unflipped, the lower strip runs (1, 1) -> (0, 1) on the shared line and the upper
            // one (0, 1) -> (1, 1), so they can pair as twins. Reversing the upper strip makes
            // both run the same way, which rules pairing out.
            std::reverse(f.begin(), f.end());
        }
    }
    ASSERT_TRUE(buildMesh(mesh, p, faces));
}

TEST(SDivPointBoxQuery, FindsTheClosedBoxAlongTheWidestAxis) {
    QxPointIndex index;
    // Spread widest along y, so hits come in ascending y.
    index.insert(0, 3, 0, 30);
    index.insert(0, 1, 0, 10);
    index.insert(0.1, 2, 0, 20);
    index.insert(0, 9, 0, 90);
    std::vector<QxPointIndexValue> hits;
    // The 1.0 is half the side of the box, so y runs from 1 to 3 with both ends included, and 90
    // at y = 9 is left out.
    EXPECT_TRUE(findPointsInBox(hits, 1.0, Qx3DPoint(0, 2, 0), index));
    EXPECT_EQ(hits, (std::vector<QxPointIndexValue>{10, 20, 30}));
    hits.clear();
    EXPECT_FALSE(findPointsInBox(hits, 0.05, Qx3DPoint(0, 2, 0), index)); // x off by 0.1
    EXPECT_TRUE(hits.empty());
}

TEST(SDivAppendMesh, WeldJoinsTwinsAndDropsTheReceiversDuplicates) {
    QxSDivSurfaceMesh receiver(7);
    buildStrip(receiver, 0, false);
    QxSDivSurfaceMesh source(7);
    buildStrip(source, 1, false);
    QxSDivMesh::sdivVertex(source.firstVertex)->cusp = true;
    // Taken before the append changes the receiver. Each strip has 8 half-edges, 2 of them joined
    // in the middle, so this is 6 + 6 = 12. Welding two edges gives four half-edges a twin and
    // leaves 8.
    const int twinlessBefore = countTwinless(receiver) + countTwinless(source);

    receiver.appendMesh(source, true);

    expectSoundTopology(receiver);
    EXPECT_EQ(receiver.faceCount, 4);
    EXPECT_EQ(receiver.vertexCount, 12 - 3);
    EXPECT_EQ(countTwinless(receiver), twinlessBefore - 4);
    // The shared line now holds the appended mesh's vertices (the last six).
    for (int i = 0; i < 3; ++i) {
        // The receiver loses its own vertices 3, 4 and 5, so the source's lower row moves up to
        // those numbers.
        EXPECT_EQ(*receiver.getVertexPosition(3 + i), Qx3DPoint(i, 1, 0));
    }
    // The flag was set on the source only; it survives because the source's vertex is the one
    // kept.
    EXPECT_TRUE(receiver.vertices[3]->cusp);
    EXPECT_EQ(receiver.vertices.size(), 9u);
    EXPECT_EQ(receiver.faces.size(), 4u);
    // The source is left as it was.
    expectSoundTopology(source);
    EXPECT_EQ(source.vertexCount, 6);
}

TEST(SDivAppendMesh, EdgesRunningTheSameWayOrNoWeldStayApart) {
    // Two ways to stay apart: matching positions with edges running the same way, and pairable
    // edges with welding turned off. In both cases even the coinciding vertices stay separate, 6 +
    // 6 = 12.
    for (const auto& [flip, weld] : {std::pair{true, true}, std::pair{false, false}}) {
        QxSDivSurfaceMesh receiver(7);
        buildStrip(receiver, 0, false);
        QxSDivSurfaceMesh source(7);
        buildStrip(source, 1, flip);
        receiver.appendMesh(source, weld);
        expectSoundTopology(receiver);
        EXPECT_EQ(receiver.vertexCount, 12);
        EXPECT_EQ(countTwinless(receiver), 12);
    }
}

TEST(SDivAppendMesh, CopiesFaceDataDeeply) {
    QxSDivSurfaceMesh receiver(7);
    buildStrip(receiver, 0, false);
    QxSDivSurfaceMesh source(7);
    buildStrip(source, 5, false);
    QxSDivFace* f = QxSDivMesh::sdivFace(source.firstFace);
    f->texCoords = std::make_unique<std::unique_ptr<QxTexCoords>[]>(7);
    f->texCoords[1] = std::make_unique<QxTexCoords>(4);
    f->texCoords[1]->getU()[2] = 0.5f;
    QxSDivMesh::sdivEdge(f->edge->next)->crease = true;
    // The twin exists because this is the inner edge 1 -> 4 between the two quads; on a border
    // edge it would be null.
    QxSDivMesh::sdivEdge(f->edge->next->twin)->crease = true;

    receiver.appendMesh(source, false);
    // Changed after the append, so a copy that shared the array would now read 0 instead of 0.5.
    f->texCoords[1]->getU()[2] = 0.0f;

    // The receiver's own two faces come first, so number 2 is the first appended one.
    const QxSDivFace* copy = receiver.faces[2];
    ASSERT_TRUE(copy->texCoords);
    EXPECT_EQ(copy->texCoords[0], nullptr);
    ASSERT_NE(copy->texCoords[1], nullptr);
    EXPECT_EQ(copy->texCoords[1]->getU()[2], 0.5f);
    EXPECT_EQ(copy->cornerCount, 4);
    EXPECT_TRUE(QxSDivMesh::sdivEdge(copy->edge->next)->crease);
}

// Parallel lists filled by giveThickness: entry i names a vertex, the direction to push it and the
// share of the full thickness it moves.
struct ThicknessLists {
    std::vector<int> indices;
    std::vector<Qx3DVector> directions;
    std::vector<double> weights;
};

TEST(SDivThickness, SingleQuadBecomesAClosedShellWithTwoWallRings) {
    QxSDivSurfaceMesh mesh(7);
    ASSERT_TRUE(buildFlatGrid(mesh, 1, 1));
    mesh.rebuildArrays();
    ThicknessLists out;
    mesh.giveThickness(out.indices, out.directions, out.weights, 2);

    expectSoundTopology(mesh);
    // One inner face, one outer face, and two rings of wall quads on four border edges.
    EXPECT_EQ(mesh.faceCount, 1 + 1 + 8);
    // Two rings need only one row of vertices between the sides, so four are added to the inner
    // and outer corners.
    EXPECT_EQ(mesh.vertexCount, 4 + 4 + 4);
    EXPECT_EQ(countTwinless(mesh), 0);
    ASSERT_EQ(out.indices.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        // The outer side comes first as 4 to 7, then the wall row as 8 to 11. The inner vertices 0
        // to 3 are not listed, as they stay in place.
        EXPECT_EQ(out.indices[i], static_cast<int>(4 + i));
        EXPECT_TRUE(isNearlyEqualVector(out.directions[i], Qx3DVector(0, 0, 1)));
        EXPECT_DOUBLE_EQ(out.weights[i], i < 4 ? 1.0 : 0.5);
    }
    // Inner side reversed, outer side as it was.
    QxSDivFaceCorners inner;
    QxSDivFaceCorners outer;
    ASSERT_TRUE(mesh.getFaceVertices(0, inner));
    ASSERT_TRUE(mesh.getFaceVertices(1, outer));
    EXPECT_EQ(*inner.corners[1], Qx3DPoint(0, 1, 0));
    EXPECT_EQ(*outer.corners[1], Qx3DPoint(1, 0, 0));

    // The push lifts the outer side; the walls stretch evenly.
    for (std::size_t i = 0; i < out.indices.size(); ++i) {
        // giveThickness leaves both sides at the same height and moves nothing itself; the caller
        // applies the push. Adding the weight to z is enough here because each direction is (0, 0,
        // 1).
        mesh.getVertexPosition(out.indices[i])->z += out.weights[i];
    }
    std::multiset<double> heights;
    for (const QxSDivVertex* v : mesh.vertices) {
        heights.insert(v->position.z);
    }
    EXPECT_EQ(heights, (std::multiset<double>{0, 0, 0, 0, 0.5, 0.5, 0.5, 0.5, 1, 1, 1, 1}));
    mesh.subdivide();
    expectSoundTopology(mesh);
}

TEST(SDivThickness, ClosedMeshGetsTwoShellsAndNoWall) {
    QxSDivSurfaceMesh mesh(7);
    ASSERT_TRUE(buildMesh(mesh, cubePositions(), cubeFaces()));
    mesh.rebuildArrays();
    ThicknessLists out;
    mesh.giveThickness(out.indices, out.directions, out.weights, 3);

    expectSoundTopology(mesh);
    // Without border edges there is nothing to wall up, so the 3 rings asked for have no effect.
    EXPECT_EQ(mesh.faceCount, 12);
    EXPECT_EQ(mesh.vertexCount, 16);
    ASSERT_EQ(out.indices.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(out.indices[i], static_cast<int>(8 + i));
        EXPECT_DOUBLE_EQ(out.weights[i], 1.0);
        const Qx3DPoint& p = cubePositions()[i];
        // The cube is centred on the origin, so a corner's position points outwards and a positive
        // dot product means the direction does too.
        EXPECT_GT(out.directions[i].x * p.x + out.directions[i].y * p.y + out.directions[i].z * p.z,
                  0.0); // outward
    }
}

TEST(SDivThickness, OpenGridRimCarriesOneWallColumnPerRimVertex) {
    QxSDivSurfaceMesh mesh(7);
    ASSERT_TRUE(buildFlatGrid(mesh, 2, 2));
    mesh.rebuildArrays();
    mesh.vertices[0]->cusp = true; // a corner of the rim
    ThicknessLists out;
    mesh.giveThickness(out.indices, out.directions, out.weights, 3);

    expectSoundTopology(mesh);
    EXPECT_EQ(countTwinless(mesh), 0);
    // Four inner and four outer faces, and a wall of three rings along the eight border edges.
    EXPECT_EQ(mesh.faceCount, 4 + 4 + 8 * 3);
    // Nine outer vertices, and for each of the eight rim vertices two wall vertices between the
    // sides. The centre vertex is not on the rim and gets no column.
    EXPECT_EQ(out.indices.size(), 9u + 8u * 2u);
    EXPECT_EQ(mesh.vertexCount, 9 + 9 + 8 * 2);
    // The columns under the cusp's outer copy are sharp on both halves.
    int creased = 0;
    for (QxMeshEdge* e = mesh.firstEdge; e; e = e->listNext) {
        if (QxSDivMesh::sdivEdge(e)->crease) {
            ++creased;
            EXPECT_TRUE(QxSDivMesh::sdivEdge(e->twin)->crease);
        }
    }
    // The cusp's column consists of three edges, one per ring, with two half-edges each.
    EXPECT_EQ(creased, 2 * 3);
}

} // namespace
