#include "materials/textures/QxTgaFile.h"

#include "materials/textures/QxImageFileSupport.h"

#include <algorithm>
#include <new>

namespace {

// The file read forward; past its end every byte reads as 0.
class TgaCursor {
public:
    explicit TgaCursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    void skip(std::size_t n) { at_ = n > bytes_.size() - at_ ? bytes_.size() : at_ + n; }
    std::uint8_t byte() { return at_ < bytes_.size() ? bytes_[at_++] : 0; }
    unsigned le16() {
        const unsigned low = byte();
        return low | static_cast<unsigned>(byte()) << 8;
    }
    std::size_t remaining() const { return bytes_.size() - at_; }
    std::span<const std::uint8_t> take(std::size_t n) {
        const std::span<const std::uint8_t> part = bytes_.subspan(at_, n);
        at_ += n;
        return part;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

std::uint8_t tgaFiveBits(unsigned v) {
    return static_cast<std::uint8_t>(static_cast<float>(v) * 8.258f);
}

// Raw source bytes (b0 … b3) to red, green, blue, alpha; false for a depth
// that has no conversion (the pixel then keeps its previous value).
bool tgaConvert(const std::uint8_t b[4], int depth, bool grey, std::uint8_t rgba[4]) {
    switch (depth) {
    case 8:
        rgba[0] = rgba[1] = rgba[2] = b[0];
        rgba[3] = 255;
        return true;
    case 16:
        if (grey) {
            rgba[0] = rgba[1] = rgba[2] = b[0];
            rgba[3] = b[1];
        } else {
            const unsigned word = static_cast<unsigned>(b[0] | b[1] << 8);
            rgba[0] = tgaFiveBits((word >> 10) & 31u);
            rgba[1] = tgaFiveBits((word >> 5) & 31u);
            rgba[2] = tgaFiveBits(word & 31u);
            rgba[3] = 255;
        }
        return true;
    case 24:
        rgba[0] = b[2];
        rgba[1] = b[1];
        rgba[2] = b[0];
        rgba[3] = 255;
        return true;
    case 32:
        rgba[0] = b[2];
        rgba[1] = b[1];
        rgba[2] = b[0];
        rgba[3] = b[3];
        return true;
    default:
        return false;
    }
}

} // namespace

std::vector<std::uint8_t> decodeTga(std::span<const std::uint8_t> file, int& width, int& height,
                                    int& bytesPerPixel) {
    TgaCursor in(file);
    const unsigned idLength = in.byte();
    const unsigned mapType = in.byte();
    unsigned type = in.byte();
    const unsigned firstEntry = in.le16();
    const unsigned mapLength = in.le16();
    const unsigned entryBits = in.byte();
    in.le16(); // x origin
    in.le16(); // y origin
    const int w = static_cast<int>(in.le16());
    const int h = static_cast<int>(in.le16());
    const unsigned depth = in.byte();
    const unsigned descriptor = in.byte();
    const bool encoded = type >= 8;
    if (encoded)
        type -= 8;
    const bool flip = (descriptor & 0x20u) == 0;
    if (w < 1 || h < 1 || (type != 1 && type != 2 && type != 3) ||
        (depth != 8 && depth != 16 && depth != 24 && depth != 32))
        return {};
    const int effectiveDepth = static_cast<int>(mapType != 0 ? entryBits : depth);
    // A raw pixel has room for 4 bytes.
    if (effectiveDepth > 32 || !imageSizeAllowed(w, h))
        return {};
    const std::size_t sourceBytes = static_cast<std::size_t>(effectiveDepth) / 8;

    in.skip(idLength);
    std::span<const std::uint8_t> map;
    if (mapType != 0) {
        in.skip(firstEntry);
        const std::size_t mapBytes = static_cast<std::size_t>(mapLength) * entryBits / 8;
        if (mapBytes > in.remaining())
            return {};
        map = in.take(mapBytes);
    }
    // A file too short for what its header promises is refused before the
    // picture is made: raw, every pixel; run-length, a packet (a header byte
    // and a pixel) for every 128 pixels at least.
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    const std::size_t pixelBytes =
        mapType != 0 ? 1 : (static_cast<std::size_t>(effectiveDepth) + 7) / 8;
    const std::size_t promised = encoded ? (count + 127) / 128 * (1 + pixelBytes) : count * pixelBytes;
    if (promised > in.remaining())
        return {};
    std::vector<std::uint8_t> pixels(count * 4, 0);

    const bool grey = type == 3;
    std::uint8_t raw[4] = {0, 0, 0, 0};
    std::uint8_t rgba[4] = {0, 0, 0, 0};
    unsigned counter = 0;
    bool repeat = false;
    for (std::size_t i = 0; i < count; ++i) {
        bool readPixel = true;
        if (encoded) {
            if (counter == 0) {
                const unsigned header = in.byte();
                counter = (header & 127u) + 1;
                repeat = header >= 128;
            } else {
                readPixel = !repeat;
            }
        }
        if (readPixel) {
            raw[0] = raw[1] = raw[2] = raw[3] = 0;
            if (mapType != 0) {
                std::size_t index = in.byte();
                if (index >= mapLength)
                    index = 0;
                const std::size_t at = index * sourceBytes;
                for (std::size_t k = 0; k < sourceBytes && at + k < map.size(); ++k)
                    raw[k] = map[at + k];
            } else {
                const std::size_t n = (static_cast<std::size_t>(effectiveDepth) + 7) / 8;
                for (std::size_t k = 0; k < n; ++k)
                    raw[k] = in.byte();
            }
            tgaConvert(raw, effectiveDepth, grey, rgba);
        }
        std::copy(rgba, rgba + 4, pixels.begin() + static_cast<std::ptrdiff_t>(4 * i));
        if (counter > 0)
            --counter;
    }

    if (flip) {
        const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
        for (int j = 0; 2 * j < h; ++j)
            std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(j * rowBytes),
                             pixels.begin() + static_cast<std::ptrdiff_t>((j + 1) * rowBytes),
                             pixels.begin() + static_cast<std::ptrdiff_t>((h - 1 - j) * rowBytes));
    }
    width = w;
    height = h;
    bytesPerPixel = static_cast<int>(sourceBytes);
    return pixels;
}

void readTgaFile(const std::string& path, QxImageBuffer& image, QxGrayImage& alpha) {
    std::vector<std::uint8_t> file;
    bool tooLarge = false;
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    try {
        // 4 bytes a pixel plus a run header each, a full ID and colour map.
        const std::uint64_t maxBytes = static_cast<std::uint64_t>(kImageMaxPixels) * 5 + (1u << 20);
        if (!readWholeFile(path, file, maxBytes, tooLarge))
            throwImageFileError(tooLarge ? kImageBadFormat : kImageCannotOpen);
        int bytesPerPixel = 0;
        pixels = decodeTga(file, width, height, bytesPerPixel);
        file = {};
        if (pixels.empty())
            throwImageFileError(kImageBadFormat);
        // Red, green, blue, alpha to blue, green, red, alpha.
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            std::swap(pixels[i], pixels[i + 2]);
            hasAlpha = hasAlpha || pixels[i + 3] != 255;
        }
    } catch (const std::bad_alloc&) {
        throwImageFileError(kImageCannotOpen);
    }
    storeDecodedPixels(width, height, pixels.data(), hasAlpha, image, alpha);
}
