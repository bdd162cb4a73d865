/*
 * Checks the texture image's settings, its alpha plane, its copy behaviour and the resampled
 * display copies made for an OpenGL major version. Where a test needs all the parts, the order is
 * colour image, then alpha plane, then display copy: setImage compares the plane with the current
 * image and drops a display copy made earlier. The maximum texture size is shared by the whole
 * process, so the size test changes it only under a guard object.
 */
#include "figures/materials/QxTexture.h"
#include "figures/materials/QxTextureImage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Red holds x and green holds y, both cut to 8 bits, and blue is constant, so a pixel tells where
// it came from: (3, 1) reads 3, 1, 7. In the 300 wide image red wraps, and column 256 reads 0
// again.
QxImageBuffer patternImage(int width, int height) {
    QxImageBuffer image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7);
        }
    }
    return image;
}

// Restores the process-wide maximum after a test that changes it.
class MaxTextureSizeGuard {
public:
    // The old maximum must be read here, before the test body sets its own. The destructor puts it
    // back however the test is left, so later tests see the former limit.
    MaxTextureSizeGuard() : saved(QxTextureImage::maxTextureSize()) {}
    ~MaxTextureSizeGuard() { QxTextureImage::setMaxTextureSize(saved); }

private:
    int saved;
};

} // namespace

TEST(TextureImage, NewImagesStartEmptyAndDocumentTexturesInterpolate) {
    const QxTextureImage image;
    EXPECT_FALSE(image.interpolation);
    EXPECT_TRUE(image.name.empty());
    EXPECT_FALSE(image.transparentColorOn);
    EXPECT_FALSE(image.clipColorOn);
    EXPECT_EQ(image.strength, 1.0);
    EXPECT_TRUE(image.getImage().isEmpty());
    EXPECT_EQ(image.getAlphaPlane(), nullptr);
    EXPECT_FALSE(image.hasTransparency());

    const QxTexture texture;
    EXPECT_TRUE(texture.interpolation);
    EXPECT_FALSE(texture.bumpDisplacement);
}

struct DisplaySizeCase {
    int width, height, glMajor, maxSize;
    int expectedWidth, expectedHeight;
};

// "Size300x1Gl2Max4096".
static std::string displaySizeCaseName(const DisplaySizeCase& c) {
    return "Size" + std::to_string(c.width) + "x" + std::to_string(c.height) + "Gl" +
           std::to_string(c.glMajor) + "Max" + std::to_string(c.maxSize);
}

// GoogleTest finds this overload through the argument's type and prints the readable name in
// failure messages instead of the bytes of the struct.
static void PrintTo(const DisplaySizeCase& c, std::ostream* os) {
    *os << displaySizeCaseName(c);
}

class TextureDisplaySize : public ::testing::TestWithParam<DisplaySizeCase> {};

TEST_P(TextureDisplaySize, FollowsVersionPowerOfTwoAndMaximum) {
    const DisplaySizeCase c = GetParam();
    MaxTextureSizeGuard guard;
    QxTextureImage::setMaxTextureSize(c.maxSize);
    // No case expects -1, so an output that is left unwritten fails.
    int width = -1;
    int height = -1;
    QxTextureImage::displaySize(c.width, c.height, c.glMajor, width, height);
    EXPECT_EQ(width, c.expectedWidth);
    EXPECT_EQ(height, c.expectedHeight);
}

// The sides are handled one by one and proportions are not kept. On GL 1, 300 rounds up to 512 and
// 100 to 128, while 5000 stops at the maximum, 4096. On GL 2 and 3 a side keeps its length within
// the maximum, except that 1 becomes 2 for every version.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextureDisplaySize,
    ::testing::Values(DisplaySizeCase{300, 1, 1, 4096, 512, 2}, // GL 1.x: powers of two
                      DisplaySizeCase{300, 1, 2, 4096, 300, 2}, // GL 2.x: any size
                      DisplaySizeCase{5000, 100, 2, 4096, 4096, 100},
                      DisplaySizeCase{5000, 100, 1, 4096, 4096, 128},
                      DisplaySizeCase{64, 64, 1, 4096, 64, 64},
                      DisplaySizeCase{1, 1, 3, 4096, 2, 2},
                      DisplaySizeCase{0, 10, 1, 4096, 0, 16}), // empty side: no copy side
    [](const auto& info) { return displaySizeCaseName(info.param); });

TEST(TextureImage, DisplayCopyIsMadeOnlyWhenTheSizeChanges) {
    QxTextureImage texture;
    texture.getImage() = patternImage(300, 1);
    QxGrayImage alpha(300, 1);
    // The plane is accepted only at the size of the current colour image, so the image has to be
    // in place first.
    ASSERT_TRUE(texture.setImage(alpha));

    texture.buildDisplayCopy(1);
    ASSERT_NE(texture.getDisplayCopy(), nullptr);
    EXPECT_EQ(texture.getDisplayCopy()->width(), 512);
    EXPECT_EQ(texture.getDisplayCopy()->height(), 2);
    ASSERT_NE(texture.getDisplayAlphaCopy(), nullptr);
    EXPECT_EQ(texture.getDisplayAlphaCopy()->width(), 512);
    EXPECT_EQ(texture.getDisplayAlphaCopy()->height(), 2);

    texture.releaseDisplayCopy();
    EXPECT_EQ(texture.getDisplayCopy(), nullptr);
    EXPECT_EQ(texture.getDisplayAlphaCopy(), nullptr);

    // Both sides are already powers of two, so even GL 1 needs no copy and the getters return
    // null.
    texture.getImage() = patternImage(64, 32);
    ASSERT_TRUE(texture.setImage(QxGrayImage(64, 32)));
    texture.buildDisplayCopy(1);
    EXPECT_EQ(texture.getDisplayCopy(), nullptr);
    EXPECT_EQ(texture.getDisplayAlphaCopy(), nullptr);

    QxTextureImage empty;
    empty.buildDisplayCopy(1); // zero size: nothing to resample
    EXPECT_EQ(empty.getDisplayCopy(), nullptr);
}

TEST(TextureImage, SetImageOfAnotherSizeLeavesNoAlphaPlane) {
    QxTextureImage texture;
    texture.getImage() = patternImage(8, 4);
    ASSERT_TRUE(texture.setImage(QxGrayImage(8, 4)));
    EXPECT_TRUE(texture.hasTransparency());
    texture.getImage() = patternImage(6, 4);

    // The plane has the size that was accepted before, but the image is now 6 x 4. A refused plane
    // also takes the old one with it, so no plane of the wrong size stays behind.
    EXPECT_FALSE(texture.setImage(QxGrayImage(8, 4)));
    EXPECT_EQ(texture.getAlphaPlane(), nullptr);
    EXPECT_FALSE(texture.hasTransparency());
    EXPECT_FALSE(texture.setImage(QxGrayImage(6, 5)));
    EXPECT_EQ(texture.getAlphaPlane(), nullptr);

    // The clip colour alone makes the texture transparent, with no alpha plane present.
    texture.clipColorOn = true;
    EXPECT_TRUE(texture.hasTransparency());
}

TEST(TextureImage, SetImageDropsAnOldDisplayCopy) {
    QxTextureImage texture;
    texture.getImage() = patternImage(3, 3);
    texture.buildDisplayCopy(1);
    ASSERT_NE(texture.getDisplayCopy(), nullptr);
    // The size is unchanged, yet the display copy must go: it was built before this alpha plane
    // arrived.
    EXPECT_TRUE(texture.setImage(QxGrayImage(3, 3)));
    EXPECT_EQ(texture.getDisplayCopy(), nullptr);
}

TEST(TextureImage, AssignmentCopiesEverythingButTheDisplayCopies) {
    QxTextureImage source;
    source.name = u"wood";
    source.interpolation = true;
    source.transparentColorOn = true;
    source.transparentColor[0] = 1;
    source.clipColorOn = true;
    source.clipColor[2] = 9;
    source.strength = 0.25;
    source.getImage() = patternImage(5, 3);
    QxGrayImage alpha(5, 3);
    alpha.pixels()[0] = 77;
    ASSERT_TRUE(source.setImage(alpha));
    source.buildDisplayCopy(1);
    ASSERT_NE(source.getDisplayCopy(), nullptr);

    QxTextureImage target;
    // The target gets an image and a display copy of its own, so the assignment has old state to
    // replace and to drop.
    target.getImage() = patternImage(3, 3);
    target.buildDisplayCopy(1);
    ASSERT_NE(target.getDisplayCopy(), nullptr);
    target = source;
    const QxTextureImage copied(source);

    // Assignment and copy construction must give the same result. The cast is needed because the
    // braces take a single element type.
    for (const QxTextureImage* t : {static_cast<const QxTextureImage*>(&target), &copied}) {
        EXPECT_EQ(t->name, u"wood");
        EXPECT_TRUE(t->interpolation);
        EXPECT_TRUE(t->transparentColorOn);
        EXPECT_EQ(t->transparentColor[0], 1);
        EXPECT_TRUE(t->clipColorOn);
        EXPECT_EQ(t->clipColor[2], 9);
        EXPECT_EQ(t->strength, 0.25);
        EXPECT_EQ(t->getImage().width(), 5);
        ASSERT_NE(t->getAlphaPlane(), nullptr);
        EXPECT_NE(t->getAlphaPlane(), source.getAlphaPlane()); // a copy, not shared
        EXPECT_EQ(t->getAlphaPlane()->pixels()[0], 77);
        EXPECT_EQ(t->getDisplayCopy(), nullptr);
    }

    // Self-assignment keeps everything, the display copy included.
    QxTextureImage& self = source;
    // An assignment that cleared its target before copying would lose the alpha plane here.
    source = self;
    EXPECT_NE(source.getDisplayCopy(), nullptr);
    EXPECT_NE(source.getAlphaPlane(), nullptr);

    // A source without alpha removes the target's plane.
    QxTextureImage plain;
    plain.getImage() = patternImage(5, 3);
    target = plain;
    EXPECT_EQ(target.getAlphaPlane(), nullptr);
}

TEST(TextureImage, CopyFromTakesTheImageAndInitialSettings) {
    const QxImageBuffer picture = patternImage(4, 2);
    const auto texture = QxTextureImage::copyFrom(picture);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getImage().width(), 4);
    EXPECT_EQ(texture->getImage().height(), 2);
    // Different addresses show that the texture has its own pixels and does not depend on picture.
    EXPECT_NE(texture->getImage().pixels(), picture.pixels());
    std::uint8_t r = 0, g = 0, b = 0;
    ASSERT_TRUE(texture->getImage().getPixel(3, 1, r, g, b));
    EXPECT_EQ(r, 3);
    EXPECT_EQ(g, 1);
    EXPECT_EQ(b, 7);
    EXPECT_FALSE(texture->interpolation);
    EXPECT_EQ(texture->strength, 1.0);
    EXPECT_EQ(texture->getAlphaPlane(), nullptr);
}
