#include "app/QxMainMenuViewHiddenLine.h"

std::vector<QxMenuPlacement> viewHiddenLineMenuPlacements() {
    return {QxMenuPlacement{33134, {u"編集(&E)"}, QxToolBarTheme::none, true}};
}
