#pragma once
// The group/joint list's tree, kept apart from the widget that shows it: one
// item per node under a single root, each with its selected, expanded and
// key-overlay state. Rebuilding from the document keeps the states of every
// node that still exists; nodes are matched by identity. An item is visible
// when every item above it is expanded; selection queries and changes only
// look at visible items, as the list does on screen.

#include <memory>
#include <string>
#include <vector>

class QxGroupNode;

struct QxGroupTreeItem {
    // Null for the root item.
    QxGroupNode* node = nullptr;
    bool selected = false;
    bool expanded = false;
    // The key overlay of a selection-locked node.
    bool locked = false;
    QxGroupTreeItem* parent = nullptr;
    std::vector<std::unique_ptr<QxGroupTreeItem>> children;

    bool isRoot() const noexcept { return node == nullptr; }
    // Image 0 group, 1 joint, 2 root.
    int image() const;
    std::u16string text() const;
};

class QxGroupTreeModel {
public:
    static constexpr const char16_t* rootText = u"グループ/関節";

    QxGroupTreeModel();

    // Refills the tree from the group list; `pending` (the joint still being
    // placed) is left out while it has no parent. States carry over by node.
    void rebuild(const std::vector<QxGroupNode*>& groups, const QxGroupNode* pending);

    QxGroupTreeItem& root() noexcept { return *root_; }
    const QxGroupTreeItem& root() const noexcept { return *root_; }

    bool isVisible(const QxGroupTreeItem& item) const;
    // Visible items in display order, the root first.
    std::vector<QxGroupTreeItem*> visibleItems() const;
    // Visible selected items other than the root, in display order.
    std::vector<QxGroupTreeItem*> selectedItems() const;
    std::vector<QxGroupNode*> getSelectedNodes() const;
    // Nodes of every expanded item of the whole tree.
    std::vector<QxGroupNode*> getExpandedNodes() const;
    // Depth first, pre-order; null when the node has no item.
    QxGroupTreeItem* findItem(const QxGroupNode* node) const;

    // Mirrors a selection made elsewhere. Selecting expands the item's
    // ancestors first; only items visible then change.
    void selectNode(QxGroupNode* node, bool select, bool withDescendants);
    void clearSelection();
    // The seven buttons that act on the selection are enabled.
    bool hasSelection() const { return !selectedItems().empty(); }

    // Sets or clears the key overlay of every visible item of the listed nodes.
    void setLockOverlay(const std::vector<QxGroupNode*>& nodes, bool on);

    static bool isInSubtree(const QxGroupTreeItem& item, const QxGroupTreeItem& top);
    // Puts `item` (with its subtree) under `newParent`, sorted by text.
    void moveItem(QxGroupTreeItem& item, QxGroupTreeItem& newParent);

    // Grows with every change of the tree's shape; a view refills itself
    // when it differs from what it showed.
    unsigned revision() const noexcept { return revision_; }
    void touch() noexcept { ++revision_; }

private:
    static QxGroupTreeItem& insertSorted(QxGroupTreeItem& parent,
                                         std::unique_ptr<QxGroupTreeItem> item);

    std::unique_ptr<QxGroupTreeItem> root_;
    unsigned revision_ = 0;
};
