#pragma once
// The projection frame of texture mapping: the world->projection matrix M and
// its inverse, built from the projection direction, the current user
// coordinate system and the rotation about the projection depth axis z'.

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTMatrix.h"

#include <vector>

// Projection directions, in the order of the direction choice.
enum QxTextureProjectionDirection : int {
    kTextureFromPlusX = 0,
    kTextureFromMinusX = 1,
    kTextureFromPlusY = 2,
    kTextureFromMinusY = 3,
    kTextureFromPlusZ = 4,
    kTextureFromMinusZ = 5,
    kTextureFromView = 6,
    kTextureAutomatic = 7,
};

// A pair of inverse transforms.
struct QxTextureFrameMatrices {
    Qx3DTMatrix forward; // world (or user) -> projection
    Qx3DTMatrix inverse; // projection -> world (or user)
};

// What the frame is built from besides the direction.
struct QxTextureFrameInputs {
    QxTextureFrameMatrices userSystem; // world->user and user->world
    QxTextureFrameMatrices camera;     // main view world->view and view->world
    QxTextureFrameMatrices automatic;  // the operation's automatic frame
    double rotationDegrees = 0.0;
};

// The identity pair.
QxTextureFrameMatrices identityTextureFrame();

// The rotation of directions 0-5 (world axes as seen from that side); the
// identity for any other value.
QxTextureFrameMatrices textureDirectionRotation(int direction);

// M and M^-1 for the direction: directions 0-5 and 7 are taken in the user
// coordinate system, 6 uses the camera matrices as they are; then the
// rotation about z' is applied.
QxTextureFrameMatrices buildTextureProjectionFrame(int direction,
                                                   const QxTextureFrameInputs& inputs);

// The automatic frame of a point cloud (world coordinates): +X' along the
// major axis of the best-fit plane, +Z' along its normal. Without points the
// normal is +Z and the major axis +X.
QxTextureFrameMatrices computeAutomaticTextureFrame(const std::vector<Qx3DPoint>& points);
