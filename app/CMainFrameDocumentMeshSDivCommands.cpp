/*
 * Puts the commands for triangle meshes and subdivision surfaces into the registry, driven by a
 * single constant table. Registration wraps each row's handler and rule in functions bound to the
 * document, which must live as long as they can be called. The id list comes from the same rows,
 * so the two cannot drift apart.
 */
#include "app/CMainFrameDocumentMeshSDivCommands.h"

#include "commands/document/QxCommandEnableRules.h"
#include "commands/document/QxFillHolesCommand.h"
#include "commands/document/QxMeshFromFiguresCommand.h"
#include "commands/document/QxSDivFromMeshCommand.h"
#include "commands/document/QxSDivSurfaceCommands.h"
#include "document/CMy3DViewDoc.h"
#include "view/QxCommandRegistry.h"

#include <string>

namespace {

struct MeshSDivCommand {
    int id;
    const char16_t* menuText;
    void (*handler)(CMy3DViewDoc&);
    bool (*rule)(const CMy3DViewDoc&); // null: always enabled
};

// 33082 and 33174 share one handler and one rule and differ only in id and mnemonic (&H against
// &F), so a change to onFillHoles reaches both.
constexpr MeshSDivCommand meshSDivCommands[] = {
    {32862, u"三角形メッシュ作成(&T)", onMakeTriangleMeshFromFigures, nullptr},
    {33168, u"三角形メッシュから作成(&S)...", onMakeSDivSurfaceFromMesh, onUpdateMeshesShown},
    {33169, u"三角形メッシュ作成(&M)", onMakeMeshFromSDivSurface, onUpdateSDivSurfacesShown},
    {33176, u"細分割(&U)", onSubdivideSDivSurface, onUpdateSDivSurfacesShown},
    {33177, u"連結(&C)", onConnectSDivSurfaceParts, onUpdateSDivSurfacesShown},
    {33178, u"1つにまとめる(&1)", onMergeSDivSurfaces, onUpdateTwoSDivSurfacesShown},
    {33182, u"切り離し(&E)", onDetachSDivSurfaceParts, onUpdateSDivSurfacesShown},
    {33691, u"反転形状の実体化(&N)", onRealiseSDivMirrorShape, onUpdateSDivSurfacesShown},
    {33082, u"穴をふさぐ(&H)", onFillHoles, onUpdateMeshesOrSDivSurfacesShown},
    {33174, u"穴をふさぐ(&F)", onFillHoles, onUpdateMeshesOrSDivSurfacesShown},
};

} // namespace

const std::vector<int>& documentMeshSDivCommandIds() {
    static const std::vector<int> ids = [] {
        std::vector<int> all;
        for (const MeshSDivCommand& command : meshSDivCommands)
            all.push_back(command.id);
        return all;
    }();
    return ids;
}

void registerDocumentMeshSDivCommands(QxCommandRegistry& registry, CMy3DViewDoc& document,
                                      QxViewManagerServices& /*views*/) {
    CMy3DViewDoc* doc = &document;
    for (const MeshSDivCommand& command : meshSDivCommands) {
        const std::u16string menuText = command.menuText;
        // The caption made from the menu text serves as both prompt and tool tip, so rewording a
        // row changes all three.
        const std::u16string caption = commandCaptionFromMenuText(menuText);
        auto handler = command.handler;
        auto rule = command.rule;
        // Only 32862 leaves this empty; its rule is null, and wrapping it would call a null
        // pointer.
        std::function<QxCommandState()> update;
        if (rule != nullptr)
            update = [doc, rule] { return QxCommandState{rule(*doc), false}; };
        registry.add({command.id, menuText, caption, caption, "", [doc, handler] { handler(*doc); },
                      update});
    }
}
