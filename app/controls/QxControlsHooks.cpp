/*
 * Holds one table of optional callbacks and supplies the fallback for each that is unset. The
 * table is read on every call, so a hook set later works from the next call on.
 */
#include "app/controls/QxControlsHooks.h"

#include <QApplication>
#include <QMessageBox>

QxControlsHooks& controlsHooks() {
    // Created on first use, so it is ready even for code that runs during static initialisation.
    static QxControlsHooks hooks;
    return hooks;
}

QColor defaultAxisColor(int axis) {
    switch (axis) {
    case 0:
        return QColor(200, 0, 0);
    case 1:
        return QColor(0, 100, 0);
    // Any number other than 0 and 1 gets the Z colour.
    default:
        return QColor(0, 0, 180);
    }
}

QColor controlsAxisColor(int axis) {
    const QxControlsHooks& hooks = controlsHooks();
    return hooks.axisColor ? hooks.axisColor(axis) : defaultAxisColor(axis);
}

void controlsSetAcceleratorEnabled(bool enabled) {
    const QxControlsHooks& hooks = controlsHooks();
    if (hooks.setAcceleratorEnabled) {
        hooks.setAcceleratorEnabled(enabled);
    }
}

void controlsShowMessage(QWidget* parent, const QString& text) {
    const QxControlsHooks& hooks = controlsHooks();
    if (hooks.showMessage) {
        hooks.showMessage(parent, text);
        return;
    }
    QMessageBox::warning(parent, QApplication::applicationDisplayName(), text);
}
