#pragma once
// "グループ/関節一覧": the modeless list of the scene's group/joint tree in
// pane 3 of the main frame, with its eight buttons, reparenting by dragging
// items onto another item and the joint menu of a right click. The tree's
// structure and states live in a Qt-free QxGroupTreeModel; this window shows
// it and hands the user's selection back to it.

#include "operations/QxGroupTreeModel.h"
#include "view/QxToolWindows.h"

#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class CMy3DViewDoc;
class QLabel;
class QMenu;
class QToolButton;
class QTreeWidgetItem;
class QxCtrlLayout;
class QxMultiSelectTreeCtrl;
class QxViewManagerServices;

class QxSelectGroupDlg : public QWidget, public QxGroupListWindow {
    Q_OBJECT
public:
    // Button ids in the order of the window: new, select, deselect, show,
    // hide, lock, unlock, delete.
    static constexpr std::array<int, 8> buttonIds = {1773, 1218, 1554, 1345,
                                                     1346, 1561, 1562, 1221};

    explicit QxSelectGroupDlg(QWidget* parent = nullptr);
    ~QxSelectGroupDlg() override;

    // The view manager's initial update: stores the view manager (and with
    // it the document), rebuilds the tree and sets the buttons.
    void attach(QxViewManagerServices* views);

    // QxGroupListWindow
    bool isShown() const override;
    void rebuildTree() override;
    void markItem(QxGroupNode* node, bool selected) override;
    void clearMarks() override { clearSelection(); }
    std::vector<QxGroupNode*> expandedNodes() const override { return getExpandedNodes(); }
    void setShown(bool shown) override;
    void selectNode(QxGroupNode* node, bool selected, bool withDescendants) override;
    void clearSelection() override;
    std::vector<QxGroupNode*> getSelectedNodes() const override;
    std::vector<QxGroupNode*> getExpandedNodes() const override;

    void updateButtons();

    // The buttons' commands.
    void onNewGroup();
    void onButton(int id);

    QxMultiSelectTreeCtrl* tree() const { return tree_; }
    QToolButton* button(int id) const;
    QTreeWidgetItem* itemOf(const QxGroupNode* node) const;
    // The joint menu of the last right click (null before the first).
    QMenu* jointMenu() const { return menu_; }
    // The minimum size: the size the window had when it was set up.
    QSize initialSize() const { return initialSize_; }
    bool isDragging() const { return dragging_; }
    QTreeWidgetItem* dropTargetItem() const { return dropTarget_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // A list that was hidden is rebuilt when it is shown again.
    void showEvent(QShowEvent* event) override;

private:
    CMy3DViewDoc* document() const;
    // Widget states into the model, and the model into the widget.
    void readTree() const;
    void fillTree();
    QxGroupTreeItem* modelItem(const QTreeWidgetItem* item) const;
    void contextClick(const QPoint& viewportPoint);
    void beginDrag(const QPoint& viewportPoint);
    void dragMove(const QPoint& viewportPoint);
    void endDrag(bool drop);
    void setDropTarget(QTreeWidgetItem* item);

    QxViewManagerServices* views_ = nullptr;
    mutable QxGroupTreeModel model_;
    QxMultiSelectTreeCtrl* tree_ = nullptr;
    std::array<QToolButton*, 8> buttons_{};
    std::unique_ptr<QxCtrlLayout> layout_;
    QSize initialSize_;
    bool filling_ = false;
    QMenu* menu_ = nullptr;

    // Dragging.
    QPoint pressPoint_;
    QTreeWidgetItem* pressItem_ = nullptr;
    bool dragging_ = false;
    std::vector<QxGroupTreeItem*> dragged_;
    QTreeWidgetItem* dropTarget_ = nullptr;
    QLabel* dragPicture_ = nullptr;
};
