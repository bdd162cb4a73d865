/*
 * Runs copyFileContents on real files and checks both its result and what is left on disk. The
 * fixture gives a test its own temporary folder, and its helpers build paths there, make patterned
 * data and read files back. The tests write a source, call the copy, then compare the destination
 * or ask whether it exists. They cover sizes around 65536, an older destination, failed opens, a
 * copy onto itself and writes that fail.
 */
#include "app/QxFileCopy.h"
#include "tests/support/file_size_cap.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

class FileCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable string.
        std::string pattern = (fs::temp_directory_path() / "km-copy-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string path(const char* name) const { return (folder_ / name).string(); }

    static std::string bytes(std::size_t count) {
        std::string data(count, '\0');
        for (std::size_t i = 0; i < count; ++i) {
            // The i / 251 term keeps 65536-byte blocks from being alike: byte 0 is 0, byte 65536
            // is 261 & 0xFF = 5, so a repeated block shows.
            data[i] = static_cast<char>((i * 131 + i / 251) & 0xFF);
        }
        return data;
    }

    static void write(const std::string& file, const std::string& data) {
        // The temporary stream closes at the end of the statement, so the data is in the file
        // before the copy starts.
        std::ofstream(file, std::ios::binary) << data;
    }

    static std::string read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path folder_;
};

TEST_F(FileCopyTest, CopiesEveryByteAcrossBlockBoundaries) {
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{65535}, std::size_t{65536},
                             std::size_t{65537}, std::size_t{200000}}) {
        const std::string data = bytes(size);
        write(path("source"), data);
        // Without this the existence check would pass on the file of the size before.
        fs::remove(path("copy"));
        ASSERT_TRUE(copyFileContents(path("source"), path("copy"))) << size;
        ASSERT_TRUE(fs::exists(path("copy"))) << size;
        EXPECT_EQ(read(path("copy")), data) << size;
    }
}

TEST_F(FileCopyTest, ExistingDestinationIsTruncatedToTheSource) {
    write(path("source"), "short");
    // Longer than the new contents, so a missing truncation would leave a tail.
    write(path("copy"), bytes(100000));
    ASSERT_TRUE(copyFileContents(path("source"), path("copy")));
    EXPECT_EQ(read(path("copy")), "short");
}

TEST_F(FileCopyTest, OpenFailuresReportFalseAndCreateNothing) {
    write(path("source"), "data");
    EXPECT_FALSE(copyFileContents(path("missing"), path("copy")));
    EXPECT_FALSE(fs::exists(path("copy")));
    EXPECT_FALSE(copyFileContents(path("source"), path("no-such-folder/copy")));
    EXPECT_FALSE(copyFileContents(path("source"), folder_.string())); // a folder
    EXPECT_TRUE(fs::is_directory(folder_));
}

TEST_F(FileCopyTest, CopyOntoItselfIsRefusedAndKeepsTheData) {
    write(path("source"), "precious");
    // Another path to the same file, which a comparison of the two names would not notice.
    fs::create_symlink(path("source"), path("alias"));
    EXPECT_FALSE(copyFileContents(path("source"), path("source")));
    EXPECT_FALSE(copyFileContents(path("source"), path("alias")));
    EXPECT_EQ(read(path("source")), "precious");
}

TEST_F(FileCopyTest, WriteErrorOnADeviceIsReportedAndTheDeviceKept) {
    if (!fs::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full here";
    }
    write(path("source"), bytes(70000));
    EXPECT_FALSE(copyFileContents(path("source"), "/dev/full"));
    struct stat device {};
    ASSERT_EQ(::stat("/dev/full", &device), 0);
    // A failed copy must not delete a destination it did not create.
    EXPECT_TRUE(S_ISCHR(device.st_mode));
    // An empty copy writes nothing, so even /dev/full takes it.
    write(path("empty"), "");
    EXPECT_TRUE(copyFileContents(path("empty"), "/dev/full"));
}

TEST_F(FileCopyTest, FailedWriteRemovesOnlyADestinationThisCallCreated) {
    write(path("source"), bytes(200000));
    write(path("existing"), "older contents");
    bool newCopy;
    bool existingCopy;
    {
        const FileSizeCap limit(100000);
        newCopy = copyFileContents(path("source"), path("new"));
        existingCopy = copyFileContents(path("source"), path("existing"));
    }
    // Checked after the block, once the cap object is gone.
    EXPECT_FALSE(newCopy);
    EXPECT_FALSE(fs::exists(path("new")));
    EXPECT_FALSE(existingCopy);
    // The older file must remain, though its contents are not checked.
    EXPECT_TRUE(fs::exists(path("existing")));
}

} // namespace
