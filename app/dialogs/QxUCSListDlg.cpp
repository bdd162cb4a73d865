#include "app/dialogs/QxUCSListDlg.h"

#include "app/controls/QxCtrlLayout.h"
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
    resize(220, 240);

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("2095"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setGeometry(7, 7, 130, 226);

    const auto makeButton = [this](const char* id, const QString& text, int y) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(QString::fromLatin1(id));
        button->setGeometry(143, y, 70, y == 7 ? 40 : 24);
        return button;
    };
    change_ = makeButton("2096", QStringLiteral("座標系\n変更"), 7);
    delete_ = makeButton("1221", QStringLiteral("削除"), 53);
    add_ = makeButton("1033", QStringLiteral("追加"), 83);

    layout_ = std::make_unique<QxCtrlLayout>(this);
    layout_->addControl(QStringLiteral("2095"), true, true, true, true);
    for (const char* id : {"2096", "1221", "1033"})
        layout_->addControl(QString::fromLatin1(id), false, true, true, false);
    change_->setEnabled(false);

    connect(list_, &QListWidget::itemSelectionChanged, this, &QxUCSListDlg::onSelectionChanged);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { onChangeSystem(); });
    connect(change_, &QPushButton::clicked, this, &QxUCSListDlg::onChangeSystem);
    connect(delete_, &QPushButton::clicked, this, &QxUCSListDlg::onDelete);
    connect(add_, &QPushButton::clicked, this, &QxUCSListDlg::onAdd);
}

QxUCSListDlg::~QxUCSListDlg() = default;

int QxUCSListDlg::selectedRow() const {
    const QList<QListWidgetItem*> items = list_->selectedItems();
    return items.isEmpty() ? -1 : list_->row(items.front());
}

void QxUCSListDlg::updateList() {
    CMy3DViewDoc* doc = manager_ ? manager_->document() : nullptr;
    {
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
    change_->setEnabled(false);
}

void QxUCSListDlg::selectItem(int index) {
    if (index < 0 || index >= list_->count())
        return;
    list_->setCurrentRow(index);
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
    onSelectionChanged();
}

void QxUCSListDlg::onDelete() {
    const int row = selectedRow();
    CMy3DViewDoc* doc = manager_ ? manager_->document() : nullptr;
    if (row <= 0 || !doc)
        return;
    if (doc->getCurrentUserCoordinateSystemIndex() == row) {
        doc->selectUserCoordinateSystem(0, true);
        manager_->redraw(false);
    }
    auto record = std::make_unique<QxUcsListUndoRecord>(*doc);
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
