/*
 * Asks for a placement held in two linked numbers, where and how. The constructor brings them into
 * range and hands them to the panel, which holds the choice while the dialog is open; the caller
 * takes the result from the two public members afterwards.
 */
#include "app/dialogs/QxImportPositionDlg.h"

#include "app/dialogs/QxCursorPlacementPanel.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

// Arguments out of range fall back: where 7 becomes 1, how 5 or -1 becomes 0.
QxImportPositionDlg::QxImportPositionDlg(int where_, int how_, QWidget* parent)
    : QDialog(parent), where(where_ == 0 ? 0 : 1), how(how_ >= 0 && how_ <= 2 ? how_ : 0) {
    setWindowTitle(QStringLiteral("読み込む場所を指定"));

    choices_ =
        new QxCursorPlacementPanel(QStringLiteral("ファイルの位置を変更しない"), where, how, this);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QxImportPositionDlg::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(choices_);
    layout->addWidget(buttons);
}

QxImportPositionDlg::~QxImportPositionDlg() = default;

// QDialog routes both accept and reject through done, so this one override covers them. The read
// comes before the base call, which ends exec.
void QxImportPositionDlg::done(int result) {
    where = choices_->where();
    how = choices_->how();
    QDialog::done(result);
}
