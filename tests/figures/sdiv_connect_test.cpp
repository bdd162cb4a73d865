// Connecting two selected places of a subdivision control mesh by a tube.

#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "tests/figures/sdiv_test_meshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using sdivtest::IndexLists;
using sdivtest::makeSurfaceMesh;

// nx by ny unit quads in the plane z = 0; face (x, y) is number y * nx + x.
std::unique_ptr<QxSDivSurfaceMesh> sdivConnectMakeGrid(int nx, int ny) {
    std::vector<Qx3DPoint> positions;
    for (int y = 0; y <= ny; ++y) {
        for (int x = 0; x <= nx; ++x) {
            positions.emplace_back(x, y, 0);
        }
    }
    IndexLists lists;
    for (int y = 0; y < ny; ++y) {
        for (int x = 0; x < nx; ++x) {
            const int v = y * (nx + 1) + x;
            lists.push_back({v, v + 1, v + nx + 2, v + nx + 1});
        }
    }
    return makeSurfaceMesh(positions, lists);
}

// Corner positions of every face, for "nothing changed" checks.
std::vector<std::vector<Qx3DPoint>> shapeOf(const QxSDivSurfaceMesh& mesh) {
    std::vector<std::vector<Qx3DPoint>> out;
    for (const QxSDivFace* f : mesh.faces) {
        out.emplace_back();
        const QxMeshEdge* e = f->edge;
        do {
            out.back().push_back(QxPolygonMesh::positionOf(e->origin));
            e = e->next;
        } while (e != f->edge);
    }
    return out;
}

bool everyEdgeTwinned(const QxSDivMesh& mesh) {
    for (const QxMeshEdge* e = mesh.firstEdge; e; e = e->listNext) {
        if (!e->twin) {
            return false;
        }
    }
    return true;
}

TEST(SDivConnect, TwoFarQuadsOfAClosedBoxGetFourBridgeQuads) {
    auto mesh = makeSurfaceMesh(sdivtest::cubePositions(), sdivtest::cubeFaces());
    ASSERT_TRUE(mesh->connectFaces({0, 1})); // bottom and top

    sdivtest::expectSoundTopology(*mesh);
    EXPECT_EQ(mesh->vertexCount, 8);
    ASSERT_EQ(mesh->faceCount, 8);
    EXPECT_TRUE(everyEdgeTwinned(*mesh));
    // The four sides stay first; each bridge quad runs from a bottom edge to
    // the top edge above it (the cheapest start pair).
    for (int f = 4; f < 8; ++f) {
        const QxSDivFace* face = mesh->faces[static_cast<std::size_t>(f)];
        ASSERT_EQ(face->cornerCount, 4);
        int bottom = 0;
        const QxMeshEdge* e = face->edge;
        do {
            const Qx3DPoint& p = QxPolygonMesh::positionOf(e->origin);
            const Qx3DPoint& q = QxPolygonMesh::positionOf(e->next->origin);
            bottom += p.z < 0 ? 1 : 0;
            if (p.z != q.z) {
                EXPECT_EQ(p.x, q.x); // vertical sides only
                EXPECT_EQ(p.y, q.y);
            }
            e = e->next;
        } while (e != face->edge);
        EXPECT_EQ(bottom, 2);
    }
}

TEST(SDivConnect, RimCreasesCarryOverAndCuspSidesBecomeCreases) {
    auto mesh = makeSurfaceMesh(sdivtest::cubePositions(), sdivtest::cubeFaces());
    sdivtest::setCrease(*mesh, 3, 0); // a bottom rim edge (side face 5 keeps 3 -> 0)
    sdivtest::vertexAt(*mesh, 1)->cusp = true;
    sdivtest::vertexAt(*mesh, 5)->cusp = true;
    ASSERT_TRUE(mesh->connectFaces({1, 0}));

    QxMeshEdge* rimEdge = sdivtest::findEdge(*mesh, 3, 0);
    ASSERT_NE(rimEdge, nullptr);
    ASSERT_NE(rimEdge->twin, nullptr);
    EXPECT_TRUE(QxSDivMesh::sdivEdge(rimEdge->twin)->crease);
    // Bridge side between the cusps 1 and 5: both halves creased.
    int creasedSides = 0;
    for (const QxMeshEdge* e = mesh->firstEdge; e; e = e->listNext) {
        const QxMeshVertex* a = e->origin;
        const QxMeshVertex* b = e->next->origin;
        const bool side15 = (a == mesh->vertices[1] && b == mesh->vertices[5]) ||
                            (a == mesh->vertices[5] && b == mesh->vertices[1]);
        const bool bridge = e->face == mesh->faces[4] || e->face == mesh->faces[5] ||
                            e->face == mesh->faces[6] || e->face == mesh->faces[7];
        if (side15 && bridge) {
            EXPECT_TRUE(QxSDivMesh::sdivEdge(e)->crease);
            ++creasedSides;
        } else if (bridge && e->twin && e->twin->face != mesh->faces[0] &&
                   e->twin->face != mesh->faces[1] && e->twin->face != mesh->faces[2] &&
                   e->twin->face != mesh->faces[3]) {
            EXPECT_FALSE(QxSDivMesh::sdivEdge(e)->crease);
        }
    }
    EXPECT_EQ(creasedSides, 2);
}

TEST(SDivConnect, UnequalRimsMixQuadsAndTrianglesAndDropInnerVertices) {
    // A 2 x 2 block round an inner vertex (rim of 8) and one quad (rim of 4).
    auto mesh = sdivConnectMakeGrid(7, 4);
    const int vertices = mesh->vertexCount;
    ASSERT_TRUE(mesh->connectFaces({8, 9, 15, 16, 12}));

    sdivtest::expectSoundTopology(*mesh);
    EXPECT_EQ(mesh->vertexCount, vertices - 1);
    const int added = mesh->faceCount - (28 - 5);
    int quads = 0;
    for (int f = 28 - 5; f < mesh->faceCount; ++f) {
        const int n = mesh->faces[static_cast<std::size_t>(f)]->cornerCount;
        EXPECT_TRUE(n == 3 || n == 4);
        quads += n == 4 ? 1 : 0;
    }
    // Every quad advances along both rims, a triangle along one.
    EXPECT_EQ(added, 12 - quads);
    EXPECT_GE(added, 8);
    EXPECT_LE(added, 12);
    // The grid's own border is all that stays open.
    int open = 0;
    for (const QxMeshEdge* e = mesh->firstEdge; e; e = e->listNext) {
        open += e->twin ? 0 : 1;
    }
    EXPECT_EQ(open, 2 * (7 + 4));
}

TEST(SDivConnect, SelectionsThatAreNotTwoSeparatePlacesAreRefused) {
    struct Case {
        const char* what;
        std::vector<std::int32_t> faces;
    };
    const std::vector<Case> cases = {
        {"nothing", {}},
        {"one place", {6}},
        {"one place of two faces", {6, 7}},
        {"two places sharing a corner", {6, 12}},
        {"three places", {6, 8, 18}},
        {"every face",
         [] {
             std::vector<std::int32_t> all;
             for (int f = 0; f < 25; ++f) {
                 all.push_back(f);
             }
             return all;
         }()},
        {"face out of range", {6, 25}},
    };
    for (const Case& c : cases) {
        auto mesh = sdivConnectMakeGrid(5, 5);
        const auto before = shapeOf(*mesh);
        const int edges = mesh->edgeCount;
        EXPECT_FALSE(mesh->connectFaces(c.faces)) << c.what;
        EXPECT_EQ(shapeOf(*mesh), before) << c.what;
        EXPECT_EQ(mesh->edgeCount, edges) << c.what;
        EXPECT_EQ(mesh->vertexCount, 36) << c.what;
        sdivtest::expectSoundTopology(*mesh);
    }
}

TEST(SDivConnect, APlaceOnTheMeshBorderTakesTheBorderIntoItsRim) {
    // Face 0 lies in a corner of the grid: its rim runs on along the grid's
    // open border, and the corner vertex, in no other face, goes.
    auto mesh = sdivConnectMakeGrid(5, 3);
    const int vertices = mesh->vertexCount;
    ASSERT_TRUE(mesh->connectFaces({0, 8}));
    sdivtest::expectSoundTopology(*mesh);
    EXPECT_EQ(mesh->vertexCount, vertices - 1);
}

} // namespace
