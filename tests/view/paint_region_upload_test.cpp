// 3D painting on real views: a pen segment reaches every view's GL texture as
// a sub-image (no whole re-upload), and its undo re-sends the whole texture.
#include "tests/view/view_manager_test_host.h"
#include "tests/figures/unit_square_mesh.h"
#include "tests/view/engine_texture_readback.h"

#include "figures/materials/QxTexture.h"
#include "figures/materials/QxTexturePixelsUndoRecord.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxImageBuffer.h"
#include "materials/paint/QxPaintBrush.h"
#include "materials/paint/QxPaintSessionHandler.h"
#include "materials/paint/QxPaintSessionStart.h"
#include "view/Qx3DViewManagerEngineAccess.h"
#include "view/QxGLViewEngine.h"

#include <GL/gl.h>

#include <memory>
#include <vector>

#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif

namespace {

// Pixels of the image whose colour differs from what GL holds.
int paintRegionMismatches(const std::vector<std::uint8_t>& texels, const QxImageBuffer& image) {
    int wrong = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            std::uint8_t r = 0, g = 0, b = 0;
            image.getPixel(x, y, r, g, b);
            // Four bytes per pixel, rows packed without padding in the image's own row order:
            // pixel (30, 30) of a 64-wide image starts at byte (30 * 64 + 30) * 4 = 7800.
            const std::uint8_t* t =
                &texels[static_cast<std::size_t>((y * image.width() + x) * 4)];
            // The read-back bytes run blue, green, red, so t[0] is held against b and t[2] against
            // r. The fourth byte is not compared.
            if (t[0] != b || t[1] != g || t[2] != r)
                ++wrong;
        }
    return wrong;
}

class PaintRegionUpload : public ViewManagerFixture {
protected:
    // The remembered tool settings outlive a test, so they are dropped before and after it;
    // otherwise a pen size set here could carry over into the next session.
    PaintRegionUpload() { QxPaintToolSettings::forgetRemembered(); }
    ~PaintRegionUpload() override { QxPaintToolSettings::forgetRemembered(); }
};

TEST_F(PaintRegionUpload, PenSegmentIsASubImageInEveryViewAndUndoResendsTheTexture) {
    createManager();
    auto* texture = new QxTexture(QxImageBuffer(64, 64), nullptr);
    document->getTextureList().push_back(texture);
    QxTriangleMeshFigure* square = makeTexturedSquare(texture);
    document->addFigure(square);
    square->select(true);
    manager->rebuildTextureLists();

    QxPaintSessionHandler handler(*manager, *document);
    startPaintSession(handler, {0});
    ASSERT_EQ(handler.index().faces().size(), 2u);
    // The low byte is red: 0x0000ff has to read back as r = 255 below.
    handler.palette().setColor(0x0000ff, true);
    handler.settings().setSize(4);

    // Every view holds the texture, uploaded once.
    std::vector<QxGLViewEngine*> engines;
    for (const auto& view : manager->views())
        if (view->engine != nullptr && view->engine->hasContext())
            engines.push_back(view->engine.get());
    // With no engines both comparison loops would pass without checking anything, so an empty list
    // stops the test.
    ASSERT_FALSE(engines.empty()) << "the views need GL contexts";
    std::vector<long> uploads;
    int w = 0;
    int h = 0;
    for (QxGLViewEngine* engine : engines) {
        readEngineTexture(*engine, texture, w, h);
        ASSERT_EQ(w, 64);
        ASSERT_EQ(h, 64);
        // The count is taken after the read-back, so it is the baseline for a view that already
        // holds the texture.
        uploads.push_back(engine->getTextureUploadCount());
    }

    // A segment from pixel (20, 30) to (40, 30), its box backed up first.
    auto record = std::make_unique<QxTexturePixelsUndoRecord>(document.get());
    // The backup has to come before the stroke, because it keeps the pixels that the stroke
    // overwrites.
    ASSERT_TRUE(backupPaintSegment(*texture, 20, 30, 40, 30, 3, *record));
    // The half pixel aims at pixel centres in texture coordinates: 20.5 / 64 is the middle of
    // column 20.
    handler.strokeTextureSegment(texture, 20.5 / 64, 30.5 / 64, 40.5 / 64, 30.5 / 64, 1);
    std::uint8_t r = 0, g = 0, b = 0;
    texture->getImage().getPixel(30, 30, r, g, b);
    ASSERT_EQ(r, 255) << "the segment painted";
    // Drawing threads have to finish first, or the read-back could run while a texture is still
    // being updated.
    manager->waitForDrawingThreads();
    for (std::size_t i = 0; i < engines.size(); ++i) {
        const std::vector<std::uint8_t> texels = readEngineTexture(*engines[i], texture, w, h);
        EXPECT_EQ(paintRegionMismatches(texels, texture->getImage()), 0) << "view " << i;
        // Both checks are needed: equal pixels alone would also pass after a whole upload, and an
        // unchanged count alone would pass with a stale texture.
        EXPECT_EQ(engines[i]->getTextureUploadCount(), uploads[i])
            << "view " << i << ": no whole re-upload";
    }

    // Undo puts the old pixels back and every view gets the whole texture.
    handler.recordEdit(std::move(record));
    ASSERT_TRUE(document->undoHistory().undoLastEdit());
    texture->getImage().getPixel(30, 30, r, g, b);
    ASSERT_EQ(r, 0);
    manager->waitForDrawingThreads();
    for (std::size_t i = 0; i < engines.size(); ++i) {
        const std::vector<std::uint8_t> texels = readEngineTexture(*engines[i], texture, w, h);
        EXPECT_EQ(paintRegionMismatches(texels, texture->getImage()), 0) << "view " << i;
        // The stroke left the count at its baseline, so the undo accounts for exactly one upload
        // per view.
        EXPECT_EQ(engines[i]->getTextureUploadCount(), uploads[i] + 1) << "view " << i;
    }
}

} // namespace
