#pragma once
// The inverse-kinematics solve: a damped least-squares descent over the
// joints from the dragged marker's first joint up to the root of its tree
// (operations/QxIkLeastSquares.h) until the marker reaches the target or the
// closest point it can reach; where that descent stalls in a singular pose, a
// sweep of closed-form updates, one per joint kind, turns the chain out of
// it. Then the member figures of the recorded joints are re-skinned from
// their state at the press. Joints pinned for inverse kinematics keep their
// parameters; limits apply when a joint has them switched on.

#include "geometry/Qx3DPoint.h"

#include <memory>
#include <vector>

class QxCompoundUndoRecord;
class QxDocumentServices;
class QxGroupNode;

// The joints a drag records at its press, with their state then: unit axis,
// unit reference direction, position and parameters (the lists the motion
// matrices are computed from), and the full vectors to go back to.
struct QxIkRecordedJoints {
    std::vector<QxGroupNode*> nodes;
    std::vector<Qx3DPoint> unitAxes;
    std::vector<Qx3DPoint> unitReferences;
    std::vector<Qx3DPoint> positions;
    std::vector<std::vector<double>> parameters;
    std::vector<Qx3DPoint> axes;
    std::vector<Qx3DPoint> references;

    void record(const std::vector<QxGroupNode*>& set);
    void clear();
    // The joints stand as they did at the press again.
    void restore() const;
};

// The first joint the solve turns: the marker's own joint for an end
// marker, otherwise the nearest ancestor that is a joint (none: null).
QxGroupNode* firstIkJoint(QxGroupNode* node, int end);

// The joints a drag records: without a first joint the node's subtree,
// otherwise the whole tree of the first joint; descendants first, the top
// node last.
std::vector<QxGroupNode*> ikRecordedSet(QxGroupNode* node, int end);

// An angle sum kept as its remainder by 2π (the sign of the sum).
double ikRotateRemainder(double sum);

// Poses the chain of the marker (node, end) towards the world target from
// the press state, then re-skins the member figures of the recorded joints.
// The returned record holds the member entries as they were and the figures'
// changes; undoing it and restoring the recorded joints gives the press
// state back. The document, when given, keeps the members inside its parts
// in place.
std::unique_ptr<QxCompoundUndoRecord> solveInverseKinematics(QxGroupNode& node, int end,
                                                             const Qx3DPoint& target,
                                                             const QxIkRecordedJoints& recorded,
                                                             QxDocumentServices* document = nullptr);
