/*
 * Edits a curve split given either by a count or by a parameter, with one field enabled at a time.
 * form_.mode decides which one: 1 means the parameter, and other values mean the count. A click on
 * a radio updates the mode and then the enabling, while the numbers are read back in accept. The
 * dialog closes there only after the count's range and the form's own check have passed.
 */
#include "app/dialogs/QxCurveInterpolationDlg.h"

#include "app/dialogs/QxFormAccept.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxStandardMessages.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"
#include "view/QxDialogMessage.h"

#include <QGridLayout>
#include <QRadioButton>

QxCurveInterpolationDlg::QxCurveInterpolationDlg(QxCurveInterpolationForm& form, QWidget* parent)
    : QxFormRowsDlgBase(form, QStringLiteral("曲線で補間"), parent) {
    QRadioButton* byCount = rows_.radio(QxCurveInterpolationForm::byCountId);
    QRadioButton* byParameter = rows_.radio(QxCurveInterpolationForm::byParameterId);
    // Tab goes from one mode's choice to the other's before the fields.
    QWidget::setTabOrder(byCount, byParameter);
    for (QRadioButton* choice : {byCount, byParameter})
        connect(choice, &QRadioButton::clicked, this, [this, byParameter] {
            // The mode has to be stored before updateEnabling runs, because that method looks at
            // the form and not at the radios.
            form_.mode = byParameter->isChecked() ? 1 : 0;
            updateEnabling();
        });
    layOutBesideOkCancel(this, rows_.layout());

    (form_.mode == 1 ? byParameter : byCount)->setChecked(true);
    rows_.showCount(QxCurveInterpolationForm::countId, int(form_.count));
    rows_.showReal(QxCurveInterpolationForm::parameterId, form_.parameter);
    // setChecked above does not emit clicked, so the fields would keep their initial enabling
    // without this call.
    updateEnabling();
    colorAxisLabels(this);
}

void QxCurveInterpolationDlg::updateEnabling() {
    rows_.field(QxCurveInterpolationForm::countId)->setEnabled(form_.mode != 1);
    rows_.field(QxCurveInterpolationForm::parameterId)->setEnabled(form_.mode == 1);
}

// Writes into the form before the last check, so a refusal there leaves the dialog open with the
// new values already in form_. A count out of range returns earlier, when only the mode has been
// written.
void QxCurveInterpolationDlg::accept() {
    form_.mode = rows_.radio(QxCurveInterpolationForm::byParameterId)->isChecked() ? 1 : 0;
    // The count's range is checked in either mode, before the form's check.
    const int count = rows_.readCount(QxCurveInterpolationForm::countId);
    // Both limits are cast to int to keep the comparison signed. A count of 0 or 10001 is refused,
    // while 1 and 10000 pass.
    if (count < int(QxCurveInterpolationForm::minimumCount) ||
        count > int(QxCurveInterpolationForm::maximumCount)) {
        showDialogMessage(this, rangeMessage(QxCurveInterpolationForm::minimumCount,
                                             QxCurveInterpolationForm::maximumCount));
        rows_.field(QxCurveInterpolationForm::countId)->setFocus();
        return;
    }
    // The range check above has ruled out a negative count, which this cast would turn into a huge
    // one.
    form_.count = static_cast<unsigned>(count);
    form_.parameter = rows_.readReal(QxCurveInterpolationForm::parameterId);
    if (formAcceptsOrTells(this, form_))
        QDialog::accept();
}
