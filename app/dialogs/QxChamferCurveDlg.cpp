#include "app/dialogs/QxChamferCurveDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "view/QxDialogMessage.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QHBoxLayout>
#include <QLabel>

#include <string>

QxChamferCurveDlg::QxChamferCurveDlg(QxChamferCurveForm& form, QWidget* parent)
    : QDialog(parent), form_(form) {
    setObjectName(QStringLiteral("401"));
    setWindowTitle(QStringLiteral("曲線/曲面の面取り"));
    distance_ = makeRealField(this, 1168, QxInputEdit::NonNegativeReal);
    auto* row = new QHBoxLayout;
    row->addWidget(makeFieldLabel(this, QStringLiteral("距離：")));
    row->addWidget(distance_, 1);
    layOutBesideOkCancel(this, row);
    showRealField(*distance_, form_.distance);
}

void QxChamferCurveDlg::accept() {
    form_.distance = readRealField(*distance_);
    std::u16string message;
    if (!form_.accept(message)) {
        showDialogMessage(this, QString::fromStdU16String(message));
        return;
    }
    QDialog::accept();
}

void QxChamferCurveDlg::done(int result) {
    // Whichever button closes the dialog, its distance is offered next time.
    form_.distance = readRealField(*distance_);
    form_.close();
    QDialog::done(result);
}

bool QxChamferCurveDialogRunner::run(QxChamferCurveForm& form) {
    QxChamferCurveDlg dialog(form, parent_);
    return dialog.exec() == QDialog::Accepted;
}
