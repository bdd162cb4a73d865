#include "app/QxMainMenuToolWindows.h"

std::vector<QxMenuPlacement> toolWindowMenuPlacements() {
    const std::vector<std::u16string> windows{u"表示(&V)", u"各種ウインドウ(&W)"};
    const std::vector<std::u16string> operation{u"操作(&O)"};
    const std::vector<std::u16string> animation{u"アニメーション(&N)"};
    std::vector<QxMenuPlacement> placements;
    for (const int id : {32772, 32861, 32868, 33068, 32965, 33575, 32997, 32998, 33664, 33563})
        placements.push_back({id, windows, QxToolBarTheme::none, false});
    placements.push_back({33171, operation, QxToolBarTheme::none, false});
    placements.push_back({33565, operation, QxToolBarTheme::none, false});
    placements.push_back({33223, animation, QxToolBarTheme::none, false});
    return placements;
}
