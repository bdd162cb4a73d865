/*
 * Applies an element's textures to a ray hit. Each kind has a fixed slot in the kinds array, and
 * each lookup goes from the corner coordinates and hit weights through texturePoint to a texel,
 * which then replaces or scales a surface value. isTextureHole changes nothing and is the one
 * place that reads the clipping slot, so the two apply functions don't cut holes themselves. A
 * slot with a null texture is passed over, and the helpers rely on that check because they
 * dereference the texture at once.
 */
#include "render/primitives/QxSurfaceTextures.h"

#include "figures/materials/QxTexture.h"
#include "render/primitives/QxSurfaceSample.h"
#include "render/primitives/QxTexel.h"
#include "render/primitives/QxTextureBump.h"

#include <algorithm>
#include <cstdint>

namespace {

// Strength times the texel's measure for transparency and reflectance: the
// packed value over 16777215, or the byte sum over 765.
double scaledMeasure(const QxTexel& texel, double strength, bool packedValue) {
    // The two measures agree on black and white but not between: pure red at strength 1 gives 255
    // / 765 = 0.333 as a byte sum, yet only about 0.000015 packed, where red is the lowest byte.
    return packedValue ? strength * (texel.packed() / 16777215.0)
                       : strength * texel.sum() / 765.0;
}

void texturePoint(const QxElementTexture& entry, const double w[3], double& s, double& t) {
    if (entry.hitPointKnown) {
        s = entry.hitS;
        t = entry.hitT;
        return;
    }
    // Blended coordinates are rounded to single precision, while a known hit point is passed on as
    // it is. Corner values 0, 1, 0 with weights 0.5, 0.25, 0.25 give 0.25.
    s = static_cast<float>(entry.s[0] * w[0] + entry.s[1] * w[1] + entry.s[2] * w[2]);
    t = static_cast<float>(entry.t[0] * w[0] + entry.t[1] * w[1] + entry.t[2] * w[2]);
}

QxTexel sampleKind(const QxElementTexture& entry, const double w[3], bool filtered) {
    double s = 0.0;
    double t = 0.0;
    texturePoint(entry, w, s, t);
    return sampleTexel(*entry.texture, s, t, filtered);
}

// The bump of one entry on the normal; the grey divisor and the determinant
// threshold come from the caller.
void bumpNormal(const QxElementTexture& entry, const double w[3], const Qx3DPoint corners[3],
                double greyDivisor, double threshold, Qx3DPoint& normal) {
    const QxTexture& texture = *entry.texture;
    if (texture.bumpDisplacement) {
        return;
    }
    const QxTexel texel = sampleKind(entry, w, false);
    if (isKeyColourTexel(texture, texel)) {
        return;
    }
    Qx3DPoint tangent;
    Qx3DPoint bitangent;
    if (!triangleBumpTangents(corners, entry.s, entry.t, threshold, tangent, bitangent)) {
        return;
    }
    double s = 0.0;
    double t = 0.0;
    texturePoint(entry, w, s, t);
    double gx = 0.0;
    double gy = 0.0;
    if (textureBumpGradient(texture, s, t, QxBumpSettings{greyDivisor, true}, gx, gy)) {
        tiltNormalByBump(normal, texture.strength, gx, gy, tangent, bitangent);
    }
}

double transparencyOpacity(const QxTexture& texture, const QxTexel& texel, bool packed) {
    // Capped because strength can push the measure past 1: strength 2 with a byte sum of 510 gives
    // 1.33 and ends as 1. Reflectance uses the same measure without the cap.
    return std::min(1.0, scaledMeasure(texel, texture.strength, packed));
}

} // namespace

bool isTextureHole(const QxElementTextures& textures, const double w[3]) {
    const QxElementTexture& normal = textures.kinds[0];
    // The transparency check comes first, so a normal texture without an alpha source is not
    // sampled here.
    if (normal.texture != nullptr && normal.texture->hasTransparency() &&
        sampleKind(normal, w, true).alpha == 0) {
        return true;
    }
    const QxElementTexture& clipping = textures.kinds[5];
    if (clipping.texture != nullptr) {
        const QxTexel texel = sampleKind(clipping, w, false);
        // By byte sum a grey of 127 (381) is cut and 128 (384) is kept. Packed, blue decides
        // almost alone: 0x90 or more is never cut, and 0x8F escapes only with green and red both
        // at 255.
        const bool cut =
            textures.packedTexelValue ? texel.packed() < 0x8FFFFF : texel.sum() < 383;
        if (!isKeyColourTexel(*clipping.texture, texel) && cut) {
            return true;
        }
    }
    return false;
}

void applySurfaceTextures(const QxElementTextures& textures, Qx3DPoint& shadingNormal,
                          QxSurfaceSample& sample, const Qx3DPoint corners[3], const double w[3]) {
    if (const QxElementTexture& entry = textures.kinds[0]; entry.texture != nullptr) {
        const QxTexel texel = sampleKind(entry, w, true);
        if (!isKeyColourTexel(*entry.texture, texel)) {
            float color[3];
            scaledTexelColour(*entry.texture, texel, color);
            for (int c = 0; c < 3; ++c) {
                sample.ambient[c] = sample.diffuse[c] = color[c];
            }
            // Scales the material's opacity instead of replacing it: 0.8 with an alpha of 51 gives
            // 0.16.
            sample.opacity = sample.opacity * texel.alpha / 255.0;
        }
    }
    if (const QxElementTexture& entry = textures.kinds[1]; entry.texture != nullptr) {
        bumpNormal(entry, w, corners, textures.viewBumpGreyDivisor,
                   textures.bumpDeterminantThreshold, shadingNormal);
    }
    if (const QxElementTexture& entry = textures.kinds[2]; entry.texture != nullptr) {
        const QxTexel texel = sampleKind(entry, w, false);
        if (!isKeyColourTexel(*entry.texture, texel)) {
            // Replaces the opacity, including any alpha scaling by the normal texture above, so
            // this step must come after that one. A texel of the key colour keeps the earlier
            // value.
            sample.opacity = transparencyOpacity(*entry.texture, texel, textures.packedTexelValue);
        }
    }
    if (const QxElementTexture& entry = textures.kinds[3]; entry.texture != nullptr) {
        const QxTexel texel = sampleKind(entry, w, false);
        if (!isKeyColourTexel(*entry.texture, texel)) {
            scaledTexelColour(*entry.texture, texel, sample.specular);
        }
    }
    if (const QxElementTexture& entry = textures.kinds[4]; entry.texture != nullptr) {
        const QxTexel texel = sampleKind(entry, w, false);
        if (!isKeyColourTexel(*entry.texture, texel)) {
            sample.reflectance =
                scaledMeasure(texel, entry.texture->strength, textures.packedTexelValue);
        }
    }
    if (const QxElementTexture& entry = textures.kinds[6]; entry.texture != nullptr) {
        const QxTexel texel = sampleKind(entry, w, false);
        if (!isKeyColourTexel(*entry.texture, texel)) {
            float color[3];
            scaledTexelColour(*entry.texture, texel, color);
            // Goes through the setter so that the emitting flag is recomputed; the emission power
            // stays the material's own.
            sample.setEmissionColor(color[0], color[1], color[2]);
        }
    }
}

// Filter, opacity and normal are updated in place, so the caller fills them with the material's
// values first; kinds without a texture leave them so. Gloss, reflectance and emission are not
// read, as they play no part in the light let through.
void applyLightTextures(const QxElementTextures& textures, float filter[3], double& opacity,
                        Qx3DPoint& shadingNormal, const Qx3DPoint corners[3], const double w[3]) {
    if (const QxElementTexture& entry = textures.kinds[0]; entry.texture != nullptr) {
        const QxTexel texel = sampleKind(entry, w, true);
        if (!isKeyColourTexel(*entry.texture, texel)) {
            scaledTexelColour(*entry.texture, texel, filter);
            opacity = opacity * texel.alpha / 255.0;
        }
    }
    if (const QxElementTexture& entry = textures.kinds[1]; entry.texture != nullptr) {
        // The divisor is fixed here and ignores viewBumpGreyDivisor, so where that is 765 a shadow
        // ray's bumped normal can differ slightly from the view ray's.
        bumpNormal(entry, w, corners, 768.0, textures.bumpDeterminantThreshold, shadingNormal);
    }
    if (const QxElementTexture& entry = textures.kinds[2]; entry.texture != nullptr) {
        const QxTexel texel = sampleKind(entry, w, false);
        if (!isKeyColourTexel(*entry.texture, texel)) {
            // As for view rays, this overrides the opacity that the normal texture's alpha has
            // just scaled.
            opacity = transparencyOpacity(*entry.texture, texel, textures.packedTexelValue);
        }
    }
}
