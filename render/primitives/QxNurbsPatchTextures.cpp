/*
 * Finds what a NURBS surface's textures do to a hit found directly on one of its patches, for view
 * rays and for shadow rays. Every lookup goes through one helper that picks the figure's binding
 * by kind and turns the hit's (U, V) into a texture point. The hole test only answers yes or no,
 * while the two apply functions overwrite parts of the shading data their caller has already
 * filled, so a kind without a texture leaves that data as it was. Within them the order counts:
 * the transparency texture replaces the opacity that the normal texture has just scaled.
 */
#include "render/primitives/QxNurbsPatchTextures.h"

#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/materials/QxTexture.h"
#include "render/primitives/QxSurfaceSample.h"
#include "render/primitives/QxTexel.h"
#include "render/primitives/QxTextureBump.h"

#include <algorithm>
#include <cstdint>

namespace {

// A clipping texel packed below this makes a hole.
constexpr std::uint32_t clippingLimit = 0x8FFFFF;
constexpr double packedWhite = 16777215.0;

// The values index figure.textures, so their order must stay that of the figure's array.
enum PatchTextureKind { kindNormal, kindBump, kindTransparency, kindGloss, kindReflectance,
                        kindClipping, kindEmission };

// The binding's texture and its texture point at (U, V); null without one.
const QxTexture* patchTexture(const QxNurbsSurfaceFigure& figure, int kind, float U, float V,
                              double& s, double& t) {
    // On null, s and t keep their old values, so callers may read them only after testing the
    // result.
    const QxTextureBinding* binding = figure.textures[static_cast<std::size_t>(kind)].get();
    if (binding == nullptr || binding->texture == nullptr) {
        return nullptr;
    }
    // With repeatU 2 and offsetU 0.25, U = 0.75 gives s = 1.75; the result is not brought back
    // into 0 to 1 here.
    s = binding->repeatU * U + binding->offsetU;
    t = binding->repeatV * V + binding->offsetV;
    return binding->texture;
}

// The packed value counts as one number, not as a grey mean: at strength 1 pure blue gives
// 16711680 / 16777215, about 0.996, but pure red only about 0.000015.
double packedShare(const QxTexture& texture, const QxTexel& texel) {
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
        isKeyColourTexel(*texture, sampleTexel(*texture, s, t, false))) {
        return;
    }
    double gx = 0.0;
    double gy = 0.0;
    if (textureBumpGradient(*texture, s, t, QxBumpSettings{768.0, true}, gx, gy)) {
        // The derivatives are reduced to directions, so the tilt does not depend on how fast the
        // parameters run over the surface. Where a derivative vanishes, as at a pole, there is no
        // direction to take.
        tiltNormalByBump(normal, texture->strength, gx, gy, normalizedOrZero(derivativeU),
                         normalizedOrZero(derivativeV));
    }
}

} // namespace

bool isNurbsPatchTextureHole(const QxNurbsSurfaceFigure& figure, float U, float V) {
    double s = 0.0;
    double t = 0.0;
    // The key colour is not asked here: alpha 0 alone makes the hole.
    if (const QxTexture* texture = patchTexture(figure, kindNormal, U, V, s, t);
        texture != nullptr && texture->hasTransparency() &&
        sampleTexel(*texture, s, t, true).alpha == 0) {
        return true;
    }
    if (const QxTexture* texture = patchTexture(figure, kindClipping, U, V, s, t)) {
        const QxTexel texel = sampleTexel(*texture, s, t, false);
        // Blue of 144 or more never makes a hole; blue of 143 does unless red and green are both
        // 255, which gives exactly the limit.
        if (!isKeyColourTexel(*texture, texel) && texel.packed() < clippingLimit) {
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
        const QxTexel texel = sampleTexel(*texture, s, t, true);
        if (!isKeyColourTexel(*texture, texel)) {
            float color[3];
            scaledTexelColour(*texture, texel, color);
            for (int c = 0; c < 3; ++c) {
                sample.ambient[c] = sample.diffuse[c] = color[c];
            }
            // Scales the opacity already in the sample: 0.8 with alpha 51 becomes 0.16.
            sample.opacity = sample.opacity * texel.alpha / 255.0;
        }
    }
    bumpPatchNormal(figure, shadingNormal, derivativeU, derivativeV, U, V);
    if (const QxTexture* texture = patchTexture(figure, kindTransparency, U, V, s, t)) {
        const QxTexel texel = sampleTexel(*texture, s, t, false);
        if (!isKeyColourTexel(*texture, texel)) {
            // Replaces the opacity, alpha factor included, so it must come after the normal
            // texture. A strength above 1 could exceed full opacity, hence the limit.
            sample.opacity = std::min(1.0, packedShare(*texture, texel));
        }
    }
    if (const QxTexture* texture = patchTexture(figure, kindGloss, U, V, s, t)) {
        const QxTexel texel = sampleTexel(*texture, s, t, false);
        if (!isKeyColourTexel(*texture, texel)) {
            scaledTexelColour(*texture, texel, sample.specular);
        }
    }
    if (const QxTexture* texture = patchTexture(figure, kindReflectance, U, V, s, t)) {
        const QxTexel texel = sampleTexel(*texture, s, t, false);
        if (!isKeyColourTexel(*texture, texel)) {
            // A white texel at strength 2 gives 2.0 here, unlike the opacity above.
            sample.reflectance = packedShare(*texture, texel);
        }
    }
    if (const QxTexture* texture = patchTexture(figure, kindEmission, U, V, s, t)) {
        const QxTexel texel = sampleTexel(*texture, s, t, false);
        if (!isKeyColourTexel(*texture, texel)) {
            float color[3];
            scaledTexelColour(*texture, texel, color);
            sample.setEmissionColor(color[0], color[1], color[2]);
        }
    }
}

// The filter and opacity must hold the material's values on entry, since a missing texture or a
// key colour texel leaves them alone. Hole, normal and opacity rules must match those for view
// rays, or shadows would not fit the visible surface.
void applyNurbsPatchLightTextures(const QxNurbsSurfaceFigure& figure, float filter[3],
                                  double& opacity, Qx3DPoint& shadingNormal,
                                  const Qx3DPoint& derivativeU, const Qx3DPoint& derivativeV,
                                  float U, float V) {
    double s = 0.0;
    double t = 0.0;
    if (const QxTexture* texture = patchTexture(figure, kindNormal, U, V, s, t)) {
        const QxTexel texel = sampleTexel(*texture, s, t, true);
        if (!isKeyColourTexel(*texture, texel)) {
            scaledTexelColour(*texture, texel, filter);
            opacity = opacity * texel.alpha / 255.0;
        }
    }
    bumpPatchNormal(figure, shadingNormal, derivativeU, derivativeV, U, V);
    if (const QxTexture* texture = patchTexture(figure, kindTransparency, U, V, s, t)) {
        const QxTexel texel = sampleTexel(*texture, s, t, false);
        if (!isKeyColourTexel(*texture, texel)) {
            opacity = std::min(1.0, packedShare(*texture, texel));
        }
    }
}
