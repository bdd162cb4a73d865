/*
 * Shows the radius and the division count of the form in its rows and, on OK, writes them back and
 * closes only if the form accepts them.
 */
#include "app/dialogs/QxRoundCornersDlg.h"

#include "app/dialogs/QxAxisLabelColours.h"
#include "app/dialogs/QxFormAccept.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QGridLayout>

QxRoundCornersDlg::QxRoundCornersDlg(QxRoundCornersForm& form, QWidget* parent)
    : QxFormRowsDlgBase(form, QStringLiteral("丸み付け"), parent) {
    layOutBesideOkCancel(this, rows_.layout());
    rows_.showReal(QxRoundCornersForm::radiusId, form_.radius);
    rows_.showCount(QxRoundCornersForm::divisionsId, int(form_.divisions));
    colorAxisLabels(this);
}

void QxRoundCornersDlg::accept() {
    // The form is filled before it is checked, so it holds the typed values even after a refusal.
    form_.radius = rows_.readReal(QxRoundCornersForm::radiusId);
    form_.divisions = static_cast<unsigned>(rows_.readCount(QxRoundCornersForm::divisionsId));
    if (formAcceptsOrTells(this, form_))
        QDialog::accept();
}
