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
