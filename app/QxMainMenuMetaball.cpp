#include "app/QxMainMenu.h"

std::vector<QxMenuPlacement> metaballMenuPlacements() {
    const std::vector<std::u16string> add{u"メタボール(&M)", u"追加(&A)"};
    const auto item = [&add](int id, bool separatorBefore) {
        return QxMenuPlacement{id, add, QxToolBarTheme::none, separatorBefore};
    };
    // Ball, ellipsoid, torus; box, cylinder, pyramid, cone; the segment.
    return {item(33042, false), item(33046, false), item(33074, false), item(33073, true),
            item(33119, false), item(33218, false), item(33219, false), item(33048, true)};
}
