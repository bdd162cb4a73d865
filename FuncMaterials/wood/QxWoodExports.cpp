// The entry points of wood.kfm.

#include "FuncMaterials/frame/QxAnimationExports.h"
#include "FuncMaterials/frame/QxPluginExport.h"
#include "FuncMaterials/frame/QxPluginServices.h"
#include "FuncMaterials/frame/qt/QxBlockSetupDialog.h"
#include "FuncMaterials/wood/core/QxWoodAnimation.h"
#include "FuncMaterials/wood/core/QxWoodShading.h"
#include "FuncMaterials/wood/dialog/QxWoodSetupDlg.h"

KM_MATERIAL_PLUGIN_IDENTITY(u"木目", u"km.wood")

namespace {

// The block is written from confirmedParams, not previewParams, so it gets the numbers as entered,
// with relief on as 0 or 1. QxWoodLayout is also what the animation exports use, so dialog and
// animation agree on the block's layout.
bool setupWood(void** data, std::int32_t* size, const QxSetupDialogPlace& place) {
    return runBlockSetupDialog<wood::QxWoodLayout, wood::QxSetupDlg>(
        data, size, place, [](wood::QxSetupDlg& dialog) { return dialog.form().confirmedParams(); });
}

} // namespace

KM_PLUGIN_SETUP_EXPORT(kfm_setup, setupWood)

KM_PLUGIN_RECORD_EXPORT(kfm_getCrossMaterial, QxCrossMaterialRecord, wood::shadeWoodCrossMaterial)
KM_PLUGIN_RECORD_EXPORT(kfm_getLightCrossParams, QxLightCrossRecord, wood::shadeWoodLightCross)

KM_PLUGIN_EXPORT std::uint8_t kfm_isDisplacement(void* data, std::int32_t size) noexcept {
    // The function is noexcept, so an exception that reached this boundary would end the process.
    return wood::isWoodDisplacement(data, size) ? 1 : 0;
}

KM_PLUGIN_RECORD_EXPORT(kfm_getDisplacement, QxDisplacementRecord, wood::displaceWoodPoint)

KM_MATERIAL_PLUGIN_ANIMATION_EXPORTS(wood::QxWoodLayout)
