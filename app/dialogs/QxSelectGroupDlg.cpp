/*
 * Shows the document's groups as a tree beside a column of command buttons. The state lives in
 * model_, and each widget item holds a raw pointer to its model item. Most operations follow one
 * order: readTree() saves selection and expansion into the model, the model or document is
 * changed, fillTree() builds new widget items and updateButtons() follows. Mouse presses, moves
 * and releases arrive through eventFilter(), which tells a right click, an ordinary selection and
 * a drag apart.
 */
#include "app/dialogs/QxSelectGroupDlg.h"

#include "app/controls/QxCtrlLayout.h"
#include "app/controls/QxMultiSelectTreeCtrl.h"
#include "app/dialogs/QxGroupListIcons.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/groups/QxGroupNode.h"
#include "operations/QxGroupAttributesCommand.h"
#include "operations/QxGroupListCommands.h"

#include <QApplication>
#include <QDockWidget>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeWidgetItemIterator>

namespace {

constexpr int treeId = 1695;
constexpr int initialWidth = 240;
constexpr int initialHeight = 300;

// The delete tip is the default, so it is what id 1221, the delete command in onButton(), gets.
const char16_t* buttonTip(int id) {
    switch (id) {
    case 1773:
        return u"新規グループ/関節";
    case 1218:
        return u"グループ/関節選択";
    case 1554:
        return u"グループ/関節選択解除";
    case 1345:
        return u"グループ/関節に属している図形を表示";
    case 1346:
        return u"グループ/関節に属している図形を非表示";
    case 1561:
        return u"選択ロック";
    case 1562:
        return u"選択ロック解除";
    default:
        return u"グループ/関節削除";
    }
}

QString toQString(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

} // namespace

QxSelectGroupDlg::QxSelectGroupDlg(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("243"));
    setWindowTitle(QStringLiteral("グループ/関節一覧"));
    setWindowIcon(groupTreeIcon(2, false));
    resize(initialWidth, initialHeight);

    tree_ = new QxMultiSelectTreeCtrl(this);
    tree_->setObjectName(QString::number(treeId));
    tree_->setHeaderHidden(true);
    tree_->setColumnCount(1);
    tree_->setIconSize(QSize(16, 16));
    tree_->setGeometry(7, 7, initialWidth - 48, initialHeight - 14);
    // Mouse events go to the viewport, not to the tree widget itself, so the filter has to sit
    // there to see them first.
    tree_->viewport()->installEventFilter(this);

    for (std::size_t i = 0; i < buttonIds.size(); ++i) {
        const int id = buttonIds[i];
        auto* b = new QToolButton(this);
        b->setObjectName(QString::number(id));
        b->setIcon(groupButtonIcon(id));
        b->setIconSize(QSize(16, 16));
        b->setToolTip(QString::fromUtf16(buttonTip(id)));
        // A step of 28 leaves 2 pixels between buttons 26 high: the fourth, i = 3, starts at y = 7
        // + 84 = 91. At x = 205 the column clears the tree, which ends at 199.
        b->setGeometry(initialWidth - 35, 7 + static_cast<int>(i) * 28, 26, 26);
        buttons_[i] = b;
        connect(b, &QToolButton::clicked, this, [this, id] {
            if (id == 1773)
                onNewGroup();
            else
                onButton(id);
        });
    }

    layout_ = std::make_unique<QxCtrlLayout>(this);
    layout_->addControl(treeId, true, true, true, true);
    for (const int id : buttonIds)
        layout_->addControl(id, false, true, true, false);
    layout_->hasMinimumWidth = true;
    // The space around the tree plus 4: 240 - 192 + 4 = 52 here, and 300 - 286 + 4 = 18 for the
    // height. This relies on the geometry set above.
    layout_->minimumWidth = (width() - tree_->width()) + 4;
    layout_->hasMinimumHeight = true;
    layout_->minimumHeight = (height() - tree_->height()) + 4;
    initialSize_ = size();
    setMinimumSize(initialSize_);

    connect(tree_, &QxMultiSelectTreeCtrl::userSelectionChanged, this,
            &QxSelectGroupDlg::updateButtons);
    fillTree();
    updateButtons();
}

QxSelectGroupDlg::~QxSelectGroupDlg() = default;

void QxSelectGroupDlg::attach(QxViewManagerServices* views) {
    views_ = views;
    rebuildTree();
}

CMy3DViewDoc* QxSelectGroupDlg::document() const {
    return views_ != nullptr ? views_->document() : nullptr;
}

QToolButton* QxSelectGroupDlg::button(int id) const {
    for (std::size_t i = 0; i < buttonIds.size(); ++i)
        if (buttonIds[i] == id)
            return buttons_[i];
    return nullptr;
}

QxGroupTreeItem* QxSelectGroupDlg::modelItem(const QTreeWidgetItem* item) const {
    if (item == nullptr)
        return nullptr;
    // The pointer is borrowed from model_, so it holds only as long as that model item exists;
    // fillTree() must run after the model's items are replaced.
    return reinterpret_cast<QxGroupTreeItem*>(item->data(0, Qt::UserRole).value<quintptr>());
}

QTreeWidgetItem* QxSelectGroupDlg::itemOf(const QxGroupNode* node) const {
    // Walks the whole tree, since widget items are replaced at each fill and no map to them is
    // kept.
    for (QTreeWidgetItemIterator it(tree_); *it != nullptr; ++it) {
        const QxGroupTreeItem* item = modelItem(*it);
        if (item != nullptr && item->node == node)
            return *it;
    }
    return nullptr;
}

void QxSelectGroupDlg::readTree() const {
    // During a fill the widget items are incomplete, and copying their state back would overwrite
    // the selection and expansion still to be shown.
    if (filling_)
        return;
    for (QTreeWidgetItemIterator it(tree_); *it != nullptr; ++it) {
        if (QxGroupTreeItem* item = modelItem(*it)) {
            item->selected = (*it)->isSelected();
            item->expanded = (*it)->isExpanded();
        }
    }
    // The root never counts as selected, even if the user picks it, so the root alone does not
    // enable the group commands.
    model_.root().selected = false;
}

void QxSelectGroupDlg::fillTree() {
    // The widget items go; nothing may keep pointing at them.
    pressItem_ = nullptr;
    // Set directly rather than through setDropTarget(), which would touch the old item's
    // background.
    dropTarget_ = nullptr;
    filling_ = true;
    // clear() loses the scroll position, so it is saved here and put back after the fill.
    const int scrolled = tree_->verticalScrollBar()->value();
    {
        // Without the blocker, clearing and selecting items would signal as if the selection had
        // changed.
        const QSignalBlocker blocker(tree_);
        tree_->clear();
        // A lambda can't name itself, so it is passed to itself as self to recurse into the
        // children.
        const auto add = [this](auto&& self, QxGroupTreeItem& item,
                                QTreeWidgetItem* parent) -> void {
            auto* shown =
                parent == nullptr ? new QTreeWidgetItem(tree_) : new QTreeWidgetItem(parent);
            shown->setText(0, toQString(item.text()));
            shown->setIcon(0, groupTreeIcon(item.image(), item.locked));
            shown->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(&item)));
            for (const auto& child : item.children)
                self(self, *child, shown);
            // Expansion and selection take effect only on an item that is already in a tree, which
            // the constructors above ensure by taking a parent.
            shown->setExpanded(item.expanded);
            shown->setSelected(item.selected);
        };
        add(add, model_.root(), nullptr);
    }
    tree_->verticalScrollBar()->setValue(scrolled);
    filling_ = false;
}

bool QxSelectGroupDlg::isShown() const {
    return isVisible();
}

void QxSelectGroupDlg::setShown(bool shown) {
    // When docked, the nearest enclosing dock pane is shown or hidden, so no empty pane stays
    // behind; without one, the widget itself is switched.
    for (QWidget* up = parentWidget(); up != nullptr; up = up->parentWidget()) {
        if (auto* pane = qobject_cast<QDockWidget*>(up)) {
            pane->setVisible(shown);
            return;
        }
    }
    setVisible(shown);
}

void QxSelectGroupDlg::rebuildTree() {
    // A drag holds pointers to model items that the rebuild may replace, so it is cancelled first,
    // without dropping.
    if (dragging_)
        endDrag(false);
    // Must come before rebuild(), while the pointers in the widget items still lead to the current
    // model items.
    readTree();
    CMy3DViewDoc* doc = document();
    if (doc != nullptr)
        model_.rebuild(doc->getGroupList(), views_->pendingGroupNode);
    else
        model_.rebuild({}, nullptr);
    fillTree();
    updateButtons();
}

void QxSelectGroupDlg::markItem(QxGroupNode* node, bool selected) {
    selectNode(node, selected, true);
}

void QxSelectGroupDlg::selectNode(QxGroupNode* node, bool selected, bool withDescendants) {
    readTree();
    model_.selectNode(node, selected, withDescendants);
    fillTree();
    // The item is looked up after the fill, because the fill replaced the earlier widget items.
    // Deselecting doesn't scroll.
    if (selected)
        if (QTreeWidgetItem* item = itemOf(node))
            tree_->scrollToItem(item);
    updateButtons();
}

void QxSelectGroupDlg::clearSelection() {
    readTree();
    model_.clearSelection();
    fillTree();
    updateButtons();
}

std::vector<QxGroupNode*> QxSelectGroupDlg::getSelectedNodes() const {
    readTree();
    return model_.getSelectedNodes();
}

std::vector<QxGroupNode*> QxSelectGroupDlg::getExpandedNodes() const {
    readTree();
    return model_.getExpandedNodes();
}

void QxSelectGroupDlg::updateButtons() {
    readTree();
    const bool any = model_.hasSelection();
    // The first button stays enabled with nothing selected; the others need a selection.
    for (QToolButton* b : buttons_)
        b->setEnabled(b == buttons_[0] || any);
}

void QxSelectGroupDlg::onNewGroup() {
    CMy3DViewDoc* doc = document();
    if (doc == nullptr)
        return;
    // The call below needs its leading "::" to reach the free function; a plain onNewGroup would
    // find this member, which takes no arguments.
    readTree();
    ::onNewGroup(*doc, model_, isShown());
    fillTree();
    updateButtons();
}

void QxSelectGroupDlg::onButton(int id) {
    CMy3DViewDoc* doc = document();
    if (doc == nullptr)
        return;
    // The commands get only the document and the model, so the selection on screen has to be in
    // the model before they run.
    readTree();
    switch (id) {
    case 1218:
        onSelectGroupFigures(*doc, model_);
        break;
    case 1554:
        onDeselectGroupFigures(*doc, model_);
        break;
    case 1345:
        onShowGroupFigures(*doc, model_);
        break;
    case 1346:
        onHideGroupFigures(*doc, model_);
        break;
    case 1561:
        onLockGroupSelection(*doc, model_);
        break;
    case 1562:
        onUnlockGroupSelection(*doc, model_);
        break;
    case 1221:
        onDeleteGroups(*doc, model_);
        break;
    default:
        return;
    }
    fillTree();
    updateButtons();
}

void QxSelectGroupDlg::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The layout is made late in the constructor, so a resize before that has nothing to arrange.
    if (layout_ != nullptr)
        layout_->layout();
}

void QxSelectGroupDlg::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (views_ != nullptr)
        rebuildTree();
}

// ---- right click ----------------------------------------------------------------

void QxSelectGroupDlg::contextClick(const QPoint& viewportPoint) {
    QTreeWidgetItem* hit = tree_->itemAt(viewportPoint);
    QxGroupTreeItem* item = modelItem(hit);
    CMy3DViewDoc* doc = document();
    if (item == nullptr || item->isRoot() || doc == nullptr)
        return;
    hit->setSelected(true);
    // Besides the buttons, this brings the model up to date with the item just selected.
    updateButtons();
    // The menu posts only a command id, so the group it was opened on is left in the document
    // here.
    doc->setCurrentGroupNode(item->node);
    // Kind 0 goes straight to its attributes; other kinds get the menu. Neither hit nor item is
    // used after the call, which may lead to a refill of the tree.
    if (item->node->getKind() == 0) {
        onGroupAttributes(*doc);
        return;
    }
    // Built once and reused, with its connection, so a choice posts one command however often the
    // menu was opened.
    if (menu_ == nullptr) {
        menu_ = new QMenu(this);
        menu_->setObjectName(QStringLiteral("440"));
        const auto add = [this](const char16_t* text, int id) {
            QAction* action = menu_->addAction(QString::fromUtf16(text));
            action->setData(id);
        };
        add(u"関節の移動", 33224);
        menu_->addSeparator();
        add(u"姿勢の初期化", 33225);
        menu_->addSeparator();
        add(u"姿勢の保存...", 33228);
        add(u"姿勢の読み込み...", 33226);
        menu_->addSeparator();
        add(u"属性...", 33227);
        connect(menu_, &QMenu::triggered, this, [this](QAction* action) {
            if (views_ != nullptr)
                views_->postCommand(action->data().toInt());
        });
    }
    // popup() returns at once; the choice arrives later through triggered, which is why views_ is
    // tested again there.
    menu_->popup(tree_->viewport()->mapToGlobal(viewportPoint));
}

// ---- dragging -------------------------------------------------------------------

void QxSelectGroupDlg::beginDrag(const QPoint& viewportPoint) {
    QxGroupTreeItem* hit = modelItem(pressItem_);
    if (hit == nullptr)
        return;
    readTree();
    dragged_ = groupDragItems(model_, hit);
    // dragging_ stays false in this case, and eventFilter() checks it before going on to
    // dragMove().
    if (dragged_.empty())
        return;
    dragging_ = true;
    dropTarget_ = nullptr;
    QPixmap picture;
    if (dragged_.size() > 1) {
        picture = groupTreeIcon(0, false).pixmap(16, 16);
    } else {
        const QString text = pressItem_->text(0);
        const QFontMetrics metrics(tree_->font());
        // The icon takes 16 pixels and a gap of 4, so a text 50 wide in a font 14 high gives a
        // picture of 70 by 16.
        picture = QPixmap(20 + metrics.horizontalAdvance(text), std::max(16, metrics.height()));
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        p.drawPixmap(0, (picture.height() - 16) / 2, pressItem_->icon(0).pixmap(16, 16));
        p.setPen(tree_->palette().color(QPalette::Text));
        p.drawText(QRect(20, 0, picture.width() - 20, picture.height()), Qt::AlignVCenter, text);
    }
    dragPicture_ = new QLabel(tree_->viewport());
    dragPicture_->setObjectName(QStringLiteral("dragPicture"));
    // The picture lies under the cursor, so it must not take mouse events meant for the viewport.
    dragPicture_->setAttribute(Qt::WA_TransparentForMouseEvents);
    dragPicture_->setPixmap(picture);
    dragPicture_->resize(picture.size());
    dragPicture_->move(viewportPoint);
    dragPicture_->show();
    tree_->viewport()->setCursor(Qt::DragMoveCursor);
}

void QxSelectGroupDlg::setDropTarget(QTreeWidgetItem* item) {
    if (dropTarget_ == item)
        return;
    // The old highlight is removed before the new one is set, so at most one row is marked. An
    // empty brush restores the normal background.
    if (dropTarget_ != nullptr)
        dropTarget_->setBackground(0, QBrush());
    dropTarget_ = item;
    if (dropTarget_ != nullptr)
        dropTarget_->setBackground(
            0, tree_->palette().brush(QPalette::Highlight).color().lighter(150));
}

void QxSelectGroupDlg::dragMove(const QPoint& viewportPoint) {
    if (dragPicture_ != nullptr)
        dragPicture_->move(viewportPoint);
    QTreeWidgetItem* hit = tree_->itemAt(viewportPoint);
    // Off the rows the last target is kept, so a release there still drops on it.
    if (hit == nullptr)
        return;
    // The hit is the top visible row, so the row above is scrolled in and holding the drag at the
    // upper edge walks up the tree. For other rows, scrolling to the hit brings a row cut off at
    // the bottom fully into view.
    if (tree_->itemAt(QPoint(1, 1)) == hit) {
        if (QTreeWidgetItem* above = tree_->itemAbove(hit))
            tree_->scrollToItem(above);
    } else {
        tree_->scrollToItem(hit);
    }
    setDropTarget(hit);
}

void QxSelectGroupDlg::endDrag(bool drop) {
    // Read before the next line clears dropTarget_.
    QxGroupTreeItem* target = drop ? modelItem(dropTarget_) : nullptr;
    setDropTarget(nullptr);
    delete dragPicture_;
    dragPicture_ = nullptr;
    tree_->viewport()->unsetCursor();
    // Cleared before the drop, so that a rebuildTree() during it would not call endDrag() again.
    dragging_ = false;
    CMy3DViewDoc* doc = document();
    if (target != nullptr && doc != nullptr) {
        readTree();
        dropGroupItems(*doc, model_, dragged_, *target);
        fillTree();
    }
    // These pointers may be out of date after the drop, so none are kept for the next drag.
    dragged_.clear();
    pressItem_ = nullptr;
    updateButtons();
}

bool QxSelectGroupDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched != tree_->viewport())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (dragging_)
            return true;
        if (mouse->button() == Qt::RightButton) {
            contextClick(mouse->position().toPoint());
            return true;
        }
        if (mouse->button() == Qt::LeftButton) {
            // The press is only remembered and then passed on, so the tree still selects as usual;
            // it may turn into a drag later.
            pressPoint_ = mouse->position().toPoint();
            pressItem_ = tree_->itemAt(pressPoint_);
        }
        return false;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        if (dragging_) {
            dragMove(at);
            return true;
        }
        if ((mouse->buttons() & Qt::LeftButton) != 0 && pressItem_ != nullptr) {
            // The distance is the sum of both axes: with a start distance of 10, moving 6 across
            // and 5 down makes 11 and starts the drag. Shorter moves are swallowed too, so the
            // tree doesn't change its selection meanwhile.
            if ((at - pressPoint_).manhattanLength() >= QApplication::startDragDistance()) {
                // The drag starts from the pressed point, then moves at once to the cursor, so the
                // picture and the target are right from the first event.
                beginDrag(pressPoint_);
                if (dragging_)
                    dragMove(at);
            }
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonRelease:
        if (dragging_) {
            // A release before any row was reached ends the drag without dropping.
            endDrag(dropTarget_ != nullptr);
            return true;
        }
        pressItem_ = nullptr;
        return false;
    case QEvent::MouseButtonDblClick:
        return dragging_;
    default:
        return false;
    }
}
