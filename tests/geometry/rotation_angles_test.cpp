/*
 * Checks the conversions from directions, frames and axis-angle pairs to rotation angles mainly by
 * rebuilding a matrix from the returned angles and applying it to known vectors. Comparing moved
 * vectors instead of angles accepts different angle triples for the same rotation. The expected
 * frame comes from normalised vectors, a perpendicular part and a cross product, computed apart
 * from the routine under test. Worked examples pin the conventions at the axes, and output
 * variables are preset to odd values so that failed calls can be seen to leave them alone or to
 * zero them.
 */
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

// The angles come from arc cosines, which lose half the digits next to +-1
// (acos(1 - 1e-16) is 1.5e-8): frames are reproduced to about 1e-8.
constexpr double frameTolerance = 1e-7;

// The same array is passed as both vector arguments, so the helper counts on transformDirection
// working in place. The first three entries are read back as the result.
Qx3DPoint apply(const Qx3DTMatrix& m, const Qx3DPoint& v) {
    double a[4] = {v.x, v.y, v.z, 1.0};
    transformDirection(m, a, a);
    return {a[0], a[1], a[2]};
}

::testing::AssertionResult rotationAnglesNear(const Qx3DPoint& a, const Qx3DPoint& b, double tolerance) {
    // Returns an assertion result instead of a bool so that a failure prints both points.
    if (a.equals(b, tolerance)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}

// Unit part of b perpendicular to a.
Qx3DPoint perpendicularPart(const Qx3DPoint& a, const Qx3DPoint& b) {
    // Subtracts from b its projection on the unit vector e. For a = (0, 0, 2) and b = (-1, -1, 5),
    // e is (0, 0, 1), the projection is 5 and (-1, -1, 0) is left to normalise. A b parallel to a
    // would leave nothing, so callers must pass independent vectors.
    const Qx3DPoint e = a.normalized();
    return (b - e * Qx3DPoint::dot(e, b)).normalized();
}

// A direction a and an up hint b; they need not have unit length or be perpendicular, but they
// must not be parallel.
struct FramePair {
    Qx3DPoint a;
    Qx3DPoint b;
};

std::vector<FramePair> framePairs() {
    // The fixed pairs cover directions along, against and close to the coordinate axes, where an
    // arc cosine is least accurate or a horizontal part vanishes. Several have unequal lengths or
    // an up hint that leans along the direction.
    std::vector<FramePair> pairs = {
        {{1, 0, 0}, {0, 0, 1}},    {{0, 1, 0}, {0, 0, 1}},    {{-1, 0, 0}, {0, 0, 1}},
        {{1, 0, 0}, {0, 0, -1}},   {{0, 0, 1}, {1, 0, 0}},    {{0, 0, -3}, {0, 1, 0}},
        {{0, 0, 2}, {-1, -1, 5}},  {{2, -2, 0.5}, {1, 1, 1}}, {{-1, -1e-3, 0}, {0, 1, 1}},
        {{1e-3, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {0, 0, -1}},  {{3, 4, -5}, {-1, 0, 0.2}},
    };
    // A fixed seed keeps the 40 added pairs the same from run to run, so a failure can be
    // repeated.
    std::mt19937 engine(23);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    for (int i = 0; i < 40; ++i) {
        pairs.push_back({{value(engine), value(engine), value(engine)},
                         {value(engine), value(engine), value(engine)}});
    }
    return pairs;
}

TEST(FrameRotationAngles, WorkedExamples) {
    // Starting at 9 shows that the routine really writes its outputs, since the first expected
    // answer is all zeros.
    double ax = 9, ay = 9, az = 9;
    ASSERT_TRUE(getFrameRotationAngles({1, 0, 0}, {0, 0, 1}, ax, ay, az));
    EXPECT_NEAR(ax, 0, 1e-15);
    EXPECT_NEAR(ay, 0, 1e-15);
    EXPECT_NEAR(az, 0, 1e-15);
    // With Z still up, a direction along Y is the X axis turned by a quarter circle about Z, so az
    // alone is nonzero.
    ASSERT_TRUE(getFrameRotationAngles({0, 1, 0}, {0, 0, 1}, ax, ay, az));
    EXPECT_NEAR(ax, 0, 1e-15);
    EXPECT_NEAR(ay, 0, 1e-15);
    EXPECT_NEAR(az, std::numbers::pi / 2, 1e-15);
}

TEST(FrameRotationAngles, RejectsShortAndParallelInput) {
    using Routine = bool (*)(const Qx3DPoint&, const Qx3DPoint&, double&, double&, double&);
    // Both routines have the same signature and must fail in the same way, so one table serves for
    // the two.
    for (const Routine routine :
         {Routine{getFrameRotationAngles}, Routine{getFrameRotationAnglesXYZ}}) {
        struct Case {
            Qx3DPoint a;
            Qx3DPoint b;
            bool zeroed;
        };
        // The two kinds of failure differ in their effect: a vector that is too short sets the
        // angles to 0, while parallel or opposite vectors leave them as they were. (1, 2, 3) and
        // (2, 4, 6) are long enough but have a zero cross product.
        const Case cases[] = {
            {{1e-10, 0, 0}, {0, 0, 1}, true}, {{1, 0, 0}, {0, 0, 0}, true},
            {{1, 2, 3}, {2, 4, 6}, false},    {{1, 2, 3}, {-0.5, -1, -1.5}, false},
            {{1, 0, 0}, {1, 1e-8, 0}, false}, // cross product zero by the point equality
        };
        for (const Case& c : cases) {
            // Three different presets, so that an overwritten or exchanged output is noticed.
            double ax = 7, ay = 8, az = 9;
            EXPECT_FALSE(routine(c.a, c.b, ax, ay, az));
            if (c.zeroed) {
                EXPECT_EQ(ax, 0.0);
                EXPECT_EQ(ay, 0.0);
                EXPECT_EQ(az, 0.0);
            } else {
                EXPECT_EQ(ax, 7.0);
                EXPECT_EQ(ay, 8.0);
                EXPECT_EQ(az, 9.0);
            }
        }
    }
}

TEST(FrameRotationAngles, RebuiltRotationMapsTheFrame) {
    for (const FramePair& pair : framePairs()) {
        SCOPED_TRACE(testing::Message()
                     << "a (" << pair.a.x << ", " << pair.a.y << ", " << pair.a.z << ") b ("
                     << pair.b.x << ", " << pair.b.y << ", " << pair.b.z << ")");
        const Qx3DPoint e = pair.a.normalized();
        // The rotation should send X to e and Z to this vector, the part of b that is
        // perpendicular to a.
        const Qx3DPoint up = perpendicularPart(pair.a, pair.b);
        double ax, ay, az;
        Qx3DTMatrix m;

        ASSERT_TRUE(getFrameRotationAngles(pair.a, pair.b, ax, ay, az));
        makeRotationMatrix(m, ax, ay, az);
        EXPECT_TRUE(rotationAnglesNear(apply(m, {1, 0, 0}), e, frameTolerance));
        EXPECT_TRUE(rotationAnglesNear(apply(m, {0, 0, 1}), up, frameTolerance));
        // Y is Z x X, so its image is up x e. The part of b along a adds nothing to a cross
        // product, so b x a normalised gives the same vector without the projection.
        EXPECT_TRUE(rotationAnglesNear(apply(m, {0, 1, 0}), Qx3DPoint::cross(pair.b, pair.a).normalized(),
                         frameTolerance));

        ASSERT_TRUE(getFrameRotationAnglesXYZ(pair.a, pair.b, ax, ay, az));
        // These angles belong to the other composition order, so they must be rebuilt with the
        // matching XYZ function; mixing the pairs would give another rotation as soon as more than
        // one angle is nonzero.
        makeRotationMatrixXYZ(m, ax, ay, az);
        EXPECT_TRUE(rotationAnglesNear(apply(m, {1, 0, 0}), e, frameTolerance));
        EXPECT_TRUE(rotationAnglesNear(apply(m, {0, 0, 1}), up, frameTolerance));
    }
}

TEST(FrameRotationAngles, DirectionNextToTheZAxisIsTakenAsTheAxis) {
    // Horizontal length 1e-5 < geometricTolerance: the turn about Z is dropped,
    // so the frame is met only within about that length.
    double ax, ay, az;
    ASSERT_TRUE(getFrameRotationAngles({1e-5, 0, 1}, {1, 0, 0}, ax, ay, az));
    EXPECT_NEAR(ay, -std::numbers::pi / 2, 1e-15);
    // Zero and negative zero compare equal, so this accepts either one.
    EXPECT_EQ(az, -0.0);
    Qx3DTMatrix m;
    makeRotationMatrix(m, ax, ay, az);
    // X lands on Z itself and not on the slightly tilted input, which is why the tolerance can be
    // this tight. The up vector is then compared with (1, 0, -1e-5), the true perpendicular, and
    // 2e-5 leaves room for the dropped tilt.
    EXPECT_TRUE(rotationAnglesNear(apply(m, {1, 0, 0}), {0, 0, 1}, 1e-15));
    EXPECT_TRUE(rotationAnglesNear(apply(m, {0, 0, 1}), {1, 0, -1e-5}, 2e-5));
}

TEST(AxisAngleToRotationAngles, MatchesTheAxisRotation) {
    double ax, ay, az;
    ASSERT_TRUE(axisAngleToRotationAngles({0, 0, 1}, 0.3, ax, ay, az));
    EXPECT_NEAR(ax, 0, 1e-15);
    EXPECT_NEAR(ay, 0, 1e-15);
    EXPECT_NEAR(az, 0.3, 1e-15);

    const Qx3DPoint axes[] = {{1, 0, 0}, {0, -2, 0}, {1, 1, 1}, {-0.3, 0.2, 0.9}, {5, -1, 0}};
    const Qx3DPoint unitAxes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (const Qx3DPoint& axis : axes) {
        // Includes no turn at all, a negative angle and a half turn, and the axes above include
        // unnormalised ones.
        for (const double angle : {0.0, 0.3, -1.2, 2.9, std::numbers::pi}) {
            SCOPED_TRACE(testing::Message()
                         << axis.x << ", " << axis.y << ", " << axis.z << " by " << angle);
            ASSERT_TRUE(axisAngleToRotationAngles(axis, angle, ax, ay, az));
            Qx3DTMatrix expected, rebuilt;
            ASSERT_TRUE(makeAxisRotationMatrix(expected, angle, axis));
            makeRotationMatrix(rebuilt, ax, ay, az);
            // Three independent vectors fix a linear map, so agreement on the unit axes means the
            // two rotations agree within the tolerance.
            for (const Qx3DPoint& v : unitAxes) {
                EXPECT_TRUE(rotationAnglesNear(apply(rebuilt, v), apply(expected, v), frameTolerance));
            }
        }
    }
    // An axis of length 4e-5 is refused as too short, and the preset must survive the refused
    // call.
    ax = ay = az = 4.0;
    EXPECT_FALSE(axisAngleToRotationAngles({0, 4e-5, 0}, 1.0, ax, ay, az));
    EXPECT_EQ(ax, 4.0);
}

TEST(DirectionToRotationAngles, WorkedExamplesAndFailures) {
    double ay = 9, az = 9;
    // Straight up, the turn about Z has no defined value; it is expected to be exactly 0, with the
    // whole tilt in ay.
    ASSERT_TRUE(directionToRotationAngles({0, 0, 5}, ay, az));
    EXPECT_EQ(az, 0.0);
    EXPECT_NEAR(ay, -std::numbers::pi / 2, 1e-15);
    ay = az = 9;
    EXPECT_FALSE(directionToRotationAngles({0, 0, 0.00001}, ay, az));
    EXPECT_EQ(ay, 9.0);
    EXPECT_EQ(az, 9.0);

    double ax = 9;
    ay = 9;
    // This variant aims the Z axis rather than the X axis, so a direction along X needs a quarter
    // turn about Y.
    ASSERT_TRUE(directionToRotationAnglesXY({1, 0, 0}, ax, ay));
    EXPECT_NEAR(ay, std::numbers::pi / 2, 1e-15);
    EXPECT_NEAR(ax, 0.0, 1e-15);
    ax = ay = 9;
    EXPECT_FALSE(directionToRotationAnglesXY({0, 0.00003, 0}, ax, ay));
    EXPECT_EQ(ax, 9.0);
}

TEST(DirectionToRotationAngles, RebuiltRotationMapsTheAxisOntoTheDirection) {
    const Qx3DPoint directions[] = {{1, 0, 0},     {-1, 0, 0},  {0, 1, 0},    {0, -1, 0},
                                    {0, 0, 1},     {0, 0, -2},  {1, 2, 3},    {-3, -0.5, 0.1},
                                    {0.2, -4, -1}, {-1, 0, -1}, {1e-3, 0, -7}};
    for (const Qx3DPoint& v : directions) {
        SCOPED_TRACE(testing::Message() << v.x << ", " << v.y << ", " << v.z);
        double ax, ay, az;
        Qx3DTMatrix m;
        ASSERT_TRUE(directionToRotationAngles(v, ay, az));
        // This routine returns ay and az and aims the X axis, so the angle about X is passed as 0.
        // The XY variant further down returns ax and ay and aims Z, with 0 for the third angle.
        makeRotationMatrix(m, 0, ay, az);
        EXPECT_TRUE(rotationAnglesNear(apply(m, {1, 0, 0}), v.normalized(), frameTolerance));

        ASSERT_TRUE(directionToRotationAnglesXY(v, ax, ay));
        makeRotationMatrix(m, ax, ay, 0);
        EXPECT_TRUE(rotationAnglesNear(apply(m, {0, 0, 1}), v.normalized(), frameTolerance));
    }
}

TEST(SphericalAngles, WorkedExamplesAndRoundTrip) {
    // One input with the expected answers of both conventions. Away from the Z axis the second
    // azimuth is the first plus a quarter turn: (0, -1, 0) has -pi/2 in the first and 0 in the
    // second.
    struct Case {
        Qx3DPoint v;
        double polar;
        double azimuth;
        double polarAngle; // directionToPolarAngles
        double polarAzimuth;
    };
    // On the Z axis and for the zero vector the azimuth is a matter of convention, and the two
    // routines differ there: (0, 0, -1) gives 0 in one and pi in the other. The zero vector is
    // accepted and not reported as a failure.
    const Case cases[] = {
        {{0, 0, -1}, std::numbers::pi, 0, std::numbers::pi, std::numbers::pi},
        {{0, -1, 0}, std::numbers::pi / 2, -std::numbers::pi / 2, std::numbers::pi / 2, 0},
        {{-1, 0, 0},
         std::numbers::pi / 2,
         std::numbers::pi,
         std::numbers::pi / 2,
         3 * std::numbers::pi / 2},
        {{1, 0, 0}, std::numbers::pi / 2, 0, std::numbers::pi / 2, std::numbers::pi / 2},
        {{0, 0, 2}, 0, 0, 0, 0},
        {{0, 0, 0}, 0, 0, std::numbers::pi, std::numbers::pi},
        {{0, 1, 1},
         std::numbers::pi / 4,
         std::numbers::pi / 2,
         std::numbers::pi / 4,
         std::numbers::pi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v.x << ", " << c.v.y << ", " << c.v.z);
        double polar = 9, azimuth = 9;
        EXPECT_TRUE(directionToSphericalAngles(c.v, polar, azimuth));
        EXPECT_NEAR(polar, c.polar, 1e-15);
        EXPECT_NEAR(azimuth, c.azimuth, 1e-15);
        EXPECT_TRUE(directionToPolarAngles(c.v, polar, azimuth));
        EXPECT_NEAR(polar, c.polarAngle, 1e-15);
        EXPECT_NEAR(azimuth, c.polarAzimuth, 1e-15);
    }

    std::mt19937 engine(31);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    for (int i = 0; i < 50; ++i) {
        const Qx3DPoint v(value(engine), value(engine), value(engine));
        const Qx3DPoint u = v.normalized();
        double polar, azimuth;
        directionToSphericalAngles(v, polar, azimuth);
        // Rebuilds the unit direction with the azimuth counted from +X; the second check below
        // counts it from -Y, hence the exchanged sine and cosine and the minus sign.
        EXPECT_TRUE(rotationAnglesNear({std::sin(polar) * std::cos(azimuth), std::sin(polar) * std::sin(azimuth),
                          std::cos(polar)},
                         u, 1e-12));
        directionToPolarAngles(v, polar, azimuth);
        // The second convention keeps its azimuth in [0, 2 pi), unlike the first, which gives
        // negative values in the lower half plane.
        EXPECT_GE(azimuth, 0.0);
        EXPECT_LT(azimuth, 2 * std::numbers::pi);
        EXPECT_TRUE(rotationAnglesNear({std::sin(polar) * std::sin(azimuth), -std::sin(polar) * std::cos(azimuth),
                          std::cos(polar)},
                         u, 1e-12));
    }
}

// Checks that (axis, angle) carries direction a onto c and the frame normal
// b x a onto d x c.
void expectCarriesFrame(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c,
                        const Qx3DPoint& d, const Qx3DPoint& axis, double angle) {
    EXPECT_NEAR(axis.length(), 1.0, 1e-12);
    Qx3DTMatrix r;
    // A fatal assertion in a helper leaves just the helper; the calling test goes on with its next
    // combination.
    ASSERT_TRUE(makeAxisRotationMatrix(r, angle, axis));
    EXPECT_TRUE(rotationAnglesNear(apply(r, a.normalized()), c.normalized(), frameTolerance));
    EXPECT_TRUE(rotationAnglesNear(apply(r, Qx3DPoint::cross(b, a).normalized()),
                     Qx3DPoint::cross(d, c).normalized(), frameTolerance));
}

TEST(AxisAngleBetweenFrames, CarriesTheSourceFrameOntoTheTarget) {
    struct Rotation {
        Qx3DPoint axis;
        double angle;
    };
    // Near a half turn the antisymmetric part of a rotation matrix vanishes, so the axis cannot be
    // read from it, and opposite axes describe the same turn. That is why the test checks the
    // frame that is carried and not the axis itself.
    const Rotation rotations[] = {
        {{0, 0, 1}, 0.0},
        {{0, 0, 1}, 0.7},
        {{1, 2, 3}, -2.0},
        {{0, 1, 0}, std::numbers::pi / 2},
        {{1, -1, 0.5}, 3.0},
        {{0.3, 0.3, -1}, -0.2},
        // Half turns about a frame vector: every vector stays on its line.
        {{0, 0, -1}, std::numbers::pi},
        {{1, 0, 0}, std::numbers::pi},
        {{0, 1, 0}, std::numbers::pi},
        // Half turns about diagonals of the frame.
        {{1, 1, 0}, std::numbers::pi},
        {{0, 1, 1}, std::numbers::pi},
        {{1, 0, 1}, std::numbers::pi},
        {{1, 1, 1}, std::numbers::pi},
        {{1, -1, 0}, std::numbers::pi},
    };
    // Source frames: direction and up, not necessarily unit or perpendicular.
    const std::pair<Qx3DPoint, Qx3DPoint> sources[] = {
        {{0, 0, -1}, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, 1}},
        {{2, 0, 0}, {1, 0, 3}},
        {{0.3, -0.4, 2}, {-1, 2, 0.5}},
    };
    for (const auto& [a, b] : sources) {
        for (const Rotation& rotation : rotations) {
            SCOPED_TRACE(testing::Message()
                         << "source (" << a.x << ", " << a.y << ", " << a.z << ") about ("
                         << rotation.axis.x << ", " << rotation.axis.y << ", " << rotation.axis.z
                         << ") by " << rotation.angle);
            Qx3DTMatrix q;
            ASSERT_TRUE(makeAxisRotationMatrix(q, rotation.angle, rotation.axis));
            // Other lengths and an up vector leaning along the direction keep
            // the target frame.
            const Qx3DPoint c = apply(q, a) * 3.0;
            // The added multiple of c drops out of d x c, and the positive factors 0.5 and 3
            // change nothing but its length, so the expected frame is still q applied to the
            // source frame.
            const Qx3DPoint d = apply(q, b) * 0.5 + c * 0.7;
            Qx3DPoint axis(9, 9, 9);
            double angle = 9.0;
            ASSERT_TRUE(getAxisAngleBetweenFrames(a, b, c, d, axis, angle));
            expectCarriesFrame(a, b, c, d, axis, angle);
        }
    }
}

TEST(AxisAngleBetweenFrames, IdentityAndFailures) {
    Qx3DPoint axis(9, 9, 9);
    double angle = 9.0;
    ASSERT_TRUE(
        getAxisAngleBetweenFrames({0, 0, -1}, {0, 1, 0}, {0, 0, -2}, {0, 3, 0}, axis, angle));
    // With no turn the axis is arbitrary, yet it must still be a unit vector; the expected choice
    // is Z, compared with zero tolerance.
    EXPECT_TRUE(rotationAnglesNear(axis, {0, 0, 1}, 0));
    EXPECT_EQ(angle, 0.0);

    struct Case {
        const char* name;
        Qx3DPoint a, b, c, d;
    };
    // Each row breaks one requirement: a zero direction, an up vector of 5e-8 that counts as zero,
    // or an up vector parallel to its direction in the source or in the target.
    const Case cases[] = {
        {"zero direction", {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}},
        {"zero target up", {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 5e-8, 0}},
        {"source up along the direction", {1, 0, 0}, {-2, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {"target up along the direction", {1, 0, 0}, {0, 1, 0}, {0, 1, 0}, {0, 3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The presets are restored for each row, so that the checks for untouched outputs do not
        // depend on the row before.
        axis.set(9, 9, 9);
        angle = 9.0;
        EXPECT_FALSE(getAxisAngleBetweenFrames(c.a, c.b, c.c, c.d, axis, angle));
        EXPECT_TRUE(rotationAnglesNear(axis, {9, 9, 9}, 0));
        EXPECT_EQ(angle, 9.0);
    }
}

} // namespace
