// "グラデーションの設定" without its controls.

#include "FuncMaterials/gradient/core/QxGradientSetupForm.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Copies the bytes, as the packed header puts its floats at unaligned offsets such as 3 and 11.
float gradientFormFloatAt(const std::vector<std::uint8_t>& block, std::size_t offset) {
    float value = 0.0f;
    std::memcpy(&value, block.data() + offset, 4);
    return value;
}

} // namespace

TEST(GradientSetupFormTest, ShortBlockOpensWithAnEmptyList) {
    // No block gives the header's default values but an empty list, not the two colours the shader
    // would draw. The shown size of 1 is ten times the stored 0.1.
    const gradient::QxGradientSetupForm form(nullptr, 0);
    EXPECT_TRUE(form.upper && form.lower && !form.repeat);
    EXPECT_EQ(form.startAngle, -90.0f);
    EXPECT_EQ(form.endAngle, 90.0f);
    EXPECT_EQ(form.mix, 1.0f);
    EXPECT_EQ(form.turbulence, 0.0f);
    EXPECT_EQ(form.shownSize, 1.0f);
    EXPECT_TRUE(form.colors.empty());
    // The mix bar counts hundredths, so 1.0 is 100; the size bar has 1 at its middle, 50.
    EXPECT_EQ(form.mixBarPosition(), 100);
    EXPECT_EQ(form.sizeBarPosition(), 50);
    // An empty list is confirmed as a 27-byte block.
    EXPECT_EQ(form.acceptMessage(), u"");
    EXPECT_EQ(form.block().size(), 27u);
}

TEST(GradientSetupFormTest, OpensWithTheCompleteColoursOfAPromisingBlock) {
    gradient::QxGradientHeader header;
    header.turbulenceSize = 0.3f;
    std::vector<std::uint8_t> block =
        gradient::writeGradientBlock(header, {0x00010203u, 0x00040506u, 0x00070809u});
    // Claims five colours where three are complete, and the form keeps those three. The size 0.3
    // is shown as 3; the text has to come out clean although 0.3 isn't exact in a float.
    block[23] = 5;
    const gradient::QxGradientSetupForm form(block.data(), static_cast<std::int32_t>(block.size()));
    EXPECT_EQ(form.colors.size(), 3u);
    EXPECT_FLOAT_EQ(form.shownSize, 3.0f);
    EXPECT_EQ(form.sizeText(), "3");
}

TEST(GradientSetupFormTest, ListOperations) {
    gradient::QxGradientSetupForm form(nullptr, 0);
    // Returns the index of the new colour, which the dialog can select.
    EXPECT_EQ(form.addColor(1), 0);
    EXPECT_EQ(form.addColor(2), 1);
    EXPECT_EQ(form.addColor(3), 2);
    EXPECT_FALSE(form.moveUp(0));
    EXPECT_FALSE(form.moveDown(2));
    // An index of -1, as a list without a selection gives, is refused like the moves past either
    // end, and the order stays unchanged.
    EXPECT_FALSE(form.moveUp(-1));
    EXPECT_EQ(form.colors, (std::vector<std::uint32_t>{1, 2, 3}));
    EXPECT_TRUE(form.moveUp(2));
    EXPECT_EQ(form.colors, (std::vector<std::uint32_t>{1, 3, 2}));
    EXPECT_TRUE(form.moveDown(0));
    EXPECT_EQ(form.colors, (std::vector<std::uint32_t>{3, 1, 2}));
    // Turns {3, 1, 2} into {3, 9, 2}, then removing index 0 leaves {9, 2}. Index 2 is now one past
    // the end and is refused.
    EXPECT_TRUE(form.replaceColor(1, 9));
    EXPECT_TRUE(form.removeColor(0));
    EXPECT_FALSE(form.removeColor(2));
    EXPECT_EQ(form.colors, (std::vector<std::uint32_t>{9, 2}));
    const std::vector<std::uint8_t> block = form.block();
    ASSERT_EQ(block.size(), 33u);
    EXPECT_EQ(block[27], 9);
    EXPECT_EQ(block[30], 2);
}

TEST(GradientSetupFormTest, BarsStepWithoutLimitsAndTheSizeKeepsAFloor) {
    gradient::QxGradientSetupForm form(nullptr, 0);
    // The bar may step past its end: 101 becomes 1.01 and is stored unlimited. Only the size is
    // limited at once, because it must stay above 0.
    form.mixBarMoved(101);
    EXPECT_FLOAT_EQ(form.mix, 1.01f);
    form.turbulenceBarMoved(-1);
    EXPECT_FLOAT_EQ(form.turbulence, -0.01f);
    form.sizeBarMoved(0);
    EXPECT_EQ(form.shownSize, 0.001f);
    EXPECT_EQ(form.sizeBarPosition(), 0);
    // The preview limits what OK refuses.
    const std::vector<std::uint8_t> preview = form.previewBlock();
    EXPECT_EQ(gradientFormFloatAt(preview, 11), 1.0f);
    EXPECT_EQ(gradientFormFloatAt(preview, 15), 0.0f);
    EXPECT_EQ(form.acceptMessage(), u"混合は、0以上1以下の値を指定して下さい。");
}

TEST(GradientSetupFormTest, ChecksOnOkInOrder) {
    gradient::QxGradientSetupForm form(nullptr, 0);
    // The texts are start, end, mix, turbulence and size. Three are out of range, but all are
    // numbers, so reading succeeds; acceptMessage then reports one fault at a time, in the order
    // mix, turbulence, size.
    EXPECT_EQ(form.readTexts("-10", "80", "1.5", "-1", "0"), u"");
    EXPECT_EQ(form.acceptMessage(), u"混合は、0以上1以下の値を指定して下さい。");
    EXPECT_EQ(gradientFormFloatAt(form.previewBlock(), 11), 1.0f);
    form.mix = 0.5f;
    EXPECT_EQ(form.acceptMessage(), u"乱れは、0以上の値を指定して下さい。");
    form.turbulence = 0.0f;
    EXPECT_EQ(form.acceptMessage(), u"乱れの大きさは、0より大きい値を指定して下さい。");
    // The preview raises a size of 0 to a tiny positive value, so it never carries the zero that
    // OK refuses.
    EXPECT_EQ(gradientFormFloatAt(form.previewBlock(), 19), 0.000001f);
    form.shownSize = 2.0f;
    EXPECT_EQ(form.acceptMessage(), u"");
    const std::vector<std::uint8_t> block = form.block();
    EXPECT_EQ(gradientFormFloatAt(block, 3), -10.0f);
    EXPECT_EQ(gradientFormFloatAt(block, 7), 80.0f);
    EXPECT_FLOAT_EQ(gradientFormFloatAt(block, 19), 0.2f);
    // One unreadable text rejects the whole set: the start angle stays -10 although its own text,
    // 1, was valid.
    EXPECT_EQ(form.readTexts("1", "2", "x", "0", "1"), u"数値を入力してください。");
    EXPECT_EQ(form.startAngle, -10.0f);
}
