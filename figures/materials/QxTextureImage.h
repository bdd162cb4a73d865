#pragma once
// A picture prepared for use as a texture: the pixels, an optional alpha plane,
// how the picture is sampled, and a lazily built copy whose size OpenGL accepts.
// The document's textures derive from it; the editing views wrap their
// background and sky pictures in it.
//
// Nothing here locks: uploads, setImage, releaseDisplayCopy and assignment
// change the object and must not overlap a drawing pass that uses it.

#include "geometry/QxImageBuffer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QxGLEngine;

class QxTextureImage {
public:
    QxTextureImage() = default;
    QxTextureImage(const QxTextureImage& other);
    QxTextureImage& operator=(const QxTextureImage& other);
    virtual ~QxTextureImage();

    // A texture image holding a copy of `image`; the other fields keep their
    // initial values.
    static std::unique_ptr<QxTextureImage> copyFrom(const QxImageBuffer& image);

    // Loads the picture into the bound GL_TEXTURE_2D (the engine's context
    // current); from GL 2 on the sizes need not be powers of two.
    virtual void uploadToGL(const QxGLEngine& engine);
    // The clip colour is on or an alpha plane is present.
    virtual bool hasTransparency() const;

    // Replaces the alpha plane by a copy of `alpha` when it has the image's
    // size; otherwise leaves no alpha plane and returns false. Either way the
    // display copies are dropped.
    bool setImage(const QxGrayImage& alpha);
    // As above, taking alpha's pixels over instead of copying them.
    bool setImage(QxGrayImage&& alpha);
    // Drops the display copies, e.g. after the pixels were edited.
    void releaseDisplayCopy();
    // The inclusive pixel rectangle (x0, y0)-(x1, y1) of the image as the
    // upload sends it: blue, green, red, alpha (the alpha plane's value, 0 on
    // the clip colour, else 255), rows from y0 upwards without gaps. `out`
    // keeps its capacity; it is emptied when the rectangle leaves the image.
    void copyRegionBgra(int x0, int y0, int x1, int y1, std::vector<std::uint8_t>& out) const;
    // Builds the display copies for an engine of the given GL version (nothing
    // when the image itself has an acceptable size).
    void buildDisplayCopy(int glMajorVersion);

    // Size the display copy gets on a GL `glMajorVersion` engine for an image
    // of width x height; 0 x 0 for an empty image.
    static void displaySize(int width, int height, int glMajorVersion, int& displayWidth,
                            int& displayHeight);

    // Largest texture side; written by every engine's initialisation from
    // GL_MAX_TEXTURE_SIZE, 4096 until then.
    static int maxTextureSize();
    static void setMaxTextureSize(int size);

    // The colour at texture coordinates (u, v), each repeating with period 1
    // (u across from the left edge, v up from the bottom row): the nearest
    // pixel, or with filter a bilinear blend that leaves out pixels of the key
    // colour (the clip colour when on, else the transparent colour when on)
    // and gives the key itself where it weighs more than half. The outputs
    // stay as the caller set them for an empty image.
    void sample(double u, double v, bool filter, std::uint8_t& red, std::uint8_t& green,
                std::uint8_t& blue) const;
    // As sample, with the alpha plane's value (255 without a plane; 0 where a
    // filtered sample gives the clip colour).
    void sampleFiltered(double u, double v, bool filter, std::uint8_t& red, std::uint8_t& green,
                        std::uint8_t& blue, std::uint8_t& alpha) const;

    QxImageBuffer& getImage() { return image; }
    const QxImageBuffer& getImage() const { return image; }
    const QxGrayImage* getAlphaPlane() const { return alphaPlane.get(); }
    const QxImageBuffer* getDisplayCopy() const { return displayCopy.get(); }
    const QxGrayImage* getDisplayAlphaCopy() const { return displayAlphaCopy.get(); }

    // Bilinear filtering (GL_LINEAR instead of GL_NEAREST).
    bool interpolation = false;
    std::u16string name;
    bool transparentColorOn = false;
    bool clipColorOn = false;
    // Red, green, blue.
    std::uint8_t transparentColor[3] = {0, 0, 0};
    std::uint8_t clipColor[3] = {0, 0, 0};
    double strength = 1.0;

private:
    QxImageBuffer image;
    std::unique_ptr<QxImageBuffer> displayCopy;
    std::unique_ptr<QxGrayImage> alphaPlane;
    std::unique_ptr<QxGrayImage> displayAlphaCopy;
};
