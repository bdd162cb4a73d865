/*
 * Builds a form of two numbers with Apply, OK and Cancel, and carries the values between the edits
 * and the bound form. showFormValues writes the form into the edits; readFields brings the text
 * back and runs before Apply and OK, so the form acts on what is typed. The handlers do nothing
 * while form_ is null.
 */
#include "app/dialogs/QxViewAngleDlg.h"

#include "app/dialogs/QxFormAccept.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxNumberText.h"
#include "view/QxDialogMessage.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

QxViewAngleDlg::QxViewAngleDlg(QxViewAngleForm& form, QWidget* parent)
    : QxFormOptionDialog(QStringLiteral("パースの設定"), form, parent) {
    auto* grid = new QGridLayout;
    const QString labels[2] = {QStringLiteral("パース角度："), QStringLiteral("画面までの距離：")};
    const int ids[2] = {QxViewAngleForm::angleId, QxViewAngleForm::distanceId};
    // Addresses of the members, so that one loop can create both edits and still store each in its
    // own pointer.
    Qx3DViewInputEdit** edits[2] = {&angle_, &distance_};
    for (int row = 0; row < 2; ++row) {
        grid->addWidget(new QLabel(labels[row], this), row, 0);
        auto* edit = new Qx3DViewInputEdit(this);
        edit->setObjectName(QString::number(ids[row]));
        edit->valueKind = QxInputEdit::NonNegativeReal;
        grid->addWidget(edit, row, 1);
        *edits[row] = edit;
    }
    QPushButton* apply = makeButton(QStringLiteral("適用"), QxViewAngleForm::applyId);
    grid->addWidget(apply, 2, 1);
    connect(apply, &QPushButton::clicked, this, [this] {
        if (form_ == nullptr)
            return;
        readFields();
        form_->pressApply();
    });
    addOkCancel(grid);
    // Comes last because it writes into both edits, which must exist by then.
    showFormValues();
}

// Callers check form_ first; it is dereferenced here without a test.
void QxViewAngleDlg::readFields() {
    form_->angle = static_cast<float>(parseLeadingReal(angle_->text().toStdU16String()));
    form_->distance = static_cast<float>(parseLeadingReal(distance_->text().toStdU16String()));
}

void QxViewAngleDlg::showFormValues() {
    if (form_ == nullptr)
        return;
    angle_->setText(QString::fromStdU16String(formatReal(form_->angle, 9)));
    distance_->setText(QString::fromStdU16String(formatReal(form_->distance, 9)));
}

void QxViewAngleDlg::accept() {
    if (form_ == nullptr)
        return;
    readFields();
    // The form decides whether OK is accepted; its answer goes to the helper together with this
    // dialog.
    refusalNoneOrTold(this, form_->pressOk());
}

// Only informs the form; QDialog::reject is not called from here.
void QxViewAngleDlg::reject() {
    if (form_ != nullptr)
        form_->pressCancel();
}

std::unique_ptr<QxOptionWindow> openViewAngleDlg(QxViewAngleForm& form, QWidget* parent) {
    return showAtFormPlace<QxViewAngleDlg>(form, parent);
}
