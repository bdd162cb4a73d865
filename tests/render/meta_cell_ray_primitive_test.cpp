#include "figures/metafield/QxMetaCell.h"
#include "figures/metafield/QxMetaSurface.h"
#include "render/primitives/QxMetaCellRayPrimitive.h"

#include <gtest/gtest.h>

namespace {

TEST(QxMetaCellRayPrimitive, BoxIsTheCellGrownByFifteenHundredths) {
    QxMetaSurface field(10, 10, 10, 0, 0, 0);
    ASSERT_TRUE(field.setVoxelSize(1, 2, 4));
    const QxMetaCell cell(0, 0, 0);
    const QxMetaCellRayPrimitive primitive(field, cell);
    double box[6];
    primitive.getBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
    const double expected[6] = {1.15, 2.3, 4.6, -0.15, -0.3, -0.6};
    for (int k = 0; k < 6; ++k) {
        EXPECT_NEAR(box[k], expected[k], 1e-12) << k;
    }
    EXPECT_EQ(primitive.getMaterial(), noSingleMaterial());
    EXPECT_TRUE(primitive.castsShadow());
    EXPECT_FALSE(primitive.hasMultipleHits());
    EXPECT_FALSE(primitive.hasVolumeEffect());
    QxMetaCellRayPrimitive moved(field, cell);
    EXPECT_TRUE(moved.transform(Qx3DTMatrix()));
}

TEST(QxMetaCellRayPrimitive, AnEmptyFieldMakesNoPrimitive) {
    QxMetaSurface field(1, 1, 1, 0, 0, 0);
    std::vector<QxRayPrimitivePtr> out;
    appendMetaCellPrimitives(field, nullptr, out);
    EXPECT_TRUE(out.empty());
}

} // namespace
