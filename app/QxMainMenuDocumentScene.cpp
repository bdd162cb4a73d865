#include "app/QxMainMenuDocumentScene.h"

std::vector<QxMenuPlacement> documentSceneMenuPlacements() {
    const std::vector<std::u16string> view{u"表示(&V)"};
    const std::vector<std::u16string> cameraPaths{u"編集(&E)", u"カメラ経路(&A)"};
    const auto item = [](int id, const std::vector<std::u16string>& path, bool separatorBefore) {
        return QxMenuPlacement{id, path, QxToolBarTheme::none, separatorBefore};
    };
    return {
        item(33170, view, true),         item(33232, view, true),
        item(33231, view, false),        item(33560, view, true),
        item(33060, cameraPaths, false), item(33053, cameraPaths, true),
        item(33058, cameraPaths, false), item(33059, cameraPaths, false),
    };
}
