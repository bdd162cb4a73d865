// The context menu's attribute command (32858): the document's attribute
// dialogs for the figure under the mouse, or for the selection.

#include "view/Qx3DViewManager.h"

#include "document/CMy3DViewDoc.h"
#include "figures/core/QxModelFigure.h"
#include "view/Qx3DView.h"
#include "view/QxCommandRegistry.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr int attributesCommand = 32858;
// "各種情報表示(&I)...", sent when there is nothing to edit.
constexpr int informationCommand = 32799;
// The pick square around the context menu's point, in pixels.
constexpr int pickSize = 5;

} // namespace

void Qx3DViewManager::registerAttributeCommand(QxCommandRegistry& registry) {
    registry.add({attributesCommand, u"属性...", u"図形の属性を変更します。", u"属性", "",
                  [this] { editAttributesAtContextPoint(); },
                  [this] { return visibleFiguresUpdateRule(); }});
}

void Qx3DViewManager::editAttributesAtContextPoint() {
    if (doc == nullptr)
        return;
    const std::vector<QxModelFigure*>& figures = doc->getFigureList();

    // 1-2. The nearest hit that names a figure of the document.
    QxModelFigure* picked = nullptr;
    if (Qx3DView* view = getActiveView()) {
        std::vector<std::int32_t> names;
        if (view->pickFigures(names, pickSize, pickSize, true, view->contextMenuX,
                              view->contextMenuY)) {
            for (const std::int32_t name : names) {
                if (name >= 0 && static_cast<std::size_t>(name) < figures.size()) {
                    picked = figures[static_cast<std::size_t>(name)];
                    break;
                }
            }
        }
    }

    // 3-4. The selection, and the figures to edit.
    std::vector<QxModelFigure*> selected;
    for (QxModelFigure* figure : figures)
        if (figure->isSelected())
            selected.push_back(figure);
    std::vector<QxModelFigure*> targets = selected;
    if (picked != nullptr && std::find(selected.begin(), selected.end(), picked) == selected.end())
        targets.assign(1, picked);
    if (targets.empty()) {
        postCommand(informationCommand);
        return;
    }

    // 5-6. During the dialogs exactly the targets are selected. Drawing
    // threads read the flags, so they change under the drawing lock.
    resetInteractionUnlessPersistent();
    std::vector<bool> noted;
    noted.reserve(targets.size());
    lockDrawing();
    for (QxModelFigure* figure : selected)
        figure->select(false);
    for (QxModelFigure* figure : targets) {
        noted.push_back(figure->isSelected());
        figure->select(true);
    }
    doc->setSelectionCountsDirty();
    unlockDrawing();
    redraw(false);

    // 7.
    doc->editFigureAttributes(targets);

    // 8. The selection the command found, again under the lock.
    lockDrawing();
    for (std::size_t i = 0; i < targets.size(); ++i)
        targets[i]->select(noted[i]);
    for (QxModelFigure* figure : selected)
        figure->select(true);
    doc->setSelectionCountsDirty();
    unlockDrawing();
    redraw(false);
}
