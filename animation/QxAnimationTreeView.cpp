/*
 * Flattens the tree into a list by a depth-first walk from the roots: an item is followed by its
 * whole subtree before its next sibling, which gives display order. The two public functions
 * differ only in whether the walk enters collapsed branches.
 */
#include "animation/QxAnimationTreeView.h"

namespace {

void collectAnimationTreeItems(const QxAnimationTreeView& tree, QxAnimationTreeHandle parent,
                               bool visibleOnly, std::vector<QxAnimationTreeHandle>& out) {
    for (QxAnimationTreeHandle item : tree.childItems(parent)) {
        out.push_back(item);
        if (!visibleOnly || tree.isExpanded(item)) {
            collectAnimationTreeItems(tree, item, visibleOnly, out);
        }
    }
}

} // namespace

std::vector<QxAnimationTreeHandle> allAnimationTreeItems(const QxAnimationTreeView& tree) {
    std::vector<QxAnimationTreeHandle> items;
    collectAnimationTreeItems(tree, nullptr, false, items);
    return items;
}

std::vector<QxAnimationTreeHandle> visibleAnimationTreeItems(const QxAnimationTreeView& tree) {
    std::vector<QxAnimationTreeHandle> items;
    collectAnimationTreeItems(tree, nullptr, true, items);
    return items;
}
