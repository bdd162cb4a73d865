/*
 * Registers the commands that reshape curves and surfaces from one table, which also supplies
 * their ids. Separately, it installs and removes the runner of the chamfer dialog, so registering
 * the commands does not by itself provide that dialog.
 */
#include "app/RegisterCurveShapingCommands.h"

#include "app/QxDocumentCommandTable.h"
#include "app/dialogs/QxChamferCurveDlg.h"
#include "app/dialogs/QxInstalledFormDialog.h"
#include "commands/document/QxCommandEnableRules.h"
#include "commands/nurbs/QxCurveCornerCommands.h"
#include "commands/nurbs/QxCurveSurfaceCommandFrame.h"
#include "commands/nurbs/QxEqualizeSpacingCommand.h"
#include "commands/nurbs/QxFlattenSpansCommand.h"
#include "commands/nurbs/QxSmoothCreasesCommand.h"
#include "commands/nurbs/QxSurfacesFromSDivCommand.h"
#include "document/CMy3DViewDoc.h"
#include "view/QxCommandRegistry.h"

#include <functional>
#include <memory>
#include <string>

namespace {

// Each row gives id, menu text, prompt, tool tip, handler and enable rule. The first two rows have
// neither prompt nor tool tip and pass null for both. The last row starts from subdivision
// surfaces and so has its own enable rule.
constexpr QxDocumentCommandTextEntry curveShapingCommands[] = {
    {33139, u"等間隔にする(&U)...", nullptr, nullptr, onEqualizeSpacing,
     onUpdateCurvesOrSurfacesShown},
    {33114, u"平らにする(&F)", nullptr, nullptr, onFlatten, onUpdateCurvesOrSurfacesShown},
    {33162, u"丸み付け(&G)...", u"曲線や曲面の区切りの位置に丸みを付けます。", u"丸み付け",
     onRoundCurveCorners, onUpdateCurvesOrSurfacesShown},
    {33166, u"面取り(&M)...", u"曲線や曲面の区切りの位置を面取りします。", u"面取り",
     onChamferCurveCorners, onUpdateCurvesOrSurfacesShown},
    {33167, u"滑らかにする(&O)", u"曲線や曲面を区切りの位置で滑らかにします。", u"滑らかにする",
     onSmoothCreases, onUpdateCurvesOrSurfacesShown},
    {33639, u"細分割曲面から作成(&V)", u"細分割曲面を近似する曲面を作成します。",
     u"細分割曲面から曲面作成", onSurfaceFromSDivSurface, onUpdateSDivSurfacesShown},
};

} // namespace

void registerCurveShapingCommands(QxCommandRegistry& registry, CMy3DViewDoc& document,
                                  QxViewManagerServices& /*views*/) {
    registerDocumentCommandTable(registry, document, curveShapingCommands);
}

// The vector is made once from the table, so a new row appears here without further changes.
const std::vector<int>& curveShapingCommandIds() {
    static const std::vector<int> ids = documentCommandTableIds(curveShapingCommands);
    return ids;
}

void installCurveShapingDialogs(QWidget* dialogParent) {
    installFormDialogRunner<QxChamferCurveForm, QxChamferCurveDialogRunner>(dialogParent);
}

// Names the same form and runner types as the installation; the two calls must be changed
// together.
void removeCurveShapingDialogs() {
    removeFormDialogRunner<QxChamferCurveForm, QxChamferCurveDialogRunner>();
}
