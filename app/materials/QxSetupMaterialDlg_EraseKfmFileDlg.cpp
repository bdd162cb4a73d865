/*
 * Shows plug-in files in a multi-selection list and deletes the chosen ones after a confirmation.
 * names_ and paths_ are parallel, and list row i stands for entry i of both, so they have to be
 * replaced together and followed by fill(). The deletion itself is done by
 * eraseFunctionalMaterialFiles(), whose result says which entries remain.
 */
#include "app/materials/QxSetupMaterialDlg_EraseKfmFileDlg.h"

#include "app/controls/QxDialogButtons.h"
#include "view/QxDialogMessage.h"
#include "materials/material/QxFunctionalMaterialFiles.h"

#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

QxSetupMaterialDlg_EraseKfmFileDlg::QxSetupMaterialDlg_EraseKfmFileDlg(CMy3DViewDoc& document,
                                                                       std::vector<std::u16string> names,
                                                                       std::vector<std::string> paths, QWidget* parent)
    : QDialog(parent), document_(document), names_(std::move(names)), paths_(std::move(paths)) {
    setObjectName(QStringLiteral("709"));
    setWindowTitle(QStringLiteral("材質効果ファイルの削除"));
    auto* column = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("2200"));
    // In this mode a click toggles one row and leaves the others selected, with no modifier key
    // needed.
    list_->setSelectionMode(QAbstractItemView::MultiSelection);
    column->addWidget(list_);
    erase_ = makeSideButton(QStringLiteral("削除"), 2201, this);
    column->addWidget(erase_);
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setObjectName(QStringLiteral("1"));
    column->addWidget(close);
    // Needs both list_ and erase_, so it comes after their creation.
    fill();
    connect(list_, &QListWidget::itemSelectionChanged, this,
            [this] { erase_->setEnabled(!list_->selectedItems().isEmpty()); });
    connect(erase_, &QPushButton::clicked, this, &QxSetupMaterialDlg_EraseKfmFileDlg::eraseSelected);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void QxSetupMaterialDlg_EraseKfmFileDlg::fill() {
    list_->clear();
    for (const std::u16string& name : names_) list_->addItem(QString::fromStdU16String(name));
    // Newly filled rows are unselected, so the button starts disabled until itemSelectionChanged
    // reports a selection.
    erase_->setEnabled(false);
}

void QxSetupMaterialDlg_EraseKfmFileDlg::eraseSelected() {
    // One flag per path, in the order of paths_. With three files and only the last one selected
    // it becomes {false, false, true}.
    std::vector<bool> selected(paths_.size(), false);
    bool any = false;
    for (int i = 0; i < list_->count() && i < static_cast<int>(selected.size()); ++i) {
        selected[static_cast<std::size_t>(i)] = list_->item(i)->isSelected();
        any = any || selected[static_cast<std::size_t>(i)];
    }
    if (!any) return;
    if (QMessageBox::question(this, windowTitle(),
                              QStringLiteral("削除した材質効果を元に戻すことはできません。\n削除しますか？"),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    const QxEraseKfmResult result = eraseFunctionalMaterialFiles(document_, paths_, selected);
    // One message box appears for each failed file, so two failures show the same text twice.
    for (std::size_t i = 0; i < result.failed.size(); ++i)
        showDialogMessage(this, QStringLiteral("ファイルが削除できませんでした。"));
    std::vector<std::u16string> names;
    std::vector<std::string> paths;
    // The kept values are indices into the old vectors, so the new ones are built completely
    // before they replace them. From files A, B, C with kept = {0, 2}, the new lists hold A, C and
    // the list rows become 0 and 1.
    for (int kept : result.kept) {
        names.push_back(names_[static_cast<std::size_t>(kept)]);
        paths.push_back(paths_[static_cast<std::size_t>(kept)]);
    }
    names_ = std::move(names);
    paths_ = std::move(paths);
    fill();
    // Reported after fill(), so the list behind the message already shows what is left.
    if (!result.inUse.empty())
        showDialogMessage(this, QString::fromStdU16String(eraseKfmInUseMessage(result.inUse)));
}
