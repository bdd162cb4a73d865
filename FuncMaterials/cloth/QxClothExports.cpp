// The entry points of cloth.kfm.

#include "FuncMaterials/cloth/core/QxClothAnimation.h"
#include "FuncMaterials/cloth/core/QxClothBrdf.h"
#include "FuncMaterials/cloth/dialog/QxClothSetupDlg.h"
#include "FuncMaterials/frame/QxAnimationExports.h"
#include "FuncMaterials/frame/QxPluginExport.h"
#include "FuncMaterials/frame/QxPluginServices.h"
#include "FuncMaterials/frame/qt/QxBlockSetupDialog.h"

KM_MATERIAL_PLUGIN_IDENTITY(u"布", u"km.cloth")

KM_PLUGIN_EXPORT void kfm_init(void*, std::int32_t) noexcept {}

namespace {

bool setupCloth(void** data, std::int32_t* size, const QxSetupDialogPlace& place) {
    // Only the way out gets a conversion here: the parameters come from confirmedParams() of the
    // dialog's form. The layout is the one the animation exports use, so both go by the same
    // description of the block.
    return runBlockSetupDialog<cloth::QxClothLayout, cloth::QxSetupDlg>(
        data, size, place, [](cloth::QxSetupDlg& dialog) { return dialog.form().confirmedParams(); });
}

} // namespace

// Makes the file-local setupCloth available under the name kfm_setup.
KM_PLUGIN_SETUP_EXPORT(kfm_setup, setupCloth)

KM_PLUGIN_RECORD_EXPORT(kfm_brdf, QxBrdfRecord, cloth::shadeClothBrdf)

KM_MATERIAL_PLUGIN_ANIMATION_EXPORTS(cloth::QxClothLayout)
