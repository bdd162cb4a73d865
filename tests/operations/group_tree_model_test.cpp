// The group list's tree: filling from the document, the states that survive
// a rebuild, the selection mirrored from elsewhere and the button rule.

#include "operations/QxGroupListCommands.h"
#include "tests/operations/group_list_test_support.h"

#include <gtest/gtest.h>

namespace {

// Builds group nodes in a document and checks how the tree model presents them. Tests add nodes
// through the fixture, fill the tree with rebuild or rebuildExpanded, then look items up by node
// pointer or read the visible list. The tree holds its own expanded and selected flags, which
// rebuild carries over for nodes it still knows, so the tests fetch items again with findItem
// after a rebuild instead of holding on to them. Changes to the document reach the tree through
// such a rebuild, while onDeleteGroups works on both at once.
class GroupTreeModelTest : public GroupListFixture {};

// Keeps the display order and repeated names, so one comparison checks sorting, nesting and
// duplicates together.
std::vector<std::u16string> groupTreeTexts(const QxGroupTreeModel& tree) {
    std::vector<std::u16string> texts;
    for (QxGroupTreeItem* item : tree.visibleItems())
        texts.push_back(item->text());
    return texts;
}

TEST_F(GroupTreeModelTest, EmptyDocumentShowsTheExpandedRootAloneWithNothingSelected) {
    tree.rebuild(document->getGroupList(), nullptr);
    ASSERT_EQ(tree.visibleItems().size(), 1u);
    const QxGroupTreeItem& root = tree.root();
    EXPECT_EQ(root.text(), u"グループ/関節");
    EXPECT_EQ(root.image(), 2);
    EXPECT_TRUE(root.expanded);
    EXPECT_FALSE(root.selected);
    EXPECT_FALSE(tree.hasSelection());
}

TEST_F(GroupTreeModelTest, ChildrenAreSortedByNameAndEqualNamesBothAppear) {
    QxGroupNode* top = addNode(u"top", 0);
    addNode(u"b", 2, top);
    addNode(u"same", 0, top);
    addNode(u"A", 1, top);
    addNode(u"same", 0, top);
    rebuildExpanded();
    // The nodes went in as b, same, A, same, so this order can come only from sorting. The two
    // equal names must each keep an item of their own.
    const std::vector<std::u16string> expected = {u"グループ/関節", u"top", u"A", u"b",
                                                  u"same",          u"same"};
    EXPECT_EQ(groupTreeTexts(tree), expected);
    // The first child after sorting is A, a node of kind 1, and shows image 1; top has kind 0 and
    // shows image 0.
    EXPECT_EQ(tree.findItem(top)->children[0]->image(), 1);
    EXPECT_EQ(tree.findItem(top)->image(), 0);
}

TEST_F(GroupTreeModelTest, StatesSurviveRebuildsButADeletedNodeComesBackCollapsedAndUnselected) {
    QxGroupNode* a = addNode(u"a", 0);
    QxGroupNode* child = addNode(u"child", 0, a);
    addNode(u"leaf", 0, child);
    rebuildExpanded();
    selectOnly({child});
    tree.rebuild(document->getGroupList(), nullptr);
    ASSERT_NE(tree.findItem(child), nullptr);
    EXPECT_TRUE(tree.findItem(child)->selected);
    EXPECT_TRUE(tree.findItem(child)->expanded);

    // The child is still selected from before the rebuild, so it is what the delete removes. Its
    // item is gone at once, with no rebuild in between.
    onDeleteGroups(*document, tree);
    EXPECT_EQ(tree.findItem(child), nullptr);
    // Undo brings back the same node object, so the lookup by pointer works again. States
    // remembered under that pointer would wrongly return here.
    ASSERT_TRUE(document->undoLastEdit());
    tree.rebuild(document->getGroupList(), nullptr);
    ASSERT_NE(tree.findItem(child), nullptr);
    EXPECT_FALSE(tree.findItem(child)->selected);
    EXPECT_FALSE(tree.findItem(child)->expanded);
    EXPECT_TRUE(tree.findItem(a)->expanded);
}

TEST_F(GroupTreeModelTest, SelectingACollapsedJointExpandsItsAncestorsButNotItsHiddenDescendants) {
    QxGroupNode* top = addNode(u"top", 0);
    QxGroupNode* joint = addNode(u"joint", 2, top);
    QxGroupNode* below = addNode(u"below", 2, joint);
    tree.rebuild(document->getGroupList(), nullptr);
    // A plain rebuild leaves new nodes collapsed; without this the expansion checked below would
    // prove nothing.
    ASSERT_FALSE(tree.findItem(top)->expanded);

    tree.selectNode(joint, true, true);
    EXPECT_TRUE(tree.findItem(top)->expanded);
    EXPECT_TRUE(tree.findItem(joint)->selected);
    EXPECT_FALSE(tree.findItem(joint)->expanded);
    EXPECT_FALSE(tree.findItem(below)->selected);
    EXPECT_EQ(tree.getSelectedNodes(), std::vector<QxGroupNode*>{joint});

    tree.selectNode(joint, false, true);
    EXPECT_FALSE(tree.hasSelection());
}

TEST_F(GroupTreeModelTest, SelectionQueriesSeeOnlyVisibleItemsAndExpandedNodesTheWholeTree) {
    QxGroupNode* top = addNode(u"top", 0);
    QxGroupNode* inner = addNode(u"inner", 0, top);
    QxGroupNode* leaf = addNode(u"leaf", 0, inner);
    rebuildExpanded();
    selectOnly({top, leaf});
    EXPECT_EQ(tree.getSelectedNodes(), (std::vector<QxGroupNode*>{top, leaf}));
    // Setting the flag directly hides inner and leaf without touching their own flags. The leaf
    // therefore drops out of the selected nodes, while inner still counts as expanded.
    tree.findItem(top)->expanded = false;
    EXPECT_EQ(tree.getSelectedNodes(), std::vector<QxGroupNode*>{top});
    EXPECT_EQ(tree.getExpandedNodes(), std::vector<QxGroupNode*>{inner});
    tree.clearSelection();
    // The hidden item keeps its state; only visible items change.
    EXPECT_TRUE(tree.findItem(leaf)->selected);
    EXPECT_FALSE(tree.findItem(top)->selected);
}

TEST_F(GroupTreeModelTest, ThePendingJointIsLeftOutOnlyWhileItHasNoParent) {
    QxGroupNode* group = addNode(u"group", 0);
    QxGroupNode* pending = addNode(u"pending", 2);
    addNode(u"under", 2, pending);
    tree.rebuild(document->getGroupList(), pending);
    EXPECT_EQ(tree.findItem(pending), nullptr);
    // The root and group make 2; the node below the pending joint is left out together with it.
    EXPECT_EQ(tree.visibleItems().size(), 2u);

    // Both directions of the link are set by hand. The pending argument stays the same in the next
    // rebuild, so the new parent alone makes the joint appear.
    pending->setParent(group);
    group->addChild(pending);
    tree.rebuild(document->getGroupList(), pending);
    EXPECT_NE(tree.findItem(pending), nullptr);
}

TEST_F(GroupTreeModelTest, SelectionLockedNodesCarryTheKeyOverlay) {
    QxGroupNode* locked = addNode(u"locked", 0);
    locked->selectionLocked = true;
    QxGroupNode* open = addNode(u"open", 0);
    tree.rebuild(document->getGroupList(), nullptr);
    EXPECT_TRUE(tree.findItem(locked)->locked);
    EXPECT_FALSE(tree.findItem(open)->locked);
}

} // namespace
