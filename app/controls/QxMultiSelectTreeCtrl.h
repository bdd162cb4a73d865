#pragma once

#include <QList>
#include <QPoint>
#include <QTreeWidget>

#include <unordered_set>

// A tree in which the user selects several items: a click selects one item,
// Ctrl+click toggles one, Shift+click selects the range of visible items
// between the anchor and the clicked item, Shift+Up/Down grows or shrinks a
// range from the keyboard. Every selection operation works on the visible
// items only (those reached through expanded branches); selected items are
// highlighted whether or not the tree has the focus. Every change made by
// the user is announced with userSelectionChanged().
class QxMultiSelectTreeCtrl : public QTreeWidget {
    Q_OBJECT

public:
    explicit QxMultiSelectTreeCtrl(QWidget* parent = nullptr);

    // Appends every visible selected item, in display order.
    void getSelectedItems(QList<QTreeWidgetItem*>& list) const;

    // The visible items in display order.
    QList<QTreeWidgetItem*> visibleItems() const;

    QTreeWidgetItem* anchorItem() const { return anchorItem_; }
    QTreeWidgetItem* rangeEndItem() const { return rangeEndItem_; }
    QPoint lastClickPoint() const { return lastClickPoint_; }

    // When set, the next caret change removes the selection mark of the new
    // caret item and clears the flag.
    bool clearCaretOnSelChange = false;

signals:
    // The user changed the selection.
    void userSelectionChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Hit {
        QTreeWidgetItem* item = nullptr;
        bool onButton = false; // on the expand/collapse button of the item
    };
    using ItemSet = std::unordered_set<const QTreeWidgetItem*>;

    Hit hitTest(const QPoint& point) const;
    ItemSet visibleSelection() const;
    // Marks every visible item selected exactly when it is in the set.
    void restoreSelection(const ItemSet& selection);
    void deselectVisible();
    void selectRange(QTreeWidgetItem* anchor, QTreeWidgetItem* item);
    QTreeWidgetItem* visibleNeighbour(QTreeWidgetItem* item, bool below) const;
    void baseMousePressPreserving(QMouseEvent* event);
    void onCurrentItemChanged(QTreeWidgetItem* current);

    QPoint lastClickPoint_;
    QTreeWidgetItem* anchorItem_ = nullptr;
    QTreeWidgetItem* rangeEndItem_ = nullptr;
};
