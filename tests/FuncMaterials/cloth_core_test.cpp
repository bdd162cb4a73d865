// The cloth's core: the sheen table, its lookup, the brdf terms, the
// animation table and hostile block values.

#include "FuncMaterials/cloth/core/QxClothAnimation.h"
#include "FuncMaterials/cloth/core/QxClothBlock.h"
#include "FuncMaterials/cloth/core/QxClothBrdf.h"
#include "FuncMaterials/cloth/core/QxClothSheenTable.h"
#include "FuncMaterials/frame/QxAnimationExports.h"

#include "tests/FuncMaterials/plugin_test_services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using cloth::clothBlockSize;
using cloth::clothRowPair;
using cloth::clothSheenIntegral;
using cloth::clothSheenLobe;
using cloth::QxClothLayout;
using cloth::QxClothParams;
using cloth::QxClothRowPair;
using cloth::QxClothSheenTable;
using cloth::readClothBlock;
using cloth::shadeClothBrdf;
using cloth::writeClothBlock;

namespace {

// Shades hand-made lighting records and compares the light added with the sheen formula.
// Parameters are serialized into a block here, a scene points its record at those bytes, and
// shadeClothBrdf decodes them again, so the block format is exercised along with the shading. The
// table and lobe tests pin the numbers the shading draws on, and the animation test edits a block
// through the host's parameter exports. Block bytes must outlive the scene that points at them.
std::vector<std::uint8_t> clothCoreBytes(const QxClothParams& params) {
    std::vector<std::uint8_t> bytes(clothBlockSize);
    QxBlockWriter writer(bytes.data());
    writeClothBlock(params, writer);
    return bytes;
}

// A lighting record: normal +z, the viewer along `view` (towards the
// viewer), the given lights (directions towards them, colour 1 each).
struct ClothCoreScene {
    std::vector<double> vectors;
    std::vector<float> colors;
    std::vector<std::uint8_t> infinity;
    QxBrdfRecord record{};

    // The record keeps raw pointers into the caller's bytes and into this object's own vectors.
    // The pointers are therefore taken after the vectors have stopped growing, and a copied scene
    // would still point into the original. An empty byte vector gives a null block of size 0,
    // which stands for default parameters.
    ClothCoreScene(const std::vector<std::uint8_t>& bytes, const double view[3],
                   const std::vector<std::array<double, 3>>& lights) {
        record.head.block = bytes.empty() ? nullptr : bytes.data();
        record.head.size = static_cast<std::uint32_t>(bytes.size());
        record.shadingNormal[2] = 1.0;
        for (int c = 0; c < 3; ++c) {
            // The ray runs from the viewer to the surface, hence the sign change.
            record.rayDirection[c] = -view[c];
            record.ambient[c] = 0.2f;
            record.diffuse[c] = 0.6f;
            record.specular[c] = 0.9f;
            record.ambientLight[c] = 0.5f;
            // A result that starts above zero shows that shading adds to the light already there
            // instead of overwriting it.
            record.result[c] = 0.125f;
        }
        record.opacity = 1.0;
        for (const auto& l : lights) {
            vectors.insert(vectors.end(), l.begin(), l.end());
            colors.insert(colors.end(), {1.0f, 1.0f, 1.0f});
            infinity.push_back(1);
        }
        record.lightCount = static_cast<std::int32_t>(lights.size());
        record.lightColors = colors.empty() ? nullptr : colors.data();
        record.lightVectors = vectors.empty() ? nullptr : vectors.data();
        record.lightAtInfinity = infinity.empty() ? nullptr : infinity.data();
    }
};

} // namespace

// Rows step the width by 0.045 from 0.1, and columns step the cosine by 0.01. Row 20 is thus width
// 1.0, and entry (7, 33) is width 0.415 at cosine 0.33. That entry must equal the integral rounded
// to float exactly, while the others are held to six decimals.
TEST(ClothCoreTest, TableHoldsTheSheenIntegrals) {
    const QxClothSheenTable& t = QxClothSheenTable::instance();
    EXPECT_NEAR(t.entry(0, 0), 0.175627, 1e-6);
    EXPECT_NEAR(t.entry(0, 50), 0.162829, 1e-6);
    EXPECT_NEAR(t.entry(0, 100), 0.031065, 1e-6);
    EXPECT_NEAR(t.entry(10, 0), 0.787277, 1e-6);
    EXPECT_NEAR(t.entry(20, 100), 1.268214, 1e-6);
    EXPECT_EQ(t.entry(7, 33), static_cast<float>(clothSheenIntegral(0.1 + 0.045 * 7, 0.33)));
}

TEST(ClothCoreTest, RowPairAndColumnLookup) {
    // A width of 1.2 is limited to just below 1.0, which gives row 19 with a weight near 0.998.
    // The second row of the pair is then 20, the last one these tests read.
    const QxClothRowPair high = clothRowPair(1.2f);
    EXPECT_EQ(high.row, 19);
    EXPECT_NEAR(high.weight, 0.998f, 1e-3);
    // (0.5725 - 0.1) / 0.045 is 10.5, halfway between rows 10 and 11.
    const QxClothRowPair between = clothRowPair(0.5725f);
    EXPECT_EQ(between.row, 10);
    EXPECT_NEAR(between.weight, 0.5f, 1e-4);
    const QxClothRowPair low = clothRowPair(-3.0f);
    EXPECT_EQ(low.row, 0);
    EXPECT_EQ(low.weight, 0.0f);

    const QxClothSheenTable& t = QxClothSheenTable::instance();
    const QxClothRowPair first = clothRowPair(0.1f);
    EXPECT_NEAR(t.lookup(first, 0.5f), t.entry(0, 50), 1e-6);
    // Cosine 0.505 falls halfway between columns 50 and 51, so the result is their mean.
    EXPECT_NEAR(t.lookup(first, 0.505f), 0.5f * (t.entry(0, 50) + t.entry(0, 51)), 1e-5);
    // Looking along the normal uses 0.99999; a normal facing away reads as
    // the cosine 0 instead of indexing before the table.
    EXPECT_EQ(t.lookup(first, 1.0f), t.lookup(first, 0.99999f));
    EXPECT_EQ(t.lookup(first, -0.5f), t.lookup(first, 0.0f));
    // NaN has to be caught before it is turned into a column index.
    EXPECT_EQ(t.lookup(first, std::numeric_limits<float>::quiet_NaN()), t.lookup(first, 0.0f));
    // Unlike lookup at cosine 1, this blends the entries of column 100 itself, using the same row
    // weight.
    EXPECT_NEAR(t.lookupAtOne(high),
                t.entry(19, 100) + (t.entry(20, 100) - t.entry(19, 100)) * high.weight, 1e-7);
}

TEST(ClothCoreTest, LobeVanishesAtTheNormalAndBehindIt) {
    EXPECT_EQ(clothSheenLobe(1.0, 0.46), 0.0);
    EXPECT_EQ(clothSheenLobe(0.99995, 0.46), 0.0);
    EXPECT_EQ(clothSheenLobe(0.0, 0.46), 0.0);
    EXPECT_EQ(clothSheenLobe(-0.3, 0.46), 0.0);
    // The lobe is exp(-cot² / width²). For cosine 0.6, cot² is 0.36 / 0.64 = 0.5625, and dividing
    // by 0.25 gives exp(-2.25), about 0.105. The formula alone would approach 1 at cosine 0, so
    // the zeros expected at and below 0 come from a cutoff.
    EXPECT_NEAR(clothSheenLobe(0.6, 0.5), std::exp(-(0.36 / 0.64) / 0.25), 1e-12);
}

TEST(ClothCoreTest, EmptyBlockUsesBothTermsWithTheDefaultWidth) {
    const QxClothParams p = readClothBlock(nullptr, 0);
    EXPECT_EQ(p.glossWidth, 0.46f);
    EXPECT_TRUE(p.useAmbient);
    EXPECT_TRUE(p.useDiffuse);
    // Five bytes are one short of a full block, so the stored zero width is ignored in favour of
    // the default.
    const std::vector<std::uint8_t> shortBlock(5, 0);
    EXPECT_EQ(readClothBlock(shortBlock.data(), 5).glossWidth, 0.46f);
    double out = 0.0;
    ASSERT_TRUE((getAnimationParameterValues<QxClothLayout>(&out, 0, nullptr, 0)));
    // The animation value is the sharpness, (0.46 - 0.1) / 0.9 = 0.4, not the stored width.
    EXPECT_NEAR(out, 0.4, 1e-6);

    const double view[3] = {0.0, 0.6, 0.8};
    ClothCoreScene scene({}, view, {{0.95, 0.0, 0.312}});
    shadeClothBrdf(scene.record);
    // Ambient 0.2 x 0.5, diffuse 0.6 x N.L, and some sheen on top.
    const double cl = 0.312 / std::hypot(0.95, 0.312);
    // Without sheen the sum is about 0.125 + 0.1 + 0.187 = 0.412, so the bound fails if the sheen
    // is missing.
    EXPECT_GT(scene.record.result[0], 0.125 + 0.1 + 0.6 * cl + 0.001);
}

TEST(ClothCoreTest, TermsAddUpAsTheSwitchesSay) {
    const double view[3] = {0.0, 0.6, 0.8};
    QxClothParams off;
    off.useAmbient = false;
    off.useDiffuse = false;
    const std::vector<std::uint8_t> offBytes = clothCoreBytes(off);
    // No light in front: nothing changes.
    ClothCoreScene behind(offBytes, view, {{0.0, 0.0, -1.0}, {1.0, 0.0, 0.0}});
    shadeClothBrdf(behind.record);
    EXPECT_EQ(behind.record.result[0], 0.125f);

    // A light behind the surface adds neither diffuse nor sheen.
    const std::vector<std::uint8_t> defaultBytes = clothCoreBytes(QxClothParams{});
    ClothCoreScene ambientOnly(defaultBytes, view, {{0.3, 0.0, -0.9}});
    shadeClothBrdf(ambientOnly.record);
    EXPECT_FLOAT_EQ(ambientOnly.record.result[1], 0.125f + 0.2f * 0.5f);

    // The sheen is not scaled by the opacity factor; ambient and diffuse are.
    ClothCoreScene opaque(offBytes, view, {{0.95, 0.0, 0.312}});
    shadeClothBrdf(opaque.record);
    ClothCoreScene clear(offBytes, view, {{0.95, 0.0, 0.312}});
    clear.record.opacity = 0.0;
    shadeClothBrdf(clear.record);
    EXPECT_GT(opaque.record.result[2], 0.125f);
    EXPECT_EQ(clear.record.result[2], opaque.record.result[2]);
    const std::vector<std::uint8_t> onBytes = clothCoreBytes(QxClothParams{});
    ClothCoreScene clearOn(onBytes, view, {{0.95, 0.0, 0.312}});
    clearOn.record.opacity = 0.0;
    shadeClothBrdf(clearOn.record);
    // With opacity 0 the ambient and diffuse terms drop out, leaving the same sheen as with both
    // switches off.
    EXPECT_EQ(clearOn.record.result[2], opaque.record.result[2]);
}

TEST(ClothCoreTest, SheenGrowsTowardsGrazingAngles) {
    QxClothParams sheenOnly;
    sheenOnly.useAmbient = false;
    sheenOnly.useDiffuse = false;
    const std::vector<std::uint8_t> bytes = clothCoreBytes(sheenOnly);
    // N.V is about 0.98 here and about 0.31 for the grazing view. The light is the same in both
    // scenes, so the difference comes from the view alone.
    const double steep[3] = {0.0, 0.2, std::sqrt(1.0 - 0.04)};
    const double grazing[3] = {0.0, 0.95, std::sqrt(1.0 - 0.9025)};
    ClothCoreScene a(bytes, steep, {{0.95, 0.0, 0.312}});
    ClothCoreScene b(bytes, grazing, {{0.95, 0.0, 0.312}});
    shadeClothBrdf(a.record);
    shadeClothBrdf(b.record);
    EXPECT_GT(b.record.result[0], a.record.result[0] + 0.05f);
    // A normal facing away from the viewer stays finite and in the table.
    const double away[3] = {0.0, 0.3, -0.95};
    ClothCoreScene c(bytes, away, {{0.0, 0.0, 1.0}});
    shadeClothBrdf(c.record);
    EXPECT_TRUE(std::isfinite(c.record.result[0]));
}

TEST(ClothCoreTest, AnimationMapsSharpnessToWidth) {
    const AnimParam* table = nullptr;
    ASSERT_EQ(animationParameterTable<QxClothLayout>(&table), 3);
    EXPECT_EQ(std::u16string(table[0].name), u"光沢の幅");
    EXPECT_EQ(std::u16string(table[1].name), u"環境色の使用");
    EXPECT_EQ(std::u16string(table[2].name), u"拡散色の使用");

    QxRecordingServices services;
    QxHostBlock block;
    const double sharpness = 0.4;
    ASSERT_TRUE(
        (setAnimationParameterValues<QxClothLayout>(&sharpness, 0, &block.data, &block.size)));
    ASSERT_EQ(block.size, clothBlockSize);
    // Width is 0.1 + 0.9 x sharpness, so 0.4 gives 0.46 and the 1.5 below gives 1.45.
    EXPECT_NEAR(readClothBlock(block.data, block.size).glossWidth, 0.46f, 1e-6);
    const double wide = 1.5; // not limited
    setAnimationParameterValues<QxClothLayout>(&wide, 0, &block.data, &block.size);
    EXPECT_NEAR(readClothBlock(block.data, block.size).glossWidth, 1.45f, 1e-6);
    // A switch counts as set from 0.5 upwards. Both start out set, so 0.5 must keep the first and
    // 0.49 must clear the second.
    const double half = 0.5;
    const double below = 0.49;
    setAnimationParameterValues<QxClothLayout>(&half, 1, &block.data, &block.size);
    setAnimationParameterValues<QxClothLayout>(&below, 2, &block.data, &block.size);
    const QxClothParams p = readClothBlock(block.data, block.size);
    EXPECT_TRUE(p.useAmbient);
    EXPECT_FALSE(p.useDiffuse);
    double out = -1.0;
    // Index 3 is one past the last of the three parameters.
    EXPECT_FALSE((getAnimationParameterValues<QxClothLayout>(&out, 3, block.data, block.size)));
    // A block of the current size is rewritten in place.
    void* before = block.data;
    setAnimationParameterValues<QxClothLayout>(&sharpness, 0, &block.data, &block.size);
    EXPECT_EQ(block.data, before);
    // The first set allocated the block, and the later ones reused it.
    EXPECT_EQ(services.log().allocations, 1);
}

TEST(ClothCoreTest, HostileWidthsGiveFiniteLight) {
    const double view[3] = {0.0, 0.6, 0.8};
    for (const float bad :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
          -std::numeric_limits<float>::infinity(), 1e30f, -1e30f, 0.0f}) {
        std::vector<std::uint8_t> bytes = clothCoreBytes(QxClothParams{});
        // The width sits at offset 0. Overwriting it in a valid block leaves size and switches
        // intact, so the bad value really reaches the reader.
        storeBlockFloat(bytes.data(), 0, bad);
        // The first light mirrors the view about the normal, which puts their bisector exactly on
        // the normal. The second covers an ordinary oblique direction.
        ClothCoreScene scene(bytes, view, {{0.0, -0.6, 0.8}, {0.5, 0.5, 0.7}});
        shadeClothBrdf(scene.record);
        for (float c : scene.record.result) {
            EXPECT_TRUE(std::isfinite(c)) << bad;
        }
    }
}
