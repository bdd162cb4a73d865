/*
 * Checks the arithmetic that turns corner points into texture coordinates, using bare points and
 * no figures. A box is grown point by point and then widened, and the mapping functions divide by
 * its extents, so it has to be ready before they run. They write into u and v spans supplied by
 * the caller, one value per corner. The cylinder and sphere measure an angle round the depth axis,
 * which jumps where the turn closes, so several tests follow corners across that seam or on the
 * axis itself.
 */
#include "materials/textures/QxTextureMappingFormulas.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

namespace {

// The box of the given points, widened and centred on their centre as an
// application does.
QxTextureProjectionBox textureFormulaBoxOf(std::span<const Qx3DPoint> points) {
    // A new box has no extent of its own: the first added point sets both ends, so the origin does
    // not creep in.
    QxTextureProjectionBox box;
    for (const Qx3DPoint& p : points)
        box.add(p);
    box.enlargeAndCentreOn(box.centre());
    return box;
}

struct TextureFormulaCorners {
    std::array<float, 4> u{};
    std::array<float, 4> v{};
};

} // namespace

TEST(TextureMappingFormulas, ParallelProjectionOfAUnitSquareAndTiling) {
    const std::array<Qx3DPoint, 4> square = {Qx3DPoint(0, 0, 0), Qx3DPoint(1, 0, 0),
                                             Qx3DPoint(1, 1, 0), Qx3DPoint(0, 1, 0)};
    const QxTextureProjectionBox box = textureFormulaBoxOf(square);
    // Widening adds 0.00005 at both ends, so a side of 1 becomes 1.0001.
    EXPECT_NEAR(box.max.x - box.min.x, 1.0001, 1e-12);
    struct Case {
        QxTextureTiling tiling;
        std::array<float, 4> u;
        std::array<float, 4> v;
    };
    // The tiling reads start u, start v, count u, count v. In the second case a corner at x = y =
    // 1 gets u = 0.5 + 1 * 2 = 2.5 and v = 0.25 + 1 * 3 = 3.25. The negative count in the third
    // case makes u run backwards from 0 to -1.
    const Case cases[] = {
        {{0, 0, 1, 1}, {0, 1, 1, 0}, {0, 0, 1, 1}},
        {{0.5, 0.25, 2, 3}, {0.5, 2.5, 2.5, 0.5}, {0.25, 0.25, 3.25, 3.25}},
        {{0, 0, -1, 1}, {0, -1, -1, 0}, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        TextureFormulaCorners out;
        mapTextureParallel({square, out.u, out.v}, box, c.tiling);
        for (int j = 0; j < 4; ++j) {
            SCOPED_TRACE(j);
            EXPECT_NEAR(out.u[j], c.u[j], 1e-3);
            EXPECT_NEAR(out.v[j], c.v[j], 1e-3);
        }
    }
}

TEST(TextureMappingFormulas, BoxIsRecentredOnTheBasePointKeepingItsSize) {
    QxTextureProjectionBox box;
    box.add({0, 0, 0});
    box.add({2, 4, 6});
    // The half sizes 1, 2 and 3 are kept and laid round the new centre, so x becomes 9 to 11, y -2
    // to 2 and z -4 to 2, before the widening.
    box.enlargeAndCentreOn({10, 0, -1});
    EXPECT_NEAR(box.min.x, 9 - 5e-05, 1e-12);
    EXPECT_NEAR(box.max.x, 11 + 5e-05, 1e-12);
    EXPECT_NEAR(box.min.y, -2 - 5e-05, 1e-12);
    EXPECT_NEAR(box.max.z, 2 + 5e-05, 1e-12);
    // A flat box still has an extent to divide by.
    QxTextureProjectionBox flat;
    flat.add({1, 1, 1});
    flat.enlargeAndCentreOn({1, 1, 1});
    EXPECT_NEAR(flat.max.z - flat.min.z, 1e-04, 1e-12);
    EXPECT_EQ(effectiveTextureCount(0.0), 5e-05);
    // A count too close to zero is replaced by the smallest positive one, so the sign of -0.00004
    // is lost. Larger negative counts pass unchanged, since they mirror the texture.
    EXPECT_EQ(effectiveTextureCount(-4e-05), 5e-05);
    EXPECT_EQ(effectiveTextureCount(-2.0), -2.0);
}

TEST(TextureMappingFormulas, BoxSideFromTheNormalWithLaterTestsWinningTies) {
    struct Case {
        Qx3DPoint normal;
        int side;
    };
    // Sides 1 to 6 stand for -x, +x, -y, +y, -z and +z. On equal components the later axis wins:
    // (1, 1, 0) gives 4 rather than 2, and (1, -1, 1) gives 6.
    const Case cases[] = {
        {{-1, 0, 0}, 1},  {{1, 0.5, 0}, 2}, {{0, -1, 0.2}, 3}, {{0, 1, 0}, 4},   {{0, 0, -1}, 5},
        {{0.1, 0, 1}, 6}, {{1, 1, 0}, 4},   {{1, -1, 1}, 6},   {{-1, -1, 0}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        EXPECT_EQ(textureBoxSide(c.normal), c.side);
    }
}

TEST(TextureMappingFormulas, BoxSidesMapTheirOwnAxes) {
    QxTextureProjectionBox box;
    // Set directly and not widened, so the corner lies at exact fractions: 0.5 / 2 = 0.25, 1 / 4 =
    // 0.25 and 6 / 8 = 0.75.
    box.min = {0, 0, 0};
    box.max = {2, 4, 8};
    const QxTextureTiling tiling{0, 0, 1, 1};
    const std::array<Qx3DPoint, 1> corner = {Qx3DPoint(0.5, 1, 6)};
    struct Case {
        int side;
        float u;
        float v;
    };
    // Opposite sides are mirrored: where side 2 gives u = 0.25, side 1 gives 1 - 0.25 = 0.75.
    // Sides 5 and 6 differ in v in the same way.
    const Case cases[] = {
        {1, 0.75f, 0.75f}, {2, 0.25f, 0.75f}, {3, 0.25f, 0.75f},
        {4, 0.75f, 0.75f}, {5, 0.25f, 0.25f}, {6, 0.25f, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        std::array<float, 1> u{};
        std::array<float, 1> v{};
        mapTextureBox({corner, u, v}, c.side, box, tiling);
        EXPECT_FLOAT_EQ(u[0], c.u);
        EXPECT_FLOAT_EQ(v[0], c.v);
    }
}

TEST(TextureMappingFormulas, CylinderAnglesAroundTheDepthAxis) {
    QxTextureProjectionBox box;
    // The axis runs through the middle of the box, here x = y = 0, and v is the height within it,
    // z / 2. A corner exactly on the seam, (-1, 0, 0), takes u = 0 and not 1.
    box.min = {-1, -1, 0};
    box.max = {1, 1, 2};
    const QxTextureTiling tiling{0, 0, 1, 1};
    struct Case {
        Qx3DPoint corner;
        float u;
        float v;
    };
    // u measured from -x' and running through -y' (phi turns above the axis).
    const Case cases[] = {
        {{-1, 0, 0}, 0.0f, 0.0f},
        {{0, -1, 1}, 0.25f, 0.5f},
        {{1, 0, 2}, 0.5f, 1.0f},
        {{0, 1, 1}, 0.75f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.u);
        const std::array<Qx3DPoint, 1> corner = {c.corner};
        std::array<float, 1> u{};
        std::array<float, 1> v{};
        mapTextureCylinder({corner, u, v}, box, tiling, false);
        EXPECT_NEAR(u[0], c.u, 1e-6);
        EXPECT_NEAR(v[0], c.v, 1e-6);
    }
}

TEST(TextureMappingFormulas, CylinderTriangleAcrossTheSeamGetsContinuousCoordinates) {
    QxTextureProjectionBox box;
    box.min = {-1, -1, 0};
    box.max = {1, 1, 1};
    // Just below and just above -x': u near H' and near 0.
    const std::array<Qx3DPoint, 3> triangle = {Qx3DPoint(-1, 0.1, 0), Qx3DPoint(-1, -0.1, 0),
                                               Qx3DPoint(-1, -0.1, 1)};
    // The sign of the count decides which corners are smaller. With 1 the raw u values are about
    // 0.984 and 0.016, so the last two are raised to 1.016. With -2 they are about -1.968 and
    // -0.032, so the first is raised by 2 to 0.032.
    for (double count : {1.0, 3.0, -2.0}) {
        SCOPED_TRACE(count);
        std::array<float, 3> u{};
        std::array<float, 3> v{};
        mapTextureCylinder({triangle, u, v}, box, {0, 0, count, 1}, false);
        const double period = std::fabs(count);
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                EXPECT_LT(std::fabs(u[j] - u[k]), period / 2) << j << " " << k;
        // The smaller side was raised by |H'|: with a positive count the
        // corners before the seam keep their value, with a negative one the
        // corner after it was raised.
        const double phi = 2 * std::numbers::pi - std::acos(1 / std::hypot(1, 0.1));
        const double before = phi * count / (2 * std::numbers::pi);
        EXPECT_NEAR(u[0], count > 0 ? before : before + period, 1e-5);
    }
}

TEST(TextureMappingFormulas, CylinderCornerOnTheAxisTakesTheCentroidDirection) {
    QxTextureProjectionBox box;
    box.min = {-1, -1, 0};
    box.max = {1, 1, 1};
    // The first corner lies on the axis and has no angle of its own. The y values of the other two
    // cancel out, which puts the centroid at (2/3, 0).
    const std::array<Qx3DPoint, 3> triangle = {Qx3DPoint(0, 0, 0.5), Qx3DPoint(1, -0.5, 0.5),
                                               Qx3DPoint(1, 0.5, 0.5)};
    std::array<float, 3> u{};
    std::array<float, 3> v{};
    mapTextureCylinder({triangle, u, v}, box, {0, 0, 1, 1}, false);
    // The centroid lies on +x', half a turn.
    EXPECT_NEAR(u[0], 0.5, 1e-6);
    // A single triangle figure turns the angle for any positive dy.
    const std::array<Qx3DPoint, 3> justAbove = {Qx3DPoint(-1, 1e-05, 0), Qx3DPoint(-1, 1e-05, 1),
                                                Qx3DPoint(-1, 1e-05, 0.5)};
    // With the flag true even dy = 0.00001 counts as above the axis and gives almost a full turn.
    // With false such a small dy is treated as zero and u stays at the start of the turn.
    mapTextureCylinder({justAbove, u, v}, box, {0, 0, 1, 1}, true);
    EXPECT_NEAR(u[0], 1.0, 1e-4);
    mapTextureCylinder({justAbove, u, v}, box, {0, 0, 1, 1}, false);
    EXPECT_NEAR(u[0], 0.0, 1e-4);
}

TEST(TextureMappingFormulas, SphereLatitudesAndThePoleNudge) {
    QxTextureProjectionBox box;
    box.min = {-1, -1, -1};
    box.max = {1, 1, 1};
    // The count scales the latitude but not the fixed 0.5: v = 0.25 + 0.5 + 2 * theta / pi. At 45
    // degrees this is 0.75 + 2 * 0.25 = 1.25.
    const QxTextureTiling tiling{0, 0.25, 1, 2};
    struct Case {
        Qx3DPoint corner;
        float u;
        float v;
    };
    // Equal parts of sqrt(0.5) keep the corners on the unit sphere at exactly 45 degrees.
    const double s = std::sqrt(0.5);
    const Case cases[] = {
        {{-1, 0, 0}, 0.0f, 0.75f},          // equator: v = Vs + 0.5
        {{s, 0, s}, 0.5f, 0.75f + 0.5f},    // 45 degrees up: theta = pi/4
        {{0, -s, -s}, 0.25f, 0.75f - 0.5f}, // 45 degrees down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.u);
        const std::array<Qx3DPoint, 1> corner = {c.corner};
        std::array<float, 1> u{};
        std::array<float, 1> v{};
        mapTextureSphere({corner, u, v}, box, tiling);
        EXPECT_NEAR(u[0], c.u, 1e-6);
        EXPECT_NEAR(v[0], c.v, 1e-6);
    }
    // A corner straight above the centre takes the direction of its neighbours
    // (both towards +x': half a turn) and theta = pi/2.
    const std::array<Qx3DPoint, 3> cap = {Qx3DPoint(0, 0, 1), Qx3DPoint(0.5, -0.1, 0.8),
                                          Qx3DPoint(0.5, 0.1, 0.8)};
    std::array<float, 3> u{};
    std::array<float, 3> v{};
    mapTextureSphere({cap, u, v}, box, tiling);
    EXPECT_NEAR(u[0], 0.5, 1e-6);
    // The first term is the count 2 times (pi/2) / pi, which gives 1.75 in total.
    EXPECT_NEAR(v[0], 2.0 / 2 + 0.25 + 0.5, 1e-6);
}

TEST(TextureMappingFormulas, SeamCorrectionRaisesTheSmallSideInCornerOrder) {
    struct Case {
        std::array<float, 3> in;
        double count;
        std::array<float, 3> out;
    };
    // A gap of more than half a period raises the smaller value by a whole one. In the first case
    // 0.1 and 0.2 are lifted past 0.9, and the third case has a spread of just 0.2 and stays as it
    // is. In the last one the period is |-2| = 2, so 0.1 becomes 2.1.
    const Case cases[] = {
        {{0.9f, 0.1f, 0.2f}, 1.0, {0.9f, 1.1f, 1.2f}},
        {{0.1f, 0.9f, 0.2f}, 1.0, {1.1f, 0.9f, 1.2f}},
        {{0.2f, 0.3f, 0.4f}, 1.0, {0.2f, 0.3f, 0.4f}},
        {{0.1f, 1.9f, 1.8f}, -2.0, {2.1f, 1.9f, 1.8f}},
    };
    for (const Case& c : cases) {
        // The correction works in place, so the constant case is copied first.
        std::array<float, 3> u = c.in;
        correctTextureSeam(u, c.count);
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(u[j], c.out[j], 1e-6) << j;
    }
}

TEST(TextureMappingFormulas, FaceNormalOfAQuadIsUnitAndFollowsTheWinding) {
    // The sides 2 and 1 give a cross product whose length is not 1, so z = 1 shows that the normal
    // is scaled to unit length.
    const std::array<Qx3DPoint, 4> quad = {Qx3DPoint(0, 0, 0), Qx3DPoint(2, 0, 0),
                                           Qx3DPoint(2, 1, 0), Qx3DPoint(0, 1, 0)};
    const Qx3DPoint n = textureFaceNormal(quad);
    EXPECT_NEAR(n.z, 1.0, 1e-12);
    EXPECT_NEAR(n.x, 0.0, 1e-12);
    // The same corners in opposite order must flip the normal, because the box side chosen for a
    // face depends on its sign.
    const std::array<Qx3DPoint, 4> reversed = {quad[3], quad[2], quad[1], quad[0]};
    EXPECT_NEAR(textureFaceNormal(reversed).z, -1.0, 1e-12);
}
