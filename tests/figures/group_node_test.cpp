// The group node's tree, membership and member entries.

#include "group_test_support.h"

#include "figures/core/QxControlPointBone.h"
#include "figures/core/QxMemberEntry.h"

namespace {

// R has the children A and B, which have A1 and B1. Members are destroyed in reverse order, so
// each child goes before its parent.
struct Tree {
    QxGroupNode r{u"R", 0}, a{u"A", 0}, a1{u"A1", 0}, b{u"B", 0}, b1{u"B1", 0};
    Tree() {
        r.addChild(&a);
        r.addChild(&b);
        a.addChild(&a1);
        b.addChild(&b1);
    }
};

// Builds an entry for a figure with one control point, resting at (x, 0, 0) and bound to the joint
// with full weight. The entry only points to the joint, which must outlive it.
std::unique_ptr<QxMemberEntry> entryWithBone(QxGroupNode* joint, double x) {
    auto entry = std::make_unique<QxMemberEntry>();
    entry->boneData = std::make_unique<QxBoneData>();
    auto bone = std::make_unique<QxControlPointBone>();
    bone->setRestPosition({x, 0, 0});
    // setBone refuses an index beyond the count, so the slot has to exist first.
    bone->resize(1);
    bone->setBone(0, joint, 1.0);
    entry->boneData->push_back(std::move(bone));
    entry->jointMatrices[joint] = identityJointMatrix;
    return entry;
}

} // namespace

TEST(GroupNodeTree, NewNodeHasDefaultFrameAndNoArrays) {
    QxGroupNode node;
    EXPECT_EQ(node.getKind(), 0);
    EXPECT_TRUE(node.values.empty());
    // A node without children has no vector at all, so callers must test for null before looping.
    EXPECT_EQ(node.getChildren(), nullptr);
    EXPECT_EQ(node.getMemberCount(), 0);
    EXPECT_TRUE(matricesNear(node.worldToJoint, groupTestIdentity()));
    EXPECT_TRUE(matricesNear(node.posedToWorld, groupTestIdentity()));
}

TEST(GroupNodeTree, DescendantsListLastChildSubtreeFirst) {
    Tree t;
    // The vector starts with R in it, and the expected list lacks R: a node with children replaces
    // the contents. A leaf does not touch them, so a caller that needs an empty result for a leaf
    // must clear the vector first.
    std::vector<QxGroupNode*> out{&t.r};
    t.r.getDescendants(out);
    const std::vector<QxGroupNode*> expected{&t.b, &t.b1, &t.a, &t.a1};
    EXPECT_EQ(out, expected) << "got " << out.size() << " nodes";

    // A leaf leaves the vector as it was.
    std::vector<QxGroupNode*> untouched{&t.r};
    t.a1.getDescendants(untouched);
    EXPECT_EQ(untouched.size(), 1u);
}

TEST(GroupNodeTree, UnlinkHandsChildrenToFormerParentInOrder) {
    QxGroupNode p{u"P", 0}, n{u"N", 0}, a{u"A", 0}, b{u"B", 0}, other{u"O", 0};
    p.addChild(&other);
    p.addChild(&n);
    n.addChild(&a);
    n.addChild(&b);
    // N drops out of the tree: A and B move up to P behind the existing child and keep their
    // order, and N ends with neither parent nor children.
    n.unlink();
    ASSERT_NE(p.getChildren(), nullptr);
    const std::vector<QxGroupNode*> expected{&other, &a, &b};
    EXPECT_EQ(*p.getChildren(), expected);
    EXPECT_EQ(a.getParent(), &p);
    EXPECT_EQ(b.getParent(), &p);
    EXPECT_EQ(n.getParent(), nullptr);
    EXPECT_EQ(n.getChildren(), nullptr);

    // A root's children become roots.
    QxGroupNode root{u"R", 0}, c{u"C", 0};
    root.addChild(&c);
    root.unlink();
    EXPECT_EQ(c.getParent(), nullptr);
}

TEST(GroupNodeTree, AddChildTwiceListsOnceAndRemovingLastReleasesVector) {
    QxGroupNode p{u"P", 0}, c{u"C", 0}, q{u"Q", 0};
    p.addChild(&c);
    p.addChild(&c);
    ASSERT_NE(p.getChildren(), nullptr);
    EXPECT_EQ(p.getChildren()->size(), 1u);

    // addChild does not take the child from its previous parent.
    q.addChild(&c);
    // The link is now lopsided: C names Q as its parent while P still lists C. To move a node,
    // remove it from the old parent as well.
    EXPECT_EQ(c.getParent(), &q);
    EXPECT_EQ(p.getChildren()->size(), 1u);

    // P can still remove C although C's parent is Q. As it was the last child, the vector itself
    // is released and getChildren returns null.
    p.removeChild(&c);
    EXPECT_EQ(p.getChildren(), nullptr);
    // An empty list set explicitly is kept as an empty vector, which is not the same as null.
    p.setChildren({});
    ASSERT_NE(p.getChildren(), nullptr);
    EXPECT_TRUE(p.getChildren()->empty());
    // Removing a non-child releases the empty vector only.
    p.removeChild(&q);
    EXPECT_EQ(p.getChildren(), nullptr);
}

TEST(GroupNodeTree, SkeletonStopsAtNonBonesAndSkipsPlainChildren) {
    auto top = makeJoint(2, {0, 0, 0}, false);
    auto j0 = makeJoint(2, {0, 0, 0}, true);
    auto j1 = makeJoint(2, {1, 0, 0}, true);
    auto j2 = makeJoint(2, {2, 0, 0}, false);
    QxGroupNode plain{u"plain", 0};
    top->addChild(j0.get());
    j0->addChild(j1.get());
    j1->addChild(j2.get());
    j1->addChild(&plain);
    std::vector<QxGroupNode*> skeleton;
    j1->getSkeleton(skeleton);
    // From J1 the search climbs to J0 and stops below the top joint, which is not a bone. Going
    // down, J2 is included as the end of the chain although it is no bone itself, while the plain
    // group is left out.
    const std::vector<QxGroupNode*> expected{j0.get(), j1.get(), j2.get()};
    EXPECT_EQ(skeleton, expected);

    // A plain group under a bone reaches the same skeleton, without itself.
    plain.getSkeleton(skeleton);
    EXPECT_EQ(skeleton, expected);
    // Neither the node nor its parent a bone: no skeleton.
    top->getSkeleton(skeleton);
    EXPECT_TRUE(skeleton.empty());
}

TEST(GroupNodeMembers, VisibilityAndRemovalOnNonMembers) {
    QxGroupNode node{u"G", 0};
    CoreTestFigure f1(corePoints(2)), f2(corePoints(2)), outsider(corePoints(1));
    node.addMember(&f1, false);
    node.addMember(&f2, false);
    f1.select(true);
    f2.select(true);

    // Hiding also deselects, so hidden members cannot stay in a selection.
    node.setMembersVisible(false);
    EXPECT_FALSE(f1.isVisible());
    EXPECT_FALSE(f1.isSelected());
    EXPECT_FALSE(f2.isSelected());
    node.setMembersVisible(true);
    EXPECT_TRUE(f1.isVisible());

    // Showing again leaves the selection as it is.
    f1.select(true);
    node.setMembersVisible(true);
    EXPECT_TRUE(f1.isSelected());

    // Removal reports whether anything was removed: false for a figure that is not a member, and
    // later false for a group that is already empty.
    EXPECT_FALSE(node.removeMember(&outsider));
    EXPECT_TRUE(node.removeMember(&f1));
    EXPECT_EQ(f1.getGroup(), nullptr);
    EXPECT_TRUE(node.removeAllMembers());
    EXPECT_EQ(f2.getGroup(), nullptr);
    EXPECT_FALSE(node.removeAllMembers());
    EXPECT_FALSE(node.clearMembers());
}

TEST(GroupNodeMembers, SelectionLockRefusesSelectingMembers) {
    QxGroupNode node{u"G", 0};
    CoreTestFigure f(corePoints(1));
    node.addMember(&f, false);
    // The lock is set after the figure joined and still applies to it.
    node.lockSelection(true);
    node.selectMembers(true);
    EXPECT_FALSE(f.isSelected());
}

TEST(GroupNodeMembers, SecondAddKeepsTheExistingEntry) {
    auto joint = makeJoint(1, {0, 0, 0}, true);
    CoreTestFigure f(corePoints(1));
    joint->addMemberEntry(&f, entryWithBone(joint.get(), 1.0));
    // The figure is already a member, so this empty entry is dropped. Had it replaced the first,
    // the bone data checked below would be gone.
    joint->addMemberEntry(&f, std::make_unique<QxMemberEntry>());
    QxMemberEntry* stored = nullptr;
    ASSERT_TRUE(joint->findMemberEntry(stored, &f));
    ASSERT_NE(stored, nullptr);
    EXPECT_NE(stored->boneData, nullptr);
    EXPECT_EQ(joint->getMemberCount(), 1);
    joint->removeAllMembers();
}

TEST(GroupNodeMembers, EntryCopiesAreDeepAndPathsOnlyCopyPaths) {
    auto joint = makeJoint(1, {0, 0, 0}, true);
    std::unique_ptr<QxMemberEntry> source = entryWithBone(joint.get(), 2.0);
    QxMemberEntry copy(*source);
    ASSERT_NE(copy.boneData, nullptr);
    (*source->boneData)[0]->setRestPosition({9, 9, 9});
    // The source is changed after the copy, so a copy that shared bones or matrices would show 9
    // or 7 here.
    source->jointMatrices[joint.get()][3] = 7.0;
    EXPECT_TRUE(pointsNear((*copy.boneData)[0]->getRestPosition(), {2, 0, 0}));
    EXPECT_EQ(copy.jointMatrices[joint.get()][3], 0.0);

    QxMemberEntry withPaths;
    // This entry has a matrix but no bone data. Its copy takes the paths alone and leaves the
    // matrices out.
    withPaths.jointMatrices[joint.get()] = identityJointMatrix;
    withPaths.controlPointPaths = std::make_unique<QxControlPointPaths>();
    withPaths.controlPointPaths->push_back(std::make_unique<QxNurbsCurve>());
    withPaths.controlPointPaths->push_back(nullptr);
    QxMemberEntry onlyPaths(withPaths);
    EXPECT_EQ(onlyPaths.boneData, nullptr);
    EXPECT_TRUE(onlyPaths.jointMatrices.empty());
    ASSERT_NE(onlyPaths.controlPointPaths, nullptr);
    EXPECT_NE((*onlyPaths.controlPointPaths)[0], nullptr);
    // Null slots are copied as null, because the position in the list is the control point's
    // index.
    EXPECT_EQ((*onlyPaths.controlPointPaths)[1], nullptr);
}

TEST(GroupNodeMembers, EntryAccessOperationsOnMembersAndNonMembers) {
    auto joint = makeJoint(1, {0, 0, 0}, true);
    CoreTestFigure member(corePoints(1)), bare(corePoints(1)), outsider(corePoints(1));
    joint->addMemberEntry(&member, entryWithBone(joint.get(), 1.0));
    // A member may have a null entry, which is different from not being a member; the calls below
    // tell the two apart.
    joint->addMemberEntry(&bare, nullptr);

    QxMemberEntry target;
    EXPECT_TRUE(joint->copyMemberEntry(target, &member));
    EXPECT_NE(target.boneData, nullptr);
    // A member without an entry has nothing to copy.
    QxMemberEntry untouched;
    EXPECT_FALSE(joint->copyMemberEntry(untouched, &bare));
    EXPECT_FALSE(joint->copyMemberEntry(untouched, &outsider));

    std::unique_ptr<QxMemberEntry> clone;
    // Cloning succeeds for any member and passes the null on, whereas copying needs an entry to
    // copy from and returns false.
    EXPECT_TRUE(joint->cloneMemberEntry(clone, &bare));
    EXPECT_EQ(clone, nullptr);

    // setMemberEntry on a null entry stores a copy; the given one stays ours.
    EXPECT_TRUE(joint->setMemberEntry(&bare, target));
    QxMemberEntry* stored = nullptr;
    joint->findMemberEntry(stored, &bare);
    ASSERT_NE(stored, nullptr);
    EXPECT_NE(stored, &target);
    EXPECT_FALSE(joint->setMemberEntry(&outsider, target));

    std::int32_t position = -1;
    EXPECT_TRUE(joint->findMemberPosition(position, &bare));
    // Positions found this way index the same order that entryAt uses. Positions outside the two
    // members give null.
    EXPECT_EQ(joint->entryAt(position), stored);
    EXPECT_EQ(joint->entryAt(5), nullptr);
    EXPECT_EQ(joint->entryAt(-1), nullptr);
    joint->removeAllMembers();
}

TEST(GroupNodeMembers, ReplaceEntriesChecksTheCount) {
    auto joint = makeJoint(1, {0, 0, 0}, true);
    CoreTestFigure f1(corePoints(1)), f2(corePoints(1));
    joint->addMemberEntry(&f1, entryWithBone(joint.get(), 1.0));
    joint->addMemberEntry(&f2, nullptr);
    // The list has one slot per member, null where there is no entry, so its size is 2 although
    // only f1 has data.
    std::unique_ptr<QxMemberEntryList> saved = joint->copyMemberEntries();
    ASSERT_EQ(saved->size(), 2u);

    // One entry for two members could not be matched up, so the whole list is refused before
    // anything changes.
    QxMemberEntryList tooShort;
    tooShort.push_back(std::make_unique<QxMemberEntry>());
    EXPECT_FALSE(joint->replaceMemberEntries(tooShort));
    EXPECT_EQ(tooShort.size(), 1u) << "a refused list stays the caller's";
    QxMemberEntry* stored = nullptr;
    joint->findMemberEntry(stored, &f1);
    ASSERT_NE(stored, nullptr);
    EXPECT_NE(stored->boneData, nullptr) << "a refused list changes nothing";

    // Clearing leaves an entry in place but without bone data, which is why stored can be followed
    // right after it.
    joint->clearMemberEntry(&f1);
    joint->findMemberEntry(stored, &f1);
    EXPECT_EQ(stored->boneData, nullptr);
    EXPECT_TRUE(joint->replaceMemberEntries(*saved));
    // Looked up again because the replacement may have put another object in the slot, making the
    // earlier pointer stale.
    joint->findMemberEntry(stored, &f1);
    EXPECT_NE(stored->boneData, nullptr);
    joint->removeAllMembers();
}

TEST(GroupNodeMembers, MemberOrderIsStableAcrossEntryLists) {
    QxGroupNode node{u"G", 0};
    std::vector<std::unique_ptr<CoreTestFigure>> figures;
    for (int i = 0; i < 8; ++i) {
        figures.push_back(std::make_unique<CoreTestFigure>(corePoints(1)));
    }
    // Added in reverse: the walk follows the figures' creation, not insertion
    // or addresses.
    for (int i = 7; i >= 0; --i) {
        // Null entries are enough here, since the order comes from the figures themselves.
        node.addMemberEntry(figures[i].get(), nullptr);
    }
    std::vector<QxModelFigure*> members;
    node.getMembers(members);
    ASSERT_EQ(members.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(members[i], figures[i].get()) << "creation order, position " << i;
    }
    // Saved entries line up with the same walk.
    CoreTestFigure* third = figures[2].get();
    // Marks the third created figure, which was the sixth one added. Its entry must appear at
    // index 2 of the saved list, or restoring would give entries to the wrong figures.
    node.replaceMemberEntry(std::make_unique<QxMemberEntry>(), third);
    std::unique_ptr<QxMemberEntryList> saved = node.copyMemberEntries();
    EXPECT_NE((*saved)[2], nullptr);
    EXPECT_EQ((*saved)[1], nullptr);
    node.removeAllMembers();
}

TEST(GroupNodeMembers, ControlPointPathsOnlyCountForKindsOneToFive) {
    // The kinds on either side of both ends: 1 and 5 count their paths, 0 and 6 do not, even
    // though each node gets the same entry.
    for (int kind : {0, 1, 5, 6}) {
        QxGroupNode node{u"J", kind};
        CoreTestFigure f(corePoints(1));
        auto entry = std::make_unique<QxMemberEntry>();
        entry->controlPointPaths = std::make_unique<QxControlPointPaths>();
        node.addMemberEntry(&f, std::move(entry));
        EXPECT_EQ(node.hasControlPointPaths(), kind >= 1 && kind <= 5) << "kind " << kind;
        node.removeAllMembers();
    }
}

TEST(GroupNodeAssign, CopiesAttributesButNotTreeOrMembers) {
    // Kind 5 has one value and the target's kind 6 has six, so assigning must change the kind and
    // resize the values too.
    QxGroupNode source{u"S", 5};
    source.values[0] = 0.25;
    source.isBone = true;
    source.metaballFusion = 2;
    source.movePath = std::make_unique<QxNurbsCurve>();
    source.animationCurves.push_back(std::make_unique<QxBSplineCurve>());
    source.displayMax = {1.0f};
    source.displayMin = {0.0f};
    QxGroupNode child{u"C", 0};
    source.addChild(&child);

    QxGroupNode target{u"T", 6};
    target.assign(source);
    EXPECT_EQ(target.getKind(), 5);
    EXPECT_EQ(target.name, u"S");
    ASSERT_EQ(target.values.size(), 1u);
    EXPECT_EQ(target.values[0], 0.25);
    EXPECT_NE(target.movePath, nullptr);
    // The path and the curves must be separate objects, as both nodes own theirs and would
    // otherwise free the same one twice.
    EXPECT_NE(target.movePath.get(), source.movePath.get());
    ASSERT_EQ(target.animationCurves.size(), 1u);
    EXPECT_NE(target.animationCurves[0].get(), source.animationCurves[0].get());
    EXPECT_EQ(target.getChildren(), nullptr);
    EXPECT_EQ(target.metaballFusion, 2);

    // A source without a path drops the target's.
    QxGroupNode plain{u"P", 5};
    // Assigning replaces everything the target had, so what the source lacks is removed and does
    // not linger from the earlier assignment.
    target.assign(plain);
    EXPECT_EQ(target.movePath, nullptr);
    EXPECT_TRUE(target.animationCurves.empty());
}

TEST(ControlPointBone, EmptyRecordsRefuseEveryIndexAndLeaveTheOutputsAlone) {
    QxGroupNode joint;
    QxControlPointBone filled;
    filled.setRestPosition({1, 2, 3});
    filled.resize(2);
    filled.setBone(0, &joint, 0.5);
    filled.setBone(1, &joint, 0.25);

    // An empty record: freshly made, resized to 0, or assigned from an empty one.
    QxControlPointBone resized(filled);
    resized.resize(0);
    QxControlPointBone assigned(filled);
    assigned.assign(QxControlPointBone());
    for (QxControlPointBone* bone : {&resized, &assigned}) {
        EXPECT_EQ(bone->getCount(), 0u);
        // 0 and 1 were valid before the records were emptied, and 2 was out of range even then.
        for (const std::uint32_t index : {0u, 1u, 2u}) {
            // Both outputs start with recognizable values, so a refused read that still wrote to
            // them would be caught.
            QxGroupNode* out = &joint;
            double weight = 7.0;
            EXPECT_FALSE(bone->getBone(index, out, weight)) << index;
            EXPECT_FALSE(bone->setBone(index, &joint, 1.0)) << index;
            EXPECT_EQ(out, &joint);
            EXPECT_EQ(weight, 7.0);
        }
    }
    // Assigning takes the rest position as well as the pairs, so (1, 2, 3) gives way to the origin
    // of the new record.
    EXPECT_EQ(assigned.getRestPosition(), Qx3DPoint(0, 0, 0));

    // A copy takes the position and every pair; index == count is refused.
    std::unique_ptr<QxControlPointBone> copy = QxControlPointBone::copyFrom(filled);
    EXPECT_EQ(copy->getRestPosition(), Qx3DPoint(1, 2, 3));
    QxGroupNode* out = nullptr;
    double weight = 0.0;
    ASSERT_TRUE(copy->getBone(1, out, weight));
    EXPECT_EQ(out, &joint);
    EXPECT_EQ(weight, 0.25);
    out = nullptr;
    weight = -1.0;
    // Valid indexes run from 0 to count - 1. The outputs were reset just above, so the earlier
    // successful read cannot hide a write.
    EXPECT_FALSE(copy->getBone(copy->getCount(), out, weight));
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(weight, -1.0);
}

TEST(ControlPointBone, ResizeSetAndGetBounds) {
    QxControlPointBone bone;
    QxGroupNode joint;
    QxGroupNode* out = &joint;
    double weight = 5.0;
    EXPECT_FALSE(bone.getBone(0, out, weight));
    EXPECT_EQ(out, &joint);
    EXPECT_EQ(weight, 5.0);

    bone.resize(2);
    // Slots can be filled in any order once resize has made them; slot 0 is left unset here.
    EXPECT_TRUE(bone.setBone(1, &joint, 0.25));
    EXPECT_FALSE(bone.setBone(2, &joint, 0.25));
    EXPECT_FALSE(bone.getBone(2, out, weight)) << "index equal to count";
    QxControlPointBone copy(bone);
    EXPECT_TRUE(copy.getBone(1, out, weight));
    EXPECT_EQ(out, &joint);
    EXPECT_EQ(weight, 0.25);

    // Emptying the original must not reach the copy, which keeps its two slots.
    bone.resize(0);
    EXPECT_EQ(bone.getCount(), 0u);
    EXPECT_FALSE(bone.setBone(0, &joint, 1.0));
    EXPECT_EQ(copy.getCount(), 2u);
}
