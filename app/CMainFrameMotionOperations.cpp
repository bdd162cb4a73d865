/*
 * Connects the rigid motion operations to the main window. One table, rigidMotionCommands, drives
 * both the registered commands and their menu placements, so the two cover the same ids. A command
 * only starts its operation through the view manager; the option window comes from an opener
 * installed here per form type. These openers share one parent widget, set at installation and
 * cleared at removal.
 */
#include "app/CMainFrameMotionOperations.h"

#include "app/dialogs/QxMotionOperationDialogs.h"
#include "commands/document/QxCommandEnableRules.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "interaction/QxOptionWindow.h"
#include "operations/QxMoveByTwoPointsForm.h"
#include "operations/QxMoveFiguresForm.h"
#include "operations/QxRigidMotionStart.h"
#include "operations/QxRotateByThreePointsForm.h"
#include "operations/QxRotateFiguresForm.h"
#include "view/QxCommandRegistry.h"

namespace {
// Read each time a window is opened, not when its opener is installed, so a later install call
// with another parent redirects all four openers.
QWidget* motionWindowsParent = nullptr;

template <class Form>
void installMotionWindow(std::unique_ptr<QxOptionWindow> (*open)(Form&, QWidget*)) {
    // Adapts an opener that takes form and parent to the one-argument form expected here. The
    // function pointer is captured by value because the parameter ends with this call.
    installOptionWindow<Form>([open](Form& form) { return open(form, motionWindowsParent); });
}
} // namespace

void registerMotionOperationCommands(QxCommandRegistry& registry, CMy3DViewDoc& document,
                                     QxViewManagerServices& views) {
    // The handlers keep these pointers, so document and view manager must outlive the registered
    // commands.
    CMy3DViewDoc* doc = &document;
    QxViewManagerServices* manager = &views;
    for (const QxRigidMotionCommand& command : rigidMotionCommands) {
        const int id = command.commandId;
        const int mode = command.mode;
        const std::u16string menuText = command.menuText;
        registry.add({id, menuText, command.prompt, commandCaptionFromMenuText(menuText), "",
                      [manager, id] { startRigidMotion(*manager, id); },
                      [doc, manager, mode] {
                          return QxCommandState{onUpdateFiguresShown(*doc),
                                                manager->currentInteractionMode() == mode};
                      }});
    }
}

std::vector<QxMenuPlacement> motionOperationMenuPlacements() {
    const std::vector<std::u16string> figureEdit{u"図形編集(&Z)"};
    std::vector<QxMenuPlacement> placements;
    for (const QxRigidMotionCommand& command : rigidMotionCommands)
        placements.push_back({command.commandId, figureEdit, QxToolBarTheme::mouse, false});
    return placements;
}

void installMotionOperationWindows(QWidget* dialogParent) {
    motionWindowsParent = dialogParent;
    installMotionWindow<QxMoveFiguresForm>(&openMoveFiguresDlg);
    installMotionWindow<QxRotateFiguresForm>(&openRotateFiguresDlg);
    installMotionWindow<QxMoveByTwoPointsForm>(&openMoveByTwoPointsDlg);
    installMotionWindow<QxRotateByThreePointsForm>(&openRotateByThreePointsDlg);
}

void removeMotionOperationWindows() {
    installOptionWindow<QxMoveFiguresForm>(nullptr);
    installOptionWindow<QxRotateFiguresForm>(nullptr);
    installOptionWindow<QxMoveByTwoPointsForm>(nullptr);
    installOptionWindow<QxRotateByThreePointsForm>(nullptr);
    // Cleared after the openers are gone, so none of them can open a window with a null parent in
    // between.
    motionWindowsParent = nullptr;
}
