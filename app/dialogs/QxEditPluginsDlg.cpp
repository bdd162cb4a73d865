/*
 * Lists the extension files, shows the title and description for the selected rows, and adds or
 * deletes files through the edit form. The rows follow the order of the form's listed names, and
 * these row numbers are what the form receives for lookups and removal. After a successful add and
 * after a removal the list is therefore rebuilt first and the details are refreshed next. File
 * choice, questions and messages go through replaceable functions, so the handlers run without
 * real message boxes when others are set.
 */
#include "app/dialogs/QxEditPluginsDlg.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

QxEditPluginsDlg::QxEditPluginsDlg(QxExtensionList& extensions, const std::string& userFolder,
                                   QWidget* parent)
    : QDialog(parent), editForm(extensions, userFolder) {
    setObjectName(QStringLiteral("711"));
    setWindowTitle(QStringLiteral("拡張機能の追加/削除"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("現在の拡張機能ファイル："), this));
    names = new QListWidget(this);
    names->setObjectName(QStringLiteral("2213"));
    names->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(names);
    layout->addWidget(new QLabel(QStringLiteral("タイトル："), this));
    title = new QLineEdit(this);
    title->setObjectName(QStringLiteral("2214"));
    title->setReadOnly(true);
    layout->addWidget(title);
    layout->addWidget(new QLabel(QStringLiteral("説明："), this));
    description = new QPlainTextEdit(this);
    description->setObjectName(QStringLiteral("2215"));
    description->setReadOnly(true);
    layout->addWidget(description);
    auto* buttons = new QHBoxLayout;
    auto* addButton = new QPushButton(QStringLiteral("追加..."), this);
    addButton->setObjectName(QStringLiteral("1033"));
    deleteButton = new QPushButton(QStringLiteral("削除"), this);
    deleteButton->setObjectName(QStringLiteral("1221"));
    auto* closeButton = new QPushButton(QStringLiteral("閉じる"), this);
    closeButton->setObjectName(QStringLiteral("1"));
    // Enter presses this button unless another button has the focus.
    closeButton->setDefault(true);
    buttons->addWidget(addButton);
    buttons->addWidget(deleteButton);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);

    // A cancelled file dialog gives a null QString, which becomes the empty string that OnAdd
    // takes as a cancel.
    chooseFile = [this] {
        return QFileDialog::getOpenFileName(this, QString(), QString(),
                                            QStringLiteral("KalvenModeller拡張機能ファイル(*.so)"))
            .toStdString();
    };
    // Closing the box or pressing Escape counts as Cancel, so the result is false.
    askOkCancel = [this](const QString& text) {
        return QMessageBox::question(this, windowTitle(), text, QMessageBox::Ok | QMessageBox::Cancel) ==
               QMessageBox::Ok;
    };
    askYesNo = [this](const QString& text) {
        return QMessageBox::question(this, windowTitle(), text, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    };
    showMessage = [this](const QString& text) { QMessageBox::warning(this, windowTitle(), text); };

    connect(addButton, &QPushButton::clicked, this, &QxEditPluginsDlg::OnAdd);
    connect(deleteButton, &QPushButton::clicked, this, &QxEditPluginsDlg::OnDelete);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(names, &QListWidget::itemSelectionChanged, this, &QxEditPluginsDlg::refreshSelection);
    refreshList();
    // Filling the list selects nothing and need not raise a selection signal, so the delete button
    // and the texts get their first state here.
    refreshSelection();
}

// Gives the selected rows in ascending order, or an empty vector when nothing is selected.
std::vector<int> QxEditPluginsDlg::selectedRows() const {
    std::vector<int> rows;
    for (int row = 0; row < names->count(); ++row)
        if (names->item(row)->isSelected())
            rows.push_back(row);
    return rows;
}

// Clearing drops the selection as well, so callers run refreshSelection afterwards.
void QxEditPluginsDlg::refreshList() {
    names->clear();
    for (const std::string& name : editForm.listedNames())
        names->addItem(QString::fromStdString(name));
}

// Runs for an empty selection too: the form is then asked with no rows, and deletion is disabled.
void QxEditPluginsDlg::refreshSelection() {
    const std::vector<int> rows = selectedRows();
    deleteButton->setEnabled(!rows.empty());
    title->setText(QString::fromStdU16String(editForm.selectedTitle(rows)));
    description->setPlainText(QString::fromStdU16String(editForm.selectedDescription(rows)));
}

void QxEditPluginsDlg::OnAdd() {
    // An unset chooseFile acts as a cancel. The other three functions are called without such a
    // test, so a replacement must be callable.
    const std::string chosen = chooseFile ? chooseFile() : std::string();
    if (chosen.empty())
        return;
    // The overwrite question is handed over unasked; it appears only if the form calls it.
    const QxExtensionAddResult result = editForm.add(chosen, [this] {
        return askOkCancel(QStringLiteral("同じファイルがあります。上書きしますが？"));
    });
    // Only a successful add refreshes the list. A cancel stays silent because it was the user's
    // own answer.
    switch (result) {
    case QxExtensionAddResult::added:
        refreshList();
        refreshSelection();
        break;
    case QxExtensionAddResult::notAnExtension:
        showMessage(QStringLiteral("ご指定のファイルは、KalvenModeller拡張機能ファイルではありません。"));
        break;
    case QxExtensionAddResult::copyFailed:
        showMessage(QStringLiteral("ファイルのコピーに失敗しました。"));
        break;
    case QxExtensionAddResult::registerFailed:
        showMessage(QStringLiteral("拡張機能の初期化に失敗しました。"));
        break;
    case QxExtensionAddResult::cancelled:
        break;
    }
}

void QxEditPluginsDlg::OnDelete() {
    const std::vector<int> rows = selectedRows();
    // The button is disabled without a selection, but this method is public and can be called
    // directly.
    if (rows.empty())
        return;
    if (!askYesNo(QStringLiteral("削除したファイルを元に戻すことはできません。\n削除しますか？")))
        return;
    // The row numbers refer to the list as shown before the removal and are stale afterwards, so
    // the list is rebuilt at once.
    editForm.remove(rows);
    refreshList();
    refreshSelection();
}
