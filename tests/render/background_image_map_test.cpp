// The document's background image as the pixel workers sample it: outside
// its placement it gives nothing, inside it gives the pixel or, with
// interpolation, the bilinear blend of the four neighbours; the mapping
// fits the image into the viewport.

#include "geometry/QxImageBuffer.h"
#include "render/engine/QxBackgroundImageMap.h"

#include <gtest/gtest.h>

namespace {

// 2 x 2 stored rows: row 0 (bottom) red 0 and 100, row 1 (top) red 200 and 40.
QxImageBuffer mapTestImage() {
    QxImageBuffer image(2, 2);
    image.setPixel(0, 0, 0, 10, 20);
    image.setPixel(1, 0, 100, 10, 20);
    image.setPixel(0, 1, 200, 10, 20);
    image.setPixel(1, 1, 40, 10, 20);
    return image;
}

QxBackgroundImageMap mapTestMap(const QxImageBuffer& image, bool interpolate) {
    QxBackgroundImageMap map;
    map.image = &image;
    map.scaleX = 10.0;
    map.scaleY = 10.0;
    map.interpolate = interpolate;
    return map;
}

TEST(SampleBackgroundImage, OutsideThePlacementOrWithoutAnImageNothingChanges) {
    const QxImageBuffer image = mapTestImage();
    const QxBackgroundImageMap map = mapTestMap(image, false);
    double rgb[3] = {0.25, 0.5, 0.75};
    EXPECT_FALSE(sampleBackgroundImage(map, -0.5, 5.0, rgb));
    EXPECT_FALSE(sampleBackgroundImage(map, 5.0, 10.5, rgb));
    EXPECT_FALSE(sampleBackgroundImage(QxBackgroundImageMap{}, 5.0, 5.0, rgb));
    EXPECT_EQ(rgb[0], 0.25);
    EXPECT_EQ(rgb[2], 0.75);
}

TEST(SampleBackgroundImage, WithoutInterpolationThePixelUnderThePositionRowsBottomUp) {
    const QxImageBuffer image = mapTestImage();
    const QxBackgroundImageMap map = mapTestMap(image, false);
    double rgb[3] = {};
    // The top-left quarter of the placement is stored row 1, column 0.
    ASSERT_TRUE(sampleBackgroundImage(map, 2.0, 2.0, rgb));
    EXPECT_DOUBLE_EQ(rgb[0], 200.0 / 255.0);
    ASSERT_TRUE(sampleBackgroundImage(map, 7.0, 7.0, rgb));
    EXPECT_DOUBLE_EQ(rgb[0], 100.0 / 255.0);
}

TEST(SampleBackgroundImage, InterpolationBlendsTheFourNeighboursAtATexelBorder) {
    const QxImageBuffer image = mapTestImage();
    const QxBackgroundImageMap map = mapTestMap(image, true);
    double rgb[3] = {};
    // The placement's centre: u = v = 0.5, equal weights on all four.
    ASSERT_TRUE(sampleBackgroundImage(map, 5.0, 5.0, rgb));
    EXPECT_NEAR(rgb[0], (0.0 + 100.0 + 200.0 + 40.0) / 4.0 / 255.0, 1e-12);
    EXPECT_NEAR(rgb[1], 10.0 / 255.0, 1e-12);
    // At a texel centre only that texel counts.
    ASSERT_TRUE(sampleBackgroundImage(map, 2.5, 2.5, rgb));
    EXPECT_NEAR(rgb[0], 200.0 / 255.0, 1e-12);
}

TEST(MakeBackgroundImageMap, FittedOrByItsOwnAspect) {
    const QxImageBuffer image(200, 100);
    // A 100 x 100 image in a 200 x 100 viewport: scale 1, offset 50.
    const QxBackgroundImageMap fitted =
        makeBackgroundImageMap(image, false, true, 200, 100, 100, 100, 50, 0);
    EXPECT_DOUBLE_EQ(fitted.scaleX, 200.0);
    EXPECT_DOUBLE_EQ(fitted.scaleY, 100.0);
    EXPECT_DOUBLE_EQ(fitted.offsetX, -50.0);
    EXPECT_DOUBLE_EQ(fitted.offsetY, 0.0);
    // A 2:1 background in a 200 x 200 viewport keeps its aspect: 50 above
    // and below.
    const QxBackgroundImageMap own =
        makeBackgroundImageMap(image, true, false, 200, 200, 100, 100, 0, 0);
    EXPECT_DOUBLE_EQ(own.scaleX, 100.0);
    EXPECT_DOUBLE_EQ(own.scaleY, 50.0);
    EXPECT_DOUBLE_EQ(own.offsetX, 0.0);
    EXPECT_DOUBLE_EQ(own.offsetY, 25.0);
    EXPECT_TRUE(own.interpolate);
}

} // namespace
