// The 2D paint frame without its window: zoom and scrolling, the mapping of
// client points to pixels, pen strokes and clicks as history entries, the
// colour pick and the image replacement of a paste or load.

#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxImageBuffer.h"
#include "materials/paint/QxPaintFrameForm.h"
#include "materials/paint/QxPaintSessionHandler.h"
#include "tests/document/document_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Drives the paint form through plain calls in place of window messages and checks pixels, zoom
// state and history. The fixture puts one textured square into a document, starts a session
// handler on it and hands that handler to the form, so settings and palette are changed on the
// handler while presses and moves go to the form. Each test first gives the form its texture and
// client size, then usually a fixed zoom, because the meaning of client points depends on both.
// Image rows count upwards while client rows count downwards, so client row 20 of a 256 high image
// is image row 235.
QxTriangleMeshFigure* paintFrameSquare(QxTexture* texture) {
    auto* shape = new QxTriangleMeshShape();
    std::vector<bool> accepted;
    shape->build(accepted, {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}}, {0, 0}, {1, 2}, {2, 3});
    auto* figure = new QxTriangleMeshFigure();
    figure->setShape(shape);
    for (int t = 0; t < 2; ++t) {
        auto coords = std::make_unique<QxTriangleTexCoords>();
        coords->texture = texture;
        coords->u[1] = 1.0f;
        coords->v[2] = 1.0f;
        figure->setTriangleTextureCoords(std::move(coords), t, 0);
    }
    return figure;
}

// Packs red into the lowest byte, the same layout as the palette colours, so 0x0000FF is pure red.
// The components 9, 8, 7 give 0x070809.
std::uint32_t paintFramePixel(const QxTexture& texture, int x, int y) {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    texture.getImage().getPixel(x, y, r, g, b);
    return r | (g << 8) | (b << 16);
}

} // namespace

// The form works on the handler by reference, so it is created after the handler and released
// before it. Remembered tool settings outlive a handler, so they are forgotten on both sides of a
// test, the second time once the handler is gone, and no test sees another's tool or size.
class PaintFrameFormTest : public DocumentFixture {
protected:
    PaintFrameFormTest() {
        QxPaintToolSettings::forgetRemembered();
        texture = new QxTexture(QxImageBuffer(256, 256), nullptr);
        texture->name = u"板";
        document->getTextureList().push_back(texture);
        QxTriangleMeshFigure* square = paintFrameSquare(texture);
        document->addFigure(square);
        square->select(true);
        handler = std::make_unique<QxPaintSessionHandler>(views, *document);
        startPaintSession(*handler, {0});
        handler->settings().size = 3;
        // True sets the colour of the left button, false that of the right. In the calls below,
        // button 1 is the left one and 0 the right.
        handler->palette().setColor(0x0000FF, true);
        handler->palette().setColor(0x00FF00, false);
        form = std::make_unique<QxPaintFrameForm>(*handler);
    }
    ~PaintFrameFormTest() override {
        form.reset();
        handler.reset();
        QxPaintToolSettings::forgetRemembered();
    }
    std::size_t historySize() const {
        return document->undoHistory().historyBox().entries().size();
    }

    QxTexture* texture = nullptr;
    std::unique_ptr<QxPaintSessionHandler> handler;
    std::unique_ptr<QxPaintFrameForm> form;
};

TEST_F(PaintFrameFormTest, AutomaticZoomFitsWithoutScrollBarsAndZoomCommandsScroll) {
    // The fit leaves one client pixel spare: min(100 / 256, 200 / 256), so the width decides.
    // After the resize to 201 by 101 the height decides, with the same factor.
    form->setTexture(texture, 101, 201);
    EXPECT_TRUE(form->isAutomatic());
    EXPECT_DOUBLE_EQ(form->zoom(), 100.0 / 256.0);
    EXPECT_EQ(form->horizontalRange(), 0);
    EXPECT_EQ(form->verticalRange(), 0);
    // Centred vertically: (201 - 100) / 2.
    EXPECT_EQ(form->originX(), 0);
    EXPECT_EQ(form->originY(), 50);
    form->resize(201, 101);
    EXPECT_DOUBLE_EQ(form->zoom(), 100.0 / 256.0) << "resizing keeps fitting";

    form->setZoom(8.0, 400, 300);
    EXPECT_FALSE(form->isAutomatic());
    EXPECT_TRUE(form->isZoomChecked(8.0));
    EXPECT_FALSE(form->isZoomChecked(4.0));
    // The range is the zoomed image less the client size: 2048 - 400 = 1648 across and 2048 - 300
    // = 1748 down.
    EXPECT_EQ(form->horizontalRange(), 256 * 8 - 400);
    EXPECT_EQ(form->verticalRange(), 256 * 8 - 300);
    // Positions are given in client pixels, while scrollX() counts whole image columns. Values
    // outside the range are clamped to its ends, as the next two calls show.
    form->scrollTo(true, 17);
    EXPECT_EQ(form->scrollX(), 2) << "17 / 8 truncated";
    form->scrollTo(false, 1e6);
    EXPECT_EQ(form->verticalPosition(), form->verticalRange());
    form->scrollTo(true, -5);
    EXPECT_EQ(form->horizontalPosition(), 0);
    // A small texture is centred with margins.
    form->setZoom(1.0, 400, 300);
    // The margin is half of what the image leaves free: (400 - 256) / 2 = 72 and (300 - 256) / 2 =
    // 22. Points in the margin, such as column 71, belong to no pixel.
    EXPECT_EQ(form->originX(), 72);
    EXPECT_EQ(form->originY(), 22);
    int x = 0;
    int t = 0;
    EXPECT_TRUE(form->clientToImage(72, 22, x, t));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(t, 0);
    EXPECT_FALSE(form->clientToImage(71, 22, x, t));
    form->toggleAutomatic(400, 300);
    EXPECT_TRUE(form->isAutomatic());
    EXPECT_FALSE(form->isZoomChecked(1.0));
}

TEST_F(PaintFrameFormTest, PenClicksAndStrokesAreOneUndoableEntryEach) {
    form->setTexture(texture, 300, 300);
    // With zoom 1 and the whole image visible, a client point less the origin is directly a column
    // and a top-down row.
    form->setZoom(1.0, 300, 300);
    const int ox = form->originX();
    const int oy = form->originY();
    const std::size_t before = historySize();
    // A left click paints one dab at column 10, top-down row 20 (image row 235).
    ASSERT_TRUE(form->press(1, ox + 10, oy + 20));
    EXPECT_FALSE(form->press(0, ox + 50, oy + 50)) << "the other button is ignored";
    // The refused press must not disturb the running drag: this release still ends it, and just
    // one entry is added.
    form->release(1, ox + 10, oy + 20);
    EXPECT_EQ(paintFramePixel(*texture, 10, 235), 0x0000FFu);
    EXPECT_EQ(historySize(), before + 1);
    // A right click without moving paints two pixels: the dab at 41 as well.
    handler->settings().size = 1;
    form->press(0, ox + 40, oy + 100);
    form->release(0, ox + 40, oy + 100);
    EXPECT_EQ(paintFramePixel(*texture, 40, 155), 0x00FF00u);
    EXPECT_EQ(paintFramePixel(*texture, 41, 155), 0x00FF00u);
    EXPECT_EQ(historySize(), before + 2);
    // A drag that leaves the image paints up to its border.
    form->press(1, ox + 200, oy + 5);
    const QxPaintFrameRect repaint = form->move(ox + 400, oy + 5);
    EXPECT_FALSE(repaint.isEmpty());
    form->release(1, ox + 400, oy + 5);
    EXPECT_EQ(paintFramePixel(*texture, 255, 250), 0x0000FFu);
    EXPECT_EQ(historySize(), before + 3);
    // Undo takes back the drag alone, so the border pixel is black again while the earlier right
    // click keeps its green.
    ASSERT_TRUE(document->undoHistory().undoLastEdit());
    EXPECT_EQ(paintFramePixel(*texture, 255, 250), 0u);
    EXPECT_EQ(paintFramePixel(*texture, 40, 155), 0x00FF00u);
}

TEST_F(PaintFrameFormTest, ColourPickSetsTheDragsSideAndSprayRecordsOnce) {
    form->setTexture(texture, 256, 256);
    // Client and image have the same size at zoom 1, so there is no margin and client points are
    // pixels with the row flipped: client (3, 3) is image pixel (3, 252).
    form->setZoom(1.0, 256, 256);
    texture->getImage().setPixel(3, 252, 9, 8, 7);
    handler->settings().tool = kPaintColourPick;
    const std::size_t before = historySize();
    form->press(0, 3, 3);
    form->release(0, 3, 3);
    EXPECT_EQ(handler->palette().getColor(false), 0x070809u);
    // A pick changes the palette but not the document, so it leaves no history entry.
    EXPECT_EQ(historySize(), before);

    handler->settings().tool = kPaintSpray;
    handler->settings().size = 8;
    form->press(1, 128, 128);
    EXPECT_TRUE(form->isSpraying());
    // Ticks are called by hand and each returns a client area to repaint. However many there are,
    // the entry is counted once after the release.
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(form->sprayTick(256, 256).isEmpty());
    form->release(1, 128, 128);
    EXPECT_FALSE(form->isSpraying());
    EXPECT_EQ(historySize(), before + 1);
    std::u16string name;
    document->undoHistory().record(document->undoHistory().count() - 1)->getName(name);
    EXPECT_EQ(name, u"テクスチャの変更");
}

TEST_F(PaintFrameFormTest, ReplacingTheImageKeepsNameAndUndoes) {
    form->setTexture(texture, 300, 300);
    texture->strength = 0.5;
    QxImageBuffer picture(16, 8);
    // The corners are inclusive, so 15 and 7 fill the whole 16 by 8 picture.
    picture.fillRect(0, 0, 15, 7, 1, 2, 3);
    const std::size_t before = historySize();
    ASSERT_TRUE(form->replaceImage(picture, QxGrayImage()));
    EXPECT_EQ(texture->getImage().width(), 16);
    // The form has to follow the new size too, since its zoom and point mapping depend on it.
    EXPECT_EQ(form->imageWidth(), 16);
    EXPECT_EQ(texture->name, u"板");
    EXPECT_DOUBLE_EQ(texture->strength, 0.5);
    EXPECT_EQ(paintFramePixel(*texture, 0, 0), 0x030201u);
    EXPECT_EQ(historySize(), before + 1);
    // An empty picture is refused and must add no entry; otherwise the undo below would not bring
    // back the 256 wide image.
    EXPECT_FALSE(form->replaceImage(QxImageBuffer(), QxGrayImage()));
    ASSERT_TRUE(document->undoHistory().undoLastEdit());
    EXPECT_EQ(texture->getImage().width(), 256);
}

TEST_F(PaintFrameFormTest, TexturePixelsMapBackToTheClientRectangle) {
    form->setTexture(texture, 300, 300);
    form->setZoom(2.0, 300, 300);
    form->scrollTo(true, 20);  // first column 10
    form->scrollTo(false, 40); // first top-down row 20
    // Columns map to (12 - 10) * 2 = 4 and (14 - 10) * 2 = 8. Rows are flipped, so the larger row
    // 210 gives the top edge, 54, and row 200 the bottom edge, 74.
    const QxPaintFrameRect r = form->clientRectOfPixels(12, 200, 14, 210, 300, 300);
    EXPECT_EQ(r.left, 4);
    EXPECT_EQ(r.right, 8);
    EXPECT_EQ(r.top, (256 - 20 - 210 + 1) * 2);
    EXPECT_EQ(r.bottom, (256 - 20 - 200 + 1) * 2);
    EXPECT_TRUE(form->clientRectOfPixels(0, 0, 5, 5, 300, 300).isEmpty())
        << "columns left of the visible part";
}
