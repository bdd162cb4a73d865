#pragma once
// The record the pixel workers keep for every image pixel beside its colour:
// mask value, depths, the material seen, coverage and normal. The toon
// outline pass, the image effects, the mask and depth exports and the
// extension interface read it. Records are allocated as one value-initialised
// array, so every word starts at zero.

#include <cstddef>

class QxMaterial;

struct QxPixelInfo {
    // Mask value: 0 where only background was seen.
    float alpha = 0.0f;
    // Depth of the surface; -1 where nothing was hit.
    float depth = 0.0f;
    // Written beside the depth; the toon depth lines read it.
    float secondDepth = 0.0f;
    // The material of the surface seen, or null.
    QxMaterial* material = nullptr;
    // 1 where a surface covers the pixel, 0 where none, fractions under
    // anti-aliasing.
    float coverage = 0.0f;
    float normal[3] = {0.0f, 0.0f, 0.0f};

    // A record counts as covered when its alpha exceeds this.
    static constexpr float kCoveredAlpha = 5e-5f;
};

static_assert(sizeof(void*) != 8 || sizeof(QxPixelInfo) == 40,
              "QxPixelInfo is 40 bytes on 64-bit targets");
static_assert(offsetof(QxPixelInfo, alpha) == 0);
