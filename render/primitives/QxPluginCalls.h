#pragma once
// Typed calls of the plug-in entry points a binding stores untyped. An entry
// point is cast back to its real type only here; before each call the
// binding's parameter block and size go into the record's first two fields.

#include "figures/materials/QxFunctionalBackground.h"
#include "figures/materials/QxFunctionalMaterial.h"
#include "interfaces/QxPluginRecords.h"

// Stores a typed entry point in a binding's untyped slot.
template <class Record>
QxPluginEntryPoint toPluginEntryPoint(void (*entry)(Record*)) {
    return reinterpret_cast<QxPluginEntryPoint>(entry);
}

namespace qxplugin_detail {

template <class Record>
void call(QxPluginEntryPoint entry, const std::uint8_t* block, int size, Record& record) {
    record.head.block = block;
    record.head.size = static_cast<std::uint32_t>(size);
    reinterpret_cast<void (*)(Record*)>(entry)(&record);
}

} // namespace qxplugin_detail

// Each calls the binding's entry point when it has one; false when it has not.
inline bool callCrossMaterial(const QxFunctionalMaterial& binding, QxCrossMaterialRecord& record) {
    if (binding.getCrossMaterial == nullptr) {
        return false;
    }
    qxplugin_detail::call(binding.getCrossMaterial, binding.data.get(), binding.size, record);
    return true;
}

inline bool callLightCross(const QxFunctionalMaterial& binding, QxLightCrossRecord& record) {
    if (binding.getLightCrossParams == nullptr) {
        return false;
    }
    qxplugin_detail::call(binding.getLightCrossParams, binding.data.get(), binding.size, record);
    return true;
}

inline bool callBrdf(const QxFunctionalMaterial& binding, QxBrdfRecord& record) {
    if (binding.brdf == nullptr) {
        return false;
    }
    qxplugin_detail::call(binding.brdf, binding.data.get(), binding.size, record);
    return true;
}

inline bool callVolumeEffect(const QxFunctionalMaterial& binding, QxVolumeEffectRecord& record) {
    if (binding.getVolumeEffect == nullptr) {
        return false;
    }
    qxplugin_detail::call(binding.getVolumeEffect, binding.data.get(), binding.size, record);
    return true;
}

inline bool callVolumeShadow(const QxFunctionalMaterial& binding, QxVolumeShadowRecord& record) {
    if (binding.getVolumeShadow == nullptr) {
        return false;
    }
    qxplugin_detail::call(binding.getVolumeShadow, binding.data.get(), binding.size, record);
    return true;
}

inline bool callDisplacement(const QxFunctionalMaterial& binding, QxDisplacementRecord& record) {
    if (binding.getDisplacement == nullptr) {
        return false;
    }
    qxplugin_detail::call(binding.getDisplacement, binding.data.get(), binding.size, record);
    return true;
}

inline bool callBackgroundColor(const QxFunctionalBackground& binding,
                                QxBackgroundRecord& record) {
    if (binding.getColor == nullptr) {
        return false;
    }
    record.block = binding.data.get();
    record.size = static_cast<std::uint32_t>(binding.size);
    reinterpret_cast<QxBackgroundColorEntry>(binding.getColor)(&record);
    return true;
}
