// The Catmull-Clark step of subdivision meshes.
#include "figures/sdiv/QxSDivMesh.h"
#include "figures/sdiv/QxSDivSubdivisionSteps.h"
#include "tests/figures/sdiv_test_meshes.h"
#include "geometry/QxParallelTeam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

using namespace sdivtest;

// Runs the subdivision step on small control meshes and compares the result with counts and
// positions worked out by hand. The tests build a mesh, set crease and cusp flags if needed, call
// subdivide() and then look vertices up by number. That lookup relies on the order the step gives:
// old vertices first, then edge vertices in edge-list order, then face centres. Later tests follow
// texture coordinates into the new quads, and build one mixed mesh under different thread limits
// to compare the results bit by bit.
std::vector<Qx3DPoint> regularPolygon(int n) {
    std::vector<Qx3DPoint> p;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * std::numbers::pi * i / n;
        // The corners run counterclockwise on the unit circle from (1, 0, 0); n = 4 gives (1, 0),
        // (0, 1), (-1, 0), (0, -1), up to rounding.
        p.emplace_back(std::cos(a), std::sin(a), 0.0);
    }
    return p;
}

// Corner k of the face is vertex k, so a test can use one number for a position, a face corner and
// a texture coordinate.
IndexLists onePolygon(int n) {
    IndexLists l(1);
    for (int i = 0; i < n; ++i) {
        l[0].push_back(i);
    }
    return l;
}

// The expected vertices are V + E + F with a shared edge counted once: the cube has 8 + 12 + 6 =
// 26. The expected quads are the face corners added up: 6 * 4 = 24 for the cube, 5 for the
// pentagon.
struct StepCase {
    const char* name;
    std::vector<Qx3DPoint> positions;
    IndexLists faces;
    int vertices; // after the step
    int quads;
};

TEST(SDivStep, OneStepGivesOnlyQuadsWithVPlusEPlusFVertices) {
    const std::vector<StepCase> cases = {
        {"closed cube", cubePositions(), cubeFaces(), 26, 24},
        {"single quad", regularPolygon(4), onePolygon(4), 9, 4},
        {"triangle", regularPolygon(3), onePolygon(3), 7, 3},
        {"pentagon", regularPolygon(5), onePolygon(5), 11, 5},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        QxSDivMesh mesh(0);
        ASSERT_TRUE(buildMesh(mesh, c.positions, c.faces));
        // Kept as an address, because the check below asks for the same record after the step, not
        // for an equal one.
        const QxMeshVertex* firstOld = mesh.firstVertex;
        mesh.subdivide();
        EXPECT_EQ(mesh.vertexCount, c.vertices);
        EXPECT_EQ(mesh.faceCount, c.quads);
        // edgeCount counts half-edges, four for a quad, so the cube ends with 96 although it has
        // 48 edges.
        EXPECT_EQ(mesh.edgeCount, 4 * c.quads);
        EXPECT_EQ(mesh.firstVertex, firstOld); // the old records stay first
        expectSoundTopology(mesh);
        for (const QxMeshFace* f = mesh.firstFace; f; f = f->next) {
            EXPECT_EQ(QxSDivMesh::sdivFace(f)->cornerCount, 4);
        }
        // The last vertex is the centre of the last face.
        Qx3DPoint centre;
        for (const Qx3DPoint& p : c.positions) {
            centre += p;
        }
        // The mean of all positions is a face centre only when the mesh has one face. On the cube
        // the last vertex belongs to its last face alone.
        if (c.faces.size() == 1) {
            EXPECT_TRUE(QxPolygonMesh::positionOf(mesh.lastVertex)
                            .equals(centre * (1.0 / c.positions.size()), 1e-12));
        }
    }
}

// At cube corner (1, 1, 1), Q is the mean of the face centres (1, 0, 0), (0, 1, 0), (0, 0, 1) and
// R the mean of the edge midpoints (1, 1, 0), (1, 0, 1), (0, 1, 1). That gives (1/3 + 4/3) / 3 =
// 5/9 in each coordinate, and by symmetry the other corners shrink by the same factor.
TEST(SDivStep, CubeVerticesFollowTheSmoothRuleAndQuadCornersTheBoundaryRule) {
    QxSDivMesh cube(0);
    ASSERT_TRUE(buildMesh(cube, cubePositions(), cubeFaces()));
    cube.subdivide();
    // n = 3: (Q + 2R) / 3 with Q = (1/3, 1/3, 1/3) and R = (2/3, 2/3, 2/3) at (1, 1, 1).
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(vertexAt(cube, i)->position.equals(cubePositions()[i] * (5.0 / 9.0), 1e-12))
            << i;
    }
    // Edge vertices of a smooth edge: (a + b + F1 + F2) / 4, e.g. (1, 1, 0) -> (3/4, 3/4, 0).
    int found = 0;
    // The whole list is searched, so the count also shows that the two half-edges of an edge share
    // one new vertex. Two separate vertices at this place would give 2.
    for (const QxMeshVertex* v = cube.firstVertex; v; v = v->next) {
        found += QxPolygonMesh::positionOf(v).equals({0.75, 0.75, 0.0}, 1e-12) ? 1 : 0;
    }
    EXPECT_EQ(found, 1);

    QxSDivMesh quad(0);
    const std::vector<Qx3DPoint> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    ASSERT_TRUE(buildMesh(quad, square, onePolygon(4)));
    quad.subdivide();
    // (N1 + N2 + 6 V) / 8; edge points are midpoints.
    EXPECT_TRUE(vertexAt(quad, 0)->position.equals({0.125, 0.125, 0}, 1e-15));
    // Corner 2 has the neighbours (1, 0) and (0, 1), so each coordinate is (1 + 6) / 8 = 0.875.
    EXPECT_TRUE(vertexAt(quad, 2)->position.equals({0.875, 0.875, 0}, 1e-15));
    // Listed in the order of the sides 0-1, 1-2, 2-3, 3-0, which is the order of vertices 4 to 7.
    const Qx3DPoint mids[4] = {{0.5, 0, 0}, {1, 0.5, 0}, {0.5, 1, 0}, {0, 0.5, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(vertexAt(quad, 4 + i)->position.equals(mids[i], 1e-15)) << i;
    }
    // Quad k runs (corner k, edge point k, centre, edge point k - 1).
    const QxMeshEdge* e = quad.firstFace->edge;
    EXPECT_EQ(e->origin, vertexAt(quad, 0));
    EXPECT_EQ(e->next->origin, vertexAt(quad, 4));
    EXPECT_EQ(e->next->next->origin, vertexAt(quad, 8));
    EXPECT_EQ(e->prev->origin, vertexAt(quad, 7));
}

// The moved position of cube corner 6 = (1, 1, 1) under different sharp data.
TEST(SDivStep, SharpRulesAtACubeCorner) {
    // The creases are pairs of vertex numbers for setCrease, which needs a half-edge from the
    // first to the second. Corner 6 has the neighbours 5, 7 and 2, so three pairs make all its
    // edges sharp. With two pairs the boundary rule applies along the crease and gives (0.75,
    // 0.75, 1).
    struct SharpCase {
        const char* name;
        std::vector<std::pair<int, int>> creases;
        bool cusp;
        Qx3DPoint expected;
    };
    const double smooth = 5.0 / 9.0;
    const std::vector<SharpCase> cases = {
        {"cusp", {}, true, {1, 1, 1}},
        {"three sharp edges", {{6, 5}, {6, 7}, {6, 2}}, false, {1, 1, 1}},
        {"two sharp edges",
         {{6, 5}, {6, 7}},
         false,
         Qx3DPoint(1, -1, 1) * 0.125 + Qx3DPoint(-1, 1, 1) * 0.125 + Qx3DPoint(1, 1, 1) * 0.75},
        // A dart: one crease edge, the smooth rule still applies.
        {"dart", {{6, 5}}, false, {smooth, smooth, smooth}},
    };
    for (const SharpCase& c : cases) {
        SCOPED_TRACE(c.name);
        QxSDivMesh cube(0);
        ASSERT_TRUE(buildMesh(cube, cubePositions(), cubeFaces()));
        for (const auto& [a, b] : c.creases) {
            setCrease(cube, a, b);
        }
        // The flags must be in place before the step, which reads them to choose the rule for the
        // corner.
        vertexAt(cube, 6)->cusp = c.cusp;
        cube.subdivide();
        EXPECT_TRUE(vertexAt(cube, 6)->position.equals(c.expected, 1e-12))
            << vertexAt(cube, 6)->position.x;
        EXPECT_EQ(vertexAt(cube, 6)->cusp, c.cusp); // the flag stays on the old vertex
        // A crease edge's edge point is its midpoint even between two faces.
        for (const auto& [a, b] : c.creases) {
            // Taken from the original corners, since the step may have moved the ones in the mesh.
            // For edge 6-5 this is (1, 0, 1); the smooth edge rule would give (0.75, 0, 0.75), so
            // the two rules can't be confused.
            const Qx3DPoint mid = (cubePositions()[a] + cubePositions()[b]) * 0.5;
            int found = 0;
            for (const QxMeshVertex* v = cube.firstVertex; v; v = v->next) {
                found += QxPolygonMesh::positionOf(v).equals(mid, 1e-12) ? 1 : 0;
            }
            EXPECT_EQ(found, 1);
        }
    }
}

TEST(SDivStep, CreasesPassToBothHalvesAndInnerEdgesAreSmooth) {
    QxSDivMesh cube(0);
    ASSERT_TRUE(buildMesh(cube, cubePositions(), cubeFaces()));
    setCrease(cube, 6, 5);
    cube.subdivide();
    int creased = 0;
    for (const QxMeshEdge* e = cube.firstEdge; e; e = e->listNext) {
        if (QxSDivMesh::sdivEdge(e)->crease) {
            ++creased;
            ASSERT_NE(e->twin, nullptr);
            EXPECT_TRUE(QxSDivMesh::sdivEdge(e->twin)->crease);
        }
    }
    EXPECT_EQ(creased, 4); // two halves on each side
}

TEST(SDivStep, InteriorVertexOfTwoFacesUsesDivisorThree) {
    // A pillow: the square's front and back share all four edges.
    QxSDivMesh pillow(0);
    const std::vector<Qx3DPoint> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    ASSERT_TRUE(buildMesh(pillow, square, {{0, 1, 2, 3}, {0, 3, 2, 1}}));
    // The smooth rule needs a face on both sides of every edge. The second face lists the corners
    // backwards, so its 1 -> 0 pairs with 0 -> 1 of the first; without twins the boundary rule
    // would apply and the test would check nothing new.
    for (const QxMeshEdge* e = pillow.firstEdge; e; e = e->listNext) {
        ASSERT_NE(e->twin, nullptr);
    }
    pillow.subdivide();
    // (Q + 2R) / 3 with Q = (1/2, 1/2) and R = (1/4, 1/4); a divisor of 2 would give (1/2, 1/2).
    EXPECT_TRUE(vertexAt(pillow, 0)->position.equals({1.0 / 3.0, 1.0 / 3.0, 0}, 1e-12));
    expectSoundTopology(pillow);
}

TEST(SDivStep, IsolatedVertexKeepsItsPosition) {
    QxSDivMesh mesh(0);
    const std::vector<Qx3DPoint> p = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {5, 6, 7}};
    ASSERT_TRUE(buildMesh(mesh, p, onePolygon(4)));
    mesh.subdivide();
    // Five old vertices, four edge vertices and one centre; the lonely vertex is number 4, so the
    // edge vertices begin at 5.
    EXPECT_EQ(mesh.vertexCount, 10);
    const Qx3DPoint& lonely = vertexAt(mesh, 4)->position;
    EXPECT_EQ(lonely, Qx3DPoint(5, 6, 7));
    // A mean over the edges of a vertex that has none would divide zero by zero, and the NaN would
    // show up here.
    for (const QxMeshVertex* v = mesh.firstVertex; v; v = v->next) {
        const Qx3DPoint& q = QxPolygonMesh::positionOf(v);
        EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z));
    }
    EXPECT_EQ(vertexAt(mesh, 4)->edge, nullptr);
}

// A damaged mesh: two half-edges in no face cycle, linked to each other
// only. Each makes an edge vertex at the middle of its ends, read from its
// links before the step rewrites them.
TEST(SDivStep, HalfEdgesInNoCycleGetTheirMidpoints) {
    QxSDivMesh mesh(0);
    const std::vector<Qx3DPoint> p = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    ASSERT_TRUE(buildMesh(mesh, p, onePolygon(4)));
    QxMeshEdge* there = mesh.newEdge();
    QxMeshEdge* back = mesh.newEdge();
    there->origin = vertexAt(mesh, 0);
    back->origin = vertexAt(mesh, 1);
    // With each as the other's next, next->origin gives the far end: one runs 0 -> 1, the other 1
    // -> 0. They aren't joined as twins, so they don't share an edge vertex.
    there->next = back;
    back->next = there;
    // Appended after the quad's four half-edges, so their edge vertices come after numbers 4 to 7,
    // as 8 and 9.
    mesh.appendEdge(there);
    mesh.appendEdge(back);
    mesh.subdivide();
    // 4 old vertices, 4 + 2 edge vertices in edge-list order, 1 centre.
    ASSERT_EQ(mesh.vertexCount, 11);
    EXPECT_EQ(vertexAt(mesh, 8)->position, Qx3DPoint(1, 0, 0));
    EXPECT_EQ(vertexAt(mesh, 9)->position, Qx3DPoint(1, 0, 0));
    EXPECT_EQ(vertexAt(mesh, 10)->position, Qx3DPoint(1, 1, 0)); // the centre
    // The four quads all come from the square; the loose pair belongs to no face and adds none.
    EXPECT_EQ(mesh.faceCount, 4);
}

// Stores x as u and y as v, so the expected interpolated coordinates can be worked out from the
// positions. The values are narrowed to float, which is why the checks on them allow a small
// difference.
std::unique_ptr<QxTexCoords> uvOf(const std::vector<Qx3DPoint>& p, std::uint64_t id) {
    auto t = std::make_unique<QxTexCoords>(static_cast<std::int64_t>(p.size()));
    t->identifier = id;
    for (std::size_t i = 0; i < p.size(); ++i) {
        t->getU()[i] = static_cast<float>(p[i].x);
        t->getV()[i] = static_cast<float>(p[i].y);
    }
    return t;
}

TEST(SDivStep, TextureCoordinatesAreInterpolatedPerQuad) {
    const std::vector<Qx3DPoint> pentagon = regularPolygon(5);
    std::vector<QxSDivFaceTexCoords> sets;
    // One array per face with a slot for each of the seven kinds, matching the 7 given to the
    // mesh. A slot left null means the kind is unmapped.
    sets.push_back(std::make_unique<std::unique_ptr<QxTexCoords>[]>(7));
    sets[0][0] = uvOf(pentagon, 42); // kind 0 mapped, the others not
    // Made-up addresses that the test only compares, to see that the new quads carry the old
    // face's pointers.
    auto* material = reinterpret_cast<QxMaterial*>(std::uintptr_t{0x100});
    auto* texture = reinterpret_cast<QxTexture*>(std::uintptr_t{0x200});
    QxSDivMesh mesh(7);
    ASSERT_TRUE(mesh.build(pentagon, onePolygon(5), {5}, std::move(sets), {{material, texture}}));
    mesh.subdivide();
    Qx3DPoint mean;
    for (const Qx3DPoint& p : pentagon) {
        mean += p;
    }
    mean *= 0.2;
    int k = 0;
    for (const QxMeshFace* f = mesh.firstFace; f; f = f->next, ++k) {
        const QxSDivFace* q = QxSDivMesh::sdivFace(f);
        EXPECT_EQ(q->material, material);
        EXPECT_EQ(q->texture, texture);
        ASSERT_NE(q->texCoords, nullptr);
        const QxTexCoords* t = q->texCoords[0].get();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->identifier, 42u);
        ASSERT_EQ(t->getLength(), 4);
        EXPECT_NEAR(t->getU()[2], mean.x, 1e-6);
        EXPECT_NEAR(t->getV()[2], mean.y, 1e-6);
        // Corner 0 keeps the old corner's value, corner 1 the side midpoint.
        EXPECT_FLOAT_EQ(t->getU()[0], static_cast<float>(pentagon[k].x));
        // Quad k starts at old corner k, so this is the middle of side k; the modulo closes the
        // ring, and quad 4 uses corners 4 and 0.
        const Qx3DPoint mid = (pentagon[k] + pentagon[(k + 1) % 5]) * 0.5;
        EXPECT_NEAR(t->getU()[1], mid.x, 1e-6);
        EXPECT_NEAR(t->getV()[1], mid.y, 1e-6);
        for (int kind = 1; kind < 7; ++kind) {
            EXPECT_EQ(q->texCoords[kind], nullptr) << kind;
        }
    }
    // Guards the loop above, which would pass without checking anything if the mesh had no faces.
    EXPECT_EQ(k, 5);
}

// A grid of quads with a triangle fan and a pentagon, creases and a cusp.
void buildMixedMesh(QxSDivMesh& mesh, int size) {
    std::vector<Qx3DPoint> p;
    IndexLists faces;
    for (int y = 0; y <= size; ++y) {
        for (int x = 0; x <= size; ++x) {
            // Uneven heights from 0 to 0.4 by a fixed formula, so that each run builds the same
            // mesh; x = 1, y = 0 gives 7 % 5 = 2 and a height of 0.2.
            p.emplace_back(x, y, 0.1 * ((x * 7 + y * 3) % 5));
        }
    }
    const int row = size + 1;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int a = y * row + x;
            if ((x + y) % 5 == 0) {
                faces.push_back({a, a + 1, a + row + 1});
                faces.push_back({a, a + row + 1, a + row});
            } else {
                faces.push_back({a, a + 1, a + row + 1, a + row});
            }
        }
    }
    const int apex = static_cast<int>(p.size());
    p.emplace_back(size * 0.5, -1.0, 0.3);
    // The size must be at least 4, or size / 2 repeats another corner. With size 12 the corners
    // are 0, apex, 12, 6, 1, and only the side 1 -> 0 meets a grid edge, so the other four sides
    // are border.
    faces.push_back({0, apex, size, size / 2, 1}); // a pentagon below the first row
    // A failed ASSERT here leaves only this helper; the calling test goes on with whatever mesh it
    // has.
    ASSERT_TRUE(buildMesh(mesh, p, faces));
    int i = 0;
    for (QxMeshEdge* e = mesh.firstEdge; e; e = e->listNext, ++i) {
        if (i % 7 == 0) {
            QxSDivMesh::sdivEdge(e)->crease = true;
        }
    }
    // Vertex row + 1 is grid point (1, 1), which lies inside the grid.
    vertexAt(mesh, row + 1)->cusp = true;
}

// Captures positions and connectivity but no crease flags. A wrong flag after one step can still
// show in the positions of the next, which is one use of stepping twice.
void sdivStepSnapshot(QxSDivMesh& mesh, std::vector<Qx3DPoint>& positions, IndexLists& corners,
              std::vector<std::int32_t>& counts) {
    positions.clear();
    corners.clear();
    counts.clear();
    mesh.getVertexPositions(positions);
    getMeshFaceIndices(mesh, corners, counts);
}

TEST(SDivStep, OneAndManyThreadsGiveBitIdenticalMeshes) {
    std::vector<Qx3DPoint> p1, pn;
    IndexLists c1, cn;
    std::vector<std::int32_t> n1, nn;
    for (int threads : {1, 4}) {
        // Declared before the mesh and inside the loop, so the limit covers building and stepping
        // and ends with the pass.
        const QxParallelTeam::ScopedLimit limit(threads);
        QxSDivMesh mesh(0);
        buildMixedMesh(mesh, 12);
        mesh.subdivide();
        mesh.subdivide();
        expectSoundTopology(mesh);
        if (threads == 1) {
            sdivStepSnapshot(mesh, p1, c1, n1);
        } else {
            sdivStepSnapshot(mesh, pn, cn, nn);
        }
    }
    ASSERT_EQ(p1.size(), pn.size());
    for (std::size_t i = 0; i < p1.size(); ++i) {
        // Copying the coordinates out compares just the three doubles. Comparing bits is stricter
        // than ==, which takes 0.0 and -0.0 as equal.
        const double a[3] = {p1[i].x, p1[i].y, p1[i].z};
        const double b[3] = {pn[i].x, pn[i].y, pn[i].z};
        ASSERT_EQ(std::memcmp(a, b, sizeof a), 0) << i;
    }
    EXPECT_EQ(c1, cn);
    EXPECT_EQ(n1, nn);
}

// A grid of 96 x 96 has 3.7 x 10^4 half-edges: the step's walks and sums
// then run side by side and its new records are reserved on the team, in
// place and from a source.
TEST(SDivStep, AboveTheTeamThresholdsOneAndManyThreadsGiveBitIdenticalMeshes) {
    struct Result {
        std::vector<Qx3DPoint> positions;
        IndexLists corners;
        std::vector<std::int32_t> counts;
    };
    Result inPlace[2];
    Result fromSource[2];
    const int teams[2] = {1, 4};
    for (int t = 0; t < 2; ++t) {
        const QxParallelTeam::ScopedLimit limit(teams[t]);
        QxSDivMesh mesh(0);
        buildMixedMesh(mesh, 96);
        QxSDivMesh read(0);
        // Must come before the in-place steps below, which change the mesh it reads from.
        read.subdivideFrom(mesh);
        expectSoundTopology(read);
        sdivStepSnapshot(read, fromSource[t].positions, fromSource[t].corners, fromSource[t].counts);
        mesh.subdivide();
        mesh.subdivide();
        expectSoundTopology(mesh);
        sdivStepSnapshot(mesh, inPlace[t].positions, inPlace[t].corners, inPlace[t].counts);
    }
    // Each array holds the one-thread result at 0 and the four-thread result at 1. The in-place
    // and from-source results are not compared with each other, as they are two steps and one step
    // deep.
    for (const Result* pair : {inPlace, fromSource}) {
        ASSERT_EQ(pair[0].positions.size(), pair[1].positions.size());
        // Keeps the test from shrinking unnoticed. One step already gives over 37000 vertices: 97
        // * 97 + 1 old ones, 18624 grid edges and 9216 cells.
        ASSERT_GT(pair[0].positions.size(), 30000u);
        for (std::size_t i = 0; i < pair[0].positions.size(); ++i) {
            const Qx3DPoint& a = pair[0].positions[i];
            const Qx3DPoint& b = pair[1].positions[i];
            const double one[3] = {a.x, a.y, a.z};
            const double four[3] = {b.x, b.y, b.z};
            ASSERT_EQ(std::memcmp(one, four, sizeof one), 0) << i;
        }
        EXPECT_EQ(pair[0].corners, pair[1].corners);
        EXPECT_EQ(pair[0].counts, pair[1].counts);
    }
}

TEST(SDivStep, BezierPatchesRefineThroughTheStep) {
    // A 2 x 2 grid becomes a 4 x 4 grid whose 3 x 3 inner vertices have four
    // faces around them.
    std::vector<Qx3DPoint> p;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            p.emplace_back(x, y, 0.1 * x * y);
        }
    }
    QxSDivMesh grid(0);
    ASSERT_TRUE(buildMesh(grid, p, {{0, 1, 4, 3}, {1, 2, 5, 4}, {3, 4, 7, 6}, {4, 5, 8, 7}}));
    std::vector<QxBezierPatch> patches;
    // The call refines the grid itself, as the face count of 16 afterwards shows, and yields one
    // patch for each of the nine inner vertices.
    grid.buildBezierPatches(patches, subdivideQuadBased);
    EXPECT_EQ(grid.faceCount, 16);
    EXPECT_EQ(patches.size(), 9u);
}

} // namespace
