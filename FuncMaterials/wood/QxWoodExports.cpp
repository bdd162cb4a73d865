// The entry points of wood.kfm.

#include "FuncMaterials/frame/QxAnimationExports.h"
#include "FuncMaterials/frame/QxPluginExport.h"
#include "FuncMaterials/frame/QxPluginServices.h"
#include "FuncMaterials/wood/core/QxWoodAnimation.h"
#include "FuncMaterials/wood/core/QxWoodShading.h"
#include "FuncMaterials/wood/dialog/QxWoodSetupDlg.h"

KM_MATERIAL_PLUGIN_IDENTITY(u"木目", u"km.wood")

KM_PLUGIN_EXPORT std::uint8_t kfm_setup(void** data, std::int32_t* size, std::int32_t index,
                                        std::int32_t left, std::int32_t top, std::int32_t width,
                                        std::int32_t height) noexcept {
    const bool confirmed = pluginGuard(
        [&] {
            if (data == nullptr || size == nullptr) {
                return false;
            }
            wood::QxSetupDlg dialog(wood::readWoodBlock(*data, *size), index, left, top, width,
                                    height);
            if (dialog.exec() != QDialog::Accepted) {
                return false;
            }
            return writeParameterBlock<wood::QxWoodLayout>(dialog.form().confirmedParams(), data,
                                                           size);
        },
        false);
    return confirmed ? 1 : 0;
}

KM_PLUGIN_EXPORT void kfm_getCrossMaterial(QxCrossMaterialRecord* record) noexcept {
    if (record != nullptr) {
        pluginGuard([&] { wood::shadeWoodCrossMaterial(*record); });
    }
}

KM_PLUGIN_EXPORT void kfm_getLightCrossParams(QxLightCrossRecord* record) noexcept {
    if (record != nullptr) {
        pluginGuard([&] { wood::shadeWoodLightCross(*record); });
    }
}

KM_PLUGIN_EXPORT std::uint8_t kfm_isDisplacement(void* data, std::int32_t size) noexcept {
    return wood::isWoodDisplacement(data, size) ? 1 : 0;
}

KM_PLUGIN_EXPORT void kfm_getDisplacement(QxDisplacementRecord* record) noexcept {
    if (record != nullptr) {
        pluginGuard([&] { wood::displaceWoodPoint(*record); });
    }
}

KM_MATERIAL_PLUGIN_ANIMATION_EXPORTS(wood::QxWoodLayout)
