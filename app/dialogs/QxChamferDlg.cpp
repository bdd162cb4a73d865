#include "app/dialogs/QxChamferDlg.h"

#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QGridLayout>

QxChamferDlg::QxChamferDlg(QxChamferForm& form, QWidget* parent)
    : QDialog(parent), form_(form), rows_(this, QxChamferForm::rows()) {
    setObjectName(QStringLiteral("269"));
    setWindowTitle(QStringLiteral("面取り"));
    layOutBesideOkCancel(this, rows_.layout());
    rows_.showReal(QxChamferForm::lengthId, form_.length);
}

void QxChamferDlg::accept() {
    form_.length = rows_.readReal(QxChamferForm::lengthId);
    if (form_.accept())
        QDialog::accept();
}
