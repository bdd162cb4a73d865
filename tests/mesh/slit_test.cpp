/*
 * Cuts triangle meshes along chosen edges and checks which vertices and edges are doubled and
 * whether the mesh falls apart. Tests name edges by their end points, and a helper turns these
 * into the edge indices that the cut takes. After each cut the counts are compared with
 * hand-worked changes, pieces are counted by a walk across shared edges, and the links between
 * faces, edges and vertices are checked. An inner vertex opens only when the cut passes through
 * it, so the tips of a cut inside the mesh stay closed.
 */
#include "mesh/QxMeshSlit.h"

#include "tests/figures/triangle_mesh_fixtures.h"
#include "tests/mesh/mesh_test_shapes.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

namespace {

using SlitOwnedMesh = std::unique_ptr<QxTriangleMesh>;

using mesh_test::withClearTags;
using mesh_test::makeClearGrid;
using mesh_test::makeClearOctahedron;

// Matches the ends exactly and in either direction. A missing edge marks the test as failed and
// yields index 0, which is only there to return something.
unsigned slitFindEdge(const QxTriangleMesh& mesh, const Qx3DPoint& p, const Qx3DPoint& q) {
    const auto& edges = mesh.getEdges();
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const Qx3DPoint a = *edges[i]->vertexA;
        const Qx3DPoint b = *edges[i]->vertexB;
        if ((a == p && b == q) || (a == q && b == p)) {
            return static_cast<unsigned>(i);
        }
    }
    ADD_FAILURE() << "no edge " << p.x << "," << p.y << " - " << q.x << "," << q.y;
    return 0;
}

// Counts vertex records at one place: 1 for an ordinary vertex, 2 once a cut has split it.
int verticesAt(const QxTriangleMesh& mesh, const Qx3DPoint& p) {
    int count = 0;
    for (const auto& v : mesh.getVertices()) {
        count += *v == p ? 1 : 0;
    }
    return count;
}

// Pieces of triangles joined across edges.
int countPieces(const QxTriangleMesh& mesh) {
    // Holds the piece number of each face reached so far and so doubles as the visited set of the
    // walk.
    std::map<const QxTriangleMeshFace*, int> piece;
    int pieces = 0;
    for (const auto& f : mesh.getFaces()) {
        if (piece.count(f.get())) {
            continue;
        }
        ++pieces;
        std::vector<const QxTriangleMeshFace*> stack{f.get()};
        // A face is numbered when it goes on the stack, not when it is taken off, so it is never
        // stacked twice.
        piece[f.get()] = pieces;
        while (!stack.empty()) {
            const QxTriangleMeshFace* t = stack.back();
            stack.pop_back();
            for (const QxTriangleMeshEdge* e : t->edges) {
                // A border edge has no faceB. Triangles that merely touch at a vertex are not
                // joined by this walk and count as separate pieces.
                for (const QxTriangleMeshFace* n : {e->faceA, e->faceB}) {
                    if (n != nullptr && !piece.count(n)) {
                        piece[n] = pieces;
                        stack.push_back(n);
                    }
                }
            }
        }
    }
    return pieces;
}

// Every link points into the mesh's own lists and agrees with the corner rule;
// every tag is clear.
void slitExpectConsistentTopology(const QxTriangleMesh& mesh) {
    // The addresses are gathered first, so that a link can be looked up before it is followed; a
    // link to a removed record then fails the check instead of being read.
    std::unordered_set<const void*> faces, edges, vertices;
    for (const auto& f : mesh.getFaces()) {
        faces.insert(f.get());
    }
    for (const auto& e : mesh.getEdges()) {
        edges.insert(e.get());
    }
    for (const auto& v : mesh.getVertices()) {
        vertices.insert(v.get());
    }
    for (const auto& f : mesh.getFaces()) {
        EXPECT_EQ(f->tag, 0);
        for (int k = 0; k < 3; ++k) {
            const QxTriangleMeshEdge* e = f->edges[static_cast<std::size_t>(k)];
            ASSERT_TRUE(edges.count(e));
            ASSERT_TRUE(e->faceA == f.get() || e->faceB == f.get());
            const auto* from = QxTriangleMesh::getFaceCorner(f.get(), k);
            const auto* to = QxTriangleMesh::getFaceCorner(f.get(), (k + 1) % 3);
            EXPECT_TRUE(vertices.count(from));
            // Edge k of a face joins corners k and k + 1. The edge runs from vertexA to vertexB as
            // seen by faceA, and the other way round as seen by faceB.
            if (e->faceA == f.get()) {
                EXPECT_TRUE(e->vertexA == from && e->vertexB == to);
            } else {
                EXPECT_TRUE(e->vertexB == from && e->vertexA == to);
            }
        }
    }
    for (const auto& e : mesh.getEdges()) {
        // A border edge must keep its one face in faceA; only faceB may be null.
        ASSERT_TRUE(faces.count(e->faceA));
        EXPECT_TRUE(e->faceB == nullptr || faces.count(e->faceB));
        EXPECT_TRUE(vertices.count(e->vertexA) && vertices.count(e->vertexB));
        EXPECT_EQ(e->tag, 0);
    }
    for (const auto& v : mesh.getVertices()) {
        ASSERT_TRUE(faces.count(v->face));
        // The face stored in a vertex must really have that vertex as a corner. After a split each
        // copy therefore needs a face from its own side of the cut.
        bool corner = false;
        for (int k = 0; k < 3; ++k) {
            corner = corner || QxTriangleMesh::getFaceCorner(v->face, k) == v.get();
        }
        EXPECT_TRUE(corner);
        EXPECT_EQ(v->tag, 0);
    }
}

// The two outputs of a cut, with one entry for each split vertex: copies[i] lists the indices of
// the vertices that replace it and counts[i] says how many there are. They stay in the object
// between runs, so a test can fill them beforehand.
struct Slit {
    std::vector<std::vector<int>> copies;
    std::vector<int> counts;

    bool run(QxTriangleMesh& mesh, const std::vector<unsigned>& edges) {
        return slitEdges(edges, mesh, copies, counts);
    }
};

TEST(MeshSlit, EdgeWhoseEndsDoNotSplitStaysClosed) {
    struct Case {
        const char* what;
        Qx3DPoint from;
        Qx3DPoint to;
        bool strip;
    };
    // Around each end of the inner edge the triangles still hang together on the far side, so
    // neither end splits. The border edge has a triangle on one side only, so there is nothing to
    // part.
    const Case cases[] = {
        {"inner edge between inner vertices", {1, 1, 0}, {2, 1, 0}, false},
        {"border edge", {1, 0, 0}, {2, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SlitOwnedMesh mesh = c.strip ? withClearTags(makeStrip(6)) : makeClearGrid(4);
        const int vertices = mesh->getVertexCount();
        const int edges = mesh->getEdgeCount();
        Slit slit;
        // Old contents, put in to show that a successful run with no split empties both outputs.
        slit.copies = {{1}};
        slit.counts = {1};
        EXPECT_TRUE(slit.run(*mesh, {slitFindEdge(*mesh, c.from, c.to)})) << c.what;
        EXPECT_TRUE(slit.copies.empty()) << c.what;
        EXPECT_TRUE(slit.counts.empty()) << c.what;
        EXPECT_EQ(mesh->getVertexCount(), vertices) << c.what;
        EXPECT_EQ(mesh->getEdgeCount(), edges) << c.what;
        slitExpectConsistentTopology(*mesh);
    }
}

TEST(MeshSlit, PathOpensBetweenClosedTips) {
    SlitOwnedMesh mesh = makeClearGrid(4); // 25 vertices, B = (2, 2) is vertex 12
    const int edges = mesh->getEdgeCount();
    // Taken before the cut: the address tells afterwards whether vertex 13 itself moved to index
    // 12.
    const auto* afterB = mesh->getVertices()[13].get();
    Slit slit;
    ASSERT_TRUE(slit.run(
        *mesh, {slitFindEdge(*mesh, {1, 2, 0}, {2, 2, 0}), slitFindEdge(*mesh, {2, 2, 0}, {3, 2, 0})}));
    ASSERT_EQ(slit.copies.size(), 1u);
    EXPECT_EQ(slit.counts, (std::vector<int>{2}));
    // Removing the split vertex leaves 24 of the 25, at indices 0 to 23, and its two copies follow
    // at 24 and 25.
    EXPECT_EQ(slit.copies[0], (std::vector<int>{24, 25})); // the copies come last
    EXPECT_EQ(mesh->getVertexCount(), 26);
    EXPECT_EQ(mesh->getVertices()[12].get(), afterB); // later vertices move down
    // Each of the two inner edges becomes a pair, one for each side.
    EXPECT_EQ(mesh->getEdgeCount(), edges + 2);
    EXPECT_EQ(verticesAt(*mesh, {2, 2, 0}), 2);
    EXPECT_EQ(verticesAt(*mesh, {1, 2, 0}), 1);
    EXPECT_EQ(verticesAt(*mesh, {3, 2, 0}), 1);
    // The closed tips at (1,2) and (3,2) hold both sides together, so this is a hole and not a
    // separation.
    EXPECT_EQ(countPieces(*mesh), 1);
    slitExpectConsistentTopology(*mesh);
    // The two sides of each opened edge are border edges now.
    int border = 0;
    for (const auto& e : mesh->getEdges()) {
        border += e->faceB == nullptr ? 1 : 0;
    }
    // The 4 x 4 grid has 4 border edges on each of its 4 sides, and 2 opened edges add 2 sides
    // each.
    EXPECT_EQ(border, 16 + 4);
}

TEST(MeshSlit, CutsSeparateTheMesh) {
    struct Case {
        const char* what;
        bool octahedron;
        std::vector<std::pair<Qx3DPoint, Qx3DPoint>> path;
        int splitVertices;
        int vertexDelta;
        int edgeDelta;
    };
    // The strip edge has both ends on the border, so both split: 2 more vertices, and 1 edge
    // turned into 2. The loop around the octahedron splits its 4 vertices and doubles its 4 edges,
    // although none of them lay on a border.
    const Case cases[] = {
        {"edge across a strip", false, {{{1, 0, 0}, {1, 1, 0}}}, 2, 2, 1},
        {"closed loop on a closed mesh",
         true,
         {{{1, 0, 0}, {0, 1, 0}},
          {{0, 1, 0}, {-1, 0, 0}},
          {{-1, 0, 0}, {0, -1, 0}},
          {{0, -1, 0}, {1, 0, 0}}},
         4,
         4,
         4},
    };
    for (const Case& c : cases) {
        SlitOwnedMesh mesh = c.octahedron ? makeClearOctahedron() : withClearTags(makeStrip(6));
        const int vertices = mesh->getVertexCount();
        const int edges = mesh->getEdgeCount();
        // The indices are all looked up on the uncut mesh, and the cut is then made in one call.
        std::vector<unsigned> chosen;
        for (const auto& [p, q] : c.path) {
            chosen.push_back(slitFindEdge(*mesh, p, q));
        }
        Slit slit;
        ASSERT_TRUE(slit.run(*mesh, chosen)) << c.what;
        EXPECT_EQ(slit.copies.size(), static_cast<std::size_t>(c.splitVertices)) << c.what;
        // Each split vertex has one copy for each of the two pieces.
        for (int n : slit.counts) {
            EXPECT_EQ(n, 2) << c.what;
        }
        EXPECT_EQ(mesh->getVertexCount(), vertices + c.vertexDelta) << c.what;
        EXPECT_EQ(mesh->getEdgeCount(), edges + c.edgeDelta) << c.what;
        EXPECT_EQ(countPieces(*mesh), 2) << c.what;
        slitExpectConsistentTopology(*mesh);
    }
}

TEST(MeshSlit, RefusesEmptyOrUnknownEdges) {
    SlitOwnedMesh mesh = makeClearGrid(2);
    const int edges = mesh->getEdgeCount();
    Slit slit;
    slit.counts = {5};
    EXPECT_FALSE(slit.run(*mesh, {}));
    // Edge 0 is valid, but an index equal to the edge count is the first one past the end. One bad
    // index refuses the whole list, so edge 0 is not cut either.
    EXPECT_FALSE(slit.run(*mesh, {0, static_cast<unsigned>(edges)}));
    EXPECT_EQ(slit.counts, (std::vector<int>{5})); // outputs untouched
    EXPECT_EQ(mesh->getEdgeCount(), edges);
    slitExpectConsistentTopology(*mesh);
}

} // namespace
