#include "render/accel/QxVoxelGrid.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// A grid over [0, 4]^3 with 4 cells per axis: world units are cell units.
QxVoxelGrid voxelCountGrid() {
    const float box[6] = {4.0f, 4.0f, 4.0f, 0.0f, 0.0f, 0.0f};
    return QxVoxelGrid(box, 4, 4, 4);
}

// Walks to the end, taking every candidate; returns the cells entered.
std::uint32_t voxelCountWalkAll(const QxVoxelGrid& grid, QxVoxelTraversal& walk) {
    std::int32_t index = -1;
    while (grid.nextCandidate(walk, index)) {
    }
    return walk.getCellsEntered();
}

TEST(QxVoxelWalkCount, CountsEveryCellOfAKnownWalk) {
    struct Case {
        std::string name;
        Qx3DPoint origin;
        Qx3DPoint segment;
        std::uint32_t cells;
    };
    const Case cases[] = {
        // Straight along x through the row y = z = 0: four cells.
        {"row", {-1, 0.5, 0.5}, {6, 0, 0}, 4},
        // Starting inside cell (2, *, *) and heading towards x = 0: three cells.
        {"falling row", {2.5, 1.5, 1.5}, {-4, 0, 0}, 3},
        // From cell (0, 0, 0) to cell (2, 1, 0): steps x, y, x in some order.
        {"diagonal", {0.5, 0.5, 0.5}, {2.0, 1.0, 0.2}, 4},
        // Ends within its first cell.
        {"inside one cell", {1.2, 1.2, 1.2}, {0.5, 0.3, 0.1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QxVoxelGrid grid = voxelCountGrid();
        QxVoxelTraversal walk;
        ASSERT_TRUE(grid.collectCellsAlongSegment(c.segment, c.origin, walk));
        EXPECT_EQ(walk.getCellsEntered(), 1u);
        EXPECT_EQ(voxelCountWalkAll(grid, walk), c.cells);
    }
}

TEST(QxVoxelWalkCount, ResetAtEachWalkAndZeroWithoutOne) {
    const QxVoxelGrid grid = voxelCountGrid();
    QxVoxelTraversal walk;
    EXPECT_EQ(walk.getCellsEntered(), 0u);
    ASSERT_TRUE(grid.collectCellsAlongSegment({6, 0, 0}, {-1, 0.5, 0.5}, walk));
    EXPECT_EQ(voxelCountWalkAll(grid, walk), 4u);
    ASSERT_TRUE(grid.collectCellsAlongSegment({0, 0, -4}, {0.5, 0.5, 3.5}, walk));
    EXPECT_EQ(walk.getCellsEntered(), 1u);
    EXPECT_EQ(voxelCountWalkAll(grid, walk), 4u);
    // A segment that misses the grid sets up no walk and enters nothing.
    EXPECT_FALSE(grid.collectCellsAlongSegment({1, 1, 1}, {6, 6, 6}, walk));
    EXPECT_EQ(walk.getCellsEntered(), 0u);
}

TEST(QxVoxelWalkCount, BoundedRayWalkCountsOnlyTheCellsItEntered) {
    QxVoxelGrid grid = voxelCountGrid();
    const float box[6] = {0.8f, 0.6f, 0.6f, 0.2f, 0.4f, 0.4f};
    grid.addItem(box, 0);
    QxVoxelTraversal walk;
    ASSERT_TRUE(grid.collectCellsAlongRay({3.8, 0, 0}, {0.1, 0.5, 0.5}, 8, walk));
    std::int32_t index = -1;
    ASSERT_TRUE(grid.nextCandidate(walk, index));
    walk.setHitBound(0.1); // x = 0.48, inside the first cell
    EXPECT_FALSE(grid.nextCandidate(walk, index));
    EXPECT_EQ(walk.getCellsEntered(), 1u);
}

TEST(QxVoxelWalkCount, FinishedWalksAddToTheThreadsTotal) {
    const QxVoxelGrid grid = voxelCountGrid();
    const std::uint64_t before = QxVoxelTraversal::cellsEnteredOnThisThread();
    {
        QxVoxelTraversal walk;
        ASSERT_TRUE(grid.collectCellsAlongSegment({6, 0, 0}, {-1, 0.5, 0.5}, walk));
        voxelCountWalkAll(grid, walk);
        // Counted when the walk ends, not while it runs.
        EXPECT_EQ(QxVoxelTraversal::cellsEnteredOnThisThread(), before);
        // Setting the walk up again ends the first one.
        ASSERT_TRUE(grid.collectCellsAlongSegment({0, 0, -4}, {0.5, 0.5, 3.5}, walk));
        EXPECT_EQ(QxVoxelTraversal::cellsEnteredOnThisThread(), before + 4);
        voxelCountWalkAll(grid, walk);
    }
    EXPECT_EQ(QxVoxelTraversal::cellsEnteredOnThisThread(), before + 8);
}

} // namespace
