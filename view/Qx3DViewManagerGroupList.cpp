// The group list window as document commands reach it.

#include "view/Qx3DViewManager.h"
#include "view/QxToolWindows.h"

// Passes requests on to the group list window and treats a missing window as hidden, empty and
// without selection, so that callers need not check for it first.
bool Qx3DViewManager::isGroupListWindowShown() const {
    return tools.groupList != nullptr && tools.groupList->isShown();
}

std::vector<QxGroupNode*> Qx3DViewManager::groupListExpandedNodes() const {
    if (tools.groupList == nullptr)
        return {};
    return tools.groupList->expandedNodes();
}

// Without a window the request is dropped, not remembered, so a window created later does not
// learn of it.
void Qx3DViewManager::setGroupListWindowShown(bool shown) {
    if (tools.groupList != nullptr)
        tools.groupList->setShown(shown);
}

void Qx3DViewManager::rebuildGroupListWindow() {
    if (tools.groupList != nullptr)
        tools.groupList->rebuildTree();
}

void Qx3DViewManager::selectGroupListNode(QxGroupNode* node, bool select, bool withDescendants) {
    if (tools.groupList != nullptr)
        tools.groupList->selectNode(node, select, withDescendants);
}

void Qx3DViewManager::clearGroupListSelection() {
    if (tools.groupList != nullptr)
        tools.groupList->clearSelection();
}

// An empty result can mean either that nothing is selected or that there is no window.
std::vector<QxGroupNode*> Qx3DViewManager::groupListSelectedNodes() const {
    if (tools.groupList == nullptr)
        return {};
    return tools.groupList->getSelectedNodes();
}
