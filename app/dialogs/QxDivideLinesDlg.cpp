#include "app/dialogs/QxDivideLinesDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"
#include "app/dialogs/QxSpinButtons.h"

#include <QHBoxLayout>
#include <QLabel>

QxDivideLinesDlg::QxDivideLinesDlg(QxDivideLinesForm& form, QWidget* parent)
    : QDialog(parent), form_(form) {
    setObjectName(QStringLiteral("178"));
    setWindowTitle(QStringLiteral("選択された線分の分割"));
    count_ = makeCountField(this, 1111, int(QxDivideLinesForm::minimumCount));
    count_->hasMaximum = true;
    count_->intMaximum = int(QxDivideLinesForm::maximumCount);
    QWidget* spinner = makeSpinButtons(this, 1113, [this](int change) { spin(change); });
    auto* row = new QHBoxLayout;
    row->addWidget(makeFieldLabel(this, QStringLiteral("線分の分割数：")));
    row->addWidget(count_, 1);
    row->addWidget(spinner);
    layOutBesideOkCancel(this, row);
    showCountField(*count_, int(form_.divisionCount));
}

void QxDivideLinesDlg::spin(int positionChange) {
    const long long count = static_cast<long long>(readCountField(*count_)) - positionChange;
    showCountField(*count_, int(QxDivideLinesForm::clampCount(count)));
}

void QxDivideLinesDlg::accept() {
    form_.divisionCount = QxDivideLinesForm::clampCount(readCountField(*count_));
    if (form_.accept())
        QDialog::accept();
}

bool QxDivideLinesDialogRunner::run(QxDivideLinesForm& form) {
    QxDivideLinesDlg dialog(form, parent_);
    return dialog.exec() == QDialog::Accepted;
}
