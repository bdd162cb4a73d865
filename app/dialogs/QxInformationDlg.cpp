/*
 * Shows a prepared text in a read-only, unwrapped edit. The caller fills the public text member
 * first and then calls exec, which copies it into the edit; the constructor leaves the edit empty.
 */
#include "app/dialogs/QxInformationDlg.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

QxInformationDlg::QxInformationDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("143"));
    setWindowTitle(QStringLiteral("各種情報"));
    edit_ = new QPlainTextEdit(this);
    edit_->setObjectName(QStringLiteral("1003"));
    edit_->setReadOnly(true);
    edit_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // About 162 × 275 dialog units.
    edit_->setMinimumSize(300, 420);
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setObjectName(QStringLiteral("1"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edit_, 1);
    layout->addLayout(buttons);
}

// The edit is refilled on each run, so one dialog object can be run again with a new text. Line
// ends are converted in a copy: "a\r\nb" is shown as two lines while text keeps its CR LF.
int QxInformationDlg::exec() {
    // The edit shows CR LF line ends as single breaks.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    edit_->setPlainText(shown);
    return QDialog::exec();
}
