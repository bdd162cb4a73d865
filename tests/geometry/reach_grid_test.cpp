// The reach grid must name every centre within reach of a query point, in
// ascending order, and refuse what it cannot place.

#include "geometry/QxReachGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

TEST(ReachGridTest, NamesEveryCentreWithinReachInAscendingOrder) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> box(-5.0, 5.0);
    std::uniform_real_distribution<double> step(-1.0, 1.0);
    const double reach = 0.75;
    std::vector<Qx3DPoint> centres;
    std::vector<char> use;
    for (int k = 0; k < 400; ++k) {
        centres.emplace_back(box(random), box(random), box(random));
        use.push_back(k % 5 != 0);
    }
    // Centres far from the origin, where rounding of the cell numbers shows.
    for (int k = 0; k < 50; ++k) {
        centres.emplace_back(1e6 + box(random), -3e5 + box(random), box(random));
        use.push_back(1);
    }
    QxReachGrid grid;
    ASSERT_TRUE(grid.build(centres, use, reach));
    for (int q = 0; q < 20000; ++q) {
        // Queries at and just around the reach of a random centre.
        const Qx3DPoint& c = centres[static_cast<std::size_t>(q) % centres.size()];
        Qx3DPoint d(step(random), step(random), step(random));
        d = d * (reach * (q % 2 == 0 ? 1.0 : 0.999999999) / d.length());
        const Qx3DPoint p = c + d;
        std::span<const int> found;
        ASSERT_TRUE(grid.find(p, found));
        ASSERT_TRUE(std::is_sorted(found.begin(), found.end()));
        for (std::size_t k = 0; k < centres.size(); ++k) {
            if (!use[k] || (centres[k] - p).squaredLength() > reach * reach)
                continue;
            ASSERT_TRUE(std::find(found.begin(), found.end(), static_cast<int>(k)) != found.end())
                << "centre " << k << " missed at query " << q;
        }
        for (const int k : found)
            ASSERT_TRUE(use[static_cast<std::size_t>(k)]);
    }
}

TEST(ReachGridTest, RefusesWhatItCannotPlace) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QxReachGrid grid;
    EXPECT_FALSE(grid.build({{0, 0, 0}}, {}, inf));
    EXPECT_FALSE(grid.build({{0, 0, 0}}, {}, 0.0));
    EXPECT_FALSE(grid.build({{nan, 0, 0}}, {}, 1.0));
    EXPECT_FALSE(grid.build({{1e200, 0, 0}}, {}, 1.0));
    // An unused centre may be anything.
    ASSERT_TRUE(grid.build({{nan, 0, 0}, {1, 1, 1}}, {0, 1}, 1.0));
    std::span<const int> found;
    EXPECT_FALSE(grid.find({nan, 0, 0}, found));
    EXPECT_FALSE(grid.find({0, 1e200, 0}, found));
    ASSERT_TRUE(grid.find({1.5, 1, 1}, found));
    EXPECT_EQ(std::vector<int>(found.begin(), found.end()), std::vector<int>{1});
    ASSERT_TRUE(grid.find({100, 0, 0}, found));
    EXPECT_TRUE(found.empty());
}

} // namespace
