/*
 * Lets the user set the options of a subdivision surface form, keeping the angle row's enabled
 * state in step with the quads box. The widgets are loaded once in the constructor and copied back
 * on a click of that box or on OK.
 */
#include "app/dialogs/QxMakeSDivSurfaceDlg.h"

#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QCheckBox>
#include <QGridLayout>

QxMakeSDivSurfaceDlg::QxMakeSDivSurfaceDlg(QxMakeSDivSurfaceForm& form, QWidget* parent)
    : QxFormRowsDlgBase(form, QStringLiteral("細分割曲面作成"), parent) {
    // clicked is emitted for the user's clicks but not for setChecked. With toggled, the
    // setChecked below could run readFields before the angle and crease rows are loaded and
    // overwrite their form values.
    connect(rows_.check(QxMakeSDivSurfaceForm::quadsId), &QCheckBox::clicked, this, [this] {
        readFields();
        refreshEnabled();
    });
    layOutBesideOkCancel(this, rows_.layout());

    rows_.check(QxMakeSDivSurfaceForm::quadsId)->setChecked(form_.makeQuads);
    rows_.showReal(QxMakeSDivSurfaceForm::angleId, form_.allowedAngle);
    rows_.check(QxMakeSDivSurfaceForm::creasesId)->setChecked(form_.setCreases);
    refreshEnabled();
}

void QxMakeSDivSurfaceDlg::readFields() {
    form_.makeQuads = rows_.check(QxMakeSDivSurfaceForm::quadsId)->isChecked();
    form_.allowedAngle = rows_.readReal(QxMakeSDivSurfaceForm::angleId);
    form_.setCreases = rows_.check(QxMakeSDivSurfaceForm::creasesId)->isChecked();
}

void QxMakeSDivSurfaceDlg::refreshEnabled() {
    rows_.setRowEnabled(QxMakeSDivSurfaceForm::angleId, form_.isAngleEnabled());
}

// The values must be in the form before QDialog::accept, which calls done and so form_.close().
void QxMakeSDivSurfaceDlg::accept() {
    readFields();
    QDialog::accept();
}

// QDialog's accept and reject both end here, so the form is closed after OK and after Cancel
// alike.
void QxMakeSDivSurfaceDlg::done(int result) {
    form_.close();
    QDialog::done(result);
}
