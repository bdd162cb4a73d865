// Targa files: run-length packets, row order, colour maps, the alpha rule and
// the refusals of damaged headers.

#include "materials/textures/QxImageFile.h"
#include "materials/textures/QxTgaFile.h"
#include "tests/materials/image_file_test_support.h"

#include <gtest/gtest.h>

namespace {

// Builds Targa files in memory from a header description and a hand-written body, then checks what
// the readers make of them. TgaHeader's defaults describe an uncompressed 2 x 2 picture of 24
// bits, so a test sets only the fields it is about; the tables of cases fill it by position, which
// ties them to the order of its fields. tgaFileBytes turns it into bytes, and the fixture's read
// stores those in a file, calls readImageFile and returns the error message, empty on success.
// Refusal tests also check that the targets keep their markers.
struct TgaHeader {
    std::uint8_t mapType = 0;
    std::uint8_t type = 2;
    std::uint16_t mapLength = 0;
    std::uint8_t entryBits = 0;
    std::uint16_t width = 2;
    std::uint16_t height = 2;
    std::uint8_t depth = 24;
    std::uint8_t descriptor = 0;
};

// Lays out the 18-byte Targa header and appends the body unchanged, so a body may disagree with
// its header on purpose. Bytes not set here stay zero: no identification field, a colour map that
// starts at entry 0, and an origin of 0, 0. Sixteen-bit fields are little-endian.
ImageBytes tgaFileBytes(const TgaHeader& h, const ImageBytes& body) {
    ImageBytes b(18, 0);
    b[1] = h.mapType;
    b[2] = h.type;
    putImageLe16(b, 5, h.mapLength);
    b[7] = h.entryBits;
    putImageLe16(b, 12, h.width);
    putImageLe16(b, 14, h.height);
    b[16] = h.depth;
    b[17] = h.descriptor;
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

class TgaImageFile : public ::testing::Test {
protected:
    // Each call overwrites the same picture.tga, so a test can read several files in turn. The
    // image and alpha are the caller's, which lets a test see what a read left in them.
    std::u16string read(const ImageBytes& bytes, QxImageBuffer& image, QxGrayImage& alpha) {
        const std::string path = folder.file("picture.tga");
        writeImageBytes(path, bytes);
        return imageErrorOf([&] { readImageFile(path, image, alpha); });
    }
    ImageTestFolder folder;
};

TEST_F(TgaImageFile, RunLengthPacketsAndBothRowOrdersGiveOnePicture) {
    // 4 x 2: a run of 4 (0x83) then 4 raw pixels (0x03); blue, green, red.
    const ImageBytes body = {0x83, 1, 2, 3, 0x03, 10, 11, 12, 20, 21, 22, 30, 31, 32, 40, 41, 42};
    TgaHeader topFirst;
    // Type 10 is run-length coded true colour. Bit 0x20 of the descriptor says the first stored
    // row is the top one; with it clear, the first stored row is the bottom one.
    topFirst.type = 10;
    topFirst.width = 4;
    topFirst.descriptor = 0x20;
    TgaHeader bottomFirst = topFirst;
    bottomFirst.descriptor = 0;

    int width = 0, height = 0, bytesPerPixel = 0;
    const ImageBytes top = tgaFileBytes(topFirst, body);
    const std::vector<std::uint8_t> rgba = decodeTga(top, width, height, bytesPerPixel);
    // Four bytes for each of the 4 x 2 pixels make 32, although the file stores 3 per pixel, which
    // is what bytesPerPixel reports.
    ASSERT_EQ(rgba.size(), 32u);
    EXPECT_EQ(bytesPerPixel, 3);
    for (int i = 0; i < 4; ++i) {
        // The run's stored bytes 1, 2, 3 are blue, green, red, so red 3 comes first in the output
        // and the missing alpha becomes 255. The raw pixels start at byte 16, after one row of 4 x
        // 4 bytes.
        EXPECT_EQ(rgba[4 * i], 3) << "run pixel " << i;
        EXPECT_EQ(rgba[4 * i + 3], 255);
        EXPECT_EQ(rgba[16 + 4 * i], 12 + 10 * i) << "raw pixel " << i;
    }

    QxImageBuffer a, b;
    QxGrayImage alphaA, alphaB;
    ASSERT_EQ(read(top, a, alphaA), u"");
    // The file's first row is the picture's top: the buffer's last row.
    EXPECT_TRUE(sameImageColour(imageTestPixel(a, 0, 1), {3, 2, 1}));
    EXPECT_TRUE(sameImageColour(imageTestPixel(a, 3, 0), {42, 41, 40}));
    // Stored bottom row first, the same bytes turned over read alike.
    ImageBytes flippedBody = {0x03, 10, 11, 12, 20, 21, 22, 30, 31, 32, 40, 41, 42, 0x83, 1, 2, 3};
    ASSERT_EQ(read(tgaFileBytes(bottomFirst, flippedBody), b, alphaB), u"");
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_TRUE(sameImageColour(imageTestPixel(a, x, y), imageTestPixel(b, x, y))) << x << ',' << y;
    EXPECT_TRUE(alphaA.isEmpty());
}

TEST_F(TgaImageFile, ColourMapIndexAtTheLengthShowsEntryZero) {
    TgaHeader h;
    h.mapType = 1;
    h.type = 1;
    h.mapLength = 2;
    h.entryBits = 24;
    h.depth = 8;
    h.width = 3;
    h.height = 1;
    // Two map entries of three bytes, then the indexes 1, 2 and 0. Index 2 equals the map length,
    // one past the last entry, and is expected to give entry 0, the same colour as the third
    // pixel.
    const ImageBytes body = {1, 2, 3, 4, 5, 6, 1, 2, 0};
    QxImageBuffer image;
    QxGrayImage alpha;
    ASSERT_EQ(read(tgaFileBytes(h, body), image, alpha), u"");
    EXPECT_TRUE(sameImageColour(imageTestPixel(image, 0, 0), {6, 5, 4}));
    EXPECT_TRUE(sameImageColour(imageTestPixel(image, 1, 0), {3, 2, 1}));
    EXPECT_TRUE(sameImageColour(imageTestPixel(image, 2, 0), {3, 2, 1}));
}

TEST_F(TgaImageFile, AlphaFillsThePlaneOnlyWhenNotAllOpaque) {
    TgaHeader h;
    h.depth = 32;
    h.width = 5;
    h.height = 1;
    // The descriptor's low four bits, its alpha bit count, stay zero here, yet the fourth byte of
    // each pixel is still expected to count as alpha.
    h.descriptor = 0x20;
    ImageBytes opaque;
    for (int x = 0; x < 5; ++x)
        opaque.insert(opaque.end(), {1, 2, 3, 255});
    ImageTestTargets targets;
    ASSERT_EQ(read(tgaFileBytes(h, opaque), targets.image, targets.alpha), u"");
    EXPECT_EQ(targets.image.width(), 5);
    EXPECT_EQ(targets.alpha.width(), 3) << "alpha target untouched";

    ImageBytes oneClear = opaque;
    // Byte 11 is the alpha of pixel 2. One value below 255 is enough for the plane to replace the
    // 3 x 2 marker left from the first read.
    oneClear[4 * 2 + 3] = 0;
    ASSERT_EQ(read(tgaFileBytes(h, oneClear), targets.image, targets.alpha), u"");
    ASSERT_EQ(targets.alpha.width(), 5);
    // Rows of the plane are padded to a multiple of four bytes, so a width of 5 takes 8; pixels
    // must be addressed through the stride.
    EXPECT_EQ(targets.alpha.stride(), 8);
    EXPECT_EQ(imageTestAlpha(targets.alpha, 2, 0), 0);
    EXPECT_EQ(imageTestAlpha(targets.alpha, 1, 0), 255);
}

TEST_F(TgaImageFile, SixteenBitsAreColourExceptForGreyImages) {
    // 0x7C00 is full red in 5-5-5; 0x0421 is 1 in each channel.
    const ImageBytes body = {0x00, 0x7C, 0x21, 0x04};
    const struct {
        std::uint8_t type, mapType;
        ImageTestColour first, second;
        bool alpha;
    } cases[] = {
        {2, 0, {255, 0, 0}, {8, 8, 8}, false},
        {10, 0, {255, 0, 0}, {8, 8, 8}, false},
        {3, 0, {0, 0, 0}, {0x21, 0x21, 0x21}, true},
    };
    // In the colour cases 31 must widen to 255 and 1 to 8, so a plain shift by three, which gives
    // 248 for 31, would fail. In the grey case the low byte is the grey level and the high byte
    // the alpha: 0x0421 gives grey 0x21 with alpha 0x04.
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.type));
        TgaHeader h;
        h.type = c.type;
        h.depth = 16;
        h.height = 1;
        h.descriptor = 0x20;
        // The run-length case needs a packet byte in front: 0x01 announces two raw pixels.
        ImageBytes file = c.type == 10 ? tgaFileBytes(h, {0x01, 0x00, 0x7C, 0x21, 0x04})
                                       : tgaFileBytes(h, body);
        QxImageBuffer image;
        QxGrayImage alpha;
        ASSERT_EQ(read(file, image, alpha), u"");
        EXPECT_TRUE(sameImageColour(imageTestPixel(image, 0, 0), c.first));
        EXPECT_TRUE(sameImageColour(imageTestPixel(image, 1, 0), c.second));
        EXPECT_EQ(!alpha.isEmpty(), c.alpha);
        if (c.alpha) {
            EXPECT_EQ(imageTestAlpha(alpha, 0, 0), 0x7C);
            EXPECT_EQ(imageTestAlpha(alpha, 1, 0), 0x04);
        }
    }
    // A colour map of 16-bit entries decodes as colour too.
    TgaHeader mapped;
    mapped.mapType = 1;
    mapped.type = 1;
    mapped.mapLength = 1;
    mapped.entryBits = 16;
    mapped.depth = 8;
    mapped.width = 1;
    mapped.height = 1;
    QxImageBuffer image;
    QxGrayImage alpha;
    // The body is the single entry 0x7C00 followed by the index 0.
    ASSERT_EQ(read(tgaFileBytes(mapped, {0x00, 0x7C, 0}), image, alpha), u"");
    EXPECT_TRUE(sameImageColour(imageTestPixel(image, 0, 0), {255, 0, 0}));
}

TEST_F(TgaImageFile, DamagedHeadersAreRefusedAndChangeNothing) {
    const struct {
        const char* what;
        TgaHeader header;
        ImageBytes body;
    } cases[] = {
        {"width 0", {0, 2, 0, 0, 0, 2, 24, 0}, {}},
        {"type 4", {0, 4, 0, 0, 2, 2, 24, 0}, ImageBytes(12, 0)},
        {"depth 15", {0, 2, 0, 0, 2, 2, 15, 0}, ImageBytes(12, 0)},
        {"entry size 40", {1, 1, 2, 40, 2, 2, 8, 0}, ImageBytes(14, 0)},
        {"colour map past the end", {1, 1, 200, 24, 1, 1, 8, 0}, ImageBytes(5, 0)},
    };
    // Most bodies are long enough for their header, so the named field alone causes the refusal:
    // entries of 40 bits would need 2 x 5 bytes plus 4 indexes, exactly the 14 given. The last
    // case is the exception, with a map of 600 bytes promised and 5 present.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ImageTestTargets targets;
        EXPECT_EQ(read(tgaFileBytes(c.header, c.body), targets.image, targets.alpha),
                  u"ファイルの形式が違います。");
        EXPECT_TRUE(targets.untouched());
    }
    ImageTestTargets targets;
    // A file that cannot be opened has its own message, distinct from the one for a wrong format.
    EXPECT_EQ(imageErrorOf([&] { readTgaFile(folder.file("none.tga"), targets.image, targets.alpha); }),
              u"ファイルが開けません。");
    EXPECT_TRUE(targets.untouched());
}

TEST_F(TgaImageFile, AFileTooShortForItsHeaderIsRefused) {
    const struct {
        const char* what;
        TgaHeader header;
        ImageBytes body;
    } cases[] = {
        {"raw, one pixel of two", {0, 2, 0, 0, 2, 1, 24, 0x20}, {9, 8, 7}},
        {"raw, a byte short", {0, 2, 0, 0, 2, 1, 24, 0x20}, {9, 8, 7, 6, 5}},
        {"raw 16384 x 16384 x 32 of no pixel", {0, 2, 0, 0, 16384, 16384, 32, 0}, {}},
        {"run-length 16384 x 16384 x 32 of one packet", {0, 10, 0, 0, 16384, 16384, 32, 0},
         {0xFF, 1, 2, 3}},
        {"run-length, 129 pixels in one packet", {0, 10, 0, 0, 129, 1, 8, 0}, {0xFF, 1}},
        {"colour-mapped raw, an index short", {1, 1, 1, 24, 2, 1, 8, 0}, {1, 2, 3, 0}},
    };
    // The two-pixel raw rows need 6 bytes and get 3 or 5. The 16384 x 16384 headers promise 1 GiB
    // of pixels from almost no data. A packet holds at most 128 pixels, so 0xFF leaves a width of
    // 129 one short.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ImageTestTargets targets;
        EXPECT_EQ(read(tgaFileBytes(c.header, c.body), targets.image, targets.alpha),
                  u"ファイルの形式が違います。");
        EXPECT_TRUE(targets.untouched());
    }
    // Exactly what the header promises reads.
    TgaHeader h;
    h.height = 1;
    h.descriptor = 0x20;
    QxImageBuffer image;
    QxGrayImage alpha;
    ASSERT_EQ(read(tgaFileBytes(h, {9, 8, 7, 6, 5, 4}), image, alpha), u"");
    EXPECT_TRUE(sameImageColour(imageTestPixel(image, 0, 0), {7, 8, 9}));
    EXPECT_TRUE(sameImageColour(imageTestPixel(image, 1, 0), {4, 5, 6}));
    // One packet of 128 repeats and one of a single raw pixel: 129 pixels.
    TgaHeader runs{0, 10, 0, 0, 129, 1, 8, 0x20};
    // 0xFF repeats the value 1 for 128 pixels and 0x00 adds one raw pixel, which just fills the
    // row that the single packet above could not.
    ASSERT_EQ(read(tgaFileBytes(runs, {0xFF, 1, 0x00, 2}), image, alpha), u"");
    EXPECT_EQ(image.width(), 129);
}

} // namespace
