/*
 * Checks that the record is plain data holding three float coordinate pairs and one texture
 * pointer that it does not own. A copy carries the same pointer value and stays usable after its
 * source is gone.
 */
#include "geometry/QxTriangleTextureCoords.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The record never looks inside its texture, so any address stands for one.
QxTexture* fakeTexture() {
    alignas(16) static unsigned char storage[16];
    return reinterpret_cast<QxTexture*>(storage);
}

TEST(QxTriangleTextureCoords, DefaultHasZeroCoordinatesAndNoTexture) {
    const QxTriangleTextureCoords coords;
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(coords.u[k], 0.0f);
        EXPECT_EQ(coords.v[k], 0.0f);
    }
    EXPECT_EQ(coords.texture, nullptr);
}

TEST(QxTriangleTextureCoords, CopyAndAssignmentShareTheTexture) {
    auto original = std::make_unique<QxTriangleTextureCoords>();
    original->texture = fakeTexture();
    for (int k = 0; k < 3; ++k) {
        // Quarter steps are exact in binary, so the exact comparisons below hold: u becomes 0.25,
        // 0.5, 0.75 and v becomes 1, 0.75, 0.5.
        original->u[k] = 0.25f * static_cast<float>(k + 1);
        original->v[k] = 1.0f - 0.25f * static_cast<float>(k);
    }

    const QxTriangleTextureCoords copied(*original);
    QxTriangleTextureCoords assigned;
    assigned = *original;
    // The reference values need a copy of their own, because the source is deleted before the
    // comparison.
    const QxTriangleTextureCoords expected = *original;
    // Deleting the source frees nothing it refers to (the sanitizers watch).
    original.reset();
    const QxTriangleTextureCoords* records[] = {&copied, &assigned};
    for (const QxTriangleTextureCoords* c : records) {
        EXPECT_EQ(c->texture, fakeTexture());
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(c->u[k], expected.u[k]);
            EXPECT_EQ(c->v[k], expected.v[k]);
        }
    }
}

TEST(QxTriangleTextureCoords, DoublesAreStoredAsTheNearestFloat) {
    QxTriangleTextureCoords coords;
    coords.u[0] = static_cast<float>(0.1);
    coords.v[2] = static_cast<float>(0.1);
    // Widening a float to double is exact, so this literal is the float nearest to 0.1 written out
    // in full.
    EXPECT_EQ(static_cast<double>(coords.u[0]), 0.100000001490116119384765625);
    EXPECT_EQ(static_cast<double>(coords.v[2]), 0.100000001490116119384765625);
}

} // namespace
