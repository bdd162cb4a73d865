// "FullAnimationWindowState" of the settings file: whether the animation
// editor shows the full editor or only its compact bar.

#include "app/QxSettingsSections.h"
#include "app/QxSettingsValues.h"

#include "view/Qx3DViewManager.h"
#include "app/dialogs/QxFullAnimationDlg.h"
#include "view/QxToolWindows.h"

namespace {

QxFullAnimationDlg* settingsAnimationEditor(Qx3DViewManager& manager) {
    return dynamic_cast<QxFullAnimationDlg*>(manager.toolWindows().animation);
}

} // namespace

void writeAnimationWindowState(QxXmlElement container, const QxSettingsTargets& targets) {
    if (QxFullAnimationDlg* editor = settingsAnimationEditor(targets.manager)) {
        QxXmlElement state = container.addChild("FullAnimationWindowState");
        writeAttrBool(state, "expand", editor->model().expanded);
    }
}

void readAnimationWindowState(QxXmlElement container, QxSettingsTargets& targets) {
    if (QxFullAnimationDlg* editor = settingsAnimationEditor(targets.manager)) {
        const bool expand =
            readAttrBool(container.child("FullAnimationWindowState"), "expand").value_or(true);
        // Set once after start, without resizing the pane.
        editor->model().setExpanded(expand, false);
    }
}
