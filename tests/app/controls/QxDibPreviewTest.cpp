/*
 * Paints bottom-up BGR images through the preview function and compares the result pixel by pixel.
 * A generated gradient image supplies the source, and a canvas filled with one marker colour shows
 * which pixels were never painted. The limit argument selects between drawing the image in one
 * piece and drawing it in tiles, so the one-piece picture serves as the reference for the tiled
 * one. The tests cover position, orientation, scaling, seams between tiles, skipped tiles and
 * unusable sources.
 */
#include "app/controls/QxDibPreview.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// A bottom-up BGR image whose visual pixel (x, y) is colourAt(x, y).
struct Dib {
    // Rows are padded to a multiple of four bytes: a width of 37 needs 111 bytes and gets a stride
    // of 112.
    Dib(int w, int h) : width(w), height(h), stride((w * 3 + 3) & ~3) {
        pixels.assign(static_cast<std::size_t>(stride) * h, 0);
        for (int y = 0; y < h; ++y) {
            // The visual top row y = 0 goes into the last row in memory, h - 1, which makes the
            // image bottom-up.
            std::uint8_t* row = pixels.data() + static_cast<std::size_t>(h - 1 - y) * stride;
            for (int x = 0; x < w; ++x) {
                const QRgb c = colourAt(x, y);
                row[3 * x] = static_cast<std::uint8_t>(qBlue(c));
                row[3 * x + 1] = static_cast<std::uint8_t>(qGreen(c));
                row[3 * x + 2] = static_cast<std::uint8_t>(qRed(c));
            }
        }
    }
    // Smooth gradients, so that scaled pictures differ only by rounding.
    QRgb colourAt(int x, int y) const {
        // As x < width and y < height, red and green stay below 255. qRgb sets alpha to 255, which
        // lets tests compare the value directly with a pixel of an RGB32 image.
        return qRgb(x * 255 / width, y * 255 / height, (x + y) * 127 / (width + height));
    }
    // Hands out a pointer into pixels, so the Dib has to stay alive while the source is in use.
    QxDibSource source() const { return {pixels.data(), width, height, stride}; }

    int width;
    int height;
    int stride;
    std::vector<std::uint8_t> pixels;
};

// No gradient pixel can equal the marker: red 18 and green 52 imply x / width and y / height below
// 0.21, which keeps blue under 27, while the marker has blue 86. A marker pixel therefore means
// that nothing was painted there.
constexpr QRgb marker = 0xFF123456;

QImage canvas(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(marker);
    return image;
}

// Stretches the whole image to the target size at the origin. Only the visible rectangle and the
// limit then decide which parts are drawn and how.
QImage paint(const Dib& dib, QSize target, const QRect& visible, std::size_t limit,
             bool smooth = false) {
    QImage image = canvas(target.width(), target.height());
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    paintDibPreview(painter, 0, 0, target.width(), target.height(), dib.source(), visible, limit);
    return image;
}

// Returns the largest difference of the three colour components and ignores alpha.
int maxDifference(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

TEST(DibPreviewTest, OnePieceShowsTheBottomUpRowsUprightAt1To1) {
    const Dib dib(37, 23); // odd width: padded rows
    QImage image = canvas(60, 40);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter painter(&image);
        paintDibPreview(painter, 5, 7, 37, 23, dib.source(), image.rect());
    }
    for (int y = 0; y < 23; ++y) {
        for (int x = 0; x < 37; ++x) {
            ASSERT_EQ(image.pixel(5 + x, 7 + y), dib.colourAt(x, y)) << x << ',' << y;
        }
    }
    // The picture covers columns 5 to 41 and rows 7 to 29, so these three points lie just outside
    // its left, right and bottom edges.
    EXPECT_EQ(image.pixel(4, 7), marker);
    EXPECT_EQ(image.pixel(42, 7), marker);
    EXPECT_EQ(image.pixel(5, 30), marker);
}

TEST(DibPreviewTest, OnePieceStretchIsSmoothAndFillsTheTarget) {
    const Dib dib(64, 32);
    // The smooth hint is left off here, yet blended pixels are expected below.
    const QImage image = paint(dib, QSize(128, 96), QRect(0, 0, 128, 96), dibPreviewOnePieceLimit);
    for (int y = 0; y < 96; ++y) {
        for (int x = 0; x < 128; ++x) {
            ASSERT_NE(image.pixel(x, y), marker) << x << ',' << y;
        }
    }
    // Smooth: between two source columns the picture blends them.
    const QRgb left = dib.colourAt(20, 10);
    const QRgb right = dib.colourAt(21, 10);
    // The centre of target column 42 maps to 42.5 / 2 = 21.25, which lies between the centres of
    // source columns 20 (20.5) and 21 (21.5). Red must therefore lie between 79 and 83.
    const QRgb between = image.pixel(42, 31);
    EXPECT_GE(qRed(between), qRed(left));
    EXPECT_LE(qRed(between), qRed(right));
}

TEST(DibPreviewTest, TilesMatchTheOnePiecePictureAndSkipInvisibleTiles) {
    const Dib dib(2500, 1300); // 3 x 2 tiles of at most 1024 pixels
    const QRect all(0, 0, 2500, 1300);
    const QImage whole = paint(dib, all.size(), all, dibPreviewOnePieceLimit);
    // The low limit forces tiles. At 1:1 no rounding is involved, so the pictures must be
    // identical.
    const QImage tiled = paint(dib, all.size(), all, 1024);
    EXPECT_EQ(tiled, whole);

    // Only the tiles that reach into the visible rectangle are painted.
    const QRect visible(1100, 100, 200, 50); // inside tile column 1, row 0
    const QImage part = paint(dib, all.size(), visible, 1024);
    const struct {
        QPoint point;
        bool painted;
    } cases[] = {
        {{1024, 0}, true},  {{2047, 1023}, true},  {{1500, 500}, true}, {{1023, 0}, false},
        {{2048, 0}, false}, {{1500, 1024}, false}, {{10, 10}, false},   {{2400, 1200}, false},
    };
    // A tile is painted whole as soon as it touches the visible rectangle: (1500, 500) lies
    // outside that rectangle but inside the tile that spans columns 1024 to 2047 and rows 0 to
    // 1023.
    for (const auto& c : cases) {
        const QRgb pixel = part.pixel(c.point);
        if (c.painted) {
            EXPECT_EQ(pixel, whole.pixel(c.point)) << c.point.x() << ',' << c.point.y();
        } else {
            EXPECT_EQ(pixel, marker) << c.point.x() << ',' << c.point.y();
        }
    }
}

TEST(DibPreviewTest, ScaledTilesMatchTheOnePiecePictureWithinRounding) {
    const Dib dib(2500, 1300);
    const QSize target(1250, 650);
    const QRect visible(QPoint(0, 0), target);
    const QImage whole = paint(dib, target, visible, dibPreviewOnePieceLimit, true);
    const QImage tiled = paint(dib, target, visible, 1024, true);
    int worst = 0;
    for (int y = 0; y < target.height(); ++y) {
        for (int x = 0; x < target.width(); ++x) {
            ASSERT_NE(tiled.pixel(x, y), marker) << x << ',' << y;
            // Tiles are scaled one by one, so single components may round differently from the
            // one-piece picture, and the largest deviation is what counts.
            worst = std::max(worst, maxDifference(tiled.pixel(x, y), whole.pixel(x, y)));
        }
    }
    EXPECT_LE(worst, 2);
}

TEST(DibPreviewTest, TilesOfAFractionalScaleLeaveNoSeams) {
    const Dib dib(2500, 1300);
    // Tiles of 1024 source pixels cover 409.6 x 512 and 163.84 x 153.6 target pixels.
    const struct {
        QSize target;
    } cases[] = {{QSize(1000, 650)}, {QSize(400, 195)}, {QSize(2501, 1301)}};
    // At a scale of 0.4 the first tile ends at 1024 * 0.4 = 409.6, inside target pixel 409. If
    // neighbouring tiles did not cover that pixel fully between them, the marker would remain
    // there or shine through.
    for (const auto& c : cases) {
        const QRect visible(QPoint(0, 0), c.target);
        const QImage whole = paint(dib, c.target, visible, dibPreviewOnePieceLimit, true);
        const QImage tiled = paint(dib, c.target, visible, 1024, true);
        int worst = 0;
        for (int y = 0; y < c.target.height(); ++y) {
            for (int x = 0; x < c.target.width(); ++x) {
                ASSERT_NE(tiled.pixel(x, y), marker)
                    << c.target.width() << 'x' << c.target.height() << " at " << x << ',' << y;
                worst = std::max(worst, maxDifference(tiled.pixel(x, y), whole.pixel(x, y)));
            }
        }
        EXPECT_LE(worst, 3) << c.target.width() << 'x' << c.target.height();
    }
}

TEST(DibPreviewTest, TileStartingAtTheVisibleEdgeIsSkipped) {
    const Dib dib(2048, 2048);
    const QRect all(0, 0, 2048, 2048);
    // The visible rectangle ends exactly where the second tile column and row begin.
    const QImage part = paint(dib, all.size(), QRect(1000, 1000, 24, 24), 1024);
    // The visible rectangle covers 1000 to 1023 in both directions. Pixel 1023 belongs to the
    // first tile and 1024 to the next one, which the rectangle only touches from outside.
    EXPECT_NE(part.pixel(1023, 1023), marker);
    EXPECT_EQ(part.pixel(1024, 0), marker);
    EXPECT_EQ(part.pixel(0, 1024), marker);
    EXPECT_EQ(part.pixel(1024, 1024), marker);
}

TEST(DibPreviewTest, EmptyOrBrokenImagesPaintNothing) {
    const Dib dib(8, 8);
    const struct {
        const char* label;
        QxDibSource source;
    } cases[] = {
        {"no pixels", {nullptr, 8, 8, dib.stride}},
        {"zero width", {dib.pixels.data(), 0, 8, dib.stride}},
        {"zero height", {dib.pixels.data(), 8, 0, dib.stride}},
        {"rows too short", {dib.pixels.data(), 8, 8, 20}},
        // width * 3 does not fit in an int: the rows are still too short.
        {"row size beyond int", {dib.pixels.data(), 0x2AAAAAAB, 1, dib.stride}},
    };
    // Eight pixels need 24 bytes, so a stride of 20 is too short. In the last row 0x2AAAAAAB * 3
    // is 2147483649, two more than an int holds; wrapped to a negative number it would pass a
    // plain comparison with the stride.
    for (const auto& c : cases) {
        QImage image = canvas(16, 16);
        QPainter painter(&image);
        paintDibPreview(painter, 0, 0, 16, 16, c.source, image.rect());
        // Ends the painter so that the drawing is complete before the image is compared.
        painter.end();
        EXPECT_EQ(image, canvas(16, 16)) << c.label;
    }
}

} // namespace
