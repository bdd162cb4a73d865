/*
 * Brings together the commands for the 3D cursor, background and sky images, the world system and
 * camera paths in one table, and registers them through the shared table code. Each row has a
 * rule, so none is left without an enable test. The ids are read from the same rows.
 */
#include "app/RegisterDocumentSceneCommands.h"

#include "app/QxDocumentCommandTable.h"
#include "commands/document/QxCameraPathCommands.h"
#include "commands/document/QxCameraPathFromFigures.h"
#include "commands/document/QxCommandEnableRules.h"
#include "commands/document/QxSceneAidCommands.h"
#include "document/CMy3DViewDoc.h"
#include "view/QxCommandRegistry.h"

#include <string>

namespace {

// 33060 accepts lines as well as camera paths, since it makes a path from figures; the path
// editing rows after it need a camera path.
constexpr QxDocumentCommandEntry sceneCommandTexts[] = {
    {33170, u"図形にフィット(&G)", &onFit3DCursorToFigures, &onUpdateFiguresShown},
    {33232, u"背景画像の設定(&B)...", &onSetBackgroundImage, &onUpdateSetBackgroundImage},
    {33231, u"天球画像の設定(&K)...", &onSetSkySphereImage, &onUpdateSetSkySphereImage},
    {33560, u"ワールド座標系に切り替え", &onSwitchToWorldSystem, &onUpdateSwitchToWorldSystem},
    {33060, u"図形を連結して作成", &onMakeCameraPathFromFigures, &onUpdateLinesOrCameraPathsShown},
    {33053, u"曲線で補間(&I)...", &onInterpolateCameraPathsByCurve, &onUpdateCameraPathsShown},
    {33058, u"視線方向反転(&D)", &onReverseCameraPathDirection, &onUpdateCameraPathsShown},
    {33059, u"上下反転(&T)", &onFlipCameraPathUpDown, &onUpdateCameraPathsShown},
};

} // namespace

const std::vector<int>& documentSceneCommandIds() {
    // Initialised on the first call only, in row order.
    static const std::vector<int> ids = documentCommandTableIds(sceneCommandTexts);
    return ids;
}

void registerDocumentSceneCommands(QxCommandRegistry& registry, CMy3DViewDoc& document,
                                   QxViewManagerServices&) {
    registerDocumentCommandTable(registry, document, sceneCommandTexts);
}
