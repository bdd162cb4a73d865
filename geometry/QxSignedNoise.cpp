#include "geometry/QxSignedNoise.h"

#include <algorithm>
#include <cmath>

namespace {

// The lattice cell of one coordinate: its lower corner reduced to 0 … 255 and
// the offset from it.
struct NoiseCell {
    int corner;
    float offset;
};

NoiseCell noiseCell(float v) {
    const double lower = std::floor(static_cast<double>(v));
    // Every float of 2^24 or more is a whole number, so its offset is 0 and
    // only its remainder modulo 256 matters.
    const double wrapped = lower - 256.0 * std::floor(lower / 256.0);
    return {static_cast<int>(wrapped) & 255, static_cast<float>(static_cast<double>(v) - lower)};
}

// The lattice coordinate of v reduced to 0 … 255 (as masking with 255 does).
int noiseLattice(double v) {
    const double lower = std::floor(v);
    return static_cast<int>(lower - 256.0 * std::floor(lower / 256.0)) & 255;
}

int noiseHash(int n) {
    return static_cast<int>(signedNoiseHashTable[static_cast<std::size_t>(n & 255)]);
}

float noiseFade(float s) {
    return (3.0f - 2.0f * s) * s * s;
}

// The corner value of lattice point (i, j, k), all in 0 … 256, at the offset
// (dx, dy, dz) of the point from it.
float noiseCorner(int i, int j, int k, float dx, float dy, float dz) {
    const int h = noiseHash(noiseHash(noiseHash(k) + j) + i);
    const std::array<float, 3>& g = signedNoiseGradients[static_cast<std::size_t>(h)];
    return static_cast<float>(static_cast<double>(g[0]) * dx + static_cast<double>(g[1]) * dy +
                              static_cast<double>(g[2]) * dz);
}

} // namespace

float perlinNoise3(float x, float y, float z) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
        return 0.0f;
    const NoiseCell cx = noiseCell(x);
    const NoiseCell cy = noiseCell(y);
    const NoiseCell cz = noiseCell(z);
    const int i = cx.corner;
    const int j = cy.corner;
    const int k = cz.corner;
    const float fx = cx.offset;
    const float fy = cy.offset;
    const float fz = cz.offset;
    const float u = noiseFade(fx);
    const float v = noiseFade(fy);
    const float w = noiseFade(fz);

    const float c000 = noiseCorner(i, j, k, fx, fy, fz);
    const float c100 = noiseCorner(i + 1, j, k, fx - 1.0f, fy, fz);
    const float c010 = noiseCorner(i, j + 1, k, fx, fy - 1.0f, fz);
    const float c110 = noiseCorner(i + 1, j + 1, k, fx - 1.0f, fy - 1.0f, fz);
    const float c001 = noiseCorner(i, j, k + 1, fx, fy, fz - 1.0f);
    const float c101 = noiseCorner(i + 1, j, k + 1, fx - 1.0f, fy, fz - 1.0f);
    const float c011 = noiseCorner(i, j + 1, k + 1, fx, fy - 1.0f, fz - 1.0f);
    const float c111 = noiseCorner(i + 1, j + 1, k + 1, fx - 1.0f, fy - 1.0f, fz - 1.0f);

    const float x00 = c000 + (c100 - c000) * u;
    const float x10 = c010 + (c110 - c010) * u;
    const float y0 = x00 + (x10 - x00) * v;
    const float x01 = c001 + (c101 - c001) * u;
    const float x11 = c011 + (c111 - c011) * u;
    const float y1 = x01 + (x11 - x01) * v;
    const float result = y0 + (y1 - y0) * w;
    return std::clamp(result, -1.0f, 1.0f);
}

double signedCellNoise(double x, double y, double z) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
        return 0.0;
    const int h = noiseHash(noiseHash(noiseHash(noiseLattice(z)) + noiseLattice(y)) + noiseLattice(x));
    // Entry h of the 768 floats of the gradient rows laid end to end.
    const std::array<float, 3>& row = signedNoiseGradients[static_cast<std::size_t>(h / 3)];
    return static_cast<double>(row[static_cast<std::size_t>(h % 3)]);
}
