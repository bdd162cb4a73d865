/*
 * Lists the document's parts and runs rename, delete and select actions on the chosen rows. Each
 * row carries its part's index in the document's part list, and selectedParts turns the selected
 * rows back into parts at the moment of an action. The indices hold as long as that list keeps its
 * order, so a deletion rebuilds the rows, whereas a rename changes just the row's text. The
 * changes themselves are made by the undoable document functions, and the views are redrawn after
 * a successful delete or selection.
 */
#include "app/dialogs/QxBlockTableDlg.h"

#include "app/dialogs/QxNameInputDlg.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxPartTableSteps.h"
#include "document/QxViewManagerServices.h"
#include "figures/groups/QxPart.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The item data under this role is the part's index, not a pointer, and can therefore be checked
// against the current list before use.
constexpr int partIndexRole = Qt::UserRole;

QPushButton* makeButton(const QString& text, int id, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::number(id));
    return button;
}

} // namespace

QxBlockTableDlg::QxBlockTableDlg(QxViewManagerServices& views, QWidget* parent)
    : QDialog(parent), views_(views) {
    setWindowTitle(QStringLiteral("パーツ一覧"));
    // A default that the owner of the dialog may replace, as the member is public. The name is
    // written back only on OK, so a cancelled input leaves the caller's string alone.
    askName = [this](std::u16string& name) {
        QxNameInputDlg dialog(QStringLiteral("新しいパーツ名の入力"),
                              QStringLiteral("新しいパーツ名を入力して下さい。"), this);
        dialog.name = QString::fromStdU16String(name);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        name = dialog.name.toStdU16String();
        return true;
    };

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("1926"));
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    rename_ = makeButton(QStringLiteral("名前変更"), 1092, this);
    select_ = makeButton(QStringLiteral("パーツ図形\n選択"), 1218, this);
    deselect_ = makeButton(QStringLiteral("パーツ図形\n選択解除"), 1929, this);
    delete_ = makeButton(QStringLiteral("削除"), 1221, this);
    QPushButton* close = makeButton(QStringLiteral("閉じる"), 2, this);

    // This signal drives the enabled state of the four action buttons; fill also calls
    // updateButtons directly, which covers an empty list.
    connect(list_, &QListWidget::itemSelectionChanged, this, &QxBlockTableDlg::updateButtons);
    connect(list_, &QListWidget::itemDoubleClicked, this, &QxBlockTableDlg::onRename);
    connect(rename_, &QPushButton::clicked, this, &QxBlockTableDlg::onRename);
    connect(select_, &QPushButton::clicked, this, [this] { onSelect(true); });
    connect(deselect_, &QPushButton::clicked, this, [this] { onSelect(false); });
    connect(delete_, &QPushButton::clicked, this, &QxBlockTableDlg::onDelete);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {rename_, select_, deselect_, delete_})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    fill();
}

void QxBlockTableDlg::fill() {
    // Clearing drops the selection as well, so the action buttons are disabled after each fill.
    list_->clear();
    const std::vector<QxPart*>& parts = views_.document()->getPartList();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        auto* item = new QListWidgetItem(QString::fromStdU16String(parts[i]->name), list_);
        item->setData(partIndexRole, static_cast<int>(i));
    }
    updateButtons();
}

void QxBlockTableDlg::updateButtons() {
    const int count = static_cast<int>(list_->selectedItems().size());
    delete_->setEnabled(count > 0);
    select_->setEnabled(count > 0);
    deselect_->setEnabled(count > 0);
    // A new name can go to one part at a time, while the other actions take any number of rows.
    rename_->setEnabled(count == 1);
}

// Returns the parts in row order, not in the order of clicking. A row whose index no longer fits
// the part list is passed over.
std::vector<QxPart*> QxBlockTableDlg::selectedParts() const {
    const std::vector<QxPart*>& parts = views_.document()->getPartList();
    std::vector<QxPart*> chosen;
    for (int row = 0; row < list_->count(); ++row) {
        const QListWidgetItem* item = list_->item(row);
        const int index = item->data(partIndexRole).toInt();
        if (item->isSelected() && index >= 0 && index < static_cast<int>(parts.size()))
            chosen.push_back(parts[static_cast<std::size_t>(index)]);
    }
    return chosen;
}

void QxBlockTableDlg::onDelete() {
    // When nothing was deleted, the rows and their selection stay as they are.
    if (!deletePartsWithUndo(*views_.document(), selectedParts()))
        return;
    // Removing a part moves the later ones down: without entry 1, the former entry 2 becomes 1.
    // The stored indices must be renewed before the next action.
    fill();
    views_.redraw(true);
}

void QxBlockTableDlg::onSelect(bool select) {
    // The current interaction is reset before the selection changes, and this happens even if no
    // figure is then selected or deselected.
    views_.resetInteractionUnlessPersistent();
    if (selectPartFiguresWithUndo(*views_.document(), selectedParts(), select))
        views_.redraw(true);
}

void QxBlockTableDlg::onRename() {
    const std::vector<QxPart*> chosen = selectedParts();
    // A double click reaches this method without passing the rename button, so the count is
    // checked here too. An empty askName also ends the action.
    if (chosen.size() != 1 || !askName)
        return;
    QxPart* part = chosen.front();
    // A copy is edited, so the part keeps its name until the undoable step changes it.
    std::u16string name = part->name;
    if (!askName(name))
        return;
    renamePartWithUndo(*views_.document(), *part, name);
    const std::vector<QxPart*>& parts = views_.document()->getPartList();
    // The row is found by the part's address, since two parts could show the same text. Changing
    // it in place keeps the other rows and their indices, and the renamed part stays selected.
    for (int row = 0; row < list_->count(); ++row) {
        QListWidgetItem* item = list_->item(row);
        const int index = item->data(partIndexRole).toInt();
        if (index >= 0 && index < static_cast<int>(parts.size()) &&
            parts[static_cast<std::size_t>(index)] == part) {
            item->setText(QString::fromStdU16String(name));
            list_->setCurrentItem(item);
            item->setSelected(true);
        }
    }
}
