// The gradient library's entry points: identity, link, setup and the
// background colour.

#include "FuncMaterials/frame/QxParameterBlock.h"
#include "FuncMaterials/frame/QxPluginExport.h"
#include "FuncMaterials/frame/QxPluginServices.h"
#include "FuncMaterials/frame/qt/QxSetupDialogFrame.h"
#include "FuncMaterials/gradient/core/QxGradientShading.h"
#include "FuncMaterials/gradient/dialog/QxSetupDlg.h"

#include <algorithm>

KM_BACKGROUND_PLUGIN_IDENTITY(u"グラデーション", u"km.gradient")

namespace {

// Edits the caller's block through the dialog. Nothing is written here until execSetupDialog
// returns true, and false also reports null arguments or a block that could not be obtained.
bool setupGradient(void** data, std::int32_t* size, const QxSetupDialogPlace& place) {
    if (data == nullptr || size == nullptr) {
        return false;
    }
    gradient::QxSetupDlg dialog(*data, *size, place.index, place.left, place.top, place.width,
                                place.height);
    if (!execSetupDialog(dialog)) {
        return false;
    }
    const std::vector<std::uint8_t> bytes = dialog.block();
    // The new bytes may differ in number from the old block, so their own count is requested. They
    // lie in a separate vector, which stays intact whatever happens to the old block, and the copy
    // needs room for all of them.
    std::uint8_t* out = writableBlock(data, size, static_cast<std::int32_t>(bytes.size()));
    if (out == nullptr) {
        return false;
    }
    std::copy(bytes.begin(), bytes.end(), out);
    return true;
}

} // namespace

KM_PLUGIN_SETUP_EXPORT(kfb_setup, setupGradient)

KM_PLUGIN_RECORD_EXPORT(kfb_getColor, QxBackgroundRecord, gradient::shadeGradientBackground)
