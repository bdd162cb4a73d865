#include "app/dialogs/QxLoftDlg.h"

#include "view/QxDialogMessage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QxLoftDlg::QxLoftDlg(QxLoftForm& form, QWidget* parent)
    : QxFormOptionDlg(QStringLiteral("ロフト"), form, parent) {
    setObjectName(QString::number(QxLoftForm::dialogId));
    auto* prompt = new QLabel(QStringLiteral("連結される曲線を順に選んでください。"), this);
    auto* countLabel = new QLabel(QStringLiteral("現在の曲線数："), this);
    count_ = new QLineEdit(this);
    count_->setObjectName(QString::number(QxLoftForm::countId));
    count_->setReadOnly(true);
    closed_ = new QCheckBox(QStringLiteral("閉じた曲面を作成"), this);
    closed_->setObjectName(QString::number(QxLoftForm::closedId));
    previous_ = makeButton(QStringLiteral("前へ"), QxLoftForm::previousId);
    next_ = makeButton(QStringLiteral("次へ"), QxLoftForm::nextId);
    finish_ = makeButton(QStringLiteral("完了"), QxLoftForm::finishId);
    finish_->setDefault(true);
    QPushButton* cancel = makeButton(QStringLiteral("ｷｬﾝｾﾙ"), QxLoftForm::cancelId);

    auto* layout = new QGridLayout(this);
    layout->addWidget(prompt, 0, 0, 1, 3);
    layout->addWidget(countLabel, 1, 0);
    layout->addWidget(count_, 1, 1);
    layout->addWidget(closed_, 2, 0, 1, 3);
    layout->addWidget(previous_, 3, 0);
    layout->addWidget(next_, 3, 1);
    layout->addWidget(finish_, 0, 3);
    layout->addWidget(cancel, 1, 3);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(closed_, &QCheckBox::toggled, this, [this](bool on) {
        if (form_ != nullptr)
            form_->closed = on;
    });
    connect(previous_, &QPushButton::clicked, this, [this] {
        if (form_ != nullptr)
            form_->pressPrevious();
    });
    connect(next_, &QPushButton::clicked, this, [this] {
        if (form_ != nullptr)
            form_->pressNext();
    });
    connect(finish_, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    showFormValues();
}

void QxLoftDlg::showFormValues() {
    if (form_ == nullptr)
        return;
    count_->setText(QString::number(form_->count));
    closed_->setChecked(form_->closed);
    finish_->setEnabled(form_->finishEnabled);
    next_->setEnabled(form_->nextEnabled);
    previous_->setEnabled(form_->previousEnabled);
}

void QxLoftDlg::accept() {
    if (form_ == nullptr)
        return;
    form_->closed = closed_->isChecked();
    std::u16string message;
    // A finished loft ends the operation, which detaches this window.
    if (!form_->pressFinish(message))
        showDialogMessage(this, QString::fromStdU16String(message));
}

std::unique_ptr<QxOptionWindow> openLoftDlg(QxLoftForm& form, QWidget* parent) {
    return showAtFormPlace<QxLoftDlg>(form, parent);
}
