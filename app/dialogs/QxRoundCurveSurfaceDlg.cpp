/*
 * Shows the form's distance in a single row and, on OK, writes it back and closes only if the form
 * accepts it.
 */
#include "app/dialogs/QxRoundCurveSurfaceDlg.h"

#include "app/dialogs/QxAxisLabelColours.h"
#include "app/dialogs/QxFormAccept.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QGridLayout>

QxRoundCurveSurfaceDlg::QxRoundCurveSurfaceDlg(QxRoundCurveSurfaceForm& form, QWidget* parent)
    : QxFormRowsDlgBase(form, QStringLiteral("曲線/曲面の丸み付け"), parent, 400) {
    layOutBesideOkCancel(this, rows_.layout());
    rows_.showReal(QxRoundCurveSurfaceForm::distanceId, form_.distance);
    colorAxisLabels(this);
}

void QxRoundCurveSurfaceDlg::accept() {
    // Stored before the check, so a refused distance remains in the form too.
    form_.distance = rows_.readReal(QxRoundCurveSurfaceForm::distanceId);
    if (formAcceptsOrTells(this, form_))
        QDialog::accept();
}
