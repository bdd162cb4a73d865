// The exports of the lattice plug-in ("格子", "km.lattice").

#include "FuncMaterials/pattern/core/QxPatternShading.h"
#include "FuncMaterials/pattern/dialog/QxSetupDlg.h"
#include "FuncMaterials/frame/QxAnimationExports.h"
#include "FuncMaterials/frame/QxPluginExport.h"
#include "FuncMaterials/frame/QxPluginServices.h"
#include "FuncMaterials/lattice/core/QxLatticePattern.h"

// Binds the lattice functions to the plug-in's entry points; setup runs the pattern dialog shared
// through runPatternSetup.
KM_MATERIAL_PLUGIN_IDENTITY(u"格子", u"km.lattice")
KM_MATERIAL_PLUGIN_ANIMATION_EXPORTS(lattice::LatticeLayout)

namespace {

// Supplies only the lattice's dialog kind and default direction; the other arguments and the
// result pass straight through.
bool setupLattice(void** data, std::int32_t* size, const QxSetupDialogPlace& place) {
    return runPatternSetup(pattern::latticeDialogKind(), lattice::latticeDefaultDirection, data,
                           size, place);
}

} // namespace

// setupLattice has internal linkage, so this export must stay in the same source file, below it.
KM_PLUGIN_SETUP_EXPORT(kfm_setup, setupLattice)

KM_PLUGIN_RECORD_EXPORT(kfm_getCrossMaterial, QxCrossMaterialRecord, lattice::latticeCrossMaterial)
KM_PLUGIN_RECORD_EXPORT(kfm_getLightCrossParams, QxLightCrossRecord, lattice::latticeLightCross)
