/*
 * Moves a preview flag and a memo between public fields and the controls of a modal form. run()
 * loads the controls and waits in exec(); accept() writes them back before the base class closes
 * the dialog, so cancelling leaves the fields as they were.
 */
#include "app/dialogs/QxSaveOptionDlg.h"

#include "app/dialogs/QxOkCancelButtons.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

QxSaveOptionDlg::QxSaveOptionDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("保存の設定"));

    preview_ = new QCheckBox(QStringLiteral("プレビュー画像を保存する"), this);
    preview_->setObjectName(QStringLiteral("2135"));
    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("2137"));

    QDialogButtonBox* buttons = makeOkCancelButtons(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(preview_);
    layout->addWidget(new QLabel(QStringLiteral("メモ："), this));
    layout->addWidget(memo_);
    layout->addWidget(buttons);
}

QxSaveOptionDlg::~QxSaveOptionDlg() = default;

bool QxSaveOptionDlg::run() {
    preview_->setChecked(savePreview);
    // The memo is kept with CR LF line ends; the edit breaks lines at LF.
    QString text = QString::fromStdU16String(memo);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    memo_->setPlainText(text);
    return exec() == QDialog::Accepted;
}

void QxSaveOptionDlg::accept() {
    savePreview = preview_->isChecked();
    QString text = memo_->toPlainText();
    // QPlainTextEdit returns bare LF line ends, so no CR is doubled: "a\r\nb" is edited as "a\nb"
    // and stored as "a\r\nb" again.
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    memo = text.toStdU16String();
    QDialog::accept();
}
