// The entry points of cloth.kfm.

#include "FuncMaterials/cloth/core/QxClothAnimation.h"
#include "FuncMaterials/cloth/core/QxClothBrdf.h"
#include "FuncMaterials/cloth/dialog/QxClothSetupDlg.h"
#include "FuncMaterials/frame/QxAnimationExports.h"
#include "FuncMaterials/frame/QxPluginExport.h"
#include "FuncMaterials/frame/QxPluginServices.h"

KM_MATERIAL_PLUGIN_IDENTITY(u"布", u"km.cloth")

KM_PLUGIN_EXPORT void kfm_init(void*, std::int32_t) noexcept {}

KM_PLUGIN_EXPORT std::uint8_t kfm_setup(void** data, std::int32_t* size, std::int32_t index,
                                        std::int32_t left, std::int32_t top, std::int32_t width,
                                        std::int32_t height) noexcept {
    const bool confirmed = pluginGuard(
        [&] {
            if (data == nullptr || size == nullptr) {
                return false;
            }
            cloth::QxSetupDlg dialog(cloth::readClothBlock(*data, *size), index, left, top, width,
                                     height);
            if (dialog.exec() != QDialog::Accepted) {
                return false;
            }
            return writeParameterBlock<cloth::QxClothLayout>(dialog.form().confirmedParams(), data,
                                                             size);
        },
        false);
    return confirmed ? 1 : 0;
}

KM_PLUGIN_EXPORT void kfm_brdf(QxBrdfRecord* record) noexcept {
    if (record != nullptr) {
        pluginGuard([&] { cloth::shadeClothBrdf(*record); });
    }
}

KM_MATERIAL_PLUGIN_ANIMATION_EXPORTS(cloth::QxClothLayout)
