#include "render/accel/QxScreenGrid.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct ScreenGridTestHit {
    std::int32_t index;
    float key;
    bool beforeBound;
};

std::vector<ScreenGridTestHit> screenGridTestQuery(const QxScreenGrid& grid, float x, float y,
                                                   float bound) {
    std::vector<ScreenGridTestHit> out;
    QxScreenQuery query;
    if (!grid.beginQuery(x, y, query)) {
        return out;
    }
    for (;;) {
        float key = 0.0f;
        std::int32_t index = -1;
        const bool more = grid.next(query, key, index, bound);
        if (index < 0) {
            break;
        }
        out.push_back({index, key, more});
        if (!more) {
            break;
        }
    }
    return out;
}

TEST(QxScreenGrid, SizingFollowsCountAndAspect) {
    struct Case {
        std::size_t count;
        double width, height;
        std::int32_t cols, rows;
    };
    const Case cases[] = {
        {4, 10.0, 25.0, 1, 2},     // K < 5: one column, trunc(a) rows
        {4, 10.0, 5.0, 1, 1},      // ... at least one row
        {500, 10.0, 10.0, 10, 10}, // about K / 5 square cells
        {500, 20.0, 5.0, 20, 5},   {10000000, 1.0, 1.0, 100, 100}, // at most 10000 cells
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const QxScreenGridSize size = computeScreenGridSize(c.count, c.width, c.height);
        EXPECT_EQ(size.cols, c.cols);
        EXPECT_EQ(size.rows, c.rows);
    }
}

TEST(QxScreenGrid, QueryYieldsContainingRectanglesInDescendingKeyOrder) {
    QxScreenGrid grid(4, 4, 8.0f, 8.0f);
    // Filed in ascending key order, as the render scene does.
    grid.insert(8.0f, 8.0f, 1.0f, 0.0f, 0.0f, 10); // the whole grid
    grid.insert(3.0f, 3.0f, 2.0f, 1.0f, 1.0f, 11); // several cells
    grid.insert(1.5f, 1.5f, 3.0f, 0.5f, 0.5f, 12);
    struct Case {
        float x, y;
        std::vector<std::int32_t> indices;
    };
    const Case cases[] = {
        {1.0f, 1.0f, {12, 11, 10}}, // on the edge of 11: inside
        {3.0f, 3.0f, {11, 10}},     // on the far corner of 11
        {2.5f, 2.5f, {11, 10}},     // another cell of 11: still once
        {0.2f, 0.2f, {10}},         // 12's cell, outside 12
        {7.9f, 0.1f, {10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        std::vector<std::int32_t> indices;
        float previous = 1e30f;
        for (const ScreenGridTestHit& hit : screenGridTestQuery(grid, c.x, c.y, -1e10f)) {
            EXPECT_TRUE(hit.beforeBound);
            EXPECT_LE(hit.key, previous);
            previous = hit.key;
            indices.push_back(hit.index);
        }
        EXPECT_EQ(indices, c.indices);
    }
}

TEST(QxScreenGrid, BoundEndsTheWalkBelowItsKey) {
    QxScreenGrid grid(1, 1, 4.0f, 4.0f);
    grid.insert(4.0f, 4.0f, 1.0f, 0.0f, 0.0f, 0);
    grid.insert(4.0f, 4.0f, 2.0f, 0.0f, 0.0f, 1);
    grid.insert(4.0f, 4.0f, 3.0f, 0.0f, 0.0f, 2);
    const std::vector<ScreenGridTestHit> hits = screenGridTestQuery(grid, 1.0f, 1.0f, 2.0f);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_TRUE(hits[0].beforeBound);
    EXPECT_TRUE(hits[1].beforeBound); // key equal to the bound goes on
    EXPECT_FALSE(hits[2].beforeBound);
    EXPECT_EQ(hits[2].index, 0);
}

TEST(QxScreenGrid, PointsOutsideTheGridAndEmptyCellsGiveNoQuery) {
    QxScreenGrid grid(4, 2, 8.0f, 4.0f);
    grid.insert(1.9f, 1.9f, 0.0f, -1.0f, 0.0f, 5);
    struct Case {
        float x, y;
        bool started;
    };
    const Case cases[] = {
        {-0.4f, 1.0f, true}, // -1 < x * kx < 0: column 0
        {-2.0f, 1.0f, false}, {8.0f, 1.0f, false},
        {1.0f, 4.0f, false},  {5.0f, 1.0f, false}, // an empty cell
        {1.0f, 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        QxScreenQuery query;
        EXPECT_EQ(grid.beginQuery(c.x, c.y, query), c.started);
    }
    // Column 0 from the left of the grid yields only rectangles that contain it.
    EXPECT_EQ(screenGridTestQuery(grid, -0.4f, 1.0f, -1e10f).size(), 1u);
    EXPECT_TRUE(screenGridTestQuery(grid, -0.4f, 1.95f, -1e10f).empty());
}

} // namespace
