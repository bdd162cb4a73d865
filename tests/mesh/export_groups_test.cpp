/*
 * Checks that buildExportGroups cuts a triangle mesh into groups by material and texture, and
 * doubles a vertex inside a group where its corners disagree on texture coordinates. Each test
 * sets up a small mesh, derives one coordinate record per triangle with makeCoords where needed,
 * and compares the result with counts worked out by hand. expectFaithful traces output corners
 * back to mesh vertices and coordinates. Materials and coordinates are matched to triangles by
 * index, so the order of the triangle lists matters.
 */
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"
#include "mesh/QxMeshExportGroups.h"
#include "tests/figures/triangle_mesh_fixtures.h"
#include "tests/mesh/mesh_test_shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

using ExportGroupsMeshPtr = std::unique_ptr<QxTriangleMeshShape>;

using mesh_test::cubePoints;
using mesh_test::cubeTris;

// Two unit squares side by side in z = 0 (x 0..1 and 1..2), two triangles each.
ExportGroupsMeshPtr makeTwoSquares() {
    // Points 0 to 2 run along y = 0 and 3 to 5 along y = 1. Triangles 0 and 1 form the left
    // square, 2 and 3 the right one, joined by edge 1-4. The tests rely on this order when they
    // hand out materials or test t >= 2.
    return ExportGroupsMeshPtr(makeMesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}},
                            {{0, 1, 4}, {0, 4, 3}, {1, 2, 5}, {1, 5, 4}}));
}

// The outer index of vertices, u, v and triangles is the group g. corners is indexed [k][g][n]:
// corner k of the n-th triangle in group g, as a position in vertices[g], whose entry is in turn a
// mesh vertex index. u[g] and v[g] run parallel to vertices[g].
struct Output {
    std::vector<std::vector<int>> vertices;
    std::vector<std::vector<float>> u, v;
    std::array<std::vector<std::vector<int>>, 3> corners;
    std::vector<std::vector<int>> triangles;

    // Sums over the groups, so a mesh vertex used by two groups counts twice.
    std::size_t vertexCount() const {
        std::size_t n = 0;
        for (const auto& g : vertices)
            n += g.size();
        return n;
    }
};

Output run(const QxTriangleMesh& mesh, const QxTriangleTexCoordsList* coords,
           const std::vector<QxMaterial*>* materials) {
    Output o;
    // The outputs start out empty here. Null coords means an untextured mesh, null materials means
    // no split by material.
    buildExportGroups(mesh, o.vertices, o.u, o.v, o.corners, o.triangles, coords, materials);
    return o;
}

int exportGroupsVertexIndex(const QxTriangleMesh& mesh, const QxTriangleMeshVertex* v) {
    const auto& list = mesh.getVertices();
    // Compares record addresses, not positions, because two records may lie at the same point, as
    // in the bowtie test.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == v)
            return static_cast<int>(i);
    return -1;
}

// Every triangle is listed once; each corner's output vertex names the
// corner's vertex and carries the corner's texture coordinates.
void expectFaithful(const QxTriangleMesh& mesh, const Output& o,
                    const QxTriangleTexCoordsList* coords) {
    std::set<int> seen;
    for (std::size_t g = 0; g < o.triangles.size(); ++g) {
        for (std::size_t n = 0; n < o.triangles[g].size(); ++n) {
            const int t = o.triangles[g][n];
            // A failed insert means a triangle was listed twice. Together with the size check
            // after the loops, this proves that the groups cover the mesh exactly once.
            EXPECT_TRUE(seen.insert(t).second);
            const auto* f = mesh.getFaces()[static_cast<std::size_t>(t)].get();
            for (int k = 0; k < 3; ++k) {
                const int out = o.corners[static_cast<std::size_t>(k)][g][n];
                // These two must be ASSERTs: out indexes vertices, u and v just below, so a bad
                // value has to end the check first.
                ASSERT_GE(out, 0);
                ASSERT_LT(static_cast<std::size_t>(out), o.vertices[g].size());
                EXPECT_EQ(o.vertices[g][static_cast<std::size_t>(out)],
                          exportGroupsVertexIndex(mesh, QxTriangleMesh::getFaceCorner(f, k)));
                // A missing list and a null record are treated alike: the corner is expected to
                // carry 0, 0.
                const QxTriangleTexCoords* c =
                    coords ? (*coords)[static_cast<std::size_t>(t)].get() : nullptr;
                EXPECT_NEAR(o.u[g][static_cast<std::size_t>(out)], c ? c->u[k] : 0.0f, 5e-5);
                EXPECT_NEAR(o.v[g][static_cast<std::size_t>(out)], c ? c->v[k] : 0.0f, 5e-5);
            }
        }
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(mesh.getFaceCount()));
    // The mesh is const, but its records can still be changed through the pointers it holds. Tags
    // must read 0 once the export is done.
    for (const auto& f : mesh.getFaces())
        EXPECT_EQ(f->tag, 0);
    for (const auto& v : mesh.getVertices())
        EXPECT_EQ(v->tag, 0);
}

// One record per triangle from a function of the corner positions.
template <typename F>
QxTriangleTexCoordsList makeCoords(const QxTriangleMesh& mesh, QxTexture* texture, F uvOf) {
    // Records are appended in triangle order, so list[t] belongs to triangle t. uvOf receives the
    // triangle index as well as the point, which lets two triangles give different coordinates to
    // the same vertex and so create a seam.
    QxTriangleTexCoordsList list;
    for (int t = 0; t < mesh.getFaceCount(); ++t) {
        auto c = std::make_unique<QxTriangleTexCoords>();
        c->texture = texture;
        Qx3DTriangle tri;
        mesh.getTriangle(t, tri);
        const Qx3DPoint p[3] = {tri.getVertex0(), tri.getVertex1(), tri.getVertex2()};
        for (int k = 0; k < 3; ++k) {
            const auto uv = uvOf(t, p[k]);
            c->u[k] = uv.first;
            c->v[k] = uv.second;
        }
        list.push_back(std::move(c));
    }
    return list;
}

} // namespace

TEST(ExportGroups, OneMaterialClosedMeshReproducesTheTriangles) {
    ExportGroupsMeshPtr cube(makeMesh(cubePoints, cubeTris));
    QxMaterial material;
    const std::vector<QxMaterial*> materials(12, &material);
    const Output o = run(*cube, nullptr, &materials);
    ASSERT_EQ(o.vertices.size(), 1u);
    // With one group and no seam, output vertex i must be mesh vertex i. That is why the corner
    // lists can be compared directly with the mesh's own.
    std::vector<int> identity(8);
    for (int i = 0; i < 8; ++i)
        identity[static_cast<std::size_t>(i)] = i;
    EXPECT_EQ(o.vertices[0], identity);
    std::vector<std::int32_t> c0, c1, c2;
    cube->getFaceCorners(c0, c1, c2);
    EXPECT_EQ(o.corners[0][0], std::vector<int>(c0.begin(), c0.end()));
    EXPECT_EQ(o.corners[1][0], std::vector<int>(c1.begin(), c1.end()));
    EXPECT_EQ(o.corners[2][0], std::vector<int>(c2.begin(), c2.end()));
    EXPECT_EQ(o.triangles[0].size(), 12u);
    expectFaithful(*cube, o, nullptr);
}

TEST(ExportGroups, CubeWithSixTextureIslandsSplitsEveryCornerThreeWays) {
    ExportGroupsMeshPtr cube(makeMesh(cubePoints, cubeTris));
    QxTexture texture;
    // Each side of the cube (two consecutive triangles) gets its own island:
    // the side's two free coordinates, shifted by 2 per side.
    auto coords = makeCoords(*cube, &texture, [&](int t, const Qx3DPoint& p) {
        Qx3DTriangle tri;
        cube->getTriangle(t, tri);
        const Qx3DPoint n = tri.getNormal();
        // Integer division gives both triangles of a side the same shift: triangles 4 and 5 both
        // get 2 * 2 = 4.
        const float shift = 2.0f * static_cast<float>(t / 2);
        // Drops the axis the side faces along, since that coordinate is constant over the side.
        if (std::fabs(n.z) > 0.5)
            return std::make_pair(float(p.x) + shift, float(p.y));
        if (std::fabs(n.y) > 0.5)
            return std::make_pair(float(p.x) + shift, float(p.z));
        return std::make_pair(float(p.y) + shift, float(p.z));
    });
    const Output o = run(*cube, &coords, nullptr);
    ASSERT_EQ(o.vertices.size(), 1u);
    // Six sides with four corners each make 24 output vertices. Every cube vertex touches three
    // sides, hence three copies of each of the 8.
    EXPECT_EQ(o.vertices[0].size(), 24u);
    std::map<int, int> perVertex;
    for (int s : o.vertices[0])
        ++perVertex[s];
    ASSERT_EQ(perVertex.size(), 8u);
    for (const auto& [vertex, n] : perVertex)
        EXPECT_EQ(n, 3) << vertex;
    expectFaithful(*cube, o, &coords);
}

TEST(ExportGroups, MaterialsTexturesAndSeamsSplitALineOfVertices) {
    ExportGroupsMeshPtr mesh = makeTwoSquares();
    QxMaterial left, right;
    QxTexture texture;
    const std::vector<QxMaterial*> two = {&left, &left, &right, &right};
    const auto continuous = makeCoords(*mesh, &texture, [](int, const Qx3DPoint& p) {
        return std::make_pair(float(p.x) * 0.5f, float(p.y));
    });
    // The right square's coordinates are shifted: a seam along x = 1.
    const auto shifted = makeCoords(*mesh, &texture, [&](int t, const Qx3DPoint& p) {
        // At x = 1 the left square has u = 0.5 and the right one 0.5 + 3 = 3.5, so vertices 1 and
        // 4 cannot be shared.
        return std::make_pair(float(p.x) * 0.5f + (t >= 2 ? 3.0f : 0.0f), float(p.y));
    });
    // The left square textured, the right one not.
    QxTriangleTexCoordsList half = makeCoords(*mesh, &texture, [](int, const Qx3DPoint& p) {
        return std::make_pair(float(p.x), float(p.y));
    });
    // A null record marks the triangle as untextured, which puts it in another group than the
    // textured ones.
    half[2].reset();
    half[3].reset();
    // Two entries for four triangles. If they were used, the differing materials could split the
    // mesh, but one group is expected.
    const std::vector<QxMaterial*> wrongLength = {&left, &right};

    struct Case {
        const char* name;
        const QxTriangleTexCoordsList* coords;
        const std::vector<QxMaterial*>* materials;
        std::size_t groups;
        std::size_t outputVertices; // the line x = 1 holds vertices 1 and 4
    };
    // Six output vertices means nothing was doubled; eight means vertices 1 and 4 appear twice.
    // The seam doubles them within a single group, the other two splits do so by putting them in
    // both groups.
    const Case cases[] = {
        {"plain", nullptr, nullptr, 1, 6},
        {"continuous texture", &continuous, nullptr, 1, 6},
        {"wrong-length materials ignored", &continuous, &wrongLength, 1, 6},
        {"two materials", nullptr, &two, 2, 8},
        {"texture seam", &shifted, nullptr, 1, 8},
        {"textured beside untextured", &half, nullptr, 2, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Output o = run(*mesh, c.coords, c.materials);
        EXPECT_EQ(o.vertices.size(), c.groups);
        EXPECT_EQ(o.vertexCount(), c.outputVertices);
        expectFaithful(*mesh, o, c.coords);
        if (c.groups == 1) {
            continue;
        }
        // Each group's triangles are one square; both hold vertices 1 and 4.
        for (std::size_t g = 0; g < 2; ++g) {
            EXPECT_EQ(o.triangles[g].size(), 2u);
            EXPECT_EQ(o.vertices[g].size(), 4u);
        }
    }
}

TEST(ExportGroups, AFanTheWalkMissesGetsBareOutputVertices) {
    // Two triangles touching at the origin only, made to share one vertex
    // record there (the mesh build keeps two).
    ExportGroupsMeshPtr bowtie(makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}},
                            {{0, 1, 2}, {0, 3, 4}}));
    std::vector<QxTriangleMeshVertex*> origin;
    for (const auto& v : bowtie->getVertices())
        if (*v == Qx3DPoint(0, 0, 0))
            origin.push_back(v.get());
    ASSERT_EQ(origin.size(), 2u);
    // The edges are redirected before the vertex is removed, so that none still names the removed
    // record. The two triangles share no edge, so a walk across edges from origin[0]->face cannot
    // reach the other one.
    for (const auto& e : bowtie->getEdges()) {
        if (e->vertexA == origin[1])
            e->vertexA = origin[0];
        if (e->vertexB == origin[1])
            e->vertexB = origin[0];
    }
    bowtie->removeVertex(origin[1]);
    ASSERT_EQ(bowtie->getVertexCount(), 5);

    QxTexture texture;
    const auto coords = makeCoords(*bowtie, &texture, [](int, const Qx3DPoint& p) {
        // The offsets give the origin the coordinates 0.25, 0.5, which tells a walked output
        // vertex from a bare one at 0, 0.
        return std::make_pair(float(p.x) + 0.25f, float(p.y) + 0.5f);
    });
    const Output o = run(*bowtie, &coords, nullptr);
    ASSERT_EQ(o.vertices.size(), 1u);
    // Five mesh vertices plus a second output vertex for the origin.
    EXPECT_EQ(o.vertexCount(), 6u);
    const int originIndex = exportGroupsVertexIndex(*bowtie, origin[0]);
    int bare = -1, walked = -1;
    for (std::size_t n = 0; n < 2; ++n) {
        const auto* f = bowtie->getFaces()[static_cast<std::size_t>(o.triangles[0][n])].get();
        for (int k = 0; k < 3; ++k) {
            if (QxTriangleMesh::getFaceCorner(f, k) != origin[0])
                continue;
            const int out = o.corners[static_cast<std::size_t>(k)][0][n];
            EXPECT_EQ(o.vertices[0][static_cast<std::size_t>(out)], originIndex);
            (f == origin[0]->face ? walked : bare) = out;
        }
    }
    // The fan of the vertex's own triangle is walked; the other one comes last.
    ASSERT_GE(walked, 0);
    // Index 5 is the last of the six. The bare vertex keeps 0, 0 instead of its corner's
    // coordinates, so expectFaithful would not hold for this mesh.
    EXPECT_EQ(bare, 5);
    EXPECT_EQ(o.u[0][5], 0.0f);
    EXPECT_EQ(o.v[0][5], 0.0f);
    EXPECT_EQ(o.u[0][static_cast<std::size_t>(walked)], 0.25f);
    EXPECT_EQ(o.v[0][static_cast<std::size_t>(walked)], 0.5f);
}

TEST(ExportGroups, AnEmptyMeshLeavesTheOutputsAlone) {
    QxTriangleMeshShape empty;
    Output o;
    // Recognisable values are put in beforehand, so clearing or resizing the outputs for a mesh
    // without triangles would show up.
    o.vertices = {{1, 2}};
    o.triangles = {{3}};
    buildExportGroups(empty, o.vertices, o.u, o.v, o.corners, o.triangles, nullptr, nullptr);
    EXPECT_EQ(o.vertices, (std::vector<std::vector<int>>{{1, 2}}));
    EXPECT_EQ(o.triangles, (std::vector<std::vector<int>>{{3}}));
}
