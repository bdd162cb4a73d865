// Posing every animated joint of a list in one pass: the same joints, frames,
// joint matrices and member figures as posing them one after another, on
// chains, branches and skinned bone chains; lists one pass cannot take are
// posed joint by joint and left as before until then.

#include "group_test_support.h"

#include "figures/groups/QxAnimationPoseBatch.h"
#include "figures/core/QxMemberEntry.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace {

constexpr float poseBatchTime = 0.37f;

// Joints, figures and the list to pose, built the same way every time.
struct PoseBatchRig {
    std::vector<std::unique_ptr<QxGroupNode>> nodes;
    std::vector<std::unique_ptr<CoreTestFigure>> figures;
    std::vector<QxGroupNode*> order;

    PoseBatchRig() = default;
    PoseBatchRig(const PoseBatchRig&) = delete;
    PoseBatchRig& operator=(const PoseBatchRig&) = delete;
    ~PoseBatchRig() {
        for (auto& node : nodes)
            node->removeAllMembers();
    }

    // A joint below `parent` (or a top when null) with a tilted frame, rest
    // values and, when animated, a cubic curve on every parameter.
    QxGroupNode* add(QxGroupNode* parent, int kind, bool bone, bool animated) {
        const double i = static_cast<double>(nodes.size());
        auto node = std::make_unique<QxGroupNode>(u"j" + std::u16string(1, static_cast<char16_t>(u'a' + nodes.size() % 26)), kind);
        node->position = Qx3DPoint(1.5 * i, 0.7 * std::sin(i), 0.4 * std::cos(0.5 * i));
        if (kind != 0) {
            const Qx3DPoint axis = Qx3DPoint(1.0, 0.3 * std::sin(i), 0.2 * std::cos(i)).normalized();
            node->setJointAxis(axis * (1.0 + 0.1 * i));
            node->setJointReferenceDirection(Qx3DPoint::cross(axis, Qx3DPoint(0.1, 1.0, 0.2)).normalized());
            std::vector<double> rest(static_cast<std::size_t>(node->getJointParameterCount()));
            for (std::size_t k = 0; k < rest.size(); ++k)
                rest[k] = (kind == 3 ? 1.0 : 0.0) + 0.1 * std::sin(i + static_cast<double>(k));
            node->setJointParameters(rest.data());
            if (animated) {
                std::vector<std::unique_ptr<QxBSplineCurve>> curves;
                for (std::size_t k = 0; k < rest.size(); ++k) {
                    std::vector<Qx3DVector> points;
                    const double times[5] = {0.0, 0.2, 0.5, 0.8, 1.0};
                    for (int j = 0; j < 5; ++j)
                        points.emplace_back(times[j], rest[k] + 0.4 * std::sin(i + 2.0 * k + j), 1.0);
                    curves.push_back(std::make_unique<QxBSplineCurve>(
                        std::vector<double>{0, 0, 0, 0, 0.5, 1, 1, 1, 1}, std::move(points), 3, false));
                }
                node->setAnimationCurves(std::move(curves), {}, {});
            }
        }
        node->isBone = bone;
        node->updateTransforms();
        if (parent != nullptr)
            parent->addChild(node.get());
        nodes.push_back(std::move(node));
        order.push_back(nodes.back().get());
        return nodes.back().get();
    }

    // A figure of `count` points near the node, a plain member of it.
    CoreTestFigure* addMember(QxGroupNode* node, int count) {
        std::vector<Qx3DPoint> points;
        for (int k = 0; k < count; ++k)
            points.push_back(node->position + Qx3DPoint(0.2 * k, 0.3, -0.1 * k));
        figures.push_back(std::make_unique<CoreTestFigure>(std::move(points)));
        node->addMember(figures.back().get(), false);
        return figures.back().get();
    }

    // A figure held by `holder` whose points follow `bones` (per point: the
    // joints and weights; none for a point without bone data). Some rest
    // positions lie off the point, as a skin whose weights do not add up.
    void addSkin(QxGroupNode* holder, const std::vector<std::vector<std::pair<QxGroupNode*, double>>>& bones) {
        std::vector<Qx3DPoint> points;
        auto data = std::make_unique<QxBoneData>();
        QxJointMatrixMap matrices;
        for (std::size_t p = 0; p < bones.size(); ++p) {
            const Qx3DPoint point = bones[p].empty() ? holder->position + Qx3DPoint(0, 1, 0)
                                                     : bones[p].front().first->position + Qx3DPoint(0.3, 0.2 * p, 0.1);
            points.push_back(point);
            if (bones[p].empty()) {
                data->push_back(nullptr);
                continue;
            }
            auto bone = std::make_unique<QxControlPointBone>();
            bone->setRestPosition(p % 3 == 2 ? point + Qx3DPoint(0.05, 0, 0) : point);
            bone->resize(static_cast<std::uint32_t>(bones[p].size()));
            for (std::uint32_t k = 0; k < bones[p].size(); ++k) {
                bone->setBone(k, bones[p][k].first, bones[p][k].second);
                matrices[bones[p][k].first] = identityJointMatrix;
            }
            data->push_back(std::move(bone));
        }
        figures.push_back(std::make_unique<CoreTestFigure>(std::move(points)));
        holder->addMemberWithBoneData(figures.back().get(), std::move(data), std::move(matrices));
    }
};

// Thirty 6-parameter joints in a chain, members on every joint, and a branch
// of rotate and move joints, some left still.
void poseBatchLongChain(PoseBatchRig& rig) {
    QxGroupNode* parent = nullptr;
    QxGroupNode* branchAt = nullptr;
    for (int i = 0; i < 30; ++i) {
        parent = rig.add(parent, 6, false, true);
        rig.addMember(parent, 3);
        if (i == 10)
            branchAt = parent;
    }
    QxGroupNode* branch = branchAt;
    for (int i = 0; i < 8; ++i) {
        branch = rig.add(branch, i % 3 == 0 ? 1 : 2, false, i % 4 != 3);
        rig.addMember(branch, 2);
    }
}

// A plain group over an animated joint over a bone chain with a joint that is
// no bone in its middle, a bone branch, two skins and plain members.
void poseBatchSkinnedChain(PoseBatchRig& rig) {
    QxGroupNode* top = rig.add(nullptr, 0, false, false);
    rig.addMember(top, 2);
    QxGroupNode* carrier = rig.add(top, 6, false, true);
    std::vector<QxGroupNode*> bones;
    QxGroupNode* parent = carrier;
    for (int i = 0; i < 10; ++i) {
        parent = rig.add(parent, 6, i != 6, i % 3 != 2);
        bones.push_back(parent);
        if (i % 2 == 0)
            rig.addMember(parent, 2);
    }
    QxGroupNode* branch = bones[3];
    for (int i = 0; i < 3; ++i) {
        branch = rig.add(branch, i == 1 ? 4 : 2, true, true);
        bones.push_back(branch);
    }
    std::vector<std::vector<std::pair<QxGroupNode*, double>>> skin;
    for (std::size_t i = 0; i + 1 < bones.size(); ++i) {
        skin.push_back({{bones[i], 0.7}, {bones[i + 1], 0.3}});
        skin.push_back({{bones[i], 1.0}});
    }
    skin.push_back({});
    rig.addSkin(bones[0], skin);
    rig.addSkin(bones[7], {{{bones[7], 0.5}, {bones[8], 0.5}}, {{bones[9], 1.0}}, {{bones[8], 1.0}}});
}

void expectPoseBatchMatricesSame(const Qx3DTMatrix& a, const Qx3DTMatrix& b, const std::string& what) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(a(i, j), b(i, j)) << what << " (" << i << ", " << j << ")";
}

void expectPoseBatchPointsSame(const Qx3DPoint& a, const Qx3DPoint& b, const std::string& what) {
    EXPECT_EQ(a.x, b.x) << what;
    EXPECT_EQ(a.y, b.y) << what;
    EXPECT_EQ(a.z, b.z) << what;
}

// Every joint's frame, parameters, move and transforms are the same to the
// last bit; every member entry's joint matrices and every figure's points
// agree within 1e-9 (composed moves round differently).
void expectPoseBatchRigsEqual(const PoseBatchRig& expected, const PoseBatchRig& actual) {
    ASSERT_EQ(expected.nodes.size(), actual.nodes.size());
    for (std::size_t i = 0; i < expected.nodes.size(); ++i) {
        const QxGroupNode& e = *expected.nodes[i];
        const QxGroupNode& a = *actual.nodes[i];
        const std::string at = "node " + std::to_string(i);
        expectPoseBatchPointsSame(e.position, a.position, at);
        expectPoseBatchPointsSame(e.axis, a.axis, at);
        expectPoseBatchPointsSame(e.referenceDirection, a.referenceDirection, at);
        expectPoseBatchPointsSame(e.unitAxis, a.unitAxis, at);
        expectPoseBatchPointsSame(e.unitReferenceDirection, a.unitReferenceDirection, at);
        EXPECT_EQ(e.values, a.values) << at;
        EXPECT_EQ(e.poseTime, a.poseTime) << at;
        expectPoseBatchMatricesSame(e.poseDelta, a.poseDelta, at + " move");
        expectPoseBatchMatricesSame(e.worldToPosed, a.worldToPosed, at + " world to posed");
        expectPoseBatchMatricesSame(e.posedToWorld, a.posedToWorld, at + " posed to world");
        expectPoseBatchMatricesSame(e.worldToJoint, a.worldToJoint, at + " world to joint");
        expectPoseBatchMatricesSame(e.jointToWorld, a.jointToWorld, at + " joint to world");
        ASSERT_EQ(e.getMemberCount(), a.getMemberCount()) << at;
        for (std::int32_t m = 0; m < e.getMemberCount(); ++m) {
            const QxMemberEntry* ee = e.entryAt(m);
            const QxMemberEntry* ae = a.entryAt(m);
            ASSERT_EQ(ee == nullptr, ae == nullptr) << at;
            if (ee == nullptr)
                continue;
            ASSERT_EQ(ee->jointMatrices.size(), ae->jointMatrices.size()) << at;
            for (auto ei = ee->jointMatrices.begin(), ai = ae->jointMatrices.begin(); ei != ee->jointMatrices.end();
                 ++ei, ++ai)
                for (int k = 0; k < 12; ++k)
                    EXPECT_NEAR(ei->second[static_cast<std::size_t>(k)], ai->second[static_cast<std::size_t>(k)], 1e-9)
                        << at << " joint matrix, member " << m;
        }
    }
    ASSERT_EQ(expected.figures.size(), actual.figures.size());
    for (std::size_t f = 0; f < expected.figures.size(); ++f) {
        const auto& e = expected.figures[f]->points().points;
        const auto& a = actual.figures[f]->points().points;
        ASSERT_EQ(e.size(), a.size());
        for (std::size_t p = 0; p < e.size(); ++p)
            EXPECT_TRUE(pointsNear(e[p], a[p])) << "figure " << f << " point " << p;
    }
}

struct PoseBatchCase {
    const char* name;
    std::function<void(PoseBatchRig&)> build;
    // Applied to the list after building (the order the joints are posed in).
    std::function<void(PoseBatchRig&)> arrange;
    bool onePass;
};

} // namespace

TEST(AnimationPoseBatch, MatchesPosingJointByJoint) {
    const auto keep = [](PoseBatchRig&) {};
    const PoseBatchCase cases[] = {
        {"long chain", poseBatchLongChain, keep, true},
        {"skinned bone chain", poseBatchSkinnedChain, keep, true},
        // Children first: one pass would take their moves from frames their
        // parents have not moved yet.
        {"children first", poseBatchSkinnedChain,
         [](PoseBatchRig& rig) { std::reverse(rig.order.begin(), rig.order.end()); }, false},
        // A scale joint scales its members but only slides the joints below.
        {"scale joint",
         [](PoseBatchRig& rig) {
             poseBatchLongChain(rig);
             rig.addMember(rig.add(rig.nodes[4].get(), 3, false, true), 2);
         },
         keep, false},
        // A bone outside the chain holding the skin.
        {"bone outside the holder",
         [](PoseBatchRig& rig) {
             poseBatchSkinnedChain(rig);
             QxGroupNode* other = rig.add(nullptr, 6, true, true);
             rig.addSkin(rig.nodes[5].get(), {{{rig.nodes[5].get(), 0.5}, {other, 0.5}}});
         },
         keep, false},
    };
    for (const PoseBatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        PoseBatchRig expected;
        PoseBatchRig actual;
        c.build(expected);
        c.build(actual);
        c.arrange(expected);
        c.arrange(actual);
        applyAnimationToJointsOneByOne(expected.order, poseBatchTime);
        EXPECT_EQ(applyAnimationToJoints(actual.order, poseBatchTime), c.onePass);
        expectPoseBatchRigsEqual(expected, actual);
    }
}

TEST(AnimationPoseBatch, PosingMovesTheRig) {
    PoseBatchRig still;
    PoseBatchRig posed;
    poseBatchSkinnedChain(still);
    poseBatchSkinnedChain(posed);
    ASSERT_TRUE(applyAnimationToJoints(posed.order, poseBatchTime));
    EXPECT_FALSE(pointsNear(still.nodes.back()->position, posed.nodes.back()->position, 1e-3));
    EXPECT_FALSE(pointsNear(still.figures[1]->points().points[0], posed.figures[1]->points().points[0], 1e-3));
    EXPECT_FALSE(pointsNear(still.figures.back()->points().points[0], posed.figures.back()->points().points[0], 1e-3));
}
