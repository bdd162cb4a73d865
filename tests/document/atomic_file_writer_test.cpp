// Replacing a document keeps what the user set up around it: the file's
// permission bits, and a symbolic link that names the document.

#include "document/QxTemporaryFiles.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxWqzFileIO.h"
#include "tests/document/wqz_test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Saves over files in a temporary folder through QxAtomicFileWriter, and checks what is left there
// afterwards. A save opens a destination, writes to the writer's descriptor and commits; until the
// commit the bytes sit in a hidden ".<name>.saving-" file beside the document. The tests look at
// contents, permission bits, owner, links and those temporary files, including ones left by a
// child process that ends in the middle of a save. Two saves go through QxWqzFileIO and
// CMy3DViewDoc instead of using the writer directly.
const std::vector<std::uint8_t> oldBytes{'o', 'l', 'd'};
const std::vector<std::uint8_t> newBytes{'n', 'e', 'w', '!'};

// Stops at the first step that fails, so the commit is reached only after every byte was written.
bool replaceWith(const std::string& destination, const std::vector<std::uint8_t>& bytes) {
    QxAtomicFileWriter writer;
    return writer.open(destination) && writeAll(writer.fd(), bytes.data(), bytes.size()) &&
           writer.commit();
}

// stat follows links, so for a link this gives the bits of the file it names. The mask drops the
// file type and keeps the permission, set-id and sticky bits.
mode_t permissionsOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// lstat looks at the link itself; stat would report the file behind it and a link would never be
// seen.
bool isLink(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// Sets the process umask for one scope.
class UmaskScope {
public:
    // umask can only be read by setting it, so the old value is taken from the same call. The mask
    // belongs to the whole process, and nested scopes restore it in reverse order.
    explicit UmaskScope(mode_t mask) : previous_(::umask(mask)) {}
    ~UmaskScope() { ::umask(previous_); }

private:
    mode_t previous_;
};

} // namespace

TEST(AtomicFileWriter, ReplacedFileKeepsItsPermissionsAndNewFilesFollowTheUmask) {
    WqzTestFolder folder;
    UmaskScope umask(022);
    for (const mode_t mode : {0644, 0600, 0640, 0444, 0755}) {
        SCOPED_TRACE(std::to_string(mode));
        const std::string path = folder.file("doc.kme");
        // The round with mode 0444 leaves a read-only file, which an ordinary user could not open
        // for writing in the next round.
        std::filesystem::remove(path);
        writeWholeFile(path, oldBytes);
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        ASSERT_TRUE(replaceWith(path, newBytes));
        EXPECT_EQ(readWholeFile(path), newBytes);
        EXPECT_EQ(permissionsOf(path), mode);
    }
    for (const mode_t mask : {022, 077, 002}) {
        SCOPED_TRACE(std::to_string(mask));
        UmaskScope inner(mask);
        const std::string path = folder.file("new-" + std::to_string(mask) + ".kme");
        ASSERT_TRUE(replaceWith(path, newBytes));
        // A new file starts from 0666 less the mask: 022 gives 0644, 077 gives 0600 and 002 gives
        // 0664.
        EXPECT_EQ(permissionsOf(path), 0666 & ~mask);
    }
}

TEST(AtomicFileWriter, DocumentSaveKeepsA0644File) {
    WqzTestFolder folder;
    const std::string path = folder.file("shared.kme");
    writeWholeFile(path, oldBytes);
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    QxWqzFileIO w(true);
    w.beginWriting();
    w.writeInt32(7);
    w.finishWriting(path);
    EXPECT_EQ(permissionsOf(path), 0644u);
    // Shows that the save took place; an untouched file would also still have mode 0644.
    EXPECT_NE(readWholeFile(path), oldBytes);
}

TEST(AtomicFileWriter, SavingThroughALinkReplacesTheFileItNames) {
    WqzTestFolder folder;
    std::filesystem::create_directory(folder.file("real"));
    std::filesystem::create_directory(folder.file("links"));
    const std::string target = folder.file("real/doc.kme");
    writeWholeFile(target, oldBytes);
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    // links/second -> links/first -> ../real/doc.kme (relative links).
    ASSERT_EQ(::symlink("../real/doc.kme", folder.file("links/first").c_str()), 0);
    // A relative link is resolved from the folder that holds it, not from the working directory,
    // so both links and the "../real" step must be followed from "links".
    ASSERT_EQ(::symlink("first", folder.file("links/second").c_str()), 0);

    for (const char* name : {"links/first", "links/second"}) {
        SCOPED_TRACE(name);
        const std::string link = folder.file(name);
        ASSERT_TRUE(replaceWith(link, newBytes));
        EXPECT_TRUE(isLink(link));
        EXPECT_EQ(readWholeFile(target), newBytes);
        EXPECT_EQ(permissionsOf(target), 0640u);
        // No temporary file is left in either folder.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.file("real")),
                                std::filesystem::directory_iterator()),
                  1);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.file("links")),
                                std::filesystem::directory_iterator()),
                  2);
        // Puts the old bytes back, so that the second link's check cannot pass on what the first
        // one wrote.
        writeWholeFile(target, oldBytes);
    }

    // A link to a file not yet there makes that file and stays a link.
    const std::string dangling = folder.file("links/dangling");
    ASSERT_EQ(::symlink("../real/later.kme", dangling.c_str()), 0);
    ASSERT_TRUE(replaceWith(dangling, newBytes));
    EXPECT_TRUE(isLink(dangling));
    EXPECT_EQ(readWholeFile(folder.file("real/later.kme")), newBytes);
}

// Each link names the other, so following them never reaches a file. Opening must fail, and the
// exact folder listing shows that no temporary file was made on the way.
TEST(AtomicFileWriter, LinksThatLoopRefuseTheSaveAndChangeNothing) {
    WqzTestFolder folder;
    const std::string a = folder.file("a.kme");
    const std::string b = folder.file("b.kme");
    ASSERT_EQ(::symlink("b.kme", a.c_str()), 0);
    ASSERT_EQ(::symlink("a.kme", b.c_str()), 0);
    QxAtomicFileWriter writer;
    EXPECT_FALSE(writer.open(a));
    EXPECT_TRUE(isLink(a));
    EXPECT_TRUE(isLink(b));
    std::vector<std::string> entries = folder.entries();
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"a.kme", "b.kme"}));
}

namespace abandoned_saves_test {

// The search from position 0 that must match there is a prefix test: for "scene.kme" it accepts
// names starting with ".scene.kme.saving-" and passes over those of "other.kme". Sorting is needed
// because a directory is listed in no fixed order.
std::vector<std::string> savingLeftovers(const std::string& folder, const std::string& name) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string file = entry.path().filename().string();
        if (file.rfind("." + name + ".saving-", 0) == 0)
            found.push_back(file);
    }
    std::sort(found.begin(), found.end());
    return found;
}

// A process that starts a save of `destination` and is killed before it ends.
void killedSave(const std::string& destination) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        QxAtomicFileWriter writer;
        if (writer.open(destination))
            (void)writeAll(writer.fd(), "half", 4);
        ::_exit(writer.fd() >= 0 ? 0 : 1);
    }
    int status = 0;
    // The child must have ended before the caller looks at the folder, otherwise its save would
    // still be a running one.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

} // namespace abandoned_saves_test

using abandoned_saves_test::killedSave;
using abandoned_saves_test::savingLeftovers;

TEST(AtomicFileWriter, WhatKilledSavesLeftIsRemovedAtTheNextSaveButARunningSaveIsLeftAlone) {
    WqzTestFolder folder;
    const std::string path = folder.file("scene.kme");
    writeWholeFile(path, oldBytes);
    killedSave(path);
    killedSave(folder.file("other.kme"));
    ASSERT_EQ(savingLeftovers(folder.file(""), "scene.kme").size(), 1u);

    // A save in progress (here: of this process) keeps its file.
    QxAtomicFileWriter running;
    ASSERT_TRUE(running.open(path));
    const std::string runningName = std::filesystem::path(running.temporaryPath()).filename().string();
    // One exact name covers two things: the killed save's file is gone and the new writer's own
    // file is there.
    EXPECT_EQ(savingLeftovers(folder.file(""), "scene.kme"), std::vector<std::string>{runningName})
        << "opening removed the killed save's file";
    ASSERT_TRUE(replaceWith(path, newBytes));
    // A second writer has now saved the same document in full. Its own temporary file is gone, and
    // the first writer's must survive so that it can still commit below.
    EXPECT_EQ(savingLeftovers(folder.file(""), "scene.kme"), std::vector<std::string>{runningName});
    ASSERT_TRUE(writeAll(running.fd(), newBytes.data(), newBytes.size()));
    EXPECT_TRUE(running.commit());
    EXPECT_TRUE(savingLeftovers(folder.file(""), "scene.kme").empty());
    EXPECT_EQ(savingLeftovers(folder.file(""), "other.kme").size(), 1u) << "another file's save";
}

TEST(AtomicFileWriter, OpeningADocumentRemovesWhatItsKilledSavesLeft) {
    WqzTestFolder folder;
    const std::string path = folder.file("scene.kme");
    writeWholeFile(path, oldBytes);
    killedSave(path);
    ASSERT_EQ(savingLeftovers(folder.file(""), "scene.kme").size(), 1u);
    CMy3DViewDoc document(folder.file("autosave"));
    // Giving the document its path is the step that clears the leftovers; the document's own bytes
    // must stay as they were.
    document.setPathName(path);
    EXPECT_TRUE(savingLeftovers(folder.file(""), "scene.kme").empty());
    EXPECT_EQ(readWholeFile(path), oldBytes);
}

TEST(AtomicFileWriter, ReplacedFileKeepsItsOwnerAndGroupWhereAllowed) {
    WqzTestFolder folder;
    const std::string path = folder.file("shared.kme");
    writeWholeFile(path, oldBytes);
    // Any owner for the super-user; otherwise this user's own ids.
    const uid_t owner = ::geteuid() == 0 ? 4321 : ::geteuid();
    const gid_t group = ::geteuid() == 0 ? 4322 : ::getegid();
    ASSERT_EQ(::chown(path.c_str(), owner, group), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(replaceWith(path, newBytes));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, owner);
    EXPECT_EQ(info.st_gid, group);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(readWholeFile(path), newBytes);
}

// One writer is used for all three opens, so a failed open must leave it usable and a later
// success must reset the error to 0. A missing folder gives ENOENT, and a regular file standing
// where a folder is needed gives ENOTDIR.
TEST(AtomicFileWriter, AFailureKeepsTheFileSystemsReason) {
    WqzTestFolder folder;
    writeWholeFile(folder.file("plain"), oldBytes);
    QxAtomicFileWriter writer;
    EXPECT_FALSE(writer.open(folder.file("missing/scene.kme")));
    EXPECT_EQ(writer.error(), ENOENT);
    EXPECT_FALSE(writer.open(folder.file("plain/scene.kme")));
    EXPECT_EQ(writer.error(), ENOTDIR);
    EXPECT_TRUE(writer.open(folder.file("scene.kme")));
    EXPECT_EQ(writer.error(), 0);
}
