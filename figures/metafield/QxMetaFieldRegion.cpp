/*
 * Answers field values inside one box without asking the element index for each point, when the
 * box meets no element or only one that covers it. setBox classifies the box; the sampling methods
 * choose their path by that class and by whether their points lie in the box, and otherwise go
 * back to the field or its index. Until setBox is called, every point takes that slower path. The
 * six-sample methods write to scratch vectors although they are const, so one region cannot serve
 * two threads at once.
 */
#include "figures/metafield/QxMetaFieldRegion.h"

#include "figures/metafield/QxMetaElement.h"
#include "figures/metafield/QxMetaFieldEvaluation.h"
#include "figures/metafield/QxMetaSurface.h"

#include <algorithm>

namespace {

// The six sample points around (x, y, z): -h and +h along x, then y, then z,
// the moved coordinate rounded to float.
void placeAround(float x, float y, float z, float h, float* qx, float* qy, float* qz) {
    const std::array<float, 3> p{x, y, z};
    for (std::size_t axis = 0; axis < 3; ++axis) {
        for (std::size_t side = 0; side < 2; ++side) {
            std::array<float, 3> q = p;
            // With x = 1 and h = 0.5 the six x values are 0.5, 1.5, 1, 1, 1, 1; y moves in slots 2
            // and 3, z in 4 and 5.
            q[axis] += side == 0 ? -h : h;
            qx[2 * axis + side] = q[0];
            qy[2 * axis + side] = q[1];
            qz[2 * axis + side] = q[2];
        }
    }
}

} // namespace

// The threshold is copied, so the region keeps it for its own sums even if the surface's changes
// later.
QxMetaFieldRegion::QxMetaFieldRegion(const QxMetaSurface& field)
    : field_(field), threshold_(field.getThreshold()) {}

// The class and lone_ describe the field at this moment, so the box must be set again once the
// field's elements change.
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
    // A NaN coordinate fails the comparisons in holds and so goes to the field.
    if (content_ != Content::mixed && holds(x, y, z))
        return content_ == Content::lone ? lone_->evaluate(x, y, z) - threshold_ : -threshold_;
    return field_.valueAt(x, y, z);
}

std::array<double, 6> QxMetaFieldRegion::samplesAround(float x, float y, float z, float h) const {
    std::array<float, 6> qx{};
    std::array<float, 6> qy{};
    std::array<float, 6> qz{};
    placeAround(x, y, z, h, qx.data(), qy.data(), qz.data());
    std::array<double, 6> out{};
    if (content_ != Content::mixed && holdsAround(x, y, z, h)) {
        if (content_ == Content::lone) {
            lone_->evaluateMany(qx.data(), qy.data(), qz.data(), 6, out.data());
            for (double& v : out)
                v -= threshold_;
        } else {
            out.fill(-threshold_);
        }
        return out;
    }
    // One query over the box of all six samples serves them all; an element whose field box misses
    // a sample adds 0 there.
    elements_.clear();
    field_.getElementIndex().queryBox(elements_, QxFloatBox{x + h, y + h, z + h, x - h, y - h, z - h},
                                      2);
    const auto count = static_cast<int>(elements_.size());
    for (std::size_t s = 0; s < 6; ++s)
        out[s] = evaluateScalarField(threshold_, elements_.data(), count, qx[s], qy[s], qz[s]);
    return out;
}

void QxMetaFieldRegion::samplesAround(const float* x, const float* y, const float* z,
                                      std::size_t count, float h, double* samples) const {
    // One point whose samples leave the box sends the whole batch to the point-by-point path,
    // where each point still picks its own route.
    bool inside = content_ == Content::lone;
    for (std::size_t i = 0; i < count && inside; ++i)
        inside = holdsAround(x[i], y[i], z[i], h);
    if (!inside) {
        for (std::size_t i = 0; i < count; ++i) {
            const std::array<double, 6> six = samplesAround(x[i], y[i], z[i], h);
            std::copy(six.begin(), six.end(), samples + 6 * i);
        }
        return;
    }
    const std::size_t points = 6 * count;
    // The three vectors grow together, so the size of one stands for all. They do not shrink, and
    // only the first 6 * count entries are current.
    if (sampleX_.size() < points) {
        sampleX_.resize(points);
        sampleY_.resize(points);
        sampleZ_.resize(points);
    }
    for (std::size_t i = 0; i < count; ++i)
        placeAround(x[i], y[i], z[i], h, sampleX_.data() + 6 * i, sampleY_.data() + 6 * i,
                    sampleZ_.data() + 6 * i);
    // `samples` needs room for 6 * count values; point 2 fills 12 to 17, with its y + h value at
    // 15.
    lone_->evaluateMany(sampleX_.data(), sampleY_.data(), sampleZ_.data(), points, samples);
    for (std::size_t s = 0; s < points; ++s)
        samples[s] -= threshold_;
}
