#pragma once
// The motion matrix of a joint after a drag: it carries points from where
// they stood when the drag began (the joint's recorded position, unit axis,
// unit reference direction and parameters) to the joint's current pose, and
// is stored as the node's poseDelta for QxBoneWeightTransform.

#include "geometry/Qx3DPoint.h"

class QxGroupNode;

void computeJointMotionMatrix(const Qx3DPoint& recordedPosition, QxGroupNode& node,
                              const Qx3DPoint& recordedAxis, const Qx3DPoint& recordedReference,
                              const double* recordedParameters);
