// "MaterialListWindowState" and "SetupMaterialWindowState" of the settings
// file: the material list's preview mode and whether the material editor
// shows its effect part.

#include "app/CMy3DViewApp.h"
#include "app/QxSettingsSections.h"
#include "app/QxSettingsValues.h"
#include "app/materials/QxSelectMaterialDlg.h"
#include "app/materials/QxSetupMaterialDlg.h"

#include "view/Qx3DViewManager.h"
#include "view/QxToolWindows.h"

namespace {

QxSelectMaterialDlg* settingsMaterialList(Qx3DViewManager& manager) {
    // The cast gives null both when there is no window and when the pointer refers to another
    // class, so callers need only one test.
    return dynamic_cast<QxSelectMaterialDlg*>(manager.toolWindows().materialList);
}

QxSetupMaterialDlg* settingsMaterialEditor(Qx3DViewManager& manager) {
    return dynamic_cast<QxSetupMaterialDlg*>(manager.toolWindows().materialEditor);
}

} // namespace

// Only windows that exist leave an element behind, so a file may hold one state, both or neither.
void writeMaterialWindowStates(QxXmlElement container, const QxSettingsTargets& targets) {
    if (QxSelectMaterialDlg* list = settingsMaterialList(targets.manager)) {
        QxXmlElement state = container.addChild("MaterialListWindowState");
        writeAttrBool(state, "previewMode", list->model().previewMode());
    }
    if (QxSetupMaterialDlg* editor = settingsMaterialEditor(targets.manager)) {
        QxXmlElement state = container.addChild("SetupMaterialWindowState");
        writeAttrBool(state, "expand", editor->rightPartShown());
    }
}

void readMaterialWindowStates(QxXmlElement container, QxSettingsTargets& targets) {
    // A layout reset overrides whatever the file says: preview on, effect part closed. Without an
    // application object there is no reset.
    const bool reset = targets.app != nullptr && targets.app->layoutReset;
    if (QxSelectMaterialDlg* list = settingsMaterialList(targets.manager)) {
        const QxXmlElement state = container.child("MaterialListWindowState");
        if (reset) {
            list->setPreviewMode(true);
        } else if (state) {
            // An element without a readable attribute turns the preview on, but a missing element
            // leaves the list's mode unchanged.
            list->setPreviewMode(readAttrBool(state, "previewMode").value_or(true));
        }
    }
    const bool expand = reset ? false
                              : readAttrBool(container.child("SetupMaterialWindowState"), "expand").value_or(false);
    // The state is set through a static function and therefore also when no editor exists. An
    // editor that does exist is brought into line below, and only if its part is not already as
    // wanted.
    QxSetupMaterialDlg::setPaneExpandState(expand);
    if (QxSetupMaterialDlg* editor = settingsMaterialEditor(targets.manager)) {
        if (editor->rightPartShown() != expand) editor->showPreviewPane(expand);
    }
}
