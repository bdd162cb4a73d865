// Grouping the selection, adding it to a chosen group or joint and taking it
// out of its groups: membership moves, the messages of the refusals, the
// proposed name, the group list window around the chooser, and undo.

#include "commands/QxAddToGroupForm.h"
#include "commands/document/QxGroupCommands.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxJointFigure.h"
#include "tests/commands/document/command_test_support.h"
#include "tests/document/fake_view_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char16_t* groupCmdOnlyJoints =
    u"この操作は、関節以外の図形を選択してから行ってください。";
constexpr const char16_t* groupCmdNoneGrouped =
    u"この操作は、グループに属している図形を選択してから行ってください。";

// The item of the chooser's tree standing for group-list position `number`
// (-1: the root).
int groupCmdItemOf(const QxAddToGroupForm& form, int number) {
    // An item's index is not its group-list position, as the root has an item as well. The root is
    // asked for with -1 and answered with its item's index; a returned -1 means that no item
    // stands for `number`.
    const std::vector<QxAddToGroupItem>& items = form.items();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].number == number)
            return static_cast<int>(i);
    return -1;
}

class GroupCommandsTest : public CommandFixture {
protected:
    // A selected (or not) point; its index.
    int addPoint(double x, bool selected = true) {
        // Figures are appended, so the new one is read back from the end of the list and its index
        // is the size minus one.
        document->addFigure(new QxPointFigure(Qx3DPoint{x, 0, 0}));
        QxModelFigure* figure = document->getFigureList().back();
        figure->select(selected);
        return static_cast<int>(document->getFigureList().size()) - 1;
    }
    // Looks the figure up in the current list at each call. The index is not checked and must be
    // valid.
    QxModelFigure* figure(int index) {
        return document->getFigureList()[static_cast<std::size_t>(index)];
    }
    // A plain group (kind 0) or a joint appended to the group list.
    QxGroupNode* addNode(const std::u16string& name, int kind = 0) {
        // The list takes the new node as a raw pointer; the one returned is the same node, for
        // comparison with a figure's group later on.
        document->getGroupList().push_back(new QxGroupNode(name, kind));
        return document->getGroupList().back();
    }
    // A joint node with its joint figure in the figure list; the figure's index.
    int addJointFigure(bool selected) {
        // A joint takes up a place in both lists: its node counts as an entry of the group list,
        // its figure as one of the figure list. Tests that count groups have to include it.
        QxGroupNode* node = addNode(u"関節", 1);
        document->addFigure(new QxJointFigure(*node));
        figure(static_cast<int>(document->getFigureList().size()) - 1)->select(selected);
        return static_cast<int>(document->getFigureList().size()) - 1;
    }
    // Two grouped points added to the chosen node (group-list position, -1
    // for the root item), then undone.
    void addToGroupAndUndo(int chosenNumber) {
        // Both points start in the first group and must leave it, so the chosen position has to be
        // -1 or 1; with 0 the check for an emptied first group could not hold.
        QxGroupNode* first = addNode(u"一");
        addNode(u"二");
        const int p = addPoint(0);
        const int q = addPoint(1);
        first->addMember(figure(p), true);
        first->addMember(figure(q), true);
        // The script has to be in place before the command opens the form. It picks the item and
        // returns true to confirm, where false would cancel.
        ScriptedFormDialog<QxAddToGroupForm> chooser([&](QxAddToGroupForm& form) {
            form.selectItem(groupCmdItemOf(form, chosenNumber));
            return true;
        });
        onAddFiguresToGroup(*document);

        ASSERT_EQ(chooser.runs, 1);
        // The root is no group: figures added to it end up with a null group.
        QxGroupNode* target =
            chosenNumber < 0 ? nullptr
                             : document->getGroupList()[static_cast<std::size_t>(chosenNumber)];
        EXPECT_EQ(figure(p)->getGroup(), target);
        EXPECT_EQ(figure(q)->getGroup(), target);
        EXPECT_EQ(first->getMemberCount(), 0);
        // The emptied first group stays in the list, so its size is 2 whichever target was chosen.
        EXPECT_EQ(document->getGroupList().size(), 2u);
        EXPECT_EQ(historyEntry(0), u"1 グループに追加");
        ASSERT_TRUE(document->undoLastEdit());
        // Both sides of the membership are checked, the figure's group and the group's member
        // count, because undo has to restore them together.
        EXPECT_EQ(figure(p)->getGroup(), first);
        EXPECT_EQ(figure(q)->getGroup(), first);
        EXPECT_EQ(first->getMemberCount(), 2);
    }
    std::size_t historySize() const {
        return static_cast<std::size_t>(document->undoHistory().count());
    }
};

TEST_F(GroupCommandsTest, OnlyJointFiguresSelectedIsRefusedByBothAddingCommands) {
    // The joint figure is the one thing selected. The two loose points could be grouped but are
    // not selected, so they must not rescue the command.
    addJointFigure(true);
    addPoint(0, false);
    addPoint(1, false);
    // A name and a chooser script are ready although neither should be used. Had a command gone on
    // to its dialog, the request list or `runs` would show it.
    dialogs.names.push_back(u"使われない");
    ScriptedFormDialog<QxAddToGroupForm> chooser([](QxAddToGroupForm& form) {
        form.selectItem(0);
        return true;
    });
    onGroupFigures(*document);
    onAddFiguresToGroup(*document);
    // One message from each of the two commands.
    EXPECT_EQ(prompts.messages,
              (std::vector<std::u16string>{groupCmdOnlyJoints, groupCmdOnlyJoints}));
    EXPECT_TRUE(dialogs.nameRequests.empty());
    EXPECT_EQ(chooser.runs, 0);
    EXPECT_EQ(historySize(), 0u);
    // The one entry is the joint's own node; no group was created.
    EXPECT_EQ(document->getGroupList().size(), 1u);
}

TEST_F(GroupCommandsTest, ProposesTheNextNumberAndTakesAnEmptyNameAsItIs) {
    addNode(u"A");
    addNode(u"B");
    const int p = addPoint(0);
    const int q = addPoint(1);
    // An empty name is a valid answer and still creates the group. Cancelling is a different
    // answer, `std::nullopt`.
    dialogs.names.push_back(u"");
    onGroupFigures(*document);

    ASSERT_EQ(dialogs.nameRequests.size(), 1u);
    EXPECT_EQ(dialogs.nameRequests[0].title, u"新しいグループ名の入力");
    EXPECT_EQ(dialogs.nameRequests[0].prompt, u"グループ名を入力して下さい。");
    // Two groups are in the list, so the proposal carries number 3, even though the names A and B
    // hold no number.
    EXPECT_EQ(dialogs.nameRequests[0].proposed, u"グループ3");
    ASSERT_EQ(document->getGroupList().size(), 3u);
    QxGroupNode* created = document->getGroupList()[2];
    EXPECT_EQ(created->name, u"");
    EXPECT_EQ(created->getKind(), 0);
    EXPECT_EQ(created->getParent(), nullptr);
    EXPECT_EQ(figure(p)->getGroup(), created);
    EXPECT_EQ(figure(q)->getGroup(), created);
    EXPECT_EQ(created->getMemberCount(), 2);
    EXPECT_EQ(historyEntry(0), u"1 図形のグループ化");
    EXPECT_TRUE(document->isGroupsChanged());
    EXPECT_TRUE(document->isSceneChanged());
    EXPECT_TRUE(document->isModified());
    // The drawing locks must be balanced: the depth is back at 0 and no nesting error occurred on
    // the way.
    EXPECT_EQ(views.lockDepth, 0);
    EXPECT_FALSE(views.nestingError);
    // Every view shows the new group, not only those whose frame a lock cut off.
    EXPECT_TRUE(views.called("redrawAll"));
}

TEST_F(GroupCommandsTest, GroupingMovesFiguresOutOfTheirGroupAndUndoPutsThemBack) {
    QxGroupNode* old = addNode(u"古い");
    const int p = addPoint(0);
    const int q = addPoint(1);
    // The joint figure is selected along with the points. A mixed selection is accepted, unlike
    // one of joints alone, and the joint is passed over.
    const int joint = addJointFigure(true);
    old->addMember(figure(p), true);
    dialogs.names.push_back(u"新しい");
    onGroupFigures(*document);

    // Positions in the list: 0 the old group, 1 the joint's node, 2 the new group.
    ASSERT_EQ(document->getGroupList().size(), 3u);
    QxGroupNode* created = document->getGroupList()[2];
    EXPECT_EQ(figure(p)->getGroup(), created);
    EXPECT_EQ(figure(q)->getGroup(), created);
    EXPECT_EQ(old->getMemberCount(), 0);
    EXPECT_EQ(document->getGroupList()[0], old);
    // The joint figure stands for its joint and stays out of the group.
    EXPECT_EQ(figure(joint)->getGroup(), document->getGroupList()[1]);
    EXPECT_FALSE(created->isMember(figure(joint)));

    // Undo removes the new group and returns each point to where it was: `p` to the old group, `q`
    // to none, as it had none before.
    ASSERT_TRUE(document->undoLastEdit());
    ASSERT_EQ(document->getGroupList().size(), 2u);
    EXPECT_EQ(document->getGroupList()[0], old);
    EXPECT_EQ(figure(p)->getGroup(), old);
    EXPECT_TRUE(old->isMember(figure(p)));
    EXPECT_EQ(figure(q)->getGroup(), nullptr);

    ASSERT_TRUE(document->redoNextEdit());
    ASSERT_EQ(document->getGroupList().size(), 3u);
    // The group is looked up by position after redo instead of through `created`, so the test does
    // not depend on redo bringing back the same object.
    EXPECT_EQ(document->getGroupList()[2]->name, u"新しい");
    EXPECT_EQ(figure(p)->getGroup(), document->getGroupList()[2]);
    EXPECT_EQ(old->getMemberCount(), 0);
}

TEST_F(GroupCommandsTest, CancelledNameChangesNothing) {
    addPoint(0);
    // `std::nullopt` stands for a cancelled name dialog.
    dialogs.names.push_back(std::nullopt);
    onGroupFigures(*document);
    EXPECT_EQ(dialogs.nameRequests.size(), 1u);
    EXPECT_TRUE(document->getGroupList().empty());
    EXPECT_EQ(historySize(), 0u);
    // The name is asked for before drawing is locked, so a cancel leaves no lock to release.
    EXPECT_FALSE(views.called("lockDrawing"));
}

TEST_F(GroupCommandsTest, AddingToTheRootItemTakesFiguresOutOfEveryGroup) {
    addToGroupAndUndo(-1);
}

TEST_F(GroupCommandsTest, AddingToANodeMovesFiguresThere) {
    addToGroupAndUndo(1);
}

TEST_F(GroupCommandsTest, TheGroupListWindowStepsAsideWhileTheChooserRuns) {
    QxGroupNode* outer = addNode(u"外");
    addNode(u"内");
    addPoint(0);
    views.groupListShown = true;
    // The nodes expanded in the window should also be expanded in the chooser's tree, which the
    // script checks for the outer group.
    views.groupListExpanded = {outer};
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "confirmed" : "cancelled");
        // The recorded calls are cleared so that the rebuild found below belongs to this round and
        // not to the previous one.
        views.clearCalls();
        views.groupListShown = true;
        // Both flags start with the opposite of the expected value, so the test fails if the
        // script never runs.
        bool shownDuringChooser = true;
        bool outerExpanded = false;
        ScriptedFormDialog<QxAddToGroupForm> chooser([&](QxAddToGroupForm& form) {
            shownDuringChooser = views.groupListShown;
            outerExpanded = form.items()[static_cast<std::size_t>(groupCmdItemOf(form, 0))].expanded;
            form.selectItem(groupCmdItemOf(form, 1));
            return confirm;
        });
        const std::size_t before = historySize();
        onAddFiguresToGroup(*document);
        EXPECT_FALSE(shownDuringChooser);
        EXPECT_TRUE(outerExpanded);
        EXPECT_TRUE(views.groupListShown);
        // The window is rebuilt and shown again after a cancel as well as after a confirmed
        // choice.
        EXPECT_TRUE(views.called("rebuildGroupListWindow"));
        // The cancelled round adds no history entry and the confirmed one adds one.
        EXPECT_EQ(historySize(), before + (confirm ? 1u : 0u));
    }
}

TEST_F(GroupCommandsTest, HiddenGroupListWindowIsLeftAlone) {
    addNode(u"一");
    addPoint(0);
    ScriptedFormDialog<QxAddToGroupForm> chooser([](QxAddToGroupForm& form) {
        form.selectItem(groupCmdItemOf(form, 0));
        return true;
    });
    onAddFiguresToGroup(*document);
    // A window that was not open is neither hidden before the chooser nor shown after it.
    EXPECT_FALSE(views.called("hideGroupListWindow"));
    EXPECT_FALSE(views.called("showGroupListWindow"));
    EXPECT_EQ(historyEntry(0), u"1 グループに追加");
}

TEST_F(GroupCommandsTest, RemovingFromGroupsNeedsAGroupedFigureAndKeepsTheEmptiedGroup) {
    QxGroupNode* node = addNode(u"一");
    const int p = addPoint(0);
    const int q = addPoint(1);
    // Both points are selected but belong to no group, so there is nothing to take out and the
    // command is refused.
    onRemoveFiguresFromGroup(*document);
    EXPECT_EQ(prompts.messages, std::vector<std::u16string>{groupCmdNoneGrouped});
    EXPECT_EQ(historySize(), 0u);

    node->addMember(figure(p), true);
    // One grouped figure in the selection is enough. The ungrouped `q` does not stop the command
    // and keeps its null group.
    onRemoveFiguresFromGroup(*document);
    EXPECT_EQ(views.lastSelectionCommand, 32811);
    EXPECT_EQ(figure(p)->getGroup(), nullptr);
    EXPECT_EQ(figure(q)->getGroup(), nullptr);
    // A group that loses its last member stays in the list, which also lets undo put the point
    // back into the same node.
    ASSERT_EQ(document->getGroupList().size(), 1u);
    EXPECT_EQ(node->getMemberCount(), 0);
    EXPECT_EQ(historyEntry(0), u"1 グループから削除");
    EXPECT_TRUE(document->isModified());
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(figure(p)->getGroup(), node);
    EXPECT_TRUE(node->isMember(figure(p)));
}

TEST_F(GroupCommandsTest, AddRuleNeedsAGroupAndAVisibleFigure) {
    struct Case {
        bool group;
        bool visibleFigure;
        bool enabled;
    };
    // The first two cases each lack one condition, a group or a visible figure; the third has
    // both.
    for (const Case& c : {Case{false, true, false}, Case{true, false, false},
                          Case{true, true, true}}) {
        document->clearDocument();
        document->resetMaterials();
        if (c.group)
            addNode(u"一");
        // The point is not selected, yet the last case expects the command to be enabled: the rule
        // does not ask for a selection.
        const int p = addPoint(0, false);
        figure(p)->setVisible(c.visibleFigure);
        // The statistics are refreshed after the visibility was set and before the rule is asked,
        // so that they describe this case's figure.
        document->updateFigureStatistics();
        EXPECT_EQ(onUpdateAddFiguresToGroup(*document), c.enabled)
            << c.group << " " << c.visibleFigure;
    }
}

} // namespace
