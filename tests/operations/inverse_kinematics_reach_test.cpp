// Inverse kinematics reaches: targets made by posing chains at random
// (fixed seeds) are met to 1e-6 from the rest pose, and a target out of reach
// leaves the chain stretched towards it, at its closest reach.

#include "operations/QxIkJointMarker.h"
#include "operations/QxInverseKinematics.h"
#include "tests/operations/group_list_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

class InverseKinematicsReachTest : public GroupListFixture {
protected:
    QxGroupNode* joint(int kind, const Qx3DPoint& position, const Qx3DPoint& axis,
                       const Qx3DPoint& reference, QxGroupNode* parent) {
        QxGroupNode* node = addNode(u"j", kind, parent);
        node->position = position;
        node->setJointAxis(axis);
        node->setJointReferenceDirection(reference);
        node->updateTransforms();
        return node;
    }
    double distance(QxGroupNode* node, int end, const Qx3DPoint& target) const {
        return (ikMarkerPosition(*node, end) - target).length();
    }
};

// A chain of joints of the given kinds along x, one unit apart; rotate
// joints turn about z, y and x in turn.
struct ReachChain {
    const char* name;
    std::vector<int> kinds;
    // The dragged marker: the last joint's end (1) or, with a group below
    // the last joint, the group's position (0).
    int end;
};

TEST_F(InverseKinematicsReachTest, ReachableTargetsAreMetToAMillionth) {
    const ReachChain chains[] = {
        {"planar three", {2, 2, 2}, 1},
        {"planar six", {2, 2, 2, 2, 2, 2}, 1},
        {"planar ten", {2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, 1},
        {"turning in space", {2, 2, 2, 2, 2, 2, 2}, 1},
        {"slide, turn and stretch", {1, 2, 3, 2, 2}, 1},
        {"position under a group", {2, 2, 2, 2}, 0},
    };
    const Qx3DPoint references[] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
    for (const ReachChain& chain : chains) {
        SCOPED_TRACE(chain.name);
        const bool spatial = chain.name == std::string("turning in space");
        std::vector<QxGroupNode*> joints;
        QxGroupNode* parent = nullptr;
        for (std::size_t i = 0; i < chain.kinds.size(); ++i) {
            const Qx3DPoint reference = spatial ? references[i % 3] : Qx3DPoint(0, 0, 1);
            const Qx3DPoint axis = reference.x == 1.0 ? Qx3DPoint(0, 1, 0) : Qx3DPoint(1, 0, 0);
            parent = joint(chain.kinds[i], {double(i), 0, 0}, axis, reference, parent);
            joints.push_back(parent);
        }
        QxGroupNode* dragged = joints.back();
        if (chain.end == 0) {
            dragged = addNode(u"g", 0, joints.back());
            dragged->position = {double(joints.size()), 0.5, 0};
        }
        QxIkRecordedJoints recorded;
        recorded.record(ikRecordedSet(dragged, chain.end));
        std::mt19937 random(20261218u);
        std::uniform_real_distribution<double> angle(-1.2, 1.2);
        for (int sample = 0; sample < 12; ++sample) {
            SCOPED_TRACE(sample);
            // The target: the marker of a random pose.
            for (QxGroupNode* j : joints) {
                std::vector<double> v = j->values;
                v[0] = j->getKind() == 3 ? 1.0 + 0.4 * angle(random) : angle(random);
                j->applyPoseAndReframe(v.data());
            }
            const Qx3DPoint target = ikMarkerPosition(*dragged, chain.end);
            recorded.restore();
            solveInverseKinematics(*dragged, chain.end, target, recorded);
            EXPECT_LT(distance(dragged, chain.end, target), 1e-6);
            recorded.restore();
        }
    }
}

TEST_F(InverseKinematicsReachTest, AnUnreachableTargetLeavesTheChainStretchedTowardsIt) {
    struct Case {
        const char* name;
        Qx3DPoint target;
    };
    // Four joints and the last one's end: a reach of 4 from the origin.
    const Case cases[] = {
        {"beside", {0, 12, 0}},
        {"above and behind", {-3, 5, 4}},
        // Nearly straight behind: the rest pose is close to a saddle that
        // the chain has to turn out of.
        {"behind", {-12, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QxGroupNode*> joints;
        QxGroupNode* parent = nullptr;
        for (int i = 0; i < 4; ++i) {
            // A ball joint at the root, so that the chain can leave its plane.
            parent = joint(i == 0 ? 4 : 2, {double(i), 0, 0}, {1, 0, 0}, {0, 0, 1}, parent);
            joints.push_back(parent);
        }
        QxIkRecordedJoints recorded;
        recorded.record(ikRecordedSet(joints.back(), 1));
        solveInverseKinematics(*joints.back(), 1, c.target, recorded);
        const Qx3DPoint closest = c.target * (4.0 / c.target.length());
        EXPECT_LT((ikMarkerPosition(*joints.back(), 1) - closest).length(), 1e-6);
        recorded.restore();
    }
}

} // namespace
