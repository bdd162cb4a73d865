/*
 * Connects the texture placement dialog, the texture list pane and the start of mode 28 to the
 * program by installing callbacks, and takes them away again. The callbacks hold the view manager
 * by plain pointer, so removeTextureWindows must run before that manager is destroyed. The manager
 * is remembered between the two calls, and null there means that nothing is installed.
 */
#include "app/QxTextureWindowsInstall.h"

#include "app/QxTextureMappingDlg.h"
#include "materials/textures/QxTextureMappingHandler.h"
#include "materials/textures/QxTextureMappingStart.h"
#include "operations/QxOperationCommands.h"
#include "view/Qx3DViewManager.h"
#include "view/QxToolWindows.h"

#include <QPointer>
#include <QWidget>

namespace {

Qx3DViewManager*& installedTextureWindowViews() {
    static Qx3DViewManager* views = nullptr;
    return views;
}

} // namespace

void installTextureWindows(QWidget* dialogParent, Qx3DViewManager& views) {
    installedTextureWindowViews() = &views;
    // The callback can run long after this call, so the parent is held weakly: once that widget is
    // destroyed, parent.data() gives null instead of a dangling pointer.
    QPointer<QWidget> parent(dialogParent);
    Qx3DViewManager* manager = &views;
    installOptionWindow<QxTextureMappingHandler>([parent, manager](QxTextureMappingHandler& handler) {
        QxTextureMappingDlgServices services;
        services.setDrawingTextureType = [manager](int kind) { manager->setDrawingTextureType(kind); };
        services.textureListPane = [manager]() -> QWidget* {
            return dynamic_cast<QWidget*>(manager->toolWindows().textureList);
        };
        return openTextureMappingDlg(handler, std::move(services), parent.data());
    });
    setTextureListPaneSelector([manager](int position) {
        QxTextureListWindow* pane = manager->toolWindows().textureList;
        if (pane != nullptr && pane->isShown() && manager->textureListFollowsSelection)
            pane->selectItem(position);
    });
    // Command 32900 starts mode 28 on the selection.
    installSpecialOperationStart(textureMappingInteractionMode,
                                 [](CMy3DViewDoc& document, QxViewManagerServices& services) {
                                     return startTextureMapping(document, services);
                                 });
}

void removeTextureWindows() {
    // Taken by reference, so that the assignment at the end clears the stored pointer and a second
    // call returns at once.
    Qx3DViewManager*& views = installedTextureWindowViews();
    if (views == nullptr)
        return;
    // A running mode 28 ends while its window's parent still exists.
    if (views->currentInteractionMode() == textureMappingInteractionMode)
        views->resetToDefaultInteraction();
    installSpecialOperationStart(textureMappingInteractionMode, {});
    installOptionWindow<QxTextureMappingHandler>(nullptr);
    setTextureListPaneSelector({});
    views = nullptr;
}
