// The editing view's bounds come in the order max x, min x, max y, min y,
// max z, min z, regrouped from its engine's maximum then minimum corner.
#include "tests/view/view_test_host.h"

#include <gtest/gtest.h>

namespace {

TEST(ViewBoundsTest, PairsEachAxisMaximumWithItsMinimum) {
    ViewTestHost host(200, 150);
    ASSERT_TRUE(host.engine().setViewRangeByBox(12, 25, 38, 8, 21, 34));
    double engine[6];
    host.engine().getViewBounds(engine[0], engine[1], engine[2], engine[3], engine[4], engine[5]);
    double view[6];
    host.view->getViewBounds(view[0], view[1], view[2], view[3], view[4], view[5]);
    // Engine: max x, max y, max z, min x, min y, min z.
    const int fromEngine[6] = {0, 3, 1, 4, 2, 5};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(view[i], engine[fromEngine[i]]) << i;
    // Each pair spans one axis around its centre (10, 23, 36).
    EXPECT_GT(view[0], view[1]);
    EXPECT_NEAR((view[0] + view[1]) / 2, 10, 1e-9);
    EXPECT_NEAR((view[2] + view[3]) / 2, 23, 1e-9);
    EXPECT_NEAR((view[4] + view[5]) / 2, 36, 1e-9);
}

} // namespace
