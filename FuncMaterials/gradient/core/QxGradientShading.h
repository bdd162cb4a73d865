#pragma once
// The gradient background: the colour of a ray leaving the scene by its
// elevation, from a list of colours between a start and an end angle,
// optionally repeated and disturbed by noise, restricted to the upper and/or
// lower hemisphere and blended over the host's background colour. Calls the
// host's noise, colour spline and spot angle through the frame's services.

#include "interfaces/QxPluginRecords.h"

namespace gradient {

// Blends the gradient of `record.block` into `record.color`.
void shadeGradientBackground(QxBackgroundRecord& record);

} // namespace gradient
