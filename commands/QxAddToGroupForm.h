#pragma once
// The chooser of "グループ/関節に追加(&A)..." (dialog 362,
// "グループ/関節に図形を追加") as a Qt-free form: the document's group/joint
// tree as items under a root item that stands for no group, with the number
// each item returns (-1 for the root, otherwise the node's position in the
// document's group list), its image, its lock mark, the items the caller
// wants expanded, and the chosen node. It changes nothing in the document.

#include "figures/core/QxFormDialog.h"

#include <string>
#include <vector>

class CMy3DViewDoc;
class QxGroupNode;

// The images of the tree's items: the icons 390, 439 and 391.
enum class QxGroupItemImage { group = 0, joint = 1, root = 2 };

struct QxAddToGroupItem {
    std::u16string name;
    // -1 for the root item, otherwise the node's position in the group list.
    int number = -1;
    QxGroupItemImage image = QxGroupItemImage::group;
    // The node's selection lock: the item carries the lock mark (icon 392).
    bool locked = false;
    // Opens expanded (the root always does).
    bool expanded = false;
    // Index of the parent item in items(); -1 for the root.
    int parent = -1;
    // Indices of the child items in items(), in name order (UTF-16 code
    // units; equal names in the order they were inserted).
    std::vector<int> children;
};

class QxAddToGroupForm {
public:
    static constexpr int dialogId = 362;
    static constexpr int treeId = 1695;

    // `expandedNodes`: the nodes whose items the group list window shows
    // expanded (empty while it is hidden).
    QxAddToGroupForm(CMy3DViewDoc& document, std::vector<QxGroupNode*> expandedNodes);

    // Item 0 is the root "グループ/関節"; every node of the group list that
    // is reachable from a node without parent appears once, under its
    // parent's item.
    const std::vector<QxAddToGroupItem>& items() const { return items_; }

    // The user selected an item (its index in items()); out of range: none.
    void selectItem(int index);
    // OK stays disabled until an item has been selected.
    bool canConfirm() const { return selected_; }
    // The chosen node's number: -1 for the root (out of every group) and
    // while nothing is selected.
    int chosenNode() const { return chosen_; }

    CMy3DViewDoc& document() { return document_; }

private:
    int insertItem(QxGroupNode* node, int number, int parentItem);

    CMy3DViewDoc& document_;
    std::vector<QxAddToGroupItem> items_;
    int chosen_ = -1;
    bool selected_ = false;
};

// The run command 33130 calls: shows the installed chooser over the
// document's groups; true on OK with `chosen` the chosen node's position in
// the group list (-1: out of every group). False when cancelled or when no
// chooser is installed.
bool chooseGroupForFigures(CMy3DViewDoc& document, const std::vector<QxGroupNode*>& expandedNodes, int& chosen);
