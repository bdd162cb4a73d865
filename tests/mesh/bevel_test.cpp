/*
 * Checks the bevel on bare meshes: selected triangles leave the source, come back as a raised or
 * shrunken top mesh, and a wall mesh joins the old border to the new one. The tests build a flat
 * grid, select triangles by index, and compare the results with corner positions and triangle
 * counts worked out by hand. A successful call gives the top in made[0] and the wall in made[1],
 * and a refused call must leave the source and the output list as they were. The last test covers
 * the walks around a vertex that list its edges and triangles in order.
 */
#include "mesh/QxMeshBevel.h"

#include "tests/figures/triangle_mesh_fixtures.h"
#include "tests/mesh/mesh_test_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using MeshList = std::vector<std::unique_ptr<QxTriangleMesh>>;

using mesh_test::withClearTags;
using mesh_test::makeClearGrid;

// Quads are numbered row by row, two triangles to a quad. In a grid of 3, quad (1, 1) with half 0
// gives 2 * (1 * 3 + 1) + 0 = 8. The indices i and j run from 0 to m - 1 and half is 0 or 1.
int quadTriangle(int m, int i, int j, int half) {
    return 2 * (j * m + i) + half;
}

using mesh_test::makeClearOctahedron;

// Gives one bit per triangle, the length the bevel insists on. The indices are not range checked,
// so they must belong to this mesh.
std::vector<bool> selectOnly(const QxTriangleMesh& mesh, const std::vector<int>& triangles) {
    std::vector<bool> bits(static_cast<std::size_t>(mesh.getFaceCount()), false);
    for (int t : triangles) {
        bits[static_cast<std::size_t>(t)] = true;
    }
    return bits;
}

// Searches by position because the order of the vertices in the output meshes is not something
// these tests rely on.
bool hasVertexAt(const QxTriangleMesh& mesh, const Qx3DPoint& p, double tolerance = 1e-9) {
    for (const auto& v : mesh.getVertices()) {
        if (v->equals(p, tolerance)) {
            return true;
        }
    }
    return false;
}

// An edge with no second face lies on the border, so a hole adds its rim to the count.
int borderEdgeCount(const QxTriangleMesh& mesh) {
    int count = 0;
    for (const auto& e : mesh.getEdges()) {
        count += e->faceB == nullptr ? 1 : 0;
    }
    return count;
}

// Looks at faces, edges and vertices alike, so a mark left on one kind of element is enough to
// fail.
bool allTagsClear(const QxTriangleMesh& mesh) {
    for (const auto& f : mesh.getFaces()) {
        if (f->tag != 0) {
            return false;
        }
    }
    for (const auto& e : mesh.getEdges()) {
        if (e->tag != 0) {
            return false;
        }
    }
    for (const auto& v : mesh.getVertices()) {
        if (v->tag != 0) {
            return false;
        }
    }
    return true;
}

TEST(MeshBevel, LiftedTriangleLeavesHoleAndWallOfSix) {
    auto mesh = makeClearGrid(3);
    const int chosen = quadTriangle(3, 1, 1, 0); // (1,1) (2,1) (2,2)
    MeshList made;
    ASSERT_TRUE(bevelTriangles(*mesh, made, 0.0, 1.0, selectOnly(*mesh, {chosen}),
                               QxBevelSection::Line, 1));
    ASSERT_EQ(made.size(), 2u);
    const QxTriangleMesh& top = *made[0];
    const QxTriangleMesh& wall = *made[1];
    ASSERT_EQ(top.getFaceCount(), 1);
    for (const Qx3DPoint& p :
         std::vector<Qx3DPoint>{Qx3DPoint(1, 1, 1), Qx3DPoint(2, 1, 1), Qx3DPoint(2, 2, 1)}) {
        EXPECT_TRUE(hasVertexAt(top, p)) << p.x << " " << p.y;
    }
    EXPECT_EQ(wall.getFaceCount(), 6);
    // One division has no rows in between, so every wall vertex sits either on the old border at z
    // = 0 or on the lifted one at z = 1.
    for (const auto& v : wall.getVertices()) {
        EXPECT_TRUE(std::fabs(v->z) < 1e-12 || std::fabs(v->z - 1.0) < 1e-12);
    }
    EXPECT_EQ(mesh->getFaceCount(), 17);
    // The grid's outer border has 4 x 3 = 12 edges. The three edges of the removed triangle lose
    // one of their two faces and become border as well.
    EXPECT_EQ(borderEdgeCount(*mesh), 12 + 3);
    EXPECT_TRUE(allTagsClear(*mesh));
}

TEST(MeshBevel, InwardOnlyShrinksTopWithSidesParallelAtTheInwardDistance) {
    auto mesh = makeClearGrid(3);
    const double c = 0.1;
    MeshList made;
    ASSERT_TRUE(bevelTriangles(*mesh, made, c, 0.0, selectOnly(*mesh, {quadTriangle(3, 1, 1, 0)}),
                               QxBevelSection::Line, 1));
    // Sides y = 1, x = 2 and y = x moved inward by c cross at these points.
    const double r2 = std::sqrt(2.0);
    // With c = 0.1 the corners come to about (1.9, 1.1), (1.241, 1.1) and (1.9, 1.759). The
    // slanted side moves by c at right angles to itself, which shifts it by c * r2 along an axis,
    // and that is where the extra term comes from.
    for (const Qx3DPoint& p :
         std::vector<Qx3DPoint>{Qx3DPoint(2 - c, 1 + c, 0), Qx3DPoint(1 + c + c * r2, 1 + c, 0),
                                Qx3DPoint(2 - c, 2 - c - c * r2, 0)}) {
        EXPECT_TRUE(hasVertexAt(*made[0], p)) << p.x << " " << p.y;
    }
    for (const auto& v : made[1]->getVertices()) {
        EXPECT_NEAR(v->z, 0.0, 1e-12); // the wall lies flat
    }
}

TEST(MeshBevel, BlockCentreRisesExactlyAndBorderMovesInward) {
    auto mesh = makeClearGrid(4);
    std::vector<int> block;
    // These four quads cover the square from (1, 1) to (3, 3), which has 8 triangles and 8 border
    // edges. Only its centre (2, 2) touches no border edge.
    for (int j = 1; j <= 2; ++j) {
        for (int i = 1; i <= 2; ++i) {
            block.push_back(quadTriangle(4, i, j, 0));
            block.push_back(quadTriangle(4, i, j, 1));
        }
    }
    const double c = 0.25;
    MeshList made;
    ASSERT_TRUE(
        bevelTriangles(*mesh, made, c, 1.0, selectOnly(*mesh, block), QxBevelSection::Line, 1));
    const QxTriangleMesh& top = *made[0];
    EXPECT_EQ(top.getFaceCount(), 8);
    EXPECT_EQ(made[1]->getFaceCount(), 8 * 2);
    // The centre has no side to move away from, so it goes straight up. The tighter tolerance
    // asserts that no inward shift leaks into it.
    EXPECT_TRUE(hasVertexAt(top, {2, 2, 1}, 1e-12));
    EXPECT_TRUE(hasVertexAt(top, {1 + c, 1 + c, 1}));
    EXPECT_TRUE(hasVertexAt(top, {3 - c, 3 - c, 1}));
    // A vertex in the middle of a straight side moves only at right angles to that side, so x
    // stays 2 while y goes from 1 to 1.25.
    EXPECT_TRUE(hasVertexAt(top, {2, 1 + c, 1}));
    EXPECT_TRUE(hasVertexAt(top, {1 + c, 2, 1}));
    EXPECT_EQ(mesh->getFaceCount(), 32 - 8);
}

TEST(MeshBevel, RegionsTouchingAtAVertexMoveItApartInEach) {
    auto mesh = makeClearGrid(3);
    // Quads (0, 0) and (1, 1) share only the vertex (1, 1).
    MeshList made;
    ASSERT_TRUE(
        bevelTriangles(*mesh, made, 0.1, 0.0,
                       selectOnly(*mesh, {quadTriangle(3, 0, 0, 0), quadTriangle(3, 0, 0, 1),
                                          quadTriangle(3, 1, 1, 0), quadTriangle(3, 1, 1, 1)}),
                       QxBevelSection::Line, 1));
    const QxTriangleMesh& top = *made[0];
    // Two quads have 4 + 4 corners. Seven vertices would mean that the shared corner had stayed a
    // single point, which cannot move into both regions at once.
    EXPECT_EQ(top.getVertexCount(), 8);
    EXPECT_TRUE(hasVertexAt(top, {0.9, 0.9, 0}));
    EXPECT_TRUE(hasVertexAt(top, {1.1, 1.1, 0}));
    EXPECT_EQ(made[1]->getFaceCount(), 8 * 2);
}

// The last field is the expected number of wall triangles for one border edge, which is two per
// row. Line and both arcs make one row per division, Step makes two, so Step with 2 divisions
// gives 2 * 2 * 2 = 8.
struct SectionCase {
    QxBevelSection section;
    unsigned divisions;
    int wallPerEdge;
};

TEST(MeshBevel, WallRowsFollowSectionAndDivisions) {
    const SectionCase cases[] = {
        {QxBevelSection::Line, 1, 2},       {QxBevelSection::Line, 3, 6},
        {QxBevelSection::Step, 2, 8},       {QxBevelSection::ConvexArc, 4, 8},
        {QxBevelSection::ConcaveArc, 2, 4},
    };
    for (const SectionCase& sc : cases) {
        auto mesh = makeClearGrid(3);
        MeshList made;
        ASSERT_TRUE(bevelTriangles(*mesh, made, 0.1, 1.0,
                                   selectOnly(*mesh, {quadTriangle(3, 1, 1, 0)}), sc.section,
                                   sc.divisions));
        // The selected triangle has three bevel edges, hence the factor 3. Line with 3 divisions,
        // for example, must give 3 * 6 = 18.
        EXPECT_EQ(made[1]->getFaceCount(), 3 * sc.wallPerEdge)
            << static_cast<int>(sc.section) << " n " << sc.divisions;
        // Every section ends on the moved top border.
        EXPECT_TRUE(hasVertexAt(*made[1], {1.9, 1.1, 1.0}));
    }
}

TEST(MeshBevel, ArcsBulgeOppositeWays) {
    // Corner (2, 1) of the triangle moves by N = (0, 0, 1) and O = (-c, c, 0).
    const double c = 0.1;
    // With two divisions the single middle row lies at 45 degrees, where s is about 0.707 and k
    // about 0.293.
    const double s = std::sin(0.25 * M_PI);
    const double k = 1.0 - std::cos(0.25 * M_PI);
    struct Arc {
        QxBevelSection section;
        Qx3DPoint middle;
        Qx3DPoint other;
    };
    // The convex arc climbs first and moves inward later, so its middle is at height 0.707 with an
    // inward share of 0.293. The concave arc swaps the two shares. Each row names the other arc's
    // middle as the point that must be absent.
    const Arc arcs[] = {
        {QxBevelSection::ConvexArc, {2 - c * k, 1 + c * k, s}, {2 - c * s, 1 + c * s, k}},
        {QxBevelSection::ConcaveArc, {2 - c * s, 1 + c * s, k}, {2 - c * k, 1 + c * k, s}},
    };
    for (const Arc& arc : arcs) {
        auto mesh = makeClearGrid(3);
        MeshList made;
        ASSERT_TRUE(bevelTriangles(*mesh, made, c, 1.0,
                                   selectOnly(*mesh, {quadTriangle(3, 1, 1, 0)}), arc.section, 2));
        EXPECT_TRUE(hasVertexAt(*made[1], arc.middle, 1e-9));
        EXPECT_FALSE(hasVertexAt(*made[1], arc.other, 1e-6));
    }
}

TEST(MeshBevel, WholeSelection) {
    // Closed: no bevel edge, refused untouched.
    auto closed = makeClearOctahedron();
    MeshList made;
    // Even with all 8 triangles selected, a closed mesh has no edge between selected and
    // unselected and none on a border, so there is nothing to build a wall from.
    EXPECT_FALSE(bevelTriangles(*closed, made, 0.1, 0.1, std::vector<bool>(8, true),
                                QxBevelSection::Line, 1));
    EXPECT_TRUE(made.empty());
    EXPECT_EQ(closed->getFaceCount(), 8);
    EXPECT_TRUE(allTagsClear(*closed));

    // Open: the open border bevels and the mesh ends empty.
    auto open = makeClearGrid(2);
    // A grid of 2 has 4 x 2 = 8 outer edges, and these alone carry the wall of 16 triangles.
    ASSERT_TRUE(
        bevelTriangles(*open, made, 0.1, 0.1, std::vector<bool>(8, true), QxBevelSection::Line, 1));
    EXPECT_EQ(open->getFaceCount(), 0);
    EXPECT_EQ(made[0]->getFaceCount(), 8);
    EXPECT_EQ(made[1]->getFaceCount(), 8 * 2);
}

TEST(MeshBevel, RefusalsChangeNothing) {
    struct Refusal {
        const char* what;
        double inward;
        double upward;
        unsigned divisions;
        int selectionLength; // -1: one bit per triangle
        bool anySelected;
    };
    // Each row spoils one argument and keeps the rest valid. The second row has a negative amount,
    // so smallness is judged without regard to sign, and 17 and 19 bits lie on either side of the
    // 18 triangles.
    const Refusal cases[] = {
        {"both amounts zero", 0.0, 0.0, 1, -1, true},
        {"both amounts under tolerance", 4e-5, -4e-5, 1, -1, true},
        {"no divisions", 0.1, 0.1, 0, -1, true},
        {"nothing selected", 0.1, 0.1, 1, -1, false},
        {"selection too short", 0.1, 0.1, 1, 17, true},
        {"selection too long", 0.1, 0.1, 1, 19, true},
    };
    for (const Refusal& r : cases) {
        auto mesh = makeClearGrid(3);
        std::vector<bool> selection(
            static_cast<std::size_t>(r.selectionLength < 0 ? 18 : r.selectionLength), false);
        // Index 8 exists even in the shortest list of 17 bits, so the length rows still have a
        // triangle selected and cannot be refused for an empty selection.
        selection[8] = r.anySelected;
        MeshList made;
        EXPECT_FALSE(bevelTriangles(*mesh, made, r.inward, r.upward, selection,
                                    QxBevelSection::Line, r.divisions))
            << r.what;
        EXPECT_TRUE(made.empty()) << r.what;
        EXPECT_EQ(mesh->getFaceCount(), 18) << r.what;
        EXPECT_TRUE(allTagsClear(*mesh)) << r.what;
    }
}

TEST(MeshBevel, VertexRingsRunBorderToBorderOrFullRound) {
    auto mesh = makeClearGrid(3);
    // Yields null when no vertex lies at the point. The pointer belongs to the mesh and is used
    // here only while the mesh is unchanged.
    auto vertexAt = [&](double x, double y) -> const QxTriangleMeshVertex* {
        for (const auto& v : mesh->getVertices()) {
            if (v->equals({x, y, 0}, 1e-12)) {
                return v.get();
            }
        }
        return nullptr;
    };
    std::vector<QxTriangleMeshEdge*> edges;
    std::vector<QxTriangleMeshFace*> faces;

    const QxTriangleMeshVertex* inner = vertexAt(1, 1);
    collectVertexEdges(edges, inner);
    ASSERT_EQ(edges.size(), 6u);
    const QxTriangleMeshFace* start = inner->face;
    int corner = 0;
    // Finds which corner of the vertex's own face the vertex is. The ring must start with the edge
    // of that same number, which is the edge leaving this corner.
    while (corner < 3 && QxTriangleMesh::getFaceCorner(start, corner) != inner) {
        ++corner;
    }
    ASSERT_LT(corner, 3);
    EXPECT_EQ(edges[0], start->edges[static_cast<std::size_t>(corner)]);
    collectVertexTriangles(faces, inner);
    EXPECT_EQ(faces.size(), 6u);
    EXPECT_EQ(faces[0], start);

    const QxTriangleMeshVertex* border = vertexAt(1, 0);
    collectVertexEdges(edges, border);
    // The list still held six edges when it was passed in, so a size of 4 also shows that the call
    // replaces old contents. Vertex (1, 0) has two border edges and two inner ones, with three
    // triangles between them.
    ASSERT_EQ(edges.size(), 4u);
    EXPECT_EQ(edges.front()->faceB, nullptr);
    EXPECT_EQ(edges.back()->faceB, nullptr);
    for (std::size_t i = 1; i + 1 < edges.size(); ++i) {
        EXPECT_NE(edges[i]->faceB, nullptr);
    }
    // Consecutive edges share a triangle.
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        const auto* a = edges[i];
        const auto* b = edges[i + 1];
        // The null test on faceB matters because two border edges both have a null faceB, and
        // comparing those would pass for a shared triangle.
        EXPECT_TRUE(a->faceA == b->faceA || a->faceA == b->faceB ||
                    (a->faceB != nullptr && (a->faceB == b->faceA || a->faceB == b->faceB)));
    }
    // Emptied by hand, so the count below says nothing about whether the call would append to a
    // filled list.
    faces.clear();
    collectVertexTriangles(faces, border);
    EXPECT_EQ(faces.size(), 3u);
}

} // namespace
