// The exports of the lattice plug-in ("格子", "km.lattice").

#include "FuncMaterials/checker/core/QxPatternShading.h"
#include "FuncMaterials/checker/dialog/QxSetupDlg.h"
#include "FuncMaterials/frame/QxAnimationExports.h"
#include "FuncMaterials/frame/QxPluginExport.h"
#include "FuncMaterials/frame/QxPluginServices.h"
#include "FuncMaterials/lattice/core/QxLatticePattern.h"

KM_MATERIAL_PLUGIN_IDENTITY(u"格子", u"km.lattice")
KM_MATERIAL_PLUGIN_ANIMATION_EXPORTS(lattice::LatticeLayout)

KM_PLUGIN_EXPORT std::uint8_t kfm_setup(void** data, std::int32_t* size, std::int32_t index,
                                        std::int32_t left, std::int32_t top, std::int32_t width,
                                        std::int32_t height) noexcept {
    return pluginGuard(
               [&] {
                   return runPatternSetup(pattern::latticeDialogKind(),
                                          lattice::latticeDefaultDirection, data, size, index,
                                          left, top, width, height);
               },
               false)
               ? 1
               : 0;
}

KM_PLUGIN_EXPORT void kfm_getCrossMaterial(QxCrossMaterialRecord* record) noexcept {
    pluginGuard([&] {
        const auto params = lattice::LatticeLayout::read(record->head.block, record->head.size);
        const auto sample = pattern::patternSampleOf(record->head, record->hitPoint,
                                                     pattern::PatternOrigin::boxMinimum, params);
        pattern::shadePatternCross(*record, params, lattice::latticeValue(params, sample));
    });
}

KM_PLUGIN_EXPORT void kfm_getLightCrossParams(QxLightCrossRecord* record) noexcept {
    pluginGuard([&] {
        const auto params = lattice::LatticeLayout::read(record->head.block, record->head.size);
        const auto sample = pattern::patternSampleOf(record->head, record->hitPoint,
                                                     pattern::PatternOrigin::boxMinimum, params);
        pattern::shadePatternLightCross(*record, params, lattice::latticeValue(params, sample));
    });
}
