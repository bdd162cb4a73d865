/*
 * Checks how crease and cusp flags are written to and read from subdivision meshes by edge number,
 * face number and vertex index. Each test builds a small mesh, sets flags through the mesh's own
 * calls, then compares the result with a reader or with a walk over the half-edge list. An edge
 * number is a position in that list, so the two helpers below use the same order as the calls
 * under test. Bad input matters as much as good: some calls keep the part before the error, others
 * must change nothing.
 */
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "tests/figures/sdiv_test_meshes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

using namespace sdivtest;

// Yields one entry per half-edge in list order, so an inner edge creased on both sides counts
// twice.
std::vector<bool> allCreases(const QxSDivMesh& mesh) {
    std::vector<bool> out;
    for (const QxMeshEdge* e = mesh.firstEdge; e; e = e->listNext) {
        out.push_back(QxSDivMesh::sdivEdge(e)->crease);
    }
    return out;
}

// Walks the list from its head without a bounds check. An index equal to the edge count gives
// null, and a larger one would dereference null.
QxMeshEdge* edgeNumber(QxSDivMesh& mesh, int index) {
    QxMeshEdge* e = mesh.firstEdge;
    for (int i = 0; i < index; ++i) {
        e = e->listNext;
    }
    return e;
}

TEST(SDivCreaseData, BadEdgeIndexAppliesEntriesBeforeIt) {
    QxSDivMesh mesh(0);
    ASSERT_TRUE(buildMesh(mesh, cubePositions(), cubeFaces()));
    ASSERT_EQ(mesh.edgeCount, 24);

    // Index 24 is one past the last half-edge. Entries 0 and 5 come before it and stay applied,
    // while 7 comes after it and is never reached.
    EXPECT_FALSE(mesh.setEdgeCreases({0, 5, 24, 7}, {true, true, true, true}));
    for (int i = 0; i < 24; ++i) {
        QxMeshEdge* e = edgeNumber(mesh, i);
        // Writing a crease by edge number also sets the twin, so up to four half-edges are
        // expected to be creased.
        const bool expected =
            i == 0 || i == 5 || e == edgeNumber(mesh, 0)->twin || e == edgeNumber(mesh, 5)->twin;
        EXPECT_EQ(QxSDivMesh::sdivEdge(e)->crease, expected) << "edge " << i;
    }

    std::vector<bool> read = {true}; // appended to
    // Reading stops at -1 in the same way: edge 5 gives true, edge 1 gives false, and both follow
    // the true already in the list.
    EXPECT_FALSE(mesh.getEdgeCreases({5, 1, -1, 0}, read));
    EXPECT_EQ(read, (std::vector<bool>{true, true, false}));
    read.clear();
    EXPECT_TRUE(mesh.getEdgeCreases({0, 1}, read));
    EXPECT_EQ(read, (std::vector<bool>{true, false}));
}

TEST(SDivCreaseData, UnequalListsChangeNothing) {
    QxSDivMesh mesh(0);
    ASSERT_TRUE(buildMesh(mesh, cubePositions(), cubeFaces()));
    const std::vector<bool> before = allCreases(mesh);
    EXPECT_FALSE(mesh.setEdgeCreases({0, 1}, {true}));
    EXPECT_EQ(allCreases(mesh), before);
    // Two empty lists have equal lengths, so this succeeds with nothing to do.
    EXPECT_TRUE(mesh.setEdgeCreases({}, {}));
}

TEST(SDivCreaseData, FaceCreasesReadThenWrittenAreRestoredOnBothTwins) {
    QxSDivMesh mesh(0);
    ASSERT_TRUE(buildMesh(mesh, cubePositions(), cubeFaces()));
    // Face 2 (0 1 5 4): its edges 0->1 and 5->4 creased on this half only.
    QxSDivMesh::sdivEdge(findEdge(mesh, 0, 1))->crease = true;
    QxSDivMesh::sdivEdge(findEdge(mesh, 5, 4))->crease = true;

    std::vector<bool> bits;
    ASSERT_TRUE(mesh.getFaceEdgeCreases(2, bits));
    EXPECT_EQ(bits, (std::vector<bool>{true, false, true, false}));

    // Every half-edge is cleared first, so the flags found later can only come from the write by
    // face.
    for (QxMeshEdge* e = mesh.firstEdge; e; e = e->listNext) {
        QxSDivMesh::sdivEdge(e)->crease = false;
    }
    ASSERT_TRUE(mesh.setFaceEdgeCreases(2, bits));
    std::vector<bool> again;
    ASSERT_TRUE(mesh.getFaceEdgeCreases(2, again));
    EXPECT_EQ(again, bits);
    EXPECT_TRUE(QxSDivMesh::sdivEdge(findEdge(mesh, 1, 0))->crease);
    EXPECT_TRUE(QxSDivMesh::sdivEdge(findEdge(mesh, 4, 5))->crease);
    // Two edges were written, each on both halves, which makes four. The direct writes above had
    // set two halves only.
    int creased = 0;
    for (bool c : allCreases(mesh)) {
        creased += c ? 1 : 0;
    }
    EXPECT_EQ(creased, 4);
}

// A control mesh numbers faces by its face array (as the reader and the undo
// record do); the same reads and writes through the array and through the
// list walk of a plain subdivision mesh.
TEST(SDivCreaseData, ControlMeshFaceNumbersFollowItsFaceArray) {
    QxSDivSurfaceMesh control(0);
    QxSDivMesh plain(0);
    ASSERT_TRUE(buildMesh(control, cubePositions(), cubeFaces()));
    ASSERT_TRUE(buildMesh(plain, cubePositions(), cubeFaces()));
    control.rebuildArrays();
    ASSERT_EQ(control.faces.size(), 6u);
    // Neighbouring faces share edges, so a later face overwrites flags set by an earlier one. The
    // two meshes are therefore compared with each other and not with the written pattern.
    for (QxSDivMesh* mesh : {static_cast<QxSDivMesh*>(&control), &plain}) {
        for (std::int32_t f = 0; f < 6; ++f) {
            ASSERT_TRUE(mesh->setFaceEdgeCreases(f, {f % 2 == 0, true, false, f == 5}));
        }
    }
    EXPECT_EQ(allCreases(control), allCreases(plain));
    for (std::int32_t f = 0; f < 6; ++f) {
        std::vector<bool> a, b;
        ASSERT_TRUE(control.getFaceEdgeCreases(f, a));
        ASSERT_TRUE(plain.getFaceEdgeCreases(f, b));
        EXPECT_EQ(a, b) << "face " << f;
    }
    // Face 0 is the array's first entry, whatever the list holds.
    std::swap(control.faces[0], control.faces[1]);
    // After the swap, number 0 of the control mesh must name the face that the plain mesh still
    // numbers 1.
    std::vector<bool> first;
    ASSERT_TRUE(control.getFaceEdgeCreases(0, first));
    std::vector<bool> second;
    ASSERT_TRUE(plain.getFaceEdgeCreases(1, second));
    EXPECT_EQ(first, second);
}

TEST(SDivCreaseData, BadFaceDataChangesNothing) {
    QxSDivMesh mesh(0);
    ASSERT_TRUE(buildMesh(mesh, cubePositions(), cubeFaces()));
    const std::vector<bool> before = allCreases(mesh);
    struct Case {
        std::int32_t face;
        std::vector<bool> bits;
    };
    // The first two cases lie just outside the face range 0 to 5; the other two give a
    // four-cornered face one flag too few and one too many.
    const std::vector<Case> cases = {{-1, {true, true, true, true}},
                                     {6, {true, true, true, true}},
                                     {0, {true, true, true}},
                                     {0, {true, true, true, true, true}}};
    for (const Case& c : cases) {
        EXPECT_FALSE(mesh.setFaceEdgeCreases(c.face, c.bits)) << "face " << c.face;
        EXPECT_EQ(allCreases(mesh), before);
    }
    // A failed read by face leaves the output empty, unlike the read by edge number, which keeps
    // earlier entries.
    std::vector<bool> bits = {true};
    EXPECT_FALSE(mesh.getFaceEdgeCreases(6, bits));
    EXPECT_TRUE(bits.empty());
}

TEST(SDivCreaseData, FaceEdgeCreasesPerFaceFollowCornerCounts) {
    QxSDivMesh mesh(0);
    const std::vector<Qx3DPoint> p = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}};
    // The quad and the triangle share edge 1-2. It is the quad's second edge (1->2) but the
    // triangle's third (2->1), hence the different positions of the 1 below.
    ASSERT_TRUE(buildMesh(mesh, p, {{0, 1, 2, 3}, {1, 4, 2}}));
    setCrease(mesh, 1, 2);
    std::vector<std::vector<unsigned char>> creases;
    mesh.collectFaceEdgeCreases(creases);
    ASSERT_EQ(creases.size(), 2u);
    EXPECT_EQ(creases[0], (std::vector<unsigned char>{0, 1, 0, 0}));
    EXPECT_EQ(creases[1], (std::vector<unsigned char>{0, 0, 1}));
}

TEST(SDivCreaseData, CuspFlagsFromFileDataAreCheckedFirst) {
    QxSDivSurfaceMesh mesh(0);
    ASSERT_TRUE(buildMesh(mesh, cubePositions(), cubeFaces()));
    mesh.rebuildArrays();
    struct Case {
        std::vector<std::int32_t> indices;
        std::vector<bool> bits;
    };
    // In the first case index 0 is valid and 8 is not. Vertex 0 must still stay unflagged, so the
    // whole list has to be checked before the first write.
    const std::vector<Case> bad = {
        {{0, 8}, {true, true}}, {{-1, 2}, {true, true}}, {{0, 1}, {true}}, {{0}, {true, true}}};
    for (const Case& c : bad) {
        EXPECT_FALSE(QxSDivMesh::setCuspFlags(c.indices, mesh.vertices, c.bits));
        std::vector<bool> cusps;
        mesh.collectCuspFlags(cusps);
        EXPECT_EQ(cusps, std::vector<bool>(8, false));
    }
    EXPECT_TRUE(QxSDivMesh::setCuspFlags({7, 2, 0}, mesh.vertices, {true, true, false}));
    // The entry already present shifts the result by one: vertices 2 and 7 show up at positions 3
    // and 8.
    std::vector<bool> cusps = {false}; // appended to
    mesh.collectCuspFlags(cusps);
    EXPECT_EQ(cusps,
              (std::vector<bool>{false, false, false, true, false, false, false, false, true}));
}

TEST(SDivCreaseData, BoundaryEdgeCreaseIsClearedByArrayRebuild) {
    QxSDivSurfaceMesh mesh(0);
    // A single quad has no neighbours, so none of its four half-edges has a twin. A crease set on
    // one is accepted, but lasts only until the next array rebuild.
    ASSERT_TRUE(buildMesh(mesh, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2, 3}}));
    mesh.rebuildArrays();
    ASSERT_TRUE(mesh.setEdgeCreases({1}, {true}));
    EXPECT_EQ(allCreases(mesh), (std::vector<bool>{false, true, false, false}));
    mesh.rebuildArrays();
    EXPECT_EQ(allCreases(mesh), std::vector<bool>(4, false));
}

} // namespace
