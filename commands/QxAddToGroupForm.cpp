/*
 * Flattens the group tree into a list of items linked by index, and records which one the user
 * picks. The constructor numbers the nodes, inserts the parentless ones under the root and then
 * works through their descendants with a stack. chooseGroupForFigures runs the dialog over such a
 * form and passes the chosen number back.
 */
#include "commands/QxAddToGroupForm.h"

#include "document/CMy3DViewDoc.h"
#include "figures/groups/QxGroupNode.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

QxAddToGroupForm::QxAddToGroupForm(CMy3DViewDoc& document, std::vector<QxGroupNode*> expandedNodes)
    : document_(document) {
    // The root must be the first item, because top-level nodes are inserted with parent index 0.
    QxAddToGroupItem root;
    root.name = u"グループ/関節";
    root.number = -1;
    root.image = QxGroupItemImage::root;
    root.expanded = true;
    items_.push_back(root);

    // Each node's number is its position in the group list; the nodes keep
    // their own fields untouched.
    const std::vector<QxGroupNode*>& groups = document_.getGroupList();
    // emplace keeps the first entry, so a node listed twice gets its first position.
    std::map<const QxGroupNode*, int> numbers;
    for (std::size_t i = 0; i < groups.size(); ++i)
        numbers.emplace(groups[i], static_cast<int>(i));
    const std::set<const QxGroupNode*> expanded(expandedNodes.begin(), expandedNodes.end());
    // Marks nodes that already have an item, which also ends the walk if child links form a cycle.
    std::set<const QxGroupNode*> listed;

    // Top-level nodes in list order, then a stack of (child, parent item):
    // every node once, under its parent's item.
    std::vector<std::pair<QxGroupNode*, int>> stack;
    const auto insertWithChildren = [&](QxGroupNode* node, int parentItem) {
        const auto number = numbers.find(node);
        if (number == numbers.end() || !listed.insert(node).second)
            return; // not in the document's list, or listed already
        const int item = insertItem(node, number->second, parentItem);
        items_[static_cast<std::size_t>(item)].expanded = expanded.count(node) != 0;
        if (const std::vector<QxGroupNode*>* children = node->getChildren())
            for (QxGroupNode* child : *children)
                stack.emplace_back(child, item);
    };
    for (QxGroupNode* node : groups)
        if (node != nullptr && node->getParent() == nullptr)
            insertWithChildren(node, 0);
    while (!stack.empty()) {
        // Copied, not referenced: the pop destroys the entry, and inserting may push more. The
        // last child pushed comes off first, so same-named children of one parent end up in
        // reverse child order.
        const auto [node, parentItem] = stack.back();
        stack.pop_back();
        if (node != nullptr)
            insertWithChildren(node, parentItem);
    }
}

int QxAddToGroupForm::insertItem(QxGroupNode* node, int number, int parentItem) {
    QxAddToGroupItem item;
    item.name = node->name;
    item.number = number;
    item.image = node->getKind() != 0 ? QxGroupItemImage::joint : QxGroupItemImage::group;
    item.locked = node->selectionLocked;
    item.parent = parentItem;
    const int index = static_cast<int>(items_.size());
    // Appended before the references below are taken, since growing the vector may move its items.
    // Links between items are indices for the same reason.
    items_.push_back(std::move(item));
    // Sorted insertion among the siblings: after every sibling whose name is
    // not greater.
    std::vector<int>& siblings = items_[static_cast<std::size_t>(parentItem)].children;
    const std::u16string& name = items_.back().name;
    // With siblings "a" and "c", a new "b" goes before "c", and a second "c" goes after the first.
    const auto place = std::upper_bound(siblings.begin(), siblings.end(), name, [this](const std::u16string& n, int i) {
        return n < items_[static_cast<std::size_t>(i)].name;
    });
    siblings.insert(place, index);
    return index;
}

void QxAddToGroupForm::selectItem(int index) {
    // An index out of range leaves an earlier choice in place.
    if (index < 0 || index >= static_cast<int>(items_.size()))
        return;
    chosen_ = items_[static_cast<std::size_t>(index)].number;
    // A separate flag is needed because choosing the root also gives -1, the value before any
    // choice.
    selected_ = true;
}

bool chooseGroupForFigures(CMy3DViewDoc& document, const std::vector<QxGroupNode*>& expandedNodes, int& chosen) {
    QxFormDialog<QxAddToGroupForm>* dialog = installedFormDialog<QxAddToGroupForm>();
    if (dialog == nullptr)
        return false;
    QxAddToGroupForm form(document, expandedNodes);
    // A confirmation without a selection counts as a cancel, and `chosen` is then left untouched.
    if (!dialog->run(form) || !form.canConfirm())
        return false;
    chosen = form.chosenNode();
    return true;
}
