// The running program finds the built glare and gradient plug-ins. The
// glare, copied into the per-user plug-in folder, is found on the first
// lookup of "km.glare", bound with its setup and image effect, and a
// material carrying it glows. The gradient, in the background folder the
// build writes beside the program, binds by "km.gradient" and colours a ray.

#include "app/CMy3DViewApp.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/materials/QxFunctionalBackground.h"
#include "figures/materials/QxFunctionalMaterial.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxPluginRegistry.h"
#include "interfaces/QxPluginRecords.h"
#include "materials/plugins/QxPluginFolders.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/plugin_startup_support.h"
#include "tests/document/wqz_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

TEST(GlarePluginStartupTest, ProgramFindsBindsAndAppliesTheGlare) {
    WqzTestFolder folder;
    const pluginStartup::PluginSettings settings(folder);
    pluginStartup::userMaterialFolderWith(
        folder, {{std::string(KM_PLUGIN_MATERIAL_DIR) + "/glare.kfm", "glare.kfm"}});
    {
        CMy3DViewApp app;
        ASSERT_TRUE(app.InitInstance({}));
        QxFunctionalMaterial binding;
        ASSERT_TRUE(QxFunctionalMaterial::bindById(u"km.glare", binding));
        EXPECT_EQ(binding.displayName, u"グレア");
        EXPECT_NE(binding.setup, nullptr);
        EXPECT_NE(binding.getImageEffect, nullptr);

        // Add mode, white, size 4, strength 1: the material's pixel glows
        // and so does its neighbour of no material.
        std::uint8_t block[13] = {0, 255, 255, 255, 0};
        const float size = 4.0f, strength = 1.0f;
        std::memcpy(block + 5, &size, 4);
        std::memcpy(block + 9, &strength, 4);
        binding.setParameterBlock(block, 13);
        QxMaterial material;
        material.addEffect(std::make_unique<QxFunctionalMaterial>(binding));
        float red[9] = {}, green[9] = {}, blue[9] = {};
        const float opacity[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1}, distance[9] = {};
        const float coverage[9] = {0, 0, 0, 0, 1, 0, 0, 0, 0};
        float nx[9] = {}, ny[9] = {}, nz[9] = {};
        float* normals[3] = {nx, ny, nz};
        const std::int32_t materials[9] = {-1, -1, -1, -1, 0, -1, -1, -1, -1};
        QxMaterial::applyImageEffect(material, red, green, blue, opacity, distance, distance,
                                     normals, materials, coverage, 3, 3, 0);
        EXPECT_GT(red[4], 0.0f);
        EXPECT_GT(blue[3], 0.0f);
        app.ExitInstance();
    }
}

TEST(GlarePluginStartupTest, ProgramBindsTheGradientFromTheBackgroundFolder) {
    WqzTestFolder folder;
    const pluginStartup::PluginSettings settings(folder);
    {
        CMy3DViewApp app;
        ASSERT_TRUE(app.InitInstance({}));
        // The build writes gradient.kfb to FunctionalBackgrounds/ beside the
        // program; this test program lives elsewhere, so the folder is named.
        QxPluginFolders folders = getPluginFolders();
        EXPECT_EQ(folders.programBackgrounds.substr(folders.programBackgrounds.size() - 23),
                  "/FunctionalBackgrounds/");
        folders.programBackgrounds = std::string(KM_PLUGIN_BACKGROUND_DIR) + "/";
        setPluginFolders(folders);
        QxFunctionalBackground binding;
        ASSERT_TRUE(QxFunctionalBackground::bindById(u"km.gradient", binding));
        EXPECT_EQ(binding.displayName, u"グラデーション");
        EXPECT_NE(binding.setup, nullptr);
        ASSERT_NE(binding.getColor, nullptr);
        // No block: near-white at the start angle (straight down).
        QxBackgroundRecord record{};
        record.rayDirection[2] = -1.0;
        reinterpret_cast<QxBackgroundColorEntry>(binding.getColor)(&record);
        EXPECT_NEAR(record.color[0], 255.0f / 256.0f, 1e-5f);
        app.ExitInstance();
    }
}
