#include "app/QxMainMenuDocumentRestructure.h"

std::vector<QxMenuPlacement> documentRestructureMenuPlacements() {
    const std::vector<std::u16string> figureEdit{u"図形編集(&Z)"};
    const auto item = [&figureEdit](int id) {
        return QxMenuPlacement{id, figureEdit, QxToolBarTheme::none, false};
    };
    return {item(32884), item(33570), item(32901)};
}
