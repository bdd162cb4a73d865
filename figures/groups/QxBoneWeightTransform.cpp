/*
 * Picks one matrix per control point from the most specific source the member entry offers.
 * Without bone data the point follows the group's poseDelta, adjusted by its path if it has one; a
 * single joint lends its own poseDelta, and several joints are blended. The poseDelta and
 * jointMatrices read here must already hold the new pose, so posing has to update both before it
 * deforms the figure.
 */
#include "figures/groups/QxBoneWeightTransform.h"

#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxJointMatrices.h"
#include "figures/core/QxModelFigure.h"

void QxBoneWeightTransform::getMatrix(Qx3DTMatrix& m, int i) const {
    const QxGroupNode* group = figure_.getGroup();
    const QxControlPointBone* bone = nullptr;
    const QxNurbsCurve* path = nullptr;
    if (entry_ && i >= 0) {
        const auto index = static_cast<std::size_t>(i);
        if (entry_->boneData && index < entry_->boneData->size()) {
            bone = (*entry_->boneData)[index].get();
        }
        if (entry_->controlPointPaths && index < entry_->controlPointPaths->size()) {
            path = (*entry_->controlPointPaths)[index].get();
        }
    }
    if (!bone) {
        if (!group) {
            setIdentityMatrix(m);
            return;
        }
        if (!path) {
            m = group->poseDelta;
            return;
        }
        Qx3DPoint shown;
        Qx3DPoint wanted;
        path->getPosition3D(group->poseTime, shown);
        path->getPosition3D(time_, wanted);
        // Reads from right to left: into the posed frame, along the path's travel from poseTime to
        // time_, back to world space, then the group's own move.
        m = group->poseDelta * group->posedToWorld * translationMatrix(wanted - shown) *
            group->worldToPosed;
        return;
    }
    if (path) {
        // Bone data and a path together: the caller's matrix stands.
        return;
    }
    QxGroupNode* joint = nullptr;
    double weight = 0.0;
    if (bone->getCount() == 1) {
        bone->getBone(0, joint, weight);
        if (joint) {
            m = joint->poseDelta;
        } else {
            setIdentityMatrix(m);
        }
        return;
    }
    // Weighted blend of the joints' accumulated matrices, applied to the rest
    // position; the weights are not normalised.
    double w[12] = {};
    for (std::uint32_t k = 0; k < bone->getCount(); ++k) {
        bone->getBone(k, joint, weight);
        // A joint without a stored matrix counts as unmoved. With identity matrices, weights 0.5
        // and 0.25 take a rest x of 4 to 3.
        const auto it = entry_->jointMatrices.find(joint);
        const QxJointMatrix& e =
            it != entry_->jointMatrices.end() ? it->second : identityJointMatrix;
        for (int j = 0; j < 12; ++j) {
            w[j] += weight * e[j];
        }
    }
    const Qx3DPoint rest = bone->getRestPosition();
    const Qx3DPoint q(w[0] * rest.x + w[1] * rest.y + w[2] * rest.z + w[3],
                      w[4] * rest.x + w[5] * rest.y + w[6] * rest.z + w[7],
                      w[8] * rest.x + w[9] * rest.y + w[10] * rest.z + w[11]);
    const Qx3DPoint current =
        static_cast<std::size_t>(i) < points_.size() ? points_[i] : Qx3DPoint();
    // The blend is an absolute position while the matrix acts on the current one, so only the
    // difference goes out: from x 5 to a blended 3 is a shift of -2.
    makeTranslationMatrix(m, q.x - current.x, q.y - current.y, q.z - current.z);
}
