/*
 * Checks how colour and grey images are laid out, filled, copied and resampled, against values
 * worked out by hand or by a plain formula in the tests. Rows are padded to a multiple of four
 * bytes, and tests that index raw bytes write the stride as a literal, so changing a test's image
 * width means changing those offsets too. Tests that have create, attach or resize refuse a size
 * also check that the old image is still there. The two helpers read colour images only; grey
 * values are checked through the raw pixel pointer.
 */
#include "geometry/QxImageBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

namespace {

// Channels are held as int, so a failed comparison prints numbers rather than characters.
struct Rgb {
    int r, g, b;
};

// A failed read is reported but does not stop the test, because the fatal ASSERT macros cannot be
// used in a function that returns a value.
Rgb pixelAt(const QxImageBuffer& image, int x, int y) {
    std::uint8_t r = 0, g = 0, b = 0;
    EXPECT_TRUE(image.getPixel(x, y, r, g, b)) << x << "," << y;
    return {r, g, b};
}

// Every byte of the buffer, padding included.
std::vector<std::uint8_t> bytesOf(const QxImageBuffer& image) {
    // The cast comes before the multiplication, so the byte count is computed as a size_t and not
    // as an int.
    const std::uint8_t* p = image.pixels();
    return {p, p + static_cast<std::size_t>(image.stride()) * image.height()};
}

TEST(QxImageBuffer, StrideIsRowBytesPaddedToFour) {
    struct Case {
        int width, height, colourStride, grayStride;
    };
    // A colour row takes 3 bytes per pixel and a grey row 1, each rounded up to a multiple of 4.
    // Width 5 gives 15, hence 16, and 5, hence 8; width 4 gives exactly 12 and 4, where no padding
    // may be added.
    const Case cases[] = {{1, 1, 4, 4},  {5, 2, 16, 8}, {4, 3, 12, 4},
                          {3, 1, 12, 4}, {7, 1, 24, 8}, {8, 1, 24, 8}};
    for (const Case& c : cases) {
        const QxImageBuffer colour(c.width, c.height);
        const QxGrayImage gray(c.width, c.height);
        EXPECT_EQ(colour.stride(), c.colourStride) << c.width;
        EXPECT_EQ(gray.stride(), c.grayStride) << c.width;
        EXPECT_EQ(colour.width(), c.width);
        EXPECT_EQ(colour.height(), c.height);
        EXPECT_TRUE(colour.isOwned());
        // A new image must be zero throughout, padding included; ASSERT ends the test at the first
        // bad byte instead of reporting each one.
        for (std::uint8_t byte : bytesOf(colour)) {
            ASSERT_EQ(byte, 0);
        }
    }
}

TEST(QxImageBuffer, ZeroOrNegativeSizeGivesEmptyUnownedBuffer) {
    // One zero side is enough to make the image empty, and a negative side counts the same, even
    // beside a positive one.
    const int sizes[][2] = {{0, 5}, {5, 0}, {0, 0}, {-3, 2}, {2, -1}};
    for (const auto& s : sizes) {
        const QxImageBuffer colour(s[0], s[1]);
        EXPECT_TRUE(colour.isEmpty());
        EXPECT_FALSE(colour.isOwned());
        EXPECT_EQ(colour.pixels(), nullptr);
        const QxGrayImage gray(s[0], s[1]);
        EXPECT_TRUE(gray.isEmpty());
    }
}

TEST(QxImageBuffer, PixelsAreStoredBlueGreenRedAtRowTimesStride) {
    QxImageBuffer image(5, 2);
    ASSERT_TRUE(image.setPixel(4, 1, 10, 20, 30));
    // Row 1 starts at byte 16 and pixel 4 lies 12 bytes into it, so the pixel occupies bytes 28 to
    // 30 and byte 31 is padding. Blue comes first in memory although setPixel takes red first.
    const std::uint8_t* p = image.pixels() + 1 * 16 + 4 * 3;
    EXPECT_EQ(p[0], 30);
    EXPECT_EQ(p[1], 20);
    EXPECT_EQ(p[2], 10);
    const Rgb c = pixelAt(image, 4, 1);
    EXPECT_EQ(c.r, 10);
    EXPECT_EQ(c.g, 20);
    EXPECT_EQ(c.b, 30);
    image.clear();
    EXPECT_EQ(pixelAt(image, 4, 1).r, 0);
}

TEST(QxImageBuffer, PixelAccessOutsideTheImageFails) {
    QxImageBuffer image(5, 2);
    // The first two entries are one past the last column and row. The extreme values would
    // overflow an int if the byte offset were computed before the range check.
    const int outside[][2] = {{5, 0}, {0, 2}, {-1, 0}, {0, -1}, {INT_MAX, 0}, {INT_MIN, 1}};
    for (const auto& xy : outside) {
        std::uint8_t r = 7, g = 7, b = 7;
        EXPECT_FALSE(image.getPixel(xy[0], xy[1], r, g, b)) << xy[0] << "," << xy[1];
        // A failed read must leave the caller's variables untouched, so the 7 is still there.
        EXPECT_EQ(r, 7);
        EXPECT_FALSE(image.setPixel(xy[0], xy[1], 1, 2, 3));
    }
    QxImageBuffer empty;
    std::uint8_t r, g, b;
    EXPECT_FALSE(empty.getPixel(0, 0, r, g, b));
}

TEST(QxImageBuffer, CreateRefusesUnusableSizesAndKeepsThePixels) {
    QxImageBuffer image(3, 3);
    image.setPixel(1, 1, 9, 9, 9);
    // INT_MAX / 2 pixels need a row longer than an int can count.
    const int refused[][2] = {{0, 10}, {10, 0}, {-1, 4}, {INT_MAX, 1}, {INT_MAX / 2, 1}};
    // Each refusal runs against the same 3 x 3 image, so damage done by one entry would show in
    // the checks that follow it.
    for (const auto& s : refused) {
        EXPECT_FALSE(image.create(s[0], s[1])) << s[0] << "x" << s[1];
        EXPECT_EQ(image.width(), 3);
        EXPECT_EQ(image.height(), 3);
        EXPECT_EQ(pixelAt(image, 1, 1).r, 9);
    }
    // A successful create does not carry pixels over: (1, 1) held 9 and now reads 0. The new row
    // needs 18 bytes, padded to 20.
    EXPECT_TRUE(image.create(6, 2));
    EXPECT_EQ(image.stride(), 20);
    EXPECT_EQ(pixelAt(image, 1, 1).r, 0);
}

TEST(QxImageBuffer, AssignCopiesAndEmptyAssignEmpties) {
    QxImageBuffer a(3, 2);
    a.setPixel(2, 1, 1, 2, 3);
    QxImageBuffer b(7, 7);
    b.assign(a);
    EXPECT_EQ(b.width(), 3);
    EXPECT_EQ(b.stride(), a.stride());
    EXPECT_EQ(bytesOf(b), bytesOf(a));
    // Changing the source after the copy shows whether the two images share memory; with a shared
    // buffer, blue in b would drop from 3 to 0.
    a.setPixel(2, 1, 0, 0, 0);
    EXPECT_EQ(pixelAt(b, 2, 1).b, 3) << "the copy owns its own pixels";

    // Self-assignment must keep the pixels, which would be lost if the old buffer were released
    // before it was copied.
    b.assign(b);
    EXPECT_EQ(pixelAt(b, 2, 1).b, 3);

    b.assign(QxImageBuffer());
    EXPECT_TRUE(b.isEmpty());
    EXPECT_FALSE(b.isOwned());
}

TEST(QxImageBuffer, AttachChecksTheArraySize) {
    struct Case {
        int width, height;
        std::size_t bytes;
        bool accepted;
    };
    // A 5 x 2 image needs 2 rows of 16 bytes, so 32 is the least size accepted, the last row's
    // padding included. With 31 bytes all pixels would still fit, yet the array is refused; a
    // longer one of 40 is fine.
    const Case cases[] = {
        {5, 2, 32, true},  {5, 2, 31, false},  {5, 2, 15, false},       {5, 2, 40, true},
        {0, 2, 32, false}, {5, -2, 32, false}, {INT_MAX, 1, 32, false},
    };
    for (const Case& c : cases) {
        QxImageBuffer image(1, 1);
        image.setPixel(0, 0, 5, 5, 5);
        QxImageBuffer::Storage pixels(c.bytes, 0);
        if (c.bytes >= 3) {
            pixels[0] = 44; // blue of (0, 0)
        }
        // The array is moved in and not used again here, so the checks below go through the image
        // alone.
        EXPECT_EQ(image.attach(c.width, c.height, std::move(pixels)), c.accepted)
            << c.width << "x" << c.height << " from " << c.bytes;
        if (c.accepted) {
            EXPECT_EQ(image.width(), c.width);
            EXPECT_EQ(image.stride(), 16);
            EXPECT_EQ(pixelAt(image, 0, 0).b, 44);
            // The last pixel, (4, 1), must be writable in the attached array; it ends at byte 30
            // of 32.
            EXPECT_TRUE(image.setPixel(c.width - 1, c.height - 1, 1, 1, 1));
        } else {
            // After a refusal the 1 x 1 image with its value 5 must still be in place, not the 44
            // from the offered array.
            EXPECT_EQ(image.width(), 1);
            EXPECT_EQ(pixelAt(image, 0, 0).b, 5);
        }
    }
}

TEST(QxImageBuffer, FillRectClipsToTheImage) {
    struct Case {
        int x0, y0, x1, y1;
        int fx0, fy0, fx1, fy1; // the pixels expected filled; fx1 < fx0 for none
    };
    // Both corners belong to the rectangle: x from 1 to 3 fills three columns. The INT_MIN to
    // INT_MAX entry has a width that does not fit an int, so clipping has to come before any such
    // subtraction.
    const Case cases[] = {
        {1, 0, 3, 1, 1, 0, 3, 1},   // inside
        {-2, -5, 1, 0, 0, 0, 1, 0}, // over the top-left corner
        {3, 1, 99, 99, 3, 1, 4, 2}, // over the bottom-right corner
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0, 4, 2},
        {5, 0, 9, 2, 0, 0, -1, 0},   // right of the image
        {0, -4, 4, -1, 0, 0, -1, 0}, // above the image
        {3, 1, 2, 1, 0, 0, -1, 0},   // x1 < x0
        {1, 2, 1, 1, 0, 0, -1, 0},   // y1 < y0
    };
    for (const Case& c : cases) {
        QxImageBuffer image(5, 3);
        image.fillRect(c.x0, c.y0, c.x1, c.y1, 200, 100, 50);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x) {
                // For the cases that fill nothing, fx1 is -1, so no x can satisfy the test and
                // each pixel is expected to stay 0.
                const bool filled = x >= c.fx0 && x <= c.fx1 && y >= c.fy0 && y <= c.fy1;
                const Rgb p = pixelAt(image, x, y);
                EXPECT_EQ(p.r, filled ? 200 : 0) << c.x0 << "," << c.y0 << " " << x << "," << y;
                EXPECT_EQ(p.b, filled ? 50 : 0);
            }
            // Row padding (stride 16, 15 bytes of pixels) is never written.
            EXPECT_EQ(image.pixels()[y * 16 + 15], 0);
        }
    }
}

TEST(QxImageBuffer, CopyRegionCopiesRowsIntoPaddedDestination) {
    QxImageBuffer image(5, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            // Red encodes the position, for example 24 at (4, 2), so a wrong row or column shows
            // up as a wrong number.
            image.setPixel(x, y, static_cast<std::uint8_t>(10 * y + x), 0, 0);
        }
    }
    // 3 pixels wide: destination rows of 12 bytes (9 used).
    std::vector<std::uint8_t> destination(24, 0xEE);
    ASSERT_TRUE(image.copyRegion(2, 1, 3, 2, destination));
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col) {
            // The added 2 picks red, the third byte of a pixel. For row 1, col 2 this is byte 20,
            // which must hold 24, the red of source pixel (4, 2).
            EXPECT_EQ(destination[row * 12 + col * 3 + 2], 10 * (row + 1) + col + 2);
        }
        for (int pad = 9; pad < 12; ++pad) {
            EXPECT_EQ(destination[row * 12 + pad], 0xEE) << "padding is left alone";
        }
    }
}

TEST(QxImageBuffer, CopyRegionRefusesRegionsOutsideAndShortDestinations) {
    const QxImageBuffer image(5, 3);
    struct Case {
        int x, y, w, h;
        std::size_t destinationBytes;
        bool accepted;
    };
    // The destination must hold the padded rows in full: 3 rows of 16 bytes make 48, so 47 is
    // refused, and 2 rows of 12 make 24, so 23 is refused. An empty region needs no bytes and is
    // accepted. The large 1000-byte destinations make sure that the region, not the space, is the
    // reason for refusal.
    const Case cases[] = {
        {0, 0, 5, 3, 48, true},          {0, 0, 0, 0, 0, true},
        {4, 2, 1, 1, 4, true},           {1, 0, 5, 1, 1000, false}, // x + w > width
        {0, 1, 1, 3, 1000, false},                                  // y + h > height
        {-1, 0, 2, 1, 1000, false},      {0, 0, -1, 1, 1000, false},
        {1, 0, INT_MAX, 1, 1000, false}, // x + w overflows an int
        {0, 1, 1, INT_MAX, 1000, false}, {INT_MAX, INT_MAX, 1, 1, 1000, false},
        {0, 0, 5, 3, 47, false}, // destination one byte short
        {0, 0, 3, 2, 23, false},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> destination(c.destinationBytes, 0);
        EXPECT_EQ(image.copyRegion(c.x, c.y, c.w, c.h, destination), c.accepted)
            << c.x << "," << c.y << " " << c.w << "x" << c.h;
    }
}

// 2 x 2 source with distinct channel values per pixel.
QxImageBuffer twoByTwo() {
    QxImageBuffer source(2, 2);
    source.setPixel(0, 0, 0, 200, 10);
    source.setPixel(1, 0, 100, 0, 30);
    source.setPixel(0, 1, 200, 40, 50);
    source.setPixel(1, 1, 40, 120, 250);
    return source;
}

TEST(QxImageBuffer, UpsamplingBlendsInsideAndTakesEdgeValuesOutside) {
    const QxImageBuffer source = twoByTwo();
    QxImageBuffer target;
    ASSERT_TRUE(target.resize(source, 4, 4));
    ASSERT_EQ(target.width(), 4);
    ASSERT_EQ(target.stride(), 12);

    // Sample positions: -0.25, 0.25, 0.75, 1.25 on both axes; the first and
    // last lie outside 0 ... 1 - 1e-5.
    const double pos[4] = {-0.25, 0.25, 0.75, 1.25};
    const auto channel = [&](int x, int y, int c) {
        const Rgb p = pixelAt(source, x, y);
        return c == 0 ? p.r : (c == 1 ? p.g : p.b);
    };
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
            // Clamping gives samples beyond the outer pixel centres the edge value, so u and v
            // serve directly as blending weights.
            const double u = std::clamp(pos[i], 0.0, 1.0);
            const double v = std::clamp(pos[j], 0.0, 1.0);
            const Rgb got = pixelAt(target, i, j);
            const int values[3] = {got.r, got.g, got.b};
            for (int c = 0; c < 3; ++c) {
                const double expected = (1 - u) * (1 - v) * channel(0, 0, c) +
                                        u * (1 - v) * channel(1, 0, c) +
                                        (1 - u) * v * channel(0, 1, c) + u * v * channel(1, 1, c);
                // The blend is truncated, not rounded: red at (1, 1) is 18.75 + 37.5 + 2.5 = 58.75
                // and becomes 58. The 1e-9 keeps a whole result that came out slightly low from
                // dropping by one.
                EXPECT_EQ(values[c], static_cast<int>(expected + 1e-9))
                    << "pixel " << i << "," << j << " channel " << c;
            }
        }
    }
    // The corners are the source's corners.
    EXPECT_EQ(pixelAt(target, 3, 3).b, 250);
    EXPECT_EQ(pixelAt(target, 0, 3).r, 200);
}

TEST(QxImageBuffer, ResizeToTheSameSizeCopiesExactly) {
    const QxImageBuffer source = twoByTwo();
    QxImageBuffer target(9, 9);
    // At equal sizes each sample falls on a source pixel, so blending must change nothing; the 9 x
    // 9 target also has to give up its old size.
    ASSERT_TRUE(target.resize(source, 2, 2));
    EXPECT_EQ(bytesOf(target), bytesOf(source));
}

TEST(QxImageBuffer, ResizeRefusesZeroSizes) {
    const QxImageBuffer source = twoByTwo();
    const int sizes[][2] = {{0, 3}, {3, 0}, {-1, 3}};
    for (const auto& s : sizes) {
        QxImageBuffer target(1, 1);
        EXPECT_FALSE(target.resize(source, s[0], s[1]));
        EXPECT_EQ(target.width(), 1);
    }
    QxImageBuffer target(1, 1);
    EXPECT_FALSE(target.resize(QxImageBuffer(), 3, 3));
}

TEST(QxImageBuffer, ResizeInPlaceReadsTheOldPixels) {
    QxImageBuffer image = twoByTwo();
    QxImageBuffer expected;
    // The expected image is made first, because the in-place resize below replaces the pixels it
    // is computed from.
    ASSERT_TRUE(expected.resize(image, 5, 3));
    ASSERT_TRUE(image.resize(image, 5, 3));
    EXPECT_EQ(bytesOf(image), bytesOf(expected));
}

TEST(QxImageBuffer, DownsamplingAndOddRatiosStayInsideTheSource) {
    // In single precision 1e-5 vanishes next to 4095, and a sample exactly on
    // the last column must not read the pixel after it (4096 * 3 bytes per
    // row: no padding to absorb such a read).
    struct Case {
        int sw, sh, dw, dh;
    };
    // The last of 4097 samples over 4096 columns falls near 4095.0001, just past the last column.
    // The final entry does the same with rows, and a 1 x 1 source has no neighbour on either axis.
    const Case cases[] = {{4096, 1, 4097, 1}, {1024, 2, 2995, 2}, {1, 1, 3, 3},
                          {7, 5, 2, 2},       {3, 3, 1, 1},       {1, 4096, 1, 4097}};
    for (const Case& c : cases) {
        QxImageBuffer source(c.sw, c.sh);
        source.fillRect(0, 0, c.sw - 1, c.sh - 1, 77, 88, 99);
        QxImageBuffer target;
        ASSERT_TRUE(target.resize(source, c.dw, c.dh)) << c.sw << "->" << c.dw;
        // A constant image stays constant; anything else read memory outside it.
        for (int y = 0; y < c.dh; ++y) {
            for (int x = 0; x < c.dw; ++x) {
                const Rgb p = pixelAt(target, x, y);
                // One less than the fill value is allowed, since weights that add up to slightly
                // under 1 turn 77 into 76 when truncated.
                ASSERT_TRUE(p.r >= 76 && p.r <= 77 && p.g >= 87 && p.g <= 88 && p.b >= 98 &&
                            p.b <= 99)
                    << c.sw << "->" << c.dw << " at " << x << "," << y;
            }
        }
    }
}

TEST(QxGrayImage, ResamplesLikeTheColourImage) {
    QxGrayImage source(2, 2);
    const std::uint8_t values[4] = {0, 100, 200, 40};
    source.pixels()[0] = values[0];
    source.pixels()[1] = values[1];
    // Two grey pixels are padded to a 4-byte row, so row 1 starts at index 4, not 2.
    source.pixels()[4] = values[2];
    source.pixels()[5] = values[3];
    QxGrayImage target;
    ASSERT_TRUE(source.resizeInto(target, 4, 4));
    EXPECT_EQ(target.stride(), 4);
    // Inner pixel (1, 1) samples (0.25, 0.25); (2, 1) samples (0.75, 0.25).
    EXPECT_EQ(target.pixels()[1 * 4 + 1],
              static_cast<int>(0.5625 * 0 + 0.1875 * 100 + 0.1875 * 200 + 0.0625 * 40));
    // The sum is 56.25 + 12.5 + 7.5 = 76.25, stored as 76.
    EXPECT_EQ(target.pixels()[1 * 4 + 2],
              static_cast<int>(0.1875 * 0 + 0.5625 * 100 + 0.0625 * 200 + 0.1875 * 40));
    EXPECT_EQ(target.pixels()[0], 0);
    EXPECT_EQ(target.pixels()[3 * 4 + 3], 40);

    EXPECT_FALSE(source.resizeInto(target, 0, 4));
    // Source and target are one object here, so the old pixels must outlive the change of size.
    // The corner samples lie outside the old pixel centres and keep 0 and 40.
    ASSERT_TRUE(source.resizeInto(source, 3, 3)) << "in place";
    EXPECT_EQ(source.width(), 3);
    EXPECT_EQ(source.pixels()[0], 0);
    EXPECT_EQ(source.pixels()[2 * 4 + 2], 40);

    QxGrayImage same(2, 1);
    EXPECT_FALSE(same.create(0, 10));
    EXPECT_EQ(same.width(), 2);
}

} // namespace
