// Replacing a document keeps what the user set up around it: the file's
// permission bits, and a symbolic link that names the document.

#include "document/QxTemporaryFiles.h"
#include "document/QxWqzFileIO.h"
#include "tests/document/wqz_test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::vector<std::uint8_t> oldBytes{'o', 'l', 'd'};
const std::vector<std::uint8_t> newBytes{'n', 'e', 'w', '!'};

bool replaceWith(const std::string& destination, const std::vector<std::uint8_t>& bytes) {
    QxAtomicFileWriter writer;
    return writer.open(destination) && writeAll(writer.fd(), bytes.data(), bytes.size()) &&
           writer.commit();
}

mode_t permissionsOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

bool isLink(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// Sets the process umask for one scope.
class UmaskScope {
public:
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
        writeWholeFile(target, oldBytes);
    }

    // A link to a file not yet there makes that file and stays a link.
    const std::string dangling = folder.file("links/dangling");
    ASSERT_EQ(::symlink("../real/later.kme", dangling.c_str()), 0);
    ASSERT_TRUE(replaceWith(dangling, newBytes));
    EXPECT_TRUE(isLink(dangling));
    EXPECT_EQ(readWholeFile(folder.file("real/later.kme")), newBytes);
}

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
