// The combined metaball field: non-blending elements, the choice search and
// the blended corner colour.

#include "figures/groups/QxGroupNode.h"
#include "figures/metafield/QxMetaFieldEvaluation.h"
#include "figures/metafield/QxMetaSurface.h"
#include "meta_test_ball.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// An element of constant value whose blending is read from a shared table
// of conflicting pairs.
class TableElement final : public QxMetaElement {
public:
    // The table is borrowed, not copied, so it must outlive the element. A null table means the
    // element blends with every other.
    TableElement(int elementId, double v, const std::vector<std::vector<bool>>* table)
        : id(elementId), value(v), conflicts(table) {}

    bool getFieldBounds(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override {
        // The box is fixed and says nothing about the value, which is the same at every point,
        // inside or outside it.
        maxX = maxY = maxZ = 1.0;
        minX = minY = minZ = -1.0;
        return true;
    }
    double evaluate(double, double, double) const override { return value; }
    bool blendsWith(const QxMetaElement& other) const override {
        // The cast is unchecked, so a TableElement may only be compared with another TableElement.
        // The ids index the table directly and must lie within its size.
        const auto& o = static_cast<const TableElement&>(other);
        return conflicts == nullptr || !(*conflicts)[id][o.id];
    }

    int id;
    double value;
    const std::vector<std::vector<bool>>* conflicts;
};

struct TableField {
    TableField(const std::vector<double>& values, const std::vector<std::array<int, 2>>& pairs)
        : conflicts(values.size(), std::vector<bool>(values.size(), false)) {
        // Each pair is entered in both directions, so blendsWith gives the same answer whichever
        // element is asked.
        for (const auto& p : pairs) {
            conflicts[p[0]][p[1]] = conflicts[p[1]][p[0]] = true;
        }
        for (std::size_t i = 0; i < values.size(); ++i) {
            // An element's id is its position in values. The elements keep the address of this
            // object's conflicts member, so a TableField must stay where it was built while they
            // are in use.
            owned.push_back(
                std::make_unique<TableElement>(static_cast<int>(i), values[i], &conflicts));
            list.push_back(owned.back().get());
        }
    }
    // Samples at the origin, though any point would do because the elements are constant. The
    // threshold is already subtracted from the result.
    double value(double threshold) const {
        return evaluateScalarField(threshold, list.data(), static_cast<int>(list.size()), 0, 0, 0);
    }
    // The largest total over the sets of elements without a conflicting pair.
    double bestIndependentTotal() const {
        const std::size_t n = owned.size();
        double best = -1e300;
        // Each mask is one subset, with bit i standing for element i. For values 0.4, 0.5, 0.3 and
        // pairs 0-1 and 1-2, mask 5 takes elements 0 and 2 and gives the best total, 0.7. Mask 0
        // is the empty set, so the result is at least 0 even when all values are negative.
        for (std::size_t mask = 0; mask < (std::size_t(1) << n); ++mask) {
            double total = 0.0;
            bool ok = true;
            for (std::size_t i = 0; i < n && ok; ++i) {
                if ((mask >> i) & 1) {
                    total += owned[i]->value;
                    // Looking only at later elements is enough, since the table is symmetric and
                    // the earlier ones have already been checked against i.
                    for (std::size_t j = i + 1; j < n; ++j) {
                        ok = ok && !(((mask >> j) & 1) && conflicts[i][j]);
                    }
                }
            }
            if (ok) {
                best = std::max(best, total);
            }
        }
        return best;
    }

    // Shared by all elements through a pointer, and sized before the constructor body creates the
    // first of them.
    std::vector<std::vector<bool>> conflicts;
    std::vector<std::unique_ptr<TableElement>> owned;
    std::vector<const QxMetaElement*> list;
};

TEST(MetaField, ValueOfNoneOneAndOverlappingNonBlendingBalls) {
    for (const double threshold : {0.5, 0.3}) {
        SCOPED_TRACE(threshold);
        // An empty element list may be a null pointer with count 0. The field is then 0, which
        // leaves just the negated threshold.
        EXPECT_DOUBLE_EQ(evaluateScalarField(threshold, nullptr, 0, 1, 2, 3), -threshold);

        const MetaTestBall ball(0, 0, 0, 2.0);
        const QxMetaElement* one[] = {&ball};
        const float x = 0.5f;
        EXPECT_DOUBLE_EQ(evaluateScalarField(threshold, one, 1, x, 0, 0),
                         ball.evaluate(x, 0, 0) - threshold);

        // Groups below different boundaries: the larger value counts, never the sum.
        QxGroupNode boundaryA;
        QxGroupNode boundaryB;
        boundaryA.metaballFusion = 1;
        boundaryB.metaballFusion = 1;
        const MetaTestBall a(0, 0, 0, 2.0, 1.0, &boundaryA);
        const MetaTestBall b(1, 0, 0, 2.0, 1.0, &boundaryB);
        // Built like b except for its group, which is the one a has. Any difference between the
        // two results below therefore comes from the blending rule and not from the geometry.
        const MetaTestBall c(1, 0, 0, 2.0, 1.0, &boundaryA);
        for (const float px : {0.2f, 0.5f, 0.8f}) {
            const double va = a.evaluate(px, 0, 0);
            const double vb = b.evaluate(px, 0, 0);
            // Both values must be positive, or the maximum and the sum could coincide and the
            // check would not tell them apart.
            ASSERT_GT(va, 0.0);
            ASSERT_GT(vb, 0.0);
            const QxMetaElement* two[] = {&a, &b};
            EXPECT_DOUBLE_EQ(evaluateScalarField(threshold, two, 2, px, 0, 0),
                             std::max(va, vb) - threshold);
            const QxMetaElement* blending[] = {&a, &c};
            EXPECT_DOUBLE_EQ(evaluateScalarField(threshold, blending, 2, px, 0, 0),
                             va + c.evaluate(px, 0, 0) - threshold);
        }
    }
}

TEST(MetaField, ChoiceSearchOnTypicalConflictShapes) {
    struct Case {
        const char* name;
        std::vector<double> values;
        std::vector<std::array<int, 2>> pairs;
        double expected; // before the threshold
    };
    // In the path cases element 1 conflicts with both ends: 0.4 + 0.3 beats 0.5, but 0.1 + 0.3
    // does not. The weak star takes its three points, 3 * 0.5 = 1.5, over the centre's 0.2. In the
    // negative pair one element must still be taken, so the total is -0.2 + 0.9 = 0.7, although
    // dropping both would give 0.9.
    const std::vector<Case> cases = {
        {"all blend", {0.1, 0.2, 0.3}, {}, 0.6},
        {"one pair and a free element", {0.3, 0.7, 0.25}, {{0, 1}}, 0.7 + 0.25},
        {"two disjoint pairs", {0.3, 0.7, 0.6, 0.2}, {{0, 1}, {2, 3}}, 0.7 + 0.6},
        {"mutual triangle", {0.3, 0.7, 0.6}, {{0, 1}, {0, 2}, {1, 2}}, 0.7},
        {"path, ends together", {0.4, 0.5, 0.3}, {{0, 1}, {1, 2}}, 0.7},
        {"path, middle alone", {0.1, 0.5, 0.3}, {{0, 1}, {1, 2}}, 0.5},
        {"star around a strong centre", {2.0, 0.5, 0.5, 0.5}, {{0, 1}, {0, 2}, {0, 3}}, 2.0},
        {"star around a weak centre", {0.2, 0.5, 0.5, 0.5}, {{0, 1}, {0, 2}, {0, 3}}, 1.5},
        {"negative pair keeps one", {-0.2, -0.4, 0.9}, {{0, 1}}, -0.2 + 0.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TableField field(c.values, c.pairs);
        // A tolerance is used because the terms may be added in another order than in the expected
        // sum.
        EXPECT_NEAR(field.value(0.5), c.expected - 0.5, 1e-12);
    }
}

TEST(MetaField, ChoiceSearchNeverSumsAConflictingPair) {
    // Random conflict graphs: the total is one admissible set's, at least the
    // strongest element plus every free one.
    std::mt19937 random(7);
    // Values are not negative, so the empty set that bestIndependentTotal also counts cannot beat
    // a real choice.
    std::uniform_real_distribution<double> value(0.0, 1.0);
    std::bernoulli_distribution conflict(0.4);
    for (int round = 0; round < 200; ++round) {
        // Gives 2 to 8 elements, which keeps the exhaustive search at 256 subsets or fewer.
        const int n = 2 + round % 7;
        std::vector<double> values;
        for (int i = 0; i < n; ++i) {
            values.push_back(value(random));
        }
        std::vector<std::array<int, 2>> pairs;
        for (int i = 0; i < n; ++i) {
            for (int j = i + 1; j < n; ++j) {
                if (conflict(random)) {
                    pairs.push_back({i, j});
                }
            }
        }
        const TableField field(values, pairs);
        // Free elements have no conflict at all, so they can join whichever paired elements are
        // chosen.
        double freeSum = 0.0;
        double strongestPaired = 0.0;
        for (int i = 0; i < n; ++i) {
            const bool paired = std::any_of(pairs.begin(), pairs.end(),
                                            [i](const auto& p) { return p[0] == i || p[1] == i; });
            if (paired) {
                strongestPaired = std::max(strongestPaired, values[i]);
            } else {
                freeSum += values[i];
            }
        }
        const double total = field.value(0.0);
        SCOPED_TRACE(round);
        // The search is held between two bounds and need not reach the optimum. The lower one is
        // itself an admissible set: the strongest paired element with all free ones. Without any
        // pair both bounds equal the plain sum.
        EXPECT_LE(total, field.bestIndependentTotal() + 1e-12);
        EXPECT_GE(total, strongestPaired + freeSum - 1e-12);
    }
}

struct Rgb {
    float r;
    float g;
    float b;
};

void expectColour(const QxMetaSample& s, Rgb c) {
    EXPECT_NEAR(s.red, c.r, 1e-3);
    EXPECT_NEAR(s.green, c.g, 1e-3);
    EXPECT_NEAR(s.blue, c.b, 1e-3);
}

TEST(MetaField, CornerColourIsWeightedByTheContributionsTaken) {
    // Colours can be set through the const field because owned holds pointers to non-const
    // elements, and list points at the same objects. For values 0.2, 0.6, 0.2 with pair 0-1,
    // elements 1 and 2 remain with weights 0.6 and 0.2, so red is (6.6 + 2.4) / 0.8 = 11.25.
    const auto sample = [](const TableField& field) {
        for (std::size_t i = 0; i < field.owned.size(); ++i) {
            // Distinct colours per element: element i is (10 + i, 100 * i, 255 - i).
            TableElement& e = *field.owned[i];
            e.red = 10.0f + static_cast<float>(i);
            e.green = 100.0f * static_cast<float>(i);
            e.blue = 255.0f - static_cast<float>(i);
        }
        return evaluateFieldSample(0.5, field.list.data(), static_cast<int>(field.list.size()), 0,
                                   0, 0);
    };

    const QxMetaSample none = evaluateFieldSample(0.5, nullptr, 0, 0, 0, 0);
    EXPECT_DOUBLE_EQ(none.value, -0.5);
    expectColour(none, {0, 0, 0});

    // One element: its own colour, unweighted, even where it contributes little.
    expectColour(sample(TableField({0.25}, {})), {10, 0, 255});
    // All blend: weighted by |v| (the negative element weighs by its size).
    expectColour(sample(TableField({0.75, -0.25}, {})),
                 {(0.75f * 10 + 0.25f * 11), (0.25f * 100), (0.75f * 255 + 0.25f * 254)});
    // All weights vanish: the strongest, the first on ties.
    expectColour(sample(TableField({0.0, 0.0, 0.0}, {})), {10, 0, 255});
    // A pair: only the chosen element colours, mixed with the free one.
    expectColour(sample(TableField({0.2, 0.6, 0.2}, {{0, 1}})),
                 {(0.6f * 11 + 0.2f * 12) / 0.8f, (0.6f * 100 + 0.2f * 200) / 0.8f,
                  (0.6f * 254 + 0.2f * 253) / 0.8f});
    // A pair with nothing anywhere: the free element's colour wins the tie.
    expectColour(sample(TableField({0.0, 0.0, 0.0}, {{0, 1}})), {12, 200, 253});
    // A pair alone with nothing anywhere: the chosen element's colour.
    const QxMetaSample pairOnly = sample(TableField({0.0, 0.0}, {{0, 1}}));
    EXPECT_DOUBLE_EQ(pairOnly.value, -0.5);
    // Either element of the tied pair is accepted, but red and green must come from the same one.
    // An even mix would have red 10.5 and fail.
    EXPECT_TRUE((pairOnly.red == 10.0f && pairOnly.green == 0.0f) ||
                (pairOnly.red == 11.0f && pairOnly.green == 100.0f));
}

TEST(MetaField, SurfaceValueAtLooksUpTheElementsAroundThePoint) {
    QxMetaSurface surface(10, 10, 10, -10, -10, -10);
    MetaTestBall near(0, 0, 0, 2.0);
    MetaTestBall far(6, 0, 0, 2.0);
    near.setColour(255, 0, 0);
    far.setColour(0, 0, 255);
    for (const MetaTestBall* ball : {&near, &far}) {
        double b[6];
        // The bounds come as the three maxima followed by the three minima, and the index takes
        // its box in that same order.
        ball->getFieldBounds(b[0], b[1], b[2], b[3], b[4], b[5]);
        ASSERT_TRUE(surface.getElementIndex().insert(
            {float(b[0]), float(b[1]), float(b[2]), float(b[3]), float(b[4]), float(b[5])}, ball));
    }
    // Read from the surface, so the expected values hold for whatever threshold it uses.
    const double t = surface.getThreshold();
    EXPECT_DOUBLE_EQ(surface.valueAt(0.5f, 0, 0), near.evaluate(0.5f, 0, 0) - t);
    EXPECT_DOUBLE_EQ(surface.valueAt(6, 0.25f, 0), far.evaluate(6, 0.25f, 0) - t);
    EXPECT_DOUBLE_EQ(surface.valueAt(3, 0, 0), -t); // between both boxes
    // A point on the face of a field box still finds its element.
    EXPECT_DOUBLE_EQ(surface.valueAt(2, 0, 0), near.evaluate(2, 0, 0) - t);

    const QxMetaElement* both[] = {&near, &far};
    // Here the candidates are passed in rather than looked up. The far ball is among them but must
    // add neither value nor colour at this point, hence pure red.
    const QxMetaSample s = surface.evaluateCorner(1.0f, 0, 0, both, 2);
    EXPECT_DOUBLE_EQ(s.value, near.evaluate(1, 0, 0) - t);
    expectColour(s, {255, 0, 0});
    // The overload that takes the surface must agree with the value of the coloured sample.
    EXPECT_DOUBLE_EQ(evaluateScalarField(surface, both, 2, 1.0f, 0, 0), s.value);
}

} // namespace
