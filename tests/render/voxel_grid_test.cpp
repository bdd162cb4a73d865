/*
 * Small grids are filled with boxes and triangles whose cells can be worked out by hand, and then
 * either the cell lists are read directly or a ray is walked through them. A walk has two steps: a
 * collectCells call clips the segment to the grid and sets up a QxVoxelTraversal, then
 * nextCandidate is called until it returns false. The progress of a walk and the record of what it
 * has offered live in the traversal, so one grid can serve several walks at once. Grid boxes list
 * the three maxima before the three minima.
 */
#include "render/accel/QxVoxelGrid.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

// A grid over [0, n]^3 with n cells per axis: world units are cell units.
QxVoxelGrid voxelTestGrid(std::int32_t n) {
    const float size = static_cast<float>(n);
    const float box[6] = {size, size, size, 0.0f, 0.0f, 0.0f};
    return QxVoxelGrid(box, n, n, n);
}

// The caller gives the minimum corner first; the array is turned round here because addItem
// expects the maxima first. Coordinates are rounded to float on the way.
bool voxelTestFileBox(QxVoxelGrid& grid, double x0, double y0, double z0, double x1, double y1,
                      double z1, std::int32_t index) {
    const float box[6] = {static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(z1),
                          static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(z0)};
    return grid.addItem(box, index);
}

// A large triangle in the plane `axis` = value, filed into one slab of cells.
void voxelTestFilePlane(QxVoxelGrid& grid, int axis, double value, std::int32_t index) {
    double v[9];
    // The long side runs along u + w = 20, so the triangle covers the whole cross-section of the
    // small grids used here: their far corner (3, 3) sums to only 6.
    const double a[3][2] = {{-10, -10}, {30, -10}, {-10, 30}};
    for (int i = 0; i < 3; ++i) {
        const int u = (axis + 1) % 3, w = (axis + 2) % 3;
        v[i * 3 + axis] = value;
        v[i * 3 + u] = a[i][0];
        v[i * 3 + w] = a[i][1];
    }
    double plane[4] = {0, 0, 0, -value};
    plane[axis] = 1.0;
    // A failed ASSERT leaves only this helper, which is why it returns void; the calling test goes
    // on.
    ASSERT_TRUE(grid.addTriangle(v, plane, index));
}

// Drains the walk, so a second call on the same traversal finds nothing more. The order is the
// order of offering, which several tests rely on.
std::vector<std::int32_t> voxelTestCandidates(const QxVoxelGrid& grid, QxVoxelTraversal& walk) {
    std::vector<std::int32_t> out;
    std::int32_t index = -1;
    while (grid.nextCandidate(walk, index)) {
        out.push_back(index);
    }
    return out;
}

// Takes the origin first, whereas the grid method takes the segment first. An empty result can
// mean that no walk was set up or that a walk offered nothing; tests that need to tell these apart
// call the grid directly.
std::vector<std::int32_t> voxelTestSegmentCandidates(const QxVoxelGrid& grid, const Qx3DPoint& o,
                                                     const Qx3DPoint& s) {
    QxVoxelTraversal walk;
    if (!grid.collectCellsAlongSegment(s, o, walk)) {
        return {};
    }
    return voxelTestCandidates(grid, walk);
}

TEST(QxVoxelGrid, SizingGivesCubicCellsAboutEightPerPrimitive) {
    const double cube[6] = {10, 10, 10, 0, 0, 0};
    const QxVoxelGridSize size = computeVoxelGridSize(cube, 1000);
    EXPECT_EQ(size.nx, size.ny);
    EXPECT_EQ(size.ny, size.nz);
    const double cells = double(size.nx) * size.ny * size.nz;
    // With equal counts on all axes only 20 per axis fits the tolerance: 20^3 = 8000, while 19^3 =
    // 6859 and 21^3 = 9261 fall outside it.
    EXPECT_NEAR(cells, 8000.0, 8000.0 * 0.1);
    EXPECT_FLOAT_EQ(size.box[0], 10.1f);
    EXPECT_FLOAT_EQ(size.box[5], -0.1f);

    // A box without thickness still has to get one layer of cells, not zero. The other two axes
    // keep the 2 : 1 proportion of the box.
    const double slab[6] = {10, 5, 0, 0, 0, 0};
    const QxVoxelGridSize flat = computeVoxelGridSize(slab, 500);
    EXPECT_NEAR(double(flat.ny) / flat.nx, 0.5, 0.1);
    EXPECT_EQ(flat.nz, 1);

    // The maxima lie below the minima, as in a box that nothing was added to. Sizing has to turn
    // this into a single cell rather than a negative or huge count.
    const double empty[6] = {-9999999999.0, -9999999999.0, -9999999999.0,
                             9999999999.0,  9999999999.0,  9999999999.0};
    const QxVoxelGridSize none = computeVoxelGridSize(empty, 0);
    EXPECT_EQ(none.nx * none.ny * none.nz, 1);
}

TEST(QxVoxelGrid, FillingWithAThousandBoxesAnswersEveryCellsList) {
    const double cube[6] = {10, 10, 10, 0, 0, 0};
    QxVoxelGrid grid(computeVoxelGridSize(cube, 1000));
    for (int i = 0; i < 1000; ++i) {
        const double x = i % 10, y = (i / 10) % 10, z = i / 100;
        // The index is x + 10y + 100z, so the row at y = 3, z = 7 holds 730 to 739. A box is 0.6
        // wide and a cell about 0.51, so each box lies in at least two cells along the ray and
        // would come up twice if the walk did not remember it.
        voxelTestFileBox(grid, x + 0.2, y + 0.2, z + 0.2, x + 0.8, y + 0.8, z + 0.8, i);
    }
    // Counts filed items, not cell entries, of which there are several per box.
    EXPECT_EQ(grid.getItemCount(), 1000u);
    // Every box is met by a ray along its row, and only once.
    const std::vector<std::int32_t> row =
        voxelTestSegmentCandidates(grid, {-1, 3.5, 7.5}, {12, 0, 0});
    EXPECT_EQ(row, (std::vector<std::int32_t>{730, 731, 732, 733, 734, 735, 736, 737, 738, 739}));
}

TEST(QxVoxelGrid, BoxOnACellBoundaryIsFiledIntoBothCells) {
    QxVoxelGrid grid = voxelTestGrid(4);
    // The filing box is grown by 5e-5 by the scene; here the face lies on x = 2.
    voxelTestFileBox(grid, 1.5 - 5e-5, 0.5, 0.5, 2.0 + 5e-5, 0.6, 0.6, 7);
    EXPECT_EQ(grid.getCellIndices(1, 0, 0), std::vector<std::int32_t>{7});
    EXPECT_EQ(grid.getCellIndices(2, 0, 0), std::vector<std::int32_t>{7});
    EXPECT_TRUE(grid.getCellIndices(3, 0, 0).empty());
}

TEST(QxVoxelGrid, TriangleInACellFacePlaneIsFiledOnBothSides) {
    QxVoxelGrid grid = voxelTestGrid(4);
    // The plane z = 2 is the face shared by layers 1 and 2. A ray that walks only one of them must
    // still find the triangle, so it goes into both.
    const double v[9] = {0.2, 0.2, 2.0, 0.8, 0.2, 2.0, 0.2, 0.8, 2.0};
    const double plane[4] = {0, 0, 1, -2};
    ASSERT_TRUE(grid.addTriangle(v, plane, 3));
    EXPECT_EQ(grid.getCellIndices(0, 0, 1), std::vector<std::int32_t>{3});
    EXPECT_EQ(grid.getCellIndices(0, 0, 2), std::vector<std::int32_t>{3});
    EXPECT_TRUE(grid.getCellIndices(1, 0, 1).empty());
    EXPECT_TRUE(grid.getCellIndices(0, 0, 3).empty());
}

TEST(QxVoxelGrid, TriangleIsFiledOnlyWhereItsPlaneAndExtentReach) {
    QxVoxelGrid grid = voxelTestGrid(4);
    // Its box spans the 16 cells of layer 0; the hypotenuse x + y = 4 leaves
    // the far corner cells out.
    const double flat[9] = {0.1, 0.1, 0.5, 3.9, 0.1, 0.5, 0.1, 3.9, 0.5};
    // The plane is 2z - 1 = 0, that is z = 0.5; its normal has length 2, so filing must cope with
    // normals that are not unit length.
    const double flatPlane[4] = {0, 0, 2, -1};
    ASSERT_TRUE(grid.addTriangle(flat, flatPlane, 1));
    for (const auto& cell : {std::array<int, 2>{0, 0}, {2, 1}, {3, 0}, {0, 3}}) {
        EXPECT_EQ(grid.getCellIndices(cell[0], cell[1], 0), std::vector<std::int32_t>{1});
    }
    // The lowest corner of cell (3, 2) already has x + y = 5, beyond the hypotenuse. Cells such as
    // (2, 2), whose corner sum is exactly 4, only touch it and are deliberately left out of both
    // lists.
    for (const auto& cell : {std::array<int, 2>{3, 3}, {3, 2}, {2, 3}}) {
        EXPECT_TRUE(grid.getCellIndices(cell[0], cell[1], 0).empty());
    }
    EXPECT_TRUE(grid.getCellIndices(0, 0, 1).empty());

    // A slanted triangle is filed where its plane passes, not in its whole box.
    const double slant[9] = {0.6, 1.9, 2.1, 1.9, 0.6, 2.1, 1.25, 1.25, 2.9};
    // The plane is x + y = 2.5. In cell (0, 1) the sum runs from 1 to 3 and in (1, 1) from 2 to 4,
    // so both are crossed; in (0, 0) it ends at 2.
    const double slantPlane[4] = {1, 1, 0, -2.5};
    ASSERT_TRUE(grid.addTriangle(slant, slantPlane, 2));
    EXPECT_EQ(grid.getCellIndices(0, 1, 2), std::vector<std::int32_t>{2});
    EXPECT_EQ(grid.getCellIndices(1, 1, 2), std::vector<std::int32_t>{2});
    EXPECT_TRUE(grid.getCellIndices(0, 0, 2).empty());
}

TEST(QxVoxelGrid, DegenerateTriangleIsNotFiled) {
    struct Case {
        double normalSum;
        bool filed;
    };
    const Case cases[] = {{5e-08, false}, {5.0001e-08, true}, {0.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.normalSum);
        QxVoxelGrid grid = voxelTestGrid(2);
        const double v[9] = {0.5, 0.5, 0.5, 1.5, 0.5, 0.5, 0.5, 1.5, 0.5};
        // The vertices form a proper triangle in every case, so the size of the plane's normal
        // alone decides. The offset is scaled with it to keep the plane at z = 0.5. A sum of
        // exactly 5e-08 is still refused, and a refusal must leave count and cells untouched.
        const double plane[4] = {0, 0, c.normalSum, -0.5 * c.normalSum};
        EXPECT_EQ(grid.addTriangle(v, plane, 0), c.filed);
        EXPECT_EQ(grid.getItemCount(), c.filed ? 1u : 0u);
        EXPECT_EQ(grid.getCellIndices(0, 0, 0).size(), c.filed ? 1u : 0u);
    }
}

TEST(QxVoxelGrid, CellListsNewestFirstAndEachPrimitiveOfferedOnce) {
    QxVoxelGrid grid = voxelTestGrid(4);
    voxelTestFileBox(grid, 0.2, 0.2, 0.2, 0.8, 0.8, 0.8, 0);
    voxelTestFileBox(grid, 0.3, 0.3, 0.3, 0.7, 0.7, 0.7, 1);
    // Spans four cells along x.
    voxelTestFileBox(grid, 0.1, 0.4, 0.4, 3.9, 0.6, 0.6, 2);
    EXPECT_EQ(grid.getCellIndices(0, 0, 0), (std::vector<std::int32_t>{2, 1, 0}));
    const std::vector<std::int32_t> offered =
        voxelTestSegmentCandidates(grid, {-1, 0.5, 0.5}, {6, 0, 0});
    // Box 2 lies in all four cells of the row but is offered only in the first one.
    EXPECT_EQ(offered, (std::vector<std::int32_t>{2, 1, 0}));
}

TEST(QxVoxelGrid, WalkStartsInTheOriginsCell) {
    QxVoxelGrid grid = voxelTestGrid(4);
    voxelTestFileBox(grid, 0.2, 2.2, 2.2, 0.8, 2.8, 2.8, 0);
    voxelTestFileBox(grid, 2.2, 2.2, 2.2, 2.8, 2.8, 2.8, 1);
    voxelTestFileBox(grid, 3.2, 2.2, 2.2, 3.8, 2.8, 2.8, 2);
    QxVoxelTraversal walk;
    // The walk starts at x = 2.5, so box 0 lies behind it and must not be offered.
    ASSERT_TRUE(grid.collectCellsAlongRay({3, 0, 0}, {2.5, 2.5, 2.5}, 0, walk));
    EXPECT_EQ(walk.getCell(0), 2);
    EXPECT_EQ(walk.getCell(1), 2);
    EXPECT_EQ(voxelTestCandidates(grid, walk), (std::vector<std::int32_t>{1, 2}));
}

TEST(QxVoxelGrid, ThresholdComponentCountsAsParallel) {
    QxVoxelGrid grid = voxelTestGrid(2);
    struct Case {
        double x;
        std::uint8_t octant;
    };
    // The first value is 5e-05 rounded to float, and a component equal to it still counts as
    // parallel. The double 5e-05 is slightly larger and keeps its direction: class 0 when rising,
    // 1 when falling in x, 8 when x is parallel.
    const Case cases[] = {{4.999999873689376e-05, 8}, {5e-05, 0}, {-5e-05, 1}, {0.0, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        QxVoxelTraversal walk;
        ASSERT_TRUE(grid.collectCellsAlongSegment({c.x, 1, 1}, {0.5, 0.5, 0.5}, walk));
        EXPECT_EQ(walk.getOctantClass(), c.octant);
    }
}

TEST(QxVoxelGrid, ParallelSegmentOutsideTheSlabHasNoWalk) {
    QxVoxelGrid grid = voxelTestGrid(2);
    voxelTestFileBox(grid, 0.0, 0.0, 0.0, 2.0, 2.0, 2.0, 0);
    struct Case {
        double y;
        bool walks;
    };
    // The segment has no y component, so y alone decides whether it is within the slab from 0 to
    // 2. A distance of 0.00004 outside a face is tolerated, 0.00006 is not, and both ways of
    // setting up a walk have to agree.
    const Case cases[] = {{-0.00006, false}, {2.00006, false}, {-0.00004, true}, {1.0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        QxVoxelTraversal walk;
        EXPECT_EQ(grid.collectCellsAlongSegment({3, 0, 0}, {-0.5, c.y, 1.0}, walk), c.walks);
        QxVoxelTraversal ray;
        EXPECT_EQ(grid.collectCellsAlongRay({3, 0, 0}, {-0.5, c.y, 1.0}, 8, ray), c.walks);
    }
}

TEST(QxVoxelGrid, EqualFaceDistancesStepTheLaterAxisFirst) {
    struct Case {
        Qx3DPoint direction;
        std::vector<std::int32_t> order;
    };
    // Planes x = 1.5 (index 0), y = 1.5 (1), z = 1.5 (2) of a 3-cell grid; a
    // walk from the centre of cell (0, 0, 0) meets them in the order it steps.
    const Case cases[] = {
        {{1, 1, 0.5}, {1, 0, 2}},   // tMax x = y < z: y first
        {{1, 1, 1}, {2, 1, 0}},     // all equal: z, then y, then x
        {{1, 0.5, 0.5}, {0, 2, 1}}, // y = z: z first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order[0]);
        QxVoxelGrid grid = voxelTestGrid(3);
        for (int axis = 0; axis < 3; ++axis) {
            voxelTestFilePlane(grid, axis, 1.5, axis);
        }
        QxVoxelTraversal walk;
        // In the first case the faces at 1 are reached at t = 0.5 / 2.5 = 0.2 in x and y and at
        // 0.5 / 1.25 = 0.4 in z. The plane of an axis lies in layer 1 of that axis, so its index
        // comes up at the first step along it, and the offers show the order of steps.
        ASSERT_TRUE(grid.collectCellsAlongRay(c.direction * 2.5, {0.5, 0.5, 0.5}, 0, walk));
        EXPECT_EQ(voxelTestCandidates(grid, walk), c.order);
    }
}

TEST(QxVoxelGrid, BoundedRayWalkStopsAtTheNextFace) {
    QxVoxelGrid grid = voxelTestGrid(4);
    voxelTestFileBox(grid, 0.2, 0.4, 0.4, 0.8, 0.6, 0.6, 0);
    voxelTestFileBox(grid, 1.2, 0.4, 0.4, 1.8, 0.6, 0.6, 1);
    const Qx3DPoint origin(0.1, 0.5, 0.5), segment(3.8, 0.0, 0.0);
    for (const bool bounded : {false, true}) {
        SCOPED_TRACE(bounded);
        QxVoxelTraversal walk;
        ASSERT_TRUE(grid.collectCellsAlongRay(segment, origin, 8, walk));
        std::int32_t index = -1;
        ASSERT_TRUE(grid.nextCandidate(walk, index));
        EXPECT_EQ(index, 0);
        if (bounded) {
            // The walk would leave cell 0 at t = 0.9 / 3.8 = 0.237. That is beyond the bound, so
            // cell 1 and its box must no longer be entered.
            walk.setHitBound(0.1); // x = 0.48, inside cell 0
        }
        EXPECT_EQ(grid.nextCandidate(walk, index), !bounded);
    }
}

TEST(QxVoxelGrid, ShortClippedIntervalWalksOnlyForShadowSegments) {
    QxVoxelGrid grid = voxelTestGrid(2);
    voxelTestFileBox(grid, 0.0, 0.0, 0.0, 2.0, 2.0, 2.0, 0);
    // The segment cuts the grid's corner edge x = y = 2 for 1.5e-5 of its length.
    const Qx3DPoint segment(4, -4, 0), origin(0, 4 - 6e-5, 1);
    QxVoxelTraversal ray;
    EXPECT_FALSE(grid.collectCellsAlongRay(segment, origin, 8, ray));
    QxVoxelTraversal shadow;
    ASSERT_TRUE(grid.collectCellsAlongSegment(segment, origin, shadow));
    EXPECT_EQ(voxelTestCandidates(grid, shadow), std::vector<std::int32_t>{0});
}

TEST(QxVoxelGrid, SegmentThatMissesTheGridHasNoWalk) {
    QxVoxelGrid grid = voxelTestGrid(2);
    voxelTestFileBox(grid, 0.0, 0.0, 0.0, 2.0, 2.0, 2.0, 0);
    QxVoxelTraversal walk;
    EXPECT_FALSE(grid.collectCellsAlongRay({1, 1, 1}, {3, 3, 3}, 0, walk));      // away
    EXPECT_FALSE(grid.collectCellsAlongRay({0.5, 0, 0.1}, {-1, 1, 1}, 0, walk)); // short
    EXPECT_FALSE(walk.isActive());
    // Asking a traversal without a walk for candidates is allowed and simply yields none.
    std::int32_t index = -1;
    EXPECT_FALSE(grid.nextCandidate(walk, index));
}

TEST(QxVoxelGrid, NonFiniteAndAllParallelSegmentsStayInsideTheCells) {
    QxVoxelGrid grid = voxelTestGrid(3);
    voxelTestFileBox(grid, 0.0, 0.0, 0.0, 3.0, 3.0, 3.0, 0);
    voxelTestFileBox(grid, 2.2, 2.2, 2.2, 2.8, 2.8, 2.8, 1);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QxVoxelTraversal walk;
    // A NaN or an infinity has to be refused at setup, before a cell index is computed from it.
    EXPECT_FALSE(grid.collectCellsAlongRay({nan, 1, 1}, {0.5, 0.5, 0.5}, 0, walk));
    EXPECT_FALSE(grid.collectCellsAlongSegment({1, 1, 1}, {nan, 0.5, 0.5}, walk));
    EXPECT_FALSE(grid.collectCellsAlongSegment({inf, 1, 1}, {0.5, 0.5, 0.5}, walk));
    // Every component parallel: the walk offers its own cell's records, then ends.
    EXPECT_EQ(voxelTestSegmentCandidates(grid, {2.5, 2.5, 2.5}, {1e-5, -1e-5, 2e-5}),
              (std::vector<std::int32_t>{1, 0}));
    // Origins beyond the grid's max faces (within the tolerance) start in the
    // last cell, not beyond it.
    QxVoxelTraversal corner;
    ASSERT_TRUE(grid.collectCellsAlongSegment({1e-5, 0, 0}, {3.00004, 3.00004, 3.00004}, corner));
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(corner.getCell(axis), 2);
    }
    // Cell (2, 2, 2) lists both boxes, yet this walk offers neither: a successful setup does not
    // promise a candidate.
    EXPECT_TRUE(voxelTestCandidates(grid, corner).empty());
    QxVoxelTraversal edge;
    // The origin lies exactly on the face x = 3, where plain truncation would give cell 3, one
    // past the last.
    ASSERT_TRUE(grid.collectCellsAlongRay({-3, 0, 0}, {3.0, 2.5, 2.5}, 8, edge));
    EXPECT_EQ(edge.getCell(0), 2);
}

TEST(QxVoxelGrid, NestedWalksKeepTheirOwnVisitedLists) {
    QxVoxelGrid grid = voxelTestGrid(2);
    voxelTestFileBox(grid, 0.2, 0.2, 0.2, 1.8, 0.8, 0.8, 0);
    QxVoxelTraversal outer;
    ASSERT_TRUE(grid.collectCellsAlongSegment({3, 0, 0}, {-0.5, 0.5, 0.5}, outer));
    std::int32_t index = -1;
    ASSERT_TRUE(grid.nextCandidate(outer, index));
    // The inner walk runs the other way over the same grid and must get box 0 although the outer
    // one already took it. The box spans both cells in x, so the outer walk meets it again
    // afterwards and has to skip it.
    EXPECT_EQ(voxelTestSegmentCandidates(grid, {-0.5, 0.5, 0.5}, {3, 0, 0}),
              std::vector<std::int32_t>{0});
    // The outer walk still remembers what it handed out.
    EXPECT_FALSE(grid.nextCandidate(outer, index));
}

} // namespace
