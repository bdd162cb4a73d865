// The exports of the checker plug-in ("チェック", "km.checker").

#include "FuncMaterials/pattern/core/QxPatternBlock.h"
#include "FuncMaterials/pattern/core/QxPatternShading.h"
#include "FuncMaterials/pattern/dialog/QxSetupDlg.h"
#include "FuncMaterials/frame/QxAnimationExports.h"
#include "FuncMaterials/frame/QxPluginExport.h"
#include "FuncMaterials/frame/QxPluginServices.h"

KM_MATERIAL_PLUGIN_IDENTITY(u"チェック", u"km.checker")
KM_MATERIAL_PLUGIN_ANIMATION_EXPORTS(pattern::CheckerLayout)

namespace {

// Supplies only what is particular to the checker, its dialog kind and its default direction. The
// dialog run itself is pattern code, as are the layout and the two shading functions exported
// below.
bool setupChecker(void** data, std::int32_t* size, const QxSetupDialogPlace& place) {
    return runPatternSetup(pattern::checkerDialogKind(), pattern::CheckerLayout::defaultDirection,
                           data, size, place);
}

} // namespace

// setupChecker is local to this file, so the export has to follow its definition.
KM_PLUGIN_SETUP_EXPORT(kfm_setup, setupChecker)

KM_PLUGIN_RECORD_EXPORT(kfm_getCrossMaterial, QxCrossMaterialRecord, pattern::checkerCrossMaterial)
KM_PLUGIN_RECORD_EXPORT(kfm_getLightCrossParams, QxLightCrossRecord, pattern::checkerLightCross)
