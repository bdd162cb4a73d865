/*
 * Tests read-only queries on mesh elements: border and interior edges, edge orientation, the edges
 * around a vertex, triangle corners, the centre of a selection and border outlines, plus a
 * position lookup in a mesh builder. The meshes are small shapes whose answers can be counted by
 * hand, such as a closed cube, flat grids and a lone triangle. Many checks compare a query with
 * the mesh's own links, where an edge without a faceB is a border edge and edge k of a face starts
 * at corner k.
 */
#include "figures/trimesh/QxTriangleMeshServices.h"
#include "geometry/QxMeshBuilder.h"
#include "geometry/QxPointList.h"
#include "mesh/QxMeshElementQueries.h"
#include "tests/figures/triangle_mesh_fixtures.h"
#include "tests/mesh/mesh_test_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace {

using MeshPtr = std::unique_ptr<QxTriangleMeshShape>;

using mesh_test::cubePoints;
using mesh_test::cubeTris;

// An n x n grid of unit squares in z = 0, two triangles each.
MeshPtr makeGridShapePtr(int n) {
    std::vector<Qx3DPoint> points;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            points.emplace_back(i, j, 0);
    std::vector<Tri> tris;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // a and b are the lower corners of the square, c and d the upper ones, and both
            // triangles share the diagonal a-d. Square number q, counted row by row, owns
            // triangles 2q and 2q + 1.
            const int a = j * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
            tris.push_back({a, b, d});
            tris.push_back({a, d, c});
        }
    return MeshPtr(makeMesh(points, tris));
}

int vertexIndex(const QxTriangleMesh& mesh, const QxTriangleMeshVertex* v) {
    const auto& list = mesh.getVertices();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == v)
            return static_cast<int>(i);
    return -1;
}

using mesh_test::expectTagsClear;

bool touches(const QxTriangleMeshEdge* e, const QxTriangleMeshVertex* v) {
    return e->vertexA == v || e->vertexB == v;
}

} // namespace

TEST(ElementQueries, BorderAndInteriorEdgesPartitionTheEdgeList) {
    struct Case {
        const char* name;
        MeshPtr mesh;
        std::size_t border;
    };
    // The closed cube has no border, the 3 x 3 grid has 4 sides of 3 edges, and the lone triangle
    // has nothing but border.
    Case cases[] = {
        {"cube", MeshPtr(makeMesh(cubePoints, cubeTris)), 0},
        {"grid", makeGridShapePtr(3), 12},
        {"triangle", MeshPtr(makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}})), 3}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QxTriangleMesh& mesh = *c.mesh;
        // The outputs start with stale entries, so a query that appended instead of replacing
        // would fail the size checks.
        std::vector<int> border{99}, va{99}, vb{99}, interior{99};
        std::vector<Qx3DPoint> pa(1), pb(1);
        getBorderEdges(mesh, border, va, vb);
        getInteriorEdges(mesh, interior, pa, pb);
        ASSERT_EQ(border.size(), c.border);
        ASSERT_EQ(va.size(), border.size());
        ASSERT_EQ(vb.size(), border.size());
        ASSERT_EQ(interior.size() + border.size(), static_cast<std::size_t>(mesh.getEdgeCount()));
        ASSERT_EQ(pa.size(), interior.size());
        ASSERT_EQ(pb.size(), interior.size());
        EXPECT_TRUE(std::is_sorted(border.begin(), border.end()));
        EXPECT_TRUE(std::is_sorted(interior.begin(), interior.end()));
        for (std::size_t i = 0; i < border.size(); ++i) {
            const auto* e = mesh.getEdges()[static_cast<std::size_t>(border[i])].get();
            EXPECT_EQ(e->faceB, nullptr);
            EXPECT_EQ(va[i], vertexIndex(mesh, e->vertexA));
            EXPECT_EQ(vb[i], vertexIndex(mesh, e->vertexB));
        }
        for (std::size_t i = 0; i < interior.size(); ++i) {
            const auto* e = mesh.getEdges()[static_cast<std::size_t>(interior[i])].get();
            EXPECT_NE(e->faceB, nullptr);
            EXPECT_TRUE(pa[i] == *e->vertexA);
            EXPECT_TRUE(pb[i] == *e->vertexB);
        }
        expectTagsClear(mesh);
    }
}

TEST(ElementQueries, OrientationMasksDrawEveryEdgeOnce) {
    MeshPtr meshes[] = {MeshPtr(makeMesh(cubePoints, cubeTris)), makeGridShapePtr(3)};
    for (MeshPtr& mesh : meshes) {
        std::vector<int> drawn(static_cast<std::size_t>(mesh->getEdgeCount()), 0);
        for (int t = 0; t < mesh->getFaceCount(); ++t) {
            // Starting from -1 sets all bits, so a query that merely added bits to the old value
            // would fail the check that nothing above bit 2 is set.
            int mask = -1;
            getEdgeOrientationMask(*mesh, t, mask);
            const auto* f = mesh->getFaces()[static_cast<std::size_t>(t)].get();
            for (int k = 0; k < 3; ++k) {
                // Bit k is set where the triangle is the edge's faceA. An edge has one faceA, so a
                // caller that draws just the marked edges draws a shared edge from one side and
                // not twice.
                EXPECT_EQ((mask >> k) & 1, f->edges[k]->faceA == f ? 1 : 0);
                if (mask & (1 << k)) {
                    const auto& edges = mesh->getEdges();
                    for (std::size_t e = 0; e < edges.size(); ++e)
                        if (edges[e].get() == f->edges[k])
                            ++drawn[e];
                }
            }
            EXPECT_EQ(mask & ~7, 0);
        }
        for (int n : drawn)
            EXPECT_EQ(n, 1);
    }
}

TEST(ElementQueries, VertexEdgeRingInteriorBorderAndLoose) {
    auto grid = makeGridShapePtr(2);
    // Vertex 4 is the centre of the 2 x 2 grid (six triangles); on the border
    // vertex 0 has two triangles, vertex 1 three and vertex 2 one.
    struct Case {
        int vertex;
        std::size_t entries;
        bool border;
    };
    // Around an interior vertex there are as many edges as triangles, six for vertex 4. On the
    // border there is one more: vertex 0 lies in two triangles and has edges to vertices 1, 4 and
    // 3.
    for (const Case c : {Case{4, 6, false}, Case{0, 3, true}, Case{1, 4, true}, Case{2, 2, true}}) {
        SCOPED_TRACE(c.vertex);
        auto* v = grid->getVertices()[static_cast<std::size_t>(c.vertex)].get();
        std::vector<QxMeshEdgeRef> ring;
        ASSERT_TRUE(collectVertexEdgeRing(QxMeshVertexRef(v, grid.get(), -1), ring));
        ASSERT_EQ(ring.size(), c.entries);
        std::set<const QxTriangleMeshEdge*> distinct;
        for (const auto& r : ring) {
            EXPECT_EQ(r.mesh, grid.get());
            // The returned references carry -1 as their cached index, like the vertex reference
            // passed in.
            EXPECT_EQ(r.cachedIndex, -1);
            EXPECT_TRUE(touches(r.element, v));
            distinct.insert(r.element);
        }
        EXPECT_EQ(distinct.size(), ring.size());
        // The first entry leaves the vertex in its incident triangle.
        const auto* start = v->face;
        int k = 0;
        // Ends only if the vertex really is a corner of the face it links to. Edge k runs from
        // corner k to the next one, so the edge found this way leaves the vertex.
        while (QxTriangleMesh::getFaceCorner(start, k) != v)
            ++k;
        EXPECT_EQ(ring.front().element, start->edges[k]);
        int borders = 0;
        for (const auto& r : ring)
            borders += r.element->faceB == nullptr ? 1 : 0;
        EXPECT_EQ(borders, c.border ? 2 : 0);
        if (c.border) {
            // The two border edges close the two walks.
            EXPECT_EQ(ring.back().element->faceB, nullptr);
        }
    }

    std::vector<QxMeshEdgeRef> ring;
    // This vertex stands alone and belongs to no triangle. The query counts that as success with
    // an empty ring, not as a failure.
    QxTriangleMeshVertex loose(Qx3DPoint(5, 5, 5));
    EXPECT_TRUE(collectVertexEdgeRing(QxMeshVertexRef(&loose, grid.get(), -1), ring));
    EXPECT_TRUE(ring.empty());
}

TEST(ElementQueries, FindBuilderEntriesWithinTheCube) {
    QxMeshBuilder builder;
    builder.insert(Qx3DPoint(0, 0, 0), 10);
    builder.insert(Qx3DPoint(1e-5, -1e-5, 0), 11);
    builder.insert(Qx3DPoint(0, 0, 2e-4), 12);
    builder.insert(Qx3DPoint(3, 0, 0), 13);
    std::vector<int> tags = {7};
    // Matches are appended, so the 7 already in the list must survive. With a half-width of 5e-5,
    // the entry 1e-5 off in x and y is found, while the one 2e-4 off in z is not.
    ASSERT_TRUE(findBuilderEntries(tags, 5e-5, Qx3DPoint(0, 0, 0), builder));
    // The order of the found tags is not part of what is tested, so they are sorted, leaving the
    // earlier entry in place.
    std::sort(tags.begin() + 1, tags.end());
    EXPECT_EQ(tags, (std::vector<int>{7, 10, 11}));
    tags.clear();
    EXPECT_FALSE(findBuilderEntries(tags, 5e-5, Qx3DPoint(1, 1, 1), builder));
    EXPECT_TRUE(tags.empty());
    EXPECT_EQ(builder.getCount(), 4);
}

// ---- checks of the figure issue's queries -----------------------------------

TEST(ElementQueries, CornerZeroOfAFaceBOfEdgeZeroIsItsVertexB) {
    // The second triangle runs the shared edge backwards and lists it first.
    auto mesh =
        MeshPtr(makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {{0, 1, 2}, {2, 1, 3}}));
    // The first triangle runs the shared edge from vertex 1 to vertex 2 and the second from 2 to
    // 1. Where the second triangle is faceB of its own edge 0, its corner 0 is therefore vertexB;
    // taking vertexA regardless of the side would exchange its first two corners.
    const QxTriangleMeshFace* found = nullptr;
    for (const auto& f : mesh->getFaces())
        if (f->edges[0]->faceB == f.get())
            found = f.get();
    ASSERT_NE(found, nullptr);
    for (int t = 0; t < mesh->getFaceCount(); ++t) {
        if (mesh->getFaces()[static_cast<std::size_t>(t)].get() != found)
            continue;
        QxTriangleMeshVertex *a, *b, *c;
        getMeshTriangleCorners(*mesh, t, a, b, c);
        EXPECT_EQ(a, found->edges[0]->vertexB);
        EXPECT_EQ(b, found->edges[0]->vertexA);
        Qx3DTriangle tri;
        mesh->getTriangle(t, tri);
        EXPECT_TRUE(*a == tri.getVertex0());
        EXPECT_TRUE(*b == tri.getVertex1());
        EXPECT_TRUE(*c == tri.getVertex2());
    }
}

TEST(ElementQueries, OneSelectedTriangleCentresOnItsCorners) {
    auto grid = makeGridShapePtr(3);
    std::vector<bool> selection(18, false);
    // Square 4 is the middle one, so its first triangle has index 8 and the corners (1,1), (2,1)
    // and (2,2). All its edges border the selection, and the centre must be (5/3, 4/3, 0).
    selection[8] = true; // a triangle of the middle square
    Qx3DPoint centre;
    ASSERT_TRUE(selectionBorderCentre(*grid, centre, selection));
    Qx3DTriangle tri;
    grid->getTriangle(8, tri);
    const Qx3DPoint mean = (tri.getVertex0() + tri.getVertex1() + tri.getVertex2()) * (1.0 / 3.0);
    EXPECT_NEAR(centre.x, mean.x, 1e-12);
    EXPECT_NEAR(centre.y, mean.y, 1e-12);
    EXPECT_NEAR(centre.z, mean.z, 1e-12);
}

TEST(ElementQueries, SingleTriangleBorderRunsInCornerOrder) {
    auto mesh = MeshPtr(makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}));
    QxPointList out;
    ASSERT_TRUE(getBorderPolylines(*mesh, out, nullptr));
    ASSERT_EQ(out.getSegmentCount(), 3);
    Qx3DTriangle tri;
    mesh->getTriangle(0, tri);
    const Qx3DPoint corner[3] = {tri.getVertex0(), tri.getVertex1(), tri.getVertex2()};
    // Every segment runs from corner k to corner k + 1 for some k.
    for (int s = 0; s < 3; ++s) {
        // The outline may start at any corner, but a segment that runs against the triangle's
        // direction matches no k and fails.
        const Qx3DSegment g = out.getSegment(s).segment;
        bool matched = false;
        for (int k = 0; k < 3; ++k)
            matched = matched || (g.getStart() == corner[k] && g.getEnd() == corner[(k + 1) % 3]);
        EXPECT_TRUE(matched) << s;
    }
}
