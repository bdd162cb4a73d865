/*
 * Serves both cut tools with one window class; the two open functions differ in the form, dialog
 * id, title and grid text they pass. The window and the form call each other: the buttons call
 * into the form, and the form reads the check boxes through the readFromWindow callback. detach
 * breaks this link from both ends, and the methods here do nothing once form_ is null.
 */
#include "app/dialogs/QxCutLineDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>

QxCutLineDlg::QxCutLineDlg(QxCutLineForm& form, int dialogId, const QString& title,
                           const QString& gridText, QWidget* parent)
    : QxOptionDialogBase(title, parent), form_(&form),
      rows_(this, QxCutLineForm::rows(gridText.toStdU16String())) {
    using F = QxCutLineForm;
    setObjectName(QString::number(dialogId));
    setLayout(rows_.layout());
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // The callback captures this window, so it must not stay in the form after the window is gone;
    // detach, which the destructor also calls, removes it.
    form.readFromWindow = [this] {
        if (form_ == nullptr)
            return;
        form_->options.frontSideOnly = rows_.check(F::frontSideOnlyId)->isChecked();
        form_->options.snapToGrid = rows_.check(F::snapToGridId)->isChecked();
        form_->options.closeLine = rows_.check(F::closeLineId)->isChecked();
    };
    connect(rows_.button(F::cutId), &QPushButton::clicked, this, [this] {
        if (form_ != nullptr)
            form_->pressCut();
    });
    // The boxes are set from the form just once, here. showFormValues leaves them alone, so a
    // refresh while the line is drawn does not undo the user's ticks.
    rows_.check(F::frontSideOnlyId)->setChecked(form.options.frontSideOnly);
    rows_.check(F::snapToGridId)->setChecked(form.options.snapToGrid);
    rows_.check(F::closeLineId)->setChecked(form.options.closeLine);
    showFormValues();
}

// Clears the callback while form_ still points at the form, then drops the pointer. A second call,
// such as the destructor's after an earlier detach, finds null and changes nothing.
void QxCutLineDlg::detach() {
    if (form_ != nullptr)
        form_->readFromWindow = nullptr;
    form_ = nullptr;
}

void QxCutLineDlg::showFormValues() {
    if (form_ != nullptr)
        rows_.button(QxCutLineForm::cutId)->setEnabled(form_->cutEnabled);
}

// Reports the close to the form and does not close the window itself. accept comes here as well,
// so Enter takes the same path as Esc.
void QxCutLineDlg::reject() {
    if (form_ != nullptr)
        form_->pressClose();
}

// The new dialog goes straight to showOptionDialog, and the caller holds the window through the
// returned unique_ptr. The position comes from the form's windowPlace.
std::unique_ptr<QxOptionWindow> openCutByLineDlg(QxCutByLineForm& form, QWidget* parent) {
    return showOptionDialog(new QxCutLineDlg(form, QxCutByLineForm::dialogId,
                                             QStringLiteral("図形を切断"),
                                             QStringLiteral("描画平面のグリッド"), parent),
                            QPoint(form.windowPlace.x, form.windowPlace.y));
}

std::unique_ptr<QxOptionWindow> openEdgeCutDlg(QxEdgeCutForm& form, QWidget* parent) {
    return showOptionDialog(new QxCutLineDlg(form, QxEdgeCutForm::dialogId,
                                             QStringLiteral("辺の切断"),
                                             QStringLiteral("描画平面のグリッドに合わせる"),
                                             parent),
                            QPoint(form.windowPlace.x, form.windowPlace.y));
}
