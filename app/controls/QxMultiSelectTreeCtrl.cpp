/*
 * Implements multiple selection on a tree by hand, working on the items that are neither hidden
 * nor inside a collapsed branch. Presses and keys still go to the base class, which moves the
 * caret and expands branches, and the selection is set or restored around that call. Two pointers
 * carry state between events: the anchor where a range starts, and the moving end that Shift with
 * an arrow key pushes on or pulls back. User actions that change the selection are announced
 * through userSelectionChanged.
 */
#include "app/controls/QxMultiSelectTreeCtrl.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <utility>

namespace {

// Adds a parent before its children, so the list runs from top to bottom as on screen and
// neighbouring indexes are neighbouring rows. A hidden item takes its whole subtree with it; a
// collapsed one adds only itself. Items scrolled out of view still count.
void appendVisible(QTreeWidgetItem* item, QList<QTreeWidgetItem*>& out) {
    if (item->isHidden()) {
        return;
    }
    out.append(item);
    if (item->isExpanded()) {
        for (int i = 0; i < item->childCount(); ++i) {
            appendVisible(item->child(i), out);
        }
    }
}

} // namespace

QxMultiSelectTreeCtrl::QxMultiSelectTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
    // The selection is ours alone: the view's standard processing moves the
    // caret (current item) and expands branches but never selects.
    setSelectionMode(QAbstractItemView::NoSelection);
    setHeaderHidden(true);
    // Selected items look the same with and without the focus.
    QPalette colours = palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    }
    setPalette(colours);
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { onCurrentItemChanged(current); });
    // Items removed from the tree must not stay anchors.
    connect(model(), &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] {
        // Both are dropped whichever rows go, which spares a search for them in the removed
        // branches. The next Shift click then anchors on the caret.
        anchorItem_ = nullptr;
        rangeEndItem_ = nullptr;
    });
}

QList<QTreeWidgetItem*> QxMultiSelectTreeCtrl::visibleItems() const {
    QList<QTreeWidgetItem*> items;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        appendVisible(topLevelItem(i), items);
    }
    return items;
}

// Appends in screen order without emptying the list first. Selected items inside collapsed
// branches are left out.
void QxMultiSelectTreeCtrl::getSelectedItems(QList<QTreeWidgetItem*>& list) const {
    for (QTreeWidgetItem* item : visibleItems()) {
        if (item->isSelected()) {
            list.append(item);
        }
    }
}

QxMultiSelectTreeCtrl::Hit QxMultiSelectTreeCtrl::hitTest(const QPoint& point) const {
    Hit hit;
    const QModelIndex index = indexAt(point);
    QTreeWidgetItem* item = itemFromIndex(index);
    if (item == nullptr) {
        return hit;
    }
    const QRect itemRect = visualRect(index);
    if (itemRect.contains(point)) {
        hit.item = item;
        return hit;
    }
    // The branch indicator sits in the indentation just left of the item.
    const bool expandable =
        item->childCount() > 0 ||
        item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator;
    // With an indentation of 20 and an item starting at x = 40, the button zone is 20 to 39.
    // Further left the hit stays empty, as on blank space.
    if (expandable && point.x() < itemRect.left() && point.x() >= itemRect.left() - indentation()) {
        hit.item = item;
        hit.onButton = true;
    }
    return hit;
}

QxMultiSelectTreeCtrl::ItemSet QxMultiSelectTreeCtrl::visibleSelection() const {
    ItemSet selection;
    for (QTreeWidgetItem* item : visibleItems()) {
        if (item->isSelected()) {
            selection.insert(item);
        }
    }
    return selection;
}

// Sets each visible item both ways, so an item that came into view after the set was taken ends up
// deselected. Items out of view keep their state.
void QxMultiSelectTreeCtrl::restoreSelection(const ItemSet& selection) {
    for (QTreeWidgetItem* item : visibleItems()) {
        item->setSelected(selection.count(item) != 0);
    }
}

void QxMultiSelectTreeCtrl::deselectVisible() {
    for (QTreeWidgetItem* item : visibleItems()) {
        item->setSelected(false);
    }
}

void QxMultiSelectTreeCtrl::selectRange(QTreeWidgetItem* anchor, QTreeWidgetItem* item) {
    const QList<QTreeWidgetItem*> items = visibleItems();
    qsizetype from = items.indexOf(anchor);
    qsizetype to = items.indexOf(item);
    // An anchor hidden in a collapsed branch since: the range is the item alone.
    if (from < 0) {
        from = to;
    }
    // Lets the range run upwards too: with five items, anchor 3 and clicked item 1, rows 1 to 3
    // are selected and rows 0 and 4 deselected. If the clicked item is not in the list, from ends
    // up as -1 and nothing stays selected.
    if (from > to) {
        std::swap(from, to);
    }
    for (qsizetype i = 0; i < items.size(); ++i) {
        items[i]->setSelected(from >= 0 && i >= from && i <= to);
    }
    emit userSelectionChanged();
}

// Returns null past either end of the list, and also when the item itself is no longer visible.
QTreeWidgetItem* QxMultiSelectTreeCtrl::visibleNeighbour(QTreeWidgetItem* item, bool below) const {
    const QList<QTreeWidgetItem*> items = visibleItems();
    const qsizetype at = items.indexOf(item);
    if (at < 0) {
        return nullptr;
    }
    const qsizetype next = below ? at + 1 : at - 1;
    return next >= 0 && next < items.size() ? items[next] : nullptr;
}

// Lets the view move the caret or toggle a branch, then puts the selection back as it was before
// the press.
void QxMultiSelectTreeCtrl::baseMousePressPreserving(QMouseEvent* event) {
    const ItemSet selection = visibleSelection();
    QTreeWidget::mousePressEvent(event);
    restoreSelection(selection);
}

void QxMultiSelectTreeCtrl::mousePressEvent(QMouseEvent* event) {
    lastClickPoint_ = event->position().toPoint();
    if (event->button() != Qt::LeftButton) {
        QTreeWidget::mousePressEvent(event);
        return;
    }
    const Hit hit = hitTest(lastClickPoint_);
    const Qt::KeyboardModifiers modifiers = event->modifiers();

    if (modifiers.testFlag(Qt::ControlModifier)) {
        // A Ctrl click on empty space keeps the selection, unlike a plain click there.
        if (hit.item == nullptr) {
            return;
        }
        if (hit.onButton) {
            baseMousePressPreserving(event);
            return;
        }
        // Read before the caret moves, because that runs onCurrentItemChanged, which may deselect
        // the item and so turn the toggle round.
        const bool wasSelected = hit.item->isSelected();
        setCurrentItem(hit.item);
        baseMousePressPreserving(event);
        hit.item->setSelected(!wasSelected);
        anchorItem_ = hit.item;
        rangeEndItem_ = nullptr;
        emit userSelectionChanged();
        return;
    }

    if (modifiers.testFlag(Qt::ShiftModifier)) {
        if (hit.item == nullptr) {
            return;
        }
        if (hit.onButton) {
            baseMousePressPreserving(event);
            return;
        }
        if (anchorItem_ == nullptr) {
            // Must be taken before the press reaches the view, which can move the caret to the
            // clicked item; the range would then start and end there.
            anchorItem_ = currentItem();
        }
        baseMousePressPreserving(event);
        if (hit.item == anchorItem_) {
            return;
        }
        if (anchorItem_ == nullptr) {
            // No caret to anchor on yet: the clicked item starts the range.
            anchorItem_ = hit.item;
            hit.item->setSelected(true);
            emit userSelectionChanged();
            return;
        }
        selectRange(anchorItem_, hit.item);
        // The anchor stays put, so a further Shift click spans from the same start, and Shift with
        // an arrow goes on from this end.
        rangeEndItem_ = hit.item;
        return;
    }

    if (hit.item == nullptr) {
        // A plain click on empty space clears the selection.
        const bool hadSelection = !visibleSelection().empty();
        deselectVisible();
        QTreeWidget::mousePressEvent(event);
        if (hadSelection) {
            emit userSelectionChanged();
        }
        return;
    }
    if (hit.onButton) {
        baseMousePressPreserving(event);
        emit userSelectionChanged();
        return;
    }
    deselectVisible();
    QTreeWidget::mousePressEvent(event);
    setCurrentItem(hit.item);
    // Comes after the caret has moved, since onCurrentItemChanged may deselect the new current
    // item.
    hit.item->setSelected(true);
    anchorItem_ = hit.item;
    rangeEndItem_ = nullptr;
    emit userSelectionChanged();
}

void QxMultiSelectTreeCtrl::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool upDown = key == Qt::Key_Up || key == Qt::Key_Down;

    // Keys of the dialog and lone modifiers keep their standard processing.
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
        key == Qt::Key_Meta || key == Qt::Key_Escape || key == Qt::Key_Return ||
        key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab ||
        modifiers.testFlag(Qt::AltModifier)) {
        // Pressing Shift sends a key event of its own. If it ran on to the end of this method, it
        // would drop the range end and cut the selection down to the caret before the arrow key
        // arrived.
        QTreeWidget::keyPressEvent(event);
        return;
    }

    if (upDown && modifiers.testFlag(Qt::ShiftModifier)) {
        const bool below = key == Qt::Key_Down;
        if (rangeEndItem_ != nullptr) {
            QTreeWidgetItem* next = visibleNeighbour(rangeEndItem_, below);
            ItemSet selection = visibleSelection();
            if (next == nullptr) {
                QTreeWidget::keyPressEvent(event);
                restoreSelection(selection);
                return;
            }
            // A neighbour already selected means that the end is moving back towards the anchor.
            // With B to D selected from anchor B, Up finds C selected, so D drops out and C
            // becomes the end; Down from there finds D unselected and adds it again.
            if (next->isSelected()) {
                selection.erase(rangeEndItem_); // the range shrinks
            } else {
                selection.insert(next); // the range grows
            }
            rangeEndItem_ = next;
            QTreeWidget::keyPressEvent(event);
            restoreSelection(selection);
            emit userSelectionChanged();
            return;
        }
        // First Shift with an arrow since the range end was cleared: the range starts as the
        // anchor alone and grows by one neighbour. At the edge of the tree there is none, and the
        // selection stays as it is.
        rangeEndItem_ = anchorItem_;
        if (anchorItem_ == nullptr) {
            QTreeWidget::keyPressEvent(event);
            return;
        }
        QTreeWidgetItem* next = visibleNeighbour(anchorItem_, below);
        QTreeWidget::keyPressEvent(event);
        if (next != nullptr) {
            deselectVisible();
            anchorItem_->setSelected(true);
            next->setSelected(true);
            rangeEndItem_ = next;
            emit userSelectionChanged();
        }
        return;
    }

    // Any other key ends the range. The view handles it first, so that currentItem is the caret's
    // new place, which becomes both the anchor and the only visible selected item.
    QTreeWidget::keyPressEvent(event);
    rangeEndItem_ = nullptr;
    anchorItem_ = currentItem();
    deselectVisible();
    if (anchorItem_ != nullptr) {
        anchorItem_->setSelected(true);
    }
    emit userSelectionChanged();
}

void QxMultiSelectTreeCtrl::onCurrentItemChanged(QTreeWidgetItem* current) {
    // Works once: the flag is used up by the next caret change, even if there is no current item
    // then.
    if (clearCaretOnSelChange) {
        clearCaretOnSelChange = false;
        if (current != nullptr) {
            current->setSelected(false);
        }
    }
}
