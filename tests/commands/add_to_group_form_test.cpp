// The group/joint chooser's form over a real document: the items under the
// root in name order with their numbers, images, lock marks and expanded
// states, the chosen node, and the run command 33130 calls.

#include "commands/QxAddToGroupForm.h"
#include "document/CMy3DViewDoc.h"
#include "figures/groups/QxGroupNode.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Each test fills the empty document with nodes first and builds the form afterwards. An item's
// index in the form and its number are different things: the number is the node's position in the
// document's group list.
struct AddToGroupFormTest : ::testing::Test {
    // Appends the node to the group list, so the order of calls fixes the numbers, starting at 0.
    // A node given no parent appears directly under the root.
    QxGroupNode* addGroupNode(const std::u16string& name, int kind = 0, QxGroupNode* parent = nullptr) {
        auto* node = new QxGroupNode(name, kind);
        document.getGroupList().push_back(node);
        if (parent != nullptr)
            parent->addChild(node);
        return node;
    }
    // The names of an item's children, in order.
    static std::vector<std::u16string> childNames(const QxAddToGroupForm& form, int item) {
        std::vector<std::u16string> names;
        for (const int child : form.items()[static_cast<std::size_t>(item)].children)
            names.push_back(form.items()[static_cast<std::size_t>(child)].name);
        return names;
    }
    // Gives the first item with that name, or -1 if there is none. Callers that index with the
    // result need a name that exists, since -1 cast to an unsigned index is huge.
    static int findItem(const QxAddToGroupForm& form, const std::u16string& name) {
        for (std::size_t i = 0; i < form.items().size(); ++i)
            if (form.items()[i].name == name)
                return static_cast<int>(i);
        return -1;
    }

    CMy3DViewDoc document;
};

// The root is item 0 even in an empty document. Nothing is selected at first, so confirming is
// barred until selectItem(0), and choosing the root yields -1, which no list position can equal.
TEST_F(AddToGroupFormTest, WithoutGroupsOnlyTheRootWhichGivesMinusOne) {
    QxAddToGroupForm form(document, {});
    ASSERT_EQ(form.items().size(), 1u);
    const QxAddToGroupItem& root = form.items()[0];
    EXPECT_EQ(root.name, u"グループ/関節");
    EXPECT_EQ(root.number, -1);
    EXPECT_EQ(root.image, QxGroupItemImage::root);
    EXPECT_TRUE(root.expanded);
    EXPECT_FALSE(form.canConfirm());
    form.selectItem(0);
    EXPECT_TRUE(form.canConfirm());
    EXPECT_EQ(form.chosenNode(), -1);
}

// Names compare by character code, so capital B stands before small b. Sorting does not renumber:
// A was added second, and choosing it gives 1 although it is the first sibling.
TEST_F(AddToGroupFormTest, SiblingsStandInNameOrderWithTheirListPositions) {
    addGroupNode(u"B");
    addGroupNode(u"A");
    addGroupNode(u"b");
    addGroupNode(u"Ａ"); // a full-width letter sorts after every ASCII one
    QxAddToGroupForm form(document, {});
    EXPECT_EQ(childNames(form, 0), (std::vector<std::u16string>{u"A", u"B", u"b", u"Ａ"}));
    EXPECT_EQ(form.items()[static_cast<std::size_t>(findItem(form, u"A"))].number, 1);
    EXPECT_EQ(form.items()[static_cast<std::size_t>(findItem(form, u"B"))].number, 0);
    form.selectItem(findItem(form, u"A"));
    EXPECT_EQ(form.chosenNode(), 1);
    form.selectItem(findItem(form, u"B"));
    EXPECT_EQ(form.chosenNode(), 0);
    // Out of range selects nothing new.
    form.selectItem(99);
    EXPECT_EQ(form.chosenNode(), 0);
}

TEST_F(AddToGroupFormTest, NodesSitUnderTheirParentsWithImagesAndLockMarks) {
    QxGroupNode* body = addGroupNode(u"Body");
    QxGroupNode* arm = addGroupNode(u"Arm", 2, body);
    addGroupNode(u"Hand", 0, arm);
    addGroupNode(u"Leg", 1, body);
    QxGroupNode* locked = addGroupNode(u"Locked");
    locked->selectionLocked = true;
    // The nodes passed here open expanded: Arm does, while its parent Body stays collapsed. Five
    // nodes and the root make the six items.
    QxAddToGroupForm form(document, {arm});
    ASSERT_EQ(form.items().size(), 6u);
    EXPECT_EQ(childNames(form, 0), (std::vector<std::u16string>{u"Body", u"Locked"}));
    const int bodyItem = findItem(form, u"Body");
    const int armItem = findItem(form, u"Arm");
    EXPECT_EQ(childNames(form, bodyItem), (std::vector<std::u16string>{u"Arm", u"Leg"}));
    EXPECT_EQ(childNames(form, armItem), (std::vector<std::u16string>{u"Hand"}));
    EXPECT_EQ(form.items()[static_cast<std::size_t>(armItem)].parent, bodyItem);

    const struct {
        std::u16string name;
        int number;
        QxGroupItemImage image;
        bool locked;
        bool expanded;
    } expected[] = {
        {u"Body", 0, QxGroupItemImage::group, false, false},
        {u"Arm", 1, QxGroupItemImage::joint, false, true},
        {u"Hand", 2, QxGroupItemImage::group, false, false},
        {u"Leg", 3, QxGroupItemImage::joint, false, false},
        {u"Locked", 4, QxGroupItemImage::group, true, false},
    };
    for (const auto& e : expected) {
        const int item = findItem(form, e.name);
        ASSERT_GE(item, 0);
        const QxAddToGroupItem& found = form.items()[static_cast<std::size_t>(item)];
        EXPECT_EQ(found.number, e.number);
        EXPECT_EQ(found.image, e.image);
        EXPECT_EQ(found.locked, e.locked);
        EXPECT_EQ(found.expanded, e.expanded);
    }
    // The nodes themselves are left as they were.
    EXPECT_EQ(arm->fileIndex, 0);
}

TEST_F(AddToGroupFormTest, ANodeOutsideTheListOrReachedTwiceIsListedOnce) {
    QxGroupNode* top = addGroupNode(u"Top");
    QxGroupNode stray(u"Stray", 0); // a child the document does not list
    top->addChild(&stray);
    // stray hangs under Top but has no position in the group list, so it gets no item; the two
    // items are the root and Top.
    QxAddToGroupForm form(document, {});
    EXPECT_EQ(form.items().size(), 2u);
    // stray is destroyed before the fixture's document, so Top has to let go of it first or it
    // would keep a pointer to a dead node.
    top->removeChild(&stray);
}

TEST_F(AddToGroupFormTest, TheRunOfCommand33130UsesTheInstalledChooser) {
    addGroupNode(u"B");
    addGroupNode(u"A");
    struct ScriptedChooser : QxFormDialog<QxAddToGroupForm> {
        std::function<bool(QxAddToGroupForm&)> script;
        bool run(QxAddToGroupForm& form) override { return script(form); }
    } chooser;
    // 99 is no node's number here, so it shows whether chosen was written.
    int chosen = 99;
    EXPECT_FALSE(chooseGroupForFigures(document, {}, chosen)) << "no chooser installed";
    installFormDialog<QxAddToGroupForm>(&chooser);
    chooser.script = [](QxAddToGroupForm& form) {
        form.selectItem(form.items()[0].children[0]); // the root's first child: A
        return true;
    };
    EXPECT_TRUE(chooseGroupForFigures(document, {}, chosen));
    EXPECT_EQ(chosen, 1);
    chooser.script = [](QxAddToGroupForm& form) {
        form.selectItem(2);
        // Item 2 is selected, but run() reports a cancel, so the choice is dropped and chosen
        // keeps its 99.
        return false;
    };
    chosen = 99;
    EXPECT_FALSE(chooseGroupForFigures(document, {}, chosen));
    EXPECT_EQ(chosen, 99);
    // The installed pointer would outlive the local chooser, so it is cleared before the chooser
    // is destroyed.
    installFormDialog<QxAddToGroupForm>(nullptr);
}

} // namespace
