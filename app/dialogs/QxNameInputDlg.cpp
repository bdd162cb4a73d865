/*
 * Asks for one line of text: exec() copies the public name into the edit and accept() copies the
 * edit back, so a cancelled dialog leaves name at the proposed text.
 */
#include "app/dialogs/QxNameInputDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QVBoxLayout>

#include <string>

namespace {

constexpr int promptId = 1003;
constexpr int nameId = 1294;

// The prompt's line over the name, which has no label.
QxFormRows nameInputRows(const std::u16string& prompt) {
    return {QxFormRow::line(promptId, prompt), QxFormRow::edit(QxFormRowKind::Text, nameId, u"")};
}

} // namespace

QxNameInputDlg::QxNameInputDlg(const QString& title, const QString& prompt, QWidget* parent)
    : QDialog(parent), rows_(this, nameInputRows(prompt.toStdU16String())) {
    setObjectName(QStringLiteral("242"));
    setWindowTitle(title);
    rows_.field(nameId)->setMinimumWidth(180);
    auto* fields = new QVBoxLayout;
    fields->addLayout(rows_.layout());
    fields->addStretch(1);
    layOutBesideOkCancel(this, fields);
    colorAxisLabels(this);
}

int QxNameInputDlg::exec() {
    // Filled here and not in the constructor, because the caller sets name between the two.
    rows_.field(nameId)->setText(name);
    return QDialog::exec();
}

void QxNameInputDlg::accept() {
    // Stored before the base call, so slots on accepted() already see the new name.
    name = rows_.field(nameId)->text();
    QDialog::accept();
}
