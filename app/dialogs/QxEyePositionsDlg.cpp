#include "app/dialogs/QxEyePositionsDlg.h"

#include "app/controls/QxCtrlLayout.h"
#include "view/QxDialogMessage.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxEyePositionUndoRecords.h"
#include "document/QxViewManagerServices.h"
#include "document/QxViewpoint.h"
#include "app/dialogs/QxEyePositionAttributeDlg.h"
#include "app/dialogs/QxListWindowLayout.h"

#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int registerEyePositionCommand = 33069;

bool runAttributeDialog(QWidget* parent, std::u16string& name, bool& openWithDocument) {
    QxEyePositionAttributeDlg dialog(parent);
    dialog.name = name;
    dialog.openWithDocument = openWithDocument;
    if (!dialog.run())
        return false;
    name = dialog.name;
    openWithDocument = dialog.openWithDocument;
    return true;
}

} // namespace

QxEyePositionsDlg::QxEyePositionsDlg(QWidget* parent)
    : QWidget(parent), attributeRunner_(runAttributeDialog) {
    setWindowTitle(QStringLiteral("視点一覧"));
    layout_ = layOutListWindow(this, {"1432", QAbstractItemView::ExtendedSelection, &list_},
                               {{"1921", QStringLiteral("登録"), 7, &register_},
                                {"1345", QStringLiteral("表示"), 37, &show_},
                                {"1092", QStringLiteral("属性"), 67, &attributes_},
                                {"1221", QStringLiteral("削除"), 97, &delete_}});
    enableButtons(false);

    connect(list_, &QListWidget::itemSelectionChanged, this,
            &QxEyePositionsDlg::onSelectionChanged);
    connect(list_, &QListWidget::currentRowChanged, this, [this] { onSelectionChanged(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { onShow(); });
    connect(register_, &QPushButton::clicked, this, &QxEyePositionsDlg::onRegister);
    connect(show_, &QPushButton::clicked, this, &QxEyePositionsDlg::onShow);
    connect(attributes_, &QPushButton::clicked, this, &QxEyePositionsDlg::onAttributes);
    connect(delete_, &QPushButton::clicked, this, &QxEyePositionsDlg::onDelete);
}

QxEyePositionsDlg::~QxEyePositionsDlg() = default;

void QxEyePositionsDlg::fillList(QxViewManagerServices* manager) {
    manager_ = manager;
    updateList();
}

void QxEyePositionsDlg::setAttributeDialogRunner(AttributeDialogRunner runner) {
    attributeRunner_ = runner ? std::move(runner) : AttributeDialogRunner(runAttributeDialog);
}

std::vector<int> QxEyePositionsDlg::selectedRows() const {
    std::vector<int> rows;
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->isSelected())
            rows.push_back(i);
    return rows;
}

void QxEyePositionsDlg::enableButtons(bool on) {
    show_->setEnabled(on);
    attributes_->setEnabled(on);
    delete_->setEnabled(on);
}

void QxEyePositionsDlg::updateList() {
    const std::vector<int> selected = selectedRows();
    CMy3DViewDoc* doc = manager_ ? manager_->document() : nullptr;
    {
        const QSignalBlocker blocker(list_);
        list_->clear();
        if (doc)
            for (const auto& eye : doc->getEyePositions())
                list_->addItem(QString::fromStdU16String(eye->name));
        for (int row : selected) {
            if (row >= list_->count())
                continue;
            if (!list_->currentItem())
                list_->setCurrentRow(row, QItemSelectionModel::Current);
            list_->item(row)->setSelected(true);
        }
    }
    if (selected.empty())
        enableButtons(false);
    else
        onSelectionChanged();
}

void QxEyePositionsDlg::selectOnly(int row) {
    if (row < 0 || row >= list_->count())
        return;
    {
        const QSignalBlocker blocker(list_);
        list_->clearSelection();
        list_->setCurrentRow(row, QItemSelectionModel::Current);
        list_->item(row)->setSelected(true);
    }
    onSelectionChanged();
}

void QxEyePositionsDlg::onSelectionChanged() { enableButtons(list_->currentItem() != nullptr); }

void QxEyePositionsDlg::showSelectFirstMessage() {
    showDialogMessage(this, QStringLiteral("この操作は、視点を選択してから行ってください。"));
}

void QxEyePositionsDlg::onRegister() {
    if (manager_)
        manager_->postCommand(registerEyePositionCommand);
}

void QxEyePositionsDlg::onShow() {
    const std::vector<int> rows = selectedRows();
    CMy3DViewDoc* doc = manager_ ? manager_->document() : nullptr;
    if (rows.empty() || !doc)
        return;
    auto& eyes = doc->getEyePositions();
    if (rows.front() >= static_cast<int>(eyes.size()))
        return;
    const QxViewpoint& eye = *eyes[static_cast<std::size_t>(rows.front())];
    manager_->fitToBox(eye.getViewBox().data());
    doc->selectUserCoordinateSystem(eye.coordinateSystem, true);
    manager_->applyViewpointToMainCamera(eye);
    manager_->set3DViewAngles(eye.viewAngle1, eye.viewAngle2, eye.viewAngle3, false);
    manager_->redraw(false);
}

void QxEyePositionsDlg::onAttributes() {
    const std::vector<int> rows = selectedRows();
    CMy3DViewDoc* doc = manager_ ? manager_->document() : nullptr;
    if (rows.empty() || !doc) {
        showSelectFirstMessage();
        return;
    }
    auto& eyes = doc->getEyePositions();
    const int row = rows.front();
    if (row >= static_cast<int>(eyes.size()))
        return;
    {
        const QSignalBlocker blocker(list_);
        list_->clearSelection();
        list_->item(row)->setSelected(true);
        list_->setCurrentRow(row, QItemSelectionModel::Current);
    }
    QxViewpoint* edited = eyes[static_cast<std::size_t>(row)].get();
    std::u16string name = edited->name;
    bool mark = edited->openWithDocument;
    if (!attributeRunner_(this, name, mark))
        return;

    auto* record = new QxEyePositionChangeUndoRecord(*doc);
    record->addEyePosition(edited);
    doc->addUndoRecord(record);
    edited->name = name;
    edited->openWithDocument = mark;
    // At most one eye position carries the mark: the edit clears every other
    // one, also when the edited one does not take it.
    for (auto& eye : eyes) {
        if (eye.get() == edited || !eye->openWithDocument)
            continue;
        record->addEyePosition(eye.get());
        eye->openWithDocument = false;
    }

    {
        const QSignalBlocker blocker(list_);
        list_->item(row)->setText(QString::fromStdU16String(name));
        list_->clearSelection();
        list_->item(row)->setSelected(true);
    }
    onSelectionChanged();
    doc->setModified();
}

void QxEyePositionsDlg::onDelete() {
    const std::vector<int> rows = selectedRows();
    CMy3DViewDoc* doc = manager_ ? manager_->document() : nullptr;
    if (rows.empty() || !doc) {
        showSelectFirstMessage();
        return;
    }
    auto* record = new QxEyePositionDeleteUndoRecord(*doc);
    doc->addUndoRecord(record);
    record->removeFromDocument(rows);
    updateList();
    doc->setModified();
}

void QxEyePositionsDlg::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (layout_)
        layout_->layout();
}
