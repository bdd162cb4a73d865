/*
 * Both helpers store the control id as a decimal object name, the form QxCtrlLayout finds controls
 * by.
 */
#include "app/controls/QxDialogButtons.h"

#include <QPushButton>
#include <QString>

QPushButton* makeDefaultOkButton(QWidget* parent) {
    auto* ok = new QPushButton(QStringLiteral("OK"), parent);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    return ok;
}

QPushButton* makeSideButton(const QString& text, int controlId, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::number(controlId));
    // Inside a QDialog a push button is auto-default, and would take Enter when focused.
    button->setAutoDefault(false);
    return button;
}
