/*
 * Checks that a triangle mesh can be reduced by a recorded sequence of vertex collapses and
 * brought back again. Small generated meshes go through computeTriangleReduction, which fills the
 * step data and returns the mesh to level 0; setLevel then moves the vertices of that same mesh
 * forwards or backwards through the steps. buildReducedMesh copies the current level into a second
 * mesh without the triangles that have collapsed. Steps and mesh work together through tags on the
 * vertices, which have to be attached before levels are changed and deleted at the end. The last
 * test holds the results against stored fingerprints.
 */
#include "mesh/QxTriangleReduction.h"

#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleReductionData.h"
#include "geometry/Qx3DPoint.h"
#include "tests/figures/triangle_mesh_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace {

// A copy of all positions by vertex index. Levels move the vertices of the mesh itself, so tests
// need such a snapshot to compare with.
std::vector<Qx3DPoint> triangleReductionPositions(const QxTriangleMesh& mesh) {
    std::vector<Qx3DPoint> out(static_cast<std::size_t>(mesh.getVertexCount()));
    for (int v = 0; v < mesh.getVertexCount(); ++v)
        mesh.getVertex(out[static_cast<std::size_t>(v)], v);
    return out;
}

// A bumpy closed torus of nu x nv quads, two triangles each.
std::unique_ptr<QxTriangleMeshShape> makeTorus(int nu, int nv) {
    std::vector<Qx3DPoint> points;
    for (int i = 0; i < nu; ++i) {
        for (int j = 0; j < nv; ++j) {
            // Evaluated from the left in double, so i / nu is never an integer division.
            const double u = 2.0 * std::numbers::pi * i / nu;
            const double v = 2.0 * std::numbers::pi * j / nv;
            // The sine and cosine use whole multiples of u and v, so the bumps meet without a
            // seam. The tube radius stays between 0.89 and 1.11, well below the ring radius 3, and
            // the surface does not run into itself.
            const double r = 1.0 + 0.08 * std::sin(3.0 * u + 2.0 * v) + 0.03 * std::cos(7.0 * u);
            points.emplace_back((3.0 + r * std::cos(v)) * std::cos(u),
                                (3.0 + r * std::cos(v)) * std::sin(u), r * std::sin(v));
        }
    }
    // Wraps both indices: at(nu, j) is at(0, j). That joins the last quads to the first ones and
    // closes the surface.
    auto at = [&](int i, int j) { return ((i + nu) % nu) * nv + (j + nv) % nv; };
    std::vector<Tri> tris;
    for (int i = 0; i < nu; ++i) {
        for (int j = 0; j < nv; ++j) {
            // Both triangles run round the quad in the same sense and share the diagonal from (i,
            // j) to (i + 1, j + 1), so the whole surface is oriented alike.
            tris.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            tris.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    }
    std::unique_ptr<QxTriangleMeshShape> mesh(makeMesh(points, tris));
    mesh->buildTopology();
    return mesh;
}

double bumpyHeight(int i, int j) {
    return 0.3 * std::sin(0.9 * i) * std::cos(1.3 * j);
}

// A flat floor with one round hill in the middle: many collapses of equal cost.
double hillHeight(int i, int j) {
    // Squared distance from (10, 9). The hill is 0.8 high there and falls to 0 at distance 4, so
    // it joins the floor without a step; (12, 9) has r2 = 4 and height 0.6.
    const double r2 = (i - 10.0) * (i - 10.0) + (j - 9.0) * (j - 9.0);
    return r2 < 16.0 ? 0.05 * (16.0 - r2) : 0.0;
}

// An open height field of n x n quads; vertex (i, j) has index i * (n + 1) + j.
std::unique_ptr<QxTriangleMeshShape> makeHeightField(int n,
                                                     double (*height)(int, int) = bumpyHeight) {
    std::vector<Qx3DPoint> points;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j)
            points.emplace_back(i, j, height(i, j));
    std::vector<Tri> tris;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            // With a at (i, j), a + n + 1 is (i + 1, j), a + n + 2 is (i + 1, j + 1) and a + 1 is
            // (i, j + 1).
            const int a = i * (n + 1) + j;
            // Quad (i, j) gives the faces 2 * (i * n + j) and the one after it. The test with an
            // unselected quad finds its faces by this order.
            tris.push_back({a, a + n + 1, a + n + 2});
            tris.push_back({a, a + n + 2, a + 1});
        }
    }
    std::unique_ptr<QxTriangleMeshShape> mesh(makeMesh(points, tris));
    mesh->buildTopology();
    return mesh;
}

// Owns the vertex tags a reduction leaves on its mesh.
struct Reduction {
    explicit Reduction(QxTriangleMesh& m) : mesh(m) {}
    // The tags have to last as long as levels are changed, so they go only here. The mesh is held
    // by reference and must be declared before the Reduction, so that it is still alive at this
    // point.
    ~Reduction() { deleteReductionVertexTags(mesh); }
    void compute(const std::vector<bool>& selection) {
        computeTriangleReduction(mesh, data, selection);
    }
    QxTriangleMesh& mesh;
    QxTriangleReductionData data;
};

bool hasEqualCorners(const Qx3DTriangle& t) {
    // Finds triangles with two corners in the same place. Three different corners on one line are
    // not reported.
    return t.getVertex0() == t.getVertex1() || t.getVertex1() == t.getVertex2() ||
           t.getVertex0() == t.getVertex2();
}

// FNV-1a over the bytes of each value.
class Fingerprint {
public:
    // Works on raw bytes, so values that compare equal can still differ here, as 0.0 and -0.0 do.
    // The order of the calls counts too.
    template <typename T> void add(const T& value) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (std::size_t k = 0; k < sizeof(T); ++k)
            hash_ = (hash_ ^ bytes[k]) * 1099511628211ull;
    }
    // Chosen before the template for a point, which is thus hashed coordinate by coordinate and
    // not by its layout in memory.
    void add(const Qx3DPoint& p) {
        add(p.x);
        add(p.y);
        add(p.z);
    }
    std::uint64_t value() const { return hash_; }

private:
    // The usual FNV-1a start value, in hexadecimal 0xcbf29ce484222325. It is also the result when
    // nothing was added, and so the expected fingerprint of the torus that is reduced to no
    // triangles.
    std::uint64_t hash_ = 14695981039346656037ull;
};

// Faces and edges must be left with tag 0 after each operation. Vertex tags are not checked,
// because they stay in use until they are deleted.
void expectNoWorkTags(const QxTriangleMesh& mesh) {
    for (const auto& f : mesh.getFaces())
        EXPECT_EQ(f->tag, 0);
    for (const auto& e : mesh.getEdges())
        EXPECT_EQ(e->tag, 0);
}

} // namespace

TEST(TriangleReduction, LevelsGoBackAndForthOnAClosedSurface) {
    auto mesh = makeTorus(16, 8);
    const std::vector<Qx3DPoint> start = triangleReductionPositions(*mesh);
    Reduction r(*mesh);
    std::vector<std::string> reports;
    // Called directly instead of through compute in order to pass a progress callback. The
    // destructor of r deletes the tags all the same.
    computeTriangleReduction(*mesh, r.data, std::vector<bool>(mesh->getFaces().size(), true),
                             [&](int position, const std::string& text) {
                                 EXPECT_GE(position, 0);
                                 EXPECT_LE(position, 100);
                                 reports.push_back(text);
                             });
    const int steps = r.data.getStepCount();
    ASSERT_GT(steps, mesh->getVertexCount() / 2);
    EXPECT_EQ(r.data.level, 0);
    EXPECT_EQ(r.data.offsets.size(), static_cast<std::size_t>(steps));
    EXPECT_EQ(r.data.keptIndices.size(), static_cast<std::size_t>(steps));
    expectNoWorkTags(*mesh);
    ASSERT_FALSE(reports.empty());
    const std::string& text = reports.front();
    ASSERT_GT(text.size(), 2u);
    EXPECT_EQ(text.substr(0, 2), "0/");
    // After "0/" the first report may hold digits only; npos means that no other character was
    // found.
    EXPECT_EQ(text.find_first_not_of("0123456789", 2), std::string::npos) << text;

    // Level 0 after the computation is the original shape up to the rounding
    // of the offsets.
    const std::vector<Qx3DPoint> restored = triangleReductionPositions(*mesh);
    for (std::size_t v = 0; v < start.size(); ++v)
        EXPECT_TRUE(restored[v].equals(start[v], 1e-12)) << v;

    // The levels go up, down to 0 and from there to the end in one call, so both directions and
    // long jumps are covered.
    for (int level : {1, steps / 3, steps, steps / 2, 0, steps}) {
        ASSERT_TRUE(r.data.setLevel(level, *mesh));
        EXPECT_EQ(r.data.level, level);
        // Every applied step put its removed vertex onto its kept vertex.
        const std::vector<Qx3DPoint> now = triangleReductionPositions(*mesh);
        // This holds for all applied steps, not just the latest. When a kept vertex is moved by a
        // later step, the vertices already lying on it must travel along.
        for (int k = 0; k < level; ++k)
            EXPECT_TRUE(now[static_cast<std::size_t>(r.data.removedIndices[k])] ==
                        now[static_cast<std::size_t>(r.data.keptIndices[k])]);
    }
    ASSERT_TRUE(r.data.setLevel(0, *mesh));
    const std::vector<Qx3DPoint> back = triangleReductionPositions(*mesh);
    // Going back subtracts offsets that were added before, so the positions agree up to rounding
    // and not to the last bit.
    for (std::size_t v = 0; v < start.size(); ++v)
        EXPECT_TRUE(back[v].equals(start[v], 1e-12)) << v;

    // Beyond the recorded steps nothing moves.
    ASSERT_TRUE(r.data.setLevel(steps / 2, *mesh));
    const std::vector<Qx3DPoint> half = triangleReductionPositions(*mesh);
    // Levels run from 0 to the step count, both included. A refused call leaves the level and
    // every position as they were, here compared without tolerance.
    EXPECT_FALSE(r.data.setLevel(steps + 1, *mesh));
    EXPECT_FALSE(r.data.setLevel(-1, *mesh));
    EXPECT_EQ(r.data.level, steps / 2);
    const std::vector<Qx3DPoint> same = triangleReductionPositions(*mesh);
    for (std::size_t v = 0; v < half.size(); ++v)
        EXPECT_TRUE(same[v].equals(half[v], 0.0));

    // step refuses to go beyond either end.
    QxTriangleReductionData empty;
    // Without steps, level 0 is both the first and the last level, so neither direction is open.
    EXPECT_FALSE(empty.step(*mesh, true));
    EXPECT_FALSE(empty.step(*mesh, false));
}

TEST(TriangleReduction, BorderAndUnselectedNeighboursNeverMove) {
    const int n = 8;
    auto mesh = makeHeightField(n);
    const std::vector<Qx3DPoint> start = triangleReductionPositions(*mesh);
    std::vector<bool> selection(mesh->getFaces().size(), true);
    // Leave the quad at (5, 5) unselected.
    const int quad = 5 * n + 5;
    // Quad (5, 5) has the number 5 * 8 + 5 = 45, so its faces are 90 and 91.
    selection[static_cast<std::size_t>(2 * quad)] = false;
    selection[static_cast<std::size_t>(2 * quad + 1)] = false;
    Reduction r(*mesh);
    r.compute(selection);
    ASSERT_GT(r.data.getStepCount(), 0);

    // Of the 81 vertices 32 lie on the border and four more belong to the unselected quad, which
    // leaves 45 that may move.
    std::set<int> fixed;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j)
            if (i == 0 || j == 0 || i == n || j == n || ((i == 5 || i == 6) && (j == 5 || j == 6)))
                fixed.insert(i * (n + 1) + j);
    // A fixed vertex may be the kept end of a collapse, but not the removed one.
    for (int k = 0; k < r.data.getStepCount(); ++k)
        EXPECT_EQ(fixed.count(r.data.removedIndices[static_cast<std::size_t>(k)]), 0u);
    ASSERT_TRUE(r.data.setLevel(r.data.getStepCount(), *mesh));
    const std::vector<Qx3DPoint> end = triangleReductionPositions(*mesh);
    for (int v : fixed)
        EXPECT_TRUE(
            end[static_cast<std::size_t>(v)].equals(start[static_cast<std::size_t>(v)], 0.0))
            << v;
    // Every inner vertex that may move has gone somewhere.
    int moved = 0;
    for (std::size_t v = 0; v < end.size(); ++v)
        moved += end[v].equals(start[v], 0.0) ? 0 : 1;
    // Guards against a reduction that passes the checks above by hardly moving anything.
    EXPECT_GT(moved, 10);
}

TEST(TriangleReduction, NothingToDoLeavesTheDataEmpty) {
    // selectionDelta makes the selection one entry shorter or longer than the face count. Such a
    // selection is rejected as a whole, with the same empty result as when there is nothing to
    // collapse.
    struct Case {
        const char* name;
        bool flatStrip;
        int selectionDelta;
        bool selected;
    };
    const Case cases[] = {
        {"selection too short", false, -1, true},
        {"selection too long", false, 1, true},
        {"nothing selected", false, 0, false},
        {"every vertex on the border", true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QxTriangleMeshShape> mesh =
            c.flatStrip ? std::unique_ptr<QxTriangleMeshShape>(makeStrip(8)) : makeTorus(8, 6);
        mesh->buildTopology();
        const std::vector<Qx3DPoint> start = triangleReductionPositions(*mesh);
        Reduction r(*mesh);
        r.compute(std::vector<bool>(
            static_cast<std::size_t>(mesh->getFaceCount() + c.selectionDelta), c.selected));
        EXPECT_EQ(r.data.getStepCount(), 0);
        EXPECT_EQ(r.data.level, 0);
        expectNoWorkTags(*mesh);
        const std::vector<Qx3DPoint> now = triangleReductionPositions(*mesh);
        for (std::size_t v = 0; v < now.size(); ++v)
            EXPECT_TRUE(now[v].equals(start[v], 0.0));
    }
}

TEST(TriangleReduction, EdgesShorterThanTheToleranceAreNeverCollapsed) {
    // A torus with the first vertex split along its edge towards vertex 8: the
    // new vertex sits 2e-05 from it.
    auto base = makeTorus(12, 8);
    std::vector<std::int32_t> c0, c1, c2;
    base->getFaceCorners(c0, c1, c2);
    std::vector<Qx3DPoint> points = triangleReductionPositions(*base);
    // On a torus with nv = 8, vertex 8 is (1, 0), the neighbour of vertex 0 on the next ring.
    const int a = 0;
    const int b = 8;
    const Qx3DPoint pa = points[a];
    const Qx3DPoint pb = points[b];
    Qx3DPoint dir = pb - pa;
    // 2e-5 is below the 5e-5 that the recorded offsets have to reach, so an edge this short must
    // not be collapsed.
    dir.setLength(2e-5);
    points.push_back(pa + dir);
    // The torus has 12 * 8 = 96 vertices, so the new one gets index 96.
    const int m = static_cast<int>(points.size()) - 1;
    std::vector<Tri> tris;
    for (std::size_t t = 0; t < c0.size(); ++t) {
        // ka and kb are the places of a and b among the corners, or -1. Only a triangle with both
        // has the edge a-b and needs splitting; the others are taken over as they are.
        const Tri tri{c0[t], c1[t], c2[t]};
        int ka = -1;
        int kb = -1;
        for (int k = 0; k < 3; ++k) {
            ka = tri[static_cast<std::size_t>(k)] == a ? k : ka;
            kb = tri[static_cast<std::size_t>(k)] == b ? k : kb;
        }
        if (ka < 0 || kb < 0) {
            tris.push_back(tri);
            continue;
        }
        // Split the edge a-b of this triangle at m.
        Tri first = tri;
        Tri second = tri;
        // One half has b replaced by m, the other a. For {0, 8, 9} this gives {0, 96, 9} and {96,
        // 8, 9}: the corner order, and with it the orientation, is kept.
        first[static_cast<std::size_t>(kb)] = m;
        second[static_cast<std::size_t>(ka)] = m;
        tris.push_back(first);
        tris.push_back(second);
    }
    std::unique_ptr<QxTriangleMeshShape> mesh(makeMesh(points, tris));
    mesh->buildTopology();
    // The two vertices 2e-5 apart must not have been merged, or the short edge would be missing
    // from the test.
    ASSERT_EQ(mesh->getVertexCount(), static_cast<int>(points.size()));
    // Both triangles at the edge were split at the same vertex, so no gap has opened.
    ASSERT_TRUE(mesh->isClosed());

    Reduction r(*mesh);
    r.compute(std::vector<bool>(mesh->getFaces().size(), true));
    ASSERT_GT(r.data.getStepCount(), 0);
    for (int k = 0; k < r.data.getStepCount(); ++k) {
        const int removed = r.data.removedIndices[static_cast<std::size_t>(k)];
        const int kept = r.data.keptIndices[static_cast<std::size_t>(k)];
        // The short edge may not be collapsed in either direction.
        EXPECT_FALSE((removed == a && kept == m) || (removed == m && kept == a)) << k;
    }
    // No recorded collapse is shorter than the tolerance.
    ASSERT_TRUE(r.data.setLevel(r.data.getStepCount(), *mesh));
    for (const Qx3DPoint& offset : r.data.offsets)
        EXPECT_GE(offset.length(), 5e-5);
}

TEST(TriangleReduction, ReducedMeshHasNoDegenerateTriangle) {
    auto mesh = makeTorus(16, 8);
    Reduction r(*mesh);
    r.compute(std::vector<bool>(mesh->getFaces().size(), true));
    const int steps = r.data.getStepCount();
    // The full step count is left out, since a closed torus can end there without triangles, as
    // the recorded sequence below shows, and the topology check asks for more than none.
    for (int level : {0, steps / 4, steps / 2, 3 * steps / 4}) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(r.data.setLevel(level, *mesh));
        const std::vector<Qx3DPoint> before = triangleReductionPositions(*mesh);
        QxTriangleMeshShape reduced;
        buildReducedMesh(*mesh, reduced);
        EXPECT_EQ(r.data.level, level);
        const std::vector<Qx3DPoint> after = triangleReductionPositions(*mesh);
        // buildReducedMesh may move the source's vertices while it works, but has to put them
        // back; the tolerance allows for rounding.
        for (std::size_t v = 0; v < before.size(); ++v)
            EXPECT_TRUE(after[v].equals(before[v], 1e-12)) << "source back at its level";
        ASSERT_GT(reduced.buildTopology(), 0);
        // Collapsing an edge of a closed surface takes away the two triangles beside it. At level
        // 60 at most 256 - 120 + 4 = 140 may remain, the 4 being slack.
        EXPECT_LE(reduced.getFaceCount(), mesh->getFaceCount() - 2 * level + 4);
        if (level == 0) {
            EXPECT_EQ(reduced.getFaceCount(), mesh->getFaceCount());
        }
        for (int f = 0; f < reduced.getFaceCount(); ++f) {
            Qx3DTriangle t;
            reduced.getTriangle(f, t);
            EXPECT_FALSE(hasEqualCorners(t)) << f;
        }
        expectNoWorkTags(*mesh);
    }
}

TEST(TriangleReduction, FoldedFlatFanIsRepairedBeforeCopying) {
    // A flat 4 x 2 grid; vertex (3, 1) is collapsed onto (1, 1), which folds
    // the triangles between them over.
    const int n = 4;
    std::vector<Qx3DPoint> points;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= 2; ++j)
            points.emplace_back(i, j, 0.0);
    // Each column has three vertices, so (3, 1) is vertex 10 and (1, 1) is vertex 4.
    auto at = [](int i, int j) { return i * 3 + j; };
    std::vector<Tri> tris;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < 2; ++j) {
            tris.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            tris.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    }
    std::unique_ptr<QxTriangleMeshShape> mesh(makeMesh(points, tris));
    mesh->buildTopology();
    // No computation runs in this test, so the tags are attached by hand before the step is
    // played.
    attachReductionVertexTags(*mesh);
    QxTriangleReductionData data;
    data.appendStep(at(3, 1), at(1, 1));
    ASSERT_TRUE(data.setLevel(1, *mesh));

    auto normalZ = [](const Qx3DTriangle& t) {
        // The z of the cross product is twice the signed area in the plane: positive for the
        // original orientation, negative for a triangle turned over.
        return Qx3DPoint::cross(t.getVertex1() - t.getVertex0(), t.getVertex2() - t.getVertex0()).z;
    };
    int folded = 0;
    for (int f = 0; f < mesh->getFaceCount(); ++f) {
        Qx3DTriangle t;
        mesh->getTriangle(f, t);
        // Collapsed triangles are skipped, as they have no orientation. The triangle (2, 0) (3, 1)
        // (2, 1) becomes (2, 0) (1, 1) (2, 1) with z = -1 and counts as folded.
        folded += !hasEqualCorners(t) && normalZ(t) < 0.0 ? 1 : 0;
    }
    // Without a fold in the source, the checks on the reduced mesh would prove nothing.
    ASSERT_GT(folded, 0) << "the fixture folds";

    QxTriangleMeshShape reduced;
    buildReducedMesh(*mesh, reduced);
    ASSERT_GT(reduced.getFaceCount(), 0);
    for (int f = 0; f < reduced.getFaceCount(); ++f) {
        Qx3DTriangle t;
        reduced.getTriangle(f, t);
        EXPECT_FALSE(hasEqualCorners(t));
        EXPECT_GT(normalZ(t), 0.0) << "triangle " << f << " still folded";
    }
    // The repair belongs to the copy alone; the recorded level is the same as before.
    EXPECT_EQ(data.level, 1);
    deleteReductionVertexTags(*mesh);
    for (const auto& v : mesh->getVertices())
        EXPECT_EQ(v->tag, 0);
}

TEST(TriangleReduction, CollinearTrianglesCollapseTheirObtuseCorner) {
    // Corner 1 lies between corners 0 and 2: it moves onto the nearer one.
    std::unique_ptr<QxTriangleMeshShape> mesh(
        makeMesh({{0, 0, 0}, {0.25, 1, 0}, {1, 0, 0}, {0.25, 0, 0}}, {{0, 2, 1}, {0, 3, 2}}));
    // The second triangle is flat: vertex 3 lies on the side 0-2.
    attachReductionVertexTags(*mesh);
    QxTriangleReductionData data;
    // Only the flat face is handed over. The list borrows its pointers from the mesh, which keeps
    // the faces.
    std::vector<QxTriangleMeshFace*> list{mesh->getFaces()[1].get()};
    collapseCollinearTriangles(*mesh, list, data);
    // Vertex 3 is 0.25 away from vertex 0 and 0.75 from vertex 2, so it goes to vertex 0.
    ASSERT_EQ(data.getStepCount(), 1);
    EXPECT_EQ(data.removedIndices[0], 3);
    EXPECT_EQ(data.keptIndices[0], 0);
    Qx3DPoint p;
    // The collapse has already moved the vertex; no setLevel was needed. The step is recorded too,
    // which is why going to level 0 below brings the old position back.
    mesh->getVertex(p, 3);
    EXPECT_TRUE(p == Qx3DPoint(0, 0, 0));
    ASSERT_TRUE(data.setLevel(0, *mesh));
    mesh->getVertex(p, 3);
    EXPECT_TRUE(p == Qx3DPoint(0.25, 0, 0));
    deleteReductionVertexTags(*mesh);
}

TEST(TriangleReduction, FaceQuadricMeasuresSquaredPlaneDistance) {
    std::unique_ptr<QxTriangleMeshShape> mesh(
        makeMesh({{0, 0, 2}, {1, 0, 2}, {0, 1, 2}, {5, 5, 5}, {6, 6, 6}, {7, 7, 7}},
                 {{0, 1, 2}, {3, 4, 5}}));
    const std::array<float, 10> q = computeFaceQuadric(*mesh->getFaces()[0]);
    // Plane z = 2: (0, 0, 1, -2).
    const std::array<float, 10> expected{0, 0, 0, 0, 0, 0, 0, 1, -2, 4};
    // For a plane (a, b, c, d) the last three entries are cc, cd and dd, here 1, -2 and 4. A point
    // at height z then costs z * z - 4 * z + 4, the square of z - 2: at z = 5 that is 9.
    for (std::size_t k = 0; k < 10; ++k)
        EXPECT_FLOAT_EQ(q[k], expected[k]) << k;
    // The corners of the second face lie on one line and define no plane, so its quadric is all
    // zero and adds no cost.
    const std::array<float, 10> zero = computeFaceQuadric(*mesh->getFaces()[1]);
    for (float v : zero)
        EXPECT_EQ(v, 0.0f);
}

// The recorded sequence is part of what a reduction saves the user from
// recomputing: the same mesh must give the same steps, the same shapes at
// every level and the same reduced meshes, bit for bit.
TEST(TriangleReduction, SequenceAndReducedMeshesStayAsRecorded) {
    struct Case {
        const char* name;
        std::unique_ptr<QxTriangleMeshShape> (*make)();
        bool halfSelected;
        int steps;
        std::uint64_t sequence;
        // At a third, two thirds and all of the steps.
        std::array<std::uint64_t, 3> shapes;
        // Mostly two triangles fewer per step: the 1920 of the torus become 1920 - 2 * 319 = 1282
        // after a third of 959 steps. Repairs can take out more, as on the flat floor, where 537
        // are left instead of 800 - 240 = 560.
        std::array<int, 3> reducedTriangles;
        std::array<std::uint64_t, 3> reducedShapes;
    };
    const Case cases[] = {
        {"closed torus",
         [] { return makeTorus(48, 20); },
         false,
         959,
         0x4cfa49abde5a423full,
         {0x4205ea11119e1378ull, 0x82035044fe1d7edaull, 0x0d131be60d985f25ull},
         {1282, 642, 0},
         {0x5e66a3feefc1c5f5ull, 0x13d79fa6ea7c8f63ull, 0xcbf29ce484222325ull}},
        {"half of a torus",
         [] { return makeTorus(48, 20); },
         true,
         459,
         0x81fffc233af37f31ull,
         {0xacc5a94bcbf285f4ull, 0xb5a42a466e263159ull, 0xa238b1ab5af0e7ebull},
         {1614, 1308, 1000},
         {0x7a12622fe1a5392cull, 0x4acab7377aaab1a8ull, 0x78437a75897befb3ull}},
        {"bumpy height field",
         [] { return makeHeightField(20); },
         false,
         360,
         0xf27fb4274fa3100eull,
         {0xfa1c8e62d9130821ull, 0xdeb16d151549adb2ull, 0xb8a310b04052d1fdull},
         {560, 320, 80},
         {0xe7e62925624690c2ull, 0x0dab82330ff13817ull, 0x41492f78a6d29923ull}},
        {"flat floor with a hill",
         [] { return makeHeightField(20, hillHeight); },
         false,
         360,
         0x96d53e26c862ead1ull,
         {0x20cfee40568eca58ull, 0x6fbee958eab907a2ull, 0x19a9b7f867cc5781ull},
         {537, 308, 80},
         {0x2e688f105068a2dcull, 0x2d14067ba1be06caull, 0x328d529331bdc8e9ull}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QxTriangleMeshShape> mesh = c.make();
        std::vector<bool> selection(mesh->getFaces().size(), true);
        // Faces are stored ring by ring, so the first half of them is one connected half of the
        // torus.
        if (c.halfSelected)
            std::fill(selection.begin() + static_cast<std::ptrdiff_t>(selection.size() / 2),
                      selection.end(), false);
        Reduction r(*mesh);
        r.compute(selection);
        const int steps = r.data.getStepCount();
        EXPECT_EQ(steps, c.steps);
        Fingerprint sequence;
        for (int k = 0; k < steps; ++k) {
            sequence.add(r.data.removedIndices[static_cast<std::size_t>(k)]);
            sequence.add(r.data.keptIndices[static_cast<std::size_t>(k)]);
            // The offsets go in bit for bit, so even a change in the order of the arithmetic can
            // alter the fingerprint.
            sequence.add(r.data.offsets[static_cast<std::size_t>(k)]);
        }
        EXPECT_EQ(sequence.value(), c.sequence) << std::hex << sequence.value();
        for (std::size_t m = 0; m < 3; ++m) {
            // Multiplying before dividing makes the last level exactly the step count. With 959
            // steps the levels are 319, 639 and 959; dividing first would end at 957.
            const int level = steps * static_cast<int>(m + 1) / 3;
            SCOPED_TRACE(level);
            ASSERT_TRUE(r.data.setLevel(level, *mesh));
            Fingerprint shape;
            // Taken before buildReducedMesh, which returns the source only up to rounding. Each
            // level also starts from the positions the previous round left, so the order of these
            // calls is part of the expected result.
            for (const Qx3DPoint& p : triangleReductionPositions(*mesh))
                shape.add(p);
            EXPECT_EQ(shape.value(), c.shapes[m]) << std::hex << shape.value();
            QxTriangleMeshShape reduced;
            buildReducedMesh(*mesh, reduced);
            EXPECT_EQ(reduced.getFaceCount(), c.reducedTriangles[m]);
            Fingerprint reducedShape;
            // Corners are added in face order, so the same triangles in another order give a
            // different fingerprint.
            for (int f = 0; f < reduced.getFaceCount(); ++f) {
                Qx3DTriangle t;
                reduced.getTriangle(f, t);
                reducedShape.add(t.getVertex0());
                reducedShape.add(t.getVertex1());
                reducedShape.add(t.getVertex2());
            }
            EXPECT_EQ(reducedShape.value(), c.reducedShapes[m]) << std::hex << reducedShape.value();
        }
        ASSERT_TRUE(r.data.setLevel(0, *mesh));
    }
}
