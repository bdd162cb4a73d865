// The gradient library's entry points: identity, link, setup and the
// background colour.

#include "FuncMaterials/frame/QxParameterBlock.h"
#include "FuncMaterials/frame/QxPluginExport.h"
#include "FuncMaterials/frame/QxPluginServices.h"
#include "FuncMaterials/gradient/core/QxGradientShading.h"
#include "FuncMaterials/gradient/dialog/QxSetupDlg.h"

#include <QTimer>

#include <algorithm>

KM_BACKGROUND_PLUGIN_IDENTITY(u"グラデーション", u"km.gradient")

KM_PLUGIN_EXPORT std::uint8_t kfb_setup(void** data, std::int32_t* size, std::int32_t index,
                                        std::int32_t left, std::int32_t top, std::int32_t width,
                                        std::int32_t height) noexcept {
    return pluginGuard(
        [&]() -> std::uint8_t {
            if (data == nullptr || size == nullptr) {
                return 0;
            }
            gradient::QxSetupDlg dialog(*data, *size, index, left, top, width, height);
            // Raised once shown: the dialog has no parent to stay above.
            QTimer::singleShot(0, &dialog, [&dialog] { dialog.raise(); });
            if (dialog.exec() != QDialog::Accepted) {
                return 0;
            }
            const std::vector<std::uint8_t> bytes = dialog.block();
            std::uint8_t* out = writableBlock(data, size, static_cast<std::int32_t>(bytes.size()));
            if (out == nullptr) {
                return 0;
            }
            std::copy(bytes.begin(), bytes.end(), out);
            return 1;
        },
        std::uint8_t{0});
}

KM_PLUGIN_EXPORT void kfb_getColor(QxBackgroundRecord* record) noexcept {
    if (record != nullptr) {
        pluginGuard([&] { gradient::shadeGradientBackground(*record); });
    }
}
