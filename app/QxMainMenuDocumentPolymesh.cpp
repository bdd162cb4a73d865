#include "app/QxMainMenuDocumentPolymesh.h"

std::vector<QxMenuPlacement> documentPolymeshMenuPlacements() {
    static const std::u16string edit = u"編集(&E)";
    const std::vector<std::u16string> fromPolylines{edit, u"ポリラインから作成(&M)"};
    const std::vector<std::u16string> work{edit, u"仕事上の処理"};
    const std::vector<std::u16string> meshes{edit, u"三角形メッシュ(&N)"};
    using Bar = QxToolBarTheme;
    return {
        {32872, fromPolylines, Bar::none, false},
        {32992, fromPolylines, Bar::none, false},
        {32886, fromPolylines, Bar::none, false},
        {33626, work, Bar::none, false},
        {32978, meshes, Bar::none, false},
    };
}
