// Texture coordinates of mesh triangles and subdivision faces through the
// extension interface: kinds, deletion by null, the model's own textures for
// figures of the model, and unadded textures dropped with their handle.

#include "api/public/km_api.h"
#include "tests/api/api_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// A mesh of one triangle and a surface of one quad, both unadded.
struct MeshTextureFigures {
    // Both figures are made by member initialisers, so their handles exist before the constructor
    // body fills them; triangle and face stay null until then.
    km_handle mesh = km_model_makeTriangleMesh();
    km_handle surface = km_model_makeSDivSurface();
    km_handle triangle = nullptr;
    km_handle face = nullptr;

    // One unit square in the plane z = 0 serves both figures. The mesh is given 3 points and takes
    // its triangle from corners 0, 1, 2; the surface is given 4 points and a size of 4 for its one
    // face, so it uses the whole corner array.
    MeshTextureFigures() {
        const double x[4] = {0, 1, 1, 0}, y[4] = {0, 0, 1, 1}, z[4] = {0, 0, 0, 0};
        int32_t corners[4] = {0, 1, 2, 3};
        int32_t* pointers[1] = {corners};
        const int32_t sizes[1] = {4};
        km_triangleMesh_init(mesh, x, y, z, 3, pointers, 1);
        km_sDivSurface_init(surface, x, y, z, 4, pointers, sizes, 1);
        // The part handles can be fetched only after the init calls, because index 0 names nothing
        // in a figure that has no faces yet.
        triangle = km_triangleMesh_getTriangle(mesh, 0);
        face = km_sDivSurface_getFace(surface, 0);
    }
    ~MeshTextureFigures() {
        // Each of the four handles is released once, the parts before the figures they came from.
        // Tests that add the figures to the model still leave this release to the destructor, so
        // they must not release these handles themselves.
        for (km_handle handle : {triangle, face, mesh, surface})
            km_object_decrementRefCount(handle);
    }
    // A copy would hold the same four handles and release them a second time.
    MeshTextureFigures(const MeshTextureFigures&) = delete;
    MeshTextureFigures& operator=(const MeshTextureFigures&) = delete;
};

// The returned handle belongs to the caller, who releases it at the end of the test; the texture
// itself is by then one of the model's.
km_handle meshTextureOfModel() {
    km_handle texture = km_model_makeTexture();
    km_model_addTexture(texture);
    return texture;
}

// The refused calls come first, while the triangle has no mapping, so that any trace they leave
// would show in the getter's outputs. After that one mapping is set, read back and removed.
TEST(ApiMeshTextureExportsTest, TriangleMappingsByKind) {
    ApiTestDocument fixture;
    MeshTextureFigures figures;
    km_handle texture = meshTextureOfModel();
    const double u[3] = {0.25, 0.5, 0.75}, v[3] = {1, 0.5, 0};
    // The value 9 is a marker that is compared but not used as an object, and -1 is not among the
    // coordinates in u and v. A getter that fails must leave both as they are.
    km_handle read = reinterpret_cast<km_handle>(std::uintptr_t{9});
    double ru[3] = {-1, -1, -1}, rv[3] = {-1, -1, -1};
    EXPECT_TRUE(km_triangleMeshTriangle_setTexture(figures.triangle, 2, nullptr, u, v))
        << "null without a mapping: true, nothing";
    EXPECT_FALSE(km_triangleMeshTriangle_getTexture(figures.triangle, 2, &read, ru, rv));
    for (int32_t kind : {7, -1}) {
        EXPECT_FALSE(km_triangleMeshTriangle_setTexture(figures.triangle, kind, texture, u, v))
            << kind;
        EXPECT_FALSE(km_triangleMeshTriangle_getTexture(figures.triangle, kind, &read, ru, rv))
            << kind;
    }
    // A material is a live handle of the wrong type, so this call shows that the setter checks
    // what the handle refers to and not just that it exists.
    km_handle material = km_model_getMaterial(0);
    EXPECT_FALSE(km_triangleMeshTriangle_setTexture(figures.triangle, 2, material, u, v));
    EXPECT_FALSE(km_triangleMeshTriangle_setTexture(figures.triangle, 2, texture, nullptr, v));
    // Three failed reads have run by now, for kinds 2, 7 and -1, and none may have touched the
    // outputs.
    EXPECT_EQ(read, reinterpret_cast<km_handle>(std::uintptr_t{9}));
    EXPECT_EQ(ru[0], -1);

    ASSERT_TRUE(km_triangleMeshTriangle_setTexture(figures.triangle, 2, texture, u, v));
    ASSERT_TRUE(km_triangleMeshTriangle_getTexture(figures.triangle, 2, &read, ru, rv));
    // The getter hands out a reference of its own, released below, so identity is asked of the
    // objects and not of the handle values.
    EXPECT_TRUE(km_object_areSameObjects(read, texture));
    EXPECT_TRUE(km_object_isRegisteredInDB(read));
    EXPECT_EQ(ru[1], 0.5);
    EXPECT_EQ(rv[0], 1);
    km_object_decrementRefCount(read);
    EXPECT_FALSE(km_triangleMeshTriangle_getTexture(figures.triangle, 0, &read, ru, rv))
        << "other kinds stay unmapped";
    // The same null call as at the start, now with a mapping in place: it returns true again, but
    // this time the following read fails because the mapping is gone.
    ASSERT_TRUE(km_triangleMeshTriangle_setTexture(figures.triangle, 2, nullptr, u, v));
    EXPECT_FALSE(km_triangleMeshTriangle_getTexture(figures.triangle, 2, &read, ru, rv));
    km_object_decrementRefCount(material);
    km_object_decrementRefCount(texture);
}

// Faces report a missing texture differently from triangles: the getter succeeds and writes null,
// where the triangle's getter returns false. The _n variants also take a corner capacity, which
// must cover the 4 corners of the quad.
TEST(ApiMeshTextureExportsTest, FaceRecordsByKindWithCornerCapacities) {
    ApiTestDocument fixture;
    MeshTextureFigures figures;
    km_handle texture = meshTextureOfModel();
    const double u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
    km_handle read = reinterpret_cast<km_handle>(std::uintptr_t{9});
    double ru[4] = {-1, -1, -1, -1}, rv[4] = {-1, -1, -1, -1};
    ASSERT_TRUE(km_sDivSurfaceFace_getTexture(figures.face, 1, &read, ru, rv));
    EXPECT_EQ(read, nullptr) << "no record: true and null";
    EXPECT_FALSE(km_sDivSurfaceFace_getTexture(figures.face, 7, &read, ru, rv));
    EXPECT_FALSE(km_sDivSurfaceFace_setTexture(figures.face, 7, texture, u, v));
    EXPECT_FALSE(km_sDivSurfaceFace_setTexture(figures.face, 1, figures.mesh, u, v));
    // A capacity of 3 is too small for the 4 corners, so the set is refused as a whole instead of
    // storing three of them.
    EXPECT_FALSE(km_sDivSurfaceFace_setTexture_n(figures.face, 1, texture, u, v, 3));
    ASSERT_TRUE(km_sDivSurfaceFace_getTexture(figures.face, 1, &read, ru, rv));
    EXPECT_EQ(read, nullptr) << "refused sets change nothing";

    ASSERT_TRUE(km_sDivSurfaceFace_setTexture_n(figures.face, 1, texture, u, v, 4));
    // The last read wrote null, so the marker is put back to show that the short read writes
    // neither the handle nor the coordinates.
    read = reinterpret_cast<km_handle>(std::uintptr_t{9});
    EXPECT_FALSE(km_sDivSurfaceFace_getTexture_n(figures.face, 1, &read, ru, rv, 3));
    EXPECT_EQ(read, reinterpret_cast<km_handle>(std::uintptr_t{9}));
    EXPECT_EQ(ru[1], -1);
    ASSERT_TRUE(km_sDivSurfaceFace_getTexture_n(figures.face, 1, &read, ru, rv, 4));
    EXPECT_TRUE(km_object_areSameObjects(read, texture));
    EXPECT_EQ(ru[1], 1);
    EXPECT_EQ(rv[2], 1);
    km_object_decrementRefCount(read);
    // Removing a record needs no coordinates: with a null texture, null arrays are accepted too.
    ASSERT_TRUE(km_sDivSurfaceFace_setTexture(figures.face, 1, nullptr, nullptr, nullptr));
    ASSERT_TRUE(km_sDivSurfaceFace_getTexture(figures.face, 1, &read, ru, rv));
    EXPECT_EQ(read, nullptr);
    km_object_decrementRefCount(texture);
}

TEST(ApiMeshTextureExportsTest, UnaddedTexturesOnlyForUnaddedFiguresAndDroppedWithTheirHandle) {
    ApiTestDocument fixture;
    MeshTextureFigures figures;
    const double u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
    km_handle unadded = km_model_makeTexture();
    ASSERT_TRUE(km_triangleMeshTriangle_setTexture(figures.triangle, 0, unadded, u, v));
    ASSERT_TRUE(km_sDivSurfaceFace_setTexture(figures.face, 0, unadded, u, v));
    // This is the last reference, and the two mappings do not keep the texture alive. Both figures
    // must therefore lose their entry here, or they would point at a deleted texture.
    km_object_decrementRefCount(unadded); // deletes the texture
    km_handle read = nullptr;
    double ru[4], rv[4];
    EXPECT_FALSE(km_triangleMeshTriangle_getTexture(figures.triangle, 0, &read, ru, rv))
        << "the mapping went with the texture";
    ASSERT_TRUE(km_sDivSurfaceFace_getTexture(figures.face, 0, &read, ru, rv));
    EXPECT_EQ(read, nullptr) << "the record went with the texture";

    // Adding the figures changes the rule: the same calls with an unadded texture succeeded above
    // and are refused from here on. The part handles taken before the add remain in use.
    ASSERT_TRUE(km_model_addFigure(figures.mesh));
    ASSERT_TRUE(km_model_addFigure(figures.surface));
    km_handle another = km_model_makeTexture();
    EXPECT_FALSE(km_triangleMeshTriangle_setTexture(figures.triangle, 0, another, u, v))
        << "a mesh of the model maps only textures of the model";
    EXPECT_FALSE(km_sDivSurfaceFace_setTexture(figures.face, 0, another, u, v));
    km_object_decrementRefCount(another);
}

} // namespace
