/*
 * Tests which properties of several figures count as mixed, from the bare spread of numbers up to
 * whole points and line segments. Values go into a spread one by one, and the flag functions apply
 * the same kind of tolerance to coordinates and radii, while two different materials are enough to
 * set the material flag. A last test, on its own, covers the limit that keeps part expansion
 * factors away from zero.
 */
#include "figures/basic/QxLineSegmentAttributes.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointAttributes.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/core/QxValueSpread.h"
#include "figures/materials/QxMaterial.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace {

// The current user coordinate system moved by (10, 0, 0).
class PropertyMixedFlagsShiftedUcs : public QxUserCoordinates {
public:
    Qx3DPoint worldToUcs(const Qx3DPoint& p) const override { return {p.x - 10, p.y, p.z}; }
    Qx3DPoint ucsToWorld(const Qx3DPoint& p) const override { return {p.x + 10, p.y, p.z}; }
};

TEST(ValueSpreadTest, ValuesWithinTheToleranceCountAsShared) {
    struct Case {
        std::vector<double> values;
        bool unbounded;
        bool mixed;
    };
    // Values 0.00004 apart count as one and values 0.00006 apart do not, so the tolerance lies
    // between the two. In -3, 2, -3 the last value equals the first, yet the result stays mixed: a
    // later match does not undo an earlier difference.
    const Case cases[] = {
        {{1.0}, false, false},
        {{1.0, 1.00004}, false, false},
        {{1.0, 1.00006}, false, true},
        {{-3.0, 2.0, -3.0}, false, true},
        {{5.0, 5.0}, true, false},
        {{0.0, 1e-3}, true, true},
    };
    for (const Case& c : cases) {
        QxValueSpread spread(c.unbounded);
        for (double v : c.values)
            spread.add(v);
        EXPECT_EQ(spread.mixed(), c.mixed) << c.values.size() << " values, first " << c.values[0];
    }
    // No value: the bounds never meet.
    EXPECT_FALSE(QxValueSpread().mixed());
    EXPECT_FALSE(QxValueSpread(true).mixed());
}

TEST(PointMixedFlagsTest, EachAxisRadiusAndMaterialAreJudgedAlone) {
    QxMaterial red, blue;
    std::vector<std::unique_ptr<QxPointFigure>> owned;
    owned.push_back(std::make_unique<QxPointFigure>(Qx3DPoint(1, 2, 3), &red));
    owned.push_back(std::make_unique<QxPointFigure>(Qx3DPoint(1.00003, 5, 3), &red));
    std::vector<QxPointFigure*> points{owned[0].get(), owned[1].get()};

    // The shift moves both points alike, so x still differs by only 0.00003 and stays shared,
    // while y (2 against 5) is mixed.
    QxPointMixedFlags mixed = getPointMixedFlags(points, PropertyMixedFlagsShiftedUcs());
    EXPECT_FALSE(mixed.x);
    EXPECT_TRUE(mixed.y);
    EXPECT_FALSE(mixed.z);
    EXPECT_FALSE(mixed.radius);
    EXPECT_FALSE(mixed.material);

    owned[1]->setMaterial(&blue);
    owned[1]->setRadius(0.5f);
    mixed = getPointMixedFlags(points, PropertyMixedFlagsShiftedUcs());
    EXPECT_TRUE(mixed.material);
    EXPECT_TRUE(mixed.radius);
}

TEST(LineSegmentMixedFlagsTest, TwentySegmentsWithinToleranceShareTheirStartX) {
    std::vector<std::unique_ptr<QxLineSegmentFigure>> owned;
    std::vector<QxLineSegmentFigure*> segments;
    // Start x runs from 2.0 to 2.0 + 19 * 2e-6 = 2.000038, so even the first and last segments are
    // within the tolerance. Start y runs from 0 to 19 and must be mixed.
    for (int i = 0; i < 20; ++i) {
        owned.push_back(std::make_unique<QxLineSegmentFigure>(
            Qx3DSegment(Qx3DPoint(2.0 + i * 2e-6, i, 0), Qx3DPoint(4, 4, 4))));
        segments.push_back(owned.back().get());
    }
    const QxLineSegmentMixedFlags mixed = getLineSegmentMixedFlags(segments, QxUserCoordinates());
    EXPECT_FALSE(mixed.start[0]);
    EXPECT_TRUE(mixed.start[1]);
    EXPECT_FALSE(mixed.start[2]);
    for (int k = 0; k < 3; ++k)
        EXPECT_FALSE(mixed.end[k]) << k;
    EXPECT_FALSE(mixed.radius);
}

} // namespace

#include "figures/groups/QxPartExpansionRule.h"

namespace {

TEST(PartExpansionRuleTest, FactorsNearZeroMoveAwayExceptZeroItself) {
    // A magnitude below 0.0001 is raised to 0.0001 with its sign kept, so -0.00005 gives -0.0001.
    // Exact zero passes through, as do factors already at the limit or beyond it.
    const double cases[][2] = {
        {0.00005, 0.0001}, {-0.00005, -0.0001}, {0.0, 0.0}, {0.0001, 0.0001}, {2.5, 2.5}, {-3.0, -3.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(limitPartExpansion(c[0]), c[1]) << c[0];
}

} // namespace
