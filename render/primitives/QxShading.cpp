/*
 * Sums the light reflected at a hit and dims the light that passes through a surface on a shadow
 * ray. defaultShade adds to the caller's color and keeps what is already there, while
 * attenuateShadowLight multiplies the caller's light in place, so successive surfaces compound.
 * Neither function keeps state between calls.
 */
#include "render/primitives/QxShading.h"

#include "render/primitives/QxSurfaceSample.h"

#include <algorithm>
#include <cmath>

// A constant address, so the pointer is set before any dynamic initialiser runs.
QxShadingFunction currentShadingFunction = &defaultShade;

void defaultShade(double color[3], const Qx3DPoint& normal,
                  std::span<const Qx3DPoint> lightVectors,
                  std::span<const Qx3DPoint> lightDirections,
                  std::span<const QxLightColor> lightColors, const Qx3DPoint& rayDirection,
                  const QxSurfaceSample& sample, const float ambientLight[3]) {
    const double exponent = sample.shininess < 1.0 ? 1.0 : sample.shininess;
    const double opacity = sample.opacity;
    const bool partial = opacity < 0.99995;
    const bool specular = sample.specular[0] > 5e-5f || sample.specular[1] > 5e-5f ||
                          sample.specular[2] > 5e-5f;
    const std::size_t count =
        std::min({lightVectors.size(), lightDirections.size(), lightColors.size()});
    for (std::size_t i = 0; i < count; ++i) {
        const Qx3DPoint& l = lightDirections[i];
        const QxLightColor& c = lightColors[i];
        const double d = Qx3DPoint::dot(l, normal);
        if (d < 0.0) {
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            color[k] += d * opacity * sample.diffuse[k] * c[static_cast<std::size_t>(k)];
        }
        if (specular) {
            // rayDirection points towards the surface, so subtracting it gives the unnormalised
            // half vector. With light and viewer both along the normal, h is twice the normal, hn
            // / length is 2 / 2 and the term is 1.
            const Qx3DPoint h = l - rayDirection;
            const double hn = Qx3DPoint::dot(h, normal);
            const double length = h.length();
            // Keeps pow away from a negative base and the division away from a zero-length h.
            if (hn > 0.0 && length > 0.0) {
                const double term = std::pow(hn / length, exponent);
                for (int k = 0; k < 3; ++k) {
                    color[k] += sample.specular[k] * term * c[static_cast<std::size_t>(k)];
                }
            }
        }
    }
    const double weight = partial ? opacity : 1.0;
    for (int k = 0; k < 3; ++k) {
        color[k] += sample.ambient[k] * ambientLight[k] * weight;
    }
}

void attenuateShadowLight(const float filter[3], const Qx3DPoint& normal, double light[3],
                          double opacity, const Qx3DPoint& rayDirection, double refractiveIndex,
                          bool angleMode, double angleFactor) {
    double f = 1.0 - opacity;
    if (angleMode) {
        const double c = std::fabs(Qx3DPoint::dot(-normal.normalized(), rayDirection));
        // An index of 1 makes the exponent 0 and the angle irrelevant. With c = 0.5, index 1.5 and
        // factor 2 the power is 0.5, and opacity 0.25 then leaves f = 0.375.
        const double power = std::pow(c, (refractiveIndex - 1.0) * angleFactor);
        f = power - power * opacity;
    }
    for (int k = 0; k < 3; ++k) {
        light[k] *= filter[k] * f;
    }
}
