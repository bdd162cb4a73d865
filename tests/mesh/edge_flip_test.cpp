/*
 * Checks two passes that flip inner edges of a triangle mesh in place, one towards the Delaunay
 * rule and one towards a smaller surface. The tests build a mesh with meshOf or jitteredGrid, run
 * a pass, check flip counts, corners or face counts, and then call expectSound to recheck the
 * links and the cleared tags. Small hand-made quads pin exact results, while pseudo-random grids
 * check general properties, with insideCircle as a separate yardstick for the Delaunay result.
 */
#include "mesh/QxEdgeFlips.h"

#include "figures/trimesh/QxTriangleMesh.h"
#include "tests/figures/triangle_mesh_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace {

using Mesh = QxTriangleMesh;

// Owns the fixture's mesh and checks that no triangle was lost in building it. This has to be an
// EXPECT, since gtest's ASSERT macros need a function that returns void.
std::unique_ptr<Mesh> meshOf(const std::vector<Qx3DPoint>& points, const std::vector<Tri>& tris) {
    std::unique_ptr<Mesh> mesh(makeMesh(points, tris));
    EXPECT_EQ(mesh->getFaceCount(), static_cast<int>(tris.size()));
    return mesh;
}

std::vector<Tri> corners(const Mesh& mesh) {
    std::vector<std::int32_t> c0, c1, c2;
    mesh.getFaceCorners(c0, c1, c2);
    std::vector<Tri> out;
    for (std::size_t i = 0; i < c0.size(); ++i) {
        out.push_back({c0[i], c1[i], c2[i]});
    }
    return out;
}

// Corner sets without orientation or order, for comparing triangulations.
std::set<std::set<int>> cornerSets(const Mesh& mesh) {
    std::set<std::set<int>> out;
    for (const Tri& t : corners(mesh)) {
        out.insert({t[0], t[1], t[2]});
    }
    return out;
}

// Every link agrees with the corner rule and every tag is 0.
void expectSound(const Mesh& mesh) {
    for (const auto& f : mesh.getFaces()) {
        for (int k = 0; k < 3; ++k) {
            const auto* e = f->edges[k];
            ASSERT_TRUE(e->faceA == f.get() || e->faceB == f.get());
            // The face stored as faceA runs the edge from vertexA to vertexB and the other face
            // runs it backwards, so in either direction edge k must end at corner k + 1.
            const auto* end = e->faceA == f.get() ? e->vertexB : e->vertexA;
            EXPECT_EQ(end, Mesh::getFaceCorner(f.get(), (k + 1) % 3));
        }
    }
    for (const auto& e : mesh.getEdges()) {
        EXPECT_EQ(e->tag, 0);
    }
    for (const auto& v : mesh.getVertices()) {
        ASSERT_NE(v->face, nullptr);
        // The face link may name any triangle around the vertex, as long as the vertex is one of
        // its corners.
        bool corner = false;
        for (int k = 0; k < 3; ++k) {
            corner = corner || Mesh::getFaceCorner(v->face, k) == v.get();
        }
        EXPECT_TRUE(corner);
    }
}

Qx3DPoint faceNormal(const Mesh& mesh, int face) {
    Qx3DTriangle t;
    mesh.getTriangle(face, t);
    return t.getNormal();
}

// A planar rhombus a b q s: the long diagonal a-b, the short one q-s.
const std::vector<Qx3DPoint> rhombus = {{-2, 0, 0}, {2, 0, 0}, {0, 1, 0}, {0, -1, 0}};

TEST(EdgeFlips, DelaunayFlipsTheRhombusToItsShortDiagonalOnly) {
    auto longSplit = meshOf(rhombus, {{0, 1, 2}, {1, 0, 3}});
    // The circle through a, b and q has centre (0, -1.5) and radius 2.5. s is only 0.5 from that
    // centre, so the long diagonal must go.
    EXPECT_EQ(flipEdgesToDelaunay(*longSplit), 1u);
    // The triangles keep their places: u = (s, q, a), w = (q, s, b).
    EXPECT_EQ(corners(*longSplit), (std::vector<Tri>{{3, 2, 0}, {2, 3, 1}}));
    for (int f = 0; f < 2; ++f) {
        EXPECT_GT(faceNormal(*longSplit, f).z, 0.0);
    }
    expectSound(*longSplit);

    auto shortSplit = meshOf(rhombus, {{3, 2, 0}, {2, 3, 1}});
    EXPECT_EQ(flipEdgesToDelaunay(*shortSplit), 0u);
    EXPECT_EQ(corners(*shortSplit), (std::vector<Tri>{{3, 2, 0}, {2, 3, 1}}));
    expectSound(*shortSplit);
}

TEST(EdgeFlips, DelaunayLeavesEdgesWhoseCircleCannotBeBuilt) {
    struct Case {
        const char* name;
        double apex; // height of q above the edge a-b; s is 1 below it
        std::size_t flips;
    };
    // At 0.5 the circle through a, b and q has centre (1, -0.75) and radius 1.25, so s, 0.25 from
    // the centre, is inside and the edge flips. At 3e-5 the radius exceeds 16000 and the edge is
    // expected to stay; at 0 the three points lie on a line and have no circle.
    for (const Case& c : {Case{"apex well off the line", 0.5, 1},
                          Case{"apex within 5e-05", 3e-5, 0}, Case{"apex on the line", 0.0, 0}}) {
        SCOPED_TRACE(c.name);
        auto mesh =
            meshOf({{0, 0, 0}, {2, 0, 0}, {1, c.apex, 0}, {1, -1, 0}}, {{0, 1, 2}, {1, 0, 3}});
        EXPECT_EQ(flipEdgesToDelaunay(*mesh), c.flips);
        expectSound(*mesh);
    }
}

// The six edges already join the four vertices pairwise, so the other diagonal of two neighbouring
// triangles exists as an edge and a flip would double it.
TEST(EdgeFlips, TetrahedronNeverFlips) {
    const std::vector<Qx3DPoint> points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const std::vector<Tri> tris = {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}};
    auto mesh = meshOf(points, tris);
    EXPECT_EQ(flipEdgesToDelaunay(*mesh), 0u);
    EXPECT_EQ(flipEdgesToMinimizeArea(*mesh), 0u);
    EXPECT_EQ(corners(*mesh), tris);
    expectSound(*mesh);
}

TEST(EdgeFlips, AreaFlipsTakeTheSmallerDiagonalAndNeverFlipBack) {
    // a b q s, bent: the diagonal a-b gives the smaller total area.
    const std::vector<Qx3DPoint> bent = {{0, 0, 0}, {1, 1, 0}, {0, 1, 1}, {1, 0, 0}};
    struct Case {
        const char* name;
        std::vector<Qx3DPoint> points;
        std::vector<Tri> tris;
        std::size_t flips;
    };
    // On the diagonal q-s the bent quad has two triangles of area sqrt(2)/2, about 1.414 together;
    // on a-b it has sqrt(3)/2 + 1/2, about 1.366. The flat square measures 1 either way, and a tie
    // must not flip, or the pass could go back and forth without end.
    const std::vector<Case> cases = {
        {"bent quad on its larger diagonal", bent, {{3, 2, 0}, {2, 3, 1}}, 1},
        {"bent quad on its smaller diagonal", bent, {{0, 1, 2}, {1, 0, 3}}, 0},
        {"flat square: equal areas",
         {{0, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 0, 0}},
         {{0, 1, 2}, {1, 0, 3}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = meshOf(c.points, c.tris);
        auto area = [&mesh] {
            return 0.5 * (faceNormal(*mesh, 0).length() + faceNormal(*mesh, 1).length());
        };
        const double before = area();
        EXPECT_EQ(flipEdgesToMinimizeArea(*mesh), c.flips);
        EXPECT_LE(area(), before);
        EXPECT_EQ(cornerSets(*mesh), (std::set<std::set<int>>{{0, 1, 2}, {0, 1, 3}}));
        EXPECT_EQ(flipEdgesToMinimizeArea(*mesh), 0u); // never back
        expectSound(*mesh);
    }
}

// An n x n grid of points, moved by a fixed pseudo-random amount, split into
// triangles along one diagonal per cell.
std::unique_ptr<Mesh> jitteredGrid(int n, double jitter, double bump, std::uint32_t seed) {
    // The unsigned product wraps modulo 2^32, and the top 24 bits divided by 2^24, less a half,
    // give a value in [-0.5, 0.5). The seed is the function's own copy, so equal arguments build
    // equal grids.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double>(seed >> 8) / 16777216.0 - 0.5;
    };
    std::vector<Qx3DPoint> points;
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            // One draw per statement fixes the order x, y, z; several draws in one argument list
            // could run in any order.
            const double x = i + jitter * next();
            const double y = 0.3 * j + jitter * next(); // squashed: many long diagonals
            points.emplace_back(x, y, bump * next());
        }
    }
    std::vector<Tri> tris;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            // For n = 12 the first cell gives {0, 1, 14} and {0, 14, 13}, which share the diagonal
            // 0-14.
            const int a = j * (n + 1) + i;
            tris.push_back({a, a + 1, a + n + 2});
            tris.push_back({a, a + n + 2, a + n + 1});
        }
    }
    return meshOf(points, tris);
}

// Strictly inside the circle through p0, p1, p2 (in the plane z = 0), with a margin.
bool insideCircle(const Qx3DPoint& p0, const Qx3DPoint& p1, const Qx3DPoint& p2,
                  const Qx3DPoint& p) {
    const double ax = p0.x - p.x, ay = p0.y - p.y;
    const double bx = p1.x - p.x, by = p1.y - p.y;
    const double cx = p2.x - p.x, cy = p2.y - p.y;
    // The determinant is positive for a point inside a counter-clockwise triangle's circle, and
    // orient turns the sign round for a clockwise one. For (1,0), (0,1), (-1,0) and p = (0,0) it
    // is 2; a point on the circle gives 0 and counts as outside.
    const double det = (ax * ax + ay * ay) * (bx * cy - cx * by) -
                       (bx * bx + by * by) * (ax * cy - cx * ay) +
                       (cx * cx + cy * cy) * (ax * by - bx * ay);
    const double orient = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
    return det * (orient > 0 ? 1.0 : -1.0) > 1e-9;
}

TEST(EdgeFlips, PlanarJitteredGridEndsLocallyDelaunay) {
    auto mesh = jitteredGrid(12, 0.2, 0.0, 7u);
    EXPECT_GT(flipEdgesToDelaunay(*mesh), 0u);
    expectSound(*mesh);
    int interior = 0;
    for (const auto& e : mesh->getEdges()) {
        if (e->faceB == nullptr) {
            continue;
        }
        ++interior;
        auto opposite = [&e](const QxTriangleMeshFace* f) {
            for (int k = 0; k < 3; ++k) {
                const auto* v = Mesh::getFaceCorner(f, k);
                if (v != e->vertexA && v != e->vertexB) {
                    return v;
                }
            }
            return static_cast<const QxTriangleMeshVertex*>(nullptr);
        };
        const auto* q = opposite(e->faceA);
        const auto* s = opposite(e->faceB);
        // One side is enough: with q and s on opposite sides of the edge, s is inside the circle
        // of q's triangle exactly when q is inside that of s's.
        EXPECT_FALSE(insideCircle(*e->vertexA, *e->vertexB, *q, *s));
    }
    EXPECT_GT(interior, 0);
}

TEST(EdgeFlips, BothEndOnBentMeshesWithEveryTagCleared) {
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        // A jitter of 0.45 moves a point by up to 0.225 each way while rows are 0.3 apart, so
        // neighbouring rows can cross and the input may hold folded triangles.
        auto delaunay = jitteredGrid(16, 0.45, 0.8, seed);
        const int faces = delaunay->getFaceCount();
        flipEdgesToDelaunay(*delaunay);
        EXPECT_EQ(delaunay->getFaceCount(), faces);
        expectSound(*delaunay);

        auto area = jitteredGrid(16, 0.45, 0.8, seed);
        flipEdgesToMinimizeArea(*area);
        EXPECT_EQ(area->getFaceCount(), faces);
        expectSound(*area);
    }
    // No inner edge: nothing to do, tags still cleared.
    auto lone = meshOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    lone->getEdges()[0]->tag = 5;
    EXPECT_EQ(flipEdgesToDelaunay(*lone), 0u);
    EXPECT_EQ(flipEdgesToMinimizeArea(*lone), 0u);
    expectSound(*lone);
}

} // namespace
