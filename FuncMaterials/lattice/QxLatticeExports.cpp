// The exports of the lattice plug-in ("格子", "km.lattice").

#include "FuncMaterials/pattern/core/QxPatternShading.h"
#include "FuncMaterials/pattern/dialog/QxSetupDlg.h"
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
                                          lattice::latticeDefaultDirection, data, size, index, left,
                                          top, width, height);
               },
               false)
               ? 1
               : 0;
}

KM_PLUGIN_EXPORT void kfm_getCrossMaterial(QxCrossMaterialRecord* record) noexcept {
    if (record != nullptr) {
        pluginGuard([&] { lattice::latticeCrossMaterial(*record); });
    }
}

KM_PLUGIN_EXPORT void kfm_getLightCrossParams(QxLightCrossRecord* record) noexcept {
    if (record != nullptr) {
        pluginGuard([&] { lattice::latticeLightCross(*record); });
    }
}
