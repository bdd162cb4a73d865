#include "app/dialogs/QxBevelDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "view/QxDialogMessage.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

QxBevelDlg::QxBevelDlg(QxBevelForm& form, QWidget* parent) : QDialog(parent), form_(form) {
    setObjectName(QStringLiteral("273"));
    setWindowTitle(QStringLiteral("べベル"));
    inward_ = makeRealField(this, 1383, QxInputEdit::Real);
    upward_ = makeRealField(this, 1384, QxInputEdit::Real);
    section_ = new QComboBox(this);
    section_->setObjectName(QStringLiteral("1386"));
    for (const char16_t* name : QxBevelForm::sectionNames)
        section_->addItem(QString::fromStdU16String(name));
    divisions_ = makeCountField(this, 1111, QxBevelForm::minimumDivisions);
    divisions_->hasMaximum = true;
    divisions_->intMaximum = QxBevelForm::maximumDivisions;

    auto* fields = new QGridLayout;
    fields->addWidget(makeFieldLabel(this, QStringLiteral("内側への移動量：")), 0, 0);
    fields->addWidget(inward_, 0, 1);
    fields->addWidget(makeFieldLabel(this, QStringLiteral("上側への移動量：")), 1, 0);
    fields->addWidget(upward_, 1, 1);
    fields->addWidget(makeFieldLabel(this, QStringLiteral("断面の形：")), 2, 0);
    fields->addWidget(section_, 2, 1);
    fields->addWidget(makeFieldLabel(this, QStringLiteral("分割数：")), 3, 0);
    fields->addWidget(divisions_, 3, 1);
    layOutBesideOkCancel(this, fields);

    showRealField(*inward_, form_.inwardAmount);
    showRealField(*upward_, form_.upwardAmount);
    section_->setCurrentIndex(
        form_.sectionShape >= 0 && form_.sectionShape < QxBevelForm::sectionCount
            ? form_.sectionShape
            : 0);
    showCountField(*divisions_, QxBevelForm::clampDivisions(form_.divisionCount));
}

QxBevelDlg::~QxBevelDlg() = default;

void QxBevelDlg::accept() {
    // The edits' own limits first: amounts capped, the count within 1..10000.
    for (Qx3DViewInputEdit* edit : {inward_, upward_, divisions_})
        edit->normalizeText();
    form_.inwardAmount = readRealField(*inward_);
    form_.upwardAmount = readRealField(*upward_);
    form_.sectionShape = section_->currentIndex();
    form_.divisionCount = QxBevelForm::clampDivisions(readCountField(*divisions_));
    if (!form_.accept()) {
        showDialogMessage(this, QString::fromStdU16String(QxBevelForm::zeroAmountsMessage));
        return;
    }
    QDialog::accept();
}

bool QxBevelDialogRunner::run(QxBevelForm& form) {
    QxBevelDlg dialog(form, parent_);
    return dialog.exec() == QDialog::Accepted;
}
