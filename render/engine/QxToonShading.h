#pragma once
// Toon shading: the built-in shading function of toon renders. Diffuse and
// specular light become flat bands: a surface is fully lit once the light
// falls on it more steeply than the toon blur width, and a highlight shows at
// full strength just above half of the specular peak. The render procedure
// installs it in currentShadingFunction and sets the blur width before any
// worker starts, and restores defaultShade after the last one has ended.

#include "render/primitives/QxShading.h"

// The toon blur width (the render setting lightShadowBlur, 0..1).
void setToonBlurWidth(float width);
float getToonBlurWidth();

// Sets color (does not add to it) to ambient light x ambient colour plus the
// banded diffuse and specular terms of every light, measured with the unit
// directions towards the lights. The sample's opacity is not used.
void toonShade(double color[3], const Qx3DPoint& normal, std::span<const Qx3DPoint> lightVectors,
               std::span<const Qx3DPoint> lightDirections,
               std::span<const QxLightColor> lightColors, const Qx3DPoint& rayDirection,
               const QxSurfaceSample& sample, const float ambientLight[3]);
