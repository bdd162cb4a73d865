/*
 * Removes vertices that lie on a straight edge between two others and checks that shape, links and
 * memory stay in order. Most tests build a working mesh from points and index triples, run the
 * removal and compare counts, area or volume with hand-worked values. A figure's mesh goes through
 * such a working copy and is rebuilt only if something was removed. The records of working meshes
 * come from a shared arena, and the last tests limit the memory behind it to make the removal fail
 * at different points. For those, the arena must be destroyed before its memory source is changed,
 * and a mesh released before the arena.
 */
#include "mesh/QxSuperfluousEdgeVertices.h"

#include "figures/trimesh/QxTriangleMesh.h"
#include "tests/figures/triangle_mesh_fixtures.h"
#include "tests/mesh/mesh_test_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <new>
#include <vector>

namespace {

using SuperfluousVerticesCorners = std::vector<std::array<std::int32_t, 3>>;

// Splits the index triples into the three columns the builder expects. The builder reports for
// each triangle whether it was taken; a refused one would shift the counts, so it fails the test
// here.
std::unique_ptr<QxHeapTriangleMesh> makeWorkingMesh(const std::vector<Qx3DPoint>& points,
                                                    const SuperfluousVerticesCorners& tris) {
    std::vector<std::int32_t> c0, c1, c2;
    for (const auto& t : tris) {
        c0.push_back(t[0]);
        c1.push_back(t[1]);
        c2.push_back(t[2]);
    }
    auto mesh = std::make_unique<QxHeapTriangleMesh>();
    std::vector<bool> taken;
    buildHeapMeshFromIndexedTriangles(*mesh, taken, points, c0, c1, c2);
    EXPECT_EQ(std::count(taken.begin(), taken.end(), false), 0);
    return mesh;
}

Qx3DPoint cornerOf(const QxHeapMeshFace* f, int k) {
    return *QxHeapTriangleMesh::getFaceCorner(f, k);
}

// Left unscaled: its length is twice the triangle's area, which is where the factor 0.5 in the
// area and the 6 in the volume come from.
Qx3DPoint superfluousVerticesFaceNormal(const QxHeapMeshFace* f) {
    const Qx3DPoint c0 = cornerOf(f, 0);
    return Qx3DPoint::cross(cornerOf(f, 1) - c0, cornerOf(f, 2) - c0);
}

// Sum of the triangles' areas and, for a closed mesh, the enclosed volume.
double totalArea(const QxHeapTriangleMesh& mesh) {
    double sum = 0.0;
    for (const auto& f : mesh.getFaces()) {
        sum += 0.5 * superfluousVerticesFaceNormal(f.get()).length();
    }
    return sum;
}

double volume(const QxHeapTriangleMesh& mesh) {
    double sum = 0.0;
    for (const auto& f : mesh.getFaces()) {
        // Adds the signed volume of the tetrahedron between the origin and each face. In the unit
        // cube the faces through the origin give 0, and each triangle on x = 1, y = 1 or z = 1
        // gives 1/6, so six of them make 1. Faces that point inwards would turn the sum negative.
        sum += Qx3DPoint::dot(cornerOf(f.get(), 0), superfluousVerticesFaceNormal(f.get())) / 6.0;
    }
    return sum;
}

// Links agree, every record is in the lists, tags are back to 0.
void superfluousVerticesExpectSound(const QxHeapTriangleMesh& mesh) {
    // Searches by address without reading the record, so a stale link can be tested before it is
    // followed. It takes the face, edge and vertex lists alike.
    auto has = [](const auto& list, const auto* record) {
        return std::any_of(list.begin(), list.end(),
                           [record](const auto& p) { return p.get() == record; });
    };
    for (const auto& f : mesh.getFaces()) {
        EXPECT_EQ(f->tag, 0);
        for (int k = 0; k < 3; ++k) {
            const QxHeapMeshEdge* e = f->edges[k];
            ASSERT_TRUE(has(mesh.getEdges(), e));
            ASSERT_TRUE(e->faceA == f.get() || e->faceB == f.get());
            ASSERT_TRUE(has(mesh.getVertices(), QxHeapTriangleMesh::getFaceCorner(f.get(), k)));
            // The edge runs from vertexA to vertexB for faceA and backwards for faceB, so the end
            // as seen from this face must be its next corner.
            const auto* end = e->faceA == f.get() ? e->vertexB : e->vertexA;
            EXPECT_EQ(end, QxHeapTriangleMesh::getFaceCorner(f.get(), (k + 1) % 3));
        }
    }
    for (const auto& e : mesh.getEdges()) {
        EXPECT_EQ(e->tag, 0);
        EXPECT_TRUE(has(mesh.getFaces(), e->faceA));
        EXPECT_TRUE(e->faceB == nullptr || has(mesh.getFaces(), e->faceB));
    }
    for (const auto& v : mesh.getVertices()) {
        EXPECT_EQ(v->tag, 0);
        // A vertex without a face is accepted, but a stored face must belong to this mesh.
        EXPECT_TRUE(v->face == nullptr || has(mesh.getFaces(), v->face));
    }
}

// The unit cube, facing outwards.
using mesh_test::cubePoints;
const SuperfluousVerticesCorners cubeCorners = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
                          {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};

// A flat strip, bottom side (0,0)-(2,0) with the extra vertex 1 at (1, 0, 0)
// (moved off the line by `bend`), top side at height h.
std::vector<Qx3DPoint> stripPoints(double bend, double h = 1.0, double dx = 0.0) {
    // The points are numbered counter-clockwise from the lower left corner, with vertex 1 as the
    // extra one. `dx` moves the whole strip along x, so two strips can be kept apart.
    return {{dx, 0, 0}, {dx + 1, bend, 0}, {dx + 2, 0, 0}, {dx + 2, h, 0}, {dx, h, 0}};
}
// All three triangles meet at vertex 1, so removing it leaves a rectangle of two triangles.
const SuperfluousVerticesCorners stripTris = {{0, 1, 4}, {1, 2, 3}, {1, 3, 4}};

TEST(SuperfluousEdgeVertices, FlatFanAndBentBorderStayAsTheyAre) {
    struct Case {
        const char* name;
        std::vector<Qx3DPoint> points;
        SuperfluousVerticesCorners tris;
    };
    // None of these may change. The centre of the flat square lies on no edge of the shape, and a
    // bend of 3e-4 is over the limit, since 1e-4 of the span of 2 is 2e-4.
    const std::vector<Case> cases = {
        {"flat square of four around a centre",
         {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {1, 1, 0}},
         {{0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}}},
        {"bent border vertex", stripPoints(0.1), stripTris},
        {"nearly straight but out by more than 1e-4 of the span", stripPoints(3e-4), stripTris},
        {"closed cube", cubePoints, cubeCorners},
        // Vertex 1 lies between 0 and 2 on the crease of a folded bipyramid;
        // collapsing it onto either would join two vertices that share the
        // neighbour at the other end outside the edge's own triangles.
        {"common neighbour outside the edge's triangles",
         {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 1, 1}, {1, -1, 1}},
         {{1, 0, 3}, {0, 2, 3}, {2, 1, 3}, {0, 1, 4}, {2, 0, 4}, {1, 2, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = makeWorkingMesh(c.points, c.tris);
        removeSuperfluousEdgeVertices(*mesh);
        std::vector<std::int32_t> c0, c1, c2;
        // The corner lists are compared entry by entry and in order, so a mesh that was rebuilt
        // with the same shape but other numbering would also fail.
        getHeapMeshCorners(*mesh, c0, c1, c2);
        ASSERT_EQ(c0.size(), c.tris.size());
        for (std::size_t i = 0; i < c0.size(); ++i) {
            EXPECT_EQ((std::array<std::int32_t, 3>{c0[i], c1[i], c2[i]}), c.tris[i]);
        }
        ASSERT_EQ(mesh->getVertexCount(), static_cast<int>(c.points.size()));
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            EXPECT_TRUE(*mesh->getVertices()[i] == c.points[i]);
        }
        superfluousVerticesExpectSound(*mesh);
    }
}

TEST(SuperfluousEdgeVertices, VertexOnAStraightBorderIsCollapsedAlongIt) {
    for (double bend : {0.0, 5e-5}) { // within 1e-4 of the span counts as on the line
        SCOPED_TRACE(bend);
        auto mesh = makeWorkingMesh(stripPoints(bend), stripTris);
        removeSuperfluousEdgeVertices(*mesh);
        // Three triangles and five vertices become two and four.
        EXPECT_EQ(mesh->getFaceCount(), 2);
        ASSERT_EQ(mesh->getVertexCount(), 4);
        // Survivors first, then the new vertex at a border neighbour's place.
        EXPECT_TRUE(*mesh->getVertices()[0] == Qx3DPoint(2, 0, 0));
        EXPECT_TRUE(*mesh->getVertices()[3] == Qx3DPoint(0, 0, 0));
        // The corners still span 2 by 1. With the small bend the result is again the exact
        // rectangle, because the bent vertex is gone.
        EXPECT_NEAR(totalArea(*mesh), 2.0, 1e-9);
        // No remaining triangle may be turned over by the collapse.
        for (const auto& f : mesh->getFaces()) {
            EXPECT_GT(superfluousVerticesFaceNormal(f.get()).z, 0.0);
        }
        superfluousVerticesExpectSound(*mesh);
    }
}

TEST(SuperfluousEdgeVertices, LongStraightBordersShrinkToTheCorners) {
    // A 1 x n strip of 2n triangles: every vertex but the four corners lies on
    // a straight border.
    const int n = 6;
    std::vector<Qx3DPoint> points;
    SuperfluousVerticesCorners tris;
    // Vertex 2i is at the bottom and 2i + 1 at the top of column i, so n = 6 gives 14 vertices and
    // 12 triangles.
    for (int i = 0; i <= n; ++i) {
        points.emplace_back(i, 0, 0);
        points.emplace_back(i, 1, 0);
    }
    for (int i = 0; i < n; ++i) {
        // For i = 0 these are {0, 2, 1} and {1, 2, 3}, both counter-clockwise.
        tris.push_back({2 * i, 2 * i + 2, 2 * i + 1});
        tris.push_back({2 * i + 1, 2 * i + 2, 2 * i + 3});
    }
    auto mesh = makeWorkingMesh(points, tris);
    removeSuperfluousEdgeVertices(*mesh);
    EXPECT_EQ(mesh->getFaceCount(), 2);
    // Ten of the 14 vertices go. The rectangle that is left has 4 outline edges and one diagonal,
    // 5 in all.
    EXPECT_EQ(mesh->getVertexCount(), 4);
    EXPECT_EQ(mesh->getEdgeCount(), 5);
    EXPECT_NEAR(totalArea(*mesh), n, 1e-9);
    superfluousVerticesExpectSound(*mesh);
}

TEST(SuperfluousEdgeVertices, BoxEdgeWithAMiddleVertexIsCleaned) {
    // Edge 0-1 of the cube carries vertex 8; both triangles on it are halved.
    std::vector<Qx3DPoint> points = cubePoints;
    points.emplace_back(0.5, 0, 0);
    SuperfluousVerticesCorners tris = cubeCorners;
    // Face {0, 3, 1} becomes {0, 3, 8} and {8, 3, 1}, and {0, 1, 5} becomes {0, 8, 5} and {8, 1,
    // 5}. The halves keep the direction of the face they replace, so the box stays closed and
    // faces outwards.
    tris[1] = {0, 3, 8};
    tris.push_back({8, 3, 1});
    tris[4] = {0, 8, 5};
    tris.push_back({8, 1, 5});
    auto mesh = makeWorkingMesh(points, tris);
    // Confirms that the halved faces were entered correctly before the removal is judged.
    ASSERT_NEAR(volume(*mesh), 1.0, 1e-12);

    removeSuperfluousEdgeVertices(*mesh);
    EXPECT_EQ(mesh->getFaceCount(), 12);
    // From 14 faces, 21 edges and 9 vertices one vertex goes, with 2 faces and 3 edges. Both
    // states satisfy vertices - edges + faces = 2.
    EXPECT_EQ(mesh->getEdgeCount(), 18);
    ASSERT_EQ(mesh->getVertexCount(), 8);
    for (const auto& v : mesh->getVertices()) {
        // The order of the vertices may have changed, so each one is only required to be some
        // corner of the cube.
        EXPECT_TRUE(std::any_of(cubePoints.begin(), cubePoints.end(),
                                [&v](const Qx3DPoint& p) { return *v == p; }));
    }
    for (const auto& e : mesh->getEdges()) {
        EXPECT_NE(e->faceB, nullptr); // still closed
    }
    EXPECT_NEAR(volume(*mesh), 1.0, 1e-12);
    superfluousVerticesExpectSound(*mesh);
}

TEST(SuperfluousEdgeVertices, EqualLengthsGoSmallerVertexAreaFirst) {
    // Two separate strips with their extra vertex one unit from each border
    // neighbour; the taller strip (larger area at the vertex) comes first in
    // the lists but collapses second.
    std::vector<Qx3DPoint> points = stripPoints(0.0, 3.0, 10.0);
    const std::vector<Qx3DPoint> low = stripPoints(0.0, 1.0, 0.0);
    points.insert(points.end(), low.begin(), low.end());
    SuperfluousVerticesCorners tris = stripTris;
    for (const auto& t : stripTris) {
        // The low strip's points follow the tall one's five, so its indices are 5 higher.
        tris.push_back({t[0] + 5, t[1] + 5, t[2] + 5});
    }
    auto mesh = makeWorkingMesh(points, tris);
    removeSuperfluousEdgeVertices(*mesh);
    ASSERT_EQ(mesh->getVertexCount(), 8);
    // Each collapse takes away two vertices and appends one. Six survivors fill the indices 0 to
    // 5, and 6 and 7 are the new ones in the order they were made.
    const auto& v = mesh->getVertices();
    EXPECT_LT(v[6]->x, 5.0); // made by the first collapse: the low strip
    EXPECT_GT(v[7]->x, 5.0);
    superfluousVerticesExpectSound(*mesh);
}

// The clean-up of a figure's mesh through the working copy.
TEST(SuperfluousEdgeVertices, FigureMeshIsRebuiltFromTheCleanedCopyOrLeftAlone) {
    std::unique_ptr<QxTriangleMesh> strip(
        makeMesh(stripPoints(0.0), {{0, 1, 4}, {1, 2, 3}, {1, 3, 4}}));
    // The return value says whether the mesh was changed.
    EXPECT_TRUE(removeSuperfluousEdgeVertices(*strip));
    EXPECT_EQ(strip->getFaceCount(), 2);
    EXPECT_EQ(strip->getVertexCount(), 4);
    EXPECT_TRUE(strip->isLocked());
    // The arena behind the working copy is gone again once the call returns.
    EXPECT_FALSE(QxMeshElementHeap::exists());

    struct Case {
        const char* name;
        std::vector<Qx3DPoint> points;
        std::vector<Tri> tris;
    };
    const std::vector<Case> untouched = {
        {"nothing to remove", stripPoints(0.1), {{0, 1, 4}, {1, 2, 3}, {1, 3, 4}}},
        {"bent crease",
         {{0, 0, 0}, {1, 0, 0.2}, {2, 0, 0}, {1, 1, 1}, {1, -1, 1}},
         {{0, 1, 3}, {1, 2, 3}, {1, 0, 4}, {2, 1, 4}}},
    };
    for (const Case& c : untouched) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QxTriangleMesh> mesh(makeMesh(c.points, c.tris));
        // Corner indices before (b) and after (a) the call. Equal lists show that the mesh was not
        // even renumbered.
        std::vector<std::int32_t> b0, b1, b2, a0, a1, a2;
        mesh->getFaceCorners(b0, b1, b2);
        EXPECT_FALSE(removeSuperfluousEdgeVertices(*mesh));
        mesh->getFaceCorners(a0, a1, a2);
        EXPECT_EQ(a0, b0);
        EXPECT_EQ(a1, b1);
        EXPECT_EQ(a2, b2);
        EXPECT_EQ(mesh->getVertexCount(), static_cast<int>(c.points.size()));
    }
    // A mesh without any triangle is a valid input and counts as unchanged.
    QxTriangleMesh empty;
    EXPECT_FALSE(removeSuperfluousEdgeVertices(empty));
}

// Upstream memory that runs dry after a number of requests.
class SuperfluousVerticesRationedResource : public std::pmr::memory_resource {
public:
    // With a budget of 2 the first two requests succeed and the third throws.
    explicit SuperfluousVerticesRationedResource(int requests) : left_(requests) {}
    int used = 0;

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override {
        // The counter keeps falling below zero, so once the budget is used up later requests fail
        // as well. `used` counts the granted requests alone.
        if (left_-- <= 0) {
            throw std::bad_alloc();
        }
        ++used;
        return std::pmr::new_delete_resource()->allocate(bytes, alignment);
    }
    void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override {
        std::pmr::new_delete_resource()->deallocate(p, bytes, alignment);
    }
    bool do_is_equal(const std::pmr::memory_resource& o) const noexcept override {
        // Two resources are equal only if they are the same object, as each has its own budget.
        return this == &o;
    }
    int left_;
};

// A long strip needs several arena chunks.
constexpr int longStrip = 400;

// The same layout as the short strip above: 400 columns give 802 points and 800 triangles. Both
// lists are appended to, so callers pass them empty.
void makeLongStrip(std::vector<Qx3DPoint>& points, std::vector<Tri>& tris) {
    for (int i = 0; i <= longStrip; ++i) {
        points.emplace_back(i, 0, 0);
        points.emplace_back(i, 1, 0);
    }
    for (int i = 0; i < longStrip; ++i) {
        tris.push_back({2 * i, 2 * i + 2, 2 * i + 1});
        tris.push_back({2 * i + 1, 2 * i + 2, 2 * i + 3});
    }
}

TEST(SuperfluousEdgeVertices, ArenaExhaustionDuringTheCollapsesFreesEveryRecord) {
    std::vector<Qx3DPoint> points;
    std::vector<Tri> tris;
    makeLongStrip(points, tris);
    SuperfluousVerticesCorners corners;
    for (const Tri& t : tris) {
        corners.push_back({t[0], t[1], t[2]});
    }
    // Count the arena's requests for the build and for the whole run.
    ASSERT_TRUE(QxMeshElementHeap::destroy());
    // A budget far beyond need: this run is there to measure, not to fail.
    SuperfluousVerticesRationedResource counter(1 << 30);
    QxMeshElementHeap::setUpstream(&counter);
    auto mesh = makeWorkingMesh(points, corners);
    const int forBuild = counter.used;
    removeSuperfluousEdgeVertices(*mesh);
    const int forAll = counter.used;
    // The mesh's records live in the arena, so they are released before it is destroyed.
    mesh.reset();
    ASSERT_TRUE(QxMeshElementHeap::destroy());
    // Without a request during the removal the loop below would not run once and would prove
    // nothing.
    ASSERT_GT(forAll, forBuild);

    // Each budget covers the build but not the whole run. If the build took 3 requests and the
    // whole run 5, the budgets 3 and 4 would be tried, failing at the first and the second request
    // of the removal.
    for (int requests = forBuild; requests < forAll; ++requests) {
        SCOPED_TRACE(requests);
        SuperfluousVerticesRationedResource ration(requests);
        QxMeshElementHeap::setUpstream(&ration);
        auto work = makeWorkingMesh(points, corners);
        // Faces, edges and vertices together, so a mesh emptied only in part gives a number that
        // is neither 0 nor the built one.
        auto count = [&work] {
            return work->getFaceCount() + work->getEdgeCount() + work->getVertexCount();
        };
        const int built = count();
        EXPECT_THROW(removeSuperfluousEdgeVertices(*work), std::bad_alloc);
        // Untouched when it failed before the first change, else emptied.
        EXPECT_TRUE(count() == 0 || count() == built) << count();
        // Also holds for an emptied mesh, where there is nothing to visit. For an untouched one it
        // shows that the tags were set back to 0 despite the exception.
        superfluousVerticesExpectSound(*work);
        work.reset();
        EXPECT_EQ(QxMeshElementHeap::liveBlocks(), 0u);
        // The arena has to go before `ration` leaves its scope, since it returns its memory there.
        EXPECT_TRUE(QxMeshElementHeap::destroy());
    }
    // The resources are local to this test, so no pointer to them may be left for the tests that
    // follow.
    QxMeshElementHeap::setUpstream(nullptr);
}

TEST(SuperfluousEdgeVertices, ArenaExhaustionAtAnyPointLeavesTheFigureMeshUnchanged) {
    const int n = longStrip;
    std::vector<Qx3DPoint> points;
    std::vector<Tri> tris;
    makeLongStrip(points, tris);
    std::unique_ptr<QxTriangleMesh> mesh(makeMesh(points, tris));
    std::vector<std::int32_t> b0, b1, b2;
    mesh->getFaceCorners(b0, b1, b2);

    int failures = 0;
    bool cleaned = false;
    // The budget grows by one until the removal gets through, so each earlier stage fails once.
    // The same mesh serves for all attempts, which works because a failed one must leave it as it
    // was. The cap of 64 ends the loop if it never succeeds.
    for (int requests = 0; requests < 64 && !cleaned; ++requests) {
        SCOPED_TRACE(requests);
        ASSERT_TRUE(QxMeshElementHeap::destroy());
        SuperfluousVerticesRationedResource ration(requests);
        QxMeshElementHeap::setUpstream(&ration);
        try {
            // On an exception the assignment does not happen, so `cleaned` stays false and the
            // next budget is tried.
            cleaned = removeSuperfluousEdgeVertices(*mesh);
        } catch (const std::bad_alloc&) {
            ++failures;
            std::vector<std::int32_t> a0, a1, a2;
            mesh->getFaceCorners(a0, a1, a2);
            EXPECT_EQ(a0, b0);
            EXPECT_EQ(a1, b1);
            EXPECT_EQ(a2, b2);
            // Two rows of 401 points, 802 in all.
            EXPECT_EQ(mesh->getVertexCount(), 2 * (n + 1));
        }
        // Checked after success and failure alike: the call must release its working copy and the
        // arena both ways, which also lets the next round start with a new source.
        EXPECT_EQ(QxMeshElementHeap::liveBlocks(), 0u);
        EXPECT_FALSE(QxMeshElementHeap::exists());
        QxMeshElementHeap::setUpstream(nullptr);
    }
    EXPECT_GT(failures, 2); // the run itself failed, not only the first request
    ASSERT_TRUE(cleaned);
    // After all the failed attempts the removal still gives the full result, the rectangle of two
    // triangles.
    EXPECT_EQ(mesh->getFaceCount(), 2);
    EXPECT_EQ(mesh->getVertexCount(), 4);
}

} // namespace
