#pragma once
// The per-corner formulas of texture mapping by projection: the projection
// box, parallel projection, box, cylinder and sphere, and the seam correction
// of the wrapping methods. All points here are projection-space points p' = M p.

#include "geometry/Qx3DPoint.h"

#include <span>

// Mapping methods, in the order of the method choice.
enum QxTextureMappingMethod : int {
    kTextureParallel = 0,
    kTextureCylinder = 1,
    kTextureSphere = 2,
    kTextureBox = 3,
};

// The box of the mapped geometry in projection space.
struct QxTextureProjectionBox {
    Qx3DPoint max{-9999999999.0, -9999999999.0, -9999999999.0};
    Qx3DPoint min{9999999999.0, 9999999999.0, 9999999999.0};

    void add(const Qx3DPoint& p);
    Qx3DPoint centre() const;
    // Widens every side by the mapping's margin of 5e-05, then shifts the box
    // so that its centre is base (its size kept).
    void enlargeAndCentreOn(const Qx3DPoint& base);
};

// Starts and counts of one application; the counts are the effective ones
// (see effectiveTextureCount).
struct QxTextureTiling {
    double startU = 0.0;
    double startV = 0.0;
    double countU = 1.0;
    double countV = 1.0;
};

// A count whose magnitude is below 5e-05 becomes 5e-05.
double effectiveTextureCount(double count);

// How an element's corners are mapped: its corners in projection space and the
// (u, v) arrays that receive them (one entry per corner). Entries that a
// formula leaves unwritten keep their values.
struct QxTextureElement {
    std::span<const Qx3DPoint> corners;
    std::span<float> u;
    std::span<float> v;
    // A triangle takes its centroid as (p0 + p1 + p2) * 0.3333333, a face as
    // the mean of its corners.
    bool triangle = false;
};

void mapTextureParallel(const QxTextureElement& element, const QxTextureProjectionBox& box,
                        const QxTextureTiling& tiling);

// The box side (1..6) of a projection-space normal; ties go to the later test.
int textureBoxSide(const Qx3DPoint& normal);
void mapTextureBox(const QxTextureElement& element, int side, const QxTextureProjectionBox& box,
                   const QxTextureTiling& tiling);

// singleTriangle: the element is a lone triangle figure, which turns the angle
// for any dy > 0 instead of dy > 5e-05.
void mapTextureCylinder(const QxTextureElement& element, const QxTextureProjectionBox& box,
                        const QxTextureTiling& tiling, bool singleTriangle);
void mapTextureSphere(const QxTextureElement& element, const QxTextureProjectionBox& box,
                      const QxTextureTiling& tiling);

// Keeps an element from spanning the whole texture across the seam of a
// wrapping method: consecutive corners (cyclic) whose u differ by more than
// half of |countU| are brought together by adding |countU| to the smaller.
void correctTextureSeam(std::span<float> u, double countU);

// The normal of a polygon face: the sum over corners of
// (p[j] - p[j-1]) x (p[j+1] - p[j]), normalised (zero stays zero).
Qx3DPoint textureFaceNormal(std::span<const Qx3DPoint> corners);
