/*
 * Looks the axis colour up on each call, so a changed axis or hook shows at the next repaint.
 */
#include "app/controls/QxAxisColorButton.h"

#include "app/controls/QxControlsHooks.h"

QxAxisColorButton::QxAxisColorButton(QWidget* parent) : QxColorButton(parent) {}

QxAxisColorButton::QxAxisColorButton(const QString& text, QWidget* parent)
    : QxColorButton(text, parent) {}

QColor QxAxisColorButton::textColor() const {
    return controlsAxisColor(axis);
}
