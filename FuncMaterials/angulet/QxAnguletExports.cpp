// The entry points of angulet.kfm, the angle-dependent colour ("km.angulet").

#include "FuncMaterials/angulet/core/QxAnguletAnimation.h"
#include "FuncMaterials/angulet/core/QxAnguletShading.h"
#include "FuncMaterials/angulet/dialog/CSetupDlg.h"
#include "FuncMaterials/frame/QxAnimationExports.h"
#include "FuncMaterials/frame/QxPluginExport.h"
#include "FuncMaterials/frame/QxPluginServices.h"
#include "FuncMaterials/frame/qt/QxBlockSetupDialog.h"

using namespace angulet;

// The identity pairs the display name with the id. The animation exports that follow take
// everything they need from QxAnguletLayout.
KM_MATERIAL_PLUGIN_IDENTITY(u"angulet", u"km.angulet")

KM_MATERIAL_PLUGIN_ANIMATION_EXPORTS(QxAnguletLayout)

namespace {

bool setupAngulet(void** data, std::int32_t* size, const QxSetupDialogPlace& place) {
    // The dialog edits a QxAnguletForm while the block holds QxAnguletParams, so both conversions
    // are handed over: toParams() for the way out and fromParams() for the way in.
    return runBlockSetupDialog<QxAnguletLayout, CSetupDlg>(
        data, size, place, [](CSetupDlg& dialog) { return dialog.form().toParams(); },
        [](const QxAnguletParams& params) { return QxAnguletForm::fromParams(params); });
}

} // namespace

// setupAngulet has internal linkage, so it must be defined above this export, which makes it
// reachable from outside.
KM_PLUGIN_SETUP_EXPORT(kfm_setup, setupAngulet)

KM_PLUGIN_RECORD_EXPORT(kfm_getCrossMaterial, QxCrossMaterialRecord, anguletCrossMaterial)
KM_PLUGIN_RECORD_EXPORT(kfm_getLightCrossParams, QxLightCrossRecord, anguletLightCross)
