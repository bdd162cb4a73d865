/*
 * Sets up the shell offset dialog by telling the generic offset dialog which members and control
 * ids of QxShellOffsetForm to use, and passes its buttons on to the form. The two functions at the
 * end open the thickness and push dialogs at their form's place.
 */
#include "app/dialogs/QxShellOffsetDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QCheckBox>
#include <QPushButton>

// The member pointers let the base read and write the normal mode, offset and divisions without
// knowing the form's layout.
QxShellOffsetDlg::QxShellOffsetDlg(QxShellOffsetForm& form, int dialogId, const QString& title,
                                   QWidget* parent)
    : QxOffsetFormDlg(form, &QxShellOffsetForm::setNormalMode,
                      {&QxShellOffsetForm::normalMode, &QxShellOffsetForm::offset,
                       &QxShellOffsetForm::divisionsInput},
                      title, QStringLiteral("法線方向に移動"),
                      {dialogId, QxShellOffsetForm::normalModeId, QxShellOffsetForm::offsetIds,
                       QxShellOffsetForm::firstLabelId, QxShellOffsetForm::distanceLabelId,
                       QxShellOffsetForm::applyId, QxShellOffsetForm::zeroId,
                       QxShellOffsetForm::divisionsId, QxShellOffsetForm::minimumDivisions,
                       QxShellOffsetForm::maximumDivisions},
                      parent) {
    QPushButton* ok = makeOkButton();
    ok->setDefault(true);
    QPushButton* cancel = makeCancelButton();
    layOut(ok, cancel);
    connectOffsetButtons();
}

// The form changes its own values first; the fields are then filled from it again.
void QxShellOffsetDlg::zeroOffset() {
    form_->pressZero();
    showFormValues();
}

void QxShellOffsetDlg::accept() {
    // OK ends the operation, which detaches this window.
    readAndPress(&QxShellOffsetForm::pressOk);
}

// The form is null once the window is detached, and Cancel then does nothing. The base reject is
// not called.
void QxShellOffsetDlg::reject() {
    if (form_ != nullptr)
        form_->pressCancel();
}

std::unique_ptr<QxOptionWindow> openGiveThicknessDlg(QxGiveThicknessForm& form, QWidget* parent) {
    return showAtFormPlace<QxGiveThicknessDlg>(form, parent);
}

std::unique_ptr<QxOptionWindow> openPushPartDlg(QxPushPartForm& form, QWidget* parent) {
    return showAtFormPlace<QxPushPartDlg>(form, parent);
}
