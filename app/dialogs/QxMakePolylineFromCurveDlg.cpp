#include "app/dialogs/QxMakePolylineFromCurveDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QGridLayout>

QxMakePolylineFromCurveDlg::QxMakePolylineFromCurveDlg(QxMakePolylineFromCurveForm& form,
                                                       QWidget* parent)
    : QxFormRowsDlgBase(form, QStringLiteral("曲線からポリラインを作成"), parent) {
    layOutBesideOkCancel(this, rows_.layout());
    rows_.showCount(QxMakePolylineFromCurveForm::divisionsId, form_.divisions);
}

void QxMakePolylineFromCurveDlg::accept() {
    // OK by the keyboard leaves the field without losing its focus: clamp as
    // leaving it would.
    rows_.field(QxMakePolylineFromCurveForm::divisionsId)->normalizeText();
    form_.divisions = rows_.readCount(QxMakePolylineFromCurveForm::divisionsId);
    form_.accept();
    QDialog::accept();
}
