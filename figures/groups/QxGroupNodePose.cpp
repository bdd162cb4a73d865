// Posing a joint, bone weights and the member entries' joint matrices.

#include "figures/groups/QxBoneWeightTransform.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxJointFigureHook.h"
#include "figures/groups/QxJointMatrices.h"
#include "figures/groups/QxJointUndoRecord.h"
#include "figures/groups/QxPartResidents.h"
#include "figures/core/QxFigureServices.h"
#include "figures/core/QxModelFigure.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Every node under the root, then the root.
std::vector<QxGroupNode*> chainNodes(QxGroupNode& root) {
    std::vector<QxGroupNode*> nodes;
    root.getDescendants(nodes);
    nodes.push_back(&root);
    return nodes;
}

constexpr double noBoneDistance = 9999999999.0;
constexpr double shortestBone = 5e-5;

double smootherstep(double u) {
    return u * u * u * (u * (6.0 * u - 15.0) + 10.0);
}

// Signed parameter of the foot of p on the line t-u (0 at t, 1 at u).
double footParameter(const Qx3DPoint& p, const Qx3DPoint& t, const Qx3DPoint& u) {
    const Qx3DPoint d = u - t;
    const double ll = d.squaredLength();
    // The result is not clamped: values below 0 or above 1 mean the foot lies beyond t or u.
    // Coinciding points give 0 rather than a division by zero.
    return ll > 0.0 ? Qx3DPoint::dot(p - t, d) / ll : 0.0;
}

std::unique_ptr<QxControlPointBone> singleBone(const Qx3DPoint& p, QxGroupNode* joint) {
    auto bone = std::make_unique<QxControlPointBone>();
    bone->setRestPosition(p);
    bone->resize(1);
    bone->setBone(0, joint, 1.0);
    return bone;
}

// The weights are stored as given, so the caller has to pass a pair that sums to 1.
std::unique_ptr<QxControlPointBone> twoBones(const Qx3DPoint& p, QxGroupNode* a, double wa,
                                             QxGroupNode* b, double wb) {
    auto bone = std::make_unique<QxControlPointBone>();
    bone->setRestPosition(p);
    bone->resize(2);
    bone->setBone(0, a, wa);
    bone->setBone(1, b, wb);
    return bone;
}

void refreshJointFigure(QxGroupNode& node) {
    node.updateJointFigure();
}

// A joint frame moved by m: the origin, and both directions keeping their
// lengths.
struct PoseMovedFrame {
    Qx3DPoint position;
    Qx3DPoint axis;
    Qx3DPoint reference;
};

// Each direction is the difference of two transformed points, which cancels the translation in m.
// Unit vectors are moved and then multiplied by the old lengths.
PoseMovedFrame poseMovedFrame(const Qx3DPoint& p, const Qx3DPoint& unitAxis, double lengthA,
                              const Qx3DPoint& unitReference, double lengthR, const Qx3DTMatrix& m) {
    const Qx3DPoint mp = p.transformed(m);
    return {mp, ((p + unitAxis).transformed(m) - mp) * lengthA,
            ((p + unitReference).transformed(m) - mp) * lengthR};
}

// Bakes the node's pose delta, then moves its members by their bone weights
// at `time`, all but those inside parts (the part figures placing them move
// them). Each deformation's record goes to `take`, which owns it.
template <class Take>
void deformBoneMembers(QxGroupNode& node, const std::optional<QxPartResidents>& residents,
                       double time, Take&& take) {
    // Baking comes first so that the entries passed to the transform below already include this
    // pose.
    node.bakePoseDelta();
    std::vector<QxModelFigure*> figures;
    node.getMembers(figures);
    std::vector<Qx3DPoint> positions;
    for (QxModelFigure* figure : figures) {
        if (residents && residents->contains(figure)) {
            continue;
        }
        QxMemberEntry* entry = nullptr;
        // The entry is looked up through the figure's own group; a figure without a group is
        // passed on with a null entry.
        if (QxGroupNode* group = figure->getGroup()) {
            group->findMemberEntry(entry, figure);
        }
        positions.clear();
        figure->getControlPointPositions(positions);
        const QxBoneWeightTransform transform(*figure, entry, positions, time);
        // A null result means there is no record to hand over.
        if (QxUndoRecord* deformed = figure->deform(transform)) {
            take(deformed);
        }
    }
}

} // namespace

// Climbs while the parent is a bone joint, so the result is the topmost joint of an unbroken run.
// A node that is not a bone joint is its own root.
QxGroupNode* QxGroupNode::boneChainRoot() {
    QxGroupNode* root = this;
    if (isBoneJoint()) {
        while (root->parent && root->parent->isBoneJoint()) {
            root = root->parent;
        }
    }
    return root;
}

// With recursive set, the whole subtree receives the same matrix, replacing what each node held.
void QxGroupNode::setPoseDelta(const Qx3DTMatrix& m, bool recursive) {
    poseDelta = m;
    if (recursive && children) {
        for (QxGroupNode* child : *children) {
            child->setPoseDelta(m, true);
        }
    }
}

// Works out how far each node moves between the stored and the new values and leaves that in
// poseDelta, then stores the values. Frames and members do not move here; the callers do that from
// the deltas.
void QxGroupNode::applyJointParameters(const double* newValues) {
    std::vector<double> n(newValues, newValues + values.size());
    // A stored scale never gets closer to 0 than 0.001, so 0.0004 becomes 0.001 and the next
    // relative scaling can still divide by it.
    if (kind == 3 && !n.empty()) {
        if (n[0] >= 0.0 && n[0] < 0.001) {
            n[0] = 0.001;
        } else if (n[0] < 0.0 && n[0] > -0.001) {
            n[0] = -0.001;
        }
    }
    if (children) {
        for (QxGroupNode* child : *children) {
            // A child of kind 0 is measured from this joint's position. Under a scale joint its
            // distance along the axis is then 0 and it does not slide.
            const Qx3DPoint& point = child->kind == 0 ? position : child->position;
            Qx3DTMatrix m;
            getRelativeChildTransform(m, point, n.data());
            // Everything below the child moves rigidly with it, hence one matrix for the whole
            // subtree.
            child->setPoseDelta(m, true);
        }
    }
    // This call still needs the old values as the current pose, so the assignment has to follow
    // it.
    getRelativeTransform(poseDelta, n.data());
    values = std::move(n);
}

// Moves this node's frame by its poseDelta: position, then both directions
// (keeping their lengths).
void QxGroupNode::moveFrameByPoseDelta(bool reloadFrame, bool refreshAfterDirections) {
    const PoseMovedFrame moved = poseMovedFrame(position, unitAxis, axis.length(), unitReferenceDirection,
                                                referenceDirection.length(), poseDelta);
    const Qx3DPoint& a = moved.axis;
    const Qx3DPoint& r = moved.reference;
    // The moved frame was computed in full from the old position, so changing the position now
    // cannot distort the directions set below.
    position = moved.position;
    refreshJointFigure(*this);
    setJointAxis(a);
    setJointReferenceDirection(r);
    if (refreshAfterDirections) {
        refreshJointFigure(*this);
    }
    if (reloadFrame && jointFigure && getJointFigureHook()) {
        getJointFigureHook()->reloadFrame(*jointFigure);
    }
}

// Moves the frame as moveFrameByPoseDelta does, but by a given matrix and without notifying the
// joint figure. A direction that has become too short keeps its old value.
void QxGroupNode::moveFrameQuietly(const Qx3DTMatrix& m) {
    const PoseMovedFrame moved = poseMovedFrame(position, unitAxis, axis.length(), unitReferenceDirection,
                                                referenceDirection.length(), m);
    const Qx3DPoint& a = moved.axis;
    const Qx3DPoint& r = moved.reference;
    position = moved.position;
    // As setJointAxis and setJointReferenceDirection take them.
    if (const double l = a.length(); !(l < 5e-5)) {
        axis = a;
        unitAxis = a * (1.0 / l);
    }
    if (const double l = r.length(); !(l < 5e-5)) {
        referenceDirection = r;
        unitReferenceDirection = r * (1.0 / l);
    }
}

// Poses the joint with undo: clamps the values, moves the frames below it, deforms the members of
// the whole chain and optionally records animation keys. Undo records are collected in the
// caller's compound record along the way.
void QxGroupNode::poseJoint(QxCompoundUndoRecord& record, const double* newValues, bool recordKeys,
                            double time, QxDocumentServices* document) {
    std::vector<double> clamped(newValues, newValues + values.size());
    if (limitsEnabled) {
        for (std::size_t i = 0; i < clamped.size(); ++i) {
            // The upper limit is applied first and the lower one last. With limits 0..1, a value
            // of 1.4 becomes 1 and -0.2 becomes 0.
            clamped[i] = std::min(clamped[i], upperLimits[i]);
            clamped[i] = std::max(clamped[i], lowerLimits[i]);
        }
    }
    auto own = new QxJointUndoRecord;
    own->addNode(this);
    record.addRecord(own);

    // The whole chain is handled, not just this subtree, because members held by a joint further
    // up can have control points weighted to joints below this one.
    QxGroupNode* root = boneChainRoot();
    const std::vector<QxGroupNode*> full = chainNodes(*root);
    std::vector<QxGroupNode*> list = full;

    // Nodes outside this joint's subtree keep the identity and so stay in place. Without the
    // reset, deltas left from an earlier pose would be applied again.
    root->setPoseDelta(identityMatrix(), true);
    updateTransforms();
    applyJointParameters(clamped.data());

    // This joint's own frame must not be moved: its value already expresses the change, and
    // turning the frame as well would count it twice. The node is always found, since the root is
    // either this node or one of its ancestors.
    list.erase(std::find(list.begin(), list.end(), this));
    for (QxGroupNode* node : list) {
        node->updateTransforms();
        // Each node enters its undo record before its frame is moved.
        auto moved = new QxJointUndoRecord;
        moved->addNode(node);
        record.addRecord(moved);
        node->moveFrameByPoseDelta(true, false);
        node->updateTransforms();
    }
    if (jointFigure && getJointFigureHook()) {
        getJointFigureHook()->reloadParameters(*jointFigure);
    }

    // Members inside parts move through the part figures placing them.
    std::optional<QxPartResidents> residents;
    // Without a document there is no part list, and every member is deformed directly.
    if (document != nullptr)
        residents.emplace(document->getPartList());
    for (QxGroupNode* node : full) {
        deformBoneMembers(*node, residents, time,
                          [&record](QxUndoRecord* deformed) { record.addRecord(deformed); });
        node->poseTime = time;
        if (node->jointFigure && getJointFigureHook()) {
            getJointFigureHook()->setPoseTime(*node->jointFigure, time);
        }
    }
    // Keys are recorded after the new values are in place.
    if (recordKeys) {
        recordAnimationKeys(record, document);
    }
    // This joint's caches have described the old pose since the refresh above; the other nodes
    // were refreshed as their frames moved.
    updateTransforms();
}

// Poses like poseJoint but takes the values unclamped, keeps no undo, records no keys and leaves
// poseTime unchanged.
void QxGroupNode::applyPose(const double* newValues, QxDocumentServices* document) {
    QxGroupNode* root = boneChainRoot();
    const std::vector<QxGroupNode*> full = chainNodes(*root);
    std::vector<QxGroupNode*> list = full;

    root->setPoseDelta(identityMatrix(), true);
    applyJointParameters(newValues);
    list.erase(std::find(list.begin(), list.end(), this));
    for (QxGroupNode* node : list) {
        node->moveFrameByPoseDelta(false, true);
    }
    updateJointFigure();

    std::optional<QxPartResidents> residents;
    if (document != nullptr)
        residents.emplace(document->getPartList());
    for (QxGroupNode* node : full) {
        // A pose applied this way keeps no undo: the records are dropped.
        deformBoneMembers(*node, residents, poseTime,
                          [](QxUndoRecord* deformed) { delete deformed; });
    }
    // The figures have been moved with the old cached transforms; bring the
    // caches in step with the new pose so that the pose record leaves every
    // joint consistent.
    for (QxGroupNode* node : full) {
        node->updateTransforms();
    }
}

// Moves just the frames below this joint, with limits applied. Members are not deformed, their
// matrices are not baked and cached transforms are not refreshed; the deltas remain in poseDelta.
void QxGroupNode::applyPoseToFrames(const double* newValues) {
    std::vector<double> clamped(newValues, newValues + values.size());
    if (limitsEnabled) {
        for (std::size_t i = 0; i < clamped.size(); ++i) {
            clamped[i] = std::min(clamped[i], upperLimits[i]);
            clamped[i] = std::max(clamped[i], lowerLimits[i]);
        }
    }
    std::vector<QxGroupNode*> list;
    getDescendants(list);
    setPoseDelta(identityMatrix(), true);
    applyJointParameters(clamped.data());
    for (QxGroupNode* node : list) {
        node->moveFrameByPoseDelta(false, false);
    }
}

void QxGroupNode::applyPoseAndReframe(const double* newValues) {
    // No reset to identity is needed first, because this call overwrites the delta of this node
    // and of its whole subtree. The values are not clamped.
    applyJointParameters(newValues);
    std::vector<QxGroupNode*> list;
    getDescendants(list);
    for (QxGroupNode* node : list) {
        node->reframeBy(node->poseDelta);
    }
}

// Moves the frame by m and, unlike the other frame moves, makes the reference direction
// perpendicular to the axis again if m has skewed them.
void QxGroupNode::reframeBy(const Qx3DTMatrix& m) {
    const Qx3DPoint p = position;
    const double lengthA = axis.length();
    const double lengthR = referenceDirection.length();
    const Qx3DPoint mp = p.transformed(m);
    const Qx3DPoint a = (p + unitAxis).transformed(m) - mp;
    Qx3DPoint r = (p + unitReferenceDirection).transformed(m) - mp;
    position = mp;
    updateJointFigure();
    if (std::fabs(Qx3DPoint::dot(a, r)) > 1e-6) {
        Qx3DPoint s = Qx3DPoint::cross(r, a);
        if (s == Qx3DPoint(0, 0, 0)) {
            s = Qx3DPoint(1, 0, 0);
            if (Qx3DPoint::dot(s, a) > 0.9999999) {
                s = Qx3DPoint(0, 1, 0);
            }
        }
        // a x (r x a) is the part of r perpendicular to a. For a = (1, 0, 0) and r = (0.6, 0,
        // 0.8), s is (0, 0.8, 0) and r becomes (0, 0, 0.8).
        r = Qx3DPoint::cross(a, s);
    }
    setJointAxis(a * lengthA);
    setJointReferenceDirection(r * lengthR);
    updateJointFigure();
}

// Finds the bone nearest to p among this joint and the bone joints below it, then blends across
// the nearer end of that bone. The result holds one joint with weight 1 or two joints whose
// weights sum to 1, and it is null if this is not a bone joint or no bone is found. Joints above
// this one never receive weight.
std::unique_ptr<QxControlPointBone> QxGroupNode::computeBoneWeights(const Qx3DPoint& p) const {
    if (!isBoneJoint()) {
        return nullptr;
    }
    // The result stores non-const joint pointers, hence the cast; no node is changed here.
    QxGroupNode* self = const_cast<QxGroupNode*>(this);
    std::vector<QxGroupNode*> candidates;
    std::vector<QxGroupNode*> stack{self};
    while (!stack.empty()) {
        QxGroupNode* node = stack.back();
        stack.pop_back();
        candidates.push_back(node);
        if (node->children) {
            for (QxGroupNode* child : *node->children) {
                if (child->isBoneJoint()) {
                    stack.push_back(child);
                }
            }
        }
    }

    double best = noBoneDistance;
    QxGroupNode* bestJoint = nullptr;
    QxGroupNode* tipJoint = nullptr;
    Qx3DPoint tip;
    // The nearest bone so far: joint l, towards tip point u of joint m (null
    // for a joint without child joints, whose tip is itself).
    const auto takeIfNearer = [&](double distance, QxGroupNode* l, QxGroupNode* m,
                                  const Qx3DPoint& u) {
        // The strict comparison lets the first of several equally near bones win.
        if (distance < best) {
            best = distance;
            bestJoint = l;
            tipJoint = m;
            tip = u;
        }
    };
    for (QxGroupNode* l : candidates) {
        const Qx3DPoint& t = l->position;
        bool hasChildJoint = false;
        if (l->children) {
            for (QxGroupNode* m : *l->children) {
                if (m->kind == 0) {
                    continue;
                }
                // Set before the length test, so a joint whose child sits on top of it is not also
                // treated as a joint without children.
                hasChildJoint = true;
                const Qx3DPoint& u = m->position;
                if ((u - t).length() < shortestBone) {
                    continue;
                }
                const double s = footParameter(p, t, u);
                // The distance is to the segment, not its line: s = -0.2 measures to t, s = 1.3 to
                // u.
                const Qx3DPoint nearest = s < 0.0 ? t : (s > 1.0 ? u : t + (u - t) * s);
                takeIfNearer((p - nearest).length(), l, m, u);
            }
        }
        if (!hasChildJoint) {
            takeIfNearer((p - t).length(), l, nullptr, t);
        }
    }
    if (!bestJoint) {
        return nullptr;
    }

    const Qx3DPoint t = bestJoint->position;
    const Qx3DPoint u = tip;
    const double l1 = (u - t).length();
    // A joint without child joints has its tip at its own position, so the length is 0 and it
    // takes the point alone.
    if (l1 < shortestBone) {
        return singleBone(p, bestJoint);
    }
    const double s = footParameter(p, t, u);

    if (s > 0.5) {
        QxGroupNode* q = tipJoint;
        // The tip may belong to a joint of another kind; such a joint takes no weight, so nothing
        // is blended.
        if (!q || !q->isBoneJoint()) {
            return singleBone(p, bestJoint);
        }
        // Capping the weights just below 1 keeps both halves of the blend zone longer than 0, so
        // the division by a + b further down stays defined.
        const double wTip = std::min<double>(bestJoint->tipWeight, 0.9999);
        const double wOrigin = std::min<double>(q->originWeight, 0.9999);
        const Qx3DPoint e1 = (t - u) * (1.0 / l1);
        const double h1 = l1 / 2.0;
        // The next bone: the child bone of q nearest to p.
        QxGroupNode* next = nullptr;
        double nextDistance = 0.0;
        if (q->children) {
            for (QxGroupNode* child : *q->children) {
                if (child->kind == 0) {
                    continue;
                }
                const Qx3DPoint f = child->position - q->position;
                double distance = 0.0;
                if (f.length() < shortestBone) {
                    distance = (p - child->position).length();
                } else {
                    // k is not clamped, so the distance is to the endless line through the child
                    // bone.
                    const double k = footParameter(p, q->position, child->position);
                    distance = (p - (q->position + f * k)).length();
                }
                if (!next || distance < nextDistance) {
                    next = child;
                    nextDistance = distance;
                }
            }
        }
        if (!next) {
            return singleBone(p, bestJoint);
        }
        const Qx3DPoint f2 = next->position - q->position;
        const double l2 = f2.length();
        if (l2 < shortestBone) {
            return singleBone(p, bestJoint);
        }
        const Qx3DPoint e2 = f2 * (1.0 / l2);
        const Qx3DPoint pq = p - q->position;
        // Signed position of p across the joint q: negative towards this bone, positive towards
        // the next. In a straight chain it is the plain distance past q, so a point 0.3 beyond q
        // gives x = 0.3.
        const double x = (Qx3DPoint::dot(pq, e2) - Qx3DPoint::dot(pq, e1)) / 2.0;
        // The blend zone runs from -a to b around q, each side at most half its bone. Two bones of
        // length 4 with both weights 0.5 give a = b = 1, while weights near 1 shrink the zone to
        // almost a hard edge.
        const double a = (1.0 - wTip) * h1;
        const double b = (1.0 - wOrigin) * l2 / 2.0;
        if (x < -a) {
            return singleBone(p, bestJoint);
        }
        if (x >= b) {
            return singleBone(p, q);
        }
        // The weight of this bone falls from 1 at -a to 0 at b. With a = b = 1, x = 0 shares the
        // point equally and x = 0.5 leaves this bone about 0.10.
        const double w = 1.0 - smootherstep((a + x) / (a + b));
        return twoBones(p, bestJoint, w, q, 1.0 - w);
    }

    QxGroupNode* sJoint = bestJoint;
    QxGroupNode* r = sJoint->parent;
    // At the joint where the search started, or without a bone joint as parent, there is no
    // neighbour to blend with.
    if (sJoint == this || !r || !r->isBoneJoint()) {
        return singleBone(p, sJoint);
    }
    // Same pairing as on the tip side: the tip weight of the upper joint and the origin weight of
    // the lower one. The two halves of a zone around a shared joint therefore use the same widths.
    const double wTip = std::min<double>(r->tipWeight, 0.9999);
    const double wOrigin = std::min<double>(sJoint->originWeight, 0.9999);
    Qx3DPoint e1 = r->position - sJoint->position;
    const double lp = e1.length();
    if (lp < shortestBone) {
        return singleBone(p, r);
    }
    e1 *= 1.0 / lp;
    const Qx3DPoint e2 = (u - t) * (1.0 / l1);
    const Qx3DPoint ps = p - sJoint->position;
    const double x = (Qx3DPoint::dot(ps, e2) - Qx3DPoint::dot(ps, e1)) / 2.0;
    const double a = (1.0 - wTip) * lp / 2.0;
    const double b = (1.0 - wOrigin) * l1 / 2.0;
    if (x < -a) {
        return singleBone(p, r);
    }
    if (x >= b) {
        return singleBone(p, sJoint);
    }
    // Here the weight belongs to the lower joint, so it rises from 0 at -a to 1 at b.
    const double w = smootherstep((a + x) / (a + b));
    return twoBones(p, sJoint, w, r, 1.0 - w);
}

// Binds a member anew: its present control points become the rest positions, with fresh weights
// and matrices. A figure that is not in the member map is ignored.
void QxGroupNode::updateMemberEntry(QxModelFigure* figure) {
    if (!isBoneJoint() || members.empty()) {
        return;
    }
    auto it = members.find(figure);
    if (it == members.end()) {
        return;
    }
    if (it->second) {
        it->second->clearItems();
    } else {
        it->second = std::make_unique<QxMemberEntry>();
    }
    QxMemberEntry& entry = *it->second;
    std::vector<Qx3DPoint> positions;
    figure->getControlPointPositions(positions);
    auto bones = std::make_unique<QxBoneData>();
    bones->reserve(positions.size());
    for (const Qx3DPoint& p : positions) {
        std::unique_ptr<QxControlPointBone> bone = computeBoneWeights(p);
        if (bone) {
            QxGroupNode* joint = nullptr;
            double weight = 0.0;
            for (std::uint32_t k = 0; k < bone->getCount(); ++k) {
                bone->getBone(k, joint, weight);
                // One matrix per joint, however many points use it. It starts as identity because
                // nothing has moved since the rest positions were taken.
                entry.jointMatrices.try_emplace(joint, identityJointMatrix);
            }
        }
        // A null bone is stored too, so that index i in the bone data still refers to control
        // point i.
        bones->push_back(std::move(bone));
    }
    entry.boneData = std::move(bones);
}

void QxGroupNode::updateMemberEntries() {
    if (!isBoneJoint() || members.empty()) {
        return;
    }
    std::vector<QxModelFigure*> figures;
    getMembers(figures);
    for (QxModelFigure* figure : figures) {
        updateMemberEntry(figure);
    }
}

// Adds the latest pose to every joint matrix of the members, so each matrix holds the joint's
// motion since the rest positions. It must run once per pose: a second run would apply the same
// delta again.
void QxGroupNode::bakePoseDelta() {
    for (auto& member : members) {
        if (!member.second) {
            continue;
        }
        for (auto& [joint, matrix] : member.second->jointMatrices) {
            if (joint) {
                // The delta goes on the left, acting after the motion gathered so far.
                matrix = toJointMatrix(joint->poseDelta * fromJointMatrix(matrix));
            }
        }
    }
}

// Moves the members as a whole by m. Each joint matrix gets the same factor, so the weighted
// result shifts together with the figure and later poses continue from the new place. Members
// without bone data are passed over.
void QxGroupNode::transformJointMatrices(const Qx3DTMatrix& m, QxDocumentServices* document) {
    if (!isBoneJoint() || members.empty()) {
        return;
    }
    std::optional<QxPartResidents> residents;
    if (document != nullptr)
        residents.emplace(document->getPartList());
    for (auto& [figure, entry] : members) {
        if (!entry || !entry->boneData) {
            continue;
        }
        for (auto& pair : entry->jointMatrices) {
            pair.second = toJointMatrix(m * fromJointMatrix(pair.second));
        }
        // For a figure inside a part the joint matrices are still updated, but the figure itself
        // is not moved here.
        if (!(residents && residents->contains(figure))) {
            figure->transform(m);
        }
    }
}
