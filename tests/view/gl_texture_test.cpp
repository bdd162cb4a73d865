/*
 * Checks how the view engine names, uploads and binds textures, and which GL formats and sizes an
 * upload produces. The first tests work on the engine's own context, so their GL queries run
 * inside runOnDrawingThread, and the upload counter shows whether a bind sent any pixels. The
 * later ones create a QxGLTestContext on the test's thread and call uploadToGL directly with a
 * recording engine, whose reported GL version decides how sizes are adjusted. There the texture is
 * read back and compared texel by texel or by its level size.
 */
#include "figures/materials/QxTexture.h"
#include "tests/view/gl_engine_test_drawers.h"
#include "tests/view/gl_quad_drawer.h"
#include "tests/view/gl_test_support.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

namespace {

// Exposes the picture slots the frame's background and sky drawing use.
class TextureEngine : public TestEngine {
public:
    using QxGLViewEngine::bindImageSlot;
};

// The corners given to fillRect are inclusive, hence the - 1.
QxImageBuffer solidImage(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    QxImageBuffer image(width, height);
    image.fillRect(0, 0, width - 1, height - 1, r, g, b);
    return image;
}

// Asks the context current on the calling thread, so for the engine's binding it must be called on
// the drawing thread. The initial -1 can't be mistaken for name 0, which means nothing is bound.
GLint boundName() {
    GLint name = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
    return name;
}

// Describes level 0 of the texture bound at the moment. An alpha size of 0 means it was stored
// with three components, above 0 with four.
void levelSize(GLint& width, GLint& height, GLint& alphaBits) {
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_ALPHA_SIZE, &alphaBits);
}

// The maximum is a static setting shared by all texture images, so a test that lowers it must put
// it back even when an assertion ends it early.
class MaxTextureSizeGuard {
public:
    MaxTextureSizeGuard() : saved(QxTextureImage::maxTextureSize()) {}
    ~MaxTextureSizeGuard() { QxTextureImage::setMaxTextureSize(saved); }

private:
    int saved;
};

class GLTextures : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(setUpViewEngine(engine, 64, 64)) << "no OpenGL context";
        // Red and green, so that a texel read back shows which texture it came from.
        first.getImage() = solidImage(4, 4, 255, 0, 0);
        second.getImage() = solidImage(4, 4, 0, 255, 0);
    }

    TextureEngine engine;
    QxTexture first;
    QxTexture second;
};

TEST_F(GLTextures, BindingTheSameTextureAgainTouchesNothingUntilInvalidated) {
    engine.setTextures({&first, &second});
    EXPECT_EQ(engine.getTextureCount(), 2);
    // Names are handed out for the whole table at once, but pixels go up at the first bind: the
    // upload count below is 1 after binding the first texture and 2 after the second.
    EXPECT_EQ(engine.getTextureNameCount(), 2);

    GLint firstName = 0;
    ASSERT_TRUE(engine.runOnDrawingThread([&] {
        EXPECT_FALSE(engine.bindTexture(&first)); // no transparency
        firstName = boundName();
        EXPECT_NE(firstName, 0);
        EXPECT_EQ(engine.getTextureUploadCount(), 1);
        // Bound last: nothing happens, not even a bind.
        glBindTexture(GL_TEXTURE_2D, 0);
        // The name was unbound behind the engine's back. That it stays 0 proves the engine
        // compared with its remembered texture and made no GL call.
        EXPECT_FALSE(engine.bindTexture(&first));
        EXPECT_EQ(boundName(), 0);
        EXPECT_EQ(engine.getTextureUploadCount(), 1);
        // Another and back: bound again, but uploaded once.
        engine.bindTexture(&second);
        engine.bindTexture(&first);
        EXPECT_EQ(boundName(), firstName);
        EXPECT_EQ(engine.getTextureUploadCount(), 2);
    }));

    engine.invalidateTexture(&first);
    ASSERT_TRUE(engine.runOnDrawingThread([&] {
        // Binding null makes the engine forget the last texture; otherwise the next bind could be
        // skipped as a repeat and wouldn't show the upload.
        engine.bindTexture(nullptr);
        EXPECT_EQ(engine.getBoundTexture(), nullptr);
        engine.bindTexture(&first);
        EXPECT_EQ(engine.getTextureUploadCount(), 3);
        engine.bindTexture(&second); // still uploaded
        EXPECT_EQ(engine.getTextureUploadCount(), 3);
    }));
}

TEST_F(GLTextures, TransparencySwitchesTheAlphaTest) {
    // With the clip colour on, the texture counts as transparent: bindTexture returns true and
    // enables the alpha test. Binding an opaque one afterwards must switch it off again, or later
    // figures would be tested too.
    second.clipColorOn = true;
    engine.setTextures({&first, &second});
    ASSERT_TRUE(engine.runOnDrawingThread([&] {
        EXPECT_TRUE(engine.bindTexture(&second));
        EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
        EXPECT_FALSE(engine.bindTexture(&first));
        EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    }));
}

TEST_F(GLTextures, TextureOutsideTheTableDoesNotOverwriteABoundName) {
    engine.setTextures({&first});
    QxTexture stranger;
    stranger.getImage() = solidImage(4, 4, 0, 0, 255);
    ASSERT_TRUE(engine.runOnDrawingThread([&] {
        engine.bindTexture(&first);
        const GLint name = boundName();
        engine.bindTexture(&stranger);
        // A texture that setTextures was not given has no name, so name 0 is bound for it. Were
        // the previous name left bound, the upload would replace the red picture.
        EXPECT_EQ(boundName(), 0);
        // The named texture still holds red.
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(name));
        // Holds 4 x 4 texels of four bytes. Byte 0 is the first texel's red and byte 2 its blue,
        // which would be 255 had the stranger been written here.
        std::uint8_t texel[4 * 16] = {};
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
        EXPECT_EQ(texel[0], 255);
        EXPECT_EQ(texel[2], 0);
    }));
}

TEST_F(GLTextures, NameTableSlotsForTheBackgroundAndTheSky) {
    const QxImageBuffer picture = solidImage(8, 8, 1, 2, 3);
    struct Case {
        bool background, sky;
        int names, backgroundSlot, skySlot;
    };
    // The two textures take slots 0 and 1, then come the background and the sky. The sky has slot
    // 2 alone and slot 3 behind a background; -1 means no slot.
    for (const Case c : {Case{false, false, 2, -1, -1}, Case{true, false, 3, 2, -1},
                         Case{false, true, 3, -1, 2}, Case{true, true, 4, 2, 3}}) {
        // Packs the case into one number for failure messages: background without sky gives 3 * 10
        // + 2 = 32, sky without background 31.
        SCOPED_TRACE(c.names * 10 + c.background * 2 + c.sky);
        engine.setBackgroundImage(c.background ? &picture : nullptr);
        engine.setSkySphereImage(c.sky ? &picture : nullptr);
        engine.setTextures({&first, &second});
        EXPECT_EQ(engine.getTextureNameCount(), c.names);
        EXPECT_EQ(engine.getBackgroundTextureSlot(), c.backgroundSlot);
        EXPECT_EQ(engine.getSkyTextureSlot(), c.skySlot);
    }

    // An image appearing rebuilds the table; a replaced one is uploaded anew.
    engine.setBackgroundImage(nullptr);
    // Two textures and the sky picture remain from the last case of the loop.
    EXPECT_EQ(engine.getTextureNameCount(), 3);
    engine.setBackgroundImage(&picture);
    EXPECT_EQ(engine.getTextureNameCount(), 4);
    ASSERT_TRUE(engine.runOnDrawingThread([&] {
        EXPECT_TRUE(engine.bindImageSlot(0));
        // The repeated bind must not upload again, which the count of 1 below confirms.
        EXPECT_TRUE(engine.bindImageSlot(0));
    }));
    const long uploads = engine.getTextureUploadCount();
    EXPECT_EQ(uploads, 1);
    const QxImageBuffer other = solidImage(8, 8, 9, 9, 9);
    engine.setBackgroundImage(&other);
    EXPECT_EQ(engine.getTextureNameCount(), 4);
    ASSERT_TRUE(engine.runOnDrawingThread([&] {
        engine.bindImageSlot(1);
        engine.bindImageSlot(0);
    }));
    // Slot 1 had not been uploaded yet and accounts for one of the two. The other is slot 0, sent
    // again because its picture was replaced although the number of names stayed the same.
    EXPECT_EQ(engine.getTextureUploadCount(), uploads + 2);
}

// No figures are added, so nothing can cover the picture at the centre of the 64 x 64 view.
TEST_F(GLTextures, BackgroundPictureIsDrawnThroughItsSlot) {
    const QxImageBuffer picture = solidImage(8, 8, 255, 0, 0);
    engine.setBackgroundImage(&picture);
    engine.setTextures({&first});
    engine.setBackgroundImageShown(true);
    ASSERT_TRUE(engine.drawOneFrame());
    const QRgb centre = engine.getPicture().pixel(32, 32);
    EXPECT_EQ(qRed(centre), 255);
    EXPECT_EQ(qGreen(centre), 0);
    EXPECT_EQ(qBlue(centre), 0);
}

TEST_F(GLTextures, UploadSizesFollowTheEngineVersion) {
    QxTextureImage strip;
    strip.getImage() = solidImage(300, 1, 10, 20, 30);
    engine.setTextures({});
    ASSERT_GE(engine.getGLMajorVersion(), 2);
    ASSERT_TRUE(engine.runOnDrawingThread([&] {
        // From GL 2 on the width stays 300, while the single row still becomes two.
        engine.bindTextureImage(&strip);
        GLint w = 0, h = 0, alpha = -1;
        levelSize(w, h, alpha);
        EXPECT_EQ(w, 300);
        EXPECT_EQ(h, 2);
        EXPECT_EQ(alpha, 0);
    }));

    // A GL 1.x engine needs powers of two.
    QxGLTestContext context;
    // From here on the test context is current on this thread, and the direct uploads go to the
    // texture bound in it.
    ASSERT_TRUE(context.isValid());
    QxRecordingGLEngine version1;
    ASSERT_EQ(version1.getGLMajorVersion(), 1);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    QxTextureImage strip1;
    strip1.getImage() = solidImage(300, 1, 10, 20, 30);
    strip1.uploadToGL(version1);
    GLint w = 0, h = 0, alpha = -1;
    levelSize(w, h, alpha);
    // 300 is raised to the next power of two, 512, and the height 1 to 2.
    EXPECT_EQ(w, 512);
    EXPECT_EQ(h, 2);

    MaxTextureSizeGuard guard;
    QxTextureImage::setMaxTextureSize(4096);
    QxTextureImage wide;
    wide.getImage() = solidImage(5000, 100, 1, 2, 3);
    wide.uploadToGL(version1);
    levelSize(w, h, alpha);
    // The next power of two above 5000 is 8192, which the maximum cuts to 4096; 100 becomes 128.
    EXPECT_EQ(w, 4096);
    EXPECT_EQ(h, 128);
    glDeleteTextures(1, &name);
}

TEST_F(GLTextures, ClipColourAndAlphaPlaneUploadFourComponents) {
    QxGLTestContext context;
    ASSERT_TRUE(context.isValid());
    QxRecordingGLEngine gl;
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);

    QxTextureImage texture;
    texture.getImage() = solidImage(2, 2, 10, 20, 30);
    // The one pixel in the clip colour set below. It is the second texel, so its alpha is byte 4 +
    // 3 in the read-backs.
    texture.getImage().setPixel(1, 0, 200, 100, 50);
    GLint w = 0, h = 0, alpha = -1;
    texture.uploadToGL(gl);
    levelSize(w, h, alpha);
    EXPECT_EQ(alpha, 0); // three components

    texture.clipColorOn = true;
    texture.clipColor[0] = 200;
    texture.clipColor[1] = 100;
    texture.clipColor[2] = 50;
    texture.uploadToGL(gl);
    levelSize(w, h, alpha);
    EXPECT_GT(alpha, 0);
    std::uint8_t texels[16] = {};
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels);
    // Pixel (0, 0): blue, green, red, alpha.
    EXPECT_EQ(texels[0], 30);
    EXPECT_EQ(texels[1], 20);
    EXPECT_EQ(texels[2], 10);
    EXPECT_EQ(texels[3], 255);
    EXPECT_EQ(texels[4 + 3], 0); // the clip colour is cut out

    // With an alpha plane its values go through, the clip colour still cut.
    QxGrayImage plane(2, 2);
    // Alpha for pixels (0, 0) and (1, 0). The second also has the clip colour, so its 88 shows
    // only once clipping is switched off.
    plane.pixels()[0] = 77;
    plane.pixels()[1] = 88;
    ASSERT_TRUE(texture.setImage(plane));
    texture.uploadToGL(gl);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels);
    EXPECT_EQ(texels[3], 77);
    EXPECT_EQ(texels[4 + 3], 0);
    texture.clipColorOn = false;
    texture.uploadToGL(gl);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels);
    EXPECT_EQ(texels[4 + 3], 88);
    glDeleteTextures(1, &name);
}

// A recording engine that reports OpenGL 2, so no display copy is made.
class GL2RecordingEngine : public QxRecordingGLEngine {
public:
    // The plain recording engine answers 1, and its uploads need powers of two. With 2 the image
    // keeps its width of 3 and can be compared texel by texel.
    int getGLMajorVersion() const override { return 2; }
};

TEST_F(GLTextures, OddWidthsUploadTheirRowsAndTheClipColourSwitchesToFourComponents) {
    QxGLTestContext context;
    ASSERT_TRUE(context.isValid());
    GL2RecordingEngine gl;
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Packs the rows of 9 bytes tightly. With the default alignment of 4 the second row would
    // start at byte 12 and run to 21, past the 18-byte array.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);

    // 3 x 2: rows of 9 bytes padded to 12 in the image.
    QxTextureImage odd;
    odd.getImage() = QxImageBuffer(3, 2);
    // Each channel depends on the position, so a skewed row or swapped channels would show up as
    // wrong values.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            odd.getImage().setPixel(x, y, static_cast<std::uint8_t>(10 + x), static_cast<std::uint8_t>(20 + y),
                                    static_cast<std::uint8_t>(30 + x + y));
    odd.uploadToGL(gl);
    GLint w = 0, h = 0, alpha = -1;
    levelSize(w, h, alpha);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(alpha, 0);
    std::uint8_t bgr[18] = {};
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGR, GL_UNSIGNED_BYTE, bgr);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            // Three bytes per texel, three texels per row: pixel (2, 1) starts at 3 * (3 + 2) =
            // 15, the last three bytes of the array.
            const std::uint8_t* p = bgr + 3 * (3 * y + x);
            EXPECT_EQ(p[0], 30 + x + y) << x << ',' << y;
            EXPECT_EQ(p[1], 20 + y) << x << ',' << y;
            EXPECT_EQ(p[2], 10 + x) << x << ',' << y;
        }

    // Clip colour on: the next upload is blue, green, red, alpha.
    odd.clipColorOn = true;
    // The colour of pixel (2, 1) alone: 10 + 2, 20 + 1 and 30 + 2 + 1. Only that texel may have
    // alpha 0 below.
    odd.clipColor[0] = 12;
    odd.clipColor[1] = 21;
    odd.clipColor[2] = 33;
    odd.uploadToGL(gl);
    levelSize(w, h, alpha);
    EXPECT_GT(alpha, 0);
    std::uint8_t bgra[24] = {};
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, bgra);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const std::uint8_t* p = bgra + 4 * (3 * y + x);
            EXPECT_EQ(p[0], 30 + x + y) << x << ',' << y;
            EXPECT_EQ(p[2], 10 + x) << x << ',' << y;
            EXPECT_EQ(p[3], x == 2 && y == 1 ? 0 : 255) << x << ',' << y;
        }
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glDeleteTextures(1, &name);
}

} // namespace
