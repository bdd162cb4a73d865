// Textures through the extension interface: the model's texture collection,
// pixels and pictures, backups into the extension's command, and hostile
// handles and sizes.

#include "api/QxExtensionList.h"
#include "api/QxTextureHandles.h"
#include "api/public/km_api.h"
#include "document/QxIndexedMeshBuild.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/Qx3DTriangle.h"
#include "materials/textures/QxImageFile.h"
#include "mesh/QxTriangleFigure.h"
#include "tests/api/api_test_support.h"
#include "tests/document/fake_view_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <cstdint>
#include <vector>

namespace {

// Exercises textures from both sides: the tests act through exported calls with handles, then look
// at the document, the figures or the stored image to see what really changed. A texture starts
// outside the model, may be added to it, and ends either when its last reference goes while
// unadded or when it is erased with no command open. Undo depends on order: a command is opened,
// backups are taken, pixels or attributes are changed, and the command is closed before the
// document steps back. Handles from the make and get calls are released by the test, even after
// their texture has died.
class ApiTextureExportsTest : public ::testing::Test {
protected:
    // A texture of the document with a black width x height picture.
    km_handle addTextureOfSize(std::uint32_t width, std::uint32_t height) {
        // The caller owns the returned handle and must release it. The checks are EXPECT because
        // ASSERT returns without a value and so cannot be used in a function that returns one.
        km_handle texture = km_model_makeTexture();
        // Rows are passed without padding, three bytes per pixel; the cast to size_t keeps the
        // product from being computed in 32 bits.
        std::vector<std::uint8_t> black(std::size_t{width} * height * 3, 0);
        EXPECT_TRUE(km_texture_setBitmap(texture, width, height, black.data()));
        EXPECT_TRUE(km_model_addTexture(texture));
        return texture;
    }
    // A triangle figure outside the document under an unregistered handle.
    km_handle textureLooseTriangle(QxTriangleFigure*& figure) {
        // The raw pointer goes out through the parameter so that a test can inspect the figure
        // while it holds the handle.
        figure = new QxTriangleFigure(Qx3DTriangle(Qx3DPoint(0, 0, 0), Qx3DPoint(1, 0, 0),
                                                   Qx3DPoint(0, 1, 0)),
                                      nullptr);
        // The context's handle is a number carried in a pointer type, hence the cast through
        // uintptr_t; it is not the figure's address.
        return reinterpret_cast<km_handle>(static_cast<std::uintptr_t>(
            fixture.context->makeHandle(std::make_unique<QxFigureHandle>(figure, false))));
    }

    ApiTestDocument fixture;
};

TEST_F(ApiTextureExportsTest, TheModelAddsFindsAndErasesTextures) {
    EXPECT_EQ(km_model_getTextureCount(), 0);
    km_handle made = km_model_makeTexture();
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(km_object_isRegisteredInDB(made));
    // The add has to happen inside a command to become a step that can be undone; without one the
    // history moves below would have nothing to act on.
    ASSERT_TRUE(km_model_beginUndoCommand(u"テクスチャ"));
    ASSERT_TRUE(km_model_addTexture(made));
    EXPECT_FALSE(km_model_addTexture(made)) << "already in the model";
    ASSERT_TRUE(km_model_endUndoCommand());
    EXPECT_TRUE(km_object_isRegisteredInDB(made));
    EXPECT_TRUE(fixture.document.isTexturesChanged());
    // This is a second handle to the same texture with its own reference, so both found and made
    // are released at the end.
    km_handle found = km_model_getTexture(0);
    EXPECT_TRUE(km_object_areSameObjects(found, made));
    // With one texture, 1 is the first index past the end, and 0xFFFFFFFF would turn into -1 if it
    // were read as a signed index.
    for (std::uint32_t bad : {1u, 0xFFFFFFFFu})
        EXPECT_EQ(km_model_getTexture(bad), nullptr) << bad;
    EXPECT_FALSE(km_model_eraseTexture(1));

    // Undoing the command takes the texture out again; redo brings it back.
    ASSERT_TRUE(km_model_setCurrentCommandPos(0));
    EXPECT_EQ(km_model_getTextureCount(), 0);
    ASSERT_TRUE(fixture.document.redoNextEdit());
    EXPECT_EQ(km_model_getTextureCount(), 1);

    // Erased outside a command the texture is deleted: its handles die.
    ASSERT_TRUE(km_model_eraseTexture(0));
    EXPECT_EQ(km_model_getTextureCount(), 0);
    EXPECT_EQ(km_texture_getName(made), nullptr);
    EXPECT_EQ(km_texture_getName(found), nullptr);
    // Dead handles still occupy the context's table until they are released; the count of 0 below
    // depends on both releases.
    for (km_handle handle : {made, found})
        km_object_decrementRefCount(handle);
    EXPECT_EQ(fixture.context->handles().size(), 0u);
}

TEST_F(ApiTextureExportsTest, ErasingInsideACommandTakesTheTextureOffFiguresAndUndoRestoresIt) {
    km_handle texture = addTextureOfSize(4, 4);
    // Kept as a raw pointer to show that undo puts the same object back, not a copy. It stays
    // valid after the erase because the command's record holds the texture.
    QxTexture* picture = findApiTexture(*fixture.context, texture);
    auto* triangle = new QxTriangleFigure(
        Qx3DTriangle(Qx3DPoint(0, 0, 0), Qx3DPoint(1, 0, 0), Qx3DPoint(0, 1, 0)),
        fixture.document.getMaterialList().front());
    auto mapping = std::make_unique<QxTriangleTexCoords>();
    mapping->texture = picture;
    // A recognisable coordinate: finding 1.0 in u[1] after undo shows that the whole mapping
    // returned, not just its texture pointer.
    mapping->u[1] = 1.0f;
    triangle->setTextureMapping(std::move(mapping));
    fixture.document.addFigure(triangle);
    // A mesh keeps its textures per triangle: its snapshot record brings them back.
    auto* mesh = new QxTriangleMeshFigure;
    auto shape = std::make_unique<QxTriangleMesh>();
    // One triangle: the three lists give the first, second and third corner index of each
    // triangle, here 0, 1 and 2.
    buildIndexedTriangleMesh(*shape, {Qx3DPoint(0, 0, 0), Qx3DPoint(1, 0, 0), Qx3DPoint(0, 1, 0)},
                             {0}, {1}, {2});
    // release() gives the shape up to the mesh; keeping it in the unique_ptr as well would delete
    // it twice.
    mesh->setShape(shape.release());
    mesh->setMaterial(fixture.document.getMaterialList().front());
    auto corners = std::make_unique<QxTriangleTexCoords>();
    corners->texture = picture;
    mesh->setTriangleTextureCoords(std::move(corners), 0, kTextureStandard);
    // Without this check the later "uses no texture" result could pass on a mesh that never had
    // one.
    ASSERT_TRUE(mesh->usesTexture(picture));
    fixture.document.addFigure(mesh);

    ASSERT_TRUE(km_model_beginUndoCommand(u"削除"));
    ASSERT_TRUE(km_model_eraseTexture(0));
    ASSERT_TRUE(km_model_endUndoCommand());
    // A null argument asks whether the figure uses any texture at all, so false means the mapping
    // is gone, not merely pointing elsewhere.
    EXPECT_FALSE(triangle->usesTexture(nullptr));
    EXPECT_FALSE(mesh->usesTexture(nullptr));
    EXPECT_EQ(km_model_getTextureCount(), 0);
    EXPECT_TRUE(km_texture_setName(texture, u"保留中")) << "the record holds the texture";

    ASSERT_TRUE(fixture.document.undoLastEdit());
    ASSERT_EQ(km_model_getTextureCount(), 1);
    EXPECT_EQ(fixture.document.getTextureList()[0], picture);
    ASSERT_TRUE(triangle->usesTexture(picture));
    EXPECT_FLOAT_EQ(triangle->getStoredTextureMapping()->u[1], 1.0f);
    EXPECT_TRUE(mesh->usesTexture(picture));
    // Redo has to take the texture off both figures again, not just out of the model's list.
    ASSERT_TRUE(fixture.document.redoNextEdit());
    EXPECT_FALSE(triangle->usesTexture(nullptr));
    EXPECT_FALSE(mesh->usesTexture(nullptr));
    km_object_decrementRefCount(texture);
}

TEST_F(ApiTextureExportsTest, PixelsReadBackAndAccessOutsideThePictureFails) {
    // Width and height differ so that swapped axes would show; the last valid pixel is (4, 2).
    km_handle texture = addTextureOfSize(5, 3);
    int32_t width = 0;
    int32_t height = 0;
    km_texture_getSize(texture, &width, &height);
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 3);
    // Adding the texture has already set the changed flag; clearing it here ties the next check to
    // setPixel alone.
    fixture.document.clearTexturesChanged();
    ASSERT_TRUE(km_texture_setPixel(texture, 4, 2, 10, 20, 30));
    EXPECT_TRUE(fixture.document.isTexturesChanged());
    uint8_t r = 0, g = 0, b = 0;
    ASSERT_TRUE(km_texture_getPixel(texture, 4, 2, &r, &g, &b));
    EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({10, 20, 30}));

    struct Outside {
        std::uint32_t x, y;
    };
    // One step past each edge, then the largest unsigned value, which would pass a mere
    // upper-bound check if it were converted to -1.
    for (const Outside& at : {Outside{5, 0}, Outside{0, 3}, Outside{0xFFFFFFFFu, 0},
                              Outside{0, 0xFFFFFFFFu}}) {
        // Reset for each case, so that a 7 afterwards proves the failed read wrote nothing.
        r = g = b = 7;
        EXPECT_FALSE(km_texture_getPixel(texture, at.x, at.y, &r, &g, &b)) << at.x << "," << at.y;
        EXPECT_EQ(r, 7);
        EXPECT_FALSE(km_texture_setPixel(texture, at.x, at.y, 1, 2, 3)) << at.x << "," << at.y;
    }
    // The position is valid here; the null red pointer alone causes the refusal.
    EXPECT_FALSE(km_texture_getPixel(texture, 0, 0, nullptr, &g, &b));
    // A texture without a picture has no pixels.
    km_handle empty = km_model_makeTexture();
    EXPECT_FALSE(km_texture_setPixel(empty, 0, 0, 1, 2, 3));
    // A live texture without a picture reports 0 x 0 and overwrites the 5 and 3 from above,
    // whereas a bad handle leaves the outputs as they were.
    km_texture_getSize(empty, &width, &height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    km_object_decrementRefCount(empty);
    km_object_decrementRefCount(texture);
}

TEST_F(ApiTextureExportsTest, BitmapsGoOutRedFirstAndComeInBlueFirstWithPaddedRows) {
    km_handle texture = km_model_makeTexture();
    std::vector<std::uint8_t> given(5 * 2 * 3);
    // The 30 bytes run from 1 to 30, all different, so a misplaced byte or row is noticed.
    for (std::size_t i = 0; i < given.size(); ++i)
        given[i] = static_cast<std::uint8_t>(i + 1);
    ASSERT_TRUE(km_texture_setBitmap(texture, 5, 2, given.data()));
    const QxImageBuffer& image = findApiTexture(*fixture.context, texture)->getImage();
    // A row of 5 pixels takes 15 bytes and is stored in 16, so row 1 begins at stored byte 16 but
    // at given byte 15.
    EXPECT_EQ(image.stride(), 16) << "15 bytes of pixels and one of padding";
    EXPECT_EQ(image.pixels()[16], given[15]) << "row 1 starts after the padding";

    // One extra byte that must stay untouched: rows of exactly 15 bytes.
    std::vector<std::uint8_t> read(given.size() + 1, 0xEE);
    km_texture_getBitmap(texture, read.data());
    EXPECT_EQ(read.back(), 0xEE);
    for (std::size_t pixel = 0; pixel < 10; ++pixel) {
        // Pixel 0 was given as 1, 2, 3 in the order blue, green, red, so it is read as 3, 2, 1.
        EXPECT_EQ(read[3 * pixel], given[3 * pixel + 2]) << pixel;
        EXPECT_EQ(read[3 * pixel + 1], given[3 * pixel + 1]) << pixel;
        EXPECT_EQ(read[3 * pixel + 2], given[3 * pixel]) << pixel;
    }
    // Handing the read bytes back swaps red and blue.
    ASSERT_TRUE(km_texture_setBitmap(texture, 5, 2, read.data()));
    std::vector<std::uint8_t> again(given.size());
    km_texture_getBitmap(texture, again.data());
    for (std::size_t pixel = 0; pixel < 10; ++pixel) {
        // Two swaps cancel out: pixel 0 goes in as 3, 2, 1 and comes out as 1, 2, 3, the bytes
        // first given.
        EXPECT_EQ(again[3 * pixel], given[3 * pixel]) << pixel;
        EXPECT_EQ(again[3 * pixel + 2], given[3 * pixel + 2]) << pixel;
    }
    km_object_decrementRefCount(texture);
}

TEST_F(ApiTextureExportsTest, RefusedPicturesKeepTheOldOneAndShortBuffersGetNothing) {
    km_handle texture = km_model_makeTexture();
    // All bytes are equal, so the exchange of red and blue on the way out cannot disturb the
    // comparison with the buffer below.
    std::vector<std::uint8_t> pixels(4 * 4 * 3, 9);
    ASSERT_TRUE(km_texture_setBitmap(texture, 4, 4, pixels.data()));
    struct Refused {
        const char* what;
        std::uint32_t width, height;
        const std::uint8_t* data;
    };
    // The buffer has just 48 bytes, so the large sizes must be refused before any pixel is read.
    // 65535 x 65535 is 4,294,836,225 pixels, which fits 32 bits, but three times that in bytes
    // does not.
    for (const Refused& bad : {Refused{"width 0", 0, 4, pixels.data()},
                               Refused{"height 0", 4, 0, pixels.data()},
                               Refused{"null pixels", 4, 4, nullptr},
                               Refused{"beyond the caps", 70000, 70000, pixels.data()},
                               Refused{"too many pixels", 65535, 65535, pixels.data()}}) {
        EXPECT_FALSE(km_texture_setBitmap(texture, bad.width, bad.height, bad.data)) << bad.what;
        int32_t width = 0, height = 0;
        km_texture_getSize(texture, &width, &height);
        EXPECT_EQ(width, 4) << bad.what;
        EXPECT_EQ(height, 4) << bad.what;
    }
    // The capacity twins: one byte short writes and reads nothing.
    EXPECT_FALSE(km_texture_setBitmap_n(texture, 2, 2, pixels.data(), 11));
    std::vector<std::uint8_t> read(48, 0xAB);
    EXPECT_FALSE(km_texture_getBitmap_n(texture, read.data(), 47));
    EXPECT_EQ(read, std::vector<std::uint8_t>(48, 0xAB));
    EXPECT_TRUE(km_texture_getBitmap_n(texture, read.data(), 48));
    EXPECT_EQ(read, pixels);
    ASSERT_TRUE(km_texture_setBitmap_n(texture, 2, 2, pixels.data(), 12));
    int32_t width = 0, height = 0;
    km_texture_getSize(texture, &width, &height);
    EXPECT_EQ(width, 2);
    km_object_decrementRefCount(texture);
}

TEST_F(ApiTextureExportsTest, AttributesAndTheirDocumentFlags) {
    km_handle texture = addTextureOfSize(2, 2);
    EXPECT_TRUE(km_texture_setName(texture, u"木目"));
    EXPECT_EQ(std::u16string(km_texture_getName(texture)), u"木目");
    // The name set before is kept apart from this case: a null name is refused, not taken as an
    // empty one.
    EXPECT_FALSE(km_texture_setName(texture, nullptr));
    km_texture_setInterpolation(texture, 0);
    EXPECT_FALSE(km_texture_isInterpolation(texture));
    struct Strength {
        double value;
        bool accepted;
    };
    // Zero is the lowest accepted strength. NaN needs its own case because a test such as value <
    // 0 is false for it. After both refusals the strength is still 2.5, the last accepted value.
    for (const Strength& s : {Strength{0.0, true}, Strength{2.5, true}, Strength{-0.1, false},
                              Strength{std::nan(""), false}})
        EXPECT_EQ(km_texture_setStrength(texture, s.value) != 0, s.accepted) << s.value;
    EXPECT_DOUBLE_EQ(km_texture_getStrength(texture), 2.5);

    fixture.document.clearTexturesChanged();
    // The transparent colour is tried before the clipping colour, since the flag the latter sets
    // would hide the result here.
    km_texture_setTransColor(texture, 1, 1, 2, 3);
    EXPECT_FALSE(fixture.document.isTexturesChanged()) << "the transparent colour sets no flag";
    km_bool on = 0;
    uint8_t r = 0, g = 0, b = 0;
    km_texture_getTransColor(texture, &on, &r, &g, &b);
    EXPECT_EQ(std::vector<int>({on, r, g, b}), std::vector<int>({1, 1, 2, 3}));
    km_texture_setClipColor(texture, 1, 4, 5, 6);
    EXPECT_TRUE(fixture.document.isTexturesChanged()) << "the clipping colour sets it";
    km_texture_getClipColor(texture, &on, &r, &g, &b);
    EXPECT_EQ(std::vector<int>({on, r, g, b}), std::vector<int>({1, 4, 5, 6}));
    km_object_decrementRefCount(texture);
}

TEST_F(ApiTextureExportsTest, ARectangleBackupCoversOneMorePixelEachWayAndUndoRestoresIt) {
    km_handle texture = addTextureOfSize(4, 4);
    km_handle loose = km_model_makeTexture();
    // The rectangle is valid and the texture is in the model, so the missing command is the reason
    // for the refusal.
    EXPECT_FALSE(km_texture_backupPartForCommand(texture, 0, 0, 1, 1)) << "no open command";
    ASSERT_TRUE(km_model_beginUndoCommand(u"塗り"));
    struct Refused {
        const char* what;
        km_handle handle;
        std::uint32_t x, y, width, height;
    };
    // In a picture 4 pixels wide and high the last index is 3, so a start at 4 is already outside.
    // These cases run with a command open, so that cannot be why they fail.
    for (const Refused& bad : {Refused{"width 0", texture, 0, 0, 0, 1},
                               Refused{"height 0", texture, 0, 0, 1, 0},
                               Refused{"x at the width", texture, 4, 0, 1, 1},
                               Refused{"y at the height", texture, 0, 4, 1, 1},
                               Refused{"not registered", loose, 0, 0, 1, 1}})
        EXPECT_FALSE(km_texture_backupPartForCommand(bad.handle, bad.x, bad.y, bad.width, bad.height))
            << bad.what;
    // (1, 1, 1, 1) covers (1, 1) to (2, 2); sizes near 2^32 are clamped, not wrapped.
    ASSERT_TRUE(km_texture_backupPartForCommand(texture, 1, 1, 1, 1));
    // In 32 bits 3 + 0xFFFFFFFF wraps to 2, which lies before the start; clamped to the picture,
    // the rectangle covers just the pixel (3, 3).
    ASSERT_TRUE(km_texture_backupPartForCommand(texture, 3, 3, 0xFFFFFFFFu, 0xFFFFFFFFu));
    // Painting comes after the backups, as a backup keeps the pixels found at the time of the
    // call.
    for (std::uint32_t y = 0; y < 4; ++y)
        for (std::uint32_t x = 0; x < 4; ++x)
            ASSERT_TRUE(km_texture_setPixel(texture, x, y, 200, 100, 50));
    ASSERT_TRUE(km_model_endUndoCommand());
    ASSERT_TRUE(fixture.document.undoLastEdit());
    for (std::uint32_t y = 0; y < 4; ++y)
        for (std::uint32_t x = 0; x < 4; ++x) {
            uint8_t r = 0, g = 0, b = 0;
            ASSERT_TRUE(km_texture_getPixel(texture, x, y, &r, &g, &b));
            // Five of the 16 pixels go back to black: four from the first rectangle and one from
            // the second. The other 11 stay at 200, because setPixel by itself records nothing for
            // undo.
            const bool restored = (x >= 1 && x <= 2 && y >= 1 && y <= 2) || (x == 3 && y == 3);
            EXPECT_EQ(r, restored ? 0 : 200) << x << "," << y;
        }
    km_object_decrementRefCount(loose);
    km_object_decrementRefCount(texture);
}

TEST_F(ApiTextureExportsTest, AWholeBackupBringsBackPictureAttributesAndExtraData) {
    km_handle texture = addTextureOfSize(2, 2);
    ASSERT_TRUE(km_texture_setName(texture, u"元"));
    EXPECT_FALSE(km_texture_backupForCommand(texture)) << "no open command";
    ASSERT_TRUE(km_model_beginUndoCommand(u"変更"));
    // Taken before the changes, so the record holds the 2 x 2 picture, the old name and no "tag"
    // entry.
    ASSERT_TRUE(km_texture_backupForCommand(texture));
    std::vector<std::uint8_t> bigger(3 * 3 * 3, 77);
    ASSERT_TRUE(km_texture_setBitmap(texture, 3, 3, bigger.data()));
    ASSERT_TRUE(km_texture_setName(texture, u"新"));
    const std::uint32_t tag = 0x12345678;
    ASSERT_TRUE(km_texture_setExtraData(texture, u"tag", &tag, sizeof tag));
    ASSERT_TRUE(km_model_endUndoCommand());
    EXPECT_EQ(km_texture_getExtraDataSize(texture, u"tag"), 4);

    ASSERT_TRUE(fixture.document.undoLastEdit());
    EXPECT_EQ(std::u16string(km_texture_getName(texture)), u"元");
    int32_t width = 0, height = 0;
    km_texture_getSize(texture, &width, &height);
    EXPECT_EQ(width, 2);
    // The tag did not exist at the time of the backup, so undo removes it; a missing entry has
    // size 0.
    EXPECT_EQ(km_texture_getExtraDataSize(texture, u"tag"), 0);
    // Redo brings the new data back, so the undo must have kept the changed state when it restored
    // the old one.
    ASSERT_TRUE(fixture.document.redoNextEdit());
    std::uint32_t read = 0;
    // The entry has 4 bytes; a capacity of 3 is refused rather than filled with a part of it.
    EXPECT_FALSE(km_texture_getExtraData_n(texture, u"tag", &read, 3));
    ASSERT_TRUE(km_texture_getExtraData(texture, u"tag", &read));
    EXPECT_EQ(read, tag);
    EXPECT_FALSE(km_texture_setExtraData(texture, u"tag", nullptr, 4));
    EXPECT_FALSE(km_texture_setExtraData(texture, u"tag", &tag, -1));
    km_object_decrementRefCount(texture);
}

TEST_F(ApiTextureExportsTest, RecordsOfATextureDeletedLaterDoNothing) {
    km_handle texture = addTextureOfSize(2, 2);
    ASSERT_TRUE(km_model_beginUndoCommand(u"塗り"));
    // Both kinds of backup are recorded, so each must later cope with a texture that has gone.
    ASSERT_TRUE(km_texture_backupForCommand(texture));
    ASSERT_TRUE(km_texture_backupPartForCommand(texture, 0, 0, 1, 1));
    ASSERT_TRUE(km_texture_setExtraData(texture, u"k", "ab", 2));
    ASSERT_TRUE(km_texture_setPixel(texture, 0, 0, 1, 2, 3));
    ASSERT_TRUE(km_model_endUndoCommand());
    // The erase has no command to hold the texture, so it is deleted while the earlier command's
    // records remain in the history.
    ASSERT_TRUE(km_model_eraseTexture(0)) << "outside a command: deleted";
    // Undo and redo of the command must not reach the freed texture.
    fixture.document.undoLastEdit();
    fixture.document.redoNextEdit();
    EXPECT_EQ(km_texture_getName(texture), nullptr);
    km_object_decrementRefCount(texture);
}

TEST_F(ApiTextureExportsTest, HostileHandlesChangeNothing) {
    km_handle texture = km_model_makeTexture();
    km_handle material = km_model_makeMaterial();
    km_handle released = km_model_makeTexture();
    km_object_decrementRefCount(released);
    // A value that is neither null nor obtained from any call here, so the lookup has to reject it
    // without treating it as an address.
    const km_handle forged = reinterpret_cast<km_handle>(std::uintptr_t{0x7777000000001});
    // Exactly the 12 bytes of a 2 x 2 picture, so the handle is the one thing wrong with the
    // setBitmap call.
    std::vector<std::uint8_t> pixels(12, 1);
    // km_handle{nullptr} gives the first entry the same type as the others; a bare nullptr would
    // keep the list's type from being deduced.
    for (km_handle bad : {km_handle{nullptr}, material, released, forged}) {
        EXPECT_FALSE(km_texture_setBitmap(bad, 2, 2, pixels.data()));
        EXPECT_FALSE(km_texture_setName(bad, u"x"));
        EXPECT_EQ(km_texture_getName(bad), nullptr);
        // Zero is also a strength a texture may have, so this answer alone does not tell a caller
        // that the handle was bad.
        EXPECT_EQ(km_texture_getStrength(bad), 0.0);
        EXPECT_FALSE(km_model_addTexture(bad));
        // The markers -1 and 9 show that the getters leave their outputs alone for a bad handle
        // instead of writing zeros.
        int32_t width = -1, height = -1;
        km_texture_getSize(bad, &width, &height);
        EXPECT_EQ(width, -1);
        km_bool on = 9;
        uint8_t r = 9, g = 9, b = 9;
        km_texture_getClipColor(bad, &on, &r, &g, &b);
        EXPECT_EQ(on, 9);
        EXPECT_EQ(km_texture_getExtraDataSize(bad, u"x"), 0);
    }
    EXPECT_EQ(km_material_getName(texture), nullptr) << "a texture is no material";
    km_object_decrementRefCount(material);
    km_object_decrementRefCount(texture);
}

TEST_F(ApiTextureExportsTest, ALooseFigureDropsADeletedTexture) {
    QxTriangleFigure* figure = nullptr;
    km_handle triangle = textureLooseTriangle(figure);
    km_handle texture = km_model_makeTexture();
    auto mapping = std::make_unique<QxTriangleTexCoords>();
    // The mapping stores a plain pointer and holds no reference, so the texture's deletion has to
    // clear it from the figure.
    mapping->texture = findApiTexture(*fixture.context, texture);
    figure->setTextureMapping(std::move(mapping));
    ASSERT_TRUE(figure->usesTexture(nullptr));
    // The last reference to an unadded texture deletes it. The figure is in no document list, yet
    // it has to be reached as well.
    km_object_decrementRefCount(texture);
    EXPECT_FALSE(figure->usesTexture(nullptr)) << "no dangling texture in the figure";
    km_object_decrementRefCount(triangle);
}

TEST_F(ApiTextureExportsTest, ATextureFromAnImageFile) {
    QxImageBuffer image(3, 2);
    // The marked pixel is in the last column and row with three different channels, so a flipped
    // picture or swapped colours would be noticed.
    image.setPixel(2, 1, 90, 80, 70);
    const std::string path = fixture.folder.file("画像.bmp");
    writeImageFile(path, image, QxGrayImage(), false);
    EXPECT_EQ(km_model_makeTextureFromBmpFile(nullptr), nullptr);
    const std::string other = fixture.folder.file("picture.xyz");
    // Copying char by char into char16_t is right for ASCII alone, which is why the Japanese file
    // name is written as a u"" literal further down.
    EXPECT_EQ(km_model_makeTextureFromBmpFile(std::u16string(other.begin(), other.end()).c_str()),
              nullptr) << "an extension no reader takes";
    const std::string missing = fixture.folder.file("missing.png");
    EXPECT_EQ(km_model_makeTextureFromBmpFile(std::u16string(missing.begin(), missing.end()).c_str()),
              nullptr);
    // The folder name is ASCII; the file name is read back through UTF-8.
    std::u16string name = std::u16string(fixture.folder.path.begin(), fixture.folder.path.end()) +
                          u"/画像.bmp";
    km_handle texture = km_model_makeTextureFromBmpFile(name.c_str());
    ASSERT_NE(texture, nullptr);
    EXPECT_FALSE(km_object_isRegisteredInDB(texture));
    uint8_t r = 0, g = 0, b = 0;
    ASSERT_TRUE(km_texture_getPixel(texture, 2, 1, &r, &g, &b));
    EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({90, 80, 70}));
    km_object_decrementRefCount(texture);
}

} // namespace

namespace {

// The C extension's whole run: what it made, its one undo step, and the
// answers it logged.
TEST(ApiMaterialTextureExtensionTest, ACExtensionPaintsATextureAndMakesAMaterialInOneStep) {
    ApiTestDocument fixture;
    FakeViewManager views;
    // The first context is destroyed before its successor is built; assigning directly would
    // construct the second while the first was still alive.
    fixture.context.reset();
    fixture.context = std::make_unique<QxApiContext>(fixture.document, &views, nullptr);
    // Sets the environment variable that names the log, so it has to exist before the extension
    // runs.
    ApiExtensionLog log(fixture.folder.file("log.txt"));
    QxExtensionList list;
    ASSERT_TRUE(list.registerExtension(std::string(KM_TEST_EXTENSION_DIR) + "/materialpaint.so"));
    ASSERT_EQ(list.execute(20000, {}, {}), QxExtensionRunResult::done);

    // The whole list is compared, so the order of the lines and each logged answer count,
    // including the 0 of calls that should be refused.
    const std::vector<std::string> expected = {
        "paint setBitmap 1", "paint addTexture 1",   "paint backupPart 1",
        "paint painted 4",   "paint outside 0",      "paint shortRead 0",
        "paint firstRed 255", "paint lastRed 10",    "paint clip 1123",
        "paint transparency 1", "paint badReflection 0", "paint shadowing 0",
        "paint parameters 1", "paint diffuseKind 1", "paint extraData 1",
        "paint addMaterial 1"};
    EXPECT_EQ(log.lines(), expected);
    // A depth of 0 means that every lock taken on the views during the run was released again.
    EXPECT_EQ(views.lockDepth, 0);
    EXPECT_EQ(fixture.context->handles().size(), 0u) << "it released what it made";
    ASSERT_EQ(fixture.document.getTextureList().size(), 1u);
    // The document starts with one material, so the new one is at index 1, and undo below brings
    // the count back to one.
    ASSERT_EQ(fixture.document.getMaterialList().size(), 2u);
    EXPECT_EQ(fixture.document.getMaterialList()[1]->name, u"赤い材質");
    std::uint8_t r = 0, g = 0, b = 0;
    ASSERT_TRUE(fixture.document.getTextureList()[0]->getImage().getPixel(1, 1, r, g, b));
    EXPECT_EQ(r, 255);

    // The texture and the material share one history entry, so going to position 0 removes both
    // and a single redo restores them.
    ASSERT_EQ(fixture.document.undoHistory().count(), 1);
    ASSERT_TRUE(fixture.document.jumpToHistory(0));
    EXPECT_TRUE(fixture.document.getTextureList().empty());
    EXPECT_EQ(fixture.document.getMaterialList().size(), 1u);
    ASSERT_TRUE(fixture.document.redoNextEdit());
    ASSERT_EQ(fixture.document.getTextureList().size(), 1u);
    EXPECT_EQ(fixture.document.getTextureList()[0]->name, u"塗り");
}

} // namespace
