/*
 * Solves a dragged joint marker towards a target and returns the change as one undo record.
 * solveInverseKinematics puts the recorded pose back, saves the nodes' entries, then either shifts
 * a subtree that has no joint above it or lets ikDescend pose the chain, and at last deforms the
 * member figures. ikDescend alternates the least-squares descent with ikSweep, whose updates turn
 * one joint at a time. The recorded joints must still hold the pose from before the solve when
 * ikReskin runs, since the figures' motion is measured from it.
 */
#include "operations/QxInverseKinematics.h"

#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxFigureServices.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxBoneWeightTransform.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxGroupUndoRecords.h"
#include "figures/groups/QxJointMatrices.h"
#include "figures/groups/QxJointMotionMatrix.h"
#include "figures/groups/QxPartResidents.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"
#include "nurbs/QxClosestPoint.h"
#include "operations/QxIkJointMarker.h"
#include "operations/QxIkLeastSquares.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The sweep stops once the marker is this close; the finer approach is left to the descent.
constexpr double ikTolerance = 0.0001;
// Rounds of least-squares descent and closed-form sweep.
constexpr int ikMaximumSweeps = 50;
// A stalled descent closer than this is at the target.
constexpr double ikReachTolerance = 1e-9;

QxGroupNode* ikTreeRoot(QxGroupNode* node) {
    while (node->getParent() != nullptr)
        node = node->getParent();
    return node;
}

std::vector<QxGroupNode*> ikSubtree(QxGroupNode* top) {
    std::vector<QxGroupNode*> list;
    top->getDescendants(list);
    // The top node goes last, after its descendants.
    list.push_back(top);
    return list;
}

double ikClamp(const QxGroupNode& joint, int index, double v) {
    if (!joint.limitsEnabled)
        return v;
    double lower = 0.0;
    double upper = 0.0;
    if (!joint.getJointParameterLimits(index, lower, upper))
        return v;
    return std::max(lower, std::min(upper, v));
}

// World to the joint frame: the frame's axes as rows.
Qx3DTMatrix ikWorldToJoint(const QxGroupNode& joint) {
    const Qx3DPoint& a = joint.unitAxis;
    const Qx3DPoint& r = joint.unitReferenceDirection;
    const Qx3DPoint c = Qx3DPoint::cross(r, a);
    // Only the rotation part is filled, so callers subtract the joint's position themselves before
    // they transform a point.
    Qx3DTMatrix m = identityMatrix();
    const Qx3DPoint* rows[3] = {&a, &c, &r};
    for (int i = 0; i < 3; ++i) {
        m(i, 0) = rows[i]->x;
        m(i, 1) = rows[i]->y;
        m(i, 2) = rows[i]->z;
    }
    return m;
}

// Transposes the 3 x 3 part alone. For the orthonormal frame of ikWorldToJoint that is its
// inverse.
Qx3DTMatrix ikTransposed(const Qx3DTMatrix& m) {
    Qx3DTMatrix t = identityMatrix();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            t(i, j) = m(j, i);
    return t;
}

void ikSet(QxGroupNode& joint, const std::vector<double>& values) {
    // Takes the joint's complete value list, so callers copy joint.values and change the entries
    // they solve for.
    joint.applyPoseAndReframe(values.data());
    joint.updateJointFigure();
}

// The unit directions from the joint to the effector and to the target;
// false when either is too short or they coincide.
bool ikDirections(const QxGroupNode& joint, const Qx3DPoint& effector, const Qx3DPoint& target,
                  Qx3DPoint& u1, Qx3DPoint& u2) {
    const Qx3DPoint toEffector = effector - joint.position;
    const Qx3DPoint toTarget = target - joint.position;
    if (toEffector.length() < 1e-5 || toTarget.length() < 1e-5)
        return false;
    u1 = toEffector.normalized();
    u2 = toTarget.normalized();
    // Rejects directions that nearly agree, as there is nothing to turn. Opposite directions have
    // a dot product of -1 and pass.
    return std::fabs(1.0 - Qx3DPoint::dot(u2, u1)) >= 1e-5;
}

void ikUpdateMove(QxGroupNode& joint, const Qx3DPoint& d) {
    const double length = joint.axis.length();
    if (length < 5e-5)
        return;
    std::vector<double> p = joint.values;
    // The marker moves by the whole axis per unit of the parameter, so the distance along the axis
    // is divided by the axis length.
    const double q = Qx3DPoint::dot(joint.unitAxis, d) / length;
    const double m = std::min(std::fabs(p[0]), 1.0);
    // Damps the step as the parameter leaves 0: the factor is 1 at 0, 0.2875 at 0.5 and 0.05 from
    // 1 onwards. With axis length 2, parameter 0.5 and a gap of 1 along the axis, the step is
    // 0.2875 * 0.5, about 0.144.
    const double f = 0.95 * (1.0 - m) * (1.0 - m) + 0.05;
    p[0] = ikClamp(joint, 0, p[0] + f * q);
    ikSet(joint, p);
}

void ikUpdateRotate(QxGroupNode& joint, const Qx3DPoint& effector, const Qx3DPoint& target) {
    const Qx3DPoint& a = joint.unitReferenceDirection;
    const Qx3DPoint from = effector - joint.position;
    const Qx3DPoint to = target - joint.position;
    // Only the parts perpendicular to the rotation axis count, since the turn cannot change the
    // rest.
    const Qx3DPoint fromP = from - a * Qx3DPoint::dot(from, a);
    const Qx3DPoint toP = to - a * Qx3DPoint::dot(to, a);
    const Qx3DPoint zero(0, 0, 0);
    if (toP == zero || fromP == zero)
        return;
    // With less than a fifth of its length in the plane, a vector lies within about 12 degrees of
    // the rotation axis, and its angle would be too unsteady to use.
    if (fromP.length() < 0.2 * from.length() || toP.length() < 0.2 * to.length())
        return;
    const double c = Qx3DPoint::dot(toP, fromP) / (fromP.length() * toP.length());
    double step = 0.0;
    // The cut-offs also keep a cosine that rounding has pushed past 1 or -1 away from acos.
    if (c > 0.99999)
        step = 0.0;
    else if (c < -0.99999)
        step = QxGroupNode::pi;
    else
        step = std::acos(c);
    // acos gives no direction, so the cross product supplies the sign: a turn that is not positive
    // about the axis is taken as negative.
    if (!(Qx3DPoint::dot(Qx3DPoint::cross(fromP, toP), a) > 0.0))
        step = -step;
    std::vector<double> p = joint.values;
    p[0] = ikClamp(joint, 0, ikRotateRemainder(p[0] + step));
    ikSet(joint, p);
}

void ikUpdateScale(QxGroupNode& joint, const Qx3DPoint& d, const Qx3DPoint& last) {
    const Qx3DPoint& u = joint.unitAxis;
    const double s1 = Qx3DPoint::dot(d, u);
    const double s2 = Qx3DPoint::dot(last - joint.position, u);
    if (std::fabs(s2) < 1e-5)
        return;
    std::vector<double> p = joint.values;
    // The point at distance s2 moves by s2 / p[0] per unit of factor, so closing s1 takes s1 *
    // p[0] / s2. At factor 1 with s2 = 4 and s1 = 2 the step is 0.5, and the new factor 1.5
    // reaches 6.
    const double q = s1 * p[0] / s2;
    const double m = std::min(std::fabs(p[0] - 1.0), 1.0);
    // Full step at factor 1, fading evenly to 0.05 once the factor is 1 or more away from it.
    const double f = 0.95 * (1.0 - m) + 0.05;
    p[0] = ikClamp(joint, 0, p[0] + f * q);
    ikSet(joint, p);
}

void ikUpdateFreeRotation(QxGroupNode& joint, const Qx3DPoint& effector, const Qx3DPoint& target) {
    Qx3DPoint u1;
    Qx3DPoint u2;
    if (!ikDirections(joint, effector, target, u1, u2))
        return;
    std::vector<double> p = joint.values;
    const Qx3DTMatrix a = ikWorldToJoint(joint);
    const Qx3DTMatrix b = ikTransposed(a);
    Qx3DTMatrix m;
    makeRotationMatrixXYZ(m, p[1], 0.0, p[0]);
    Qx3DTMatrix d;
    makeRotationMatrixBetweenVectors(d, u1, u2);
    // Read from the right: the present pose turns local x, b takes it to world space, d turns it
    // from the marker towards the target, and a brings it back. The two angles are then read off
    // this direction.
    const Qx3DPoint v = rotateDirection(a * d * b * m, Qx3DPoint(1, 0, 0));
    const double r = std::sqrt(v.z * v.z + v.y * v.y);
    double p0 = 0.0;
    double p1 = 0.0;
    // At the pole the direction lies on the x axis and the second angle is undefined, so it is set
    // to 0.
    if (r < 1e-5) {
        p0 = v.x > 0.0 ? 0.0 : QxGroupNode::pi;
        p1 = 0.0;
    } else {
        p1 = std::acos(std::clamp(v.y / r, -1.0, 1.0));
        if (v.z < 0.0)
            p1 = -p1;
        p0 = std::acos(std::clamp(v.x, -1.0, 1.0));
        // The pairs (p0, p1) and (-p0, p1 ± pi) give the same direction, and this picks the one
        // nearer the present second angle, to avoid a sudden half turn. From p[1] = 0 the
        // direction (0, -1, 0) gives (-pi/2, 0) and not (pi/2, pi).
        if (std::fabs(p1 - p[1]) > QxGroupNode::pi / 2) {
            p0 = -p0;
            p1 = p1 >= 0.0 ? p1 - QxGroupNode::pi : p1 + QxGroupNode::pi;
        }
    }
    p[0] = ikClamp(joint, 0, p0);
    p[1] = ikClamp(joint, 1, p1);
    ikSet(joint, p);
}

void ikUpdatePath(QxGroupNode& joint, const Qx3DPoint& target) {
    if (!joint.movePath)
        return;
    // The curve is given in the joint's frame, so the target is brought there before the search
    // for the closest point.
    const Qx3DPoint local = rotateDirection(ikWorldToJoint(joint), target - joint.position);
    double t = 0.0;
    if (!closestPointOnCurve(t, local, *joint.movePath))
        return;
    double t0 = 0.0;
    double t1 = 0.0;
    // An empty range would make the division below meaningless.
    if (!joint.movePath->getParameterRange(t0, t1) || std::fabs(t1 - t0) < 1e-12)
        return;
    std::vector<double> p = joint.values;
    // Turns the curve parameter into a fraction, the reverse of ikMarkerPositionFor: over a range
    // of 2 to 6, t = 3 gives 0.25.
    p[0] = ikClamp(joint, 0, (t - t0) / (t1 - t0));
    ikSet(joint, p);
}

void ikUpdateFreeMoveRotate(QxGroupNode& joint, const Qx3DPoint& effector,
                            const Qx3DPoint& target) {
    Qx3DPoint u1;
    Qx3DPoint u2;
    if (!ikDirections(joint, effector, target, u1, u2))
        return;
    const Qx3DTMatrix a = ikWorldToJoint(joint);
    Qx3DTMatrix c;
    // The turn is built from directions already in the joint frame, so it can be multiplied
    // straight onto the present rotation.
    if (!makeRotationMatrixBetweenVectors(c, rotateDirection(a, u1), rotateDirection(a, u2)))
        return;
    std::vector<double> p = joint.values;
    Qx3DTMatrix r;
    makeRotationMatrix(r, p[3], p[4], p[5]);
    const Qx3DTMatrix t = c * r;
    double ax = 0.0;
    double ay = 0.0;
    double az = 0.0;
    // The first and third columns are where the rotation sends local x and z. If no angles come
    // out of them, the joint keeps its values.
    if (!getFrameRotationAngles(Qx3DPoint(t(0, 0), t(1, 0), t(2, 0)),
                                Qx3DPoint(t(0, 2), t(1, 2), t(2, 2)), ax, ay, az))
        return;
    // Only the three angles change; the offsets in entries 0 to 2 stay as they are.
    p[3] = ikClamp(joint, 3, ax);
    p[4] = ikClamp(joint, 4, ay);
    p[5] = ikClamp(joint, 5, az);
    ikSet(joint, p);
}

void ikUpdateJoint(QxGroupNode& joint, bool isFirst, const Qx3DPoint& effector,
                   const Qx3DPoint& target, const Qx3DPoint& last) {
    const Qx3DPoint d = target - effector;
    switch (joint.getKind()) {
    case 1: ikUpdateMove(joint, d); break;
    case 2: ikUpdateRotate(joint, effector, target); break;
    case 3: ikUpdateScale(joint, d, last); break;
    case 4: ikUpdateFreeRotation(joint, effector, target); break;
    case 5:
        // The same restriction as in the least-squares model: path joints further up do not move.
        if (isFirst)
            ikUpdatePath(joint, target);
        break;
    case 6: ikUpdateFreeMoveRotate(joint, effector, target); break;
    default: break;
    }
}

// One sweep of closed-form updates from the first joint up to the root.
void ikSweep(QxGroupNode& node, int end, QxGroupNode* first, const Qx3DPoint& target) {
    // last is the point that ikUpdateScale measures its reach to: the marker for the first joint,
    // then the position of the joint just passed, pinned or not.
    Qx3DPoint last = ikMarkerPosition(node, end);
    for (QxGroupNode* joint = first; joint != nullptr; joint = joint->getParent()) {
        if (joint->ikLocked) {
            last = joint->position;
            continue;
        }
        // Read anew for each joint, because the updates further down have already moved the
        // marker.
        const Qx3DPoint e = ikMarkerPosition(node, end);
        if ((target - e).length() < ikTolerance)
            break;
        ikUpdateJoint(*joint, joint == first, e, target, last);
        last = joint->position;
    }
}

// The parameters of the first joint and its ancestors.
std::vector<std::vector<double>> ikChainValues(QxGroupNode* first) {
    std::vector<std::vector<double>> values;
    for (QxGroupNode* joint = first; joint != nullptr; joint = joint->getParent())
        values.push_back(joint->values);
    return values;
}

void ikRestoreChain(QxGroupNode* first, const std::vector<std::vector<double>>& values) {
    std::size_t i = 0;
    // Walks in the same order as ikChainValues, so the i-th entry belongs to the i-th joint as
    // long as the tree has not changed in between.
    for (QxGroupNode* joint = first; joint != nullptr; joint = joint->getParent(), ++i)
        if (joint->values != values[i])
            ikSet(*joint, values[i]);
}

// The least-squares descent; where it stalls away from the target (a
// singular pose such as a straight chain pointing away, or a free-rotation
// joint at its pole) a sweep of closed-form updates turns the chain out of
// it, kept only when it brings the marker closer.
void ikDescend(QxGroupNode& node, int end, QxGroupNode* first, const Qx3DPoint& target) {
    for (int round = 0; round < ikMaximumSweeps; ++round) {
        const QxIkDescentResult result = ikLeastSquaresDescent(node, end, *first, target);
        // Ends unless the descent stalled short of the target. A descent that merely ran out of
        // iterations is not followed by a sweep.
        if (!result.stalled || result.distance < ikReachTolerance)
            return;
        // Saved after the descent, so a useless sweep falls back to the descent's result and not
        // to the starting pose.
        const std::vector<std::vector<double>> kept = ikChainValues(first);
        ikSweep(node, end, first, target);
        const double swept = (target - ikMarkerPosition(node, end)).length();
        // The sweep has to gain more than one part in 10^9, which keeps rounding noise from
        // starting further rounds. The negated test restores the chain on NaN too.
        if (!(swept < result.distance * (1.0 - 1e-9))) {
            ikRestoreChain(first, kept);
            return;
        }
    }
}

// Members inside the document's parts move through the part figures placing
// them, so the re-skin passes them by.
void ikReskin(const QxIkRecordedJoints& recorded, QxCompoundUndoRecord& record,
              QxDocumentServices* document) {
    // Gets the frames and parameters from before the solve, next to the node as it stands now. All
    // nodes are done before the first figure is deformed.
    for (std::size_t i = 0; i < recorded.nodes.size(); ++i)
        computeJointMotionMatrix(recorded.positions[i], *recorded.nodes[i], recorded.unitAxes[i],
                                 recorded.unitReferences[i], recorded.parameters[i].data());
    std::optional<QxPartResidents> residents;
    if (document != nullptr)
        residents.emplace(document->getPartList());
    std::vector<QxModelFigure*> figures;
    std::vector<Qx3DPoint> points;
    for (QxGroupNode* node : recorded.nodes) {
        node->bakePoseDelta();
        figures.clear();
        node->getMembers(figures);
        for (QxModelFigure* figure : figures) {
            // Without a document residents is empty and no figure is passed by.
            if (residents && residents->contains(figure))
                continue;
            // Stays null for a figure without a group, and is handed to the transform like that.
            QxMemberEntry* entry = nullptr;
            if (QxGroupNode* group = figure->getGroup())
                group->findMemberEntry(entry, figure);
            points.clear();
            figure->getControlPointPositions(points);
            const QxBoneWeightTransform transform(*figure, entry, points, 0.0);
            // deform may return null, in which case there is nothing to add to the undo record.
            if (QxUndoRecord* change = figure->deform(transform))
                record.addRecord(change);
        }
    }
}

} // namespace

void QxIkRecordedJoints::record(const std::vector<QxGroupNode*>& set) {
    // The seven lists share one index per node, so they are emptied and filled together.
    clear();
    for (QxGroupNode* node : set) {
        nodes.push_back(node);
        unitAxes.push_back(node->unitAxis);
        unitReferences.push_back(node->unitReferenceDirection);
        positions.push_back(node->position);
        parameters.push_back(node->values);
        axes.push_back(node->axis);
        references.push_back(node->referenceDirection);
    }
}

void QxIkRecordedJoints::clear() {
    nodes.clear();
    unitAxes.clear();
    unitReferences.clear();
    positions.clear();
    parameters.clear();
    axes.clear();
    references.clear();
}

void QxIkRecordedJoints::restore() const {
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        QxGroupNode* node = nodes[i];
        if (parameters[i].size() == node->values.size())
            node->setJointParameters(parameters[i].data());
        // The frame is written after the parameters, so the recorded position, axis and reference
        // direction have the last word.
        node->position = positions[i];
        node->setJointAxis(axes[i]);
        node->setJointReferenceDirection(references[i]);
        node->updateJointFigure();
    }
}

QxGroupNode* firstIkJoint(QxGroupNode* node, int end) {
    if (node == nullptr)
        return nullptr;
    // At the axis end the node itself leads the chain, even if it is a group. At the joint's
    // position the nearest ancestor that is not a group does, because a joint cannot move its own
    // origin.
    if (end == 1)
        return node;
    for (QxGroupNode* up = node->getParent(); up != nullptr; up = up->getParent())
        if (up->getKind() != 0)
            return up;
    return nullptr;
}

std::vector<QxGroupNode*> ikRecordedSet(QxGroupNode* node, int end) {
    if (node == nullptr)
        return {};
    QxGroupNode* first = firstIkJoint(node, end);
    // The nodes a solve can touch: the whole tree when there is a joint to pose, otherwise just
    // the node and what hangs from it. solveInverseKinematics chooses its undo entries the same
    // way.
    return ikSubtree(first == nullptr ? node : ikTreeRoot(first));
}

double ikRotateRemainder(double sum) { return std::fmod(sum, 2.0 * QxGroupNode::pi); }

std::unique_ptr<QxCompoundUndoRecord> solveInverseKinematics(QxGroupNode& node, int end,
                                                             const Qx3DPoint& target,
                                                             const QxIkRecordedJoints& recorded,
                                                             QxDocumentServices* document) {
    // Each call starts from the recorded pose, so repeated calls during a drag do not build upon
    // one another.
    recorded.restore();
    auto record = std::make_unique<QxCompoundUndoRecord>();
    auto entries = std::make_unique<QxMemberEntriesUndoRecord>();
    QxGroupNode* first = firstIkJoint(&node, end);
    if (first == nullptr) {
        // Taken before the loop, which changes node.position itself; reading it there would spoil
        // the offset for the remaining nodes.
        const Qx3DPoint d = target - node.position;
        for (QxGroupNode* moved : ikSubtree(&node)) {
            // Each node is entered before it is changed, so that the undo record can take in its
            // old state.
            entries->addNode(moved);
            moved->position = moved->position + d;
            moved->updateJointFigure();
        }
        record->addRecord(entries.release());
    } else {
        for (QxGroupNode* held : ikSubtree(ikTreeRoot(first)))
            entries->addNode(held);
        // The entries go in ahead of the solve, and the figure changes from ikReskin follow them
        // in the record.
        record->addRecord(entries.release());
        ikDescend(node, end, first, target);
    }
    ikReskin(recorded, *record, document);
    return record;
}
