// BMP files: the reader's table, depths and offsets, the refusals of damaged
// headers, and the writer's layout.

#include "materials/textures/QxBmpFile.h"
#include "materials/textures/QxImageFile.h"
#include "materials/textures/QxImageFileSupport.h"
#include "tests/materials/image_file_test_support.h"

#include <gtest/gtest.h>

namespace {

// A BMP file: the 54 header bytes, `table` colour-table entries (blue,
// green, red, 0 each) and the pixel bytes as given, which the offset field
// points at.
ImageBytes bmpFileBytes(int bits, int width, int height, std::uint32_t coloursUsed,
                        const std::vector<ImageTestColour>& table, const ImageBytes& pixels) {
    // Fields not set below stay zero. That makes the compression at 30 plain, and the file size at
    // 2 is left at 0.
    ImageBytes b(54, 0);
    b[0] = 'B';
    b[1] = 'M';
    // Two entries put the pixels at 54 + 4 * 2 = 62. The offset follows the real table and not
    // coloursUsed, so a test can let the two disagree.
    putImageLe32(b, 10, static_cast<std::uint32_t>(54 + 4 * table.size()));
    putImageLe32(b, 14, 40);
    putImageLe32(b, 18, static_cast<std::uint32_t>(width));
    // A negative height keeps its two's complement bits through the cast: -2 is stored as
    // 0xFFFFFFFE, which in a BMP means the top row comes first.
    putImageLe32(b, 22, static_cast<std::uint32_t>(height));
    putImageLe16(b, 26, 1);
    putImageLe16(b, 28, static_cast<std::uint32_t>(bits));
    putImageLe32(b, 46, coloursUsed);
    for (const ImageTestColour& c : table) {
        b.push_back(c.blue);
        b.push_back(c.green);
        b.push_back(c.red);
        b.push_back(0);
    }
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

// Runs the reader on real files, since the program's entry takes a path. Googletest builds a new
// fixture, and with it a new folder object, for each test.
class BmpImageFile : public ::testing::Test {
protected:
    // Returns the text of the read's error, so a test can compare the exact message. Each call
    // writes over the same picture.bmp, and the alpha plane is thrown away; a test that cares
    // about alpha calls readImageFile itself.
    std::u16string read(const ImageBytes& bytes, QxImageBuffer& image) {
        const std::string path = folder.file("picture.bmp");
        writeImageBytes(path, bytes);
        // Through the program's entry, which names a picture's size.
        QxGrayImage alpha;
        return imageErrorOf([&] { readImageFile(path, image, alpha); });
    }
    ImageTestFolder folder;
};

TEST_F(BmpImageFile, OneBitTableFollowsTheHeadersAndPixelsTheTable) {
    // Colours-used 0: 2 entries at 54, pixels at 62.
    const ImageBytes bytes = bmpFileBytes(1, 3, 2, 0, {{30, 20, 10}, {60, 50, 40}},
                                          {0b10100000, 0, 0, 0, 0b01000000, 0, 0, 0});
    QxImageBuffer image;
    ASSERT_EQ(read(bytes, image), u"");
    ASSERT_EQ(image.width(), 3);
    ASSERT_EQ(image.height(), 2);
    // Row 0 of the buffer is the first row stored, the bottom one for a positive height. The
    // leftmost pixel is the highest bit, so 0b101 gives 1, 0, 1, and a 1 picks the second entry
    // with red 60 and blue 40.
    const int expected[2][3] = {{1, 0, 1}, {0, 1, 0}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const ImageTestColour c = imageTestPixel(image, x, y);
            EXPECT_EQ(c.red, expected[y][x] ? 60 : 30) << x << ',' << y;
            EXPECT_EQ(c.blue, expected[y][x] ? 40 : 10) << x << ',' << y;
        }
}

TEST_F(BmpImageFile, FourAndEightBitPixelsIndexTheTable) {
    QxImageBuffer image;
    // Colours-used 3 shortens the table from the 16 entries that four bits could index. The high
    // half of a byte is the left pixel: 0x21, 0x00 holds the indexes 2, 1, 0 and so the reds 3, 2,
    // 1.
    ASSERT_EQ(read(bmpFileBytes(4, 3, 1, 3, {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}}, {0x21, 0x00, 0, 0}),
                   image),
              u"");
    EXPECT_EQ(imageTestPixel(image, 0, 0).red, 3);
    EXPECT_EQ(imageTestPixel(image, 1, 0).red, 2);
    EXPECT_EQ(imageTestPixel(image, 2, 0).red, 1);
    ASSERT_EQ(read(bmpFileBytes(8, 2, 1, 2, {{5, 6, 7}, {8, 9, 10}}, {1, 0, 0, 0}), image), u"");
    EXPECT_TRUE(sameImageColour(imageTestPixel(image, 0, 0), {8, 9, 10}));
    EXPECT_TRUE(sameImageColour(imageTestPixel(image, 1, 0), {5, 6, 7}));
}

TEST_F(BmpImageFile, SixteenBitPixelsStartAtTheOffsetAndStretchFiveBits) {
    // Twelve bytes the plain pixels do not use, then the words 0x7FFF and 0x0421.
    ImageBytes bytes = bmpFileBytes(16, 2, 1, 0, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
                                    {0xFF, 0x7F, 0x21, 0x04});
    // Guards the setup: three unused entries move the pixels to 54 + 12 = 66. With an offset of 54
    // the test would also pass for a reader that ignores the field.
    ASSERT_EQ(imageLe32(bytes, 10), 66u);
    QxImageBuffer image;
    ASSERT_EQ(read(bytes, image), u"");
    EXPECT_TRUE(sameImageColour(imageTestPixel(image, 0, 0), {255, 255, 255}));
    // 0x0421 holds a 1 in each five-bit channel. Stretching 0..31 to 0..255 takes 1 to 8 and 31 to
    // 255.
    EXPECT_TRUE(sameImageColour(imageTestPixel(image, 1, 0), {8, 8, 8}));
}

TEST_F(BmpImageFile, ThirtyTwoBitsDropTheHighByteAndKeepTheAlphaTarget) {
    const std::string path = folder.file("deep.bmp");
    writeImageBytes(path, bmpFileBytes(32, 1, 1, 0, {}, {10, 20, 30, 0}));
    ImageTestTargets targets;
    readImageFile(path, targets.image, targets.alpha);
    EXPECT_TRUE(sameImageColour(imageTestPixel(targets.image, 0, 0), {30, 20, 10}));
    // The file brings no alpha plane, so the one handed in must come back with the width and first
    // value it had, not emptied or resized.
    EXPECT_EQ(targets.alpha.width(), 3);
    EXPECT_EQ(targets.alpha.pixels()[0], 42);
}

TEST_F(BmpImageFile, NegativeHeightReadsTheTopRowFirst) {
    const ImageBytes bytes =
        bmpFileBytes(24, 1, -2, 0, {}, {1, 2, 3, 0, 4, 5, 6, 0});
    QxImageBuffer image;
    ASSERT_EQ(read(bytes, image), u"");
    ASSERT_EQ(image.height(), 2);
    // The first row stored, 1, 2, 3 in blue, green, red order, belongs at the top. That is y 1
    // here, because the buffer counts its rows from the bottom.
    EXPECT_TRUE(sameImageColour(imageTestPixel(image, 0, 1), {3, 2, 1}));
    EXPECT_TRUE(sameImageColour(imageTestPixel(image, 0, 0), {6, 5, 4}));
}

TEST_F(BmpImageFile, DamagedHeadersAreRefusedAndChangeNothing) {
    // A row of two 24-bit pixels takes 6 bytes, padded to 8, so the 16 pixel bytes are exactly
    // enough for two rows. This is why a height of 3 or a pixel offset of 60 already runs past the
    // end.
    const ImageBytes good = bmpFileBytes(24, 2, 2, 0, {}, ImageBytes(16, 7));
    struct Case {
        const char* what;
        std::function<void(ImageBytes&)> damage;
        // A picture past the size caps is said to be too large, with its
        // size: the sides it says.
        const char16_t* tooLarge = nullptr;
    };
    const Case cases[] = {
        {"signature", [](ImageBytes& b) { b[1] = 'X'; }},
        {"depth 2", [](ImageBytes& b) { putImageLe16(b, 28, 2); }},
        {"width 0", [](ImageBytes& b) { putImageLe32(b, 18, 0); }},
        {"width -3", [](ImageBytes& b) { putImageLe32(b, 18, static_cast<std::uint32_t>(-3)); }},
        {"height 0", [](ImageBytes& b) { putImageLe32(b, 22, 0); }},
        {"more rows than the file", [](ImageBytes& b) { putImageLe32(b, 22, 3); }},
        {"huge width", [](ImageBytes& b) { putImageLe32(b, 18, 0x7FFFFFFF); }, u"幅 2147483647 ピクセル、高さ 2 ピクセル"},
        {"over the pixel cap", [](ImageBytes& b) { putImageLe32(b, 18, 65535); putImageLe32(b, 22, 65535); },
         u"幅 65535 ピクセル、高さ 65535 ピクセル"},
        {"short header", [](ImageBytes& b) { b.resize(40); }},
        {"OS/2 header size", [](ImageBytes& b) { putImageLe32(b, 14, 12); }},
        {"header size 64", [](ImageBytes& b) { putImageLe32(b, 14, 64); }},
        {"pixels inside the header", [](ImageBytes& b) { putImageLe32(b, 10, 40); }},
        {"pixels past the end", [](ImageBytes& b) { putImageLe32(b, 10, 60); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Damage goes into a copy, so a case shows the effect of its own change and not of those
        // before it.
        ImageBytes bytes = good;
        c.damage(bytes);
        ImageTestTargets targets;
        // The size caps come before the check against the file's length: the huge width also lacks
        // its pixel bytes, yet the message must be the one about size. 65535 x 65535 keeps each
        // side within its cap but makes 4294836225 pixels, above the 268435456 allowed in all.
        EXPECT_EQ(read(bytes, targets.image),
                  c.tooLarge ? u"画像が大きすぎます。この画像は" + std::u16string(c.tooLarge) +
                                   u"です。読み込めるのは幅と高さが65535ピクセルまで、全体で268435456ピクセルまでの画像です。"
                             : u"ファイルの形式が違います。");
        EXPECT_TRUE(targets.untouched());
    }
    // Compressed pixels are a kind of file not read.
    for (const std::uint32_t compression : {1u, 2u, 4u, 5u, 6u}) {
        SCOPED_TRACE(compression);
        ImageBytes bytes = good;
        putImageLe32(bytes, 30, compression);
        ImageTestTargets targets;
        EXPECT_EQ(read(bytes, targets.image), u"この形式のファイルは読み込めません。");
        EXPECT_TRUE(targets.untouched());
    }
    // A palette index not below the entry count.
    ImageTestTargets targets;
    EXPECT_EQ(read(bmpFileBytes(8, 1, 1, 2, {{1, 1, 1}, {2, 2, 2}}, {200, 0, 0, 0}), targets.image),
              u"ファイルの形式が違います。");
    EXPECT_TRUE(targets.untouched());
    // A colour table past the end of the file.
    EXPECT_EQ(read(bmpFileBytes(8, 1, 1, 100, {{1, 1, 1}}, {0, 0, 0, 0}), targets.image),
              u"ファイルの形式が違います。");
    EXPECT_TRUE(targets.untouched());
    EXPECT_EQ(imageErrorOf([&] { readBmpFile(folder.file("missing.bmp"), targets.image); }),
              u"ファイルが開けません。");
    EXPECT_TRUE(targets.untouched());
}

TEST_F(BmpImageFile, WritesPaddedColourAndGreyRows) {
    QxImageBuffer image = imageTestPicture(5, 2);
    // Rows are padded to a multiple of four: five colour pixels take 15 bytes and become 16, five
    // grey ones become 8. The grey file holds 256 table entries of 4 bytes before its pixels, so
    // they start at 54 + 1024 = 1078.
    const struct {
        bool grey;
        std::uint32_t offset, row;
    } cases[] = {{false, 54, 16}, {true, 1078, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grey);
        const std::string path = folder.file("out.bmp");
        ASSERT_TRUE(writeBmpFile(image, c.grey, path));
        const ImageBytes b = readImageBytes(path);
        ASSERT_EQ(b.size(), c.offset + 2 * c.row);
        EXPECT_EQ(b[0], 'B');
        EXPECT_EQ(imageLe32(b, 2), c.offset + 2 * c.row);
        EXPECT_EQ(imageLe32(b, 10), c.offset);
        EXPECT_EQ(imageLe32(b, 14), 40u);
        EXPECT_EQ(imageLe32(b, 18), 5u);
        EXPECT_EQ(imageLe32(b, 22), 2u);
        EXPECT_EQ(b[28], c.grey ? 8 : 24);
        // These bytes cover the compression, image size, resolution and colour counts. Zero is
        // valid in each for plain pixels, and a colours-used of 0 stands for the full table of 256
        // at eight bits.
        for (std::size_t i = 30; i < 54; ++i)
            EXPECT_EQ(b[i], 0) << i;
        for (int y = 0; y < 2; ++y) {
            // Row y of the buffer is row y of the file, with no flip, as both start at the bottom.
            const std::size_t row = c.offset + static_cast<std::size_t>(y) * c.row;
            for (int x = 0; x < 5; ++x) {
                const ImageTestColour p = imageTestColour(x, y);
                if (c.grey) {
                    EXPECT_EQ(b[row + x], p.red);
                } else {
                    EXPECT_EQ(b[row + 3 * x], p.blue);
                    EXPECT_EQ(b[row + 3 * x + 2], p.red);
                }
            }
            // Padding has to be written as zeros, so that equal pictures give equal files and no
            // stray memory ends up on disk.
            for (std::size_t pad = c.grey ? 5 : 15; pad < c.row; ++pad)
                EXPECT_EQ(b[row + pad], 0);
        }
        if (c.grey) {
            // The grey table is a ramp: entry 200 is 0xC8 in blue, green and red with a zero
            // fourth byte, so a pixel's index is its own brightness.
            EXPECT_EQ(imageLe32(b, 54 + 4 * 200), 0x00C8C8C8u);
            EXPECT_EQ(imageLe32(b, 54 + 4 * 255), 0x00FFFFFFu);
        } else {
            QxImageBuffer back;
            // The byte checks above skip green; reading the file back covers it, and shows that
            // reader and writer agree on row order.
            readBmpFile(path, back);
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 5; ++x)
                    EXPECT_TRUE(sameImageColour(imageTestPixel(back, x, y), imageTestColour(x, y)));
        }
    }
}

// Headers of 108 and 124 bytes, pixel offsets past the headers and channel
// masks, as common image programs write them.
ImageBytes bmpLongHeaderBytes(std::uint32_t headerSize, int bits, std::uint32_t compression,
                              const std::vector<std::uint32_t>& masks, std::uint32_t gap,
                              int width, const ImageBytes& pixels) {
    // The 14 bytes of the file header come first, so a 40-byte header ends at 54 and one of 124
    // bytes at 138.
    ImageBytes b(14 + headerSize, 0);
    b[0] = 'B';
    b[1] = 'M';
    putImageLe32(b, 14, headerSize);
    putImageLe32(b, 18, static_cast<std::uint32_t>(width));
    putImageLe32(b, 22, 1);
    putImageLe16(b, 26, 1);
    putImageLe16(b, 28, static_cast<std::uint32_t>(bits));
    putImageLe32(b, 30, compression);
    // In a long header the masks are its fields; after a short one they
    // follow it.
    if (headerSize == 40)
        b.resize(b.size() + 4 * masks.size(), 0);
    // Offset 54 suits both layouts: a 40-byte header ends there, and a longer one has its red,
    // green, blue and alpha masks as the first fields beyond the 40 bytes they share.
    for (std::size_t i = 0; i < masks.size(); ++i)
        putImageLe32(b, 54 + 4 * i, masks[i]);
    // The filler is 0xEE and not zero, so pixels taken from too early a position show up as wrong
    // colours.
    b.resize(b.size() + gap, 0xEE);
    // The order matters here: before the pixels are appended, the size of the buffer is the offset
    // at which they start. The file size field is filled in after them.
    putImageLe32(b, 10, static_cast<std::uint32_t>(b.size()));
    b.insert(b.end(), pixels.begin(), pixels.end());
    putImageLe32(b, 2, static_cast<std::uint32_t>(b.size()));
    return b;
}

TEST_F(BmpImageFile, LongHeadersOffsetsAndChannelMasksRead) {
    const std::vector<std::uint32_t> masks565 = {0xF800, 0x07E0, 0x001F};
    const std::vector<std::uint32_t> masks555 = {0x7C00, 0x03E0, 0x001F};
    const std::vector<std::uint32_t> masks888 = {0xFF0000, 0xFF00, 0xFF};
    const std::vector<std::uint32_t> masks8888 = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
    // 565: pure red, pure green, blue 0x10 and green 0x20 (of 63).
    const ImageBytes words565 = {0x00, 0xF8, 0xE0, 0x07, 0x10, 0x04, 0, 0};
    // In the 32-bit cases the fourth byte, be it 0, 128 or 255, must not change the colour,
    // whether or not a mask names it as alpha.
    const struct {
        const char* what;
        ImageBytes bytes;
        std::vector<ImageTestColour> expected;
    } cases[] = {
        {"24 bits after a V5 header", bmpLongHeaderBytes(124, 24, 0, {}, 0, 2, {1, 2, 3, 4, 5, 6, 0, 0}),
         {{3, 2, 1}, {6, 5, 4}}},
        {"24 bits after a V4 header and a gap", bmpLongHeaderBytes(108, 24, 0, {}, 10, 1, {7, 8, 9, 0}),
         {{9, 8, 7}}},
        {"565 masks after a short header", bmpLongHeaderBytes(40, 16, 3, masks565, 0, 3, words565),
         {{255, 0, 0}, {0, 255, 0}, {0, 130, 132}}},
        {"565 masks in a V5 header", bmpLongHeaderBytes(124, 16, 3, masks565, 4, 3, words565),
         {{255, 0, 0}, {0, 255, 0}, {0, 130, 132}}},
        {"555 masks in a V4 header", bmpLongHeaderBytes(108, 16, 3, masks555, 0, 1, {0xFF, 0x7F, 0, 0}),
         {{255, 255, 255}}},
        {"888 masks after a short header",
         bmpLongHeaderBytes(40, 32, 3, masks888, 0, 2, {10, 20, 30, 0, 40, 50, 60, 255}),
         {{30, 20, 10}, {60, 50, 40}}},
        {"8888 masks in a V5 header",
         bmpLongHeaderBytes(124, 32, 3, masks8888, 0, 1, {10, 20, 30, 128}), {{30, 20, 10}}},
        {"plain 32 bits in a V5 header with masks",
         bmpLongHeaderBytes(124, 32, 0, masks8888, 0, 1, {10, 20, 30, 128}), {{30, 20, 10}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QxImageBuffer image;
        ASSERT_EQ(read(c.bytes, image), u"");
        // Each picture is one row high, so the number of expected colours is its width.
        ASSERT_EQ(image.width(), static_cast<int>(c.expected.size()));
        for (std::size_t x = 0; x < c.expected.size(); ++x) {
            const ImageTestColour got = imageTestPixel(image, static_cast<int>(x), 0);
            EXPECT_TRUE(sameImageColour(got, c.expected[x]))
                << x << ": " << int(got.red) << ' ' << int(got.green) << ' ' << int(got.blue);
        }
    }
    // Masks that are no run of bits, or of more than eight, are not read.
    for (const std::vector<std::uint32_t>& masks :
         {std::vector<std::uint32_t>{0xF00F, 0x07E0, 0x001F}, {0xFFF000, 0xFF0, 0xF}, {0, 0xFF00, 0xFF}}) {
        // 0xF00F has a hole between its bits, 0xFFF000 is twelve bits wide and a mask of 0 has no
        // bits at all. One bad mask is enough to refuse the file, even if the other two are
        // usable.
        ImageTestTargets targets;
        EXPECT_EQ(read(bmpLongHeaderBytes(40, 32, 3, masks, 0, 1, {1, 2, 3, 4}), targets.image),
                  u"この形式のファイルは読み込めません。");
        EXPECT_TRUE(targets.untouched());
    }
}

} // namespace
