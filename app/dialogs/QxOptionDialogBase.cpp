#include "app/dialogs/QxOptionDialogBase.h"

#include "app/controls/QxIconToggleButton.h"
#include "document/QxViewManagerServices.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

QxOptionDialogBase::QxOptionDialogBase(const QString& title, QWidget* parent)
    : QDialog(parent, Qt::Tool) {
    setWindowTitle(title);
    setModal(false);
}

void QxOptionDialogBase::pressOk() {
    accept();
}

void QxOptionDialogBase::focusField(int controlId) {
    if (auto* field = findChild<QWidget*>(QString::number(controlId))) {
        activateWindow();
        field->setFocus(Qt::OtherFocusReason);
    }
}

QPushButton* QxOptionDialogBase::makeButton(const QString& text, int controlId, QWidget* parent) {
    auto* button = new QPushButton(text, parent != nullptr ? parent : this);
    button->setObjectName(QString::number(controlId));
    button->setAutoDefault(false);
    return button;
}

QPushButton* QxOptionDialogBase::makeOkButton(const QString& text) {
    QPushButton* ok = makeButton(text, 1);
    connect(ok, &QPushButton::clicked, this, [this] { pressOk(); });
    return ok;
}

QPushButton* QxOptionDialogBase::makeCancelButton(const QString& text) {
    QPushButton* cancel = makeButton(text, 2);
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    return cancel;
}

void QxOptionDialogBase::addOkCancel(QLayout* content) {
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName(QStringLiteral("2"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    auto* top = new QHBoxLayout(this);
    top->addLayout(content, 1);
    top->addLayout(buttons);
}

void QxOptionDialogBase::collapseLowerParts(bool collapsed, QxIconToggleButton* toggle,
                                            std::initializer_list<QWidget*> lowerParts) {
    toggle->setState(collapsed);
    for (QWidget* part : lowerParts) {
        part->setVisible(!collapsed);
    }
    adjustSize();
}

QPoint optionWindowOrigin(QxViewManagerServices& views) {
    int x = 0;
    int y = 0;
    views.optionWindowOrigin(x, y);
    return {x, y};
}

QxOptionDialogHandle::~QxOptionDialogHandle() {
    if (dialog_) {
        dialog_->detach();
        dialog_->hide();
        dialog_->deleteLater();
    }
}

void QxOptionDialogHandle::pressOk() {
    if (dialog_) {
        dialog_->pressOk();
    }
}

void QxOptionDialogHandle::showFormValues() {
    if (dialog_) {
        dialog_->showFormValues();
    }
}

void QxOptionDialogHandle::focusField(int controlId) {
    if (dialog_) {
        dialog_->focusField(controlId);
    }
}

std::unique_ptr<QxOptionWindow> showOptionDialog(QxOptionDialogBase* dialog, const QPoint& at) {
    dialog->move(at);
    dialog->show();
    return std::make_unique<QxOptionDialogHandle>(dialog);
}
