/*
 * Edits the three amounts of a running bend through a modeless window. The form owns the amounts:
 * the buttons copy the controls into it, let it act, then show its amounts again, while bends made
 * with the mouse arrive through setBend. Closing goes through the form too, so the window never
 * ends itself.
 */
#include "app/dialogs/QxBendDlg.h"

#include "app/dialogs/QxAxisLabelColours.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QxBendDlg::QxBendDlg(QxBendForm& form, QWidget* parent)
    : QxOptionDialogBase(QStringLiteral("曲げる"), parent), form_(form),
      rows_(this, QxBendForm::rows()) {
    auto* group = new QGroupBox(QStringLiteral("曲げ"), this);
    group->setLayout(rows_.layout());

    const ApplyZeroButtons buttons = layOutBesideApplyZeroClose(group, 1078, 2);
    // The controls are read first so that text just typed takes part in the action. Writing back
    // afterwards makes them show the amounts the form then holds.
    connect(buttons.apply, &QPushButton::clicked, this, [this] {
        readControls();
        form_.apply();
        writeControls();
    });
    connect(buttons.zero, &QPushButton::clicked, this, [this] {
        readControls();
        form_.zero();
        writeControls();
    });
    writeControls();
    colorAxisLabels(this);
}

void QxBendDlg::readControls() {
    form_.amounts.angle = rows_.readReal(QxBendForm::angleId);
    form_.amounts.direction = rows_.readReal(QxBendForm::directionId);
    form_.amounts.range = rows_.readReal(QxBendForm::rangeId);
}

void QxBendDlg::writeControls() {
    rows_.showReal(QxBendForm::angleId, form_.amounts.angle);
    rows_.showReal(QxBendForm::directionId, form_.amounts.direction);
    rows_.showReal(QxBendForm::rangeId, form_.amounts.range);
}

// The controls are not read here, so text typed but not yet applied is replaced, in the range
// field too.
void QxBendDlg::setBend(float angle, float direction) {
    form_.amounts.setBend(angle, direction);
    writeControls();
}

// Both end the operation, which deletes this window later.
void QxBendDlg::accept() {
    form_.close();
}

void QxBendDlg::reject() {
    form_.close();
}

void QxBendDlg::keyPressEvent(QKeyEvent* event) {
    // Key_Return is the main key and Key_Enter the one on the keypad. Typed amounts are not read
    // on this path.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QxOptionDialogBase::keyPressEvent(event);
}

std::unique_ptr<QxOptionWindow> openBendDlg(QxBendForm& form, QWidget* parent) {
    return showAtFormPlace<QxBendDlg>(form, parent);
}
