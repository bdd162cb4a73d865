// The entry points of nebulo.kfm, the vapor volume effect ("km.vapor").

#include "FuncMaterials/frame/QxAnimationExports.h"
#include "FuncMaterials/frame/QxPluginExport.h"
#include "FuncMaterials/frame/QxPluginServices.h"
#include "FuncMaterials/nebulo/core/QxVaporAnimation.h"
#include "FuncMaterials/nebulo/core/QxVaporMarch.h"
#include "FuncMaterials/nebulo/dialog/QxSetupDlg.h"

#include <QTimer>

using namespace vapor;

KM_MATERIAL_PLUGIN_IDENTITY(u"蒸気", u"km.vapor")

KM_MATERIAL_PLUGIN_ANIMATION_EXPORTS(QxVaporLayout)

KM_PLUGIN_EXPORT std::uint8_t kfm_setup(void** data, std::int32_t* size, std::int32_t index,
                                        std::int32_t left, std::int32_t top, std::int32_t width,
                                        std::int32_t height) noexcept {
    return pluginGuard(
               [&] {
                   if (data == nullptr || size == nullptr) {
                       return false;
                   }
                   const QxVaporParams params = readVaporParams(*data, *size);
                   QxSetupDlg dialog(QxVaporForm::fromParams(params), index, left, top, width,
                                     height);
                   // Raised once shown: the dialog has no parent to stay above.
                   QTimer::singleShot(0, &dialog, [&dialog] { dialog.raise(); });
                   if (dialog.exec() != QDialog::Accepted) {
                       return false;
                   }
                   return writeParameterBlock<QxVaporLayout>(dialog.form().toParams(false), data,
                                                             size);
               },
               false)
               ? 1
               : 0;
}

KM_PLUGIN_EXPORT void kfm_getVolumeEffect(QxVolumeEffectRecord* record) noexcept {
    if (record != nullptr) {
        pluginGuard([&] { vaporVolumeEffect(*record); });
    }
}

KM_PLUGIN_EXPORT void kfm_getVolumeShadow(QxVolumeShadowRecord* record) noexcept {
    if (record != nullptr) {
        pluginGuard([&] { vaporVolumeShadow(*record); });
    }
}
