#include "app/dialogs/QxNameInputDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

QxNameInputDlg::QxNameInputDlg(const QString& title, const QString& prompt, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("242"));
    setWindowTitle(title);
    auto* promptText = new QLineEdit(prompt, this);
    promptText->setObjectName(QStringLiteral("1003"));
    promptText->setReadOnly(true);
    promptText->setFrame(false);
    name_ = makeRealField(this, 1294, QxInputEdit::Text);
    name_->setMinimumWidth(180);
    auto* fields = new QVBoxLayout;
    fields->addWidget(promptText);
    fields->addWidget(name_);
    fields->addStretch(1);
    layOutBesideOkCancel(this, fields);
    colorAxisLabels(this);
}

int QxNameInputDlg::exec() {
    name_->setText(name);
    return QDialog::exec();
}

void QxNameInputDlg::accept() {
    name = name_->text();
    QDialog::accept();
}
