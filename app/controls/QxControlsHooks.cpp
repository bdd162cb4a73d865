#include "app/controls/QxControlsHooks.h"

QxControlsHooks& controlsHooks() {
    static QxControlsHooks hooks;
    return hooks;
}

QColor defaultAxisColor(int axis) {
    switch (axis) {
    case 0:
        return QColor(200, 0, 0);
    case 1:
        return QColor(0, 100, 0);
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
