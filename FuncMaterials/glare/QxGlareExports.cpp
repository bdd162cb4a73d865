// The glare library's entry points: identity, link, setup, image effect and
// animation values.

#include "FuncMaterials/frame/QxAnimationExports.h"
#include "FuncMaterials/frame/QxPluginExport.h"
#include "FuncMaterials/frame/QxPluginServices.h"
#include "FuncMaterials/frame/qt/QxBlockSetupDialog.h"
#include "FuncMaterials/glare/core/QxGlareAnimation.h"
#include "FuncMaterials/glare/core/QxGlareEffect.h"
#include "FuncMaterials/glare/dialog/SetupDlg.h"

KM_MATERIAL_PLUGIN_IDENTITY(u"グレア", u"km.glare")
KM_MATERIAL_PLUGIN_ANIMATION_EXPORTS(glare::QxGlareLayout)

namespace {

// No starting conversion is passed, so the dialog is built from the block's parameters as read,
// and parameters() is asked only after OK. Exceptions pass through to the guard in the export
// macro.
bool setupGlare(void** data, std::int32_t* size, const QxSetupDialogPlace& place) {
    return runBlockSetupDialog<glare::QxGlareLayout, glare::SetupDlg>(
        data, size, place, [](glare::SetupDlg& dialog) { return dialog.parameters(); });
}

} // namespace

// The macro packs its five integers in a brace list, so they must keep the field order of
// QxSetupDialogPlace.
KM_PLUGIN_SETUP_EXPORT(kfm_setup, setupGlare)

KM_PLUGIN_RECORD_EXPORT(kfm_getImageEffect, QxImageEffectRecord, glare::applyGlareEffect)
