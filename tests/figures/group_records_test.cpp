// Undo records of the group/joint tree, joint postures, poses and parts.

#include "group_test_support.h"

#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/groups/QxGroupUndoRecords.h"
#include "figures/groups/QxJointUndoRecord.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartUndoRecords.h"
#include "figures/groups/QxPoseUndoRecord.h"
#include "figures/groups/QxJointStateUndoRecord.h"

namespace {

// A document that owns its nodes too, and can pretend to hold metaballs.
class GroupTestDocument : public CoreTestDocument {
public:
    // This body runs before the base destructor, so the nodes drop their members while the base
    // part of the document is still whole. Only nodes and parts still listed are freed here. One
    // that an undo record holds at that moment is not in the lists, and the record has to free it,
    // so the tests declare the document before the record.
    ~GroupTestDocument() override {
        for (QxGroupNode* n : groups) {
            n->removeAllMembers();
            delete n;
        }
        for (QxPart* p : parts) {
            delete p;
        }
    }
    bool hasMetaElements() const override { return metaElements; }
    // Copies the fusion of each watched node at the moment of the call. The values after an undo
    // could not tell whether polygonizing ran before or after the last node was restored, but this
    // copy can. It is cleared first, so it describes the latest call only, while the counter keeps
    // adding up.
    void polygonizeMetaSurface() override {
        ++polygonized;
        fusionAtPolygonize.clear();
        for (QxGroupNode* n : watched) {
            fusionAtPolygonize.push_back(n->metaballFusion);
        }
    }
    bool metaElements = false;
    int polygonized = 0;
    std::vector<QxGroupNode*> watched;
    std::vector<int> fusionAtPolygonize;
};

// Nodes enter the document's list in the order of the calls, whatever their parent, so a test can
// work out a node's list index from its creation order. Among the children of its parent the new
// node comes last.
QxGroupNode* addNode(GroupTestDocument& doc, int kind, QxGroupNode* parent, const char16_t* name) {
    auto* node = new QxGroupNode(name, kind);
    doc.groups.push_back(node);
    if (parent) {
        parent->addChild(node);
    }
    return node;
}

// The x of the single bone serves as a mark that tells one entry from another. markOf reads it
// back, so a test can see which of two exchanged entries a node holds now.
std::unique_ptr<QxMemberEntry> markedEntry(double x) {
    auto entry = std::make_unique<QxMemberEntry>();
    entry->boneData = std::make_unique<QxBoneData>();
    auto bone = std::make_unique<QxControlPointBone>();
    bone->setRestPosition({x, 0, 0});
    entry->boneData->push_back(std::move(bone));
    return entry;
}

// Returns -1.0 when the node has no entry for the figure, or one without bone data, so marks must
// not use that value.
double markOf(QxGroupNode& node, QxModelFigure* figure) {
    QxMemberEntry* entry = nullptr;
    if (!node.findMemberEntry(entry, figure) || !entry || !entry->boneData) {
        return -1.0;
    }
    return (*entry->boneData)[0]->x;
}

} // namespace

TEST(GroupRecords, DeletingAJointWithChildrenAndUndoingRestoresEverything) {
    GroupTestJointHook hook;
    GroupTestDocument doc;
    doc.figures.push_back(new CoreTestFigure(corePoints(1)));
    QxGroupNode* root = addNode(doc, 0, nullptr, u"root");
    QxGroupNode* before = addNode(doc, 0, root, u"before");
    QxGroupNode* joint = addNode(doc, 2, root, u"joint");
    QxGroupNode* c1 = addNode(doc, 1, joint, u"c1");
    QxGroupNode* c2 = addNode(doc, 0, joint, u"c2");
    // The joint figure goes between two plain figures, at index 1 of 3. A restore that merely
    // appended it would put it at index 2 and fail the check on doc.figures[1].
    QxModelFigure* jointFigure = hook.createJointFigure(*joint);
    joint->jointFigure = jointFigure;
    doc.figures.push_back(jointFigure);
    doc.figures.push_back(new CoreTestFigure(corePoints(2)));

    auto record = std::make_unique<QxGroupListUndoRecord>(&doc, false);
    // The record is prepared while the joint is still listed and linked, because its parent,
    // children and places can no longer be read from the tree afterwards. The 2 is its index in
    // doc.groups: root is 0, before is 1.
    joint->prepareListRecord(*record, 2);
    doc.groups.erase(doc.groups.begin() + 2);
    joint->unlink();
    std::u16string name;
    record->getName(name);
    EXPECT_EQ(name, u"グループ削除");
    EXPECT_EQ(record->getJointFigureIndex(), 1);
    EXPECT_EQ(doc.figures.size(), 2u);
    // Unlinking does not drop the children with the joint. They move up to its parent and take its
    // place there, so root goes from before, joint to before, c1, c2.
    EXPECT_EQ(c1->getParent(), root);
    const std::vector<QxGroupNode*> flattened{before, c1, c2};
    EXPECT_EQ(*root->getChildren(), flattened);

    record->undo();
    ASSERT_EQ(doc.groups.size(), 5u);
    EXPECT_EQ(doc.groups[2], joint);
    EXPECT_EQ(joint->getParent(), root);
    ASSERT_NE(joint->getChildren(), nullptr);
    EXPECT_EQ(*joint->getChildren(), (std::vector<QxGroupNode*>{c1, c2}));
    EXPECT_EQ(c1->getParent(), joint);
    EXPECT_EQ(c2->getParent(), joint);
    EXPECT_EQ(*root->getChildren(), (std::vector<QxGroupNode*>{before, joint}));
    ASSERT_EQ(doc.figures.size(), 3u);
    EXPECT_EQ(doc.figures[1], jointFigure);
    // After the undo the document lists the node again, so the record must let go of it. If both
    // kept it, the record and the document's destructor would each delete the same node.
    EXPECT_EQ(record->getHeldNode(), nullptr);

    record->redo();
    EXPECT_EQ(doc.groups.size(), 4u);
    EXPECT_EQ(doc.figures.size(), 2u);
    // With the deletion done again the node is out of doc.groups, and the record is now the one
    // that keeps it alive for a later undo.
    EXPECT_EQ(record->getHeldNode(), joint);
    // Destroying the record in the done state frees the node and its figure.
    record.reset();
}

TEST(GroupRecords, CreatingPlainGroupOrJointAndUndoing) {
    GroupTestJointHook hook;
    for (int kind : {0, 3}) {
        GroupTestDocument doc;
        doc.figures.push_back(new CoreTestFigure(corePoints(1)));
        QxGroupNode* node = addNode(doc, kind, nullptr, u"new");
        QxGroupListUndoRecord record(&doc, true);
        // No joint figure is made by hand here. For kind 3, preparing a creation record adds one
        // to the document, which brings the figures from 1 to 2; for kind 0 the count stays at 1.
        // Undo has to take that figure out again along with the node.
        node->prepareListRecord(record, 0);
        std::u16string name;
        record.getName(name);
        EXPECT_EQ(name, u"グループ作成");
        EXPECT_EQ(doc.figures.size(), kind == 0 ? 1u : 2u) << "kind " << kind;
        record.undo();
        EXPECT_TRUE(doc.groups.empty());
        EXPECT_EQ(doc.figures.size(), 1u) << "kind " << kind;
        record.redo();
        EXPECT_EQ(doc.groups.size(), 1u);
        EXPECT_EQ(doc.figures.size(), kind == 0 ? 1u : 2u);
    }
}

namespace {

// The tree as the document holds it: both lists, and each listed node's
// parent and children.
struct TreeState {
    std::vector<QxGroupNode*> groups;
    std::vector<QxModelFigure*> figures;
    std::vector<QxGroupNode*> parents;
    std::vector<std::vector<QxGroupNode*>> children;
};

// Entry i of parents and children belongs to nodes[i]. The nodes come as a separate list because a
// deleted node is missing from doc.groups but must still be compared, which also means the record
// has to be keeping it alive. A null child list, which a node without children returns, counts as
// empty.
TreeState treeOf(GroupTestDocument& doc, const std::vector<QxGroupNode*>& nodes) {
    TreeState state{doc.groups, doc.figures, {}, {}};
    for (const QxGroupNode* n : nodes) {
        state.parents.push_back(n->getParent());
        state.children.push_back(n->getChildren() ? *n->getChildren()
                                                  : std::vector<QxGroupNode*>{});
    }
    return state;
}

void expectTree(GroupTestDocument& doc, const std::vector<QxGroupNode*>& nodes,
                const TreeState& want) {
    // The checks are non-fatal, so one run shows each part of the tree that differs, and the
    // caller's SCOPED_TRACE tells which step it was.
    const TreeState got = treeOf(doc, nodes);
    EXPECT_EQ(got.groups, want.groups);
    EXPECT_EQ(got.figures, want.figures);
    EXPECT_EQ(got.parents, want.parents);
    EXPECT_EQ(got.children, want.children);
}

} // namespace

// A node deleted from among three siblings, first, in the middle or last,
// with or without children of its own (the first with one of its own) and a
// joint figure: undo gives back the parent's children in their order, the
// node's own, the group and figure lists; redo and undo again the same.
TEST(GroupRecords, DeletedNodeComesBackInItsPlaceAmongItsSiblings) {
    GroupTestJointHook hook;
    struct Case {
        const char* name;
        std::size_t place;
        bool withChildren;
        bool joint;
    };
    const Case cases[] = {
        {"first, plain", 0, false, false},
        {"first, with children", 0, true, false},
        {"first, joint", 0, false, true},
        {"first, joint with children", 0, true, true},
        {"middle, plain", 1, false, false},
        {"middle, with children", 1, true, false},
        {"middle, joint", 1, false, true},
        {"middle, joint with children", 1, true, true},
        {"last, plain", 2, false, false},
        {"last, with children", 2, true, false},
        {"last, joint", 2, false, true},
        {"last, joint with children", 2, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroupTestDocument doc;
        doc.figures.push_back(new CoreTestFigure(corePoints(1)));
        QxGroupNode* root = addNode(doc, 0, nullptr, u"root");
        QxGroupNode* target = nullptr;
        for (std::size_t i = 0; i < 3; ++i) {
            if (i == c.place) {
                target = addNode(doc, c.joint ? 2 : 0, root, u"target");
            } else {
                addNode(doc, 0, root, u"sibling");
            }
        }
        // The children differ in depth on purpose: upper has a child of its own. When the target
        // goes, upper and lower move up to root, but below must stay under upper and not be
        // flattened with them.
        if (c.withChildren) {
            QxGroupNode* upper = addNode(doc, 1, target, u"upper");
            addNode(doc, 0, upper, u"below");
            addNode(doc, 0, target, u"lower");
        }
        // A second root at the end of the list, so the target is never the last group and a
        // restore that only appends to doc.groups shows up.
        addNode(doc, 0, nullptr, u"apart");
        if (c.joint) {
            QxModelFigure* jointFigure = hook.createJointFigure(*target);
            target->jointFigure = jointFigure;
            doc.figures.push_back(jointFigure);
        }
        doc.figures.push_back(new CoreTestFigure(corePoints(2)));

        // Copied while the target is still listed, so the same set of nodes, in the same order,
        // can be compared after the deletion too. Element 0 is root.
        const std::vector<QxGroupNode*> nodes = doc.groups;
        const TreeState before = treeOf(doc, nodes);
        // Three siblings are created before any children, so the index is the place plus one. For
        // the middle case the list runs root, sibling, target, and so on, which gives 2.
        const auto index =
            std::find(doc.groups.begin(), doc.groups.end(), target) - doc.groups.begin();
        auto record = std::make_unique<QxGroupListUndoRecord>(&doc, false);
        target->prepareListRecord(*record, static_cast<int>(index));
        doc.groups.erase(doc.groups.begin() + index);
        target->unlink();
        const TreeState removed = treeOf(doc, nodes);
        // Root had three children. Without the target two are left, and upper and lower join them
        // when it had children, making 4. Of the figures, the two plain ones remain whether or not
        // there was a joint figure.
        ASSERT_EQ(removed.children[0].size(), c.withChildren ? 4u : 2u);
        ASSERT_EQ(removed.figures.size(), 2u);

        record->undo();
        {
            SCOPED_TRACE("undo");
            expectTree(doc, nodes, before);
        }
        record->redo();
        {
            SCOPED_TRACE("redo");
            // Redo is held against the state that the erase and unlink above produced by hand, so
            // it must also put the children that moved up into the same order.
            expectTree(doc, nodes, removed);
        }
        record->undo();
        {
            SCOPED_TRACE("undo after redo");
            expectTree(doc, nodes, before);
        }
    }
}

// A node made among its siblings, plain or a joint, with or without a child:
// undoing the creation takes it out, redoing puts it back in its place.
TEST(GroupRecords, CreatedNodeKeepsItsPlaceAmongItsSiblingsThroughUndoAndRedo) {
    GroupTestJointHook hook;
    struct Case {
        const char* name;
        int kind;
        bool withChild;
    };
    const Case cases[] = {
        {"plain", 0, false},
        {"plain with a child", 0, true},
        {"joint", 3, false},
        {"joint with a child", 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroupTestDocument doc;
        doc.figures.push_back(new CoreTestFigure(corePoints(1)));
        QxGroupNode* root = addNode(doc, 0, nullptr, u"root");
        QxGroupNode* first = addNode(doc, 0, root, u"first");
        QxGroupNode* made = addNode(doc, c.kind, root, u"new");
        if (c.withChild) {
            // The child is created before the last sibling, so it sits between the two in
            // doc.groups while it is not one of root's children. List index and place among
            // siblings therefore have to be restored separately.
            addNode(doc, 0, made, u"child");
        }
        QxGroupNode* last = addNode(doc, 0, root, u"last");
        QxGroupListUndoRecord record(&doc, true);
        made->prepareListRecord(record, 2);

        // The state is taken after prepareListRecord, since that call adds the joint figure for
        // kind 3. Taken earlier, it would lack this figure and the comparison after redo would
        // fail.
        const std::vector<QxGroupNode*> nodes = doc.groups;
        const TreeState before = treeOf(doc, nodes);
        ASSERT_EQ(before.children[0], (std::vector<QxGroupNode*>{first, made, last}));
        record.undo();
        const TreeState removed = treeOf(doc, nodes);
        EXPECT_EQ(std::count(removed.groups.begin(), removed.groups.end(), made), 0);
        // Undoing the creation removes the node but not its child, which moves up to root: first,
        // child and last make 3, against 2 without a child.
        EXPECT_EQ(removed.children[0].size(), c.withChild ? 3u : 2u);
        record.redo();
        {
            SCOPED_TRACE("redo");
            expectTree(doc, nodes, before);
        }
        record.undo();
        {
            SCOPED_TRACE("undo after redo");
            expectTree(doc, nodes, removed);
        }
        record.redo();
        {
            SCOPED_TRACE("redo again");
            expectTree(doc, nodes, before);
        }
    }
}

TEST(GroupRecords, AttributeRecordRepolygonizesOnceAfterAllNodes) {
    GroupTestDocument doc;
    doc.metaElements = true;
    QxGroupNode* a = addNode(doc, 0, nullptr, u"a");
    QxGroupNode* b = addNode(doc, 2, nullptr, u"b");
    doc.watched = {a, b};
    CoreTestFigure figure(corePoints(1));
    b->addMemberEntry(&figure, markedEntry(1.0));

    QxGroupAttributesUndoRecord record(&doc, true);
    // Both nodes are added before they are changed, since the record keeps the attributes as they
    // are at that moment, and undo exchanges them with the later ones.
    record.addGroup(a);
    record.addGroup(b);
    a->metaballFusion = 1;
    b->metaballFusion = 2;
    b->name = u"renamed";
    b->replaceMemberEntry(markedEntry(2.0), &figure);

    record.undo();
    EXPECT_EQ(doc.polygonized, 1);
    // Both zeros show that the two nodes were restored before the surface was rebuilt.
    // Polygonizing after each node would give a count of 2, and the first call would still see a
    // fusion of 2 on b.
    EXPECT_EQ(doc.fusionAtPolygonize, (std::vector<int>{0, 0}));
    EXPECT_EQ(doc.viewManager.lockDepth, 0);
    EXPECT_EQ(b->name, u"b");
    EXPECT_EQ(markOf(*b, &figure), 1.0);
    record.redo();
    // The counter is a running total: one call for the undo and one for the redo. The record
    // below, made with false, must leave it at 2.
    EXPECT_EQ(doc.polygonized, 2);
    EXPECT_EQ(b->metaballFusion, 2);
    EXPECT_EQ(markOf(*b, &figure), 2.0);

    // A change without a fusion change does not polygonize.
    QxGroupAttributesUndoRecord plain(&doc, false);
    plain.addGroup(a);
    a->name = u"x";
    plain.undo();
    EXPECT_EQ(doc.polygonized, 2);
    EXPECT_EQ(a->name, u"a");
    // The figure is declared after the document and so is destroyed before it. The node has to
    // drop its entry for that figure now, not in the document's destructor.
    b->removeAllMembers();
}

TEST(GroupRecords, TwoNodesMovedUnderANewParentAndUndone) {
    GroupTestDocument doc;
    QxGroupNode* oldParent = addNode(doc, 2, nullptr, u"old");
    QxGroupNode* newParent = addNode(doc, 0, nullptr, u"new");
    QxGroupNode* n1 = addNode(doc, 1, oldParent, u"n1");
    QxGroupNode* n2 = addNode(doc, 1, oldParent, u"n2");
    CoreTestFigure figure(corePoints(1));
    oldParent->addMemberEntry(&figure, markedEntry(1.0));

    QxChangeGroupParentRecord record(&doc);
    record.addNode(n1);
    record.addNode(n2);
    // The list names one parent for each added node, so a parent shared by two nodes appears
    // twice. Its entries must still come back once and correctly, as the mark 1.0 below shows. The
    // call comes before the entry is replaced, or it would save the mark 5.0.
    record.saveParentEntries({oldParent, oldParent});
    for (QxGroupNode* n : {n1, n2}) {
        oldParent->removeChild(n);
        newParent->addChild(n);
    }
    // Re-linking changed the old parent's entries (its bone weights).
    oldParent->replaceMemberEntry(markedEntry(5.0), &figure);

    record.undo();
    EXPECT_EQ(n1->getParent(), oldParent);
    EXPECT_EQ(n2->getParent(), oldParent);
    EXPECT_EQ(*oldParent->getChildren(), (std::vector<QxGroupNode*>{n1, n2}));
    // A node whose last child leaves has no child list at all, so the check is for null and not
    // for an empty vector.
    EXPECT_EQ(newParent->getChildren(), nullptr);
    EXPECT_EQ(markOf(*oldParent, &figure), 1.0);

    record.redo();
    EXPECT_EQ(n1->getParent(), newParent);
    EXPECT_EQ(*newParent->getChildren(), (std::vector<QxGroupNode*>{n1, n2}));
    EXPECT_EQ(oldParent->getChildren(), nullptr);
    oldParent->removeAllMembers();
}

// Nodes given another parent and undone go back to their places among
// their former siblings, and redone to theirs under the new parent.
TEST(GroupRecords, NodesMovedAndUndoneGoBackToTheirPlacesAmongTheirSiblings) {
    struct Case {
        const char* name;
        std::vector<int> moved; // places under the old parent of four
    };
    const Case cases[] = {
        {"first", {0}}, {"middle", {1}}, {"last", {3}}, {"first and third", {0, 2}},
        {"third and first", {2, 0}}, {"second and last", {3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroupTestDocument doc;
        QxGroupNode* oldParent = addNode(doc, 2, nullptr, u"old");
        QxGroupNode* newParent = addNode(doc, 0, nullptr, u"new");
        // The resident stays under the new parent throughout. It keeps that child list from
        // becoming null after an undo, so the list can be dereferenced, and it shows that undo
        // removes only the moved nodes.
        QxGroupNode* resident = addNode(doc, 1, newParent, u"resident");
        std::vector<QxGroupNode*> siblings;
        for (int i = 0; i < 4; ++i)
            siblings.push_back(addNode(doc, 1, oldParent, u"n"));
        const std::vector<QxGroupNode*> was = siblings;

        QxChangeGroupParentRecord record(&doc);
        // All nodes are added before the first one moves, so their places refer to the full list
        // of four. Adding and moving in turn would make the later places depend on the earlier
        // moves.
        for (int place : c.moved)
            record.addNode(siblings[static_cast<std::size_t>(place)]);
        std::vector<QxGroupNode*> underNew{resident};
        // The moves follow the order given in the case. For third and first, {2, 0}, the new
        // parent ends with resident, n2, n0 and the old one with n1, n3, and undo must still
        // rebuild n0, n1, n2, n3.
        for (int place : c.moved) {
            QxGroupNode* n = siblings[static_cast<std::size_t>(place)];
            oldParent->removeChild(n);
            newParent->addChild(n);
            underNew.push_back(n);
        }
        std::vector<QxGroupNode*> left;
        for (QxGroupNode* n : was)
            if (n->getParent() == oldParent)
                left.push_back(n);

        // In the first round undo starts from the moves made by hand, in the second from what redo
        // left behind, so a redo that loses a place is caught by the next undo.
        for (int round = 0; round < 2; ++round) {
            record.undo();
            EXPECT_EQ(*oldParent->getChildren(), was);
            EXPECT_EQ(*newParent->getChildren(), std::vector<QxGroupNode*>{resident});
            for (QxGroupNode* n : was)
                EXPECT_EQ(n->getParent(), oldParent);
            record.redo();
            EXPECT_EQ(*oldParent->getChildren(), left);
            EXPECT_EQ(*newParent->getChildren(), underNew);
        }
    }
}

TEST(GroupRecords, DeletedPartComesBackAtEveryIndexInEveryContainer) {
    GroupTestDocument doc;
    auto* deleted = new QxPart;
    auto* first = new QxPart;
    auto* second = new QxPart;
    doc.parts = {first, deleted, second};
    std::vector<QxModelFigure*> f1, f2;
    for (int i = 0; i < 4; ++i) {
        f1.push_back(new CoreTestFigure(corePoints(1, i)));
        f2.push_back(new CoreTestFigure(corePoints(1, 10 + i)));
    }
    first->setFigures(f1, true);
    second->setFigures(f2, true);

    auto record = std::make_unique<QxPartListUndoRecord>(&doc, false);
    record->setPartIndex(1);
    // The indices refer to the container's full list. Taking 3 and 0 out of f1 leaves f1[1] and
    // f1[2]. Undo must put both back at those indices, although they were given in descending
    // order.
    record->addContainer(first, {3, 0});
    record->addContainer(second, {2});
    // Unlike the group list record, where the test erases and unlinks the node itself, this call
    // carries out the deletion: it takes the part out of the document and the listed figures out
    // of both containers.
    record->takePartOut();
    EXPECT_EQ(doc.parts, (std::vector<QxPart*>{first, second}));
    EXPECT_EQ(first->figures, (std::vector<QxModelFigure*>{f1[1], f1[2]}));
    EXPECT_EQ(second->figures, (std::vector<QxModelFigure*>{f2[0], f2[1], f2[3]}));

    record->undo();
    EXPECT_EQ(doc.parts, (std::vector<QxPart*>{first, deleted, second}));
    EXPECT_EQ(first->figures, f1);
    EXPECT_EQ(second->figures, f2);
    record->redo();
    EXPECT_EQ(first->figures.size(), 2u);
    EXPECT_EQ(record->getHeldPart(), deleted);
    record.reset(); // frees the held part and figures

    // The record takes the name at construction, here still empty, so it has to exist before the
    // new name is set.
    QxRenamePartUndoRecord rename(first);
    first->name = u"after";
    rename.undo();
    EXPECT_EQ(first->name, u"");
    rename.redo();
    EXPECT_EQ(first->name, u"after");
}

TEST(GroupRecords, ControlPointPathRecordSkipsFiguresThatLeftTheirGroup) {
    auto joint = makeJoint(1, {0, 0, 0});
    CoreTestFigure stays({{0, 0, 0}, {1, 0, 0}});
    CoreTestFigure leaves({{0, 0, 0}});
    joint->addMember(&stays, false);
    joint->addMember(&leaves, false);

    QxControlPointPathsUndoRecord record;
    record.addFigure(&stays, {1});
    record.addFigure(&leaves, {0});
    joint->poseTime = 0.5;
    joint->recordControlPointKeys(&stays, {{1, 0, 0}}, {1});
    joint->recordControlPointKeys(&leaves, {{1, 0, 0}}, {0});
    // This figure leaves after it was recorded and given a key, so the record still refers to it
    // when undo runs. Undo and redo must pass over it and still treat the other figure.
    joint->removeMember(&leaves);

    record.undo();
    QxMemberEntry* entry = nullptr;
    joint->findMemberEntry(entry, &stays);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->controlPointPaths, nullptr) << "no path before: the vector goes";
    record.redo();
    joint->findMemberEntry(entry, &stays);
    ASSERT_NE(entry->controlPointPaths, nullptr);
    // The vector is indexed by control point. Only point 1 was recorded and given a key, so slot 1
    // has a path after redo and slot 0 stays null.
    EXPECT_NE((*entry->controlPointPaths)[1], nullptr);
    EXPECT_EQ((*entry->controlPointPaths)[0], nullptr);
    joint->removeAllMembers();

    // A figure without a group is not recorded at all.
    QxControlPointPathsUndoRecord none;
    // The figure was taken out of the joint above, so the record stays empty, and undoing an empty
    // record still counts as success.
    none.addFigure(&leaves, {0});
    EXPECT_TRUE(none.undo());
}

TEST(GroupRecords, JointRecordExchangesStateForEveryKind) {
    struct Case {
        int kind;
        std::vector<double> changed;
    };
    // The kinds differ in how many values they hold, here none, two and six, so the exchange must
    // carry over the whole vector and not a fixed number of values.
    const Case cases[] = {{0, {}}, {4, {0.5, 1.5}}, {6, {1, 2, 3, 4, 5, 6}}};
    for (const Case& c : cases) {
        auto node = makeJoint(c.kind, {1, 2, 3});
        const std::vector<double> original = node->values;
        QxJointUndoRecord record;
        record.addNode(node.get());
        node->values = c.changed;
        node->position = {7, 7, 7};
        // The axis is given with length 3 on purpose. Redo must return it as it was set, {0, 3,
        // 0}, not scaled to unit length.
        node->setJointAxis({0, 3, 0});
        node->setJointReferenceDirection({1, 0, 0});
        record.undo();
        EXPECT_EQ(node->values, original) << "kind " << c.kind;
        EXPECT_TRUE(pointsNear(node->position, {1, 2, 3}));
        EXPECT_TRUE(pointsNear(node->axis, {1, 0, 0}));
        EXPECT_TRUE(pointsNear(node->referenceDirection, {0, 0, 1}));
        record.redo();
        EXPECT_EQ(node->values, c.changed) << "kind " << c.kind;
        EXPECT_TRUE(pointsNear(node->axis, {0, 3, 0}));
        record.undo();
        EXPECT_EQ(node->values, original) << "kind " << c.kind;
    }
}

TEST(GroupRecords, JointRecordRemovesAndRestoresLaterEntries) {
    auto node = makeJoint(1, {0, 0, 0});
    CoreTestFigure figure(corePoints(1));
    // The figure becomes a member without an entry, so the state that is recorded is a null entry.
    // Undo must bring back that null rather than leave the later entry in place.
    node->addMemberEntry(&figure, nullptr);
    QxJointUndoRecord record;
    record.addNode(node.get());
    node->replaceMemberEntry(markedEntry(3.0), &figure);
    record.undo();
    // The pointer starts out non-null so that a lookup that leaves it untouched fails the check
    // below. The test never reads through it.
    QxMemberEntry* entry = reinterpret_cast<QxMemberEntry*>(&record);
    node->findMemberEntry(entry, &figure);
    EXPECT_EQ(entry, nullptr);
    record.redo();
    EXPECT_EQ(markOf(*node, &figure), 3.0);
    node->removeAllMembers();
}

TEST(GroupRecords, PoseRecordSwapsValuesAndSkipsPlainGroups) {
    auto rotate = makeJoint(2, {0, 0, 0});
    QxGroupNode plain(u"g", 0);
    CoreTestFigure member({{1, 0, 0}});
    rotate->addMember(&member, false);

    QxCompoundUndoRecord compound;
    auto* pose = new QxPoseUndoRecord;
    pose->addJoint(rotate.get());
    // A plain group has no joint values to exchange. It is added among the joints to show that the
    // record copes with it and that its values stay empty.
    pose->addJoint(&plain);
    pose->figures.push_back(&member);
    compound.addRecord(pose);
    const double quarter = 3.14159265358979 / 2;
    rotate->applyPose(&quarter);
    // A quarter turn takes the point from {1, 0, 0} to {0, 1, 0}. The angle is slightly off half
    // of pi because the constant is cut short, but the error is far below the 1e-9 allowed here.
    EXPECT_TRUE(pointsNear(member.points().points[0], {0, 1, 0}, 1e-9));

    for (int round = 0; round < 2; ++round) {
        compound.undo();
        EXPECT_DOUBLE_EQ(rotate->values[0], 0.0);
        EXPECT_TRUE(pointsNear(member.points().points[0], {1, 0, 0}, 1e-9));
        compound.redo();
        EXPECT_DOUBLE_EQ(rotate->values[0], quarter);
        EXPECT_TRUE(pointsNear(member.points().points[0], {0, 1, 0}, 1e-9));
    }
    EXPECT_TRUE(plain.values.empty());
    rotate->removeAllMembers();
}

TEST(GroupRecords, AnimationAndMemberEntryRecordsExchange) {
    auto node = makeJoint(1, {0, 0, 0});
    node->values[0] = 0.4;
    // Built before the joint has any curves, so the state it holds is the one without animation,
    // and undo makes isAnimated false again. No document is passed, and the exchange must work
    // without one.
    QxJointAnimationUndoRecord animation(nullptr, node.get());
    // This joint has one value, so there is one curve, and the two float lists passed with it have
    // one element each.
    std::vector<std::unique_ptr<QxBSplineCurve>> curves(1);
    curves[0] = std::make_unique<QxBSplineCurve>();
    node->makeDefaultAnimationCurve(*curves[0], 0);
    node->setAnimationCurves(std::move(curves), {1.0f}, {0.0f});
    animation.undo();
    EXPECT_FALSE(node->isAnimated());
    animation.redo();
    EXPECT_TRUE(node->isAnimated());

    CoreTestFigure figure(corePoints(1));
    node->addMemberEntry(&figure, markedEntry(1.0));
    QxMemberEntriesUndoRecord entries;
    entries.addNode(node.get());
    node->replaceMemberEntry(markedEntry(2.0), &figure);
    entries.undo();
    EXPECT_EQ(markOf(*node, &figure), 1.0);
    entries.redo();
    EXPECT_EQ(markOf(*node, &figure), 2.0);
    node->removeAllMembers();
}

// The joint-state record: a compound of per-node records that announces its
// joints to the views after every undo and redo, children first.
namespace {

// Records the announcements in a shared log.
class JointStateAnnouncementViews : public CoreTestViewManager {
public:
    explicit JointStateAnnouncementViews(std::vector<std::string>& log) : log_(log) {}
    // Only the number of nodes goes into the log, to show when the announcement came relative to
    // the children. The nodes themselves are kept aside so that their identity and order can be
    // checked.
    void notifyGroupsChanged(const std::vector<QxGroupNode*>& nodes) override {
        log_.push_back("announce " + std::to_string(nodes.size()));
        announced = nodes;
    }
    std::vector<QxGroupNode*> announced;

private:
    std::vector<std::string>& log_;
};

// A child that writes its undo and redo into the log.
class JointStateLoggedChild : public QxUndoRecord {
public:
    JointStateLoggedChild(std::vector<std::string>& log, std::string tag)
        : log_(log), tag_(std::move(tag)) {}

protected:
    bool doUndo() override {
        log_.push_back("undo " + tag_);
        return true;
    }
    bool doRedo() override {
        log_.push_back("redo " + tag_);
        return true;
    }

private:
    std::vector<std::string>& log_;
    std::string tag_;
};

TEST(JointStateUndoRecordTest, UndoAndRedoRunTheChildrenThenAnnounceTheJoints) {
    struct Case {
        int children;
        std::vector<std::string> afterUndo;
        std::vector<std::string> afterRedo;
    };
    const Case cases[] = {
        {0, {"announce 2"}, {"announce 2"}},
        {2, {"undo b", "undo a", "announce 2"}, {"redo a", "redo b", "announce 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.children);
        std::vector<std::string> log;
        JointStateAnnouncementViews views(log);
        QxGroupNode first(u"first", 2);
        QxGroupNode second(u"second", 4);
        std::vector<QxGroupNode*> joints = {&first, &second};
        QxJointStateUndoRecord record(joints, &views);
        record.name = u"関節の移動";
        // Emptying the caller's list shows that the record keeps its own copy of the joints: it
        // must still announce both of them.
        joints.clear();
        if (c.children > 0) {
            record.addRecord(new JointStateLoggedChild(log, "a"));
            record.addRecord(new JointStateLoggedChild(log, "b"));
        }
        std::u16string name;
        record.getName(name);
        EXPECT_EQ(name, u"関節の移動");

        ASSERT_TRUE(record.undo());
        EXPECT_EQ(log, c.afterUndo);
        EXPECT_EQ(views.announced, (std::vector<QxGroupNode*>{&first, &second}));
        // Cleared so that the expected redo lines are compared alone, without those of the undo.
        log.clear();
        ASSERT_TRUE(record.redo());
        EXPECT_EQ(log, c.afterRedo);
    }
}

TEST(JointStateUndoRecordTest, WithoutAViewManagerItStillRestoresItsChildren) {
    std::vector<std::string> log;
    // With a null view manager the announcement is left out, and the undo must still run the child
    // and report success.
    QxJointStateUndoRecord record({}, nullptr);
    record.addRecord(new JointStateLoggedChild(log, "only"));
    ASSERT_TRUE(record.undo());
    EXPECT_EQ(log, std::vector<std::string>{"undo only"});
}

} // namespace
