// The triangle-mesh family: building from arrays, walking through vertex
// and triangle handles, and handles that outlive the structure they name.

#include "api/public/km_api.h"
#include "figures/materials/QxMaterial.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "tests/api/api_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Arrays in the layout km_triangleMesh_init reads.
struct MeshExportArrays {
    // Parallel arrays: entry i of x, y and z together is point i, the index that the corner
    // triples refer to.
    std::vector<double> x, y, z;
    std::vector<std::array<int32_t, 3>> corners;
    // One address per triangle, pointing into the elements of corners. Moving the struct keeps
    // them good because the vector's buffer moves along; a copy would still point into the
    // source's corners, and so would growing corners later leave old addresses behind.
    std::vector<int32_t*> pointers;

    // Takes points and triangles in readable form and splits them into the layout of the C
    // interface. The corners member is filled in the initialiser list, so its buffer is final
    // before any address is taken from it.
    MeshExportArrays(std::vector<std::array<double, 3>> points,
                     std::vector<std::array<int32_t, 3>> triangles)
        : corners(std::move(triangles)) {
        for (const auto& p : points) {
            x.push_back(p[0]);
            y.push_back(p[1]);
            z.push_back(p[2]);
        }
        // The loop variable must be a reference: data() of a by-value copy would be an address
        // that dies at the end of the pass.
        for (auto& c : corners)
            pointers.push_back(c.data());
    }
    // Derives both counts from the vectors, so they match the arrays passed. It changes nothing
    // here, so one object can initialise a mesh again and again, as the stale-handle test does.
    km_bool initInto(km_handle mesh) {
        return km_triangleMesh_init(mesh, x.data(), y.data(), z.data(),
                                    static_cast<uint32_t>(x.size()), pointers.data(),
                                    static_cast<uint32_t>(pointers.size()));
    }
};

// Two triangles sharing the diagonal 0-2. Vertices 0 and 2 therefore belong to both triangles, 1
// and 3 to one each, which the capacity and handle tests rely on.
MeshExportArrays meshExportSquare() {
    return MeshExportArrays({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 3}});
}

// The smallest closed mesh. The two faces at an edge run along it in opposite directions, for
// example 2-1 in the first face and 1-2 in the third.
MeshExportArrays meshExportTetrahedron() {
    return MeshExportArrays({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                            {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}});
}

// A fan of five triangles round the apex 0 (closed: the rim joins up).
MeshExportArrays meshExportFan(bool closed) {
    // Point 0 is the apex and points 1 to 6 the rim, in steps of a fifth of a turn. The sixth rim
    // point comes back to the place of the first, so open and closed fans look alike in space and
    // differ in their indices.
    std::vector<std::array<double, 3>> points{{0, 0, 0}};
    for (int i = 0; i < 6; ++i)
        points.push_back({std::cos(i * 1.2566370614359172), std::sin(i * 1.2566370614359172), 0});
    std::vector<std::array<int32_t, 3>> triangles;
    // For i = 4 the closed fan ends with {0, 5, 1} and leaves point 6 unused; the open one ends
    // with {0, 5, 6}, whose last corner is a separate vertex at the place of vertex 1.
    for (int i = 0; i < 5; ++i)
        triangles.push_back({0, 1 + i, closed && i == 4 ? 1 : 2 + i});
    return MeshExportArrays(points, triangles);
}

// The cast is unchecked, so the figure at this position must be a triangle mesh. A position past
// the end throws from at().
QxTriangleMeshFigure& meshExportFigureOf(ApiTestDocument& fixture, std::size_t position) {
    return static_cast<QxTriangleMeshFigure&>(*fixture.document.getFigureList().at(position));
}

class ApiTriangleMeshExportsTest : public ::testing::Test {
protected:
    // The mesh is the first figure added to the fresh document, which is why figure() can look it
    // up at position 0.
    void SetUp() override {
        mesh = km_model_makeTriangleMesh();
        ASSERT_NE(mesh, nullptr);
        ASSERT_TRUE(km_model_addFigure(mesh));
    }
    // Gives back the reference from km_model_makeTriangleMesh. GoogleTest runs this before
    // destroying the test object, so the document in fixture still exists at that point.
    void TearDown() override { km_object_decrementRefCount(mesh); }
    QxTriangleMeshFigure& figure() { return meshExportFigureOf(fixture, 0); }

    ApiTestDocument fixture;
    km_handle mesh = nullptr;
};

TEST_F(ApiTriangleMeshExportsTest, NewMeshIsEmptyWithSmoothShadingAndTheFirstMaterial) {
    EXPECT_EQ(km_figure_getType(mesh), 3);
    EXPECT_EQ(km_triangleMesh_getVertexCount(mesh), 0);
    EXPECT_FALSE(km_triangleMesh_isClosed(mesh));
    double angle = 0;
    // The result carries the on/off state, while the angle comes back through the pointer; a test
    // of one says nothing about the other.
    EXPECT_TRUE(km_triangleMesh_isSmoothShading(mesh, &angle));
    EXPECT_EQ(angle, 60.0);
    EXPECT_EQ(figure().getMaterial(), fixture.document.getMaterialList().front());
}

TEST_F(ApiTriangleMeshExportsTest, InitAndStructureRoundTrip) {
    MeshExportArrays square = meshExportSquare();
    ASSERT_TRUE(square.initInto(mesh));
    ASSERT_EQ(km_triangleMesh_getVertexCount(mesh), 4);
    ASSERT_EQ(km_triangleMesh_getTriangleCount(mesh), 2);
    double x[4], y[4], z[4];
    int32_t read[2][3];
    // The caller provides the storage for the corners: one pointer per triangle, each to room for
    // three indices.
    int32_t* pointers[2] = {read[0], read[1]};
    km_triangleMesh_getStructure(mesh, x, y, z, pointers);
    // Comparing by position in the array also proves that the vertices keep their order when all
    // of them are used.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ((std::array<double, 3>{x[i], y[i], z[i]}),
                  (std::array<double, 3>{square.x[i], square.y[i], square.z[i]}));
    for (int t = 0; t < 2; ++t)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(read[t][k], square.corners[t][k]);
}

// Init drops what it cannot use and still succeeds. The counts follow from the triangles that
// remain: without {0, 1, 7}, only {0, 1, 2} is left, so points 3 and 4 are both unreferenced and 3
// vertices stay.
TEST_F(ApiTriangleMeshExportsTest, InitLeavesOutUnusedVerticesAndBadTriangles) {
    struct Case {
        const char* what;
        std::vector<std::array<int32_t, 3>> triangles;
        int vertices;
        int triangleCount;
    };
    const Case cases[] = {
        {"unused vertex 4", {{0, 1, 2}, {0, 2, 3}}, 4, 2},
        {"index 7 outside", {{0, 1, 2}, {0, 1, 7}}, 3, 1},
        {"negative index", {{0, 1, 2}, {-1, 2, 3}}, 3, 1},
        {"repeated index", {{0, 1, 2}, {3, 3, 2}}, 3, 1},
    };
    for (const Case& c : cases) {
        // The fifth point, (5, 5, 5), is not a corner in any of the cases, so it must be missing
        // from each vertex count.
        MeshExportArrays arrays({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {5, 5, 5}},
                                c.triangles);
        ASSERT_TRUE(arrays.initInto(mesh)) << c.what;
        EXPECT_EQ(km_triangleMesh_getVertexCount(mesh), c.vertices) << c.what;
        EXPECT_EQ(km_triangleMesh_getTriangleCount(mesh), c.triangleCount) << c.what;
    }
}

TEST_F(ApiTriangleMeshExportsTest, RefusedInitChangesNothing) {
    MeshExportArrays square = meshExportSquare();
    ASSERT_TRUE(square.initInto(mesh));
    auto mapping = std::make_unique<QxTriangleTexCoords>();
    // The mapping is stored with 1, 2 and looked up with 2, 1 in the loop below; keep that order
    // in mind when changing either call.
    figure().setTriangleTextureCoords(std::move(mapping), 1, 2);
    ASSERT_TRUE(figure().selectTriangle(0, true));
    // One value stands behind counts of 1, 3 and far more, so a refusal has to come before the
    // positions are read.
    const double xs[1] = {0};
    int32_t nullCorners[1][3] = {{0, 1, 2}};
    int32_t* onePointer[1] = {nullCorners[0]};
    int32_t* nullPointer[1] = {nullptr};
    struct Case {
        const char* what;
        km_bool result;
    };
    // All eight calls run while this array is being initialised, before the first check. The
    // result belongs to its own case, but the triangle count, mapping and selection are those left
    // after the whole series, so a broken state shows up under all the case names. The last count
    // overflows because three corners for each of 0xFFFFFFFF triangles do not fit in 32 bits.
    const Case cases[] = {
        {"no triangles", km_triangleMesh_init(mesh, square.x.data(), square.y.data(),
                                              square.z.data(), 4, square.pointers.data(), 0)},
        {"null triangle list", km_triangleMesh_init(mesh, xs, xs, xs, 1, nullptr, 1)},
        {"null triangle", km_triangleMesh_init(mesh, xs, xs, xs, 1, nullPointer, 1)},
        {"null positions", km_triangleMesh_init(mesh, nullptr, xs, xs, 3, onePointer, 1)},
        {"vertex count beyond int",
         km_triangleMesh_init(mesh, xs, xs, xs, 0xFFFFFFFFu, onePointer, 1)},
        {"free triangles count 0", km_triangleMesh_initWithTriangles(mesh, xs, xs, xs, 0)},
        {"free triangles null", km_triangleMesh_initWithTriangles(mesh, nullptr, xs, xs, 1)},
        {"free triangles overflowing",
         km_triangleMesh_initWithTriangles(mesh, xs, xs, xs, 0xFFFFFFFFu)},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.result) << c.what;
        EXPECT_EQ(km_triangleMesh_getTriangleCount(mesh), 2) << c.what;
        EXPECT_NE(figure().getTriangleTextureCoords(2, 1), nullptr) << c.what << ": mappings kept";
        EXPECT_TRUE(figure().isPartSelected(0)) << c.what << ": selection kept";
    }
}

TEST_F(ApiTriangleMeshExportsTest, FreeTrianglesMergeCloseCorners) {
    // Two triangles along the edge (1,0,0)-(0,1,0), the second's corners 1e-6 off.
    const double x[6] = {0, 1, 0, 1, 1 + 1e-6, 0};
    // Corner 3 is (1, 1e-6) beside corner 1 at (1, 0), and corner 5 is (0, 1 - 1e-6) beside corner
    // 2 at (0, 1). Corner 4 has no partner.
    const double y[6] = {0, 0, 1, 1e-6, 1, 1 - 1e-6};
    const double z[6] = {0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(km_triangleMesh_initWithTriangles(mesh, x, y, z, 2));
    EXPECT_EQ(km_triangleMesh_getTriangleCount(mesh), 2);
    // Six corners less the two merged pairs' duplicates leave 4 vertices.
    EXPECT_EQ(km_triangleMesh_getVertexCount(mesh), 4);
}

// In these two shapes either all edges have a neighbour or none has, so the closed flag also
// serves as the expected answer for each single edge.
TEST_F(ApiTriangleMeshExportsTest, NeighboursAcrossEdges) {
    struct Case {
        const char* what;
        MeshExportArrays arrays;
        bool closed;
    };
    Case cases[] = {{"tetrahedron", meshExportTetrahedron(), true},
                    {"single triangle",
                     MeshExportArrays({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}), false}};
    for (Case& c : cases) {
        ASSERT_TRUE(c.arrays.initInto(mesh)) << c.what;
        EXPECT_EQ(bool(km_triangleMesh_isClosed(mesh)), c.closed) << c.what;
        for (int t = 0; t < km_triangleMesh_getTriangleCount(mesh); ++t) {
            km_handle triangle = km_triangleMesh_getTriangle(mesh, static_cast<uint32_t>(t));
            for (uint32_t edge = 0; edge < 3; ++edge) {
                km_handle next = nullptr;
                EXPECT_EQ(bool(km_triangleMeshTriangle_getNextTriangle(triangle, edge, &next)),
                          c.closed)
                    << c.what << " edge " << edge;
                // A neighbour comes back as a handle with a reference of its own, which has to be
                // released; where there is none, next stays null.
                if (next != nullptr) {
                    EXPECT_FALSE(km_object_areSameObjects(next, triangle));
                    km_object_decrementRefCount(next);
                }
            }
            km_handle next = nullptr;
            // Edges are numbered 0 to 2, so 3 is the first one outside: the call fails and leaves
            // the output null.
            EXPECT_FALSE(km_triangleMeshTriangle_getNextTriangle(triangle, 3, &next));
            EXPECT_EQ(next, nullptr);
            km_object_decrementRefCount(triangle);
        }
    }
}

TEST_F(ApiTriangleMeshExportsTest, ApexOfAFanSeesFiveTriangles) {
    for (const bool closed : {false, true}) {
        MeshExportArrays fan = meshExportFan(closed);
        ASSERT_TRUE(fan.initInto(mesh));
        km_handle apex = km_triangleMesh_getVertex(mesh, 0);
        // This has to be an ASSERT: the getTriangles call below is given no capacity, and a larger
        // count would write past the array of five.
        ASSERT_EQ(km_triangleMeshVertex_getTriangleCount(apex), 5) << "closed " << closed;
        km_handle triangles[5] = {};
        km_triangleMeshVertex_getTriangles(apex, triangles);
        for (km_handle triangle : triangles) {
            km_handle corners[3] = {};
            km_triangleMeshTriangle_getVertices(triangle, corners);
            int apexCorners = 0;
            // Identity is asked of the interface rather than by comparing handle values. The
            // corner handles are released one by one, including the one that names the same vertex
            // as apex.
            for (km_handle corner : corners) {
                apexCorners += km_object_areSameObjects(corner, apex) ? 1 : 0;
                km_object_decrementRefCount(corner);
            }
            EXPECT_EQ(apexCorners, 1);
            km_object_decrementRefCount(triangle);
        }
        km_object_decrementRefCount(apex);
    }
}

// The _n variants take the capacity of the caller's storage. They must check all of it before
// writing, so a refused call leaves no half-filled arrays.
TEST_F(ApiTriangleMeshExportsTest, ShortCapacitiesWriteNothing) {
    MeshExportArrays square = meshExportSquare();
    ASSERT_TRUE(square.initInto(mesh));
    km_handle corner = km_triangleMesh_getVertex(mesh, 0);
    // A recognisable value that is compared but not used as a handle; finding it again proves that
    // the slot was not written.
    km_handle sentinel = reinterpret_cast<km_handle>(std::uintptr_t{0x5a5a});
    km_handle triangles[2] = {sentinel, sentinel};
    // Vertex 0 lies in both triangles of the square, so room for one handle is too little.
    EXPECT_FALSE(km_triangleMeshVertex_getTriangles_n(corner, triangles, 1));
    EXPECT_FALSE(km_triangleMeshVertex_getTriangles_n(corner, nullptr, 2));
    EXPECT_EQ(triangles[0], sentinel);
    ASSERT_TRUE(km_triangleMeshVertex_getTriangles_n(corner, triangles, 2));
    for (km_handle triangle : triangles)
        km_object_decrementRefCount(triangle);

    // No coordinate or index of the square is -1, so a surviving -1 means nothing was written.
    double x[4] = {-1, -1, -1, -1}, y[4], z[4];
    int32_t read[2][3] = {{-1, -1, -1}, {-1, -1, -1}};
    int32_t* pointers[2] = {read[0], read[1]};
    // The first row is valid and the second null. Since read[0][0] must stay -1, the null has to
    // be found before the first row is filled.
    int32_t* halfNull[2] = {read[0], nullptr};
    struct Case {
        const char* what;
        km_bool result;
    };
    const Case cases[] = {
        {"vertices short", km_triangleMesh_getStructure_n(mesh, x, y, z, pointers, 3, 2)},
        {"triangles short", km_triangleMesh_getStructure_n(mesh, x, y, z, pointers, 4, 1)},
        {"null triangle storage", km_triangleMesh_getStructure_n(mesh, x, y, z, halfNull, 4, 2)},
        {"null positions", km_triangleMesh_getStructure_n(mesh, nullptr, y, z, pointers, 4, 2)},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.result) << c.what;
        EXPECT_EQ(x[0], -1) << c.what;
        EXPECT_EQ(read[0][0], -1) << c.what;
    }
    EXPECT_TRUE(km_triangleMesh_getStructure_n(mesh, x, y, z, pointers, 4, 2));
    EXPECT_EQ(read[1][2], 3);
    km_object_decrementRefCount(corner);
}

// Vertex and triangle handles belong to one state of the structure. Any of the four changes
// retires them, even a second init with the same arrays, and even where an element with that index
// still exists.
TEST_F(ApiTriangleMeshExportsTest, ElementHandlesFailOnceTheStructureChanged) {
    MeshExportArrays square = meshExportSquare();
    ASSERT_TRUE(square.initInto(mesh));
    enum Change { reinit, freeTriangles, erase, programEdit };
    for (const Change change : {reinit, freeTriangles, erase, programEdit}) {
        // Each round starts from a fresh square, because the previous change may have left one
        // triangle or none.
        ASSERT_TRUE(square.initInto(mesh));
        km_handle vertex = km_triangleMesh_getVertex(mesh, 1);
        km_handle triangle = km_triangleMesh_getTriangle(mesh, 1);
        ASSERT_NE(vertex, nullptr);
        double x = 0, y = 0, z = 0;
        km_triangleMeshVertex_getPosition(vertex, &x, &y, &z);
        EXPECT_EQ(x, 1);
        if (change == reinit) {
            ASSERT_TRUE(square.initInto(mesh));
        } else if (change == freeTriangles) {
            const double xs[3] = {0, 1, 0}, ys[3] = {0, 0, 1}, zs[3] = {0, 0, 0};
            ASSERT_TRUE(km_triangleMesh_initWithTriangles(mesh, xs, ys, zs, 1));
        } else if (change == erase) {
            km_triangleMesh_eraseAll(mesh);
        } else {
            // The program's own removal of the second triangle.
            figure().getMesh()->removeFaces(1, 2);
            // The data kept per triangle must be cut to the one remaining triangle by hand after
            // removeFaces. Vertex 1 is still a corner of that triangle, yet its handle is refused
            // below too.
            figure().resizeTriangleData(1);
        }
        // The position getter returns no status, so an untouched -7 is the sign of a refusal.
        x = -7;
        km_triangleMeshVertex_getPosition(vertex, &x, &y, &z);
        EXPECT_EQ(x, -7) << "change " << change;
        EXPECT_EQ(km_triangleMeshVertex_getTriangleCount(vertex), 0);
        EXPECT_EQ(km_triangleMeshVertex_getTriangleMesh(vertex), nullptr);
        km_handle corners[3] = {};
        km_triangleMeshTriangle_getVertices(triangle, corners);
        EXPECT_EQ(corners[0], nullptr);
        // Selecting through a retired handle reports nothing either; the query after it shows that
        // the call had no effect.
        km_triangleMeshTriangle_selectPart(triangle, 1);
        EXPECT_FALSE(km_triangleMeshTriangle_isPartSelected(triangle));
        km_object_decrementRefCount(vertex);
        km_object_decrementRefCount(triangle);
    }
}

// Passes a null handle, live handles of other kinds, a released one and an invented address. The
// calls must turn them all away without harming the real mesh.
TEST_F(ApiTriangleMeshExportsTest, HostileHandlesAndIndices) {
    MeshExportArrays square = meshExportSquare();
    ASSERT_TRUE(square.initInto(mesh));
    km_handle point = km_model_makePoint();
    km_handle material = km_model_getMaterial(0);
    km_handle vertex = km_triangleMesh_getVertex(mesh, 0);
    km_handle released = km_triangleMesh_getTriangle(mesh, 0);
    km_object_decrementRefCount(released);
    // This address was not handed out by the interface, so it has to be recognised as foreign
    // without reading through it.
    km_handle forged = reinterpret_cast<km_handle>(std::uintptr_t{0x7777777});
    for (km_handle wrong : {km_handle{}, point, material, vertex, released, forged}) {
        EXPECT_EQ(km_triangleMesh_getVertexCount(wrong), 0);
        EXPECT_EQ(km_triangleMesh_getVertex(wrong, 0), nullptr);
        EXPECT_FALSE(km_triangleMesh_setDrawType(wrong, 1));
        EXPECT_FALSE(km_triangleMesh_setSmoothShading(wrong, 1, 30));
        km_triangleMesh_eraseAll(wrong);
        EXPECT_EQ(km_triangleMeshTriangle_getTriangleMesh(wrong), nullptr);
        // The material is valid here, which pins the refusal on the first argument.
        EXPECT_FALSE(km_triangleMeshTriangle_setPartialMaterial(wrong, material));
    }
    // The square has vertices 0 to 3, so 4 is the first index outside.
    for (uint32_t index : {4u, 0xFFFFFFFFu, static_cast<uint32_t>(-1)})
        EXPECT_EQ(km_triangleMesh_getVertex(mesh, index), nullptr) << index;
    EXPECT_EQ(km_triangleMesh_getTriangle(mesh, 2), nullptr);
    // eraseAll gives no result, so this count is what shows that none of the wrong handles reached
    // the mesh.
    EXPECT_EQ(km_triangleMesh_getTriangleCount(mesh), 2) << "the mesh survives";
    // A vertex handle is no triangle handle and no figure.
    EXPECT_EQ(km_triangleMeshTriangle_getPartialMaterial(vertex), nullptr);
    EXPECT_EQ(km_figure_getType(vertex), 0);
    for (km_handle handle : {point, material, vertex})
        km_object_decrementRefCount(handle);
}

TEST_F(ApiTriangleMeshExportsTest, SelectionMaterialsAndAttributes) {
    MeshExportArrays square = meshExportSquare();
    ASSERT_TRUE(square.initInto(mesh));
    km_handle triangle = km_triangleMesh_getTriangle(mesh, 1);
    km_triangleMeshTriangle_selectPart(triangle, 1);
    EXPECT_TRUE(km_triangleMeshTriangle_isPartSelected(triangle));
    EXPECT_TRUE(figure().isPartSelected(1));

    // The list of partial materials does not exist until the first one is set, and clearing the
    // entry later does not remove it.
    EXPECT_FALSE(km_triangleMesh_isTherePartialMaterial(mesh));
    km_handle material = km_model_getMaterial(0);
    ASSERT_TRUE(km_triangleMeshTriangle_setPartialMaterial(triangle, material));
    EXPECT_TRUE(km_triangleMesh_isTherePartialMaterial(mesh));
    km_handle read = km_triangleMeshTriangle_getPartialMaterial(triangle);
    EXPECT_TRUE(km_object_areSameObjects(read, material));
    km_object_decrementRefCount(read);
    km_handle unadded = km_model_makeMaterial();
    EXPECT_FALSE(km_triangleMeshTriangle_setPartialMaterial(triangle, unadded))
        << "a mesh of the model takes only materials of the model";
    // A null handle clears the triangle's own material, whereas a material that is not in the
    // model is refused.
    ASSERT_TRUE(km_triangleMeshTriangle_setPartialMaterial(triangle, nullptr));
    EXPECT_EQ(km_triangleMeshTriangle_getPartialMaterial(triangle), nullptr);
    EXPECT_TRUE(km_triangleMesh_isTherePartialMaterial(mesh)) << "the list stays";

    // The list follows the triangle count through a rebuild; eraseAll keeps it.
    MeshExportArrays fan = meshExportFan(false);
    ASSERT_TRUE(fan.initInto(mesh));
    ASSERT_NE(figure().getPartialMaterials(), nullptr);
    // The square had 2 entries and the open fan has 5 triangles, so the list has grown with the
    // rebuild.
    EXPECT_EQ(figure().getPartialMaterials()->size(), 5u);
    km_triangleMesh_eraseAll(mesh);
    EXPECT_TRUE(km_triangleMesh_isTherePartialMaterial(mesh));
    EXPECT_EQ(km_triangleMesh_getVertexCount(mesh), 0);

    // The four draw types 0 … 3; others are refused and change nothing.
    EXPECT_TRUE(km_triangleMesh_setDrawType(mesh, 3));
    for (int32_t type : {17, 4, -1, -7, 0x7fffffff})
        EXPECT_FALSE(km_triangleMesh_setDrawType(mesh, type)) << type;
    EXPECT_EQ(km_triangleMesh_getDrawType(mesh), 3);
    km_triangleMesh_setAutoDivisionForRendering(mesh, 1);
    EXPECT_TRUE(km_triangleMesh_isAutoDivisionForRendering(mesh));
    // The triangle handle went stale with the fan's init, but its reference still has to be given
    // back.
    for (km_handle handle : {triangle, material, unadded})
        km_object_decrementRefCount(handle);
}

TEST_F(ApiTriangleMeshExportsTest, NormalsFollowOnlyWhenAsked) {
    MeshExportArrays tetrahedron = meshExportTetrahedron();
    ASSERT_TRUE(tetrahedron.initInto(mesh));
    // Nine floats per triangle: three corners with three components each, so 36 for four faces.
    ASSERT_EQ(figure().getNormalCount(), 4u * 9u);
    const float before = figure().getNormals()[0];
    km_handle vertex = km_triangleMesh_getVertex(mesh, 0);
    // Vertex 0 is a corner of the first face {0, 2, 1}. The move turns that face's normal from (0,
    // 0, -1) to the direction (-5, -5, -2), but the stored normals stay old until a recalculation
    // is asked for.
    km_triangleMeshVertex_setPosition(vertex, -3, 2, 5);
    double x = 0, y = 0, z = 0;
    km_triangleMeshVertex_getPosition(vertex, &x, &y, &z);
    EXPECT_EQ((std::array<double, 3>{x, y, z}), (std::array<double, 3>{-3, 2, 5}));
    // Changing the angle does not refresh the normals as long as their number fits the mesh, and
    // moving a vertex leaves that number alone.
    ASSERT_TRUE(km_triangleMesh_setSmoothShading(mesh, 1, 30));
    EXPECT_EQ(figure().getNormals()[0], before) << "normals current in number: kept";
    double angle = 0;
    EXPECT_TRUE(km_triangleMesh_isSmoothShading(mesh, &angle));
    EXPECT_EQ(angle, 30.0);
    km_triangleMesh_recalcNormalVectors(mesh);
    EXPECT_NE(figure().getNormals()[0], before);
    km_object_decrementRefCount(vertex);
}

TEST_F(ApiTriangleMeshExportsTest, UndoRestoresTheMeshAndRetiresHandles) {
    MeshExportArrays square = meshExportSquare();
    ASSERT_TRUE(square.initInto(mesh));
    ASSERT_TRUE(km_model_beginUndoCommand(u"mesh"));
    // The backup must come before the init, inside the open command; it is the square saved here
    // that undo brings back.
    ASSERT_TRUE(km_figure_backupForCommand(mesh));
    MeshExportArrays tetrahedron = meshExportTetrahedron();
    ASSERT_TRUE(tetrahedron.initInto(mesh));
    ASSERT_TRUE(km_model_endUndoCommand());
    km_handle vertex = km_triangleMesh_getVertex(mesh, 3);
    ASSERT_NE(vertex, nullptr);
    ASSERT_TRUE(fixture.document.undoLastEdit());
    EXPECT_EQ(km_triangleMesh_getTriangleCount(mesh), 2);
    // Vertex 3 has z = 1 in the tetrahedron and z = 0 in the square, so -1 also rules out that the
    // old handle was resolved by index in the restored mesh.
    double z = -1, unused;
    km_triangleMeshVertex_getPosition(vertex, &unused, &unused, &z);
    EXPECT_EQ(z, -1) << "the handle of the undone mesh is refused";
    ASSERT_TRUE(fixture.document.redoNextEdit());
    EXPECT_EQ(km_triangleMesh_getTriangleCount(mesh), 4);
    EXPECT_TRUE(km_triangleMesh_isClosed(mesh));
    km_object_decrementRefCount(vertex);
}

// Neither the mesh nor the material is in the model, and this pairing is accepted, unlike an
// unadded material on a mesh of the model.
TEST(ApiTriangleMeshMaterialTest, UnaddedMaterialLeavesAnUnaddedMeshWhenDeleted) {
    ApiTestDocument fixture;
    km_handle mesh = km_model_makeTriangleMesh();
    MeshExportArrays square = meshExportSquare();
    ASSERT_TRUE(square.initInto(mesh));
    km_handle material = km_model_makeMaterial();
    km_handle triangle = km_triangleMesh_getTriangle(mesh, 0);
    ASSERT_TRUE(km_triangleMeshTriangle_setPartialMaterial(triangle, material));
    km_object_decrementRefCount(material); // deletes the material
    // The triangle must have let go of the material when it was deleted; otherwise it would still
    // refer to a destroyed object.
    EXPECT_EQ(km_triangleMeshTriangle_getPartialMaterial(triangle), nullptr);
    km_object_decrementRefCount(triangle);
    km_object_decrementRefCount(mesh);
}

} // namespace

namespace {

TEST(ApiTriangleMeshMaterialTest, ErasingAMaterialReplacesItOnTrianglesAndFacesUndoably) {
    ApiTestDocument fixture;
    km_handle own = km_model_makeMaterial();
    // The document already has one material at index 0, so this one gets index 1, the index erased
    // below.
    ASSERT_TRUE(km_model_addMaterial(own));
    km_handle mesh = km_model_makeTriangleMesh();
    MeshExportArrays square = meshExportSquare();
    ASSERT_TRUE(square.initInto(mesh));
    ASSERT_TRUE(km_model_addFigure(mesh));
    km_handle surface = km_model_makeSDivSurface();
    const double x[3] = {0, 1, 0}, y[3] = {0, 0, 1}, z[3] = {0, 0, 0};
    int32_t corners[3] = {0, 1, 2};
    int32_t* faces[1] = {corners};
    const int32_t sizes[1] = {3};
    ASSERT_TRUE(km_sDivSurface_init(surface, x, y, z, 3, faces, sizes, 1));
    ASSERT_TRUE(km_model_addFigure(surface));
    km_handle triangle = km_triangleMesh_getTriangle(mesh, 1);
    km_handle face = km_sDivSurface_getFace(surface, 0);
    ASSERT_TRUE(km_triangleMeshTriangle_setPartialMaterial(triangle, own));
    ASSERT_TRUE(km_sDivSurfaceFace_setPartialMaterial(face, own));

    // Neither figure is backed up in this command, so the undo below works only if the erase
    // itself records which triangles and faces used the material.
    ASSERT_TRUE(km_model_beginUndoCommand(u"erase"));
    ASSERT_TRUE(km_model_eraseMaterial(1));
    ASSERT_TRUE(km_model_endUndoCommand());
    QxMaterial* first = fixture.document.getMaterialList().front();
    auto& meshFigure = static_cast<QxTriangleMeshFigure&>(*fixture.document.getFigureList()[0]);
    // The erased material is replaced by the first one of the list, not by null.
    EXPECT_EQ(meshFigure.getTrianglePartialMaterial(1), first);
    km_handle faceMaterial = km_sDivSurfaceFace_getPartialMaterial(face);
    km_handle firstHandle = km_model_getMaterial(0);
    EXPECT_TRUE(km_object_areSameObjects(faceMaterial, firstHandle));
    // Released now because the variable is assigned again after the undo.
    km_object_decrementRefCount(faceMaterial);

    ASSERT_TRUE(fixture.document.undoLastEdit());
    ASSERT_EQ(fixture.document.getMaterialList().size(), 2u);
    // Looked up afresh, so the test does not assume that undo brings back the material at its old
    // address.
    QxMaterial* restored = fixture.document.getMaterialList()[1];
    EXPECT_EQ(meshFigure.getTrianglePartialMaterial(1), restored);
    // The same face handle is used before and after the undo: exchanging materials leaves the
    // structure alone, so element handles stay valid.
    faceMaterial = km_sDivSurfaceFace_getPartialMaterial(face);
    km_handle restoredHandle = km_model_getMaterial(1);
    EXPECT_TRUE(km_object_areSameObjects(faceMaterial, restoredHandle));
    for (km_handle handle :
         {faceMaterial, restoredHandle, firstHandle, triangle, face, mesh, surface, own})
        km_object_decrementRefCount(handle);
}

} // namespace
