/*
 * Shows the document's coordinate systems as a list in which row n stands for system n, and turns
 * clicks into calls on the document. Handlers that need the document ask the manager for it each
 * time and do nothing without one. updateList rebuilds the rows and must run again when the
 * document's list changes, since the widget keeps only the names. Row 0 can be made current but
 * not deleted. Adding only posts a command, so the new row appears with a later updateList.
 */
#include "app/dialogs/QxUCSListDlg.h"

#include "app/controls/QxCtrlLayout.h"
#include "app/dialogs/QxListWindowLayout.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxUcsListUndoRecord.h"
#include "document/QxViewManagerServices.h"

#include <QListWidget>
#include <QPushButton>

namespace {

constexpr int placementMode = 85; // the coordinate-system placement operation
constexpr int addSystemCommand = 33555;

} // namespace

QxUCSListDlg::QxUCSListDlg(QxViewManagerServices* manager, QWidget* parent)
    : QWidget(parent), manager_(manager) {
    setWindowTitle(QStringLiteral("ユーザー座標系一覧"));
    layout_ = layOutListWindow(this, {"2095", QAbstractItemView::SingleSelection, &list_},
                               {{"2096", QStringLiteral("座標系\n変更"), 7, &change_, 40},
                                {"1221", QStringLiteral("削除"), 53, &delete_},
                                {"1033", QStringLiteral("追加"), 83, &add_}});
    change_->setEnabled(false);

    connect(list_, &QListWidget::itemSelectionChanged, this, &QxUCSListDlg::onSelectionChanged);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { onChangeSystem(); });
    connect(change_, &QPushButton::clicked, this, &QxUCSListDlg::onChangeSystem);
    connect(delete_, &QPushButton::clicked, this, &QxUCSListDlg::onDelete);
    connect(add_, &QPushButton::clicked, this, &QxUCSListDlg::onAdd);
}

QxUCSListDlg::~QxUCSListDlg() = default;

// Returns -1 when nothing is selected, so callers can refuse both "none" and row 0 with a single
// comparison.
int QxUCSListDlg::selectedRow() const {
    const QList<QListWidgetItem*> items = list_->selectedItems();
    return items.isEmpty() ? -1 : list_->row(items.front());
}

void QxUCSListDlg::updateList() {
    CMy3DViewDoc* doc = manager_ ? manager_->document() : nullptr;
    {
        // Keeps clear and setCurrentRow from reaching onSelectionChanged while the list is half
        // filled; the buttons are therefore set by hand below.
        const QSignalBlocker blocker(list_);
        list_->clear();
        if (doc) {
            for (const auto& system : doc->getUserCoordinateSystems())
                list_->addItem(QString::fromStdU16String(system->name));
            const int current = doc->getCurrentUserCoordinateSystemIndex();
            if (current >= 0 && current < list_->count())
                list_->setCurrentRow(current);
        }
    }
    delete_->setEnabled(selectedRow() > 0);
    // The selected row, if there is one, is now the current system, so there is nothing to change
    // to.
    change_->setEnabled(false);
}

void QxUCSListDlg::selectItem(int index) {
    if (index < 0 || index >= list_->count())
        return;
    list_->setCurrentRow(index);
    // The list sends no signal if the row was already selected, so the buttons are refreshed
    // explicitly.
    onSelectionChanged();
}

void QxUCSListDlg::onSelectionChanged() {
    const int row = selectedRow();
    CMy3DViewDoc* doc = manager_ ? manager_->document() : nullptr;
    const int current = doc ? doc->getCurrentUserCoordinateSystemIndex() : 0;
    delete_->setEnabled(row > 0);
    change_->setEnabled(row >= 0 && row != current);
}

void QxUCSListDlg::onChangeSystem() {
    const int row = selectedRow();
    CMy3DViewDoc* doc = manager_ ? manager_->document() : nullptr;
    if (row < 0 || !doc)
        return;
    doc->selectUserCoordinateSystem(row, true);
    manager_->resetToDefaultInteraction();
    manager_->redraw(false);
    // The selection did not move but the current index did, so this call greys the change button.
    onSelectionChanged();
}

void QxUCSListDlg::onDelete() {
    const int row = selectedRow();
    CMy3DViewDoc* doc = manager_ ? manager_->document() : nullptr;
    if (row <= 0 || !doc)
        return;
    // Makes system 0 current before the removal, so the current index does not point at the entry
    // being taken out.
    if (doc->getCurrentUserCoordinateSystemIndex() == row) {
        doc->selectUserCoordinateSystem(0, true);
        manager_->redraw(false);
    }
    auto record = std::make_unique<QxUcsListUndoRecord>(*doc);
    // The record passes to the document only if the removal succeeded; otherwise the unique_ptr
    // destroys it and no undo step is left.
    if (record->remove(row))
        doc->addUndoRecord(record.release());
    updateList();
}

void QxUCSListDlg::onAdd() {
    if (manager_ && manager_->currentInteractionMode() != placementMode)
        manager_->postCommand(addSystemCommand);
}

void QxUCSListDlg::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (layout_)
        layout_->layout();
}
