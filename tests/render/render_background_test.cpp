/*
 * Checks how a ray direction becomes a background colour: first the direction gives sky
 * coordinates, these pick or blend pixels of the sky image, and then the plug-ins change the
 * result in turn. The colour arguments of getColor are both input and output, so a background that
 * contributes nothing leaves the caller's values standing. The image is borrowed through a plain
 * pointer and must outlive the background. The test plug-ins are free functions and report through
 * one file-wide list, which a test has to clear before it uses them.
 */
#include "figures/materials/QxFunctionalBackground.h"
#include "geometry/QxImageBuffer.h"
#include "render/primitives/QxPluginCalls.h"
#include "render/primitives/QxRenderBackground.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// An 8 x 4 sky whose pixel (column, stored row) has red 10 x column and green
// 10 x stored row, so the pixel read back tells its place.
QxImageBuffer makeSkyPicture(int width = 8, int height = 4) {
    QxImageBuffer image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, static_cast<std::uint8_t>(10 * x), static_cast<std::uint8_t>(10 * y),
                           200);
        }
    }
    return image;
}

struct SkyCoordinateCase {
    const char* name;
    Qx3DPoint direction;
    double u, v;
};

// u is 0.5 minus the heading over a full turn, so +y, a quarter turn, gives 0.25. v is 0.5 minus
// the elevation over a half turn: 60 degrees up gives 1/2 - 1/3 = 1/6. Straight up and down have
// no heading and are expected at u 0. The directions are deliberately not all of unit length.
TEST(QxRenderBackground, SkyCoordinatesRoundTheHorizonAndUp) {
    const QxRenderBackground background;
    const double r = std::sqrt(3.0);
    const SkyCoordinateCase cases[] = {
        {"+x", {1, 0, 0}, 0.5, 0.5},
        {"+y", {0, 1, 0}, 0.25, 0.5},
        {"-y", {0, -1, 0}, 0.75, 0.5},
        {"-x", {-1, 0, 0}, 0.0, 0.5},
        {"45 up", {1, 0, 1}, 0.5, 0.25},
        {"60 up", {1, 0, r}, 0.5, 1.0 / 6.0},
        {"60 down", {1, 0, -r}, 0.5, 5.0 / 6.0},
        {"straight up", {0, 0, 1}, 0.0, 0.0},
        {"straight down", {0, 0, -2}, 0.0, 1.0},
    };
    for (const SkyCoordinateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Outside the range 0 to 1, so an output that is never written fails the checks.
        double u = -1.0;
        double v = -1.0;
        background.getSkyCoordinates(c.direction, u, v);
        EXPECT_NEAR(u, c.u, 1e-12);
        EXPECT_NEAR(v, c.v, 1e-12);
    }
}

TEST(QxRenderBackground, CountRepeatsAndStartTurns) {
    QxRenderBackground background;
    double u = 0.0;
    double v = 0.0;
    background.skyCount = 2.0;
    background.getSkyCoordinates({0, 1, 0}, u, v);
    EXPECT_NEAR(u, 0.5, 1e-12); // 0.25 x 2
    background.getSkyCoordinates({0, -1, 0}, u, v);
    EXPECT_NEAR(u, 0.5, 1e-12); // 0.75 x 2 wraps
    // Back to one repeat, so that the start is seen alone. It is subtracted from u: +x moves from
    // 0.5 to 0.25 and +y from 0.25 to 0.
    background.skyCount = 1.0;
    background.skyStart = 0.25;
    background.getSkyCoordinates({1, 0, 0}, u, v);
    EXPECT_NEAR(u, 0.25, 1e-12);
    background.getSkyCoordinates({0, 1, 0}, u, v);
    EXPECT_NEAR(u, 0.0, 1e-12);
}

struct SkyPixelCase {
    const char* name;
    Qx3DPoint direction;
    int column, storedRow;
};

// v counts from the top while rows are stored from the bottom. For +x, u 0.5 x 8 is column 4, and
// v 0.5 x 4 is row 2 from the top, which is stored row 3 - 2 = 1. Straight down has v 1, which
// would be row 4, one past the end, and must be held at the last row.
TEST(QxRenderBackground, SkyPixelOfADirection) {
    const QxImageBuffer sky = makeSkyPicture();
    QxRenderBackground background;
    background.skyImage = &sky;
    const double r = std::sqrt(3.0);
    const SkyPixelCase cases[] = {
        {"+x, middle", {1, 0, 0}, 4, 1},
        {"+y", {0, 1, 0}, 2, 1},
        {"straight up: top row", {0, 0, 1}, 0, 3},
        {"straight down: bottom row", {0, 0, -1}, 0, 0},
        {"60 down", {1, 0, -r}, 4, 0},
    };
    for (const SkyPixelCase& c : cases) {
        SCOPED_TRACE(c.name);
        double red = -1.0;
        double green = -1.0;
        double blue = -1.0;
        background.getColor(red, green, blue, {0, 0, 0}, c.direction, 0);
        // 0.00390625 is 1/256, the factor from a byte to a channel; column 4 reads 40/256 =
        // 0.15625.
        EXPECT_DOUBLE_EQ(red, 10 * c.column * 0.00390625);
        EXPECT_DOUBLE_EQ(green, 10 * c.storedRow * 0.00390625);
        EXPECT_DOUBLE_EQ(blue, 200 * 0.00390625);
    }
}

TEST(QxRenderBackground, InterpolationOnAColumnEdgeAtARowCentre) {
    const QxImageBuffer sky = makeSkyPicture();
    QxRenderBackground background;
    background.skyImage = &sky;
    background.interpolate = true;
    // u 0.5 lies on the edge of columns 3 and 4; v 0.375 is the centre of
    // stored row 2.
    const Qx3DPoint direction(1, 0, std::tan(std::numbers::pi / 8));
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    background.getColor(red, green, blue, {0, 0, 0}, direction, 0);
    // Halfway between columns 3 and 4, the red is (30 + 40) / 2 = 35. At a row centre no other row
    // mixes in, so green stays 10 x 2.
    EXPECT_NEAR(red, 35 * 0.00390625, 1e-9);
    EXPECT_NEAR(green, 20 * 0.00390625, 1e-9);
}

TEST(QxRenderBackground, WhitePixelReadsJustBelowOne) {
    QxImageBuffer sky(2, 2);
    // The far corner is inclusive: +x reads column 1, stored row 0, which must be white too. The
    // factor is 1/256 and not 1/255, so white gives 255/256.
    sky.fillRect(0, 0, 1, 1, 255, 255, 255);
    QxRenderBackground background;
    background.skyImage = &sky;
    double rgb[3] = {0.0, 0.0, 0.0};
    background.getColor(rgb[0], rgb[1], rgb[2], {0, 0, 0}, {1, 0, 0}, 3);
    for (double channel : rgb) {
        EXPECT_EQ(channel, 0.99609375);
    }
}

TEST(QxRenderBackground, ShowFlagConcernsPrimaryRaysOnly) {
    const QxImageBuffer sky = makeSkyPicture();
    QxRenderBackground background;
    background.skyImage = &sky;
    background.showForPrimaryRays = false;
    double red = 0.125;
    double green = 0.25;
    double blue = 0.5;
    // The last argument is the ray level. Level 0 is a primary ray, for which the hidden sky must
    // leave the caller's colour alone; level 1 below still gets column 4 of the sky.
    background.getColor(red, green, blue, {0, 0, 0}, {1, 0, 0}, 0);
    EXPECT_EQ(red, 0.125);
    EXPECT_EQ(blue, 0.5);
    background.getColor(red, green, blue, {0, 0, 0}, {1, 0, 0}, 1);
    EXPECT_DOUBLE_EQ(red, 40 * 0.00390625);
}

// Background plug-ins: the first halves red and remembers the level and box;
// the second adds its block's first byte / 100 to green.
struct BackgroundSeen {
    // The defaults are values a real call should not leave behind, such as 9 for a flag. The
    // plug-ins fill this by position, so the field order must match their lists.
    float red = 0.0f;
    std::int32_t level = -1;
    double boxMin = 0.0;
    double cornerLowerRightX = 0.0;
    std::int32_t width = 0;
    std::uint8_t parallel = 9;
};
std::vector<BackgroundSeen> backgroundSeen;

void backgroundHalvingRed(QxBackgroundRecord* record) {
    // Recorded before the change, so the entry holds the colour as the plug-in received it.
    backgroundSeen.push_back({record->color[0], record->rayLevel, record->boxMin[0],
                              record->corners[3][0], record->imageWidth, record->parallel});
    record->color[0] *= 0.5f;
}

void backgroundAddingGreen(QxBackgroundRecord* record) {
    backgroundSeen.push_back({record->color[0], record->rayLevel, record->boxMin[0],
                              record->corners[3][0], record->imageWidth, record->parallel});
    // The block is read without a test for null, so a background using this function needs a
    // parameter block of at least one byte.
    record->color[1] += *static_cast<const std::uint8_t*>(record->block) / 100.0f;
}

TEST(QxRenderBackground, PluginsRunInOrderOnTheSkyColour) {
    backgroundSeen.clear();
    QxFunctionalBackground first;
    first.getColor = toPluginEntryPoint(&backgroundHalvingRed);
    // Has no entry point and stands between the other two, to show that the chain passes over it
    // and goes on.
    QxFunctionalBackground skipped;
    QxFunctionalBackground second;
    second.getColor = toPluginEntryPoint(&backgroundAddingGreen);
    const std::uint8_t amount = 25;
    second.setParameterBlock(&amount, 1);

    QxRenderBackground background;
    // The 7 occurs in one corner only, so finding it in corners[3] proves the order in which the
    // corners reach the plug-ins.
    const std::array<Qx3DPoint, 4> corners{Qx3DPoint{-1, 1, 0}, Qx3DPoint{1, 1, 0},
                                           Qx3DPoint{-1, -1, 0}, Qx3DPoint{7, -1, 0}};
    // The box maximum comes before the minimum; swapped arguments would show as 5 in boxMin.
    background.setup({&first, &skipped, &second}, corners, {5, 5, 5}, {-3, -4, -5}, {0, 0, 10},
                     true, 64, 48);
    // Red goes 0.5 to 0.25 in the first plug-in; green goes 0.25 + 25/100 = 0.5 in the second.
    // Such binary fractions survive the record's floats exactly, which allows exact comparison.
    double red = 0.5;
    double green = 0.25;
    double blue = 0.125;
    background.getColor(red, green, blue, {0, 0, 0}, {1, 0, 0}, 2);
    ASSERT_EQ(backgroundSeen.size(), 2u);
    EXPECT_EQ(backgroundSeen[0].red, 0.5f);
    EXPECT_EQ(backgroundSeen[1].red, 0.25f); // the second sees the first's colour
    EXPECT_EQ(backgroundSeen[0].level, 2);
    EXPECT_EQ(backgroundSeen[0].boxMin, -3.0);
    EXPECT_EQ(backgroundSeen[0].cornerLowerRightX, 7.0);
    EXPECT_EQ(backgroundSeen[0].width, 64);
    EXPECT_EQ(backgroundSeen[0].parallel, 1);
    EXPECT_EQ(red, 0.25);
    EXPECT_DOUBLE_EQ(green, 0.5);
    EXPECT_EQ(blue, 0.125);
}

TEST(QxRenderBackground, NoSkyAndNoPluginKeepsTheCallersColour) {
    QxRenderBackground background;
    // 0.1 has no exact float form, so the exact checks also show that the colour takes no detour
    // through the float record when no plug-in runs.
    double red = 0.1;
    double green = 0.2;
    double blue = 0.3;
    background.getColor(red, green, blue, {0, 0, 0}, {0, 1, 0}, 0);
    EXPECT_EQ(red, 0.1);
    EXPECT_EQ(green, 0.2);
    EXPECT_EQ(blue, 0.3);
}

} // namespace
