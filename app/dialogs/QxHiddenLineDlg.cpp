#include "app/dialogs/QxHiddenLineDlg.h"

#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

QxHiddenLineDlg::QxHiddenLineDlg(QxHiddenLineForm& form, QWidget* parent)
    : QDialog(parent), form_(form) {
    setObjectName(QStringLiteral("363"));
    setWindowTitle(QStringLiteral("陰線処理"));
    clipboard_ = new QRadioButton(QStringLiteral("クリップボードにコピー"), this);
    clipboard_->setObjectName(QStringLiteral("1592"));
    file_ = new QRadioButton(QStringLiteral("ファイルに保存"), this);
    file_->setObjectName(QStringLiteral("1593"));
    auto* group = new QButtonGroup(this);
    group->addButton(clipboard_);
    group->addButton(file_);
    (form_.destination == QxHiddenLineForm::file ? file_ : clipboard_)->setChecked(true);

    auto* choices = new QVBoxLayout;
    choices->addWidget(clipboard_);
    choices->addWidget(file_);
    choices->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(choices, 1);
    layout->addLayout(makeOkCancelColumn(this));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void QxHiddenLineDlg::accept() {
    form_.destination = file_->isChecked() ? QxHiddenLineForm::file : QxHiddenLineForm::clipboard;
    QDialog::accept();
}

bool QxHiddenLineDialogRunner::run(QxHiddenLineForm& form) {
    QxHiddenLineDlg dialog(form, parent_);
    return dialog.exec() == QDialog::Accepted;
}
