/*
 * Keeps a rest position with two parallel arrays, where entry i pairs a joint with its weight;
 * resize sets their length before setBone fills them.
 */
#include "figures/core/QxControlPointBone.h"

QxControlPointBone& QxControlPointBone::assign(const QxControlPointBone& other) {
    // Without this check the resize below would drop the very arrays to be copied.
    if (&other == this) {
        return *this;
    }
    resize(0);
    Qx3DPoint::assign(other);
    resize(other.count_);
    // Joints are copied as pointers, so both records refer to the same nodes.
    for (std::uint32_t i = 0; i < count_; ++i) {
        joints_[i] = other.joints_[i];
        weights_[i] = other.weights_[i];
    }
    return *this;
}

void QxControlPointBone::resize(std::uint32_t n) {
    joints_.reset();
    weights_.reset();
    count_ = n;
    if (n != 0) {
        joints_ = std::make_unique<QxGroupNode*[]>(n);
        weights_ = std::make_unique<double[]>(n);
    }
}

bool QxControlPointBone::setBone(std::uint32_t index, QxGroupNode* joint, double weight) {
    // With a count of 2, index 2 is refused and nothing is stored.
    if (index >= count_) {
        return false;
    }
    joints_[index] = joint;
    weights_[index] = weight;
    return true;
}

bool QxControlPointBone::getBone(std::uint32_t index, QxGroupNode*& joint, double& weight) const {
    if (index >= count_) {
        return false;
    }
    joint = joints_[index];
    weight = weights_[index];
    return true;
}
