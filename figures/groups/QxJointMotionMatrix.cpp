#include "figures/groups/QxJointMotionMatrix.h"

#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxJointMatrices.h"

#include <vector>

void computeJointMotionMatrix(const Qx3DPoint& recordedPosition, QxGroupNode& node,
                              const Qx3DPoint& recordedAxis, const Qx3DPoint& recordedReference,
                              const double* recordedParameters) {
    // World to the recorded joint frame: its axes as rows.
    const Qx3DPoint rc = Qx3DPoint::cross(recordedReference, recordedAxis);
    Qx3DTMatrix toRecorded = identityMatrix();
    const Qx3DPoint* rows[3] = {&recordedAxis, &rc, &recordedReference};
    for (int r = 0; r < 3; ++r) {
        toRecorded(r, 0) = rows[r]->x;
        toRecorded(r, 1) = rows[r]->y;
        toRecorded(r, 2) = rows[r]->z;
    }
    // The current joint frame to the world: its axes as columns.
    const Qx3DPoint& a = node.unitAxis;
    const Qx3DPoint& rd = node.unitReferenceDirection;
    const Qx3DPoint c = Qx3DPoint::cross(rd, a);
    Qx3DTMatrix fromCurrent = identityMatrix();
    const Qx3DPoint* columns[3] = {&a, &c, &rd};
    for (int k = 0; k < 3; ++k) {
        fromCurrent(0, k) = columns[k]->x;
        fromCurrent(1, k) = columns[k]->y;
        fromCurrent(2, k) = columns[k]->z;
    }
    // The change from the recorded parameters to the current ones, taken
    // with the node briefly set back to the recorded ones.
    std::vector<double> current(static_cast<std::size_t>(node.getJointParameterCount()));
    node.getJointParameters(current.data());
    Qx3DTMatrix change = identityMatrix();
    if (!current.empty()) {
        node.setJointParameters(recordedParameters);
        node.getRelativeTransform(change, current.data());
        node.setJointParameters(current.data());
    }
    node.poseDelta = change * translationMatrix(node.position) * fromCurrent * toRecorded *
                     translationMatrix(-recordedPosition);
}
