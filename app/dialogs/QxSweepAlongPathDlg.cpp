/*
 * Edits the sweep's options in a window that stays open beside the view. Tick boxes go into the
 * form at each click, while the twist and scale are taken by takeFields, which the base class's
 * accept calls before pressing the form's OK.
 */
#include "app/dialogs/QxSweepAlongPathDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>

QxSweepAlongPathDlg::QxSweepAlongPathDlg(QxSweepAlongPathForm& form, QWidget* parent)
    : QxSweepOptionDlg(QStringLiteral("経路に沿った押し出し"), form, parent),
      rows_(this, QxSweepAlongPathForm::rows()) {
    ok_ = makeOkButton();
    ok_->setDefault(true);
    layOutOverButtons(this, rows_.layout(), {ok_, makeCancelButton()});
    // `clicked` fires for the user's clicks but not for setChecked, so showFormValues can set the
    // boxes without writing back into the form.
    connect(rows_.check(QxSweepAlongPathForm::alignCentreId), &QCheckBox::clicked, this,
            [this](bool on) { if (form_ != nullptr) form_->values.alignCentre = on; });
    connect(rows_.check(QxSweepAlongPathForm::endFacesId), &QCheckBox::clicked, this,
            [this](bool on) { if (form_ != nullptr) form_->values.endFaces = on; });
    // Has to come last: it uses ok_ and the rows made above.
    showFormValues();
}

bool QxSweepAlongPathDlg::takeFields() {
    if (form_ == nullptr)
        return false;
    float twist = 0.0f;
    float scale = 1.0f;
    // Both numbers are read into locals first. With a twist of "90" and a scale of "abc" nothing
    // is stored, not even the 90 or the boxes.
    if (!takeFiniteReal(*rows_.field(QxSweepAlongPathForm::twistId), twist) ||
        !takeFiniteReal(*rows_.field(QxSweepAlongPathForm::scaleId), scale))
        return false;
    form_->values.alignCentre = rows_.check(QxSweepAlongPathForm::alignCentreId)->isChecked();
    form_->values.endFaces = rows_.check(QxSweepAlongPathForm::endFacesId)->isChecked();
    form_->values.twistDegrees = twist;
    form_->values.scale = scale;
    return true;
}

void QxSweepAlongPathDlg::showFormValues() {
    if (form_ == nullptr)
        return;
    rows_.check(QxSweepAlongPathForm::alignCentreId)->setChecked(form_->values.alignCentre);
    QCheckBox* endFaces = rows_.check(QxSweepAlongPathForm::endFacesId);
    endFaces->setChecked(form_->values.endFaces);
    endFaces->setEnabled(form_->endFacesEnabled);
    rows_.showReal(QxSweepAlongPathForm::twistId, form_->values.twistDegrees);
    rows_.showReal(QxSweepAlongPathForm::scaleId, form_->values.scale);
    ok_->setEnabled(form_->okEnabled);
}

std::unique_ptr<QxOptionWindow> openSweepAlongPathDlg(QxSweepAlongPathForm& form, QWidget* parent) {
    return showAtFormPlace<QxSweepAlongPathDlg>(form, parent);
}
