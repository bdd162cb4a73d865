#pragma once
// The damped least-squares descent of the inverse-kinematics solve. The
// chain from the first joint up to the root is modelled once from the joints
// as they stand: each joint's motion of the part below it (a rigid motion, or
// the shift a scale joint gives its children) as a function of its
// parameters, about its present frame. Every iteration evaluates the marker
// and its 3 x n Jacobian through that model (analytic columns for move,
// rotate and scale joints, central differences for the others), takes one
// Levenberg-Marquardt damped step (J^T (J J^T + l^2 I)^-1 r) and keeps it only
// when the marker comes closer; no joint is touched and nothing is allocated
// inside the loop. The parameters found are then set on the joints once.
// Pinned joints, path joints other than the first and groups take no part;
// limits clamp their parameter (a clamped parameter pushing outwards leaves
// the step), rotate angles keep their remainder by 2 pi.

#include "geometry/Qx3DPoint.h"

class QxGroupNode;

struct QxIkDescentResult {
    // The marker's distance from the target after the descent.
    double distance = 0.0;
    // The descent stopped short because the model's gradient vanished (a
    // singular pose, a singular parameterisation, or the closest reach).
    bool stalled = false;
};

// Poses the chain of the marker (node, end), first joint `first`, towards the
// target; the joints keep their state when no step brought the marker closer.
QxIkDescentResult ikLeastSquaresDescent(QxGroupNode& node, int end, QxGroupNode& first,
                                        const Qx3DPoint& target);
