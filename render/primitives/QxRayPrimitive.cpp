/*
 * Supplies what a ray primitive answers when its kind overrides nothing, and builds a surface
 * sample from a material. The shadow and volume queries reach the material through the virtual
 * getMaterial and treat null and the sentinel alike, as nothing to read from. A compound kind that
 * answers the sentinel therefore has to override these queries to report its members' effects.
 */
#include "render/primitives/QxRayPrimitive.h"

#include "figures/materials/QxMaterial.h"
#include "render/primitives/QxSurfaceSample.h"

namespace {

// Packed colours (red in the low byte) become floats by this factor.
constexpr double colorScale = 0.003921568859368563;

// Bits above the low 24 are ignored. For example 0x000080FF gives red 255 and green 128, so about
// 1.0 and 0.502, with blue 0.
void unpackColor(std::uint32_t packed, float out[3]) {
    for (int k = 0; k < 3; ++k) {
        out[k] = static_cast<float>(((packed >> (8 * k)) & 0xFFu) * colorScale);
    }
}

// The member pointer selects which entry point is looked for, so one loop serves both volume
// queries. Empty effect slots are skipped, and the first binding with that entry ends the search.
bool anyBinding(const QxMaterial* material, QxPluginEntryPoint QxFunctionalMaterial::*entry) {
    if (material == nullptr || material == noSingleMaterial()) {
        return false;
    }
    for (int i = 0; i < material->getEffectCount(); ++i) {
        const QxFunctionalMaterial* binding = material->getEffect(i);
        if (binding != nullptr && binding->*entry != nullptr) {
            return true;
        }
    }
    return false;
}

} // namespace

// The local static is built once, on the first call, even when threads race for it, so every
// comparison sees the same address.
QxMaterial* noSingleMaterial() {
    // Never part of a document, so no figure's material is ever this one.
    static QxMaterial sentinel;
    return &sentinel;
}

bool QxRayPrimitive::castsShadow() const {
    const QxMaterial* material = getMaterial();
    // The sentinel has to be ruled out before the flag is read, or its own shadow flag would
    // answer for a compound primitive.
    if (material == nullptr || material == noSingleMaterial()) {
        return true;
    }
    return material->getShadowing();
}

bool QxRayPrimitive::getPlane(double[9], double[4]) const {
    return false;
}

bool QxRayPrimitive::hasVolumeEffect() const {
    return anyBinding(getMaterial(), &QxFunctionalMaterial::getVolumeEffect);
}

bool QxRayPrimitive::hasVolumeShadow() const {
    return anyBinding(getMaterial(), &QxFunctionalMaterial::getVolumeShadow);
}

void QxRayPrimitive::getVolumeEffect(double[3], double[3], bool&, const QxRayPrimitive*,
                                     const Qx3DPoint&, const Qx3DPoint&, const Qx3DPoint&,
                                     const Qx3DPoint&, const Qx3DPoint&, int) const {}

void QxRayPrimitive::getVolumeShadow(double[3], bool&, const QxRayPrimitive*, const Qx3DPoint&,
                                     const Qx3DPoint&, const Qx3DPoint&, const float[3],
                                     const Qx3DPoint&, const Qx3DPoint&, bool) const {}

QxSurfaceSample makeSurfaceSample(QxMaterial& material) {
    QxSurfaceSample sample;
    unpackColor(material.getAmbient(), sample.ambient);
    unpackColor(material.getDiffuse(), sample.diffuse);
    unpackColor(material.getSpecular(), sample.specular);
    unpackColor(material.getReflectionColor(), sample.reflectionColor);
    float emission[3];
    unpackColor(material.getEmission(), emission);
    sample.setEmissionColor(emission[0], emission[1], emission[2]);
    sample.setEmissionPower(material.getEmissionPower());
    sample.shininess = material.getShininess();
    sample.opacity = material.getOpacity();
    sample.reflectance = material.getReflection();
    sample.refractiveIndex = material.getRefraction();
    sample.roughness = material.getRoughness();
    sample.castsShadow = material.getShadowing() ? 1 : 0;
    // Only the address is kept, so the material must outlive every use of the sample's pointer.
    sample.material = &material;
    return sample;
}
