// Loading plug-in files: the version rule, the names, the link entry; a
// failing file is closed again and nothing is reported.

#include "tests/materials/plugins/plugin_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace {

using PluginLoaderTest = PluginFolderTest;

TEST_F(PluginLoaderTest, OnlyTheValidFileRegistersAndLinksOnceWithTheProgramHandle) {
    const std::vector<std::string> rejected = {
        install("version10.kfm", folders.programMaterials),
        install("noversion.kfm", folders.programMaterials),
        install("nolink.kfm", folders.programMaterials),
        install("nullname.kfm", folders.programMaterials),
        install("longname.kfm", folders.programMaterials),
        install("sky11.kfb", folders.programBackgrounds),
    };
    const std::string text = folders.programMaterials + "x.kfm";
    std::ofstream(text) << "not a library\n";
    const std::string valid = install("valid.kfm", folders.programMaterials);

    std::vector<std::u16string> ids, names;
    listFunctionalMaterialPlugins(ids, names);
    EXPECT_EQ(ids, std::vector<std::u16string>{u"km.test"});
    EXPECT_EQ(names, std::vector<std::u16string>{u"テスト効果"});
    listBackgroundPlugins(ids, names);
    EXPECT_TRUE(ids.empty());
    for (const std::string& path : rejected) {
        EXPECT_FALSE(isLibraryLoaded(path)) << path;
    }
    EXPECT_FALSE(isLibraryLoaded(text));
    ASSERT_TRUE(isLibraryLoaded(valid));

    QxPluginModuleHandle module = nullptr;
    std::u16string name;
    ASSERT_TRUE(findFunctionalMaterialPlugin(u"km.test", module, name));
    EXPECT_EQ(fixtureExport<int (*)()>(module, "fixture_linkCount")(), 1);
    void* program = dlopen(nullptr, RTLD_NOW);
    EXPECT_EQ(fixtureExport<void* (*)()>(module, "fixture_linkedHost")(), program);
    dlclose(program);
    // Through that handle the plug-in found the host's allocator.
    EXPECT_EQ(fixtureExport<int (*)()>(module, "fixture_foundGetBuffer")(), 1);
    // Both scans showed the wait cursor once and took it away again.
    EXPECT_EQ(pluginCursorBusyCalls.load(), 2);
    EXPECT_EQ(pluginCursorIdleCalls.load(), 2);
}

TEST_F(PluginLoaderTest, BackgroundOfVersionOneZeroRegisters) {
    install("sky.kfb", folders.programBackgrounds);
    std::vector<std::u16string> ids, names;
    listBackgroundPlugins(ids, names);
    EXPECT_EQ(ids, std::vector<std::u16string>{u"km.sky"});
    // Materials and backgrounds live apart.
    QxPluginModuleHandle module = nullptr;
    std::u16string name;
    EXPECT_FALSE(findFunctionalMaterialPlugin(u"km.sky", module, name));
    ASSERT_TRUE(findBackgroundPlugin(u"km.sky", module, name));
    EXPECT_EQ(fixtureExport<int (*)()>(module, "fixture_linkCount")(), 1);
}

TEST_F(PluginLoaderTest, LoadingAFileDirectlyRegistersIt) {
    scanFunctionalMaterialPlugins(); // empty folders
    const std::string path = install("alpha.kfm", folders.userMaterials);
    ASSERT_NE(loadFunctionalMaterialPlugin(path), nullptr);
    std::string registered;
    ASSERT_TRUE(getFunctionalMaterialPluginPath(u"km.alpha", registered));
    EXPECT_EQ(registered, path);
    // The same identifier again is refused and that copy closed.
    const std::string copy = install("alpha.kfm", folders.userMaterials, "copy.kfm");
    EXPECT_EQ(loadFunctionalMaterialPlugin(copy), nullptr);
    EXPECT_FALSE(isLibraryLoaded(copy));
    EXPECT_EQ(loadFunctionalMaterialPlugin(folders.userMaterials + "missing.kfm"), nullptr);
}

TEST_F(PluginLoaderTest, LoadingBeforeTheFirstScanLeavesTheScanToCome) {
    install("valid.kfm", folders.programMaterials);
    const std::string alpha = install("alpha.kfm", folders.userMaterials);
    ASSERT_NE(loadFunctionalMaterialPlugin(alpha), nullptr);
    EXPECT_FALSE(QxPluginRegistry::instance().isMaterialRegistryCreated());
    std::vector<std::u16string> ids, names;
    listFunctionalMaterialPlugins(ids, names); // scans; alpha is skipped as a duplicate
    EXPECT_EQ(ids, (std::vector<std::u16string>{u"km.alpha", u"km.test"}));
    std::string path;
    ASSERT_TRUE(getFunctionalMaterialPluginPath(u"km.alpha", path));
    EXPECT_EQ(path, alpha);
    EXPECT_TRUE(isLibraryLoaded(alpha));
}

} // namespace
