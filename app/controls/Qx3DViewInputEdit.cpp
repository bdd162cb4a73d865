/*
 * Ties the field's focus to the shortcut hook and its text colour to the read-only state. Gaining
 * the focus reports the shortcuts off and losing it reports them on, while setTextColor and a
 * read-only change both rewrite the palette through applyTextColor.
 */
#include "app/controls/Qx3DViewInputEdit.h"

#include "app/controls/QxControlsHooks.h"

#include <QEvent>
#include <QFocusEvent>

Qx3DViewInputEdit::Qx3DViewInputEdit(QWidget* parent)
    : QxInputEdit(parent), textColor_(palette().color(QPalette::Active, QPalette::Text)) {}

void Qx3DViewInputEdit::setTextColor(const QColor& color) {
    textColor_ = color;
    applyTextColor();
}

void Qx3DViewInputEdit::applyTextColor() {
    // Read-only and disabled fields keep the standard colours.
    applyingColor_ = true;
    QPalette colours = palette();
    // A default-made palette is the application's, so the standard colour is still found after
    // textColor_ has been written into the widget's own palette.
    const QPalette standard = QPalette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        colours.setColor(group, QPalette::Text,
                         isReadOnly() ? standard.color(group, QPalette::Text) : textColor_);
    }
    setPalette(colours);
    applyingColor_ = false;
}

void Qx3DViewInputEdit::changeEvent(QEvent* event) {
    QxInputEdit::changeEvent(event);
    if (event->type() == QEvent::ReadOnlyChange && !applyingColor_) {
        applyTextColor();
    }
}

void Qx3DViewInputEdit::focusInEvent(QFocusEvent* event) {
    QxInputEdit::focusInEvent(event);
    // Popup focus changes are skipped here and in focusOutEvent alike, so opening a context menu
    // leaves the shortcuts as they are.
    if (event->reason() != Qt::PopupFocusReason) {
        controlsSetAcceleratorEnabled(false);
    }
}

void Qx3DViewInputEdit::focusOutEvent(QFocusEvent* event) {
    QxInputEdit::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason) {
        controlsSetAcceleratorEnabled(true);
    }
}
