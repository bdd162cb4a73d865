#include "figures/metafield/QxMetaFieldRegion.h"

#include "figures/metafield/QxMetaElement.h"
#include "figures/metafield/QxMetaFieldEvaluation.h"
#include "figures/metafield/QxMetaSurface.h"

QxMetaFieldRegion::QxMetaFieldRegion(const QxMetaSurface& field)
    : field_(field), threshold_(field.getThreshold()) {}

void QxMetaFieldRegion::setBox(const QxFloatBox& box) {
    box_ = box;
    lone_ = nullptr;
    elements_.clear();
    field_.getElementIndex().queryBox(elements_, box, 2);
    if (elements_.empty()) {
        content_ = Content::none;
        return;
    }
    content_ = Content::mixed;
    if (elements_.size() != 1)
        return;
    // The one element meeting the box meets every point of it only when its
    // field box covers the box.
    const QxMetaElement* element = elements_.front();
    elements_.clear();
    field_.getElementIndex().queryBox(elements_, box, 1);
    if (elements_.size() == 1 && elements_.front() == element) {
        content_ = Content::lone;
        lone_ = element;
    }
}

double QxMetaFieldRegion::valueAt(float x, float y, float z) const {
    if (content_ != Content::mixed && holds(x, y, z))
        return content_ == Content::lone ? lone_->evaluate(x, y, z) - threshold_ : -threshold_;
    return field_.valueAt(x, y, z);
}

std::array<double, 6> QxMetaFieldRegion::samplesAround(float x, float y, float z, float h) const {
    const std::array<float, 3> p{x, y, z};
    std::array<float, 6> qx{};
    std::array<float, 6> qy{};
    std::array<float, 6> qz{};
    for (std::size_t axis = 0; axis < 3; ++axis) {
        for (std::size_t side = 0; side < 2; ++side) {
            std::array<float, 3> q = p;
            q[axis] += side == 0 ? -h : h;
            qx[2 * axis + side] = q[0];
            qy[2 * axis + side] = q[1];
            qz[2 * axis + side] = q[2];
        }
    }
    const QxFloatBox around{x + h, y + h, z + h, x - h, y - h, z - h};
    std::array<double, 6> out{};
    const bool inside = holds(around[0], around[1], around[2]) &&
                        holds(around[3], around[4], around[5]);
    if (inside && content_ == Content::lone) {
        lone_->evaluateMany(qx.data(), qy.data(), qz.data(), 6, out.data());
        for (double& v : out)
            v -= threshold_;
        return out;
    }
    if (inside && content_ == Content::none) {
        out.fill(-threshold_);
        return out;
    }
    elements_.clear();
    field_.getElementIndex().queryBox(elements_, around, 2);
    const auto count = static_cast<int>(elements_.size());
    for (std::size_t s = 0; s < 6; ++s)
        out[s] = evaluateScalarField(threshold_, elements_.data(), count, qx[s], qy[s], qz[s]);
    return out;
}
