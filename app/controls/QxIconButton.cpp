#include "app/controls/QxIconButton.h"

#include "app/controls/QxControlIcons.h"

QxIconButton::QxIconButton(QWidget* parent) : QPushButton(parent) {}

bool QxIconButton::setIcon(int id) {
    const QIcon icon = loadControlIcon(id);
    if (icon.isNull()) {
        return false;
    }
    // The icon style shows the icon without the text.
    setText(QString());
    setIconSize(QSize(16, 16));
    QPushButton::setIcon(icon);
    iconId_ = id;
    return true;
}
