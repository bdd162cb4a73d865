/*
 * Shows a camera path's name for editing beside a read-only text with its other attributes. The
 * caller fills the public strings, then calls run, which moves them into the controls and opens
 * the dialog; accept brings the name back. The runner at the end does this on copies and changes
 * the caller's name only after OK.
 */
#include "app/dialogs/QxCameraPathPropertyDlg.h"
#include "app/dialogs/QxOkCancelButtons.h"

#include "app/controls/Qx3DViewInputEdit.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

QxCameraPathPropertyDlg::QxCameraPathPropertyDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("カメラ経路の属性"));

    nameEdit_ = new Qx3DViewInputEdit(this);
    nameEdit_->setObjectName(QStringLiteral("1098"));
    // The edit control also serves for numbers elsewhere; here it has to take the name as plain
    // text.
    nameEdit_->valueKind = QxInputEdit::Text;
    nameEdit_->setTextColor(palette().color(QPalette::WindowText));
    other_ = new QPlainTextEdit(this);
    other_->setObjectName(QStringLiteral("1086"));
    other_->setReadOnly(true);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("名前："), this), 0, 0);
    grid->addWidget(nameEdit_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("その他："), this), 1, 0, Qt::AlignTop);
    grid->addWidget(other_, 1, 1);

    QDialogButtonBox* buttons = makeOkCancelButtons(this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

QxCameraPathPropertyDlg::~QxCameraPathPropertyDlg() = default;

bool QxCameraPathPropertyDlg::run() {
    // The controls are filled here and not in the constructor, because the strings are assigned
    // after construction.
    nameEdit_->setText(QString::fromStdU16String(name));
    // The text's lines end in CR LF; the edit breaks lines at LF alone.
    QString text = QString::fromStdU16String(other);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    other_->setPlainText(text);
    return exec() == QDialog::Accepted;
}

void QxCameraPathPropertyDlg::accept() {
    // Taken over before the dialog closes, so name is current when run returns true. The other
    // text is never read back, and its line ends stay unchanged in the member.
    name = nameEdit_->text().toStdU16String();
    QDialog::accept();
}

bool QxCameraPathPropertyDialogRunner::run(std::u16string& name, const std::u16string& otherText) {
    QxCameraPathPropertyDlg dialog(parent_);
    dialog.name = name;
    dialog.other = otherText;
    // A cancel leaves the caller's name untouched.
    if (!dialog.run())
        return false;
    name = dialog.name;
    return true;
}
