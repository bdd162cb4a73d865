/*
 * Works out what a shadow ray keeps after crossing one textured triangle. A working state starts
 * from the material's sample and the caller's normal, the textures alter it, the material crossing
 * uses it, and its normal and refractive index go back to the caller.
 */
#include "render/primitives/QxTexturedLightCross.h"

#include "render/primitives/QxPrimitiveSupport.h"

void crossTexturedElementLight(const QxRecordHeadSource& head, QxMaterial* material,
                               const QxElementTextures& textures, const Qx3DPoint corners[3],
                               const double w[3], Qx3DPoint& shadingNormal, double& refractiveIndex,
                               double transmission[3], const Qx3DPoint& crossing,
                               const Qx3DPoint& origin, const Qx3DPoint& segment,
                               const Qx3DPoint& lightDirection, const float lightColor[3],
                               std::uint8_t atInfinity, std::uint8_t quasiCaustics,
                               const double* quasiCausticsStrength) {
    const QxSurfaceSample sample = copyRenderSample(material);
    // The normal passed in must already be the blended one, since the state starts from it.
    QxLightCrossState state = startLightCross(sample, shadingNormal);
    refractiveIndex = sample.refractiveIndex;
    // Kinds without a texture leave the state as it is.
    applyLightTextures(textures, state.filter, state.opacity, state.shadingNormal, corners, w);
    // Must follow the textures, because the crossing works with the filter, opacity and normal
    // they leave in the state.
    applyLightCross(head, material, sample, state, transmission, crossing, origin, segment,
                    lightDirection, lightColor, atInfinity, quasiCaustics, quasiCausticsStrength);
    shadingNormal = state.shadingNormal;
    refractiveIndex = state.refractiveIndex;
}
