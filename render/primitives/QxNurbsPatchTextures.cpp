#include "render/primitives/QxNurbsPatchTextures.h"

#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/materials/QxTexture.h"
#include "render/primitives/QxSurfaceSample.h"
#include "render/primitives/QxTextureBump.h"

#include <algorithm>
#include <cstdint>

namespace {

// The float value of 1/255.
constexpr double texelScale = 0.003921568859368563;
// A clipping texel packed below this makes a hole.
constexpr std::uint32_t clippingLimit = 0x8FFFFF;
constexpr double packedWhite = 16777215.0;

enum PatchTextureKind { kindNormal, kindBump, kindTransparency, kindGloss, kindReflectance,
                        kindClipping, kindEmission };

struct PatchTexel {
    std::uint8_t rgb[3] = {0, 0, 0};
    std::uint8_t alpha = 255;

    std::uint32_t packed() const {
        return rgb[0] + 256u * rgb[1] + 65536u * rgb[2];
    }
};

// The binding's texture and its texture point at (U, V); null without one.
const QxTexture* patchTexture(const QxNurbsSurfaceFigure& figure, int kind, float U, float V,
                              double& s, double& t) {
    const QxTextureBinding* binding = figure.textures[static_cast<std::size_t>(kind)].get();
    if (binding == nullptr || binding->texture == nullptr) {
        return nullptr;
    }
    s = binding->repeatU * U + binding->offsetU;
    t = binding->repeatV * V + binding->offsetV;
    return binding->texture;
}

PatchTexel samplePatch(const QxTexture& texture, double s, double t, bool withAlpha) {
    PatchTexel texel;
    if (withAlpha) {
        texture.sampleFiltered(s, t, texture.interpolation, texel.rgb[0], texel.rgb[1],
                               texel.rgb[2], texel.alpha);
    } else {
        texture.sample(s, t, texture.interpolation, texel.rgb[0], texel.rgb[1], texel.rgb[2]);
    }
    return texel;
}

bool isKeyTexel(const QxTexture& texture, const PatchTexel& texel) {
    return texture.transparentColorOn && texel.rgb[0] == texture.transparentColor[0] &&
           texel.rgb[1] == texture.transparentColor[1] &&
           texel.rgb[2] == texture.transparentColor[2];
}

void scaledPatchColor(const QxTexture& texture, const PatchTexel& texel, float out[3]) {
    for (int c = 0; c < 3; ++c) {
        out[c] = static_cast<float>(texture.strength * texelScale * texel.rgb[c]);
    }
}

double packedShare(const QxTexture& texture, const PatchTexel& texel) {
    return texture.strength * texel.packed() / packedWhite;
}

// The bump of the figure's bump binding on the normal, along the parameter
// derivatives. A texture marked for displacement does not bump.
void bumpPatchNormal(const QxNurbsSurfaceFigure& figure, Qx3DPoint& normal,
                     const Qx3DPoint& derivativeU, const Qx3DPoint& derivativeV, float U,
                     float V) {
    double s = 0.0;
    double t = 0.0;
    const QxTexture* texture = patchTexture(figure, kindBump, U, V, s, t);
    if (texture == nullptr || texture->bumpDisplacement ||
        isKeyTexel(*texture, samplePatch(*texture, s, t, false))) {
        return;
    }
    double gx = 0.0;
    double gy = 0.0;
    if (textureBumpGradient(*texture, s, t, QxBumpSettings{768.0, true}, gx, gy)) {
        tiltNormalByBump(normal, texture->strength, gx, gy, normalizedOrZero(derivativeU),
                         normalizedOrZero(derivativeV));
    }
}

} // namespace

bool isNurbsPatchTextureHole(const QxNurbsSurfaceFigure& figure, float U, float V) {
    double s = 0.0;
    double t = 0.0;
    if (const QxTexture* texture = patchTexture(figure, kindNormal, U, V, s, t);
        texture != nullptr && texture->hasTransparency() &&
        samplePatch(*texture, s, t, true).alpha == 0) {
        return true;
    }
    if (const QxTexture* texture = patchTexture(figure, kindClipping, U, V, s, t)) {
        const PatchTexel texel = samplePatch(*texture, s, t, false);
        if (!isKeyTexel(*texture, texel) && texel.packed() < clippingLimit) {
            return true;
        }
    }
    return false;
}

void applyNurbsPatchTextures(const QxNurbsSurfaceFigure& figure, QxSurfaceSample& sample,
                             Qx3DPoint& shadingNormal, const Qx3DPoint& derivativeU,
                             const Qx3DPoint& derivativeV, float U, float V) {
    double s = 0.0;
    double t = 0.0;
    if (const QxTexture* texture = patchTexture(figure, kindNormal, U, V, s, t)) {
        const PatchTexel texel = samplePatch(*texture, s, t, true);
        if (!isKeyTexel(*texture, texel)) {
            float color[3];
            scaledPatchColor(*texture, texel, color);
            for (int c = 0; c < 3; ++c) {
                sample.ambient[c] = sample.diffuse[c] = color[c];
            }
            sample.opacity = sample.opacity * texel.alpha / 255.0;
        }
    }
    bumpPatchNormal(figure, shadingNormal, derivativeU, derivativeV, U, V);
    if (const QxTexture* texture = patchTexture(figure, kindTransparency, U, V, s, t)) {
        const PatchTexel texel = samplePatch(*texture, s, t, false);
        if (!isKeyTexel(*texture, texel)) {
            sample.opacity = std::min(1.0, packedShare(*texture, texel));
        }
    }
    if (const QxTexture* texture = patchTexture(figure, kindGloss, U, V, s, t)) {
        const PatchTexel texel = samplePatch(*texture, s, t, false);
        if (!isKeyTexel(*texture, texel)) {
            scaledPatchColor(*texture, texel, sample.specular);
        }
    }
    if (const QxTexture* texture = patchTexture(figure, kindReflectance, U, V, s, t)) {
        const PatchTexel texel = samplePatch(*texture, s, t, false);
        if (!isKeyTexel(*texture, texel)) {
            sample.reflectance = packedShare(*texture, texel);
        }
    }
    if (const QxTexture* texture = patchTexture(figure, kindEmission, U, V, s, t)) {
        const PatchTexel texel = samplePatch(*texture, s, t, false);
        if (!isKeyTexel(*texture, texel)) {
            float color[3];
            scaledPatchColor(*texture, texel, color);
            sample.setEmissionColor(color[0], color[1], color[2]);
        }
    }
}

void applyNurbsPatchLightTextures(const QxNurbsSurfaceFigure& figure, float filter[3],
                                  double& opacity, Qx3DPoint& shadingNormal,
                                  const Qx3DPoint& derivativeU, const Qx3DPoint& derivativeV,
                                  float U, float V) {
    double s = 0.0;
    double t = 0.0;
    if (const QxTexture* texture = patchTexture(figure, kindNormal, U, V, s, t)) {
        const PatchTexel texel = samplePatch(*texture, s, t, true);
        if (!isKeyTexel(*texture, texel)) {
            scaledPatchColor(*texture, texel, filter);
            opacity = opacity * texel.alpha / 255.0;
        }
    }
    bumpPatchNormal(figure, shadingNormal, derivativeU, derivativeV, U, V);
    if (const QxTexture* texture = patchTexture(figure, kindTransparency, U, V, s, t)) {
        const PatchTexel texel = samplePatch(*texture, s, t, false);
        if (!isKeyTexel(*texture, texel)) {
            opacity = std::min(1.0, packedShare(*texture, texel));
        }
    }
}
