// The entry points of nebulo.kfm, the vapor volume effect ("km.vapor").

#include "FuncMaterials/frame/QxAnimationExports.h"
#include "FuncMaterials/frame/QxPluginExport.h"
#include "FuncMaterials/frame/QxPluginServices.h"
#include "FuncMaterials/frame/qt/QxBlockSetupDialog.h"
#include "FuncMaterials/nebulo/core/QxVaporAnimation.h"
#include "FuncMaterials/nebulo/core/QxVaporMarch.h"
#include "FuncMaterials/nebulo/dialog/QxSetupDlg.h"

using namespace vapor;

KM_MATERIAL_PLUGIN_IDENTITY(u"蒸気", u"km.vapor")

KM_MATERIAL_PLUGIN_ANIMATION_EXPORTS(QxVaporLayout)

namespace {

// Hands the shared dialog runner the two conversions between form and parameters. With false,
// toParams divides by the turbulence size as entered; that relies on the dialog's accept, which
// refuses a size that is not above 0. The other lambda builds a form from decoded parameters.
bool setupVapor(void** data, std::int32_t* size, const QxSetupDialogPlace& place) {
    return runBlockSetupDialog<QxVaporLayout, QxSetupDlg>(
        data, size, place, [](QxSetupDlg& dialog) { return dialog.form().toParams(false); },
        [](const QxVaporParams& params) { return QxVaporForm::fromParams(params); });
}

} // namespace

KM_PLUGIN_SETUP_EXPORT(kfm_setup, setupVapor)

KM_PLUGIN_RECORD_EXPORT(kfm_getVolumeEffect, QxVolumeEffectRecord, vaporVolumeEffect)
KM_PLUGIN_RECORD_EXPORT(kfm_getVolumeShadow, QxVolumeShadowRecord, vaporVolumeShadow)
