// The checker plug-in's core: its block, pattern, shading and animation
// values, against the recording host services.

#include "FuncMaterials/pattern/core/QxPatternBlock.h"
#include "FuncMaterials/pattern/core/QxPatternShading.h"
#include "FuncMaterials/frame/QxAnimationExports.h"

#include "tests/FuncMaterials/plugin_test_services.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using pattern::CheckerLayout;
using pattern::PatternParams;

// A view-ray record at `hit` on a box centred at the origin, with grey
// colours (0.3 ambient, 0.6 diffuse).
QxCrossMaterialRecord checkerCrossRecord(const std::vector<std::uint8_t>& block, double x, double y,
                                         double z) {
    // Zeroing the record leaves hasTransform and hole at 0 unless a test sets them. The record
    // only points into the block's bytes, so the vector passed in must outlive it; an empty vector
    // gives a null pointer and size 0.
    QxCrossMaterialRecord r{};
    r.head.block = block.empty() ? nullptr : block.data();
    r.head.size = static_cast<std::uint32_t>(block.size());
    for (int i = 0; i < 3; ++i) {
        r.head.boxMin[i] = -5.0;
        r.head.boxMax[i] = 5.0;
        r.ambient[i] = 0.3f;
        r.diffuse[i] = 0.6f;
    }
    r.hitPoint[0] = x;
    r.hitPoint[1] = y;
    r.hitPoint[2] = z;
    return r;
}

QxLightCrossRecord checkerLightRecord(const std::vector<std::uint8_t>& block, double x, double y,
                                      double z) {
    // The light counterpart starts with a filter colour of 0.6 and full opacity, so a drop in
    // opacity can only come from the shading under test. It borrows the block's bytes in the same
    // way.
    QxLightCrossRecord r{};
    r.head.block = block.empty() ? nullptr : block.data();
    r.head.size = static_cast<std::uint32_t>(block.size());
    for (int i = 0; i < 3; ++i) {
        r.head.boxMin[i] = -5.0;
        r.head.boxMax[i] = 5.0;
        r.ambient[i] = 0.3f;
        r.filterColor[i] = 0.6f;
    }
    r.opacity = 1.0;
    r.hitPoint[0] = x;
    r.hitPoint[1] = y;
    r.hitPoint[2] = z;
    return r;
}

// A vector rather than the fixed-size result lets a test cut the block short or overwrite single
// floats before it is read.
std::vector<std::uint8_t> checkerBlockOf(const PatternParams& p) {
    const auto bytes = pattern::patternBlockBytes(p);
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// The pattern value at a point (the box centred at the origin).
float checkerValueAt(const PatternParams& p, double x, double y, double z) {
    // The record carries no block here: it supplies only the box and the hit point, and the
    // pattern settings come from p alone.
    auto record = checkerCrossRecord({}, x, y, z);
    const auto sample = pattern::patternSampleOf(record.head, record.hitPoint,
                                                 pattern::PatternOrigin::boxCentre, p);
    return pattern::checkerValue(p, sample);
}

} // namespace

// Samples the centres of 36 cells on both sides of the origin, with z changing from column to
// column to show that it has no effect. Cells whose indices add up to an even number turn black:
// (-3, -3) gives -6 and black, (-3, -2) gives -5 and keeps the record's 0.6. The remainder of a
// negative odd sum is -1 in C++, so comparing with 0 is right for negative cells as well.
TEST(CheckerCoreTest, EmptyBlockGivesBlackUnitCellsProjectedAlongZ) {
    QxRecordingServices services;
    for (int cx = -3; cx < 3; ++cx) {
        for (int cy = -3; cy < 3; ++cy) {
            auto r = checkerCrossRecord({}, cx + 0.5, cy + 0.5, 0.37 * cx);
            pattern::checkerCrossMaterial(r);
            const bool even = (cx + cy) % 2 == 0;
            // The filter's single-precision sums leave about 1e-3.
            EXPECT_NEAR(r.diffuse[0], even ? 0.0f : 0.6f, 2e-3f) << cx << ' ' << cy;
            EXPECT_NEAR(r.ambient[2], even ? 0.0f : 0.3f, 2e-3f) << cx << ' ' << cy;
            EXPECT_EQ(r.hole, 0);
        }
    }
}

// A step of one cell along the projection axis must leave the value bit for bit the same, hence
// the exact comparison. The same step along the next axis lands in a cell of the other colour, so
// the two values add up to 1. For direction 2 the first step is along z and the second along x.
TEST(CheckerCoreTest, ProjectionDirectionsIgnoreTheirAxis) {
    QxRecordingServices services;
    for (std::uint8_t direction = 0; direction < 3; ++direction) {
        PatternParams p;
        p.direction = direction;
        for (double a : {0.25, 0.75, 1.25, 1.75}) {
            double base[3] = {a, 0.3 + a, 1.6 - a};
            double moved[3] = {base[0], base[1], base[2]};
            moved[direction] += 1.0;
            EXPECT_EQ(checkerValueAt(p, base[0], base[1], base[2]),
                      checkerValueAt(p, moved[0], moved[1], moved[2]));
            double across[3] = {base[0], base[1], base[2]};
            across[(direction + 1) % 3] += 1.0;
            EXPECT_NEAR(checkerValueAt(p, base[0], base[1], base[2]) +
                            checkerValueAt(p, across[0], across[1], across[2]),
                        1.0f, 1e-3f);
        }
    }
    // 3D uses all three axes.
    PatternParams p3;
    p3.direction = 3;
    // The two points lie in cells (0, 0, 0) and (0, 0, 1), which differ only in z, so opposite
    // values show that z counts in this mode.
    EXPECT_NEAR(checkerValueAt(p3, 0.5, 0.5, 0.5) + checkerValueAt(p3, 0.5, 0.5, 1.5), 1.0f, 1e-3f);
}

// The limit is strict: 0.5 leaves the surface solid and 0.5001 opens it. A hole lets the light
// through whole, with opacity 0 and filter 1, while a solid point keeps the light record's values.
TEST(CheckerCoreTest, HoleNeedsAValueAboveOneHalf) {
    PatternParams p;
    p.holeMode = 1;
    p.mix = 0.3f;
    for (const auto& [value, hole] :
         {std::pair{0.5f, 0}, std::pair{0.5001f, 1}, std::pair{1.2f, 1}, std::pair{0.2f, 0}}) {
        auto r = checkerCrossRecord({}, 0, 0, 0);
        // Starting from 7 shows that shading writes the flag in both cases; a solid point must
        // reset it to 0, not leave the old value.
        r.hole = 7;
        pattern::shadePatternCross(r, p, value);
        EXPECT_EQ(r.hole, hole) << value;
        EXPECT_EQ(r.diffuse[0], 0.6f); // mix plays no part in hole mode
        auto light = checkerLightRecord({}, 0, 0, 0);
        pattern::shadePatternLightCross(light, p, value);
        EXPECT_EQ(light.opacity, hole ? 0.0 : 1.0);
        EXPECT_EQ(light.filterColor[1], hole ? 1.0f : 0.6f);
    }
}

TEST(CheckerCoreTest, ColourModeBlendsByValueTimesMixWithBytesOver256) {
    PatternParams p;
    p.colour = packColor(255, 0, 128);
    p.mix = 1.0f;
    auto r = checkerCrossRecord({}, 0, 0, 0);
    pattern::shadePatternCross(r, p, 1.0f);
    // Dividing by 256 is exact in binary, so full red is 255/256, just under 1, and byte 128 is
    // exactly 0.5. That is why these checks need no tolerance.
    EXPECT_EQ(r.diffuse[0], 255.0f / 256.0f);
    EXPECT_EQ(r.ambient[2], 0.5f);
    p.mix = 0.0f;
    auto unchanged = checkerCrossRecord({}, 0, 0, 0);
    pattern::shadePatternCross(unchanged, p, 1.0f);
    EXPECT_EQ(unchanged.diffuse[0], 0.6f);
    EXPECT_EQ(unchanged.ambient[1], 0.3f);
    // The light-cross value is not clamped: 1.5 × mix 0.5 = 0.75.
    p.mix = 0.5f;
    auto light = checkerLightRecord({}, 0, 0, 0);
    pattern::shadePatternLightCross(light, p, 1.5f);
    // With weight 0.75 the colour's green byte of 0 adds nothing and a quarter of 0.6 remains,
    // 0.15. Red ambient is 0.75 × 255/256 plus 0.25 × 0.3, about 0.822.
    EXPECT_FLOAT_EQ(light.filterColor[1], 0.25f * 0.6f);
    EXPECT_FLOAT_EQ(light.ambient[0], 0.75f * 255.0f / 256.0f + 0.25f * 0.3f);
}

// A turbulence of 0.0001 must give the same bits as none at all, and must not reach the noise
// service. Comparing values alone would not show that the noise was skipped, so the calls are
// counted too.
TEST(CheckerCoreTest, TinyTurbulenceLeavesThePatternExact) {
    QxRecordingServices services;
    PatternParams exact;
    PatternParams tiny;
    tiny.turbulence = 0.0001f;
    PatternParams some;
    some.turbulence = 0.2f;
    for (double x : {0.1, 0.45, 0.97, 1.33}) {
        EXPECT_EQ(checkerValueAt(exact, x, 0.2, 0.0), checkerValueAt(tiny, x, 0.2, 0.0));
    }
    EXPECT_EQ(services.log().noiseCalls, 0);
    checkerValueAt(some, 0.3, 0.2, 0.0);
    // The count was still 0 before this one evaluation, so all three noise calls belong to a
    // single pattern value.
    EXPECT_EQ(services.log().noiseCalls, 3);
}

TEST(CheckerCoreTest, OffsetAppliesAfterThePatternMatrix) {
    QxRecordingServices services;
    PatternParams p;
    p.offset[0] = 1.0f;
    const auto shifted = checkerBlockOf(p);
    // The origin is a corner where four cells meet. The matrix moves it to (0.5, 0.5), the middle
    // of a cell, so rounding cannot tip the result into a neighbour.
    auto r = checkerCrossRecord(shifted, 0.0, 0.0, 0.0);
    r.head.hasTransform = 1;
    // Pattern space = world moved by +0.5 along x and y.
    const double m[12] = {1, 0, 0, 0.5, 0, 1, 0, 0.5, 0, 0, 1, 0};
    // The matrix is stored as three rows of four, with the translation last in each row, so the
    // two 0.5 entries are at indices 3 and 7.
    std::copy(std::begin(m), std::end(m), r.head.patternMatrix);
    pattern::checkerCrossMaterial(r);
    // q = (0.5 - 1, 0.5) = (-0.5, 0.5): cells (-1, 0), odd: unchanged.
    EXPECT_NEAR(r.diffuse[0], 0.6f, 1e-3f);
    const auto plain = checkerBlockOf(PatternParams{});
    auto even = checkerCrossRecord(plain, 0.0, 0.0, 0.0);
    even.head.hasTransform = 1;
    std::copy(std::begin(m), std::end(m), even.head.patternMatrix);
    pattern::checkerCrossMaterial(even);
    EXPECT_NEAR(even.diffuse[0], 0.0f, 1e-3f); // cell (0, 0)
}

TEST(CheckerCoreTest, OlderBlockGainsOffsetsOnItsFirstSet) {
    QxRecordingServices services;
    PatternParams p;
    p.direction = 1;
    p.colour = packColor(10, 20, 30);
    p.mix = 0.25f;
    p.size = 3.0f;
    auto bytes = checkerBlockOf(p);
    // The first 22 bytes end before the three offset floats; with those 12 bytes the block has its
    // current 34.
    bytes.resize(22);
    QxHostBlock block(bytes);
    const double value = 2.5;
    // Parameter 7 is the x offset, which the short block has no room for. The call takes the
    // addresses of both pointer and size because it may replace the block, and the values already
    // stored must survive that.
    ASSERT_TRUE(setAnimationParameterValues<CheckerLayout>(&value, 7, &block.data, &block.size));
    EXPECT_EQ(block.size, 34);
    const PatternParams read = CheckerLayout::read(block.data, block.size);
    EXPECT_EQ(read.offset[0], 2.5f);
    EXPECT_EQ(read.offset[1], 0.0f);
    EXPECT_EQ(read.direction, 1);
    EXPECT_EQ(read.colour, p.colour);
    EXPECT_EQ(read.mix, 0.25f);
    EXPECT_EQ(read.size, 3.0f);
    // A block of the current size is rewritten in place.
    void* const upgraded = block.data;
    // The colour parameter takes three doubles from 0 to 1, so 1.0 comes back as byte 255. The
    // pointer must stay the same this time, and the offset set before must still be there.
    const double colour[3] = {1.0, 0.0, 0.0};
    ASSERT_TRUE(setAnimationParameterValues<CheckerLayout>(colour, 2, &block.data, &block.size));
    EXPECT_EQ(block.data, upgraded);
    EXPECT_EQ(CheckerLayout::read(block.data, block.size).colour, packColor(255, 0, 0));
    EXPECT_EQ(CheckerLayout::read(block.data, block.size).offset[0], 2.5f);
}

TEST(CheckerCoreTest, ShortBlocksReadAsDefaults) {
    // Every setting differs from its default, so a value picked up from the bytes would show. Size
    // 21 is one byte short of the smallest readable block, and then the whole block is ignored
    // instead of being read in part.
    const auto full = checkerBlockOf(PatternParams{1, 1, 0x123456, 0.5f, 2.0f, 0.1f, 3.0f});
    for (std::int32_t size : {0, 21}) {
        const PatternParams p = CheckerLayout::read(full.data(), size);
        EXPECT_EQ(p.direction, 2);
        EXPECT_EQ(p.holeMode, 0);
        EXPECT_EQ(p.colour, 0u);
        EXPECT_EQ(p.mix, 1.0f);
        EXPECT_EQ(p.size, 1.0f);
        EXPECT_EQ(p.turbulence, 0.0f);
        EXPECT_EQ(p.turbulenceSize, 1.0f);
    }
}

TEST(CheckerCoreTest, AnimationValuesFollowTheTable) {
    QxRecordingServices services;
    const AnimParam* table = nullptr;
    ASSERT_EQ(animationParameterTable<CheckerLayout>(&table), 10);
    EXPECT_EQ(std::u16string(table[0].name), u"方向");
    EXPECT_EQ(table[2].type, 1);
    EXPECT_EQ(std::u16string(table[9].name), u"オフセット(Z)");
    EXPECT_EQ(table[9].maximum, 10.0f);
    struct Case {
        std::int32_t index;
        double value;
        double readBack;
    };
    // The direction splits 0 to 1 into four equal bands and reads back as index / 3: 0.6 falls in
    // band 2 and returns 2/3. The hole flag switches on at 0.5. Parameter 3 is held between 0 and
    // 1, and parameters 4 to 6 stop at 0, while an offset may be negative.
    const Case cases[] = {{0, 0.2, 0.0},  {0, 0.25, 1.0 / 3.0}, {0, 0.6, 2.0 / 3.0},
                          {0, 0.75, 1.0}, {1, 0.5, 1.0},        {1, 0.49, 0.0},
                          {3, 1.7, 1.0},  {3, -0.2, 0.0},       {4, -1.0, 0.0},
                          {5, -0.5, 0.0}, {6, -2.0, 0.0},       {8, -3.5, -3.5}};
    for (const Case& c : cases) {
        // Each case has its own block, so no write can affect the next case.
        QxHostBlock block;
        ASSERT_TRUE(setAnimationParameterValues<CheckerLayout>(&c.value, c.index, &block.data,
                                                               &block.size));
        double out[3] = {};
        ASSERT_TRUE(
            getAnimationParameterValues<CheckerLayout>(out, c.index, block.data, block.size));
        // The comparison is in single precision because a value that passes through a float in the
        // block cannot return the full double.
        EXPECT_FLOAT_EQ(static_cast<float>(out[0]), static_cast<float>(c.readBack))
            << c.index << ' ' << c.value;
    }
    double out[3];
    // The table has ten entries, so index 10 is the first one past its end and must be refused.
    EXPECT_FALSE(getAnimationParameterValues<CheckerLayout>(out, 10, nullptr, 0));
}

TEST(CheckerCoreTest, SizeZeroFromTheAnimationShadesAsTheSmallestSize) {
    QxRecordingServices services;
    QxHostBlock block;
    const double zero = 0.0;
    ASSERT_TRUE(setAnimationParameterValues<CheckerLayout>(&zero, 4, &block.data, &block.size));
    PatternParams smallest;
    smallest.size = 0.001f;
    const auto smallBlock = checkerBlockOf(smallest);
    const auto zeroBlock = block.bytes();
    // At the smallest size, 0.001, these points fall in cells 0, 1, 2 and 250 along x. The stored
    // 0 must give exactly the same colours, which also shows that shading never divides by it.
    for (double x : {0.0004, 0.0013, 0.0021, 0.25}) {
        auto a = checkerCrossRecord(zeroBlock, x, 0.0007, 0.0);
        auto b = checkerCrossRecord(smallBlock, x, 0.0007, 0.0);
        pattern::checkerCrossMaterial(a);
        pattern::checkerCrossMaterial(b);
        EXPECT_EQ(a.diffuse[0], b.diffuse[0]) << x;
        EXPECT_TRUE(std::isfinite(a.diffuse[0]));
    }
}

TEST(CheckerCoreTest, HostileFloatsGiveFiniteColours) {
    QxRecordingServices services;
    const float hostile[] = {std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), 1e30f, -1e30f};
    // Bytes 6 to 33 hold the seven floats, four settings and three offsets, so each pass replaces
    // exactly one of them. The six bytes before them are the direction, the hole flag and the
    // colour.
    for (std::size_t offset = 6; offset < 34; offset += 4) {
        for (float h : hostile) {
            for (std::uint8_t hole : {0, 1}) {
                for (std::uint8_t direction : {2, 3}) {
                    PatternParams p;
                    p.holeMode = hole;
                    p.direction = direction;
                    // Turbulence is on so that the noise path and the turbulence size are
                    // exercised too; at 0 a bad turbulence size might never be used.
                    p.turbulence = 0.3f;
                    auto bytes = checkerBlockOf(p);
                    // Writing straight into the bytes goes round the limits that the animation
                    // setter applies, so shading has to cope with the raw value itself.
                    storeBlockFloat(bytes.data(), offset, h);
                    auto r = checkerCrossRecord(bytes, 0.3, 1.7, -0.4);
                    pattern::checkerCrossMaterial(r);
                    auto light = checkerLightRecord(bytes, 0.3, 1.7, -0.4);
                    pattern::checkerLightCross(light);
                    for (int i = 0; i < 3; ++i) {
                        EXPECT_TRUE(std::isfinite(r.diffuse[i]) && std::isfinite(r.ambient[i]))
                            << offset << ' ' << h;
                        EXPECT_TRUE(std::isfinite(light.filterColor[i]) &&
                                    std::isfinite(light.ambient[i]))
                            << offset << ' ' << h;
                    }
                    EXPECT_TRUE(std::isfinite(light.opacity));
                }
            }
        }
    }
}
