// The torus metaball element: the ring field and its 0.5 level, the degenerate
// tube, the field box, the ring points and seed, and copies.

#include "metaball/QxMetaTorusElement.h"

#include "geometry/QxTransforms.h"
#include "metaball/QxMetaFalloff.h"
#include "metaball/QxMetaWarp.h"
#include "tests/metaball/meta_seed_point_support.h"
#include "tests/metaball/meta_test_constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <set>

namespace {

using meta_test::degree;

// Angles are in degrees, and the centre is in world coordinates.
struct Placement {
    double ax, ay, az;
    Qx3DPoint centre;
};

// Tests pick entries by index: 0 has to stay the identity, since exact box sizes are checked on
// it, and 1 the general case with all angles and offsets non-zero. The last one tilts the ring out
// of the xy plane by a right angle.
const Placement placements[] = {
    {0, 0, 0, {0, 0, 0}},
    {30, -20, 75, {1.5, -2.0, 4.0}},
    {90, 0, 0, {-3, 0.25, 7}},
};

// Takes local points to the world: the rotation acts first, and the fourth column then adds the
// centre.
Qx3DTMatrix placementMatrix(const Placement& p) {
    Qx3DTMatrix m;
    makeRotationMatrix(m, p.ax * degree, p.ay * degree, p.az * degree);
    m(0, 3) = p.centre.x;
    m(1, 3) = p.centre.y;
    m(2, 3) = p.centre.z;
    return m;
}

QxMetaTorusElement metaTorusMakeTorus(double outer, double inner, const Placement& p, double softness = 1.0,
                             double weight = 1.0) {
    // The shape takes the weight before the softness, the reverse of this helper's parameters.
    // Both are doubles, so a swap would compile silently.
    return QxMetaTorusElement(
        QxMetaTorusShape{{p.centre, {p.ax, p.ay, p.az}, weight, softness}, outer, inner},
        {255, 255, 255}, nullptr);
}

double valueAtLocal(const QxMetaTorusElement& e, const Placement& p, const Qx3DPoint& local) {
    // evaluate works in world coordinates, so the local point is placed first. The element must
    // undo the same placement to give the value of that local point.
    const Qx3DPoint w = local.transformed(placementMatrix(p));
    return e.evaluate(w.x, w.y, w.z);
}

// Local point at angle theta around the ring, offset from the ring circle by
// distance d in the direction phi of the tube cross-section.
Qx3DPoint tubePoint(double ring, double theta, double d, double phi) {
    // With ring 2, theta 0 and d 1, phi 0 gives (3, 0, 0) on the outer rim and phi pi gives (1, 0,
    // 0) on the inner one. phi measures from the outward direction and turns towards local z.
    const double rho = ring + d * std::cos(phi);
    return {rho * std::cos(theta), rho * std::sin(theta), d * std::sin(phi)};
}

} // namespace

TEST(MetaTorusElement, RingValueCentreValueAndSurfaceLevelInEveryPlacement) {
    // outer 3, inner 1: tube radius 1, ring radius 2.
    for (const Placement& p : placements) {
        for (const double softness : {1.0, 0.7, 0.4}) {
            for (const double weight : {1.0, -0.5}) {
                SCOPED_TRACE(testing::Message()
                             << "angles " << p.ax << "," << p.ay << "," << p.az << " softness "
                             << softness << " weight " << weight);
                const QxMetaTorusElement e = metaTorusMakeTorus(3, 1, p, softness, weight);
                EXPECT_DOUBLE_EQ(e.getRingRadius(), 2.0);
                // The centre is 2 from the ring circle, beyond the tube radius of 1, so the field
                // has already ended there.
                EXPECT_NEAR(valueAtLocal(e, p, Qx3DPoint(0, 0, 0)), 0.0, 1e-12);
                // The value on the ring circle equals the weight in the softness 1 case, so the
                // other softness values are not held to it.
                if (softness == 1.0) {
                    EXPECT_NEAR(valueAtLocal(e, p, tubePoint(2, 0.7, 0, 0)), weight, 1e-6);
                }
                // The 0.5 level lies r0 * t from the ring circle for any softness.
                for (const double theta : {0.0, 1.3, 4.0}) {
                    for (const double phi : {0.0, 1.0, 2.5, 4.5}) {
                        // The level scales with the weight: 0.5 for weight 1 and -0.25 for weight
                        // -0.5. As the tube radius is 1, the distance is the ratio itself.
                        EXPECT_NEAR(valueAtLocal(e, p, tubePoint(2, theta, metaSurfaceRatio, phi)),
                                    0.5 * weight, 2e-5);
                        // Just past the tube radius the field is exactly zero, not merely small,
                        // so the comparison has no tolerance.
                        EXPECT_EQ(valueAtLocal(e, p, tubePoint(2, theta, 1.01, phi)), 0.0);
                    }
                }
            }
        }
    }
}

TEST(MetaTorusElement, TubeOfNoThicknessAndZeroSoftnessStayFinite) {
    const Placement p = placements[1];
    // The tube radius is 0 here, so a distance divided by it would give infinity, or NaN on the
    // ring circle itself (d = 0). The exact comparison with 0 catches both.
    const QxMetaTorusElement equal = metaTorusMakeTorus(2, 2, p);
    const QxMetaTorusElement hard = metaTorusMakeTorus(3, 1, p, 0.0);
    for (const double d : {0.0, 0.2, 0.9, 2.0}) {
        for (const double phi : {0.0, 1.0, 3.0}) {
            const Qx3DPoint local = tubePoint(2, 0.4, d, phi);
            EXPECT_EQ(valueAtLocal(equal, p, local), 0.0) << "equal radii contribute nothing";
            // For softness 0 only finiteness is required; no value is fixed.
            EXPECT_TRUE(std::isfinite(valueAtLocal(hard, p, local)));
        }
    }
}

TEST(MetaTorusElement, InnerAboveOuterGivesTheTubeOfTheAbsoluteThickness) {
    const Placement p = placements[0];
    // Ring radius (1 + 3) / 2 = 2 and tube radius |1 - 3| / 2 = 1, the same as for 3 and 1, so the
    // sample points can use ring 2 for both.
    const QxMetaTorusElement swapped = metaTorusMakeTorus(1, 3, p);
    const QxMetaTorusElement normal = metaTorusMakeTorus(3, 1, p);
    for (const double d : {0.0, 0.3, metaSurfaceRatio, 0.8}) {
        const Qx3DPoint local = tubePoint(2, 2.0, d, 0.6);
        EXPECT_DOUBLE_EQ(valueAtLocal(swapped, p, local), valueAtLocal(normal, p, local));
    }
    double hi[3], lo[3];
    swapped.getFieldBounds(hi[0], hi[1], hi[2], lo[0], lo[1], lo[2]);
    // The signed thickness would turn the box inside out, with its high z below its low one. The
    // absolute value keeps high at 1 and low at -1.
    EXPECT_FLOAT_EQ(hi[2], 1.0f);
    EXPECT_FLOAT_EQ(lo[2], -1.0f);
}

TEST(MetaTorusElement, SoftnessIsClampedWithItsComplement) {
    const struct { double given, stored; } cases[] = {{2.0, 1.0}, {-1.0, 0.0}, {0.3, 0.3}};
    for (const auto& c : cases) {
        const QxMetaTorusElement e = metaTorusMakeTorus(3, 1, placements[0], c.given);
        EXPECT_EQ(e.getSoftness(), c.stored);
        // The complement must follow the clamped value: a given 2.0 has complement 0, not -1.
        // Exact equality also means that 0.3 is kept in double precision.
        EXPECT_EQ(e.getSoftnessComplement(), 1.0 - c.stored);
    }
}

TEST(MetaTorusElement, FieldBoxHoldsTheRingAndNothingOutsideIt) {
    // Declared outside the loops because the elements keep a pointer to it, so it has to outlive
    // them.
    QxMetaWarp warp;
    warp.twist = {0.0f, 0.0f, 40.0f};
    warp.move = {0.5f, -0.3f, 0.2f};
    warp.setSize(6.0f, 6.0f, 2.0f);
    for (const Placement& p : placements) {
        for (const bool warped : {false, true}) {
            QxMetaTorusElement e = metaTorusMakeTorus(3, 1, p);
            if (warped)
                e.setWarp(&warp);
            double hi[3], lo[3];
            ASSERT_TRUE(e.getFieldBounds(hi[0], hi[1], hi[2], lo[0], lo[1], lo[2]));
            // Only the unrotated, unwarped torus has a box that can be read straight off the
            // radii: 3 across the ring and 1 along z.
            if (!warped && p.ax == 0 && p.ay == 0 && p.az == 0) {
                EXPECT_FLOAT_EQ(hi[0], 3.0f);
                EXPECT_FLOAT_EQ(lo[1], -3.0f);
                EXPECT_FLOAT_EQ(hi[2], 1.0f);
            }
            // Sample a grid around the box: every non-zero value lies inside.
            int inside = 0;
            // 25 steps of 0.4 per axis reach 4.8 either side of the centre, past the outer radius
            // of 3 with room for the warp's move. The step is well below the tube diameter of 2,
            // so the grid can't miss the tube.
            for (int i = -12; i <= 12; ++i) {
                for (int j = -12; j <= 12; ++j) {
                    for (int k = -12; k <= 12; ++k) {
                        const double x = p.centre.x + i * 0.4;
                        const double y = p.centre.y + j * 0.4;
                        const double z = p.centre.z + k * 0.4;
                        if (e.evaluate(x, y, z) == 0.0)
                            continue;
                        ++inside;
                        EXPECT_TRUE(x <= hi[0] + 1e-6 && x >= lo[0] - 1e-6 && y <= hi[1] + 1e-6 &&
                                    y >= lo[1] - 1e-6 && z <= hi[2] + 1e-6 && z >= lo[2] - 1e-6)
                            << x << "," << y << "," << z;
                    }
                }
            }
            // Guards against an empty pass: if the field were zero everywhere, the loop would have
            // checked nothing.
            EXPECT_GT(inside, 0);
        }
    }
}

TEST(MetaTorusElement, TransformedBoxWithIdentityIsTheFieldBox) {
    // The rotated placement is used so that the two boxes aren't simply read off the radii.
    const QxMetaTorusElement e = metaTorusMakeTorus(3, 1, placements[1]);
    Qx3DTMatrix identity;
    setIdentityMatrix(identity);
    double a[6], b[6];
    // Both calls fill their arrays in the same order, so the entries can be compared index by
    // index.
    e.getTransformedBoundingBox(a[0], a[1], a[2], a[3], a[4], a[5], identity);
    e.getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(a[k], b[k], 1e-5);
}

TEST(MetaTorusElement, SeedsAreDifferentPointsOfTheRingCircle) {
    for (const Placement& p : placements) {
        const QxMetaTorusElement e = metaTorusMakeTorus(3, 1, p);
        Qx3DTMatrix toLocal;
        makeInverseRotationMatrix(toLocal, p.ax * degree, p.ay * degree, p.az * degree);
        std::set<std::tuple<double, double, double>> seen;
        for (int i = 0; i < 16; ++i) {
            double x, y, z;
            // Each call on the same const element gives out another point, so sixteen calls must
            // leave sixteen distinct triples in the set.
            ASSERT_TRUE(e.getCentre(x, y, z));
            seen.insert({x, y, z});
            // Undoes the placement in reverse: the centre is subtracted first, then the rotation
            // is inverted. In local terms a seed is 2 from the z axis and has z 0.
            const Qx3DPoint local = (Qx3DPoint(x, y, z) - p.centre).transformed(toLocal);
            EXPECT_NEAR(std::hypot(local.x, local.y), 2.0, 1e-5);
            EXPECT_NEAR(local.z, 0.0, 1e-5);
            EXPECT_NEAR(e.evaluate(x, y, z), 1.0, 1e-5) << "a seed lies inside the surface";
        }
        EXPECT_EQ(seen.size(), 16u);
    }
}

// The field's seed depends on the torus alone: the same ring point on every
// call, however many points the shared sequence gave out in between.
TEST(MetaTorusElement, SeedPointIsOneFixedPointOfTheRingCircle) {
    for (const Placement& p : placements) {
        const QxMetaTorusElement e = metaTorusMakeTorus(3, 1, p);
        double first[3];
        ASSERT_TRUE(e.getSeedPoint(first[0], first[1], first[2]));
        // The fixed point is the one at angle 0 of the local ring, (2, 0, 0), carried through the
        // placement.
        const Qx3DPoint expected = Qx3DPoint(2, 0, 0).transformed(placementMatrix(p));
        EXPECT_NEAR(first[0], expected.x, 1e-5);
        EXPECT_NEAR(first[1], expected.y, 1e-5);
        EXPECT_NEAR(first[2], expected.z, 1e-5);
        EXPECT_NEAR(e.evaluate(first[0], first[1], first[2]), 1.0, 1e-5);
        expectMetaSeedPointStays(e, first);
    }
}

TEST(MetaTorusElement, CopiesShareTheWarpButNotTheGroupAndTransformMovesTheCentre) {
    // Lives on the stack and is declared before the elements, so they are destroyed first and must
    // not delete it.
    QxMetaWarp warp;
    warp.move = {0.5f, 0.0f, 0.0f};
    warp.setSize(6.0f, 6.0f, 2.0f);
    QxMetaTorusElement e = metaTorusMakeTorus(3, 1, placements[1], 0.7, 2.0);
    e.setWarp(&warp);
    // The marker is not a real group and must not be dereferenced. It only has to be non-null, so
    // that the null in the copy shows the group was left behind.
    e.group = reinterpret_cast<QxGroupNode*>(&warp); // any non-null marker
    QxMetaTorusElement copy(e);
    EXPECT_EQ(copy.getWarp(), &warp);
    EXPECT_EQ(copy.group, nullptr);
    EXPECT_EQ(copy.falloff, e.falloff);
    // Starts with other radii, placement, softness and weight and without a warp, so the equal
    // values below show that assignment replaces them.
    QxMetaTorusElement assigned = metaTorusMakeTorus(1, 0.5, placements[0]);
    assigned = e;
    for (const double d : {0.0, 0.3, 0.6}) {
        const Qx3DPoint w = tubePoint(2, 1.0, d, 0.3).transformed(placementMatrix(placements[1]));
        // Compared exactly, as a copy has to evaluate with the very same numbers as its source.
        EXPECT_EQ(copy.evaluate(w.x, w.y, w.z), e.evaluate(w.x, w.y, w.z));
        EXPECT_EQ(assigned.evaluate(w.x, w.y, w.z), e.evaluate(w.x, w.y, w.z));
    }

    Qx3DTMatrix m;
    makeScaleMatrix(m, 2, 2, 2);
    // On the element itself a scale moves only the centre: x goes from 1.5 to 3 and z from 4 to 8,
    // while the radii stay 3 and 1. Resizing the torus is left to the figure's transform.
    ASSERT_TRUE(copy.transform(m));
    EXPECT_EQ(copy.getOuterRadius(), 3.0);
    EXPECT_EQ(copy.getInnerRadius(), 1.0);
    EXPECT_DOUBLE_EQ(copy.getCentrePoint().x, 2 * placements[1].centre.x);
    EXPECT_DOUBLE_EQ(copy.getCentrePoint().z, 2 * placements[1].centre.z);
}
