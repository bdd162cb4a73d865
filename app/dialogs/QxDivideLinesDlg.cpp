/*
 * Edits the number of equal parts by typing or spinning, and closes on OK only if the form accepts
 * the count.
 */
#include "app/dialogs/QxDivideLinesDlg.h"

#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QGridLayout>

QxDivideLinesDlg::QxDivideLinesDlg(QxDivideLinesForm& form, QWidget* parent)
    : QxFormRowsDlgBase(form, QStringLiteral("選択された線分の分割"), parent, 178,
                        [this](int, int change) { spin(change); }) {
    layOutBesideOkCancel(this, rows_.layout());
    rows_.showCount(QxDivideLinesForm::countId, int(form_.divisionCount));
}

// A change of 1 turns 5 into 4, and -1 turns it into 6. The subtraction is done in long long and
// clamped before the result is narrowed to int.
void QxDivideLinesDlg::spin(int positionChange) {
    const long long count =
        static_cast<long long>(rows_.readCount(QxDivideLinesForm::countId)) - positionChange;
    rows_.showCount(QxDivideLinesForm::countId, int(QxDivideLinesForm::clampCount(count)));
}

// The clamped count stays in the form even when form_.accept() refuses and the dialog remains
// open.
void QxDivideLinesDlg::accept() {
    form_.divisionCount =
        QxDivideLinesForm::clampCount(rows_.readCount(QxDivideLinesForm::countId));
    if (form_.accept())
        QDialog::accept();
}
