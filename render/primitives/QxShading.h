#pragma once
// The built-in shading at a hit and the light a surface lets through on a
// shadow ray. Primitives reach the shading only through currentShadingFunction
// (shade uses it when no functional material offers a BRDF).

#include "render/primitives/QxRayPrimitive.h"

// The signature of every built-in shading function: adds to color the light
// of the lists at a point with the unit normal, seen along rayDirection.
using QxShadingFunction = void (*)(double color[3], const Qx3DPoint& normal,
                                   std::span<const Qx3DPoint> lightVectors,
                                   std::span<const Qx3DPoint> lightDirections,
                                   std::span<const QxLightColor> lightColors,
                                   const Qx3DPoint& rayDirection, const QxSurfaceSample& sample,
                                   const float ambientLight[3]);

// Diffuse (N.L x opacity x diffuse x light) for every light with N.L >= 0,
// a specular term with exponent max(1, shininess) when some specular channel
// exceeds 5e-5, and ambient x ambient light, weighted by the opacity when it
// is below 0.99995. The light count is that of lightVectors.
void defaultShade(double color[3], const Qx3DPoint& normal,
                  std::span<const Qx3DPoint> lightVectors,
                  std::span<const Qx3DPoint> lightDirections,
                  std::span<const QxLightColor> lightColors, const Qx3DPoint& rayDirection,
                  const QxSurfaceSample& sample, const float ambientLight[3]);

// light *= filter x (1 - opacity) per channel; with angleMode the factor
// (1 - opacity) becomes f - f x opacity, f = |normal . rayDirection| to the
// power (refractiveIndex - 1) x angleFactor (the normal taken as unit).
// Callers cut the light to zero instead when the opacity exceeds 0.9999.
void attenuateShadowLight(const float filter[3], const Qx3DPoint& normal, double light[3],
                          double opacity, const Qx3DPoint& rayDirection, double refractiveIndex,
                          bool angleMode, double angleFactor);

// The shading used by primitives whose material has no BRDF plug-in:
// defaultShade, replaced only while no render worker runs (toon renders).
extern QxShadingFunction currentShadingFunction;
