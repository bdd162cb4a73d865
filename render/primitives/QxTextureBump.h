#pragma once
// The bump of a texture at a hit: the grey gradient of the 3 x 3 texels
// around the texture point under quadratic B-spline weights, turned into a
// tilt of the shading normal along the surface's texture tangents. Every
// primitive with bump textures uses this one body and supplies its tangents.

#include "geometry/Qx3DPoint.h"

class QxTextureImage;

// What differs between the primitives that use the bump.
struct QxBumpSettings {
    // The grey of a texel is (red + green + blue) / greyDivisor.
    double greyDivisor = 768.0;
    // Round the wrapped texture coordinates to float (as the triangle kinds do).
    bool wrapInFloat = true;
};

// The gradient (per texel) of the grey at texture point (s, t); the point is
// wrapped into [0, 1). Every column and row is taken modulo the image size,
// so a point that wraps to 1.0 reads column 0. False for an empty image.
bool textureBumpGradient(const QxTextureImage& texture, double s, double t,
                         const QxBumpSettings& settings, double& gx, double& gy);

// N = normalise(N - k gx T - k gy B), k = 3 x strength.
void tiltNormalByBump(Qx3DPoint& normal, double strength, double gx, double gy,
                      const Qx3DPoint& tangent, const Qx3DPoint& bitangent);

// The texture tangents of a triangle V1 V2 V3 with texture coordinates
// (s[k], t[k]) at its corners: false (no bump) when the coordinate
// determinant is at most `threshold` in size.
bool triangleBumpTangents(const Qx3DPoint corners[3], const float s[3], const float t[3],
                          double threshold, Qx3DPoint& tangent, Qx3DPoint& bitangent);

// v / |v|, or the zero vector below a length of 1e-12.
Qx3DPoint normalizedOrZero(const Qx3DPoint& v);
