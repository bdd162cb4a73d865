/*
 * Implements the dialog interface with real Qt dialogs: each call builds or runs a modal one and
 * returns the user's decision.
 */
#include "app/render/QxRenderWndDialogsQt.h"

#include "app/render/QxRenderWndImageSizeDlg.h"
#include "app/render/QxRenderWndSetupSheet.h"

std::optional<QxRenderImageSizeChoice>
QxRenderWndDialogsQt::runImageSizeDialog(int width, int height, bool keepViewAspect,
                                         QWidget* editingArea, QWidget* parent) {
    QxRenderImageSizeForm values;
    // The form stores the flag as an integer, 1 for keeping the aspect ratio.
    values.keepAspect = keepViewAspect ? 1 : 0;
    values.width = width;
    values.height = height;
    QxRenderWndImageSizeDlg dialog(values, editingArea, parent);
    // The caller disables the main window; the dialog stays usable.
    dialog.setEnabled(true);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Only width and height go back.
    return QxRenderImageSizeChoice{dialog.values().width, dialog.values().height};
}

bool QxRenderWndDialogsQt::runSetupSheet(QxRenderWnd& window, QWidget* parent) {
    return runRenderWndSetupSheet(window, parent);
}

void installRenderWndDialogsQt() {
    // A static object lives until the program ends, so the registered pointer stays valid; calling
    // this again installs the same instance.
    static QxRenderWndDialogsQt dialogs;
    setRenderWndDialogs(&dialogs);
}
