// A field region's values are the field's own, bit for bit, whatever its box
// holds, and a ball's evaluateMany gives what evaluate gives point by point.

#include "figures/metafield/QxMetaFieldRegion.h"

#include "figures/metafield/QxMetaFieldEvaluation.h"
#include "figures/metafield/QxMetaSurface.h"
#include "geometry/Qx3DPoint.h"
#include "metaball/QxMetaBallElement.h"
#include "tests/support/test_digest.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using test_digest::bitsOf;

// Parallel arrays, since evaluateMany and samplesAround take the coordinates as separate x, y and
// z pointers. Index i names one point in all three, so they must grow together.
struct Points {
    std::vector<float> x, y, z;
};

// A grid over the box grown by `grow` on every side, at a step that puts
// points on no round coordinate.
Points gridAround(const QxFloatBox& box, float grow, int steps) {
    Points p;
    // Both ends are included, so the grid has (steps + 1) cubed points: 15625 for 24 steps, 2197
    // for 12. The step count is also a divisor below and must not be zero.
    for (int i = 0; i <= steps; ++i)
        for (int j = 0; j <= steps; ++j)
            for (int k = 0; k <= steps; ++k) {
                const std::array<int, 3> at{i, j, k};
                std::array<float, 3> q{};
                for (std::size_t a = 0; a < 3; ++a) {
                    // A box lists its three maxima first and its three minima after them, so the
                    // low side of axis a is at a + 3.
                    const float low = box[a + 3] - grow;
                    const float high = box[a] + grow;
                    // The offset shifts the whole grid by 0.013 of a step. Over -12..12 in 24
                    // steps the first coordinate is -11.987 and the last 12.013, so the last plane
                    // lies just past the high side.
                    q[a] = low + (high - low) * (static_cast<float>(at[a]) + 0.013f) /
                                     static_cast<float>(steps);
                }
                p.x.push_back(q[0]);
                p.y.push_back(q[1]);
                p.z.push_back(q[2]);
            }
    return p;
}

// A failed ASSERT returns from this helper only; the calling test goes on without the element in
// the index. The index is given the element's address, so the element has to stay alive while the
// surface is queried.
void addElement(QxMetaSurface& surface, const QxMetaElement& element) {
    double b[6];
    ASSERT_TRUE(element.getFieldBounds(b[0], b[1], b[2], b[3], b[4], b[5]));
    ASSERT_TRUE(surface.getElementIndex().insert(
        QxFloatBox{float(b[0]), float(b[1]), float(b[2]), float(b[3]), float(b[4]), float(b[5])},
        &element));
}

// The six gradient samples as the relaxation took them: one query over
// their box, then the combined field at each.
std::array<double, 6> queriedSamples(const QxMetaSurface& surface, float x, float y, float z,
                                     float h) {
    std::vector<const QxMetaElement*> elements;
    // The box reaches h to both sides on each axis, so one query covers all six sample points.
    surface.getElementIndex().queryBox(elements, QxFloatBox{x + h, y + h, z + h, x - h, y - h, z - h},
                                       2);
    std::array<double, 6> out{};
    const std::array<float, 3> p{x, y, z};
    for (std::size_t axis = 0; axis < 3; ++axis)
        for (std::size_t side = 0; side < 2; ++side) {
            std::array<float, 3> q = p;
            // One coordinate moves per sample, low side first, giving the order -x, +x, -y, +y,
            // -z, +z. The +y sample, axis 1 and side 1, lands at index 3.
            q[axis] += side == 0 ? -h : h;
            out[2 * axis + side] =
                evaluateScalarField(surface.getThreshold(), elements.data(),
                                    static_cast<int>(elements.size()), q[0], q[1], q[2]);
        }
    return out;
}

} // namespace

TEST(MetaFieldRegion, BallEvaluatesManyPointsAsOneByOne) {
    struct Case {
        std::string name;
        double softness;
        double weight;
    };
    // The simple ball runs its own loop; the others go point by point.
    const std::vector<Case> cases = {{"simple", 1.0, 1.0}, {"soft", 0.4, 1.0}, {"heavy", 1.0, 2.5}};
    const QxFloatBox around{12.0f, 12.0f, 12.0f, -12.0f, -12.0f, -12.0f};
    const Points p = gridAround(around, 0.0f, 24);
    for (const Case& c : cases) {
        const QxMetaBallElement ball({Qx3DPoint(0.1, 0.2, 0.3), 10.0, c.weight, c.softness},
                                     {200, 200, 200}, nullptr);
        std::vector<double> many(p.x.size());
        ball.evaluateMany(p.x.data(), p.y.data(), p.z.data(), p.x.size(), many.data());
        int inside = 0;
        for (std::size_t i = 0; i < p.x.size(); ++i) {
            const double one = ball.evaluate(p.x[i], p.y[i], p.z[i]);
            // Bits are compared because == would let 0.0 pass for -0.0.
            ASSERT_EQ(bitsOf(many[i]), bitsOf(one)) << c.name << " point " << i;
            inside += one > 0.0 ? 1 : 0;
        }
        // Guards against a comparison of zeros alone. The grid step is 1, and a sphere of radius
        // 10 covers about 4190 such points, well over the limit.
        EXPECT_GT(inside, 1000) << c.name << ": the grid reaches into the ball";
    }
}

TEST(MetaFieldRegion, ValuesAreTheFieldsInEveryKindOfBox) {
    QxMetaSurface surface(40.0, 40.0, 40.0, -40.0, -40.0, -40.0);
    const QxMetaBallElement large({Qx3DPoint(0.1, 0.2, 0.3), 10.0}, {200, 200, 200}, nullptr);
    const QxMetaBallElement small({Qx3DPoint(11.0, 0.0, 0.0), 3.0}, {200, 200, 200}, nullptr);
    addElement(surface, large);
    addElement(surface, small);
    struct Case {
        std::string name;
        QxFloatBox box;
    };
    // Large's field box spans -9.9..10.1 on x; small's 8..14.
    const std::vector<Case> cases = {
        {"inside one element", {2.0f, 2.5f, 3.0f, -1.0f, -0.5f, 0.0f}},
        {"beyond every element", {30.0f, 30.0f, 30.0f, 25.0f, 25.0f, 25.0f}},
        {"where two elements meet", {9.5f, 1.0f, 1.0f, 8.5f, -1.0f, -1.0f}},
        {"across an element's edge", {-9.0f, 1.0f, 1.0f, -11.0f, -1.0f, -1.0f}},
    };
    // Large enough to survive float rounding: near 30 neighbouring floats are about 0.000002
    // apart, so adding h still moves the coordinate.
    const float h = 0.0005f;
    for (const Case& c : cases) {
        // A new region for each box, so nothing gathered for an earlier case can help a later one.
        QxMetaFieldRegion region(surface);
        region.setBox(c.box);
        // Points inside the box and a margin beyond it.
        const Points p = gridAround(c.box, 0.6f, 12);
        // Six values per point, kept together: sample s of point i is at 6 * i + s.
        std::vector<double> many(6 * p.x.size());
        region.samplesAround(p.x.data(), p.y.data(), p.z.data(), p.x.size(), h, many.data());
        for (std::size_t i = 0; i < p.x.size(); ++i) {
            ASSERT_EQ(bitsOf(region.valueAt(p.x[i], p.y[i], p.z[i])),
                      bitsOf(surface.valueAt(p.x[i], p.y[i], p.z[i])))
                << c.name << " point " << i;
            // The expected samples come from a separate index query for each point, so the single
            // and the batch form are both held to a result that does not pass through the region.
            const std::array<double, 6> expected = queriedSamples(surface, p.x[i], p.y[i], p.z[i], h);
            const std::array<double, 6> one = region.samplesAround(p.x[i], p.y[i], p.z[i], h);
            for (std::size_t s = 0; s < 6; ++s) {
                ASSERT_EQ(bitsOf(one[s]), bitsOf(expected[s])) << c.name << " point " << i;
                ASSERT_EQ(bitsOf(many[6 * i + s]), bitsOf(expected[s])) << c.name << " point " << i;
            }
        }
    }
}
