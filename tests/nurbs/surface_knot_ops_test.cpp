/*
 * Checks that removing knots from a surface undoes an insertion, and that exchanging u and v keeps
 * the geometry. Each test edits a surface in place and compares its counts, knots or shape with an
 * untouched original or with expected values. Directions are numbered 1 for u and 2 for v. The
 * removal count travels by reference, so it is both the request and the result.
 */
#include "nurbs/QxKnotInsertion.h"
#include "nurbs/QxNurbsSurface.h"
#include "nurbs/QxSurfaceKnotOps.h"

#include "knot_test_shapes.h"

#include <gtest/gtest.h>

#include <vector>

using namespace knot_test;

namespace {

TEST(SurfaceKnotRemoval, UndoesAnInsertionOnEveryLine) {
    struct Case {
        const char* name;
        bool closedU;
        bool closedV;
        int direction;
        double value;
        int times;
    } cases[] = {
        {"open u", false, false, 1, 1.5, 2},          {"open v", false, false, 2, 2.5, 1},
        {"closed u", true, false, 1, 5.5, 1},         {"closed v along v", false, true, 2, 4.5, 1},
        {"closed v along u", false, true, 1, 0.5, 3},
    };
    for (const Case& c : cases) {
        const QxNurbsSurface original = testSurface(6, 5, 3, 2, c.closedU, c.closedV);
        ASSERT_FALSE(original.isEmpty()) << c.name;
        QxNurbsSurface s = original;
        ASSERT_TRUE(insertSurfaceKnot(s, c.value, c.times, c.direction)) << c.name;
        // Requests two removals more than were inserted, so the call has to cut the count down
        // itself: in the first case 4 goes in and 2 must come back. This works only for values
        // that were no knots before the insertion.
        int count = c.times + 2;
        removeSurfaceKnot(s, c.value, count, c.direction);
        EXPECT_EQ(count, c.times) << c.name; // lowered to the multiplicity
        const int d = c.direction == 1 ? 1 : 2;
        EXPECT_EQ(s.getControlPointCount(d), original.getControlPointCount(d)) << c.name;
        EXPECT_EQ(s.getKnotVector(d).size(), original.getKnotVector(d).size()) << c.name;
        EXPECT_EQ(s.isClosed(1), c.closedU);
        EXPECT_EQ(s.isClosed(2), c.closedV);
        expectSameSurface(original, s, 1e-9);
    }
}

TEST(SurfaceKnotRemoval, LeavesTheSurfaceWhenTheValueIsNoInteriorKnot) {
    // 0.0 and 3.0 are the ends of the u range and 1.25 lies between knots, so there is nothing to
    // remove.
    for (double u : {0.0, 1.25, 3.0}) {
        QxNurbsSurface s = testSurface(6, 5, 3, 2, false, false);
        int count = 1;
        removeSurfaceKnot(s, u, count, 1);
        EXPECT_EQ(s.getControlPointCount(1), 6) << u;
        EXPECT_EQ(s.getKnotVector(1), testSurface(6, 5, 3, 2, false, false).getKnotVector(1));
    }
    QxNurbsSurface empty;
    int count = 1;
    removeSurfaceKnot(empty, 1.0, count, 1);
    EXPECT_TRUE(empty.isEmpty());
}

TEST(SurfaceKnotRemoval, ForcedRemovalKeepsOneLayoutForAllLines) {
    QxNurbsSurface s = testSurface(7, 5, 3, 2, false, false);
    int count = 1;
    // The knot at 2 belongs to the original surface, yet the call still takes it out. All five
    // rows must lose one point together, because they share a single u knot vector.
    removeSurfaceKnot(s, 2.0, count, 1); // changes the shape near u = 2
    EXPECT_EQ(count, 1);
    ASSERT_FALSE(s.isEmpty());
    EXPECT_EQ(s.getControlPointCount(1), 6);
    // One knot less means one point less per row: 6 points + degree 3 + 1 = 10 knots.
    EXPECT_EQ(s.getKnotVector(1), (std::vector<double>{0, 0, 0, 0, 1, 3, 4, 4, 4, 4}));
    EXPECT_EQ(s.getControlPoints().size(), 6u * 5u);
}

TEST(SwapDirections, ExchangesTheParametersAndTwiceRestores) {
    for (bool closedU : {false, true}) {
        const QxNurbsSurface original = testSurface(6, 5, 3, 2, closedU, false);
        QxNurbsSurface s = original;
        ASSERT_TRUE(s.swapDirections());
        EXPECT_EQ(s.getControlPointCount(1), 5);
        EXPECT_EQ(s.getControlPointCount(2), 6);
        EXPECT_EQ(s.getDegree(1), 2);
        EXPECT_EQ(s.getDegree(2), 3);
        EXPECT_EQ(s.isClosed(2), closedU);
        double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        ASSERT_TRUE(original.getParameterRange(u0, u1, 1));
        ASSERT_TRUE(original.getParameterRange(v0, v1, 2));
        for (double a : {0.0, 0.3, 0.77, 1.0}) {
            for (double b : {0.0, 0.45, 1.0}) {
                const double u = u0 + (u1 - u0) * a;
                const double v = v0 + (v1 - v0) * b;
                // The arguments trade places: what was (u, v) on the original is (v, u) after the
                // exchange.
                EXPECT_LT(distance(surfacePoint(s, v, u), surfacePoint(original, u, v)), 1e-12);
            }
        }
        ASSERT_TRUE(s.swapDirections());
        EXPECT_EQ(s.getKnotVector(1), original.getKnotVector(1));
        EXPECT_EQ(s.getKnotVector(2), original.getKnotVector(2));
        ASSERT_EQ(s.getControlPoints().size(), original.getControlPoints().size());
        for (std::size_t i = 0; i < s.getControlPoints().size(); ++i) {
            const Qx4DPoint& a = s.getControlPoints()[i];
            const Qx4DPoint& b = original.getControlPoints()[i];
            // The comparison is exact, since two exchanges have to bring back each coordinate
            // without rounding.
            EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w) << i;
        }
    }
    QxNurbsSurface empty;
    EXPECT_FALSE(empty.swapDirections());
    EXPECT_TRUE(empty.isEmpty());
}

} // namespace
