#include "app/dialogs/QxMakeCurveDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxFormAccept.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QGridLayout>
#include <QRadioButton>

QxMakeCurveDlg::QxMakeCurveDlg(QxMakeCurveForm& form, QWidget* parent)
    : QxFormRowsDlgBase(form, QStringLiteral("曲線を作成"), parent) {
    for (QRadioButton* kind : rows_.radios(QxMakeCurveForm::kindsId)) {
        connect(kind, &QRadioButton::clicked, this, [this] {
            readFields();
            refreshEnabled();
        });
    }
    layOutBesideOkCancel(this, rows_.layout());
    rows_.checkChoice(QxMakeCurveForm::kindsId, form_.kind);
    rows_.showReal(QxMakeCurveForm::toleranceId, form_.tolerance);
    refreshEnabled();
}

void QxMakeCurveDlg::readFields() {
    const int kind = rows_.checkedChoice(QxMakeCurveForm::kindsId);
    if (kind >= 0)
        form_.kind = kind;
    form_.tolerance = rows_.readReal(QxMakeCurveForm::toleranceId);
}

void QxMakeCurveDlg::refreshEnabled() {
    rows_.field(QxMakeCurveForm::toleranceId)->setEnabled(form_.isToleranceEnabled());
}

void QxMakeCurveDlg::accept() {
    readFields();
    if (refusalNoneOrTold(this, form_.accept()))
        QDialog::accept();
}
