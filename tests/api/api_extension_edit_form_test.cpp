// The add/remove dialog's logic: copying into the per-user folder,
// overwriting, deleting, and which extensions get kmc_init and kmc_exit.

#include "api/QxExtensionEditForm.h"
#include "tests/api/api_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Drives QxExtensionEditForm over a list filled from a scratch per-user folder and judges the
// result by the names the form shows, the files on disk and the lines the test extensions write to
// the log. Adding and removing change the files and the list at once, while kmc_init waits for
// initAdded, so an added extension stays uninitialised until that call. The last test calls the
// file helpers directly, without a form.
std::string editFormExtension(const std::string& name) {
    return std::string(KM_TEST_EXTENSION_DIR) + "/" + name + ".so";
}

int editFormLogCount(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// log and user take their paths from fixture, and members are built in declaration order, so
// fixture must stay first.
class ApiExtensionEditFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(user);
        for (const char* name : {"one.so", "two.so", "three.so"})
            std::filesystem::copy_file(editFormExtension("plain"), user + name);
        list.registerFolders("", user);
        ASSERT_EQ(list.size(), 3u);
        // Registration calls into the extensions, so the log is emptied here and the tests count
        // only what the form causes.
        log.clear();
    }
    ApiTestDocument fixture;
    ApiExtensionLog log{fixture.folder.file("log.txt")};
    std::string user = fixture.folder.file("data/KalvenModeller/Plugins/");
    QxExtensionList list;
};

TEST_F(ApiExtensionEditFormTest, DeletingTheSecondAndThirdRemovesExactlyThose) {
    QxExtensionEditForm form(list, user);
    EXPECT_EQ(form.listedNames(), (std::vector<std::string>{"one", "three", "two"}));
    EXPECT_EQ(form.selectedTitle({1}), u"テスト\n点の追加");
    EXPECT_EQ(form.selectedDescription({1}), u"右クリックで点を追加します。");
    EXPECT_TRUE(form.selectedTitle({0, 1}).empty());
    // The indexes are positions in the list as shown, one, three, two: 2 is two.so and 1 is
    // three.so. Removing one must not shift the meaning of the other.
    form.remove({2, 1});
    EXPECT_EQ(form.listedNames(), (std::vector<std::string>{"one"}));
    EXPECT_TRUE(std::filesystem::exists(user + "one.so"));
    EXPECT_FALSE(std::filesystem::exists(user + "three.so"));
    EXPECT_FALSE(std::filesystem::exists(user + "two.so"));
    // All three files are copies of plain and log the same line, so 2 means one kmc_exit for each
    // deleted file and none for one.so.
    EXPECT_EQ(editFormLogCount(log.lines(), "plain exit 0"), 2) << "present before the dialog";
}

TEST_F(ApiExtensionEditFormTest, AnExtensionOverwrittenInTheSameRunGetsNoExitAndOneInit) {
    QxExtensionEditForm form(list, user);
    int asked = 0;
    auto yes = [&] {
        ++asked;
        return true;
    };
    const std::string chosen = fixture.folder.file("new.so");
    std::filesystem::copy_file(editFormExtension("icon"), chosen);
    ASSERT_EQ(form.add(chosen, yes), QxExtensionAddResult::added);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(form.addedPaths(), (std::set<std::string>{user + "new.so"}));
    // new.so is in the folder by now, so this add asks. The copy it replaces never had kmc_init
    // and so gets no kmc_exit, and the list stays at 3 + 1 = 4 entries.
    ASSERT_EQ(form.add(chosen, yes), QxExtensionAddResult::added);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(editFormLogCount(log.lines(), "icon exit 0"), 0);
    EXPECT_EQ(editFormLogCount(log.lines(), "icon init 0"), 0);
    EXPECT_EQ(form.listedNames().size(), 4u);
    log.clear();
    form.initAdded();
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"icon init 0"}));

    // A declined overwrite changes nothing.
    EXPECT_EQ(form.add(chosen, [] { return false; }), QxExtensionAddResult::cancelled);
    EXPECT_EQ(form.listedNames().size(), 4u);
    EXPECT_EQ(form.add(editFormExtension("version11"), yes), QxExtensionAddResult::notAnExtension);
}

TEST_F(ApiExtensionEditFormTest, AddingAFileOfTheFolderItselfKeepsItWhole) {
    QxExtensionEditForm form(list, user);
    const auto size = std::filesystem::file_size(user + "two.so");
    // Source and target are the same file here. Emptying or deleting the target before reading the
    // source would destroy the extension, which the size comparison would show.
    ASSERT_EQ(form.add(user + "two.so", [] { return true; }), QxExtensionAddResult::added);
    EXPECT_EQ(std::filesystem::file_size(user + "two.so"), size);
    EXPECT_EQ(form.listedNames(), (std::vector<std::string>{"one", "three", "two"}));
    EXPECT_EQ(editFormLogCount(log.lines(), "plain exit 0"), 1);
}

TEST(ApiExtensionCopyTest, CopiesThroughATemporaryFileAndFailsCleanly) {
    ApiTestFolder folder;
    const std::string source = folder.file("source.so");
    std::filesystem::copy_file(editFormExtension("plain"), source);
    EXPECT_TRUE(copyExtensionFile(source, folder.file("copy.so")));
    EXPECT_EQ(std::filesystem::file_size(folder.file("copy.so")), std::filesystem::file_size(source));
    EXPECT_FALSE(copyExtensionFile(folder.file("missing.so"), folder.file("other.so")));
    EXPECT_FALSE(copyExtensionFile(source, folder.file("no/such/folder.so")));
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& item : std::filesystem::directory_iterator(folder.path))
        ++files;
    // source.so and copy.so make 2, so neither failed copy left a target or a partial file behind.
    EXPECT_EQ(files, 2u) << "no temporary file left";
    EXPECT_EQ(extensionFileNamePart("/a/b.c/name.so"), "name");
    EXPECT_EQ(extensionFileNamePart("plain"), "plain");
}

} // namespace
