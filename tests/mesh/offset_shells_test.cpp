/*
 * Checks two builders that add layers to a triangle mesh: one thickens the whole surface, the
 * other lifts a selected part on walls. Both change the mesh in place but leave the new vertices
 * lying on input positions, and they report in QxOffsetShellMoves which vertices to drag, in which
 * direction and with what share of the distance. The tests therefore record the input triangles
 * first, build, and compare the collapsed result and the old-to-new face map with that record. Two
 * of them then call applyMoves to measure the opened shell.
 */
#include "mesh/QxMeshOffsetShells.h"

#include "figures/trimesh/QxTriangleMeshServices.h"
#include "tests/figures/triangle_mesh_fixtures.h"
#include "tests/mesh/mesh_test_shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using mesh_test::makeOctahedron;
using mesh_test::makeGridMesh;

std::vector<Qx3DTriangle> offsetShellsTrianglesOf(const QxTriangleMesh& mesh) {
    // The builders rewrite the mesh they are given, so this list, taken before the call, is what
    // the result is compared with.
    std::vector<Qx3DTriangle> out(static_cast<std::size_t>(mesh.getFaceCount()));
    for (int i = 0; i < mesh.getFaceCount(); ++i) {
        mesh.getTriangle(i, out[static_cast<std::size_t>(i)]);
    }
    return out;
}

// Compares corner by corner from the same starting corner, so a triangle listed as (1, 2, 0) does
// not match (0, 1, 2) even though it covers the same area with the same winding.
bool offsetShellsSameTriangle(const Qx3DTriangle& a, const Qx3DTriangle& b, double t = 1e-9) {
    return a.getVertex0().equals(b.getVertex0(), t) && a.getVertex1().equals(b.getVertex1(), t) &&
           a.getVertex2().equals(b.getVertex2(), t);
}

// An edge with a null faceB has a triangle on one side only, so the count is 0 for a closed
// surface.
int offsetShellsBorderEdgeCount(const QxTriangleMesh& mesh) {
    int n = 0;
    for (const auto& e : mesh.getEdges()) {
        n += e->faceB == nullptr ? 1 : 0;
    }
    return n;
}

// What the thickness and push tools do while dragging, at the given distance.
void applyMoves(QxTriangleMesh& mesh, const QxOffsetShellMoves& moves, double distance) {
    for (std::size_t i = 0; i < moves.vertexIndices.size(); ++i) {
        auto& v = *mesh.getVertices()[static_cast<std::size_t>(moves.vertexIndices[i])];
        // The step is added to the current position, so the moves must be applied once, starting
        // from the collapsed mesh. With distance 0.5 and weight 1/3 a vertex travels 1/6 along its
        // direction.
        v += (distance * moves.weights[i]) * moves.directions[i];
    }
}

// Holds only before applyMoves. It looks one way: an input vertex that no mesh vertex lies on
// would go unnoticed.
bool allCollapsed(const QxTriangleMesh& mesh, const std::vector<Qx3DTriangle>& input) {
    // Every vertex lies on a vertex of the input.
    for (const auto& v : mesh.getVertices()) {
        bool found = false;
        for (const Qx3DTriangle& t : input) {
            found = found || v->equals(t.getVertex0(), 1e-9) || v->equals(t.getVertex1(), 1e-9) ||
                    v->equals(t.getVertex2(), 1e-9);
        }
        if (!found) {
            return false;
        }
    }
    return true;
}

} // namespace

TEST(OffsetShells, ClosedMeshGivesTurnedSurfaceAndCopyWithoutWalls) {
    auto mesh = makeOctahedron();
    const auto input = offsetShellsTrianglesOf(*mesh);
    QxOffsetShellMoves moves;
    std::vector<int> faceMap;
    // Two layers are asked for, yet the 8 input faces become 8 + 8 = 16, because a closed mesh has
    // no border edge to build walls on.
    ASSERT_TRUE(buildThicknessShell(*mesh, moves, faceMap, 2));
    const auto out = offsetShellsTrianglesOf(*mesh);
    ASSERT_EQ(out.size(), 16u);
    EXPECT_EQ(faceMap, (std::vector<int>{8, 9, 10, 11, 12, 13, 14, 15}));
    for (std::size_t i = 0; i < 8; ++i) {
        // Swapping the first two corners reverses the winding, so the original surface faces
        // inwards while its copy, 8 places further on, keeps facing outwards.
        const Qx3DTriangle turned(input[i].getVertex1(), input[i].getVertex0(),
                                  input[i].getVertex2());
        EXPECT_TRUE(offsetShellsSameTriangle(out[i], turned));
        EXPECT_TRUE(offsetShellsSameTriangle(out[8 + i], input[i]));
    }
    // Only the copy's six vertices move, outwards, with weight 1.
    ASSERT_EQ(moves.vertexIndices.size(), 6u);
    EXPECT_EQ(mesh->getVertexCount(), 12);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(moves.weights[i], 1.0);
        const Qx3DPoint& v = *mesh->getVertices()[static_cast<std::size_t>(moves.vertexIndices[i])];
        // The corners lie at distance 1 from the origin, so the outward unit direction at a corner
        // equals its position.
        EXPECT_TRUE(moves.directions[i].equals(v, 1e-12));
    }
    for (const auto& v : mesh->getVertices()) {
        EXPECT_EQ(v->tag, 0);
    }
}

TEST(OffsetShells, WallRowsAreListedWithTheirShareOfTheThickness) {
    struct Case {
        int layers;
        std::vector<double> wallWeights; // expected weights besides the new layer's
    };
    // Row k of n wall rows gets weight k/n, and the last row is the new layer itself with weight
    // 1. One layer therefore lists no extra rows, while three layers add 1/3 and 2/3 and give 16 +
    // 48 = 64 faces.
    for (const Case& c : {Case{1, {}}, Case{3, {1.0 / 3, 2.0 / 3}}}) {
        SCOPED_TRACE(c.layers);
        auto mesh = makeGridMesh(2); // 9 vertices, 8 border vertices, 8 border edges
        const auto input = offsetShellsTrianglesOf(*mesh);
        QxOffsetShellMoves moves;
        std::vector<int> faceMap;
        ASSERT_TRUE(buildThicknessShell(*mesh, moves, faceMap, c.layers));
        EXPECT_EQ(mesh->getFaceCount(), 2 * 8 + 2 * c.layers * 8);
        EXPECT_TRUE(mesh->isClosed());
        EXPECT_TRUE(allCollapsed(*mesh, input));
        ASSERT_EQ(moves.vertexIndices.size(), 9u + 8u * c.wallWeights.size());
        // The new layer first, then the wall rows in vertex order: eight
        // border vertices per row.
        std::vector<int> perRow(c.wallWeights.size(), 0);
        for (std::size_t i = 0; i < moves.weights.size(); ++i) {
            const double w = moves.weights[i];
            if (i < 9) {
                EXPECT_EQ(w, 1.0);
            } else {
                for (std::size_t k = 0; k < c.wallWeights.size(); ++k) {
                    // Weights are matched by value, not by position. As the list length is already
                    // fixed at 9 + 8 per row, a count of 8 for each row leaves no room for an
                    // unexpected weight.
                    perRow[k] += std::abs(w - c.wallWeights[k]) < 1e-15 ? 1 : 0;
                }
            }
            // A flat patch: every direction is its normal.
            EXPECT_TRUE(moves.directions[i].equals({0, 0, 1}, 1e-12));
        }
        EXPECT_EQ(perRow, std::vector<int>(c.wallWeights.size(), 8));
        // Row 0 is never listed; each vertex at most once.
        std::vector<int> seen(static_cast<std::size_t>(mesh->getVertexCount()), 0);
        for (int v : moves.vertexIndices) {
            EXPECT_EQ(++seen[static_cast<std::size_t>(v)], 1);
        }
        // Dragged to thickness 0.5, the shell encloses area x thickness.
        applyMoves(*mesh, moves, 0.5);
        double volume = 0.0;
        Qx3DPoint centre;
        // The grid covers 2 x 2, so the expected volume is 4 x 0.5 = 2 for either layer count: the
        // rows in between slide along flat walls and do not change the enclosed space.
        ASSERT_TRUE(computeVolume(*mesh, volume, centre));
        EXPECT_NEAR(volume, 4.0 * 0.5, 1e-12);
        EXPECT_TRUE(centre.equals({1, 1, 0.25}, 1e-12));
    }
}

TEST(OffsetShells, VertexWhoseTrianglesHaveNoAreaMovesAlongZ) {
    // A sliver standing in the x-z plane: its normal is shorter than 5e-05.
    std::unique_ptr<QxTriangleMesh> mesh(
        makeMesh({{0, 0, 0}, {1, 0, 0}, {0.5, 0, 2e-05}}, {{0, 1, 2}}));
    // Makes sure the fixture kept the sliver, as the checks below would mean nothing on an empty
    // mesh.
    ASSERT_EQ(mesh->getFaceCount(), 1);
    QxOffsetShellMoves moves;
    std::vector<int> faceMap;
    ASSERT_TRUE(buildThicknessShell(*mesh, moves, faceMap, 1));
    ASSERT_EQ(moves.directions.size(), 3u);
    for (const Qx3DPoint& d : moves.directions) {
        // The cross product of the sides is (0, -2e-05, 0), so normalising it would point along
        // -y. The zero tolerance demands the exact fallback direction instead.
        EXPECT_TRUE(d.equals({0, 0, 1}, 0.0));
    }
}

TEST(OffsetShells, ThicknessRefusesNoLayers) {
    auto mesh = makeGridMesh(1);
    QxOffsetShellMoves moves;
    // The preset entry shows that a refused call leaves the caller's map untouched rather than
    // clearing it.
    std::vector<int> faceMap{5};
    EXPECT_FALSE(buildThicknessShell(*mesh, moves, faceMap, 0));
    EXPECT_EQ(mesh->getFaceCount(), 2);
    EXPECT_EQ(faceMap, std::vector<int>{5});
}

TEST(OffsetShells, PartialPushWithNothingSelectedChangesNothing) {
    auto mesh = makeGridMesh(2);
    const auto input = offsetShellsTrianglesOf(*mesh);
    QxOffsetShellMoves moves;
    std::vector<int> faceMap;
    std::vector<bool> selection(8, false);
    // An empty choice counts as success, with an identity map and empty move lists, not as a
    // refusal.
    ASSERT_TRUE(buildPartialExtrusionShell(*mesh, moves, faceMap, 2, selection));
    const auto out = offsetShellsTrianglesOf(*mesh);
    ASSERT_EQ(out.size(), input.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        EXPECT_TRUE(offsetShellsSameTriangle(out[i], input[i]));
    }
    EXPECT_TRUE(moves.vertexIndices.empty());
    EXPECT_TRUE(moves.directions.empty());
    EXPECT_TRUE(moves.weights.empty());
    EXPECT_EQ(faceMap, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(selection, std::vector<bool>(8, false));
}

TEST(OffsetShells, PartialPushLiftsTheSelectionOnWalls) {
    auto mesh = makeGridMesh(3); // 18 triangles; the middle square is triangles 8 and 9
    const auto input = offsetShellsTrianglesOf(*mesh);
    std::vector<bool> selection(18, false);
    selection[8] = selection[9] = true;
    QxOffsetShellMoves moves;
    std::vector<int> faceMap;
    ASSERT_TRUE(buildPartialExtrusionShell(*mesh, moves, faceMap, 2, selection));
    // 16 kept, 2 lifted, 4 border edges x 2 rows x 2 wall triangles.
    ASSERT_EQ(mesh->getFaceCount(), 16 + 2 + 16);
    std::vector<int> expectedMap;
    for (int i = 0; i < 18; ++i) {
        // Kept triangles close the gap and come first, then the lifted ones, then the walls. So 7
        // stays 7, 8 becomes 16, 9 becomes 17 and 10 moves down to 8.
        expectedMap.push_back(i < 8 ? i : (i == 8 ? 16 : (i == 9 ? 17 : i - 2)));
    }
    EXPECT_EQ(faceMap, expectedMap);
    std::vector<bool> expectedSelection(34, false);
    expectedSelection[16] = expectedSelection[17] = true;
    EXPECT_EQ(selection, expectedSelection);
    EXPECT_TRUE(allCollapsed(*mesh, input));
    // Only the outer border stays open: the walls close the cut.
    EXPECT_EQ(offsetShellsBorderEdgeCount(*mesh), 12);
    // Lifted corners (4, weight 1), wall row 1 (4, weight 1/2).
    ASSERT_EQ(moves.vertexIndices.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(moves.weights[i], i < 4 ? 1.0 : 0.5);
        EXPECT_TRUE(moves.directions[i].equals({0, 0, 1}, 1e-12));
    }
    applyMoves(*mesh, moves, 1.0);
    const auto out = offsetShellsTrianglesOf(*mesh);
    for (int i = 0; i < 16; ++i) {
        // Kept triangles must not move, which proves the lifted part has its own corner vertices
        // instead of sharing those at the cut.
        EXPECT_TRUE(offsetShellsSameTriangle(out[static_cast<std::size_t>(i)],
                                 input[static_cast<std::size_t>(i < 8 ? i : i + 2)]));
    }
    for (int i = 16; i < 18; ++i) {
        const Qx3DPoint up(0, 0, 1);
        const Qx3DTriangle& src = input[static_cast<std::size_t>(i - 8)];
        EXPECT_TRUE(offsetShellsSameTriangle(
            out[static_cast<std::size_t>(i)],
            Qx3DTriangle(src.getVertex0() + up, src.getVertex1() + up, src.getVertex2() + up)));
    }
}

TEST(OffsetShells, PartialPushRefusesASelectionOfAnotherLength) {
    auto mesh = makeGridMesh(1);
    QxOffsetShellMoves moves;
    std::vector<int> faceMap;
    // One flag for two triangles: the length must match the face count exactly, and the flags stay
    // as passed.
    std::vector<bool> selection = {true};
    EXPECT_FALSE(buildPartialExtrusionShell(*mesh, moves, faceMap, 1, selection));
    EXPECT_EQ(mesh->getFaceCount(), 2);
    EXPECT_EQ(selection, std::vector<bool>{true});
}
