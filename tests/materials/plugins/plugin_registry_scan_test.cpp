// The registry's folders, its first-use scan, the per-user listing and the
// unloads.

#include "tests/materials/plugins/plugin_test_support.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using PluginRegistryScanTest = PluginFolderTest;

TEST_F(PluginRegistryScanTest, ProgramFolderWinsAndTheUserCopyIsStillListed) {
    const std::string program = install("valid.kfm", folders.programMaterials);
    const std::string user = install("valid.kfm", folders.userMaterials);
    QxPluginModuleHandle module = nullptr;
    std::u16string name;
    ASSERT_TRUE(findFunctionalMaterialPlugin(u"km.test", module, name));
    std::string path;
    ASSERT_TRUE(getFunctionalMaterialPluginPath(u"km.test", path));
    EXPECT_EQ(path, program);
    EXPECT_FALSE(isLibraryLoaded(user));

    std::vector<std::u16string> names;
    std::vector<std::string> paths;
    listUserFunctionalMaterialFiles(names, paths);
    EXPECT_EQ(names, std::vector<std::u16string>{u"テスト効果"});
    EXPECT_EQ(paths, std::vector<std::string>{user});
    EXPECT_FALSE(isLibraryLoaded(user)); // looked at and closed again
    EXPECT_TRUE(isLibraryLoaded(program));
}

TEST_F(PluginRegistryScanTest, UserListingSkipsFilesWithoutNames) {
    install("nullname.kfm", folders.userMaterials);
    const std::string unversioned = install("noversion.kfm", folders.userMaterials);
    std::ofstream(folders.userMaterials + "text.kfm") << "text";
    std::vector<std::u16string> names;
    std::vector<std::string> paths;
    listUserFunctionalMaterialFiles(names, paths);
    // No version check here: the file without kfm_getVersion is listed.
    EXPECT_EQ(paths, std::vector<std::string>{unversioned});
}

TEST_F(PluginRegistryScanTest, PathLookupAndFileUnloadNeverScan) {
    install("valid.kfm", folders.programMaterials);
    std::string path = "unchanged";
    EXPECT_FALSE(getFunctionalMaterialPluginPath(u"km.test", path));
    EXPECT_EQ(path, "unchanged");
    EXPECT_FALSE(unloadFunctionalMaterialPluginFile(folders.programMaterials + "valid.kfm"));
    EXPECT_FALSE(QxPluginRegistry::instance().isMaterialRegistryCreated());
    EXPECT_EQ(pluginCursorBusyCalls.load(), 0);
}

TEST_F(PluginRegistryScanTest, UnloadingAFileKeepsItsLibraryUntilTheRegistryIsCleared) {
    const std::string path = install("valid.kfm", folders.programMaterials);
    scanFunctionalMaterialPlugins();
    ASSERT_TRUE(isLibraryLoaded(path));
    EXPECT_TRUE(unloadFunctionalMaterialPluginFile(folders.programMaterials + "other.kfm"));
    EXPECT_TRUE(isLibraryLoaded(path));
    EXPECT_TRUE(unloadFunctionalMaterialPluginFile(path));
    // Forgotten, but still loaded for bindings that undo records keep.
    EXPECT_TRUE(isLibraryLoaded(path));
    std::vector<std::u16string> ids, names;
    listFunctionalMaterialPlugins(ids, names);
    EXPECT_TRUE(ids.empty());
    // A new file at the same path (the old one deleted first, as the
    // plug-in list does) loads afresh.
    std::filesystem::remove(path);
    install("alpha.kfm", folders.programMaterials, "valid.kfm");
    ASSERT_NE(loadFunctionalMaterialPlugin(path), nullptr);
    listFunctionalMaterialPlugins(ids, names);
    EXPECT_EQ(ids, std::vector<std::u16string>{u"km.alpha"});
    QxPluginRegistry::instance().clear();
    EXPECT_FALSE(isLibraryLoaded(path));
}

TEST_F(PluginRegistryScanTest, TwoThreadsLookingUpAtOnceScanOnce) {
    install("valid.kfm", folders.programMaterials);
    std::atomic<int> found{0};
    auto lookUp = [&found] {
        QxPluginModuleHandle module = nullptr;
        std::u16string name;
        if (findFunctionalMaterialPlugin(u"km.test", module, name) && module != nullptr) {
            ++found;
        }
    };
    std::thread first(lookUp);
    std::thread second(lookUp);
    first.join();
    second.join();
    EXPECT_EQ(found.load(), 2);
    EXPECT_EQ(pluginCursorBusyCalls.load(), 1);
}

TEST_F(PluginRegistryScanTest, ListIsInUtf16OrderAndUnloadAllScansAgain) {
    const std::vector<std::string> paths = {install("valid.kfm", folders.programMaterials),
                                            install("plain.kfm", folders.userMaterials),
                                            install("alpha.kfm", folders.userMaterials)};
    std::vector<std::u16string> ids, names;
    listFunctionalMaterialPlugins(ids, names);
    EXPECT_EQ(ids, (std::vector<std::u16string>{u"km.alpha", u"km.plain", u"km.test"}));
    EXPECT_EQ(names.size(), 3u);

    unloadFunctionalMaterialPlugins();
    EXPECT_FALSE(QxPluginRegistry::instance().isMaterialRegistryCreated());
    for (const std::string& path : paths) {
        EXPECT_FALSE(isLibraryLoaded(path)) << path;
    }
    QxPluginModuleHandle module = nullptr;
    std::u16string name;
    EXPECT_TRUE(findFunctionalMaterialPlugin(u"km.plain", module, name));
    EXPECT_EQ(pluginCursorBusyCalls.load(), 2);
    EXPECT_TRUE(isLibraryLoaded(paths[1]));
}

TEST(PluginFolderListing, SortsByBytesAndSkipsOtherNamesAndMissingFolders) {
    EXPECT_TRUE(listPluginFiles("/nonexistent/folder/", ".kfm").empty());
    EXPECT_TRUE(listPluginFiles("", ".kfm").empty());
    std::string pattern = (std::filesystem::temp_directory_path() / "km-scan-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    for (const char* name : {"b.kfm", "B.kfm", "a.kfm", ".kfm", "c.kfb", "d.kfm.old", "e.KFM"}) {
        std::ofstream(pattern + "/" + name) << "x";
    }
    std::filesystem::create_directory(pattern + "/folder.kfm");
    EXPECT_EQ(
        listPluginFiles(pattern, ".kfm"),
        (std::vector<std::string>{pattern + "/B.kfm", pattern + "/a.kfm", pattern + "/b.kfm"}));
    std::filesystem::remove_all(pattern);
}

} // namespace
