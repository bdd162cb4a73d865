/*
 * Keeps a table from mode number to the maker of each view tool and starts tools through it.
 * Registration fills this table and, for persistent modes, the shared factory table as well;
 * removal clears both.
 */
#include "view/QxViewToolOperations.h"

#include "document/QxViewManagerServices.h"
#include "view/QxEyeDirectionHandler.h"
#include "view/QxGazePointHandler.h"
#include "view/QxPanRotateHandler.h"
#include "view/QxViewAngleHandler.h"
#include "view/QxRotationAxisHandler.h"
#include "view/QxZoomClickHandler.h"
#include "view/QxZoomDragHandler.h"
#include "view/QxZoomSphereHandler.h"

#include <map>
#include <memory>

namespace {

// Built on first use, so registration does not depend on the order of static initialisation.
std::map<int, QxInteractionFactory>& startTable() {
    static std::map<int, QxInteractionFactory> table;
    return table;
}

template <class Handler>
void registerTool() {
    QxInteractionFactory make = [](QxViewManagerServices& viewManager) {
        return std::make_unique<Handler>(viewManager);
    };
    // The shared table gets a copy first; the move below empties make, so the two steps cannot be
    // swapped.
    if (isPersistentMode(Handler::mode))
        registerInteractionFactory(Handler::mode, make);
    startTable()[Handler::mode] = std::move(make);
}

} // namespace

void registerViewToolOperations() {
    registerTool<QxZoomClickHandler>();
    registerTool<QxZoomDragHandler>();
    registerTool<QxZoomSphereHandler>();
    registerTool<QxPanRotateHandler>();
    registerTool<QxViewAngleHandler>();
    registerTool<QxEyeDirectionHandler>();
    registerTool<QxGazePointHandler>();
    registerTool<QxRotationAxisHandler>();
}

void removeViewToolOperations() {
    for (int mode : viewToolModes)
        if (isPersistentMode(mode))
            registerInteractionFactory(mode, nullptr);
    startTable().clear();
}

// Compares counts. Registering twice overwrites the same keys, so the size does not grow.
bool viewToolOperationsRegistered() { return startTable().size() == viewToolModes.size(); }

// The pointer refers into the table and is invalid once the tools are removed.
const QxInteractionFactory* findViewToolFactory(int mode) {
    auto found = startTable().find(mode);
    return found == startTable().end() ? nullptr : &found->second;
}

bool startViewTool(QxViewManagerServices& viewManager, int mode) {
    const QxInteractionFactory* factory = findViewToolFactory(mode);
    if (factory == nullptr)
        return false;
    // The starter holds its own copy of the factory, but viewManager by reference.
    QxInteractionFactory make = *factory;
    return viewManager.startInteraction(
        mode, [make, &viewManager] { return make(viewManager); });
}
