/*
 * Lists the polyline commands of the edit menu and one command for its work submenu.
 */
#include "app/QxMainMenuDocumentPolyline.h"

std::vector<QxMenuPlacement> documentPolylineMenuPlacements() {
    const std::vector<std::u16string> polylines{u"編集(&E)", u"ポリライン(&L)"};
    const std::vector<std::u16string> work{u"編集(&E)", u"仕事上の処理"};
    // Fixes the tool bar to none for every row.
    const auto item = [](int id, const std::vector<std::u16string>& path, bool separatorBefore) {
        return QxMenuPlacement{id, path, QxToolBarTheme::none, separatorBefore};
    };
    // Assembly and division; the planar offset; the corners.
    return {item(32874, polylines, false), item(32865, polylines, false),
            item(32887, polylines, false), item(33055, polylines, false),
            item(32979, polylines, true),  item(33019, polylines, true),
            item(33037, polylines, false), item(33642, work, false)};
}
