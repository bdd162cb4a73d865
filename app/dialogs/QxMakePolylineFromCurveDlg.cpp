#include "app/dialogs/QxMakePolylineFromCurveDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QHBoxLayout>
#include <QLabel>

QxMakePolylineFromCurveDlg::QxMakePolylineFromCurveDlg(QxMakePolylineFromCurveForm& form,
                                                       QWidget* parent)
    : QDialog(parent), form_(form) {
    setWindowTitle(QStringLiteral("曲線からポリラインを作成"));
    divisions_ = makeCountField(this, 1177, QxMakePolylineFromCurveForm::minimumDivisions);
    divisions_->hasMaximum = true;
    divisions_->intMaximum = QxMakePolylineFromCurveForm::maximumDivisions;
    auto* row = new QHBoxLayout;
    row->addWidget(makeFieldLabel(this, QStringLiteral("一区間の分割数：")));
    row->addWidget(divisions_);
    auto* top = new QHBoxLayout(this);
    top->addLayout(row, 1);
    top->addLayout(makeOkCancelColumn(this));
    showCountField(*divisions_, form_.divisions);
}

void QxMakePolylineFromCurveDlg::accept() {
    // OK by the keyboard leaves the field without losing its focus: clamp as
    // leaving it would.
    divisions_->normalizeText();
    form_.divisions = readCountField(*divisions_);
    form_.accept();
    QDialog::accept();
}

bool QxMakePolylineFromCurveDialogRunner::run(QxMakePolylineFromCurveForm& form) {
    QxMakePolylineFromCurveDlg dialog(form, parent_);
    return dialog.exec() == QDialog::Accepted;
}
