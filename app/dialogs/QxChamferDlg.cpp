#include "app/dialogs/QxChamferDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QHBoxLayout>
#include <QLabel>

QxChamferDlg::QxChamferDlg(QxChamferForm& form, QWidget* parent) : QDialog(parent), form_(form) {
    setObjectName(QStringLiteral("269"));
    setWindowTitle(QStringLiteral("面取り"));
    length_ = makeRealField(this, 1168, QxInputEdit::NonNegativeReal);
    auto* row = new QHBoxLayout;
    row->addWidget(makeFieldLabel(this, QStringLiteral("面取りの長さ：")));
    row->addWidget(length_, 1);
    layOutBesideOkCancel(this, row);
    showRealField(*length_, form_.length);
}

void QxChamferDlg::accept() {
    form_.length = readRealField(*length_);
    if (form_.accept())
        QDialog::accept();
}

bool QxChamferDialogRunner::run(QxChamferForm& form) {
    QxChamferDlg dialog(form, parent_);
    return dialog.exec() == QDialog::Accepted;
}
