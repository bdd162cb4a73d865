// The render window's end message and the progress timer's arithmetic.

#include "render/window/QxRenderProgressText.h"

#include <gtest/gtest.h>

namespace {

// Hours and minutes are left out when they are zero, but seconds are always written, so 3600 ends
// in 0秒 and 0 gives 0秒 alone. Hours never roll over into days: 90061 = 25 * 3600 + 60 + 1 gives 25
// hours.
TEST(QxRenderProgressText, EndMessageNamesOnlyTheUnitsThatAreNotZero) {
    struct Case {
        std::int64_t seconds;
        const char16_t* text;
    };
    const Case cases[] = {
        {3725, u"レンダリング終了：1時間2分5秒"},
        {3605, u"レンダリング終了：1時間5秒"},
        {59, u"レンダリング終了：59秒"},
        {0, u"レンダリング終了：0秒"},
        {3600, u"レンダリング終了：1時間0秒"},
        {120, u"レンダリング終了：2分0秒"},
        {90061, u"レンダリング終了：25時間1分1秒"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(renderEndMessage(c.seconds), c.text);
    }
}

TEST(QxRenderProgressText, ElapsedTextIsHoursMinutesSeconds) {
    EXPECT_EQ(renderElapsedText(3725), u"1:2:5");
    EXPECT_EQ(renderElapsedText(0), u"0:0:0");
    EXPECT_EQ(renderElapsedText(59), u"0:0:59");
}

TEST(QxRenderProgressText, PixelStepCountsWholeRowsAndSetsTheNextMark) {
    // 250 pixels at 100 per row are 2 whole rows, the half row being dropped, and 2 of 200 rows is
    // 1 percent.
    const auto step = renderPixelProgressStep(250, 101, 100, 200);
    ASSERT_TRUE(step.has_value());
    EXPECT_EQ(step->rows, 2);
    EXPECT_EQ(step->nextPixelMark, 400);
    EXPECT_EQ(step->rowText, u"2 / 200");
    EXPECT_EQ(step->percent, 1);

    // A count that only equals the mark gives no step; it has to pass it.
    EXPECT_FALSE(renderPixelProgressStep(400, 400, 100, 200).has_value());
    // A region without columns and a zero row count divide by nothing.
    EXPECT_FALSE(renderPixelProgressStep(10, 0, 0, 10).has_value());
    const auto noRows = renderPixelProgressStep(10, 0, 5, 0);
    ASSERT_TRUE(noRows.has_value());
    EXPECT_EQ(noRows->percent, 0);
}

TEST(QxRenderProgressText, PrePassStepAdvancesInTwentiethsOfTheTotal) {
    // 0.37 lies between the twentieths 0.35 and 0.4, so the next mark is the upper one.
    const auto step = renderPrePassProgressStep(37, 100, 0.0f);
    ASSERT_TRUE(step.has_value());
    EXPECT_EQ(step->percent, 37);
    EXPECT_FLOAT_EQ(step->nextFraction, 0.4f);

    // Reaching 0.4 exactly is not enough; 0.41 passes it and moves the mark to 0.45.
    EXPECT_FALSE(renderPrePassProgressStep(40, 100, 0.4f).has_value());
    const auto later = renderPrePassProgressStep(41, 100, 0.4f);
    ASSERT_TRUE(later.has_value());
    EXPECT_FLOAT_EQ(later->nextFraction, 0.45f);
    EXPECT_FALSE(renderPrePassProgressStep(5, 0, 0.0f).has_value());
}

} // namespace
