/*
 * Lists one command directly in the edit menu and the others in its group and parts submenus.
 */
#include "app/QxMainMenu.h"

std::vector<QxMenuPlacement> documentGroupsMenuPlacements() {
    static const std::u16string edit = u"編集(&E)";
    const std::vector<std::u16string> groups{edit, u"グループ/関節(&G)"};
    const std::vector<std::u16string> parts{edit, u"パーツ(&T)"};
    // Fixes the tool bar to none, so each row states only id, path and separator; a command for a
    // tool bar needs a full QxMenuPlacement.
    const auto item = [](int id, const std::vector<std::u16string>& path, bool separatorBefore) {
        return QxMenuPlacement{id, path, QxToolBarTheme::none, separatorBefore};
    };
    return {
        item(32814, {edit}, true),
        item(32810, groups, false),
        item(33130, groups, false),
        item(32811, groups, false),
        item(33244, parts, false),
        item(33247, parts, false),
        item(33249, parts, false),
    };
}
