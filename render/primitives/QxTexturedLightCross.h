#pragma once
// A shadow ray crossing a textured surface element (a tessellation or
// subdivision triangle): the material's sample, filtered by the element's
// colour, bump and transparency textures at the weights `w` of `corners`,
// then the material plug-ins' crossing (applyLightCross). The shading normal
// and the refractive index come back as the crossing leaves them.

#include "render/primitives/QxMaterialPluginCalls.h"
#include "render/primitives/QxSurfaceTextures.h"

#include <cstdint>

class QxMaterial;

void crossTexturedElementLight(const QxRecordHeadSource& head, QxMaterial* material,
                               const QxElementTextures& textures, const Qx3DPoint corners[3],
                               const double w[3], Qx3DPoint& shadingNormal, double& refractiveIndex,
                               double transmission[3], const Qx3DPoint& crossing,
                               const Qx3DPoint& origin, const Qx3DPoint& segment,
                               const Qx3DPoint& lightDirection, const float lightColor[3],
                               std::uint8_t atInfinity, std::uint8_t quasiCaustics,
                               const double* quasiCausticsStrength);
