/*
 * Sets the material folders, then fills two frame panes with the editor and the list, and finally
 * installs one chooser for both the selection commands and the option dialogs. The view manager's
 * tool windows hold plain pointers to both widgets, which are reset when the widgets are
 * destroyed.
 */
#include "app/RegisterMaterialPanes.h"

#include "app/CMainFrame.h"
#include "app/QxFloatingPaneTranslucency.h"
#include "app/QxFrameAccelerators.h"
#include "app/QxShellHelpers.h"
#include "app/materials/QxMaterialFolders.h"
#include "app/materials/QxSelectMaterialDlg.h"
#include "app/materials/QxSetupMaterialDlg.h"
#include "commands/document/QxMaterialCommands.h"
#include "interaction/QxPlacingForm.h"
#include "view/Qx3DViewManager.h"

#include <QPointer>

#include <memory>

namespace {

// Owns the chooser beyond the installing call, since the two places it is installed in hold only
// its raw address.
std::unique_ptr<QxMaterialChooserDialogs>& materialPanesChooser() {
    static std::unique_ptr<QxMaterialChooserDialogs> chooser;
    return chooser;
}

} // namespace

void installMaterialPanes(Qx3DViewFramePane& editorPane, Qx3DViewFramePane& listPane, Qx3DViewManager& views) {
    // The folders come first, so that anything the widgets or the chooser read from them during
    // construction finds the paths set.
    setProgramMaterialsFolder(getProgramFolder() + "/Materials/");
    setMaterialUserDataFolder(getAppDataFolder());
    Qx3DViewManager* manager = &views;

    auto* editor = new QxSetupMaterialDlg(nullptr, manager);
    editorPane.setContent(editor, true);
    QPointer<QDockWidget> floatingEditorPane(&editorPane);
    // The editor may call this after the pane is gone; the guarded pointer is null by then and the
    // call does nothing.
    editor->setPaneTranslucencySwitch([floatingEditorPane](bool allow) {
        if (floatingEditorPane) setFloatingPaneTransparency(floatingEditorPane.data(), allow);
    });
    installFrameAccelerators(editor);
    views.toolWindows().materialEditor = editor;
    QObject::connect(editor, &QObject::destroyed, manager, [manager, editor] {
        if (manager->toolWindows().materialEditor == editor) manager->toolWindows().materialEditor = nullptr;
    });

    auto* list = new QxSelectMaterialDlg(manager, true);
    listPane.setContent(list, true);
    installFrameAccelerators(list);
    views.toolWindows().materialList = list;

    QPointer<Qx3DViewManager> guarded(manager);
    // The chooser has static lifetime and can outlast the view manager, so it fetches the manager
    // through a guarded pointer that turns null. Assigning here destroys any earlier chooser,
    // which is why both installations must follow with the new address.
    materialPanesChooser() = std::make_unique<QxMaterialChooserDialogs>(
        [guarded]() -> Qx3DViewManager* { return guarded.data(); });
    installSelectionMaterialChooser(materialPanesChooser().get());
    optionDialogMaterialChooser() = materialPanesChooser().get();
    QObject::connect(list, &QObject::destroyed, manager, [manager, list] {
        if (manager->toolWindows().materialList == list) manager->toolWindows().materialList = nullptr;
        // Each place is emptied only while it still holds this chooser, so one installed there by
        // other code stays.
        if (selectionMaterialChooser() == materialPanesChooser().get()) installSelectionMaterialChooser(nullptr);
        if (optionDialogMaterialChooser() == materialPanesChooser().get()) optionDialogMaterialChooser() = nullptr;
    });
}
