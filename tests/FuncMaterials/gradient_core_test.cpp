// The gradient background's block and colour, headless, with the host's own
// noise and colour spline.

#include "FuncMaterials/frame/QxParameterBlock.h"
#include "FuncMaterials/gradient/core/QxGradientParameters.h"
#include "FuncMaterials/gradient/core/QxGradientShading.h"
#include "materials/plugins/services/QxHostServices.h"
#include "tests/FuncMaterials/plugin_test_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Single precision, so an elevation of 90 degrees becomes an angle a hair off a right angle; the
// colour checks near the ends therefore use a tolerance.
constexpr float gradientTestPi = 3.14159265358979f;

// The recording services with the host's own noise and colour spline.
class GradientTestServices {
public:
    // The recording_ member is constructed before this body runs, so the three assignments land on
    // top of whatever its constructor set up. A test that wants another spline must replace it
    // after creating this object.
    GradientTestServices() {
        pluginServices().signedNoise = kfb_signedNoise;
        pluginServices().colorSpline = kfb_colorSpline;
        recording_.log().spotSize = 0.001f;
    }

private:
    QxRecordingServices recording_;
};

// Channels as shading floats: a colour byte v becomes v / 256, so 255 gives 0.99609 and never
// quite 1.
struct GradientTestColor {
    float r, g, b;
};

// The colour of a ray at `elevation` degrees over the background (0.2, 0.4, 0.6).
GradientTestColor gradientTestShade(const std::vector<std::uint8_t>& block, float elevation,
                                    std::int32_t size = -1) {
    // A negative size means the whole block is passed.
    QxBackgroundRecord record{};
    // data() of an empty vector may or may not be null, so the no-block case is made an explicit
    // null pointer with size 0.
    record.block = block.empty() ? nullptr : block.data();
    record.size = static_cast<std::uint32_t>(size >= 0 ? size : std::int32_t(block.size()));
    // Elevation 0 is the horizon and 90 points along +z. At 60 degrees the ray is (0.5, 0, 0.866),
    // already of unit length.
    const double a = static_cast<double>(elevation) * gradientTestPi / 180.0;
    record.rayDirection[0] = std::cos(a);
    record.rayDirection[1] = 0.0;
    record.rayDirection[2] = std::sin(a);
    // The record's colour is both input and output. It starts as the background, so a result still
    // equal to (0.2, 0.4, 0.6) means the gradient left the ray alone.
    record.color[0] = 0.2f;
    record.color[1] = 0.4f;
    record.color[2] = 0.6f;
    gradient::shadeGradientBackground(record);
    return {record.color[0], record.color[1], record.color[2]};
}

// Spans the full sphere, so without repeat the position in the gradient is (elevation + 90) / 180.
// Fields not set here keep the header's defaults.
gradient::QxGradientHeader gradientTestHeader(bool repeat = false) {
    gradient::QxGradientHeader header;
    header.repeat = repeat;
    header.startAngle = -90.0f;
    header.endAngle = 90.0f;
    return header;
}

// The tolerance is absolute and applies to each channel by itself. A NaN channel fails every
// comparison, so it can't pass as equal.
bool gradientTestSame(GradientTestColor c, float r, float g, float b, float tolerance = 1e-6f) {
    return std::fabs(c.r - r) <= tolerance && std::fabs(c.g - g) <= tolerance &&
           std::fabs(c.b - b) <= tolerance;
}

} // namespace

// Only some fields are changed before writing; lower and endAngle stay at their defaults to show
// that untouched fields survive the trip too.
TEST(GradientBlockTest, HeaderAndColoursRoundTripAndShortBlocksReadDefaults) {
    gradient::QxGradientHeader header;
    header.upper = false;
    header.repeat = true;
    header.startAngle = -10.0f;
    header.mix = 0.25f;
    header.turbulence = 2.0f;
    header.turbulenceSize = 0.5f;
    const std::vector<std::uint8_t> block =
        gradient::writeGradientBlock(header, {0x00010203u, 0x00A0B0C0u, 0x00FF0000u});
    // The header takes 27 bytes and each colour 3, so three colours give 27 + 9 = 36.
    ASSERT_EQ(block.size(), 36u);
    const gradient::QxGradientHeader read = gradient::readGradientHeader(block.data(), 36);
    EXPECT_FALSE(read.upper);
    EXPECT_TRUE(read.lower);
    EXPECT_TRUE(read.repeat);
    EXPECT_EQ(read.startAngle, -10.0f);
    EXPECT_EQ(read.endAngle, 90.0f);
    EXPECT_EQ(read.mix, 0.25f);
    EXPECT_EQ(read.turbulence, 2.0f);
    EXPECT_EQ(read.turbulenceSize, 0.5f);
    EXPECT_EQ(read.colorCount, 3u);
    EXPECT_EQ(gradient::readGradientColors(block.data(), 36),
              (std::vector<std::uint32_t>{0x00010203u, 0x00A0B0C0u, 0x00FF0000u}));
    // A block that ends inside the third colour holds two complete ones.
    EXPECT_EQ(gradient::readGradientColors(block.data(), 35).size(), 2u);
    // With 26 bytes the header is one byte short, and none of it is used: upper reads true and
    // startAngle -90 although the bytes present hold false and -10. The default colour count is 2,
    // not the 3 that was written.
    const gradient::QxGradientHeader defaults = gradient::readGradientHeader(block.data(), 26);
    EXPECT_TRUE(defaults.upper);
    EXPECT_EQ(defaults.startAngle, -90.0f);
    EXPECT_EQ(defaults.colorCount, 2u);
}

// With no block at all the shader falls back to two colours, white at -90 degrees and black at 90.
// The horizon is position 0.5, so red is 0.5 * 255 / 256, about 0.498.
TEST(GradientShadingTest, DefaultsRunFromNearWhiteBelowToBlackAbove) {
    const GradientTestServices services;
    const std::vector<std::uint8_t> none;
    EXPECT_TRUE(gradientTestSame(gradientTestShade(none, -90.0f), 255.0f / 256, 255.0f / 256,
                                 255.0f / 256, 1e-5f));
    EXPECT_TRUE(gradientTestSame(gradientTestShade(none, 90.0f), 0, 0, 0, 1e-5f));
    const GradientTestColor middle = gradientTestShade(none, 0.0f);
    EXPECT_NEAR(middle.r, 0.5f * 255 / 256, 1e-4f);
}

TEST(GradientShadingTest, HemispheresRangeAndMixLeaveTheBackground) {
    const GradientTestServices services;
    gradient::QxGradientHeader header = gradientTestHeader();
    const std::vector<std::uint32_t> colours{0x000000FFu, 0x0000FF00u};
    // With the upper half switched off, a ray at exactly 0 degrees must keep the background while
    // one at -5 is still coloured. This pins the side to which the boundary belongs.
    header.upper = false;
    // z = 0 belongs to the upper hemisphere.
    EXPECT_TRUE(gradientTestSame(
        gradientTestShade(gradient::writeGradientBlock(header, colours), 0.0f), 0.2f, 0.4f, 0.6f));
    EXPECT_FALSE(gradientTestSame(
        gradientTestShade(gradient::writeGradientBlock(header, colours), -5.0f), 0.2f, 0.4f, 0.6f));
    header = gradientTestHeader();
    // A range of zero width has no position to compute, since it would divide by end minus start,
    // so the background stays.
    header.endAngle = header.startAngle;
    EXPECT_TRUE(gradientTestSame(
        gradientTestShade(gradient::writeGradientBlock(header, colours), 10.0f), 0.2f, 0.4f, 0.6f));
    header = gradientTestHeader();
    header.mix = 0.0f;
    EXPECT_TRUE(gradientTestSame(
        gradientTestShade(gradient::writeGradientBlock(header, colours), 10.0f), 0.2f, 0.4f, 0.6f));
    header.mix = 1.0f;
    // List order: the first colour (red) at the end angle.
    EXPECT_TRUE(
        gradientTestSame(gradientTestShade(gradient::writeGradientBlock(header, colours), 90.0f),
                         255.0f / 256, 0, 0, 1e-5f));
    // A count promising more colours than the block holds changes nothing.
    std::vector<std::uint8_t> promising = gradient::writeGradientBlock(header, {0x00FFFFFFu});
    // Byte 23 begins the colour count. The block holds one colour (30 bytes) but now claims more,
    // and the shader then ignores the gradient altogether. The setup form treats such a block
    // differently and keeps the complete colours.
    promising[23] = 3;
    EXPECT_TRUE(gradientTestSame(gradientTestShade(promising, 10.0f), 0.2f, 0.4f, 0.6f));
}

// The angles are not sorted: position is measured from start towards end even when end is lower.
// At 60 degrees in -90..90 it is 150 / 180 = 0.833; with the angles swapped, -60 degrees gives
// -150 / -180, the same position and so the same colour.
TEST(GradientShadingTest, ReversedAnglesReverseTheColours) {
    const GradientTestServices services;
    gradient::QxGradientHeader header = gradientTestHeader();
    const std::vector<std::uint32_t> colours{0x000000FFu, 0x0000FF00u};
    const GradientTestColor up =
        gradientTestShade(gradient::writeGradientBlock(header, colours), 60.0f);
    std::swap(header.startAngle, header.endAngle);
    const GradientTestColor down =
        gradientTestShade(gradient::writeGradientBlock(header, colours), -60.0f);
    EXPECT_TRUE(gradientTestSame(up, down.r, down.g, down.b, 1e-5f));
}

// An empty list paints black and does not leave the background showing. A single colour fills
// every direction; in 0x00804020 the lowest byte is red, so red is 0x20 = 32, green 64 and blue
// 128, each over 256.
TEST(GradientShadingTest, ColourCountsZeroAndOne) {
    const GradientTestServices services;
    gradient::QxGradientHeader header = gradientTestHeader();
    EXPECT_TRUE(gradientTestSame(gradientTestShade(gradient::writeGradientBlock(header, {}), 10.0f),
                                 0, 0, 0));
    EXPECT_TRUE(gradientTestSame(
        gradientTestShade(gradient::writeGradientBlock(header, {0x00804020u}), 10.0f), 32.0f / 256,
        64.0f / 256, 128.0f / 256, 1e-6f));
}

TEST(GradientShadingTest, WithoutRepeatTheEndsHoldBeyondTheRange) {
    const GradientTestServices services;
    gradient::QxGradientHeader header = gradientTestHeader();
    // The range is 40 degrees wide, so -60 gives position -40 / 40 = -1 and 60 gives 80 / 40 = 2.
    // Both are held to the nearest end, 0 or 1, and show that end's colour.
    header.startAngle = -20.0f;
    header.endAngle = 20.0f;
    const std::vector<std::uint8_t> block =
        gradient::writeGradientBlock(header, {0x000000FFu, 0x0000FF00u, 0x00FF0000u});
    // Below the start: the start angle's colour, the last of the list (blue).
    EXPECT_TRUE(gradientTestSame(gradientTestShade(block, -60.0f), 0, 0, 255.0f / 256, 1e-5f));
    EXPECT_TRUE(gradientTestSame(gradientTestShade(block, 60.0f), 255.0f / 256, 0, 0, 1e-5f));
}

// With repeat, n colours make n steps, the last one leading back to the colour at the start;
// without it they make n - 1. Here 60 degrees hold three steps of 20: C at 0, B at 20, A at 40 and
// C again at 60.
TEST(GradientShadingTest, RepeatRunsTheListBackwardsAndWrapsSmoothly) {
    const GradientTestServices services;
    gradient::QxGradientHeader header = gradientTestHeader(true);
    header.startAngle = 0.0f;
    header.endAngle = 60.0f;
    // A, B, C in list order: red, green, blue.
    const std::vector<std::uint8_t> block =
        gradient::writeGradientBlock(header, {0x000000FFu, 0x0000FF00u, 0x00FF0000u});
    const float one = 255.0f / 256;
    EXPECT_TRUE(gradientTestSame(gradientTestShade(block, 0.0f), 0, 0, one, 1e-4f));  // C
    EXPECT_TRUE(gradientTestSame(gradientTestShade(block, 20.0f), 0, one, 0, 1e-4f)); // B
    EXPECT_TRUE(gradientTestSame(gradientTestShade(block, 40.0f), one, 0, 0, 1e-4f)); // A
    EXPECT_TRUE(gradientTestSame(gradientTestShade(block, 59.999f), 0, 0, one, 1e-3f));
    // Smooth across the wrap: both sides of the end angle are close.
    const GradientTestColor before = gradientTestShade(block, 59.9f);
    // 60.1 degrees wraps to 0.1, which is 0.005 of a step past C, while 59.9 lies equally close
    // before it. A jump at the wrap would show up here as a difference far beyond 0.02.
    const GradientTestColor after = gradientTestShade(block, 60.1f);
    EXPECT_NEAR(before.b, after.b, 0.02f);
    EXPECT_NEAR(before.r, after.r, 0.02f);
}

TEST(GradientShadingTest, HostileFloatsGiveFiniteColours) {
    const GradientTestServices services;
    // The finite values matter as much as NaN and infinity: 3e38 is just below the float maximum
    // of about 3.4e38, so doubling it, or subtracting its negative, overflows in single precision.
    const float hostile[] = {std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(),
                             1e30f,
                             -1e30f,
                             3e38f};
    for (float bad : hostile) {
        for (int field = 0; field < 5; ++field) {
            for (bool repeat : {false, true}) {
                gradient::QxGradientHeader header = gradientTestHeader(repeat);
                // Turbulence is switched on first so that the noise takes part in each case;
                // otherwise a bad turbulenceSize might never reach any arithmetic. The bad value
                // then overwrites one field, turbulence itself when field is 3.
                header.turbulence = 1.0f;
                float* fields[5] = {&header.startAngle, &header.endAngle, &header.mix,
                                    &header.turbulence, &header.turbulenceSize};
                *fields[field] = bad;
                const std::vector<std::uint8_t> block =
                    gradient::writeGradientBlock(header, {0x000000FFu, 0x0000FF00u, 0x00FF0000u});
                for (float elevation : {-90.0f, -10.0f, 0.0f, 33.0f, 90.0f}) {
                    const GradientTestColor c = gradientTestShade(block, elevation);
                    // An assertion, not an expectation, so the first failure ends the test and
                    // doesn't repeat across the 300 combinations.
                    ASSERT_TRUE(std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b))
                        << bad << " in field " << field;
                }
            }
        }
    }
}

namespace {

// The host's colour spline, counting the keys each call is given.
std::int32_t gradientWidestSplineCall = 0;
// Stands in for the colorSpline service, so its signature has to match; the result is the host's
// own.
void gradientCountingSpline(float* out, float t, const float* keys, std::int32_t n) {
    gradientWidestSplineCall = std::max(gradientWidestSplineCall, n);
    kfb_colorSpline(out, t, keys, n);
}

// The spline through every key of `colours` at the elevation's position,
// evaluated by the host directly: the colour the gradient must give.
GradientTestColor gradientFullSpline(const std::vector<std::uint32_t>& colours, float elevation) {
    const std::size_t n = colours.size();
    std::vector<float> keys(3 * n);
    for (std::size_t j = 0; j < n; ++j) {
        // Position 0 is the start angle, which shows the last colour of the list, so the keys are
        // filled in reverse: with three colours, key 0 takes colours[2]. Each key is three
        // consecutive floats.
        colorToShadingFloats(colours[n - 1 - j], keys.data() + 3 * j);
    }
    const double a = static_cast<double>(elevation) * gradientTestPi / 180.0;
    // Turns the ray's z back into degrees and maps -90..90 to 0..1, so 0 gives 0.5 and 45 gives
    // 0.75. The clamp absorbs rounding at the ends.
    const double t = std::clamp((std::asin(std::sin(a)) * 57.29577951 + 90.0) / 180.0, 0.0, 1.0);
    float out[3] = {0.0f, 0.0f, 0.0f};
    kfb_colorSpline(out, static_cast<float>(t), keys.data(), static_cast<std::int32_t>(n));
    return {out[0], out[1], out[2]};
}

} // namespace

TEST(GradientShadingTest, LongListsUseOnlyTheKeysAroundThePositionWithTheSameColours) {
    const GradientTestServices services;
    // Must follow the creation of services, whose constructor installs the plain spline.
    pluginServices().colorSpline = gradientCountingSpline;
    struct Case {
        std::uint32_t count;
        std::int32_t widestCall;
    };
    // Lists of up to four colours are passed whole; from five on, four keys must be enough however
    // long the list is, so the work per ray stays constant even for a million colours.
    const Case cases[] = {{2, 2}, {3, 3}, {4, 4}, {5, 4}, {7, 4}, {100, 4}, {1000000, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        std::vector<std::uint32_t> colours(c.count);
        for (std::uint32_t k = 0; k < c.count; ++k) {
            // The unsigned product wraps modulo 2^32, which scatters neighbouring values; the mask
            // clears the top byte, which a colour doesn't use.
            colours[k] = (k * 2654435761u) & 0x00FFFFFFu; // a rough, varied list
        }
        const std::vector<std::uint8_t> block =
            gradient::writeGradientBlock(gradientTestHeader(), colours);
        gradientWidestSplineCall = 0;
        // The ends and the values just beside them are included because there the group of keys
        // can't be centred on the position and has to stay inside the list.
        for (float elevation : {-90.0f, -89.99f, -60.0f, -33.3f, 0.0f, 0.01f, 17.0f, 45.5f,
                                 71.0f, 89.99f, 90.0f}) {
            SCOPED_TRACE(elevation);
            // Calls the host's spline directly, not through the service, so the million keys it
            // may pass don't disturb the count.
            const GradientTestColor want = gradientFullSpline(colours, elevation);
            EXPECT_TRUE(gradientTestSame(gradientTestShade(block, elevation), want.r, want.g,
                                         want.b, 2e-5f));
        }
        // Checks for equality, not an upper limit, so a call given too few keys fails as well.
        EXPECT_EQ(gradientWidestSplineCall, c.widestCall);
    }
}
