/*
 * Connects the selection operations to the view manager, and registers the factories that create
 * those operations. Most calls go straight to the manager; those for the material and texture
 * lists go through its tool windows, whose pointers may be null. Each factory builds a new
 * services object around the manager and gives it to the handler it creates. The services hold a
 * plain reference, so the manager must outlive them and the handlers using them.
 */
#include "view/QxViewManagerSelectionServices.h"

#include "interaction/QxInteractionFactories.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"
#include "view/QxFigureSelectionHandler.h"
#include "view/QxPartSelectionHandler.h"
#include "view/QxSelectionBeforeCommandHandler.h"

QxViewManagerServices& QxViewManagerSelectionServices::views() { return manager_; }

bool QxViewManagerSelectionServices::pickFigureParts(QxInteractionView& view,
                                                     std::vector<std::int32_t>& names,
                                                     int width, int height, bool byDepth, int x,
                                                     int y) {
    // Picking needs an editing view; for another kind of view the result is false and names stays
    // untouched.
    auto* editingView = dynamic_cast<Qx3DView*>(&view);
    return editingView && editingView->pickFigureParts(names, width, height, byDepth, x, y);
}

void QxViewManagerSelectionServices::setTemporaryDrawers(const std::vector<QxDrawer*>& drawers) {
    manager_.setTemporaryDrawers(drawers);
}

void QxViewManagerSelectionServices::clearTemporaryDrawers() { manager_.clearTemporaryDrawers(); }

void QxViewManagerSelectionServices::markGroupSelected(QxGroupNode* node, bool selected) {
    manager_.markGroupSelected(node, selected);
}

void QxViewManagerSelectionServices::clearGroupSelectionMarks() {
    manager_.clearGroupSelectionMarks();
}

void QxViewManagerSelectionServices::redrawDrawers(const std::vector<QxDrawer*>& drawers) {
    manager_.redrawDrawers(drawers);
}

void QxViewManagerSelectionServices::waitForDrawingIdle() { manager_.waitForDrawingIdle(); }

void QxViewManagerSelectionServices::syncMaterialWindowsWithSelection() {
    manager_.syncMaterialWindowsWithSelection();
}

// True only while the list exists, is shown and the manager's own flag is set, so hiding the
// window suspends the following without changing the flag.
bool QxViewManagerSelectionServices::materialListFollowsSelection() const {
    const QxToolWindows& tools = manager_.tools;
    return tools.materialList && tools.materialList->isShown() &&
           manager_.materialListFollowsSelection;
}

bool QxViewManagerSelectionServices::textureListFollowsSelection() const {
    const QxToolWindows& tools = manager_.tools;
    return tools.textureList && tools.textureList->isShown() &&
           manager_.textureListFollowsSelection;
}

// Checks just that the window exists, not that it is shown, so a hidden list receives the
// selection too.
void QxViewManagerSelectionServices::selectMaterials(const std::vector<int>& indices) {
    if (manager_.tools.materialList)
        manager_.tools.materialList->selectMaterials(indices);
}

void QxViewManagerSelectionServices::selectMaterialItem(int index) {
    if (manager_.tools.materialList)
        manager_.tools.materialList->selectItem(index);
}

void QxViewManagerSelectionServices::selectTextures(const std::vector<int>& indices) {
    if (manager_.tools.textureList)
        manager_.tools.textureList->selectTextures(indices);
}

void QxViewManagerSelectionServices::selectTextureItem(int index) {
    if (manager_.tools.textureList)
        manager_.tools.textureList->selectItem(index);
}

void QxViewManagerSelectionServices::endSelectionWait(int result) {
    manager_.OnSelectionWaitEnded(result);
}

// The result is shared, but it does not keep the manager alive.
std::shared_ptr<QxSelectionOperationServices> makeSelectionServices(Qx3DViewManager& manager) {
    return std::make_shared<QxViewManagerSelectionServices>(manager);
}

namespace {
// Records the last register or remove call for selectionOperationsRegistered; it does not stop a
// repeated registration.
bool registered = false;
} // namespace

void registerSelectionOperations() {
    // The factory receives the general services interface, while the selection services need the
    // concrete manager. With another implementation the cast gives null and no handler is made.
    registerInteractionFactory(QxFigureSelectionHandler::mode, [](QxViewManagerServices& views) {
        auto* manager = dynamic_cast<Qx3DViewManager*>(&views);
        return manager ? std::make_unique<QxFigureSelectionHandler>(makeSelectionServices(*manager))
                       : nullptr;
    });
    registerInteractionFactory(QxPartSelectionHandler::mode, [](QxViewManagerServices& views) {
        auto* manager = dynamic_cast<Qx3DViewManager*>(&views);
        return manager ? std::make_unique<QxPartSelectionHandler>(makeSelectionServices(*manager))
                       : nullptr;
    });
    // This factory is handed the concrete manager directly, so it needs no cast, and it also
    // passes on the request describing the command that waits for the selection.
    Qx3DViewManager::registerSelectionOperationFactory(
        [](Qx3DViewManager& manager, const QxCommandSelectionRequest& request) {
            return std::make_unique<QxSelectionBeforeCommandHandler>(makeSelectionServices(manager),
                                                                     request);
        });
    registered = true;
}

// Undoes registerSelectionOperations by putting null in place of all three factories. Handlers
// already created are not touched here.
void removeSelectionOperations() {
    registerInteractionFactory(QxFigureSelectionHandler::mode, nullptr);
    registerInteractionFactory(QxPartSelectionHandler::mode, nullptr);
    Qx3DViewManager::registerSelectionOperationFactory(nullptr);
    registered = false;
}

bool selectionOperationsRegistered() { return registered; }
