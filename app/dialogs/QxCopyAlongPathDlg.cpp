/*
 * Moves values both ways between the copy form and the window: showFormValues fills the rows from
 * the form, and takeFields reads them back into it. Both do nothing once form_ is null. The
 * constructor takes the rows' widgets, adds the buttons and fills the controls last.
 */
#include "app/dialogs/QxCopyAlongPathDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

QxCopyAlongPathDlg::QxCopyAlongPathDlg(QxCopyAlongPathForm& form, QWidget* parent)
    : QxSweepOptionDlg(QStringLiteral("経路に沿った複製"), form, parent),
      rows_(this, QxCopyAlongPathForm::rows()) {
    // The label is one of the widgets that rows_ made and is found by its object name, so the
    // lookup has to come after rows_ is constructed.
    plusOne_ = findChild<QLabel*>(QString::number(QxCopyAlongPathForm::plusOneId));
    QCheckBox* alignCentre = rows_.check(QxCopyAlongPathForm::alignCentreId);
    connect(alignCentre, &QCheckBox::clicked, this, [this, alignCentre] {
        // Takes the other fields along with the tick, so a count still being typed reaches the
        // form at this moment too.
        takeFields();
        plusOne_->setVisible(alignCentre->isChecked());
    });
    ok_ = makeOkButton();
    ok_->setDefault(true);
    layOutOverButtons(this, rows_.layout(), {ok_, makeCancelButton()});
    // Has to come last, since showFormValues uses plusOne_ and ok_ without a null check.
    showFormValues();
}

bool QxCopyAlongPathDlg::takeFields() {
    if (form_ == nullptr)
        return false;
    // The form gets the clamped count while the field keeps its typed text until the next
    // showFormValues, so the two can differ for a while.
    form_->values.copyCount =
        QxCopyAlongPathForm::clampedCount(rows_.readCount(QxCopyAlongPathForm::countId));
    form_->values.alignCentre = rows_.check(QxCopyAlongPathForm::alignCentreId)->isChecked();
    form_->values.rotationDegrees = rows_.readReal(QxCopyAlongPathForm::rotationId);
    form_->values.scale = rows_.readReal(QxCopyAlongPathForm::scaleId);
    return true;
}

void QxCopyAlongPathDlg::showFormValues() {
    if (form_ == nullptr)
        return;
    rows_.showCount(QxCopyAlongPathForm::countId, form_->values.copyCount);
    rows_.check(QxCopyAlongPathForm::alignCentreId)->setChecked(form_->values.alignCentre);
    plusOne_->setVisible(form_->values.alignCentre);
    rows_.showReal(QxCopyAlongPathForm::rotationId,
                   static_cast<float>(form_->values.rotationDegrees));
    rows_.showReal(QxCopyAlongPathForm::scaleId, static_cast<float>(form_->values.scale));
    ok_->setEnabled(form_->okEnabled);
}

std::unique_ptr<QxOptionWindow> openCopyAlongPathDlg(QxCopyAlongPathForm& form, QWidget* parent) {
    return showAtFormPlace<QxCopyAlongPathDlg>(form, parent);
}
