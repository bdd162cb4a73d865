#include "render/primitives/QxSurfaceTextures.h"

#include "figures/materials/QxTexture.h"
#include "render/primitives/QxSurfaceSample.h"
#include "render/primitives/QxTextureBump.h"

#include <algorithm>
#include <cstdint>

namespace {

// The float value of 1/255.
constexpr double texelScale = 0.003921568859368563;

struct SurfaceTexel {
    std::uint8_t rgb[3] = {0, 0, 0};
    std::uint8_t alpha = 255;

    int sum() const { return rgb[0] + rgb[1] + rgb[2]; }
    std::int32_t packed() const { return rgb[2] * 65536 + rgb[1] * 256 + rgb[0]; }
    // Strength times the texel's measure for transparency and reflectance:
    // the packed value over 16777215, or the byte sum over 765.
    double scaledMeasure(double strength, bool packedValue) const {
        return packedValue ? strength * (packed() / 16777215.0) : strength * sum() / 765.0;
    }
};

void texturePoint(const QxElementTexture& entry, const double w[3], double& s, double& t) {
    if (entry.hitPointKnown) {
        s = entry.hitS;
        t = entry.hitT;
        return;
    }
    s = static_cast<float>(entry.s[0] * w[0] + entry.s[1] * w[1] + entry.s[2] * w[2]);
    t = static_cast<float>(entry.t[0] * w[0] + entry.t[1] * w[1] + entry.t[2] * w[2]);
}

SurfaceTexel sampleKind(const QxElementTexture& entry, const double w[3], bool filtered) {
    double s = 0.0;
    double t = 0.0;
    texturePoint(entry, w, s, t);
    SurfaceTexel texel;
    const QxTexture& texture = *entry.texture;
    if (filtered) {
        texture.sampleFiltered(s, t, texture.interpolation, texel.rgb[0], texel.rgb[1],
                               texel.rgb[2], texel.alpha);
    } else {
        texture.sample(s, t, texture.interpolation, texel.rgb[0], texel.rgb[1], texel.rgb[2]);
    }
    return texel;
}

bool isTransparentTexel(const QxTexture& texture, const SurfaceTexel& texel) {
    return texture.transparentColorOn && texel.rgb[0] == texture.transparentColor[0] &&
           texel.rgb[1] == texture.transparentColor[1] &&
           texel.rgb[2] == texture.transparentColor[2];
}

void scaledColor(const QxTexture& texture, const SurfaceTexel& texel, float out[3]) {
    for (int c = 0; c < 3; ++c) {
        out[c] = static_cast<float>(texture.strength * texelScale * texel.rgb[c]);
    }
}

// The bump of one entry on the normal; the grey divisor and the determinant
// threshold come from the caller.
void bumpNormal(const QxElementTexture& entry, const double w[3], const Qx3DPoint corners[3],
                double greyDivisor, double threshold, Qx3DPoint& normal) {
    const QxTexture& texture = *entry.texture;
    if (texture.bumpDisplacement) {
        return;
    }
    const SurfaceTexel texel = sampleKind(entry, w, false);
    if (isTransparentTexel(texture, texel)) {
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

double transparencyOpacity(const QxTexture& texture, const SurfaceTexel& texel, bool packed) {
    return std::min(1.0, texel.scaledMeasure(texture.strength, packed));
}

} // namespace

bool isTextureHole(const QxElementTextures& textures, const double w[3]) {
    const QxElementTexture& normal = textures.kinds[0];
    if (normal.texture != nullptr && normal.texture->hasTransparency() &&
        sampleKind(normal, w, true).alpha == 0) {
        return true;
    }
    const QxElementTexture& clipping = textures.kinds[5];
    if (clipping.texture != nullptr) {
        const SurfaceTexel texel = sampleKind(clipping, w, false);
        const bool cut =
            textures.packedTexelValue ? texel.packed() < 0x8FFFFF : texel.sum() < 383;
        if (!isTransparentTexel(*clipping.texture, texel) && cut) {
            return true;
        }
    }
    return false;
}

void applySurfaceTextures(const QxElementTextures& textures, Qx3DPoint& shadingNormal,
                          QxSurfaceSample& sample, const Qx3DPoint corners[3], const double w[3]) {
    if (const QxElementTexture& entry = textures.kinds[0]; entry.texture != nullptr) {
        const SurfaceTexel texel = sampleKind(entry, w, true);
        if (!isTransparentTexel(*entry.texture, texel)) {
            float color[3];
            scaledColor(*entry.texture, texel, color);
            for (int c = 0; c < 3; ++c) {
                sample.ambient[c] = sample.diffuse[c] = color[c];
            }
            sample.opacity = sample.opacity * texel.alpha / 255.0;
        }
    }
    if (const QxElementTexture& entry = textures.kinds[1]; entry.texture != nullptr) {
        bumpNormal(entry, w, corners, textures.viewBumpGreyDivisor,
                   textures.bumpDeterminantThreshold, shadingNormal);
    }
    if (const QxElementTexture& entry = textures.kinds[2]; entry.texture != nullptr) {
        const SurfaceTexel texel = sampleKind(entry, w, false);
        if (!isTransparentTexel(*entry.texture, texel)) {
            sample.opacity = transparencyOpacity(*entry.texture, texel, textures.packedTexelValue);
        }
    }
    if (const QxElementTexture& entry = textures.kinds[3]; entry.texture != nullptr) {
        const SurfaceTexel texel = sampleKind(entry, w, false);
        if (!isTransparentTexel(*entry.texture, texel)) {
            scaledColor(*entry.texture, texel, sample.specular);
        }
    }
    if (const QxElementTexture& entry = textures.kinds[4]; entry.texture != nullptr) {
        const SurfaceTexel texel = sampleKind(entry, w, false);
        if (!isTransparentTexel(*entry.texture, texel)) {
            sample.reflectance =
                texel.scaledMeasure(entry.texture->strength, textures.packedTexelValue);
        }
    }
    if (const QxElementTexture& entry = textures.kinds[6]; entry.texture != nullptr) {
        const SurfaceTexel texel = sampleKind(entry, w, false);
        if (!isTransparentTexel(*entry.texture, texel)) {
            float color[3];
            scaledColor(*entry.texture, texel, color);
            sample.setEmissionColor(color[0], color[1], color[2]);
        }
    }
}

void applyLightTextures(const QxElementTextures& textures, float filter[3], double& opacity,
                        Qx3DPoint& shadingNormal, const Qx3DPoint corners[3], const double w[3]) {
    if (const QxElementTexture& entry = textures.kinds[0]; entry.texture != nullptr) {
        const SurfaceTexel texel = sampleKind(entry, w, true);
        if (!isTransparentTexel(*entry.texture, texel)) {
            scaledColor(*entry.texture, texel, filter);
            opacity = opacity * texel.alpha / 255.0;
        }
    }
    if (const QxElementTexture& entry = textures.kinds[1]; entry.texture != nullptr) {
        bumpNormal(entry, w, corners, 768.0, textures.bumpDeterminantThreshold, shadingNormal);
    }
    if (const QxElementTexture& entry = textures.kinds[2]; entry.texture != nullptr) {
        const SurfaceTexel texel = sampleKind(entry, w, false);
        if (!isTransparentTexel(*entry.texture, texel)) {
            opacity = transparencyOpacity(*entry.texture, texel, textures.packedTexelValue);
        }
    }
}
