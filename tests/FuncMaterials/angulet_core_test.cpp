// The angulet's block (with its 8-byte older layout), animation parameters
// and blend by angle, headless.

#include "FuncMaterials/angulet/core/QxAnguletAnimation.h"
#include "FuncMaterials/angulet/core/QxAnguletParams.h"
#include "FuncMaterials/angulet/core/QxAnguletShading.h"
#include "FuncMaterials/frame/QxAnimationExports.h"
#include "tests/FuncMaterials/plugin_test_services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace angulet {

namespace {

// Encodes through the production writer, so a test that pokes at byte offsets works on the real
// layout.
std::vector<std::uint8_t> anguletCoreBytes(const QxAnguletParams& p) {
    std::vector<std::uint8_t> bytes(anguletBlockSize);
    QxBlockWriter out(bytes.data());
    writeAnguletParams(p, out);
    return bytes;
}

// The older layout is two consecutive floats, transparency first and exponent second, with no
// flags or colours.
std::vector<std::uint8_t> anguletCoreLegacy(float transparency, float exponent) {
    std::vector<std::uint8_t> bytes(8);
    std::memcpy(bytes.data(), &transparency, 4);
    std::memcpy(bytes.data() + 4, &exponent, 4);
    return bytes;
}

// A view ray hitting a surface with normal +z; `r` is |cos| of the angle.
QxCrossMaterialRecord anguletCoreHit(const std::vector<std::uint8_t>& block, double r) {
    QxCrossMaterialRecord rec{};
    // An empty vector becomes a null block of size 0, which is how the tests express a material
    // without stored settings.
    rec.head.block = block.empty() ? nullptr : block.data();
    rec.head.size = static_cast<std::uint32_t>(block.size());
    // For r = 0.6 the direction is (1.6, 0, -1.2), of length 2. Shading that forgot to normalise
    // it would see a cosine of 1.2. The negative z makes the ray run against the normal.
    rec.rayDirection[0] = 2.0 * std::sqrt(1.0 - r * r); // not normalised
    rec.rayDirection[2] = -2.0 * r;
    rec.shadingNormal[2] = 1.0;
    for (int i = 0; i < 3; ++i) {
        rec.ambient[i] = 0.2f;
        rec.diffuse[i] = 0.6f;
        rec.emission[i] = 0.1f;
    }
    rec.opacity = 0.8;
    rec.reflectance = 0.3;
    return rec;
}

} // namespace

// Renders an old block and its hand-converted equivalent side by side, then checks that writing
// one parameter upgrades the old block without changing the picture.
TEST(AnguletBlockTest, LegacyBlockReadsLikeItsTwin) {
    const std::vector<std::uint8_t> legacy = anguletCoreLegacy(0.7f, 2.0f);
    QxAnguletParams twin;
    // The old layout stores transparency and the new one opacity. The subtraction is done in float
    // here so that the exact comparisons below can hold.
    twin.opacity = 1.0f - 0.7f;
    twin.exponent = 2.0f;
    const std::vector<std::uint8_t> current = anguletCoreBytes(twin);
    for (double r : {0.0, 0.3, 0.8, 1.0}) {
        QxCrossMaterialRecord a = anguletCoreHit(legacy, r);
        QxCrossMaterialRecord b = anguletCoreHit(current, r);
        anguletCrossMaterial(a);
        anguletCrossMaterial(b);
        EXPECT_EQ(a.opacity, b.opacity) << r;
        EXPECT_EQ(a.ambient[0], b.ambient[0]);
    }
    double out[3];
    // Parameter 7 is reported as transparency, so the original 0.7 comes back although the
    // parameters hold about 0.3. The tolerance covers the rounding of subtracting from 1 twice.
    ASSERT_TRUE(getAnguletAnimValue(readAnguletParams(legacy.data(), 8), 7, out));
    EXPECT_NEAR(out[0], 0.7, 1e-7);

    // Any set writes 26 bytes that render the same.
    QxRecordingServices services;
    QxHostBlock block(legacy);
    const double on = 1.0;
    ASSERT_TRUE(setAnimationParameterValues<QxAnguletLayout>(&on, 6, &block.data, &block.size));
    // The block has grown from 8 bytes to the current size, so the host's pointer and size are
    // both read again afterwards.
    EXPECT_EQ(block.size, anguletBlockSize);
    const std::vector<std::uint8_t> written = block.bytes();
    QxCrossMaterialRecord c = anguletCoreHit(written, 0.6);
    QxCrossMaterialRecord d = anguletCoreHit(current, 0.6);
    anguletCrossMaterial(c);
    anguletCrossMaterial(d);
    EXPECT_EQ(c.opacity, d.opacity);
}

TEST(AnguletBlockTest, OtherShortSizesReadAsDefaults) {
    QxAnguletParams stored;
    stored.colorOn = true;
    stored.exponent = 4.0f;
    std::vector<std::uint8_t> bytes = anguletCoreBytes(stored);
    // Size 8 is left out because it selects the older layout; 7 and 9 sit on either side of it,
    // and 25 is one byte short of a full block. The bytes hold colorOn and exponent 4, so a
    // partial read would show up against the defaults.
    for (std::int32_t size : {0, 7, 9, 25}) {
        const QxAnguletParams p = readAnguletParams(bytes.data(), size);
        EXPECT_FALSE(p.colorOn) << size;
        EXPECT_TRUE(p.transparencyOn);
        EXPECT_EQ(p.exponent, 1.0f);
        EXPECT_EQ(p.direction, 1);
    }
    bytes.push_back(0xAB); // longer blocks read their first 26 bytes
    EXPECT_TRUE(readAnguletParams(bytes.data(), 27).colorOn);
}

// With default settings the material's own share is 1 - r: nothing is left of the record's opacity
// at r = 1, and all of its 0.8 at r = 0.
TEST(AnguletShadingTest, MissingBlockTurnsTransparentWhereTheSurfaceFacesTheRay) {
    const std::vector<std::uint8_t> none;
    QxCrossMaterialRecord facing = anguletCoreHit(none, 1.0);
    anguletCrossMaterial(facing);
    EXPECT_NEAR(facing.opacity, 0.0, 1e-7);
    QxCrossMaterialRecord edgeOn = anguletCoreHit(none, 0.0);
    anguletCrossMaterial(edgeOn);
    EXPECT_NEAR(edgeOn.opacity, 0.8, 1e-7);
    // Colour, emission and reflectance are off by default.
    EXPECT_EQ(facing.ambient[0], 0.2f);
    EXPECT_EQ(facing.emission[0], 0.1f);
    EXPECT_EQ(facing.reflectance, 0.3);
}

TEST(AnguletShadingTest, LinearTowardsThePerpendicular) {
    QxAnguletParams p;
    p.colorOn = p.emissionOn = p.reflectanceOn = true;
    p.color = packColor(255, 0, 51);
    p.emission = packColor(0, 255, 0);
    p.reflectance = 0.9f;
    p.opacity = 0.25f;
    // With direction 0 the material keeps its own values at r = 1 and reaches the target values at
    // r = 0. Change type 0 selects the linear blend.
    p.direction = 0;
    p.changeType = 0;
    const std::vector<std::uint8_t> block = anguletCoreBytes(p);
    QxCrossMaterialRecord own = anguletCoreHit(block, 1.0);
    anguletCrossMaterial(own);
    EXPECT_NEAR(own.ambient[0], 0.2f, 1e-6f);
    EXPECT_NEAR(own.diffuse[0], 0.6f, 1e-6f);
    EXPECT_NEAR(own.opacity, 0.8, 1e-6);
    EXPECT_NEAR(own.reflectance, 0.3, 1e-6);
    QxCrossMaterialRecord target = anguletCoreHit(block, 0.0);
    anguletCrossMaterial(target);
    EXPECT_NEAR(target.ambient[0], 1.0f, 1e-6f);
    // The blue part of the packed colour is 51, which is 0.2 on the scale from 0 to 1.
    EXPECT_NEAR(target.diffuse[2], 51.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(target.emission[1], 1.0f, 1e-6f);
    EXPECT_NEAR(target.reflectance, 0.9, 1e-6);
    EXPECT_NEAR(target.opacity, 0.25, 1e-6);
    // Half way in angle (45°): acos(1 − r)·2/π with r = cos 45°.
    QxAnguletParams linear = p;
    // The weight here is about 0.811, not 0.5: the curve is linear in acos(1 - r), not in the
    // angle between ray and normal.
    const float t = anguletOwnWeight(linear, std::sqrt(0.5));
    EXPECT_NEAR(t, std::acos(1.0 - std::sqrt(0.5)) * 2.0 / M_PI, 1e-6);
}

TEST(AnguletShadingTest, ExponentialWeights) {
    QxAnguletParams p; // direction 1, exponential, exponent 1
    // The weight is 1 - b^exponent, with b = r for direction 1, so 1 - 0.25 = 0.75 here and 1 -
    // 0.5^2 = 0.75 next.
    EXPECT_NEAR(anguletOwnWeight(p, 0.25), 0.75f, 1e-6f);
    p.exponent = 2.0f;
    EXPECT_NEAR(anguletOwnWeight(p, 0.5), 0.75f, 1e-6f);
    p.direction = 0; // b = sqrt(1 − r²)
    // The exponent is still 2: b = sqrt(1 - 0.36) = 0.8, and its square 0.64 is taken from 1.
    EXPECT_NEAR(anguletOwnWeight(p, 0.6), 1.0f - 0.64f, 1e-6f);
    // A normal a hair longer than 1 stays within the domain.
    EXPECT_TRUE(std::isfinite(anguletOwnWeight(p, 1.0)));
}

// The light record carries a filter colour that the camera record lacks in these tests, so its
// blend is checked separately.
TEST(AnguletShadingTest, LightCrossBlendsItsOwnFields) {
    QxAnguletParams p;
    p.colorOn = true;
    p.color = packColor(0, 0, 255);
    p.opacity = 0.0f;
    const std::vector<std::uint8_t> block = anguletCoreBytes(p);
    QxLightCrossRecord r{};
    r.head.block = block.data();
    r.head.size = anguletBlockSize;
    // The ray runs along the normal instead of against it. Full replacement by the target is still
    // expected, so the sign of the cosine must not matter.
    r.rayDirection[2] = 1.0;
    r.shadingNormal[2] = 1.0;
    r.filterColor[0] = 1.0f;
    r.opacity = 1.0;
    anguletLightCross(r);
    EXPECT_NEAR(r.filterColor[0], 0.0f, 1e-6f);
    EXPECT_NEAR(r.filterColor[2], 1.0f, 1e-6f);
    EXPECT_NEAR(r.ambient[2], 1.0f, 1e-6f);
    EXPECT_NEAR(r.opacity, 0.0, 1e-6);
}

TEST(AnguletAnimationTest, FlagsTableAndRange) {
    QxAnguletParams p;
    const double one = 1.0;
    const double half = 0.5;
    ASSERT_TRUE(setAnguletAnimValue(p, 2, &one));
    EXPECT_TRUE(p.emissionOn);
    // A flag is on at 1 and off at 0.5, so a value half way through an animation does not switch
    // it on.
    ASSERT_TRUE(setAnguletAnimValue(p, 2, &half));
    EXPECT_FALSE(p.emissionOn);
    double out[3] = {-1.0, -1.0, -1.0};
    // Valid parameters run from 0 to 10. The first index past the end is refused, and the output
    // must keep its earlier contents.
    EXPECT_FALSE(getAnguletAnimValue(p, 11, out));
    EXPECT_EQ(out[0], -1.0);
    EXPECT_FALSE(setAnguletAnimValue(p, 11, &one));
    const double rate = 0.1;
    setAnguletAnimValue(p, 10, &rate);
    // The animated value is a rate and the block stores an exponent fifty times as large: 0.1
    // becomes 5, and reading divides it back.
    EXPECT_FLOAT_EQ(p.exponent, 5.0f);
    getAnguletAnimValue(p, 10, out);
    EXPECT_NEAR(out[0], 0.1, 1e-7);
    const double colour[3] = {1.0, 0.5, 2.0};
    setAnguletAnimValue(p, 1, colour);
    // Components are limited to 1 and then truncated: 0.5 * 255 = 127.5 gives 127, and 2.0 gives
    // 255.
    EXPECT_EQ(p.color, packColor(255, 127, 255));
    QxRecordingServices services;
    QxHostBlock block;
    EXPECT_FALSE(setAnimationParameterValues<QxAnguletLayout>(&one, 11, &block.data, &block.size));
    // A refused index must not leave a freshly created block behind in the host.
    EXPECT_EQ(block.size, 0);
    const AnimParam* table = nullptr;
    EXPECT_EQ(animationParameterTable<QxAnguletLayout>(&table), 11);
    // Names are checked at fixed positions because a parameter's index is its place in this table.
    EXPECT_EQ(std::u16string(table[3].name), u"発光色");
    EXPECT_EQ(table[3].type, 1);
    EXPECT_EQ(std::u16string(table[10].name), u"指数変化の強さ");
}

TEST(AnguletShadingTest, HostileFloatsGiveFiniteResults) {
    // 1e30 is finite, so a guard that looks only for NaN and infinity would let it through.
    const float hostile[] = {std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), 1e30f};
    QxAnguletParams base;
    base.colorOn = base.emissionOn = base.reflectanceOn = true;
    for (float value : hostile) {
        // Each offset is the start of a float in the 26-byte block; the last one fills bytes 22 to
        // 25. It is not a multiple of four, hence the memcpy.
        for (int offset : {12, 16, 22}) {
            std::vector<std::uint8_t> bytes = anguletCoreBytes(base);
            std::memcpy(bytes.data() + offset, &value, sizeof value);
            for (std::uint8_t type : {0, 1}) {
                bytes[21] = type;
                // Facing, slanted and edge-on rays are all tried, because powers and inverse
                // cosines tend to fail at the ends of their range.
                for (double r : {0.0, 0.5, 1.0}) {
                    QxCrossMaterialRecord rec = anguletCoreHit(bytes, r);
                    anguletCrossMaterial(rec);
                    EXPECT_TRUE(std::isfinite(rec.opacity) && std::isfinite(rec.reflectance) &&
                                std::isfinite(rec.ambient[0]))
                        << value << " at " << offset;
                }
            }
        }
        // The older layout goes through its own conversion, so both of its floats get the same
        // treatment.
        for (int offset : {0, 4}) {
            std::vector<std::uint8_t> legacy = anguletCoreLegacy(0.5f, 2.0f);
            std::memcpy(legacy.data() + offset, &value, sizeof value);
            QxCrossMaterialRecord rec = anguletCoreHit(legacy, 0.5);
            anguletCrossMaterial(rec);
            EXPECT_TRUE(std::isfinite(rec.opacity));
        }
    }
}

} // namespace angulet
