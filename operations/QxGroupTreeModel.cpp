/*
 * Builds a sorted tree of items from the document's flat node list and answers questions about its
 * selection and expansion. rebuild fills a fresh tree beside the old one, copies the selected and
 * expanded flags over by node address and then replaces root_. insertSorted is the way an item
 * enters a child list, which keeps siblings in text order. selectNode and clearSelection work on
 * visibleItems, so they leave items under a collapsed parent as they are.
 */
#include "operations/QxGroupTreeModel.h"

#include "figures/groups/QxGroupNode.h"

#include <algorithm>
#include <map>
#include <unordered_set>
#include <utility>

namespace {

// Folds A to Z only; other characters, such as kana or full-width letters, are compared by their
// UTF-16 code unit.
char16_t foldCase(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// The tree's alphabetical order, letters compared without case.
bool textBefore(const std::u16string& a, const std::u16string& b) {
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [](char16_t x, char16_t y) { return foldCase(x) < foldCase(y); });
}

struct SavedState {
    bool selected;
    bool expanded;
};

// The item passed in is skipped, so the root's null node gets no entry. Nodes serve purely as keys
// and are not dereferenced, so the old tree may still name nodes that have since been deleted.
void collectStates(const QxGroupTreeItem& item, std::map<const QxGroupNode*, SavedState>& out) {
    for (const auto& child : item.children) {
        out[child->node] = SavedState{child->selected, child->expanded};
        collectStates(*child, out);
    }
}

template <class Visit> void preOrder(QxGroupTreeItem& item, Visit&& visit) {
    visit(item);
    for (const auto& child : item.children)
        preOrder(*child, visit);
}

void visibleOrder(QxGroupTreeItem& item, std::vector<QxGroupTreeItem*>& out) {
    out.push_back(&item);
    if (!item.expanded)
        return;
    for (const auto& child : item.children)
        visibleOrder(*child, out);
}

} // namespace

int QxGroupTreeItem::image() const {
    if (node == nullptr)
        return 2;
    return node->getKind() == 0 ? 0 : 1;
}

std::u16string QxGroupTreeItem::text() const {
    return node == nullptr ? std::u16string(QxGroupTreeModel::rootText) : node->name;
}

QxGroupTreeModel::QxGroupTreeModel() : root_(std::make_unique<QxGroupTreeItem>()) {
    root_->expanded = true;
}

// Expects the children to be in order already. upper_bound puts an equal name behind those
// present: "Arm" put into "arm", "Box" lands at index 1, between them. The returned reference
// stays good while the vector grows, because the items live on the heap and only their pointers
// move.
QxGroupTreeItem& QxGroupTreeModel::insertSorted(QxGroupTreeItem& parent,
                                                std::unique_ptr<QxGroupTreeItem> item) {
    item->parent = &parent;
    const std::u16string text = item->text();
    auto place = std::upper_bound(
        parent.children.begin(), parent.children.end(), text,
        [](const std::u16string& t, const std::unique_ptr<QxGroupTreeItem>& other) {
            return textBefore(t, other->text());
        });
    return **parent.children.insert(place, std::move(item));
}

void QxGroupTreeModel::rebuild(const std::vector<QxGroupNode*>& groups,
                               const QxGroupNode* pending) {
    std::map<const QxGroupNode*, SavedState> saved;
    collectStates(*root_, saved);

    auto fresh = std::make_unique<QxGroupTreeItem>();
    auto makeItem = [](QxGroupNode* node) {
        auto item = std::make_unique<QxGroupTreeItem>();
        item->node = node;
        item->locked = node->selectionLocked;
        return item;
    };
    // (parent item, child node) pairs still to insert, taken from the end.
    std::vector<std::pair<QxGroupTreeItem*, QxGroupNode*>> waiting;
    auto rememberChildren = [&waiting](QxGroupTreeItem& item) {
        if (const std::vector<QxGroupNode*>* children = item.node->getChildren())
            for (QxGroupNode* child : *children)
                if (child != nullptr)
                    waiting.emplace_back(&item, child);
    };
    const std::unordered_set<const QxGroupNode*> listed(groups.begin(), groups.end());
    for (QxGroupNode* node : groups) {
        // Parentless nodes start here; the rest are reached through their parents' child lists.
        // For the same reason a pending joint that already has a parent can still appear.
        if (node == nullptr || node->getParent() != nullptr || node == pending)
            continue;
        QxGroupTreeItem& item = insertSorted(*fresh, makeItem(node));
        rememberChildren(item);
    }
    std::unordered_set<const QxGroupNode*> placed;
    while (!waiting.empty()) {
        auto [parent, node] = waiting.back();
        waiting.pop_back();
        // A node outside the document's list or met twice would loop or
        // show twice; the list holds every node once.
        if (listed.count(node) == 0 || !placed.insert(node).second)
            continue;
        QxGroupTreeItem& item = insertSorted(*parent, makeItem(node));
        rememberChildren(item);
    }
    // Nodes new to the tree find no saved state and keep the defaults, collapsed and unselected.
    // The lock flag is not restored, since makeItem has just read it from the node.
    preOrder(*fresh, [&saved](QxGroupTreeItem& item) {
        if (item.node == nullptr)
            return;
        const auto found = saved.find(item.node);
        if (found == saved.end())
            return;
        item.expanded = found->second.expanded;
        item.selected = found->second.selected;
    });
    // visibleItems stops at a collapsed item, so a collapsed root would hide the whole tree from
    // the selection calls.
    fresh->expanded = true;
    fresh->selected = false;
    // The root item keeps its address when the pointer moves, so its children's parent links stay
    // right. The old items are destroyed here, and item pointers taken earlier become invalid.
    root_ = std::move(fresh);
    touch();
}

bool QxGroupTreeModel::isVisible(const QxGroupTreeItem& item) const {
    for (const QxGroupTreeItem* above = item.parent; above != nullptr; above = above->parent)
        if (!above->expanded)
            return false;
    return true;
}

std::vector<QxGroupTreeItem*> QxGroupTreeModel::visibleItems() const {
    std::vector<QxGroupTreeItem*> out;
    visibleOrder(*root_, out);
    return out;
}

std::vector<QxGroupTreeItem*> QxGroupTreeModel::selectedItems() const {
    std::vector<QxGroupTreeItem*> out;
    for (QxGroupTreeItem* item : visibleItems())
        if (!item->isRoot() && item->selected)
            out.push_back(item);
    return out;
}

std::vector<QxGroupNode*> QxGroupTreeModel::getSelectedNodes() const {
    std::vector<QxGroupNode*> out;
    for (QxGroupTreeItem* item : selectedItems())
        out.push_back(item->node);
    return out;
}

std::vector<QxGroupNode*> QxGroupTreeModel::getExpandedNodes() const {
    std::vector<QxGroupNode*> out;
    preOrder(*root_, [&out](QxGroupTreeItem& item) {
        if (!item.isRoot() && item.expanded)
            out.push_back(item.node);
    });
    return out;
}

// A null node yields null, not the root item, whose node is null too.
QxGroupTreeItem* QxGroupTreeModel::findItem(const QxGroupNode* node) const {
    QxGroupTreeItem* found = nullptr;
    preOrder(*root_, [&](QxGroupTreeItem& item) {
        if (found == nullptr && node != nullptr && item.node == node)
            found = &item;
    });
    return found;
}

// Selecting opens the ancestors but not the item itself, so a descendant under a collapsed item is
// left unchanged. Deselecting opens nothing and leaves hidden items marked. Selecting a node
// without an item returns before touch, so the revision stays the same.
void QxGroupTreeModel::selectNode(QxGroupNode* node, bool select, bool withDescendants) {
    std::unordered_set<const QxGroupNode*> marked{node};
    if (withDescendants && node != nullptr) {
        std::vector<QxGroupNode*> descendants;
        node->getDescendants(descendants);
        marked.insert(descendants.begin(), descendants.end());
    }
    if (select) {
        QxGroupTreeItem* item = findItem(node);
        if (item == nullptr)
            return;
        for (QxGroupTreeItem* above = item->parent; above != nullptr; above = above->parent)
            above->expanded = true;
    }
    for (QxGroupTreeItem* item : visibleItems())
        if (!item->isRoot() && marked.count(item->node) != 0)
            item->selected = select;
    touch();
}

void QxGroupTreeModel::clearSelection() {
    for (QxGroupTreeItem* item : visibleItems())
        item->selected = false;
    touch();
}

void QxGroupTreeModel::setLockOverlay(const std::vector<QxGroupNode*>& nodes, bool on) {
    const std::unordered_set<const QxGroupNode*> listed(nodes.begin(), nodes.end());
    for (QxGroupTreeItem* item : visibleItems())
        if (!item->isRoot() && listed.count(item->node) != 0)
            item->locked = on;
    touch();
}

bool QxGroupTreeModel::isInSubtree(const QxGroupTreeItem& item, const QxGroupTreeItem& top) {
    for (const QxGroupTreeItem* at = &item; at != nullptr; at = at->parent)
        if (at == &top)
            return true;
    return false;
}

// Does nothing for the root, or when newParent is the item or lies below it, which would cut the
// branch loose from the tree. Moving to the present parent is allowed and sorts the item in again,
// for instance after its node's name changed.
void QxGroupTreeModel::moveItem(QxGroupTreeItem& item, QxGroupTreeItem& newParent) {
    QxGroupTreeItem* oldParent = item.parent;
    if (oldParent == nullptr || isInSubtree(newParent, item))
        return;
    auto& siblings = oldParent->children;
    const auto at = std::find_if(siblings.begin(), siblings.end(),
                                 [&item](const auto& c) { return c.get() == &item; });
    if (at == siblings.end())
        return;
    // Ownership leaves the slot before erase, which would otherwise destroy the item and its
    // subtree.
    std::unique_ptr<QxGroupTreeItem> taken = std::move(*at);
    siblings.erase(at);
    insertSorted(newParent, std::move(taken));
    touch();
}
