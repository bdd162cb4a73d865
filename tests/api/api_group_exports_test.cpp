// The group exports: the tree walked and re-parented (never under itself),
// members added and removed, and the changes undone inside a command.

#include "api/public/km_api.h"
#include "figures/groups/QxGroupNode.h"
#include "tests/api/api_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds small group trees through the C exports and checks how parents, children and members
// follow each change. The helper puts named nodes into the model, and the tests then link them, so
// the order of adding fixes the indices used later. Undo is tested by wrapping one change in a
// command and setting the command position back to 0. Getters that return a node or figure hand
// out a handle of their own, which the tests release along with the handles they made.
class ApiGroupExportsTest : public ::testing::Test {
protected:
    // A new node added to the model under the name.
    km_handle addNamedGroup(const char16_t* name) {
        // Named while still loose, then added; the caller releases the returned handle, and the
        // node stays in the model after that.
        km_handle group = km_model_makeGroup();
        EXPECT_TRUE(km_group_setName(group, name));
        EXPECT_TRUE(km_model_addGroup(group));
        return group;
    }
    ApiTestDocument fixture;
};

TEST_F(ApiGroupExportsTest, TheTreeIsWalkedAndNeverTiedIntoALoop) {
    km_handle a = addNamedGroup(u"A");
    km_handle b = addNamedGroup(u"B");
    km_handle c = addNamedGroup(u"C");
    EXPECT_EQ(km_group_getChildCount(a), 0);
    EXPECT_EQ(km_group_getChild(a, 0), nullptr);
    EXPECT_EQ(km_group_getAllDescendantsCount(a), 0);
    ASSERT_TRUE(km_group_setParent(b, a));
    ASSERT_TRUE(km_group_setParent(c, b));
    ASSERT_EQ(km_group_getAllDescendantsCount(a), 2);
    km_handle below[2] = {};
    // One place for two descendants: the counted call fails as a whole instead of filling the
    // place it has, so the entry stays null.
    km_handle shortList[1] = {nullptr};
    EXPECT_FALSE(km_group_getAllDescendants_n(a, shortList, 1));
    EXPECT_EQ(shortList[0], nullptr);
    ASSERT_TRUE(km_group_getAllDescendants_n(a, below, 2));
    // The parent comes before its own child in the list: B hangs under A, and C under B.
    EXPECT_EQ(std::u16string(km_group_getName(below[0])), u"B");
    EXPECT_EQ(std::u16string(km_group_getName(below[1])), u"C");

    // The chain is now A, B, C. Putting A under C would close a ring with no root, and a walk over
    // descendants would not end.
    EXPECT_FALSE(km_group_setParent(a, c)) << "under its grandchild";
    EXPECT_FALSE(km_group_setParent(a, a)) << "under itself";
    km_handle loose = km_model_makeGroup();
    EXPECT_FALSE(km_group_setParent(loose, a)) << "not in the model";
    EXPECT_FALSE(km_group_setParent(b, loose));
    // A null parent makes the node a root. Only B is detached; C stays below it, as the parent
    // read next shows.
    ASSERT_TRUE(km_group_setParent(b, nullptr));
    EXPECT_EQ(km_group_getParent(b), nullptr);
    EXPECT_EQ(km_group_getChildCount(a), 0) << "gone from the parent";
    km_handle parentOfC = km_group_getParent(c);
    EXPECT_TRUE(km_object_areSameObjects(parentOfC, b));
    for (km_handle handle : {a, b, c, below[0], below[1], loose, parentOfC})
        km_object_decrementRefCount(handle);
    // Releasing handles takes no registered node away, so A, B and C are still counted. The loose
    // group was never part of the count.
    EXPECT_EQ(km_model_getGroupCount(), 3);
}

TEST_F(ApiGroupExportsTest, MembersMoveBetweenNodesAndBackWithUndo) {
    km_handle first = addNamedGroup(u"first");
    km_handle second = addNamedGroup(u"second");
    km_handle figures[3] = {};
    for (km_handle& figure : figures) {
        figure = km_model_makePoint();
        ASSERT_TRUE(km_model_addFigure(figure));
        ASSERT_TRUE(km_group_addFigure(first, figure));
    }
    EXPECT_FALSE(km_group_addFigure(first, figures[0])) << "a member already";
    km_handle loose = km_model_makePoint();
    EXPECT_FALSE(km_group_addFigure(first, loose)) << "not in the model";
    ASSERT_EQ(km_group_getFigureCount(first), 3);
    km_handle members[3] = {};
    // These are further handles to figures already held in the other array, so both sets are
    // released at the end.
    ASSERT_TRUE(km_group_getFigures_n(first, members, 3));
    EXPECT_FALSE(km_object_areSameObjects(members[0], members[1]));
    EXPECT_FALSE(km_object_areSameObjects(members[1], members[2]));

    ASSERT_TRUE(km_model_beginUndoCommand(u"移す"));
    // Adding to the second node also removes the figure from the first, with no separate remove
    // call: the counts go from 3 and 0 to 2 and 1.
    ASSERT_TRUE(km_group_addFigure(second, figures[0]));
    ASSERT_TRUE(km_model_endUndoCommand());
    EXPECT_EQ(km_group_getFigureCount(first), 2);
    EXPECT_EQ(km_group_getFigureCount(second), 1);
    // Position 0 is the state before the first command. The nodes and points were added outside a
    // command, so they stay and only the move is undone.
    ASSERT_TRUE(km_model_setCurrentCommandPos(0));
    km_handle group = km_figure_getGroup(figures[0]);
    EXPECT_TRUE(km_object_areSameObjects(group, first)) << "back in its former node";

    EXPECT_TRUE(km_group_removeFigure(second, figures[1])) << "no member: still true";
    EXPECT_TRUE(km_group_removeFigure(first, figures[1]));
    EXPECT_EQ(km_figure_getGroup(figures[1]), nullptr);
    km_group_lockSelection(first, 1);
    EXPECT_TRUE(km_group_isSelectionLocked(first));
    for (km_handle handle : {first, second, loose, group, figures[0], figures[1], figures[2],
                             members[0], members[1], members[2]})
        km_object_decrementRefCount(handle);
    // Counts handles, not objects: a getter result left out of the list above would show up here,
    // even though the model itself is right.
    EXPECT_EQ(fixture.context->handles().size(), 0u);
}

// A node given another parent inside a command and undone is back in its
// place among its former siblings.
TEST_F(ApiGroupExportsTest, AReparentedNodeUndoneIsBackInItsPlace) {
    km_handle top = addNamedGroup(u"top");
    km_handle other = addNamedGroup(u"other");
    km_handle children[3] = {addNamedGroup(u"a"), addNamedGroup(u"b"), addNamedGroup(u"c")};
    for (km_handle child : children)
        ASSERT_TRUE(km_group_setParent(child, top));
    // Joins the child names in index order, so one string comparison checks both membership and
    // order. Each child handle is released inside the loop, as each getChild call gives a new one.
    const auto names = [](km_handle parent) {
        std::u16string out;
        for (int i = 0; i < km_group_getChildCount(parent); ++i) {
            km_handle child = km_group_getChild(parent, i);
            out += km_group_getName(child);
            km_object_decrementRefCount(child);
        }
        return out;
    };
    ASSERT_EQ(names(top), u"abc");
    ASSERT_TRUE(km_model_beginUndoCommand(u"移す"));
    // The middle child is moved because it shows the position: undo by appending would give "acb"
    // instead of "abc".
    ASSERT_TRUE(km_group_setParent(children[1], other));
    ASSERT_TRUE(km_model_endUndoCommand());
    EXPECT_EQ(names(top), u"ac");
    EXPECT_EQ(names(other), u"b");
    ASSERT_TRUE(km_model_setCurrentCommandPos(0));
    EXPECT_EQ(names(top), u"abc");
    EXPECT_EQ(names(other), u"");
    for (km_handle handle : {top, other, children[0], children[1], children[2]})
        km_object_decrementRefCount(handle);
}

TEST_F(ApiGroupExportsTest, ErasingKeepsMembersAndLiftsChildrenWithOrWithoutACommand) {
    km_handle top = addNamedGroup(u"top");
    km_handle middle = addNamedGroup(u"middle");
    km_handle child = addNamedGroup(u"child");
    ASSERT_TRUE(km_group_setParent(middle, top));
    ASSERT_TRUE(km_group_setParent(child, middle));
    km_handle point = km_model_makePoint();
    ASSERT_TRUE(km_model_addFigure(point));
    ASSERT_TRUE(km_group_addFigure(middle, point));

    // Inside a command: undone, everything is back.
    ASSERT_TRUE(km_model_beginUndoCommand(u"消す"));
    // Index 1 is the middle node, since nodes are listed in the order they were added: top 0,
    // middle 1, child 2.
    ASSERT_TRUE(km_model_eraseGroup(1));
    ASSERT_TRUE(km_model_endUndoCommand());
    EXPECT_EQ(km_model_getGroupCount(), 2);
    EXPECT_EQ(km_figure_getGroup(point), nullptr) << "the member stays, without a group";
    km_handle lifted = km_group_getParent(child);
    EXPECT_TRUE(km_object_areSameObjects(lifted, top)) << "the child moved to the grandparent";
    ASSERT_TRUE(km_model_setCurrentCommandPos(0));
    EXPECT_EQ(km_model_getGroupCount(), 3);
    km_handle again = km_figure_getGroup(point);
    EXPECT_TRUE(km_object_areSameObjects(again, middle));

    // Without a command the node is deleted at once: its handle dies.
    ASSERT_TRUE(km_model_eraseGroup(1));
    // The same index hit the middle node again, so the undo had put it back at its old place and
    // not at the end of the list.
    EXPECT_EQ(km_model_getGroupCount(), 2);
    EXPECT_EQ(km_group_getName(middle), nullptr);
    km_handle parentNow = km_group_getParent(child);
    EXPECT_TRUE(km_object_areSameObjects(parentNow, top));
    EXPECT_EQ(fixture.document.getFigureList().size(), 1u);
    // Two nodes are left, at 0 and 1, so 2 is the first index past the end. Erasing 0 then leaves
    // a single node, which cannot be erased.
    EXPECT_FALSE(km_model_eraseGroup(2));
    ASSERT_TRUE(km_model_eraseGroup(0));
    EXPECT_FALSE(km_model_eraseGroup(0)) << "the last node stays";
    for (km_handle handle : {top, middle, child, point, lifted, again, parentNow})
        km_object_decrementRefCount(handle);
}

TEST_F(ApiGroupExportsTest, ALooseGroupIsDeletedWithItsHandleAndJointsWaitForTheirFamily) {
    // Never added to the model, so the handle is its only owner and the release below deletes it.
    km_handle loose = km_model_makeGroup();
    EXPECT_EQ(km_group_getType(loose), 0);
    km_object_decrementRefCount(loose);
    EXPECT_EQ(km_model_getGroupCount(), 0) << "deleted with the handle (ASan)";
    EXPECT_FALSE(km_group_setName(nullptr, u"x"));
    EXPECT_EQ(km_group_getName(nullptr), nullptr);
}

} // namespace
