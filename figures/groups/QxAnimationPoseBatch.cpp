// One pass posing every animated joint of a list.
//
// Posing joint J one by one sets, inside the chain of J's bone-chain root:
// the move D_J on J and every node below it, the identity elsewhere; moves
// the other frames of the chain by these; bakes every member entry's joint
// matrices with their joints' moves and moves every member by its group's or
// bones' moves. The frames take those steps here too (they are cheap; the
// records and caches are what cost). With parents posed before their
// children, a member below several posed joints ends moved by their moves
// composed top-down, and a member entry held by node N takes, for joint k,
// the moves of the posed joints above k whose chain holds N: those at or
// above N and those joined to N by bones all the way.

#include "figures/groups/QxAnimationPoseBatch.h"

#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxBoneWeightTransform.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxJointFigureHook.h"
#include "figures/groups/QxJointMatrices.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

class QxAnimationPoseBatch {
public:
    QxAnimationPoseBatch(std::vector<QxGroupNode*> posed, float time)
        : posed_(std::move(posed)), time_(time) {}

    // False, with nothing changed, when one pass cannot give the
    // joint-by-joint result.
    bool prepare();
    void run();

private:
    // One node of the trees holding the posed joints, in preorder.
    struct Node {
        QxGroupNode* node = nullptr;
        int parent = -1;
        // One past the preorder index of the last node of its subtree.
        int end = 0;
        int chainRoot = 0;
        // Index in the posed list; -1 when the node is not posed.
        int posedAt = -1;
        // Inside the chain of some posed joint's bone-chain root.
        bool touched = false;
        // The last posed joint whose chain holds it.
        int stamp = -1;
        Qx3DTMatrix in;
        Qx3DTMatrix out;
        Qx3DTMatrix delta;
    };

    bool collectTrees();
    bool membersAllow(int i) const;
    bool inSubtree(const QxGroupNode* node, int top) const;
    void poseFrames();
    void stampChains();
    void moveMembers(int i);

    std::vector<QxGroupNode*> posed_;
    float time_;
    std::vector<Node> nodes_;
    std::unordered_map<const QxGroupNode*, int> indexOf_;
    std::vector<Qx3DTMatrix> scratch_;
};

bool QxAnimationPoseBatch::collectTrees() {
    // The tops of the trees holding the posed joints, each once.
    std::vector<QxGroupNode*> tops;
    std::unordered_map<const QxGroupNode*, QxGroupNode*> topOf;
    std::unordered_set<const QxGroupNode*> onPath;
    std::vector<QxGroupNode*> path;
    for (QxGroupNode* joint : posed_) {
        path.clear();
        onPath.clear();
        QxGroupNode* at = joint;
        while (topOf.find(at) == topOf.end() && at->getParent() != nullptr) {
            if (!onPath.insert(at).second)
                return false;
            path.push_back(at);
            at = at->getParent();
        }
        const auto known = topOf.find(at);
        QxGroupNode* top = known != topOf.end() ? known->second : at;
        if (known == topOf.end()) {
            topOf.emplace(at, top);
            tops.push_back(top);
        }
        for (QxGroupNode* node : path)
            topOf.emplace(node, top);
    }
    // Preorder, checking that children and parents agree and no node repeats.
    std::vector<std::pair<QxGroupNode*, int>> stack;
    for (QxGroupNode* top : tops) {
        stack.emplace_back(top, -1);
        while (!stack.empty()) {
            const auto [node, parent] = stack.back();
            stack.pop_back();
            const int index = static_cast<int>(nodes_.size());
            if (!indexOf_.emplace(node, index).second)
                return false;
            if (parent >= 0 && node->getParent() != nodes_[static_cast<std::size_t>(parent)].node)
                return false;
            Node entry;
            entry.node = node;
            entry.parent = parent;
            entry.end = index + 1;
            const bool chained = parent >= 0 && node->isBoneJoint() &&
                                 nodes_[static_cast<std::size_t>(parent)].node->isBoneJoint();
            entry.chainRoot = chained ? nodes_[static_cast<std::size_t>(parent)].chainRoot : index;
            nodes_.push_back(std::move(entry));
            if (const std::vector<QxGroupNode*>* children = node->getChildren())
                for (auto child = children->rbegin(); child != children->rend(); ++child)
                    stack.emplace_back(*child, index);
        }
    }
    for (std::size_t i = nodes_.size(); i-- > 0;) {
        const int parent = nodes_[i].parent;
        if (parent >= 0)
            nodes_[static_cast<std::size_t>(parent)].end =
                std::max(nodes_[static_cast<std::size_t>(parent)].end, nodes_[i].end);
    }
    return true;
}

bool QxAnimationPoseBatch::inSubtree(const QxGroupNode* node, int top) const {
    const auto found = indexOf_.find(node);
    return found != indexOf_.end() && found->second >= top &&
           found->second < nodes_[static_cast<std::size_t>(top)].end;
}

// Members move through their own group's entry, without animation paths,
// and every joint their entries name lies in the holder's chain.
bool QxAnimationPoseBatch::membersAllow(int i) const {
    const QxGroupNode* holder = nodes_[static_cast<std::size_t>(i)].node;
    for (const auto& [figure, entry] : holder->getMemberMap()) {
        if (figure->getGroup() != holder)
            return false;
        if (!entry)
            continue;
        if (entry->controlPointPaths)
            return false;
        for (const auto& [joint, matrix] : entry->jointMatrices)
            if (joint != nullptr && !inSubtree(joint, i))
                return false;
        if (!entry->boneData)
            continue;
        for (const auto& bone : *entry->boneData) {
            if (!bone)
                continue;
            for (std::uint32_t k = 0; k < bone->getCount(); ++k) {
                QxGroupNode* joint = nullptr;
                double weight = 0.0;
                bone->getBone(k, joint, weight);
                if (joint != nullptr && !inSubtree(joint, i))
                    return false;
            }
        }
    }
    return true;
}

bool QxAnimationPoseBatch::prepare() {
    if (!collectTrees())
        return false;
    for (std::size_t k = 0; k < posed_.size(); ++k) {
        QxGroupNode* joint = posed_[k];
        // A scale joint moves its members unlike the nodes below it.
        if (joint->getKind() == 3)
            return false;
        const auto found = indexOf_.find(joint);
        if (found == indexOf_.end())
            return false;
        Node& node = nodes_[static_cast<std::size_t>(found->second)];
        if (node.posedAt >= 0)
            return false;
        node.posedAt = static_cast<int>(k);
        nodes_[static_cast<std::size_t>(node.chainRoot)].touched = true;
    }
    // The nearest posed joint above each node comes earlier in the list.
    std::vector<int> posedAbove(nodes_.size(), -1);
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        Node& node = nodes_[i];
        if (node.parent >= 0) {
            const Node& parent = nodes_[static_cast<std::size_t>(node.parent)];
            node.touched = node.touched || parent.touched;
            posedAbove[i] = parent.posedAt >= 0 ? parent.posedAt : posedAbove[static_cast<std::size_t>(node.parent)];
        }
        if (node.posedAt >= 0 && posedAbove[i] > node.posedAt)
            return false;
        if (node.touched && !membersAllow(static_cast<int>(i)))
            return false;
    }
    return true;
}

// Frames and parameters joint by joint in list order, moved as posing one by
// one moves them (every other node of the posed joint's chain: by its move
// below it, by the identity elsewhere), value for value, but without records,
// caches and joint-figure refreshes. Then the moves composed top-down.
void QxAnimationPoseBatch::poseFrames() {
    const Qx3DTMatrix identity = identityMatrix();
    for (QxGroupNode* joint : posed_) {
        const int at = indexOf_.at(joint);
        Node& posedNode = nodes_[static_cast<std::size_t>(at)];
        std::vector<double> targets = joint->animationTargetsAt(time_);
        if (joint->limitsEnabled)
            for (std::size_t k = 0; k < targets.size(); ++k)
                targets[k] = std::max(std::min(targets[k], joint->upperLimits[k]), joint->lowerLimits[k]);
        joint->getRelativeTransform(posedNode.delta, targets.data());
        joint->values = std::move(targets);
        const Node& root = nodes_[static_cast<std::size_t>(posedNode.chainRoot)];
        for (int i = posedNode.chainRoot; i < root.end; ++i) {
            if (i == at)
                continue;
            const bool below = i > at && i < posedNode.end;
            nodes_[static_cast<std::size_t>(i)].node->moveFrameQuietly(below ? posedNode.delta : identity);
        }
    }
    for (Node& node : nodes_) {
        if (!node.touched)
            continue;
        const Node* parent = node.parent >= 0 ? &nodes_[static_cast<std::size_t>(node.parent)] : nullptr;
        node.in = parent != nullptr && parent->touched ? parent->out : identity;
        node.out = node.posedAt >= 0 ? node.delta * node.in : node.in;
    }
}

// The last posed joint whose chain holds each node: later joints first, each
// chain skipping the subtrees a later one already took.
void QxAnimationPoseBatch::stampChains() {
    for (std::size_t k = posed_.size(); k-- > 0;) {
        const int root = nodes_[static_cast<std::size_t>(indexOf_.at(posed_[k]))].chainRoot;
        const int end = nodes_[static_cast<std::size_t>(root)].end;
        for (int i = root; i < end;) {
            Node& node = nodes_[static_cast<std::size_t>(i)];
            if (node.stamp >= 0) {
                i = node.end;
                continue;
            }
            node.stamp = static_cast<int>(k);
            ++i;
        }
    }
}

// Bakes the joint matrices of node i's member entries and moves its members
// once. The joints' moves are left in their poseDelta for the bone transform.
void QxAnimationPoseBatch::moveMembers(int i) {
    Node& holder = nodes_[static_cast<std::size_t>(i)];
    const QxMemberMap& members = holder.node->getMemberMap();
    if (members.empty())
        return;
    holder.node->poseDelta = holder.out;
    bool needsJoints = false;
    for (const auto& [figure, entry] : members)
        needsJoints = needsJoints || (entry && (entry->boneData || !entry->jointMatrices.empty()));
    if (needsJoints) {
        // Joints joined to the holder by bones add their moves; below any
        // other node the move stays as above it.
        const std::size_t first = static_cast<std::size_t>(i);
        const std::size_t end = static_cast<std::size_t>(holder.end);
        scratch_.resize(end - first);
        std::vector<bool> joined(end - first);
        scratch_[0] = holder.out;
        joined[0] = holder.node->isBoneJoint();
        for (std::size_t j = first + 1; j < end; ++j) {
            const Node& node = nodes_[j];
            const std::size_t parent = static_cast<std::size_t>(node.parent) - first;
            joined[j - first] = joined[parent] && node.node->isBoneJoint();
            scratch_[j - first] = node.posedAt >= 0 && joined[j - first] ? node.delta * scratch_[parent]
                                                                         : scratch_[parent];
            node.node->poseDelta = scratch_[j - first];
        }
        for (const auto& [figure, entry] : members)
            if (entry)
                for (auto& [joint, matrix] : entry->jointMatrices)
                    if (joint != nullptr)
                        matrix = toJointMatrix(joint->poseDelta * fromJointMatrix(matrix));
    }
    std::vector<Qx3DPoint> positions;
    for (const auto& [figure, entry] : members) {
        positions.clear();
        figure->getControlPointPositions(positions);
        const QxBoneWeightTransform transform(*figure, entry.get(), positions, time_);
        delete figure->deform(transform);
    }
}

void QxAnimationPoseBatch::run() {
    poseFrames();
    stampChains();
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].touched)
            moveMembers(static_cast<int>(i));
    QxJointFigureHook* hook = getJointFigureHook();
    for (Node& node : nodes_) {
        if (!node.touched)
            continue;
        QxGroupNode& group = *node.node;
        const int last = indexOf_.at(posed_[static_cast<std::size_t>(node.stamp)]);
        group.poseDelta = inSubtree(&group, last) ? nodes_[static_cast<std::size_t>(last)].delta
                                                  : identityMatrix();
        group.poseTime = time_;
        group.updateTransforms();
        if (group.jointFigure != nullptr && hook != nullptr) {
            group.updateJointFigure();
            hook->setPoseTime(*group.jointFigure, time_);
        }
    }
}

void applyAnimationToJointsOneByOne(const std::vector<QxGroupNode*>& nodes, float time) {
    for (QxGroupNode* node : nodes) {
        if (node->getKind() == 0 || !node->isAnimated())
            continue;
        QxCompoundUndoRecord discarded;
        node->applyAnimationAt(discarded, time);
    }
}

bool applyAnimationToJoints(const std::vector<QxGroupNode*>& nodes, float time) {
    std::vector<QxGroupNode*> posed;
    for (QxGroupNode* node : nodes)
        if (node->getKind() != 0 && node->isAnimated())
            posed.push_back(node);
    if (posed.empty())
        return true;
    QxAnimationPoseBatch batch(std::move(posed), time);
    if (!batch.prepare()) {
        applyAnimationToJointsOneByOne(nodes, time);
        return false;
    }
    batch.run();
    return true;
}
