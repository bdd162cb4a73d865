/*
 * Adds the height-map and mesh clean-up commands to the registry from one constant table. The id
 * list and the registration both walk that table in row order, so a new row reaches both without
 * further code. Handlers and rules are plain functions on the document, which is held by pointer
 * and must outlive the registered functions.
 */
#include "app/CMainFrameDocumentHeightMapCommands.h"

#include "commands/document/QxCommandEnableRules.h"
#include "commands/document/QxHeightFieldCommands.h"
#include "commands/document/QxMeshCleanupCommands.h"
#include "commands/document/QxMeshRoundingCommands.h"
#include "commands/document/QxTextureEdgeProjection.h"
#include "document/CMy3DViewDoc.h"
#include "view/QxCommandRegistry.h"

#include <string>

namespace {

struct HeightMapCommand {
    int id;
    const char16_t* menuText;
    void (*handler)(CMy3DViewDoc&);
    bool (*rule)(const CMy3DViewDoc&); // null: always enabled
};

constexpr HeightMapCommand heightMapCommands[] = {
    {33205, u"画像から作成...", onMakeHeightFieldFromImage, nullptr},
    {33207, u"滑らかにする", onSmoothHeightField, onUpdateHeightFieldsShown},
    {33211, u"三角形メッシュ作成", onMakeMeshFromHeightField, onUpdateHeightFieldsShown},
    {33127, u"丸める(&R)...", onRoundMesh, onUpdateMeshesShown},
    {33128, u"凹凸を減らす(&F)...", onReduceMeshUnevenness, onUpdateMeshesShown},
    {33568, u"辺上の余分な頂点削除(&S)", onRemoveRedundantEdgeVertices, onUpdateMeshesShown},
    {33644, u"三角形メッシュの辺の最適化", onOptimiseMeshEdges, nullptr},
    {33646, u"三角形メッシュにループ曲面をフィット", onFitLoopSurfaceToMesh,
     onUpdateFitLoopSurfaceToMesh},
    {33751, u"辺をテクスチャに投影", onProjectEdgesOntoTexture, onUpdateTexturedFiguresShown},
};

} // namespace

const std::vector<int>& documentHeightMapCommandIds() {
    // Filled once, on the first call, and kept until the program ends, so the returned reference
    // stays valid. The order is the table's, from 33205 to 33751.
    static const std::vector<int> ids = [] {
        std::vector<int> all;
        for (const HeightMapCommand& command : heightMapCommands)
            all.push_back(command.id);
        return all;
    }();
    return ids;
}

void registerDocumentHeightMapCommands(QxCommandRegistry& registry, CMy3DViewDoc& document,
                                       QxViewManagerServices& /*views*/) {
    CMy3DViewDoc* doc = &document;
    for (const HeightMapCommand& command : heightMapCommands) {
        const std::u16string menuText = command.menuText;
        const std::u16string caption = commandCaptionFromMenuText(menuText);
        auto handler = command.handler;
        auto rule = command.rule;
        // Stays empty for a null rule, as with 33205 and 33644. For the other rows it asks the
        // rule anew each time it is called, and reports the command as unchecked.
        std::function<QxCommandState()> update;
        if (rule != nullptr)
            update = [doc, rule] { return QxCommandState{rule(*doc), false}; };
        registry.add({command.id, menuText, caption, caption, "", [doc, handler] { handler(*doc); },
                      update});
    }
}
