/*
 * Holds the commands that split, detach, bevel, combine and cut meshes as rows of one table, from
 * which both the id list and the registration are made. Every row has a full set of texts, a
 * handler and a rule, so a new command needs only a new row.
 */
#include "app/RegisterDocumentMeshEditCommands.h"

#include "app/QxDocumentCommandTable.h"
#include "commands/document/QxBevelCommand.h"
#include "commands/document/QxCommandEnableRules.h"
#include "commands/document/QxMeshBooleanCommand.h"
#include "commands/document/QxMeshCornerCutCommand.h"
#include "commands/document/QxMeshSplitCommands.h"
#include "document/CMy3DViewDoc.h"
#include "view/QxCommandRegistry.h"

#include <string>

namespace {

// 33041 and 33742 share menu text and rule but call different handlers, so they must stay separate
// rows. Their rule accepts subdivision surfaces as well as meshes, while the other rows ask for
// meshes alone.
constexpr QxDocumentCommandTextEntry documentMeshEditCommands[] = {
    {32908, u"分割(&D)...", u"選択された三角形を分割します。", u"三角形メッシュの自動分割",
     &onSubdivideMeshPart, &onUpdateMeshesShown},
    {33054, u"切り離し(&S)", u"選択された三角形を別の三角形メッシュに切り離します。",
     u"三角形メッシュの部分の切り離し", &onDetachMeshPart, &onUpdateMeshesShown},
    {33041, u"べベル(&B)...", u"選択された三角形または面をべベルします。", u"べベル",
     &onBevelMeshOrSDivSurface, &onUpdateMeshesOrSDivSurfacesShown},
    {33120, u"連結ごとに分割(&D)", u"三角形メッシュをつながっている部分ごとに分割します。",
     u"連結ごとに分割", &onSplitMeshByConnection, &onUpdateMeshesShown},
    {33125, u"ブーリアン演算(&B)...", u"2つの三角形メッシュのブーリアン演算を行います。",
     u"ブーリアン演算", &onMeshBoolean, &onUpdateMeshesShown},
    {32976, u"角落とし(&B)", u"選択された三角形メッシュの角を落とします。", u"角落とし",
     &onCutMeshCorners, &onUpdateMeshesShown},
    {33742, u"べベル(&B)...", u"選択された細分割曲面の面をべベルします。", u"べベル",
     &onBevelSDivSurface, &onUpdateMeshesOrSDivSurfacesShown},
};

} // namespace

const std::vector<int>& documentMeshEditCommandIds() {
    // Computed once and then shared by all callers.
    static const std::vector<int> ids = documentCommandTableIds(documentMeshEditCommands);
    return ids;
}

void registerDocumentMeshEditCommands(QxCommandRegistry& registry, CMy3DViewDoc& document,
                                      QxViewManagerServices&) {
    registerDocumentCommandTable(registry, document, documentMeshEditCommands);
}
