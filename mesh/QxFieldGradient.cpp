/*
 * Samples the field one step either side of a point along each axis and turns the paired
 * differences into a gradient. Both public functions use the same sampler, so one element query
 * serves all six evaluations.
 */
#include "mesh/QxFieldGradient.h"

#include "figures/metafield/QxMetaFieldEvaluation.h"
#include "figures/metafield/QxMetaSurface.h"

#include <vector>

namespace {

// The six samples at p -+ h along x, y and z, over the elements whose boxes
// meet the sampling box.
std::array<double, 6> sampleAround(const QxMetaSurface& field, float x, float y, float z) {
    const float h = fieldGradientStep;
    const std::array<float, 3> p{x, y, z};
    // Reused per thread: the relaxation samples around millions of points.
    thread_local std::vector<const QxMetaElement*> elements;
    // Drops the elements of the thread's previous call but keeps the list's capacity.
    elements.clear();
    field.getElementIndex().queryBox(elements, QxFloatBox{x + h, y + h, z + h, x - h, y - h, z - h},
                                     2);
    const auto count = static_cast<int>(elements.size());
    const double threshold = field.getThreshold();
    std::array<double, 6> out{};
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = 0; side < 2; ++side) {
            std::array<float, 3> q = p;
            q[static_cast<std::size_t>(axis)] += side == 0 ? -h : h;
            // The minus side comes first in each pair: axis 1 with side 1 fills slot 3, from which
            // the callers subtract slot 2.
            out[static_cast<std::size_t>(2 * axis + side)] =
                evaluateScalarField(threshold, elements.data(), count, q[0], q[1], q[2]);
        }
    }
    return out;
}

} // namespace

void fieldGradient(const QxMetaSurface& field, double& gx, double& gy, double& gz, float x, float y,
                   float z) {
    const std::array<double, 6> s = sampleAround(field, x, y, z);
    gx = (s[1] - s[0]) * 10000.0;
    gy = (s[3] - s[2]) * 10000.0;
    gz = (s[5] - s[4]) * 10000.0;
}

double getFieldValueAndGradient(const QxMetaSurface& field, float x, float y, float z,
                                std::array<double, 3>& gradient) {
    const std::array<double, 6> s = sampleAround(field, x, y, z);
    for (std::size_t a = 0; a < 3; ++a)
        gradient[a] = (s[2 * a + 1] - s[2 * a]) * 10000.0;
    // Where the field is linear the opposite offsets cancel, so the mean equals the value at the
    // centre without a seventh evaluation.
    return (s[0] + s[1] + s[2] + s[3] + s[4] + s[5]) / 6.0;
}
