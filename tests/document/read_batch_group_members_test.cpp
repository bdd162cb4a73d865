// New figures of a read that join groups the document already has: the
// batch carries the memberships, applying it adds them, and the import's
// undo record takes them out and back with the figures.

#include "document/QxReadBatch.h"
#include "document/QxReadFileUndoRecord.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPart.h"
#include "tests/document/document_test_support.h"
#include "tests/figures/figure_test_support.h"

namespace {

using ReadBatchGroupMembersTest = DocumentFixture;

TEST_F(ReadBatchGroupMembersTest, MembershipsInOldGroupsAreAppliedUndoneAndRedone) {
    auto* group = new QxGroupNode(u"Old", 0);
    document->getGroupList().push_back(group);
    auto* old = new CoreTestFigure({{0, 0, 0}});
    document->addFigure(old);
    group->addMember(old, false);

    // The prepared batch lists the document's groups as pairs of name and pointer, so figures
    // being read can be matched to a group that already exists.
    QxNativeReadBatch batch = prepareReadBatch(*document, false, true);
    ASSERT_EQ(batch.documentGroups.size(), 1u);
    EXPECT_EQ(batch.documentGroups[0].first, u"Old");
    EXPECT_EQ(batch.documentGroups[0].second, group);

    // Made while the document is still in its old state, and handed to the history only after the
    // batch has been applied.
    auto record = std::make_unique<QxReadFileUndoRecord>(*document);
    // A new figure, and a figure inside a new part, both in the old group;
    // a figure in a new group of the batch.
    auto loose = std::make_unique<CoreTestFigure>(std::vector<Qx3DPoint>{{1, 0, 0}});
    auto inPart = new CoreTestFigure({{2, 0, 0}});
    auto part = std::make_unique<QxPart>();
    part->setFigures({inPart}, true);
    auto newGroup = std::make_unique<QxGroupNode>(u"New", 0);
    auto inNewGroup = std::make_unique<CoreTestFigure>(std::vector<Qx3DPoint>{{3, 0, 0}});
    newGroup->addMember(inNewGroup.get(), false);
    // Kept as a plain pointer because the owning one is moved into the batch below, while the
    // checks still need the figure.
    QxModelFigure* looseFigure = loose.get();
    // Memberships wait in the batch as pairs of group and figure. The figure inside the part needs
    // its own pair, as it is not in the batch's figure list.
    batch.documentGroupMembers.emplace_back(group, looseFigure);
    batch.documentGroupMembers.emplace_back(group, inPart);
    batch.figures.push_back(std::move(loose));
    batch.figures.push_back(std::move(inNewGroup));
    batch.parts.push_back(std::move(part));
    batch.groups.push_back(std::move(newGroup));
    EXPECT_FALSE(group->isMember(looseFigure)) << "nothing touches the old group before applying";

    applyReadBatch(*document, batch);
    EXPECT_TRUE(batch.documentGroupMembers.empty());
    // The old member plus the loose figure and the one in the part make 3; the figure of the new
    // group does not count here.
    EXPECT_EQ(group->getMemberCount(), 3);
    EXPECT_TRUE(group->isMember(looseFigure));
    EXPECT_TRUE(group->isMember(inPart));
    EXPECT_EQ(looseFigure->getGroup(), group);
    document->addUndoRecord(record.release());

    ASSERT_TRUE(document->undoLastEdit());
    // Undo must leave the member that was there before the read, not empty the group.
    EXPECT_EQ(group->getMemberCount(), 1);
    EXPECT_TRUE(group->isMember(old));
    EXPECT_EQ(document->getGroupList().size(), 1u);

    ASSERT_TRUE(document->redoNextEdit());
    EXPECT_EQ(group->getMemberCount(), 3);
    EXPECT_TRUE(group->isMember(looseFigure));
    EXPECT_TRUE(group->isMember(inPart));
    EXPECT_EQ(document->getGroupList().size(), 2u);
    // The new group comes back behind the old one and still has its single member.
    EXPECT_EQ(document->getGroupList()[1]->getMemberCount(), 1);
}

TEST_F(ReadBatchGroupMembersTest, ADroppedBatchLeavesTheOldGroupsAlone) {
    auto* group = new QxGroupNode(u"Old", 0);
    document->getGroupList().push_back(group);
    {
        QxNativeReadBatch batch = prepareReadBatch(*document, false, true);
        auto figure = std::make_unique<CoreTestFigure>(std::vector<Qx3DPoint>{{1, 0, 0}});
        // The figure already names the group, but the group does not list it yet: the state
        // between reading and applying. Destroying the batch at the end of this scope must leave
        // the group's member list as it was.
        figure->setGroup(group);
        batch.documentGroupMembers.emplace_back(group, figure.get());
        batch.figures.push_back(std::move(figure));
    }
    EXPECT_EQ(group->getMemberCount(), 0);
}

} // namespace
