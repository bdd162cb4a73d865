#include "app/dialogs/QxRoundCornersDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "view/QxDialogMessage.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include <string>

QxRoundCornersDlg::QxRoundCornersDlg(QxRoundCornersForm& form, QWidget* parent)
    : QDialog(parent), form_(form) {
    setWindowTitle(QStringLiteral("丸み付け"));
    radius_ = makeRealField(this, 1143, QxInputEdit::NonNegativeReal);
    divisions_ = makeRealField(this, 1111, QxInputEdit::NonNegativeInteger);
    divisions_->hasMaximum = true;
    divisions_->intMaximum = int(QxRoundCornersForm::maximumDivisions);
    auto* grid = new QGridLayout;
    grid->addWidget(makeFieldLabel(this, QStringLiteral("丸みの半径：")), 0, 0);
    grid->addWidget(radius_, 0, 1);
    grid->addWidget(makeFieldLabel(this, QStringLiteral("分割数：")), 1, 0);
    grid->addWidget(divisions_, 1, 1);
    layOutBesideOkCancel(this, grid);
    showRealField(*radius_, form_.radius);
    showCountField(*divisions_, int(form_.divisions));
    colorAxisLabels(this);
}

void QxRoundCornersDlg::accept() {
    form_.radius = readRealField(*radius_);
    form_.divisions = static_cast<unsigned>(readCountField(*divisions_));
    std::u16string message;
    if (!form_.accept(message)) {
        showDialogMessage(this, QString::fromStdU16String(message));
        return;
    }
    QDialog::accept();
}

bool QxRoundCornersDialogRunner::run(QxRoundCornersForm& form) {
    QxRoundCornersDlg dialog(form, parent_);
    return dialog.exec() == QDialog::Accepted;
}
