/*
 * Builds the matrix pair that carries points into texture projection space and back. A base
 * rotation comes from a fixed direction, the camera or a plane fitted to points, and the user's
 * rotation about the depth axis is applied last. Matrices act on column vectors, so the rightmost
 * factor applies first, and each change to forward needs the reversed change to inverse.
 */
#include "materials/textures/QxTextureProjectionFrame.h"

#include "geometry/QxPlaneFitting.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"

#include <numbers>

QxTextureFrameMatrices identityTextureFrame() {
    QxTextureFrameMatrices frame;
    setIdentityMatrix(frame.forward);
    setIdentityMatrix(frame.inverse);
    return frame;
}

QxTextureFrameMatrices textureDirectionRotation(int direction) {
    constexpr double pi = std::numbers::pi;
    // Angles about x, y and z of Rz * Ry * Rx.
    double ax = 0.0;
    double ay = 0.0;
    double az = 0.0;
    switch (direction) {
    // World +X becomes +z' and world +Z becomes +y': the turn about x takes (0,0,1) to (0,1,0),
    // and the turn about y takes (1,0,0) to (0,0,1).
    case kTextureFromPlusX:
        ax = -pi / 2;
        ay = -pi / 2;
        break;
    case kTextureFromMinusX:
        ax = -pi / 2;
        ay = pi / 2;
        break;
    case kTextureFromPlusY:
        ax = pi / 2;
        az = pi;
        break;
    case kTextureFromMinusY:
        ax = -pi / 2;
        break;
    case kTextureFromMinusZ:
        ay = pi;
        break;
    default:
        return identityTextureFrame();
    }
    QxTextureFrameMatrices frame;
    makeRotationMatrix(frame.forward, ax, ay, az);
    // The inverse needs both the negated angles and the opposite multiplication order.
    makeRotationMatrixXYZ(frame.inverse, -ax, -ay, -az);
    return frame;
}

QxTextureFrameMatrices buildTextureProjectionFrame(int direction,
                                                   const QxTextureFrameInputs& inputs) {
    QxTextureFrameMatrices frame;
    if (direction == kTextureFromView) {
        frame = inputs.camera;
    } else {
        const QxTextureFrameMatrices mk =
            direction == kTextureAutomatic ? inputs.automatic : textureDirectionRotation(direction);
        // World goes to user first, then to projection; the inverse undoes the two in reverse
        // order.
        frame.forward = mk.forward * inputs.userSystem.forward;
        frame.inverse = inputs.userSystem.inverse * mk.inverse;
    }
    const double theta = inputs.rotationDegrees * 0.0174532925199433;
    Qx3DTMatrix turnBack;
    Qx3DTMatrix turn;
    makeRotationMatrix(turnBack, 0.0, 0.0, -theta);
    makeRotationMatrix(turn, 0.0, 0.0, theta);
    // Multiplying on the left turns the finished projection axes: at 90 degrees the projected
    // point (1,0) moves to (0,-1).
    frame.forward = turnBack * frame.forward;
    frame.inverse = frame.inverse * turn;
    return frame;
}

QxTextureFrameMatrices computeAutomaticTextureFrame(const std::vector<Qx3DPoint>& points) {
    Qx3DPoint normal(0.0, 0.0, 1.0);
    Qx3DPoint majorAxis(1.0, 0.0, 0.0);
    if (!points.empty()) {
        Qx3DPoint centre;
        Qx3DPoint middleAxis;
        double lambda1 = 0.0;
        double lambda2 = 0.0;
        double lambda3 = 0.0;
        fitPlaneToPoints(points, centre, normal, middleAxis, majorAxis, lambda1, lambda2, lambda3);
    }
    // The angle routine leaves its outputs alone for parallel vectors.
    double ax = 0.0;
    double ay = 0.0;
    double az = 0.0;
    getFrameRotationAngles(majorAxis, normal, ax, ay, az);
    QxTextureFrameMatrices frame;
    // The angles turn the standard axes onto the fitted ones, which is projection to world, so
    // forward takes the reverse rotation.
    makeRotationMatrixXYZ(frame.forward, -ax, -ay, -az);
    makeRotationMatrix(frame.inverse, ax, ay, az);
    return frame;
}
