/*
 * Holds a picture with its alpha plane and sends it to OpenGL. When the picture's size does not
 * suit the GL version or the largest side, uploadToGL has a scaled copy built and from then on
 * reads colour and alpha from that copy. Assignment and setImage drop the copy; code that edits
 * the pixels through getImage must call releaseDisplayCopy itself, or the next upload can send the
 * old picture.
 */
#include "figures/materials/QxTextureImage.h"

#include "figures/core/QxGLEngine.h"

#include <GL/gl.h>

#include <algorithm>
#include <atomic>
#include <vector>

namespace {

// Relaxed access is enough: the number stands alone and no other data is published through it.
std::atomic<int> gMaxTextureSize{4096};

// One side of the display copy: 2 for a single pixel, the side itself from
// GL 2 on, otherwise the next power of two; never above the GL maximum.
int displaySide(int side, int glMajorVersion, int maxSide) {
    if (side <= 0) {
        return 0;
    }
    // 64 bits wide so that the doubling cannot overflow: a side of 1073741825 leads to 2147483648,
    // which an int cannot hold.
    std::int64_t target = side;
    if (side == 1) {
        target = 2;
    } else if (glMajorVersion < 2) {
        target = 1;
        while (target < side) {
            target *= 2;
        }
    }
    // A side of 300 before GL 2 becomes 512, or 256 if that is the maximum. A maximum below 1
    // counts as 1, so a non-empty side does not shrink to 0.
    return static_cast<int>(std::min<std::int64_t>(target, std::max(maxSide, 1)));
}

bool equalsKey(const std::uint8_t* bgr, const std::uint8_t key[3]) {
    // The key is stored red first and the pixel blue first, hence the crossed indices.
    return bgr[0] == key[2] && bgr[1] == key[1] && bgr[2] == key[0];
}

} // namespace

QxTextureImage::QxTextureImage(const QxTextureImage& other) {
    *this = other;
}

QxTextureImage& QxTextureImage::operator=(const QxTextureImage& other) {
    if (&other == this) {
        return *this;
    }
    name = other.name;
    interpolation = other.interpolation;
    transparentColorOn = other.transparentColorOn;
    clipColorOn = other.clipColorOn;
    std::copy(std::begin(other.transparentColor), std::end(other.transparentColor),
              transparentColor);
    std::copy(std::begin(other.clipColor), std::end(other.clipColor), clipColor);
    strength = other.strength;
    image.assign(other.image);
    alphaPlane.reset();
    if (other.alphaPlane) {
        alphaPlane = std::make_unique<QxGrayImage>();
        alphaPlane->assign(*other.alphaPlane);
    }
    // The scaled copies are not taken from other; the next upload builds them again if they are
    // needed.
    releaseDisplayCopy();
    return *this;
}

QxTextureImage::~QxTextureImage() = default;

std::unique_ptr<QxTextureImage> QxTextureImage::copyFrom(const QxImageBuffer& source) {
    auto texture = std::make_unique<QxTextureImage>();
    texture->image.assign(source);
    return texture;
}

bool QxTextureImage::hasTransparency() const {
    return clipColorOn || alphaPlane != nullptr;
}

bool QxTextureImage::setImage(const QxGrayImage& alpha) {
    alphaPlane.reset();
    bool stored = false;
    if (alpha.width() == image.width() && alpha.height() == image.height()) {
        alphaPlane = std::make_unique<QxGrayImage>();
        alphaPlane->assign(alpha);
        stored = true;
    }
    releaseDisplayCopy();
    return stored;
}

// If the sizes differ, alpha is not moved from and the caller still has its pixels.
bool QxTextureImage::setImage(QxGrayImage&& alpha) {
    alphaPlane.reset();
    bool stored = false;
    if (alpha.width() == image.width() && alpha.height() == image.height()) {
        alphaPlane = std::make_unique<QxGrayImage>(std::move(alpha));
        stored = true;
    }
    releaseDisplayCopy();
    return stored;
}

// Both go together, because the upload takes its alpha from the scaled side as soon as displayCopy
// exists.
void QxTextureImage::releaseDisplayCopy() {
    displayCopy.reset();
    displayAlphaCopy.reset();
}

void QxTextureImage::displaySize(int width, int height, int glMajorVersion, int& displayWidth,
                                 int& displayHeight) {
    const int maxSide = maxTextureSize();
    displayWidth = displaySide(width, glMajorVersion, maxSide);
    displayHeight = displaySide(height, glMajorVersion, maxSide);
}

void QxTextureImage::buildDisplayCopy(int glMajorVersion) {
    releaseDisplayCopy();
    if (image.isEmpty()) {
        return;
    }
    int width = 0;
    int height = 0;
    displaySize(image.width(), image.height(), glMajorVersion, width, height);
    // A null displayCopy tells the upload to use the image itself.
    if (width == image.width() && height == image.height()) {
        return;
    }
    auto copy = std::make_unique<QxImageBuffer>();
    if (!copy->resize(image, width, height)) {
        return;
    }
    // The alpha is scaled before either copy is stored, so a failed resize cannot leave a scaled
    // picture without its scaled alpha.
    if (alphaPlane) {
        auto alphaCopy = std::make_unique<QxGrayImage>();
        if (!alphaPlane->resizeInto(*alphaCopy, width, height)) {
            return;
        }
        displayAlphaCopy = std::move(alphaCopy);
    }
    displayCopy = std::move(copy);
}

void QxTextureImage::copyRegionBgra(int x0, int y0, int x1, int y1,
                                    std::vector<std::uint8_t>& out) const {
    out.clear();
    if (x0 < 0 || y0 < 0 || x1 < x0 || y1 < y0 || x1 >= image.width() || y1 >= image.height())
        return;
    const std::size_t width = static_cast<std::size_t>(x1 - x0 + 1);
    // Both corners belong to the rectangle: (2, 3)-(4, 3) is 3 pixels wide and 1 high and gives 12
    // bytes.
    out.resize(width * static_cast<std::size_t>(y1 - y0 + 1) * 4);
    std::uint8_t* dst = out.data();
    for (int y = y0; y <= y1; ++y) {
        // Rows are found through the stride, which can be larger than 3 * width; the output has no
        // such padding.
        const std::uint8_t* bgr =
            image.pixels() + static_cast<std::size_t>(y) * image.stride() + 3 * x0;
        const std::uint8_t* alphaRow =
            alphaPlane ? alphaPlane->pixels() + static_cast<std::size_t>(y) * alphaPlane->stride()
                       : nullptr;
        for (int x = x0; x <= x1; ++x, bgr += 3, dst += 4) {
            dst[0] = bgr[0];
            dst[1] = bgr[1];
            dst[2] = bgr[2];
            const bool clipped = clipColorOn && equalsKey(bgr, clipColor);
            dst[3] = clipped ? 0 : (alphaRow ? alphaRow[x] : 255);
        }
    }
}

void QxTextureImage::uploadToGL(const QxGLEngine& engine) {
    const GLint filter = interpolation ? GL_LINEAR : GL_NEAREST;
    // Both filters are set because only level 0 is uploaded: GL's default minifying filter expects
    // mipmaps and would leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    // An image of acceptable size gets here on every upload, but then just its size is compared.
    // An existing copy is used as it is, whatever GL version it was built for.
    if (!displayCopy) {
        buildDisplayCopy(engine.getGLMajorVersion());
    }
    const QxImageBuffer& source = displayCopy ? *displayCopy : image;
    // Alpha must come from the same side as the colours, since the loop below indexes both with
    // one x and y.
    const QxGrayImage* sourceAlpha = displayCopy ? displayAlphaCopy.get() : alphaPlane.get();
    if (source.isEmpty()) {
        return; // nothing GL could take
    }
    const int width = source.width();
    const int height = source.height();
    // GL now expects each row to start at a multiple of 4 bytes: a row of 5 BGR pixels fills 15
    // bytes and the next starts at byte 16. The direct upload below depends on the image's rows
    // being laid out this way.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (!clipColorOn && !sourceAlpha) {
        glTexImage2D(GL_TEXTURE_2D, 0, 3, width, height, 0, GL_BGR, GL_UNSIGNED_BYTE,
                     source.pixels());
        return;
    }
    // Four bytes per pixel meet the alignment without padding, so rows can follow each other
    // directly.
    std::vector<std::uint8_t> block(static_cast<std::size_t>(width) *
                                    static_cast<std::size_t>(height) * 4);
    std::uint8_t* out = block.data();
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = source.pixels() + static_cast<std::size_t>(y) * source.stride();
        const std::uint8_t* alphaRow =
            sourceAlpha
                ? sourceAlpha->pixels() + static_cast<std::size_t>(y) * sourceAlpha->stride()
                : nullptr;
        for (int x = 0; x < width; ++x, out += 4) {
            const std::uint8_t* bgr = row + 3 * x;
            out[0] = bgr[0];
            out[1] = bgr[1];
            out[2] = bgr[2];
            const bool clipped = clipColorOn && equalsKey(bgr, clipColor);
            // The clip colour wins over the alpha plane: a matching pixel gets 0 even where the
            // plane says 255.
            out[3] = clipped ? 0 : (alphaRow ? alphaRow[x] : 255);
        }
    }
    glTexImage2D(GL_TEXTURE_2D, 0, 4, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, block.data());
}

int QxTextureImage::maxTextureSize() {
    return gMaxTextureSize.load(std::memory_order_relaxed);
}

// Affects copies built from now on; a display copy that already exists keeps its size until it is
// released.
void QxTextureImage::setMaxTextureSize(int size) {
    gMaxTextureSize.store(size, std::memory_order_relaxed);
}
