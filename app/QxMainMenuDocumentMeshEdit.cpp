/*
 * Lists mesh-editing commands for two figure-edit submenus, the edit menu and the subdivision
 * menu.
 */
#include "app/QxMainMenuDocumentMeshEdit.h"

#include <string>

std::vector<QxMenuPlacement> documentMeshEditMenuPlacements() {
    const std::u16string figureEdit = u"図形編集(&Z)";
    const std::vector<std::u16string> meshParts{figureEdit, u"三角形メッシュの部分(&S)"};
    const std::vector<std::u16string> meshes{figureEdit, u"三角形メッシュ(&E)"};
    using Bar = QxToolBarTheme;
    // In the joined table 33742 precedes the subdivision commands of the mesh and subdivision
    // list, which is appended later.
    return {
        {32908, meshParts, Bar::none, false},
        {33054, meshParts, Bar::none, false},
        {33041, meshParts, Bar::none, false},
        {33120, meshes, Bar::none, false},
        {33125, meshes, Bar::none, false},
        {32976, {u"編集(&E)"}, Bar::none, false},
        {33742, {u"細分割曲面(&D)"}, Bar::none, false},
    };
}
