// The choice of format by extension, and failed writes: refused formats,
// missing folders and a full disk leave any existing file as it was.

#include "materials/textures/QxImageFile.h"
#include "tests/materials/image_file_test_support.h"
#include "tests/support/file_size_cap.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>

namespace {

// Just the part after the last slash is searched, from its last dot, and the result is in lower
// case. So "photos.old/picture" has no extension, "archive.tar.gz" has ".gz", and a path that ends
// in a slash has no file name to take one from.
TEST(ImageFileDispatch, TheExtensionComesFromTheFileNameOnly) {
    const struct {
        const char* path;
        const char* extension;
    } cases[] = {
        {"a.BMP", ".bmp"},       {"/x/y/b.Bmp", ".bmp"},         {"photos.old/picture", ""},
        {"picture", ""},         {"/tmp/archive.tar.gz", ".gz"}, {"dir.d/c.TIFF", ".tiff"},
        {"/folder.with.dots/", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(imageFileExtension(c.path), c.extension) << c.path;
}

// Holds the folder that the file tests write to. The full-disk test counts its entries, so it has
// to start out empty.
class ImageFileDispatchFiles : public ::testing::Test {
protected:
    ImageTestFolder folder;
};

TEST_F(ImageFileDispatchFiles, UpperCaseExtensionsReadAsBmpAndUnknownOnesAreRefused) {
    const QxImageBuffer picture = imageTestPicture(3, 2);
    writeImageFile(folder.file("plain.bmp"), picture, QxGrayImage(), false);
    // The same valid BMP bytes go under every name below, so the name alone decides between
    // reading and refusal.
    const ImageBytes bytes = readImageBytes(folder.file("plain.bmp"));
    for (const char* name : {"UPPER.BMP", "Mixed.Bmp"}) {
        writeImageBytes(folder.file(name), bytes);
        QxImageBuffer image;
        QxGrayImage alpha;
        readImageFile(folder.file(name), image, alpha);
        EXPECT_TRUE(sameImageColour(imageTestPixel(image, 2, 1), imageTestColour(2, 1))) << name;
    }
    std::filesystem::create_directory(folder.file("photos.old"));
    for (const std::string& path : {folder.file("photos.old/picture"), folder.file("picture"),
                                    folder.file("a.xyz")}) {
        writeImageBytes(path, bytes);
        ImageTestTargets targets;
        EXPECT_EQ(imageErrorOf([&] { readImageFile(path, targets.image, targets.alpha); }),
                  u"この形式のファイルは読み込めません。")
            << path;
        EXPECT_TRUE(targets.untouched());
    }
}

TEST_F(ImageFileDispatchFiles, RefusedAndFailedWritesKeepTheOldFile) {
    const QxImageBuffer picture = imageTestPicture(3, 2);
    // Targa can be read but not written, so ".tga" is refused here in either case just like an
    // unknown extension.
    for (const char* name : {"a.tga", "a.TGA", "a.xyz", "noextension"}) {
        EXPECT_EQ(imageErrorOf([&] { writeImageFile(folder.file(name), picture, QxGrayImage(), false); }),
                  u"この形式では書き出せません。")
            << name;
        // The format is refused before a file is created, so not even an empty one remains.
        EXPECT_FALSE(std::filesystem::exists(folder.file(name)));
    }
    for (const char* name : {"missing/a.bmp", "missing/a.png", "missing/a.jpg", "missing/a.gif",
                             "missing/a.tif"}) {
        // These formats can be written, but the folder is missing. The message is the same as for
        // a full disk, so the text does not tell the two apart.
        EXPECT_EQ(imageErrorOf([&] { writeImageFile(folder.file(name), picture, QxGrayImage(), false); }),
                  u"ディスク容量が足りません。")
            << name;
    }
}

TEST_F(ImageFileDispatchFiles, AFullDiskReportsAndKeepsTheOldFile) {
    // Pixels that no format compresses much.
    QxImageBuffer noisy(160, 160);
    // A fixed seed gives the same noise on every run. Unsigned arithmetic wraps by definition, and
    // the lowest byte is left unused because the low bits of such a generator repeat after few
    // steps.
    std::uint32_t state = 12345;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 160; ++x) {
            state = state * 1664525u + 1013904223u;
            noisy.setPixel(x, y, static_cast<std::uint8_t>(state >> 24), static_cast<std::uint8_t>(state >> 16),
                           static_cast<std::uint8_t>(state >> 8));
        }
    const ImageBytes old = {'o', 'l', 'd', ' ', 'f', 'i', 'l', 'e'};
    for (const char* name : {"full.bmp", "full.png", "full.jpg", "full.gif", "full.tif"}) {
        SCOPED_TRACE(name);
        const std::string path = folder.file(name);
        writeImageBytes(path, old);
        std::u16string message;
        {
            // The cap is held for this block alone, around the one write under test. The BMP would
            // need 54 + 160 * 480 = 76854 bytes, far above 4096.
            const FileSizeCap limit(4096);
            message = imageErrorOf([&] { writeImageFile(path, noisy, QxGrayImage(), false); });
        }
        EXPECT_EQ(message, u"ディスク容量が足りません。");
        // Opening the old file for writing in place would already have cut off these eight bytes,
        // so the new picture must be complete before it takes the old one's place.
        EXPECT_EQ(readImageBytes(path), old);
    }
    // No temporary file is left behind.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path()))
        ++entries;
    // One file for each of the five names; a sixth entry would be a leftover of a failed write.
    EXPECT_EQ(entries, 5);
}

TEST_F(ImageFileDispatchFiles, ASuccessfulWriteReplacesTheOldFile) {
    const std::string path = folder.file("again.png");
    writeImageBytes(path, {'o', 'l', 'd'});
    writeImageFile(path, imageTestPicture(2, 2), QxGrayImage(), false);
    QxImageBuffer image;
    QxGrayImage alpha;
    readImageFile(path, image, alpha);
    EXPECT_EQ(image.width(), 2);
    // A file put in place of another brings its own permissions, so the owner's right to read is
    // checked apart from the content.
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::owner_read,
              std::filesystem::perms::owner_read);
}

TEST_F(ImageFileDispatchFiles, WritingThroughALinkKeepsTheLinkAndReplacesItsTarget) {
    // A relative link in one folder to a picture in another, for every
    // format the program writes.
    std::filesystem::create_directory(folder.file("pictures"));
    for (const char* name : {"a.bmp", "a.png", "a.jpg", "a.gif", "a.tif"}) {
        SCOPED_TRACE(name);
        const std::string target = folder.file(std::string("pictures/") + name);
        const std::string link = folder.file(std::string("link-") + name);
        writeImageBytes(target, {'o', 'l', 'd'});
        // The link's text is relative and resolves against the folder that holds the link, not
        // against the working directory. A writer that follows the link has to do the same.
        std::filesystem::create_symlink(std::string("pictures/") + name, link);
        writeImageFile(link, imageTestPicture(3, 2), QxGrayImage(), false);
        // Renaming a finished file onto the link's path would replace the link itself, so the
        // write must find the target first and replace that.
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(std::filesystem::read_symlink(link), std::string("pictures/") + name);
        QxImageBuffer image;
        QxGrayImage alpha;
        // Reading through the target's own path shows that the new picture went there: the old
        // three bytes are no picture.
        readImageFile(target, image, alpha);
        EXPECT_EQ(image.width(), 3);
    }
    // Nothing but the pictures beside the link's folder's entries.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.file("pictures")))
        ++entries;
    // Five targets, one for each format; a temporary file left beside them would raise the count.
    EXPECT_EQ(entries, 5);
}

} // namespace
