/*
 * The icon follows one stored state; the constructor goes through setState so that both start in
 * step.
 */
#include "app/controls/QxIconToggleButton.h"

#include "app/controls/QxControlIcons.h"

QxIconToggleButton::QxIconToggleButton(QWidget* parent) : QPushButton(parent) {
    setIconSize(QSize(16, 16));
    setState(true);
}

void QxIconToggleButton::setState(bool on) {
    on_ = on;
    setIcon(loadControlIcon(on ? compactIcon : fullIcon));
}
