// BMP files: the reader's table, depths and offsets, the refusals of damaged
// headers, and the writer's layout.

#include "materials/textures/QxBmpFile.h"
#include "materials/textures/QxImageFile.h"
#include "tests/materials/image_file_test_support.h"

#include <gtest/gtest.h>

namespace {

// A BMP file: the 54 header bytes, `table` colour-table entries (blue,
// green, red, 0 each) and the pixel bytes as given.
ImageBytes bmpFileBytes(int bits, int width, int height, std::uint32_t coloursUsed,
                        const std::vector<ImageTestColour>& table, const ImageBytes& pixels) {
    ImageBytes b(54, 0);
    b[0] = 'B';
    b[1] = 'M';
    putImageLe32(b, 10, 999); // pixel offset: never read
    putImageLe32(b, 14, 40);
    putImageLe32(b, 18, static_cast<std::uint32_t>(width));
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

class BmpImageFile : public ::testing::Test {
protected:
    std::u16string read(const ImageBytes& bytes, QxImageBuffer& image) {
        const std::string path = folder.file("picture.bmp");
        writeImageBytes(path, bytes);
        return imageErrorOf([&] { readBmpFile(path, image); });
    }
    ImageTestFolder folder;
};

TEST_F(BmpImageFile, OneBitTableFollowsTheHeadersAndPixelsTheTable) {
    // Colours-used 0: 2 entries at 54, pixels at 62 whatever the offset says.
    const ImageBytes bytes = bmpFileBytes(1, 3, 2, 0, {{30, 20, 10}, {60, 50, 40}},
                                          {0b10100000, 0, 0, 0, 0b01000000, 0, 0, 0});
    QxImageBuffer image;
    ASSERT_EQ(read(bytes, image), u"");
    ASSERT_EQ(image.width(), 3);
    ASSERT_EQ(image.height(), 2);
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

TEST_F(BmpImageFile, SixteenBitPixelsStartAtByte66AndStretchFiveBits) {
    // Three masks, then the words 0x7FFF and 0x0421.
    ImageBytes bytes = bmpFileBytes(16, 2, 1, 0, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
                                    {0xFF, 0x7F, 0x21, 0x04});
    putImageLe32(bytes, 10, 200);
    QxImageBuffer image;
    ASSERT_EQ(read(bytes, image), u"");
    EXPECT_TRUE(sameImageColour(imageTestPixel(image, 0, 0), {255, 255, 255}));
    EXPECT_TRUE(sameImageColour(imageTestPixel(image, 1, 0), {8, 8, 8}));
}

TEST_F(BmpImageFile, ThirtyTwoBitsDropTheHighByteAndKeepTheAlphaTarget) {
    const std::string path = folder.file("deep.bmp");
    writeImageBytes(path, bmpFileBytes(32, 1, 1, 0, {}, {10, 20, 30, 0}));
    ImageTestTargets targets;
    readImageFile(path, targets.image, targets.alpha);
    EXPECT_TRUE(sameImageColour(imageTestPixel(targets.image, 0, 0), {30, 20, 10}));
    EXPECT_EQ(targets.alpha.width(), 3);
    EXPECT_EQ(targets.alpha.pixels()[0], 42);
}

TEST_F(BmpImageFile, NegativeHeightReadsTheTopRowFirst) {
    const ImageBytes bytes =
        bmpFileBytes(24, 1, -2, 0, {}, {1, 2, 3, 0, 4, 5, 6, 0});
    QxImageBuffer image;
    ASSERT_EQ(read(bytes, image), u"");
    ASSERT_EQ(image.height(), 2);
    EXPECT_TRUE(sameImageColour(imageTestPixel(image, 0, 1), {3, 2, 1}));
    EXPECT_TRUE(sameImageColour(imageTestPixel(image, 0, 0), {6, 5, 4}));
}

TEST_F(BmpImageFile, DamagedHeadersAreRefusedAndChangeNothing) {
    const ImageBytes good = bmpFileBytes(24, 2, 2, 0, {}, ImageBytes(16, 7));
    struct Case {
        const char* what;
        std::function<void(ImageBytes&)> damage;
    };
    const Case cases[] = {
        {"signature", [](ImageBytes& b) { b[1] = 'X'; }},
        {"depth 2", [](ImageBytes& b) { putImageLe16(b, 28, 2); }},
        {"width 0", [](ImageBytes& b) { putImageLe32(b, 18, 0); }},
        {"width -3", [](ImageBytes& b) { putImageLe32(b, 18, static_cast<std::uint32_t>(-3)); }},
        {"height 0", [](ImageBytes& b) { putImageLe32(b, 22, 0); }},
        {"more rows than the file", [](ImageBytes& b) { putImageLe32(b, 22, 3); }},
        {"huge width", [](ImageBytes& b) { putImageLe32(b, 18, 0x7FFFFFFF); }},
        {"over the pixel cap", [](ImageBytes& b) { putImageLe32(b, 18, 65535); putImageLe32(b, 22, 65535); }},
        {"run-length compressed", [](ImageBytes& b) { putImageLe32(b, 30, 1); }},
        {"short header", [](ImageBytes& b) { b.resize(40); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImageBytes bytes = good;
        c.damage(bytes);
        ImageTestTargets targets;
        EXPECT_EQ(read(bytes, targets.image), u"ファイルの形式が違います。");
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
        for (std::size_t i = 30; i < 54; ++i)
            EXPECT_EQ(b[i], 0) << i;
        for (int y = 0; y < 2; ++y) {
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
            for (std::size_t pad = c.grey ? 5 : 15; pad < c.row; ++pad)
                EXPECT_EQ(b[row + pad], 0);
        }
        if (c.grey) {
            EXPECT_EQ(imageLe32(b, 54 + 4 * 200), 0x00C8C8C8u);
            EXPECT_EQ(imageLe32(b, 54 + 4 * 255), 0x00FFFFFFu);
        } else {
            QxImageBuffer back;
            readBmpFile(path, back);
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 5; ++x)
                    EXPECT_TRUE(sameImageColour(imageTestPixel(back, x, y), imageTestColour(x, y)));
        }
    }
}

} // namespace
