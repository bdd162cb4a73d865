/*
 * Checks the growing of strips of triangles from chosen border edges, in one or more layers. The
 * call edits the mesh in place and reports the new vertices by index, each with a fraction and a
 * direction, so that a caller can later pull the strip out by a chosen distance. The tests follow
 * that same path: extrude, check the links between faces, edges and vertices, then move the new
 * vertices and look at the normals. Counts are worked out from the number of edges, corners and
 * layers.
 */
#include "mesh/QxMeshBorderExtrusion.h"

#include "tests/figures/triangle_mesh_fixtures.h"
#include "tests/mesh/mesh_test_shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <unordered_set>
#include <vector>

namespace {

using OwnedMesh = std::unique_ptr<QxTriangleMesh>;

// Outputs of one extrusion.
struct Extrusion {
    // The first three lists run in parallel, with one entry per new vertex. The last three run in
    // parallel too, with one entry per outer top edge: its index, then the vertex indices of its
    // two ends.
    std::vector<int> vertices;
    std::vector<double> fractions;
    std::vector<Qx3DPoint> directions;
    std::vector<int> borderEdges;
    std::vector<int> borderA;
    std::vector<int> borderB;

    // An object can be run again, even on another mesh, because the lists are expected to be
    // filled afresh each time.
    void run(QxTriangleMesh& mesh, const std::vector<int>& edges, unsigned layers) {
        extrudeBorderEdges(mesh, vertices, fractions, directions, borderEdges, borderA, borderB,
                           edges, layers);
    }
};

using mesh_test::withClearTags;

OwnedMesh makeTriangle() {
    return withClearTags(makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}));
}

// Compares positions exactly and in either direction, and returns the first match. Where two edges
// cover the same two points the later one is not seen, and -1 means there is none.
int findEdge(const QxTriangleMesh& mesh, const Qx3DPoint& p, const Qx3DPoint& q) {
    const auto& edges = mesh.getEdges();
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const Qx3DPoint a = *edges[i]->vertexA;
        const Qx3DPoint b = *edges[i]->vertexB;
        if ((a == p && b == q) || (a == q && b == p)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Every link points into the mesh's own lists and agrees with the corner rule.
void expectConsistentTopology(const QxTriangleMesh& mesh) {
    // The addresses are gathered first so that a link can be looked up before it is followed. A
    // stale pointer then ends the check with a failed assertion instead of being read.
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
        for (int k = 0; k < 3; ++k) {
            const QxTriangleMeshEdge* e = f->edges[static_cast<std::size_t>(k)];
            ASSERT_TRUE(edges.count(e));
            ASSERT_TRUE(e->faceA == f.get() || e->faceB == f.get());
            const auto* from = QxTriangleMesh::getFaceCorner(f.get(), k);
            const auto* to = QxTriangleMesh::getFaceCorner(f.get(), (k + 1) % 3);
            EXPECT_TRUE(vertices.count(from));
            EXPECT_NE(from, to);
            // Edge k of a face runs from corner k to corner k + 1. The edge's faceA sees it from
            // vertexA to vertexB and faceB sees it the other way round, which is what keeps two
            // neighbours facing the same way.
            if (e->faceA == f.get()) {
                EXPECT_TRUE(e->vertexA == from && e->vertexB == to);
            } else {
                EXPECT_TRUE(e->vertexB == from && e->vertexA == to);
            }
        }
    }
    for (const auto& e : mesh.getEdges()) {
        ASSERT_TRUE(faces.count(e->faceA));
        EXPECT_TRUE(e->faceB == nullptr || faces.count(e->faceB));
        EXPECT_EQ(e->tag, 0);
    }
    for (const auto& v : mesh.getVertices()) {
        // A vertex names one face to start walks from, and that face must really have the vertex
        // as a corner.
        ASSERT_TRUE(faces.count(v->face));
        bool corner = false;
        for (int k = 0; k < 3; ++k) {
            corner = corner || QxTriangleMesh::getFaceCorner(v->face, k) == v.get();
        }
        EXPECT_TRUE(corner);
        EXPECT_EQ(v->tag, 0);
    }
}

Qx3DPoint normalOf(const QxTriangleMesh& mesh, int face) {
    Qx3DTriangle t;
    mesh.getTriangle(face, t);
    return t.getNormal();
}

// Places the new vertices at vertex + direction x fraction x distance.
void placeNewVertices(QxTriangleMesh& mesh, const Extrusion& x, double distance) {
    // Offsets are added to the current position, so calling this twice on one extrusion would move
    // the vertices twice as far.
    for (std::size_t i = 0; i < x.vertices.size(); ++i) {
        auto& v = *mesh.getVertices()[static_cast<std::size_t>(x.vertices[i])];
        const Qx3DPoint moved = v + x.directions[i] * (x.fractions[i] * distance);
        v.set(moved.x, moved.y, moved.z);
    }
}

TEST(MeshBorderExtrusion, OneEdgeOneLayer) {
    OwnedMesh mesh = makeTriangle();
    const int edge = findEdge(*mesh, {0, 0, 0}, {1, 0, 0});
    ASSERT_GE(edge, 0);
    Extrusion x;
    x.run(*mesh, {edge}, 1);

    // One edge in one layer adds a copy of each end, then two side edges, one diagonal and one top
    // edge, and the two triangles between them.
    EXPECT_EQ(mesh->getVertexCount(), 3 + 2);
    EXPECT_EQ(mesh->getEdgeCount(), 3 + 4);
    EXPECT_EQ(mesh->getFaceCount(), 1 + 2);
    // New vertices are appended, so after the old 0 to 2 they get 3 and 4. Indices a caller
    // already holds stay valid.
    EXPECT_EQ(x.vertices, (std::vector<int>{3, 4}));
    EXPECT_EQ(x.fractions, (std::vector<double>{1.0, 1.0}));
    ASSERT_EQ(x.borderEdges.size(), 1u);
    const QxTriangleMeshEdge* top =
        mesh->getEdges()[static_cast<std::size_t>(x.borderEdges[0])].get();
    EXPECT_EQ(top->faceB, nullptr);
    // The reported ends must follow the edge's own direction, vertexA in borderA and vertexB in
    // borderB, not just be the right pair.
    EXPECT_EQ(top->vertexA, mesh->getVertices()[static_cast<std::size_t>(x.borderA[0])].get());
    EXPECT_EQ(top->vertexB, mesh->getVertices()[static_cast<std::size_t>(x.borderB[0])].get());
    EXPECT_NE(x.borderA[0], x.borderB[0]);
    EXPECT_GE(x.borderA[0], 3);
    EXPECT_GE(x.borderB[0], 3);
    EXPECT_NE(mesh->getEdges()[static_cast<std::size_t>(edge)]->faceB, nullptr); // now interior
    expectConsistentTopology(*mesh);

    // Pulled out, the strip faces the way the triangle does.
    placeNewVertices(*mesh, x, 0.5);
    for (int f = 0; f < mesh->getFaceCount(); ++f) {
        EXPECT_GT(normalOf(*mesh, f).z, 0.0) << f;
    }
}

TEST(MeshBorderExtrusion, AllEdgesOfATriangleInTwoLayers) {
    OwnedMesh mesh = makeTriangle();
    Extrusion x;
    x.run(*mesh, {0, 1, 2}, 2);

    // Three edges in two layers with two triangles each give 12. Corners are shared between
    // neighbouring strips, so there are 3 x 2 = 6 new vertices, not 12.
    EXPECT_EQ(mesh->getFaceCount(), 1 + 12);
    EXPECT_EQ(mesh->getVertexCount(), 3 + 6);
    // The 6 are the side edges, two above each corner. The 12 are a diagonal and a top for each of
    // the three edges in each of the two layers.
    EXPECT_EQ(mesh->getEdgeCount(), 3 + 6 + 12);
    // The entries go corner by corner and, within a corner, from the inner layer outward, as layer
    // / layers: 1/2, then 2/2.
    EXPECT_EQ(x.fractions, (std::vector<double>{0.5, 1.0, 0.5, 1.0, 0.5, 1.0}));
    EXPECT_EQ(x.borderEdges.size(), 3u);
    int border = 0;
    for (const auto& e : mesh->getEdges()) {
        border += e->faceB == nullptr ? 1 : 0;
    }
    EXPECT_EQ(border, 3); // only the outer tops stay open
    expectConsistentTopology(*mesh);
    placeNewVertices(*mesh, x, 1.0);
    for (int f = 0; f < mesh->getFaceCount(); ++f) {
        EXPECT_GT(normalOf(*mesh, f).z, 0.0) << f;
    }
}

TEST(MeshBorderExtrusion, DirectionsOfStraightAndFoldedBorders) {
    // A straight border: length 2, in the plane, at right angles to it.
    OwnedMesh strip = withClearTags(makeStrip(6)); // bottom border y = 0 from x = 0 to 3
    Extrusion x;
    x.run(*strip, {findEdge(*strip, {1, 0, 0}, {2, 0, 0})}, 1);
    ASSERT_EQ(x.directions.size(), 2u);
    // Both ends lie between two border edges that face (0, -1, 0), and adding two such unit
    // directions gives (0, -2, 0).
    for (const Qx3DPoint& d : x.directions) {
        EXPECT_NEAR(d.x, 0.0, 1e-12);
        EXPECT_NEAR(d.y, -2.0, 1e-12);
        EXPECT_NEAR(d.z, 0.0, 1e-12);
    }

    // A fan round v whose two border edges leave along the same ray: their
    // outward directions cancel.
    OwnedMesh fan =
        withClearTags(makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {1, 0, 0}},
                               {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 5}}));
    // Vertices 1 and 5 share a position. They must stay two vertices, or the fan would close
    // around its centre and have no border edges there.
    ASSERT_EQ(fan->getVertexCount(), 6);
    const int edge = findEdge(*fan, {0, 0, 0}, {1, 0, 0});
    ASSERT_GE(edge, 0);
    x.run(*fan, {edge}, 1);
    const QxTriangleMeshEdge* e = fan->getEdges()[static_cast<std::size_t>(edge)].get();
    // With one layer, entry 0 belongs to the edge's vertexA and entry 1 to its vertexB, so the
    // centre's entry depends on which way the edge runs.
    const bool vFirst = *e->vertexA == Qx3DPoint(0, 0, 0);
    const Qx3DPoint& d = x.directions[vFirst ? 0 : 1];
    // The outward directions (0, -1, 0) and (0, 1, 0) add up to zero, which would leave the new
    // vertex unable to move. The expected substitute stands at right angles to the plane of the
    // fan.
    EXPECT_TRUE(d == Qx3DPoint(0, 0, 1));
}

TEST(MeshBorderExtrusion, NothingForZeroLayers) {
    OwnedMesh mesh = makeTriangle();
    Extrusion x;
    // Leftovers are planted here to show that the outputs are emptied even when there is nothing
    // to extrude.
    x.vertices = {7};
    x.fractions = {0.5};
    x.run(*mesh, {0, 1, 2}, 0);
    EXPECT_TRUE(x.vertices.empty());
    EXPECT_TRUE(x.fractions.empty());
    EXPECT_TRUE(x.borderEdges.empty());
    EXPECT_EQ(mesh->getFaceCount(), 1);
    EXPECT_EQ(mesh->getEdgeCount(), 3);
}

TEST(MeshBorderExtrusion, SkipsInnerRepeatedAndUnknownEdges) {
    OwnedMesh strip = withClearTags(makeStrip(2)); // two triangles sharing one edge
    const int inner = findEdge(*strip, {1, 0, 0}, {0, 1, 0});
    const int border = findEdge(*strip, {0, 0, 0}, {1, 0, 0});
    ASSERT_GE(inner, 0);
    ASSERT_GE(border, 0);
    ASSERT_NE(strip->getEdges()[static_cast<std::size_t>(inner)]->faceB, nullptr);
    Extrusion x;
    // Of the five entries only the first mention of the border edge counts. The inner edge already
    // has two faces, -1 and 99 are outside the edge list, and the repeat comes after the edge has
    // gained its second face.
    x.run(*strip, {inner, -1, border, 99, border}, 1);
    EXPECT_EQ(strip->getFaceCount(), 2 + 2);
    EXPECT_EQ(x.borderEdges.size(), 1u);
    EXPECT_EQ(x.vertices.size(), 2u);
    expectConsistentTopology(*strip);
    // No edge carries three triangles: every face is listed by its edges once.
    for (const auto& e : strip->getEdges()) {
        EXPECT_NE(e->faceA, e->faceB);
    }
}

} // namespace
