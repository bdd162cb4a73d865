#pragma once
// The skinning record of one control point of a member figure: its rest
// position and the joints that move it, each with a weight.

#include "geometry/Qx3DPoint.h"

#include <cstdint>
#include <memory>

class QxGroupNode;

class QxControlPointBone : public Qx3DPoint {
public:
    QxControlPointBone() = default;
    QxControlPointBone(const QxControlPointBone& other) : Qx3DPoint() { assign(other); }
    QxControlPointBone& operator=(const QxControlPointBone& other) { return assign(other); }
    ~QxControlPointBone() override = default;

    static std::unique_ptr<QxControlPointBone> copyFrom(const QxControlPointBone& other) {
        return std::make_unique<QxControlPointBone>(other);
    }

    // Position, count and both arrays; the arrays exist exactly when count > 0.
    QxControlPointBone& assign(const QxControlPointBone& other);
    // Drops both arrays and allocates n fresh entries (joint null, weight 0).
    void resize(std::uint32_t n);
    bool setBone(std::uint32_t index, QxGroupNode* joint, double weight);
    // False with the outputs untouched when index >= count.
    bool getBone(std::uint32_t index, QxGroupNode*& joint, double& weight) const;

    std::uint32_t getCount() const noexcept { return count_; }
    Qx3DPoint getRestPosition() const { return {x, y, z}; }
    void setRestPosition(const Qx3DPoint& p) { Qx3DPoint::assign(p); }

private:
    std::uint32_t count_ = 0;
    std::unique_ptr<QxGroupNode*[]> joints_;
    std::unique_ptr<double[]> weights_;
};
