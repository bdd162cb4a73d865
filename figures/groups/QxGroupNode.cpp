// Group node: construction, assignment, the tree and membership.

#include "figures/groups/QxGroupNode.h"
#include "figures/core/QxObjectLifetime.h"

#include "figures/core/QxExtraDataStore.h"
#include "figures/core/QxGroupMembership.h"
#include "figures/groups/QxJointFigureHook.h"
#include "figures/groups/QxJointMatrices.h"
#include "figures/core/QxModelFigure.h"

#include <algorithm>
#include <atomic>
#include <limits>

namespace {

// Serials start at 1, and the atomic increment keeps them distinct even when nodes are made on
// several threads.
std::uint64_t nextNodeSerial() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

// The calls the figure framework makes on a figure's group.
const QxGroupMembership nodeMembership{
    [](const QxGroupNode& group) { return group.getSerial(); },
    [](const QxGroupNode& group) { return group.selectionLocked; },
    [](const QxGroupNode& group, const QxModelFigure* figure) { return group.isMember(figure); },
    [](const QxGroupNode& group, QxMemberEntry*& out, QxModelFigure* figure) {
        return group.findMemberEntry(out, figure);
    },
    [](const QxGroupNode& group, std::unique_ptr<QxMemberEntry>& out, QxModelFigure* figure) {
        return group.cloneMemberEntry(out, figure);
    },
    [](QxGroupNode& group, std::unique_ptr<QxMemberEntry> entry, QxModelFigure* figure) {
        return group.replaceMemberEntry(std::move(entry), figure);
    },
    [](QxGroupNode& group, QxModelFigure* figure, std::unique_ptr<QxMemberEntry> entry) {
        return group.addMemberEntry(figure, std::move(entry));
    },
    [](QxGroupNode& group, QxModelFigure* figure) { return group.removeMember(figure); },
    [](QxGroupNode& group, QxModelFigure* figure) { return group.extractMember(figure); },
    [](QxGroupNode& group, QxHeldMember member) { group.rejoinMember(std::move(member)); },
};

// Every node is made by this file's constructors, so the calls are in place
// before any figure has a group.
const bool membershipInstalled = (installGroupMembership(nodeMembership), true);

} // namespace

// Comparing serials instead of addresses makes the order of a container sorted this way
// independent of where the figures were allocated. Null ranks as 0. Two figures with equal serials
// count as the same key, and a serial must not change while its figure is stored.
bool QxFigureOrder::operator()(const QxModelFigure* a, const QxModelFigure* b) const {
    const std::uint64_t ka = a ? a->getSerial() : 0;
    const std::uint64_t kb = b ? b->getSerial() : 0;
    return ka < kb;
}

QxGroupNode::QxGroupNode() : serial(nextNodeSerial()) {
    poseDelta = identityMatrix();
    updateTransforms();
}

// The kind is already set when initParameters runs in the body.
QxGroupNode::QxGroupNode(const std::u16string& nodeName, int nodeKind)
    : name(nodeName), kind(nodeKind), serial(nextNodeSerial()) {
    initParameters();
    poseDelta = identityMatrix();
    updateTransforms();
}

// The body runs before the fields are destroyed, so the node can still be read while the
// notification is going on.
QxGroupNode::~QxGroupNode() {
    // Outside references learn of the deletion first.
    notifyObjectDeleted(this);
}

// Takes over the joint's settings but not its place: parent, children, members, serial and
// poseDelta stay this node's own. The jointFigure pointer is copied as it is, so both nodes then
// refer to the same figure, whereas the path and the curves are duplicated.
void QxGroupNode::assign(const QxGroupNode& other) {
    // Assigning a node to itself must stop here, before freeParameters touches the very data that
    // would be copied.
    if (&other == this) {
        return;
    }
    freeParameters();
    kind = other.kind;
    selectionLocked = other.selectionLocked;
    name = other.name;
    axis = other.axis;
    referenceDirection = other.referenceDirection;
    unitAxis = other.unitAxis;
    unitReferenceDirection = other.unitReferenceDirection;
    position = other.position;
    values = other.values;
    lowerLimits = other.lowerLimits;
    upperLimits = other.upperLimits;
    jointFigure = other.jointFigure;
    isBone = other.isBone;
    originWeight = other.originWeight;
    tipWeight = other.tipWeight;
    limitsEnabled = other.limitsEnabled;
    ikLocked = other.ikLocked;
    if (other.movePath) {
        // A path object that is still there is overwritten in place and keeps its address;
        // otherwise a new copy is made. Either way the two nodes do not share one path.
        if (movePath) {
            *movePath = *other.movePath;
        } else {
            movePath = std::make_unique<QxNurbsCurve>(*other.movePath);
        }
    } else {
        movePath.reset();
    }
    orientAlongPath = other.orientAlongPath;
    // Null curves are copied as null so that every curve keeps its index. The copies are appended,
    // so a curve still in the list at this point would shift them all.
    for (const auto& curve : other.animationCurves) {
        animationCurves.push_back(curve ? std::make_unique<QxBSplineCurve>(*curve) : nullptr);
    }
    displayMax = other.displayMax;
    displayMin = other.displayMin;
    metaballFusion = other.metaballFusion;
    poseTime = other.poseTime;
    // The derived transforms are rebuilt from the copied values, so this has to come last.
    updateTransforms();
}

// ---- membership ----------------------------------------------------------------

bool QxGroupNode::addMemberEntry(QxModelFigure* figure, std::unique_ptr<QxMemberEntry> entry) {
    // Nothing here takes the figure out of another group's map, so the caller calls removeMember
    // there first, as the undo exchange does. For a figure that is already a member, try_emplace
    // keeps the old entry and the new one is discarded, still with true as the result;
    // replaceMemberEntry is the way to change an entry.
    figure->setGroup(this);
    members.try_emplace(figure, std::move(entry));
    return true;
}

bool QxGroupNode::addMemberWithBoneData(QxModelFigure* figure, std::unique_ptr<QxBoneData> boneData,
                                        QxJointMatrixMap jointMatrices) {
    figure->setGroup(this);
    auto entry = std::make_unique<QxMemberEntry>();
    entry->boneData = std::move(boneData);
    entry->jointMatrices = std::move(jointMatrices);
    // An existing member keeps its old entry here too, and the bone data and matrices passed in
    // are lost.
    members.try_emplace(figure, std::move(entry));
    return true;
}

bool QxGroupNode::addMember(QxModelFigure* figure, bool computeWeights) {
    figure->setGroup(this);
    // A figure that is already a member keeps its entry, so asking for weights again does not
    // recompute them.
    if (members.count(figure) != 0) {
        return true;
    }
    auto entry = std::make_unique<QxMemberEntry>();
    // Without bone data the entry stays empty, and QxBoneWeightTransform then moves the whole
    // figure rigidly with the group's poseDelta.
    if (computeWeights && isBoneJoint()) {
        std::vector<Qx3DPoint> positions;
        figure->getControlPointPositions(positions);
        auto bones = std::make_unique<QxBoneData>();
        bones->reserve(positions.size());
        for (const Qx3DPoint& p : positions) {
            std::unique_ptr<QxControlPointBone> bone = computeBoneWeights(p);
            if (bone) {
                for (std::uint32_t k = 0; k < bone->getCount(); ++k) {
                    QxGroupNode* joint = nullptr;
                    double weight = 0.0;
                    bone->getBone(k, joint, weight);
                    // Many points can name the same joint; try_emplace gives it one matrix. It
                    // starts as the identity because no move has been accumulated yet, and later
                    // poses are multiplied into it.
                    entry->jointMatrices.try_emplace(joint, identityJointMatrix);
                }
            }
            // Null is pushed as well, since bone data is looked up by control-point index. If the
            // second of three points has no bone the list is bone, null, bone; leaving out the
            // null would give the third point's bone to the second.
            bones->push_back(std::move(bone));
        }
        entry->boneData = std::move(bones);
    }
    members.emplace(figure, std::move(entry));
    return true;
}

bool QxGroupNode::removeMember(QxModelFigure* figure) {
    // For a figure that is not a member the result is false and its group pointer is left alone,
    // as it may belong to another group.
    auto it = members.find(figure);
    if (it == members.end()) {
        return false;
    }
    figure->setGroup(nullptr);
    members.erase(it);
    return true;
}

QxHeldMember QxGroupNode::extractMember(QxModelFigure* figure) {
    auto it = members.find(figure);
    if (it == members.end())
        return {};
    figure->setGroup(nullptr);
    // The map node itself is handed over, so the entry keeps its address and rejoinMember can put
    // it back without allocating.
    return members.extract(it);
}

void QxGroupNode::rejoinMember(QxHeldMember member) {
    // An empty handle has no key to read, so this test must precede key().
    if (member.empty())
        return;
    member.key()->setGroup(this);
    members.insert(std::move(member));
}

bool QxGroupNode::removeAllMembers() {
    if (members.empty()) {
        return false;
    }
    for (auto& [figure, entry] : members) {
        figure->setGroup(nullptr);
        entry.reset();
    }
    members.clear();
    return true;
}

// Empties the entry but keeps the membership and the entry object. A member without an entry also
// gives true; false means only that the figure is not a member.
bool QxGroupNode::clearMemberEntry(QxModelFigure* figure) {
    auto it = members.find(figure);
    if (it == members.end()) {
        return false;
    }
    if (it->second) {
        it->second->clearItems();
        it->second->deleteObjects();
    }
    return true;
}

bool QxGroupNode::clearMembers() {
    return removeAllMembers();
}

std::int32_t QxGroupNode::getMemberCount() const {
    return static_cast<std::int32_t>(members.size());
}

// The order is that of the map, so an index in out equals the position findMemberPosition reports,
// until a member is added or removed.
void QxGroupNode::getMembers(std::vector<QxModelFigure*>& out) const {
    out.clear();
    out.reserve(members.size());
    for (const auto& member : members) {
        out.push_back(member.first);
    }
}

void QxGroupNode::selectMembers(bool on) {
    for (const auto& member : members) {
        member.first->select(on);
    }
}

void QxGroupNode::setMembersVisible(bool on) {
    for (const auto& member : members) {
        if (!on) {
            // Deselect while still visible: an invisible figure refuses it.
            member.first->select(false);
        }
        // Showing the members again does not bring back the selection that hiding them cleared.
        member.first->setVisible(on);
    }
}

// ---- tree -------------------------------------------------------------------------

void QxGroupNode::addChild(QxGroupNode* child) {
    // insertChild limits the index to the list's size, so the largest possible index means the
    // end: with 3 children the new one goes in at 3.
    insertChild(std::numeric_limits<std::size_t>::max(), child);
}

void QxGroupNode::insertChild(std::size_t index, QxGroupNode* child) {
    if (!children) {
        children = std::make_unique<std::vector<QxGroupNode*>>();
    }
    // A node already in the list stays where it is, even when another index is asked for.
    for (QxGroupNode* c : *children) {
        if (c == child) {
            return;
        }
    }
    // Only the child's own pointer changes; a former parent would still list it, so it has to be
    // removed there beforehand.
    child->parent = this;
    children->insert(
        children->begin() + static_cast<std::ptrdiff_t>(std::min(index, children->size())), child);
}

void QxGroupNode::removeChild(QxGroupNode* child) {
    if (!children) {
        return;
    }
    for (auto it = children->begin(); it != children->end(); ++it) {
        if (*it == child) {
            children->erase(it);
            break;
        }
    }
    // An emptied list is dropped, so that a node losing its last child is back to having no list.
    // The removed child's parent pointer is not reset here; unlink does that for the node it
    // detaches.
    if (children->empty()) {
        children.reset();
    }
}

// Takes the node out of the tree and hands its children to its parent, at the end of the list:
// with N holding C and D, the parent's A, N, B becomes A, B, C, D. Without a parent the children
// become tops of their own trees.
void QxGroupNode::unlink() {
    // The children join the parent's list before the node leaves it, so that
    // the list is not dropped on the way and taken again.
    QxGroupNode* former = parent;
    if (children) {
        for (QxGroupNode* child : *children) {
            child->parent = former;
            if (former) {
                former->addChild(child);
            }
        }
    }
    if (former) {
        former->removeChild(this);
    }
    children.reset();
    parent = nullptr;
}

void QxGroupNode::reserveChildren(std::size_t count) {
    // Before the first child there is no list, and the call then has no effect.
    if (children) {
        children->reserve(count);
    }
}

void QxGroupNode::setChildren(const std::vector<QxGroupNode*>& list) {
    // The parent pointers of the listed nodes are not set, so the caller must keep them in step.
    // The single posing pass compares both directions and falls back to posing joint by joint when
    // they disagree.
    if (!children) {
        children = std::make_unique<std::vector<QxGroupNode*>>();
    }
    *children = list;
}

void QxGroupNode::getDescendants(std::vector<QxGroupNode*>& out) const {
    if (!children) {
        return;
    }
    out.clear();
    // The node itself is not included. A stack gives parents before their descendants and later
    // siblings first: children A and B, with A1 below A, come out as B, A, A1.
    std::vector<QxGroupNode*> stack(children->begin(), children->end());
    while (!stack.empty()) {
        QxGroupNode* node = stack.back();
        stack.pop_back();
        out.push_back(node);
        if (node->children) {
            stack.insert(stack.end(), node->children->begin(), node->children->end());
        }
    }
}

void QxGroupNode::getSkeleton(std::vector<QxGroupNode*>& out) const {
    out.clear();
    // A node that is not a bone still belongs to a skeleton when its parent is one, as the end of
    // that chain; any other node gets an empty result.
    if (!isBoneJoint() && !(parent && parent->isBoneJoint())) {
        return;
    }
    const QxGroupNode* root = this;
    while (root->parent && root->parent->isBoneJoint()) {
        root = root->parent;
    }
    std::vector<QxGroupNode*> stack{const_cast<QxGroupNode*>(root)};
    while (!stack.empty()) {
        QxGroupNode* node = stack.back();
        stack.pop_back();
        out.push_back(node);
        // Only bones are expanded, so a joint that is not a bone ends its branch. For bones A and
        // B, then such a joint J, then bone C, starting at A, B or J yields A, B and J, while C
        // begins a skeleton of its own. Children of kind 0 are left out.
        if (node->isBoneJoint() && node->children) {
            for (QxGroupNode* child : *node->children) {
                if (child->kind != 0) {
                    stack.push_back(child);
                }
            }
        }
    }
}

// ---- member entries -------------------------------------------------------------

bool QxGroupNode::isMember(const QxModelFigure* figure) const {
    // The map's keys are non-const pointers; the cast serves the lookup only and the figure is not
    // modified.
    return members.count(const_cast<QxModelFigure*>(figure)) != 0;
}

bool QxGroupNode::findMemberEntry(QxMemberEntry*& out, QxModelFigure* figure) const {
    auto it = members.find(figure);
    if (it == members.end()) {
        return false;
    }
    // The node still owns the entry, so the pointer is good only until the entry is replaced or
    // the member removed. It can be null although the result is true.
    out = it->second.get();
    return true;
}

bool QxGroupNode::cloneMemberEntry(std::unique_ptr<QxMemberEntry>& out,
                                   QxModelFigure* figure) const {
    auto it = members.find(figure);
    if (it == members.end()) {
        return false;
    }
    out = it->second ? std::make_unique<QxMemberEntry>(*it->second) : nullptr;
    return true;
}

bool QxGroupNode::copyMemberEntry(QxMemberEntry& target, QxModelFigure* figure) const {
    auto it = members.find(figure);
    // Unlike cloneMemberEntry, a member without an entry counts as a failure here, because there
    // is nothing to assign to target.
    if (it == members.end() || !it->second) {
        return false;
    }
    target.assign(*it->second);
    return true;
}

bool QxGroupNode::setMemberEntry(QxModelFigure* figure, const QxMemberEntry& entry) {
    auto it = members.find(figure);
    if (it == members.end()) {
        return false;
    }
    if (it->second) {
        // Assigning in place keeps the entry's address, so pointers obtained from findMemberEntry
        // remain valid.
        it->second->assign(entry);
    } else {
        it->second = std::make_unique<QxMemberEntry>(entry);
    }
    return true;
}

bool QxGroupNode::replaceMemberEntry(std::unique_ptr<QxMemberEntry> entry, QxModelFigure* figure) {
    auto it = members.find(figure);
    if (it == members.end()) {
        return false;
    }
    // The old entry is destroyed here and pointers to it dangle. Null is accepted and leaves a
    // member without an entry.
    it->second = std::move(entry);
    return true;
}

std::unique_ptr<QxMemberEntryList> QxGroupNode::copyMemberEntries() const {
    auto list = std::make_unique<QxMemberEntryList>();
    list->reserve(members.size());
    for (const auto& member : members) {
        // Members without an entry add a null, so the list has one element per member, in map
        // order, as replaceMemberEntries expects.
        list->push_back(member.second ? std::make_unique<QxMemberEntry>(*member.second) : nullptr);
    }
    return list;
}

bool QxGroupNode::replaceMemberEntries(QxMemberEntryList& list) {
    // Entries are matched to members by position alone, the second to the second figure, so the
    // membership must be the same as when the list was copied. On a size mismatch neither side is
    // changed.
    if (list.size() != members.size()) {
        return false;
    }
    std::size_t i = 0;
    for (auto& member : members) {
        member.second = std::move(list[i++]);
    }
    list.clear();
    return true;
}

bool QxGroupNode::findMemberPosition(std::int32_t& out, QxModelFigure* figure) const {
    auto it = members.find(figure);
    if (it == members.end()) {
        return false;
    }
    // Counted by walking the map from its start, so the cost grows with the position, and the
    // number shifts when an earlier member comes or goes.
    out = static_cast<std::int32_t>(std::distance(members.begin(), it));
    return true;
}

QxMemberEntry* QxGroupNode::entryAt(std::int32_t position) const {
    // Null can mean a position out of range or a member that has no entry.
    if (position < 0 || static_cast<std::size_t>(position) >= members.size()) {
        return nullptr;
    }
    auto it = members.begin();
    std::advance(it, position);
    return it->second.get();
}

bool QxGroupNode::hasControlPointPaths() const {
    // Kinds outside 1 to 5 answer false without a look at their entries.
    if (kind < 1 || kind > 5) {
        return false;
    }
    for (const auto& member : members) {
        // The presence of a path list is enough; its individual slots may still be null.
        if (member.second && member.second->controlPointPaths) {
            return true;
        }
    }
    return false;
}
