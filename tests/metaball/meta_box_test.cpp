#include "metaball/QxMetaBoxElement.h"
#include "metaball/QxMetaWarp.h"

#include "geometry/QxTransforms.h"
#include "tests/metaball/meta_test_constants.h"

#include <gtest/gtest.h>

namespace {

using meta_test::ratio;
using meta_test::centre;

// Widths 4, 6, 8 with corner 1 unless given.
QxMetaBoxElement metaBoxMakeBox(double softness = 1.0, double weight = 1.0, double corner = 1.0,
                         double ax = 0.0, double ay = 0.0, double az = 0.0) {
    return QxMetaBoxElement(
        QxMetaBlockShape{{centre, {ax, ay, az}, weight, softness}, {4.0, 6.0, 8.0}, corner},
        {10, 20, 30}, nullptr);
}

double localValue(const QxMetaBoxElement& b, double x, double y, double z) {
    return b.evaluate(centre.x + x, centre.y + y, centre.z + z);
}

} // namespace

TEST(MetaBoxElement, InnerBoxGivesTheWeightAndShownFacesHalfOfIt) {
    for (double softness : {1.0, 0.4, 0.7}) {
        for (double weight : {1.0, 2.5, -1.0}) {
            const QxMetaBoxElement b = metaBoxMakeBox(softness, weight);
            SCOPED_TRACE(softness);
            // Inner half extents 1, 2, 3.
            EXPECT_EQ(localValue(b, 0.0, 0.0, 0.0), weight);
            EXPECT_EQ(localValue(b, 0.99, -1.99, 2.99), weight);
            // On a shown face (half extent 2 - 1 + ratio), away from its edges.
            const double face = 1.0 + ratio;
            EXPECT_NEAR(localValue(b, face, 0.0, 0.0), 0.5 * weight, 1e-5);
            EXPECT_NEAR(localValue(b, 0.0, -(2.0 + ratio), 0.5), 0.5 * weight, 1e-5);
            EXPECT_NEAR(localValue(b, 0.2, 0.0, 3.0 + ratio), 0.5 * weight, 1e-5);
        }
    }
}

TEST(MetaBoxElement, FieldEndsAtCubicNormDistanceOfTheCorner) {
    const QxMetaBoxElement b = metaBoxMakeBox();
    // Beyond the inner box by (0.8, 0.8, 0.8): cubic norm 0.8 * 3^(1/3) > 1.
    EXPECT_EQ(localValue(b, 1.8, 2.8, 3.8), 0.0);
    // Beyond by (0.7, 0.7, 0): cubic norm 0.7 * 2^(1/3) = 0.88 < 1: still positive.
    EXPECT_GT(localValue(b, 1.7, 2.7, 0.0), 0.0);
    // Outside the nominal box along one axis.
    EXPECT_EQ(localValue(b, 2.01, 0.0, 0.0), 0.0);
    EXPECT_EQ(localValue(b, 0.0, 0.0, -4.5), 0.0);
}

TEST(MetaBoxElement, WidthsAreRaisedCornerIsStoredAsGiven) {
    QxMetaBoxElement b = metaBoxMakeBox(1.0, 1.0, 5.0);
    EXPECT_EQ(b.getCorner(), 2.0); // the constructor keeps it within half the smallest width
    b.setParameters(0.0, 6.0, 8.0, 3.0, 0, 0, 0, centre);
    EXPECT_EQ(b.getWidthX(), QxMetaBoxElement::minimumWidth);
    EXPECT_EQ(b.getCorner(), 3.0);
    // A hard box: weight strictly inside, 0 on and beyond the faces.
    b.setParameters(4.0, 6.0, 8.0, 0.0, 0, 0, 0, centre);
    EXPECT_EQ(localValue(b, 1.99, 0.0, 0.0), 1.0);
    EXPECT_EQ(localValue(b, 2.0, 0.0, 0.0), 0.0);
    EXPECT_EQ(localValue(b, 2.01, 0.0, 0.0), 0.0);
}

TEST(MetaBoxElement, RotatedFieldBoxAndWarpedCentre) {
    // Turned 90 degrees about z: local x runs along world y.
    QxMetaBoxElement b = metaBoxMakeBox(1.0, 1.0, 1.0, 0, 0, 90);
    double m[6];
    ASSERT_TRUE(b.getFieldBounds(m[0], m[1], m[2], m[3], m[4], m[5]));
    const double expected[6] = {centre.x + 3, centre.y + 2, centre.z + 4,
                                centre.x - 3, centre.y - 2, centre.z - 4};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(m[i], expected[i], 1e-9) << i;
    EXPECT_EQ(b.evaluate(centre.x, centre.y + 0.99, centre.z), 1.0);

    // A warp moving the local frame by (3, 0, 0): the seed is centre + R * (3, 0, 0).
    QxMetaWarp moved;
    moved.setSize(4.0f, 6.0f, 8.0f);
    moved.move = {3.0f, 0.0f, 0.0f};
    moved.rebuild();
    b.setWarp(&moved);
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(b.getCentre(x, y, z));
    EXPECT_NEAR(x, centre.x, 1e-6);
    EXPECT_NEAR(y, centre.y + 3.0, 1e-6);
    EXPECT_NEAR(z, centre.z, 1e-6);
    EXPECT_EQ(b.evaluate(x, y, z), 1.0);
    ASSERT_TRUE(b.getFieldBounds(m[0], m[1], m[2], m[3], m[4], m[5]));
    EXPECT_NEAR(m[1], centre.y + 5.0, 1e-5);
    EXPECT_NEAR(m[4], centre.y + 1.0, 1e-5);

    // Copies share the warp but not the group.
    const QxMetaBoxElement copy(b);
    EXPECT_EQ(copy.getWarp(), &moved);
    EXPECT_EQ(copy.getGroup(), nullptr);
}

TEST(MetaBoxElement, TransformMovesTheCentreOnly) {
    QxMetaBoxElement b = metaBoxMakeBox(1.0, 1.0, 1.0, 0, 0, 30);
    Qx3DTMatrix scale;
    makeScaleMatrix(scale, 2.0, 2.0, 2.0);
    ASSERT_TRUE(b.transform(scale));
    EXPECT_EQ(b.getCentrePoint(), centre * 2.0);
    EXPECT_EQ(b.getWidthX(), 4.0);
    EXPECT_EQ(b.getAngleZ(), 30.0);
}
