// Command 33227 on a real document: the values the properties dialog is
// given, the bone-state lock, and the changes committed as one entry.

#include "document/CMy3DViewDoc.h"
#include "operations/QxGroupAttributesCommand.h"
#include "tests/operations/group_list_test_support.h"

#include <gtest/gtest.h>

namespace {

// The scripted dialog stands in for the properties window. It counts its runs, keeps the values it
// was shown, and lets a script edit them; the script returns true for OK. Without a script the
// dialog counts as cancelled.
class GroupAttributesCommandTest : public GroupListFixture {
protected:
    GroupListScriptedPropertyDialog dialog;
};

// Adding a node does not make it current. The script would confirm, so a dialog opened by mistake
// would show up in the history as well as in the run count.
TEST_F(GroupAttributesCommandTest, WithoutACurrentNodeNothingHappens) {
    addNode(u"g", 0);
    dialog.script = [](QxGroupPropertyValues&) { return true; };
    onGroupAttributes(*document);
    EXPECT_EQ(dialog.runs, 0);
    EXPECT_EQ(historyCount(), 0);
}

// The joint has two figures of its own, three belong to its parent group, and there are no
// descendants. Its own figures are what lock the bone state, which the message states.
TEST_F(GroupAttributesCommandTest, CountsTextAndBoneLockOfAJointWithMembersUnderAGroup) {
    QxGroupNode* top = addNode(u"top", 0);
    QxGroupNode* joint = addNode(u"joint", 2, top);
    for (int i = 0; i < 3; ++i)
        addMemberPoint(top, {double(i), 0, 0});
    for (int i = 0; i < 2; ++i)
        addMemberPoint(joint, {0, double(i), 0});
    document->setCurrentGroupNode(joint);
    onGroupAttributes(*document);
    ASSERT_EQ(dialog.runs, 1);
    EXPECT_EQ(dialog.shown.countsText, u"図形の数：2\r\n先祖に属する図形の数：3\r\n子孫の数：0\r\n"
                                       u"子孫に属する図形の数：0");
    EXPECT_TRUE(dialog.shown.boneLocked);
    EXPECT_EQ(dialog.shown.boneLockMessage,
              u"属している図形がある関節のボーン状態は変更できません。");
    // The command clears the current node even after a cancel, so it has to be set again before
    // each call.
    EXPECT_EQ(document->currentGroupNode(), nullptr);
    // Cancelled: nothing recorded.
    EXPECT_EQ(historyCount(), 0);
}

// The joint has no figures of its own, so the lock can come only from the parent. The parent has a
// member in both cases; being a bone makes the difference.
TEST_F(GroupAttributesCommandTest, BoneLockComesFromTheFirstBoneAncestorWithMembers) {
    struct Case {
        bool parentBone;
        bool expectLocked;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.parentBone);
        QxGroupNode* parent = addNode(u"parent", 2, nullptr, c.parentBone);
        addMemberPoint(parent, {0, 0, 0});
        QxGroupNode* joint = addNode(u"joint", 2, parent);
        document->setCurrentGroupNode(joint);
        onGroupAttributes(*document);
        EXPECT_EQ(dialog.shown.boneLocked, c.expectLocked);
        if (c.expectLocked) {
            EXPECT_EQ(dialog.shown.boneLockMessage,
                      u"先祖のボーンに属している図形があるため、ボーン状態を変更できません。");
        }
    }
}

// Both figures are selected at the start. Locking the node deselects its own figure but leaves the
// one in the child group alone, and undo restores the selection along with the flag.
TEST_F(GroupAttributesCommandTest, LockDeselectsOwnFiguresOnlyAndUndoReselectsThem) {
    QxGroupNode* node = addNode(u"node", 0);
    QxGroupNode* child = addNode(u"child", 0, node);
    const int own = addMemberPoint(node, {0, 0, 0}, true);
    const int below = addMemberPoint(child, {1, 0, 0}, true);
    dialog.script = [](QxGroupPropertyValues& v) {
        v.selectionLock = true;
        return true;
    };
    document->setCurrentGroupNode(node);
    onGroupAttributes(*document);
    EXPECT_TRUE(node->selectionLocked);
    EXPECT_FALSE(figureAt(own)->isSelected());
    EXPECT_TRUE(figureAt(below)->isSelected());
    EXPECT_EQ(lastRecordName(), u"グループ/関節の属性変更");
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_FALSE(node->selectionLocked);
    EXPECT_TRUE(figureAt(own)->isSelected());
}

// Both changes are stored in the joint, but the small one, 4e-5, leaves the chain alone and the
// entry has one record. The change of 0.1 adds a second record.
TEST_F(GroupAttributesCommandTest, WeightChangesAboveTheToleranceRefreshTheChainAndUndoRestoresIt) {
    struct Case {
        float delta;
        bool bindingChanged;
    };
    for (const Case c : {Case{4e-5f, false}, Case{0.1f, true}}) {
        SCOPED_TRACE(c.delta);
        QxGroupNode* ancestor = addNode(u"ancestor", 2, nullptr, true);
        QxGroupNode* joint = addNode(u"joint", 2, ancestor, true);
        joint->setJointAxis({0, 0, 1});
        joint->originWeight = 0.5f;
        joint->tipWeight = 0.5f;
        ancestor->originWeight = 0.5f;
        ancestor->tipWeight = 0.5f;
        addMemberPoint(ancestor, {0, 0, 2});
        document->setCurrentGroupNode(joint);
        // The reference to the loop variable is good because the command runs the script within
        // the same pass.
        dialog.script = [&c](QxGroupPropertyValues& v) {
            v.originWeight += c.delta;
            return true;
        };
        onGroupAttributes(*document);
        ASSERT_EQ(lastRecordName(), u"グループ/関節の属性変更");
        const QxUndoHistory& history = document->undoHistory();
        auto* entry = dynamic_cast<QxCompoundUndoRecord*>(history.record(history.count() - 1));
        ASSERT_NE(entry, nullptr);
        // The second attributes record holds the bone ancestors.
        EXPECT_EQ(entry->getRecordCount(), c.bindingChanged ? 2u : 1u);
        EXPECT_NEAR(joint->originWeight, 0.5f + c.delta, 1e-7);
        ASSERT_TRUE(document->undoLastEdit());
        // Compared exactly, as undo puts the stored weight back instead of subtracting the change.
        EXPECT_EQ(joint->originWeight, 0.5f);
    }
}

// OK adds an entry even if nothing was edited. The limits make the round trip through the dialog
// values, so the pair of index 1 must come back as exactly -1 and 2, not mixed with that of index
// 0.
TEST_F(GroupAttributesCommandTest, ConfirmingWithoutChangesStillAddsOneEntry) {
    QxGroupNode* node = addNode(u"node", 4);
    node->limitsEnabled = true;
    node->setJointParameterLimits(0.25, 1.5, 0);
    node->setJointParameterLimits(-1.0, 2.0, 1);
    dialog.script = [](QxGroupPropertyValues&) { return true; };
    document->setCurrentGroupNode(node);
    onGroupAttributes(*document);
    EXPECT_EQ(historyCount(), 1);
    EXPECT_EQ(lastRecordName(), u"グループ/関節の属性変更");
    double low = 0, high = 0;
    ASSERT_TRUE(node->getJointParameterLimits(1, low, high));
    EXPECT_EQ(low, -1.0);
    EXPECT_EQ(high, 2.0);
}

} // namespace
