// Edge listings, edge removal, border extension and slits of subdivision
// control meshes.
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "tests/figures/sdiv_face_edit_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace {

using namespace sdivedit;

// Entry k of each filled array describes the same edge: its half-edge record, that half's position
// in the mesh's edge list, and the indices of its start and end vertex. The boundary and inner
// listings take no edges argument, so edges stays empty for them.
struct Listing {
    std::vector<QxMeshEdge*> edges;
    std::vector<std::int32_t> positions;
    std::vector<std::int32_t> starts;
    std::vector<std::int32_t> ends;
};

// Each entry becomes (smaller, larger), so 1->4 and 4->1 fall together as {1, 4}. A set as large
// as the listing therefore proves that no edge was listed by both of its halves.
std::set<std::pair<int, int>> undirected(const Listing& l) {
    std::set<std::pair<int, int>> s;
    for (std::size_t k = 0; k < l.starts.size(); ++k) {
        s.emplace(std::min(l.starts[k], l.ends[k]), std::max(l.starts[k], l.ends[k]));
    }
    return s;
}

TEST(SDivEdgeListing, EveryEdgeOnceBoundaryAndInnerApart) {
    QxSDivSurfaceMesh grid(7);
    buildGrid(grid, 2, 1); // 6 vertices, 2 quads sharing 1-4
    Listing all;
    all.positions = {99}; // outputs are appended to
    grid.listEdges(all.edges, all.positions, all.starts, all.ends);
    // The entry 99 already present plus 7 edges: 4 horizontal and 3 vertical ones.
    ASSERT_EQ(all.positions.size(), 8u);
    // The 99 has to go before the checks below, since it would shift positions against the other
    // arrays and break the ascending order.
    all.positions.erase(all.positions.begin());
    EXPECT_EQ(all.edges.size(), 7u);
    EXPECT_EQ(undirected(all).size(), 7u);
    EXPECT_TRUE(std::is_sorted(all.positions.begin(), all.positions.end()));
    for (std::size_t k = 0; k < all.edges.size(); ++k) {
        EXPECT_EQ(all.edges[k]->origin, grid.vertices[static_cast<std::size_t>(all.starts[k])]);
        EXPECT_EQ(all.edges[k]->next->origin, grid.vertices[static_cast<std::size_t>(all.ends[k])]);
        // An inner edge has two halves to choose from, and the listed one runs from the lower to
        // the higher vertex index. A boundary edge has one half and keeps its direction, as 3->0
        // does here.
        if (all.edges[k]->twin) {
            EXPECT_LT(all.starts[k], all.ends[k]);
        }
    }
    // Two listed halves start at vertex 1: 1->4 of face 0 and 1->2 of face 1. The search takes the
    // first, so it relies on the half-edges of face 0 coming earlier in the list.
    const auto shared = std::find(all.starts.begin(), all.starts.end(), 1) - all.starts.begin();
    EXPECT_EQ(all.positions[static_cast<std::size_t>(shared)], edgePosition(grid, 1, 4));

    Listing rim;
    grid.listBoundaryEdges(rim.positions, rim.starts, rim.ends);
    // 7 edges less the shared one, 1-4.
    EXPECT_EQ(rim.positions.size(), 6u);
    EXPECT_EQ(undirected(rim).count({1, 4}), 0u);

    Listing inner;
    grid.listInnerEdges(inner.positions, inner.starts, inner.ends);
    ASSERT_EQ(inner.positions.size(), 1u);
    EXPECT_EQ(inner.positions[0], std::min(edgePosition(grid, 1, 4), edgePosition(grid, 4, 1)));
    // The walk covers all 8 half-edges, so the half of 1-4 that no listing reports must carry its
    // number too.
    std::int32_t k = 0;
    for (const QxMeshEdge* e = grid.firstEdge; e; e = e->listNext) {
        EXPECT_EQ(e->mark, k++); // left holding the list positions
    }
}

TEST(SDivEdgeListing, ClosedCubeHasTwelveEdgesAndNoRim) {
    QxSDivSurfaceMesh cube(7);
    buildCube(cube);
    Listing all;
    cube.listEdges(all.edges, all.positions, all.starts, all.ends);
    // 6 faces with 4 half-edges each make 24 halves, paired into 12 edges. The set and the plain
    // count must agree, or some edge was listed twice.
    EXPECT_EQ(undirected(all).size(), 12u);
    EXPECT_EQ(all.edges.size(), 12u);
    Listing rim;
    cube.listBoundaryEdges(rim.positions, rim.starts, rim.ends);
    EXPECT_TRUE(rim.positions.empty());
    Listing inner;
    cube.listInnerEdges(inner.positions, inner.starts, inner.ends);
    EXPECT_EQ(inner.positions.size(), 12u);
    for (std::int32_t v = 0; v < 8; ++v) {
        EXPECT_FALSE(cube.isBoundaryVertex(v));
    }
}

TEST(SDivEdgeListing, BoundaryVertex) {
    QxSDivSurfaceMesh grid(7);
    buildGrid(grid, 2, 2);
    EXPECT_TRUE(grid.isBoundaryVertex(0));
    EXPECT_TRUE(grid.isBoundaryVertex(1));
    // Vertex 4 is the centre of the 2 x 2 grid, the one vertex with faces all round. The grid has
    // vertices 0 to 8, so -1 and 9 lie just outside the range and are answered with false.
    EXPECT_FALSE(grid.isBoundaryVertex(4));
    EXPECT_FALSE(grid.isBoundaryVertex(-1));
    EXPECT_FALSE(grid.isBoundaryVertex(9));
}

// ---- edge removal ----

TEST(SDivRemoveEdge, BoundaryEdges) {
    QxSDivSurfaceMesh quad(7);
    buildGrid(quad, 1, 1);
    QxSDivSurfaceMesh::EdgeRemovalResult r;
    EXPECT_FALSE(quad.removeEdge(0, r)); // the only face
    // The quad has half-edges 0 to 3, so 4 is the first position past the end. Refused calls must
    // leave the counts checked below as they were.
    EXPECT_FALSE(quad.removeEdge(4, r));
    EXPECT_FALSE(quad.removeEdge(-1, r));
    EXPECT_EQ(quad.faceCount, 1);
    EXPECT_EQ(quad.edgeCount, 4);

    QxSDivSurfaceMesh strip(7);
    buildGrid(strip, 2, 1);
    // 0->1 has no twin, so its face goes and nothing replaces it. Vertices 0 and 3 belonged to
    // that face alone and go with it, which leaves 6 - 2 = 4.
    ASSERT_TRUE(strip.removeEdge(edgePosition(strip, 0, 1), r));
    expectSoundControlMesh(strip);
    EXPECT_EQ(r.removedFaceCount, 1);
    EXPECT_EQ(r.firstFace, 0);
    EXPECT_EQ(r.appendedFaceCount, 0);
    EXPECT_TRUE(r.verticesRemoved);
    EXPECT_EQ(strip.faceCount, 1);
    EXPECT_EQ(strip.vertexCount, 4);
}

// Either half of the shared edge of two quads: one hexagon with the material
// of the face across the picked half and no texture coordinates.
TEST(SDivRemoveEdge, SharedEdgeOfTwoQuadsMakesAHexagon) {
    // Made-up addresses that the test only compares. They point at no object, so they must not be
    // dereferenced.
    auto* m0 = reinterpret_cast<QxMaterial*>(std::uintptr_t{0x40});
    auto* m1 = reinterpret_cast<QxMaterial*>(std::uintptr_t{0x80});
    // 1->4 belongs to face 0, so the face across is face 1 and m1 is expected; 4->1 belongs to
    // face 1 and yields m0.
    const struct {
        int from, to;
        QxMaterial* expected;
    } cases[] = {{1, 4, m1}, {4, 1, m0}};
    for (const auto& c : cases) {
        QxSDivSurfaceMesh strip(7);
        buildGrid(strip, 2, 1);
        strip.faces[0]->material = m0;
        strip.faces[1]->material = m1;
        for (QxSDivFace* f : strip.faces) {
            // Slot 0 is filled in both faces so that the check for null slots at the end can tell
            // dropped coordinates from ones that never existed.
            f->texCoords = std::make_unique<std::unique_ptr<QxTexCoords>[]>(7);
            f->texCoords[0] = std::make_unique<QxTexCoords>(4);
        }
        QxSDivSurfaceMesh::EdgeRemovalResult r;
        ASSERT_TRUE(strip.removeEdge(edgePosition(strip, c.from, c.to), r));
        expectSoundControlMesh(strip);
        EXPECT_EQ(r.removedFaceCount, 2);
        EXPECT_EQ(r.appendedFaceCount, 1);
        EXPECT_FALSE(r.verticesRemoved);
        // Which of the two comes first may depend on the picked half, so the pair is compared
        // without regard to order.
        EXPECT_EQ(std::min(r.firstFace, r.secondFace), 0);
        EXPECT_EQ(std::max(r.firstFace, r.secondFace), 1);
        ASSERT_EQ(strip.faceCount, 1);
        EXPECT_EQ(strip.vertexCount, 6);
        // edgeCount counts half-edges: 2 x 4, less the two halves of the shared edge.
        EXPECT_EQ(strip.edgeCount, 6);
        const QxSDivFace* hexagon = strip.faces[0];
        EXPECT_EQ(hexagon->cornerCount, 6);
        EXPECT_EQ(hexagon->material, c.expected);
        // The array itself must exist on the merged face although its slots are empty; the loop
        // below indexes it.
        ASSERT_TRUE(hexagon->texCoords);
        for (int k = 0; k < 7; ++k) {
            EXPECT_EQ(hexagon->texCoords[k], nullptr);
        }
    }
}

// Quads a-m-b-c and b-m-a-d share the two edges a-m and m-b: whichever half
// is picked, the chain is both edges, m goes and the quad a-d-b-c remains.
TEST(SDivRemoveEdge, TwoConsecutiveSharedEdgesLeaveAQuad) {
    const std::vector<Qx3DPoint> p = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, -1, 0}};
    enum { a, m, b, c, d };
    // The picks cover both edges of the chain and both halves of each, so the chain has to be
    // followed from either end and from either face.
    const std::pair<int, int> picks[] = {{a, m}, {m, b}, {m, a}, {b, m}};
    for (const auto& [from, to] : picks) {
        QxSDivSurfaceMesh mesh(7);
        ASSERT_TRUE(sdivtest::buildMesh(mesh, p, {{a, m, b, c}, {b, m, a, d}}));
        mesh.rebuildArrays();
        // Removal renumbers the vertices, so index m may name another one afterwards. The address
        // is kept for comparison only and is not dereferenced once the edge is gone.
        const QxSDivVertex* middle = mesh.vertices[m];
        QxSDivSurfaceMesh::EdgeRemovalResult r;
        ASSERT_TRUE(mesh.removeEdge(edgePosition(mesh, from, to), r));
        expectSoundControlMesh(mesh);
        EXPECT_TRUE(r.verticesRemoved);
        EXPECT_EQ(r.appendedFaceCount, 1);
        ASSERT_EQ(mesh.faceCount, 1);
        EXPECT_EQ(mesh.faces[0]->cornerCount, 4);
        EXPECT_EQ(mesh.vertexCount, 4);
        EXPECT_EQ(std::find(mesh.vertices.begin(), mesh.vertices.end(), middle),
                  mesh.vertices.end());
        // The quad is now the only face, so none of its four sides has a twin.
        EXPECT_EQ(boundaryEdgeCount(mesh), 4);
    }
}

// Faces that share one edge and also a corner away from it cannot become
// one face: both are deleted.
TEST(SDivRemoveEdge, FacesMeetingElsewhereAreBothDeleted) {
    QxSDivSurfaceMesh mesh(7);
    ASSERT_TRUE(sdivtest::buildMesh(
        mesh,
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, -1, 0}, {2, -1, 0}, {2, 1, 0}, {3, 3, 0}},
        {{0, 1, 2, 3}, {1, 0, 4, 5, 2, 6}, {2, 6, 7}}));
    mesh.rebuildArrays();
    QxSDivSurfaceMesh::EdgeRemovalResult r;
    // Joining the faces across 0-1 would give the cycle 1 2 3 0 4 5 2 6, which passes vertex 2
    // twice. Both go instead, and only the triangle 2 6 7 is left.
    ASSERT_TRUE(mesh.removeEdge(edgePosition(mesh, 0, 1), r));
    expectSoundControlMesh(mesh);
    EXPECT_EQ(r.removedFaceCount, 2);
    EXPECT_EQ(r.appendedFaceCount, 0);
    EXPECT_TRUE(r.verticesRemoved);
    ASSERT_EQ(mesh.faceCount, 1);
    EXPECT_EQ(mesh.faces[0]->cornerCount, 3);
}

// A face whose cycle runs along one edge both ways (a spike, as files can
// hold) has no second face to merge with: refused, nothing changed.
TEST(SDivRemoveEdge, EdgeWithItsTwinInTheSameFaceIsRefused) {
    QxSDivSurfaceMesh mesh(7);
    ASSERT_TRUE(
        sdivtest::buildMesh(mesh, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 1, 0}}, {{0, 1, 2, 1, 3}}));
    mesh.rebuildArrays();
    // Position of the outgoing half 1->2; the face's cycle comes straight back along 2->1.
    const std::int32_t spike = edgePosition(mesh, 1, 2);
    QxMeshEdge* out = sdivtest::findEdge(mesh, 1, 2);
    QxMeshEdge* back = sdivtest::findEdge(mesh, 2, 1);
    ASSERT_TRUE(out && back);
    // Twins have to name each other, so both halves are set. With no twin the picked half would
    // count as a boundary edge and the call would test another case.
    out->twin = back; // the build leaves such pairs apart; a reader may not
    back->twin = out;
    QxSDivSurfaceMesh::EdgeRemovalResult r;
    EXPECT_FALSE(mesh.removeEdge(spike, r));
    EXPECT_EQ(mesh.faceCount, 1);
    // The cycle 0 1 2 1 3 has five half-edges, with the spike counted once in each direction.
    EXPECT_EQ(mesh.edgeCount, 5);
}

// ---- border extension ----

TEST(SDivExtendBorder, OpenSquareRimBecomesAClosedBand) {
    QxSDivSurfaceMesh quad(7);
    buildGrid(quad, 1, 1);
    // The cusp has to be set before the extension, which reads it when it decides which side edges
    // to crease.
    sdivtest::vertexAt(quad, 0)->cusp = true;
    std::vector<std::int32_t> rim;
    std::vector<std::int32_t> starts;
    std::vector<std::int32_t> ends;
    quad.listBoundaryEdges(rim, starts, ends);
    ASSERT_EQ(rim.size(), 4u);
    QxSDivSurfaceMesh::BorderExtensionResult r;
    quad.extendBorderEdges(rim, 3, r);
    expectSoundControlMesh(quad);
    // Each of the 4 rim edges gets 3 quads: 1 + 4 * 3 = 13. Neighbouring edges share the column of
    // new vertices at their common corner, so there are 4 columns of 3 and 4 + 12 = 16 vertices.
    EXPECT_EQ(quad.faceCount, 13);
    EXPECT_EQ(quad.vertexCount, 16);
    EXPECT_EQ(boundaryEdgeCount(quad), 4); // the outer rim of the band only
    ASSERT_EQ(r.newVertexIndices.size(), 12u);
    ASSERT_EQ(r.parameters.size(), 12u);
    ASSERT_EQ(r.directions.size(), 12u);
    // New vertices are numbered after the 4 old ones and grouped by corner, from the inside out.
    // Entry k = 4 is vertex 8, the second of its column, with parameter (4 % 3 + 1) / 3 = 2/3.
    for (std::size_t k = 0; k < 12; ++k) {
        EXPECT_EQ(r.newVertexIndices[k], static_cast<std::int32_t>(4 + k));
        EXPECT_DOUBLE_EQ(r.parameters[k], static_cast<double>(k % 3 + 1) / 3.0);
    }
    // Each corner's three copies sit at the corner and leave it diagonally.
    for (std::size_t k = 0; k < 12; k += 3) {
        const Qx3DPoint& corner = quad.vertices[4 + k]->position;
        // The square's centre is (0.5, 0.5). For the corner (0, 0) outward is (-0.5, -0.5), and
        // times 2 * sqrt(2) that gives (-1.414, -1.414), a vector of length 2.
        const Qx3DPoint outward(corner.x - 0.5, corner.y - 0.5, 0);
        const Qx3DVector& d = r.directions[k];
        EXPECT_NEAR(d.length(), 2.0, 1e-12);
        EXPECT_NEAR(d.x, outward.x * 2 * std::sqrt(2.0), 1e-12);
        EXPECT_NEAR(d.y, outward.y * 2 * std::sqrt(2.0), 1e-12);
        // The old corner and its three copies: the extension creates the vertices in place and
        // leaves moving them to the caller.
        EXPECT_EQ(verticesAt(quad, corner), 4);
    }
    // Side edges at the cusp corner are creased, all other new edges not.
    int creased = 0;
    for (const QxMeshEdge* e = quad.firstEdge; e; e = e->listNext) {
        creased += QxSDivMesh::sdivEdge(e)->crease ? 1 : 0;
    }
    // One column of 3 side edges, each counted through both of its halves.
    EXPECT_EQ(creased, 6);
    ASSERT_EQ(r.edgeCounts.size(), 4u);
    ASSERT_EQ(r.startTops.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
        // One entry for each extended edge, in the order of rim. A value lies above the 4
        // half-edges of the bare quad and at most at the final count, 13 * 4 = 52.
        EXPECT_GT(r.edgeCounts[k], 4);
        EXPECT_LE(r.edgeCounts[k], quad.edgeCount);
        const std::int32_t top = r.startTops[k];
        const std::size_t at =
            std::find(r.newVertexIndices.begin(), r.newVertexIndices.end(), top) -
            r.newVertexIndices.begin();
        // If top were not among the new vertices, at would be 12 and the next line would read past
        // the end of parameters.
        ASSERT_LT(at, 12u);
        EXPECT_DOUBLE_EQ(r.parameters[at], 1.0);
        // A top is the outermost vertex of its column, yet it still lies exactly on the rim vertex
        // it grew from, hence the tolerance of 0.
        EXPECT_TRUE(quad.vertices[static_cast<std::size_t>(top)]->position.equals(
            quad.vertices[static_cast<std::size_t>(starts[k])]->position, 0));
        EXPECT_TRUE(quad.vertices[static_cast<std::size_t>(r.endTops[k])]->position.equals(
            quad.vertices[static_cast<std::size_t>(ends[k])]->position, 0));
    }
}

TEST(SDivExtendBorder, OneEdgeOfAStripHasOpenSides) {
    QxSDivSurfaceMesh strip(7);
    buildGrid(strip, 2, 1);
    const std::int32_t bottom = edgePosition(strip, 0, 1);
    const std::int32_t inner = edgePosition(strip, 1, 4);
    QxSDivSurfaceMesh::BorderExtensionResult r;
    // Zero segments add nothing, even for a valid edge.
    strip.extendBorderEdges({bottom, bottom, inner, 99}, 0, r);
    EXPECT_EQ(strip.faceCount, 2);
    // Of the four entries one counts: the repeated bottom is taken once, inner has a twin, and 99
    // lies beyond the 8 half-edges. That makes 2 new faces and two columns of 2 vertices.
    strip.extendBorderEdges({bottom, bottom, inner, 99}, 2, r);
    expectSoundControlMesh(strip);
    EXPECT_EQ(strip.faceCount, 4);
    EXPECT_EQ(r.newVertexIndices.size(), 4u);
    // The bottom edge gains a twin (-1), both sides of the new strip stay open with 2 segments
    // each (+4), and its outer end adds one (+1): 10.
    EXPECT_EQ(boundaryEdgeCount(strip), 6 - 1 + 4 + 1);
    ASSERT_EQ(r.edgeCounts.size(), 1u);
}

// ---- slits ----

// A path of two inner edges in the middle of a 4 x 4 grid: its end vertices
// keep one fan each, the vertex between them becomes two.
TEST(SDivSlit, PathEndingInside) {
    QxSDivSurfaceMesh grid(7);
    buildGrid(grid, 4, 4);
    std::vector<std::vector<std::int32_t>> split;
    EXPECT_FALSE(grid.slitEdges({}, split));
    // Positions outside the list are skipped, and with nothing left to cut the call reports false,
    // as it does for an empty list.
    EXPECT_FALSE(grid.slitEdges({-3, 1000}, split));
    // Vertex 12 is the centre, (2, 2). The path is given as 11->12 and 13->12, so the halves need
    // not point the same way along it.
    ASSERT_TRUE(grid.slitEdges({edgePosition(grid, 11, 12), edgePosition(grid, 13, 12)}, split));
    expectSoundControlMesh(grid);
    // One fan keeps number 12 and the other gets the next free one, 25. The ends 11 and 13 are not
    // split, so they do not appear.
    EXPECT_EQ(split, (std::vector<std::vector<std::int32_t>>{{12, 25}}));
    EXPECT_EQ(grid.vertexCount, 26);
    // 16 rim edges, and each of the 2 cut edges now shows two open sides.
    EXPECT_EQ(boundaryEdgeCount(grid), 16 + 4);
    for (std::int32_t v : {12, 25}) {
        std::vector<QxMeshFace*> ring;
        collectFaceRing(ring, grid.vertices[static_cast<std::size_t>(v)]);
        // The four faces around the centre are shared out, two on each side of the cut.
        EXPECT_EQ(ring.size(), 2u);
        EXPECT_TRUE(grid.isBoundaryVertex(v));
    }
    for (std::int32_t end : {11, 13}) {
        std::vector<QxMeshFace*> ring;
        collectFaceRing(ring, grid.vertices[static_cast<std::size_t>(end)]);
        EXPECT_EQ(ring.size(), 4u); // one fan, opened at its cut edge
        EXPECT_TRUE(grid.isBoundaryVertex(end));
    }
}

// A slit from the rim splits the rim vertex too.
TEST(SDivSlit, PathFromTheRim) {
    QxSDivSurfaceMesh grid(7);
    buildGrid(grid, 4, 4);
    std::vector<std::vector<std::int32_t>> split;
    ASSERT_TRUE(grid.slitEdges({edgePosition(grid, 10, 11), edgePosition(grid, 11, 12)}, split));
    expectSoundControlMesh(grid);
    // Vertex 10 lies on the rim and 11 inside the path, and the cut parts the faces of both, so
    // each gets a copy. The path ends at 12, where the faces still hang together in one fan.
    EXPECT_EQ(split, (std::vector<std::vector<std::int32_t>>{{10, 25}, {11, 26}}));
    EXPECT_EQ(grid.vertexCount, 27);
}

} // namespace
