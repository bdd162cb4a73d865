// The floating frame's place around new content.

#include "app/QxFloatingFramePlacement.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct PlacementCase {
    const char* name;
    QxFrameRect content;
    QxFrameRect expected;
};

TEST(QxFloatingFramePlacementTest, FrameFollowsContentAndEndsOnTheScreen) {
    // A frame of 210 x 230 whose client area is 200 x 200 (chrome 10 x 30).
    const QxFrameRect frame{50, 60, 210, 230};
    const QxFrameRect screen{0, 0, 1280, 1024};
    const std::vector<PlacementCase> cases = {
        {"inside", {100, 120, 300, 250}, {100, 120, 310, 280}},
        {"left of and above the screen", {-40, -30, 100, 100}, {0, 0, 110, 130}},
        {"past the right and bottom edges", {1200, 900, 300, 250}, {970, 744, 310, 280}},
        {"larger than the screen", {10, 10, 2000, 1500}, {-730, -506, 2010, 1530}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QxFrameRect fitted = fitFloatingFrame(c.content, frame, 200, 200, screen);
        EXPECT_EQ(fitted, c.expected);
    }
}

TEST(QxFloatingFramePlacementTest, ScreenOfTheFrameCounts) {
    // A second screen right of the first.
    const QxFrameRect screen{1280, 0, 1024, 768};
    const QxFrameRect fitted =
        fitFloatingFrame({1200, 700, 100, 100}, {0, 0, 110, 130}, 100, 100, screen);
    EXPECT_EQ(fitted, (QxFrameRect{1280, 638, 110, 130}));
}

} // namespace
