/*
 * Registers the commands that make meshes or new polylines out of polylines, and the one that
 * draws polylines along mesh borders. The rows name handler and rule, and the shared table code
 * does the rest. The id list comes from the same table.
 */
#include "app/RegisterDocumentPolymeshCommands.h"

#include "commands/document/QxBorderPolylinesCommand.h"
#include "commands/document/QxCommandEnableRules.h"
#include "commands/document/QxConnectSectionLoopsCommand.h"
#include "commands/document/QxInterpolatePolylinesCommand.h"
#include "commands/document/QxMeshBetweenPolylinesCommand.h"
#include "commands/document/QxMeshInsidePolylinesCommand.h"
#include "commands/document/QxPolylineBands.h"
#include "commands/document/QxPolylineCommands.h"
#include "document/CMy3DViewDoc.h"
#include "app/QxDocumentCommandTable.h"
#include "view/QxCommandRegistry.h"

#include <string>

namespace {

// 32978 starts from meshes and so has the mesh rule, unlike its neighbours, which ask for
// polylines. 33626 has a null rule and hands over no enable test.
constexpr QxDocumentCommandEntry polymeshCommands[] = {
    {32872, u"内部に三角形メッシュ作成(&F)", onMeshInsidePolylines, onUpdatePolylinesShown},
    {32992, u"2つのポリラインの間に三角形メッシュ作成(&R)", onMeshBetweenPolylines,
     onUpdatePolylinesShown},
    {32886, u"曲線で補間(&C)...", onInterpolatePolylinesByCurve, onUpdatePolylinesShown},
    {33626, u"縦方向断面ループ連結", onConnectSectionLoops, nullptr},
    {32978, u"縁にポリラインを作成(&P)", onMakeBorderPolylines, onUpdateMeshesShown},
};

} // namespace

const std::vector<int>& documentPolymeshCommandIds() {
    // Made once from the table and returned by reference afterwards.
    static const std::vector<int> ids = documentCommandTableIds(polymeshCommands);
    return ids;
}

void registerDocumentPolymeshCommands(QxCommandRegistry& registry, CMy3DViewDoc& document,
                                      QxViewManagerServices& /*views*/) {
    registerDocumentCommandTable(registry, document, polymeshCommands);
}
