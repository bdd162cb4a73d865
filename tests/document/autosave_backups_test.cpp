// Numbered autosave backups: rotation, failure safety and per-instance names.

#include "document/QxAutosaveBackups.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxAutosaveLockFile.h"
#include "geometry/QxException.h"
#include "tests/document/fake_view_manager.h"
#include "tests/document/wqz_test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <new>
#include <string>
#include <vector>

namespace {

// Turns a file's bytes into a string, so that a backup's content can be compared with a plain
// literal.
std::string text(const std::string& path) {
    const auto bytes = readWholeFile(path);
    return std::string(bytes.begin(), bytes.end());
}

// Returns the callback that save() runs with the path to write. The content is captured by value,
// because the callback outlives the temporary string made from a literal such as writing("x").
auto writing(const std::string& content) {
    return [content](const std::string& path) {
        writeWholeFile(path, std::vector<std::uint8_t>(content.begin(), content.end()));
    };
}

// The order of the members matters: root is built first because the initializer of backups calls
// root.file(), and it is destroyed last. SetUp sets the path before each test body runs, so the
// base name "scene" is already taken and scene.lock is already in the folder.
struct AutosaveFixture : ::testing::Test {
    WqzTestFolder root;
    QxAutosaveBackups backups{root.file("state/KalvenModeller/autosave")};
    std::u16string error;
    void SetUp() override { backups.setDocumentPath("/work/scene.kme"); }
    // Uses a limit of three generations. ASSERT_TRUE leaves just this helper when a save fails;
    // the test that called it goes on and fails at its own checks.
    void save(const std::string& content) {
        ASSERT_TRUE(backups.save(3, writing(content), error)) << std::string(error.begin(), error.end());
    }
};

// The base name is what follows the last slash, minus the extension in either case. One extension
// goes, so "a.b.KME" gives "a.b", and the dot in the folder "/work.d" does not count as one.
TEST(AutosaveNames, BaseNameAndDefaultFolder) {
    EXPECT_EQ(QxAutosaveBackups::baseNameOf("/work/scene.kme"), "scene");
    EXPECT_EQ(QxAutosaveBackups::baseNameOf("/work/a.b.KME"), "a.b");
    EXPECT_EQ(QxAutosaveBackups::baseNameOf("/work.d/noext"), "noext");
    EXPECT_EQ(QxAutosaveBackups::baseNameOf(""), "");
    // The last argument 1 replaces a value that is already set, so the result does not depend on
    // the machine's environment. XDG_STATE_HOME is used when present; once it is unset, the path
    // is built from HOME and .local/state.
    setenv("XDG_STATE_HOME", "/xdg/state", 1);
    EXPECT_EQ(QxAutosaveBackups::defaultFolder(), "/xdg/state/KalvenModeller/autosave");
    unsetenv("XDG_STATE_HOME");
    setenv("HOME", "/home/user", 1);
    EXPECT_EQ(QxAutosaveBackups::defaultFolder(), "/home/user/.local/state/KalvenModeller/autosave");
}

TEST_F(AutosaveFixture, GenerationsFillThenRotate) {
    // With a limit of three, these saves fill numbers 1, 2 and 3 in turn, so the lowest number
    // holds the oldest content.
    for (const char* content : {"one", "two", "three"})
        save(content);
    EXPECT_EQ(text(backups.backupPath(1)), "one");
    EXPECT_EQ(text(backups.backupPath(3)), "three");
    // No number is free now. "one" is dropped, "two" and "three" move down by one, and the new
    // content takes number 3.
    save("four");
    EXPECT_EQ(text(backups.backupPath(1)), "two");
    EXPECT_EQ(text(backups.backupPath(2)), "three");
    EXPECT_EQ(text(backups.backupPath(3)), "four");
    struct stat info {};
    ASSERT_EQ(::stat(backups.folder().c_str(), &info), 0);
    // The mask 0777 removes the file type bits from st_mode. 0700 leaves access to the owner
    // alone.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(AutosaveFixture, TheSmallestMissingGenerationIsWrittenNext) {
    ASSERT_TRUE(backups.ensureFolder());
    // Number 2 is put there by hand, which leaves a gap at 1 and a free place at 3.
    writeWholeFile(backups.backupPath(2), {'x'});
    // The gap at 1 is filled before 3 is considered. As a number was free nothing rotates, and "x"
    // stays at 2.
    save("next");
    EXPECT_EQ(text(backups.backupPath(1)), "next");
    EXPECT_EQ(text(backups.backupPath(2)), "x");
}

TEST_F(AutosaveFixture, AFailedWriteKeepsEveryGenerationAndLeavesNoTemporaryFile) {
    for (const char* content : {"one", "two", "three"})
        save(content);
    // The writer's own error and any other exception (memory, a library).
    const std::function<void(const std::string&)> failingWriters[] = {
        [](const std::string& path) {
            // Part of the content is written before the throw, so there really is an unfinished
            // file for save() to clear away.
            writeWholeFile(path, {'p', 'a', 'r', 't'});
            throw QxException<int>(u"zlib Error", 0);
        },
        [](const std::string& path) {
            writeWholeFile(path, {'p', 'a', 'r', 't'});
            throw std::bad_alloc();
        },
    };
    // The text of a QxException reaches the caller unchanged. Another exception, here
    // std::bad_alloc, is turned into a general message that autosaving failed. In both cases
    // save() returns false and lets nothing escape.
    const std::u16string expectedErrors[] = {u"zlib Error", u"自動保存に失敗しました。"};
    // Both writers run against the same three generations, so the second round also shows that the
    // first failure did not disturb them.
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FALSE(backups.save(3, failingWriters[k], error));
        EXPECT_EQ(error, expectedErrors[k]);
        EXPECT_EQ(text(backups.backupPath(1)), "one");
        EXPECT_EQ(text(backups.backupPath(2)), "two");
        EXPECT_EQ(text(backups.backupPath(3)), "three");
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(backups.folder()))
            names.push_back(entry.path().filename().string());
        // A directory iterator gives names in no set order. After sorting, scene.lock comes first
        // because '.' is lower than '~'.
        std::sort(names.begin(), names.end());
        // Comparing the whole list catches a leftover file under whatever name, and shows that the
        // lock survives a failed save.
        EXPECT_EQ(names, (std::vector<std::string>{"scene.lock", "scene~1.kme", "scene~2.kme",
                                                   "scene~3.kme"}));
    }
    // The limit is above the three generations present; the missing numbers 4 and 5 do no harm.
    backups.deleteBackups(5);
    EXPECT_FALSE(std::filesystem::exists(backups.backupPath(1)));
    EXPECT_FALSE(std::filesystem::exists(backups.backupPath(3)));
}

TEST_F(AutosaveFixture, TwoInstancesWithOneBaseNameKeepSeparateBackups) {
    // Shares the folder with the fixture's instance, so both compete for the lock of "scene".
    QxAutosaveBackups other(backups.folder());
    other.setDocumentPath("/elsewhere/scene.kme");
    EXPECT_EQ(backups.backupBaseName(), "scene");
    // The first instance holds the plain name, so the second adds the process id. With id 4321 it
    // would be "scene-4321".
    EXPECT_EQ(other.backupBaseName(), "scene-" + std::to_string(::getpid()));
    save("mine");
    ASSERT_TRUE(other.save(3, writing("theirs"), error));
    EXPECT_EQ(text(backups.backupPath(1)), "mine");
    EXPECT_EQ(text(other.backupPath(1)), "theirs");
    // Deletion goes by the instance's own base name, so the other instance's scene~1.kme stays.
    other.deleteBackups(3);
    EXPECT_EQ(text(backups.backupPath(1)), "mine");
    // Once the first document is closed its name is free again.
    backups.setDocumentPath("/work/other.kme");
    // Setting the same path again makes the instance try the plain name once more, and this time
    // no one holds it.
    other.setDocumentPath("/elsewhere/scene.kme");
    EXPECT_EQ(other.backupBaseName(), "scene");
}

TEST_F(AutosaveFixture, TheLockFileGoesWhenTheNameChangesAndWhenTheDocumentCloses) {
    const std::string folder = backups.folder();
    const std::string sceneLock = folder + "/scene.lock";
    EXPECT_TRUE(std::filesystem::exists(sceneLock));
    {
        // The inner block ends this instance before scene.lock is checked again, so its destructor
        // is covered by that check too.
        QxAutosaveBackups other(folder);
        other.setDocumentPath("/elsewhere/scene.kme");
        ASSERT_EQ(other.backupBaseName(), "scene-" + std::to_string(::getpid()));
        // The path leads to the name "scene", but this instance holds the name with the process
        // id. The call must therefore leave scene.lock to its holder.
        removeHeldAutosaveLockFile(other, "/elsewhere/scene.kme");
    }
    EXPECT_TRUE(std::filesystem::exists(sceneLock)) << "only the holder removes it";
    // Taking a new name gives up the old one: scene.lock goes and other.lock appears.
    backups.setDocumentPath("/work/other.kme");
    EXPECT_FALSE(std::filesystem::exists(sceneLock));
    EXPECT_TRUE(std::filesystem::exists(folder + "/other.lock"));
    {
        // Here the lock belongs to a whole document, whose destructor has to remove it at the end
        // of the block.
        CMy3DViewDoc document(folder);
        document.setPathName("/work/third.kme");
        EXPECT_EQ(document.autosaveBackups().backupBaseName(), "third");
        EXPECT_TRUE(std::filesystem::exists(folder + "/third.lock"));
    }
    EXPECT_FALSE(std::filesystem::exists(folder + "/third.lock")) << "a closed document leaves none";
    // The name is free again for the next instance.
    QxAutosaveBackups next(folder);
    // Getting the plain name, without a process id, shows that the closed document left neither a
    // lock nor a claim behind.
    next.setDocumentPath("/work/third.kme");
    EXPECT_EQ(next.backupBaseName(), "third");
}

// A folder of the user's own that others may read (made 0755 by another
// tool, restored from a backup) is made private and used.
TEST_F(AutosaveFixture, AFolderOfTheUsersOwnThatOthersCanReadIsMadePrivateAndUsed) {
    ASSERT_TRUE(backups.ensureFolder());
    // Must come after ensureFolder() and before the save, so that it is the save that meets the
    // open permissions and has to put them right.
    ASSERT_EQ(::chmod(backups.folder().c_str(), 0755), 0);
    save("x");
    EXPECT_EQ(text(backups.backupPath(1)), "x");
    struct stat info {};
    ASSERT_EQ(::stat(backups.folder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// A link, or a folder of another user, is refused, and the reason names it.
TEST_F(AutosaveFixture, ALinkOrAFolderOfAnotherUserIsRefusedWithItsReason) {
    const std::string real = root.file("real");
    // The target is private and belongs to the current user, so the link itself is the one reason
    // left for refusing it.
    std::filesystem::create_directories(real);
    ::chmod(real.c_str(), 0700);
    const std::string link = root.file("link");
    std::filesystem::create_directory_symlink(real, link);
    QxAutosaveBackups linked(link);
    linked.setDocumentPath("/work/scene.kme");
    EXPECT_FALSE(linked.save(3, writing("x"), error));
    // The path is widened one char at a time, which is correct as long as it is plain ASCII. The
    // message says that the folder cannot be used because it is a symbolic link.
    EXPECT_EQ(error, u"自動保存用のフォルダ「" + std::u16string(link.begin(), link.end()) +
                         u"」はシンボリックリンクのため使えません。");
    // Neither a lock file nor a backup may have been written through the link.
    EXPECT_TRUE(std::filesystem::is_empty(real));

    // Run as root, the folder is given to another user; otherwise the
    // temporary folder's root is another user.
    std::string foreign = root.file("foreign");
    // Root owns "/", so for root that would not be another user's folder; root can, however, give
    // a new folder away with chown.
    if (::geteuid() == 0) {
        std::filesystem::create_directories(foreign);
        ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chmod(foreign.c_str(), 0755), 0);
    } else {
        foreign = "/";
    }
    QxAutosaveBackups other(foreign);
    other.setDocumentPath("/work/scene.kme");
    EXPECT_FALSE(other.save(3, writing("x"), error));
    EXPECT_EQ(error, u"自動保存用のフォルダ「" +
                         std::u16string(foreign.begin(), foreign.end()) +
                         u"」は別のユーザーのフォルダのため使えません。");
    struct stat info {};
    ASSERT_EQ(::stat(foreign.c_str(), &info), 0);
    // 077 selects the bits of the group and of others. They would be 0 if the folder had been made
    // private before it was refused.
    EXPECT_NE(info.st_mode & 077, 0u) << "another user's folder is left as it is";
}

// A run of failed automatic saves (the folder cannot be made: a full disk
// gives the same) tells the user once in a box why autosave does not work,
// and every time in the status bar; once a save works, the next failure is
// shown again.
TEST(AutosaveFailures, TheFirstFailureOfARunIsShownInABoxAndEachInTheStatusBar) {
    WqzTestFolder root;
    // A regular file stands where a parent folder is needed, so creating the folder below it fails
    // even for root.
    const std::string blocker = root.file("blocker");
    writeWholeFile(blocker, {'x'});
    CMy3DViewDoc document(blocker + "/autosave");
    FakeDocumentPrompts prompts;
    document.setPrompts(&prompts);
    for (int tick = 0; tick < 3; ++tick)
        EXPECT_FALSE(document.rotateAutosaveBackups(3));
    ASSERT_EQ(prompts.errors.size(), 1u);
    EXPECT_EQ(prompts.errors[0], u"自動保存が行えません。文書は自動保存されていません。\n"
                                 u"自動保存用のフォルダを作成できませんでした。");
    // The status bar gets the bare reason on all three ticks, without the heading line that the
    // box puts above it.
    EXPECT_EQ(std::count(prompts.statusMessages.begin(), prompts.statusMessages.end(),
                         u"自動保存用のフォルダを作成できませんでした。"),
              3);
    // The blocker goes: saves work, and a later failure is told again.
    std::filesystem::remove(blocker);
    // The save creates the missing folders itself. Its success ends the run of failures, so the
    // next failure counts as a first one.
    EXPECT_TRUE(document.rotateAutosaveBackups(3));
    // By now the blocker's path is a folder with content, so remove_all is needed before a file
    // can take its place again.
    std::filesystem::remove_all(blocker);
    writeWholeFile(blocker, {'x'});
    EXPECT_FALSE(document.rotateAutosaveBackups(3));
    // The list was not cleared, so 2 is one box from each run of failures.
    EXPECT_EQ(prompts.errors.size(), 2u);
}

} // namespace
