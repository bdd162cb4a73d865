/*
 * Checks segments and triangles in space through their bounding boxes, indexed accessors,
 * equality, normals, areas and transforms. Boxes travel as six doubles that two small adapters
 * fill through the figure interface, and one helper compares them entry by entry. The transform
 * tests share a quarter-turn matrix simple enough to apply by hand, so their expected corners are
 * small whole numbers. The accessor tests build a new figure for each index, because the last step
 * of a round overwrites one of its points.
 */
#include "geometry/Qx3DSegment.h"
#include "geometry/Qx3DTMatrix.h"
#include "geometry/Qx3DTriangle.h"
#include "tests/geometry/geometry_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

namespace {

using SegmentTriangleBox = std::array<double, 6>; // max x, y, z, min x, y, z

// Takes the base class, so one adapter serves both segments and triangles. The argument order sets
// the layout: entries 0 to 2 receive the maxima and 3 to 5 the minima.
SegmentTriangleBox segmentTriangleBoxOf(const Qx3DFigure& f) {
    SegmentTriangleBox b{};
    f.getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    return b;
}

// Asks for the box the figure would have after m, while the figure itself stays const. The matrix
// comes last, after the six outputs.
SegmentTriangleBox transformedBoxOf(const Qx3DFigure& f, const Qx3DTMatrix& m) {
    SegmentTriangleBox b{};
    f.getTransformedBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5], m);
    return b;
}

// The tolerance is absolute, which suits the small coordinates used here. In a failure message,
// "box entry 4" means the minimum of y.
void segmentTriangleExpectBox(const SegmentTriangleBox& actual, const SegmentTriangleBox& expected, double tolerance = 1e-12) {
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "box entry " << i;
    }
}

using geometry_test::expectPoint;

// The numbers run row by row and points multiply as columns, so the translation sits at the end of
// the first three rows, at positions 3, 7 and 11.
Qx3DTMatrix matrixOf(const std::array<double, 16>& rows) {
    return Qx3DTMatrix(rows.data());
}

// Rotation by 90 degrees about Z followed by a translation of (10, 20, 30).
Qx3DTMatrix quarterTurnAboutZThenShift() {
    // Sends (x, y, z) to (10 - y, 20 + x, 30 + z); for example (1, 0, 0) becomes (10, 21, 30).
    return matrixOf({0, -1, 0, 10, 1, 0, 0, 20, 0, 0, 1, 30, 0, 0, 0, 1});
}

// ---- Segment ---------------------------------------------------------------

TEST(Qx3DSegment, BoundingBoxTakesPerAxisExtremesInEitherOrder) {
    struct Case {
        Qx3DPoint start, end;
        SegmentTriangleBox expected;
    };
    // The first two cases are one segment with its ends swapped and must give the same box. In the
    // third the y maximum comes from the end and the z maximum from the start; the last has no
    // length, so maxima equal minima.
    const Case cases[] = {
        {{1, 5, 0}, {3, 2, 0}, {3, 5, 0, 1, 2, 0}},
        {{3, 2, 0}, {1, 5, 0}, {3, 5, 0, 1, 2, 0}},
        {{-1, -2, -3}, {-1, 4, -7}, {-1, 4, -3, -1, -2, -7}},
        {{2, 2, 2}, {2, 2, 2}, {2, 2, 2, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start.x << "," << c.start.y);
        segmentTriangleExpectBox(segmentTriangleBoxOf(Qx3DSegment(c.start, c.end)), c.expected);
    }
}

TEST(Qx3DSegment, DirectionIsEndMinusStartUnnormalised) {
    // (3 - 1, 2 - 5, 0 - 0) is (2, -3, 0), of length sqrt(13); a unit vector would fail here.
    expectPoint(Qx3DSegment({1, 5, 0}, {3, 2, 0}).getDirection(), {2, -3, 0});
}

TEST(Qx3DSegment, IndexedAccessorsRejectBadIndexesWithoutTouchingOutputs) {
    const Qx3DPoint start(1, 2, 3);
    const Qx3DPoint end(4, 5, 6);
    // Differs from both ends in all coordinates, so a refused call that still wrote its output
    // would be noticed.
    const Qx3DPoint sentinel(-9, -9, -9);
    struct Case {
        int index;
        bool valid;
        Qx3DPoint expected;
    };
    const Case cases[] = {
        {0, true, start}, {1, true, end}, {2, false, sentinel}, {-1, false, sentinel}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        Qx3DSegment segment(start, end);
        Qx3DPoint out = sentinel;
        EXPECT_EQ(segment.getPoint(out, c.index), c.valid);
        expectPoint(out, c.expected);

        Qx3DPoint* pointer = nullptr;
        EXPECT_EQ(segment.getPointPointer(pointer, c.index), c.valid);
        if (c.valid) {
            // Compares addresses, not values: the pointer has to lead to the segment's own end, so
            // that writing through it changes the segment.
            EXPECT_EQ(pointer, c.index == 0 ? &segment.getStart() : &segment.getEnd());
        } else {
            EXPECT_EQ(pointer, nullptr);
        }

        EXPECT_EQ(segment.setPoint({7, 7, 7}, c.index), c.valid);
        // Only the addressed end may change. With index 2 or -1 both ends must keep their first
        // values.
        expectPoint(segment.getStart(), c.valid && c.index == 0 ? Qx3DPoint(7, 7, 7) : start);
        expectPoint(segment.getEnd(), c.valid && c.index == 1 ? Qx3DPoint(7, 7, 7) : end);
    }
}

TEST(Qx3DSegment, EqualityIsOrderedAndStrictAtOneTenthMillionth) {
    const Qx3DPoint a(1, 2, 3);
    const Qx3DPoint b(4, 5, 6);
    struct Case {
        const char* name;
        Qx3DSegment other;
        bool equal;
    };
    // The limit of 1e-7 lies between the two moved cases: a shift of 5e-8 still counts as equal,
    // 2e-7 does not. Each shift touches one coordinate, so a single axis is enough to break
    // equality.
    const Case cases[] = {
        {"same", {a, b}, true},
        {"reversed", {b, a}, false},
        {"start moved 5e-8", {a + Qx3DPoint(0, 0, 5e-8), b}, true},
        {"end moved 2e-7", {a, b + Qx3DPoint(2e-7, 0, 0)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Qx3DSegment(a, b) == c.other, c.equal);
    }
}

TEST(Qx3DSegment, TransformMovesBothEndsAndTransformedBoxIsTight) {
    const Qx3DTMatrix m = quarterTurnAboutZThenShift();
    const Qx3DSegment segment({1, 0, 0}, {3, 1, 2});
    // The ends land on (10, 21, 30) and (9, 23, 32). The turn swaps which end holds the x maximum,
    // so the corners have to be sorted again after the transform.
    segmentTriangleExpectBox(transformedBoxOf(segment, m), {10, 23, 32, 9, 21, 30});

    // transform changes its object in place, so it works on a copy and the source stays available
    // for the last check.
    Qx3DSegment moved = segment;
    EXPECT_TRUE(moved.transform(m));
    expectPoint(moved.getStart(), {10, 21, 30});
    expectPoint(moved.getEnd(), {9, 23, 32});
    // The source is untouched by the transformed box.
    expectPoint(segment.getStart(), {1, 0, 0});
}

// ---- Triangle --------------------------------------------------------------

TEST(Qx3DTriangle, NormalFollowsVertexOrderAndAreaIsHalfItsLength) {
    struct Case {
        const char* name;
        Qx3DTriangle triangle;
        Qx3DPoint normal;
        double area;
    };
    // The normal is (v1 - v0) x (v2 - v0), left at full length. In the xz plane that is (2, 0, 0)
    // x (0, 0, 4) = (0, -8, 0), hence area 4. Degenerate triangles must give a zero vector and
    // zero area, not NaN.
    const Case cases[] = {
        {"counter-clockwise", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 0, 1}, 0.5},
        {"vertices 1 and 2 swapped", {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {0, 0, -1}, 0.5},
        {"collinear", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, {0, 0, 0}, 0.0},
        {"all on one point", {{3, 3, 3}, {3, 3, 3}, {3, 3, 3}}, {0, 0, 0}, 0.0},
        {"in the xz plane", {{1, 0, 0}, {3, 0, 0}, {1, 0, 4}}, {0, -8, 0}, 4.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectPoint(c.triangle.getNormal(), c.normal);
        EXPECT_DOUBLE_EQ(c.triangle.getArea(), c.area);
    }
}

TEST(Qx3DTriangle, BoundingBoxFindsExtremesWhereverTheyLie) {
    // Per axis, the maximum and the minimum sit at different vertices in every
    // order, including the third value beating both of the first two.
    const Qx3DTriangle triangle({5, 1, 2}, {1, 5, 9}, {3, 3, -4});
    segmentTriangleExpectBox(segmentTriangleBoxOf(triangle), {5, 5, 9, 1, 1, -4});
    // Vertex 2 beats both others upwards in x and downwards in y, while z is flat, so its maximum
    // and minimum are both 1.
    const Qx3DTriangle thirdExtreme({0, 2, 1}, {1, 3, 1}, {9, -6, 1});
    segmentTriangleExpectBox(segmentTriangleBoxOf(thirdExtreme), {9, 3, 1, 0, -6, 1});
}

TEST(Qx3DTriangle, IndexedAccessorsRejectBadIndexesWithoutTouchingOutputs) {
    const Qx3DPoint v[3] = {{1, 0, 0}, {0, 2, 0}, {0, 0, 3}};
    const Qx3DPoint sentinel(-9, -9, -9);
    // -1 and 3 are the nearest indexes outside the valid range 0 to 2.
    for (int index : {-1, 0, 1, 2, 3}) {
        SCOPED_TRACE(index);
        const bool valid = index >= 0 && index <= 2;
        Qx3DTriangle triangle(v[0], v[1], v[2]);
        Qx3DPoint out = sentinel;
        EXPECT_EQ(triangle.getVertex(out, index), valid);
        expectPoint(out, valid ? v[index] : sentinel);

        Qx3DPoint* pointer = nullptr;
        EXPECT_EQ(triangle.getVertexPointer(pointer, index), valid);
        if (valid) {
            const Qx3DPoint* members[3] = {&triangle.getVertex0(), &triangle.getVertex1(),
                                           &triangle.getVertex2()};
            EXPECT_EQ(pointer, members[index]);
        }

        EXPECT_EQ(triangle.setVertex({7, 7, 7}, index), valid);
        // Copies the vertices after the write, so the loop can show that a valid index changed one
        // vertex and left its neighbours alone.
        const Qx3DPoint after[3] = {triangle.getVertex0(), triangle.getVertex1(),
                                    triangle.getVertex2()};
        for (int k = 0; k < 3; ++k) {
            expectPoint(after[k], valid && k == index ? Qx3DPoint(7, 7, 7) : v[k]);
        }
    }
}

TEST(Qx3DTriangle, TransformedBoxIsTheTightBoxOfTheRotatedVertices) {
    // A triangle across the diagonal: a centre-and-extent box would grow under
    // a 45 degree turn, the box of the turned vertices does not.
    const double h = std::numbers::sqrt2 / 2;
    const Qx3DTMatrix turn45 = matrixOf({h, -h, 0, 0, h, h, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    const Qx3DTriangle triangle({1, 1, 0}, {-1, -1, 0}, {1, 1, 1});
    const double r = std::numbers::sqrt2;
    // The turn maps (1, 1) to (0, r) and (-1, -1) to (0, -r), so the box has no width in x.
    // Turning the original box instead would widen x to the range -r to r.
    segmentTriangleExpectBox(transformedBoxOf(triangle, turn45), {0, r, 1, 0, -r, 0});

    Qx3DTriangle moved = triangle;
    EXPECT_TRUE(moved.transform(quarterTurnAboutZThenShift()));
    expectPoint(moved.getVertex0(), {9, 21, 30});
    expectPoint(moved.getVertex1(), {11, 19, 30});
    expectPoint(moved.getVertex2(), {9, 21, 31});
}

} // namespace
