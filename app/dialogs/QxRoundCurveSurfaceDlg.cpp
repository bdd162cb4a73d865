#include "app/dialogs/QxRoundCurveSurfaceDlg.h"

#include "app/dialogs/QxAxisLabelColours.h"
#include "app/dialogs/QxFormAccept.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QGridLayout>

QxRoundCurveSurfaceDlg::QxRoundCurveSurfaceDlg(QxRoundCurveSurfaceForm& form, QWidget* parent)
    : QDialog(parent), form_(form), rows_(this, QxRoundCurveSurfaceForm::rows()) {
    setObjectName(QStringLiteral("400"));
    setWindowTitle(QStringLiteral("曲線/曲面の丸み付け"));
    layOutBesideOkCancel(this, rows_.layout());
    rows_.showReal(QxRoundCurveSurfaceForm::distanceId, form_.distance);
    colorAxisLabels(this);
}

void QxRoundCurveSurfaceDlg::accept() {
    form_.distance = rows_.readReal(QxRoundCurveSurfaceForm::distanceId);
    if (formAcceptsOrTells(this, form_))
        QDialog::accept();
}
