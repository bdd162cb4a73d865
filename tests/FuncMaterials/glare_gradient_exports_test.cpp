// The glare's and the gradient's entry points as the host calls them, in the
// built libraries linked to this program's services.

#include "FuncMaterials/glare/core/QxGlareParameters.h"
#include "tests/FuncMaterials/setup_dialog_driver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

void* glareExportsLibrary() {
    // The host side of the plug-in is connected through the export named here, which differs by
    // kind: kfm_link for a material, kfb_link for a background.
    return setupDriverLibrary(KM_PLUGIN_MATERIAL_DIR "/glare.kfm", "kfm_link");
}

void* gradientExportsLibrary() {
    return setupDriverLibrary(KM_PLUGIN_BACKGROUND_DIR "/gradient.kfb", "kfb_link");
}

} // namespace

TEST(GlareGradientExportsTest, VersionsAndNames) {
    void* glare = glareExportsLibrary();
    void* gradient = gradientExportsLibrary();
    // Both handles are checked before the first lookup, because the entries below are called
    // straight from the lookup without a check of their own.
    ASSERT_NE(glare, nullptr);
    ASSERT_NE(gradient, nullptr);
    std::int32_t major = 0, minor = 0;
    setupDriverEntry<QxPluginGetVersionEntry>(glare, "kfm_getVersion")(&major, &minor);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 1);
    setupDriverEntry<QxPluginGetVersionEntry>(gradient, "kfb_getVersion")(&major, &minor);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 0);
    // The entries hand out pointers through these two variables. The gradient's call overwrites
    // them, so the glare's names must be checked before it.
    const char16_t* name = nullptr;
    const char16_t* identifier = nullptr;
    setupDriverEntry<QxPluginGetNameEntry>(glare, "kfm_getName")(&name, &identifier);
    EXPECT_EQ(std::u16string(name), u"グレア");
    EXPECT_EQ(std::u16string(identifier), u"km.glare");
    setupDriverEntry<QxPluginGetNameEntry>(gradient, "kfb_getName")(&name, &identifier);
    EXPECT_EQ(std::u16string(name), u"グラデーション");
    EXPECT_EQ(std::u16string(identifier), u"km.gradient");
}

TEST(GlareGradientExportsTest, GlareAnimationValuesFollowTheWritingRule) {
    void* glare = glareExportsLibrary();
    ASSERT_NE(glare, nullptr);
    const AnimParam* table = nullptr;
    // The return value is the number of entries in the table, so the valid indexes are 0 to 3.
    EXPECT_EQ(setupDriverEntry<QxGetAnimationParametersEntry>(glare,
                                                              "kfm_getAnimationParameters")(&table),
              4);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(std::u16string(table[3].name), u"強さ");
    const auto get = setupDriverEntry<QxGetAnimationParameterValuesEntry>(
        glare, "kfm_getAnimationParameterValues");
    const auto set = setupDriverEntry<QxSetAnimationParameterValuesEntry>(
        glare, "kfm_setAnimationParameterValues");

    // No block yet: the set allocates the 13 bytes, the rest at defaults.
    QxSetupDriverBlock none;
    // Index 2 is the radius. An index counts table entries, not bytes or doubles.
    const double radius[1] = {42.0};
    ASSERT_EQ(set(radius, 2, &none.data, &none.size), 1);
    ASSERT_EQ(none.size, 13);
    const glare::QxGlareParameters written = glare::readGlareParameters(none.data, none.size);
    EXPECT_EQ(written.size, 42.0f);
    EXPECT_EQ(written.strength, 0.5f);
    // A block of the current size is rewritten in place.
    void* const same = none.data;
    // Only the strength changes here. The pointer comparison matters to a caller that keeps the
    // block's address between sets.
    const double strength[1] = {0.25};
    ASSERT_EQ(set(strength, 3, &none.data, &none.size), 1);
    EXPECT_EQ(none.data, same);
    double value[3] = {};
    ASSERT_EQ(get(value, 3, none.data, none.size), 1);
    EXPECT_EQ(value[0], 0.25);
    // Index 4 answers false and changes nothing.
    const std::vector<std::uint8_t> before = none.bytes();
    EXPECT_EQ(get(value, 4, none.data, none.size), 0);
    EXPECT_EQ(set(strength, 4, &none.data, &none.size), 0);
    EXPECT_EQ(none.bytes(), before);
    // A short block reads as defaults and comes back at the current size.
    QxSetupDriverBlock shortBlock(std::vector<std::uint8_t>(12, 0xAB));
    // 0.5 × 255 = 127.5 is cut to 7F and goes to the third byte, red's FF to the lowest:
    // 0x007F00FF. The size of 20 shows that nothing of the AB bytes was taken over.
    const double colour[3] = {1.0, 0.0, 0.5};
    ASSERT_EQ(set(colour, 1, &shortBlock.data, &shortBlock.size), 1);
    ASSERT_EQ(shortBlock.size, 13);
    const glare::QxGlareParameters upgraded =
        glare::readGlareParameters(shortBlock.data, shortBlock.size);
    EXPECT_EQ(upgraded.color, 0x007F00FFu);
    EXPECT_EQ(upgraded.size, 20.0f);
}

TEST(GlareGradientExportsTest, ImageEffectAndBackgroundColourThroughTheExports) {
    void* glare = glareExportsLibrary();
    void* gradient = gradientExportsLibrary();
    ASSERT_NE(glare, nullptr);
    ASSERT_NE(gradient, nullptr);
    const auto effect = setupDriverEntry<QxImageEffectEntry>(glare, "kfm_getImageEffect");
    std::vector<float> red(64, 0.0f), green(64, 0.0f), blue(64, 0.0f), coverage(64, 0.0f);
    std::vector<std::int32_t> materials(64, -1);
    // Entry 27 is column 3, row 3 of the 8 × 8 image, the only source in it.
    materials[27] = 5;
    coverage[27] = 1.0f;
    QxImageEffectRecord image{};
    image.width = 8;
    image.height = 8;
    image.materialIndex = 5;
    image.red = red.data();
    image.green = green.data();
    image.blue = blue.data();
    image.materialPlane = materials.data();
    image.coverage = coverage.data();
    // The default radius of 10 covers the whole image, so the spread is 1 everywhere. The box of
    // 21 × 21 then gives 441 / (π·100) × 0.5 ≈ 0.70.
    effect(&image); // no block: white, size 20, strength 0.5, added
    EXPECT_GT(red[27], 0.0f);
    // White treats the planes alike and both start at 0, so they must agree exactly.
    EXPECT_EQ(red[27], blue[27]);

    const auto colour = setupDriverEntry<QxBackgroundColorEntry>(gradient, "kfb_getColor");
    QxBackgroundRecord sky{};
    sky.rayDirection[2] = -1.0; // straight down: the start angle's near-white
    colour(&sky);
    EXPECT_NEAR(sky.color[0], 255.0f / 256.0f, 1e-5f);
    // A hostile block: every float infinite.
    std::vector<std::uint8_t> hostile(27, 1);
    const float inf = std::numeric_limits<float>::infinity();
    // Five floats of 4 bytes fill offsets 3 to 22. The three bytes before them keep the value 1,
    // and the last four are set to 0 below.
    for (std::size_t offset : {3u, 7u, 11u, 15u, 19u}) {
        std::memcpy(hostile.data() + offset, &inf, 4);
    }
    hostile[23] = hostile[24] = hostile[25] = hostile[26] = 0;
    sky.block = hostile.data();
    sky.size = 27;
    // The direction is changed as well, so the second call is not a repeat of the straight-down
    // case checked above.
    sky.rayDirection[2] = 0.3;
    colour(&sky);
    // The colour has to remain finite although each of the block's five floats is infinite.
    EXPECT_TRUE(std::isfinite(sky.color[0]));
}
