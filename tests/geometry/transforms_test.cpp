/*
 * Checks the builders, products, inverses and point transforms for 4x4 matrices acting on column
 * vectors, with the translation in the last column. Expected values come from hand-written
 * matrices, from the general matrix product or from properties such as a matrix times its inverse
 * being the identity. Outputs often start with random elements, so an element that a builder fails
 * to write, or a failed call that changes its output, shows up. A tolerance of 0 demands equal
 * values; the others allow for rounding.
 */
#include "geometry/QxTransforms.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <utility>

namespace {

constexpr double transformsPi = std::numbers::pi;

// Takes the elements row by row, so the fourth value is the X translation. The list must hold
// exactly sixteen values, because e has no room for more and would keep unset elements with fewer.
Qx3DTMatrix fromRows(std::initializer_list<double> values) {
    double e[16];
    int i = 0;
    for (double v : values) {
        e[i++] = v;
    }
    return Qx3DTMatrix(e);
}

Qx3DTMatrix identity() {
    Qx3DTMatrix m;
    setIdentityMatrix(m);
    return m;
}

// The fixed seed gives the same matrix on every call, so tests can compare against it. The last
// row is random too, unlike that of an affine matrix.
Qx3DTMatrix transformsRandomMatrix(unsigned seed) {
    std::mt19937 engine(seed);
    std::uniform_real_distribution<double> value(-2.0, 2.0);
    Qx3DTMatrix m;
    for (int i = 0; i < 16; ++i) {
        m.data()[i] = value(engine);
    }
    return m;
}

::testing::AssertionResult matricesNear(const QxMatrix<double>& a, const QxMatrix<double>& b,
                                        double tolerance) {
    if (a.rows() != b.rows() || a.cols() != b.cols()) {
        return ::testing::AssertionFailure() << "sizes differ";
    }
    for (int i = 0; i < a.rows(); ++i) {
        for (int j = 0; j < a.cols(); ++j) {
            // Written as a negated comparison so that NaN counts as a difference; a plain ">
            // tolerance" would let it pass.
            if (!(std::fabs(a(i, j) - b(i, j)) <= tolerance)) {
                return ::testing::AssertionFailure()
                       << "element (" << i << ", " << j << "): " << a(i, j) << " vs " << b(i, j);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Treats the point as having a fourth coordinate of 1, so translation applies, and transforms it
// in place.
Qx3DPoint transformsApply(const Qx3DTMatrix& m, const Qx3DPoint& p) {
    double a[4] = {p.x, p.y, p.z, 1.0};
    transformPointArray(m, a, a);
    return {a[0], a[1], a[2]};
}

::testing::AssertionResult pointsNear(const Qx3DPoint& a, const Qx3DPoint& b, double tolerance) {
    if (a.equals(b, tolerance)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}

// Every rotation builder leaves an exact zero translation and last row.
void expectPureRotation(const Qx3DTMatrix& m) {
    // The sizes come first because the element accesses below rely on them. A failed ASSERT leaves
    // only this helper, not the calling test.
    ASSERT_EQ(m.rows(), 4);
    ASSERT_EQ(m.cols(), 4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m(i, 3), 0.0);
        EXPECT_EQ(m(3, i), 0.0);
    }
    EXPECT_EQ(m(3, 3), 1.0);
    Qx3DTMatrix t;
    m.getTranspose(t);
    // A rotation times its transpose is the identity, which shows that its rows are perpendicular
    // and of unit length.
    EXPECT_TRUE(matricesNear(multiplyRotationParts(m, t), identity(), 1e-12));
    // The transpose test alone would also accept a mirror image such as diag(1, 1, -1). Its
    // determinant is -1, while a rotation has +1.
    const double det = m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) -
                       m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
                       m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
    EXPECT_NEAR(det, 1.0, 1e-12);
}

// The three elementary rotations are written out by hand as the reference for the builders. A
// positive angle turns Y towards Z here, Z towards X in ry and X towards Y in rz.
Qx3DTMatrix rx(double a) {
    return fromRows(
        {1, 0, 0, 0, 0, std::cos(a), -std::sin(a), 0, 0, std::sin(a), std::cos(a), 0, 0, 0, 0, 1});
}
Qx3DTMatrix ry(double a) {
    return fromRows(
        {std::cos(a), 0, std::sin(a), 0, 0, 1, 0, 0, -std::sin(a), 0, std::cos(a), 0, 0, 0, 0, 1});
}
Qx3DTMatrix rz(double a) {
    return fromRows(
        {std::cos(a), -std::sin(a), 0, 0, std::sin(a), std::cos(a), 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
}

TEST(QxTransforms, RotationBuildersTurnAboutTheAxesInOrder) {
    struct Case {
        const char* name;
        bool xyz;
        double ax, ay, az;
        Qx3DPoint from;
        Qx3DPoint to;
    };
    // In "X then Y", (0, 1, 0) first turns to (0, 0, 1) about X and then to (1, 0, 0) about Y.
    // With XYZ the order is reversed: the turn about Y leaves (0, 1, 0) alone, and the turn about
    // X takes it to (0, 0, 1).
    const Case cases[] = {
        {"about Z", false, 0, 0, transformsPi / 2, {1, 0, 0}, {0, 1, 0}},
        {"X then Y", false, transformsPi / 2, transformsPi / 2, 0, {0, 1, 0}, {1, 0, 0}},
        {"Y first for XYZ", true, transformsPi / 2, transformsPi / 2, 0, {0, 1, 0}, {0, 0, 1}},
        {"about X", false, transformsPi / 2, 0, 0, {0, 1, 0}, {0, 0, 1}},
        {"about Y", true, 0, transformsPi / 2, 0, {0, 0, 1}, {1, 0, 0}},
        {"X, Y then Z", false, transformsPi / 2, transformsPi / 2, transformsPi / 2, {0, 0, 1}, {1, 0, 0}},
        {"Z, Y then X", true, transformsPi / 2, transformsPi / 2, transformsPi / 2, {1, 0, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Qx3DTMatrix m;
        if (c.xyz) {
            makeRotationMatrixXYZ(m, c.ax, c.ay, c.az);
        } else {
            makeRotationMatrix(m, c.ax, c.ay, c.az);
        }
        // The cosine of the double nearest to a quarter turn is about 6e-17 rather than 0, so an
        // exact comparison would fail.
        EXPECT_TRUE(pointsNear(transformsApply(m, c.from), c.to, 1e-15));
    }
}

TEST(QxTransforms, RotationsComposeTheElementaryFactorsAndInvert) {
    // Includes zero, tiny angles, quarter and half turns, and angles beyond a full turn.
    const double angles[][3] = {
        {0, 0, 0},           {0.3, -1.2, 2.5},   {transformsPi, transformsPi, transformsPi},        {-transformsPi / 2, transformsPi / 3, -transformsPi / 6},
        {1e-9, -1e-9, 1e-9}, {7.0, -9.5, 13.25}, {2.0, transformsPi / 2, -0.4}, {-3.1, 0.01, 3.1},
    };
    for (const auto& a : angles) {
        SCOPED_TRACE(testing::Message() << a[0] << ", " << a[1] << ", " << a[2]);
        Qx3DTMatrix m, inverse, mXYZ, inverseXYZ;
        makeRotationMatrix(m, a[0], a[1], a[2]);
        makeInverseRotationMatrix(inverse, a[0], a[1], a[2]);
        makeRotationMatrixXYZ(mXYZ, a[0], a[1], a[2]);
        makeInverseRotationMatrixXYZ(inverseXYZ, a[0], a[1], a[2]);
        for (const Qx3DTMatrix* r : {&m, &inverse, &mXYZ, &inverseXYZ}) {
            expectPureRotation(*r);
        }
        // The rightmost factor acts on the point first, so this product turns about X, then Y,
        // then Z. The XYZ variant below has the factors the other way round.
        EXPECT_TRUE(matricesNear(m, rz(a[2]) * ry(a[1]) * rx(a[0]), 1e-15));
        EXPECT_TRUE(matricesNear(mXYZ, rx(a[0]) * ry(a[1]) * rz(a[2]), 1e-15));
        // The inverse is tried on both sides, here and for the XYZ pair.
        EXPECT_TRUE(matricesNear(m * inverse, identity(), 1e-12));
        EXPECT_TRUE(matricesNear(inverse * m, identity(), 1e-12));
        EXPECT_TRUE(matricesNear(mXYZ * inverseXYZ, identity(), 1e-12));
        EXPECT_TRUE(matricesNear(inverseXYZ * mXYZ, identity(), 1e-12));
    }
}

TEST(QxTransforms, AssignedBuildersResizeTheirOutput) {
    Qx3DTMatrix m;
    // Assigning a general matrix can change the size of a 4x4 matrix, so a builder can't assume
    // that its output still has sixteen elements.
    m = QxMatrix<double>(3, 3);
    ASSERT_EQ(m.rows(), 3);
    makeRotationMatrix(m, 0.1, 0.2, 0.3);
    EXPECT_EQ(m.rows(), 4);
    EXPECT_EQ(m.cols(), 4);
}

TEST(QxTransforms, WrittenBuildersNeverWritePastAnUndersizedMatrix) {
    using Builder = void (*)(Qx3DTMatrix&);
    // Lambdas without captures convert to plain function pointers. They return void, which
    // ASSERT_TRUE requires, and a failure inside one leaves only that lambda.
    const Builder builders[] = {
        [](Qx3DTMatrix& m) { setIdentityMatrix(m); },
        [](Qx3DTMatrix& m) { makeTranslationMatrix(m, 1, 2, 3); },
        [](Qx3DTMatrix& m) { makeScaleMatrix(m, 1, 2, 3); },
        [](Qx3DTMatrix& m) { ASSERT_TRUE(makeInverseShearMatrix(m, 1, 2, 3)); },
        [](Qx3DTMatrix& m) { ASSERT_TRUE(invertMatrix(identity(), m)); },
        [](Qx3DTMatrix& m) { ASSERT_TRUE(invertAffineMatrix(identity(), m)); },
    };
    for (const Builder build : builders) {
        Qx3DTMatrix resized;
        // Leaves room for two elements, so a builder that wrote all sixteen without resizing first
        // would run past the end.
        resized = QxMatrix<double>(1, 2);
        build(resized);
        EXPECT_EQ(resized.rows(), 4);
        EXPECT_EQ(resized.cols(), 4);
        EXPECT_EQ(resized(3, 3), 1.0);

        Qx3DTMatrix source;
        // Exists only to take the elements away from source.
        Qx3DTMatrix taken(std::move(source));
        build(source); // moved-from: no elements at all
        EXPECT_EQ(source.rows(), 4);
        EXPECT_EQ(source(3, 3), 1.0);
    }
}

TEST(QxTransforms, ElementaryMatrices) {
    // Starts from random elements, so the exact comparison also proves that the zeros and ones are
    // written.
    Qx3DTMatrix t = transformsRandomMatrix(1);
    makeTranslationMatrix(t, 1, -2, 3);
    EXPECT_TRUE(matricesNear(t, fromRows({1, 0, 0, 1, 0, 1, 0, -2, 0, 0, 1, 3, 0, 0, 0, 1}), 0));
    Qx3DTMatrix s = transformsRandomMatrix(2);
    makeScaleMatrix(s, 2, 4, -8);
    EXPECT_TRUE(matricesNear(s, fromRows({2, 0, 0, 0, 0, 4, 0, 0, 0, 0, -8, 0, 0, 0, 0, 1}), 0));
    Qx3DTMatrix i = transformsRandomMatrix(3);
    setIdentityMatrix(i);
    EXPECT_TRUE(matricesNear(i, identity(), 0));
    EXPECT_EQ(identity()(2, 2), 1.0);
}

TEST(QxTransforms, AxisRotation) {
    struct Case {
        const char* name;
        Qx3DPoint axis;
        double angle;
        Qx3DTMatrix expected;
    };
    // The length of the axis does not matter, as (0, 0, 2) shows, and reversing the axis equals
    // negating the angle: 0.7 about (-3, 0, 0) is rx(-0.7).
    const Case cases[] = {
        {"long Z axis", {0, 0, 2}, transformsPi / 2, rz(transformsPi / 2)},
        {"X axis (no tilt about X)", {1, 0, 0}, 0.7, rx(0.7)},
        {"negative X axis", {-3, 0, 0}, 0.7, rx(-0.7)},
        {"Y axis", {0, 5, 0}, -1.1, ry(-1.1)},
        {"negative Z axis", {0, 0, -1}, 0.4, rz(-0.4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Qx3DTMatrix m;
        ASSERT_TRUE(makeAxisRotationMatrix(m, c.angle, c.axis));
        expectPureRotation(m);
        EXPECT_TRUE(matricesNear(m, c.expected, 1e-15));
    }

    // A general axis stays fixed, and a perpendicular vector turns by the angle
    // counter-clockwise seen from the axis tip.
    const Qx3DPoint axes[] = {{1, 1, 1}, {-0.2, 3, 0.5}, {0.00006, 0, 0}, {1, -2, -3}};
    for (const Qx3DPoint& axis : axes) {
        for (const double angle : {0.0, 0.5, -2.0, transformsPi}) {
            SCOPED_TRACE(testing::Message()
                         << axis.x << ", " << axis.y << ", " << axis.z << " by " << angle);
            Qx3DTMatrix m;
            ASSERT_TRUE(makeAxisRotationMatrix(m, angle, axis));
            expectPureRotation(m);
            const Qx3DPoint u = axis.normalized();
            EXPECT_TRUE(pointsNear(transformsApply(m, u), u, 1e-12));
            // The cross product is perpendicular to the axis as long as (0.3, 0.4, 0.5) is not
            // parallel to it, which holds for all four axes.
            Qx3DPoint v = Qx3DPoint::cross(u, {0.3, 0.4, 0.5});
            v.normalize();
            const Qx3DPoint w = transformsApply(m, v);
            EXPECT_NEAR(Qx3DPoint::dot(v, w), std::cos(angle), 1e-12);
            // The cosine is the same for an angle and its negative. The sine, measured along the
            // axis, settles the direction: for -2.0 it must be about -0.91.
            EXPECT_NEAR(Qx3DPoint::dot(Qx3DPoint::cross(v, w), u), std::sin(angle), 1e-12);
        }
    }

    Qx3DTMatrix untouched = transformsRandomMatrix(9);
    const Qx3DTMatrix before = untouched;
    // An axis of length 1e-5 is refused while the 0.00006 above is accepted, so the limit lies
    // between them. A refusal leaves the matrix as it was.
    EXPECT_FALSE(makeAxisRotationMatrix(untouched, 1.0, {1e-5, 0, 0}));
    EXPECT_FALSE(makeAxisRotationMatrix(untouched, 1.0, {0, 0, 0}));
    EXPECT_TRUE(matricesNear(untouched, before, 0));
}

TEST(QxTransforms, RotationBetweenVectors) {
    Qx3DTMatrix m;
    // Vectors of length 1 and 2 give a plain quarter turn about Z: only the directions count.
    ASSERT_TRUE(makeRotationMatrixBetweenVectors(m, {1, 0, 0}, {0, 2, 0}));
    EXPECT_TRUE(matricesNear(m, rz(transformsPi / 2), 1e-15));

    // The third pair is only about 1e-4 radians apart, close to the parallel case that is refused
    // below, yet it must still give an accurate rotation.
    const std::pair<Qx3DPoint, Qx3DPoint> pairs[] = {
        {{1, 2, 3}, {-3, 0.5, 2}},
        {{0, 0, 1}, {0, 1, 1e-3}},
        {{5, 0, 0}, {1, 1e-4, 0}},
        {{-1, -1, 0}, {0, 0, 7}},
    };
    for (const auto& [from, to] : pairs) {
        SCOPED_TRACE(testing::Message() << from.x << ", " << from.y << ", " << from.z << " to "
                                        << to.x << ", " << to.y << ", " << to.z);
        ASSERT_TRUE(makeRotationMatrixBetweenVectors(m, from, to));
        expectPureRotation(m);
        EXPECT_TRUE(pointsNear(transformsApply(m, from.normalized()), to.normalized(), 1e-12));
        // The common normal stays fixed.
        const Qx3DPoint n = Qx3DPoint::cross(from, to).normalized();
        EXPECT_TRUE(pointsNear(transformsApply(m, n), n, 1e-12));
    }

    struct Failure {
        const char* name;
        Qx3DPoint from;
        Qx3DPoint to;
    };
    // Opposite and parallel vectors have a zero cross product and so no normal to turn about.
    // Parallel input therefore returns false too, although no turn is needed.
    const Failure failures[] = {
        {"opposite", {1, 0, 0}, {-3, 0, 0}},
        {"parallel", {0, 2, 2}, {0, 1, 1}},
        {"short from", {1e-10, 0, 0}, {0, 1, 0}},
        {"zero to", {1, 0, 0}, {0, 0, 0}},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.name);
        Qx3DTMatrix out = transformsRandomMatrix(4);
        EXPECT_FALSE(makeRotationMatrixBetweenVectors(out, f.from, f.to));
        // Unlike the axis builder, a failure here overwrites the output with the identity, so a
        // caller that ignores the result applies no rotation.
        EXPECT_TRUE(matricesNear(out, identity(), 0));
    }
}

TEST(QxTransforms, InverseShear) {
    Qx3DTMatrix m;
    ASSERT_TRUE(makeInverseShearMatrix(m, 1, 0, 0));
    // The shear adds y to x, so its inverse subtracts it, which gives the -1 in the first row.
    EXPECT_TRUE(matricesNear(m, fromRows({1, -1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}), 0));

    const double shears[][3] = {{0.3, -2, 0.7}, {1, 1, 1}, {-4, 0.5, 0.1}, {0, 0, 9}};
    for (const auto& s : shears) {
        SCOPED_TRACE(testing::Message() << s[0] << ", " << s[1] << ", " << s[2]);
        // The three factors add a*y to x, b*z to y and c*x to z, all from the old coordinates. The
        // determinant of this matrix is 1 + a*b*c.
        const Qx3DTMatrix shear =
            fromRows({1, s[0], 0, 0, 0, 1, s[1], 0, s[2], 0, 1, 0, 0, 0, 0, 1});
        ASSERT_TRUE(makeInverseShearMatrix(m, s[0], s[1], s[2]));
        EXPECT_TRUE(matricesNear(shear * m, identity(), 1e-14));
        EXPECT_TRUE(matricesNear(m * shear, identity(), 1e-14));
    }

    // Singular shears (1 + a*b*c = 0) and non-finite input leave m as it was.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // For (2, 0.5, -1) the determinant is 1 + 2 * 0.5 * -1 = 0. In the last row 1e200 * 1e200
    // overflows to infinity, and infinity times 0 is NaN, so finite input can fail as well.
    const double singular[][3] = {
        {1, 1, -1}, {2, 0.5, -1}, {-4, 0.25, 1}, {nan, 0, 0}, {1e200, 1e200, 0}};
    for (const auto& s : singular) {
        SCOPED_TRACE(testing::Message() << s[0] << ", " << s[1] << ", " << s[2]);
        Qx3DTMatrix out = transformsRandomMatrix(5);
        const Qx3DTMatrix before = out;
        EXPECT_FALSE(makeInverseShearMatrix(out, s[0], s[1], s[2]));
        EXPECT_TRUE(matricesNear(out, before, 0));
    }
}

TEST(QxTransforms, ProductsMatchTheGeneralProduct) {
    for (unsigned seed = 10; seed < 15; ++seed) {
        const Qx3DTMatrix a = transformsRandomMatrix(seed);
        const Qx3DTMatrix b = transformsRandomMatrix(seed + 100);
        // Through references to the base type the product is resolved for general matrices. The
        // tolerance of 0 then demands the same values from the 4x4 product, not just close ones.
        const QxMatrix<double>& ga = a;
        const QxMatrix<double>& gb = b;
        EXPECT_TRUE(matricesNear(a * b, ga * gb, 0));

        // The affine product reads both last rows as (0, 0, 0, 1).
        Qx3DTMatrix affineA = a;
        Qx3DTMatrix affineB = b;
        for (int j = 0; j < 4; ++j) {
            affineA(3, j) = affineB(3, j) = j == 3 ? 1.0 : 0.0;
        }
        // The function gets the matrices with their random last rows, while the reference product
        // uses the cleaned copies. They agree only if those rows are ignored.
        EXPECT_TRUE(matricesNear(multiplyAffine(a, b), affineA * affineB, 1e-15));

        Qx3DTMatrix rotationA = affineA;
        Qx3DTMatrix rotationB = affineB;
        for (int i = 0; i < 3; ++i) {
            // Clearing the translations as well leaves just the 3x3 parts, the only elements the
            // rotation product may use.
            rotationA(i, 3) = rotationB(i, 3) = 0.0;
        }
        EXPECT_TRUE(matricesNear(multiplyRotationParts(a, b), rotationA * rotationB, 1e-15));
    }
    const Qx3DTMatrix a = transformsRandomMatrix(20);
    // Both operands are the same object here.
    EXPECT_TRUE(matricesNear(a * a, static_cast<const QxMatrix<double>&>(a) * a, 0));
}

TEST(QxTransforms, InvertMatrix) {
    struct Case {
        const char* name;
        Qx3DTMatrix a;
    };
    // The zero in the first corner would stop an elimination that never exchanges rows. The
    // projective case has a last row other than (0, 0, 0, 1), so it can't be inverted by affine
    // rules.
    const Case cases[] = {
        {"random", transformsRandomMatrix(30)},
        {"zero first pivot", fromRows({0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1})},
        {"projective", fromRows({2, 0, 0, 1, 0, 3, 0, 2, 0, 0, 4, 3, 0.5, 0, 1, 2})},
        {"rotation and translation",
         multiplyAffine(fromRows({1, 0, 0, 4, 0, 1, 0, -5, 0, 0, 1, 6, 0, 0, 0, 1}), rz(0.8))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Qx3DTMatrix r;
        ASSERT_TRUE(invertMatrix(c.a, r));
        EXPECT_TRUE(matricesNear(c.a * r, identity(), 1e-12));
        EXPECT_TRUE(matricesNear(r * c.a, identity(), 1e-12));
    }
    Qx3DTMatrix scale;
    makeScaleMatrix(scale, 2, 4, 8);
    Qx3DTMatrix r;
    ASSERT_TRUE(invertMatrix(scale, r));
    Qx3DTMatrix expected;
    // The factors are powers of two, so their reciprocals are exact and the comparison can use
    // tolerance 0.
    makeScaleMatrix(expected, 0.5, 0.25, 0.125);
    EXPECT_TRUE(matricesNear(r, expected, 0));

    // The last matrix does have an inverse in theory, but its 1e-12 on the diagonal makes it too
    // close to singular and it is refused.
    const Qx3DTMatrix singular[] = {
        fromRows({1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 1, 0, 4, 0, 0, 1}), // zero column
        fromRows({1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 0, 0, 0, 1, 0}), // dependent rows
        fromRows({1e-12, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}),
    };
    for (const Qx3DTMatrix& a : singular) {
        Qx3DTMatrix out = transformsRandomMatrix(31);
        const Qx3DTMatrix before = out;
        EXPECT_FALSE(invertMatrix(a, out));
        EXPECT_TRUE(matricesNear(out, before, 0));
    }
}

TEST(QxTransforms, InvertAffineMatrix) {
    Qx3DTMatrix translation;
    makeTranslationMatrix(translation, 1, 2, 3);
    Qx3DTMatrix r;
    ASSERT_TRUE(invertAffineMatrix(translation, r));
    Qx3DTMatrix back;
    makeTranslationMatrix(back, -1, -2, -3);
    EXPECT_TRUE(matricesNear(r, back, 0));

    for (unsigned seed = 40; seed < 45; ++seed) {
        SCOPED_TRACE(seed);
        Qx3DTMatrix a = transformsRandomMatrix(seed); // its last row is not read
        ASSERT_TRUE(invertAffineMatrix(a, r));
        for (int j = 0; j < 4; ++j) {
            // The last row is set rather than computed, so it must match exactly even though the
            // input's last row is random.
            EXPECT_EQ(r(3, j), j == 3 ? 1.0 : 0.0);
        }
        // multiplyAffine ignores the random last row of a, so the product can be the identity even
        // though a itself is not affine. The tolerance is wider than for the rotations because
        // random matrices can magnify rounding errors.
        EXPECT_TRUE(matricesNear(multiplyAffine(a, r), identity(), 1e-11));
        EXPECT_TRUE(matricesNear(multiplyAffine(r, a), identity(), 1e-11));
    }

    Qx3DTMatrix flat;
    // A Y scale of 0 flattens space onto a plane, which can't be undone.
    makeScaleMatrix(flat, 1, 0, 1);
    Qx3DTMatrix out = transformsRandomMatrix(46);
    const Qx3DTMatrix before = out;
    EXPECT_FALSE(invertAffineMatrix(flat, out));
    EXPECT_TRUE(matricesNear(out, before, 0));
}

TEST(QxTransforms, ArrayTransformsReadTheRightEntries) {
    // Distinct entries, including a fourth row, so that a wrong index shows.
    const Qx3DTMatrix m = fromRows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    struct Case {
        const char* name;
        // One common signature lets the table hold functions with different parameters; each
        // lambda adapts one of them.
        void (*run)(const Qx3DTMatrix&, double*);
        double expected[4];
    };
    // The input is (2, 3, 5, 7). For the point, the first row gives 2 + 6 + 15 + 4 = 27: the 7 is
    // not used and the fourth element becomes 1. The homogeneous form does use it, giving 2 + 6 +
    // 15 + 28 = 51. The point on the X axis is twice the first column plus the translation, so 2 *
    // 1 + 4 = 6.
    const Case cases[] = {
        {"point",
         [](const Qx3DTMatrix& t, double* p) { transformPointArray(t, p, p); },
         {1 * 2 + 2 * 3 + 3 * 5 + 4, 5 * 2 + 6 * 3 + 7 * 5 + 8, 9 * 2 + 10 * 3 + 11 * 5 + 12, 1}},
        {"direction",
         [](const Qx3DTMatrix& t, double* p) { transformDirection(t, p, p); },
         {1 * 2 + 2 * 3 + 3 * 5, 5 * 2 + 6 * 3 + 7 * 5, 9 * 2 + 10 * 3 + 11 * 5, 1}},
        {"homogeneous",
         [](const Qx3DTMatrix& t, double* p) {
             // The result comes back as a separate array and is copied over the input afterwards.
             const auto r = transformHomogeneousPoint(t, p);
             copyHomogeneousPoint(p, r.data());
         },
         {1 * 2 + 2 * 3 + 3 * 5 + 4 * 7, 5 * 2 + 6 * 3 + 7 * 5 + 8 * 7,
          9 * 2 + 10 * 3 + 11 * 5 + 12 * 7, 13 * 2 + 14 * 3 + 15 * 5 + 16 * 7}},
        {"scaled X axis",
         [](const Qx3DTMatrix& t, double* p) { getScaledAxisX(t, 2, p); },
         {2, 10, 18, 1}},
        {"scaled Z axis",
         [](const Qx3DTMatrix& t, double* p) { getScaledAxisZ(t, 2, p); },
         {6, 14, 22, 1}},
        {"point on X axis",
         [](const Qx3DTMatrix& t, double* p) { getPointOnAxisX(t, 2, p); },
         {6, 18, 30, 1}},
        {"translation",
         [](const Qx3DTMatrix& t, double* p) { getTranslation(t, p); },
         {4, 8, 12, 1}},
        {"plane XY",
         [](const Qx3DTMatrix& t, double* p) { transformPlaneDirectionXY(t, p, p); },
         {1 * 2 + 2 * 3, 5 * 2 + 6 * 3, 9 * 2 + 10 * 3, 1}},
        {"plane YZ",
         [](const Qx3DTMatrix& t, double* p) { transformPlaneDirectionYZ(t, p, p); },
         {2 * 3 + 3 * 5, 6 * 3 + 7 * 5, 10 * 3 + 11 * 5, 1}},
        {"plane XZ",
         [](const Qx3DTMatrix& t, double* p) { transformPlaneDirectionXZ(t, p, p); },
         {1 * 2 + 3 * 5, 5 * 2 + 7 * 5, 9 * 2 + 11 * 5, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double p[4];
        setHomogeneousPoint(p, 2, 3, 5, 7);
        // A function that stored its first result too early would compute the second row from 27
        // instead of 2 and fail here.
        c.run(m, p); // the output is the input array itself
        for (int i = 0; i < 4; ++i) {
            // All values are small integers, which doubles hold exactly, so no tolerance is
            // needed.
            EXPECT_EQ(p[i], c.expected[i]) << i;
        }
    }
}

TEST(QxTransforms, IntegerPower) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double x;
        int n;
        double expected;
    };
    // The rows for 2 reach the largest power of two a double can hold and the smallest normal one.
    // INT_MIN has no positive counterpart in int, so the exponent can't simply be negated. It is
    // even, so -1 gives 1, while the odd INT_MAX gives -1. With base 2 it underflows to 0.
    const Case cases[] = {
        {2, -3, 0.125},
        {3, 5, 243},
        {-2, 3, -8},
        {0.5, -2, 4},
        {10, 22, 1e22},
        {2, 1023, std::ldexp(1.0, 1023)},
        {2, -1022, std::ldexp(1.0, -1022)},
        {0, 0, 1},
        {inf, 0, 1},
        {-7.5, 0, 1},
        {0, 3, 0},
        {1, INT_MIN, 1},
        {-1, INT_MIN, 1},
        {-1, INT_MAX, -1},
        {2, INT_MIN, 0},
        {0, -1, inf},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(integerPower(c.x, c.n), c.expected) << c.x << " ^ " << c.n;
    }
    // A product that includes NaN is NaN, so the exponent 0 must give 1 without x entering the
    // result.
    EXPECT_EQ(integerPower(std::numeric_limits<double>::quiet_NaN(), 0), 1.0);
}

} // namespace
