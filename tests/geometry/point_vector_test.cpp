/*
 * Pins down the tolerance and guard rules of the 3D point, the 3- and 4-component vectors and the
 * default transformed box of a figure. Most tests walk a table whose rows sit just below, on and
 * just above a bound, so that a change from strict to inclusive comparison, or from a per-axis to
 * a distance test, fails a row. The bounds differ by operation: 1e-12 for rescaling a point, 1e-7
 * for its operator==, and 0.00005 for isZero and for the vectors. Each test builds its own values,
 * so order does not matter.
 */
#include "geometry/Qx3DPoint.h"
#include "geometry/QxGeometryConstants.h"
#include "geometry/QxTransforms.h"
#include "geometry/QxVectors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// EXPECT_DOUBLE_EQ allows four units in the last place, which near zero is practically exact, so
// an expected 0 does not accept 1e-13. The short-vector rows below rely on that.
void expectPoint(const Qx3DPoint& p, double x, double y, double z) {
    EXPECT_DOUBLE_EQ(p.x, x);
    EXPECT_DOUBLE_EQ(p.y, y);
    EXPECT_DOUBLE_EQ(p.z, z);
}

TEST(Qx3DPoint, LengthGuardsStopAtOneTrillionth) {
    struct Case {
        Qx3DPoint p;
        bool changes;
    };
    // The row of length 1e-12 expects a change, so only lengths strictly below the bound are
    // refused.
    const Case cases[] = {
        {{0, 0, 0}, false},    {{1e-13, 0, 0}, false}, {{0, -9.9e-13, 0}, false},
        {{1e-12, 0, 0}, true}, {{0, 0, -2e-12}, true}, {{3, 4, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << ", " << c.p.y << ", " << c.p.z);
        const double l = c.p.length();

        Qx3DPoint n = c.p;
        n.normalize();
        Qx3DPoint scaled = c.p;
        const bool lengthSet = scaled.setLength(5.0);
        Qx3DPoint squared = c.p;
        const bool squareSet = squared.setSquaredLength(4.0);
        EXPECT_EQ(lengthSet, c.changes);

        if (c.changes) {
            expectPoint(n, c.p.x / l, c.p.y / l, c.p.z / l);
            expectPoint(c.p.normalized(), c.p.x / l, c.p.y / l, c.p.z / l);
            EXPECT_NEAR(scaled.length(), 5.0, 1e-12);
        } else {
            // The two forms treat a too short point differently: normalize() leaves it as it was,
            // while normalized() returns the zero point. The 1e-13 row tells them apart.
            expectPoint(n, c.p.x, c.p.y, c.p.z);
            expectPoint(c.p.normalized(), 0, 0, 0);
            expectPoint(scaled, c.p.x, c.p.y, c.p.z);
        }
        // The squared-length guard compares the square with 1e-12, so it gives
        // up on every vector shorter than 1e-6.
        EXPECT_EQ(squareSet, c.p.squaredLength() >= 1e-12);
        // The two setters disagree on short vectors: {1e-12, 0, 0} accepts setLength, but its
        // square is 1e-24, so setSquaredLength must refuse and leave it unchanged.
        if (squareSet) {
            EXPECT_NEAR(squared.length(), 2.0, 1e-12);
        } else {
            expectPoint(squared, c.p.x, c.p.y, c.p.z);
        }
    }
}

TEST(Qx3DPoint, EqualityIsStrictWithinOneTenMillionth) {
    struct Case {
        Qx3DPoint a;
        Qx3DPoint b;
        bool equal;
    };
    // The third row differs by 0.99e-7 on two axes, a distance of about 1.4e-7, and is still
    // equal: each axis is compared on its own, not the distance.
    const Case cases[] = {
        {{0, 0, 0}, {1e-7, 0, 0}, false},
        {{0, 0, 0}, {0.99e-7, 0, 0}, true},
        {{0, 0, 0}, {0, -0.99e-7, 0.99e-7}, true},
        {{0, 0, 0}, {0, 0, -1e-7}, false},
        {{5, 5, 5}, {5, 5, 5.00001}, false},
        // geometricTolerance is not involved: 1e-6 apart is already unequal.
        {{1, 2, 3}, {1 + 1e-6, 2, 3}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.b.x << ", " << c.b.y << ", " << c.b.z;
        EXPECT_EQ(c.b == c.a, c.equal);
    }
}

TEST(Qx3DPoint, EqualsWithToleranceIsInclusive) {
    const Qx3DPoint origin;
    EXPECT_TRUE(origin.equals({0.5, 0, 0}, 0.5));
    // This corner is about 0.87 away from the origin but only 0.5 on each axis, so it counts as
    // equal.
    EXPECT_TRUE(origin.equals({-0.5, 0.5, -0.5}, 0.5));
    EXPECT_FALSE(origin.equals({0, 0, 0.5000001}, 0.5));
    EXPECT_TRUE(origin.equals(origin, 0.0));
    // With tolerance 0 the smallest difference counts. The square of 1e-300 underflows to 0, so a
    // comparison of squared distances would miss it.
    EXPECT_FALSE(origin.equals({0, 1e-300, 0}, 0.0));
}

TEST(Qx3DPoint, IsZeroIsStrictWithinGeometricTolerance) {
    struct Case {
        Qx3DPoint p;
        bool zero;
    };
    // The bound itself is not zero, with either sign. The row with two coordinates of 0.0000499 is
    // about 0.00007 long and still zero, because the test goes axis by axis.
    const Case cases[] = {
        {{0.00005, 0, 0}, false},
        {{-0.00005, 0, 0}, false},
        {{0, 0.00005, 0}, false},
        {{0, 0, -0.00005}, false},
        {{0.0000499, -0.0000499, 0}, true},
        {{0, 0, 0}, true},
        // 1e-6 is zero for isZero although operator== tells it from the origin.
        {{1e-6, 1e-6, 1e-6}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.p.isZero(), c.zero) << c.p.x << ", " << c.p.y << ", " << c.p.z;
    }
}

TEST(Qx3DPoint, GetCoordinateRejectsOtherIndexes) {
    const Qx3DPoint p(1, 2, 3);
    // A sentinel that no coordinate equals, to show that a rejected index leaves the output
    // untouched.
    double v = -7.0;
    for (int index : {-1, 3, 4, 1000}) {
        EXPECT_FALSE(p.getCoordinate(index, v)) << index;
        EXPECT_EQ(v, -7.0);
    }
    const double expected[] = {1, 2, 3};
    for (int index = 0; index < 3; ++index) {
        ASSERT_TRUE(p.getCoordinate(index, v));
        EXPECT_EQ(v, expected[index]);
    }
}

TEST(Qx3DPoint, ArithmeticAndProducts) {
    const Qx3DPoint a(1, 2, 3);
    const Qx3DPoint b(-4, 5, 0.5);
    expectPoint(a + b, -3, 7, 3.5);
    expectPoint(a - b, 5, -3, 2.5);
    expectPoint(-a, -1, -2, -3);
    expectPoint(a * 2.0, 2, 4, 6);
    expectPoint(2.0 * a, 2, 4, 6);
    EXPECT_DOUBLE_EQ(Qx3DPoint::dot(a, b), -4 + 10 + 1.5);
    expectPoint(Qx3DPoint::cross({1, 0, 0}, {0, 1, 0}), 0, 0, 1);
    expectPoint(Qx3DPoint::cross({0, 1, 0}, {1, 0, 0}), 0, 0, -1);
    const Qx3DPoint c = Qx3DPoint::cross(a, b);
    // The cross product here is (-14, -12.5, 13); with a that gives -14 - 25 + 39 = 0, as
    // perpendicular vectors must.
    EXPECT_NEAR(Qx3DPoint::dot(c, a), 0.0, 1e-12);
    EXPECT_NEAR(Qx3DPoint::dot(c, b), 0.0, 1e-12);

    Qx3DPoint p = a;
    p += b;
    p -= a;
    p *= 2.0;
    // Adding b and taking a away leaves b, which is then doubled: (-4, 5, 0.5) becomes (-8, 10,
    // 1).
    expectPoint(p, -8, 10, 1);
    const double values[] = {7, 8, 9};
    expectPoint(p.set(values), 7, 8, 9);
    expectPoint(Qx3DPoint::fromArray(values), 7, 8, 9);
    expectPoint(p.assign(a), 1, 2, 3);
}

TEST(Qx3DPoint, TransformIsAffineAndIgnoresTheFourthRow) {
    // A projective fourth row and a translation: only rows 0-2 count.
    const double e[16] = {0, -1, 0, 10, 1, 0, 0, 20, 0, 0, 2, 30, 0.5, 0.25, 3, 7};
    const Qx3DTMatrix m(e);
    Qx3DPoint p(1, 2, 3);
    EXPECT_TRUE(p.transform(m));
    // Row 0 gives -2 + 10 = 8, row 1 gives 1 + 20 = 21 and row 2 gives 6 + 30 = 36. The fourth row
    // would give 17, so a division by it would show at once.
    expectPoint(p, 8, 21, 36);

    double bx, by, bz, sx, sy, sz;
    const Qx3DPoint q(1, 2, 3);
    // The box of a point has no size, so maximum and minimum are both the transformed point. The
    // maximum comes first in the argument list.
    q.getTransformedBoundingBox(bx, by, bz, sx, sy, sz, m);
    expectPoint({bx, by, bz}, 8, 21, 36);
    expectPoint({sx, sy, sz}, 8, 21, 36);
    q.getBoundingBox(bx, by, bz, sx, sy, sz);
    expectPoint({bx, by, bz}, 1, 2, 3);
    expectPoint({sx, sy, sz}, 1, 2, 3);
}

// A shape known only by its box, to reach the default transformed box.
class BoxShape : public Qx3DFigure {
public:
    BoxShape(Qx3DPoint maximum, Qx3DPoint minimum) : max_(maximum), min_(minimum) {}
    bool transform(const Qx3DTMatrix&) override { return true; }
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override {
        maxX = max_.x;
        maxY = max_.y;
        maxZ = max_.z;
        minX = min_.x;
        minY = min_.y;
        minZ = min_.z;
    }

private:
    Qx3DPoint max_;
    Qx3DPoint min_;
};

TEST(Qx3DFigure, DefaultTransformedBoxMapsCentreAndAbsoluteExtents) {
    struct Case {
        const char* name;
        Qx3DTMatrix m;
        Qx3DPoint max;
        Qx3DPoint min;
    };
    Qx3DTMatrix rotZ;
    makeRotationMatrix(rotZ, 0, 0, std::numbers::pi / 2);
    Qx3DTMatrix rot45;
    makeRotationMatrix(rot45, 0, 0, std::numbers::pi / 4);
    Qx3DTMatrix moved;
    makeTranslationMatrix(moved, 10, -20, 5);
    Qx3DTMatrix mirrored;
    makeScaleMatrix(mirrored, -2, 1, 0.5);
    const double s = std::sqrt(0.5);
    // The box is centred on the origin with half extents (1, 2, 3). At 45 degrees the x half
    // extent is s * 1 + s * 2 = 3s, about 2.12. Under the scale of -2 it is |-2| * 1 = 2; without
    // the absolute value, maximum and minimum would trade places.
    const Case cases[] = {
        {"90 degrees about Z", rotZ, {2, 1, 3}, {-2, -1, -3}},
        // Loose on purpose: the box of the turned box, not of a turned shape.
        {"45 degrees about Z", rot45, {3 * s, 3 * s, 3}, {-3 * s, -3 * s, -3}},
        {"translation", moved, {11, -18, 8}, {9, -22, 2}},
        {"negative scale", mirrored, {2, 2, 1.5}, {-2, -2, -1.5}},
    };
    const BoxShape box({1, 2, 3}, {-1, -2, -3});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double bx, by, bz, sx, sy, sz;
        box.getTransformedBoundingBox(bx, by, bz, sx, sy, sz, c.m);
        // A tolerance is needed because the cosine of a rounded pi / 2 is not exactly 0.
        EXPECT_NEAR(bx, c.max.x, 1e-12);
        EXPECT_NEAR(by, c.max.y, 1e-12);
        EXPECT_NEAR(bz, c.max.z, 1e-12);
        EXPECT_NEAR(sx, c.min.x, 1e-12);
        EXPECT_NEAR(sy, c.min.y, 1e-12);
        EXPECT_NEAR(sz, c.min.z, 1e-12);
    }
}

TEST(QxVectors, ComponentAccessChecksIndexesUnsigned) {
    Qx3DVector v3(1, 2, 3);
    Qx4DVector v4(1, 2, 3, 4);
    double out = -1.0;
    EXPECT_FALSE(v3.getComponent(out, 3));
    // The cast wraps -1 to the largest unsigned value, so a single upper bound check also rejects
    // negative indexes.
    EXPECT_FALSE(v3.getComponent(out, static_cast<unsigned>(-1)));
    EXPECT_EQ(out, -1.0);
    EXPECT_TRUE(v4.getComponent(out, 3));
    EXPECT_EQ(out, 4.0);
    EXPECT_FALSE(v4.getComponent(out, 4));
    EXPECT_FALSE(v4.setComponent(9.0, static_cast<unsigned>(-1)));
    EXPECT_FALSE(v3.setComponent(9.0, 3));
    EXPECT_TRUE(v3.setComponent(9.0, 2));
    EXPECT_EQ(v3.z, 9.0);
    double array[4] = {};
    EXPECT_EQ(v4.toArray(array), array);
    EXPECT_EQ(array[3], 4.0);
}

TEST(QxVectors, FourthComponentTakesPartInEveryOperation) {
    Qx4DVector v(1, 2, 3, 4);
    v += Qx4DVector(1, 1, 1, 1);
    v *= 2.0;
    v -= Qx4DVector(0, 0, 0, 2);
    // (4 + 1) * 2 - 2 = 8. An operator that skipped w would end at another value.
    EXPECT_EQ(v.w, 8.0);
    EXPECT_DOUBLE_EQ(Qx4DVector(0, 0, 0, 2).length(), 2.0);
    const Qx4DVector n = Qx4DVector(0, 0, 0, 2).normalized();
    EXPECT_EQ(n.w, 1.0);
    v.assign(v);
    EXPECT_EQ(v.w, 8.0);
}

TEST(QxVectors, NormalizedGivesZeroBelowGeometricTolerance) {
    const Qx4DVector tiny4 = Qx4DVector(0, 0, 0, 0.00004).normalized();
    EXPECT_EQ(tiny4.x, 0.0);
    EXPECT_EQ(tiny4.w, 0.0);
    // Each coordinate is 0.00003, so the length is about 0.000042, still under 0.00005. Here the
    // length decides, not the single axes.
    const Qx3DVector tiny3 = Qx3DVector(0.00003, 0.00003, 0).normalized();
    EXPECT_EQ(tiny3.x, 0.0);
    const Qx3DVector unit = Qx3DVector(0, 3, 4).normalized();
    EXPECT_DOUBLE_EQ(unit.x, 0.0);
    EXPECT_DOUBLE_EQ(unit.y, 0.6);
    EXPECT_DOUBLE_EQ(unit.z, 0.8);
    // Exactly geometricTolerance long: divided, not zeroed.
    const Qx3DVector edge = Qx3DVector(geometricTolerance, 0, 0).normalized();
    EXPECT_DOUBLE_EQ(edge.x, 1.0);
}

TEST(QxVectors, NearlyEqualComparesThreeComponentsStrictly) {
    struct Case {
        Qx4DVector a;
        Qx4DVector b;
        bool equal;
    };
    // The rows on the bound start from 0 so that the difference is exactly the literal. The row
    // starting from 1 stays clear of the bound, since 1 + 0.00004 is rounded.
    const Case cases[] = {
        {{1, 2, 3, 4}, {1, 2, 3, 400}, true}, // w is not compared
        {{1, 2, 3, 1}, {1 + 0.00004, 2, 3, 1}, true}, {{0, 0, 0, 1}, {0.00005, 0, 0, 1}, false},
        {{0, 0, 0, 1}, {0, 0, -0.00005, 1}, false},   {{0, 0, 0, 1}, {0, 0.001, 0, 1}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isNearlyEqualVector(c.a, c.b), c.equal)
            << c.b.x << ", " << c.b.y << ", " << c.b.z;
    }
    EXPECT_TRUE(isNearlyEqualVector(Qx3DVector(1, 2, 3), Qx4DVector(1, 2, 3, 9)));
}

} // namespace
