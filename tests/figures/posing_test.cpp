// Posing joints: parameters applied to frames and members, limits, undo
// records, bone weights, the bone-weighted point transform, the motion matrix
// a joint gets after a drag and the record that pins a joint.

#include "group_test_support.h"

#include "figures/groups/QxBoneWeightTransform.h"
#include "figures/groups/QxIkJointLockRecord.h"
#include "figures/groups/QxJointMotionMatrix.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/groups/QxJointUndoRecord.h"
#include "figures/core/QxMoveControlPointsUndoRecord.h"

namespace {

// Fifteen digits put this within about 3e-15 of pi, far inside the 1e-9 tolerance used for turned
// points.
constexpr double posingPi = 3.14159265358979;

// Counts joint records when joint is true and all other records when it is false. Only the
// compound's direct entries are looked at, so a nested compound would count as one non-joint
// record.
int countRecords(const QxCompoundUndoRecord& record, bool joint) {
    int n = 0;
    for (std::size_t i = 0; i < record.getRecordCount(); ++i) {
        const bool isJoint = dynamic_cast<QxJointUndoRecord*>(record.getRecord(i)) != nullptr;
        n += isJoint == joint ? 1 : 0;
    }
    return n;
}

// A chain of three rotate bone joints along x: (0,0,0) -> (2,0,0) -> (4,0,0).
struct BoneChain {
    // Two bones of length 2 result, j0 to j1 and j1 to j2, while j2 has no child and is just an
    // end point. The chain owns the joints; the parent links are made from plain pointers.
    std::unique_ptr<QxGroupNode> j0 = makeJoint(2, {0, 0, 0}, true);
    std::unique_ptr<QxGroupNode> j1 = makeJoint(2, {2, 0, 0}, true);
    std::unique_ptr<QxGroupNode> j2 = makeJoint(2, {4, 0, 0}, true);
    BoneChain() {
        j0->addChild(j1.get());
        j1->addChild(j2.get());
    }
};

// Weights are passed on exactly as given, without being normalised, so a test can build sums other
// than 1. An empty joint list gives a bone that names no joint.
std::unique_ptr<QxControlPointBone> boneOf(std::vector<std::pair<QxGroupNode*, double>> joints,
                                           const Qx3DPoint& rest) {
    auto bone = std::make_unique<QxControlPointBone>();
    bone->setRestPosition(rest);
    // The slots must exist before the loop fills them by index.
    bone->resize(static_cast<std::uint32_t>(joints.size()));
    for (std::uint32_t i = 0; i < joints.size(); ++i) {
        bone->setBone(i, joints[i].first, joints[i].second);
    }
    return bone;
}

} // namespace

TEST(Posing, ScaleJointScalesMembersAndSlidesChildJoints) {
    GroupTestJointHook hook;
    auto scale = makeJoint(3, {0, 0, 0});
    auto child = makeJoint(2, {3, 0, 0});
    QxGroupNode plain(u"plain", 0);
    scale->addChild(child.get());
    scale->addChild(&plain);
    CoreTestFigure own({{1, 0, 0}, {2, 1, 0}});
    CoreTestFigure still({{5, 5, 0}});
    scale->addMember(&own, false);
    plain.addMember(&still, false);

    QxCompoundUndoRecord record;
    const double two = 2.0;
    scale->poseJoint(record, &two, false, 0.25);
    // The factor 2 acts along x only: (2, 1, 0) becomes (4, 1, 0) with y kept. The child joint
    // slides from 3 to 6 with it, while the member of the plain child group does not move at all.
    EXPECT_TRUE(pointsNear(own.points().points[0], {2, 0, 0}));
    EXPECT_TRUE(pointsNear(own.points().points[1], {4, 1, 0}));
    EXPECT_TRUE(pointsNear(child->position, {6, 0, 0}));
    EXPECT_TRUE(pointsNear(still.points().points[0], {5, 5, 0}));
    EXPECT_EQ(scale->poseTime, 0.25);
    // The pose time reaches the child joint too, although only its parent was posed.
    EXPECT_EQ(child->poseTime, 0.25);

    // The whole step undoes as one compound.
    record.undo();
    EXPECT_EQ(scale->values[0], 1.0);
    EXPECT_TRUE(pointsNear(own.points().points[1], {2, 1, 0}));
    EXPECT_TRUE(pointsNear(child->position, {3, 0, 0}));
    record.redo();
    EXPECT_TRUE(pointsNear(child->position, {6, 0, 0}));
    // The figures are locals declared after the joints and so are destroyed first; taking them out
    // keeps the groups from holding pointers to dead figures.
    scale->removeAllMembers();
    plain.removeAllMembers();
}

TEST(Posing, ScaleValueNearZeroAndLimitsAreApplied) {
    struct Case {
        bool limits;
        double requested;
        double applied;
    };
    // Without limits, a value closer to zero than 0.001 is pushed out to 0.001 with its sign kept,
    // so -0.0005 becomes -0.001. With limits on, the range the joint starts with is 1 to 10, which
    // turns 20 into 10 and 0 into 1.
    const Case cases[] = {{false, 0.0, 0.001}, {false, -0.0005, -0.001}, {false, 0.5, 0.5},
                          {true, 20.0, 10.0},  {true, 0.0, 1.0},         {true, 4.0, 4.0}};
    for (const Case& c : cases) {
        auto scale = makeJoint(3, {0, 0, 0});
        scale->limitsEnabled = c.limits;
        CoreTestFigure member({{1, 0, 0}});
        scale->addMember(&member, false);
        QxCompoundUndoRecord record;
        scale->poseJoint(record, &c.requested, false, 0.0);
        EXPECT_DOUBLE_EQ(scale->values[0], c.applied) << "requested " << c.requested;
        // The member's point starts at x = 1, so its new x is the factor that was really applied.
        EXPECT_NEAR(member.points().points[0].x, c.applied, 1e-12) << "requested " << c.requested;
        // Requests of 0 are among the cases, and dividing by such a scale would put infinities or
        // NaNs into the matrix.
        for (int i = 0; i < 16; ++i) {
            EXPECT_TRUE(std::isfinite(scale->worldToPosed.data()[i]));
        }
        scale->removeAllMembers();
    }
}

TEST(Posing, NonBoneRotateMovesSubtreeRigidlyWithOneRecordPerNodeAndMember) {
    GroupTestJointHook hook;
    auto rotate = makeJoint(2, {1, 0, 0});
    auto child = makeJoint(1, {2, 0, 0});
    // The axis gets length 2 on purpose: the turn has to carry the vector's length along and not
    // return a unit vector.
    child->setJointAxis({2, 0, 0});
    rotate->addChild(child.get());
    child->jointFigure = hook.createJointFigure(*child);
    CoreTestFigure a({{2, 0, 0}, {3, 0, 1}});
    CoreTestFigure b({{2, 0, 0}});
    rotate->addMember(&a, false);
    child->addMember(&b, false);

    QxCompoundUndoRecord record;
    const double quarter = posingPi / 2;
    rotate->poseJoint(record, &quarter, false, 0.5);

    // The child's frame turned about the z line through (1, 0, 0), lengths kept.
    EXPECT_TRUE(pointsNear(child->position, {1, 1, 0}, 1e-9));
    EXPECT_TRUE(pointsNear(child->axis, {0, 2, 0}, 1e-9));
    EXPECT_TRUE(pointsNear(child->referenceDirection, {0, 0, 1}, 1e-9));
    EXPECT_TRUE(pointsNear(a.points().points[0], {1, 1, 0}, 1e-9));
    // Relative to the pivot (1, 0, 0) this point is (2, 0, 1). A quarter turn about z makes that
    // (0, 2, 1), and adding the pivot back gives (1, 2, 1).
    EXPECT_TRUE(pointsNear(a.points().points[1], {1, 2, 1}, 1e-9));
    EXPECT_TRUE(pointsNear(b.points().points[0], {1, 1, 0}, 1e-9));
    // One joint record each for rotate and child, and one other record each for the figures a and
    // b. A node or member recorded twice would show up here.
    EXPECT_EQ(countRecords(record, true), 2);
    EXPECT_EQ(countRecords(record, false), 2);
    // Only a lower bound is checked, so the number of reloads may change without breaking the
    // test.
    EXPECT_GE(hook.frameReloads, 1);
    EXPECT_EQ(hook.lastPoseTime, 0.5);

    delete child->jointFigure;
    rotate->removeAllMembers();
    child->removeAllMembers();
}

TEST(Posing, SkinnedFigureBlendsAcrossTheJoint) {
    BoneChain chain;
    CoreTestFigure skin({{1, 0.1, 0}, {2, 0.5, 0}, {3, 0.1, 0}});
    // The second argument makes this a skinned member, so its points follow the bones of the chain
    // and not just j0. That is why posing j1 moves a figure that belongs to j0.
    chain.j0->addMember(&skin, true);
    QxCompoundUndoRecord record;
    const double quarter = posingPi / 2;
    chain.j1->poseJoint(record, &quarter, false, 0.0);

    EXPECT_TRUE(pointsNear(skin.points().points[0], {1, 0.1, 0}, 1e-9)) << "first bone only";
    // The point (2, 0.5, 0) lies right over the joint. Staying put with j0 leaves it there,
    // turning with j1 takes it to (1.5, 0, 0), and the even mix of the two is (1.75, 0.25, 0).
    EXPECT_TRUE(pointsNear(skin.points().points[1], {1.75, 0.25, 0}, 1e-9)) << "half and half";
    EXPECT_TRUE(pointsNear(skin.points().points[2], {1.9, 1, 0}, 1e-9)) << "second bone only";
    EXPECT_TRUE(pointsNear(chain.j2->position, {2, 2, 0}, 1e-9));

    // Posing back to 0 returns every point to its rest position.
    const double zero = 0.0;
    // The result has to come from the rest positions. Blending again from the already blended
    // points would not lead back, since the half-and-half point has lost its distance to the
    // joint.
    chain.j1->poseJoint(record, &zero, false, 0.0);
    EXPECT_TRUE(pointsNear(skin.points().points[1], {2, 0.5, 0}, 1e-9));
    EXPECT_TRUE(pointsNear(skin.points().points[2], {3, 0.1, 0}, 1e-9));
    chain.j0->removeAllMembers();
}

// Describes one point near the three-joint chain and the joints expected to hold it. The second
// weight is not stored, as it must be 1 - firstWeight; with secondJoint at -1 the first weight has
// to be 1.
struct BoneWeightCase {
    const char* name;
    Qx3DPoint point;
    float tipWeight;
    float originWeight;
    int firstJoint; // index into the chain
    double firstWeight;
    int secondJoint; // -1 when there is one joint
};

// GoogleTest finds this by argument lookup and uses it when printing a parameter. Without it a
// failure would show the struct as raw bytes.
static void PrintTo(const BoneWeightCase& c, std::ostream* os) {
    *os << c.name;
}

class BoneWeights : public ::testing::TestWithParam<BoneWeightCase> {};

TEST_P(BoneWeights, NearestBoneAndBlendAroundJoints) {
    const BoneWeightCase& c = GetParam();
    BoneChain chain;
    // The two weights that meet at j1 are set here: the tip of the bone before it and the origin
    // of the bone after it. Larger values narrow the blend around the joint.
    chain.j0->tipWeight = c.tipWeight;
    chain.j1->originWeight = c.originWeight;
    QxGroupNode* joints[] = {chain.j0.get(), chain.j1.get(), chain.j2.get()};
    // The call on the first joint searches the whole chain, so the answer may name j1 even though
    // j0 was asked.
    std::unique_ptr<QxControlPointBone> bone = chain.j0->computeBoneWeights(c.point);
    ASSERT_NE(bone, nullptr);
    EXPECT_TRUE(pointsNear(bone->getRestPosition(), c.point));
    // The count is asserted before any slot is read, because the reads below use fixed indices.
    ASSERT_EQ(bone->getCount(), c.secondJoint < 0 ? 1u : 2u);
    QxGroupNode* joint = nullptr;
    double weight = 0.0;
    bone->getBone(0, joint, weight);
    EXPECT_EQ(joint, joints[c.firstJoint]);
    EXPECT_NEAR(weight, c.firstWeight, 1e-12);
    if (c.secondJoint >= 0) {
        bone->getBone(1, joint, weight);
        EXPECT_EQ(joint, joints[c.secondJoint]);
        EXPECT_NEAR(weight, 1.0 - c.firstWeight, 1e-12);
    }
}

// With zero weights the blend reaches half a bone to either side of the joint at x = 2, from 1 to
// 3. At x = 1.5 the point is t = 0.25 of the way through, where 6t^5 - 15t^4 + 10t^3 is about
// 0.1035, leaving about 0.8965 for the first bone. At x = 2, t is 0.5 and the curve gives an even
// split, while x = 3.5 is already outside.
INSTANTIATE_TEST_SUITE_P(
    Points, BoneWeights,
    ::testing::Values(
        BoneWeightCase{"beside the first bone's middle", {1, 0.3, 0}, 0, 0, 0, 1.0, -1},
        BoneWeightCase{"exactly over the joint", {2, 1, 0}, 0, 0, 0, 0.5, 1},
        // Equally near the last bone and the lone end joint: the bone, listed first.
        BoneWeightCase{"beyond the last joint", {6, 0, 0}, 0, 0, 1, 1.0, -1},
        BoneWeightCase{"second bone, outside the blend", {3.5, 0.2, 0}, 0, 0, 1, 1.0, -1},
        // With the largest weights the blend zone shrinks to nearly nothing.
        BoneWeightCase{"near the joint, full weights", {1.99, 0.1, 0}, 1, 1, 0, 1.0, -1},
        BoneWeightCase{
            "quarter into the blend",
            {1.5, 0.2, 0},
            0,
            0,
            0,
            1.0 - (6 * std::pow(0.25, 5) - 15 * std::pow(0.25, 4) + 10 * std::pow(0.25, 3)),
            1}),
    [](const auto& info) {
        // Test names may not contain spaces or punctuation, so each such character becomes an
        // underscore. The case names must still differ after this, since GoogleTest rejects
        // duplicates.
        std::string s = info.param.name;
        for (char& ch : s) {
            // The cast matters because isalnum is undefined for a negative char value.
            if (!std::isalnum(static_cast<unsigned char>(ch))) {
                ch = '_';
            }
        }
        return s;
    });

// A child bone shorter than 5e-5 never opens a blend zone: a point inside
// what would be the zone stays on its own bone alone.
TEST(Posing, ShortNextBoneGivesNoBlend) {
    struct Case {
        const char* name;
        double nextLength;
        std::size_t count;
    };
    // The lengths lie on either side of the 5e-5 threshold. The query point at x = 1.9 is close
    // enough to the joint at 2 to blend when the next bone is real, so only the length decides
    // between one joint and two.
    const Case cases[] = {{"degenerate next bone", 1e-5, 1u}, {"real next bone", 1.0, 2u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto j0 = makeJoint(2, {0, 0, 0}, true);
        auto j1 = makeJoint(2, {2, 0, 0}, true);
        auto j2 = makeJoint(2, {2 + c.nextLength, 0, 0}, true);
        j0->addChild(j1.get());
        j1->addChild(j2.get());
        std::unique_ptr<QxControlPointBone> bone = j0->computeBoneWeights({1.9, 0.1, 0});
        ASSERT_NE(bone, nullptr);
        ASSERT_EQ(bone->getCount(), c.count);
        QxGroupNode* joint = nullptr;
        double weight = 0.0;
        bone->getBone(0, joint, weight);
        EXPECT_EQ(joint, j0.get());
        EXPECT_TRUE(std::isfinite(weight));
        if (c.count == 1u) {
            // The comparison is exact, because a point on a single bone gets the weight 1 directly
            // and not as the result of a blend.
            EXPECT_EQ(weight, 1.0);
        }
    }
}

// Weights of 1 act as 0.9999: a blend zone of a ten-thousandth of each half
// bone stays around the joint instead of vanishing.
TEST(Posing, FullWeightsLeaveTheNarrowestBlend) {
    struct Case {
        const char* name;
        Qx3DPoint point;
        std::size_t count;
        double firstWeight;
    };
    // Half a bone is 1 long here, so the zone runs from 1.9999 to 2.0001. The point at 1.99996 is
    // inside and 1.9998 is outside. A firstWeight of -1 means that no exact value is expected,
    // only a range.
    const Case cases[] = {{"over the joint", {2, 0.1, 0}, 2u, 0.5},
                          {"inside the narrow zone", {1.99996, 0.1, 0}, 2u, -1.0},
                          {"just outside it", {1.9998, 0.1, 0}, 1u, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoneChain chain;
        chain.j0->tipWeight = 1.0f;
        chain.j1->originWeight = 1.0f;
        std::unique_ptr<QxControlPointBone> bone = chain.j0->computeBoneWeights(c.point);
        ASSERT_NE(bone, nullptr);
        ASSERT_EQ(bone->getCount(), c.count);
        QxGroupNode* joint = nullptr;
        double first = 0.0;
        bone->getBone(0, joint, first);
        EXPECT_EQ(joint, chain.j0.get());
        ASSERT_TRUE(std::isfinite(first));
        if (c.firstWeight >= 0.0) {
            // The tolerance is wider than elsewhere because the zone is only 0.0002 wide, and
            // dividing by that magnifies rounding errors in the position.
            EXPECT_NEAR(first, c.firstWeight, 1e-6);
        } else {
            // The point is still on the first bone's side of the joint, so that bone must outweigh
            // the second without holding the point alone.
            EXPECT_GT(first, 0.5);
            EXPECT_LT(first, 1.0);
        }
        if (c.count == 2u) {
            double second = 0.0;
            bone->getBone(1, joint, second);
            EXPECT_EQ(joint, chain.j1.get());
            EXPECT_NEAR(first + second, 1.0, 1e-12);
        }
    }
}

TEST(Posing, BoneWeightsNeedABoneJoint) {
    // Three nodes that cannot carry a skin all give null: a plain group, a rotate joint without
    // the bone flag, and a joint of kind 5 even with the flag set.
    auto plain = std::make_unique<QxGroupNode>(u"g", 0);
    EXPECT_EQ(plain->computeBoneWeights({0, 0, 0}), nullptr);
    auto notBone = makeJoint(2, {0, 0, 0}, false);
    EXPECT_EQ(notBone->computeBoneWeights({0, 0, 0}), nullptr);
    auto path = makeJoint(5, {0, 0, 0}, true);
    EXPECT_EQ(path->computeBoneWeights({0, 0, 0}), nullptr);
    // A lone bone joint is a bone of zero length.
    auto lone = makeJoint(2, {1, 1, 1}, true);
    auto bone = lone->computeBoneWeights({5, 0, 0});
    ASSERT_NE(bone, nullptr);
    // The distance to the point does not matter; with no other bone to choose from, the single
    // joint takes it.
    EXPECT_EQ(bone->getCount(), 1u);
}

TEST(Posing, UpdateMemberEntryIgnoresNonMembersAndKeepsPaths) {
    BoneChain chain;
    CoreTestFigure member({{1, 0.2, 0}, {3, 0.2, 0}});
    CoreTestFigure outsider({{1, 0, 0}});
    chain.j0->addMember(&member, false);
    // A figure the group does not hold must be passed over: it is neither adopted as a member nor
    // given a group.
    chain.j0->updateMemberEntry(&outsider);
    EXPECT_EQ(outsider.getGroup(), nullptr);
    EXPECT_EQ(chain.j0->getMemberCount(), 1);

    QxMemberEntry* entry = nullptr;
    ASSERT_TRUE(chain.j0->findMemberEntry(entry, &member));
    // The entry found is the group's own and not a copy, so paths stored through it are what the
    // next update has to preserve.
    entry->controlPointPaths = std::make_unique<QxControlPointPaths>(2);
    chain.j0->updateMemberEntry(&member);
    // The entry is looked up again after the update, so the checks do not depend on the old
    // pointer still being good.
    chain.j0->findMemberEntry(entry, &member);
    ASSERT_NE(entry->boneData, nullptr);
    // One bone entry per control point, although the figure was added as a rigid member. The
    // update builds bone data regardless of how the member came in.
    EXPECT_EQ(entry->boneData->size(), 2u);
    EXPECT_NE(entry->controlPointPaths, nullptr);
    // The two points are held by j0 and j1 only, so j2 gets no matrix.
    EXPECT_EQ(entry->jointMatrices.size(), 2u) << "one identity per joint named";
    for (const auto& [joint, matrix] : entry->jointMatrices) {
        EXPECT_EQ(matrix, identityJointMatrix);
    }
    chain.j0->removeAllMembers();
}

TEST(Posing, TransformJointMatricesMovesOnlySkinnedMembers) {
    BoneChain chain;
    CoreTestFigure skinned({{1, 0.2, 0}});
    CoreTestFigure rigid({{1, 0.2, 0}});
    // Both figures start with the same point, so the skinning flag is the only difference between
    // them.
    chain.j0->addMember(&skinned, true);
    chain.j0->addMember(&rigid, false);
    const Qx3DTMatrix shift = translationMatrixFor({0, 0, 3});
    chain.j0->transformJointMatrices(shift);
    EXPECT_TRUE(pointsNear(skinned.points().points[0], {1, 0.2, 3}));
    EXPECT_TRUE(pointsNear(rigid.points().points[0], {1, 0.2, 0}));
    QxMemberEntry* entry = nullptr;
    chain.j0->findMemberEntry(entry, &skinned);
    // The matrix is stored by rows of four, so index 11 is the last entry of the third row, the
    // shift along z.
    EXPECT_EQ(entry->jointMatrices.at(chain.j0.get())[11], 3.0);
    chain.j0->removeAllMembers();
}

TEST(BoneWeightTransform, BlendsFollowsOrStays) {
    auto group = makeJoint(2, {0, 0, 0}, true);
    auto other = makeJoint(2, {0, 0, 0}, true);
    // The pose deltas are set by hand and differ from the joint matrices below. The expected
    // points therefore reveal which of the two a control point was moved by.
    group->poseDelta = translationMatrixFor({1, 0, 0});
    other->poseDelta = translationMatrixFor({0, 5, 0});
    CoreTestFigure figure({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {5, 5, 5}, {6, 6, 6}});
    group->addMember(&figure, false);

    QxMemberEntry entry;
    entry.boneData = std::make_unique<QxBoneData>();
    entry.boneData->push_back(nullptr);                                 // group's motion
    entry.boneData->push_back(boneOf({{other.get(), 0.3}}, {0, 0, 0})); // one joint, weight ignored
    // Two joints blend from the rest position through the joint matrices. Rest (1, 1, 1) goes to
    // (3, 1, 1) by group and stays put by other, so the halves add up to (2, 1, 1), whatever the
    // current point (3, 3, 3) is.
    entry.boneData->push_back(boneOf({{group.get(), 0.5}, {other.get(), 0.5}}, {1, 1, 1}));
    // The weights sum to 0.5 and are not normalised: a quarter of (6, 4, 4) plus a quarter of (4,
    // 4, 4) is (2.5, 2, 2).
    entry.boneData->push_back(boneOf({{group.get(), 0.25}, {other.get(), 0.25}}, {4, 4, 4}));
    entry.boneData->push_back(boneOf({}, {9, 9, 9})); // no joints: to origin
    entry.boneData->push_back(boneOf({{other.get(), 1.0}}, {0, 0, 0}));
    entry.jointMatrices[group.get()] = toJointMatrixFor(translationMatrixFor({2, 0, 0}));
    entry.jointMatrices[other.get()] = identityJointMatrix;
    entry.controlPointPaths = std::make_unique<QxControlPointPaths>(6);
    (*entry.controlPointPaths)[5] = std::make_unique<QxNurbsCurve>(); // bone and path: stays

    const std::vector<Qx3DPoint> points = figure.points().points;
    // The hand-made entry is passed in directly. The figure still has to be a member of group,
    // whose motion the null bone entry falls back on.
    const QxBoneWeightTransform transform(figure, &entry, points, 0.0);
    const Qx3DPoint expected[] = {{2, 1, 1},   {2, 7, 2}, {2, 1, 1},
                                  {2.5, 2, 2}, {0, 0, 0}, {6, 6, 6}};
    for (int i = 0; i < 6; ++i) {
        // As deform calls it: the identity handed in.
        Qx3DTMatrix m = groupTestIdentity();
        transform.getMatrix(m, i);
        EXPECT_TRUE(pointsNear(points[i].transformed(m), expected[i])) << "point " << i;
    }
    // Bone data and a path: whatever matrix the caller passed stands.
    Qx3DTMatrix passed = translationMatrixFor({7, 8, 9});
    // The earlier loop passes the identity, which cannot show whether the matrix was left alone or
    // reset. A recognisable shift can.
    transform.getMatrix(passed, 5);
    EXPECT_TRUE(matricesNear(passed, translationMatrixFor({7, 8, 9})));
    group->removeAllMembers();
}

TEST(Posing, ReframeKeepsPerpendicularAndRepairsObliqueDirections) {
    auto parent = makeJoint(6, {0, 0, 0});
    auto straight = makeJoint(2, {1, 0, 0});
    auto oblique = makeJoint(2, {2, 0, 0});
    // Leans the reference direction toward the x axis, so it is no longer perpendicular to the
    // joint's axis.
    oblique->setJointReferenceDirection({1, 0, 1});
    parent->addChild(straight.get());
    parent->addChild(oblique.get());
    // The sixth value turns about z, which takes the child at (1, 0, 0) to (0, 1, 0) and its axis
    // from x to y.
    const double v[6] = {0, 0, 0, 0, 0, posingPi / 2};
    parent->applyPoseAndReframe(v);
    EXPECT_TRUE(pointsNear(straight->position, {0, 1, 0}, 1e-9));
    EXPECT_TRUE(pointsNear(straight->unitAxis, {0, 1, 0}, 1e-6));
    EXPECT_TRUE(pointsNear(straight->unitReferenceDirection, {0, 0, 1}, 1e-6));
    EXPECT_NEAR(Qx3DPoint::dot(oblique->unitAxis, oblique->unitReferenceDirection), 0.0, 1e-9);
    // Removing the part along the axis from (1, 0, 1) leaves (0, 0, 1), and the turn about z does
    // not change that.
    EXPECT_TRUE(pointsNear(oblique->unitReferenceDirection, {0, 0, 1}, 1e-9));
}

// Clamping takes the upper limit first and the lower one last, so with
// crossed limits the lower limit wins; posing and frame-only posing agree.
TEST(Posing, CrossedLimitsLeaveTheLowerLimit) {
    struct Case {
        double lower;
        double upper;
        double requested;
        double applied;
    };
    // For limits 1 and -1 a request of 0 is first cut to -1 by the upper limit and then raised to
    // 1 by the lower. Equal limits pin the value, so -3 becomes 0.5.
    const Case cases[] = {{1.0, -1.0, 0.0, 1.0},
                          {1.0, -1.0, 5.0, 1.0},
                          {1.0, -1.0, -5.0, 1.0},
                          {-1.0, 1.0, 0.25, 0.25},
                          {0.5, 0.5, -3.0, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "limits [" << c.lower << ", " << c.upper << "], requested " << c.requested);
        // Frame-only posing and full posing are separate entry points, and a difference in how
        // they clamp would make a preview disagree with the final pose.
        for (bool framesOnly : {false, true}) {
            auto rotate = makeJoint(2, {0, 0, 0});
            // Crossed limits are accepted and stored as given, which is why the clamping order
            // matters.
            ASSERT_TRUE(rotate->setJointParameterLimits(c.lower, c.upper, 0));
            rotate->limitsEnabled = true;
            if (framesOnly) {
                rotate->applyPoseToFrames(&c.requested);
            } else {
                QxCompoundUndoRecord record;
                rotate->poseJoint(record, &c.requested, false, 0.0);
            }
            EXPECT_DOUBLE_EQ(rotate->values[0], c.applied) << "frames only " << framesOnly;
        }
    }
}

TEST(Posing, ApplyPoseToFramesMovesFramesButNotMembers) {
    auto rotate = makeJoint(2, {0, 0, 0});
    auto child = makeJoint(1, {1, 0, 0});
    rotate->addChild(child.get());
    rotate->limitsEnabled = true;
    rotate->upperLimits[0] = posingPi / 2;
    CoreTestFigure member({{1, 0, 0}});
    rotate->addMember(&member, false);
    const double tooFar = posingPi;
    rotate->applyPoseToFrames(&tooFar);
    // The half turn asked for is cut to a quarter turn, so the child lands at (0, 1, 0) and not at
    // (-1, 0, 0).
    EXPECT_DOUBLE_EQ(rotate->values[0], posingPi / 2);
    EXPECT_TRUE(pointsNear(child->position, {0, 1, 0}, 1e-9));
    // The member started at the same place as the child joint, which makes it plain that only the
    // frame moved.
    EXPECT_TRUE(pointsNear(member.points().points[0], {1, 0, 0}));
    rotate->removeAllMembers();
}

TEST(Posing, ControlPointPathReplaysBetweenPoseTimes) {
    auto joint = makeJoint(1, {0, 0, 0});
    CoreTestFigure figure({{0, 0, 0}, {5, 0, 0}});
    joint->addMember(&figure, false);
    joint->poseTime = 0.5;
    // Records an offset of (1, 0, 0) for point 0 at the joint's current pose time, so the time has
    // to be set to 0.5 beforehand. Point 1 gets no key and must not move.
    joint->recordControlPointKeys(&figure, {{1, 0, 0}}, {0});
    // The figure is shown at time 0, where the path is zero.
    joint->poseTime = 0.0;
    // Posing with an unchanged value keeps the joint itself still, so whatever movement is seen
    // comes from the path alone.
    const double same = joint->values[0];
    QxCompoundUndoRecord record;
    joint->poseJoint(record, &same, false, 0.5);
    EXPECT_TRUE(pointsNear(figure.points().points[0], {1, 0, 0}, 1e-9));
    EXPECT_TRUE(pointsNear(figure.points().points[1], {5, 0, 0}, 1e-9));
    joint->poseJoint(record, &same, false, 1.0);
    // At time 1 the path is back at zero. The offset from time 0.5 has to be taken off again and
    // not left in the point.
    EXPECT_TRUE(pointsNear(figure.points().points[0], {0, 0, 0}, 1e-9));
    joint->removeAllMembers();
}

TEST(Posing, NewMovePathKeepsThePoseValue) {
    // Four evenly spaced control points of equal weight on a clamped cubic give a straight line
    // travelled at constant speed, so the parameter 0.5 is exactly the midpoint.
    auto path = [](const Qx3DPoint& end) {
        std::vector<Qx4DPoint> points;
        for (int i = 0; i < 4; ++i) {
            points.emplace_back(end.x * i / 3.0, end.y * i / 3.0, end.z * i / 3.0, 1.0);
        }
        return QxNurbsCurve({0, 0, 0, 0, 1, 1, 1, 1}, 3, points, false);
    };
    auto joint = makeJoint(5, {0, 0, 0});
    joint->setMovePathFromCurve(path({4, 0, 0}));
    CoreTestFigure figure({{0, 0, 0}});
    joint->addMember(&figure, false);
    const double half = 0.5;
    QxCompoundUndoRecord record;
    joint->poseJoint(record, &half, false, 0.0);
    EXPECT_TRUE(pointsNear(figure.points().points[0], {2, 0, 0}, 1e-9));

    joint->setMovePathKeepingPose(path({0, 4, 0}));
    EXPECT_DOUBLE_EQ(joint->values[0], 0.5);
    // The offset (2, 0, 0) from the old path is replaced by (0, 2, 0) from the new one. Adding the
    // new offset on top would give (2, 2, 0).
    EXPECT_TRUE(pointsNear(figure.points().points[0], {0, 2, 0}, 1e-9));
    joint->removeAllMembers();
}

// ---- The motion matrix after a drag and the joint lock record ----

namespace {

// The number of values depends on the kind: the free rotation joint takes two and the others here
// take one. An empty expected point is a placeholder, used only where the test does not read it.
struct JointMotionCase {
    const char* name;
    int kind;
    std::vector<double> recorded;
    std::vector<double> current;
    Qx3DPoint point;     // a point that moved with the joint
    Qx3DPoint expected;  // where the motion matrix carries it
};

} // namespace

TEST(JointMotionMatrix, CarriesPointsFromTheRecordedPoseToTheCurrentOne) {
    const double half = QxGroupNode::pi / 2;
    const JointMotionCase cases[] = {
        {"unchanged rotate joint", 2, {0.3}, {0.3}, {4, 5, 6}, {4, 5, 6}},
        // A move joint slides along its axis vector (x, length 1).
        {"move joint 0 to 2", 1, {0.0}, {2.0}, {1, 1, 1}, {3, 1, 1}},
        {"rotate joint a quarter turn", 2, {0.0}, {half}, {2, 1, 0}, {}},
        {"scale joint", 3, {1.0}, {2.5}, {2, 1, 0}, {}},
        {"free rotation joint", 4, {0.1, 0.2}, {0.7, -0.4}, {2, 3, 1}, {}},
    };
    for (const JointMotionCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto node = makeJoint(c.kind, {1, 1, 0});
        // What posing from the recorded values moves the point by.
        node->values = c.recorded;
        // Ordinary posing serves as the reference result and also leaves the current values in the
        // node, which the motion matrix is then computed from.
        node->applyJointParameters(c.current.data());
        const Qx3DPoint posed = c.point.transformed(node->poseDelta);
        // Both ways write to poseDelta, so it is reset to keep the first result from passing as
        // the second.
        node->poseDelta = groupTestIdentity();

        // The recorded frame handed in is the node's present one, which leaves the change of
        // parameters as the only source of motion.
        computeJointMotionMatrix(node->position, *node, node->unitAxis,
                                 node->unitReferenceDirection, c.recorded.data());
        const Qx3DPoint moved = c.point.transformed(node->poseDelta);
        EXPECT_TRUE(pointsNear(moved, posed, 1e-9));
        // The other kinds carry no hand-computed point and are checked against posing alone.
        if (c.kind == 1 || c.recorded == c.current) {
            EXPECT_TRUE(pointsNear(moved, c.expected, 1e-9));
        }
        // The node's own parameters are left as they were.
        EXPECT_EQ(node->values, c.current);
    }
}

TEST(JointMotionMatrix, FollowsAMovedAndTurnedFrame) {
    // The joint was at the origin with axis x and reference z; now it stands
    // at (5, 0, 0) with axis y and reference z, parameters unchanged: a point
    // fixed in the old frame goes to the same place in the new frame.
    auto node = makeJoint(2, {5, 0, 0});
    node->setJointAxis({0, 1, 0});
    const double p0 = 0.0;
    computeJointMotionMatrix({0, 0, 0}, *node, {1, 0, 0}, {0, 0, 1}, &p0);
    // The point lies 2 along the old axis and 3 along the reference. From the new origin that is 2
    // along y and 3 along z, giving (5, 2, 3).
    EXPECT_TRUE(pointsNear(Qx3DPoint(2, 0, 3).transformed(node->poseDelta), {5, 2, 3}));
    // This point lies along the third direction, reference cross axis, which was +y and is now -x,
    // so it ends one unit left of the new origin.
    EXPECT_TRUE(pointsNear(Qx3DPoint(0, 1, 0).transformed(node->poseDelta), {4, 0, 0}));
}

TEST(IkJointLockRecord, UndoAndRedoSwapTheFlagAndRefreshTheJointFigure) {
    GroupTestJointHook hook;
    auto node = makeJoint(2, {0, 0, 0});
    node->jointFigure = hook.createJointFigure(*node);
    // Locked by the operation after the record saved the old flag.
    QxIkJointLockRecord record(node.get(), node->ikLocked);
    node->ikLocked = true;
    std::u16string name;
    record.getName(name);
    EXPECT_EQ(name, u"IK時の関節ロック");

    // The counter is read just before the undo, so updates made while setting up do not count.
    const int updates = hook.shapeUpdates;
    ASSERT_TRUE(record.undo());
    EXPECT_FALSE(node->ikLocked);
    EXPECT_EQ(hook.shapeUpdates, updates + 1);
    ASSERT_TRUE(record.redo());
    EXPECT_TRUE(node->ikLocked);
    // A second undo shows that the record exchanged its saved flag with the node's on both earlier
    // steps and did not use it up.
    ASSERT_TRUE(record.undo());
    EXPECT_FALSE(node->ikLocked);
    hook.deleteJointFigure(node->jointFigure);
    // The figure has just been deleted, so the pointer is cleared before the node itself is
    // destroyed.
    node->jointFigure = nullptr;
}
