// The wood's core: block groups, ring profiles, relief by normal change and
// by displacement, the animation table, and hostile block values.

#include "FuncMaterials/frame/QxAnimationExports.h"
#include "FuncMaterials/wood/core/QxWoodAnimation.h"
#include "FuncMaterials/wood/core/QxWoodBlock.h"
#include "FuncMaterials/wood/core/QxWoodPattern.h"
#include "FuncMaterials/wood/core/QxWoodShading.h"

#include "tests/FuncMaterials/plugin_test_services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

using wood::displaceWoodPoint;
using wood::getWoodAnimationValue;
using wood::isWoodDisplacement;
using wood::QxWoodLayout;
using wood::QxWoodParams;
using wood::readWoodBlock;
using wood::setWoodAnimationValue;
using wood::shadeWoodCrossMaterial;
using wood::shadeWoodLightCross;
using wood::woodBlockSize;
using wood::woodQuadraticProfile;
using wood::woodSineProfile;
using wood::woodTriangleProfile;
using wood::woodValue;
using wood::writeWoodBlock;

namespace {

// Writes the full block first and cuts it afterwards, so a smaller size yields the leading bytes
// of a complete block, as an older block would hold them. Size 33, for example, keeps the
// direction, the colour, six floats and the profile, and drops the relief fields.
std::vector<std::uint8_t> woodCoreBytes(const QxWoodParams& params,
                                        std::int32_t size = woodBlockSize) {
    std::vector<std::uint8_t> bytes(woodBlockSize);
    QxBlockWriter writer(bytes.data());
    // The writer gets a bare pointer without a length, so the vector must already have the full
    // block size here.
    writeWoodBlock(params, writer);
    bytes.resize(static_cast<std::size_t>(size));
    return bytes;
}

// The record keeps a pointer into bytes, so the vector must outlive the record and must not be
// resized while it is in use. An empty vector becomes a null pointer with size 0, which
// readWoodBlock answers with the defaults.
void woodCoreHead(QxShadingRecord& head, const std::vector<std::uint8_t>& bytes) {
    head.block = bytes.empty() ? nullptr : bytes.data();
    head.size = static_cast<std::uint32_t>(bytes.size());
    for (int i = 0; i < 3; ++i) {
        head.boxMin[i] = -2.0;
        head.boxMax[i] = 2.0;
    }
}

// The cross-material record of a hit at p on a box centred on the origin,
// grey colours and the normal +z.
QxCrossMaterialRecord woodCoreCross(const std::vector<std::uint8_t>& bytes, double x, double y,
                                    double z) {
    // Zeroing the record leaves hasTransform at 0, so the hit point is sampled as given, and it
    // leaves the normal's x and y at 0.
    QxCrossMaterialRecord r{};
    woodCoreHead(r.head, bytes);
    r.hitPoint[0] = x;
    r.hitPoint[1] = y;
    r.hitPoint[2] = z;
    for (int c = 0; c < 3; ++c) {
        r.ambient[c] = 0.5f;
        r.diffuse[c] = 0.8f;
    }
    r.shadingNormal[2] = 1.0;
    return r;
}

// The blended weight w = value x mix read back from the diffuse colour of a
// black grain over 0.8.
float woodCoreWeight(const QxCrossMaterialRecord& r) {
    // Blending towards black leaves 0.8 x (1 - w): a diffuse value of 0.6 reads back as 1 - 0.75 =
    // 0.25. This holds just for a black grain and the starting 0.8 of woodCoreCross.
    return 1.0f - r.diffuse[0] / 0.8f;
}

// Both points start equal and the normal is +z, so without a transform a displacement shows up in
// position[2] alone.
QxDisplacementRecord woodCoreDisplacement(const std::vector<std::uint8_t>& bytes, double x,
                                          double y, double z) {
    QxDisplacementRecord r{};
    woodCoreHead(r.head, bytes);
    r.normal[2] = 1.0;
    r.patternPoint[0] = r.position[0] = x;
    r.patternPoint[1] = r.position[1] = y;
    r.patternPoint[2] = r.position[2] = z;
    return r;
}

// NaN and both infinities fail. This overload takes normals and positions, the float one below
// takes colours.
bool woodCoreFinite(const double* v, int n) {
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(v[i])) {
            return false;
        }
    }
    return true;
}
bool woodCoreFinite(const float* v, int n) {
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(v[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

// The rings have size 1 here: (1.2, 0) lies 0.2 into the second ring, giving 0.2 x 0.2 = 0.04, and
// y = -1.7 gives 0.7 x 0.7 = 0.49. The rows vary z to show that it does not enter the value when
// the direction is 2.
TEST(WoodCoreTest, EmptyBlockGivesBlackQuadraticRingsAboutZ) {
    QxRecordingServices services;
    const QxWoodParams defaults = readWoodBlock(nullptr, 0);
    EXPECT_EQ(defaults.direction, 2);
    EXPECT_EQ(defaults.color, 0u);
    EXPECT_EQ(defaults.mix, 1.0f);
    EXPECT_EQ(defaults.size, 1.0f);
    EXPECT_EQ(defaults.profile, 2u);
    EXPECT_EQ(defaults.reliefOn, 0);
    const std::vector<std::uint8_t> none;
    // (x, y) at ring distance r from the centre, any z: the value is frac(r)^2.
    struct Case {
        double x, y, z, expected;
    };
    for (const Case& c :
         {Case{0.5, 0.0, 0.0, 0.25}, Case{0.0, 0.5, 1.7, 0.25}, Case{0.3, 0.4, -1.0, 0.25},
          Case{1.2, 0.0, 0.3, 0.04}, Case{0.0, -1.7, 0.0, 0.49}}) {
        QxCrossMaterialRecord r = woodCoreCross(none, c.x, c.y, c.z);
        shadeWoodCrossMaterial(r);
        EXPECT_NEAR(woodCoreWeight(r), c.expected, 1e-3) << c.x << " " << c.y << " " << c.z;
        // The ambient colour starts at 0.5 and is blended with the same weight as the diffuse one.
        EXPECT_NEAR(1.0f - r.ambient[0] / 0.5f, c.expected, 1e-3);
        EXPECT_EQ(r.shadingNormal[2], 1.0);
    }
}

// A sample at y = 1.3 with offset1 = 1 must match one at y = 0.3 without offset, so the offset is
// subtracted from the point. Both samples then lie at distance hypot(0.3, 0.4) = 0.5 from the
// axis.
TEST(WoodCoreTest, DirectionXIgnoresXAndOffsetOneShiftsAlongY) {
    QxRecordingServices services;
    QxWoodParams p;
    p.direction = 0;
    p.profile = 1;
    const std::vector<std::uint8_t> plain = woodCoreBytes(p);
    // The plain block is already written, so the two blocks differ in this field alone.
    p.offset1 = 1.0f;
    const std::vector<std::uint8_t> shifted = woodCoreBytes(p);
    for (double x : {-1.5, 0.0, 0.7}) {
        QxCrossMaterialRecord a = woodCoreCross(plain, x, 0.3, 0.4);
        QxCrossMaterialRecord b = woodCoreCross(plain, 0.0, 0.3, 0.4);
        QxCrossMaterialRecord c = woodCoreCross(shifted, x, 1.3, 0.4);
        shadeWoodCrossMaterial(a);
        shadeWoodCrossMaterial(b);
        shadeWoodCrossMaterial(c);
        EXPECT_FLOAT_EQ(a.diffuse[0], b.diffuse[0]);
        // Looser than the check above, because 1.3 - 1.0 does not give exactly 0.3 in floating
        // point.
        EXPECT_NEAR(c.diffuse[0], b.diffuse[0], 1e-5);
        EXPECT_NEAR(woodCoreWeight(b), 0.5, 1e-3); // triangle profile: frac(0.5)
    }
}

// The profile functions take different arguments: the sine gets an angle in radians, the triangle
// and the quadratic get a distance counted in rings. Through woodValue, size 2 and x = 0.5 make a
// quarter ring, so the sine reaches (1 + 1) / 2 = 1, while the axis gives (0 + 1) / 2 = 0.5.
TEST(WoodCoreTest, ProfilesOnTheAxisAndAQuarterRingOut) {
    QxWoodParams p;
    p.profile = 0;
    p.size = 2.0f;
    EXPECT_NEAR(woodValue(p, 0.0f, 0.0f, 0.0f, 1e-4f), 0.5f, 1e-4);
    EXPECT_NEAR(woodValue(p, 0.5f, 0.0f, 0.0f, 1e-4f), 1.0f, 1e-4); // size/4
    // Without a filter width every profile is its plain shape.
    EXPECT_DOUBLE_EQ(woodSineProfile(1.0, 0.0), (std::sin(1.0) + 1.0) * 0.5);
    EXPECT_DOUBLE_EQ(woodTriangleProfile(2.25, 0.0), 0.25);
    EXPECT_DOUBLE_EQ(woodQuadraticProfile(2.5, 0.0), 0.25);
    // A window of one ring averages the shape.
    EXPECT_NEAR(woodTriangleProfile(3.3, 1.0), 0.5, 1e-9);
    // Over one whole ring the mean of t is 1/2 and the mean of t squared is 1/3, wherever the
    // window starts, so the 3.3 has no influence.
    EXPECT_NEAR(woodQuadraticProfile(3.3, 1.0), 1.0 / 3.0, 1e-9);
    // Bytes beyond the enumerations give no grain.
    p.direction = 3;
    EXPECT_EQ(woodValue(p, 0.5f, 0.0f, 0.0f, 1e-4f), 0.0f);
    // The direction goes back to a valid value so that the zero below comes from the profile
    // alone.
    p.direction = 2;
    p.profile = 3;
    EXPECT_EQ(woodValue(p, 0.5f, 0.0f, 0.0f, 1e-4f), 0.0f);
}

// Both parameter sets must give bit-equal values, since the limit is applied to the sizes before
// they are used. The turbulence is not zero, because otherwise turbulenceSize would have no effect
// and its limit would go untested.
TEST(WoodCoreTest, SizesBelowAThousandthActAsAThousandth) {
    QxWoodParams small;
    small.size = 0.0005f;
    small.turbulenceSize = 0.0002f;
    small.turbulence = 0.3f;
    QxWoodParams floor = small;
    floor.size = 0.001f;
    floor.turbulenceSize = 0.001f;
    QxRecordingServices services;
    for (float x : {0.0123f, 0.31f, -0.2f}) {
        EXPECT_EQ(woodValue(small, x, 0.2f, 0.1f, 1e-5f), woodValue(floor, x, 0.2f, 0.1f, 1e-5f));
    }
}

// A turbulence of 1e-8 must skip the noise altogether, which the call counter proves better than
// the value could. The counter adds up over the test: it is still 0 after the first two
// evaluations, so the 2 at the end comes from the single evaluation with turbulence 0.5.
TEST(WoodCoreTest, TinyTurbulenceLeavesTheRingsExact) {
    QxRecordingServices services;
    QxWoodParams p;
    p.turbulence = 0.00000001f;
    const float exact = woodValue(QxWoodParams{}, 0.37f, 0.21f, 0.0f, 1e-4f);
    EXPECT_EQ(woodValue(p, 0.37f, 0.21f, 0.0f, 1e-4f), exact);
    EXPECT_EQ(services.log().noiseCalls, 0);
    p.turbulence = 0.5f;
    EXPECT_NE(woodValue(p, 0.37f, 0.21f, 0.0f, 1e-4f), exact);
    EXPECT_EQ(services.log().noiseCalls, 2);
}

// The kind stays at its default 0, so the relief acts on the shading normal and displaceWoodPoint
// must leave the point where it is. At 0.9 the squared profile rises with slope 2 x 0.9 = 1.8, far
// from the jump at the ring's end.
TEST(WoodCoreTest, NormalReliefTiltsTheNormalAndMovesNothing) {
    QxRecordingServices services;
    QxWoodParams p;
    p.reliefOn = 1;
    const std::vector<std::uint8_t> bytes = woodCoreBytes(p);
    QxCrossMaterialRecord r = woodCoreCross(bytes, 0.9, 0.0, 0.0);
    shadeWoodCrossMaterial(r);
    // The quadratic rings grow with x at 0.9: the normal leans towards -x.
    EXPECT_LT(r.shadingNormal[0], -0.1);
    EXPECT_NEAR(std::hypot(r.shadingNormal[0], r.shadingNormal[1], r.shadingNormal[2]), 1.0, 1e-9);
    EXPECT_FALSE(isWoodDisplacement(bytes.data(), woodBlockSize));
    QxDisplacementRecord d = woodCoreDisplacement(bytes, 0.9, 0.0, 0.0);
    displaceWoodPoint(d);
    EXPECT_EQ(d.position[2], 0.0);

    // A negative depth turns hills into hollows: the normal leans by the same amount to the other
    // side.
    p.depth = -1.0f;
    const std::vector<std::uint8_t> inverted = woodCoreBytes(p);
    QxCrossMaterialRecord s = woodCoreCross(inverted, 0.9, 0.0, 0.0);
    shadeWoodCrossMaterial(s);
    EXPECT_NEAR(s.shadingNormal[0], -r.shadingNormal[0], 1e-9);
}

// The shift is size x depth x value x 0.1 along the normal. Here 2 x 1 x 0.25 x 0.1 = 0.05, so the
// same depth makes higher relief on wider rings.
TEST(WoodCoreTest, DisplacementMovesAlongTheNormalByDepthAndValue) {
    QxRecordingServices services;
    QxWoodParams p;
    p.reliefOn = 1;
    p.reliefKind = 1;
    p.size = 2.0f;
    const std::vector<std::uint8_t> bytes = woodCoreBytes(p);
    EXPECT_TRUE(isWoodDisplacement(bytes.data(), woodBlockSize));
    QxDisplacementRecord d = woodCoreDisplacement(bytes, 1.0, 0.0, 0.0); // r = 0.5: value 0.25
    displaceWoodPoint(d);
    EXPECT_NEAR(d.position[2], 2.0 * 1.0 * 0.25 * 0.1, 1e-4);
    EXPECT_EQ(d.position[0], 1.0);

    p.depth = -1.0f;
    const std::vector<std::uint8_t> inverted = woodCoreBytes(p);
    QxDisplacementRecord e = woodCoreDisplacement(inverted, 1.0, 0.0, 0.0);
    displaceWoodPoint(e);
    EXPECT_NEAR(e.position[2], -d.position[2], 1e-12);

    // Relief off but the kind byte 1: the host displaces, nothing moves.
    p.reliefOn = 0;
    const std::vector<std::uint8_t> off = woodCoreBytes(p);
    // The answer depends on the kind byte and not on the relief switch, so displaceWoodPoint has
    // to check the switch itself.
    EXPECT_TRUE(isWoodDisplacement(off.data(), woodBlockSize));
    QxDisplacementRecord f = woodCoreDisplacement(off, 1.0, 0.0, 0.0);
    displaceWoodPoint(f);
    EXPECT_EQ(f.position[2], 0.0);
    // Only a block holding byte 38 can displace.
    EXPECT_FALSE(isWoodDisplacement(bytes.data(), 38));
    EXPECT_FALSE(isWoodDisplacement(nullptr, 0));
}

// The pattern matrix is three rows of four, with the translation in the last column. The point at
// the origin is sampled at x = 0.5, where the value is 0.25 and the shift 0.025, but the returned
// position stays in world space.
TEST(WoodCoreTest, PatternMatrixMovesTheRingsAndTheDisplacementFollowsIt) {
    QxRecordingServices services;
    QxWoodParams p;
    p.reliefOn = 1;
    p.reliefKind = 1;
    const std::vector<std::uint8_t> bytes = woodCoreBytes(p);
    // Pattern space = world shifted by +0.5 along x; normal matrix identity.
    QxDisplacementRecord d = woodCoreDisplacement(bytes, 0.0, 0.0, 0.0);
    d.head.hasTransform = 1;
    const double pattern[12] = {1, 0, 0, 0.5, 0, 1, 0, 0, 0, 0, 1, 0};
    const double normal[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // The copies take their byte count from the local arrays, so these must have the element type
    // and length of the record's fields.
    std::memcpy(d.head.patternMatrix, pattern, sizeof pattern);
    std::memcpy(d.head.normalMatrix, normal, sizeof normal);
    displaceWoodPoint(d);
    EXPECT_NEAR(d.position[2], 0.25 * 0.1, 1e-4); // evaluated at x = 0.5
    EXPECT_NEAR(d.position[0], 0.0, 1e-12);       // the translation is not applied
}

// Checks that results come back in world space when the pattern is turned. World (0, -0.5, 0) maps
// to pattern (0.5, 0, 0), with value 0.25 and a shift of 0.025.
TEST(WoodCoreTest, RotatedGroupDisplacesAlongTheWorldNormal) {
    QxRecordingServices services;
    QxWoodParams p;
    p.reliefOn = 1;
    p.reliefKind = 1;
    const std::vector<std::uint8_t> bytes = woodCoreBytes(p);
    // World to pattern space: a quarter turn about z, (x, y, z) -> (-y, x, z).
    // The host stores the group-to-world rotation column after column.
    const double pattern[12] = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
    // Read row after row, these numbers would be the inverse turn, equal to the rotation part of
    // the pattern matrix above. A mix-up of the two orders therefore changes the results below.
    const double groupToWorldColumns[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    QxDisplacementRecord d = woodCoreDisplacement(bytes, 0.0, -0.5, 0.0); // pattern (0.5, 0, 0)
    d.head.hasTransform = 1;
    std::memcpy(d.head.patternMatrix, pattern, sizeof pattern);
    std::memcpy(d.head.normalMatrix, groupToWorldColumns, sizeof groupToWorldColumns);
    // The normal is turned to +x because +z is the axis of the quarter turn and would look the
    // same in both spaces.
    d.normal[0] = 1.0;
    d.normal[2] = 0.0;
    displaceWoodPoint(d);
    EXPECT_NEAR(d.position[0], 0.025, 1e-6);
    EXPECT_NEAR(d.position[1], -0.5, 1e-12);
    EXPECT_NEAR(d.position[2], 0.0, 1e-12);

    // The tilted normal of the same hit stays a world normal: flat rings
    // leave +z alone, and the tilt lies in the world's x-y plane.
    p.reliefKind = 0;
    const std::vector<std::uint8_t> bump = woodCoreBytes(p);
    QxCrossMaterialRecord c = woodCoreCross(bump, 0.0, -0.9, 0.0); // pattern (0.9, 0, 0)
    c.head.hasTransform = 1;
    std::memcpy(c.head.patternMatrix, pattern, sizeof pattern);
    std::memcpy(c.head.normalMatrix, groupToWorldColumns, sizeof groupToWorldColumns);
    shadeWoodCrossMaterial(c);
    // Rings grow along pattern x = world -y: the normal leans towards +y.
    EXPECT_GT(c.shadingNormal[1], 0.1);
    // A tilt left in pattern space would show up here in x instead of in y.
    EXPECT_NEAR(c.shadingNormal[0], 0.0, 1e-9);
}

// At distance 0.5 the quadratic value is 0.25, so the filter becomes 0.75 x 1 + 0.25 x grain. The
// red grain channel counts as 255/256, giving about 0.999, and green, with no grain colour, falls
// to 0.75. Ambient and opacity hold nonzero values so that an unwanted change would be seen.
TEST(WoodCoreTest, LightCrossFiltersByTheGrainOnly) {
    QxRecordingServices services;
    QxWoodParams p;
    p.color = packColor(255, 0, 0);
    const std::vector<std::uint8_t> bytes = woodCoreBytes(p);
    QxLightCrossRecord r{};
    woodCoreHead(r.head, bytes);
    r.hitPoint[0] = 0.5;
    r.shadingNormal[2] = 1.0;
    for (int c = 0; c < 3; ++c) {
        r.filterColor[c] = 1.0f;
        r.ambient[c] = 0.25f;
    }
    r.opacity = 0.5;
    shadeWoodLightCross(r);
    EXPECT_NEAR(r.filterColor[0], 0.25f * 255.0f / 256.0f + 0.75f, 1e-3);
    EXPECT_NEAR(r.filterColor[1], 0.75f, 1e-3);
    EXPECT_EQ(r.ambient[0], 0.25f);
    EXPECT_EQ(r.opacity, 0.5);
}

// The fields checked after each cut differ from their defaults, so a default shows that a group
// was not read. Groups count when complete: 28 bytes do contain the direction, yet it reads as 2
// because the first group needs 29. Profile needs 33 bytes, switch and depth 38, the kind 39.
TEST(WoodCoreTest, OlderBlocksKeepTheirFieldsAndAreUpgradedOnSet) {
    QxRecordingServices services;
    QxWoodParams stored;
    stored.direction = 0;
    stored.color = 0x00123456;
    stored.mix = 0.25f;
    stored.size = 3.0f;
    stored.offset2 = -1.5f;
    stored.profile = 0;
    stored.reliefOn = 1;
    stored.depth = 0.7f;
    stored.reliefKind = 1;

    EXPECT_EQ(readWoodBlock(woodCoreBytes(stored, 28).data(), 28).direction, 2);
    const QxWoodParams v29 = readWoodBlock(woodCoreBytes(stored, 29).data(), 29);
    EXPECT_EQ(v29.size, 3.0f);
    EXPECT_EQ(v29.offset2, -1.5f);
    EXPECT_EQ(v29.profile, 2u);
    const QxWoodParams v33 = readWoodBlock(woodCoreBytes(stored, 33).data(), 33);
    EXPECT_EQ(v33.profile, 0u);
    EXPECT_EQ(v33.reliefOn, 0);
    const QxWoodParams v38 = readWoodBlock(woodCoreBytes(stored, 38).data(), 38);
    EXPECT_EQ(v38.depth, 0.7f);
    EXPECT_EQ(v38.reliefKind, 0);

    QxHostBlock old(woodCoreBytes(stored, 33));
    const double value = 0.5;
    // Data and size go in by address because setting a value on a short block replaces it with a
    // full one. Index 3 is the mix.
    ASSERT_TRUE((setAnimationParameterValues<QxWoodLayout>(&value, 3, &old.data, &old.size)));
    ASSERT_EQ(old.size, woodBlockSize);
    const QxWoodParams upgraded = readWoodBlock(old.data, old.size);
    EXPECT_EQ(upgraded.mix, 0.5f);
    EXPECT_EQ(upgraded.size, 3.0f);
    EXPECT_EQ(upgraded.color, 0x00123456u);
    EXPECT_EQ(upgraded.profile, 0u);
    // The depth is the default 1 and not the stored 0.7, which was lost in the cut to 33 bytes.
    EXPECT_EQ(upgraded.depth, 1.0f);

    void* before = old.data;
    ASSERT_TRUE((setAnimationParameterValues<QxWoodLayout>(&value, 6, &old.data, &old.size)));
    // A block that already has the full size is changed in place, so the host's pointer stays
    // valid.
    EXPECT_EQ(old.data, before);
    EXPECT_EQ(readWoodBlock(old.data, old.size).size, 0.5f);
}

// Three-way choices travel as index / 3, so the default 2 reads as 2/3. Setting takes the third
// that the value falls in: 0.34 x 3 = 1.02 gives 1, 0.66 x 3 = 1.98 still gives 1, and 1.0 is held
// at 2.
TEST(WoodCoreTest, AnimationTableGetsAndSets) {
    const AnimParam* table = nullptr;
    ASSERT_EQ(animationParameterTable<QxWoodLayout>(&table), 12);
    EXPECT_EQ(std::u16string(table[0].name), u"方向");
    EXPECT_EQ(std::u16string(table[2].name), u"色");
    EXPECT_EQ(table[2].type, 1);
    EXPECT_EQ(table[6].maximum, 10.0f);
    EXPECT_EQ(table[8].maximum, 2.0f);
    EXPECT_EQ(std::u16string(table[11].name), u"凹凸のタイプ");

    QxWoodParams p;
    // Three elements, because the colour at index 2 fills one for each channel.
    double out[3] = {};
    ASSERT_TRUE(getWoodAnimationValue(p, 0, out));
    EXPECT_DOUBLE_EQ(out[0], 2.0 / 3.0);
    ASSERT_TRUE(getWoodAnimationValue(p, 1, out));
    EXPECT_DOUBLE_EQ(out[0], 2.0 / 3.0);
    EXPECT_FALSE(getWoodAnimationValue(p, 12, out));

    struct Choice {
        double value;
        std::uint8_t expected;
    };
    for (const Choice& c : {Choice{0.0, 0}, Choice{0.33, 0}, Choice{0.34, 1}, Choice{0.66, 1},
                            Choice{0.67, 2}, Choice{1.0, 2}}) {
        ASSERT_TRUE(setWoodAnimationValue(p, 0, &c.value));
        EXPECT_EQ(p.direction, c.expected) << c.value;
        ASSERT_TRUE(setWoodAnimationValue(p, 1, &c.value));
        EXPECT_EQ(p.profile, c.expected) << c.value;
    }
    // Exactly 0.5 still means off; a switch turns on above it.
    const double half = 0.5;
    const double above = 0.51;
    setWoodAnimationValue(p, 4, &half);
    EXPECT_EQ(p.reliefOn, 0);
    setWoodAnimationValue(p, 4, &above);
    EXPECT_EQ(p.reliefOn, 1);
    setWoodAnimationValue(p, 11, &half);
    EXPECT_EQ(p.reliefKind, 0);
    setWoodAnimationValue(p, 11, &above);
    EXPECT_EQ(p.reliefKind, 1);

    // Only the colour is limited.
    const double colour[3] = {1.5, 0.5, -1.0};
    setWoodAnimationValue(p, 2, colour);
    // The channel is truncated, 0.5 x 255 = 127.5 to 127, so reading it back gives 127/255 and not
    // 0.5.
    EXPECT_EQ(p.color, packColor(255, 127, 0));
    ASSERT_TRUE(getWoodAnimationValue(p, 2, out));
    EXPECT_DOUBLE_EQ(out[1], 127.0 / 255.0);
    const double negative = -3.0;
    setWoodAnimationValue(p, 3, &negative);
    EXPECT_EQ(p.mix, -3.0f);
    setWoodAnimationValue(p, 6, &negative);
    // Negative sizes are stored as they come; the lower limit is applied when the pattern is
    // evaluated.
    EXPECT_EQ(p.size, -3.0f);
}

// Runs 3 profiles x 2 relief kinds x 5 bad values x 8 blocks, which makes 240 blocks, each through
// all three shading entries. The bad values are written straight into the bytes at the float
// fields' offsets.
TEST(WoodCoreTest, HostileFloatsGiveFiniteResults) {
    QxRecordingServices services;
    const float hostile[] = {std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), 1e30f, -1e30f};
    const std::size_t floatOffsets[] = {5, 9, 13, 17, 21, 25, 34};
    for (std::uint32_t profile = 0; profile < 3; ++profile) {
        for (std::uint8_t kind = 0; kind < 2; ++kind) {
            QxWoodParams base;
            base.profile = profile;
            base.reliefOn = 1;
            base.reliefKind = kind;
            // Without turbulence the noise would be skipped, and a bad turbulence size would not
            // reach the calculation.
            base.turbulence = 0.3f;
            for (const float bad : hostile) {
                std::vector<std::vector<std::uint8_t>> blocks;
                for (std::size_t offset : floatOffsets) {
                    std::vector<std::uint8_t> bytes = woodCoreBytes(base);
                    storeBlockFloat(bytes.data(), offset, bad);
                    blocks.push_back(bytes);
                }
                // The seven blocks above spoil one float each; this one spoils them together,
                // since one bad field can hide the effect of another.
                std::vector<std::uint8_t> all = woodCoreBytes(base);
                for (std::size_t offset : floatOffsets) {
                    storeBlockFloat(all.data(), offset, bad);
                }
                blocks.push_back(all);
                for (const auto& bytes : blocks) {
                    QxCrossMaterialRecord c = woodCoreCross(bytes, 0.31, -0.42, 0.2);
                    shadeWoodCrossMaterial(c);
                    EXPECT_TRUE(woodCoreFinite(c.diffuse, 3) && woodCoreFinite(c.ambient, 3) &&
                                woodCoreFinite(c.shadingNormal, 3))
                        << profile << " " << bad;
                    // With kind 0 the point is left alone, so the displacement formula itself is
                    // exercised by kind 1.
                    QxDisplacementRecord d = woodCoreDisplacement(bytes, 0.31, -0.42, 0.2);
                    displaceWoodPoint(d);
                    EXPECT_TRUE(woodCoreFinite(d.position, 3)) << profile << " " << bad;
                    QxLightCrossRecord l{};
                    woodCoreHead(l.head, bytes);
                    l.hitPoint[0] = 0.31;
                    l.shadingNormal[2] = 1.0;
                    shadeWoodLightCross(l);
                    EXPECT_TRUE(woodCoreFinite(l.filterColor, 3) &&
                                woodCoreFinite(l.shadingNormal, 3));
                }
            }
        }
    }
}

namespace {

// Depends on its arguments alone and touches no shared state, so several threads may call it at
// once.
float woodCoreThreadSafeNoise(float x, float y, float z) {
    return std::sin(1.3f * x + 0.2f) * std::cos(0.7f * y) * std::sin(1.1f * z + 0.5f);
}

} // namespace

TEST(WoodCoreTest, ConcurrentCallsAgreeWithOneThread) {
    QxRecordingServices services;
    // Takes the place of the recording noise, whose call counter would be shared by the four
    // threads. It has to follow the construction of services.
    pluginServices().signedNoise = woodCoreThreadSafeNoise;
    QxWoodParams p;
    p.turbulence = 0.4f;
    p.reliefOn = 1;
    p.profile = 0;
    const std::vector<std::uint8_t> bytes = woodCoreBytes(p);
    constexpr int count = 400;
    // Folds the diffuse colour and the normal's x into one number per sample, so that a difference
    // in either shows. The caller's vector must already hold count elements, as they are assigned
    // by index.
    auto shadeRange = [&](std::vector<float>& out) {
        for (int i = 0; i < count; ++i) {
            QxCrossMaterialRecord r = woodCoreCross(bytes, 0.01 * i - 2.0, 0.37, 0.1 * (i % 7));
            shadeWoodCrossMaterial(r);
            out[static_cast<std::size_t>(i)] =
                r.diffuse[0] + static_cast<float>(r.shadingNormal[0]);
        }
    };
    std::vector<float> expected(count);
    shadeRange(expected);
    // Sized before the threads start: each thread keeps a reference to its own element, so this
    // vector must not grow while they run.
    std::vector<std::vector<float>> results(4, std::vector<float>(count));
    std::vector<std::thread> threads;
    for (auto& result : results) {
        threads.emplace_back([&shadeRange, &result] { shadeRange(result); });
    }
    // Joining comes before the comparison, which would otherwise read results still being written.
    for (std::thread& t : threads) {
        t.join();
    }
    for (const auto& result : results) {
        // Exact equality is right here, since each thread repeats the same calculation on the same
        // input.
        EXPECT_EQ(result, expected);
    }
}
