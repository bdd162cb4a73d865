/*
 * Checks the field of a line element, a segment with an influence radius at each end, against
 * values worked out by hand. The field of a plain capsule is (1 - u*u) cubed, with u the distance
 * over the radius, and the visible surface is where it reaches 0.5, at u = ratio. The tests go
 * from equal radii to unequal ones, then to segments that collapse into a ball, and on to boxes,
 * transforms, warps and blending. Small helpers build the element, sample it and compare its box,
 * and each test makes its own elements, so their order does not matter.
 */
#include "metaball/QxMetaFalloff.h"
#include "metaball/QxMetaLineElement.h"
#include "metaball/QxMetaWarp.h"

#include "geometry/Qx3DTMatrix.h"
#include "geometry/QxTransforms.h"
#include "tests/metaball/meta_test_constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

using meta_test::ratio;

// Softness comes before weight in the parameters but after it in the element's shape, so a call
// that passes only one extra number sets the softness.
QxMetaLineElement metaSegmentMakeLine(double rs, double re, const Qx3DPoint& a, const Qx3DPoint& b,
                           double softness = 1.0, double weight = 1.0) {
    return QxMetaLineElement({a, b, rs, re, weight, softness}, {10, 20, 30}, nullptr);
}

double at(const QxMetaLineElement& e, const Qx3DPoint& p) {
    return e.evaluate(p.x, p.y, p.z);
}

// The six box entries are the maxima of x, y, z followed by the minima. A failed ASSERT leaves
// only this helper, and the calling test goes on.
void metaSegmentExpectBox(const QxMetaLineElement& e, const double expected[6], double tolerance) {
    double b[6];
    ASSERT_TRUE(e.getFieldBounds(b[0], b[1], b[2], b[3], b[4], b[5]));
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(b[i], expected[i], tolerance) << "box entry " << i;
    }
}

// Every value on a grid through and around the element's box is finite.
void expectFiniteEverywhere(const QxMetaLineElement& e) {
    // The grid has 25 points along each axis and reaches 1 beyond the box on both sides. For a box
    // from -3 to 3 the factor is 6 + 2 = 8, so i = 0 gives -4 and i = 24 gives 4.
    double b[6];
    e.getFieldBounds(b[0], b[1], b[2], b[3], b[4], b[5]);
    for (int i = 0; i <= 24; ++i) {
        for (int j = 0; j <= 24; ++j) {
            for (int k = 0; k <= 24; ++k) {
                const double x = b[3] - 1.0 + (b[0] - b[3] + 2.0) * i / 24.0;
                const double y = b[4] - 1.0 + (b[1] - b[4] + 2.0) * j / 24.0;
                const double z = b[5] - 1.0 + (b[2] - b[5] + 2.0) * k / 24.0;
                const double v = e.evaluate(x, y, z);
                ASSERT_TRUE(std::isfinite(v)) << x << " " << y << " " << z;
            }
        }
    }
    // The end points themselves and the midpoint.
    ASSERT_TRUE(std::isfinite(at(e, e.getStart())));
    // The grid need not hit these points exactly, and a distance of zero is where a division by it
    // would show up.
    ASSERT_TRUE(std::isfinite(at(e, e.getEnd())));
    ASSERT_TRUE(std::isfinite(at(e, e.getMidpoint())));
}

// Half a radius from the axis gives (1 - 0.25) cubed = 0.421875, the value expected beside the
// line and again around the ends.
TEST(MetaLineElement, CapsuleOfEqualRadii) {
    const QxMetaLineElement e = metaSegmentMakeLine(1, 1, {0, 0, 0}, {4, 0, 0});
    EXPECT_TRUE(e.hasEqualRadii());
    EXPECT_NEAR(at(e, {2, 0, 0}), 1.0, 1e-12);
    EXPECT_NEAR(at(e, {2, 0.5, 0}), 0.421875, 1e-12);
    EXPECT_NEAR(at(e, {1, 0, -ratio}), 0.5, 1e-12);
    // Beyond the ends the field falls off like a ball around the end point.
    EXPECT_NEAR(at(e, {4.5, 0, 0}), 0.421875, 1e-12);
    // The point lies 0.3 before the start and 0.4 to the side, so its distance from the end point
    // is 0.5.
    EXPECT_NEAR(at(e, {-0.3, 0.4, 0}), 0.421875, 1e-12);
    EXPECT_EQ(at(e, {2, 1.01, 0}), 0.0);
    EXPECT_EQ(at(e, {5.01, 0, 0}), 0.0);

    // Weight scales; softness moves the visible surface but keeps it at 0.5.
    const QxMetaLineElement heavy = metaSegmentMakeLine(1, 1, {0, 0, 0}, {4, 0, 0}, 1.0, -2.0);
    // The weight is a plain factor: -2 times 0.421875 is -0.84375.
    EXPECT_NEAR(at(heavy, {2, 0.5, 0}), -0.84375, 1e-12);
    const QxMetaLineElement soft = metaSegmentMakeLine(2, 2, {0, 0, 0}, {4, 0, 0}, 0.4);
    EXPECT_NEAR(at(soft, {2, 2 * ratio, 0}), 0.5, 1e-12);
    EXPECT_NEAR(at(soft, {-2 * ratio, 0, 0}), 0.5, 1e-12);
    // Softness stretches u about the surface: u = ratio + (d/r - ratio) / 0.4. On the axis d = 0,
    // so u = -1.5 * ratio, about -0.681, and the field is only about 0.154 there instead of 1.
    const double core = 0.6 * ratio / 0.4;
    EXPECT_NEAR(at(soft, {2, 0, 0}), std::pow(1.0 - core * core, 3), 1e-12);
}

TEST(MetaLineElement, UnequalRadiiAreUnclampedInsideTheCore) {
    const QxMetaLineElement e = metaSegmentMakeLine(1, 5, {0, 0, 0}, {10, 0, 0});
    EXPECT_FALSE(e.hasEqualRadii());
    // On the axis u = -0.4 x: about 0.885, 0.0467, -27 and -1711.
    struct Case {
        double x;
        double expected;
    };
    // With u = -0.4 x, x = 2 gives (1 - 0.64) cubed = 0.046656 and x = 5 gives (1 - 4) cubed =
    // -27. Clamping u or the result would change the last two cases. The tolerance grows with the
    // expected value.
    for (const Case c :
         {Case{0.5, 0.884736}, Case{2, 0.046656}, Case{5, -27}, Case{9, -1710.777536}}) {
        EXPECT_NEAR(at(e, {c.x, 0, 0}), c.expected, 1e-9 * (1 + std::fabs(c.expected))) << c.x;
    }
}

TEST(MetaLineElement, VisibleRadiiAtTheEnds) {
    // Radii 2 and 1: the surface lies 1.4542 beyond the start and 0.4542 beyond
    // the end, in both orientations.
    EXPECT_NEAR(QxMetaLineElement::visibleRadius(2, 1), 1.454202018947407, 1e-15);
    // The visible radius is the own radius less (1 - ratio) times the smaller of the two, with 1 -
    // ratio about 0.5458. So 2 becomes 1.4542 and 1 becomes 0.4542, and equal radii of 3 become 3
    // * ratio.
    EXPECT_NEAR(QxMetaLineElement::visibleRadius(1, 2), 0.454202018947407, 1e-15);
    EXPECT_NEAR(QxMetaLineElement::visibleRadius(3, 3), 3 * ratio, 1e-15);
    // Visible radii map back to the influence radii.
    struct Case {
        double rs;
        double re;
    };
    // Both orders of unequal radii are tried, because the inverse has to find out which end is the
    // smaller one before it can undo the subtraction.
    for (const Case c : {Case{2, 1}, Case{1, 2}, Case{3, 3}, Case{0.5, 7}, Case{7, 0.5}}) {
        double rs = 0;
        double re = 0;
        QxMetaLineElement::radiiFromVisible(QxMetaLineElement::visibleRadius(c.rs, c.re),
                                            QxMetaLineElement::visibleRadius(c.re, c.rs), rs, re);
        EXPECT_NEAR(rs, c.rs, 1e-12);
        EXPECT_NEAR(re, c.re, 1e-12);
    }
    // A typed end radius 0.9084 over radii 2 and 1 keeps the visible start.
    double rs = 0;
    double re = 0;
    // The typed 0.9084 is the smaller visible radius, so the end radius is 0.9084 / 0.4542 = 2.
    // The start then becomes 1.4542 + 0.5458 * 2 = 2.5458: its influence radius changes although
    // its visible radius does not.
    QxMetaLineElement::radiiFromVisible(QxMetaLineElement::visibleRadius(2, 1), 0.9084, rs, re);
    EXPECT_NEAR(rs, 2.5458, 1e-4);
    EXPECT_NEAR(re, 2.0, 1e-4);

    const QxMetaLineElement e = metaSegmentMakeLine(2, 1, {0, 0, 0}, {0, 0, 6});
    EXPECT_NEAR(at(e, {0, 0, -1.454202018947407}), 0.5, 1e-12);
    EXPECT_NEAR(at(e, {0, 0, 6.454202018947407}), 0.5, 1e-12);
    // Swapping the end points together with their radii describes the same solid, so the 0.5
    // points stay where they were.
    const QxMetaLineElement reversed = metaSegmentMakeLine(1, 2, {0, 0, 6}, {0, 0, 0});
    EXPECT_NEAR(at(reversed, {0, 0, -1.454202018947407}), 0.5, 1e-12);
    EXPECT_NEAR(at(reversed, {0, 0, 6.454202018947407}), 0.5, 1e-12);
    // The side surface is the cone touching both visible end spheres: its
    // distance from the line at the middle lies between the two radii, and
    // both orientations agree there.
    const double side = at(e, {0.95, 0, 3});
    // The visible radii average 0.9542 at the middle. The cone leans by 1 over a length of 6,
    // which puts its side at about 0.9677 from the line, between the 0.9 and 1.0 tested next.
    EXPECT_NEAR(side, at(reversed, {0.95, 0, 3}), 1e-12);
    EXPECT_GT(at(e, {0.9, 0, 3}), 0.5);
    EXPECT_LT(at(e, {1.0, 0, 3}), 0.5);
}

// With no length there is no direction to divide by, and the field is a plain ball of radius 3.
// The surface lies at 3 * ratio, and the point at distance 1 has u = 1/3.
TEST(MetaLineElement, DegenerateSegmentIsABallOfTheLargerRadius) {
    const Qx3DPoint c(1, 2, 3);
    const QxMetaLineElement e = metaSegmentMakeLine(1, 3, c, c);
    EXPECT_NEAR(at(e, {1, 2, 3 + 3 * ratio}), 0.5, 1e-12);
    EXPECT_NEAR(at(e, {2, 2, 3}), std::pow(1.0 - 1.0 / 9.0, 3), 1e-12);
    EXPECT_EQ(at(e, {1, 5.01, 3}), 0.0);
    const QxMetaLineElement soft = metaSegmentMakeLine(3, 1, c, c, 0.5);
    EXPECT_NEAR(at(soft, {1 - 3 * ratio, 2, 3}), 0.5, 1e-12);
}

// One end sphere inside the other: the larger end's sphere is the shape.
TEST(MetaLineElement, ContainedEndSphereGivesTheLargerBall) {
    // The larger radius 5 less 0.5458 times the smaller radius 1, about 4.4542. The smaller radius
    // still counts here, unlike in a segment of zero length, where the surface would lie at 5 *
    // ratio.
    const double visible = 5 - 0.545797981052593;
    for (const bool largeAtStart : {true, false}) {
        SCOPED_TRACE(largeAtStart);
        const Qx3DPoint big(1, -1, 2);
        // The offset has length 2, which is less than the radius difference of 4, so the smaller
        // sphere lies wholly inside the larger one.
        const Qx3DPoint small(1 + 2 / std::sqrt(3.0), -1 + 2 / std::sqrt(3.0),
                              2 + 2 / std::sqrt(3.0));
        const QxMetaLineElement e =
            largeAtStart ? metaSegmentMakeLine(5, 1, big, small) : metaSegmentMakeLine(1, 5, small, big);
        expectFiniteEverywhere(e);
        // The 0.5 level lies on the visible sphere around the larger end in
        // every direction, also towards and past the smaller end.
        std::mt19937 engine(5);
        std::normal_distribution<double> normal;
        for (int i = 0; i < 50; ++i) {
            Qx3DPoint d(normal(engine), normal(engine), normal(engine));
            // The first direction points exactly at the smaller end; the others are random, from a
            // fixed seed so that a failure repeats.
            if (i == 0) {
                d = small - big;
            }
            d.normalize();
            EXPECT_NEAR(at(e, big + d * visible), 0.5, 1e-9) << i;
            EXPECT_GT(at(e, big + d * (visible - 0.05)), 0.5) << i;
            EXPECT_LT(at(e, big + d * (visible + 0.05)), 0.5) << i;
        }
        EXPECT_EQ(at(e, big + Qx3DPoint(0, 5.01, 0)), 0.0);
    }
    // Just contained (|dr| equal to the length) also uses the larger ball.
    const QxMetaLineElement touching = metaSegmentMakeLine(3, 1, {0, 0, 0}, {2, 0, 0});
    expectFiniteEverywhere(touching);
    EXPECT_NEAR(at(touching, {0, 3 - 1 + ratio, 0}), 0.5, 1e-9);
}

TEST(MetaLineElement, TinyRadiiAndZeroSoftnessStayFinite) {
    struct Case {
        double rs;
        double re;
        double softness;
        Qx3DPoint end;
    };
    // Each case brings a divisor or a root to its limit: a radius of zero or nearly zero, a
    // softness of zero, zero length, or a negative radius. Only finite values are asked for, not
    // particular ones.
    const std::vector<Case> cases{Case{1e-7, 2, 1, {5, 0, 0}}, Case{0, 2, 0.5, {5, 0, 0}},
                                  Case{0, 0, 1, {5, 0, 0}},    Case{0, 0, 0.7, {5, 0, 0}},
                                  Case{1, 1, 0, {5, 0, 0}},    Case{1, 3, 0, {5, 0, 0}},
                                  Case{0, 0, 0.3, {0, 0, 0}},  Case{-1, 2, 0.5, {5, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rs << " " << c.re << " " << c.softness);
        expectFiniteEverywhere(metaSegmentMakeLine(c.rs, c.re, {0, 0, 0}, c.end, c.softness));
    }
}

TEST(MetaLineElement, BoxCentreAndTransform) {
    QxMetaLineElement e = metaSegmentMakeLine(1, 2, {0, 0, 0}, {4, 2, -1});
    // Each end point is grown by its own radius and the extremes are taken: the largest x is 4 + 2
    // = 6 from the end, the smallest x is 0 - 1 = -1 from the start.
    const double plain[6] = {6, 4, 1, -1, -1, -3};
    metaSegmentExpectBox(e, plain, 0.0);
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(e.getCentre(x, y, z));
    EXPECT_EQ(x, 2.0);
    EXPECT_EQ(y, 1.0);
    EXPECT_EQ(z, -0.5);

    // The transformed box grows each transformed end point by its own radius.
    Qx3DTMatrix move;
    makeTranslationMatrix(move, 1, 1, 1);
    double t[6];
    e.getTransformedBoundingBox(t[0], t[1], t[2], t[3], t[4], t[5], move);
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(t[i], plain[i] + 1.0, 1e-12) << i;
    }

    // Scaling moves both end points and keeps both radii.
    Qx3DTMatrix scale;
    makeScaleMatrix(scale, 2, 2, 2);
    ASSERT_TRUE(e.transform(scale));
    EXPECT_NEAR(e.getEnd().x, 8.0, 1e-12);
    EXPECT_NEAR(e.getEnd().y, 4.0, 1e-12);
    EXPECT_EQ(e.getRadiusStart(), 1.0);
    EXPECT_EQ(e.getRadiusEnd(), 2.0);
    EXPECT_NEAR(e.getLength(), 2.0 * std::sqrt(21.0), 1e-12);
    // The end is now at (8, 4, -2) with radius 2 still, so the largest x is 10 and the smallest z
    // is -4. The start has not moved and still gives the 1 and both -1 entries.
    const double scaled[6] = {10, 6, 1, -1, -1, -4};
    metaSegmentExpectBox(e, scaled, 0.0);

    // Setters refuse non-finite values and leave the element unchanged.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A refused setter returns false, and the box is compared again afterwards to show that
    // nothing was half applied.
    EXPECT_FALSE(e.setRadiusEnd(nan));
    EXPECT_FALSE(e.setStart(Qx3DPoint(nan, 0, 0)));
    EXPECT_FALSE(e.setSoftness(nan));
    EXPECT_EQ(e.getRadiusEnd(), 2.0);
    metaSegmentExpectBox(e, scaled, 0.0);
    ASSERT_TRUE(e.setRadiusStart(3.0));
    // An accepted radius reaches the stored box at once: the start at 0 with radius 3 gives a
    // smallest x of -3.
    EXPECT_EQ(e.getBox()[3], -3.0f);
    // A constructor has no result to return, so non-finite input throws here where the setters
    // return false.
    EXPECT_THROW(metaSegmentMakeLine(nan, 1, {0, 0, 0}, {1, 0, 0}), std::invalid_argument);
    EXPECT_THROW(metaSegmentMakeLine(1, 1, {0, 0, 0}, {1, nan, 0}), std::invalid_argument);
}

TEST(MetaLineElement, WarpMapsFieldBoxAndCentre) {
    QxMetaLineElement e = metaSegmentMakeLine(1, 1, {-2, 0, 0}, {2, 0, 0});
    const double plain[6] = {3, 1, 1, -3, -1, -1};

    QxMetaWarp neutral;
    // The size 6, 2, 2 is the extent of the element's own box, and a warp without move or twist
    // must leave the box and the field as they were.
    neutral.setSize(6.0f, 2.0f, 2.0f);
    e.setWarp(&neutral);
    metaSegmentExpectBox(e, plain, 1e-6);
    EXPECT_NEAR(at(e, {0, ratio, 0}), 0.5, 1e-6);

    QxMetaWarp moved;
    moved.move = {0.0f, 0.0f, 3.0f};
    // The move was written directly into the warp, so rebuild has to run before the element uses
    // it.
    moved.rebuild();
    e.setWarp(&moved);
    const double shifted[6] = {3, 1, 4, -3, -1, 2};
    metaSegmentExpectBox(e, shifted, 1e-5);
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(e.getCentre(x, y, z));
    EXPECT_NEAR(z, 3.0, 1e-6);
    EXPECT_NEAR(at(e, {1, 0, 3}), 1.0, 1e-6);
    EXPECT_NEAR(at(e, {1, 0, 3 + ratio}), 0.5, 1e-6);
    EXPECT_EQ(e.getWarp(), &moved);
    // The copy points to the same warp, not to one of its own, so the warp has to outlive each
    // element that uses it.
    const QxMetaLineElement copy(e);
    EXPECT_EQ(copy.getWarp(), &moved);

    // Taking the warp off brings back the exact box, with tolerance 0, so the warp never altered
    // the element's own end points.
    e.setWarp(nullptr);
    metaSegmentExpectBox(e, plain, 0.0);
    ASSERT_TRUE(e.getCentre(x, y, z));
    EXPECT_EQ(z, 0.0);
}

TEST(MetaLineElement, BlendsWithOtherElementsByGroup) {
    const QxMetaLineElement a = metaSegmentMakeLine(1, 1, {0, 0, 0}, {1, 0, 0});
    const QxMetaLineElement b = metaSegmentMakeLine(1, 2, {0, 1, 0}, {1, 1, 0});
    EXPECT_TRUE(a.blendsWith(b));
    EXPECT_EQ(a.getGroup(), nullptr);
    EXPECT_NE(a.falloff, nullptr);
    // Both elements share one falloff object although their radii differ, so the pointers
    // themselves can be compared.
    EXPECT_EQ(a.falloff, b.falloff);
    EXPECT_NEAR(a.falloff->surfaceRatio(), ratio, 1e-15);
}

} // namespace
