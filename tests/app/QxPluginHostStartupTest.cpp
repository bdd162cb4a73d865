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

bool pluginFileLoaded(const std::string& path) {
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr) {
        return false;
    }
    dlclose(library);
    return true;
}

TEST(PluginHostStartupTest, PerUserPluginIsFoundBoundAndClosedAtExit) {
    WqzTestFolder folder;
    endToEnd::ScopedEnvironment config("XDG_CONFIG_HOME", folder.file("config"));
    endToEnd::ScopedEnvironment state("XDG_STATE_HOME", folder.file("state"));
    endToEnd::ScopedEnvironment data("XDG_DATA_HOME", folder.file("data"));
    const std::string userFolder = folder.file("data") + "/KalvenModeller/FunctionalMaterials/";
    std::filesystem::create_directories(userFolder);
    const std::string plugin = userFolder + "effect.kfm";
    std::filesystem::copy_file(std::string(KM_FIXTURE_PLUGIN_DIR) + "/valid.kfm", plugin);
    const QxApplicationOptions savedOptions = getApplicationOptions();
    QxPluginRegistry::instance().clear();
    {
        CMy3DViewApp app;
        ASSERT_TRUE(app.InitInstance({}));
        const QxPluginFolders folders = getPluginFolders();
        EXPECT_EQ(folders.userMaterials, userFolder);
        EXPECT_EQ(folders.programMaterials, getProgramFolder() + "/FunctionalMaterials/");
        EXPECT_EQ(folders.programBackgrounds, getProgramFolder() + "/FunctionalBackgrounds/");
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
        QxMaterial::applyImageEffect(material, red, green, blue, opacity, distance, distance,
                                     normals, materials, coverage, 2, 2, 0);
        EXPECT_EQ(red[3], 1.0f);
        EXPECT_EQ(green[0], 2.0f);

        app.ExitInstance();
        EXPECT_FALSE(pluginFileLoaded(plugin));
        EXPECT_FALSE(QxPluginRegistry::instance().isMaterialRegistryCreated());
        EXPECT_EQ(getDisplacementQuery(), nullptr);
    }
    getApplicationOptions() = savedOptions;
}

// The effect of the document's first material, or null.
const QxFunctionalMaterial* firstEffect(CMy3DViewDoc& document) {
    for (QxMaterial* material : document.getMaterialList()) {
        if (material != nullptr && material->getEffectCount() > 0) {
            return material->getEffect(0);
        }
    }
    return nullptr;
}

// 37 bytes no default would give.
std::vector<std::uint8_t> effectBlock() {
    std::vector<std::uint8_t> block(37);
    for (std::size_t i = 0; i < block.size(); ++i) {
        block[i] = static_cast<std::uint8_t>(200 - 5 * i);
    }
    return block;
}

TEST(PluginHostStartupTest, DocumentEffectIsBoundOnOpenAndKeepsItsBlockThroughASave) {
    WqzTestFolder folder;
    endToEnd::ScopedEnvironment config("XDG_CONFIG_HOME", folder.file("config"));
    endToEnd::ScopedEnvironment state("XDG_STATE_HOME", folder.file("state"));
    endToEnd::ScopedEnvironment data("XDG_DATA_HOME", folder.file("data"));
    const std::string userFolder = folder.file("data") + "/KalvenModeller/FunctionalMaterials/";
    std::filesystem::create_directories(userFolder);
    std::filesystem::copy_file(std::string(KM_FIXTURE_PLUGIN_DIR) + "/valid.kfm",
                               userFolder + "effect.kfm");
    const QxApplicationOptions savedOptions = getApplicationOptions();
    QxPluginRegistry::instance().clear();
    const std::vector<std::uint8_t> block = effectBlock();
    const std::string first = folder.file("effect.kme");
    const std::string second = folder.file("saved.kme");
    {
        // The document names the effect by identifier only.
        CMy3DViewDoc writer(folder.file("writer"));
        QxMaterial* material = writer.getMaterialList().front();
        auto effect = std::make_unique<QxFunctionalMaterial>();
        effect->identifier = u"km.test";
        effect->setParameterBlock(block.data(), static_cast<int>(block.size()));
        material->addEffect(std::move(effect));
        writer.addFigure(new QxPointFigure(Qx3DPoint(1, 2, 3), material));
        writer.writeWholeDocument(first);
    }
    for (const std::string& path : {first, second}) {
        SCOPED_TRACE(path);
        CMy3DViewApp app;
        ASSERT_TRUE(app.InitInstance({path}));
        const QxFunctionalMaterial* effect = firstEffect(*app.document);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->displayName, u"テスト効果");
        EXPECT_NE(effect->getImageEffect, nullptr);
        ASSERT_EQ(effect->size, 37);
        EXPECT_TRUE(std::equal(block.begin(), block.end(), effect->data.get()));

        QxMaterial material;
        material.addEffect(std::make_unique<QxFunctionalMaterial>(*effect));
        std::vector<float> red(16, 0.5f), green(16, 1.0f), blue(16, 0.0f), ones(16, 1.0f);
        std::vector<float> distance(16, 3.0f), normal(16, 0.0f);
        std::vector<std::int32_t> materials(16, 0);
        float* normals[3] = {normal.data(), normal.data(), normal.data()};
        QxMaterial::applyImageEffect(material, red.data(), green.data(), blue.data(), ones.data(),
                                     distance.data(), distance.data(), normals, materials.data(),
                                     ones.data(), 4, 4, 0);
        EXPECT_EQ(red[15], 1.5f);
        EXPECT_EQ(green[0], 2.0f);
        EXPECT_EQ(blue[7], 1 + 3 + 3 + 0 + 1 + 0);
        if (path == first) {
            app.document->writeWholeDocument(second);
        }
        app.ExitInstance();
    }
    getApplicationOptions() = savedOptions;
}

} // namespace
