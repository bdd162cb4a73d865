// The material's post effect on a finished image: one QxImageEffectRecord
// passed to every effect that has kfm_getImageEffect.

#include "figures/materials/QxMaterial.h"

#include "interfaces/QxPluginRecords.h"

// Empty effect slots and effects without the entry do not count; applyImageEffect skips the same
// ones in its own loop.
bool QxMaterial::hasImageEffect(const QxMaterial& material) {
    for (int i = 0; i < material.getEffectCount(); ++i) {
        const QxFunctionalMaterial* effect = material.getEffect(i);
        if (effect != nullptr && effect->getImageEffect != nullptr) {
            return true;
        }
    }
    return false;
}

void QxMaterial::applyImageEffect(const QxMaterial& material, float* red, float* green, float* blue,
                                  const float* opacity, const float* distance,
                                  const float* secondDistance, float* const* normalPlanes,
                                  const std::int32_t* materialPlane, const float* coverage,
                                  int width, int height, int materialIndex) {
    if (!hasImageEffect(material)) {
        return;
    }
    // One record serves all effects, and the colour planes are passed as writable pointers, not
    // copied. Effects therefore run in list order, each on what the earlier ones left in red,
    // green and blue, so changing the order can change the image.
    QxImageEffectRecord record{};
    record.width = width;
    record.height = height;
    record.materialIndex = materialIndex;
    record.red = red;
    record.green = green;
    record.blue = blue;
    record.opacity = opacity;
    record.distance = distance;
    record.secondDistance = secondDistance;
    record.normalPlanes = normalPlanes;
    record.materialPlane = materialPlane;
    record.coverage = coverage;
    for (int i = 0; i < material.getEffectCount(); ++i) {
        const QxFunctionalMaterial* effect = material.getEffect(i);
        if (effect == nullptr || effect->getImageEffect == nullptr) {
            continue;
        }
        // Only the parameter block and its size belong to the single effect, so they must be set
        // before each call; otherwise an effect would read its predecessor's block. The record
        // borrows the block, which the effect keeps owning.
        record.block = effect->data.get();
        record.size = effect->size;
        reinterpret_cast<QxImageEffectEntry>(effect->getImageEffect)(&record);
    }
}
