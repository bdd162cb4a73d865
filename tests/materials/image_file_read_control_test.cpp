// A picture's decoding under a caller's control: the PNG, JPEG, GIF and TIFF
// readers poll the stop flag between rows and ask before they allocate the
// picture, and a read under a control that lets it through gives the same
// pixels as one without.

#include "materials/textures/QxImageFile.h"
#include "materials/textures/QxImageFileSupport.h"
#include "tests/materials/image_file_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

// Writes one small picture in several formats and reads each file back under a QxImageReadControl
// that stops the read, refuses the size or admits it. The control carries the caller's flag and
// callback in and the outcome out, so each controlled read gets a fresh one. The stop and refusal
// tests expect an error, the matching outcome flag and unchanged targets; the last test compares
// the result with an uncontrolled read. The folder object must outlive the reads, since its
// destructor deletes the files.
constexpr int kControlWidth = 7;
constexpr int kControlHeight = 5;

std::vector<std::string> controlledPictures(const ImageTestFolder& folder) {
    std::vector<std::string> paths;
    const QxImageBuffer picture = imageTestPicture(kControlWidth, kControlHeight);
    // The values 30 * x + y run from 0 to 184, so they fit a byte without wrapping, differ at
    // every pixel and never reach the fully opaque 255.
    QxGrayImage alpha(kControlWidth, kControlHeight);
    for (int y = 0; y < kControlHeight; ++y)
        for (int x = 0; x < kControlWidth; ++x)
            alpha.pixels()[static_cast<std::size_t>(y * alpha.stride() + x)] =
                static_cast<std::uint8_t>(30 * x + y);
    for (const char* name : {"plain.png", "alpha.png", "picture.jpg", "picture.gif", "plain.tif",
                             "alpha.tif"}) {
        const std::string path = folder.file(name);
        // Only alpha.png and alpha.tif get the plane; the other names pass an empty QxGrayImage.
        const bool withAlpha = std::string(name).starts_with("alpha");
        writeImageFile(path, picture, withAlpha ? alpha : QxGrayImage(), false);
        paths.push_back(path);
    }
    return paths;
}

TEST(ImageFileReadControl, AStopRequestEndsTheDecodingBeforeItsFirstRow) {
    ImageTestFolder folder;
    for (const std::string& path : controlledPictures(folder)) {
        // The flag is set before the read begins. It is declared ahead of the control, which holds
        // only its address.
        const std::atomic<bool> stop{true};
        QxImageReadControl control;
        control.stop = &stop;
        ImageTestTargets targets;
        EXPECT_FALSE(imageErrorOf([&] { readImageFile(path, targets.image, targets.alpha, control); })
                         .empty())
            << path;
        EXPECT_TRUE(control.stopped) << path;
        EXPECT_FALSE(control.refused) << path;
        EXPECT_TRUE(targets.untouched()) << path;
    }
}

TEST(ImageFileReadControl, ThePictureSizeIsAskedBeforeItIsAllocated) {
    ImageTestFolder folder;
    for (const std::string& path : controlledPictures(folder)) {
        std::vector<std::pair<int, int>> asked;
        QxImageReadControl control;
        control.admitSize = [&](int width, int height) {
            asked.emplace_back(width, height);
            return false;
        };
        ImageTestTargets targets;
        EXPECT_FALSE(imageErrorOf([&] { readImageFile(path, targets.image, targets.alpha, control); })
                         .empty())
            << path;
        EXPECT_TRUE(control.refused) << path;
        EXPECT_FALSE(control.stopped) << path;
        // A single entry of 7 by 5 shows that the callback ran exactly once, with the width first;
        // a repeated question or swapped arguments would fail here.
        EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{kControlWidth, kControlHeight}})) << path;
        EXPECT_TRUE(targets.untouched()) << path;
    }
}

TEST(ImageFileReadControl, AnAdmittedPictureReadsAsWithoutAControl) {
    ImageTestFolder folder;
    for (const std::string& path : controlledPictures(folder)) {
        const std::atomic<bool> stop{false};
        QxImageReadControl control;
        control.stop = &stop;
        control.admitSize = [](int, int) { return true; };
        QxImageBuffer controlled;
        QxGrayImage controlledAlpha;
        readImageFile(path, controlled, controlledAlpha, control);
        EXPECT_TRUE(control.admitted) << path;
        QxImageBuffer plain;
        QxGrayImage plainAlpha;
        // The reference is a second read and not the source picture, because JPEG is lossy and
        // need not return the colours that were written.
        readImageFile(path, plain, plainAlpha);
        // These are ASSERTs because the loops below index by the constants; a wrong size has to
        // end the test before any pixel is fetched.
        ASSERT_EQ(controlled.width(), kControlWidth) << path;
        ASSERT_EQ(controlled.height(), kControlHeight) << path;
        ASSERT_EQ(controlledAlpha.width(), plainAlpha.width()) << path;
        for (int y = 0; y < kControlHeight; ++y)
            for (int x = 0; x < kControlWidth; ++x) {
                EXPECT_TRUE(sameImageColour(imageTestPixel(controlled, x, y), imageTestPixel(plain, x, y)))
                    << path << " " << x << "," << y;
                if (!plainAlpha.isEmpty()) {
                    EXPECT_EQ(imageTestAlpha(controlledAlpha, x, y), imageTestAlpha(plainAlpha, x, y)) << path;
                }
            }
        // Row padding is written too: the buffers compare byte for byte.
        EXPECT_TRUE(std::equal(controlled.pixels(),
                               controlled.pixels() + static_cast<std::size_t>(controlled.stride()) * kControlHeight,
                               plain.pixels()))
            << path;
    }
}

} // namespace
