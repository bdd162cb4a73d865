// The vapor's block, animation parameters and volume march, headless against
// the recording host services.

#include "FuncMaterials/frame/QxAnimationExports.h"
#include "FuncMaterials/nebulo/core/QxVaporAnimation.h"
#include "FuncMaterials/nebulo/core/QxVaporMarch.h"
#include "FuncMaterials/nebulo/core/QxVaporParams.h"
#include "tests/FuncMaterials/plugin_test_services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace vapor {

namespace {

// Writes a full block and then cuts it to `size`, which works for older blocks because they are a
// prefix of the current layout.
std::vector<std::uint8_t> vaporCoreBytes(const QxVaporParams& p,
                                         std::int32_t size = vaporBlockSize) {
    std::vector<std::uint8_t> bytes(vaporBlockSize);
    QxBlockWriter out(bytes.data());
    writeVaporParams(p, out);
    bytes.resize(static_cast<std::size_t>(size));
    return bytes;
}

// A view-ray stretch along +x from the origin over `length`, ending on a
// surface whose normal has x component `normalX`.
QxVolumeEffectRecord vaporCoreViewRecord(const std::vector<std::uint8_t>& block, double length,
                                         std::uint8_t sameObject, double normalX) {
    // Zeroed first, so a test starts with no pattern matrix, inside at 0 and no colour or
    // transparency. An empty block is passed as null with size 0, which reads as the defaults. As
    // the ray runs along +x, normalX is also N·D: -1 enters the object, 1 leaves it.
    QxVolumeEffectRecord r{};
    r.head.block = block.empty() ? nullptr : block.data();
    r.head.size = static_cast<std::uint32_t>(block.size());
    r.startPoint[0] = 0.0;
    r.endPoint[0] = length;
    r.rayDirection[0] = 1.0;
    r.geometricNormal[0] = normalX;
    r.sameObject = sameObject;
    return r;
}

QxVolumeShadowRecord vaporCoreShadowRecord(const std::vector<std::uint8_t>& block, double length) {
    // sameObject and the normal stay 0 here; tests that need an entering or leaving ray set them
    // afterwards.
    QxVolumeShadowRecord r{};
    r.head.block = block.empty() ? nullptr : block.data();
    r.head.size = static_cast<std::uint32_t>(block.size());
    r.endPoint[0] = length;
    r.rayDirection[0] = 1.0;
    return r;
}

// One white light everywhere; counts the queries and releases.
int vaporCoreLightQueries = 0;
int vaporCoreLightReleases = 0;
// Hands the caller four new[] arrays, to be given back to vaporCoreReleaseLight. The unequal
// channels 1, 0.5 and 0.25 let a test check that the light's ratios survive the march.
std::int32_t vaporCoreWhiteLight(const float*, float** colours, float** vectors, float** directions,
                                 char** parallel, std::int32_t* count) {
    ++vaporCoreLightQueries;
    *colours = new float[3]{1.0f, 0.5f, 0.25f};
    *vectors = new float[3]{0.0f, 0.0f, 1.0f};
    *directions = new float[3]{0.0f, 0.0f, -1.0f};
    *parallel = new char[1]{0};
    *count = 1;
    return 1;
}
void vaporCoreReleaseLight(void* colours, void* vectors, void* directions, void* parallel) {
    ++vaporCoreLightReleases;
    delete[] static_cast<float*>(colours);
    delete[] static_cast<float*>(vectors);
    delete[] static_cast<float*>(directions);
    delete[] static_cast<char*>(parallel);
}

// Installs the white light for a scope (inside a QxRecordingServices scope).
struct QxVaporCoreLit {
    // Restores nothing itself: the enclosing QxRecordingServices puts the whole table back, so
    // without one these functions would stay installed for later tests. The counters start at 0
    // for each scope.
    QxVaporCoreLit() {
        vaporCoreLightQueries = 0;
        vaporCoreLightReleases = 0;
        pluginServices().getLight = vaporCoreWhiteLight;
        pluginServices().releaseLightData = vaporCoreReleaseLight;
    }
};

bool vaporCoreFinite(const float* v) {
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

} // namespace

TEST(VaporBlockTest, ShortBlocksReadAsDefaults) {
    QxVaporParams stored;
    stored.opacityChange = 0.7f;
    stored.layers = 5;
    stored.reference[0] = 3.0f;
    // Both sizes are below the 45-byte first group. At 44 bytes the stored opacity change is
    // present in the data, yet the default is still read: a short block is dropped as a whole, not
    // field by field.
    for (std::int32_t size : {0, 44}) {
        const std::vector<std::uint8_t> bytes = vaporCoreBytes(stored, size);
        const QxVaporParams p = readVaporParams(bytes.data(), size);
        EXPECT_FLOAT_EQ(p.opacityChange, 0.1f) << size;
        EXPECT_EQ(p.layers, 2u) << size;
        EXPECT_FLOAT_EQ(p.bottom, -0.6f);
        EXPECT_FLOAT_EQ(p.frequency, 0.4f);
    }
    // 45 bytes: the first group without the reference position.
    const std::vector<std::uint8_t> older = vaporCoreBytes(stored, 45);
    const QxVaporParams p = readVaporParams(older.data(), 45);
    EXPECT_FLOAT_EQ(p.opacityChange, 0.7f);
    EXPECT_EQ(p.layers, 5u);
    EXPECT_FLOAT_EQ(p.reference[0], 0.0f);
    const std::vector<std::uint8_t> current = vaporCoreBytes(stored);
    EXPECT_FLOAT_EQ(readVaporParams(current.data(), vaporBlockSize).reference[0], 3.0f);
}

TEST(VaporBlockTest, OlderBlockIsUpgradedAndCurrentOneRewrittenInPlace) {
    QxRecordingServices services;
    QxVaporParams stored;
    stored.strength = 0.3f;
    stored.castsShadow = 1;
    // The setter may replace this buffer, and the block's destructor frees whichever pointer is
    // left.
    QxHostBlock block(vaporCoreBytes(stored, 45));
    const double value = 0.25;
    // Index 2 is the light influence. The 45-byte block has no room for the reference position, so
    // it must grow, and the fields not addressed by the index must carry over.
    ASSERT_TRUE(setAnimationParameterValues<QxVaporLayout>(&value, 2, &block.data, &block.size));
    EXPECT_EQ(block.size, vaporBlockSize);
    QxVaporParams p = readVaporParams(block.data, block.size);
    EXPECT_FLOAT_EQ(p.lightInfluence, 0.25f);
    EXPECT_FLOAT_EQ(p.strength, 0.3f);
    EXPECT_EQ(p.castsShadow, 1);
    void* const before = block.data;
    // Index 8 is the strength. The block now has the current size, so the value is written into
    // the same buffer and the pointer must not change.
    ASSERT_TRUE(setAnimationParameterValues<QxVaporLayout>(&value, 8, &block.data, &block.size));
    EXPECT_EQ(block.data, before);
    EXPECT_FLOAT_EQ(readVaporParams(block.data, block.size).strength, 0.25f);
}

TEST(VaporBlockTest, IndexBeyondTheTableAnswersTrueAndRewritesTheBlock) {
    QxRecordingServices services;
    QxVaporParams stored;
    stored.top = 0.4f;
    // 50 bytes end in the middle of the reference position: more than the first group, less than a
    // current block.
    QxHostBlock block(vaporCoreBytes(stored, 50));
    // The -7 values are markers: the getter answers true for index 13 but must leave the output
    // alone.
    double out[3] = {-7.0, -7.0, -7.0};
    EXPECT_TRUE(getAnimationParameterValues<QxVaporLayout>(out, 13, block.data, block.size));
    EXPECT_EQ(out[0], -7.0);
    const double value = 1.0;
    // No parameter takes the value, yet the block is still rewritten at the current size with its
    // old contents.
    EXPECT_TRUE(setAnimationParameterValues<QxVaporLayout>(&value, 13, &block.data, &block.size));
    EXPECT_EQ(block.size, vaporBlockSize);
    EXPECT_FLOAT_EQ(readVaporParams(block.data, block.size).top, 0.4f);
    const AnimParam* table = nullptr;
    // 13 entries make 0 … 12 the valid indices, so the 13 used above is the first one past the
    // end.
    EXPECT_EQ(animationParameterTable<QxVaporLayout>(&table), 13);
    EXPECT_EQ(std::u16string(table[0].name), u"色");
    EXPECT_EQ(table[0].type, 1);
    EXPECT_EQ(std::u16string(table[9].name), u"乱れ：層の数");
    // The maximum of 5 is only stated in the table; the setter itself accepts far larger layer
    // counts.
    EXPECT_FLOAT_EQ(table[9].maximum, 5.0f);
    EXPECT_EQ(std::u16string(table[12].name), u"基準点Z");
}

TEST(VaporBlockTest, AnimationValuesConvert) {
    QxVaporParams p;
    double out[3];
    struct Case {
        int index;
        double value;
        double readBack;
    };
    // For index 9, the layer count, 2.9999999995 + 1e-9 passes 3 and truncates to 3, where plain
    // truncation would give 2. Negative counts become 0, and 1e30 stops at 4294967295, the largest
    // 32-bit unsigned value. The shadow switch turns on only above 0.5.
    const Case cases[] = {
        {1, 0.00001, 0.0001},                    // opacity change at least 0.0001
        {4, 0.5, 0.0},                           // 0.5 does not cast shadows
        {4, 0.6, 1.0},          {6, 0.25, 0.25}, // shown 0.25 = bottom -0.5
        {7, 2.5, 2.5},                           // turbulence size: frequency 0.4
        {7, 0.0, 0.0001},                        // a size of 0 comes back as 0.0001
        {9, 2.9999999995, 3.0},                  // truncate(value + 1e-9)
        {9, -4.0, 0.0},         {9, 1e30, 4294967295.0}, {11, -3.5, -3.5},
    };
    // The cases share one parameter set, which is harmless because each reads back the index it
    // has just written.
    for (const Case& c : cases) {
        setVaporAnimValue(p, c.index, &c.value);
        getVaporAnimValue(p, c.index, out);
        // The tolerance is relative above 1 and absolute below. Size 2.5 needs it, since it is
        // stored as the float frequency 0.4 and inverted again on reading.
        EXPECT_NEAR(out[0], c.readBack, 1e-6 * std::max(1.0, std::fabs(c.readBack)))
            << c.index << " " << c.value;
    }
    // A read-back alone can't show what was stored, because matching errors in setter and getter
    // would cancel out. These checks look at the fields themselves; for the size, 1 / 2.5 = 0.4.
    const double bottomShown = 0.25;
    setVaporAnimValue(p, 6, &bottomShown);
    EXPECT_FLOAT_EQ(p.bottom, -0.5f);
    const double size = 2.5;
    setVaporAnimValue(p, 7, &size);
    EXPECT_FLOAT_EQ(p.frequency, 0.4f);
    // One component for each way out of range: above 1 is clamped to 1, below 0 to 0, and NaN
    // becomes 0.
    const double colour[3] = {1.5, -1.0, std::nan("")};
    setVaporAnimValue(p, 0, colour);
    EXPECT_FLOAT_EQ(p.color[0], 1.0f);
    EXPECT_FLOAT_EQ(p.color[1], 0.0f);
    EXPECT_FLOAT_EQ(p.color[2], 0.0f);
}

TEST(VaporMarchTest, StretchEndingWhereTheRayEntersAddsNothing) {
    QxRecordingServices services;
    const std::vector<std::uint8_t> block;
    // Entering: same object, N·D < 0.
    QxVolumeEffectRecord enter = vaporCoreViewRecord(block, 5.0, 1, -1.0);
    vaporVolumeEffect(enter);
    // The stretch before the entry point lies outside the vapor, so nothing is added, but the flag
    // is set for the stretch that follows.
    EXPECT_EQ(enter.inside, 1);
    EXPECT_EQ(enter.transparency[0], 0.0f);
    EXPECT_EQ(enter.color[0], 0.0f);
    // Leaving: vapor added, the ray is outside afterwards.
    QxVolumeEffectRecord leave = vaporCoreViewRecord(block, 5.0, 1, 1.0);
    vaporVolumeEffect(leave);
    EXPECT_EQ(leave.inside, 0);
    EXPECT_GT(leave.transparency[0], 0.0f);
    // The opacity is the same in the first and last channel, so it carries no tint.
    EXPECT_EQ(leave.transparency[0], leave.transparency[2]);
    // Another object's surface: vapor added, still inside.
    QxVolumeEffectRecord other = vaporCoreViewRecord(block, 5.0, 0, -1.0);
    vaporVolumeEffect(other);
    // The record started with inside at 0, so the march itself must have set it to 1.
    EXPECT_EQ(other.inside, 1);
    EXPECT_GT(other.transparency[0], 0.0f);
}

TEST(VaporMarchTest, LongStretchesAreMarchedOverTheirFirstHundredUnits) {
    QxRecordingServices services;
    QxVaporParams p;
    // Once the opacity reaches its limit, stretches of 60, 100 and 150 would all look alike and
    // the comparisons below would prove nothing.
    p.opacityChange = 0.001f; // far from saturation
    const std::vector<std::uint8_t> block = vaporCoreBytes(p);
    // The jitter carries over from march to march. Without a reset before each one, the marches
    // would start at different offsets and the exact comparison below could fail.
    vaporResetJitter();
    QxVolumeEffectRecord hundred = vaporCoreViewRecord(block, 100.0, 1, 1.0);
    vaporVolumeEffect(hundred);
    vaporResetJitter();
    QxVolumeEffectRecord longer = vaporCoreViewRecord(block, 150.0, 1, 1.0);
    vaporVolumeEffect(longer);
    vaporResetJitter();
    QxVolumeEffectRecord shorter = vaporCoreViewRecord(block, 60.0, 1, 1.0);
    vaporVolumeEffect(shorter);
    // Exact equality holds because the stretch of 150 is cut to 100 and so takes the same samples.
    // The next check shows that length still matters below that limit.
    EXPECT_EQ(longer.transparency[0], hundred.transparency[0]);
    EXPECT_GT(hundred.transparency[0], shorter.transparency[0]);
    EXPECT_LE(longer.transparency[0], 1.0f);
}

TEST(VaporMarchTest, StepAtLeastTheStretchMakesOneStep) {
    QxRecordingServices services;
    QxVaporCoreLit lit;
    QxVaporParams p;
    // Longer than the stretch of 2, so a single step covers it.
    p.stepLength = 3.0f;
    const std::vector<std::uint8_t> block = vaporCoreBytes(p);
    vaporResetJitter();
    QxVolumeEffectRecord r = vaporCoreViewRecord(block, 2.0, 1, 1.0);
    vaporVolumeEffect(r);
    // One sample at the jittered start and one at the end.
    EXPECT_EQ(vaporCoreLightQueries, 2);
    // As many releases as queries: the march gives back the light arrays of every sample.
    EXPECT_EQ(vaporCoreLightReleases, 2);
    // Also keeps the ratio below from dividing by zero.
    EXPECT_GT(r.color[0], 0.0f);
    // Lit colour = light × vapor colour: channels keep the light's ratios.
    EXPECT_NEAR(r.color[1] / r.color[0], 0.5f, 1e-5f);
}

TEST(VaporMarchTest, NoLayersOrWeakTurbulenceGiveUniformDensity) {
    QxRecordingServices services;
    const float point[3] = {0.3f, 1.7f, -2.2f};
    // Zero layers, and in the next call a strength of 0.01, both give exactly 0.5, the density
    // without turbulence.
    EXPECT_EQ(vaporDensity(point, 1.0f, 0, 0.8f, -0.6f, true), 0.5f);
    EXPECT_EQ(vaporDensity(point, 0.01f, 3, 0.8f, -0.6f, true), 0.5f);
    // The count shows that the uniform cases return before asking for noise, rather than computing
    // it and scaling it away.
    EXPECT_EQ(services.log().noiseCalls, 0);
    // With normal strength and layers the density must differ, which rules out a function that
    // answers 0.5 for everything.
    EXPECT_NE(vaporDensity(point, 1.0f, 3, 0.8f, -0.6f, true), 0.5f);
}

TEST(VaporMarchTest, DarkPointsSkipTheExtraOctaves) {
    QxRecordingServices services;
    const float point[3] = {0.3f, 1.7f, -2.2f};
    vaporDensity(point, 1.0f, 4, 0.8f, -0.6f, false);
    // The last argument tells whether the point is lit. An unlit one gets the base noise only,
    // whatever its layer count.
    EXPECT_EQ(services.log().noiseCalls, 1);
    vaporDensity(point, 1.0f, 4, 0.8f, -0.6f, true);
    // The log keeps counting across calls: 1 from the unlit call, then 1 base and 3 extra octaves
    // for the 4 layers of the lit one.
    EXPECT_EQ(services.log().noiseCalls, 1 + 1 + 3);
}

TEST(VaporMarchTest, LayerCountIsCappedAtTwentyFourExtraOctaves) {
    QxRecordingServices services;
    const float points[][3] = {{0.3f, 1.7f, -2.2f}, {5.1f, -0.4f, 0.9f}, {-3.3f, 2.2f, 7.7f}};
    for (const auto& point : points) {
        // 25 layers are one base octave plus 24 extra ones, the largest count that runs in full.
        const float capped = vaporDensity(point, 1.0f, 25, 0.8f, -0.6f, true);
        // Without the cap this call would loop about 10^8 times for a single point.
        const float huge = vaporDensity(point, 1.0f, 100000000u, 0.8f, -0.6f, true);
        EXPECT_NEAR(huge, capped, 1e-7f);
    }
    // A whole march with 10^8 layers finishes like one with 25.
    QxVaporCoreLit lit;
    QxVaporParams p;
    p.layers = 100000000u;
    const std::vector<std::uint8_t> hugeBlock = vaporCoreBytes(p);
    p.layers = 25;
    const std::vector<std::uint8_t> cappedBlock = vaporCoreBytes(p);
    // Both marches must start from the same jitter, or they would sample different points and
    // differ for a reason other than the layer count.
    vaporResetJitter();
    QxVolumeEffectRecord a = vaporCoreViewRecord(hugeBlock, 4.0, 1, 1.0);
    vaporVolumeEffect(a);
    vaporResetJitter();
    QxVolumeEffectRecord b = vaporCoreViewRecord(cappedBlock, 4.0, 1, 1.0);
    vaporVolumeEffect(b);
    EXPECT_NEAR(a.transparency[0], b.transparency[0], 1e-7f);
    EXPECT_NEAR(a.color[0], b.color[0], 1e-7f);
}

TEST(VaporMarchTest, WithoutLightsOnlyOpacityGrows) {
    QxRecordingServices services;
    const std::vector<std::uint8_t> block;
    float previous = 0.0f;
    for (double length : {1.0, 4.0, 16.0}) {
        // Resetting the jitter leaves length as the only thing that changes between the rounds.
        vaporResetJitter();
        QxVolumeEffectRecord r = vaporCoreViewRecord(block, length, 1, 1.0);
        vaporVolumeEffect(r);
        // The recording getLight reports no lights, so nothing can add colour while the opacity
        // still builds up.
        EXPECT_EQ(r.color[0], 0.0f);
        EXPECT_EQ(r.color[2], 0.0f);
        EXPECT_GT(r.transparency[0], previous);
        EXPECT_LE(r.transparency[0], 1.0f);
        previous = r.transparency[0];
    }
}

TEST(VaporMarchTest, ShadowRaysNeedTheCastsShadowByteAndAFullBlock) {
    QxRecordingServices services;
    QxVaporParams p;
    // castsShadow is 0 by default, so a full block alone doesn't make the vapor cast a shadow.
    const std::vector<std::uint8_t> noShadow = vaporCoreBytes(p);
    QxVolumeShadowRecord r = vaporCoreShadowRecord(noShadow, 5.0);
    vaporVolumeShadow(r);
    EXPECT_EQ(r.transmission[0], 0.0f);
    EXPECT_EQ(r.inside, 0);

    p.castsShadow = 1;
    // Cutting at 44 removes just the castsShadow byte at offset 44. The block then reads as
    // defaults, where the flag is off, so the 1 set above has no effect.
    const std::vector<std::uint8_t> short44 = vaporCoreBytes(p, 44);
    QxVolumeShadowRecord s = vaporCoreShadowRecord(short44, 5.0);
    vaporVolumeShadow(s);
    EXPECT_EQ(s.transmission[0], 0.0f);
    EXPECT_EQ(s.inside, 0);
    // The same 44 bytes still render the vapor for view rays.
    QxVolumeEffectRecord view = vaporCoreViewRecord(short44, 5.0, 1, 1.0);
    vaporVolumeEffect(view);
    EXPECT_GT(view.transparency[0], 0.0f);

    const std::vector<std::uint8_t> casting = vaporCoreBytes(p);
    QxVolumeShadowRecord c = vaporCoreShadowRecord(casting, 5.0);
    // Same object and a normal along the ray: the shadow ray leaves the vapor, so the stretch
    // behind it is marched.
    c.sameObject = 1;
    c.geometricNormal[0] = 1.0;
    vaporVolumeShadow(c);
    // Despite its name, the field stays 0 when the vapor casts no shadow and rises when it does.
    EXPECT_GT(c.transmission[0], 0.0f);
    EXPECT_LE(c.transmission[0], 1.0f);
    EXPECT_EQ(c.inside, 0);
    QxVolumeShadowRecord entering = vaporCoreShadowRecord(casting, 5.0);
    entering.sameObject = 1;
    entering.geometricNormal[0] = -1.0;
    vaporVolumeShadow(entering);
    // Shadow rays follow the same entry rule as view rays: the flag is set and nothing is added.
    EXPECT_EQ(entering.inside, 1);
    EXPECT_EQ(entering.transmission[0], 0.0f);
}

TEST(VaporMarchTest, HostileFloatsGiveFiniteResults) {
    QxRecordingServices services;
    QxVaporCoreLit lit;
    // 1e30 is finite, but multiplying two such floats overflows to infinity, so checking the
    // inputs with isfinite alone would not be enough.
    const float hostile[] = {std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), 1e30f};
    // The gaps at 32 and 44 are the layer count and the castsShadow byte, which are not floats.
    // This list has to follow the block layout if that changes.
    std::vector<int> floatOffsets = {0, 4, 8, 12, 16, 20, 24, 28, 36, 40, 45, 49, 53};
    QxVaporParams base;
    base.castsShadow = 1;
    for (float value : hostile) {
        std::vector<std::vector<std::uint8_t>> blocks;
        for (int offset : floatOffsets) {
            std::vector<std::uint8_t> bytes = vaporCoreBytes(base);
            // memcpy is needed because the offsets from 45 on are not aligned for a float.
            std::memcpy(bytes.data() + offset, &value, sizeof value);
            blocks.push_back(bytes);
        }
        // Single bad fields and all of them together make 14 blocks per value. The combined block
        // reaches mixtures, such as infinity minus infinity, that one bad field may not.
        std::vector<std::uint8_t> all = vaporCoreBytes(base);
        for (int offset : floatOffsets) {
            std::memcpy(all.data() + offset, &value, sizeof value);
        }
        blocks.push_back(all);
        for (const std::vector<std::uint8_t>& bytes : blocks) {
            // The normal points along the ray, so the stretch is really marched; an entering ray
            // would pass without testing anything.
            QxVolumeEffectRecord v = vaporCoreViewRecord(bytes, 3.0, 1, 1.0);
            vaporVolumeEffect(v);
            EXPECT_TRUE(vaporCoreFinite(v.color)) << value;
            EXPECT_TRUE(vaporCoreFinite(v.transparency)) << value;
            QxVolumeShadowRecord s = vaporCoreShadowRecord(bytes, 3.0);
            vaporVolumeShadow(s);
            EXPECT_TRUE(vaporCoreFinite(s.transmission)) << value;
            double out[3];
            for (int index = 0; index < vaporAnimParamCount; ++index) {
                // Reading the animation values divides and rescales the stored floats, so they are
                // checked apart from the march.
                getVaporAnimValue(readVaporParams(bytes.data(), vaporBlockSize), index, out);
                EXPECT_TRUE(std::isfinite(out[0])) << index;
            }
        }
    }
}

TEST(VaporMarchTest, HugeNegativeStepEndsTheMarch) {
    // The jittered start lies far before the stretch, where single-precision
    // steps of 0.005 no longer advance t: the march still ends.
    QxRecordingServices services;
    QxVaporCoreLit lit;
    QxVaporParams p;
    // Near 1e9 neighbouring floats are 64 apart, so adding 0.005 gives back the same number, and a
    // loop that only waits for t to reach the end would never finish.
    p.stepLength = -1e9f;
    const std::vector<std::uint8_t> block = vaporCoreBytes(p);
    vaporResetJitter();
    QxVolumeEffectRecord r = vaporCoreViewRecord(block, 3.0, 1, 1.0);
    vaporVolumeEffect(r);
    EXPECT_GT(vaporCoreLightQueries, 1);
    // One sample at the start and one per step, as in the single-step test, so 40001 queries stand
    // for at most 40000 steps.
    EXPECT_LE(vaporCoreLightQueries, 40001);
}

TEST(VaporMarchTest, PatternMatrixMovesTheNoise) {
    QxRecordingServices services;
    QxVaporParams p;
    // Keeps the opacity well below its limit, so a shifted pattern can still change the result.
    p.opacityChange = 0.05f;
    const std::vector<std::uint8_t> block = vaporCoreBytes(p);
    vaporResetJitter();
    QxVolumeEffectRecord plain = vaporCoreViewRecord(block, 6.0, 1, 1.0);
    vaporVolumeEffect(plain);
    // The identity matrix gives the same result as no matrix.
    vaporResetJitter();
    QxVolumeEffectRecord identity = vaporCoreViewRecord(block, 6.0, 1, 1.0);
    identity.head.hasTransform = 1;
    // Entries 0, 5 and 10 are the diagonal of a matrix stored by rows of four.
    identity.head.patternMatrix[0] = identity.head.patternMatrix[5] =
        identity.head.patternMatrix[10] = 1.0;
    vaporVolumeEffect(identity);
    // Multiplying by 1 and adding 0 changes no bits, so exact equality is fair here.
    EXPECT_EQ(identity.transparency[0], plain.transparency[0]);
    // A translation moves the pattern point.
    vaporResetJitter();
    QxVolumeEffectRecord moved = identity;
    // The copy was taken after a march and still holds its result; clearing it makes the value
    // checked below come from this march alone.
    moved.transparency[0] = moved.transparency[1] = moved.transparency[2] = 0.0f;
    // Entry 7 is the last column of the second row, so the pattern point moves by 1.3 along y.
    moved.head.patternMatrix[7] = 1.3;
    vaporVolumeEffect(moved);
    EXPECT_NE(moved.transparency[0], plain.transparency[0]);
}

} // namespace vapor
