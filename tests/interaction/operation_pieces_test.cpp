// The cursor and the double-click confirmation placing operations share.

#include "interaction/QxOperationPieces.h"
#include "interaction/QxOptionWindow.h"

#include <gtest/gtest.h>

namespace {

struct CountingWindow : QxOptionWindow {
    int okPresses = 0;
    int refreshes = 0;
    void pressOk() override { ++okPresses; }
    void showFormValues() override { ++refreshes; }
};

TEST(OperationPiecesTest, ConfirmingPressesTheWindowsOkOnly) {
    CountingWindow window;
    confirmOptionDialog(&window);
    EXPECT_EQ(window.okPresses, 1);
    EXPECT_EQ(window.refreshes, 0);
    confirmOptionDialog(nullptr); // no window: nothing happens
}

TEST(OperationPiecesTest, PlacingCursorIsResource461) {
    EXPECT_EQ(loadOperationCursor(), 461);
}

} // namespace
