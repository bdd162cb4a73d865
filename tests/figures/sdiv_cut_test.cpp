// Cutting a subdivision control mesh along a cutting strip.

#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "tests/figures/sdiv_test_meshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using sdivtest::IndexLists;

// nx by ny quads of the given size in the plane z = 0; every face maps the
// standard kind with u = x and v = y at its corners.
std::unique_ptr<QxSDivSurfaceMesh> makeScaledGrid(int nx, int ny, double size = 1.0) {
    std::vector<Qx3DPoint> positions;
    for (int y = 0; y <= ny; ++y) {
        for (int x = 0; x <= nx; ++x) {
            positions.emplace_back(x * size, y * size, 0);
        }
    }
    IndexLists lists;
    for (int y = 0; y < ny; ++y) {
        for (int x = 0; x < nx; ++x) {
            const int v = y * (nx + 1) + x;
            lists.push_back({v, v + 1, v + nx + 2, v + nx + 1});
        }
    }
    auto mesh = std::make_unique<QxSDivSurfaceMesh>(7);
    EXPECT_TRUE(sdivtest::buildMesh(*mesh, positions, lists));
    mesh->rebuildArrays();
    for (QxSDivFace* f : mesh->faces) {
        f->texCoords.reset(new std::unique_ptr<QxTexCoords>[7]);
        auto set = std::make_unique<QxTexCoords>(4);
        const QxMeshEdge* e = f->edge;
        for (int c = 0; c < 4; ++c, e = e->next) {
            set->getU()[c] = static_cast<float>(QxPolygonMesh::positionOf(e->origin).x);
            set->getV()[c] = static_cast<float>(QxPolygonMesh::positionOf(e->origin).y);
        }
        f->texCoords[0] = std::move(set);
    }
    return mesh;
}

// View lines through the points of a polyline in the xy plane, from z = 5
// (near) to z = -5 (far).
std::vector<Qx3DSegment> strip(const std::vector<std::pair<double, double>>& polyline) {
    std::vector<Qx3DSegment> out;
    for (const auto& [x, y] : polyline) {
        out.emplace_back(Qx3DPoint(x, y, 5), Qx3DPoint(x, y, -5));
    }
    return out;
}

// Every face's texture coordinates still match its corners (u = x, v = y).
void expectTexCoordsFollowCorners(const QxSDivSurfaceMesh& mesh) {
    for (const QxSDivFace* f : mesh.faces) {
        const QxTexCoords* set = f->texCoords ? f->texCoords[0].get() : nullptr;
        ASSERT_NE(set, nullptr);
        ASSERT_EQ(set->getLength(), f->cornerCount);
        const QxMeshEdge* e = f->edge;
        for (int c = 0; c < f->cornerCount; ++c, e = e->next) {
            EXPECT_NEAR(set->getU()[c], QxPolygonMesh::positionOf(e->origin).x, 1e-5);
            EXPECT_NEAR(set->getV()[c], QxPolygonMesh::positionOf(e->origin).y, 1e-5);
        }
    }
}

std::vector<int> cornerCounts(const QxSDivSurfaceMesh& mesh) {
    std::vector<int> out;
    for (const QxSDivFace* f : mesh.faces) {
        out.push_back(f->cornerCount);
    }
    return out;
}

bool isOldVertex(const Qx3DPoint& p, double size) {
    return std::fabs(p.x / size - std::round(p.x / size)) < 1e-9 &&
           std::fabs(p.y / size - std::round(p.y / size)) < 1e-9;
}

TEST(SDivCut, StraightStripsAddAVertexPerCrossedEdgeAndDivideCrossedFaces) {
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> line;
        int newVertices;
        int dividedFaces;
        std::vector<int> newCornerCounts; // of the appended faces
    };
    const std::vector<Case> cases = {
        {"across the columns", {{1.25, -1}, {1.25, 10}}, 4, 3, {4, 4, 4}},
        {"across a corner", {{-1, 1.5}, {1.5, -1}}, 2, 1, {5}},
    };
    for (const Case& c : cases) {
        auto mesh = makeScaledGrid(4, 3);
        ASSERT_TRUE(mesh->cutAlongSegments(strip(c.line), false, true)) << c.what;
        sdivtest::expectSoundTopology(*mesh);
        expectTexCoordsFollowCorners(*mesh);
        EXPECT_EQ(mesh->vertexCount, 20 + c.newVertices) << c.what;
        ASSERT_EQ(mesh->faceCount, 12 + c.dividedFaces) << c.what;
        const std::vector<int> counts = cornerCounts(*mesh);
        EXPECT_EQ(std::vector<int>(counts.begin() + 12, counts.end()), c.newCornerCounts) << c.what;
        for (int v = 20; v < mesh->vertexCount; ++v) {
            const Qx3DPoint& p = mesh->vertices[static_cast<std::size_t>(v)]->position;
            EXPECT_FALSE(isOldVertex(p, 1.0)) << c.what;
            EXPECT_FALSE(mesh->vertices[static_cast<std::size_t>(v)]->cusp);
        }
    }
    // The column cut: every new vertex lies on the line, the pieces are
    // quads, the cut edges are twinned across the line.
    auto mesh = makeScaledGrid(4, 3);
    ASSERT_TRUE(mesh->cutAlongSegments(strip({{1.25, -1}, {1.25, 10}}), false, true));
    for (int v = 20; v < 24; ++v) {
        EXPECT_NEAR(mesh->vertices[static_cast<std::size_t>(v)]->position.x, 1.25, 1e-6);
    }
    for (const QxSDivFace* f : mesh->faces) {
        EXPECT_EQ(f->cornerCount, 4);
    }
    // The corner cut leaves a triangle in the face's place.
    auto corner = makeScaledGrid(4, 3);
    ASSERT_TRUE(corner->cutAlongSegments(strip({{-1, 1.5}, {1.5, -1}}), false, true));
    EXPECT_EQ(corner->faces[0]->cornerCount, 3);
}

TEST(SDivCut, AStripThroughVerticesAddsNoVertexThere) {
    // The line y = 1 + (x - 1) / 2 passes the grid vertices (1, 1) and (3, 2)
    // and crosses three edges in between.
    auto mesh = makeScaledGrid(4, 3);
    ASSERT_TRUE(mesh->cutAlongSegments(strip({{-1, 0}, {5, 3}}), false, true));
    sdivtest::expectSoundTopology(*mesh);
    expectTexCoordsFollowCorners(*mesh);
    ASSERT_EQ(mesh->vertexCount, 23);
    for (int v = 20; v < 23; ++v) {
        EXPECT_FALSE(isOldVertex(mesh->vertices[static_cast<std::size_t>(v)]->position, 1.0));
    }
    // The four faces the line runs through are divided; faces it only
    // touches at (1, 1) or (3, 2) stay whole.
    EXPECT_EQ(mesh->faceCount, 16);
    const std::vector<int> counts = cornerCounts(*mesh);
    EXPECT_EQ(counts[1], 4);  // face (1, 0) touches (1, 1) only
    EXPECT_EQ(counts[4], 4);  // face (0, 1) likewise
    EXPECT_EQ(counts[10], 4); // face (2, 2) touches (3, 2) only
}

TEST(SDivCut, AStripAlongOrJustBesideAnEdgeDividesNothing) {
    // Crossings within 1e-5 of an end belong to that end vertex: a strip just
    // before the grid line x = 2 must not divide the faces diagonally.
    for (const double x : {2.0, 2.0 - 5e-6, 2.0 + 5e-6}) {
        auto mesh = makeScaledGrid(4, 3);
        EXPECT_TRUE(mesh->cutAlongSegments(strip({{x, -1}, {x, 10}}), false, true)) << x;
        sdivtest::expectSoundTopology(*mesh);
        EXPECT_EQ(mesh->vertexCount, 20) << x;
        EXPECT_EQ(mesh->faceCount, 12) << x;
        EXPECT_EQ(cornerCounts(*mesh), std::vector<int>(12, 4)) << x;
    }
}

TEST(SDivCut, FrontOnlyLeavesTheFarSideOfAClosedSurfaceWhole) {
    const auto cutCube = [](bool frontOnly) {
        auto mesh = std::make_unique<QxSDivSurfaceMesh>(7);
        EXPECT_TRUE(sdivtest::buildMesh(*mesh, sdivtest::cubePositions(), sdivtest::cubeFaces()));
        mesh->rebuildArrays();
        EXPECT_TRUE(mesh->cutAlongSegments(strip({{0.3, -5}, {0.3, 5}}), frontOnly, true));
        sdivtest::expectSoundTopology(*mesh);
        return mesh;
    };
    auto front = cutCube(true);
    EXPECT_EQ(front->vertexCount, 10);
    EXPECT_EQ(front->faceCount, 7);
    EXPECT_EQ(front->faces[0]->cornerCount, 4); // bottom, facing away
    for (int v = 8; v < 10; ++v) {
        EXPECT_DOUBLE_EQ(front->vertices[static_cast<std::size_t>(v)]->position.z, 1.0);
    }
    auto both = cutCube(false);
    EXPECT_EQ(both->vertexCount, 12);
    EXPECT_EQ(both->faceCount, 10);
}

TEST(SDivCut, AFaceCrossedTwiceGetsItsVerticesButStaysWhole) {
    // One 4 x 4 quad; the zig-zag cuts off corner 0 (left and bottom edges),
    // goes round outside and cuts off corner 2 (top and right edges).
    auto mesh = makeScaledGrid(1, 1, 4.0);
    ASSERT_TRUE(mesh->cutAlongSegments(strip({{-1, 2}, {2, -1}, {6, -1}, {6, 5}, {2, 5}, {5, 2}}),
                                       false, true));
    sdivtest::expectSoundTopology(*mesh);
    expectTexCoordsFollowCorners(*mesh);
    EXPECT_EQ(mesh->vertexCount, 8);
    ASSERT_EQ(mesh->faceCount, 1);
    EXPECT_EQ(mesh->faces[0]->cornerCount, 8);
}

TEST(SDivCut, NoStripOrNoCrossingChangesNothing) {
    for (const auto& line : std::vector<std::vector<std::pair<double, double>>>{
             {}, {{1.5, -1}}, {{10, -1}, {10, 10}}}) {
        auto mesh = makeScaledGrid(2, 2);
        EXPECT_FALSE(mesh->cutAlongSegments(strip(line), false, true));
        EXPECT_EQ(mesh->vertexCount, 9);
        EXPECT_EQ(mesh->edgeCount, 16);
        EXPECT_EQ(cornerCounts(*mesh), std::vector<int>(4, 4));
    }
}

TEST(SDivCut, WithoutSplittingOnlyVerticesAreInserted) {
    auto mesh = makeScaledGrid(4, 3);
    ASSERT_TRUE(mesh->cutAlongSegments(strip({{1.25, -1}, {1.25, 10}}), false, false));
    sdivtest::expectSoundTopology(*mesh);
    expectTexCoordsFollowCorners(*mesh);
    EXPECT_EQ(mesh->vertexCount, 24);
    EXPECT_EQ(mesh->faceCount, 12);
    EXPECT_EQ(mesh->faces[1]->cornerCount, 6);
}

} // namespace
