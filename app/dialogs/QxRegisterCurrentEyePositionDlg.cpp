/*
 * Asks for the name of an eye position and whether it applies when the file is opened. The public
 * members carry the data: the caller sets them before exec, which fills the controls, and reads
 * them after acceptance.
 */
#include "app/dialogs/QxRegisterCurrentEyePositionDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

QxRegisterCurrentEyePositionDlg::QxRegisterCurrentEyePositionDlg(QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("現在の視点位置の登録"));
    name_ = makeRealField(this, 1098, QxInputEdit::Text);
    name_->setMinimumWidth(160);
    opening_ = new QCheckBox(QStringLiteral("ファイルを開いた時の視点位置"), this);
    opening_->setObjectName(QStringLiteral("1805"));
    auto* grid = new QGridLayout;
    grid->addWidget(makeFieldLabel(this, QStringLiteral("名前：")), 0, 0);
    grid->addWidget(name_, 0, 1);
    grid->addWidget(opening_, 1, 0, 1, 2);
    layOutBesideOkCancel(this, grid);
    colorAxisLabels(this);
}

// The controls are filled here and not in the constructor, so members set after construction still
// show. Opening the dialog by show or open would skip this step.
int QxRegisterCurrentEyePositionDlg::exec() {
    name_->setText(name);
    opening_->setChecked(openingPosition);
    return QDialog::exec();
}

// The only place where the members take the controls' contents; after a cancel they still hold
// what the caller put in.
void QxRegisterCurrentEyePositionDlg::accept() {
    name = name_->text();
    openingPosition = opening_->isChecked();
    QDialog::accept();
}
