/*
 * Both forms choose a hit's starting sample in the same order: no material, the material's stored
 * sample, then a fresh one. They must stay in step, or callers would start from different
 * surfaces.
 */
#include "render/primitives/QxPrimitiveSupport.h"

#include "figures/materials/QxMaterial.h"
#include "render/primitives/QxRayPrimitive.h"

QxSurfaceSample copyRenderSample(QxMaterial* material) {
    if (material == nullptr) {
        return {};
    }
    if (const QxSurfaceSample* sample = material->getRenderSample()) {
        return *sample;
    }
    return makeSurfaceSample(*material);
}

void copyRenderSample(QxMaterial* material, QxSurfaceSample& out) {
    if (material == nullptr) {
        out = {};
    } else if (const QxSurfaceSample* sample = material->getRenderSample()) {
        out = *sample;
    } else {
        out = makeSurfaceSample(*material);
    }
}
