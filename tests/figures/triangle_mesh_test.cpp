/*
 * Builds small meshes with known counts and compares the library's results with them after adding,
 * indexed building, removal, appending, copying and transforming. Meshes are made in two ways:
 * triangle by triangle, where open edges are matched within a tolerance and buildTopology then
 * merges the corners and locks the mesh, or in one call from three index lists. After most changes
 * checkMesh walks the vertex, edge and face records and returns the broken links as text, so a
 * failure prints what went wrong. The shared point and face tables are constants, and a test that
 * needs a variant copies them first.
 */
#include "figures/trimesh/QxTriangleMesh.h"

#include "geometry/Qx3DTMatrix.h"
#include "geometry/QxGeometryConstants.h"
#include "geometry/QxParallelTeam.h"

#include <gtest/gtest.h>


#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using TriangleMeshCorners = std::array<int, 3>;

// Corners 0 to 3 run round the square at z = 0 and corner k + 4 lies straight above corner k.
// Tests rely on this numbering when they compare vertex numbers with point numbers.
const std::vector<Qx3DPoint> triangleMeshCubePoints = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                           {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
// Outward, counter-clockwise seen from outside.
const std::vector<TriangleMeshCorners> triangleMeshCubeFaces = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7},
                                        {0, 1, 5}, {0, 5, 4}, {3, 7, 6}, {3, 6, 2},
                                        {0, 4, 7}, {0, 7, 3}, {1, 2, 6}, {1, 6, 5}};
const std::vector<Qx3DPoint> tetraPoints = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
// Each of the six edges is walked once in either direction, which is what lets neighbouring faces
// share it. The first three faces meet at corner 0; leaving out the last one opens a hole with the
// three edges 1-2, 2-3 and 3-1.
const std::vector<TriangleMeshCorners> tetraFaces = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}};

Qx3DTriangle triangleOf(const std::vector<Qx3DPoint>& p, const TriangleMeshCorners& c) {
    return Qx3DTriangle(p[c[0]], p[c[1]], p[c[2]]);
}

// Adds the faces one at a time and stops there: the caller must still run buildTopology to merge
// the corners. A failed ASSERT leaves only this helper, which is why it returns void, and the
// calling test carries on with the faces added so far.
template <typename Mesh>
void addLoose(Mesh& mesh, const std::vector<Qx3DPoint>& p, const std::vector<TriangleMeshCorners>& faces) {
    for (const TriangleMeshCorners& c : faces) {
        ASSERT_TRUE(mesh.addTriangle(triangleOf(p, c), 0.00005));
    }
}

template <typename Mesh>
bool buildIndexed(Mesh& mesh, std::vector<bool>& accepted, const std::vector<Qx3DPoint>& p,
                  const std::vector<TriangleMeshCorners>& faces) {
    // The corner triples are split into three parallel lists, entry t of each belonging to
    // triangle t. Indexes are passed on unchecked so that tests can hand in bad ones, such as -1.
    std::vector<std::int32_t> c0, c1, c2;
    for (const TriangleMeshCorners& c : faces) {
        c0.push_back(c[0]);
        c1.push_back(c[1]);
        c2.push_back(c[2]);
    }
    return mesh.build(accepted, p, c0, c1, c2);
}

// Every structural invariant the mesh promises; an empty string when all hold.
template <typename A> std::string checkMesh(const QxTriangleMeshT<A>& mesh) {
    using Mesh = QxTriangleMeshT<A>;
    std::string faults;
    // These sets hold the addresses of the records in the mesh's own lists. Links are looked up
    // here before they are followed, so a stale link is reported as a fault where possible instead
    // of being read through.
    std::set<const void*> vertices, edges, faces;
    for (const auto& v : mesh.getVertices())
        vertices.insert(v.get());
    for (const auto& e : mesh.getEdges())
        edges.insert(e.get());
    for (const auto& f : mesh.getFaces())
        faces.insert(f.get());
    for (const auto& f : mesh.getFaces()) {
        for (int k = 0; k < 3; ++k) {
            const auto* e = f->edges[k];
            if (!edges.count(e)) {
                faults += "face edge not in the edge list; ";
                // The edge is not one of the mesh's records, so the checks below, which read its
                // fields, have to be skipped.
                continue;
            }
            if (e->faceA != f.get() && e->faceB != f.get())
                faults += "edge does not list face; ";
            // Corner k+1 seen from edge k and from edge k+1 must be the same record.
            const auto* end = e->faceA == f.get() ? e->vertexB : e->vertexA;
            // faceA walks an edge from vertexA to vertexB and faceB walks it back, so the corner
            // this face reaches is vertexB for faceA and vertexA for faceB. For k = 2 the
            // remainder wraps round and the edge must end at corner 0.
            if (end != Mesh::getFaceCorner(f.get(), (k + 1) % 3))
                faults += "corner mismatch; ";
        }
    }
    std::size_t open = 0;
    for (const auto& e : mesh.getEdges()) {
        if (!faces.count(e->faceA))
            faults += "edge without valid faceA; ";
        // faceA must be set on every edge, while a null faceB is legal and marks the edge as open.
        // Removing the face in faceA therefore has to move the remaining face into that place.
        if (e->faceB && !faces.count(e->faceB))
            faults += "edge with stale faceB; ";
        if (!vertices.count(e->vertexA) || !vertices.count(e->vertexB))
            faults += "stale vertex; ";
        open += e->faceB == nullptr ? 1 : 0;
    }
    for (const auto& v : mesh.getVertices()) {
        if (!faces.count(v->face)) {
            faults += "vertex without valid face; ";
            continue;
        }
        bool corner = false;
        for (int k = 0; k < 3; ++k)
            corner = corner || Mesh::getFaceCorner(v->face, k) == v.get();
        if (!corner)
            faults += "vertex not a corner of its face; ";
    }
    // Unlocked, the index holds exactly the open edges; a finished mesh holds
    // only those that face removal opened.
    const std::size_t indexed = mesh.getOpenEdgeIndex().getEntries().size();
    if (!mesh.isLocked() && indexed != open)
        faults += "open-edge index out of step; ";
    for (const auto& entry : mesh.getOpenEdgeIndex().getEntries()) {
        // An entry carries the address of its edge as a plain value. It is looked up among the
        // mesh's edges first, and the short-circuit below keeps an unknown address from being
        // followed.
        const auto* e = reinterpret_cast<const typename Mesh::Edge*>(entry.value);
        if (!edges.count(e) || e->faceB != nullptr)
            faults += "index names a closed edge; ";
    }
    return faults;
}

// Gives one triple of vertex numbers per face, in face order. The numbers follow the mesh's own
// vertex list, so triples of two meshes can be compared directly only when both number their
// vertices alike; otherwise compare positions.
std::vector<TriangleMeshCorners> cornerTriples(const QxTriangleMesh& mesh) {
    std::vector<std::int32_t> c0, c1, c2;
    mesh.getFaceCorners(c0, c1, c2);
    std::vector<TriangleMeshCorners> out;
    for (std::size_t i = 0; i < c0.size(); ++i)
        out.push_back({c0[i], c1[i], c2[i]});
    return out;
}

TEST(TriangleMesh, TetrahedronClosesWithItsFourthFace) {
    QxTriangleMesh mesh;
    EXPECT_FALSE(mesh.isClosed()); // no edge at all
    for (std::size_t i = 0; i < tetraFaces.size(); ++i) {
        ASSERT_TRUE(mesh.addTriangle(triangleOf(tetraPoints, tetraFaces[i]), 0.00005));
        // The edge count grows 3, 5, 6, 6. After the third face all six edges exist, but the three
        // around the last face still have only one face each, so the mesh closes at i == 3 and not
        // before.
        EXPECT_EQ(mesh.isClosed(), i == 3) << "after face " << i;
        EXPECT_EQ("", checkMesh(mesh));
    }
    EXPECT_EQ(mesh.getEdgeCount(), 6);
    EXPECT_EQ(mesh.getOpenEdgeIndex().getEntries().size(), 0u);
    // Before buildTopology the corners are shared only through edges; afterwards one record each.
    EXPECT_NE(mesh.buildTopology(), 0);
    EXPECT_EQ(mesh.getVertexCount(), 4);
    EXPECT_EQ("", checkMesh(mesh));
    EXPECT_TRUE(mesh.hasSimpleBoundary());
}

// A closed torus grid (genus 1: V - E + F = 0), outward faces.
void makeTorus(int nu, int nv, std::vector<Qx3DPoint>& points, std::vector<TriangleMeshCorners>& faces) {
    // Both vectors are appended to, so they must come in empty for the face indexes to fit the
    // points. Point (i, j) gets number j * nu + i, on a tube of radius 1 around a ring of radius
    // 3.
    for (int j = 0; j < nv; ++j) {
        for (int i = 0; i < nu; ++i) {
            const double u = 2 * 3.14159265358979 * i / nu, v = 2 * 3.14159265358979 * j / nv;
            points.emplace_back((3 + std::cos(v)) * std::cos(u), (3 + std::cos(v)) * std::sin(u),
                                std::sin(v));
        }
    }
    // The remainders join the last column and row to the first: with nu = 16, at(16, 0) is point 0
    // again. Without them the grid would keep open borders and run past the last point.
    auto at = [&](int i, int j) { return (j % nv) * nu + (i % nu); };
    for (int j = 0; j < nv; ++j) {
        for (int i = 0; i < nu; ++i) {
            // The cell's two triangles share the diagonal from (i, j) to (i + 1, j + 1). The first
            // walks it back to (i, j) and the second walks it forward, as sharing an edge
            // requires.
            faces.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            faces.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    }
}

TEST(TriangleMesh, ShuffledLooseTorusMatchesTheIndexedBuild) {
    std::vector<Qx3DPoint> points;
    std::vector<TriangleMeshCorners> faces;
    makeTorus(16, 8, points, faces);
    // The fixed seed lets a failing round be repeated with the same library. Each round shuffles
    // the order left by the one before, so the three rounds try different orders.
    std::mt19937 random(11);
    for (int round = 0; round < 3; ++round) {
        std::shuffle(faces.begin(), faces.end(), random);
        QxTriangleMesh loose, indexed;
        addLoose(loose, points, faces);
        EXPECT_TRUE(loose.isClosed());
        EXPECT_TRUE(loose.getOpenEdgeIndex().isEmpty());
        loose.buildTopology();
        std::vector<bool> accepted;
        ASSERT_TRUE(buildIndexed(indexed, accepted, points, faces));
        for (const QxTriangleMesh* mesh : {&loose, &indexed}) {
            EXPECT_EQ(mesh->getVertexCount(), static_cast<int>(points.size()));
            // Every face has three edges and every edge two faces. For the 16 by 8 torus that is
            // 128 points, 256 faces and 256 * 3 / 2 = 384 edges.
            EXPECT_EQ(mesh->getEdgeCount(), static_cast<int>(faces.size() * 3 / 2));
            EXPECT_EQ("", checkMesh(*mesh));
        }
        // Same triangles face by face.
        for (int f = 0; f < loose.getFaceCount(); ++f) {
            // Both ways of building keep the faces in input order and the starting corner of each,
            // so face f can be compared corner by corner. The tolerance is zero because the
            // coordinates are only copied, not computed.
            Qx3DTriangle a, b;
            loose.getTriangle(f, a);
            indexed.getTriangle(f, b);
            EXPECT_TRUE(a.getVertex0().equals(b.getVertex0(), 0.0) &&
                        a.getVertex1().equals(b.getVertex1(), 0.0) &&
                        a.getVertex2().equals(b.getVertex2(), 0.0));
        }
        // Random removals, through shared and bow-tie corners, keep every link valid.
        while (indexed.getFaceCount() > 0) {
            const int f =
                static_cast<int>(random() % static_cast<unsigned>(indexed.getFaceCount()));
            // The reference is made anew in each pass from the current list, since the face
            // removed in the last pass is gone and the position f was drawn for the present face
            // count.
            QxMeshFaceRef ref(indexed.getFaces()[f].get(), &indexed);
            ASSERT_TRUE(indexed.removeFace(ref));
            ASSERT_EQ("", checkMesh(indexed)) << indexed.getFaceCount() << " faces left";
        }
        // Removing the last face must also take the vertices and edges that no face uses any more,
        // or records would be left behind here.
        EXPECT_EQ(indexed.getVertexCount(), 0);
        EXPECT_EQ(indexed.getEdgeCount(), 0);
    }
}

TEST(TriangleMesh, ParallelTransformMatchesThePointTransform) {
    std::vector<Qx3DPoint> points;
    std::vector<TriangleMeshCorners> faces;
    makeTorus(120, 60, points, faces);
    QxTriangleMesh mesh;
    std::vector<bool> accepted;
    ASSERT_TRUE(buildIndexed(mesh, accepted, points, faces));
    // Read row by row, this turns x and y with cosine 0.8 and sine 0.6, stretches z by 3 and moves
    // by (1, 2, -4). The torus point (4, 0, 0) goes to (4.2, 4.4, -4).
    const double values[16] = {0.8, -0.6, 0, 1, 0.6, 0.8, 0, 2, 0, 0, 3, -4, 0, 0, 0, 1};
    const Qx3DTMatrix m(values);
    ASSERT_TRUE(mesh.transform(m));
    for (int v = 0; v < mesh.getVertexCount(); ++v) {
        Qx3DPoint p;
        mesh.getVertex(p, v);
        // Vertex v is compared with point v, which holds because the torus uses all its points and
        // the indexed build keeps their order. With a tolerance of zero, the mesh must give the
        // same coordinates as the single-point transform, not merely close ones.
        ASSERT_TRUE(p.equals(points[v].transformed(m), 0.0)) << v;
    }
}

TEST(TriangleMesh, RefusesNearlyCoincidentCornersAndAddingWhileLocked) {
    QxTriangleMesh mesh;
    // In the first triangle below, z differs by exactly the tolerance and the triangle is still
    // refused, so the bound itself counts as coincident.
    const Qx3DPoint a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
    // Two corners within 5e-05 in every coordinate, for each of the three pairs.
    for (const Qx3DTriangle& t : {Qx3DTriangle(a, Qx3DPoint(0.00004, -0.00004, 0.00005), c),
                                  Qx3DTriangle(a, b, Qx3DPoint(1.00004, 0, 0)),
                                  Qx3DTriangle(Qx3DPoint(0, 0.00003, 0), b, a)}) {
        EXPECT_FALSE(mesh.addTriangle(t, 0.00005));
    }
    EXPECT_EQ(mesh.getFaceCount(), 0);
    // Collinear but distinct corners are accepted.
    EXPECT_TRUE(mesh.addTriangle(Qx3DTriangle(a, b, Qx3DPoint(2, 0, 0)), 0.00005));
    EXPECT_NE(mesh.buildTopology(), 0);
    // buildTopology has locked the mesh, so a single triangle is refused with false and a list
    // reports 0 added. clear removes the lock along with the records, and adding works again.
    EXPECT_FALSE(mesh.addTriangle(Qx3DTriangle(a, b, c), 0.00005));
    EXPECT_EQ(mesh.addTriangleList({Qx3DTriangle(a, b, c)}), 0);
    mesh.clear();
    EXPECT_FALSE(mesh.isLocked());
    EXPECT_TRUE(mesh.addTriangle(Qx3DTriangle(a, b, c), 0.00005));
}

TEST(TriangleMesh, SharedEdgeNeedsOppositeDirection) {
    const Qx3DPoint a(0, 0, 0), b(1, 0, 0), c(0, 1, 0), d(1, 1, 0);
    {
        QxTriangleMesh mesh; // b-c walked c->b then b->c
        ASSERT_TRUE(mesh.addTriangle(Qx3DTriangle(a, b, c), 0.00005));
        ASSERT_TRUE(mesh.addTriangle(Qx3DTriangle(b, d, c), 0.00005));
        // Triangle a, b, c walks from b to c and triangle b, d, c walks from c back to b, so the
        // edge is shared: 3 + 3 - 1 = 5. The second triangle takes over that edge's two vertices
        // and adds only d, giving 4 vertices even before buildTopology.
        EXPECT_EQ(mesh.getEdgeCount(), 5);
        int shared = 0;
        for (const auto& e : mesh.getEdges())
            shared += e->faceB != nullptr ? 1 : 0;
        EXPECT_EQ(shared, 1);
        EXPECT_EQ(mesh.getVertexCount(), 4);
        EXPECT_EQ("", checkMesh(mesh));
    }
    {
        QxTriangleMesh mesh; // b->c in both
        ASSERT_TRUE(mesh.addTriangle(Qx3DTriangle(a, b, c), 0.00005));
        ASSERT_TRUE(mesh.addTriangle(Qx3DTriangle(b, c, d), 0.00005));
        // Both triangles walk from b to c, so the second cannot become the other side of that
        // edge. Nothing is shared: six edges, all open and all in the index, and six vertices.
        EXPECT_EQ(mesh.getEdgeCount(), 6);
        EXPECT_EQ(mesh.getOpenEdgeIndex().getEntries().size(), 6u);
        EXPECT_EQ(mesh.getVertexCount(), 6);
        EXPECT_EQ("", checkMesh(mesh));
    }
    {
        // A shared edge found within the tolerance takes the first triangle's vertices.
        QxTriangleMesh mesh;
        ASSERT_TRUE(mesh.addTriangle(Qx3DTriangle(a, b, c), 0.00005));
        // Open edges are indexed by the sum of their two ends, which is the same whichever way the
        // edge is walked. Here the sum is (1.00004, 1.00004, 0) against (1, 1, 0), off by 0.00004
        // and so within the tolerance.
        ASSERT_TRUE(mesh.addTriangle(
            Qx3DTriangle(Qx3DPoint(1.00004, 0, 0), d, Qx3DPoint(0, 1.00004, 0)), 0.00005));
        EXPECT_EQ(mesh.getEdgeCount(), 5);
        Qx3DTriangle t;
        mesh.getTriangle(1, t);
        EXPECT_EQ(t.getVertex0().x, 1.0);
        EXPECT_EQ(t.getVertex2().y, 1.0);
    }
}

TEST(TriangleMesh, LooseCubeBecomesOneClosedSolid) {
    QxTriangleMesh mesh;
    addLoose(mesh, triangleMeshCubePoints, triangleMeshCubeFaces);
    EXPECT_TRUE(mesh.isClosed());
    // The cube's 12 own edges plus one diagonal on each of its 6 sides make 18, which agrees with
    // 12 faces * 3 / 2.
    EXPECT_EQ(mesh.getEdgeCount(), 18);
    EXPECT_NE(mesh.buildTopology(), 0);
    EXPECT_EQ(mesh.getVertexCount(), 8);
    EXPECT_EQ(mesh.getFaceCount(), 12);
    EXPECT_EQ("", checkMesh(mesh));
    double box[6];
    mesh.getBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
    // The box lists the three maxima first and then the three minima, an order that all the box
    // checks in these tests depend on.
    EXPECT_EQ(std::vector<double>(box, box + 6), (std::vector<double>{1, 1, 1, 0, 0, 0}));
    // Every vertex lies on six faces of the cube's triangulation or fewer, all distinct.
    for (int v = 0; v < mesh.getVertexCount(); ++v) {
        std::vector<QxMeshFaceRef> around;
        mesh.collectFacesAroundVertex(QxMeshVertexRef(mesh.getVertices()[v].get(), &mesh), around);
        std::set<const void*> distinct;
        for (const auto& r : around)
            distinct.insert(r.element);
        // A face reached twice would make the list longer than the set. With these diagonals,
        // corners 0 and 6 have six faces and the others four, 36 in all, which is three per face.
        EXPECT_EQ(distinct.size(), around.size());
        EXPECT_GE(around.size(), 3u);
        for (const auto& r : around) {
            bool has = false;
            for (int k = 0; k < 3; ++k)
                has = has ||
                      QxTriangleMesh::getFaceCorner(r.element, k) == mesh.getVertices()[v].get();
            EXPECT_TRUE(has);
        }
    }
}

TEST(TriangleMesh, FacesAroundAnOpenCornerComeFromBothWalks) {
    // A fan of four triangles around the origin, added in an order that makes
    // the first walk from the incident face hit the open border early.
    QxTriangleMesh mesh;
    const Qx3DPoint o(0, 0, 0);
    const std::vector<Qx3DPoint> rim = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {-1, 1, 0}, {-1, 0, 0}};
    // This triangle lies inside the fan, with one neighbour on one side and two on the other.
    // Starting from it, a walk in a single direction would find only two or three of the four
    // faces, so the second walk has to start again from the same face in the other direction.
    ASSERT_TRUE(mesh.addTriangle(Qx3DTriangle(o, rim[1], rim[2]), 0.00005));
    ASSERT_TRUE(mesh.addTriangle(Qx3DTriangle(o, rim[0], rim[1]), 0.00005));
    ASSERT_TRUE(mesh.addTriangle(Qx3DTriangle(o, rim[2], rim[3]), 0.00005));
    ASSERT_TRUE(mesh.addTriangle(Qx3DTriangle(o, rim[3], rim[4]), 0.00005));
    mesh.buildTopology();
    ASSERT_EQ(mesh.getVertexCount(), 6);
    const auto* centre = mesh.getVertices()[0].get();
    ASSERT_EQ(centre->x, 0.0);
    std::vector<QxMeshFaceRef> around;
    mesh.collectFacesAroundVertex(QxMeshVertexRef(mesh.getVertices()[0].get(), &mesh), around);
    ASSERT_EQ(around.size(), 4u);
    // The vertex's own face comes first in the list, ahead of what the walks add. The set below
    // then shows that neither walk reports it again.
    EXPECT_EQ(around[0].element, centre->face);
    std::set<const void*> distinct;
    for (const auto& r : around)
        distinct.insert(r.element);
    EXPECT_EQ(distinct.size(), 4u);
    EXPECT_TRUE(mesh.hasSimpleBoundary());
}

TEST(TriangleMesh, IndexedBuildRefusesMismatchedLists) {
    QxTriangleMesh mesh;
    addLoose(mesh, tetraPoints, tetraFaces);
    // A refused build must leave its arguments and the mesh as they were. The list starts with one
    // entry so that clearing or refilling it would show, and the mesh starts with four unlocked
    // faces for the same reason.
    std::vector<bool> accepted{true};
    const std::vector<std::int32_t> three{0, 1, 2}, two{0, 1};
    EXPECT_FALSE(mesh.build(accepted, tetraPoints, three, three, two));
    EXPECT_FALSE(
        mesh.build(accepted, tetraPoints, three, three, three, std::vector<std::uint8_t>(2)));
    EXPECT_FALSE(mesh.build(accepted, tetraPoints, {}, {}, {}));
    EXPECT_EQ(mesh.getFaceCount(), 4);
    EXPECT_FALSE(mesh.isLocked());
    EXPECT_EQ(accepted, std::vector<bool>{true});
}

TEST(TriangleMesh, IndexedBuildSkipsBadIndexesAndUnusedPoints) {
    std::vector<Qx3DPoint> points = triangleMeshCubePoints;
    points.push_back({5, 5, 5}); // used by no triangle
    std::vector<TriangleMeshCorners> faces = triangleMeshCubeFaces;
    // The bad triangle goes into the middle of the list so that the faces after it move up by one
    // while `accepted` keeps the input positions. Index 9 is the first invalid one, as the points
    // are numbered 0 to 8.
    faces.insert(faces.begin() + 3, TriangleMeshCorners{0, 1, 9}); // 9 is the point count
    faces.push_back({-1, 0, 1});
    QxTriangleMesh mesh;
    std::vector<bool> accepted;
    ASSERT_TRUE(buildIndexed(mesh, accepted, points, faces));
    std::vector<bool> expected(faces.size(), true);
    expected[3] = false;
    expected.back() = false;
    EXPECT_EQ(accepted, expected);
    EXPECT_EQ(mesh.getVertexCount(), 8);
    EXPECT_EQ(mesh.getFaceCount(), 12);
    EXPECT_TRUE(mesh.isLocked());
    EXPECT_TRUE(mesh.isClosed());
    EXPECT_EQ("", checkMesh(mesh));
    double box[6];
    mesh.getBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
    EXPECT_EQ(box[0], 1.0); // the unused point is not in the box
}

TEST(TriangleMesh, FansTouchingInOnePointFallBackToTheTolerantPath) {
    // Two triangles meeting only at the origin: four open edges there.
    const std::vector<Qx3DPoint> points = {
        {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {-1, 0, 0}, {-1, -1, 0}};
    QxTriangleMesh mesh;
    std::vector<bool> accepted;
    ASSERT_TRUE(buildIndexed(mesh, accepted, points, {{0, 1, 2}, {0, 3, 4}}));
    EXPECT_EQ(accepted, (std::vector<bool>{true, true}));
    EXPECT_EQ(mesh.getFaceCount(), 2);
    // The origin is one input point but gets one vertex for each fan, so there are 3 + 3 = 6
    // vertices and not 5. This keeps each border a simple loop, which hasSimpleBoundary confirms
    // below.
    EXPECT_EQ(mesh.getVertexCount(), 6);
    int atOrigin = 0;
    for (const auto& v : mesh.getVertices())
        atOrigin += v->x == 0 && v->y == 0 ? 1 : 0;
    EXPECT_EQ(atOrigin, 2);
    EXPECT_TRUE(mesh.isLocked());
    EXPECT_TRUE(mesh.hasSimpleBoundary());
    EXPECT_EQ("", checkMesh(mesh));
}

// `accepted` must name exactly the faces built, in order: per-triangle data
// (texture coordinates, materials) is filtered by it.
TEST(TriangleMesh, AcceptedFollowsTheFacesBuiltOnEveryPath) {
    // Points 5 and 6 coincide: their triangle is degenerate by position only.
    const std::vector<Qx3DPoint> points = {{0, 0, 0},   {1, 0, 0}, {1, 1, 0}, {-1, 0, 0},
                                           {-1, -1, 0}, {3, 3, 0}, {3, 3, 0}, {4, 3, 0}};
    struct Case {
        const char* name;
        std::vector<TriangleMeshCorners> faces;
        std::vector<bool> expected;
    };
    // In the second case {2, 1, 0} is {0, 1, 2} walked backwards and is accepted, as only a
    // repeated corner within one triangle is refused. In the third, {3, 4, 3} fails by its index
    // and {5, 6, 7} by position.
    const std::vector<Case> cases = {
        // Fans touching at the origin send the build down the tolerant path,
        // which refuses the triangle whose corners 5 and 6 coincide.
        {"fallbackDropsSliver", {{0, 1, 2}, {5, 6, 7}, {0, 3, 4}}, {true, false, true}},
        {"repeatedIndex", {{0, 1, 2}, {1, 1, 2}, {0, 0, 0}, {2, 1, 0}}, {true, false, false, true}},
        {"repeatedIndexInFallback", {{0, 1, 2}, {3, 4, 3}, {0, 3, 4}, {5, 6, 7}},
         {true, false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::int32_t> c0, c1, c2;
        std::vector<std::uint8_t> attributes;
        for (std::size_t t = 0; t < c.faces.size(); ++t) {
            c0.push_back(c.faces[t][0]);
            c1.push_back(c.faces[t][1]);
            c2.push_back(c.faces[t][2]);
            // Each attribute encodes the input position, so a face can be traced back to its
            // triangle. In the first case the faces must carry 10 and 12, because triangle 1 is
            // dropped.
            attributes.push_back(static_cast<std::uint8_t>(10 + t));
        }
        QxTriangleMesh mesh;
        std::vector<bool> accepted;
        ASSERT_TRUE(mesh.build(accepted, points, c0, c1, c2, attributes));
        EXPECT_EQ(accepted, c.expected);
        // Face f is the f-th accepted triangle, with its attribute and corners.
        int face = 0;
        for (std::size_t t = 0; t < c.faces.size(); ++t) {
            // Only accepted triangles advance `face`. If a refused one did, every later face would
            // be compared with the wrong input triangle.
            if (!accepted[t]) {
                continue;
            }
            ASSERT_LT(face, mesh.getFaceCount());
            EXPECT_EQ(mesh.getFaces()[static_cast<std::size_t>(face)]->attribute, 10 + t);
            Qx3DTriangle got;
            mesh.getTriangle(face, got);
            EXPECT_TRUE(got.getVertex0().equals(points[c.faces[t][0]], 0.0));
            EXPECT_TRUE(got.getVertex2().equals(points[c.faces[t][2]], 0.0));
            ++face;
        }
        EXPECT_EQ(face, mesh.getFaceCount());
        EXPECT_EQ("", checkMesh(mesh));
    }
}

TEST(TriangleMesh, FaceCornersRoundTripThroughTheIndexedBuild) {
    std::vector<TriangleMeshCorners> faces = triangleMeshCubeFaces;
    // Turning {0, 2, 1} into {2, 1, 0} keeps the walking direction and changes only the first
    // corner. A mesh that always started its faces at one preferred corner would fail the
    // comparison with `faces`.
    for (TriangleMeshCorners& c : faces)
        c = {c[1], c[2], c[0]}; // start each face at another corner
    QxTriangleMesh mesh;
    std::vector<bool> accepted;
    ASSERT_TRUE(buildIndexed(mesh, accepted, triangleMeshCubePoints, faces));
    const std::vector<TriangleMeshCorners> triples = cornerTriples(mesh);
    EXPECT_EQ(triples, faces);

    QxTriangleMesh rebuilt;
    std::vector<Qx3DPoint> points;
    for (int v = 0; v < mesh.getVertexCount(); ++v) {
        Qx3DPoint p;
        mesh.getVertex(p, v);
        points.push_back(p);
    }
    ASSERT_TRUE(buildIndexed(rebuilt, accepted, points, triples));
    EXPECT_EQ(cornerTriples(rebuilt), triples);

    // The tolerant path numbers vertices differently but yields the same triangles.
    QxTriangleMesh loose;
    addLoose(loose, triangleMeshCubePoints, faces);
    loose.buildTopology();
    const std::vector<TriangleMeshCorners> looseTriples = cornerTriples(loose);
    ASSERT_EQ(looseTriples.size(), faces.size());
    for (std::size_t f = 0; f < faces.size(); ++f) {
        for (int k = 0; k < 3; ++k) {
            Qx3DPoint p;
            loose.getVertex(p, looseTriples[f][k]);
            EXPECT_TRUE(p.equals(triangleMeshCubePoints[faces[f][k]], 0.0)) << f << " " << k;
        }
    }
}

TEST(TriangleMesh, RemovingTheOnlyFaceEmptiesTheMesh) {
    // Removal has to work both while the mesh is still being built and after buildTopology has
    // locked it.
    for (bool locked : {false, true}) {
        QxTriangleMesh mesh;
        ASSERT_TRUE(mesh.addTriangle(triangleOf(tetraPoints, tetraFaces[0]), 0.00005));
        if (locked)
            mesh.buildTopology();
        QxMeshFaceRef ref(mesh.getFaces()[0].get(), &mesh);
        EXPECT_TRUE(mesh.removeFace(ref));
        // A successful removal empties the caller's reference, so it cannot name the removed face.
        // Passing that null reference again further down is refused with false.
        EXPECT_TRUE(ref.isNull());
        EXPECT_EQ(mesh.getFaceCount(), 0);
        EXPECT_EQ(mesh.getVertexCount(), 0);
        EXPECT_EQ(mesh.getEdgeCount(), 0);
        EXPECT_TRUE(mesh.getOpenEdgeIndex().isEmpty());
        double box[6];
        mesh.getBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
        // Index 3 is the minimum in x and index 0 the maximum. A minimum above the maximum is how
        // an empty box shows itself, so the box must be reset when the last face goes.
        EXPECT_GT(box[3], box[0]);
        EXPECT_FALSE(mesh.removeFace(ref));
    }
}

TEST(TriangleMesh, RemovingOneOfTwoFacesOpensTheSharedEdge) {
    const Qx3DPoint a(0, 0, 0), b(1, 0, 0), c(0, 1, 0), d(1, 1, 0);
    for (int removed : {0, 1}) {
        QxTriangleMesh mesh;
        ASSERT_TRUE(mesh.addTriangle(Qx3DTriangle(a, b, c), 0.00005));
        ASSERT_TRUE(mesh.addTriangle(Qx3DTriangle(b, d, c), 0.00005));
        // The address is kept to show that the remaining face is the same record and was not
        // rebuilt or moved. Taking away face 0 is the harder case: the kept face must become faceA
        // of the shared edge, with the edge's ends exchanged to suit its direction.
        const QxTriangleMeshFace* kept = mesh.getFaces()[1 - removed].get();
        QxMeshFaceRef ref(mesh.getFaces()[removed].get(), &mesh);
        ASSERT_TRUE(mesh.removeFace(ref));
        EXPECT_EQ(mesh.getFaceCount(), 1);
        EXPECT_EQ(mesh.getVertexCount(), 3);
        EXPECT_EQ(mesh.getEdgeCount(), 3);
        EXPECT_EQ(mesh.getFaces()[0].get(), kept);
        EXPECT_EQ("", checkMesh(mesh)) << "removed face " << removed;
        // The opened edge is found again by a triangle running along it.
        EXPECT_TRUE(mesh.getOpenEdgeIndex().findFirstWithin(b + c, 0.00005) != nullptr);
        // Putting the removed triangle back must pair it with the opened edge, giving 3 + 2 = 5
        // edges. If that edge were missing from the index, or stored the wrong way round, there
        // would be 6.
        ASSERT_TRUE(mesh.addTriangle(removed == 0 ? Qx3DTriangle(a, b, c) : Qx3DTriangle(b, d, c),
                                     0.00005));
        EXPECT_EQ(mesh.getEdgeCount(), 5);
        EXPECT_EQ("", checkMesh(mesh));
    }
}

TEST(TriangleMesh, RemovingFacesOfAClosedMeshKeepsItConsistent) {
    QxTriangleMesh mesh;
    std::vector<bool> accepted;
    ASSERT_TRUE(buildIndexed(mesh, accepted, triangleMeshCubePoints, triangleMeshCubeFaces));
    // Take faces away one by one from the middle; every state must be sound.
    while (mesh.getFaceCount() > 0) {
        const int f = mesh.getFaceCount() / 2;
        QxMeshFaceRef ref(mesh.getFaces()[f].get(), &mesh);
        // The reference was made without an index, so getIndex has to find the face's present
        // position in the list, which changes as faces before it are removed.
        EXPECT_EQ(ref.getIndex(), f);
        ASSERT_TRUE(mesh.removeFace(ref));
        ASSERT_EQ("", checkMesh(mesh)) << mesh.getFaceCount() << " faces left";
    }
    EXPECT_EQ(mesh.getVertexCount(), 0);
    EXPECT_EQ(mesh.getEdgeCount(), 0);

    // A range removed before the corners are merged leaves nothing dangling.
    QxTriangleMesh ranged;
    addLoose(ranged, triangleMeshCubePoints, triangleMeshCubeFaces);
    // The end of the range is not included: faces 2 to 5 go, leaving 12 - 4 = 8. The remaining
    // faces still touch all eight corners of the cube, hence the eight vertices below.
    EXPECT_TRUE(ranged.removeFaces(2, 6));
    EXPECT_EQ(ranged.getFaceCount(), 8);
    ranged.buildTopology();
    EXPECT_EQ(ranged.getVertexCount(), 8);
    EXPECT_EQ("", checkMesh(ranged));
}

TEST(TriangleMesh, AppendStitchesOpenEdgesAndAssignCopies) {
    // Two halves of the cube, appended: one closed solid with 8 vertices.
    QxTriangleMesh lower, upper;
    addLoose(lower, triangleMeshCubePoints, std::vector<TriangleMeshCorners>(triangleMeshCubeFaces.begin(), triangleMeshCubeFaces.begin() + 6));
    addLoose(upper, triangleMeshCubePoints, std::vector<TriangleMeshCorners>(triangleMeshCubeFaces.begin() + 6, triangleMeshCubeFaces.end()));
    // Only the source is finished here. The target has to stay unlocked to take faces, and append
    // leaves it that way, so buildTopology is called on it afterwards to merge the corners down to
    // eight.
    upper.buildTopology();
    lower.append(upper, 0.00005);
    EXPECT_TRUE(lower.isClosed());
    EXPECT_FALSE(lower.isLocked());
    EXPECT_EQ(lower.getFaceCount(), 12);
    EXPECT_EQ(lower.getEdgeCount(), 18);
    EXPECT_EQ("", checkMesh(lower));
    lower.buildTopology();
    EXPECT_EQ(lower.getVertexCount(), 8);
    // The source is untouched.
    EXPECT_EQ(upper.getFaceCount(), 6);
    EXPECT_EQ("", checkMesh(upper));

    QxTriangleMesh copy(lower);
    EXPECT_EQ(cornerTriples(copy), cornerTriples(lower));
    EXPECT_EQ(copy.getEdgeCount(), 18);
    // `lower` was locked by its buildTopology call, but a copy starts unlocked. checkMesh
    // therefore also holds the copy to the stricter rule that its index matches its open edges.
    EXPECT_FALSE(copy.isLocked());
    EXPECT_EQ("", checkMesh(copy));
    // Assigning a mesh to itself must leave it as it is; clearing the target before reading the
    // source would lose all 12 faces.
    copy.assign(copy); // no effect on itself
    EXPECT_EQ(copy.getFaceCount(), 12);

    QxTriangleMeshShape shape;
    shape.assign(lower);
    EXPECT_EQ(cornerTriples(shape), cornerTriples(lower));
}

TEST(TriangleMesh, TransformMovesVerticesButNotTheStoredBox) {
    QxTriangleMesh mesh;
    addLoose(mesh, triangleMeshCubePoints, triangleMeshCubeFaces);
    mesh.buildTopology();
    const double values[16] = {1, 0, 0, 10, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const Qx3DTMatrix m(values); // x moved by 10, y scaled by 2
    double before[6], after[6], moved[6];
    mesh.getBoundingBox(before[0], before[1], before[2], before[3], before[4], before[5]);
    // This box is worked out for the moved mesh without changing it, so it must be asked for
    // before transform; afterwards the matrix would be applied twice. It is compared below with
    // the box recomputed from the moved vertices.
    mesh.getTransformedBoundingBox(moved[0], moved[1], moved[2], moved[3], moved[4], moved[5], m);
    EXPECT_TRUE(mesh.transform(m));
    mesh.getBoundingBox(after[0], after[1], after[2], after[3], after[4], after[5]);
    EXPECT_EQ(std::vector<double>(before, before + 6), std::vector<double>(after, after + 6));
    mesh.updateBoundingBox();
    mesh.getBoundingBox(after[0], after[1], after[2], after[3], after[4], after[5]);
    EXPECT_EQ(std::vector<double>(moved, moved + 6), std::vector<double>(after, after + 6));
    // The x range 0 to 1 becomes 10 to 11 and the y range becomes 0 to 2, while z stays as it was.
    EXPECT_EQ(std::vector<double>(after, after + 6), (std::vector<double>{11, 2, 1, 10, 0, 0}));
}

// The box of a mesh large enough to be boxed on several threads: of equal
// extremes (zeros of either sign) the first vertex's stays, as in one pass.
TEST(TriangleMesh, LargeMeshBoxKeepsTheFirstOfEqualExtremes) {
    constexpr int triangles = 15000; // 45,000 loose vertices
    // Which of the zeros at the box's top in x and bottom in z is negative:
    // before or from this triangle on, and every other one.
    struct Case {
        int firstPositive;
        bool alternate;
    };
    // The x zeros are in turn all positive, all negative, changing sign halfway, changing at
    // triangle 11111, and alternating from a negative start. The z zeros have the opposite sign
    // each time.
    const Case cases[] = {{0, false}, {triangles, false}, {triangles / 2, false}, {11111, false}, {0, true}};
    for (const Case& c : cases) {
        QxTriangleMesh mesh;
        for (int t = 0; t < triangles; ++t) {
            const bool positive = c.alternate ? t % 2 == 1 : t >= c.firstPositive;
            const double zero = positive ? 0.0 : -0.0;
            // Triangle t covers y from 3t to 3t + 1, leaving a gap of 2 before the next one. No
            // edges are shared, so all 45,000 vertices remain.
            const double y = 3.0 * t;
            ASSERT_TRUE(mesh.addTriangle(Qx3DTriangle(Qx3DPoint(zero, y, 1), Qx3DPoint(-1, y + 1, -zero),
                                                      Qx3DPoint(-0.5, y, 1)),
                                         0.00005));
        }
        double serial[6] = {-emptyBoxValue, -emptyBoxValue, -emptyBoxValue, emptyBoxValue, emptyBoxValue, emptyBoxValue};
        for (const auto& v : mesh.getVertices()) {
            const double p[3] = {v->x, v->y, v->z};
            for (int a = 0; a < 3; ++a) {
                // For equal arguments std::max and std::min return the first one, so passing the
                // running value first keeps the earliest zero. With the arguments exchanged the
                // last zero would win and the expected bits would be wrong.
                serial[a] = std::max(serial[a], p[a]);
                serial[3 + a] = std::min(serial[3 + a], p[a]);
            }
        }
        for (int threads : {1, 2, 3, 7}) {
            const QxParallelTeam::ScopedLimit limit(threads);
            mesh.updateBoundingBox();
            double box[6];
            mesh.getBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
            for (int a = 0; a < 6; ++a) {
                // 0.0 and -0.0 compare equal, so only their bits tell which vertex's value was
                // kept. When the sign changes halfway, the first triangle has x = -0.0, and that
                // must be the top in x for every thread count.
                EXPECT_EQ(std::bit_cast<std::uint64_t>(box[a]), std::bit_cast<std::uint64_t>(serial[a]))
                    << c.firstPositive << " " << c.alternate << " threads " << threads << " bound " << a;
            }
        }
    }
}

TEST(TriangleMesh, ReferencesAndSmallAccessors) {
    QxTriangleMesh mesh;
    std::vector<bool> accepted;
    const std::vector<std::int32_t> c0{0, 0, 0, 1}, c1{2, 1, 3, 2}, c2{1, 3, 2, 3};
    // The lists are read down the columns: face 3 is (1, 2, 3) with attribute 250, near the top of
    // the 8-bit range.
    ASSERT_TRUE(mesh.build(accepted, tetraPoints, c0, c1, c2, {7, 8, 9, 250}));
    QxMeshFaceRef ref(mesh.getFaces()[3].get(), &mesh);
    EXPECT_EQ(ref.getIndex(), 3);
    const QxAttributedTriangle t = ref.getTriangle();
    const QxAttributedTriangle copy = t;
    EXPECT_EQ(copy.attribute, 250);
    EXPECT_TRUE(copy.triangle.getVertex0().equals(tetraPoints[1], 0.0));
    EXPECT_TRUE(copy.triangle.getVertex1().equals(tetraPoints[2], 0.0));
    EXPECT_TRUE(copy.triangle.getVertex2().equals(tetraPoints[3], 0.0));
    // A reference to nothing gives a zero triangle with attribute 0. The lookups below likewise
    // answer with null for a corner outside 0 to 2 and with -1 for the index of a null vertex.
    const QxAttributedTriangle none = QxMeshFaceRef().getTriangle();
    EXPECT_EQ(none.attribute, 0);
    EXPECT_EQ(none.triangle.getVertex1().x, 0.0);
    EXPECT_EQ(QxTriangleMesh::getFaceCorner(ref.element, 3), nullptr);
    EXPECT_EQ(QxTriangleMesh::getFaceCorner(ref.element, -1), nullptr);

    QxMeshVertexRef foreign(nullptr, &mesh);
    EXPECT_EQ(foreign.getIndex(), -1);
    QxMeshEdgeRef edge = mesh.getEdgeRef(2);
    EXPECT_EQ(edge.getIndex(), 2);
    QxMeshFaceRef first, second;
    EXPECT_TRUE(mesh.getEdgeFaces(edge, first, second));
    EXPECT_EQ(first.element, edge.element->faceA);
    EXPECT_EQ(second.element, edge.element->faceB);
    // References handed out by getEdgeFaces do not have their list position filled in; -1 means
    // that it is not known yet.
    EXPECT_EQ(first.cachedIndex, -1);
    Qx3DSegment s;
    mesh.getEdgeSegment(2, s);
    EXPECT_TRUE(s.getStart().equals(*edge.element->vertexA, 0.0));

    // The 32-bit mesh keeps attributes the 8-bit one cannot hold.
    QxTriangleMesh32 wide;
    const std::int32_t big = 300, negative = -5;
    EXPECT_TRUE(wide.addTriangle(triangleOf(tetraPoints, tetraFaces[0]), &big, 0.00005));
    // Two triangles come with only one attribute, and just the first is added, so the count is 1.
    // It becomes face 1, and its negative value must also survive the copy below.
    EXPECT_EQ(wide.addTriangles(
                  {triangleOf(tetraPoints, tetraFaces[1]), triangleOf(tetraPoints, tetraFaces[2])},
                  {negative}),
              1);
    QxTriangleMesh32 wideCopy(wide);
    EXPECT_EQ(QxMeshFaceRef32(wideCopy.getFaces()[0].get(), &wideCopy).getTriangle().attribute,
              300);
    EXPECT_EQ(wideCopy.getFaces()[1]->attribute, -5);
}

TEST(TriangleMesh, RebuildOpenEdgeIndexAllowsAddingToAFinishedMesh) {
    // Hole filling: unlock, re-index the open edges, add, finish again.
    QxTriangleMesh mesh;
    std::vector<bool> accepted;
    ASSERT_TRUE(buildIndexed(mesh, accepted, tetraPoints,
                             std::vector<TriangleMeshCorners>(tetraFaces.begin(), tetraFaces.begin() + 3)));
    EXPECT_FALSE(mesh.isClosed());
    mesh.setLocked(false);
    // A finished mesh does not keep its open edges indexed, so unlocking alone is not enough.
    // Without this call the new face would find no partners and bring three edges of its own,
    // leaving the hole open.
    mesh.rebuildOpenEdgeIndex();
    EXPECT_EQ(mesh.getOpenEdgeIndex().getEntries().size(), 3u);
    ASSERT_TRUE(mesh.addTriangle(triangleOf(tetraPoints, tetraFaces[3]), 0.00005));
    EXPECT_TRUE(mesh.isClosed());
    mesh.buildTopology();
    EXPECT_EQ(mesh.getVertexCount(), 4);
    EXPECT_EQ("", checkMesh(mesh));
}

} // namespace
