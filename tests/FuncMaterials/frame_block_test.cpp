// Parameter blocks: reading by group thresholds with defaults, the writing
// rule, and the animation exports' skeleton on a small sample layout.

#include "FuncMaterials/frame/QxAnimationExports.h"
#include "FuncMaterials/frame/QxParameterBlock.h"

#include "tests/FuncMaterials/plugin_test_services.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// A sample layout: group 1 = flag byte + colour + float (9 bytes), group 2 =
// one more float (13 bytes, the current size).
struct FrameSampleLayout {
    // The defaults differ from the values the tests store, so a field that fell back to its
    // default can be told from one that was read.
    struct Params {
        std::uint8_t flag = 0;
        std::uint32_t colour = 0x00102030;
        float amount = 1.5f;
        float extra = -2.0f;
    };
    // Size given to a newly written block. Reading still accepts the older 9 bytes.
    static constexpr std::int32_t blockSize = 13;

    // Fields are taken group by group: the flag at 0, the colour at 1 to 4, the amount at 5 to 8,
    // the extra at 9 to 12. A group that does not fit completely keeps its defaults, so a 12-byte
    // block reads like a 9-byte one.
    static Params read(const void* data, std::int32_t size) {
        Params p;
        // The reader takes the raw pointer and size. A null pointer or a negative size must make
        // covers fail, since nothing here checks them first.
        const QxBlockReader r(data, size);
        if (!r.covers(9)) {
            return p;
        }
        p.flag = r.byteAt(0);
        p.colour = r.colorAt(1);
        // The second argument is the fallback for a stored value that is not finite.
        p.amount = r.floatAt(5, p.amount);
        if (!r.covers(13)) {
            return p;
        }
        p.extra = r.floatAt(9, p.extra);
        return p;
    }
    // Writes both groups, so the buffer must hold blockSize bytes even when the parameters came
    // from an older block.
    static void write(const Params& p, QxBlockWriter& w) {
        w.putByte(0, p.flag);
        w.putColor(1, p.colour);
        w.putFloat(5, p.amount);
        w.putFloat(9, p.extra);
    }
    // The default branch answers for index 2 and anything else, so the caller has to refuse
    // indices outside the table beforehand.
    static bool getValue(const Params& p, std::int32_t index, double* out) {
        switch (index) {
        case 0:
            out[0] = p.flag;
            return true;
        case 1:
            // A colour fills three values, so out needs room for three doubles here.
            colorToAnimationValues(p.colour, out);
            return true;
        default:
            out[0] = p.amount;
            return true;
        }
    }
    static bool setValue(Params& p, std::int32_t index, const double* values) {
        switch (index) {
        case 0:
            // Passing true makes exactly 0.5 count as set. With false the value must be above 0.5.
            p.flag = flagFromAnimationValue(values[0], true);
            return true;
        case 1:
            p.colour = colorFromAnimationValues(values);
            return true;
        default:
            // NaN is limited to the lower bound, so the stored amount stays within 0 to 1.
            p.amount = static_cast<float>(limitAnimationValue(values[0], 0.0, 1.0));
            return true;
        }
    }
    // The entries have static storage, so the pointer handed to the host stays valid after the
    // call. Their order must match the cases of getValue and setValue.
    static std::span<const AnimParam> table() {
        static constexpr AnimParam entries[] = {
            {u"flag", 0, 0.0f, 1.0f}, {u"colour", 1, 0.0f, 1.0f}, {u"amount", 0, 0.0f, 1.0f}};
        return entries;
    }
};

// Builds the older 9-byte form by hand, because write would produce 13 bytes. The colour and
// amount sit at odd offsets and go through the store helpers instead of a cast pointer.
std::vector<std::uint8_t> frameSampleBytes(std::uint8_t flag, std::uint32_t colour, float amount) {
    std::vector<std::uint8_t> bytes(9);
    bytes[0] = flag;
    storeBlockUInt32(bytes.data(), 1, colour);
    storeBlockFloat(bytes.data(), 5, amount);
    return bytes;
}

} // namespace

TEST(FrameParameterBlockTest, ShortBlocksReadAsDefaults) {
    const FrameSampleLayout::Params defaults;
    const auto full = frameSampleBytes(1, 0x00ABCDEF, 0.25f);
    // Size 0 (the pointer is not read), one byte short of the first group,
    // a negative size and a null pointer with a size.
    for (const auto& [data, size] :
         std::vector<std::pair<const void*, std::int32_t>>{{reinterpret_cast<const void*>(8), 0},
                                                           {full.data(), 8},
                                                           {full.data(), -4},
                                                           {nullptr, 13}}) {
        // Address 8 would normally crash if read, so the first case also proves that size 0 is
        // checked before the data is touched.
        const auto p = FrameSampleLayout::read(data, size);
        EXPECT_EQ(p.flag, defaults.flag);
        EXPECT_EQ(p.colour, defaults.colour);
        EXPECT_EQ(p.amount, defaults.amount);
        EXPECT_EQ(p.extra, defaults.extra);
    }
    // The older group alone: stored values, defaults beyond.
    const auto p = FrameSampleLayout::read(full.data(), 9);
    EXPECT_EQ(p.flag, 1);
    EXPECT_EQ(p.colour, 0x00ABCDEFu);
    EXPECT_EQ(p.amount, 0.25f);
    EXPECT_EQ(p.extra, defaults.extra);
}

TEST(FrameParameterBlockTest, NonFiniteFloatsReadAsDefaults) {
    for (float hostile :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
          -std::numeric_limits<float>::infinity()}) {
        const auto bytes = frameSampleBytes(0, 0, hostile);
        EXPECT_EQ(FrameSampleLayout::read(bytes.data(), 9).amount, 1.5f);
    }
    const auto huge = frameSampleBytes(0, 0, 1e30f);
    EXPECT_EQ(FrameSampleLayout::read(huge.data(), 9).amount, 1e30f); // finite: kept
}

TEST(FrameParameterBlockTest, OlderBlockIsUpgradedOnFirstSet) {
    QxRecordingServices services;
    QxHostBlock block(frameSampleBytes(1, 0x00ABCDEF, 0.25f));
    const double value = 0.75;
    ASSERT_TRUE(
        setAnimationParameterValues<FrameSampleLayout>(&value, 2, &block.data, &block.size));
    EXPECT_EQ(block.size, 13);
    // One buffer for the larger block and one release of the old one. The buffer the test block
    // started with is not counted.
    EXPECT_EQ(services.log().allocations, 1);
    EXPECT_EQ(services.log().releases, 1);
    const auto p = FrameSampleLayout::read(block.data, block.size);
    EXPECT_EQ(p.flag, 1);
    EXPECT_EQ(p.colour, 0x00ABCDEFu);
    // The edited field changes, the other stored fields are carried over, and the new group gets
    // its default of -2.
    EXPECT_EQ(p.amount, 0.75f);
    EXPECT_EQ(p.extra, -2.0f);
}

TEST(FrameParameterBlockTest, CurrentBlockIsRewrittenInPlace) {
    QxRecordingServices services;
    QxHostBlock block;
    // Components are limited to 0 to 1, scaled by 255 and truncated: 0.5 becomes 127 and -3
    // becomes 0.
    const double colour[3] = {1.0, 0.5, -3.0};
    ASSERT_TRUE(
        setAnimationParameterValues<FrameSampleLayout>(colour, 1, &block.data, &block.size));
    EXPECT_EQ(block.size, 13); // from no block: allocated, nothing released
    EXPECT_EQ(services.log().releases, 0);
    void* const first = block.data;
    const double flag = 0.5;
    ASSERT_TRUE(setAnimationParameterValues<FrameSampleLayout>(&flag, 0, &block.data, &block.size));
    EXPECT_EQ(block.data, first);
    EXPECT_EQ(services.log().allocations, 1);
    const auto p = FrameSampleLayout::read(block.data, block.size);
    EXPECT_EQ(p.flag, 1); // 0.5 counts as set in this layout
    EXPECT_EQ(p.colour, packColor(255, 127, 0));
    double values[3] = {};
    ASSERT_TRUE(getAnimationParameterValues<FrameSampleLayout>(values, 1, block.data, block.size));
    EXPECT_DOUBLE_EQ(values[0], 1.0);
    // The colour comes back from its bytes, so 0.5 returns as 127 / 255, about 0.498.
    EXPECT_DOUBLE_EQ(values[1], 127.0 / 255.0);
    EXPECT_DOUBLE_EQ(values[2], 0.0);
}

TEST(FrameParameterBlockTest, IndicesOutsideTheTableAreRefused) {
    QxRecordingServices services;
    QxHostBlock block;
    double value = 0.5;
    EXPECT_FALSE(getAnimationParameterValues<FrameSampleLayout>(&value, 3, nullptr, 0));
    EXPECT_FALSE(getAnimationParameterValues<FrameSampleLayout>(&value, -1, nullptr, 0));
    EXPECT_FALSE(
        setAnimationParameterValues<FrameSampleLayout>(&value, 3, &block.data, &block.size));
    // A refused index leaves the host without a block.
    EXPECT_EQ(block.size, 0);
    const AnimParam* table = nullptr;
    EXPECT_EQ(animationParameterTable<FrameSampleLayout>(&table), 3);
    // The host receives the layout's own entries, not a copy.
    EXPECT_EQ(table, FrameSampleLayout::table().data());
}

TEST(FrameParameterBlockTest, FailedAllocationKeepsTheOldBlock) {
    QxRecordingServices services;
    // Replaces the recording allocator, so it has to come after services is constructed.
    pluginServices().getBuffer = [](std::int32_t) -> void* { return nullptr; };
    QxHostBlock block(frameSampleBytes(1, 0x00ABCDEF, 0.25f));
    void* const old = block.data;
    const double value = 0.75;
    EXPECT_FALSE(
        setAnimationParameterValues<FrameSampleLayout>(&value, 2, &block.data, &block.size));
    // The new buffer must be obtained before the old one is released. On failure the host then
    // still holds its 9 bytes unchanged.
    EXPECT_EQ(block.data, old);
    EXPECT_EQ(block.size, 9);
    EXPECT_EQ(services.log().releases, 0);
}

TEST(FrameParameterBlockTest, ColourConversions) {
    float shading[3];
    colorToShadingFloats(packColor(255, 128, 0), shading);
    // Shading divides by 256, so 128 is exactly 0.5 and full intensity stays just below 1.
    // Animation values use 255 instead.
    EXPECT_EQ(shading[0], 255.0f / 256.0f);
    EXPECT_EQ(shading[1], 0.5f);
    EXPECT_EQ(shading[2], 0.0f);
    const double hostile[3] = {std::nan(""), 2.0, 0.9999};
    // NaN becomes 0, 2.0 is limited to 255, and 0.9999 x 255 = 254.97 is truncated to 254.
    EXPECT_EQ(colorFromAnimationValues(hostile), packColor(0, 255, 254));
    EXPECT_EQ(limitAnimationValue(std::nan(""), 0.0, 1.0), 0.0);
    EXPECT_EQ(flagFromAnimationValue(0.5, false), 0);
    EXPECT_EQ(flagFromAnimationValue(0.51, false), 1);
}
