#pragma once
// The seven texture kinds at a ray hit on a textured triangle: the hole test,
// the view-ray changes of the sample and the shading normal, and the
// shadow-ray changes of the filter colour, the opacity and the normal. The
// triangle kinds gather their element's entries into QxElementTextures and
// call these on the stack; nothing is allocated.

#include "geometry/Qx3DPoint.h"

class QxSurfaceSample;
class QxTexture;

// One kind's texture and its coordinates (s, t) at the element's three corners.
struct QxElementTexture {
    const QxTexture* texture = nullptr; // null: the kind does not apply
    float s[3] = {0.0f, 0.0f, 0.0f};
    float t[3] = {0.0f, 0.0f, 0.0f};
    // Set when the element knows the texture point of the hit itself (a
    // patch interpolates its own corners); otherwise the corners' values are
    // blended by the hit's weights.
    bool hitPointKnown = false;
    double hitS = 0.0;
    double hitT = 0.0;
};

// The element's entries of the seven kinds (normal, bump, transparency,
// gloss, reflectance, clipping, emission) and what differs between the
// primitives that use them.
struct QxElementTextures {
    QxElementTexture kinds[7];
    // Grey divisor of the view-ray bump (765 for mesh triangles, else 768).
    double viewBumpGreyDivisor = 768.0;
    // Largest texture-coordinate determinant that gives no bump.
    double bumpDeterminantThreshold = 5e-5;
    // Transparency, reflectance and clipping read the packed texel value
    // (blue * 65536 + green * 256 + red, blue most significant) instead of
    // the byte sum: opacity and reflectivity take it over 16777215, and a
    // clipping texel below 0x8FFFFF cuts (Loop-surface micro-triangles).
    bool packedTexelValue = false;

    bool any() const {
        for (const QxElementTexture& kind : kinds) {
            if (kind.texture != nullptr) {
                return true;
            }
        }
        return false;
    }
};

// True when the hit at weights w (of corners 1, 2, 3) falls into a hole: an
// alpha of 0 in a normal texture that has an alpha source, or a clipping
// texel darker than 383 (red + green + blue) that is not the transparent
// colour.
bool isTextureHole(const QxElementTextures& textures, const double w[3]);

// View rays: normal (ambient and diffuse, opacity x alpha), bump (normal),
// transparency (opacity), gloss (specular), reflectance, emission, in this
// order; a texel equal to a switched-on transparent colour leaves its kind out.
void applySurfaceTextures(const QxElementTextures& textures, Qx3DPoint& shadingNormal,
                          QxSurfaceSample& sample, const Qx3DPoint corners[3], const double w[3]);

// Shadow rays: normal (filter colour, opacity x alpha), bump (grey / 768) and
// transparency (opacity).
void applyLightTextures(const QxElementTextures& textures, float filter[3], double& opacity,
                        Qx3DPoint& shadingNormal, const Qx3DPoint corners[3], const double w[3]);
