// Every placed metaball kind refuses a weight or softness that is not finite,
// in its constructor and in its setters: one such value would turn the whole
// field into NaN.

#include "metaball/QxMetaBoxElement.h"
#include "metaball/QxMetaConeElement.h"
#include "metaball/QxMetaCylinderElement.h"
#include "metaball/QxMetaEllipsoidElement.h"
#include "metaball/QxMetaPyramidElement.h"
#include "metaball/QxMetaTorusElement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>

namespace {

// Off the origin on all three axes, so a coordinate that is dropped or swapped shows up in the
// field. The points the kinds are probed at are taken from it.
const Qx3DPoint elementCentre(1.0, 2.0, 3.0);

// A kind seen through what the test needs: its element built from a weight
// and a softness, its two setters and the field at a point inside it.
struct Kind {
    // Streamed into the failure messages, since one test body runs over every kind.
    const char* name;
    std::function<std::shared_ptr<QxMetaElement>(double weight, double softness)> make;
    // The setters report through their result: false for a refused value, true for one taken over.
    std::function<bool(QxMetaElement&, double)> setWeight;
    std::function<bool(QxMetaElement&, double)> setSoftness;
    std::function<double(const QxMetaElement&)> weight;
    std::function<double(const QxMetaElement&)> softness;
    Qx3DPoint inside; // where a lone element of weight 1 is above 0
};

// Erases the element type E behind functions on QxMetaElement. The static_casts back to E are
// unchecked, so the functions of a Kind may be called just on elements that its own make has
// built. E has to be named at the call, because it can't be deduced from a lambda.
template <class E>
Kind kind(const char* name, std::function<E*(double, double)> make, const Qx3DPoint& inside) {
    // make is captured by copy and so outlives this call. If the constructor throws, new frees the
    // memory and the exception passes through make to the caller. Otherwise the shared_ptr takes
    // the raw pointer and later deletes it as an E.
    return {name,
            [make](double w, double s) { return std::shared_ptr<QxMetaElement>(make(w, s)); },
            [](QxMetaElement& e, double v) { return static_cast<E&>(e).setWeight(v); },
            [](QxMetaElement& e, double v) { return static_cast<E&>(e).setSoftness(v); },
            [](const QxMetaElement& e) { return static_cast<const E&>(e).getWeight(); },
            [](const QxMetaElement& e) { return static_cast<const E&>(e).getSoftness(); },
            inside};
}

std::vector<Kind> kinds() {
    return {
        kind<QxMetaBoxElement>(
            "box",
            [](double w, double s) {
                // w and s are the sole inputs that vary. The rest is fixed and finite, so a throw
                // can be put down to one of these two.
                return new QxMetaBoxElement(
                    QxMetaBlockShape{QxMetaTurnedValues{elementCentre, {}, w, s}, {4, 4, 4}, 0.5},
                    {1, 2, 3}, nullptr);
            },
            elementCentre),
        kind<QxMetaConeElement>(
            "cone",
            [](double w, double s) {
                return new QxMetaConeElement(
                    QxMetaAxialShape{QxMetaTurnedValues{elementCentre, {}, w, s}, 2, 4, 0.5},
                    {1, 2, 3}, nullptr);
            },
            elementCentre),
        kind<QxMetaCylinderElement>(
            "cylinder",
            [](double w, double s) {
                return new QxMetaCylinderElement(
                    QxMetaAxialShape{QxMetaTurnedValues{elementCentre, {}, w, s}, 2, 4, 0.5}, true,
                    true, {1, 2, 3}, nullptr);
            },
            elementCentre),
        kind<QxMetaPyramidElement>(
            "pyramid",
            [](double w, double s) {
                return new QxMetaPyramidElement(
                    QxMetaBlockShape{QxMetaTurnedValues{elementCentre, {}, w, s}, {4, 4, 4}, 0.5},
                    {1, 2, 3}, nullptr);
            },
            elementCentre),
        kind<QxMetaEllipsoidElement>(
            "ellipsoid",
            [](double w, double s) {
                return new QxMetaEllipsoidElement(
                    QxMetaEllipsoidShape{
                        QxMetaTurnedValues{elementCentre, {}, w, s}, {2, 3, 4}, {2, 2, 2}},
                    {1, 2, 3}, nullptr);
            },
            elementCentre),
        kind<QxMetaTorusElement>(
            "torus",
            [](double w, double s) {
                // Probed away from its centre, unlike the other kinds: the point is (1 + 2, 2, 3)
                // = (3, 2, 3).
                return new QxMetaTorusElement(
                    QxMetaTorusShape{QxMetaTurnedValues{elementCentre, {}, w, s}, 3, 1}, {1, 2, 3},
                    nullptr);
            },
            Qx3DPoint(elementCentre.x + 2.0, elementCentre.y, elementCentre.z)),
    };
}

// NaN makes every ordered comparison false and the infinities lie at both ends, so a single
// one-sided range check can't catch all three.
const double notFinite[] = {std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity()};

} // namespace

TEST(MetaElementFiniteValues, ConstructorsRefuseANonFiniteWeightOrSoftness) {
    for (const Kind& k : kinds()) {
        for (const double bad : notFinite) {
            // The other argument stays valid in each call, so a refusal of one value can't hide a
            // missing check on the other.
            EXPECT_THROW(k.make(bad, 0.5), std::invalid_argument) << k.name << " weight " << bad;
            EXPECT_THROW(k.make(1.0, bad), std::invalid_argument) << k.name << " softness " << bad;
        }
        // Marks where the refusal ends: a negative weight and a softness of zero are finite and
        // have to be accepted.
        EXPECT_NO_THROW(k.make(-2.0, 0.0)) << k.name;
    }
}

TEST(MetaElementFiniteValues, SettersRefuseANonFiniteValueAndKeepTheField) {
    for (const Kind& k : kinds()) {
        const std::shared_ptr<QxMetaElement> e = k.make(1.5, 0.6);
        const Qx3DPoint& p = k.inside;
        const double before = e->evaluate(p.x, p.y, p.z);
        ASSERT_TRUE(std::isfinite(before)) << k.name;
        // At a point outside the element the field would be 0 before and after, and the comparison
        // below would prove nothing.
        ASSERT_GT(before, 0.0) << k.name;
        // The same element goes through all the bad values, so a trace left by one refusal also
        // fails the later rounds.
        for (const double bad : notFinite) {
            EXPECT_FALSE(k.setWeight(*e, bad)) << k.name << " " << bad;
            EXPECT_FALSE(k.setSoftness(*e, bad)) << k.name << " " << bad;
            EXPECT_EQ(k.weight(*e), 1.5) << k.name;
            EXPECT_EQ(k.softness(*e), 0.6) << k.name;
            // Exact comparison is meant: a refused setter may not even recompute the field to a
            // slightly different value.
            EXPECT_EQ(e->evaluate(p.x, p.y, p.z), before) << k.name;
        }
        // After six refusals the element must still take good values.
        EXPECT_TRUE(k.setWeight(*e, 2.0)) << k.name;
        EXPECT_TRUE(k.setSoftness(*e, 0.8)) << k.name;
        EXPECT_EQ(k.weight(*e), 2.0) << k.name;
        EXPECT_EQ(k.softness(*e), 0.8) << k.name;
    }
}
