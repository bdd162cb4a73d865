#pragma once
// The annual rings of the wood: a ring coordinate around the ring axis,
// disturbed by filtered noise and box-filtered over the image sample's width.

#include "FuncMaterials/wood/core/QxWoodBlock.h"

namespace wood {

// The ring value in 0..1 at q (relative to the box centre, pattern space)
// for a sample width `spot`. A direction or profile above 2 gives 0. A filter
// width of 0 gives the unfiltered profile.
float woodValue(const QxWoodParams& params, float x, float y, float z, float spot);

// The three ring profiles at ring coordinate r, averaged over a window of
// width w (w = 0: the profile at r).
double woodSineProfile(double r, double w);
double woodTriangleProfile(double r, double w);
double woodQuadraticProfile(double r, double w);

} // namespace wood
