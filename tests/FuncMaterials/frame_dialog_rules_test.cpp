// Rules the settings dialogs share: scroll steps, bar positions, previews.

#include "FuncMaterials/frame/QxDialogRules.h"

#include "tests/FuncMaterials/plugin_test_services.h"

#include <gtest/gtest.h>

#include <vector>

// Pins the window-free arithmetic behind the settings dialogs and the hand-over of a preview block
// to the host. Stepping leaves the range open, and limiting happens when a value is turned into a
// bar position.
TEST(FrameDialogRulesTest, ScrollStepsAreNotLimited) {
    EXPECT_EQ(steppedScrollPosition(100, QxScrollRequest::lineRight, 0), 101);
    EXPECT_EQ(steppedScrollPosition(0, QxScrollRequest::lineLeft, 0), -1);
    EXPECT_EQ(steppedScrollPosition(95, QxScrollRequest::pageRight, 0), 105);
    EXPECT_EQ(steppedScrollPosition(5, QxScrollRequest::pageLeft, 0), -5);
    // The third argument is the tracked position. It counts for track alone and is ignored by the
    // other requests tested.
    EXPECT_EQ(steppedScrollPosition(5, QxScrollRequest::track, 42), 42);
    EXPECT_EQ(steppedScrollPosition(5, QxScrollRequest::other, 42), 5);
}

TEST(FrameDialogRulesTest, BarPositionsTruncateAndLimit) {
    EXPECT_EQ(scrollPositionOf(0.555, 100.0), 55);
    EXPECT_EQ(scrollPositionOf(1.5, 100.0), 100);
    EXPECT_EQ(scrollPositionOf(-0.5, 100.0), 0);
    // Converting NaN to an integer is undefined, so it has to be caught first.
    EXPECT_EQ(scrollPositionOf(std::nan(""), 10.0), 0);
    // 800 - 300 - 2: the dialog ends 2 pixels before the host window.
    EXPECT_EQ(setupDialogLeft(800, 300), 498);
}

TEST(FrameDialogRulesTest, PreviewHandsTheBlockToTheHost) {
    QxRecordingServices services;
    std::vector<std::uint8_t> block = {1, 2, 3, 4};
    sendPreviewBlock(block, 3);
    ASSERT_EQ(services.log().previews.size(), 1u);
    EXPECT_EQ(services.log().previews[0].block, block);
    EXPECT_EQ(services.log().previews[0].size, 4);
    EXPECT_EQ(services.log().previews[0].index, 3);
}
