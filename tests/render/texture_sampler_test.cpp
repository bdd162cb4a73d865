/*
 * Samples a small picture whose red tells the column and green the row, so a returned colour shows
 * which pixels were read and how they were weighed. Coordinates wrap with period 1, and the centre
 * of pixel k lies at (k + 0.5) / 4. sample gives the colour, sampleFiltered the alpha as well;
 * filtering treats the clip colour specially, while an unfiltered lookup returns the stored pixel.
 */
#include "figures/materials/QxTextureImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

// A 4 x 4 picture whose pixel (x, y) has red 10 + 10 x, green 100 + 10 y and
// blue 7 (stored row y, row 0 the bottom), so every column and row is known.
QxTextureImage makeSamplerTexture() {
    QxTextureImage texture;
    QxImageBuffer& image = texture.getImage();
    image.create(4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            image.setPixel(x, y, static_cast<std::uint8_t>(10 + 10 * x),
                           static_cast<std::uint8_t>(100 + 10 * y), 7);
        }
    }
    return texture;
}

struct SamplerRgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

SamplerRgb sampleAt(const QxTextureImage& texture, double u, double v, bool filter) {
    SamplerRgb out;
    texture.sample(u, v, filter, out.red, out.green, out.blue);
    return out;
}

struct SamplerNearestCase {
    double u, v;
    int column, row;
};

// The wrapped coordinate times 4, cut to a whole number, is the index: -0.25 becomes 0.75 and
// column 3; 2.3 becomes 0.3, then 1.2, column 1.
TEST(QxTextureImageSample, NearestPixelWrapsBothCoordinates) {
    const QxTextureImage texture = makeSamplerTexture();
    const SamplerNearestCase cases[] = {
        {-0.25, 0.5, 3, 2}, {1.0, 0.5, 0, 2}, {0.0, 0.5, 0, 2},
        {0.5, 0.0, 2, 0},   {0.6, 0.99, 2, 3}, {2.3, -0.6, 1, 1},
    };
    for (const SamplerNearestCase& c : cases) {
        SCOPED_TRACE(c.u);
        const SamplerRgb rgb = sampleAt(texture, c.u, c.v, false);
        EXPECT_EQ(rgb.red, 10 + 10 * c.column);
        EXPECT_EQ(rgb.green, 100 + 10 * c.row);
        EXPECT_EQ(rgb.blue, 7);
    }
}

struct SamplerFilterCase {
    double u;
    int nearColumn, farColumn;
    double nearWeight;
};

// u 0.1 is position 0.4, 0.1 left of column 0's centre, so column 0 weighs 0.9 and its left
// neighbour, wrapped to column 3, 0.1: red is 0.9 x 10 + 0.1 x 40 = 13. u 0.95 is position 3.8,
// 0.3 past the centre of column 3, which gives 0.7 x 40 + 0.3 x 10 = 31.
TEST(QxTextureImageSample, FilteringBlendsTheWrappedNeighbourColumn) {
    const QxTextureImage texture = makeSamplerTexture();
    // v at a row centre, so only the columns blend.
    const SamplerFilterCase cases[] = {{0.1, 0, 3, 0.9}, {0.95, 3, 0, 0.7}};
    for (const SamplerFilterCase& c : cases) {
        SCOPED_TRACE(c.u);
        const SamplerRgb rgb = sampleAt(texture, c.u, 0.625, true);
        const double expected = c.nearWeight * (10 + 10 * c.nearColumn) +
                                (1.0 - c.nearWeight) * (10 + 10 * c.farColumn);
        EXPECT_NEAR(rgb.red, expected, 1.0);
        EXPECT_LE(rgb.red, expected + 1e-9); // truncated, never rounded up
        EXPECT_EQ(rgb.green, 120);
    }
    const SamplerRgb centre = sampleAt(texture, 0.375, 0.875, true);
    EXPECT_EQ(centre.red, 20);
    EXPECT_EQ(centre.green, 130);
    EXPECT_EQ(centre.blue, 7);
}

TEST(QxTextureImageSample, ClipColourLeavesTheBlendOrWinsOverHalf) {
    QxTextureImage texture = makeSamplerTexture();
    texture.clipColorOn = true;
    texture.clipColor[0] = 1;
    texture.clipColor[1] = 2;
    texture.clipColor[2] = 3;
    texture.getImage().setPixel(1, 1, 1, 2, 3);
    QxGrayImage alpha(4, 4);
    for (int i = 0; i < 16; ++i) {
        // Rows of the plane are stride() apart, which need not equal the width, so the index goes
        // through row and column.
        alpha.pixels()[(i / 4) * alpha.stride() + i % 4] = 200;
    }
    ASSERT_TRUE(texture.setImage(alpha));

    // Nearest pixel (1, 1) is the clip colour. At u 0.25 (fx 1.0) the key
    // weighs exactly 0.5: the blend of the others is the left neighbour.
    SamplerRgb rgb;
    std::uint8_t a = 9;
    texture.sampleFiltered(0.25, 0.375, true, rgb.red, rgb.green, rgb.blue, a);
    // Blending the clip colour in would give 0.5 x 10 + 0.5 x 1 = 5.5. It is left out and the rest
    // is weighed anew, so red is the full 10.
    EXPECT_EQ(rgb.red, 10);
    EXPECT_EQ(rgb.green, 110);
    EXPECT_EQ(a, 200);

    // At u 0.3125 (fx 1.25) it weighs 0.75: the clip colour with alpha 0.
    texture.sampleFiltered(0.3125, 0.375, true, rgb.red, rgb.green, rgb.blue, a);
    EXPECT_EQ(rgb.red, 1);
    EXPECT_EQ(rgb.green, 2);
    EXPECT_EQ(rgb.blue, 3);
    EXPECT_EQ(a, 0);

    // Unfiltered, the clip-coloured pixel comes back as it is.
    texture.sampleFiltered(0.3125, 0.375, false, rgb.red, rgb.green, rgb.blue, a);
    EXPECT_EQ(rgb.red, 1);
    EXPECT_EQ(a, 200);
}

// An empty image writes nothing, so a caller has to set its outputs beforehand.
TEST(QxTextureImageSample, AlphaIs255WithoutPlaneAndOutputsStayForAnEmptyImage) {
    const QxTextureImage texture = makeSamplerTexture();
    SamplerRgb rgb;
    std::uint8_t a = 9;
    texture.sampleFiltered(0.1, 0.1, true, rgb.red, rgb.green, rgb.blue, a);
    EXPECT_EQ(a, 255);

    const QxTextureImage empty;
    SamplerRgb kept{4, 5, 6};
    std::uint8_t keptAlpha = 7;
    empty.sampleFiltered(0.5, 0.5, true, kept.red, kept.green, kept.blue, keptAlpha);
    EXPECT_EQ(kept.red, 4);
    EXPECT_EQ(kept.green, 5);
    EXPECT_EQ(kept.blue, 6);
    EXPECT_EQ(keptAlpha, 7);
}

// A wrapped value of 1.0 times 4 gives index 4, one past the end, and is held at 3: red is 10 + 10
// x 3 = 40.
TEST(QxTextureImageSample, ATinyNegativeCoordinateSamplesTheLastColumnAndRow) {
    // fmod(-1e-17, 1) + 1 rounds to exactly 1: the outputs are still set.
    const QxTextureImage texture = makeSamplerTexture();
    SamplerRgb rgb{1, 2, 3};
    std::uint8_t a = 9;
    texture.sampleFiltered(-1e-17, -1e-17, false, rgb.red, rgb.green, rgb.blue, a);
    EXPECT_EQ(rgb.red, 40);
    EXPECT_EQ(rgb.green, 130);
    EXPECT_EQ(a, 255);
    // Filtered, the last column and the wrapped first weigh half each.
    const SamplerRgb blended = sampleAt(texture, -1e-17, 0.625, true);
    // Position 4.0 is midway between the centres 3.5 and 4.5: (40 + 10) / 2 = 25.
    EXPECT_EQ(blended.red, 25);
    EXPECT_EQ(blended.green, 120);
}

// The clip colour is the picture's own value at (1, 1), so the lookup does match it; unlike in the
// filtered case, the match must not turn the alpha to 0.
TEST(QxTextureImageSample, UnfilteredClipPixelKeepsItsColourAndAlpha) {
    QxTextureImage texture = makeSamplerTexture();
    texture.clipColorOn = true;
    texture.clipColor[0] = 20;
    texture.clipColor[1] = 110;
    texture.clipColor[2] = 7;
    // Pixel (1, 1) has that colour; without a plane its alpha is 255.
    SamplerRgb rgb;
    std::uint8_t a = 9;
    texture.sampleFiltered(0.3125, 0.375, false, rgb.red, rgb.green, rgb.blue, a);
    EXPECT_EQ(rgb.red, 20);
    EXPECT_EQ(rgb.green, 110);
    EXPECT_EQ(a, 255);
}

} // namespace

// fmod of a NaN or an infinity is NaN, and turning NaN into an integer index is undefined, so such
// coordinates must be replaced before any lookup.
TEST(QxTextureImageSample, NonFiniteCoordinatesReadAsZero) {
    const QxTextureImage texture = makeSamplerTexture();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double bad[] = {nan, -nan, inf, -inf};
    for (bool filter : {false, true}) {
        // Taken per mode, as the two differ at the origin: unfiltered red is 10, filtered it is
        // half of 10 plus half of 40, which is 25.
        const SamplerRgb origin = sampleAt(texture, 0.0, 0.0, filter);
        for (double u : bad) {
            SCOPED_TRACE(u);
            const SamplerRgb onU = sampleAt(texture, u, 0.0, filter);
            const SamplerRgb onV = sampleAt(texture, 0.0, u, filter);
            const SamplerRgb onBoth = sampleAt(texture, u, u, filter);
            for (const SamplerRgb& rgb : {onU, onV, onBoth}) {
                EXPECT_EQ(rgb.red, origin.red);
                EXPECT_EQ(rgb.green, origin.green);
                EXPECT_EQ(rgb.blue, origin.blue);
            }
            std::uint8_t r = 0, g = 0, b = 0, a = 0;
            texture.sampleFiltered(u, u, filter, r, g, b, a);
            EXPECT_EQ(r, origin.red);
            EXPECT_EQ(g, origin.green);
        }
    }
}
