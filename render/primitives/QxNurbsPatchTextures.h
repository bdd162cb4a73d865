#pragma once
// The seven texture kinds of a NURBS surface figure at a hit on one of its
// Bezier patches. Each binding places its texture by the figure's normalised
// parameters (U, V): s = repeatU U + offsetU, t = repeatV V + offsetV, in
// single precision. The bump tilts the normal along the surface's parameter
// derivatives. A texel equal to a switched-on transparent colour leaves its
// kind out. Nothing allocates.

#include "geometry/Qx3DPoint.h"

class QxNurbsSurfaceFigure;
class QxSurfaceSample;

// True when the hit falls into a hole: alpha 0 in a normal texture that has
// an alpha source, or a clipping texel whose packed value red + 256 green +
// 65536 blue is below 0x8FFFFF (blue weighs most).
bool isNurbsPatchTextureHole(const QxNurbsSurfaceFigure& figure, float U, float V);

// View rays: normal (ambient and diffuse, opacity x alpha), bump (normal),
// transparency (opacity), gloss (specular), reflectance (not limited to 1)
// and emission, in this order.
void applyNurbsPatchTextures(const QxNurbsSurfaceFigure& figure, QxSurfaceSample& sample,
                             Qx3DPoint& shadingNormal, const Qx3DPoint& derivativeU,
                             const Qx3DPoint& derivativeV, float U, float V);

// Shadow rays: normal (filter colour, opacity x alpha), bump and
// transparency.
void applyNurbsPatchLightTextures(const QxNurbsSurfaceFigure& figure, float filter[3],
                                  double& opacity, Qx3DPoint& shadingNormal,
                                  const Qx3DPoint& derivativeU, const Qx3DPoint& derivativeV,
                                  float U, float V);
