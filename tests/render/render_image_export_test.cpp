// The render window's image commands without their dialogs: the save
// filter, the enabling rules and the alpha, mask and depth images.

#include "render/window/QxRenderImageExport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Builds one record per alpha in list order. The image builders then read the list row by row, so
// value number i belongs to column i % width of row i / width.
std::vector<QxPixelInfo> exportTestRecords(std::initializer_list<float> alphas) {
    std::vector<QxPixelInfo> records;
    for (float alpha : alphas) {
        QxPixelInfo record;
        record.alpha = alpha;
        records.push_back(record);
    }
    return records;
}

std::vector<QxPixelInfo> exportTestDepths(std::initializer_list<float> depths) {
    std::vector<QxPixelInfo> records;
    for (float depth : depths) {
        QxPixelInfo record;
        record.depth = depth;
        records.push_back(record);
    }
    return records;
}

// Steps down by the stride and not by 3 * width, because rows may carry padding bytes. A pixel
// whose three channels differ is reported without stopping the test, and the first channel is
// still returned.
std::uint8_t exportTestGrey(const QxImageBuffer& image, int x, int row) {
    const std::uint8_t* pixel = image.pixels() + row * image.stride() + 3 * x;
    EXPECT_EQ(pixel[0], pixel[1]);
    EXPECT_EQ(pixel[1], pixel[2]);
    return pixel[0];
}

TEST(QxRenderImageExport, FilterIndexFollowsTheExtensionWithoutCase) {
    struct Case {
        const char16_t* extension;
        int index;
    };
    // The whole extension must match apart from case. Longer spellings such as .jpeg, a missing
    // dot and an empty string all fall back to 1, the index of .bmp.
    const Case cases[] = {
        {u".bmp", 1}, {u".jpg", 2}, {u".png", 3}, {u".gif", 4}, {u".tif", 5},
        {u".TIF", 5}, {u".Png", 3}, {u".jpeg", 1}, {u".tiff", 1}, {u"", 1}, {u"png", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::u16string(c.extension).size());
        EXPECT_EQ(renderImageFilterIndex(c.extension), c.index);
    }
    // The dot in the folder name a.b must not be taken for the start of the extension. Letter case
    // is kept here, since the filter lookup ignores it.
    EXPECT_EQ(renderImageExtensionOf(u"/home/a.b/picture.JPEG"), u".JPEG");
    EXPECT_EQ(renderImageExtensionOf(u"picture"), u"");
}

TEST(QxRenderImageExport, CommandsWaitForTheRenderAndCopyForTheClipboardLimit) {
    EXPECT_TRUE(isRenderImageCommandEnabled(false));
    EXPECT_FALSE(isRenderImageCommandEnabled(true));
    EXPECT_TRUE(isRenderImageCopyEnabled(false, 2048, 2048));
    // The limit holds for each side separately and includes 2048. An image of 2049 x 10 is refused
    // although it has far fewer pixels than the accepted 2048 x 2048.
    EXPECT_FALSE(isRenderImageCopyEnabled(false, 2049, 10));
    EXPECT_FALSE(isRenderImageCopyEnabled(false, 10, 2049));
    EXPECT_FALSE(isRenderImageCopyEnabled(true, 10, 10));
}

TEST(QxRenderImageExport, AlphaPlaneAndMaskScaleByTwoFiftyFivePointNineNine) {
    // Width 5: each plane row is padded to 8 bytes.
    const auto records = exportTestRecords({1.0f, 0.5f, 0.0f, 0.999f, 2.0f, -1.0f, NAN, 0.25f,
                                            0.75f, 0.1f});
    const QxGrayImage plane = makeRenderAlphaPlane(records, 5, 2);
    ASSERT_EQ(plane.width(), 5);
    ASSERT_EQ(plane.stride(), 8);
    // Products are cut off, not rounded: 0.5 * 255.99 = 127.995 gives 127, and 0.25 gives 63.
    // Values above 1 stop at 255, while negative values and NaN become 0.
    const int expected[] = {255, 127, 0, 255, 255, 0, 0, 63, 191, 25};
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(plane.pixels()[(i / 5) * plane.stride() + i % 5], expected[i]);
    }
    const QxImageBuffer mask = makeRenderMaskImage(records, 5, 2);
    ASSERT_EQ(mask.width(), 5);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(exportTestGrey(mask, i % 5, i / 5), expected[i]);
    }
}

TEST(QxRenderImageExport, DepthRunsFromOneNearestToTwoFiftyFiveFarthest) {
    // Depths 2 to 4 are spread over 1 to 255, so 3 lies half way: 1 + 0.5 * 254 = 128. Grey 0 is
    // kept for the negative depth, which also stays out of the search for the nearest value.
    const auto records = exportTestDepths({2.0f, 4.0f, 3.0f, -1.0f});
    const QxImageBuffer depth = makeRenderDepthImage(records, 2, 2);
    EXPECT_EQ(exportTestGrey(depth, 0, 0), 1);
    EXPECT_EQ(exportTestGrey(depth, 1, 0), 255);
    EXPECT_EQ(exportTestGrey(depth, 0, 1), 128);
    EXPECT_EQ(exportTestGrey(depth, 1, 1), 0);
}

// With one single depth the span between nearest and farthest is zero, so there is nothing to
// scale by. The result is then 0 for the whole image, not the 1 that a nearest pixel gets
// otherwise.
TEST(QxRenderImageExport, DepthOfNothingOrOfOneValueIsBlack) {
    const std::vector<std::vector<QxPixelInfo>> cases = {
        exportTestDepths({-1.0f, -1.0f, -1.0f, -1.0f}),
        exportTestDepths({7.5f, 7.5f, 7.5f, 7.5f}),
    };
    for (const auto& records : cases) {
        const QxImageBuffer depth = makeRenderDepthImage(records, 2, 2);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(exportTestGrey(depth, i % 2, i / 2), 0);
    }
}

TEST(QxRenderImageExport, TooFewRecordsGiveNoImage) {
    const auto records = exportTestRecords({1.0f});
    EXPECT_TRUE(makeRenderMaskImage(records, 2, 2).isEmpty());
    EXPECT_TRUE(makeRenderAlphaPlane(records, 2, 2).isEmpty());
    // A width of 0 needs no records at all, so here the size itself makes the image empty, not the
    // length of the list.
    EXPECT_TRUE(makeRenderDepthImage(records, 0, 2).isEmpty());
}

} // namespace
