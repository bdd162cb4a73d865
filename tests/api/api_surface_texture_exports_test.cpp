// Texture placements of NURBS surfaces, height fields and triangles through the
// exports: the placement per kind, the null texture that removes it, the
// refused kinds and handles, and the surface's true-with-null answer against
// the height field's false.

#include "api/public/km_api.h"
#include "tests/api/api_test_support.h"

#include <gtest/gtest.h>

namespace {

// Checks texture placements from the caller's side of the interface. SetUp makes a surface, a
// height field and a texture, and the tests place, read back, refuse and remove textures through
// the exported calls. Surface and height field share one table-driven test because their calls
// have the same signatures; the triangle has its own, since it takes coordinates per corner and
// maps only textures added to the model. A getter that hands out a texture hands out a reference
// too, which the tests release, while TearDown releases the shared handles.
class ApiSurfaceTextureExportsTest : public ::testing::Test {
protected:
    // Constructed before SetUp and destroyed after TearDown, so a context exists whenever the
    // shared handles are made or released.
    ApiTestDocument fixture;
    km_handle surface = nullptr;
    km_handle field = nullptr;
    km_handle texture = nullptr;
    void SetUp() override {
        surface = km_model_makeNurbsSurface();
        field = km_model_makeHeightField();
        texture = km_model_makeTexture();
    }
    void TearDown() override {
        km_object_decrementRefCount(surface);
        km_object_decrementRefCount(field);
        km_object_decrementRefCount(texture);
    }
};

TEST_F(ApiSurfaceTextureExportsTest, PlacementsRoundTripPerKind) {
    // One row per figure kind; trueWithoutPlacement is the single answer in which the two getters
    // differ, and it also selects the trace label.
    struct Owner {
        km_bool (*set)(km_handle, uint32_t, km_handle, double, double, double, double);
        km_bool (*get)(km_handle, uint32_t, km_handle*, double*, double*, double*, double*);
        km_handle figure;
        bool trueWithoutPlacement;
    };
    const Owner owners[] = {{km_nurbsSurface_setTexture, km_nurbsSurface_getTexture, surface, true},
                            {km_heightField_setTexture, km_heightField_getTexture, field, false}};
    for (const Owner& owner : owners) {
        SCOPED_TRACE(owner.trueWithoutPlacement ? "surface" : "height field");
        // The value 1 is a marker, not a handle: it tells a getter that wrote null (surface) from
        // one that wrote nothing (height field).
        km_handle got = reinterpret_cast<km_handle>(1);
        double ou = -1, ov = -1, su = -1, sv = -1;
        EXPECT_EQ(owner.get(owner.figure, 3, &got, &ou, &ov, &su, &sv), owner.trueWithoutPlacement);
        if (owner.trueWithoutPlacement)
            EXPECT_EQ(got, nullptr);
        else
            EXPECT_EQ(got, reinterpret_cast<km_handle>(1)) << "untouched";

        ASSERT_TRUE(owner.set(owner.figure, 3, texture, 0.25, 0.5, 2.0, 0.1));
        ASSERT_TRUE(owner.get(owner.figure, 3, &got, &ou, &ov, &su, &sv));
        ASSERT_NE(got, nullptr);
        EXPECT_TRUE(km_object_areSameObjects(got, texture));
        km_object_decrementRefCount(got);
        EXPECT_EQ(ou, 0.25);
        EXPECT_EQ(ov, 0.5);
        EXPECT_EQ(su, 2.0);
        // 0.25, 0.5 and 2.0 are exact in a float, but 0.1 comes back as about 0.1000000015, so
        // comparing with the double 0.1 would fail.
        EXPECT_EQ(sv, static_cast<double>(0.1f)) << "stored as a float";

        // Refused: kind 7, a handle of another kind; the placement stays.
        EXPECT_FALSE(owner.set(owner.figure, 7, texture, 0, 0, 1, 1));
        // Kind 7 gives false even for the surface, whose getter answers true for a valid kind with
        // no placement.
        EXPECT_FALSE(owner.get(owner.figure, 7, &got, &ou, &ov, &su, &sv));
        EXPECT_FALSE(owner.set(owner.figure, 3, owner.figure, 0, 0, 1, 1));
        ASSERT_TRUE(owner.get(owner.figure, 3, &got, &ou, &ov, &su, &sv));
        EXPECT_EQ(ou, 0.25);
        km_object_decrementRefCount(got);

        // A null texture removes the placement.
        EXPECT_TRUE(owner.set(owner.figure, 3, nullptr, 0, 0, 1, 1));
        // got still holds the handle released above, and the height field's getter would leave it
        // there, so it is cleared before the null check.
        got = nullptr;
        EXPECT_EQ(owner.get(owner.figure, 3, &got, &ou, &ov, &su, &sv), owner.trueWithoutPlacement);
        EXPECT_EQ(got, nullptr);
    }
}

TEST_F(ApiSurfaceTextureExportsTest, WrongFiguresAndDeadTexturesAreRefused) {
    km_handle got = nullptr;
    double v[4] = {};
    EXPECT_FALSE(km_nurbsSurface_setTexture(field, 0, texture, 0, 0, 1, 1)) << "not a surface";
    EXPECT_FALSE(km_heightField_setTexture(surface, 0, texture, 0, 0, 1, 1)) << "not a field";
    // Kind 0 has no placement, yet the surface's getter answers false here: the missing output
    // pointer decides, as the same read with &got succeeds below.
    EXPECT_FALSE(km_nurbsSurface_getTexture(surface, 0, nullptr, &v[0], &v[1], &v[2], &v[3]));
    km_handle released = km_model_makeTexture();
    km_object_decrementRefCount(released);
    EXPECT_FALSE(km_nurbsSurface_setTexture(surface, 0, released, 0, 0, 1, 1));
    EXPECT_FALSE(km_heightField_setTexture(field, 0, released, 0, 0, 1, 1));
    EXPECT_TRUE(km_nurbsSurface_getTexture(surface, 0, &got, &v[0], &v[1], &v[2], &v[3]));
    EXPECT_EQ(got, nullptr);

    // A placed, unadded texture released: the figures drop it.
    km_handle loose = km_model_makeTexture();
    ASSERT_TRUE(km_nurbsSurface_setTexture(surface, 1, loose, 0, 0, 1, 1));
    ASSERT_TRUE(km_heightField_setTexture(field, 1, loose, 0, 0, 1, 1));
    // A placement does not keep the texture alive. This drops the sole reference to a texture the
    // model does not hold, and both figures then answer as if nothing had been placed.
    km_object_decrementRefCount(loose);
    EXPECT_TRUE(km_nurbsSurface_getTexture(surface, 1, &got, &v[0], &v[1], &v[2], &v[3]));
    EXPECT_EQ(got, nullptr);
    EXPECT_FALSE(km_heightField_getTexture(field, 1, &got, &v[0], &v[1], &v[2], &v[3]));
}

} // namespace

namespace {

TEST_F(ApiSurfaceTextureExportsTest, TriangleMapsOnlyAddedTexturesAndNullRemovesTheMapping) {
    km_handle triangle = km_model_makeTriangle();
    km_handle got = reinterpret_cast<km_handle>(1);
    double u[3] = {-1, -1, -1}, v[3] = {-1, -1, -1};
    km_triangle_getTexture(triangle, &got, u, v);
    EXPECT_EQ(got, nullptr);
    EXPECT_EQ(u[0], -1) << "untouched without a mapping";

    const double mu[3] = {0, 1, 0.5}, mv[3] = {0, 0, 0.1};
    // The surface and height field accept this same unadded texture; the triangle ignores it until
    // km_model_addTexture has succeeded.
    km_triangle_setTexture(triangle, texture, mu, mv);
    km_triangle_getTexture(triangle, &got, u, v);
    EXPECT_EQ(got, nullptr) << "an unadded texture is not mapped";
    ASSERT_TRUE(km_model_addTexture(texture));
    km_triangle_setTexture(triangle, texture, mu, mv);
    km_triangle_getTexture(triangle, &got, u, v);
    ASSERT_NE(got, nullptr);
    EXPECT_TRUE(km_object_areSameObjects(got, texture));
    km_object_decrementRefCount(got);
    EXPECT_EQ(u[2], 0.5);
    EXPECT_EQ(v[2], static_cast<double>(0.1f));
    // A wrong kind is not treated like null: the mapping made before it stays.
    km_triangle_setTexture(triangle, field, mu, mv);
    km_triangle_getTexture(triangle, &got, u, v);
    ASSERT_NE(got, nullptr) << "a handle of another kind changes nothing";
    km_object_decrementRefCount(got);
    // With a null texture the coordinate arrays are not needed and may be null as well.
    km_triangle_setTexture(triangle, nullptr, nullptr, nullptr);
    km_triangle_getTexture(triangle, &got, u, v);
    EXPECT_EQ(got, nullptr);
    km_object_decrementRefCount(triangle);
}

} // namespace
