// A per-user functional-material file deleted ("削除" of the plug-in list)
// or installed over while the undo history keeps a material whose effect is
// bound to it: the library stays loaded for that binding, so undoing the
// material's deletion and drawing its preview calls valid code; the library
// closes when the registry is cleared at exit. A replacing file still loads
// as itself.

#include "document/CMy3DViewDoc.h"
#include "figures/materials/QxFunctionalMaterial.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxPluginRegistry.h"
#include "geometry/QxImageBuffer.h"
#include "materials/material/QxFunctionalMaterialFiles.h"
#include "materials/material/QxMaterialListCommands.h"
#include "materials/plugins/QxPluginLoader.h"
#include "render/engine/QxMaterialPreview.h"
#include "tests/document/wqz_test_support.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Whether the system's loader holds a library of this name.
bool pluginLoaded(const std::string& path) {
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr)
        return false;
    dlclose(library);
    return true;
}

class PluginUnloadKeepsBindingsTest : public ::testing::Test {
protected:
    PluginUnloadKeepsBindingsTest() {
        QxPluginRegistry::instance().clear();
        std::vector<std::u16string> ids, names;
        listFunctionalMaterialPlugins(ids, names); // the registry exists: installs load
    }
    ~PluginUnloadKeepsBindingsTest() override { QxPluginRegistry::instance().clear(); }

    // The fixture `name` installed into the per-user folder as valid.kfm.
    void installAsValid(const std::string& name) {
        const std::string source = folder.file("source/valid.kfm");
        std::filesystem::create_directories(folder.file("source"));
        std::filesystem::copy_file(fixtures + "/" + name, source,
                                   std::filesystem::copy_options::overwrite_existing);
        ASSERT_EQ(installFunctionalMaterialFile(document, source, user, [] { return true; }),
                  QxInstallKfmResult::installed);
    }

    // A new material of the list with one effect of the installed fixture
    // ("km.test"), then "材質の削除": the undo record keeps the material.
    void deleteMaterialWithEffect() {
        const int position = createListMaterial(document);
        ASSERT_GE(position, 0);
        auto binding = std::make_unique<QxFunctionalMaterial>();
        ASSERT_TRUE(QxFunctionalMaterial::bindById(u"km.test", *binding));
        const std::uint8_t displaces = 1;
        binding->setParameterBlock(&displaces, 1);
        material = document.getMaterialList()[static_cast<std::size_t>(position)];
        material->addEffect(std::move(binding));
        ASSERT_TRUE(deleteListMaterials(document, {position}));
        ASSERT_FALSE(isFunctionalMaterialFileInUse(document, path));
    }

    // Undo gives the material back; its preview calls into the plug-in.
    void undoAndPreview() {
        ASSERT_TRUE(document.undoLastEdit());
        const std::vector<QxMaterial*>& list = document.getMaterialList();
        ASSERT_NE(std::find(list.begin(), list.end(), material), list.end());
        ASSERT_EQ(material->getEffectCount(), 1);
        EXPECT_TRUE(material->getEffect(0)->isDisplacement());
        QxImageBuffer image(24, 16);
        renderMaterialPreview(*material, image, 2);
    }

    WqzTestFolder folder;
    const std::string fixtures = KM_FIXTURE_PLUGIN_DIR;
    const std::string user = userFunctionalMaterialFolder(folder.file("data"));
    const std::string path = user + "valid.kfm";
    CMy3DViewDoc document{folder.file("autosave")};
    QxMaterial* material = nullptr;
};

TEST_F(PluginUnloadKeepsBindingsTest, DeletedFileStaysLoadedUntilExit) {
    ASSERT_NO_FATAL_FAILURE(installAsValid("valid.kfm"));
    ASSERT_NO_FATAL_FAILURE(deleteMaterialWithEffect());

    const QxEraseKfmResult erased = eraseFunctionalMaterialFiles(document, {path}, {true});
    EXPECT_TRUE(erased.inUse.empty());
    EXPECT_TRUE(erased.failed.empty());
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(QxPluginRegistry::instance().hasMaterialIdentifier(u"km.test"));
    ASSERT_TRUE(pluginLoaded(path)) << "kept for the undo record's binding";

    ASSERT_NO_FATAL_FAILURE(undoAndPreview());
    material->clearEffects();
    QxPluginRegistry::instance().clear(); // as at exit
    EXPECT_FALSE(pluginLoaded(path)) << "closed at exit";
}

TEST_F(PluginUnloadKeepsBindingsTest, ReplacedFileLoadsAsItselfWhileTheOldOneIsHeld) {
    ASSERT_NO_FATAL_FAILURE(installAsValid("valid.kfm"));
    ASSERT_NO_FATAL_FAILURE(deleteMaterialWithEffect());

    // alpha.kfm ("km.alpha") installed over valid.kfm.
    ASSERT_NO_FATAL_FAILURE(installAsValid("alpha.kfm"));
    QxPluginRegistry& registry = QxPluginRegistry::instance();
    EXPECT_FALSE(registry.hasMaterialIdentifier(u"km.test"));
    ASSERT_TRUE(registry.hasMaterialIdentifier(u"km.alpha")) << "the new file, not the held one";
    std::string registeredPath;
    ASSERT_TRUE(getFunctionalMaterialPluginPath(u"km.alpha", registeredPath));
    EXPECT_EQ(registeredPath, path);
    ASSERT_TRUE(pluginLoaded(path)) << "the old library kept for the undo record's binding";

    ASSERT_NO_FATAL_FAILURE(undoAndPreview());
    material->clearEffects();

    // The new plug-in works on its own.
    {
        QxMaterial fresh(u"fresh");
        auto binding = std::make_unique<QxFunctionalMaterial>();
        ASSERT_TRUE(QxFunctionalMaterial::bindById(u"km.alpha", *binding));
        fresh.addEffect(std::move(binding));
        QxImageBuffer image(24, 16);
        renderMaterialPreview(fresh, image, 2);
    }
    QxPluginRegistry::instance().clear(); // as at exit
    EXPECT_FALSE(pluginLoaded(path)) << "the old library closed at exit";
}

} // namespace
