/*
 * Shows the form's one distance and stores the typed value back on OK; the dialog closes only if
 * the form's own accept() agrees, otherwise it stays open with the form already holding the new
 * distance.
 */
#include "app/dialogs/QxOffsetDistanceDlg.h"

#include "app/dialogs/QxAxisLabelColours.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QGridLayout>

QxOffsetDistanceDlg::QxOffsetDistanceDlg(QxOffsetDistanceForm& form, QWidget* parent)
    : QxFormRowsDlgBase(form, QString::fromStdU16String(form.caption), parent) {
    layOutBesideOkCancel(this, rows_.layout());
    rows_.showReal(QxOffsetDistanceForm::distanceId, form_.distance);
    colorAxisLabels(this);
}

void QxOffsetDistanceDlg::accept() {
    form_.distance = rows_.readReal(QxOffsetDistanceForm::distanceId);
    if (form_.accept())
        QDialog::accept();
}
