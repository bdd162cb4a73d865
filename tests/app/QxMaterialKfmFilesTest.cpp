// Installing and deleting per-user functional-material files with the real
// fixture plug-ins: a file an effect of the document uses is neither
// overwritten nor deleted, a copy never leaves a half file, and only real
// plug-ins count as plug-in files.

#include "document/CMy3DViewDoc.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxPluginRegistry.h"
#include "materials/material/QxFunctionalMaterialFiles.h"
#include "materials/plugins/QxPluginLoader.h"
#include "tests/document/wqz_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

// Walks one per-user folder through installing, refusing and deleting, each step building on the
// files the earlier ones left. Two copies of the same plug-in are installed, an effect of the
// document is bound to one of them, and the other stays free to be deleted. The order matters: the
// overwrite and delete checks mean something only once the effect is bound, and the effect is
// removed again before the plug-ins are unloaded.
TEST(MaterialKfmFilesTest, InstallAndDeleteKeepFilesThatEffectsUse) {
    WqzTestFolder folder;
    QxPluginRegistry::instance().clear();
    const std::string fixtures = KM_FIXTURE_PLUGIN_DIR;
    const std::string user = userFunctionalMaterialFolder(folder.file("data"));
    // The trailing slash is part of the result, and the file names below are appended to it
    // directly.
    EXPECT_EQ(user, folder.file("data") + "/KalvenModeller/FunctionalMaterials/");
    CMy3DViewDoc document(folder.file("autosave"));

    EXPECT_TRUE(isFunctionalMaterialFile(fixtures + "/valid.kfm"));
    const std::string text = folder.file("notes.kfm");
    // The temporary stream is destroyed at the end of the statement, so the text is written and
    // the file closed before it is examined. Its extension is right, so only its content can give
    // it away.
    std::ofstream(text) << "not a plug-in";
    EXPECT_FALSE(isFunctionalMaterialFile(text));

    int asked = 0;
    // Both answers count their calls, which lets the test tell whether the question was put at
    // all.
    auto yes = [&asked] { ++asked; return true; };
    auto no = [&asked] { ++asked; return false; };
    ASSERT_EQ(installFunctionalMaterialFile(document, fixtures + "/valid.kfm", user, yes),
              QxInstallKfmResult::installed);
    // A second file under another name (the fixture folder holds valid.kfm).
    std::filesystem::copy_file(fixtures + "/valid.kfm", folder.file("alpha.kfm"));
    ASSERT_EQ(installFunctionalMaterialFile(document, folder.file("alpha.kfm"), user, yes),
              QxInstallKfmResult::installed);
    EXPECT_EQ(installFunctionalMaterialFile(document, folder.file("missing.kfm"), user, yes),
              QxInstallKfmResult::copyFailed);
    EXPECT_EQ(asked, 0) << "new files are not asked about";
    // The two files are valid.kfm and alpha.kfm; the failed copy of missing.kfm added nothing.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(user), std::filesystem::directory_iterator()), 2)
        << "no temporary copy left behind";

    // The document's material uses the installed valid.kfm.
    std::vector<std::u16string> ids, names;
    listFunctionalMaterialPlugins(ids, names);
    ASSERT_NE(loadFunctionalMaterialPlugin(user + "valid.kfm"), nullptr);
    auto binding = std::make_unique<QxFunctionalMaterial>();
    ASSERT_TRUE(QxFunctionalMaterial::bindById(u"km.test", *binding));
    document.getMaterialList().front()->addEffect(std::move(binding));
    EXPECT_TRUE(isFunctionalMaterialFileInUse(document, user + "valid.kfm"));
    // Both files hold the same plug-in with the same identifier, so use is judged by the file and
    // not by the identifier.
    EXPECT_FALSE(isFunctionalMaterialFileInUse(document, user + "alpha.kfm"));

    // The file is already in use here, yet a refusal gives declined; inUse is reported only after
    // the overwriting has been agreed to.
    EXPECT_EQ(installFunctionalMaterialFile(document, fixtures + "/valid.kfm", user, no),
              QxInstallKfmResult::declined);
    EXPECT_EQ(installFunctionalMaterialFile(document, fixtures + "/valid.kfm", user, yes),
              QxInstallKfmResult::inUse);
    EXPECT_EQ(installKfmMessage(QxInstallKfmResult::inUse), u"指定のファイルは材質で使われており、上書きできません。");
    EXPECT_TRUE(std::filesystem::exists(user + "valid.kfm"));

    const std::vector<std::string> paths = {user + "alpha.kfm", user + "valid.kfm"};
    const QxEraseKfmResult erased = eraseFunctionalMaterialFiles(document, paths, {true, true});
    // The kept values are indexes into paths: alpha.kfm at 0 is deleted, valid.kfm at 1 stays. A
    // file in use is listed apart from the failed ones.
    EXPECT_EQ(erased.kept, (std::vector<int>{1}));
    EXPECT_EQ(erased.inUse, (std::vector<std::string>{user + "valid.kfm"}));
    EXPECT_TRUE(erased.failed.empty());
    EXPECT_FALSE(std::filesystem::exists(user + "alpha.kfm"));
    EXPECT_TRUE(std::filesystem::exists(user + "valid.kfm"));
    const std::u16string message = eraseKfmInUseMessage(erased.inUse);
    // A reverse search limited to position 0 is a test for how the text begins.
    EXPECT_EQ(message.rfind(u"次の材質効果は使われているため、削除できません。\n", 0), 0u);
    EXPECT_NE(message.find(u"valid.kfm\n"), std::u16string::npos);

    // The binding refers to a loaded plug-in, so it is dropped before the unloading.
    document.getMaterialList().front()->clearEffects();
    unloadFunctionalMaterialPlugins();
    QxPluginRegistry::instance().clear();
}
