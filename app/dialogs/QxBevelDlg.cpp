/*
 * Shows the bevel form's values in rows of controls and copies them back on OK. The form itself
 * decides whether the values will do, and the dialog closes when it agrees.
 */
#include "app/dialogs/QxBevelDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"
#include "view/QxDialogMessage.h"

#include <QComboBox>
#include <QGridLayout>

QxBevelDlg::QxBevelDlg(QxBevelForm& form, QWidget* parent)
    : QxFormRowsDlgBase(form, QStringLiteral("べベル"), parent, 273) {
    layOutBesideOkCancel(this, rows_.layout());

    rows_.showReal(QxBevelForm::inwardId, form_.inwardAmount);
    rows_.showReal(QxBevelForm::upwardId, form_.upwardAmount);
    // A stored shape outside 0..sectionCount - 1, such as -1, selects the first entry, so the
    // combo never starts without a selection.
    rows_.combo(QxBevelForm::sectionId)
        ->setCurrentIndex(form_.sectionShape >= 0 && form_.sectionShape < QxBevelForm::sectionCount
                              ? form_.sectionShape
                              : 0);
    rows_.showCount(QxBevelForm::divisionsId, QxBevelForm::clampDivisions(form_.divisionCount));
}

QxBevelDlg::~QxBevelDlg() = default;

void QxBevelDlg::accept() {
    // The edits' own limits first: amounts capped, the count within 1..10000.
    for (int id : {QxBevelForm::inwardId, QxBevelForm::upwardId, QxBevelForm::divisionsId})
        rows_.field(id)->normalizeText();
    // Read after the normalizing above, so the form gets the same values the user sees in the
    // fields.
    form_.inwardAmount = rows_.readReal(QxBevelForm::inwardId);
    form_.upwardAmount = rows_.readReal(QxBevelForm::upwardId);
    form_.sectionShape = rows_.combo(QxBevelForm::sectionId)->currentIndex();
    form_.divisionCount = QxBevelForm::clampDivisions(rows_.readCount(QxBevelForm::divisionsId));
    // The form judges its own members, so they must be filled before this call. On refusal the
    // return skips QDialog::accept and the entries stay for correction.
    if (!form_.accept()) {
        showDialogMessage(this, QString::fromStdU16String(QxBevelForm::zeroAmountsMessage));
        return;
    }
    QDialog::accept();
}
