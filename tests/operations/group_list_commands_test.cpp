// The group list's buttons on a real document: select, deselect, show, hide,
// lock, unlock and delete, reparenting by dropping items, and new nodes.

#include "document/CMy3DViewDoc.h"
#include "figures/groups/QxGroupUndoRecords.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "operations/QxGroupListCommands.h"
#include "operations/QxJointPlacement.h"
#include "tests/operations/group_list_test_support.h"

#include <gtest/gtest.h>

namespace {

// A test adds nodes and figures to the fixture's document, rebuilds the tree, selects nodes in it
// and runs a command on both; the outcome is read from the nodes, figures, tree items, undo
// history and recorded prompts. The tree must be rebuilt after nodes are added and before they are
// selected or looked up, because selection and findItem work on its items.
class GroupListCommandsTest : public GroupListFixture {};

TEST_F(GroupListCommandsTest, EveryButtonWithoutASelectedNodeOnlyShowsItsMessage) {
    struct Case {
        void (*command)(CMy3DViewDoc&, QxGroupTreeModel&);
        const char16_t* message;
    };
    // The table below holds raw pointers into this string, so it has to outlive the cases.
    const std::u16string any = u"この操作は、一覧からグループ/関節を選択してから行ってください。";
    const Case cases[] = {
        {onSelectGroupFigures, any.c_str()},
        {onDeselectGroupFigures, any.c_str()},
        {onShowGroupFigures, any.c_str()},
        {onHideGroupFigures, any.c_str()},
        {onDeleteGroups, any.c_str()},
        {onLockGroupSelection,
         u"この操作は、一覧から固定されていないグループ/関節を選択してから行ってください。"},
        {onUnlockGroupSelection,
         u"この操作は、一覧から固定されているグループ/関節を選択してから行ってください。"},
    };
    // The tree does list a node with a visible figure, so the refusal comes from the missing
    // selection and not from an empty list.
    QxGroupNode* node = addNode(u"g", 0);
    addMemberPoint(node, {1, 2, 3});
    rebuildExpanded();
    for (const Case& c : cases) {
        prompts.messages.clear();
        c.command(*document, tree);
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0], c.message);
    }
    EXPECT_EQ(historyCount(), 0);
    EXPECT_TRUE(listsNode(node));
    EXPECT_TRUE(figureAt(0)->isVisible());
    EXPECT_FALSE(node->selectionLocked);
}

TEST_F(GroupListCommandsTest, SelectSkipsTheFiguresOfALockedChildAndWarnsOnce) {
    QxGroupNode* top = addNode(u"top", 0);
    QxGroupNode* locked1 = addNode(u"locked1", 0, top);
    QxGroupNode* locked2 = addNode(u"locked2", 0, top);
    QxGroupNode* open = addNode(u"open", 0, top);
    const int a = addMemberPoint(locked1, {0, 0, 0});
    const int b = addMemberPoint(locked2, {1, 0, 0});
    const int c = addMemberPoint(open, {2, 0, 0});
    const int d = addMemberPoint(top, {3, 0, 0});
    // Two locked children but a single message: the warning is given once per command, not once
    // per locked node. The figures of the open child and of top itself are still selected.
    locked1->selectionLocked = true;
    locked2->selectionLocked = true;
    rebuildExpanded();
    selectOnly({top});
    onSelectGroupFigures(*document, tree);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], u"選択ロックされているグループ/関節の図形は選択されません。");
    EXPECT_FALSE(figureAt(a)->isSelected());
    EXPECT_FALSE(figureAt(b)->isSelected());
    EXPECT_TRUE(figureAt(c)->isSelected());
    EXPECT_TRUE(figureAt(d)->isSelected());
    EXPECT_EQ(lastRecordName(), u"図形の選択");

    onDeselectGroupFigures(*document, tree);
    EXPECT_FALSE(figureAt(c)->isSelected());
    EXPECT_EQ(lastRecordName(), u"図形の選択解除");
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_TRUE(figureAt(c)->isSelected());
}

TEST_F(GroupListCommandsTest, SelectOnNodesWithoutFiguresAddsNoEntryButRedraws) {
    QxGroupNode* empty = addNode(u"empty", 0);
    rebuildExpanded();
    selectOnly({empty});
    // Earlier calls are dropped, so the redraw found below comes from the command and not from the
    // setup.
    views.clearCalls();
    onSelectGroupFigures(*document, tree);
    EXPECT_EQ(historyCount(), 0);
    EXPECT_TRUE(views.called("redraw"));
}

TEST_F(GroupListCommandsTest, HideThenUndoRestoresVisibilityAndSelectionExactly) {
    QxGroupNode* top = addNode(u"top", 0);
    QxGroupNode* child = addNode(u"child", 0, top);
    const int a = addMemberPoint(top, {0, 0, 0}, true);
    const int b = addMemberPoint(child, {1, 0, 0}, false);
    const int c = addMemberPoint(child, {2, 0, 0}, false);
    // c is already hidden when the command runs, so undo has to give back each figure's own
    // earlier state: a visible and selected, b visible and unselected, c still hidden.
    figureAt(c)->setVisible(false);
    const int outside = addPoint({5, 5, 5}, true);
    rebuildExpanded();
    selectOnly({top});
    onHideGroupFigures(*document, tree);
    for (const int i : {a, b, c}) {
        EXPECT_FALSE(figureAt(i)->isVisible()) << i;
        EXPECT_FALSE(figureAt(i)->isSelected()) << i;
    }
    EXPECT_TRUE(figureAt(outside)->isSelected());
    EXPECT_EQ(lastRecordName(), u"図形の表示/非表示");
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_TRUE(figureAt(a)->isVisible());
    EXPECT_TRUE(figureAt(a)->isSelected());
    EXPECT_TRUE(figureAt(b)->isVisible());
    EXPECT_FALSE(figureAt(b)->isSelected());
    EXPECT_FALSE(figureAt(c)->isVisible());

    // top is still the selected node and c belongs to its child, so showing reaches the figures of
    // descendants too.
    onShowGroupFigures(*document, tree);
    EXPECT_TRUE(figureAt(c)->isVisible());
}

TEST_F(GroupListCommandsTest, LockClearsSelectedFiguresAndVertexSelectionsAndUndoBringsAllBack) {
    QxGroupNode* node = addNode(u"mesh", 0);
    const int mesh = addPartlySelectedMesh();
    node->addMember(figureAt(mesh), true);
    const int point = addMemberPoint(node, {0, 0, 0}, true);
    rebuildExpanded();
    selectOnly({node});
    // The cast relies on addPartlySelectedMesh having added a triangle mesh at this index. Only
    // parts of the mesh are selected, so locking has to clear part selections as well as those of
    // whole figures.
    auto* meshFigure = static_cast<QxTriangleMeshFigure*>(figureAt(mesh));
    ASSERT_TRUE(meshFigure->isPartSelected(1));

    onLockGroupSelection(*document, tree);
    EXPECT_TRUE(node->selectionLocked);
    // The tree item has its own locked flag, which the command updates along with the node's.
    EXPECT_TRUE(tree.findItem(node)->locked);
    EXPECT_FALSE(meshFigure->isPartSelected(1));
    EXPECT_FALSE(figureAt(point)->isSelected());
    EXPECT_EQ(lastRecordName(), u"関節の固定");

    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_FALSE(node->selectionLocked);
    EXPECT_TRUE(meshFigure->isPartSelected(1));
    EXPECT_TRUE(figureAt(point)->isSelected());
}

TEST_F(GroupListCommandsTest, LockAndUnlockExtendToDescendantsOnlyFromNodesTheyChange) {
    struct Case {
        bool topLocked;
        bool lock; // lock (true) or unlock
        bool childAfter;
    };
    // Lock on a locked node keeps its unlocked child; lock on an unlocked
    // node locks the child; unlock on a locked node unlocks the child;
    // unlock on an unlocked node leaves a locked child.
    const Case cases[] = {
        {true, true, false}, {false, true, true}, {true, false, false}, {false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.topLocked << c.lock);
        QxGroupNode* top = addNode(u"top", 0);
        QxGroupNode* child = addNode(u"child", 0, top);
        top->selectionLocked = c.topLocked;
        // The child starts in the state that the command would change, so its final flag shows
        // whether the command reached it. With top locked, a lock command leaves the child
        // unlocked; with top unlocked, it locks both.
        child->selectionLocked = !c.lock;
        rebuildExpanded();
        selectOnly({top});
        (c.lock ? onLockGroupSelection : onUnlockGroupSelection)(*document, tree);
        EXPECT_EQ(child->selectionLocked, c.childAfter);
        EXPECT_EQ(top->selectionLocked, c.lock);
        EXPECT_EQ(tree.findItem(top)->locked, c.lock);
    }
}

TEST_F(GroupListCommandsTest, DeletingAMiddleBoneReleasesTheChainAndUndoRestoresEverything) {
    QxGroupNode* topBone = addNode(u"top", 2, nullptr, true);
    QxGroupNode* middle = addNode(u"middle", 2, topBone, true);
    QxGroupNode* low = addNode(u"low", 2, middle, true);
    // The point is added before the joint figure, so its index stays valid when the joint figure,
    // appended last, leaves the list.
    const int member = addMemberPoint(topBone, {1, 1, 1});
    QxModelFigure* middleFigure = addJointFigure(middle);
    rebuildExpanded();
    selectOnly({middle});

    onDeleteGroups(*document, tree);
    EXPECT_EQ(lastRecordName(), u"グループ/関節削除");
    EXPECT_FALSE(listsNode(middle));
    EXPECT_TRUE(listsNode(topBone));
    EXPECT_TRUE(listsNode(low));
    EXPECT_EQ(low->getParent(), topBone);
    // Taking a bone out of the chain also frees the members of the chain's top bone, although that
    // node is neither selected nor deleted. Undo has to restore this membership along with the
    // parents and the joint figure.
    EXPECT_EQ(figureAt(member)->getGroup(), nullptr);
    EXPECT_EQ(topBone->getMemberCount(), 0);
    EXPECT_FALSE(listsFigure(middleFigure));
    EXPECT_EQ(tree.findItem(middle), nullptr);

    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_TRUE(listsNode(middle));
    EXPECT_EQ(low->getParent(), middle);
    EXPECT_EQ(middle->getParent(), topBone);
    EXPECT_EQ(figureAt(member)->getGroup(), topBone);
    EXPECT_TRUE(listsFigure(middleFigure));
}

TEST_F(GroupListCommandsTest, DeletingAMiddleSiblingAndUndoingPutsItBackBetweenTheOthers) {
    QxGroupNode* parent = addNode(u"parent", 0);
    QxGroupNode* first = addNode(u"first", 0, parent);
    QxGroupNode* middle = addNode(u"middle", 2, parent);
    QxGroupNode* below = addNode(u"below", 0, middle);
    QxGroupNode* last = addNode(u"last", 0, parent);
    QxModelFigure* middleFigure = addJointFigure(middle);
    // A copy, not a reference: it keeps the order from before the deletion for the comparison
    // after each undo.
    const std::vector<QxGroupNode*> listed = document->getGroupList();
    rebuildExpanded();
    selectOnly({middle});

    onDeleteGroups(*document, tree);
    EXPECT_EQ(lastRecordName(), u"グループ/関節削除");
    ASSERT_NE(parent->getChildren(), nullptr);
    // The deleted node's child goes to the end of its new parent's children: first, middle, last
    // becomes first, last, below. Undo must put middle back at its old index instead of appending
    // it.
    EXPECT_EQ(*parent->getChildren(), (std::vector<QxGroupNode*>{first, last, below}));
    EXPECT_FALSE(listsFigure(middleFigure));

    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(document->getGroupList(), listed);
    ASSERT_NE(parent->getChildren(), nullptr);
    EXPECT_EQ(*parent->getChildren(), (std::vector<QxGroupNode*>{first, middle, last}));
    EXPECT_EQ(middle->getParent(), parent);
    ASSERT_NE(middle->getChildren(), nullptr);
    EXPECT_EQ(*middle->getChildren(), std::vector<QxGroupNode*>{below});
    EXPECT_EQ(below->getParent(), middle);
    EXPECT_TRUE(listsFigure(middleFigure));

    // Another redo and undo checks that the same record can be applied repeatedly and still gives
    // the same orders.
    ASSERT_TRUE(document->redoNextEdit());
    EXPECT_EQ(*parent->getChildren(), (std::vector<QxGroupNode*>{first, last, below}));
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(document->getGroupList(), listed);
    EXPECT_EQ(*parent->getChildren(), (std::vector<QxGroupNode*>{first, middle, last}));
    EXPECT_EQ(*middle->getChildren(), std::vector<QxGroupNode*>{below});
}

TEST_F(GroupListCommandsTest, DropsThatChangeNothingAddNoEntry) {
    QxGroupNode* parent = addNode(u"parent", 0);
    QxGroupNode* node = addNode(u"node", 0, parent);
    QxGroupNode* below = addNode(u"below", 0, node);
    rebuildExpanded();
    // The targets are the node itself, its own child and the parent it already has. The drop on
    // below would make a cycle; the drop on parent would change nothing.
    for (QxGroupNode* target : {node, below, parent}) {
        QxGroupTreeItem* dragged = tree.findItem(node);
        EXPECT_FALSE(dropGroupItems(*document, tree, {dragged}, *tree.findItem(target)));
    }
    EXPECT_EQ(historyCount(), 0);
    EXPECT_EQ(node->getParent(), parent);
}

TEST_F(GroupListCommandsTest, DropsOntoTheRootAndOntoAThirdNodeReparentWithOneEntry) {
    QxGroupNode* parent = addNode(u"parent", 0);
    QxGroupNode* child = addNode(u"child", 0, parent);
    QxGroupNode* third = addNode(u"third", 0);
    rebuildExpanded();
    selectOnly({parent, child});
    // Dragging a selected item takes the other selected nodes with it, here both parent and child.
    const std::vector<QxGroupTreeItem*> dragged = groupDragItems(tree, tree.findItem(parent));
    ASSERT_EQ(dragged.size(), 2u);
    ASSERT_TRUE(dropGroupItems(*document, tree, dragged, *tree.findItem(third)));
    EXPECT_EQ(parent->getParent(), third);
    // Both become direct children of third, so child leaves parent even though parent moves along.
    // One entry covers both moves.
    EXPECT_EQ(child->getParent(), third);
    EXPECT_EQ(historyCount(), 1);
    EXPECT_EQ(lastRecordName(), u"グループ/関節の親の変更");
    EXPECT_EQ(tree.findItem(child)->parent, tree.findItem(third));

    // Dropping on the root item leaves the node without a parent. Items are looked up afresh here
    // instead of being kept from before the previous drop.
    ASSERT_TRUE(dropGroupItems(*document, tree, {tree.findItem(child)}, tree.root()));
    EXPECT_EQ(child->getParent(), nullptr);
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(child->getParent(), third);
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(child->getParent(), parent);
    EXPECT_EQ(parent->getParent(), nullptr);
}

TEST_F(GroupListCommandsTest, DraggingABoneJointAwayReleasesTheOldChainsTopBoneMembers) {
    QxGroupNode* topBone = addNode(u"top", 2, nullptr, true);
    QxGroupNode* bone = addNode(u"bone", 2, topBone, true);
    QxGroupNode* elsewhere = addNode(u"elsewhere", 0);
    const int member = addMemberPoint(topBone, {0, 1, 0});
    rebuildExpanded();
    // topBone is not dragged, yet its member is released, as it is when a bone of the chain is
    // deleted. One undo restores both the membership and the parent.
    ASSERT_TRUE(dropGroupItems(*document, tree, {tree.findItem(bone)}, *tree.findItem(elsewhere)));
    EXPECT_EQ(figureAt(member)->getGroup(), nullptr);
    EXPECT_EQ(bone->getParent(), elsewhere);
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(figureAt(member)->getGroup(), topBone);
    EXPECT_EQ(bone->getParent(), topBone);
}

TEST_F(GroupListCommandsTest, NewGroupTakesTheDefaultNameAndItsParentFromASingleSelection) {
    // The dialog installs itself when constructed and removes itself when destroyed, so it must
    // exist before onNewGroup runs. Its shown field holds the settings from before the script
    // changed them.
    GroupListScriptedAddDialog dialog;
    dialog.script = [](QxAddGroupForm&) { return true; };
    QxGroupNode* first = addNode(u"first", 0);
    QxGroupNode* second = addNode(u"second", 0);
    rebuildExpanded();
    // Collapsed here so that the later check shows the command opening the parent of a new node.
    tree.findItem(first)->expanded = false;

    struct Case {
        std::vector<QxGroupNode*> selected;
        QxGroupNode* parent;
    };
    // Two selected nodes give no parent, a single one becomes the parent, and an empty selection
    // gives none.
    const Case cases[] = {{{first, second}, nullptr}, {{first}, first}, {{}, nullptr}};
    for (const Case& c : cases) {
        selectOnly(c.selected);
        const std::size_t before = document->getGroupList().size();
        // The default number is the list's size plus one, so starting from two nodes the rounds
        // offer 3, 4 and 5.
        const std::string number = std::to_string(before + 1);
        onNewGroup(*document, tree, true);
        EXPECT_EQ(dialog.shown.name, u"グループ" + std::u16string(number.begin(), number.end()));
        ASSERT_EQ(document->getGroupList().size(), before + 1);
        QxGroupNode* made = document->getGroupList().back();
        EXPECT_EQ(made->getParent(), c.parent);
        EXPECT_EQ(made->getKind(), 0);
        EXPECT_EQ(lastRecordName(), u"新規グループ/関節");
        if (c.parent != nullptr) {
            EXPECT_TRUE(tree.findItem(c.parent)->expanded);
            EXPECT_NE(tree.findItem(made), nullptr);
        }
    }
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(document->getGroupList().size(), 4u);
}

TEST_F(GroupListCommandsTest, CancelledAddDialogChangesNothingNotEvenTheRememberedSettings) {
    GroupListScriptedAddDialog dialog;
    dialog.script = [](QxAddGroupForm& form) {
        form.settings.groupOrJoint = 1;
        form.settings.bone = true;
        return false;
    };
    onNewGroup(*document, tree, true);
    EXPECT_TRUE(document->getGroupList().empty());
    EXPECT_EQ(historyCount(), 0);
    // A new form starts from the remembered settings, so it would show the joint and bone choices
    // if the cancelled form had stored them.
    const QxAddGroupForm next;
    EXPECT_EQ(next.settings.groupOrJoint, 0);
    EXPECT_FALSE(next.settings.bone);
}

TEST_F(GroupListCommandsTest, NewJointWithoutAPlacementOperationIsCommittedAtTheViewCentre) {
    GroupListScriptedAddDialog dialog;
    dialog.script = [](QxAddGroupForm& form) {
        form.settings.groupOrJoint = 1;
        form.chooseKind(1);
        form.settings.bone = true;
        form.settings.name.clear();
        return true;
    };
    // With no starter installed, onNewGroup commits the joint right away at the middle of the view
    // bounds, lists its joint figure and leaves nothing pending.
    setJointPlacementStarter(nullptr);
    onNewGroup(*document, tree, true);
    ASSERT_EQ(document->getGroupList().size(), 1u);
    QxGroupNode* joint = document->getGroupList()[0];
    // The form's kindIndex 1 becomes kind 2 on the node, since node kind 0 is a plain group.
    EXPECT_EQ(joint->getKind(), 2);
    EXPECT_TRUE(joint->name.empty());
    EXPECT_TRUE(joint->isBone);
    double low = 0, high = 0;
    ASSERT_TRUE(joint->getJointParameterLimits(0, low, high));
    EXPECT_NEAR(high, 3.1415927, 1e-6);
    ASSERT_NE(joint->jointFigure, nullptr);
    EXPECT_TRUE(listsFigure(joint->jointFigure));
    double maxX = 0, minX = 0, maxY = 0, minY = 0, maxZ = 0, minZ = 0;
    view.getViewBounds(maxX, minX, maxY, minY, maxZ, minZ);
    EXPECT_NEAR(joint->position.x, (maxX + minX) / 2, 1e-9);
    EXPECT_NEAR(joint->position.z, (maxZ + minZ) / 2, 1e-9);
    EXPECT_EQ(views.pendingGroupNode, nullptr);
    EXPECT_EQ(lastRecordName(), u"新規グループ/関節");

    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_TRUE(document->getGroupList().empty());
}

TEST_F(GroupListCommandsTest, NewJointGoesToThePlacementOperationOfItsKind) {
    GroupListScriptedAddDialog dialog;
    int kindIndex = 0;
    dialog.script = [&kindIndex](QxAddGroupForm& form) {
        form.settings.groupOrJoint = 1;
        form.chooseKind(kindIndex);
        return true;
    };
    std::vector<int> modes;
    std::vector<std::unique_ptr<QxGroupListUndoRecord>> taken;
    // The starter moves the undo record out of the reference it is given and returns true to take
    // over the placement. The joint is already the pending node at that moment. The records are
    // only kept here, not committed, so the history stays empty.
    setJointPlacementStarter([&](CMy3DViewDoc&, QxGroupNode* node,
                                 std::unique_ptr<QxGroupListUndoRecord>& record,
                                 const std::u16string& name, int mode) {
        EXPECT_EQ(name, u"新規グループ/関節");
        EXPECT_EQ(views.pendingGroupNode, node);
        modes.push_back(mode);
        taken.push_back(std::move(record));
        return true;
    });
    // The script reads kindIndex by reference, so each round chooses the next kind. Indexes 0 to 3
    // start mode 70, index 4 mode 71 and index 5 mode 72.
    for (kindIndex = 0; kindIndex < 6; ++kindIndex)
        onNewGroup(*document, tree, true);
    // The starter captures locals of this test by reference, so it is removed before they go out
    // of scope.
    setJointPlacementStarter(nullptr);
    EXPECT_EQ(modes, (std::vector<int>{70, 70, 70, 70, 71, 72}));
    EXPECT_EQ(historyCount(), 0);
    // The pending joint without a parent stays out of the list.
    tree.rebuild(document->getGroupList(), views.pendingGroupNode);
    EXPECT_EQ(tree.findItem(views.pendingGroupNode), nullptr);
    // The pending pointer is cleared before the records in taken are destroyed at the end of the
    // test.
    views.pendingGroupNode = nullptr;
}

} // namespace
