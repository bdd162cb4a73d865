// The pixel work of texture painting: dabs, brush lines, spray bursts, the
// colour pick and the backup of a segment for undo.

#include "figures/materials/QxTexture.h"
#include "figures/materials/QxTexturePixelsUndoRecord.h"
#include "geometry/QxImageBuffer.h"
#include "materials/paint/QxPaintBrush.h"
#include "materials/paint/QxPaintPaletteForm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Red painted pixels (0x0000ff is red in 0x00BBGGRR).
int paintBrushCountRed(const QxImageBuffer& image) {
    // Tests the red byte alone, so white would count as well; it suits images painted with pure
    // red on black.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            std::uint8_t r = 0, g = 0, b = 0;
            image.getPixel(x, y, r, g, b);
            count += r == 255 ? 1 : 0;
        }
    return count;
}

// Stricter than the count above: green and blue must be zero too.
bool paintBrushIsRed(const QxImageBuffer& image, int x, int y) {
    std::uint8_t r = 0, g = 0, b = 0;
    image.getPixel(x, y, r, g, b);
    return r == 255 && g == 0 && b == 0;
}

} // namespace

TEST(PaintBrush, SmallSizesPaintSinglePixelsAndSizeFourASquare) {
    for (const int size : {1, 2, 3, 4}) {
        QxImageBuffer image(16, 16);
        stampPaintDab(image, 5, 5, {size, false, 0x0000ff});
        // Size 4 means radius 2. The nine pixels are those closer than 2 to the centre: a corner
        // of the 3 x 3 square has d² = 2, while the pixel two steps away has d² = 4 and stays out.
        EXPECT_EQ(paintBrushCountRed(image), size < 4 ? 1 : 9) << size;
    }
}

TEST(PaintBrush, BlendFadesTowardsTheEdge) {
    QxImageBuffer image(32, 32);
    stampPaintDab(image, 10, 10, {10, true, 0xffffff}); // radius 5
    std::uint8_t r = 0, g = 0, b = 0;
    image.getPixel(10, 10, r, g, b);
    EXPECT_EQ(r, 255);
    image.getPixel(13, 10, r, g, b); // d² = 9
    const double f = 1.0 - 9.0 / 25.0;
    // With f = 0.64, the cube is about 0.262 and 255 times that is 66.8, cut to 66. The image
    // starts black, so this is the dab's share alone.
    EXPECT_EQ(r, static_cast<int>(255 * f * f * f));
    image.getPixel(15, 10, r, g, b); // on the radius: untouched
    EXPECT_EQ(r, 0);
}

TEST(PaintBrush, LinesSpaceDabsEvenlyAcrossSegments) {
    // Size 1: every pixel of the walk.
    QxImageBuffer image(32, 32);
    // The counter starts at -1 for a new line and is passed by reference, carrying the spacing
    // from one segment to the next.
    int counter = -1;
    ASSERT_TRUE(drawPaintBrushLine(image, 2, 2, 12, 2, counter, {1, false, 0x0000ff}));
    // From x = 2 to x = 12 with both ends included makes 11 pixels.
    EXPECT_EQ(paintBrushCountRed(image), 11);

    // Size 8 (spacing 2, radius 4): dabs at the first pixel and every second
    // step, also across the join of two segments.
    QxImageBuffer joined(64, 64);
    QxImageBuffer whole(64, 64);
    const QxPaintBrush brush{8, false, 0x0000ff};
    // The two halves share one counter, while the unbroken line gets its own. If the counter were
    // restarted at x = 20, the dabs after the join could fall on other pixels than in the whole
    // line.
    int a = -1;
    drawPaintBrushLine(joined, 10, 30, 20, 30, a, brush);
    drawPaintBrushLine(joined, 20, 30, 31, 30, a, brush);
    int b = -1;
    drawPaintBrushLine(whole, 10, 30, 31, 30, b, brush);
    // Compares the complete buffers, stride padding included, so a single displaced dab is enough
    // to fail.
    EXPECT_EQ(std::vector<std::uint8_t>(joined.pixels(), joined.pixels() + joined.stride() * 64),
              std::vector<std::uint8_t>(whole.pixels(), whole.pixels() + whole.stride() * 64));
    EXPECT_TRUE(paintBrushIsRed(whole, 10 - 3, 30)); // first dab at the first pixel
}

TEST(PaintBrush, SegmentsOutsideAreClippedAlongTheTrueLine) {
    QxImageBuffer image(16, 16);
    int counter = -1;
    // Both ends lie left of the image, so nothing is drawn and the answer is false.
    EXPECT_FALSE(drawPaintBrushLine(image, -5, 3, -1, 9, counter, {1, false, 0x0000ff}));
    EXPECT_EQ(paintBrushCountRed(image), 0);
    counter = -1;
    ASSERT_TRUE(drawPaintBrushLine(image, 8, 8, 100, 8, counter, {1, false, 0x0000ff}));
    EXPECT_TRUE(paintBrushIsRed(image, 15, 8));
    // Clipped at the right edge, the walk covers x = 8 to 15, which is eight pixels.
    EXPECT_EQ(paintBrushCountRed(image), 8);
    QxImageBuffer diagonal(16, 16);
    counter = -1;
    // The end at (31, 31) lies outside, and cutting the line at the edge must keep its slope so
    // that it leaves through the corner (15, 15).
    ASSERT_TRUE(drawPaintBrushLine(diagonal, 0, 0, 31, 31, counter, {1, false, 0x0000ff}));
    // The walk reaches the clipped end's row.
    int topRow = 0;
    for (int x = 0; x < 16; ++x)
        topRow += paintBrushIsRed(diagonal, x, 15) ? 1 : 0;
    EXPECT_EQ(topRow, 1);
}

TEST(PaintBrush, SprayWrapsRightAndLosesLeft) {
    QxImageBuffer right(64, 64);
    // Repeated bursts give the dots many chances to land beyond the edge; a single burst would
    // make the check depend on few dots.
    for (int i = 0; i < 20; ++i)
        sprayPaintDots(right, 63, 32, {40, false, 0x0000ff});
    int wrapped = 0;
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 64; ++y)
            wrapped += paintBrushIsRed(right, x, y) ? 1 : 0;
    // Dots past x = 63 reappear at the left side, where a spray centred on the right edge could
    // not reach otherwise.
    EXPECT_GT(wrapped, 0);

    QxImageBuffer left(64, 64);
    for (int i = 0; i < 20; ++i)
        sprayPaintDots(left, 0, 32, {40, false, 0x0000ff});
    int far = 0;
    for (int x = 44; x < 64; ++x)
        for (int y = 0; y < 64; ++y)
            far += paintBrushIsRed(left, x, y) ? 1 : 0;
    // The same spray at the left edge must leave the far columns alone: dots with negative x are
    // lost and do not wrap.
    EXPECT_EQ(far, 0);
    EXPECT_GT(paintBrushCountRed(left), 0);
}

TEST(PaintBrush, SprayBlendMixesHalfAndHalf) {
    QxImageBuffer image(8, 8);
    // The red value is 254, an even number, so mixing it half and half with black gives exactly
    // 127.
    const QxPaintPixelBox box = sprayPaintDots(image, 4, 4, {2, true, 0x0000fe}); // one dot
    int mixed = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            std::uint8_t r = 0, g = 0, b = 0;
            image.getPixel(x, y, r, g, b);
            mixed += r == 127 ? 1 : 0;
        }
    EXPECT_EQ(mixed, 1);
    // The box covers the brush size of 2 on either side of the centre, 4 - 2 to 4 + 2, even though
    // a single dot was painted.
    EXPECT_EQ(box.minX, 2);
    EXPECT_EQ(box.maxX, 6);
}

TEST(PaintBrush, ColourPickPacksRedLowAndRefusesOutside) {
    QxImageBuffer image(4, 4);
    image.setPixel(1, 2, 0, 0, 128);
    std::uint32_t colour = 7;
    ASSERT_TRUE(pickPaintColour(image, 1, 2, colour));
    // Blue 128 sits in the third byte: 128 * 65536 = 8388608.
    EXPECT_EQ(colour, 8388608u);
    // Columns run from 0 to 3, so x = 4 is just outside; the pick must fail and leave the earlier
    // colour in place.
    EXPECT_FALSE(pickPaintColour(image, 4, 0, colour));
    EXPECT_EQ(colour, 8388608u);
}

TEST(PaintBrush, BackedUpOverlappingSegmentsUndoExactlyAndRedo) {
    QxTexture texture(QxImageBuffer(32, 32), nullptr);
    // A gradient gives neighbouring pixels different colours, so a block restored to the wrong
    // place would show. The largest value is 31 * 8 = 248 and fits a byte.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            texture.getImage().setPixel(x, y, static_cast<std::uint8_t>(x * 8),
                                        static_cast<std::uint8_t>(y * 8), 50);
    const QxImageBuffer before = texture.getImage();
    QxTexturePixelsUndoRecord record(nullptr);
    const QxPaintBrush brush{6, false, 0x00ff00};
    int counter = -1;
    // Each segment starts where the one before ended, so their backed-up areas overlap at the
    // joins.
    const int segments[3][4] = {{4, 4, 20, 10}, {20, 10, 10, 20}, {10, 20, 5, 5}};
    for (const auto& s : segments) {
        // The backup has to come before the drawing. At an overlap the later backup already
        // contains paint, and undo must still end at the original pixels.
        ASSERT_TRUE(backupPaintSegment(texture, s[0], s[1], s[2], s[3], brush.margin(), record));
        drawPaintBrushLine(texture.getImage(), s[0], s[1], s[2], s[3], counter, brush);
    }
    const QxImageBuffer painted = texture.getImage();
    const auto bytes = [](const QxImageBuffer& image) {
        return std::vector<std::uint8_t>(image.pixels(), image.pixels() + image.stride() * image.height());
    };
    // Makes sure that something was painted; otherwise the undo check would pass without testing
    // anything.
    ASSERT_NE(bytes(painted), bytes(before));
    ASSERT_TRUE(record.undo());
    EXPECT_EQ(bytes(texture.getImage()), bytes(before));
    ASSERT_TRUE(record.redo());
    EXPECT_EQ(bytes(texture.getImage()), bytes(painted));
}

// A box beyond the far edge has the image size subtracted: 70 - 64 = 6 and 40 - 32 = 8. When only
// the maximum crosses, 66 becomes 2 and falls below the minimum of 60, which marks an empty box. A
// box as wide as the image or wider takes every column, while its rows are still wrapped
// separately, 36 - 32 = 4.
TEST(PaintBrush, RefreshBoxWrapsThenClampsAndCoversWideBoxes) {
    // A 64 x 32 image.
    const struct {
        QxPaintPixelBox in;
        QxPaintPixelBox out;
        const char* what;
    } cases[] = {
        {{10, 5, 20, 8}, {10, 5, 20, 8}, "inside"},
        {{-3, -2, 4, 3}, {0, 0, 4, 3}, "below 0 clamps to 0"},
        {{70, 40, 75, 45}, {6, 8, 11, 13}, "past the far edge wraps whole"},
        {{60, 0, 66, 1}, {60, 0, 2, 1}, "across the right edge: empty, whole texture"},
        {{-5, 28, 80, 36}, {0, 28, 63, 4}, "wider than the image: every column"},
        {{0, 0, 63, 31}, {0, 0, 63, 31}, "exactly the image"},
    };
    for (const auto& c : cases) {
        const QxPaintPixelBox r = clampPaintRefreshBox(c.in, 64, 32);
        EXPECT_EQ(r.minX, c.out.minX) << c.what;
        EXPECT_EQ(r.minY, c.out.minY) << c.what;
        EXPECT_EQ(r.maxX, c.out.maxX) << c.what;
        EXPECT_EQ(r.maxY, c.out.maxY) << c.what;
    }
    const QxPaintPixelBox empty = clampPaintRefreshBox({0, 0, 5, 5}, 0, 0);
    EXPECT_GT(empty.minX, empty.maxX) << "an empty image has no region";
}

TEST(PaintBrush, RegionBlockCarriesTheUploadsAlpha) {
    QxTexture texture(QxImageBuffer(4, 3), nullptr);
    texture.getImage().setPixel(1, 1, 10, 20, 30);
    texture.getImage().setPixel(2, 1, 200, 0, 0);
    std::vector<std::uint8_t> block;
    texture.copyRegionBgra(1, 1, 2, 2, block);
    // Two columns by two rows at four bytes per pixel.
    ASSERT_EQ(block.size(), 16u);
    // Rows from y0 upwards, blue first, opaque without an alpha plane.
    EXPECT_EQ(std::vector<std::uint8_t>(block.begin(), block.begin() + 8),
              std::vector<std::uint8_t>({30, 20, 10, 255, 0, 0, 200, 255}));
    texture.clipColorOn = true;
    texture.clipColor[0] = 200;
    QxGrayImage alpha(4, 3);
    // Row 2, column 1 of the alpha plane; its row length is the stride, which may exceed the
    // width.
    alpha.pixels()[static_cast<std::size_t>(alpha.stride()) * 2 + 1] = 77;
    ASSERT_TRUE(texture.setImage(alpha));
    texture.copyRegionBgra(1, 1, 2, 2, block);
    EXPECT_EQ(block[3], 0) << "alpha plane value of (1, 1)";
    EXPECT_EQ(block[7], 0) << "the clip colour is transparent";
    // The third pixel of the block is (1, 2), and its alpha is at 2 * 4 + 3 = 11.
    EXPECT_EQ(block[11], 77) << "alpha plane value of (1, 2)";
    // Column 4 does not exist in a four-wide image. The region is refused as a whole rather than
    // trimmed to column 3, and the block from the earlier call is emptied.
    texture.copyRegionBgra(3, 0, 4, 0, block);
    EXPECT_TRUE(block.empty()) << "outside the image";
}

TEST(PaintPaletteForm, DefaultsHitTestAndClicks) {
    QxPaintPaletteForm palette;
    EXPECT_EQ(palette.getColor(true), 0x000000u);
    EXPECT_EQ(palette.getColor(false), 0xffffffu);
    EXPECT_EQ(palette.cell(4), paintColour(255, 0, 0)); // column 2, row 0
    const QxPaintPaletteForm::Box c21 = QxPaintPaletteForm::cellRect(21);
    // On the left edge: nothing.
    EXPECT_EQ(QxPaintPaletteForm::hitTest(c21.x, c21.y + 5), QxPaintPaletteForm::none);
    palette.click(c21.x, c21.y + 5, false);
    EXPECT_EQ(palette.getColor(false), 0xffffffu);
    // One pixel further right is inside the cell. The click sets the colour selected by its last
    // argument, here the same one that getColor(false) returns.
    palette.click(c21.x + 1, c21.y + 5, false);
    EXPECT_EQ(palette.getColor(false), 8388608u);
    const QxPaintPaletteForm::Box box = QxPaintPaletteForm::boxRect(false);
    EXPECT_EQ(QxPaintPaletteForm::hitTest(box.x + 2, box.y + 2), QxPaintPaletteForm::rightBox);
    // Clicking one of the two colour boxes is a hit but picks no colour, so the other colour stays
    // black.
    palette.click(box.x + 2, box.y + 2, true);
    EXPECT_EQ(palette.getColor(true), 0x000000u);
}
