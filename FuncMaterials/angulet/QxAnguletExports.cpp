// The entry points of angulet.kfm, the angle-dependent colour ("km.angulet").

#include "FuncMaterials/angulet/core/QxAnguletAnimation.h"
#include "FuncMaterials/angulet/core/QxAnguletShading.h"
#include "FuncMaterials/angulet/dialog/CSetupDlg.h"
#include "FuncMaterials/frame/QxAnimationExports.h"
#include "FuncMaterials/frame/QxPluginExport.h"
#include "FuncMaterials/frame/QxPluginServices.h"

#include <QTimer>

using namespace angulet;

KM_MATERIAL_PLUGIN_IDENTITY(u"angulet", u"km.angulet")

KM_MATERIAL_PLUGIN_ANIMATION_EXPORTS(QxAnguletLayout)

KM_PLUGIN_EXPORT std::uint8_t kfm_setup(void** data, std::int32_t* size, std::int32_t index,
                                        std::int32_t left, std::int32_t top, std::int32_t width,
                                        std::int32_t height) noexcept {
    return pluginGuard(
               [&] {
                   if (data == nullptr || size == nullptr) {
                       return false;
                   }
                   const QxAnguletParams params = readAnguletParams(*data, *size);
                   CSetupDlg dialog(QxAnguletForm::fromParams(params), index, left, top, width,
                                    height);
                   // Raised once shown: the dialog has no parent to stay above.
                   QTimer::singleShot(0, &dialog, [&dialog] { dialog.raise(); });
                   if (dialog.exec() != QDialog::Accepted) {
                       return false;
                   }
                   return writeParameterBlock<QxAnguletLayout>(dialog.form().toParams(), data,
                                                               size);
               },
               false)
               ? 1
               : 0;
}

KM_PLUGIN_EXPORT void kfm_getCrossMaterial(QxCrossMaterialRecord* record) noexcept {
    if (record != nullptr) {
        pluginGuard([&] { anguletCrossMaterial(*record); });
    }
}

KM_PLUGIN_EXPORT void kfm_getLightCrossParams(QxLightCrossRecord* record) noexcept {
    if (record != nullptr) {
        pluginGuard([&] { anguletLightCross(*record); });
    }
}
