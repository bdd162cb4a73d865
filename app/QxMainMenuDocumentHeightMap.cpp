/*
 * Lists height-map, mesh, texture and work commands over four submenus of the figure-edit menu and
 * one of the edit menu.
 */
#include "app/QxMainMenuDocumentHeightMap.h"

std::vector<QxMenuPlacement> documentHeightMapMenuPlacements() {
    const std::u16string figureEdit = u"図形編集(&Z)";
    const std::vector<std::u16string> heightMaps{figureEdit, u"高さマップ"};
    // The mesh-edit list uses this path too and is appended later, so 33127 and 33568 come before
    // its 33120 and 33125.
    const std::vector<std::u16string> meshes{figureEdit, u"三角形メッシュ(&E)"};
    const std::vector<std::u16string> meshParts{figureEdit, u"三角形メッシュの部分(&S)"};
    const std::vector<std::u16string> textures{figureEdit, u"材質/テクスチャ"};
    const std::vector<std::u16string> work{u"編集(&E)", u"仕事上の処理"};
    using Bar = QxToolBarTheme;
    return {
        {33205, heightMaps, Bar::none, false},
        {33207, heightMaps, Bar::none, false},
        {33211, heightMaps, Bar::none, false},
        {33127, meshes, Bar::none, false},
        {33568, meshes, Bar::none, false},
        {33128, meshParts, Bar::none, false},
        {33751, textures, Bar::none, false},
        {33644, work, Bar::none, false},
        {33646, work, Bar::none, false},
    };
}
