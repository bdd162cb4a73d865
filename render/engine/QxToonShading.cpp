/*
 * Shades one sample by running each light's diffuse cosine and half-vector highlight through a
 * short linear ramp that saturates at full strength, with a file-wide ramp width shared by both.
 */
#include "render/engine/QxToonShading.h"

#include "render/primitives/QxSurfaceSample.h"

#include <algorithm>
#include <cmath>

namespace {

// Read without a lock or atomic on every shading call, so writing it while another thread shades
// is a data race.
float toonBlurWidth = 0.025f;

} // namespace

void setToonBlurWidth(float width) {
    toonBlurWidth = width;
}

float getToonBlurWidth() {
    return toonBlurWidth;
}

void toonShade(double color[3], const Qx3DPoint& normal, std::span<const Qx3DPoint> lightVectors,
               std::span<const Qx3DPoint> lightDirections,
               std::span<const QxLightColor> lightColors, const Qx3DPoint& rayDirection,
               const QxSurfaceSample& sample, const float ambientLight[3]) {
    const double exponent = sample.shininess < 1.0 ? 1.0 : sample.shininess;
    const double b = toonBlurWidth;
    const bool specular = sample.specular[0] > 5e-5f || sample.specular[1] > 5e-5f ||
                          sample.specular[2] > 5e-5f;
    // The shortest span bounds the loop; lightVectors contributes nothing but its length.
    const std::size_t count =
        std::min({lightVectors.size(), lightDirections.size(), lightColors.size()});
    double sum[3] = {0.0, 0.0, 0.0};
    for (std::size_t i = 0; i < count; ++i) {
        // The unit direction: how steeply the light falls, whatever its distance.
        const Qx3DPoint& u = lightDirections[i];
        const QxLightColor& c = lightColors[i];
        const double d = Qx3DPoint::dot(normal, u);
        if (d <= 0.0) {
            continue;
        }
        // With b = 0.025, d = 0.01 gives 0.4 and d = 0.025 gives 1. A zero width never divides,
        // since d is positive here.
        const double f = b > d ? d / b : 1.0;
        for (int k = 0; k < 3; ++k) {
            sum[k] += f * c[static_cast<std::size_t>(k)] * sample.diffuse[k];
        }
        if (!specular) {
            continue;
        }
        const Qx3DPoint h = u - rayDirection;
        const double hn = Qx3DPoint::dot(normal, h);
        const double length = h.length();
        // Keeps the base of pow positive and avoids dividing by zero when u equals rayDirection;
        // the negated tests also reject NaN.
        if (!(hn > 0.0) || !(length > 0.0)) {
            continue;
        }
        const double s = std::pow(hn / length, exponent);
        if (s > 0.5) {
            // With b = 0.025, s = 0.51 gives 0.4. A width above 0.5 keeps even the peak s = 1
            // below full strength: b = 1 gives 0.5.
            const double t = s < 0.5 + b ? (s - 0.5) / b : 1.0;
            for (int k = 0; k < 3; ++k) {
                sum[k] += t * c[static_cast<std::size_t>(k)] * sample.specular[k];
            }
        }
    }
    for (int k = 0; k < 3; ++k) {
        // The sum is not clamped, so several lights can push a channel above 1.
        color[k] = ambientLight[k] * sample.ambient[k] + sum[k];
    }
}
