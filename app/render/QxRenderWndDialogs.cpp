/*
 * Keeps one process-wide pointer to the installed dialogs, null until set; the object is not
 * owned.
 */
#include "app/render/QxRenderWndDialogs.h"

namespace {

// Returns a reference, so the setter can assign through it.
QxRenderWndDialogs*& installedRenderWndDialogs() {
    static QxRenderWndDialogs* dialogs = nullptr;
    return dialogs;
}

} // namespace

void setRenderWndDialogs(QxRenderWndDialogs* dialogs) { installedRenderWndDialogs() = dialogs; }

QxRenderWndDialogs* getRenderWndDialogs() { return installedRenderWndDialogs(); }
