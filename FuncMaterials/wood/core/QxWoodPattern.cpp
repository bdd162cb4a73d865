/*
 * Turns a point's distance from the ring axis into a value in 0..1. woodValue picks the two
 * coordinates across the axis, subtracts the offsets, shifts them by noise and passes distance and
 * sample width, in the same unit, to one of three profiles. For a width other than 0 the profile
 * is averaged over it by a difference of integrals.
 */
#include "FuncMaterials/wood/core/QxWoodPattern.h"

#include "FuncMaterials/frame/QxShadingHelpers.h"

#include <algorithm>
#include <cmath>

namespace wood {

namespace {

// Window integral of the fractional part of r.
double woodTriangleIntegral(double r) {
    // Each whole ring adds 0.5 and the remaining part f adds f * f / 2: 1.5 gives 0.625. Below 0
    // the result is the negative of that for |r|, so a window reaching past the axis averages a
    // mirrored profile.
    if (r > 0.0) {
        const double m = std::floor(r);
        return (m + (r - m) * (r - m)) * 0.5;
    }
    const double m = std::ceil(r);
    return (m - (r - m) * (r - m)) * 0.5;
}

// Window integral of the squared fractional part of r.
double woodQuadraticIntegral(double r) {
    const double m = r > 0.0 ? std::floor(r) : std::ceil(r);
    const double f = r - m;
    return (m + f * f * f) / 3.0;
}

double woodFraction(double r) {
    return r - std::floor(r);
}

} // namespace

double woodSineProfile(double r, double w) {
    if (w == 0.0) {
        return (std::sin(r) + 1.0) * 0.5;
    }
    return ((std::cos(r - w / 2) - std::cos(r + w / 2)) / w + 1.0) * 0.5;
}

double woodTriangleProfile(double r, double w) {
    if (w == 0.0) {
        return woodFraction(r);
    }
    // At the jump r = 1 with w = 0.5 this is (0.53125 - 0.28125) / 0.5 = 0.5, where the unfiltered
    // profile falls from nearly 1 to 0.
    return (woodTriangleIntegral(r + w / 2) - woodTriangleIntegral(r - w / 2)) / w;
}

double woodQuadraticProfile(double r, double w) {
    if (w == 0.0) {
        const double f = woodFraction(r);
        return f * f;
    }
    return (woodQuadraticIntegral(r + w / 2) - woodQuadraticIntegral(r - w / 2)) / w;
}

float woodValue(const QxWoodParams& params, float x, float y, float z, float spot) {
    if (params.direction > 2 || params.profile > 2) {
        return 0.0f;
    }
    const float s = std::max(params.size, 0.001f);
    const float t = std::max(params.turbulenceSize, 0.001f);

    // In-plane coordinates (u, v) and the ring-axis coordinate a.
    float u = 0.0f;
    float v = 0.0f;
    switch (params.direction) {
    case 0:
        u = y;
        v = z;
        break;
    case 1:
        u = z;
        v = x;
        break;
    default:
        u = x;
        v = y;
        break;
    }
    u -= params.offset1;
    v -= params.offset2;

    if (params.turbulence > 0.00000001f) {
        // Size 2 and turbulence size 1 give k = 0.05, so the noise grows with the rings. spot
        // takes the same factor to stay in noise units.
        const float k = 0.1f / (s * t);
        const float amplitude = 15.0f * params.turbulence * s;
        const float width = spot * k;
        float nx = 0.0f;
        float ny = 0.0f;
        float nz = 0.0f;
        // Puts u and v back in x, y, z order, so the noise lies along the same axes for each
        // direction.
        switch (params.direction) {
        case 0:
            nx = x * k;
            ny = u * k;
            nz = v * k;
            break;
        case 1:
            nx = v * k;
            ny = y * k;
            nz = u * k;
            break;
        default:
            nx = u * k;
            ny = v * k;
            nz = z * k;
            break;
        }
        const float du = amplitude * (filteredNoise(nx, ny, nz, width) - 0.5f);
        // A second sample 1.17 units further along y, so that u and v get different shifts.
        const float dv = amplitude * (filteredNoise(nx, ny + 1.17f * k, nz, width) - 0.5f);
        u += du;
        v += dv;
    }

    double value = 0.0;
    if (params.profile == 0) {
        // The sine needs radians, 2 pi per ring, while the other profiles count rings. With s = 2
        // a distance of 3 is 9.42 here and 1.5 below.
        const float f = 6.28318f / s;
        const float r = std::sqrt((u * f) * (u * f) + (v * f) * (v * f));
        const float w = spot * f;
        value = woodSineProfile(r, w);
    } else {
        const float us = u / s;
        const float vs = v / s;
        const float r = std::sqrt(us * us + vs * vs);
        const float w = spot / s;
        value = params.profile == 1 ? woodTriangleProfile(r, w) : woodQuadraticProfile(r, w);
    }
    // Hostile blocks (huge sizes or offsets) may overflow the ring coordinate
    // or cancel in the window difference: keep the value finite and in range.
    if (!(value > 0.0)) {
        // NaN fails the test above and ends here too.
        return 0.0f;
    }
    return value < 1.0 ? static_cast<float>(value) : 1.0f;
}

} // namespace wood
