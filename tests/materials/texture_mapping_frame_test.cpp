/*
 * Checks the matrix pairs that carry a world point into a texture projection frame and back. The
 * tests fill an inputs structure with forward and inverse matrices for the user system, the camera
 * and the automatic frame, build a frame for one direction, and push known points through both of
 * its matrices. A separate test fits an automatic frame to a point set and checks how it lies. In
 * the projected result x' and y' span the texture plane and z' is the depth.
 */
#include "materials/textures/QxTextureProjectionFrame.h"

#include "geometry/QxTransforms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

Qx3DPoint textureFrameApply(const Qx3DTMatrix& m, const Qx3DPoint& p) {
    return p.transformed(m);
}

void expectTextureFramePointNear(const Qx3DPoint& actual, const Qx3DPoint& expected,
                                 double tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace

TEST(TextureMappingFrame, DirectionsMapAKnownPointAndInvertExactly) {
    struct Case {
        int direction;
        Qx3DPoint expected;
    };
    // The depth z' is the coordinate along the viewing axis, negated for the minus directions.
    // From +X, (1, 2, 3) gives x' = y = 2, y' = z = 3 and z' = x = 1; from -X both x' and z'
    // change sign, while y' stays 3.
    const Case cases[] = {
        {kTextureFromPlusX, {2, 3, 1}},  {kTextureFromMinusX, {-2, 3, -1}},
        {kTextureFromPlusY, {-1, 3, 2}}, {kTextureFromMinusY, {1, 3, -2}},
        {kTextureFromPlusZ, {1, 2, 3}},  {kTextureFromMinusZ, {-1, 2, -3}},
    };
    QxTextureFrameInputs inputs;
    inputs.userSystem = identityTextureFrame();
    inputs.camera = identityTextureFrame();
    inputs.automatic = identityTextureFrame();
    const Qx3DPoint point(1, 2, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        const QxTextureFrameMatrices frame = buildTextureProjectionFrame(c.direction, inputs);
        const Qx3DPoint projected = textureFrameApply(frame.forward, point);
        expectTextureFramePointNear(projected, c.expected, 1e-12);
        expectTextureFramePointNear(textureFrameApply(frame.inverse, projected), point, 1e-12);
    }
}

TEST(TextureMappingFrame, UserSystemCameraAndRotationEnterTheFrame) {
    QxTextureFrameInputs inputs;
    // A user system shifted by (10, 0, 0): world (11, 2, 3) is user (1, 2, 3).
    makeTranslationMatrix(inputs.userSystem.forward, -10, 0, 0);
    // Forward and inverse are filled in separately, so the two must be kept opposite by hand.
    makeTranslationMatrix(inputs.userSystem.inverse, 10, 0, 0);
    // A camera turned by 0.5 about Z: its matrices are used without the user system.
    makeRotationMatrix(inputs.camera.forward, 0, 0, 0.5);
    makeRotationMatrix(inputs.camera.inverse, 0, 0, -0.5);
    inputs.automatic = identityTextureFrame();

    const QxTextureFrameMatrices plusX = buildTextureProjectionFrame(kTextureFromPlusX, inputs);
    expectTextureFramePointNear(textureFrameApply(plusX.forward, {11, 2, 3}), {2, 3, 1}, 1e-12);
    expectTextureFramePointNear(textureFrameApply(plusX.inverse, {2, 3, 1}), {11, 2, 3}, 1e-12);

    const QxTextureFrameMatrices view = buildTextureProjectionFrame(kTextureFromView, inputs);
    // Had the user shift been applied too, x = 1 would have become -9 before the turn.
    expectTextureFramePointNear(textureFrameApply(view.forward, {1, 0, 0}),
                                {std::cos(0.5), std::sin(0.5), 0}, 1e-12);

    // A rotation of 90 degrees turns the projection plane: x' becomes -y'.
    inputs.rotationDegrees = 90.0;
    const QxTextureFrameMatrices turned = buildTextureProjectionFrame(kTextureFromPlusZ, inputs);
    // The user shift comes first: (11, 0, 0) becomes (1, 0, 0), and the turn then takes it to (0,
    // -1, 0).
    expectTextureFramePointNear(textureFrameApply(turned.forward, {11, 0, 0}), {0, -1, 0}, 1e-9);
    expectTextureFramePointNear(textureFrameApply(turned.inverse, {0, -1, 0}), {11, 0, 0}, 1e-9);
}

TEST(TextureMappingFrame, AutomaticFrameLiesInTheFittedPlaneAlongItsLongSide) {
    // A flat 4 x 1 rectangle tilted by 30 degrees about its long side's axis X.
    Qx3DTMatrix tilt;
    makeRotationMatrix(tilt, 0.5235987755982988, 0, 0);
    std::vector<Qx3DPoint> points;
    // With y as the inner loop, points 0 and 4 are the corners (-2, -0.5) and (2, -0.5), which
    // differ only along the long side.
    for (double x : {-2.0, 0.0, 2.0})
        for (double y : {-0.5, 0.5})
            points.push_back(Qx3DPoint(x, y, 0).transformed(tilt) + Qx3DPoint(5, 6, 7));
    const QxTextureFrameMatrices frame = computeAutomaticTextureFrame(points);
    const Qx3DPoint first = textureFrameApply(frame.forward, points[0]);
    for (const Qx3DPoint& p : points) {
        const Qx3DPoint projected = textureFrameApply(frame.forward, p);
        // All points at one depth: the frame lies in the plane.
        EXPECT_NEAR(projected.z, first.z, 1e-9);
        expectTextureFramePointNear(textureFrameApply(frame.inverse, projected), p, 1e-9);
    }
    // The long side runs along x'.
    const Qx3DPoint along =
        textureFrameApply(frame.forward, points[4]) - textureFrameApply(frame.forward, points[0]);
    // The absolute value is taken because the fitted axis may point either way along the long
    // side.
    EXPECT_NEAR(std::fabs(along.x), 4.0, 1e-9);
    EXPECT_NEAR(along.y, 0.0, 1e-9);

    // No points means nothing to fit, and the result is the identity.
    const QxTextureFrameMatrices empty = computeAutomaticTextureFrame({});
    expectTextureFramePointNear(textureFrameApply(empty.forward, {1, 2, 3}), {1, 2, 3}, 1e-12);
}
