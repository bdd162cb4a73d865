// The subdivision-surface family: control meshes from polygon arrays,
// walking vertices and faces, creases, cusps, selection and the surface as a
// triangle mesh.

#include "api/public/km_api.h"
#include "figures/core/QxShapeBackupRecord.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "tests/api/api_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Polygons in the layout km_sDivSurface_init reads.
struct SDivExportArrays {
    // Coordinates are kept as three parallel arrays, one per axis, because the init call takes a
    // separate pointer for each.
    std::vector<double> x, y, z;
    std::vector<std::vector<int32_t>> corners;
    // These point into the inner buffers of `corners` and own nothing, so `corners` must not be
    // resized or reassigned once they are filled. The pointers in a copy of this struct would
    // still refer to the source object's buffers.
    std::vector<int32_t*> pointers;
    std::vector<int32_t> sizes;

    SDivExportArrays(const std::vector<std::array<double, 3>>& points,
                     std::vector<std::vector<int32_t>> faces)
        : corners(std::move(faces)) {
        for (const auto& p : points) {
            x.push_back(p[0]);
            y.push_back(p[1]);
            z.push_back(p[2]);
        }
        // Walks the member, not the parameter `faces`, which has already been moved from. An empty
        // face is kept with size 0, which the "no corners" case below relies on.
        for (auto& c : corners) {
            pointers.push_back(c.data());
            sizes.push_back(static_cast<int32_t>(c.size()));
        }
    }
    // Hands back the result without asserting it, so the same helper serves tests that expect
    // success and tests that expect refusal. The vertex count comes from `x` alone; the
    // constructor fills `y` and `z` to the same length.
    km_bool initInto(km_handle surface) {
        return km_sDivSurface_init(surface, x.data(), y.data(), z.data(),
                                   static_cast<uint32_t>(x.size()), pointers.data(), sizes.data(),
                                   static_cast<uint32_t>(pointers.size()));
    }
};

// A unit square in the plane z = 0. Its single face has no neighbours, so all four edges are
// boundary edges.
SDivExportArrays sdivExportQuad() {
    return SDivExportArrays({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2, 3}});
}

// Points 0 to 3 form the bottom and point i + 4 lies above point i. Two faces meet at each edge
// and run along it in opposite directions: the bottom face goes from 1 back to 0, the side {0, 1,
// 5, 4} from 0 to 1. A new face has to keep that winding.
SDivExportArrays sdivExportCube() {
    return SDivExportArrays(
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
        {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}});
}

// Gives each test a document whose figure 0 is an empty subdivision surface, plus one handle to it
// that the test body must not release.
class ApiSDivSurfaceExportsTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes googletest skip the test body, so the tests can use `surface`
    // without checking it again.
    void SetUp() override {
        surface = km_model_makeSDivSurface();
        ASSERT_NE(surface, nullptr);
        ASSERT_TRUE(km_model_addFigure(surface));
    }
    // Gives up the reference obtained in SetUp. The document is a member and is destroyed after
    // this runs, so it still exists during the release.
    void TearDown() override { km_object_decrementRefCount(surface); }
    // Reaches the figure behind the handle to read or change state directly. The cast is unchecked
    // and holds because SetUp adds the surface first, at index 0.
    QxSDivSurfaceFigure& figure() {
        return static_cast<QxSDivSurfaceFigure&>(*fixture.document.getFigureList().at(0));
    }

    // Constructed before SetUp runs, so a document is there when the surface is made and added.
    ApiTestDocument fixture;
    km_handle surface = nullptr;
};

TEST_F(ApiSDivSurfaceExportsTest, QuadIsOpenCubeIsClosed) {
    EXPECT_EQ(km_figure_getType(surface), 15);
    // Closed means that no boundary edge exists, so a surface without faces counts as closed too.
    EXPECT_TRUE(km_sDivSurface_isClosed(surface)) << "no edges";
    EXPECT_EQ(km_sDivSurface_getDivideCount(surface), 2);
    SDivExportArrays quad = sdivExportQuad();
    ASSERT_TRUE(quad.initInto(surface));
    EXPECT_EQ(km_sDivSurface_getVertexCount(surface), 4);
    EXPECT_EQ(km_sDivSurface_getFaceCount(surface), 1);
    EXPECT_FALSE(km_sDivSurface_isClosed(surface));
    SDivExportArrays cube = sdivExportCube();
    // A second init on the same handle replaces the structure: the face count goes from 1 to 6,
    // not to 7.
    ASSERT_TRUE(cube.initInto(surface));
    EXPECT_EQ(km_sDivSurface_getFaceCount(surface), 6);
    EXPECT_TRUE(km_sDivSurface_isClosed(surface));
    // No recalculation was asked for in between, so the triangles must come from init itself.
    EXPECT_GT(figure().getSubdividedTriangleCount(), 0) << "the surface is rebuilt";
}

TEST_F(ApiSDivSurfaceExportsTest, RefusedInitLeavesTheOldSurface) {
    SDivExportArrays quad = sdivExportQuad();
    ASSERT_TRUE(quad.initInto(surface));
    struct Case {
        const char* what;
        std::vector<std::vector<int32_t>> faces;
    };
    // All cases use the same four points, so valid indices run from 0 to 3 and 4 is the first one
    // out of range. The last case has a valid triangle before the faulty face: faces must all be
    // checked before the old structure is given up.
    const Case cases[] = {
        {"repeated corner", {{0, 1, 1, 2}}},
        {"index = vertex count", {{0, 1, 2, 4}}},
        {"negative index", {{0, 1, -1}}},
        {"two corners", {{0, 1}}},
        {"no corners", {{}}},
        {"a good face, then a bad one", {{0, 1, 2}, {2, 3}}},
    };
    for (const Case& c : cases) {
        SDivExportArrays arrays({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, c.faces);
        // EXPECT rather than ASSERT, so one failing case does not hide the ones after it. The old
        // quad, with 1 face and 4 vertices, must still be there after each refusal.
        EXPECT_FALSE(arrays.initInto(surface)) << c.what;
        EXPECT_EQ(km_sDivSurface_getFaceCount(surface), 1) << c.what;
        EXPECT_EQ(km_sDivSurface_getVertexCount(surface), 4) << c.what;
    }
    // The calls below start from three points and one face with three corners, then spoil one
    // argument at a time: no faces, no points, a null face pointer, a null size array, a negative
    // size, a null x array and a huge vertex count.
    const double xs[3] = {0, 1, 0};
    int32_t triangle[3] = {0, 1, 2};
    int32_t* pointers[1] = {triangle};
    int32_t* nullFace[1] = {nullptr};
    const int32_t three[1] = {3};
    const int32_t negative[1] = {-3};
    EXPECT_FALSE(km_sDivSurface_init(surface, xs, xs, xs, 3, pointers, three, 0));
    EXPECT_FALSE(km_sDivSurface_init(surface, xs, xs, xs, 0, pointers, three, 1));
    EXPECT_FALSE(km_sDivSurface_init(surface, xs, xs, xs, 3, nullFace, three, 1));
    EXPECT_FALSE(km_sDivSurface_init(surface, xs, xs, xs, 3, pointers, nullptr, 1));
    EXPECT_FALSE(km_sDivSurface_init(surface, xs, xs, xs, 3, pointers, negative, 1));
    EXPECT_FALSE(km_sDivSurface_init(surface, nullptr, xs, xs, 3, pointers, three, 1));
    // The arrays hold only three values, so this count has to be refused before coordinates are
    // read by it.
    EXPECT_FALSE(km_sDivSurface_init(surface, xs, xs, xs, 0xFFFFFFFFu, pointers, three, 1));
    EXPECT_EQ(km_sDivSurface_getFaceCount(surface), 1);
}

TEST_F(ApiSDivSurfaceExportsTest, UnusedVerticesAreLeftOutAndRenumbered) {
    // No face uses point 1 at (9, 9, 9). The used indices 0, 2, 3, 4 close up to 0, 1, 2, 3, so
    // the old point 2 at (1, 0, 0) is read back below as vertex 1.
    SDivExportArrays arrays({{0, 0, 0}, {9, 9, 9}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
                            {{0, 2, 3, 4}});
    ASSERT_TRUE(arrays.initInto(surface));
    // This must be an ASSERT: the plain getStructure call takes no capacities, and a larger count
    // would make it write past the four-element arrays.
    ASSERT_EQ(km_sDivSurface_getVertexCount(surface), 4);
    double x[4], y[4], z[4];
    int32_t corners[4] = {};
    // The caller supplies one corner buffer per face, and the call writes the indices through
    // these pointers.
    int32_t* pointers[1] = {corners};
    int32_t sizes[1] = {};
    km_sDivSurface_getStructure(surface, x, y, z, pointers, sizes);
    EXPECT_EQ(sizes[0], 4);
    EXPECT_EQ((std::array<int32_t, 4>{corners[0], corners[1], corners[2], corners[3]}),
              (std::array<int32_t, 4>{0, 1, 2, 3}));
    EXPECT_EQ((std::array<double, 3>{x[1], y[1], z[1]}), (std::array<double, 3>{1, 0, 0}));

    // The _n twin: each capacity short in turn writes nothing.
    const uint32_t enough[1] = {4}, shortCorners[1] = {3};
    // The first read left 0 in x[0] and 4 in sizes[0]. Setting both to -1 makes a partial write by
    // a refused call visible.
    x[0] = -1;
    sizes[0] = -1;
    // Short in turn are the vertex capacity (3 of 4), the face capacity (0 of 1) and the corner
    // capacity of the face (3 of 4). The last refused call passes no corner capacities at all.
    EXPECT_FALSE(km_sDivSurface_getStructure_n(surface, x, y, z, pointers, sizes, 3, 1, enough));
    EXPECT_FALSE(km_sDivSurface_getStructure_n(surface, x, y, z, pointers, sizes, 4, 0, enough));
    EXPECT_FALSE(
        km_sDivSurface_getStructure_n(surface, x, y, z, pointers, sizes, 4, 1, shortCorners));
    EXPECT_FALSE(km_sDivSurface_getStructure_n(surface, x, y, z, pointers, sizes, 4, 1, nullptr));
    EXPECT_EQ(x[0], -1);
    EXPECT_EQ(sizes[0], -1);
    EXPECT_TRUE(km_sDivSurface_getStructure_n(surface, x, y, z, pointers, sizes, 4, 1, enough));
    EXPECT_EQ(sizes[0], 4);
}

TEST_F(ApiSDivSurfaceExportsTest, LevelAndDrawType) {
    SDivExportArrays quad = sdivExportQuad();
    ASSERT_TRUE(quad.initInto(surface));
    const std::int64_t atLevel2 = figure().getSubdividedTriangleCount();
    // A level above the limit is not an error: the call succeeds and stores 10.
    EXPECT_TRUE(km_sDivSurface_setDivideCount(surface, 25));
    EXPECT_EQ(km_sDivSurface_getDivideCount(surface), 10);
    EXPECT_TRUE(km_sDivSurface_setDivideCount(surface, 3));
    EXPECT_EQ(km_sDivSurface_getDivideCount(surface), 3);
    EXPECT_EQ(figure().getSubdividedTriangleCount(), atLevel2) << "old surface until recalc";
    // Setting the level only stores the number; this call is what rebuilds the triangles.
    km_sDivSurface_recalcSurfaceData(surface);
    // One more level splits each cell in four. For the single quad that means 8 x 8 cells instead
    // of 4 x 4, or 128 triangles instead of 32.
    EXPECT_EQ(figure().getSubdividedTriangleCount(), 4 * atLevel2);

    EXPECT_TRUE(km_sDivSurface_setDrawType(surface, 2));
    EXPECT_FALSE(km_sDivSurface_setDrawType(surface, 3));
    // As a signed number this would be -1, which a check of the upper bound alone would let
    // through.
    EXPECT_FALSE(km_sDivSurface_setDrawType(surface, 0xFFFFFFFFu));
    EXPECT_EQ(km_sDivSurface_getDrawType(surface), 2);
}

TEST_F(ApiSDivSurfaceExportsTest, WalkingTheCube) {
    SDivExportArrays cube = sdivExportCube();
    ASSERT_TRUE(cube.initInto(surface));
    km_handle corner = km_sDivSurface_getVertex(surface, 0);
    EXPECT_FALSE(km_object_isRegisteredInDB(corner));
    // Three faces meet at each cube corner. The ASSERT protects the three-element array, since the
    // call after it is given no capacity.
    ASSERT_EQ(km_sDivSurfaceVertex_getFaceCount(corner), 3);
    km_handle faces[3] = {};
    km_sDivSurfaceVertex_getFaces(corner, faces);
    for (km_handle face : faces) {
        EXPECT_TRUE(km_object_isRegisteredInDB(face));
        ASSERT_EQ(km_sDivSurfaceFace_getVertexCount(face), 4);
        km_handle vertices[4] = {};
        km_sDivSurfaceFace_getVertex(face, vertices);
        int found = 0;
        for (km_handle vertex : vertices) {
            // Identity is tested through the API and not by comparing pointers, so the test does
            // not depend on both calls returning the same handle value.
            found += km_object_areSameObjects(vertex, corner) ? 1 : 0;
            km_object_decrementRefCount(vertex);
        }
        EXPECT_EQ(found, 1);
        for (uint32_t edge = 0; edge < 4; ++edge) {
            km_handle next = nullptr;
            // The return value says whether the edge index is valid; `next` says whether there is
            // a neighbour across that edge.
            ASSERT_TRUE(km_sDivSurfaceFace_getNextFace(face, edge, &next));
            EXPECT_NE(next, nullptr) << "the cube has no boundary";
            km_object_decrementRefCount(next);
        }
        km_object_decrementRefCount(face);
    }
    km_handle fewer[2] = {};
    // Two slots for three faces: the call must refuse without filling even the slots it has.
    EXPECT_FALSE(km_sDivSurfaceVertex_getFaces_n(corner, fewer, 2));
    EXPECT_EQ(fewer[0], nullptr);

    EXPECT_FALSE(km_sDivSurfaceVertex_isCusp(corner));
    km_sDivSurfaceVertex_setCusp(corner, 1);
    EXPECT_TRUE(km_sDivSurfaceVertex_isCusp(corner));
    // Moving a vertex or making it a cusp does not change the structure, so the handle stays
    // usable for the calls that follow.
    km_sDivSurfaceVertex_setPosition(corner, -1, -2, -3);
    double x = 0, y = 0, z = 0;
    km_sDivSurfaceVertex_getPosition(corner, &x, &y, &z);
    EXPECT_EQ((std::array<double, 3>{x, y, z}), (std::array<double, 3>{-1, -2, -3}));
    km_handle owner = km_sDivSurfaceVertex_getSDivSurface(corner);
    EXPECT_TRUE(km_object_areSameObjects(owner, surface));
    // The owner comes with its own reference, which is released separately from the one TearDown
    // gives up.
    km_object_decrementRefCount(owner);
    km_object_decrementRefCount(corner);
}

TEST_F(ApiSDivSurfaceExportsTest, FaceEdgesSelectionAndMaterial) {
    SDivExportArrays quad = sdivExportQuad();
    ASSERT_TRUE(quad.initInto(surface));
    km_handle face = km_sDivSurface_getFace(surface, 0);
    ASSERT_NE(face, nullptr);
    // Starts as a dummy non-null value, so the null seen afterwards proves that the call wrote it.
    km_handle next = reinterpret_cast<km_handle>(std::uintptr_t{1});
    EXPECT_TRUE(km_sDivSurfaceFace_getNextFace(face, 0, &next));
    EXPECT_EQ(next, nullptr) << "boundary edge";
    // An edge index past the last one returns false, unlike a boundary edge, which returns true
    // with a null neighbour.
    EXPECT_FALSE(km_sDivSurfaceFace_getNextFace(face, 4, &next));

    EXPECT_TRUE(km_sDivSurfaceFace_setEdgeCreaseFlag(face, 1, 1));
    EXPECT_TRUE(km_sDivSurfaceFace_getEdgeCreaseFlag(face, 1));
    // The flag belongs to the one edge it was set on. False is also the answer for an edge index
    // that does not exist, as checked below.
    EXPECT_FALSE(km_sDivSurfaceFace_getEdgeCreaseFlag(face, 0));
    EXPECT_FALSE(km_sDivSurfaceFace_setEdgeCreaseFlag(face, 4, 1));
    EXPECT_FALSE(km_sDivSurfaceFace_getEdgeCreaseFlag(face, 0xFFFFFFFFu));

    // The face is selected while nothing is locked, so that the refused deselection further down
    // can be seen by the face still being selected.
    EXPECT_TRUE(km_sDivSurfaceFace_selectPart(face, 1));
    EXPECT_TRUE(km_sDivSurfaceFace_isPartSelected(face));
    km_handle group = km_model_makeGroup();
    ASSERT_TRUE(km_model_addGroup(group));
    ASSERT_TRUE(km_group_addFigure(group, surface));
    km_group_lockSelection(group, 1);
    EXPECT_FALSE(km_sDivSurfaceFace_selectPart(face, 0)) << "the locked group refuses";
    EXPECT_TRUE(km_sDivSurfaceFace_isPartSelected(face));

    EXPECT_FALSE(km_sDivSurfaceFace_setPartialMaterial(face, nullptr));
    EXPECT_EQ(km_sDivSurfaceFace_getPartialMaterial(face), nullptr);
    km_handle material = km_model_getMaterial(0);
    km_handle unadded = km_model_makeMaterial();
    // A material that was made but not added to the model is refused, although its handle is
    // valid.
    EXPECT_FALSE(km_sDivSurfaceFace_setPartialMaterial(face, unadded));
    EXPECT_FALSE(km_sDivSurfaceFace_setPartialMaterial(face, surface)) << "not a material";
    // The surface is still in the locked group here: the lock blocks the selection change but not
    // the material.
    ASSERT_TRUE(km_sDivSurfaceFace_setPartialMaterial(face, material));
    km_handle read = km_sDivSurfaceFace_getPartialMaterial(face);
    EXPECT_TRUE(km_object_areSameObjects(read, material));
    // `surface` is left out because TearDown releases it.
    for (km_handle handle : {read, material, unadded, group, face})
        km_object_decrementRefCount(handle);
}

// Vertex and face handles must stop working after a structural change, even though the surface
// itself lives on under the same handle.
TEST_F(ApiSDivSurfaceExportsTest, ElementHandlesFailOnceTheStructureChanged) {
    SDivExportArrays cube = sdivExportCube();
    enum Change { reinit, erase, programEdit };
    for (const Change change : {reinit, erase, programEdit}) {
        // Each round starts from a full cube again, since the erase and the face deletion leave
        // less than that.
        ASSERT_TRUE(cube.initInto(surface));
        // The last vertex and the last face. After the reinit round both indices exist again, so
        // the handles have to fail because of the change and not because an index is out of range.
        km_handle vertex = km_sDivSurface_getVertex(surface, 7);
        km_handle face = km_sDivSurface_getFace(surface, 5);
        ASSERT_NE(vertex, nullptr);
        if (change == reinit) {
            ASSERT_TRUE(cube.initInto(surface));
        } else if (change == erase) {
            km_sDivSurface_eraseAll(surface);
            EXPECT_EQ(km_sDivSurface_getVertexCount(surface), 0);
            EXPECT_TRUE(km_sDivSurface_isClosed(surface));
        } else {
            // The program's own face deletion.
            figure().faceSelection.assign(6, false);
            figure().faceSelection[0] = true;
            // The caller owns the returned object. The test needs only the edit itself, so it
            // deletes the object at once.
            delete figure().deleteSelectedFaces();
        }
        // Only `x` is checked, so only it gets a starting value; it must still be -5 after a call
        // that writes nothing.
        double x = -5, y, z;
        km_sDivSurfaceVertex_getPosition(vertex, &x, &y, &z);
        EXPECT_EQ(x, -5) << "change " << change;
        EXPECT_EQ(km_sDivSurfaceVertex_getFaceCount(vertex), 0);
        // Setting through a stale handle has to be ignored, and reading the flag back gives false.
        km_sDivSurfaceVertex_setCusp(vertex, 1);
        EXPECT_FALSE(km_sDivSurfaceVertex_isCusp(vertex));
        EXPECT_EQ(km_sDivSurfaceFace_getVertexCount(face), 0);
        EXPECT_FALSE(km_sDivSurfaceFace_selectPart(face, 1));
        EXPECT_EQ(km_sDivSurfaceFace_getSDivSurface(face), nullptr);
        // A handle that no longer reaches its element still holds a reference that must be given
        // up.
        km_object_decrementRefCount(vertex);
        km_object_decrementRefCount(face);
    }
}

TEST_F(ApiSDivSurfaceExportsTest, HostileHandlesAndIndices) {
    SDivExportArrays quad = sdivExportQuad();
    ASSERT_TRUE(quad.initInto(surface));
    // A valid handle to a figure of another type.
    km_handle mesh = km_model_makeTriangleMesh();
    km_handle vertex = km_sDivSurface_getVertex(surface, 0);
    km_handle released = km_sDivSurface_getFace(surface, 0);
    // The variable keeps its value after the reference is gone, and that stale value is passed to
    // the calls below on purpose.
    km_object_decrementRefCount(released);
    km_handle forged = reinterpret_cast<km_handle>(std::uintptr_t{0x6666666});
    for (km_handle wrong : {km_handle{}, mesh, vertex, released, forged}) {
        EXPECT_EQ(km_sDivSurface_getFaceCount(wrong), 0);
        EXPECT_EQ(km_sDivSurface_getFace(wrong, 0), nullptr);
        EXPECT_FALSE(km_sDivSurface_setDivideCount(wrong, 3));
        EXPECT_EQ(km_sDivSurface_getTessellatedSurface(wrong), nullptr);
        // Returns nothing to check. The face count after the loop shows that no wrong handle,
        // including the vertex that belongs to this very surface, led to the real surface being
        // erased.
        km_sDivSurface_eraseAll(wrong);
        EXPECT_EQ(km_sDivSurfaceFace_getVertexCount(wrong), 0);
        EXPECT_FALSE(km_sDivSurfaceFace_selectPart(wrong, 1));
    }
    EXPECT_EQ(km_sDivSurfaceVertex_getFaceCount(released), 0);
    // With four vertices, 4 is the first index past the end.
    for (uint32_t index : {4u, 0xFFFFFFFFu})
        EXPECT_EQ(km_sDivSurface_getVertex(surface, index), nullptr) << index;
    EXPECT_EQ(km_sDivSurface_getFace(surface, 1), nullptr);
    EXPECT_EQ(km_sDivSurface_getFaceCount(surface), 1) << "the surface survives";
    // `released` must not be released again here; its reference was given up before the loop.
    km_object_decrementRefCount(mesh);
    km_object_decrementRefCount(vertex);
}

TEST_F(ApiSDivSurfaceExportsTest, TessellatedQuadSharesVertices) {
    SDivExportArrays quad = sdivExportQuad();
    ASSERT_TRUE(quad.initInto(surface));
    km_handle mesh = km_sDivSurface_getTessellatedSurface(surface);
    ASSERT_NE(mesh, nullptr);
    EXPECT_FALSE(km_object_isRegisteredInDB(mesh));
    EXPECT_EQ(km_figure_getType(mesh), 3);
    // Level 2 divides the quad into a 4 x 4 grid of cells, two triangles each.
    EXPECT_EQ(km_triangleMesh_getTriangleCount(mesh), 32);
    // A 4 x 4 grid has 5 x 5 points. Without sharing, 32 triangles would need 96 vertices.
    EXPECT_EQ(km_triangleMesh_getVertexCount(mesh), 25);
    double angle = 0;
    EXPECT_TRUE(km_triangleMesh_isSmoothShading(mesh, &angle));
    // The returned mesh stands alone: the document still holds just the surface from SetUp.
    EXPECT_EQ(fixture.document.getFigureList().size(), 1u) << "not added";
    km_object_decrementRefCount(mesh);
}

} // namespace

namespace {

// Here the figures themselves are deleted, not just their structure, while handles to their
// elements are still held. The test keeps its own document so that it controls every handle and
// the order of the steps.
TEST(ApiSDivSurfaceLifetimeTest, ElementHandlesOfAnErasedFigureFail) {
    ApiTestDocument fixture;
    km_handle surface = km_model_makeSDivSurface();
    SDivExportArrays quad = sdivExportQuad();
    ASSERT_TRUE(quad.initInto(surface));
    ASSERT_TRUE(km_model_addFigure(surface));
    km_handle mesh = km_model_makeTriangleMesh();
    const double x[3] = {0, 1, 0}, y[3] = {0, 0, 1}, z[3] = {0, 0, 0};
    ASSERT_TRUE(km_triangleMesh_initWithTriangles(mesh, x, y, z, 1));
    ASSERT_TRUE(km_model_addFigure(mesh));
    km_handle face = km_sDivSurface_getFace(surface, 0);
    km_handle corner = km_sDivSurface_getVertex(surface, 2);
    km_handle meshVertex = km_triangleMesh_getVertex(mesh, 1);
    km_handle triangle = km_triangleMesh_getTriangle(mesh, 0);
    // The higher index goes first, so index 0 still means the surface in the next call.
    ASSERT_TRUE(km_model_eraseFigure(1));
    ASSERT_TRUE(km_model_eraseFigure(0)); // no command: both figures are deleted
    // Both position reads share `value`, so it stays at -9 only if neither of them writes.
    double value = -9, unused;
    km_sDivSurfaceVertex_getPosition(corner, &value, &unused, &unused);
    km_triangleMeshVertex_getPosition(meshVertex, &value, &unused, &unused);
    EXPECT_EQ(value, -9);
    EXPECT_EQ(km_sDivSurfaceFace_getVertexCount(face), 0);
    EXPECT_FALSE(km_triangleMeshTriangle_isPartSelected(triangle));
    EXPECT_EQ(km_triangleMeshVertex_getTriangleCount(meshVertex), 0);
    // The figure handles are released as well: erasing the figures did not give up the references
    // the test holds.
    for (km_handle handle : {face, corner, meshVertex, triangle, surface, mesh})
        km_object_decrementRefCount(handle);
}

// The extension interface's texture reads of a control mesh refined from a
// source (the subdivide command's step) and of the same mesh refined in
// place, whose first quad of a face that maps no kind keeps that face's
// array of null entries: the same answers, face by face and kind by kind.
TEST(ApiSDivSurfaceRefinedTextures, AStepFromASourceAnswersAsTheMeshRefinedInPlace) {
    ApiTestDocument fixture;
    km_handle texture = km_model_makeTexture();
    ASSERT_TRUE(km_model_addTexture(texture));
    // Three quads in a row, so that one mesh holds three states: face 0 gets a texture, face 1 an
    // array of null entries and face 2 no array at all.
    SDivExportArrays row({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {0, 1, 0}, {1, 1, 0},
                          {2, 1, 0}, {3, 1, 0}},
                         {{0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}});
    km_handle surfaces[2] = {km_model_makeSDivSurface(), km_model_makeSDivSurface()};
    for (int s = 0; s < 2; ++s) {
        ASSERT_TRUE(km_model_addFigure(surfaces[s]));
        ASSERT_TRUE(row.initInto(surfaces[s]));
        km_handle face = km_sDivSurface_getFace(surfaces[s], 0);
        const double u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
        ASSERT_TRUE(km_sDivSurfaceFace_setTexture(face, 2, texture, u, v));
        km_object_decrementRefCount(face);
        // Index `s` is right because each round adds its surface just before this lookup.
        auto& figure = static_cast<QxSDivSurfaceFigure&>(*fixture.document.getFigureList().at(s));
        QxSDivSurfaceMesh& control = *figure.controlMesh();
        // Giving face 0 a texture also gave face 1 an array. The comparison depends on that state,
        // so it is checked before going on.
        ASSERT_NE(control.faces[1]->texCoords, nullptr) << "an array of null entries";
        control.faces[2]->texCoords.reset();
        // Built with the same number of texture kinds as the control mesh, so both routes start
        // from equal settings.
        auto refined = std::make_unique<QxSDivSurfaceMesh>(control.textureKindCount);
        if (s == 0) {
            // The first surface is refined by reading the control mesh, the second by copying it
            // and refining the copy. The steps after this are the same for both, so a difference
            // in the answers comes from here.
            refined->subdivideFrom(control);
        } else {
            refined->copyFrom(control);
            refined->subdivide();
        }
        refined->rebuildArrays();
        // The figure takes over the new mesh. `control` refers to the mesh being replaced and must
        // not be used after this; the subdivision update follows so that it works from the new
        // shape.
        figure.setShape(refined.release());
        figure.updateSubdivision();
    }
    // Each of the three quads is split into four. The loop below counts on these 12 faces.
    ASSERT_EQ(km_sDivSurface_getFaceCount(surfaces[0]), 12);
    ASSERT_EQ(km_sDivSurface_getFaceCount(surfaces[1]), 12);
    int mapped = 0;
    for (uint32_t i = 0; i < 12; ++i) {
        km_handle faces[2] = {km_sDivSurface_getFace(surfaces[0], i),
                              km_sDivSurface_getFace(surfaces[1], i)};
        for (uint32_t kind = 0; kind < 7; ++kind) {
            km_handle read[2] = {nullptr, nullptr};
            // The coordinates set above lie between 0 and 1, so -1 marks an entry that no call has
            // written. Unmapped kinds then compare equal only if both routes treat the buffers
            // alike.
            double ru[2][4] = {{-1, -1, -1, -1}, {-1, -1, -1, -1}};
            double rv[2][4] = {{-1, -1, -1, -1}, {-1, -1, -1, -1}};
            km_bool answered[2];
            for (int s = 0; s < 2; ++s)
                answered[s] = km_sDivSurfaceFace_getTexture(faces[s], kind, &read[s], ru[s], rv[s]);
            EXPECT_EQ(answered[0], answered[1]) << "face " << i << " kind " << kind;
            EXPECT_EQ(read[0] != nullptr, read[1] != nullptr) << "face " << i << " kind " << kind;
            if (read[0] && read[1]) {
                // Counts the face and kind pairs where both surfaces have a texture. Without it,
                // the test would also pass if both routes lost the texture.
                ++mapped;
                EXPECT_TRUE(km_object_areSameObjects(read[0], texture));
                EXPECT_TRUE(km_object_areSameObjects(read[1], texture));
            }
            for (int c = 0; c < 4; ++c) {
                // Compared exactly, with no tolerance: both routes must arrive at the same
                // numbers.
                EXPECT_EQ(ru[0][c], ru[1][c]) << "face " << i << " kind " << kind;
                EXPECT_EQ(rv[0][c], rv[1][c]) << "face " << i << " kind " << kind;
            }
            // Kinds that map no texture leave a null here, so only real handles are released.
            for (km_handle handle : read)
                if (handle)
                    km_object_decrementRefCount(handle);
        }
        for (km_handle handle : faces)
            km_object_decrementRefCount(handle);
    }
    // Only face 0 was mapped, and only for kind 2, so its four quads give 4 x 1 matches.
    EXPECT_EQ(mapped, 4) << "the quads of the mapped face";
    for (km_handle handle : surfaces)
        km_object_decrementRefCount(handle);
    km_object_decrementRefCount(texture);
}

} // namespace
