/*
 * Lists colour and attribute commands, most directly in the edit menu and three in a submenu.
 */
#include "app/QxMainMenuDocumentMaterials.h"

#include <string>

std::vector<QxMenuPlacement> documentMaterialsMenuPlacements() {
    static const std::u16string edit = u"編集(&E)";
    const std::vector<std::u16string> colourAll{edit, u"図形の色を一度に変更(&F)"};
    // Serves only the rows directly in the edit menu; the submenu rows are written in full because
    // their path differs.
    const auto item = [](int id, bool separatorBefore) {
        return QxMenuPlacement{id, {edit}, QxToolBarTheme::none, separatorBefore};
    };
    return {
        item(32795, true),
        item(32864, false),
        item(33164, false),
        {32780, colourAll, QxToolBarTheme::none, false},
        {32782, colourAll, QxToolBarTheme::none, false},
        {32778, colourAll, QxToolBarTheme::none, false},
        item(32798, false),
    };
}
