/*
 * Shows a form's values in an option dialog and writes the user's changes back into it. The check
 * box and the centre fields update the form as they change, and showFormValues goes the other way.
 * The dialog holds the form by reference, so the form must outlive it. OK and Cancel are passed to
 * the form.
 */
#include "app/dialogs/Qx3DCursorClickDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "app/dialogs/QxRadioButtonRow.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

Qx3DCursorClickDlg::Qx3DCursorClickDlg(Qx3DCursorClickForm& form, QWidget* parent)
    : QxOptionDialogBase(QStringLiteral("三次元カーソルの位置を直接指定"), parent), form_(form),
      centre_(this, QStringLiteral("中心の座標"), Qx3DCursorClickForm::centreIds, 1670) {
    align_ = new QCheckBox(QStringLiteral("法線方向にあわせる"), this);
    align_->setObjectName(QString::number(Qx3DCursorClickForm::alignId));
    connect(align_, &QCheckBox::toggled, this, [this](bool on) { form_.alignToNormal = on; });

    auto* referenceRow = new QHBoxLayout;
    references_ = addRadioButtonRow(
        this, referenceRow, {QStringLiteral("中心"), QStringLiteral("下面"), QStringLiteral("上面")},
        Qx3DCursorClickForm::referenceIds, [this](int reference) {
            // The fields are read before chooseReference so that it starts from the centre on
            // display; afterwards the form's values are written over them.
            form_.centre = centre_.floatValues();
            form_.chooseReference(reference);
            showFormValues();
        });
    for (auto* edit : centre_.edits)
        connect(edit, &QLineEdit::textEdited, this,
                [this] { form_.centre = centre_.floatValues(); });

    auto* content = new QVBoxLayout;
    content->addWidget(align_);
    content->addLayout(referenceRow);
    content->addWidget(centre_.group);
    addOkCancel(content);
    colorAxisLabels(this);
    // Comes last because it uses the controls created above.
    showFormValues();
}

void Qx3DCursorClickDlg::showFormValues() {
    align_->setChecked(form_.alignToNormal);
    references_[form_.reference]->setChecked(true);
    centre_.show(form_.centre);
}

void Qx3DCursorClickDlg::accept() {
    // Takes the fields once more, so that pressOk sees exactly what they show.
    form_.centre = centre_.floatValues();
    form_.pressOk();
}

void Qx3DCursorClickDlg::reject() { form_.pressCancel(); }

std::unique_ptr<QxOptionWindow> open3DCursorClickDlg(Qx3DCursorClickForm& form, QWidget* parent) {
    return showAtFormPlace<Qx3DCursorClickDlg>(form, parent);
}
