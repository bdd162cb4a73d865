/*
 * Registers the commands that lead from figures to meshes, from meshes to subdivision surfaces and
 * back, together with those that edit such surfaces. The choice of rule follows the kind of figure
 * a command starts from. One table serves both the registration and the id list.
 */
#include "app/RegisterDocumentMeshSDivCommands.h"

#include "commands/document/QxCommandEnableRules.h"
#include "commands/document/QxFillHolesCommand.h"
#include "commands/document/QxMeshFromFiguresCommand.h"
#include "commands/document/QxSDivFromMeshCommand.h"
#include "commands/document/QxSDivSurfaceCommands.h"
#include "document/CMy3DViewDoc.h"
#include "app/QxDocumentCommandTable.h"
#include "view/QxCommandRegistry.h"

#include <string>

namespace {

// 33082 and 33174 run the same handler under the same rule and differ only in id and access key.
// 33178 has a rule of its own that asks for two surfaces, and 32862 has none.
constexpr QxDocumentCommandEntry meshSDivCommands[] = {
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
    // The local static keeps the list alive, so a reference to it can be returned.
    static const std::vector<int> ids = documentCommandTableIds(meshSDivCommands);
    return ids;
}

void registerDocumentMeshSDivCommands(QxCommandRegistry& registry, CMy3DViewDoc& document,
                                      QxViewManagerServices& /*views*/) {
    registerDocumentCommandTable(registry, document, meshSDivCommands);
}
