// The running program installs the plug-in host at start-up: the folders
// beside the program and in the per-user data folder, the scanner, the wait
// cursor and the displacement query. A plug-in in the per-user folder is
// found on the first lookup and bound with its entries; at exit every
// plug-in library is closed again.

#include "app/CMy3DViewApp.h"
#include "app/QxShellHelpers.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/materials/QxFunctionalMaterial.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxPluginRegistry.h"
#include "figures/trimesh/QxTriangleMeshServices.h"
#include "materials/plugins/QxPluginFolders.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/plugin_startup_support.h"
#include "tests/document/wqz_test_support.h"

#include <QGuiApplication>

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs the application in-process against a temporary per-user folder that holds the fixture
// plug-in as effect.kfm, and checks what start-up, first lookup and exit leave in the process. One
// test goes through the global accessors for folders, registry and displacement query and calls
// the plug-in directly. The other goes through a document: open, save, and open the saved copy in
// a new application object. The helper asks the loader with RTLD_NOLOAD, which gives a handle only
// for a library that is already loaded, so asking never loads the plug-in.
bool pluginFileLoaded(const std::string& path) {
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr) {
        return false;
    }
    // A successful RTLD_NOLOAD open still raises the library's reference count. Without this close
    // the probe itself would keep the plug-in loaded, and the check after ExitInstance could not
    // come out false.
    dlclose(library);
    return true;
}

TEST(PluginHostStartupTest, PerUserPluginIsFoundBoundAndClosedAtExit) {
    WqzTestFolder folder;
    const pluginStartup::PluginSettings settings(folder);
    const std::string userFolder = pluginStartup::userMaterialFolderWith(
        folder, {{std::string(KM_FIXTURE_PLUGIN_DIR) + "/valid.kfm", "effect.kfm"}});
    const std::string plugin = userFolder + "effect.kfm";
    {
        CMy3DViewApp app;
        ASSERT_TRUE(app.InitInstance({}));
        const QxPluginFolders folders = getPluginFolders();
        EXPECT_EQ(folders.userMaterials, userFolder);
        EXPECT_EQ(folders.programMaterials, getProgramFolder() + "/FunctionalMaterials/");
        EXPECT_EQ(folders.programBackgrounds, getProgramFolder() + "/FunctionalBackgrounds/");
        // Start-up names the folders but does not scan them: the registry is still absent here,
        // and the bindById call below is the first lookup.
        EXPECT_FALSE(QxPluginRegistry::instance().isMaterialRegistryCreated());

        // A document names the identifier: the scan finds the per-user file.
        QxFunctionalMaterial binding;
        ASSERT_TRUE(QxFunctionalMaterial::bindById(u"km.test", binding));
        EXPECT_EQ(binding.displayName, u"テスト効果");
        EXPECT_NE(binding.getImageEffect, nullptr);
        EXPECT_TRUE(pluginFileLoaded(plugin));
        // The scan's wait cursor is gone again.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

        // The mesh figures ask the binding's kfm_isDisplacement.
        const QxDisplacementQuery query = getDisplacementQuery();
        ASSERT_NE(query, nullptr);
        EXPECT_EQ(query(binding), 0);
        // The same binding answers 0 before this one-byte block and 1 after it, so the query has
        // to look at the parameters at the time of the call.
        const std::uint8_t displace = 1;
        binding.setParameterBlock(&displace, 1);
        EXPECT_EQ(query(binding), 1);

        // The material calls the plug-in's image effect.
        QxMaterial material;
        material.addEffect(std::make_unique<QxFunctionalMaterial>(binding));
        float red[4] = {0, 0, 0, 0}, green[4] = {1, 1, 1, 1}, blue[4] = {};
        const float opacity[4] = {1, 1, 1, 1}, distance[4] = {}, coverage[4] = {1, 1, 1, 1};
        float nx[4] = {}, ny[4] = {}, nz[4] = {};
        float* normals[3] = {nx, ny, nz};
        const std::int32_t materials[4] = {0, 0, 0, 0};
        // Red starts at 0 and green at 1, so the expected 1 and 2 can come only from an effect
        // that ran. Index 3 is the last of the 2 × 2 pixels.
        QxMaterial::applyImageEffect(material, red, green, blue, opacity, distance, distance,
                                     normals, materials, coverage, 2, 2, 0);
        EXPECT_EQ(red[3], 1.0f);
        EXPECT_EQ(green[0], 2.0f);

        app.ExitInstance();
        // The binding and the material are still in scope, so the library is closed while they
        // exist. Nothing after ExitInstance calls through their entries.
        EXPECT_FALSE(pluginFileLoaded(plugin));
        EXPECT_FALSE(QxPluginRegistry::instance().isMaterialRegistryCreated());
        EXPECT_EQ(getDisplacementQuery(), nullptr);
    }
}

TEST(PluginHostStartupTest, DocumentEffectIsBoundOnOpenAndKeepsItsBlockThroughASave) {
    WqzTestFolder folder;
    const pluginStartup::PluginSettings settings(folder);
    pluginStartup::userMaterialFolderWith(
        folder, {{std::string(KM_FIXTURE_PLUGIN_DIR) + "/valid.kfm", "effect.kfm"}});
    const std::vector<std::uint8_t> block = pluginStartup::effectBlock();
    const std::string first = folder.file("effect.kme");
    const std::string second = folder.file("saved.kme");
    pluginStartup::writeEffectDocument(first, folder.file("writer"), block);
    // The order matters: the second path does not exist until the first pass has written it. Each
    // pass has its own application, so the second one binds the effect anew.
    for (const std::string& path : {first, second}) {
        SCOPED_TRACE(path);
        CMy3DViewApp app;
        ASSERT_TRUE(app.InitInstance({path}));
        const QxFunctionalMaterial* effect = pluginStartup::firstEffect(*app.document);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->displayName, u"テスト効果");
        EXPECT_NE(effect->getImageEffect, nullptr);
        ASSERT_EQ(effect->size, 37);
        EXPECT_TRUE(std::equal(block.begin(), block.end(), effect->data.get()));

        const pluginStartup::EffectImage image = pluginStartup::applyToFourByFour(*effect);
        EXPECT_EQ(image.red[15], 1.5f);
        EXPECT_EQ(image.green[0], 2.0f);
        EXPECT_EQ(image.blue[7], 1 + 3 + 3 + 0 + 1 + 0);
        if (path == first) {
            app.document->writeWholeDocument(second);
        }
        app.ExitInstance();
    }
}

} // namespace
