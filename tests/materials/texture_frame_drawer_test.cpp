// The placement frame overlay: its lines per mapping method, the projection
// arrow and the world box of its corners.

#include "geometry/QxTransforms.h"
#include "materials/textures/QxTextureFrameDrawer.h"
#include "materials/textures/QxTextureProjectionFrame.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct TextureFrameDrawerCase {
    int method;
    std::size_t lines;
    double axisLength; // the projection arrow's shaft
};

class TextureFrameDrawerLinesTest : public ::testing::TestWithParam<TextureFrameDrawerCase> {};

TEST_P(TextureFrameDrawerLinesTest, MethodDrawsItsShapeAndTheProjectionArrow) {
    const TextureFrameDrawerCase& c = GetParam();
    QxTextureFrameDrawer drawer;
    // A 2 x 2 x 2 box centred on the origin, projection space = world.
    drawer.setFrame(c.method, Qx3DPoint(1, 1, 1), Qx3DPoint(-1, -1, -1),
                    identityTextureFrame().inverse);
    const std::vector<Qx3DPoint> points = drawer.frameSegments(0.1);
    ASSERT_EQ(points.size(), 2 * c.lines);
    // The shaft along z through the centre is the second last line.
    const Qx3DPoint& a = points[points.size() - 10];
    const Qx3DPoint& b = points[points.size() - 9];
    EXPECT_DOUBLE_EQ(a.x, 0.0);
    EXPECT_DOUBLE_EQ(b.y, 0.0);
    EXPECT_NEAR(b.z - a.z, c.axisLength, 1e-12);
    // Every point lies within the frame's reach (sphere radius and arrows).
    for (const Qx3DPoint& p : points)
        EXPECT_LE(p.length(), 2.2) << c.method;
}

INSTANTIATE_TEST_SUITE_P(
    Methods, TextureFrameDrawerLinesTest,
    ::testing::Values(
        // Rectangle and its two middle lines, then 4 + 1 + 4 arrow lines.
        TextureFrameDrawerCase{0, 6 + 9, 2.4},
        // Two circles of 36, 4 verticals, 2 x 2 diameters, 2 side heads.
        TextureFrameDrawerCase{1, 72 + 4 + 4 + 8 + 9, 2.4},
        // Three great circles and a side head; the arrow spans the sphere.
        TextureFrameDrawerCase{2, 108 + 4 + 9, 1.2 * 2 * std::sqrt(3.0)},
        // Two faces with their middle lines, four vertical edges.
        TextureFrameDrawerCase{3, 12 + 4 + 9, 2.4},
        // Unknown methods: the arrow only.
        TextureFrameDrawerCase{7, 9, 2.4}));

TEST(TextureFrameDrawerBoxTest, FlatBoxArrowTakesTheLargerSideAndTheWorldBoxFollowsTheMatrix) {
    QxTextureFrameDrawer drawer;
    Qx3DTMatrix shift;
    makeTranslationMatrix(shift, 10, 20, 30);
    drawer.setFrame(0, Qx3DPoint(3, 1, 0), Qx3DPoint(-3, -1, 0), shift);
    const std::vector<Qx3DPoint> points = drawer.frameSegments(0.1);
    const Qx3DPoint& a = points[points.size() - 10];
    const Qx3DPoint& b = points[points.size() - 9];
    EXPECT_NEAR(b.z - a.z, 0.2 * 6, 1e-9) << "flat: the x extent stands in for the depth";
    EXPECT_NEAR(a.x, 10.0, 1e-12);

    double maxX, maxY, maxZ, minX, minY, minZ;
    drawer.getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
    EXPECT_DOUBLE_EQ(maxX, 13.0);
    EXPECT_DOUBLE_EQ(minX, 7.0);
    EXPECT_DOUBLE_EQ(maxY, 21.0);
    EXPECT_DOUBLE_EQ(minY, 19.0);
    EXPECT_DOUBLE_EQ(maxZ, 30.0);
    EXPECT_DOUBLE_EQ(minZ, 30.0);
}

} // namespace
