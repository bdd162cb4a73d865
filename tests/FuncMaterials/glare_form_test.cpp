// "グレアの設定" without its controls.

#include "FuncMaterials/glare/core/QxGlareSetupForm.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(GlareSetupFormTest, OpensOnTheBlockWithWholePixelsAndBarPositions) {
    glare::QxGlareParameters stored;
    stored.mode = 1;
    stored.color = 0x00102030u;
    // The size is cut, not rounded, so 150.9 becomes 150. The bar stops at 100 while the field and
    // its text keep the full value.
    stored.size = 150.9f;
    stored.strength = -0.337f;
    const glare::QxGlareSetupForm form(stored);
    EXPECT_EQ(form.mode, 1);
    EXPECT_EQ(form.color, 0x00102030u);
    EXPECT_EQ(form.size, 150);
    EXPECT_EQ(form.sizeText(), "150");
    EXPECT_EQ(form.strengthText(), "-0.337");
    EXPECT_EQ(form.sizeBarPosition(), 100);
    EXPECT_EQ(form.strengthBarPosition(), 0);
    glare::QxGlareParameters half;
    // Bar positions are hundredths, also cut: 56.7 gives 56, where rounding would give 57.
    half.strength = 0.567f;
    EXPECT_EQ(glare::QxGlareSetupForm(half).strengthBarPosition(), 56);
}

TEST(GlareSetupFormTest, BarsMoveTheFieldsWithoutLimits) {
    glare::QxGlareSetupForm form{glare::QxGlareParameters{}};
    form.sizeBarMoved(101);
    // Position 110 becomes a strength of 1.1; the form does not hold it to 1.
    form.strengthBarMoved(110);
    EXPECT_EQ(form.size, 101);
    EXPECT_FLOAT_EQ(form.strength, 1.1f);
    const auto block = form.block();
    float size = 0.0f;
    std::memcpy(&size, block.data() + 5, 4);
    EXPECT_EQ(size, 101.0f);
}

TEST(GlareSetupFormTest, TextsAreReadOrRefused) {
    glare::QxGlareSetupForm form{glare::QxGlareParameters{}};
    // An empty answer means both texts were accepted; spaces around a number are ignored.
    EXPECT_EQ(form.readTexts(" 35 ", "-0.25"), u"");
    EXPECT_EQ(form.size, 35);
    EXPECT_EQ(form.strength, -0.25f);
    EXPECT_EQ(form.readTexts("12.5", "0.1"), u"整数を入力してください。");
    // Here "12" alone would be valid, but the refused strength keeps it from being stored: both
    // fields change or neither does.
    EXPECT_EQ(form.readTexts("12", "abc"), u"数値を入力してください。");
    EXPECT_EQ(form.size, 35);
}

TEST(GlareSetupFormTest, BlockKeepsAnUnknownModeAndWritesThirteenBytes) {
    glare::QxGlareParameters stored;
    stored.mode = 2;
    glare::QxGlareSetupForm form(stored);
    // Without a choice, parameters() falls back to the mode the form was opened with, so an
    // unknown mode survives editing.
    form.mode = -1; // neither radio checked
    EXPECT_EQ(form.parameters().mode, 2);
    form.mode = 0;
    const auto block = form.block();
    EXPECT_EQ(block.size(), 13u);
    EXPECT_EQ(block[0], 0);
    EXPECT_EQ(block[1], 255);
    EXPECT_EQ(block[4], 0);
}
