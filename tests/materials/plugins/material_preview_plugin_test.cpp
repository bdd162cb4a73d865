// The material preview with a real plug-in file: the fixture's kfm_init and
// kfm_cleanUp as the preview calls them on its two paths.

#include "figures/materials/QxFunctionalMaterial.h"
#include "figures/materials/QxMaterial.h"
#include "geometry/QxImageBuffer.h"
#include "render/engine/QxMaterialPreview.h"
#include "tests/materials/plugins/plugin_test_support.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

using PreviewFixtureCount = int (*)();

class MaterialPreviewPluginTest : public PluginFolderTest {
protected:
    void SetUp() override {
        PluginFolderTest::SetUp();
        const std::string path = install("valid.kfm", folders.userMaterials, "preview-calls.kfm");
        // The test's own handle serves both for reading the counters and for binding the effect,
        // so the counts come from the same loaded library that the preview calls.
        library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr);
        initCount = reinterpret_cast<PreviewFixtureCount>(dlsym(library, "fixture_initCount"));
        cleanUpCount =
            reinterpret_cast<PreviewFixtureCount>(dlsym(library, "fixture_cleanUpCount"));
        ASSERT_NE(initCount, nullptr);
        ASSERT_NE(cleanUpCount, nullptr);
    }
    void TearDown() override {
        // TearDown also runs when an ASSERT in SetUp failed, so the library may never have been
        // opened. The materials are locals of the test bodies and are gone by now, along with
        // their bindings into the library.
        if (library != nullptr) {
            dlclose(library);
        }
        PluginFolderTest::TearDown();
    }

    // A material with one effect of the fixture; block byte 1 displaces.
    void addEffect(QxMaterial& material, std::uint8_t firstByte) {
        auto binding = std::make_unique<QxFunctionalMaterial>();
        ASSERT_TRUE(QxFunctionalMaterial::bindModule(library, *binding));
        binding->setParameterBlock(&firstByte, 1);
        material.addEffect(std::move(binding));
    }

    void* library = nullptr;
    PreviewFixtureCount initCount = nullptr;
    PreviewFixtureCount cleanUpCount = nullptr;
};

TEST_F(MaterialPreviewPluginTest, DisplacingEffectInitsTwiceAndCleansUpOnce) {
    QxMaterial material;
    addEffect(material, 1);
    ASSERT_TRUE(material.getEffect(0)->isDisplacement());
    // The counters run on across calls, so the tests compare differences.
    const int inits = initCount();
    const int cleanUps = cleanUpCount();
    QxImageBuffer image(24, 16);
    renderMaterialPreview(material, image, 3);
    // The three jobs asked for don't multiply the calls on this path: two inits and one cleanUp in
    // total.
    EXPECT_EQ(initCount() - inits, 2);
    EXPECT_EQ(cleanUpCount() - cleanUps, 1);
}

TEST_F(MaterialPreviewPluginTest, EachProcessorsJobInitsAndCleansUp) {
    QxMaterial material;
    addEffect(material, 0);
    ASSERT_FALSE(material.getEffect(0)->isDisplacement());
    const int inits = initCount();
    const int cleanUps = cleanUpCount();
    QxImageBuffer image(24, 16);
    renderMaterialPreview(material, image, 3);
    // Three jobs give one init and one cleanUp each, plus one further init: 3 + 1 = 4 against 3.
    EXPECT_EQ(initCount() - inits, 4);
    EXPECT_EQ(cleanUpCount() - cleanUps, 3);
}

} // namespace
