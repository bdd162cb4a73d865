// The frame every document command runs in: the edit's history entry and
// its abandonment, the bone filter, the progress percentage.

#include "commands/document/QxCommandDialogs.h"
#include "commands/document/QxCommandFrame.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxAnimationSettings.h"
#include "figures/basic/QxCameraPathFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxDeleteFiguresUndoRecord.h"
#include "figures/groups/QxFigureGroupUndoRecord.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxGroupUndoRecords.h"
#include "figures/groups/QxJointFigure.h"
#include "figures/groups/QxJointFigureHook.h"
#include "figures/groups/QxJointFigureHookImpl.h"
#include "figures/metafield/QxMetaCell.h"
#include "figures/metafield/QxMetaElement.h"
#include "figures/metafield/QxMetaSurface.h"
#include "metaball/QxMetaBallElement.h"
#include "metaball/QxMetaBallFigure.h"
#include "metaball/QxMetaCurveElement.h"
#include "metaball/QxMetaCurveFigure.h"
#include "metaball/QxMetaSurfaceDrawer.h"
#include "metaball/QxMetaballDocument.h"
#include "tests/commands/document/command_test_support.h"
#include "tests/document/fake_view_manager.h"
#include "tests/support/fault_injection.h"
#include "tests/support/meta_surface_corners.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <vector>

TEST(CommandFrameProgress, PercentIsTruncatedAndOutOfRangeShowsFull) {
    struct Case {
        double fraction;
        int percent;
    };
    const Case cases[] = {{0.0, 0},     {0.999, 99}, {1.0, 100}, {1.5, 100},
                          {-0.2, 100},  {0.5, 50},   {std::numeric_limits<double>::quiet_NaN(), 100},
                          {1e300, 100}};
    for (const Case& c : cases)
        EXPECT_EQ(progressPercent(c.fraction), c.percent) << c.fraction;
}

class CommandFrameTest : public CommandFixture {};

namespace {

QxPointFigure* commandFramePoint(double x) {
    return new QxPointFigure(Qx3DPoint{x, 0, 0});
}

} // namespace

TEST_F(CommandFrameTest, CommitMakesOneEntryAndUndoRestoresTheSources) {
    document->addFigure(commandFramePoint(0));
    document->addFigure(commandFramePoint(1));
    document->getFigureList()[1]->select(true);

    std::vector<int> targets;
    QxCommandSelectionRequest request;
    ASSERT_TRUE(takeCommandTargets(*document, request, 1, targets));
    ASSERT_EQ(targets, std::vector<int>{1});
    {
        QxCommandEdit edit(*document);
        EXPECT_EQ(views.lockDepth, 1);
        edit.addDerivedFigure(commandFramePoint(5), document->getFigureList()[1]);
        edit.removeSources(targets);
        edit.commit(u"テスト");
    }
    EXPECT_EQ(views.lockDepth, 0);
    ASSERT_EQ(document->getFigureList().size(), 2u);
    EXPECT_TRUE(document->getFigureList()[1]->isSelected());
    EXPECT_EQ(historyEntry(0), u"1 テスト");
    document->undoLastEdit();
    ASSERT_EQ(document->getFigureList().size(), 2u);
    std::vector<Qx3DPoint> vertices;
    document->getFigureList()[1]->getVertices(vertices);
    ASSERT_EQ(vertices.size(), 1u);
    EXPECT_DOUBLE_EQ(vertices[0].x, 1.0);
}

TEST_F(CommandFrameTest, AbandonLeavesTheDocumentAndHistoryAsBefore) {
    document->addFigure(commandFramePoint(0));
    document->addFigure(commandFramePoint(1));
    const std::size_t entries = document->undoHistory().historyBox().entries().size();
    QxModelFigure* first = document->getFigureList()[0];
    QxModelFigure* second = document->getFigureList()[1];
    {
        QxCommandEdit edit(*document);
        edit.addDerivedFigure(commandFramePoint(5), second);
        edit.removeSources({0});
        // Destroyed without commit: abandoned.
    }
    EXPECT_EQ(views.lockDepth, 0);
    EXPECT_EQ(document->getFigureList(), (std::vector<QxModelFigure*>{first, second}));
    EXPECT_EQ(document->undoHistory().historyBox().entries().size(), entries);
}

// An edit that adds figures and hands over the removal's record, swept with
// a refused allocation at every point: the document ends whole (one entry)
// or as it was, every original figure in its place and no new one left.
TEST_F(CommandFrameTest, RunningOutAnywhereInAnEditLeavesItWholeOrUndone) {
    for (int i = 0; i < 6; ++i)
        document->addFigure(commandFramePoint(i));
    const std::vector<QxModelFigure*> before = document->getFigureList();
    const auto edit = [&] {
        QxCommandEdit e(*document);
        for (int i = 0; i < 20; ++i)
            e.addFigure(commandFramePoint(10 + i), nullptr);
        e.addRecord(document->replaceFiguresWithUndo({1, 4}));
        e.commit(u"テスト");
    };
    const std::size_t entries = document->undoHistory().historyBox().recordEntryCount();
    const std::uint64_t total = fault_injection::allocationsOf(edit);
    ASSERT_EQ(document->getFigureList().size(), before.size() + 18);
    ASSERT_TRUE(document->undoLastEdit());
    document->undoHistory().clearUndoRecords();
    ASSERT_EQ(document->getFigureList(), before);
    // Once, and from then on.
    for (const std::uint64_t failing : {1u, 0u}) {
        for (std::uint64_t point = 1; point <= total; ++point) {
            SCOPED_TRACE(testing::Message() << "allocation " << point << " of " << total
                                            << (failing == 0 ? ", persistent" : ""));
            {
                fault_injection::AllocationFault fault({point, 0, failing});
                try {
                    edit();
                } catch (const std::bad_alloc&) {
                }
            }
            if (document->undoHistory().historyBox().recordEntryCount() != entries) {
                EXPECT_EQ(document->getFigureList().size(), before.size() + 18);
                ASSERT_TRUE(document->undoLastEdit());
                document->undoHistory().clearUndoRecords();
            }
            ASSERT_EQ(document->getFigureList(), before);
            EXPECT_EQ(views.lockDepth, 0);
        }
    }
}

// ---- Removing figures with one record -------------------------------------------

class ReplaceFiguresTest : public CommandFixture {
protected:
    ReplaceFiguresTest() { installJointFigureHook(); }
    ~ReplaceFiguresTest() override { setJointFigureHook(nullptr); }

    QxModelFigure* addPoint(double x, QxGroupNode* group = nullptr) {
        QxModelFigure* figure = commandFramePoint(x);
        document->addFigure(figure);
        if (group != nullptr)
            group->addMember(figure, false);
        return figure;
    }
    QxGroupNode* addNode(int kind, QxGroupNode* parent, const std::u16string& name) {
        auto* node = new QxGroupNode(name, kind);
        document->getGroupList().push_back(node);
        if (parent != nullptr) {
            node->setParent(parent);
            parent->addChild(node);
        }
        return node;
    }
    QxModelFigure* addJointFigure(QxGroupNode& node) {
        auto* figure = new QxJointFigure(node);
        node.jointFigure = figure;
        document->addFigure(figure);
        return figure;
    }
    std::vector<QxModelFigure*> figures() const { return document->getFigureList(); }
    std::vector<QxGroupNode*> groups() const { return document->getGroupList(); }
    // Empties the document as its destructor does: the balls out of the field
    // while their groups are there, then the nodes, then the figures.
    void clearDocument() {
        for (QxModelFigure* figure : figures())
            figure->removeFromMetaSurface(document.get());
        for (QxGroupNode* node : groups())
            delete node;
        document->getGroupList().clear();
        for (QxModelFigure* figure : figures())
            delete figure;
        document->getFigureList().clear();
    }
    // The figures and nodes of a sweep's document by their places in the
    // order they were made (-1 for none), so that documents made apart
    // compare.
    std::vector<QxModelFigure*> made;
    std::vector<QxGroupNode*> nodes;
    int figureAt(const QxModelFigure* figure) const {
        return static_cast<int>(std::find(made.begin(), made.end(), figure) - made.begin());
    }
    int nodeAt(const QxGroupNode* node) const {
        return node == nullptr
                   ? -1
                   : static_cast<int>(std::find(nodes.begin(), nodes.end(), node) - nodes.begin());
    }
    // The replacement of `leaving` with allocation `point` refused (once, or
    // from then on with failing 0): its record, null when refused.
    std::unique_ptr<QxCompoundUndoRecord> replaceRefusing(const std::vector<int>& leaving,
                                                          std::uint64_t point,
                                                          std::uint64_t failing, bool& refused) {
        std::unique_ptr<QxCompoundUndoRecord> record;
        refused = false;
        fault_injection::AllocationFault fault({point, 0, failing});
        try {
            record.reset(document->replaceFiguresWithUndo(leaving));
        } catch (const std::bad_alloc&) {
            refused = true;
        }
        return record;
    }
};

TEST_F(ReplaceFiguresTest, NoIndexKeepsTheListAndRefreshesTheMetaballField) {
    QxGroupNode* group = addNode(0, nullptr, u"g");
    QxModelFigure* a = addPoint(0, group);
    QxModelFigure* b = addPoint(1);
    document->metaballs().setFieldCurrent(false);
    document->clearGroupsChanged();

    std::unique_ptr<QxCompoundUndoRecord> record(document->replaceFiguresWithUndo({}));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(figures(), (std::vector<QxModelFigure*>{a, b}));
    EXPECT_EQ(groups(), std::vector<QxGroupNode*>{group});
    EXPECT_EQ(a->getGroup(), group);
    ASSERT_EQ(record->getRecordCount(), 2u);
    auto* deletion = dynamic_cast<QxDeleteFiguresUndoRecord*>(record->getRecord(0));
    ASSERT_NE(deletion, nullptr);
    EXPECT_EQ(deletion->getHeldCount(), 0u);
    EXPECT_NE(dynamic_cast<QxFigureGroupUndoRecord*>(record->getRecord(1)), nullptr);
    EXPECT_TRUE(document->metaballs().isFieldCurrent());
    EXPECT_FALSE(document->isGroupsChanged());
    EXPECT_EQ(views.lockDepth, 0);
}

TEST_F(ReplaceFiguresTest, AJointFigureTakesItsNodeAlongAndUndoBringsEverythingBack) {
    QxGroupNode* parent = addNode(0, nullptr, u"親");
    QxGroupNode* joint = addNode(2, parent, u"関節");
    QxGroupNode* child = addNode(0, joint, u"子");
    QxGroupNode* sibling = addNode(0, parent, u"兄弟");
    QxModelFigure* a = addPoint(0, joint);
    QxModelFigure* loose = addPoint(1);
    QxModelFigure* jointFigure = addJointFigure(*joint);
    QxModelFigure* b = addPoint(2, joint);
    QxModelFigure* inChild = addPoint(3, child);
    const std::vector<QxModelFigure*> before = figures();
    const std::vector<QxGroupNode*> groupsBefore = groups();
    document->clearGroupsChanged();

    std::unique_ptr<QxCompoundUndoRecord> record(document->replaceFiguresWithUndo({2}));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(figures(), (std::vector<QxModelFigure*>{a, loose, b, inChild}));
    EXPECT_EQ(groups(), (std::vector<QxGroupNode*>{parent, child, sibling}));
    EXPECT_EQ(a->getGroup(), nullptr);
    EXPECT_EQ(b->getGroup(), nullptr);
    EXPECT_EQ(inChild->getGroup(), child);
    EXPECT_EQ(child->getParent(), parent);
    ASSERT_NE(parent->getChildren(), nullptr);
    EXPECT_EQ(std::count(parent->getChildren()->begin(), parent->getChildren()->end(), child), 1);
    EXPECT_EQ(std::count(parent->getChildren()->begin(), parent->getChildren()->end(), joint), 0);
    EXPECT_TRUE(document->isGroupsChanged());
    // The deletion, the members' group changes, the node.
    ASSERT_EQ(record->getRecordCount(), 3u);
    EXPECT_EQ(dynamic_cast<QxDeleteFiguresUndoRecord*>(record->getRecord(0))->getHeldCount(), 0u);
    auto* nodeRecord = dynamic_cast<QxGroupListUndoRecord*>(record->getRecord(2));
    ASSERT_NE(nodeRecord, nullptr);
    EXPECT_EQ(nodeRecord->getHeldNode(), joint);
    EXPECT_EQ(nodeRecord->getHeldJointFigure(), jointFigure);

    record->undo();
    EXPECT_EQ(figures(), before);
    EXPECT_EQ(groups(), groupsBefore);
    EXPECT_EQ(a->getGroup(), joint);
    EXPECT_EQ(b->getGroup(), joint);
    EXPECT_TRUE(joint->isMember(a));
    EXPECT_TRUE(joint->isMember(b));
    EXPECT_EQ(joint->getParent(), parent);
    EXPECT_EQ(child->getParent(), joint);
    ASSERT_NE(joint->getChildren(), nullptr);
    EXPECT_EQ(*joint->getChildren(), std::vector<QxGroupNode*>{child});
    EXPECT_EQ(jointFigure->getGroup(), joint);

    record->redo();
    EXPECT_EQ(figures(), (std::vector<QxModelFigure*>{a, loose, b, inChild}));
    EXPECT_EQ(groups(), (std::vector<QxGroupNode*>{parent, child, sibling}));
    EXPECT_EQ(a->getGroup(), nullptr);
    EXPECT_FALSE(joint->isMember(a));
    EXPECT_EQ(child->getParent(), parent);
}

TEST_F(ReplaceFiguresTest, JointAndPlainFiguresTogetherUndoToTheirPlaces) {
    QxGroupNode* first = addNode(1, nullptr, u"一");
    QxGroupNode* second = addNode(3, nullptr, u"二");
    QxModelFigure* member = addPoint(0, first);
    QxModelFigure* firstFigure = addJointFigure(*first);
    QxModelFigure* gone = addPoint(1, second);
    QxModelFigure* secondFigure = addJointFigure(*second);
    QxModelFigure* kept = addPoint(2, second);
    const std::vector<QxModelFigure*> before = figures();

    std::unique_ptr<QxCompoundUndoRecord> record(
        document->replaceFiguresWithUndo({3, 1, 2, 1}));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(figures(), (std::vector<QxModelFigure*>{member, kept}));
    EXPECT_TRUE(groups().empty());
    EXPECT_EQ(member->getGroup(), nullptr);
    EXPECT_EQ(kept->getGroup(), nullptr);
    ASSERT_EQ(record->getRecordCount(), 4u);

    record->undo();
    EXPECT_EQ(figures(), before);
    EXPECT_EQ(groups(), (std::vector<QxGroupNode*>{first, second}));
    EXPECT_EQ(member->getGroup(), first);
    EXPECT_EQ(gone->getGroup(), second);
    EXPECT_EQ(kept->getGroup(), second);
    EXPECT_EQ(firstFigure->getGroup(), first);
    EXPECT_EQ(secondFigure->getGroup(), second);
    record->redo();
    EXPECT_EQ(figures(), (std::vector<QxModelFigure*>{member, kept}));
}

TEST_F(ReplaceFiguresTest, RemovingEveryMemberOfAPlainGroupKeepsTheGroup) {
    QxGroupNode* group = addNode(0, nullptr, u"g");
    QxModelFigure* a = addPoint(0, group);
    QxModelFigure* b = addPoint(1, group);
    QxModelFigure* other = addPoint(2);

    std::unique_ptr<QxCompoundUndoRecord> record(document->replaceFiguresWithUndo({0, 1}));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(figures(), std::vector<QxModelFigure*>{other});
    EXPECT_EQ(groups(), std::vector<QxGroupNode*>{group});
    EXPECT_EQ(group->getMemberCount(), 0);
    EXPECT_EQ(record->getRecordCount(), 2u);

    record->undo();
    EXPECT_EQ(figures(), (std::vector<QxModelFigure*>{a, b, other}));
    EXPECT_EQ(a->getGroup(), group);
    EXPECT_EQ(b->getGroup(), group);
    EXPECT_EQ(group->getMemberCount(), 2);
}

// A heap that runs out anywhere in the replacement leaves every figure in
// the list, in its place and its group; past the last allocation it is whole.
TEST_F(ReplaceFiguresTest, RunningOutAnywhereLeavesTheListAsItWas) {
    QxGroupNode* group = addNode(0, nullptr, u"g");
    for (int i = 0; i < 12; ++i)
        addPoint(i, i % 3 == 0 ? group : nullptr);
    const std::vector<QxModelFigure*> before = figures();
    const std::vector<int> leaving{1, 3, 4, 9, 11};
    const std::uint64_t total = fault_injection::allocationsOf([&] {
        std::unique_ptr<QxCompoundUndoRecord> record(document->replaceFiguresWithUndo(leaving));
        ASSERT_NE(record, nullptr);
        record->undo();
    });
    ASSERT_GT(total, 3u);
    ASSERT_EQ(figures(), before);
    // Once, and from then on.
    for (const std::uint64_t failing : {1u, 0u}) {
        for (std::uint64_t point = 1; point <= total; ++point) {
            SCOPED_TRACE(testing::Message() << "allocation " << point << " of " << total
                                            << (failing == 0 ? ", persistent" : ""));
            bool refused = false;
            std::unique_ptr<QxCompoundUndoRecord> record =
                replaceRefusing(leaving, point, failing, refused);
            if (!refused) {
                ASSERT_NE(record, nullptr);
                EXPECT_EQ(figures().size(), before.size() - leaving.size());
                record->undo();
            }
            ASSERT_EQ(figures(), before);
            for (std::size_t i = 0; i < before.size(); ++i)
                EXPECT_EQ(before[i]->getGroup(), i % 3 == 0 ? group : nullptr) << "figure " << i;
            EXPECT_EQ(group->getMemberCount(), 4);
            EXPECT_EQ(views.lockDepth, 0);
        }
    }
}

// The same sweep over joint nodes, one a child of the other, in both orders
// of the group list, their joint figures replaced with plain figures in and
// out of groups: a refusal leaves the figures, their groups and the tree as
// they were; past the last allocation the record's undo brings them back.
// Every point starts from a document made afresh, so that no list keeps room
// an earlier run left in it.
TEST_F(ReplaceFiguresTest, RunningOutAnywhereAmongJointsLeavesTheTreeAsItWas) {
    // Figures and nodes by their places in the order they were made (-1 for
    // none), so that shapes of documents made apart compare.
    struct Shape {
        std::vector<int> list;
        std::vector<int> figureGroups;
        std::vector<bool> listed;
        std::vector<int> groupList;
        std::vector<int> parents;
        std::vector<std::vector<int>> children;
        std::vector<int> memberCounts;
    };
    const auto placesOf = [&](const std::vector<QxGroupNode*>& list) {
        std::vector<int> places;
        for (const QxGroupNode* node : list)
            places.push_back(nodeAt(node));
        return places;
    };
    // The lists first: a figure or node out of them may be gone.
    const auto expectShape = [&](const Shape& want) {
        std::vector<int> list;
        for (const QxModelFigure* figure : figures())
            list.push_back(figureAt(figure));
        ASSERT_EQ(list, want.list);
        ASSERT_EQ(placesOf(groups()), want.groupList);
        Shape got;
        for (QxModelFigure* figure : made) {
            QxGroupNode* group = figure->getGroup();
            got.figureGroups.push_back(nodeAt(group));
            got.listed.push_back(group == nullptr || group->isMember(figure) ||
                                 group->jointFigure == figure);
        }
        for (const QxGroupNode* node : nodes) {
            got.parents.push_back(nodeAt(node->getParent()));
            got.children.push_back(node->getChildren() != nullptr ? placesOf(*node->getChildren())
                                                                  : std::vector<int>{});
            got.memberCounts.push_back(node->getMemberCount());
        }
        EXPECT_EQ(got.figureGroups, want.figureGroups);
        EXPECT_EQ(got.listed, want.listed);
        EXPECT_EQ(got.parents, want.parents);
        EXPECT_EQ(got.children, want.children);
        EXPECT_EQ(got.memberCounts, want.memberCounts);
    };

    // 0 root: 1 sibling, 2 upper joint: 3 lower joint: 4 inner, 6 a later
    // sibling; 5 a joint apart. The upper joint sits between the root's other
    // children, so that its place among them is checked too. The group list
    // holds them in the case's order.
    const auto makeDocument = [&](const std::vector<int>& order) {
        clearDocument();

        QxGroupNode* root = addNode(0, nullptr, u"根");
        QxGroupNode* sibling = addNode(0, root, u"兄弟");
        QxGroupNode* upper = addNode(2, root, u"上");
        QxGroupNode* lower = addNode(1, upper, u"下");
        QxGroupNode* inner = addNode(0, lower, u"内");
        QxGroupNode* apart = addNode(3, nullptr, u"離");
        QxGroupNode* later = addNode(0, root, u"後");
        nodes = groups();
        for (std::size_t i = 0; i < nodes.size(); ++i)
            document->getGroupList()[i] = nodes[static_cast<std::size_t>(order[i])];

        addPoint(0, root);
        addPoint(1, upper);
        addJointFigure(*upper);
        addPoint(2, lower);
        addPoint(3);
        addJointFigure(*lower);
        addPoint(4, inner);
        addPoint(5, upper);
        addPoint(6, root);
        addJointFigure(*apart);
        addPoint(7, apart);
        addPoint(8, lower);
        addPoint(9, sibling);
        addPoint(10, later);
        made = figures();
    };
    // Both joints, the loose point, members of the root, the upper and the
    // lower joint.
    const std::vector<int> leaving{2, 5, 4, 8, 7, 11};
    const Shape before{{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13},
                       {0, 2, 2, 3, -1, 3, 4, 2, 0, 5, 5, 3, 1, 6},
                       std::vector<bool>(14, true),
                       {},
                       {-1, 0, 0, 2, 3, -1, 0},
                       {{1, 2, 6}, {}, {3}, {4}, {}, {}, {}},
                       {2, 1, 2, 2, 1, 1, 1}};
    // The members of both joints without a group, the inner group under the
    // root; the deleted figures out of their groups, held by the record.
    const Shape after{{0, 1, 3, 6, 9, 10, 12, 13},
                      {0, -1, 2, -1, -1, 3, 4, -1, -1, 5, 5, -1, 1, 6},
                      std::vector<bool>(14, true),
                      {0, 1, 4, 5, 6},
                      {-1, 0, -1, -1, 0, -1, 0},
                      {{1, 6, 4}, {}, {}, {}, {}, {}, {}},
                      {1, 1, 0, 0, 1, 1, 1}};

    struct Case {
        const char* name;
        std::vector<int> order;
    };
    const Case cases[] = {
        {"parent joint first", {0, 1, 2, 3, 4, 5, 6}},
        {"child joint first", {0, 1, 3, 4, 2, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shape was = before;
        was.groupList = c.order;
        makeDocument(c.order);
        expectShape(was);
        ASSERT_FALSE(HasFailure());
        const std::uint64_t total = fault_injection::allocationsOf([&] {
            std::unique_ptr<QxCompoundUndoRecord> record(document->replaceFiguresWithUndo(leaving));
            ASSERT_NE(record, nullptr);
            expectShape(after);
            record->undo();
        });
        expectShape(was);
        ASSERT_FALSE(HasFailure());
        ASSERT_GT(total, 3u);

        // Once, and from then on.
        for (const std::uint64_t failing : {1u, 0u}) {
            for (std::uint64_t point = 1; point <= total; ++point) {
                SCOPED_TRACE(testing::Message() << "allocation " << point << " of " << total
                                                << (failing == 0 ? ", persistent" : ""));
                makeDocument(c.order);
                bool refused = false;
                std::unique_ptr<QxCompoundUndoRecord> record =
                    replaceRefusing(leaving, point, failing, refused);
                if (!refused) {
                    ASSERT_NE(record, nullptr);
                    expectShape(after);
                    ASSERT_FALSE(HasFailure());
                    record->undo();
                }
                expectShape(was);
                // A document left otherwise cannot be taken apart safely.
                ASSERT_FALSE(HasFailure());
                EXPECT_EQ(views.lockDepth, 0);
            }
        }
    }
}

// The same sweep with metaball elements in the tree: one ball loses the joint
// it belonged to, two leave with the replaced figures (one of them a member
// of a leaving joint), one stays in a group that stays, so that the field
// changes after the replacement. A refusal anywhere, in that change too,
// leaves the figures, their groups, the tree and the members exactly as they
// were, and the surface either exactly as it was, or made again in a field
// of its own: at once after a single refusal, and, while every allocation is
// refused, set aside until the next update makes it; past the last
// allocation the record's undo brings them back and the surface is the one
// it was.
// The metaball sweeps each take minutes in the sanitizer build: each is a
// suite of its own, so that they run side by side.
class ReplaceFiguresAmongMetaballsSweep : public ReplaceFiguresTest {};

TEST_F(ReplaceFiguresAmongMetaballsSweep, RunningOutAnywhereLeavesTheSurfaceAsItWas) {
    struct State {
        std::vector<int> list;
        std::vector<int> groupList;
        std::vector<int> figureGroups;
        std::vector<int> elementGroups;
        std::vector<int> parents;
        std::vector<std::vector<int>> children;
        std::vector<std::vector<int>> members;
        bool fieldCurrent = false;
        int elements = 0;
        std::vector<float> surface; // each polygon's vertices, in store order
        std::size_t polygons = 0;
        std::size_t drawn = 0;
    };
    std::vector<QxMetaFigure*> balls;
    // The lists alone first: a figure or node out of them may be gone.
    const auto state = [&](bool listsOnly = false) {
        State s;
        for (const QxModelFigure* figure : figures())
            s.list.push_back(figureAt(figure));
        for (const QxGroupNode* node : groups())
            s.groupList.push_back(nodeAt(node));
        if (listsOnly)
            return s;
        for (const QxModelFigure* figure : made)
            s.figureGroups.push_back(nodeAt(figure->getGroup()));
        for (const QxMetaFigure* ball : balls)
            s.elementGroups.push_back(nodeAt(ball->getMetaElement()->group));
        for (const QxGroupNode* node : nodes) {
            s.parents.push_back(nodeAt(node->getParent()));
            std::vector<int> children;
            if (node->getChildren() != nullptr)
                for (const QxGroupNode* child : *node->getChildren())
                    children.push_back(nodeAt(child));
            s.children.push_back(children);
            std::vector<QxModelFigure*> members;
            node->getMembers(members);
            std::vector<int> places;
            for (const QxModelFigure* member : members)
                places.push_back(figureAt(member));
            s.members.push_back(places);
        }
        QxMetaballDocument& meta = document->metaballs();
        s.fieldCurrent = meta.isFieldCurrent();
        const QxMetaSurface* field = meta.getMetaSurface();
        if (field == nullptr)
            return s;
        s.elements = field->getElementIndex().getCount();
        const std::vector<const QxMetaPolygon*> polygons = field->collectPolygons();
        s.polygons = polygons.size();
        for (const QxMetaPolygon* polygon : polygons)
            for (int n = 0; n < polygon->getCount(); ++n) {
                const QxMetaVertex* v = polygon->getVertex(n);
                s.surface.insert(s.surface.end(), {v->x, v->y, v->z});
            }
        if (meta.getMetaSurfaceDrawer() != nullptr)
            s.drawn = meta.getMetaSurfaceDrawer()->getPolygons().size();
        return s;
    };
    const auto expectState = [&](const State& want, const State& got) {
        ASSERT_EQ(got.list, want.list);
        ASSERT_EQ(got.groupList, want.groupList);
        EXPECT_EQ(got.figureGroups, want.figureGroups);
        EXPECT_EQ(got.elementGroups, want.elementGroups);
        EXPECT_EQ(got.parents, want.parents);
        EXPECT_EQ(got.children, want.children);
        EXPECT_EQ(got.members, want.members);
        EXPECT_EQ(got.fieldCurrent, want.fieldCurrent);
        EXPECT_EQ(got.elements, want.elements);
        EXPECT_EQ(got.polygons, want.polygons);
        EXPECT_EQ(got.drawn, want.drawn);
        EXPECT_EQ(got.surface, want.surface);
    };
    // The polygons' corners as a set to a thousandth, for a surface built
    // again in another order (its sums run in another order too).
    const auto corners = [](const std::vector<float>& surface) {
        const auto rounded = [](float v) { return std::lround(v * 1000.0f); };
        std::vector<std::array<long, 3>> out;
        for (std::size_t i = 0; i + 2 < surface.size(); i += 3)
            out.push_back({rounded(surface[i]), rounded(surface[i + 1]), rounded(surface[i + 2])});
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    };

    // 0 root: 1 upper joint: 2 lower joint: 3 inner: 5 a joint alone under
    // it; 4 a later sibling of the upper joint.
    const auto makeDocument = [&] {
        clearDocument();
        balls.clear();
        // Cells fine enough for the balls to cross some.
        document->metaballs().setVoxelSizeValue(0.5f);

        QxGroupNode* root = addNode(0, nullptr, u"根");
        QxGroupNode* upper = addNode(2, root, u"上");
        QxGroupNode* lower = addNode(1, upper, u"下");
        QxGroupNode* inner = addNode(0, lower, u"内");
        addNode(0, root, u"後");
        QxGroupNode* tip = addNode(3, inner, u"端");
        nodes = groups();
        const auto addBall = [&](double x, QxGroupNode* group) {
            auto* ball = new QxMetaBallFigure();
            ball->setShape(
                new QxMetaBallElement({Qx3DPoint(x, 0.5 * x, 0), 2.5}, {255, 255, 255}, nullptr));
            document->addFigure(ball);
            if (group != nullptr)
                group->addMember(ball, false);
            ball->addToMetaSurface(document.get());
            balls.push_back(ball);
        };
        addPoint(0, root);
        addBall(0, upper);
        addJointFigure(*upper);
        addBall(3, nullptr);
        addJointFigure(*lower);
        addBall(6, inner);
        addPoint(1, lower);
        addBall(9, lower);
        addJointFigure(*tip);
        made = figures();
    };
    // The three joints, the loose ball and the lower joint's ball.
    const std::vector<int> leaving{2, 4, 3, 7, 8};

    makeDocument();
    const State before = state();
    ASSERT_TRUE(before.fieldCurrent);
    ASSERT_EQ(before.elements, 4);
    ASSERT_FALSE(before.surface.empty());
    ASSERT_EQ(before.elementGroups, (std::vector<int>{1, -1, 3, 2}));
    std::unique_ptr<QxCompoundUndoRecord> record;
    const std::uint64_t total = fault_injection::allocationsOf(
        [&] { record.reset(document->replaceFiguresWithUndo(leaving)); });
    ASSERT_NE(record, nullptr);
    ASSERT_GT(total, 3u);
    {
        const State after = state();
        EXPECT_EQ(after.list, (std::vector<int>{0, 1, 5, 6}));
        EXPECT_EQ(after.elementGroups, (std::vector<int>{-1, -1, 3, -1}));
        EXPECT_EQ(after.parents, (std::vector<int>{-1, -1, -1, 0, 0, -1}));
        EXPECT_EQ(after.children[3], std::vector<int>{});
        EXPECT_EQ(after.elements, 2);
        EXPECT_TRUE(after.fieldCurrent);
        EXPECT_FALSE(after.surface.empty());
        EXPECT_NE(corners(after.surface), corners(before.surface)) << "the field was rebuilt";
        EXPECT_EQ(after.drawn, after.polygons) << "the drawer shows the new surface";
        ASSERT_FALSE(HasFailure());
    }
    record->undo();
    record.reset();
    {
        const State undone = state();
        EXPECT_EQ(corners(undone.surface), corners(before.surface));
        State same = undone;
        same.surface = before.surface;
        expectState(before, same);
        ASSERT_FALSE(HasFailure());
    }

    // Once, and from then on; each way the surface can be left is reached.
    for (const std::uint64_t failing : {1u, 0u}) {
        int madeAgain = 0;
        int setAside = 0;
        for (std::uint64_t point = 1; point <= total; ++point) {
            SCOPED_TRACE(testing::Message() << "allocation " << point << " of " << total
                                            << (failing == 0 ? ", persistent" : ""));
            makeDocument();
            const State was = state();
            const QxMetaSurface* const wasField = document->metaballs().getMetaSurface();
            bool refused = false;
            std::unique_ptr<QxCompoundUndoRecord> record =
                replaceRefusing(leaving, point, failing, refused);
            if (refused) {
                const State lists = state(true);
                ASSERT_EQ(lists.list, was.list);
                ASSERT_EQ(lists.groupList, was.groupList);
                State now = state();
                QxMetaballDocument& meta = document->metaballs();
                if (meta.getMetaSurface() == wasField) {
                    expectState(was, now);
                } else {
                    ++madeAgain;
                    if (meta.getMetaSurface() == nullptr) {
                        ++setAside;
                        EXPECT_EQ(failing, 0u)
                            << "a heap with room again shows the surface at once";
                        EXPECT_FALSE(now.fieldCurrent);
                        EXPECT_EQ(meta.getMetaSurfaceDrawer(), nullptr);
                        EXPECT_TRUE(meta.updateMetaSurface());
                        now = state();
                    }
                    EXPECT_EQ(corners(now.surface), corners(was.surface));
                    State same = now;
                    same.surface = was.surface;
                    expectState(was, same);
                }
            } else {
                ASSERT_NE(record, nullptr);
                EXPECT_EQ(figures().size(), 4u);
                record->undo();
                const State undone = state();
                EXPECT_EQ(corners(undone.surface), corners(was.surface));
                State same = undone;
                same.surface = was.surface;
                expectState(was, same);
            }
            // A document left otherwise cannot be taken apart safely.
            ASSERT_FALSE(HasFailure());
            EXPECT_EQ(views.lockDepth, 0);
        }
        EXPECT_GT(madeAgain, 0);
        EXPECT_EQ(setAside > 0, failing == 0);
    }
}

// A cluster of three balls among 25 far ones: two in a joint whose group is
// a blending boundary, one loose beside them. Deleting the loose ball, or the
// joint (its balls then leave the group and blend with the loose one),
// remakes only the cells around the cluster in the field that stays, and the
// surface is the one a full pass over the field's elements makes; the
// record's undo brings back the surface there was.
TEST_F(ReplaceFiguresTest, DeletingOrRegroupingMetaballsRemakesOnlyTheirRegion) {
    using Key = std::array<int, 3>;
    const auto cellsOf = [](const QxMetaSurface& field) {
        std::vector<const QxMetaCell*> cells;
        field.collectCells(cells);
        std::map<Key, const QxMetaCell*> out;
        for (const QxMetaCell* cell : cells)
            out.emplace(Key{cell->i, cell->j, cell->k}, cell);
        return out;
    };
    // Cell by cell, polygon by polygon, corner by corner (to a ten-thousandth:
    // the sums run over the elements in another order).
    const auto expectSameSurface = [&](const QxMetaSurface& got, const QxMetaSurface& want) {
        const auto gotCells = cellsOf(got);
        const auto wantCells = cellsOf(want);
        ASSERT_EQ(got.getPolygonTotal(), want.getPolygonTotal());
        ASSERT_EQ(gotCells.size(), wantCells.size());
        auto g = gotCells.begin();
        for (const auto& [key, cell] : wantCells) {
            ASSERT_EQ(g->first, key);
            ASSERT_EQ(g->second->polygonCount, cell->polygonCount);
            for (int p = 0; p < cell->polygonCount; ++p) {
                const QxMetaPolygon& a = g->second->polygons[static_cast<std::size_t>(p)];
                const QxMetaPolygon& b = cell->polygons[static_cast<std::size_t>(p)];
                ASSERT_EQ(a.getCount(), b.getCount());
                for (int n = 0; n < a.getCount(); ++n) {
                    ASSERT_NEAR(a.getVertex(n)->x, b.getVertex(n)->x, 1e-4);
                    ASSERT_NEAR(a.getVertex(n)->y, b.getVertex(n)->y, 1e-4);
                    ASSERT_NEAR(a.getVertex(n)->z, b.getVertex(n)->z, 1e-4);
                }
            }
            ++g;
        }
    };
    const auto fullPassOf = [](const QxMetaSurface& field) {
        std::unique_ptr<QxMetaSurface> fresh = field.makeEmptyCopy();
        std::vector<const QxMetaElement*> elements;
        field.getElementIndex().getAll(elements);
        for (const QxMetaElement* element : elements)
            fresh->addElement(element, nullptr, false);
        fresh->polygonize();
        return fresh;
    };

    QxModelFigure* loose = nullptr;
    QxModelFigure* joint = nullptr;
    const auto makeDocument = [&] {
        clearDocument();
        document->metaballs().setVoxelSizeValue(0.5f);
        QxGroupNode* boundary = addNode(2, nullptr, u"境");
        boundary->metaballFusion = 1;
        const auto addBall = [&](double x, double y, QxGroupNode* group) {
            auto* ball = new QxMetaBallFigure();
            ball->setShape(
                new QxMetaBallElement({Qx3DPoint(x, y, 0), 2.5}, {255, 255, 255}, nullptr));
            document->addFigure(ball);
            if (group != nullptr)
                group->addMember(ball, false);
            ball->addToMetaSurface(document.get());
            return ball;
        };
        addBall(0, 0, boundary);
        addBall(2, 0, boundary);
        joint = addJointFigure(*boundary);
        loose = addBall(1, 1.5, nullptr);
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j)
                addBall(20 + 10 * i, 10 * j, nullptr);
    };

    struct Case {
        const char* name;
        bool regroup;
    };
    const Case cases[] = {{"the loose ball deleted", false},
                          {"the joint deleted, its balls regrouped", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeDocument();
        QxMetaballDocument& meta = document->metaballs();
        const QxMetaSurface* const field = meta.getMetaSurface();
        ASSERT_NE(field, nullptr);
        std::unique_ptr<QxMetaSurface> before = fullPassOf(*field);
        expectSameSurface(*field, *before);
        const auto cellsBefore = cellsOf(*field);
        const std::vector<QxModelFigure*> list = figures();
        const int index = static_cast<int>(
            std::find(list.begin(), list.end(), c.regroup ? joint : loose) - list.begin());

        std::unique_ptr<QxCompoundUndoRecord> record(document->replaceFiguresWithUndo({index}));
        ASSERT_NE(record, nullptr);
        ASSERT_EQ(meta.getMetaSurface(), field) << "the field stays";
        EXPECT_FALSE(field->lastUpdateWasFull());
        EXPECT_TRUE(meta.isFieldCurrent());
        EXPECT_EQ(field->getElementIndex().getCount(), c.regroup ? 28 : 27);
        ASSERT_NE(meta.getMetaSurfaceDrawer(), nullptr);
        EXPECT_EQ(meta.getMetaSurfaceDrawer()->getPolygons().size(),
                  static_cast<std::size_t>(field->getPolygonTotal()));
        // The far balls' cells (from x = 10 on) are the ones there were.
        const auto cellsAfter = cellsOf(*field);
        std::size_t far = 0;
        std::size_t kept = 0;
        for (const auto& [key, cell] : cellsBefore) {
            if (field->getOrigin()[0] + key[0] * field->getVoxelSize()[0] < 10.0)
                continue;
            ++far;
            const auto it = cellsAfter.find(key);
            if (it != cellsAfter.end() && it->second == cell)
                ++kept;
        }
        EXPECT_GT(far, 0u);
        EXPECT_EQ(kept, far) << "a far cell was made again";
        EXPECT_GT(kept * 4, cellsAfter.size() * 3) << "most of the field is kept";
        std::unique_ptr<QxMetaSurface> full = fullPassOf(*field);
        expectSameSurface(*field, *full);
        EXPECT_NE(full->getPolygonTotal(), before->getPolygonTotal());

        record->undo();
        record.reset();
        ASSERT_EQ(meta.getMetaSurface(), field);
        expectSameSurface(*field, *before);
        ASSERT_FALSE(HasFailure());
    }
}

// A command that adds a ball to a group and replaces four figures, two balls
// and a curve ball among them, then runs out itself, swept with every allocation of the
// command and of its rollback refused, once and from then on: the rollback
// never fails (it runs from the edit's destructor), the figures, their
// groups and the group's members come back exactly, and the next update
// makes the surface a field built afresh from the balls' elements makes.
class AbandonedEditAmongMetaballsSweep : public ReplaceFiguresTest {};

TEST_F(AbandonedEditAmongMetaballsSweep, RunningOutAnywherePutsTheBallsBackWhole) {
    std::vector<QxMetaFigure*> balls;
    // Made inside the sweep too: a ball whose element finds no room goes.
    const auto newBall = [](double x) {
        auto ball = std::make_unique<QxMetaBallFigure>();
        ball->setShape(
            new QxMetaBallElement({Qx3DPoint(x, 0.5 * x, 0), 2.5}, {255, 255, 255}, nullptr));
        return ball.release();
    };
    const auto makeDocument = [&] {
        clearDocument();
        balls.clear();
        // Cells coarse enough for a short sweep.
        document->metaballs().setVoxelSizeValue(1.0f);

        QxGroupNode* group = addNode(0, nullptr, u"g");
        nodes = groups();
        const auto addBall = [&](double x, QxGroupNode* in) {
            QxMetaFigure* ball = newBall(x);
            document->addFigure(ball);
            if (in != nullptr)
                in->addMember(ball, false);
            ball->addToMetaSurface(document.get());
            balls.push_back(ball);
        };
        addBall(0, group);
        addPoint(1, group);
        addBall(3, nullptr);
        addBall(6, group);
        auto* curve = new QxMetaCurveFigure();
        curve->setShape(new QxMetaCurveElement(
            {1.0},
            QxNurbsCurve({0, 0, 1, 2, 2}, 1, {{0, 3, 0, 1}, {4, 4, 0, 1}, {8, 3, 0, 1}}, false),
            {255, 255, 255}));
        document->addFigure(curve);
        group->addMember(curve, false);
        curve->addToMetaSurface(document.get());
        balls.push_back(curve);
        made = figures();
    };
    struct Lists {
        std::vector<int> list;
        std::vector<int> figureGroups;
        std::vector<int> elementGroups;
        std::vector<int> members;
    };
    const auto expectLists = [](const Lists& want, const Lists& got) {
        EXPECT_EQ(got.list, want.list);
        EXPECT_EQ(got.figureGroups, want.figureGroups);
        EXPECT_EQ(got.elementGroups, want.elementGroups);
        EXPECT_EQ(got.members, want.members);
    };
    const auto lists = [&] {
        Lists l;
        for (const QxModelFigure* figure : figures())
            l.list.push_back(figureAt(figure));
        for (const QxModelFigure* figure : made)
            l.figureGroups.push_back(nodeAt(figure->getGroup()));
        for (const QxMetaFigure* ball : balls)
            l.elementGroups.push_back(nodeAt(ball->getMetaElement()->group));
        std::vector<QxModelFigure*> members;
        nodes[0]->getMembers(members);
        for (const QxModelFigure* member : members)
            l.members.push_back(figureAt(member));
        return l;
    };
    using Surface = MetaSurfaceCorners;
    const auto surfaceOf = metaSurfaceCornersOf;
    // A field of the balls' elements polygonized from scratch on the
    // document field's grid.
    const auto afresh = [&] {
        std::unique_ptr<QxMetaSurface> field =
            document->metaballs().getMetaSurface()->makeEmptyCopy();
        for (const QxMetaFigure* ball : balls)
            field->addElement(ball->getMetaElement(), nullptr, false);
        field->polygonize();
        return surfaceOf(*field);
    };
    const std::vector<int> leaving{0, 1, 3, 4};
    const auto edit = [&] {
        QxCommandEdit e(*document);
        e.addFigure(newBall(4.5), nodes[0]);
        e.removeSources(leaving);
        throw std::bad_alloc(); // the command's own step ran out
    };

    makeDocument();
    const Lists was = lists();
    ASSERT_EQ(was.members, (std::vector<int>{0, 1, 3, 4}));
    const Surface scratch = afresh();
    ASSERT_GT(scratch.polygons, 0u);
    // Counted here: the edit ends by throwing.
    std::uint64_t total = 0;
    {
        fault_injection::AllocationFault counting({UINT64_MAX, 0, 0});
        try {
            edit();
        } catch (const std::bad_alloc&) {
        }
        total = counting.counted();
    }
    ASSERT_GT(total, 10u);
    expectLists(was, lists());
    ASSERT_FALSE(HasFailure());

    // Once, and from then on.
    for (const std::uint64_t failing : {1u, 0u}) {
        for (std::uint64_t point = 1; point <= total; ++point) {
            SCOPED_TRACE(testing::Message() << "allocation " << point << " of " << total
                                            << (failing == 0 ? ", persistent" : ""));
            makeDocument();
            {
                fault_injection::AllocationFault fault({point, 0, failing});
                try {
                    edit();
                } catch (const std::bad_alloc&) {
                }
            }
            expectLists(was, lists());
            ASSERT_FALSE(HasFailure());
            EXPECT_EQ(views.lockDepth, 0);
            QxMetaballDocument& meta = document->metaballs();
            const Surface got = updatedMetaSurfaceCornersOf(meta);
            ASSERT_NE(meta.getMetaSurface(), nullptr);
            ASSERT_NE(meta.getMetaSurfaceDrawer(), nullptr);
            EXPECT_EQ(meta.getMetaSurface()->getElementIndex().getCount(), 4);
            EXPECT_EQ(got.polygons, scratch.polygons);
            EXPECT_EQ(got.corners, scratch.corners);
            ASSERT_FALSE(HasFailure());
        }
    }
}

// A command that takes out a joint whose members are balls, a curve ball and
// a point (one ball under a group below the joint, one loose), then runs out
// itself or commits, swept with every allocation of the command and of its
// rollback refused, once and from then on: the rollback runs from the edit's
// destructor and never fails, the figures, their groups, the tree, the
// members and the balls' field flags come back exactly (after the entry's
// undo when it was made), and the next update makes the surface the document
// had. The command that runs out and the one that commits are two suites.
class AbandonedEditTakingOutAJointOfBallsSweep : public ReplaceFiguresTest,
                                                 public testing::WithParamInterface<bool> {};

TEST_P(AbandonedEditTakingOutAJointOfBallsSweep, RunningOutAnywherePutsItBackWhole) {
    std::vector<QxMetaFigure*> balls;
    const auto newBall = [](double x) {
        auto ball = std::make_unique<QxMetaBallFigure>();
        ball->setShape(
            new QxMetaBallElement({Qx3DPoint(x, 0.5 * x, 0), 2.5}, {255, 255, 255}, nullptr));
        return ball.release();
    };
    // 0 root: 1 joint: 2 inner.
    int jointIndex = -1;
    const auto makeDocument = [&] {
        clearDocument();
        balls.clear();
        // Cells coarse enough for a short sweep.
        document->metaballs().setVoxelSizeValue(1.25f);

        QxGroupNode* root = addNode(0, nullptr, u"根");
        QxGroupNode* joint = addNode(2, root, u"関節");
        QxGroupNode* inner = addNode(0, joint, u"内");
        nodes = groups();
        const auto addBall = [&](QxMetaFigure* ball, QxGroupNode* in) {
            document->addFigure(ball);
            if (in != nullptr)
                in->addMember(ball, false);
            ball->addToMetaSurface(document.get());
            balls.push_back(ball);
        };
        addBall(newBall(0), joint);
        addPoint(1, joint);
        addJointFigure(*joint);
        jointIndex = static_cast<int>(figures().size()) - 1;
        addBall(newBall(-3), nullptr);
        addBall(newBall(6), joint);
        addBall(newBall(9), inner);
        auto* curve = new QxMetaCurveFigure();
        curve->setShape(new QxMetaCurveElement(
            {1.0},
            QxNurbsCurve({0, 0, 1, 2, 2}, 1, {{0, 3, 0, 1}, {4, 4, 0, 1}, {8, 3, 0, 1}}, false),
            {255, 255, 255}));
        addBall(curve, joint);
        addPoint(2, root);
        made = figures();
    };
    struct State {
        std::vector<int> list;
        std::vector<int> groupList;
        std::vector<int> figureGroups;
        std::vector<bool> listed;
        std::vector<int> elementGroups;
        std::vector<bool> inField;
        std::vector<int> parents;
        std::vector<std::vector<int>> children;
        std::vector<std::vector<int>> members;
    };
    // The lists first: a figure or node out of them may be gone.
    const auto expectState = [&](const State& want) {
        State got;
        for (const QxModelFigure* figure : figures())
            got.list.push_back(figureAt(figure));
        for (const QxGroupNode* node : groups())
            got.groupList.push_back(nodeAt(node));
        ASSERT_EQ(got.list, want.list);
        ASSERT_EQ(got.groupList, want.groupList);
        for (QxModelFigure* figure : made) {
            QxGroupNode* group = figure->getGroup();
            got.figureGroups.push_back(nodeAt(group));
            got.listed.push_back(group == nullptr || group->isMember(figure) ||
                                 group->jointFigure == figure);
        }
        for (const QxMetaFigure* ball : balls) {
            got.elementGroups.push_back(nodeAt(ball->getMetaElement()->group));
            got.inField.push_back(ball->isInField());
        }
        for (const QxGroupNode* node : nodes) {
            got.parents.push_back(nodeAt(node->getParent()));
            std::vector<int> children;
            if (node->getChildren() != nullptr)
                for (const QxGroupNode* child : *node->getChildren())
                    children.push_back(nodeAt(child));
            got.children.push_back(children);
            std::vector<QxModelFigure*> members;
            node->getMembers(members);
            std::vector<int> places;
            for (const QxModelFigure* member : members)
                places.push_back(figureAt(member));
            got.members.push_back(places);
        }
        EXPECT_EQ(got.figureGroups, want.figureGroups);
        EXPECT_EQ(got.listed, want.listed);
        EXPECT_EQ(got.elementGroups, want.elementGroups);
        EXPECT_EQ(got.inField, want.inField);
        EXPECT_EQ(got.parents, want.parents);
        EXPECT_EQ(got.children, want.children);
        EXPECT_EQ(got.members, want.members);
    };
    using Surface = MetaSurfaceCorners;
    const auto surfaceOf = metaSurfaceCornersOf;
    // The command runs out after the removal, or commits (a history that
    // cannot take the entry takes it back).
    bool commits = false;
    const auto edit = [&] {
        QxCommandEdit e(*document);
        e.addFigure(newBall(4.5), nodes[1]);
        e.removeSources({jointIndex, 3});
        if (commits)
            e.commit(u"関節とメタボールの図形の削除"); // the history asks for room for it
        else
            throw std::bad_alloc(); // the command's own step ran out
    };
    const auto entries = [&] { return document->undoHistory().historyBox().recordEntryCount(); };

    makeDocument();
    // 0 ball, 1 point, 2 joint figure, 3 loose ball, 4 ball, 5 inner ball,
    // 6 curve ball, 7 point.
    const State was{{0, 1, 2, 3, 4, 5, 6, 7},
                    {0, 1, 2},
                    {1, 1, 1, -1, 1, 2, 1, 0},
                    std::vector<bool>(8, true),
                    {1, -1, 1, 2, 1},
                    std::vector<bool>(5, true),
                    {-1, 0, 1},
                    {{1}, {2}, {}},
                    {{7}, {0, 1, 4, 6}, {5}}};
    expectState(was);
    ASSERT_FALSE(HasFailure());
    const Surface original = surfaceOf(*document->metaballs().getMetaSurface());
    ASSERT_GT(original.polygons, 0u);
    {
        // The command's change itself, kept: the joint's members without a
        // group, the inner group under the root.
        QxCommandEdit e(*document);
        e.addFigure(newBall(4.5), nodes[1]);
        e.removeSources({jointIndex, 3});
        expectState({{0, 1, 4, 5, 6, 7, 8},
                     {0, 2},
                     {-1, -1, 1, -1, -1, 2, -1, 0},
                     {true, true, true, true, true, true, true, true},
                     {-1, -1, -1, 2, -1},
                     {true, false, true, true, true},
                     {-1, -1, 0},
                     {{2}, {}, {}},
                     {{7}, {}, {5}}});
        ASSERT_FALSE(HasFailure());
        e.abandon();
    }
    expectState(was);
    ASSERT_FALSE(HasFailure());
    {
        const bool committing = GetParam();
        SCOPED_TRACE(committing ? "commits" : "runs out");
        commits = committing;
        makeDocument();
        // Counted here: the edit may end by throwing.
        std::uint64_t total = 0;
        {
            fault_injection::AllocationFault counting({UINT64_MAX, 0, 0});
            try {
                edit();
            } catch (const std::bad_alloc&) {
            }
            total = counting.counted();
        }
        ASSERT_GT(total, 10u);
        ASSERT_EQ(entries(), committing ? 1u : 0u);
        if (committing) {
            ASSERT_TRUE(document->undoLastEdit());
            document->undoHistory().clearUndoRecords();
        }
        expectState(was);
        ASSERT_FALSE(HasFailure());

        // Once, and from then on.
        for (const std::uint64_t failing : {1u, 0u}) {
            for (std::uint64_t point = 1; point <= total; ++point) {
                SCOPED_TRACE(testing::Message() << "allocation " << point << " of " << total
                                                << (failing == 0 ? ", persistent" : ""));
                makeDocument();
                {
                    fault_injection::AllocationFault fault({point, 0, failing});
                    try {
                        edit();
                    } catch (const std::bad_alloc&) {
                    }
                }
                if (entries() != 0) {
                    ASSERT_TRUE(document->undoLastEdit());
                    document->undoHistory().clearUndoRecords();
                }
                expectState(was);
                ASSERT_FALSE(HasFailure());
                EXPECT_EQ(views.lockDepth, 0);
                QxMetaballDocument& meta = document->metaballs();
                const Surface got = updatedMetaSurfaceCornersOf(meta);
                ASSERT_NE(meta.getMetaSurface(), nullptr);
                ASSERT_NE(meta.getMetaSurfaceDrawer(), nullptr);
                EXPECT_EQ(meta.getMetaSurface()->getElementIndex().getCount(), 5);
                EXPECT_EQ(got.polygons, original.polygons);
                EXPECT_EQ(got.corners, original.corners);
                ASSERT_FALSE(HasFailure());
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(RunsOut, AbandonedEditTakingOutAJointOfBallsSweep, testing::Values(false));
INSTANTIATE_TEST_SUITE_P(Commits, AbandonedEditTakingOutAJointOfBallsSweep, testing::Values(true));

TEST_F(ReplaceFiguresTest, TheFollowedCameraPathIsForgottenWhenItLeaves) {
    auto* path = new QxCameraPathFigure();
    document->addFigure(path);
    QxModelFigure* point = addPoint(0);

    views.animation.cameraPath = path;
    std::unique_ptr<QxCompoundUndoRecord> keep(document->replaceFiguresWithUndo({1}));
    EXPECT_EQ(views.animation.cameraPath, path) << "the path is still there";
    std::unique_ptr<QxCompoundUndoRecord> removal(document->replaceFiguresWithUndo({0}));
    EXPECT_EQ(views.animation.cameraPath, nullptr);
    EXPECT_TRUE(figures().empty());
    removal->undo();
    keep->undo();
    EXPECT_EQ(figures(), (std::vector<QxModelFigure*>{path, point}));
}

TEST_F(ReplaceFiguresTest, AnIndexOutsideTheListRemovesNothing) {
    QxModelFigure* a = addPoint(0);
    QxModelFigure* b = addPoint(1);
    for (const std::vector<int>& indices : {std::vector<int>{2}, std::vector<int>{0, -1},
                                            std::vector<int>{1, 7}}) {
        EXPECT_EQ(document->replaceFiguresWithUndo(indices), nullptr);
        EXPECT_EQ(figures(), (std::vector<QxModelFigure*>{a, b}));
    }
    EXPECT_EQ(views.lockDepth, 0);
}

TEST_F(ReplaceFiguresTest, TheCommandEntryUndoesAndRedoesTheWholeReplacement) {
    QxGroupNode* joint = addNode(4, nullptr, u"関節");
    QxModelFigure* member = addPoint(0, joint);
    addJointFigure(*joint);
    QxModelFigure* source = addPoint(5);
    source->select(true);
    const std::vector<QxModelFigure*> before = figures();
    {
        QxCommandEdit edit(*document);
        edit.addDerivedFigure(commandFramePoint(9), source);
        edit.removeSources({1, 2});
        edit.commit(u"置き換え");
    }
    EXPECT_EQ(historyEntry(0), u"1 置き換え");
    ASSERT_EQ(figures().size(), 2u);
    EXPECT_EQ(figures()[0], member);
    EXPECT_TRUE(groups().empty());
    document->undoLastEdit();
    EXPECT_EQ(figures(), before);
    EXPECT_EQ(groups(), std::vector<QxGroupNode*>{joint});
    EXPECT_EQ(member->getGroup(), joint);
    document->redoNextEdit();
    ASSERT_EQ(figures().size(), 2u);
    EXPECT_EQ(member->getGroup(), nullptr);
    EXPECT_TRUE(groups().empty());
}

// ---- Lock, redraw and the bone filter ----------------------------------------------

namespace {

// Notes each redraw's argument and the lock depth it came at.
class CommandFrameRedrawLog : public FakeViewManager {
public:
    void redraw(bool onlyThreaded) override {
        FakeViewManager::redraw(onlyThreaded);
        redraws.push_back({onlyThreaded, lockDepth});
    }
    struct Redraw {
        bool onlyThreaded;
        int lockDepth;
    };
    std::vector<Redraw> redraws;
};

} // namespace

TEST_F(CommandFrameTest, CommitAndAbandonUnlockThenRedrawEveryView) {
    CommandFrameRedrawLog log;
    log.documentForViews = document.get();
    document->setViewManager(&log);
    document->addFigure(commandFramePoint(0));
    for (const bool commit : {true, false}) {
        log.redraws.clear();
        {
            QxCommandEdit edit(*document);
            EXPECT_EQ(log.lockDepth, 1);
            edit.addDerivedFigure(commandFramePoint(3), nullptr);
            if (commit)
                edit.commit(u"追加");
        }
        EXPECT_EQ(log.lockDepth, 0);
        ASSERT_FALSE(log.redraws.empty()) << commit;
        EXPECT_FALSE(log.redraws.back().onlyThreaded) << "all views, not only owed frames";
        EXPECT_EQ(log.redraws.back().lockDepth, 0) << "after the unlock";
    }
    document->setViewManager(&views);
}

TEST_F(CommandFrameTest, BoneFiguresAreDroppedAndOnlyBonesAreRefused) {
    auto* bone = new QxGroupNode(u"骨", 1);
    bone->isBone = true;
    auto* plainJoint = new QxGroupNode(u"関節", 1);
    auto* path = new QxGroupNode(u"経路", 5);
    path->isBone = true;
    for (QxGroupNode* node : {bone, plainJoint, path})
        document->getGroupList().push_back(node);
    QxGroupNode* groups[] = {bone, plainJoint, path, nullptr};
    for (QxGroupNode* group : groups) {
        QxModelFigure* figure = commandFramePoint(0);
        document->addFigure(figure);
        if (group != nullptr)
            group->addMember(figure, false);
    }

    std::vector<int> targets = {0, 1, 2, 3};
    EXPECT_TRUE(dropBoneFigures(*document, targets));
    EXPECT_EQ(targets, (std::vector<int>{1, 2, 3})) << "only the bone's figure goes";
    EXPECT_TRUE(prompts.messages.empty());

    targets = {0};
    EXPECT_FALSE(dropBoneFigures(*document, targets));
    EXPECT_TRUE(targets.empty());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], u"ボーンに属している図形の頂点は編集できません。");
}

namespace {

// Notes the lock depth each message box came at.
class CommandFrameMessageLog : public FakeDocumentPrompts {
public:
    explicit CommandFrameMessageLog(const FakeViewManager& views) : views_(views) {}
    void showMessage(const std::u16string& text) override {
        FakeDocumentPrompts::showMessage(text);
        depths.push_back(views_.lockDepth);
    }
    std::vector<int> depths;

private:
    const FakeViewManager& views_;
};

} // namespace

TEST_F(CommandFrameTest, MessagesFoundUnderTheLockAreShownAfterItInOrder) {
    CommandFrameMessageLog log(views);
    document->setPrompts(&log);
    for (const bool commit : {true, false}) {
        log.messages.clear();
        log.depths.clear();
        {
            QxCommandEdit edit(*document);
            edit.showAfterRelease(u"一つ目");
            edit.showAfterRelease(u"二つ目");
            EXPECT_TRUE(log.messages.empty()) << "nothing while locked";
            if (commit)
                edit.commit(u"報告");
        }
        EXPECT_EQ(log.messages, (std::vector<std::u16string>{u"一つ目", u"二つ目"})) << commit;
        EXPECT_EQ(log.depths, (std::vector<int>{0, 0})) << commit;
    }
    document->setPrompts(&prompts);
}
