/*
 * Drives one triangle primitive whose material carries small plug-in functions, and checks what
 * the host hands to them and what it takes back. A test adds bindings with a short parameter
 * block, sets the entry points it needs, then casts a view or shadow ray or calls a shading or
 * volume method directly. The block's first byte tells a plug-in which binding it serves and in
 * several of them selects the behaviour. The plug-ins leave what they saw in file-level variables,
 * which the fixture resets before each test.
 */
#include "figures/groups/QxGroupNode.h"
#include "render/primitives/QxMaterialPluginCalls.h"
#include "render/primitives/QxPluginCalls.h"
#include "render/primitives/QxShading.h"
#include "tests/render/ray_primitive_test_support.h"
#include "tests/render/surface_sample_checks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// What the test plug-ins saw, call by call (the tests run on one thread).
struct PluginCallLog {
    int blockId = 0;
    std::uint32_t size = 0;
    float diffuse = 0.0f;
    // A byte copy of the record, so it can be read after the call. The block pointer in it is only
    // an address, which is why blockId is taken while the call runs.
    QxShadingRecord head{};
};
std::vector<PluginCallLog> pluginCalls;

int pluginBlockId(const QxShadingRecord& head) {
    // -1 is outside the range of a byte, so a missing block cannot look like an id.
    return head.block != nullptr ? *static_cast<const std::uint8_t*>(head.block) : -1;
}

void logPluginCall(const QxShadingRecord& head, float diffuse) {
    PluginCallLog entry;
    entry.blockId = pluginBlockId(head);
    entry.size = head.size;
    entry.diffuse = diffuse;
    std::memcpy(static_cast<void*>(&entry.head), &head, sizeof head);
    pluginCalls.push_back(entry);
}

// Halves the diffuse red; a block whose first byte is 66 reports a hole.
void crossHalving(QxCrossMaterialRecord* record) {
    // Logged before the halving, so an entry shows the diffuse red as the binding received it.
    logPluginCall(record->head, record->diffuse[0]);
    record->diffuse[0] *= 0.5f;
    record->hole = pluginBlockId(record->head) == 66 ? 1 : 0;
}

void crossBump(QxCrossMaterialRecord* record) {
    record->shadingNormal[0] = 1.0;
    record->shadingNormal[2] = 0.0;
}

// Writes every field that is not in/out; the host must ignore all of it.
void crossScribbling(QxCrossMaterialRecord* record) {
    // This also overwrites the block pointer and the size, so the host must not take anything from
    // the head after the call.
    std::memset(static_cast<void*>(&record->head), 0x5A, sizeof record->head);
    for (int k = 0; k < 3; ++k) {
        record->hitPoint[k] = record->rayOrigin[k] = record->rayDirection[k] = 1e30;
        record->reflectionColor[k] = 7.0f;
    }
    std::memset(record->reserved1, 0x77, sizeof record->reserved1);
}

// The block's first byte chooses: 1 full pass (filter 1, opacity 0), 2 opacity
// 0.99995, 3 opacity 0.9999, 4 scribbling over the in-only fields.
void lightCrossByBlock(QxLightCrossRecord* record) {
    // For this record the log's diffuse field holds the incoming filter red, before the switch
    // changes it.
    logPluginCall(record->head, record->filterColor[0]);
    switch (pluginBlockId(record->head)) {
    case 1:
        record->filterColor[0] = record->filterColor[1] = record->filterColor[2] = 1.0f;
        record->opacity = 0.0;
        break;
    // 0.99995 and 0.9999 lie on either side of the limit from which a surface lets no light
    // through.
    case 2: record->opacity = 0.99995; break;
    case 3: record->opacity = 0.9999; break;
    case 4:
        for (int k = 0; k < 3; ++k) {
            record->hitPoint[k] = record->rayOrigin[k] = record->rayDirection[k] = -5.0;
            record->lightColor[k] = record->ambient[k] = record->specular[k] = 9.0f;
        }
        record->shininess = record->reflectance = record->roughness = 42.0;
        break;
    default: break;
    }
}

struct BrdfSeen {
    // -1 means that no BRDF was called, as opposed to a call with 0 lights. The null pointers
    // alone could not tell the two apart.
    std::int32_t count = -1;
    const void* colors = nullptr;
    const void* vectors = nullptr;
    const void* flags = nullptr;
    float firstLightRed = 0.0f;
    double firstVectorZ = 0.0;
};
BrdfSeen brdfSeen;

void brdfAddingNothing(QxBrdfRecord* record) {
    brdfSeen.count = record->lightCount;
    brdfSeen.colors = record->lightColors;
    brdfSeen.vectors = record->lightVectors;
    brdfSeen.flags = record->lightAtInfinity;
    // Without lights the arrays are null, so they may be read only behind this check. The values
    // are copied now, and the pointers are kept just for comparison.
    if (record->lightCount > 0) {
        brdfSeen.firstLightRed = record->lightColors[0];
        brdfSeen.firstVectorZ = record->lightVectors[2];
    }
}

void brdfAddingQuarter(QxBrdfRecord* record) {
    record->result[0] += 0.25f;
}

bool builtInShaderCalled = false;
void shaderSpy(double[3], const Qx3DPoint&, std::span<const Qx3DPoint>, std::span<const Qx3DPoint>,
               std::span<const QxLightColor>, const Qx3DPoint&, const QxSurfaceSample&,
               const float[3]) {
    builtInShaderCalled = true;
}

// The block's first byte is the inside byte this call leaves.
void volumeSettingInside(QxVolumeEffectRecord* record) {
    record->inside = static_cast<std::uint8_t>(pluginBlockId(record->head));
    record->color[0] += 0.5f;
}

void volumeShadowHalving(QxVolumeShadowRecord* record) {
    record->transmission[1] *= 0.5f;
    // Hands sameObject back through inside, which is how the test gets to see it.
    record->inside = record->sameObject;
}

// A binding with a one-byte block holding id and the given entry points.
std::unique_ptr<QxFunctionalMaterial> pluginBinding(std::uint8_t id) {
    auto binding = std::make_unique<QxFunctionalMaterial>();
    // The parameter id is gone once this function returns, while the tests still read it through
    // the block, so the block has to hold its own byte. Entry points stay unset here, and a test
    // assigns those it needs.
    binding->setParameterBlock(&id, 1);
    return binding;
}

class MaterialPluginCallsTest : public ::testing::Test {
protected:
    void SetUp() override {
        pluginCalls.clear();
        brdfSeen = {};
        builtInShaderCalled = false;
    }
    // One test swaps the global shader. Restoring it here rather than in that test also covers an
    // early return from a failed ASSERT.
    void TearDown() override { currentShadingFunction = &defaultShade; }

    QxFunctionalMaterial& addBinding(std::uint8_t id) {
        scene.material.addEffect(pluginBinding(id));
        // The material has taken the binding over, so it is fetched back as the last effect to let
        // the caller set its entry points.
        return *scene.material.getEffect(scene.material.getEffectCount() - 1);
    }

    RenderTriangleScene scene;
};

TEST_F(MaterialPluginCallsTest, CrossMaterialBindingsChainInOrder) {
    addBinding(10).getCrossMaterial = toPluginEntryPoint(&crossHalving);
    addBinding(20); // no entry point: skipped
    QxFunctionalMaterial& second = addBinding(30);
    second.getCrossMaterial = toPluginEntryPoint(&crossHalving);
    // 0x1e is 30, so the id stays and only the size changes. The length is passed explicitly
    // because the block contains zero bytes.
    second.setParameterBlock("\x1e\x00\x00", 3);
    const RenderViewHit hit = castViewRay(scene.primitive, {0.2, 0.2, 5}, {0, 0, -1});
    ASSERT_TRUE(hit.hit);
    ASSERT_EQ(pluginCalls.size(), 2u);
    EXPECT_EQ(pluginCalls[0].blockId, 10);
    EXPECT_EQ(pluginCalls[0].size, 1u);
    EXPECT_EQ(pluginCalls[1].blockId, 30);
    EXPECT_EQ(pluginCalls[1].size, 3u);
    // A diffuse red of d reaches the second binding as d / 2 and the hit as d / 4.
    EXPECT_EQ(pluginCalls[1].diffuse, pluginCalls[0].diffuse * 0.5f);
    EXPECT_EQ(hit.sample.diffuse[0], pluginCalls[0].diffuse * 0.25f);
}

TEST_F(MaterialPluginCallsTest, HoleStopsTheLaterBindingsAndRefusesTheHit) {
    addBinding(66).getCrossMaterial = toPluginEntryPoint(&crossHalving);
    addBinding(10).getCrossMaterial = toPluginEntryPoint(&crossHalving);
    EXPECT_FALSE(castViewRay(scene.primitive, {0.2, 0.2, 5}, {0, 0, -1}).hit);
    // Id 66 was logged before it reported the hole, and id 10 was not called at all.
    EXPECT_EQ(pluginCalls.size(), 1u);
}

TEST_F(MaterialPluginCallsTest, BumpBendsOnlyTheShadingNormal) {
    addBinding(1).getCrossMaterial = toPluginEntryPoint(&crossBump);
    const RenderViewHit hit = castViewRay(scene.primitive, {0.2, 0.2, 5}, {0, 0, -1});
    ASSERT_TRUE(hit.hit);
    EXPECT_EQ(hit.shadingNormal, Qx3DPoint(1, 0, 0));
    EXPECT_EQ(hit.geometricNormal, Qx3DPoint(0, 0, 1));
}

TEST_F(MaterialPluginCallsTest, WritesOutsideInOutFieldsChangeNothing) {
    const RenderViewHit plain = castViewRay(scene.primitive, {0.2, 0.2, 5}, {0, 0, -1});
    // At full opacity no light would pass with or without the plug-in, and two equal zeros would
    // prove nothing. 0.5 gives a transmission that a stray write could change.
    scene.material.setOpacity(0.5f);
    scene.refreshSample();
    const RenderShadowHit plainShadow =
        castShadowRay(scene.primitive, {0.2, 0.2, 5}, {0, 0, -10});
    QxFunctionalMaterial& binding = addBinding(4);
    binding.getCrossMaterial = toPluginEntryPoint(&crossScribbling);
    binding.getLightCrossParams = toPluginEntryPoint(&lightCrossByBlock);
    const RenderShadowHit scribbledShadow =
        castShadowRay(scene.primitive, {0.2, 0.2, 5}, {0, 0, -10});
    // The plain view hit was taken at opacity 1, so the material goes back to that before the
    // comparison.
    scene.material.setOpacity(1.0f);
    scene.refreshSample();
    const RenderViewHit scribbled = castViewRay(scene.primitive, {0.2, 0.2, 5}, {0, 0, -1});
    ASSERT_TRUE(scribbled.hit);
    EXPECT_EQ(scribbled.t, plain.t);
    EXPECT_EQ(scribbled.shadingNormal, plain.shadingNormal);
    expectSameShadingValues(scribbled.sample, plain.sample);
    ASSERT_TRUE(scribbledShadow.hit);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(scribbledShadow.transmission[k], plainShadow.transmission[k]);
    }
    EXPECT_EQ(scribbledShadow.refractiveIndex, plainShadow.refractiveIndex);
}

TEST_F(MaterialPluginCallsTest, LightCrossOpacityDecidesTheTransmission) {
    struct {
        std::uint8_t id;
        double expected;
    } cases[] = {{1, 1.0}, {2, 0.0}, {3, 0.0001}};
    // The diffuse byte 0x80 as a float, about 0.502. Case 3 expects (1 - 0.9999) * 0.502, about
    // 0.00005, while case 1 sets the filter to 1 itself and needs no such factor.
    const double filter = static_cast<float>(0x80 * 0.003921568859368563);
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.id));
        // Bindings of earlier cases would otherwise chain with the new one. The call log is not
        // cleared, so its entry 0 below comes from the first case.
        scene.material.clearEffects();
        addBinding(c.id).getLightCrossParams = toPluginEntryPoint(&lightCrossByBlock);
        const RenderShadowHit shadow = castShadowRay(scene.primitive, {0.2, 0.2, 5}, {0, 0, -10});
        ASSERT_TRUE(shadow.hit);
        const double scale = c.id == 3 ? filter : 1.0;
        EXPECT_NEAR(shadow.transmission[0], c.expected * scale, 1e-12);
    }
    ASSERT_FALSE(pluginCalls.empty());
    EXPECT_EQ(pluginCalls[0].diffuse, static_cast<float>(filter)); // filter starts as diffuse
}

TEST_F(MaterialPluginCallsTest, BrdfReplacesTheBuiltInShader) {
    currentShadingFunction = &shaderSpy;
    double colour[3] = {0.0, 0.0, 0.0};
    const float ambient[3] = {1.0f, 1.0f, 1.0f};
    // The vector has length 3 and the direction length 1, so the z value the plug-in sees shows
    // which of the two it was given.
    const Qx3DPoint vectors[] = {{0, 0, 3}};
    const Qx3DPoint directions[] = {{0, 0, 1}};
    const QxLightColor colours[] = {{0.75f, 1.0f, 1.0f}};
    const std::uint8_t flags[] = {1};
    const QxShadeLights lights{vectors, directions, colours, flags};
    scene.primitive.shade(colour, {0.2, 0.2, 0}, {0, 0, 1}, lights, {0, 0, 5}, {0, 0, -1},
                          scene.sample, ambient, nullptr);
    EXPECT_TRUE(builtInShaderCalled);

    builtInShaderCalled = false;
    addBinding(1).brdf = toPluginEntryPoint(&brdfAddingNothing);
    scene.primitive.shade(colour, {0.2, 0.2, 0}, {0, 0, 1}, lights, {0, 0, 5}, {0, 0, -1},
                          scene.sample, ambient, nullptr);
    EXPECT_FALSE(builtInShaderCalled);
    EXPECT_EQ(colour[0], 0.0);
    EXPECT_EQ(colour[2], 0.0);
    EXPECT_EQ(brdfSeen.count, 1);
    EXPECT_EQ(brdfSeen.firstLightRed, 0.75f);
    EXPECT_EQ(brdfSeen.firstVectorZ, 3.0);

    // Both bindings now run, and the result builds on the colour passed in: 0.5 + 0 + 0.25 = 0.75.
    addBinding(2).brdf = toPluginEntryPoint(&brdfAddingQuarter);
    colour[0] = 0.5;
    scene.primitive.shade(colour, {0.2, 0.2, 0}, {0, 0, 1}, lights, {0, 0, 5}, {0, 0, -1},
                          scene.sample, ambient, nullptr);
    EXPECT_EQ(colour[0], 0.75);
}

TEST_F(MaterialPluginCallsTest, BrdfWithoutLightsSeesNullArrays) {
    addBinding(1).brdf = toPluginEntryPoint(&brdfAddingNothing);
    double colour[3] = {0.0, 0.0, 0.0};
    const float ambient[3] = {1.0f, 1.0f, 1.0f};
    scene.primitive.shade(colour, {0.2, 0.2, 0}, {0, 0, 1}, QxShadeLights{}, {0, 0, 5},
                          {0, 0, -1}, scene.sample, ambient, nullptr);
    EXPECT_EQ(brdfSeen.count, 0);
    EXPECT_EQ(brdfSeen.colors, nullptr);
    EXPECT_EQ(brdfSeen.vectors, nullptr);
    EXPECT_EQ(brdfSeen.flags, nullptr);
}

TEST_F(MaterialPluginCallsTest, StayInsideIsNeverCleared) {
    addBinding(1).getVolumeEffect = toPluginEntryPoint(&volumeSettingInside);
    // The first call leaves inside at 1 and this one writes 0, yet the result stays true. Both
    // calls add 0.5 to the red, which gives 1.0.
    addBinding(0).getVolumeEffect = toPluginEntryPoint(&volumeSettingInside);
    EXPECT_TRUE(scene.primitive.hasVolumeEffect());
    EXPECT_FALSE(scene.primitive.hasVolumeShadow());
    double colour[3] = {0.0, 0.0, 0.0};
    double opacity[3] = {0.25, 0.25, 0.25};
    bool inside = false;
    const Qx3DPoint p;
    scene.primitive.getVolumeEffect(colour, opacity, inside, nullptr, p, p, p, p, p, 0);
    EXPECT_TRUE(inside);
    EXPECT_EQ(colour[0], 1.0);
    EXPECT_EQ(opacity[0], 0.25);
}

TEST_F(MaterialPluginCallsTest, VolumeShadowSeesSameObjectAndScalesTransmission) {
    addBinding(1).getVolumeShadow = toPluginEntryPoint(&volumeShadowHalving);
    double transmission[3] = {1.0, 1.0, 1.0};
    bool inside = false;
    const Qx3DPoint p;
    const float colour[3] = {1.0f, 1.0f, 1.0f};
    scene.primitive.getVolumeShadow(transmission, inside, nullptr, p, p, p, colour, p, p, true);
    EXPECT_FALSE(inside); // no crossed primitive: not the same object
    EXPECT_EQ(transmission[1], 0.5);
    // A different primitive of the same figure: what counts as the same object is decided by the
    // figure, not by the primitive's address.
    const QxTriangleRayPrimitive twin(*scene.figure);
    scene.primitive.getVolumeShadow(transmission, inside, &twin, p, p, p, colour, p, p, false);
    EXPECT_TRUE(inside);
    EXPECT_EQ(transmission[1], 0.25);
}

TEST_F(MaterialPluginCallsTest, HeadCarriesTheGroupFrameOrNone) {
    addBinding(1).getCrossMaterial = toPluginEntryPoint(&crossHalving);
    ASSERT_TRUE(castViewRay(scene.primitive, {0.2, 0.2, 5}, {0, 0, -1}).hit);
    ASSERT_EQ(pluginCalls.size(), 1u);
    // A reference into the log. The second cast appends to the log and may move its entries, so
    // plain is read only before that cast.
    const QxShadingRecord& plain = pluginCalls[0].head;
    EXPECT_EQ(plain.hasTransform, 0);
    EXPECT_EQ(plain.boxMin[0], 0.0);
    EXPECT_EQ(plain.boxMax[1], 1.0);
    // An identity matrix would have 1 here, so a plug-in has to look at hasTransform before it
    // uses the matrix.
    EXPECT_EQ(plain.patternMatrix[0], 0.0);

    // A quarter turn about z and a shift: world-to-group and its inverse.
    QxGroupNode group;
    const double toGroup[16] = {0, 1, 0, -2, -1, 0, 0, 1, 0, 0, 1, -3, 0, 0, 0, 1};
    const double toWorld[16] = {0, -1, 0, 1, 1, 0, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1};
    group.worldToPosed = Qx3DTMatrix(toGroup);
    group.posedToWorld = Qx3DTMatrix(toWorld);
    scene.figure->setGroup(&group);
    ASSERT_TRUE(castViewRay(scene.primitive, {0.2, 0.2, 5}, {0, 0, -1}).hit);
    // The group is destroyed before the fixture's scene, so the figure must let go of it here.
    scene.figure->setGroup(nullptr);
    ASSERT_EQ(pluginCalls.size(), 2u);
    const QxShadingRecord& grouped = pluginCalls[1].head;
    EXPECT_EQ(grouped.hasTransform, 1);
    // The group frame has x' = y - 2, y' = 1 - x and z' = z - 3, applied to the figure's box from
    // (0, 0, 0) to (1, 1, 0).
    const double boxMin[3] = {-2, 0, -3};
    const double boxMax[3] = {-1, 1, -3};
    for (int k = 0; k < 3; ++k) {
        EXPECT_DOUBLE_EQ(grouped.boxMin[k], boxMin[k]);
        EXPECT_DOUBLE_EQ(grouped.boxMax[k], boxMax[k]);
    }
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(grouped.patternMatrix[i], toGroup[i]);
    }
    // Column after column of the group-to-world 3 x 3.
    const double normal[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(grouped.normalMatrix[i], normal[i]);
    }
    for (std::uint8_t byte : grouped.reserved0) {
        EXPECT_EQ(byte, 0);
    }
}

} // namespace
