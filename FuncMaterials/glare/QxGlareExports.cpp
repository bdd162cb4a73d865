// The glare library's entry points: identity, link, setup, image effect and
// animation values.

#include "FuncMaterials/frame/QxAnimationExports.h"
#include "FuncMaterials/frame/QxPluginExport.h"
#include "FuncMaterials/frame/QxPluginServices.h"
#include "FuncMaterials/glare/core/QxGlareAnimation.h"
#include "FuncMaterials/glare/core/QxGlareEffect.h"
#include "FuncMaterials/glare/dialog/SetupDlg.h"

#include <QTimer>

KM_MATERIAL_PLUGIN_IDENTITY(u"グレア", u"km.glare")
KM_MATERIAL_PLUGIN_ANIMATION_EXPORTS(glare::QxGlareLayout)

KM_PLUGIN_EXPORT std::uint8_t kfm_setup(void** data, std::int32_t* size, std::int32_t index,
                                        std::int32_t left, std::int32_t top, std::int32_t width,
                                        std::int32_t height) noexcept {
    return pluginGuard(
        [&]() -> std::uint8_t {
            if (data == nullptr || size == nullptr) {
                return 0;
            }
            glare::SetupDlg dialog(glare::readGlareParameters(*data, *size), index, left, top,
                                   width, height);
            // Raised once shown: the dialog has no parent to stay above.
            QTimer::singleShot(0, &dialog, [&dialog] { dialog.raise(); });
            if (dialog.exec() != QDialog::Accepted) {
                return 0;
            }
            return writeParameterBlock<glare::QxGlareLayout>(dialog.parameters(), data, size) ? 1
                                                                                              : 0;
        },
        std::uint8_t{0});
}

KM_PLUGIN_EXPORT void kfm_getImageEffect(QxImageEffectRecord* record) noexcept {
    if (record != nullptr) {
        pluginGuard([&] { glare::applyGlareEffect(*record); });
    }
}
