// Adding an edge across a face of a subdivision control mesh.

#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "tests/figures/sdiv_test_meshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using sdivtest::IndexLists;
using sdivtest::makeSurfaceMesh;

// Corner vertex numbers of face f in cycle order from its edge.
std::vector<int> cornersOf(const QxSDivSurfaceMesh& mesh, int f) {
    std::vector<int> out;
    // The walk starts at the face's own edge, so the result also shows which corner the face
    // counts as its first. The loop tests at the end because the start edge is also the stop mark.
    const QxMeshEdge* e = mesh.faces[static_cast<std::size_t>(f)]->edge;
    do {
        const auto it = std::find(mesh.vertices.begin(), mesh.vertices.end(), e->origin);
        out.push_back(static_cast<int>(it - mesh.vertices.begin()));
        e = e->next;
    } while (e != mesh.faces[static_cast<std::size_t>(f)]->edge);
    return out;
}

// Standard-kind texture coordinates (u = 10 * corner + 1, v = corner) on face f.
void mapFace(QxSDivSurfaceMesh& mesh, int f, int corners) {
    // Only the first of the seven slots is filled. Each u value names its corner, for example 31
    // for corner 3, so after a split the u list tells which old corner each new one came from.
    QxSDivFaceTexCoords sets(new std::unique_ptr<QxTexCoords>[7]);
    sets[0] = std::make_unique<QxTexCoords>(corners);
    sets[0]->identifier = 42;
    for (int c = 0; c < corners; ++c) {
        sets[0]->getU()[c] = 10.0f * static_cast<float>(c) + 1.0f;
        sets[0]->getV()[c] = static_cast<float>(c);
    }
    // A failed ASSERT leaves only this helper, not the calling test. The sets are moved into the
    // mesh, so sets must not be used afterwards.
    ASSERT_TRUE(mesh.setFaceTexCoordSets(f, std::move(sets)));
}

// An empty result means the face has no texture coordinates in its first slot.
std::vector<float> uOf(const QxSDivSurfaceMesh& mesh, int f) {
    const QxTexCoords* set = mesh.faces[static_cast<std::size_t>(f)]->texCoords[0].get();
    if (!set) {
        return {};
    }
    return std::vector<float>(set->getU(), set->getU() + set->getLength());
}

const std::vector<Qx3DPoint> pentagon = {
    {1, 0, 0}, {0.3, 0.95, 0}, {-0.8, 0.6, 0}, {-0.8, -0.6, 0}, {0.3, -0.95, 0}};

TEST(SDivAddEdge, OppositeCornersOfAQuadGiveTwoTrianglesTheNewOneLast) {
    auto mesh = makeSurfaceMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2, 3}});
    int marker = 0;
    // The address of a local variable stands for a material. It is only compared, to show that the
    // new face takes over the old face's material.
    mesh->faces[0]->material = reinterpret_cast<QxMaterial*>(&marker);
    mapFace(*mesh, 0, 4);

    std::int32_t cornerB = -1, cornerA = -1, face = -1;
    // The outputs come in the reverse order of the picks: cornerB belongs to the second vertex (1)
    // and cornerA to the first (3).
    ASSERT_TRUE(mesh->findCommonFace(3, 1, cornerB, cornerA, face));
    EXPECT_EQ(face, 0);
    EXPECT_EQ(cornerB, 1);
    EXPECT_EQ(cornerA, 3);
    // The smaller corner has to come first, hence 1, 3 here and not cornerA, cornerB. The corners
    // from 1 to 3 go to the new face, and the old face keeps the rest together with both cut
    // corners.
    ASSERT_TRUE(mesh->splitFace(face, 1, 3));

    ASSERT_EQ(mesh->faceCount, 2);
    sdivtest::expectSoundTopology(*mesh);
    EXPECT_EQ(cornersOf(*mesh, 0), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(cornersOf(*mesh, 1), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(mesh->faces[1]->material, mesh->faces[0]->material);
    EXPECT_EQ(mesh->faces[1]->texCoords[0]->identifier, 42u);
    EXPECT_EQ(uOf(*mesh, 0), (std::vector<float>{1, 11, 31}));
    EXPECT_EQ(uOf(*mesh, 1), (std::vector<float>{11, 21, 31}));
    // The new edge pair is appended and twinned.
    EXPECT_EQ(mesh->lastEdge->twin, mesh->lastEdge->listPrev);
}

TEST(SDivAddEdge, PentagonCornersZeroAndTwo) {
    auto mesh = makeSurfaceMesh(pentagon, {{0, 1, 2, 3, 4}});
    mapFace(*mesh, 0, 5);
    std::int32_t cornerB = -1, cornerA = -1, face = -1;
    ASSERT_TRUE(mesh->findCommonFace(0, 2, cornerB, cornerA, face));
    // Here vertex 0 was picked first, so cornerA = 0 and cornerB = 2 are already in ascending
    // order.
    ASSERT_TRUE(mesh->splitFace(face, cornerA, cornerB));

    sdivtest::expectSoundTopology(*mesh);
    EXPECT_EQ(cornersOf(*mesh, 1), (std::vector<int>{0, 1, 2}));
    // Corner 1 is cut off along with the edge 0 -> 1 that the old face started from, so its start
    // must move to the new edge. Otherwise the old face would begin on an edge that now belongs to
    // the new one.
    EXPECT_EQ(cornersOf(*mesh, 0), (std::vector<int>{0, 2, 3, 4}));
    EXPECT_EQ(mesh->faces[0]->cornerCount, 4);
    EXPECT_EQ(mesh->faces[1]->cornerCount, 3);
    // The old face now starts with the new edge c0 -> c2.
    const QxMeshEdge* first = mesh->faces[0]->edge;
    EXPECT_EQ(first->twin->face, mesh->faces[1]);
    // The coordinates follow the corners: the old face loses only the value 11 of corner 1, while
    // both pieces keep 1 and 21 at the cut.
    EXPECT_EQ(uOf(*mesh, 0), (std::vector<float>{1, 21, 31, 41}));
    EXPECT_EQ(uOf(*mesh, 1), (std::vector<float>{1, 11, 21}));
}

TEST(SDivAddEdge, InnerCornersKeepTheOldFaceStart) {
    auto mesh = makeSurfaceMesh(pentagon, {{0, 1, 2, 3, 4}});
    // The cut does not touch the old face's first edge 0 -> 1, so its corner order still begins at
    // 0.
    ASSERT_TRUE(mesh->splitFace(0, 1, 3));
    sdivtest::expectSoundTopology(*mesh);
    EXPECT_EQ(cornersOf(*mesh, 0), (std::vector<int>{0, 1, 3, 4}));
    EXPECT_EQ(cornersOf(*mesh, 1), (std::vector<int>{1, 2, 3}));
    // Unmapped faces give unmapped pieces.
    EXPECT_EQ(mesh->faces[1]->texCoords[0], nullptr);
}

TEST(SDivAddEdge, RefusalsChangeNothing) {
    // Two quads sharing the edge 1-4, and a separate triangle.
    auto mesh = makeSurfaceMesh({{0, 0, 0},
                                 {1, 0, 0},
                                 {2, 0, 0},
                                 {0, 1, 0},
                                 {1, 1, 0},
                                 {2, 1, 0},
                                 {5, 5, 0},
                                 {6, 5, 0},
                                 {5, 6, 0}},
                                {{0, 1, 4, 3}, {1, 2, 5, 4}, {6, 7, 8}});
    const int edges = mesh->edgeCount;
    std::int32_t cornerB = -1, cornerA = -1, face = -1;
    EXPECT_FALSE(mesh->findCommonFace(4, 4, cornerB, cornerA, face));  // same vertex
    EXPECT_FALSE(mesh->findCommonFace(0, 2, cornerB, cornerA, face));  // no common face
    EXPECT_FALSE(mesh->findCommonFace(0, 7, cornerB, cornerA, face));  // other piece
    EXPECT_FALSE(mesh->findCommonFace(0, 99, cornerB, cornerA, face)); // out of range
    EXPECT_FALSE(mesh->findCommonFace(-1, 0, cornerB, cornerA, face));
    // None of the failed searches wrote to face, so it still has its starting value.
    EXPECT_EQ(face, -1);

    struct Case {
        int face, i, j;
    };
    // The pairs 0-1, 1-2 and 0-3 are neighbours in a quad, the last across the wrap, and so is 0-2
    // in the triangle. The pair 2-1 is in descending order, corner 4 does not exist in a quad, and
    // 5 and -1 are not face numbers here.
    for (const Case& c : {Case{0, 0, 1}, Case{0, 1, 2}, Case{0, 0, 3}, Case{0, 2, 1}, Case{0, 0, 4},
                          Case{2, 0, 2}, Case{5, 0, 2}, Case{-1, 0, 2}}) {
        EXPECT_FALSE(mesh->splitFace(c.face, c.i, c.j)) << c.face << " " << c.i << " " << c.j;
    }
    EXPECT_EQ(mesh->faceCount, 3);
    EXPECT_EQ(mesh->edgeCount, edges);
    sdivtest::expectSoundTopology(*mesh);
}

TEST(SDivAddEdge, CommonFaceFollowsTheRingOfTheSecondVertex) {
    // Vertices 1 and 4 share both quads; the first face in the ring of the
    // second picked vertex is the one divided.
    auto mesh = makeSurfaceMesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}},
                                {{0, 1, 4, 3}, {1, 2, 5, 4}});
    std::vector<QxMeshFace*> ring;
    // Vertex 4 is the second pick in the search below, so its ring, not that of vertex 1, decides
    // which quad is found.
    collectFaceRing(ring, mesh->vertices[4]);
    ASSERT_FALSE(ring.empty());
    std::int32_t cornerB = -1, cornerA = -1, face = -1;
    ASSERT_TRUE(mesh->findCommonFace(1, 4, cornerB, cornerA, face));
    EXPECT_EQ(mesh->faces[static_cast<std::size_t>(face)], ring.front());
    // The corner numbers count from the start of the face found, so they are turned back into
    // vertices instead of being compared with fixed numbers.
    const std::vector<int> corners = cornersOf(*mesh, face);
    EXPECT_EQ(corners[static_cast<std::size_t>(cornerB)], 4);
    EXPECT_EQ(corners[static_cast<std::size_t>(cornerA)], 1);
}

} // namespace
