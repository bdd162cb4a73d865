/*
 * Asks for two amounts and hands them back only when both are numbers. The caller's entry point
 * builds a form on the stack, the dialog edits it through a reference, and accept writes to it
 * before closing. The form must therefore outlive the dialog, which the declaration order in the
 * entry point ensures.
 */
#include "app/dialogs/QxSurfaceEdgeExtrudeDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxNumberText.h"
#include "app/controls/QxStandardMessages.h"
#include "view/QxDialogMessage.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QGridLayout>
#include <QPalette>

namespace {

Qx3DViewInputEdit* surfaceEdgeAmountField(QWidget* parent, int id, float value) {
    auto* edit = new Qx3DViewInputEdit(parent);
    edit->setObjectName(QString::number(id));
    edit->setTextColor(parent->palette().color(QPalette::WindowText));
    edit->setText(QString::fromStdU16String(formatReal(value, 6)));
    return edit;
}

// The field's float; false when its text is not a number.
bool readSurfaceEdgeAmount(const Qx3DViewInputEdit& edit, float& out) {
    // The whole trimmed text must parse: " 2.5 " gives 2.5, while "2.5mm" or an empty field fails
    // and leaves `out` as it was.
    bool ok = false;
    const double value = edit.text().trimmed().toDouble(&ok);
    if (ok)
        out = static_cast<float>(value);
    return ok;
}

} // namespace

QxSurfaceEdgeExtrudeDlg::QxSurfaceEdgeExtrudeDlg(QxSurfaceEdgeExtrudeForm& form, QWidget* parent)
    : QDialog(parent), form_(form) {
    setObjectName(QString::number(QxSurfaceEdgeExtrudeForm::dialogId));
    setWindowTitle(QStringLiteral("曲面の縁の押し出し"));
    inward_ = surfaceEdgeAmountField(this, QxSurfaceEdgeExtrudeForm::inwardId, form.inward);
    upward_ = surfaceEdgeAmountField(this, QxSurfaceEdgeExtrudeForm::upwardId, form.upward);
    auto* fields = new QGridLayout;
    fields->addWidget(makeFieldLabel(this, QStringLiteral("内側への移動量：")), 0, 0);
    fields->addWidget(inward_, 0, 1);
    fields->addWidget(makeFieldLabel(this, QStringLiteral("上側への移動量：")), 1, 0);
    fields->addWidget(upward_, 1, 1);
    layOutBesideOkCancel(this, fields);
}

void QxSurfaceEdgeExtrudeDlg::accept() {
    float inward = 0.0f;
    float upward = 0.0f;
    // Both fields are parsed into locals before the form is touched, so a bad second field cannot
    // leave the form with only the first amount changed.
    if (!readSurfaceEdgeAmount(*inward_, inward) || !readSurfaceEdgeAmount(*upward_, upward)) {
        showDialogMessage(this, numberMessage());
        return;
    }
    form_.inward = inward;
    form_.upward = upward;
    form_.confirm();
    QDialog::accept();
}

bool runSurfaceEdgeExtrudeDlg(QWidget* parent, float& inward, float& upward) {
    QxSurfaceEdgeExtrudeForm form;
    QxSurfaceEdgeExtrudeDlg dialog(form, parent);
    // Cancelling returns before the assignments, so the caller's two amounts keep their values.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    inward = form.inward;
    upward = form.upward;
    return true;
}
