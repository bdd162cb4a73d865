/*
 * Checks QxPointIndex2D against hand-worked cases and a brute-force search: box queries, searches
 * near a point, removal by payload, and points with NaN coordinates. A box query scans the stored
 * points in x or in y order, whichever axis the box covers by the smaller share of the stored
 * spread, so the order of results depends on the box as well as on the points. The case table
 * compares that order as it comes, while the removal and NaN tests sort the results first.
 */
#include "geometry/QxPointIndex2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

TEST(QxPointIndex2D, BoxSearchCases) {
    struct Case {
        const char* name;
        std::vector<Qx2DVector> points;
        double maxX, maxY, minX, minY;
        std::vector<int> found; // payloads = insertion positions, in scan order
    };
    // In the thin-in-y case the stored points span 2 in x and 3 in y, so the box covers 2/2 of x
    // but 1/3 of y. The y order is scanned, and y = 0, 0.5, 1 gives 1, 2, 0; the x order would
    // have given 0, 1, 2.
    const Case cases[] = {
        {"empty index", {}, 1, 1, -1, -1, {}},
        {"two points at one place", {{0.5, 0.5}, {0.5, 0.5}, {3, 3}}, 1, 1, 0, 0, {0, 1}},
        {"points on every border",
         {{0, 0.5}, {1, 0.5}, {0.5, 0}, {0.5, 1}},
         1,
         1,
         0,
         0,
         {0, 2, 3, 1}},
        {"just outside", {{1.000001, 0.5}, {0.5, -0.000001}}, 1, 1, 0, 0, {}},
        // A query narrower in y than in x (relative to the stored spread) scans y.
        {"y order when the box is thin in y",
         {{0, 1}, {1, 0}, {2, 0.5}, {1, 3}},
         2,
         1,
         0,
         0,
         {1, 2, 0}},
        // Equal shares: ties scan the x order.
        {"ties scan x", {{1, 0}, {0, 1}}, 1, 1, 0, 0, {1, 0}},
        // The x share is capped at 9999999999, so a box 1e12 wide in x and
        // 1e11 in y still scans the x order.
        {"capped x share", {{0, 1}, {1, 0}}, 5e11, 5e10, -5e11, -5e10, {0, 1}},
    };
    for (const Case& c : cases) {
        QxPointIndex2D<int> index;
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            index.insert(c.points[i].x, c.points[i].y, static_cast<int>(i));
        }
        std::vector<int> out{-7};
        EXPECT_EQ(index.collectInBox(out, c.maxX, c.maxY, c.minX, c.minY), !c.found.empty())
            << c.name;
        std::vector<int> expected{-7}; // appended, never cleared
        expected.insert(expected.end(), c.found.begin(), c.found.end());
        EXPECT_EQ(out, expected) << c.name;

        int first = -1;
        EXPECT_EQ(index.findFirstInBox(c.maxX, c.maxY, c.minX, c.minY, first), !c.found.empty())
            << c.name;
        if (!c.found.empty()) {
            // Holds only if both searches scan in the same order.
            EXPECT_EQ(first, c.found.front()) << c.name;
        }
    }
}

TEST(QxPointIndex2D, NearSearchesUseTheGeometricTolerance) {
    struct Case {
        double dx, dy;
        bool found;
    };
    // A hit at 4e-5 and a miss at 6e-5 along one axis put the tolerance between the two.
    const Case cases[] = {
        {0.00004, 0.00004, true},
        {-0.00004, 0.00004, true},
        {0.00006, 0.0, false},
        {0.0, -0.00006, false},
    };
    for (const Case& c : cases) {
        QxPointIndex2D<int> index;
        index.insert(2.0 + c.dx, 3.0 + c.dy, 5);
        index.insert(9.0, 9.0, 6);
        const auto hit = index.findPointNear(Qx2DVector(2.0, 3.0));
        EXPECT_EQ(hit.has_value(), c.found) << c.dx << " " << c.dy;
        if (hit) {
            EXPECT_EQ(*hit, 5);
        }
        std::vector<int> out;
        EXPECT_EQ(index.collectPointsNear(2.0, 3.0, out), c.found);
    }
}

TEST(QxPointIndex2D, RemoveNearTakesOnlyMatchingPayloads) {
    QxPointIndex2D<int> index;
    index.insert(1.0, 1.0, 1);
    index.insert(1.00003, 1.0, 2);
    index.insert(1.00003, 0.99998, 1);
    index.insert(1.0001, 1.0, 1); // too far
    EXPECT_FALSE(index.removeNear(1.0, 1.0, 3));
    EXPECT_TRUE(index.removeNear(1.0, 1.0, 1));
    // The two entries with payload 1 close to (1, 1) are gone; payload 2 and the distant 1 stay.
    EXPECT_EQ(index.getCount(), 2);
    std::vector<int> out;
    index.collectInBox(out, 2, 2, 0, 0);
    std::sort(out.begin(), out.end());
    EXPECT_EQ(out, (std::vector<int>{1, 2}));
    // The box keeps the removed points.
    double ax = 0, ay = 0, ix = 0, iy = 0;
    index.getBounds(ax, ay, ix, iy);
    EXPECT_DOUBLE_EQ(iy, 0.99998);
}

TEST(QxPointIndex2D, NanPointsDoNotDisturbTheOrders) {
    QxPointIndex2D<int> index;
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> pos(0.0, 10.0);
    std::vector<Qx2DVector> points;
    for (int i = 0; i < 300; ++i) {
        if (i % 7 == 0) {
            // The payload -1 is never expected, so a NaN point that slipped into a result would
            // show.
            index.insert(std::nan(""), pos(rng), -1);
            index.insert(pos(rng), std::nan(""), -1);
        }
        points.emplace_back(pos(rng), pos(rng));
        index.insert(points.back().x, points.back().y, i);
    }
    for (int q = 0; q < 50; ++q) {
        const double x = pos(rng);
        const double y = pos(rng);
        // Odd rounds are narrow in x and even ones narrow in y, so both scan orders are used.
        const double w = q % 2 ? 0.5 : 5.0;
        const double h = q % 2 ? 5.0 : 0.5;
        std::vector<int> expected;
        for (int i = 0; i < 300; ++i) {
            if (points[i].x >= x && points[i].x <= x + w && points[i].y >= y &&
                points[i].y <= y + h) {
                expected.push_back(i);
            }
        }
        std::vector<int> out;
        index.collectInBox(out, x + w, y + h, x, y);
        // Results come in scan order, while expected was filled by rising payload.
        std::sort(out.begin(), out.end());
        EXPECT_EQ(out, expected);
    }
}

} // namespace
