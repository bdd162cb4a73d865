#include "app/dialogs/QxEyePositionAttributeDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxOkCancelButtons.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

QxEyePositionAttributeDlg::QxEyePositionAttributeDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("視点位置の属性"));

    nameEdit_ = new Qx3DViewInputEdit(this);
    nameEdit_->setObjectName(QStringLiteral("1098"));
    nameEdit_->valueKind = QxInputEdit::Text;
    nameEdit_->setTextColor(palette().color(QPalette::WindowText));
    mark_ = new QCheckBox(QStringLiteral("ファイルを開いた時の視点位置"), this);
    mark_->setObjectName(QStringLiteral("1805"));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("名前："), this), 0, 0);
    grid->addWidget(nameEdit_, 0, 1);
    grid->addWidget(mark_, 1, 0, 1, 2);

    QDialogButtonBox* buttons = makeOkCancelButtons(this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

QxEyePositionAttributeDlg::~QxEyePositionAttributeDlg() = default;

bool QxEyePositionAttributeDlg::run() {
    nameEdit_->setText(QString::fromStdU16String(name));
    mark_->setChecked(openWithDocument);
    return exec() == QDialog::Accepted;
}

void QxEyePositionAttributeDlg::accept() {
    name = nameEdit_->text().toStdU16String();
    openWithDocument = mark_->isChecked();
    QDialog::accept();
}
