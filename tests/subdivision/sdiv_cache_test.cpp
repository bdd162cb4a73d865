// The refined-surface cache of subdivision surfaces: levels, sharp rules,
// shared sides, normals, thread independence and the triangle accessor.
#include "geometry/QxParallelTeam.h"
#include "subdivision/QxSDivSurfaceCache.h"
#include "tests/figures/sdiv_test_meshes.h"
#include "tests/subdivision/sdiv_cache_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

namespace {

using namespace sdivtest;
using G = QxSDivCacheFaceGrids;

// A control mesh with its arrays built (boundary creases cleared).
void buildControl(QxSDivSurfaceMesh& mesh, const std::vector<Qx3DPoint>& positions,
                  const IndexLists& faces) {
    // ASSERT_TRUE leaves only this helper when it fails. The calling test goes on, with
    // rebuildArrays skipped, unless it checks for itself.
    ASSERT_TRUE(buildMesh(mesh, positions, faces));
    mesh.rebuildArrays();
}

// Side number of e in its face: the count of next steps from face->edge, so face->edge is side 0
// and its successor side 1. The edge must lie on its face's own loop, or the walk would not end.
int sideOf(const QxMeshEdge* e) {
    int k = 0;
    for (const QxMeshEdge* h = e->face->edge; h != e; h = h->next)
        ++k;
    return k;
}

// The static_cast is unchecked, so e must come from a cache. An edge of a plain control mesh has
// no QxSDivCacheFace behind its face pointer.
int faceNumber(const QxMeshEdge* e) {
    return static_cast<const QxSDivCacheFace*>(e->face)->number;
}

// Point m of the side that e stands for, from e's own face.
struct SidePoint {
    // Kept as float, the type of the grids, so that memcmp on these arrays compares the stored
    // bits with no conversion in between.
    float p[3];
    float n[3];
};

// Reads the grids of e's own face, never those of its twin, which is what lets the tests compare
// the two copies of a shared side. Point 0 is the corner at e->origin and point a - 1 the far end.
SidePoint sidePoint(const QxSDivSurfaceCache& cache, const QxMeshEdge* e, int m) {
    const G g = cache.getFaceGrids(faceNumber(e));
    const int i = G::sidePoint(g.a, sideOf(e), m);
    SidePoint s;
    for (int q = 0; q < 3; ++q) {
        s.p[q] = g.grid[q][i];
        // Grids 0 to 2 hold the position and grids 3 to 5 the normal, so one loop over q fills
        // both.
        s.n[q] = g.grid[3 + q][i];
    }
    return s;
}

Qx3DPoint pointOf(const SidePoint& s) {
    return {s.p[0], s.p[1], s.p[2]};
}

// Walks the vertex list from its head and returns null when index is past the end. Tests pass
// control mesh numbers here, which works because the first step keeps the old vertices at the
// front of the list in their old order.
QxMeshVertex* cacheVertex(QxSDivSurfaceCache& cache, int index) {
    QxMeshVertex* v = cache.firstVertex;
    for (int i = 0; i < index && v; ++i)
        v = v->next;
    return v;
}

// Every face's six grids, face after face.
std::vector<float> snapshot(const QxSDivSurfaceCache& cache) {
    // The result holds faceCount * 6 * a * a floats; a cube at level 3 (a = 5) gives 24 * 6 * 25 =
    // 3600. Two snapshots can be compared value by value only if both caches number their faces
    // alike.
    std::vector<float> all;
    for (int f = 0; f < cache.faceCount(); ++f) {
        const G g = cache.getFaceGrids(f);
        for (int k = 0; k < 6; ++k)
            all.insert(all.end(), g.grid[k], g.grid[k] + g.a * g.a);
    }
    return all;
}

// A grid of quads with two triangles, a pentagon hanging below its first
// row, two creased edges (both halves), a cusp and an open border; size >= 3.
void buildMixedControl(QxSDivSurfaceMesh& mesh, int size) {
    // Points are numbered row by row, point (x, y) being y * (size + 1) + x. The heights run from
    // 0 to 0.4 in an uneven pattern, so the surface is not flat and a wrong weight shows up in the
    // positions.
    std::vector<Qx3DPoint> p;
    IndexLists faces;
    for (int y = 0; y <= size; ++y)
        for (int x = 0; x <= size; ++x)
            p.emplace_back(x, y, 0.1 * ((x * 7 + y * 3) % 5));
    const int row = size + 1;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int a = y * row + x;
            // Cell (1, 1) is cut along the diagonal from a to a + row + 1. Both triangles keep the
            // winding of the quads around them.
            if (x == 1 && y == 1) {
                faces.push_back({a, a + 1, a + row + 1});
                faces.push_back({a, a + row + 1, a + row});
            } else {
                faces.push_back({a, a + 1, a + row + 1, a + row});
            }
        }
    }
    // The apex takes the first number after the grid points, 25 for size 4. The pentagon runs 3,
    // 2, 1, 0 along the first row, against the direction of the quads there, so that the shared
    // edges pair up as twins. Point 3 must lie in the first row, hence the lower bound on size.
    const int apex = static_cast<int>(p.size());
    p.emplace_back(1.5, -1.0, 0.3);
    faces.push_back({0, apex, 3, 2, 1});
    buildControl(mesh, p, faces);
    // The creases join (2, 1) to (2, 2) and (2, 2) to (3, 2), which for size 4 are points 7, 12
    // and 13. They meet at (2, 2), a vertex with two creases. The open end at (2, 1) is a dart,
    // and so is (3, 2) when size is above 3; at size 3 that point lies on the border. The cusp at
    // (1, 2) touches neither crease.
    setCrease(mesh, row + 2, 2 * row + 2);
    setCrease(mesh, 2 * row + 2, 2 * row + 3);
    vertexAt(mesh, 2 * row + 1)->cusp = true;
}

TEST(SDivSurfaceCache, LevelsSetPointsPerSideAndTriangleCounts) {
    QxSDivSurfaceMesh control(7);
    buildControl(control, cubePositions(), cubeFaces());
    for (int level = 0; level <= 4; ++level) {
        QxSDivSurfaceCache cache;
        makeSDivCacheAtLevel(cache, control, level);
        // Levels 0 and 1 both have only the corners, a = 2. From there each level halves the
        // cells: a = 3, 5 and 9 at levels 2, 3 and 4.
        const int a = level <= 1 ? 2 : (1 << (level - 1)) + 1;
        EXPECT_EQ(cache.pointsPerSide(), a) << level;
        EXPECT_EQ(cache.cellsPerFace(), (a - 1) * (a - 1)) << level;
        // The face count does not depend on the level: even level 0 splits each of the 6 cube
        // quads into 4. Higher levels only make the grids denser, so level 4 has 2 * 24 * 64 =
        // 3072 triangles.
        EXPECT_EQ(cache.faceCount(), 24) << level;
        EXPECT_EQ(cache.subdividedTriangleCount(), 2 * 24 * (a - 1) * (a - 1)) << level;
        for (const float value : snapshot(cache))
            ASSERT_TRUE(std::isfinite(value)) << level;
    }
}

// Every grid point of the cache at level L is a vertex of the control mesh
// after L Catmull-Clark steps on the mesh itself, and the other way round:
// the grid passes (first pass with a = 2 included) follow the mesh rules for
// smooth, boundary, crease, dart, corner and cusp vertices.
TEST(SDivSurfaceCache, GridsMatchRepeatedStepsOnTheMesh) {
    QxSDivSurfaceMesh control(7);
    buildMixedControl(control, 4);
    // Level 0 is left out because it splits the faces without smoothing and so matches no number
    // of subdivision steps.
    for (int level = 1; level <= 3; ++level) {
        QxSDivSurfaceCache cache;
        makeSDivCacheAtLevel(cache, control, level);
        // The reference takes the slow way: a copy of the control mesh is subdivided as a whole,
        // level times, with no grids involved.
        QxSDivMesh mesh(7);
        mesh.copyFrom(control);
        for (int i = 0; i < level; ++i)
            mesh.subdivide();
        std::vector<Qx3DPoint> expected;
        mesh.getVertexPositions(expected);
        // Marks the mesh vertices that some grid point came closest to. The distance check alone
        // would pass if the cache left out part of the surface; the loop over hit at the end rules
        // that out.
        std::vector<bool> hit(expected.size(), false);
        for (int f = 0; f < cache.faceCount(); ++f) {
            const G g = cache.getFaceGrids(f);
            for (int i = 0; i < g.a * g.a; ++i) {
                const Qx3DPoint p(g.grid[G::X][i], g.grid[G::Y][i], g.grid[G::Z][i]);
                // A plain search over all vertices, because grid points and mesh vertices are
                // numbered differently and no index links them.
                double best = 1e300;
                std::size_t nearest = 0;
                for (std::size_t v = 0; v < expected.size(); ++v) {
                    const double d = (expected[v] - p).length();
                    if (d < best)
                        best = d, nearest = v;
                }
                // The grids hold floats while the mesh positions are doubles, so the match is
                // within a small distance and not exact.
                ASSERT_LT(best, 2e-5) << "level " << level << " face " << f << " point " << i;
                hit[nearest] = true;
            }
        }
        for (std::size_t v = 0; v < expected.size(); ++v)
            EXPECT_TRUE(hit[v]) << "level " << level << " vertex " << v;
    }
}

TEST(SDivSurfaceCache, SharedSidesAndCornersAreBitIdentical) {
    QxSDivSurfaceMesh control(7);
    buildMixedControl(control, 5);
    QxSDivSurfaceCache cache;
    makeSDivCacheAtLevel(cache, control, 4);
    const int a = cache.pointsPerSide();
    int shared = 0;
    for (const QxMeshEdge* e = cache.firstEdge; e; e = e->listNext) {
        // A border edge has no second face to compare with.
        if (!e->twin)
            continue;
        ++shared;
        const bool crease = QxSDivMesh::sdivEdge(e)->crease;
        for (int m = 0; m < a; ++m) {
            const SidePoint own = sidePoint(cache, e, m);
            // The twin runs the other way, so its point a - 1 - m lies on point m of e. At level
            // 4, with a = 9, point 2 of one side meets point 6 of the other.
            const SidePoint other = sidePoint(cache, e->twin, a - 1 - m);
            // Compares bits rather than values, so even 0.0 against -0.0 fails. Equal sides leave
            // no cracks between neighbouring faces.
            ASSERT_EQ(std::memcmp(own.p, other.p, sizeof own.p), 0) << m;
            // The two ends are skipped because a corner normal depends on all the edges around the
            // vertex, not just on this one; the vertex loop below handles them. Across a crease
            // the normals are meant to differ.
            if (!crease && m > 0 && m < a - 1) {
                ASSERT_EQ(std::memcmp(own.n, other.n, sizeof own.n), 0) << m;
            }
        }
    }
    // Without a single shared edge the loop above would pass having checked nothing.
    EXPECT_GT(shared, 0);
    // Around every vertex all faces hold the same corner; smooth vertices
    // also share one normal.
    std::vector<QxMeshEdge*> ring;
    for (QxMeshVertex* v = cache.firstVertex; v; v = v->next) {
        collectVertexRing(ring, v);
        // One crease anywhere around the vertex, or a cusp, is enough to drop the normal check for
        // it. An edge without a twin does not count as a crease here, so border vertices without
        // creases are still checked.
        bool smooth = !static_cast<QxSDivCacheVertex*>(v)->cusp;
        for (QxMeshEdge* e : ring)
            smooth = smooth && !(e->twin && QxSDivMesh::sdivEdge(e)->crease);
        const QxMeshEdge* first = nullptr;
        for (QxMeshEdge* e : ring) {
            // The ring can also hold edges that do not start at v. Point 0 of such an edge would
            // be another vertex, so these are passed over.
            if (e->origin != v)
                continue;
            if (!first) {
                first = e;
                continue;
            }
            // The first outgoing edge gives the reference corner and the others are compared with
            // it, which makes all of them equal to one another.
            const SidePoint x = sidePoint(cache, first, 0);
            const SidePoint y = sidePoint(cache, e, 0);
            ASSERT_EQ(std::memcmp(x.p, y.p, sizeof x.p), 0);
            if (smooth) {
                ASSERT_EQ(std::memcmp(x.n, y.n, sizeof x.n), 0);
            }
        }
    }
}

// One creased cube edge from level 2 to level 3: its old inner points follow
// (1, 6, 1)/8 along the edge, its new points are midpoints.
TEST(SDivSurfaceCache, CreaseEdgeAtLevelThree) {
    QxSDivSurfaceMesh control(7);
    buildControl(control, cubePositions(), cubeFaces());
    setCrease(control, 4, 5);
    QxSDivSurfaceCache cache;
    // build makes the first step by itself, which gives level 1 with two points per side; the
    // refine below brings the cache to level 2.
    cache.build(control, false, Qx3DPoint(), Qx3DVector(1, 0, 0), true, true);
    cache.refine();
    ASSERT_EQ(cache.pointsPerSide(), 3);
    // After the first step the creased edge is split in two halves at its
    // edge vertex (vertex 8 + the edge's number is not fixed): take both
    // creased cache edges and the points along them.
    std::vector<QxMeshEdge*> creased;
    for (QxMeshEdge* e = cache.firstEdge; e; e = e->listNext)
        if (QxSDivMesh::sdivEdge(e)->crease)
            creased.push_back(e);
    ASSERT_EQ(creased.size(), 4u); // two halves, both twins
    std::vector<std::vector<Qx3DPoint>> before;
    // The points are copied out now because the next refine replaces the grids. The edge pointers
    // stay in use afterwards: refine changes the grids, not the cache's faces and edges.
    for (QxMeshEdge* e : creased) {
        std::vector<Qx3DPoint> points;
        for (int m = 0; m < 3; ++m)
            points.push_back(pointOf(sidePoint(cache, e, m)));
        before.push_back(points);
    }
    cache.refine();
    cache.rebuildFaceArray();
    ASSERT_EQ(cache.pointsPerSide(), 5);
    // Old point m moves to index 2 * m when a goes from 3 to 5. Old inner point 1 is therefore
    // checked at index 2, and the new points are at 1 and 3. The ends 0 and 4 follow vertex rules
    // and are not checked here.
    for (std::size_t i = 0; i < creased.size(); ++i) {
        const std::vector<Qx3DPoint>& p = before[i];
        // With coordinates 0, 4, 0 along the edge the middle becomes (0 + 24 + 0) / 8 = 3. No
        // point off the crease takes part.
        const Qx3DPoint middle = (p[0] + p[1] * 6.0 + p[2]) * 0.125;
        EXPECT_LT((pointOf(sidePoint(cache, creased[i], 2)) - middle).length(), 1e-6);
        EXPECT_LT((pointOf(sidePoint(cache, creased[i], 1)) - (p[0] + p[1]) * 0.5).length(), 1e-6);
        EXPECT_LT((pointOf(sidePoint(cache, creased[i], 3)) - (p[1] + p[2]) * 0.5).length(), 1e-6);
    }
}

// Cube corner 0 with two and with three creased edges, at the first pass.
TEST(SDivSurfaceCache, CornerWithTwoOrThreeCreaseEdges) {
    // Two creases make the corner a point of a crease line, which is smoothed along that line. A
    // third makes it a fixed corner.
    for (const int creases : {2, 3}) {
        QxSDivSurfaceMesh control(7);
        buildControl(control, cubePositions(), cubeFaces());
        setCrease(control, 0, 1);
        setCrease(control, 0, 3);
        if (creases == 3)
            setCrease(control, 0, 4);
        QxSDivSurfaceCache cache;
        cache.build(control, false, Qx3DPoint(), Qx3DVector(1, 0, 0), true, true);
        cache.rebuildFaceArray();
        // The first step keeps the old vertices first.
        QxMeshVertex* v = cacheVertex(cache, 0);
        // Position at level 1, where the first step has already applied its own rule once. The
        // test looks at the step from level 1 to level 2.
        const Qx3DPoint before = pointOf(sidePoint(cache, v->edge, 0));
        std::vector<Qx3DPoint> along;
        std::vector<QxMeshEdge*> ring;
        collectVertexRing(ring, v);
        // Both halves of a creased edge carry the flag, so only the half that starts at v is
        // counted. With two points per side, its point 1 is the far end, the neighbour along the
        // crease.
        for (QxMeshEdge* e : ring)
            if (e->origin == v && QxSDivMesh::sdivEdge(e)->crease)
                along.push_back(pointOf(sidePoint(cache, e, 1)));
        ASSERT_EQ(static_cast<int>(along.size()), creases);
        cache.refine();
        cache.rebuildFaceArray();
        const Qx3DPoint after = pointOf(sidePoint(cache, v->edge, 0));
        if (creases == 2) {
            // The corner moves by (1, 6, 1)/8 between its two crease neighbours. As the rule is
            // symmetric, the order in which the ring delivered them does not matter.
            const Qx3DPoint expected = (along[0] + before * 6.0 + along[1]) * 0.125;
            EXPECT_LT((after - expected).length(), 1e-6);
        } else {
            // Compared exactly: a fixed corner is carried over as it is, so no rounding may creep
            // in.
            EXPECT_EQ(after.x, before.x);
            EXPECT_EQ(after.y, before.y);
            EXPECT_EQ(after.z, before.z);
        }
    }
}

TEST(SDivSurfaceCache, CuspKeepsItsPositionAtEveryLevel) {
    QxSDivSurfaceMesh control(7);
    buildControl(control, cubePositions(), cubeFaces());
    // Set on the control mesh before the cache is built; the check of the cache vertex below shows
    // that the flag is passed on.
    vertexAt(control, 6)->cusp = true;
    QxSDivSurfaceCache cache;
    makeSDivCacheAtLevel(cache, control, 4);
    QxMeshVertex* v = cacheVertex(cache, 6);
    ASSERT_TRUE(static_cast<QxSDivCacheVertex*>(v)->cusp);
    const Qx3DPoint p = pointOf(sidePoint(cache, v->edge, 0));
    // Exact comparison works since 1.0 has an exact float form. A smooth corner would be averaged
    // with its neighbours and drawn inwards.
    EXPECT_EQ(p.x, 1.0);
    EXPECT_EQ(p.y, 1.0);
    EXPECT_EQ(p.z, 1.0);
}

// Across a crease the two faces shade apart, across a smooth edge alike.
TEST(SDivSurfaceCache, NormalsBreakAtCreasesOnly) {
    QxSDivSurfaceMesh control(7);
    buildControl(control, cubePositions(), cubeFaces());
    setCrease(control, 4, 5);
    QxSDivSurfaceCache cache;
    makeSDivCacheAtLevel(cache, control, 3);
    const int a = cache.pointsPerSide();
    int creaseSides = 0;
    for (const QxMeshEdge* e = cache.firstEdge; e; e = e->listNext) {
        // The cube is closed, so each edge must have a twin, and the twin can be used below
        // without another check.
        ASSERT_NE(e->twin, nullptr);
        const bool crease = QxSDivMesh::sdivEdge(e)->crease;
        creaseSides += crease ? 1 : 0;
        // Only inner side points. At the two ends of the crease the faces share one normal, so the
        // crease test would fail there.
        for (int m = 1; m < a - 1; ++m) {
            const SidePoint own = sidePoint(cache, e, m);
            const SidePoint other = sidePoint(cache, e->twin, a - 1 - m);
            const Qx3DVector n1(own.n[0], own.n[1], own.n[2]);
            const Qx3DVector n2(other.n[0], other.n[1], other.n[2]);
            EXPECT_NEAR(n1.length(), 1.0, 1e-5);
            if (crease) {
                EXPECT_GT((n1 - n2).length(), 0.05) << m;
            } else {
                EXPECT_EQ(std::memcmp(own.n, other.n, sizeof own.n), 0) << m;
            }
        }
    }
    // One control edge gives two halves after the first step, and each is met twice in the edge
    // list, once per twin.
    EXPECT_EQ(creaseSides, 4);
    // The corner normals of a crease end (a dart) are one for all its faces;
    // interior normals point out of the cube.
    for (int f = 0; f < cache.faceCount(); ++f) {
        const G g = cache.getFaceGrids(f);
        // Middle of the grid, which exists because a is odd: for a = 5 it is 2 * 5 + 2 = 12.
        const int centre = (a / 2) * a + a / 2;
        const Qx3DVector p(g.grid[G::X][centre], g.grid[G::Y][centre], g.grid[G::Z][centre]);
        const Qx3DVector n(g.grid[G::NX][centre], g.grid[G::NY][centre], g.grid[G::NZ][centre]);
        // The position itself serves as the outward direction, so this only works for a cube with
        // the origin inside it.
        EXPECT_GT(p.x * n.x + p.y * n.y + p.z * n.z, 0.0) << f;
    }
}

// Two cube edges creased at vertex 4: its corner normal differs per sector.
TEST(SDivSurfaceCache, CreasedVertexGetsOneNormalPerSector) {
    QxSDivSurfaceMesh control(7);
    buildControl(control, cubePositions(), cubeFaces());
    setCrease(control, 4, 5);
    setCrease(control, 4, 7);
    QxSDivSurfaceCache cache;
    makeSDivCacheAtLevel(cache, control, 2);
    QxMeshVertex* v = cacheVertex(cache, 4);
    std::vector<QxMeshEdge*> ring;
    collectVertexRing(ring, v);
    std::vector<Qx3DVector> normals;
    for (QxMeshEdge* e : ring) {
        if (e->origin != v)
            continue;
        const SidePoint s = sidePoint(cache, e, 0);
        normals.emplace_back(s.n[0], s.n[1], s.n[2]);
    }
    // Three faces meet at a cube corner, and each contributes one edge that starts there, hence
    // one normal per face.
    ASSERT_EQ(normals.size(), 3u);
    // The face between the creases (the top, +z) is one sector, the two
    // side faces the other.
    int distinct = 0;
    // Compares the pairs (0, 1), (0, 2) and (1, 2). One normal T for the top and one normal S for
    // both side faces give two differing pairs. A smooth corner would give 0, three separate
    // sectors 3.
    for (std::size_t i = 0; i < normals.size(); ++i)
        for (std::size_t j = i + 1; j < normals.size(); ++j)
            distinct += (normals[i] - normals[j]).length() > 1e-3 ? 1 : 0;
    EXPECT_EQ(distinct, 2);
}

TEST(SDivSurfaceCache, DegenerateNormalsAreZero) {
    QxSDivSurfaceMesh control(7);
    const Qx3DPoint p(1, 2, 3);
    // All four corners coincide, so every cross product is zero. Dividing by its length would give
    // NaN, which ASSERT_EQ would catch, since NaN equals nothing.
    buildControl(control, {p, p, p, p}, {{0, 1, 2, 3}});
    for (const int level : {0, 1, 3}) {
        QxSDivSurfaceCache cache;
        makeSDivCacheAtLevel(cache, control, level);
        for (int f = 0; f < cache.faceCount(); ++f) {
            const G g = cache.getFaceGrids(f);
            for (int k = G::NX; k <= G::NZ; ++k)
                for (int i = 0; i < g.a * g.a; ++i)
                    ASSERT_EQ(g.grid[k][i], 0.0f) << level;
        }
    }
}

TEST(SDivSurfaceCache, OneAndManyThreadsGiveBitIdenticalCaches) {
    // Large enough for every pass to fork.
    QxSDivSurfaceMesh control(7);
    // The figure has 575 quads, two triangles and the pentagon, which become 2300 + 6 + 5 = 2311
    // cache faces.
    buildMixedControl(control, 24);
    for (const int level : {0, 1, 2, 4}) {
        std::vector<float> results[2];
        int i = 0;
        for (const int threads : {1, 4}) {
            // The limit lasts until the end of the loop body, so it covers the build and the
            // snapshot and is lifted before the next run.
            const QxParallelTeam::ScopedLimit limit(threads);
            QxSDivSurfaceCache cache;
            makeSDivCacheAtLevel(cache, control, level);
            results[i++] = snapshot(cache);
        }
        ASSERT_EQ(results[0].size(), results[1].size());
        // Bit equality is stricter than a tolerance: sums of floats depend on their order, so a
        // result must not depend on how the faces are shared out among threads.
        EXPECT_EQ(
            std::memcmp(results[0].data(), results[1].data(), results[0].size() * sizeof(float)), 0)
            << level;
    }
}

TEST(SDivSurfaceCache, LevelZeroSplitsPolygonsIntoFlatQuads) {
    // A bent pentagon: its centre normal is the mean of the five quads'.
    const std::vector<Qx3DPoint> p = {
        {1, 0, 0}, {0.3, 1, 0.4}, {-0.8, 0.6, 0}, {-0.8, -0.6, 0.5}, {0.3, -1, 0}};
    QxSDivSurfaceMesh control(7);
    buildControl(control, p, {{0, 1, 2, 3, 4}});
    QxSDivSurfaceCache cache;
    makeSDivCacheAtLevel(cache, control, 0);
    ASSERT_EQ(cache.faceCount(), 5);
    ASSERT_EQ(cache.pointsPerSide(), 2);
    Qx3DVector centreSum;
    for (int f = 0; f < 5; ++f) {
        // Quad f starts at polygon corner f, and its corners 0, 1, 2, 3 sit at grid places (0, 0),
        // (0, 1), (1, 1) and (1, 0).
        const G g = cache.getFaceGrids(f);
        // Corner 0 is an old corner, corner 2 the centre.
        EXPECT_FLOAT_EQ(g.at(G::X, 0, 0), static_cast<float>(p[f].x));
        const auto corner = [&g](int r, int c) {
            return Qx3DVector(g.at(G::X, r, c), g.at(G::Y, r, c), g.at(G::Z, r, c));
        };
        const Qx3DVector c0 = corner(0, 0), c1 = corner(0, 1), c2 = corner(1, 1), c3 = corner(1, 0);
        const auto cross = [](const Qx3DVector& u, const Qx3DVector& v) {
            return Qx3DVector(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x);
        };
        // Each pentagon corner belongs to a single quad, so its normal is that quad's product
        // alone: the side to the next corner crossed with the side to the previous one.
        const Qx3DVector n0 = cross(c1 - c0, c3 - c0);
        const Qx3DVector n0unit = n0 * (1.0 / n0.length());
        EXPECT_NEAR(g.at(G::NX, 0, 0), n0unit.x, 1e-6);
        EXPECT_NEAR(g.at(G::NY, 0, 0), n0unit.y, 1e-6);
        EXPECT_NEAR(g.at(G::NZ, 0, 0), n0unit.z, 1e-6);
        // Same order at the centre, where the corner after c2 is c3 and the one before is c1, so
        // all products point to the same side. They are added unnormalised and therefore weigh in
        // by their length.
        centreSum += cross(c3 - c2, c1 - c2);
    }
    centreSum *= 1.0 / centreSum.length();
    // A second pass, because the shared centre normal is known only after all five quads have been
    // added.
    for (int f = 0; f < 5; ++f) {
        const G g = cache.getFaceGrids(f);
        EXPECT_NEAR(g.at(G::NX, 1, 1), centreSum.x, 1e-6);
        EXPECT_NEAR(g.at(G::NY, 1, 1), centreSum.y, 1e-6);
        EXPECT_NEAR(g.at(G::NZ, 1, 1), centreSum.z, 1e-6);
    }
}

TEST(SDivSurfaceCache, LevelOneMakesOnlySharedCornerNormals) {
    QxSDivSurfaceMesh control(7);
    buildControl(control, cubePositions(), cubeFaces());
    QxSDivSurfaceCache cache;
    makeSDivCacheAtLevel(cache, control, 1);
    ASSERT_EQ(cache.pointsPerSide(), 2);
    // Every point is a corner; a corner's normal is the normalised sum of
    // its faces' corner products, the same in every face around it.
    std::vector<QxMeshEdge*> ring;
    for (QxMeshVertex* v = cache.firstVertex; v; v = v->next) {
        collectVertexRing(ring, v);
        Qx3DVector sum;
        for (QxMeshEdge* e : ring) {
            if (e->origin != v)
                continue;
            // With a = 2, point 1 of e is the next corner of the face, and point 0 of e->prev is
            // the previous one.
            const Qx3DPoint c = pointOf(sidePoint(cache, e, 0));
            const Qx3DPoint n = pointOf(sidePoint(cache, e, 1));
            const Qx3DPoint pr = pointOf(sidePoint(cache, e->prev, 0));
            const Qx3DVector u(n.x - c.x, n.y - c.y, n.z - c.z);
            const Qx3DVector w(pr.x - c.x, pr.y - c.y, pr.z - c.z);
            // Not normalised per face: larger corner products count for more, and only the
            // finished sum is brought to unit length.
            sum += Qx3DVector(u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x);
        }
        sum *= 1.0 / sum.length();
        for (QxMeshEdge* e : ring) {
            if (e->origin != v)
                continue;
            const SidePoint s = sidePoint(cache, e, 0);
            EXPECT_NEAR(s.n[0], sum.x, 1e-6);
            EXPECT_NEAR(s.n[1], sum.y, 1e-6);
            EXPECT_NEAR(s.n[2], sum.z, 1e-6);
        }
    }
}

TEST(SDivSurfaceCache, SubdividedTrianglesOfALevelOneFace) {
    QxSDivSurfaceMesh control(7);
    buildControl(control, cubePositions(), cubeFaces());
    QxSDivSurfaceCache cache;
    makeSDivCacheAtLevel(cache, control, 1);
    ASSERT_EQ(cache.subdividedTriangleCount(), 48);
    for (int f = 0; f < cache.faceCount(); ++f) {
        const G g = cache.getFaceGrids(f);
        const auto corner = [&g](int k) {
            // Point 0 of side k is corner k, here in a grid of two points per side.
            const int i = G::sidePoint(2, k, 0);
            return Qx3DPoint(g.grid[G::X][i], g.grid[G::Y][i], g.grid[G::Z][i]);
        };
        // The quad is cut along the diagonal from corner 1 to corner 3. The second triangle starts
        // at the opposite corner 2, which keeps both with the same winding.
        const int expected[2][3] = {{0, 1, 3}, {2, 3, 1}};
        for (int t = 0; t < 2; ++t) {
            QxSDivSubdividedTriangle tri;
            ASSERT_TRUE(cache.getSubdividedTriangle(2 * f + t, tri));
            for (int k = 0; k < 3; ++k) {
                const Qx3DPoint c = corner(expected[t][k]);
                EXPECT_EQ(tri.positions[k].x, c.x);
                EXPECT_EQ(tri.positions[k].y, c.y);
                EXPECT_EQ(tri.positions[k].z, c.z);
            }
            // A level 1 face is a single cell, so the ranges in both directions cover the whole
            // face, 0 to 1.
            EXPECT_EQ(tri.parameters[0], 0.0f);
            EXPECT_EQ(tri.parameters[1], 1.0f);
            EXPECT_EQ(tri.parameters[2], 0.0f);
            EXPECT_EQ(tri.parameters[3], 1.0f);
        }
    }
    QxSDivSubdividedTriangle untouched;
    // Valid numbers run from 0 to 47. For a bad face number getFaceGrids returns an empty record
    // instead, with a = 0 and null grid pointers.
    EXPECT_FALSE(cache.getSubdividedTriangle(48, untouched));
    EXPECT_FALSE(cache.getSubdividedTriangle(-1, untouched));
    EXPECT_EQ(cache.getFaceGrids(24).a, 0);
    EXPECT_EQ(cache.getFaceGrids(-1).grid[0], nullptr);
}

TEST(SDivSurfaceCache, TrianglesNumberCellsRowByRow) {
    QxSDivSurfaceMesh control(7);
    buildControl(control, cubePositions(), cubeFaces());
    QxSDivSurfaceCache cache;
    makeSDivCacheAtLevel(cache, control, 3);
    const int a = cache.pointsPerSide();
    const G g = cache.getFaceGrids(1);
    // Face 1, cell (r, s) = (2, 1): t = 2 * (16 + 2 * 4 + 1) + 1 (odd).
    QxSDivSubdividedTriangle tri;
    // Level 3 has 4 x 4 cells per face, so face 1 starts at cell 16 and the triangle number is 51.
    ASSERT_TRUE(cache.getSubdividedTriangle(2 * (16 + 9) + 1, tri));
    // An odd triangle starts at the far corner (r + 1, s + 1), then takes (r + 1, s) and (r, s +
    // 1). With a = 5 these are grid points 17, 16 and 12.
    const int i0 = 3 * a + 2, i1 = 3 * a + 1, i2 = 2 * a + 2;
    EXPECT_EQ(tri.positions[0].x, g.grid[G::X][i0]);
    EXPECT_EQ(tri.positions[1].y, g.grid[G::Y][i1]);
    EXPECT_EQ(tri.positions[2].z, g.grid[G::Z][i2]);
    EXPECT_EQ(tri.normals[0].x, g.grid[G::NX][i0]);
    // The first pair is the range of s, 1/4 to 2/4, the second the range of r, 2/4 to 3/4.
    // Swapping the two directions would fail here because r and s differ.
    EXPECT_EQ(tri.parameters[0], 0.25f);
    EXPECT_EQ(tri.parameters[1], 0.5f);
    EXPECT_EQ(tri.parameters[2], 0.5f);
    EXPECT_EQ(tri.parameters[3], 0.75f);
}

// A face's texture-coordinate sets and partial material reach every quad
// made of it; unmapped kinds stay null.
TEST(SDivSurfaceCache, FacesCarryTextureSetsAndMaterial) {
    std::vector<QxSDivFaceTexCoords> sets;
    sets.push_back(std::make_unique<std::unique_ptr<QxTexCoords>[]>(7));
    // Only kind 1 of the first face gets coordinates; its other entries stay null, and the second
    // face has no table at all.
    sets[0][1] = std::make_unique<QxTexCoords>(4);
    for (int k = 0; k < 4; ++k) {
        sets[0][1]->getU()[k] = static_cast<float>(k);
        sets[0][1]->getV()[k] = 1.0f;
    }
    sets.push_back(nullptr);
    // No material object stands behind this pointer. The test only compares its value, so nothing
    // on the way through the cache may read through it.
    auto* material = reinterpret_cast<QxMaterial*>(std::uintptr_t{0x100});
    QxSDivSurfaceMesh control(7);
    // sets is moved into the mesh here, so the checks below use literal values instead of looking
    // them up in it.
    ASSERT_TRUE(control.build({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}},
                              {{0, 1, 2, 3}, {1, 4, 5, 2}}, {4, 4}, std::move(sets),
                              {{material, nullptr}, {}}));
    control.rebuildArrays();
    QxSDivSurfaceCache cache;
    makeSDivCacheAtLevel(cache, control, 2);
    ASSERT_EQ(cache.faceCount(), 8);
    for (int f = 0; f < 8; ++f) {
        const G g = cache.getFaceGrids(f);
        QxSDivSubdividedTriangle tri;
        // Number of face f's first triangle: at level 2 a face has 4 cells and 8 triangles, so
        // face 3 starts at 24.
        ASSERT_TRUE(cache.getSubdividedTriangle(f * 2 * cache.cellsPerFace(), tri));
        EXPECT_EQ(tri.texCoords, g.texCoords);
        // Cache faces follow the order of the control faces, so 0 to 3 come from the mapped quad
        // and 4 to 7 from the bare one.
        if (f < 4) {
            EXPECT_EQ(g.material, material);
            ASSERT_NE(g.texCoords, nullptr);
            EXPECT_EQ(g.texCoords[0], nullptr);
            ASSERT_NE(g.texCoords[1], nullptr);
            // Entry 2 belongs to the centre corner, which all four quads share: (0 + 1 + 2 + 3) /
            // 4 = 1.5.
            EXPECT_FLOAT_EQ(g.texCoords[1]->getU()[2], 1.5f); // the face's mean
            EXPECT_FLOAT_EQ(g.texCoords[1]->getV()[2], 1.0f);
        } else {
            EXPECT_EQ(g.material, nullptr);
            // A face without coordinates may have either no table or a table of null entries; the
            // test accepts both.
            if (g.texCoords) {
                for (int k = 0; k < 7; ++k)
                    EXPECT_EQ(g.texCoords[k], nullptr);
            }
        }
    }
}

TEST(SDivSurfaceCache, EmptyControlMeshGivesAnEmptyCache) {
    QxSDivSurfaceMesh control(7);
    QxSDivSurfaceCache cache;
    makeSDivCacheAtLevel(cache, control, 3);
    EXPECT_EQ(cache.faceCount(), 0);
    EXPECT_EQ(cache.subdividedTriangleCount(), 0);
    QxSDivSubdividedTriangle tri;
    EXPECT_FALSE(cache.getSubdividedTriangle(0, tri));
}

TEST(SDivSurfaceCache, RebuildReplacesTheContents) {
    QxSDivSurfaceMesh control(7);
    buildControl(control, cubePositions(), cubeFaces());
    QxSDivSurfaceCache cache;
    makeSDivCacheAtLevel(cache, control, 3);
    const std::vector<float> first = snapshot(cache);
    makeSDivCacheAtLevel(cache, control, 2);
    // Fewer points per side than before shows that the grids shrink with the level and the earlier
    // ones are not left in place.
    EXPECT_EQ(cache.pointsPerSide(), 3);
    makeSDivCacheAtLevel(cache, control, 3);
    EXPECT_EQ(snapshot(cache), first);
    EXPECT_EQ(cache.faceCount(), 24);
    // The cube's 8 corners, 12 edge points and 6 face points. Points that finer levels add inside
    // the grids are not counted as vertices.
    EXPECT_EQ(cache.vertexCount, 26);
}

// One cache rebuilt from control meshes of other shapes, by the figure's
// sequence and by hand, with and without mirror, reads as a cache of each
// built first on a thread of its own: nothing of the previous topology
// (records, side numbers, vertex rings, the build's quad mesh) is used again.
TEST(SDivSurfaceCache, ReusedCacheEqualsAFreshOneForEveryShape) {
    struct Shape {
        int size; // mixed grid of size x size cells; 0 for the cube
        int level;
        bool byHand; // build, refine and normals called one by one
        bool mirror = false;
    };
    // The order makes the reused cache grow and shrink in both size and level, and switch between
    // the two build paths and mirroring, so leftovers of a larger shape would show up in a smaller
    // one.
    const Shape shapes[] = {{5, 3, true},        {0, 2, true},  {3, 3, false}, {6, 2, false},
                            {4, 2, false, true}, {0, 4, false}, {4, 2, true},  {3, 0, false},
                            {3, 1, true},        {5, 3, false}, {3, 2, true, true}};
    QxSDivSurfaceCache reused;
    for (const Shape& shape : shapes) {
        QxSDivSurfaceMesh control(7);
        if (shape.size == 0)
            buildControl(control, cubePositions(), cubeFaces());
        else
            buildMixedControl(control, shape.size);
        const auto make = [&](QxSDivSurfaceCache& cache) {
            // The mirror plane x = -0.5 lies outside the figure, whose points have x >= 0, so the
            // two halves do not touch.
            const Qx3DPoint mirrorPoint(-0.5, 0.0, 0.0);
            if (shape.byHand) {
                cache.build(control, shape.mirror, mirrorPoint, Qx3DVector(1, 0, 0), true,
                            shape.level > 0);
                // Starts at 1 because build has already made the first step; level 3 needs two
                // refines.
                for (int i = 1; i < shape.level; ++i)
                    cache.refine();
                cache.rebuildFaceArray();
                if (shape.level > 0)
                    cache.computeNormals();
            } else {
                cache.buildLevels(control, shape.mirror, mirrorPoint, Qx3DVector(1, 0, 0), true,
                                  shape.level, true);
            }
        };
        make(reused);
        QxSDivSurfaceCache fresh;
        // A new thread starts with fresh thread_local storage, so nothing a build kept per thread
        // can help here. std::ref is needed because std::thread copies its arguments. The join in
        // the same statement keeps the captured references valid.
        std::thread(make, std::ref(fresh)).join();
        ASSERT_EQ(reused.faceCount(), fresh.faceCount()) << shape.size << " " << shape.level;
        ASSERT_GT(reused.faceCount(), 0);
        ASSERT_EQ(reused.vertexCount, fresh.vertexCount);
        // Comparing topology counts first keeps a difference in structure apart from one in the
        // grid values.
        ASSERT_EQ(reused.edgeCount, fresh.edgeCount);
        const std::vector<float> a = snapshot(reused);
        const std::vector<float> b = snapshot(fresh);
        ASSERT_EQ(a.size(), b.size());
        EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0)
            << shape.size << " " << shape.level;
    }
}

TEST(SDivSurfaceCache, MirrorJoinsTheReflection) {
    QxSDivSurfaceMesh control(7);
    // A single quad from x = 1 to x = 2, clear of the mirror plane x = 0. Unjoined, it and its
    // image give 2 * 4 = 8 cache faces.
    buildControl(control, {{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}}, {{0, 1, 2, 3}});
    QxSDivSurfaceCache cache;
    cache.build(control, true, Qx3DPoint(), Qx3DVector(1, 0, 0), false, true);
    cache.rebuildFaceArray();
    ASSERT_EQ(cache.faceCount(), 8);
    float minX = 1e9f;
    for (int f = 0; f < 8; ++f)
        minX = std::min(minX, cache.getFaceGrids(f).at(G::X, 0, 0));
    // A point well on the negative side can only come from the reflected half.
    EXPECT_LT(minX, -0.9f);
    // With the rim joined: a band of four bridge quads between the halves.
    cache.build(control, true, Qx3DPoint(), Qx3DVector(1, 0, 0), true, true);
    cache.rebuildFaceArray();
    // Two quads and four bridges make 6 control faces, each split into 4.
    EXPECT_EQ(cache.faceCount(), 24);
}

TEST(SDivSurfaceCache, SizeEstimateGuardsTheBuild) {
    QxSDivSurfaceMesh control(7);
    buildControl(control, cubePositions(), cubeFaces());
    QxSDivSurfaceCache cache;
    makeSDivCacheAtLevel(cache, control, 4);
    const std::optional<std::size_t> bytes =
        QxSDivSurfaceCache::estimateCacheBytes(control, false, 4);
    ASSERT_TRUE(bytes.has_value());
    // At least the grids themselves, and within the same order of size.
    EXPECT_GE(*bytes, cache.memoryBytes() - 24 * 1024);
    // The grids alone at level 4, where a = 9: 24 * 6 * 81 * 4 = 46656 bytes.
    EXPECT_GE(*bytes, std::size_t{24} * 6 * 9 * 9 * sizeof(float));
    EXPECT_LT(*bytes, 4 * cache.memoryBytes());
    // Mirroring at least doubles it; every level about quadruples it.
    EXPECT_GE(*QxSDivSurfaceCache::estimateCacheBytes(control, true, 4), 2 * *bytes);
    // From a = 9 to a = 17 the points per face go from 81 to 289, about 3.6 times. The factor 2
    // leaves room for the parts that do not grow with the level.
    EXPECT_GT(*QxSDivSurfaceCache::estimateCacheBytes(control, false, 5), 2 * *bytes);
    // Level 10 of a cube fits; a limit below the estimate refuses it, and
    // sizes past the address space never wrap around.
    const std::optional<std::size_t> level10 =
        QxSDivSurfaceCache::estimateCacheBytes(control, false, 10);
    ASSERT_TRUE(level10.has_value());
    EXPECT_FALSE(
        QxSDivSurfaceCache::estimateCacheBytes(control, false, 10, *level10 - 1).has_value());
    // The limit is inclusive: exactly the estimated size is accepted, one byte less is refused.
    EXPECT_EQ(QxSDivSurfaceCache::estimateCacheBytes(control, false, 10, *level10), level10);
    // Here a would be 2^39 + 1 and a * a about 2^78, more than 64 bits hold. A wrapped product
    // could look small and be accepted.
    EXPECT_FALSE(QxSDivSurfaceCache::estimateCacheBytes(control, false, 40).has_value());
    EXPECT_FALSE(QxSDivSurfaceCache::estimateCacheBytes(control, false, 1000).has_value());
    QxSDivSurfaceMesh big(7);
    buildFlatGrid(big, 100, 100);
    big.rebuildArrays();
    // For 100 x 100 quads there are 40000 cache faces of 513 x 513 points at level 10, about 250
    // GB of grids, which the default limit refuses. At level 3 it is only 24 MB.
    EXPECT_FALSE(QxSDivSurfaceCache::estimateCacheBytes(big, false, 10).has_value());
    EXPECT_TRUE(QxSDivSurfaceCache::estimateCacheBytes(big, false, 3).has_value());
}

} // namespace
