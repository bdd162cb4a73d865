#pragma once
// The gradient background: the colour of a ray leaving the scene by its
// elevation, from a list of colours between a start and an end angle,
// optionally repeated and disturbed by noise, restricted to the upper and/or
// lower hemisphere and blended over the host's background colour.

#include "render/primitives/QxPluginRecords.h"

// The host services the shading calls (null ones are skipped).
struct QxGradientServices {
    QxSignedNoiseService signedNoise = nullptr;
    QxColorSplineService colorSpline = nullptr;
    QxSpotAngleService spotAngle = nullptr;
};

// Blends the gradient of `record.block` into `record.color`.
void shadeGradientBackground(QxBackgroundRecord& record, const QxGradientServices& services);
