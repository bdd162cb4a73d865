// The records cross into a separately built plug-in: the fixture writes
// 1000 + offset + element into every out and in/out field it receives, and
// the host reads each value back at its own field.

#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "render/primitives/QxMaterialDisplacement.h"
#include "render/primitives/QxPluginCalls.h"
#include "tests/figures/triangle_mesh_fixtures.h"
#include "tests/materials/plugins/plugin_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <memory>

namespace {

template <class Value, std::size_t N>
void expectMarked(const Value (&field)[N], std::size_t offset) {
    for (std::size_t k = 0; k < N; ++k) {
        EXPECT_EQ(field[k], static_cast<Value>(1000 + offset + k)) << "offset " << offset;
    }
}

template <class Value> void expectMarked(const Value& field, std::size_t offset) {
    EXPECT_EQ(field, static_cast<Value>(1000 + offset));
}

#define EXPECT_MARKED(record, field) expectMarked(record.field, offsetof(decltype(record), field))

template <class Record> Record zeroedRecord() {
    Record record;
    std::memset(static_cast<void*>(&record), 0, sizeof record);
    return record;
}

class PluginRecordBoundaryTest : public PluginFolderTest {
protected:
    void SetUp() override {
        PluginFolderTest::SetUp();
        install("valid.kfm", folders.programMaterials);
        install("plain.kfm", folders.programMaterials);
        install("sky.kfb", folders.programBackgrounds);
        ASSERT_TRUE(QxFunctionalMaterial::bindById(u"km.test", binding));
        const std::uint8_t block[] = {7, 8, 9};
        binding.setParameterBlock(block, 3);
    }
    QxShadingRecord lastHead() {
        QxShadingRecord head;
        fixtureExport<void (*)(QxShadingRecord*)>(binding.module, "fixture_lastHead")(&head);
        return head;
    }
    QxFunctionalMaterial binding;
};

TEST_F(PluginRecordBoundaryTest, EveryWrittenFieldComesBackAtItsOffset) {
    auto cross = zeroedRecord<QxCrossMaterialRecord>();
    ASSERT_TRUE(callCrossMaterial(binding, cross));
    EXPECT_MARKED(cross, ambient);
    EXPECT_MARKED(cross, diffuse);
    EXPECT_MARKED(cross, specular);
    EXPECT_MARKED(cross, emission);
    EXPECT_MARKED(cross, reflectionColor);
    EXPECT_MARKED(cross, shininess);
    EXPECT_MARKED(cross, opacity);
    EXPECT_MARKED(cross, reflectance);
    EXPECT_MARKED(cross, refractiveIndex);
    EXPECT_MARKED(cross, emissionPower);
    EXPECT_MARKED(cross, roughness);
    EXPECT_MARKED(cross, shadingNormal);
    // The block the host wrote into the head reached the plug-in.
    const QxShadingRecord head = lastHead();
    EXPECT_EQ(head.size, 3u);
    EXPECT_EQ(head.block, binding.data.get());

    auto light = zeroedRecord<QxLightCrossRecord>();
    ASSERT_TRUE(callLightCross(binding, light));
    EXPECT_MARKED(light, shadingNormal);
    EXPECT_MARKED(light, filterColor);
    EXPECT_MARKED(light, opacity);
    EXPECT_MARKED(light, refractiveIndex);
    EXPECT_MARKED(light, transmission);

    auto brdf = zeroedRecord<QxBrdfRecord>();
    ASSERT_TRUE(callBrdf(binding, brdf));
    EXPECT_MARKED(brdf, result);

    auto volume = zeroedRecord<QxVolumeEffectRecord>();
    ASSERT_TRUE(callVolumeEffect(binding, volume));
    EXPECT_EQ(volume.inside, 1);
    EXPECT_MARKED(volume, color);
    EXPECT_MARKED(volume, transparency);

    auto shadow = zeroedRecord<QxVolumeShadowRecord>();
    ASSERT_TRUE(callVolumeShadow(binding, shadow));
    EXPECT_EQ(shadow.inside, 1);
    EXPECT_MARKED(shadow, transmission);

    QxFunctionalBackground sky;
    ASSERT_TRUE(QxFunctionalBackground::bindById(u"km.sky", sky));
    auto background = zeroedRecord<QxBackgroundRecord>();
    ASSERT_TRUE(callBackgroundColor(sky, background));
    EXPECT_MARKED(background, color);
}

struct DisplacedMesh {
    DisplacedMesh() {
        figure.setMaterial(&material);
        figure.setShape(makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0.5}}, {{0, 1, 2}}));
    }
    QxMaterial material;
    QxTriangleMeshFigure figure;
};

TEST_F(PluginRecordBoundaryTest, DisplacementByTwoEffectsWithAndWithoutAGroup) {
    DisplacedMesh mesh;
    mesh.material.addEffect(std::make_unique<QxFunctionalMaterial>(binding));
    mesh.material.addEffect(std::make_unique<QxFunctionalMaterial>(binding));
    Qx3DPoint position(1, 1, 1);
    applyMaterialDisplacement(mesh.figure, {0, 0, 1}, {0, 0, 0}, mesh.material, position);
    // The second effect moved the point the first had moved.
    EXPECT_EQ(position.x, 3.0);
    EXPECT_EQ(position.y, 5.0);
    EXPECT_EQ(position.z, 7.0);
    EXPECT_EQ(lastHead().hasTransform, 0);

    QxGroupNode group;
    const double toGroup[16] = {0, 1, 0, 0.1, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const double toWorld[16] = {0, -1, 0, 0, 1, 0, 0, -0.1, 0, 0, 1, 0, 0, 0, 0, 1};
    group.worldToPosed = Qx3DTMatrix(toGroup);
    group.posedToWorld = Qx3DTMatrix(toWorld);
    mesh.figure.setGroup(&group);
    position = {0, 0, 0};
    applyMaterialDisplacement(mesh.figure, {0, 0, 1}, {0, 0, 0}, mesh.material, position);
    mesh.figure.setGroup(nullptr);
    EXPECT_EQ(position.z, 6.0);
    const QxShadingRecord head = lastHead();
    EXPECT_EQ(head.hasTransform, 1);
    EXPECT_EQ(head.boxMin[0], double(0.1f));
    EXPECT_EQ(head.boxMax[0], double(1.1f));
    EXPECT_EQ(head.patternMatrix[3], 0.1);
}

// A 2 x 2 image with every plane.
struct EffectImage {
    std::array<float, 4> red{0.1f, 0.2f, 0.3f, 0.4f};
    std::array<float, 4> green{1, 2, 3, 4};
    std::array<float, 4> blue{0, 0, 0, 0};
    std::array<float, 4> opacity{1, 1, 0.5f, 0};
    std::array<float, 4> distance{2, 3, 4, -1};
    std::array<float, 4> normalX{0.5f, 0.5f, 0.5f, -1};
    std::array<float, 4> normalY{0, 0, 0, -1};
    std::array<float, 4> normalZ{1, 1, 1, -1};
    std::array<std::int32_t, 4> materials{0, 0, 1, -1};
    std::array<float, 4> coverage{1, 1, 1, 0};
    float* normals[3] = {normalX.data(), normalY.data(), normalZ.data()};

    void apply(const QxMaterial& material) {
        QxMaterial::applyImageEffect(material, red.data(), green.data(), blue.data(),
                                     opacity.data(), distance.data(), distance.data(), normals,
                                     materials.data(), coverage.data(), 2, 2, 5);
    }
};

TEST_F(PluginRecordBoundaryTest, ImageEffectsRunInListOrderOnTheSamePlanes) {
    QxMaterial material;
    material.addEffect(std::make_unique<QxFunctionalMaterial>(binding));
    material.addEffect(std::make_unique<QxFunctionalMaterial>(binding));
    EXPECT_TRUE(QxMaterial::hasImageEffect(material));
    EffectImage image;
    image.apply(material);
    EXPECT_FLOAT_EQ(image.red[0], 2.1f); // +1 twice: the second saw the first's result
    EXPECT_EQ(image.green[3], 16.0f);
    // opacity + both distances + normal x + coverage + material index.
    EXPECT_FLOAT_EQ(image.blue[0], 1 + 2 + 2 + 0.5f + 1 + 0);
    EXPECT_FLOAT_EQ(image.blue[3], 0 - 1 - 1 - 1 + 0 - 1);
    EXPECT_EQ(fixtureExport<std::int32_t (*)()>(binding.module, "fixture_lastImageMaterialIndex")(),
              5);
}

TEST_F(PluginRecordBoundaryTest, EffectsWithoutImageEffectLeaveThePlanes) {
    QxMaterial material;
    auto plain = std::make_unique<QxFunctionalMaterial>();
    ASSERT_TRUE(QxFunctionalMaterial::bindById(u"km.plain", *plain));
    material.addEffect(std::move(plain));
    material.addEffect(std::make_unique<QxFunctionalMaterial>()); // unbound
    EXPECT_FALSE(QxMaterial::hasImageEffect(material));
    EffectImage image;
    const EffectImage before;
    image.apply(material);
    EXPECT_EQ(image.red, before.red);
    EXPECT_EQ(image.green, before.green);
    EXPECT_EQ(image.blue, before.blue);
    QxMaterial none;
    EXPECT_FALSE(QxMaterial::hasImageEffect(none));
    image.apply(none);
    EXPECT_EQ(image.red, before.red);
}

} // namespace
