/*
 * Checks the triangle mesh whose vertices, edges and faces are separate linked records living in a
 * shared arena, QxMeshElementHeap. Meshes are made from index lists through build or from loose
 * triangles through addTriangle, then read back with readCorners, while heapMeshExpectConsistent
 * verifies the links between the three kinds of record. The arena is global state that outlives a
 * single mesh, so the last test has to start by dropping it and end by restoring its upstream
 * memory.
 */
#include "mesh/QxHeapTriangleMesh.h"

#include "geometry/Qx3DTMatrix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <set>
#include <vector>

namespace {

using Corners = std::vector<std::array<std::int32_t, 3>>;

// Entry i of the three lists together forms triangle i; the mesh functions take and return corners
// in this shape.
struct CornerLists {
    std::vector<std::int32_t> c0, c1, c2;
};

CornerLists split(const Corners& tris) {
    CornerLists out;
    for (const auto& t : tris) {
        out.c0.push_back(t[0]);
        out.c1.push_back(t[1]);
        out.c2.push_back(t[2]);
    }
    return out;
}

bool build(QxHeapTriangleMesh& mesh, std::vector<bool>& taken, const std::vector<Qx3DPoint>& points,
           const Corners& tris) {
    const CornerLists l = split(tris);
    // taken receives one flag per input triangle, telling whether it went into the mesh. The
    // return value is that of the builder.
    return buildHeapMeshFromIndexedTriangles(mesh, taken, points, l.c0, l.c1, l.c2);
}

Corners readCorners(const QxHeapTriangleMesh& mesh) {
    CornerLists l;
    getHeapMeshCorners(mesh, l.c0, l.c1, l.c2);
    Corners out;
    for (std::size_t i = 0; i < l.c0.size(); ++i) {
        out.push_back({l.c0[i], l.c1[i], l.c2[i]});
    }
    return out;
}

// Every link agrees with the corner rule, each edge names its triangles and
// each vertex a triangle that has it as a corner; all tags are 0.
void heapMeshExpectConsistent(const QxHeapTriangleMesh& mesh) {
    // Collected first, so that the later loops can test whether an edge's or vertex's face pointer
    // belongs to this mesh without following it.
    std::set<const QxHeapMeshFace*> faces;
    for (const auto& f : mesh.getFaces()) {
        faces.insert(f.get());
        EXPECT_EQ(f->tag, 0);
        for (int k = 0; k < 3; ++k) {
            const QxHeapMeshEdge* e = f->edges[k];
            ASSERT_TRUE(e->faceA == f.get() || e->faceB == f.get());
            // Edge k ends where edge k + 1 starts.
            const QxHeapMeshEdge* next = f->edges[(k + 1) % 3];
            // An edge runs from vertexA to vertexB for faceA and the other way for faceB. Two
            // neighbours therefore pass their common edge in opposite directions, and the end
            // vertex depends on which side f is.
            const auto* end = e->faceA == f.get() ? e->vertexB : e->vertexA;
            EXPECT_EQ(end, QxHeapTriangleMesh::getFaceCorner(f.get(), (k + 1) % 3));
            EXPECT_TRUE(next->vertexA == end || next->vertexB == end);
        }
    }
    for (const auto& e : mesh.getEdges()) {
        EXPECT_EQ(e->tag, 0);
        // faceA must be set on every edge; only faceB may be null, which marks an open edge.
        EXPECT_TRUE(faces.count(e->faceA) == 1);
        EXPECT_TRUE(e->faceB == nullptr || faces.count(e->faceB) == 1);
    }
    for (const auto& v : mesh.getVertices()) {
        EXPECT_EQ(v->tag, 0);
        // An ASSERT, because v->face is followed right below.
        ASSERT_TRUE(faces.count(v->face) == 1);
        bool corner = false;
        for (int k = 0; k < 3; ++k) {
            corner = corner || QxHeapTriangleMesh::getFaceCorner(v->face, k) == v.get();
        }
        EXPECT_TRUE(corner);
    }
}

// A unit square split into two triangles, and a square pyramid without base.
const std::vector<Qx3DPoint> squarePoints = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
const std::vector<Qx3DPoint> pyramidPoints = {
    {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};
// Point 0 is the apex shared by all four triangles. The rim edges have one triangle each, so the
// fan is closed around the apex but open around every rim vertex.
const Corners pyramidTris = {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 1}};
// The closed octahedron.
const std::vector<Qx3DPoint> octaPoints = {{1, 0, 0},  {0, 1, 0}, {-1, 0, 0},
                                           {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
// The first four triangles surround point 4, the last four point 5. Each edge is passed once in
// each direction, for example 0 to 1 in {0, 1, 4} and 1 to 0 in {1, 0, 5}, giving 6 vertices, 12
// edges and 8 triangles.
const Corners octaTris = {{0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4},
                          {1, 0, 5}, {2, 1, 5}, {3, 2, 5}, {0, 3, 5}};

TEST(HeapTriangleMesh, BuildRefusesMismatchedOrEmptyCornerListsAndKeepsTheMesh) {
    QxHeapTriangleMesh mesh;
    std::vector<bool> taken;
    ASSERT_TRUE(build(mesh, taken, squarePoints, {{0, 1, 2}, {0, 2, 3}}));
    const std::vector<bool> before = taken;

    const std::vector<std::int32_t> two = {0, 0};
    const std::vector<std::int32_t> one = {1};
    const std::vector<std::int32_t> none;
    struct Case {
        const std::vector<std::int32_t>* c0;
        const std::vector<std::int32_t>* c1;
        const std::vector<std::int32_t>* c2;
    };
    // Only the lengths matter here. Equal but empty lists are refused too, and a refusal must come
    // before the mesh or the flags are touched, so the two triangles from the first build are
    // still there.
    for (const Case& c : {Case{&two, &one, &two}, Case{&two, &two, &one}, Case{&none, &none, &none},
                          Case{&one, &none, &none}}) {
        EXPECT_FALSE(
            buildHeapMeshFromIndexedTriangles(mesh, taken, squarePoints, *c.c0, *c.c1, *c.c2));
        EXPECT_EQ(mesh.getFaceCount(), 2);
        EXPECT_EQ(mesh.getVertexCount(), 4);
        EXPECT_EQ(mesh.getEdgeCount(), 5);
        EXPECT_EQ(taken, before);
    }
    heapMeshExpectConsistent(mesh);
}

TEST(HeapTriangleMesh, BuildSkipsUnusableTrianglesAndKeepsTheRest) {
    // taken has one entry per input triangle, and faces equals the number of true ones. One
    // triangle has 3 edges; a second joined along the diagonal adds 2, giving 5.
    struct Case {
        const char* name;
        Corners tris;
        std::vector<bool> taken;
        int faces, edges;
    };
    const std::vector<Case> cases = {
        {"index past the points", {{0, 1, 2}, {0, 2, 7}, {0, 2, 3}}, {true, false, true}, 2, 5},
        {"negative index", {{0, 1, -1}, {0, 1, 2}}, {false, true}, 1, 3},
        {"vertex named twice", {{0, 1, 1}, {0, 1, 2}}, {false, true}, 1, 3},
        // Both run from 2 to 0 along the diagonal.
        {"same direction along an edge", {{0, 1, 2}, {2, 0, 3}}, {true, false}, 1, 3},
        // The diagonal 0-2 already has two triangles.
        {"third triangle on an edge", {{0, 1, 2}, {0, 2, 3}, {2, 0, 1}}, {true, true, false}, 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QxHeapTriangleMesh mesh;
        std::vector<bool> taken;
        // Skipping a triangle is not a failure: the build still returns true for the ones it kept.
        ASSERT_TRUE(build(mesh, taken, squarePoints, c.tris));
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(mesh.getFaceCount(), c.faces);
        EXPECT_EQ(mesh.getEdgeCount(), c.edges);
        EXPECT_TRUE(mesh.isTopologyBuilt());
        heapMeshExpectConsistent(mesh);
    }
}

TEST(HeapTriangleMesh, UnusedPointsMakeNoVertexAndCornersReadBackInOwnNumbering) {
    // Points 0 and 3 are never used; 5 only by a skipped triangle.
    const std::vector<Qx3DPoint> points = {{9, 9, 9}, {0, 0, 0}, {1, 0, 0},
                                           {8, 8, 8}, {0, 1, 0}, {5, 5, 5}};
    QxHeapTriangleMesh mesh;
    std::vector<bool> taken;
    // Points 1, 2 and 4 become vertices 0, 1 and 2. The second triangle names point 5 twice and is
    // skipped, so point 5 gets no vertex either.
    ASSERT_TRUE(build(mesh, taken, points, {{1, 2, 4}, {1, 5, 5}}));
    ASSERT_EQ(mesh.getVertexCount(), 3);
    EXPECT_EQ(readCorners(mesh), (Corners{{0, 1, 2}}));
    EXPECT_EQ(mesh.getVertices()[2]->y, 1.0);
    double box[6];
    // The first three values are the maxima, the last three the minima. A maximum x of 1 shows
    // that the unused points at 5, 8 and 9 do not widen the box.
    mesh.getBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
    EXPECT_EQ(box[0], 1.0);
    EXPECT_EQ(box[4], 0.0);

    // A closed mesh comes back triangle for triangle.
    ASSERT_TRUE(build(mesh, taken, octaPoints, octaTris));
    EXPECT_EQ(readCorners(mesh), octaTris);
    EXPECT_EQ(mesh.getEdgeCount(), 12);
    heapMeshExpectConsistent(mesh);
}

TEST(HeapTriangleMesh, RingWalksVisitEveryEdgeAndTriangleOnceOnOpenAndClosedFans) {
    struct Case {
        const char* name;
        std::vector<Qx3DPoint> points;
        Corners tris;
        int vertex;
        std::size_t edges, faces;
    };
    // A closed fan has as many edges as triangles, an open one has one edge more. Rim vertex 1 has
    // edges to 0, 2 and 4 but only two triangles.
    const std::vector<Case> cases = {
        {"apex of a closed fan", octaPoints, octaTris, 4, 4, 4},
        {"apex of an open pyramid", pyramidPoints, pyramidTris, 0, 4, 4},
        {"rim vertex of an open pyramid", pyramidPoints, pyramidTris, 1, 3, 2},
        // The vertex's own triangle is in the middle of the open fan.
        {"middle start", pyramidPoints, {{0, 2, 3}, {0, 1, 2}, {0, 3, 4}}, 0, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QxHeapTriangleMesh mesh;
        std::vector<bool> taken;
        ASSERT_TRUE(build(mesh, taken, c.points, c.tris));
        const QxHeapMeshVertex* v = nullptr;
        // Looked up by position, since vertex numbers need not match point numbers.
        for (const auto& candidate : mesh.getVertices()) {
            if (*candidate == c.points[c.vertex]) {
                v = candidate.get();
            }
        }
        ASSERT_NE(v, nullptr);
        std::vector<QxHeapMeshEdge*> edges;
        std::vector<QxHeapMeshFace*> faces;
        collectHeapMeshEdgesAroundVertex(edges, mesh, v);
        collectHeapMeshFacesAroundVertex(faces, mesh, v);
        EXPECT_EQ(edges.size(), c.edges);
        EXPECT_EQ(faces.size(), c.faces);
        // A set of the same size proves there are no repeats, such as the first triangle being
        // visited again when a closed fan comes full circle.
        EXPECT_EQ(std::set<QxHeapMeshEdge*>(edges.begin(), edges.end()).size(), edges.size());
        EXPECT_EQ(std::set<QxHeapMeshFace*>(faces.begin(), faces.end()).size(), faces.size());
        EXPECT_EQ(faces.front(), v->face);
        for (const QxHeapMeshEdge* e : edges) {
            EXPECT_TRUE(e->vertexA == v || e->vertexB == v);
        }
    }
}

TEST(HeapTriangleMesh, AddTriangleJoinsOppositeSidesOnlyAndRegistersOpenEdges) {
    QxHeapTriangleMesh mesh;
    const Qx3DPoint p0(0, 0, 0), p1(1, 0, 0), p2(1, 1, 0), p3(0, 1, 0);
    EXPECT_EQ(mesh.addTriangles({Qx3DTriangle(p0, p1, p2), Qx3DTriangle(p0, p2, p3)}), 2);
    EXPECT_EQ(mesh.getVertexCount(), 4);
    EXPECT_EQ(mesh.getEdgeCount(), 5);
    // The registry holds edges that still lack a second triangle, here the four outer sides.
    EXPECT_EQ(mesh.getRegistry().getEntries().size(), 4u); // the diagonal was taken out
    // Running along the open side p1-p2 in its own direction does not join.
    EXPECT_TRUE(mesh.addTriangle(Qx3DTriangle(p1, p2, Qx3DPoint(2, 0, 0))));
    // Nothing is shared, so the new triangle brings three edges of its own: 5 + 3 = 8.
    EXPECT_EQ(mesh.getEdgeCount(), 8);
    // Degenerate: two corners within 1e-7.
    EXPECT_FALSE(mesh.addTriangle(Qx3DTriangle(p0, p1, Qx3DPoint(1 + 5e-8, 0, 0))));
    EXPECT_EQ(mesh.getFaceCount(), 3);
    heapMeshExpectConsistent(mesh);

    // Once the topology is marked as built, nothing more is accepted. The triangle offered here
    // would otherwise fit, as it runs p3 to p2 against the open side p2 to p3.
    mesh.setTopologyBuilt(true);
    EXPECT_FALSE(mesh.addTriangle(Qx3DTriangle(p3, p2, Qx3DPoint(0, 2, 0))));
    EXPECT_EQ(mesh.addTriangles({Qx3DTriangle(p3, p2, Qx3DPoint(0, 2, 0))}), 0);
}

TEST(HeapTriangleMesh, CopyAssignRemoveAndTransformKeepLinksConsistent) {
    QxHeapTriangleMesh source;
    std::vector<bool> taken;
    ASSERT_TRUE(build(source, taken, octaPoints, octaTris));
    QxHeapTriangleMesh copy;
    copy.assign(source);
    // Assigning a mesh to itself must not empty it.
    copy.assign(copy);
    EXPECT_EQ(readCorners(copy), octaTris);
    // The source is marked as built, but the copy is not, so it can still take the triangles
    // appended next.
    EXPECT_FALSE(copy.isTopologyBuilt());
    copy.copyFrom(source); // appended: two octahedra
    EXPECT_EQ(copy.getFaceCount(), 16);
    heapMeshExpectConsistent(copy);
    // Both copies must own records of their own; a shared one would tie the two meshes together.
    for (const auto& f : copy.getFaces()) {
        for (const auto& s : source.getFaces()) {
            ASSERT_NE(f.get(), s.get());
        }
    }

    // Removing the second octahedron's triangles leaves the first untouched.
    copy.removeTriangles(8, 16);
    EXPECT_EQ(readCorners(copy), octaTris);
    EXPECT_EQ(copy.getVertexCount(), 6);
    EXPECT_EQ(copy.getEdgeCount(), 12);
    // One triangle out of a closed mesh opens three edges.
    EXPECT_TRUE(copy.removeTriangle(copy.getFaces()[0].get()));
    EXPECT_FALSE(copy.removeTriangle(source.getFaces()[0].get()));
    EXPECT_EQ(copy.getEdgeCount(), 12);
    EXPECT_EQ(copy.getRegistry().getEntries().size(), 3u);
    heapMeshExpectConsistent(copy);
    EXPECT_FALSE(copy.removeEdgeWithoutTriangles(copy.getEdges()[0].get()));

    // Row by row this maps x to x + 5 and y to 2y. The octahedron's x range -1..1 becomes 4..6 and
    // its y range -2..2.
    double m[16] = {1, 0, 0, 5, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const Qx3DTMatrix shift(m);
    double box[6];
    // Computes the box without moving the mesh. Had it moved, the transform below would shift it a
    // second time and give a maximum x of 11 instead of 6.
    copy.getTransformedBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5], shift);
    EXPECT_DOUBLE_EQ(box[0], 6.0);
    EXPECT_DOUBLE_EQ(box[1], 2.0);
    EXPECT_DOUBLE_EQ(box[3], 4.0);
    EXPECT_TRUE(copy.transform(shift));
    copy.updateBoundingBox();
    copy.getBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
    EXPECT_DOUBLE_EQ(box[0], 6.0);
    EXPECT_DOUBLE_EQ(box[4], -2.0);

    copy.clear();
    EXPECT_EQ(copy.getFaceCount() + copy.getVertexCount() + copy.getEdgeCount(), 0);
    copy.getBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
    // The maximum lies below the minimum: an inverted box stands for an empty mesh.
    EXPECT_LT(box[0], box[3]);
}

// Upstream memory that runs dry after a number of requests.
class RationedResource : public std::pmr::memory_resource {
public:
    explicit RationedResource(int requests) : left_(requests) {}

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override {
        // The count drops with each request, so RationedResource(0) fails on the first one.
        if (left_-- <= 0) {
            throw std::bad_alloc();
        }
        return std::pmr::new_delete_resource()->allocate(bytes, alignment);
    }
    void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override {
        std::pmr::new_delete_resource()->deallocate(p, bytes, alignment);
    }
    bool do_is_equal(const std::pmr::memory_resource& o) const noexcept override {
        // Equal only to itself, so memory is never handed back through another resource object.
        return this == &o;
    }
    int left_;
};

TEST(HeapTriangleMesh, RecordsLiveInTheArenaWhichIsDroppedAsAWhole) {
    // Earlier tests may have left an arena behind, and the block counts below need a fresh one.
    QxMeshElementHeap::destroy();
    ASSERT_FALSE(QxMeshElementHeap::exists());
    {
        // Deleted through its base, the way figure shapes are.
        std::unique_ptr<Qx3DFigure> shape = std::make_unique<QxHeapTriangleMesh>();
        std::vector<bool> taken;
        ASSERT_TRUE(build(static_cast<QxHeapTriangleMesh&>(*shape), taken, octaPoints, octaTris));
        EXPECT_TRUE(QxMeshElementHeap::exists());
        // One block per record: 6 vertices, 12 edges and 8 triangles.
        EXPECT_EQ(QxMeshElementHeap::liveBlocks(), 6u + 12u + 8u);
        // Still in use: the arena waits for the last record.
        EXPECT_FALSE(QxMeshElementHeap::destroy());
        EXPECT_TRUE(QxMeshElementHeap::exists());
    }
    EXPECT_EQ(QxMeshElementHeap::liveBlocks(), 0u);
    EXPECT_FALSE(QxMeshElementHeap::exists());

    // The next use makes a fresh arena; a failing one throws out of the build.
    RationedResource dry(0);
    // dry is a local object while the arena is global, so the upstream must be reset and the arena
    // destroyed before this test returns. The inner scope ends the mesh first, since destroy only
    // succeeds with no records in use.
    QxMeshElementHeap::setUpstream(&dry);
    {
        QxHeapTriangleMesh mesh;
        std::vector<bool> taken;
        EXPECT_THROW(build(mesh, taken, octaPoints, octaTris), std::bad_alloc);
    }
    QxMeshElementHeap::setUpstream(nullptr);
    EXPECT_TRUE(QxMeshElementHeap::destroy());
    EXPECT_FALSE(QxMeshElementHeap::exists());
}

} // namespace
