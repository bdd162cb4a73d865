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

// What the header says of the pixels, checked; the cursor left at the first
// pixel.
struct TgaLayout {
    int width = 0;
    int height = 0;
    bool encoded = false;
    bool flip = false; // stored bottom row first
    bool grey = false;
    bool mapped = false;
    int depth = 0; // bits of a pixel, or of a colour-map entry
    std::size_t sourceBytes = 0;
    unsigned mapLength = 0;
    std::span<const std::uint8_t> map;
};

// False when the header is refused, the colour map lies past the end or the
// file is too short for what the header promises; the declared size is
// noted in `control` (when there is one).
bool readTgaLayout(TgaCursor& in, TgaLayout& layout, QxImageReadControl* control = nullptr) {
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
    if (w < 1 || h < 1 || (type != 1 && type != 2 && type != 3) ||
        (depth != 8 && depth != 16 && depth != 24 && depth != 32))
        return false;
    const int effectiveDepth = static_cast<int>(mapType != 0 ? entryBits : depth);
    // A raw pixel has room for 4 bytes.
    if (effectiveDepth > 32 || !admitImageSize(control, w, h))
        return false;
    in.skip(idLength);
    std::span<const std::uint8_t> map;
    if (mapType != 0) {
        in.skip(firstEntry);
        const std::size_t mapBytes = static_cast<std::size_t>(mapLength) * entryBits / 8;
        if (mapBytes > in.remaining())
            return false;
        map = in.take(mapBytes);
    }
    // A file too short for what its header promises is refused before the
    // picture is made: raw, every pixel; run-length, a packet (a header byte
    // and a pixel) for every 128 pixels at least.
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    const std::size_t pixelBytes = mapType != 0 ? 1 : (static_cast<std::size_t>(effectiveDepth) + 7) / 8;
    const std::size_t promised = encoded ? (count + 127) / 128 * (1 + pixelBytes) : count * pixelBytes;
    if (promised > in.remaining())
        return false;
    layout = {w,
              h,
              encoded,
              (descriptor & 0x20u) == 0,
              type == 3,
              mapType != 0,
              effectiveDepth,
              static_cast<std::size_t>(effectiveDepth) / 8,
              mapLength,
              map};
    return true;
}

// The pixels of the file in its order, one row at a time; run-length packets
// may run on from one row into the next.
class TgaPixelStream {
public:
    TgaPixelStream(TgaCursor& in, const TgaLayout& layout) : in_(in), layout_(layout) {}

    // The next row: width pixels of red, green, blue, alpha.
    void row(std::uint8_t* rgba) {
        for (int x = 0; x < layout_.width; ++x, rgba += 4) {
            bool readPixel = true;
            if (layout_.encoded) {
                if (counter_ == 0) {
                    const unsigned header = in_.byte();
                    counter_ = (header & 127u) + 1;
                    repeat_ = header >= 128;
                } else {
                    readPixel = !repeat_;
                }
            }
            if (readPixel) {
                std::uint8_t raw[4] = {0, 0, 0, 0};
                if (layout_.mapped) {
                    std::size_t index = in_.byte();
                    if (index >= layout_.mapLength)
                        index = 0;
                    const std::size_t at = index * layout_.sourceBytes;
                    for (std::size_t k = 0; k < layout_.sourceBytes && at + k < layout_.map.size(); ++k)
                        raw[k] = layout_.map[at + k];
                } else {
                    const std::size_t n = (static_cast<std::size_t>(layout_.depth) + 7) / 8;
                    for (std::size_t k = 0; k < n; ++k)
                        raw[k] = in_.byte();
                }
                tgaConvert(raw, layout_.depth, layout_.grey, last_);
            }
            std::copy(last_, last_ + 4, rgba);
            if (counter_ > 0)
                --counter_;
        }
    }

private:
    TgaCursor& in_;
    const TgaLayout& layout_;
    std::uint8_t last_[4] = {0, 0, 0, 0};
    unsigned counter_ = 0;
    bool repeat_ = false;
};

} // namespace

std::vector<std::uint8_t> decodeTga(std::span<const std::uint8_t> file, int& width, int& height,
                                    int& bytesPerPixel) {
    TgaCursor in(file);
    TgaLayout layout;
    if (!readTgaLayout(in, layout))
        return {};
    const std::size_t rowBytes = static_cast<std::size_t>(layout.width) * 4;
    std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::size_t>(layout.height), 0);
    TgaPixelStream stream(in, layout);
    for (int r = 0; r < layout.height; ++r) {
        const int top = layout.flip ? layout.height - 1 - r : r;
        stream.row(pixels.data() + static_cast<std::size_t>(top) * rowBytes);
    }
    width = layout.width;
    height = layout.height;
    bytesPerPixel = static_cast<int>(layout.sourceBytes);
    return pixels;
}

void readTgaFile(const std::string& path, QxImageBuffer& image, QxGrayImage& alpha, QxImageReadControl* control) {
    std::vector<std::uint8_t> file;
    bool tooLarge = false;
    // 4 bytes a pixel plus a run header each, a full ID and colour map.
    const std::uint64_t maxBytes = static_cast<std::uint64_t>(kImageMaxPixels) * 5 + (1u << 20);
    try {
        if (!readWholeFile(path, file, maxBytes, tooLarge))
            throwImageFileError(tooLarge ? kImageBadFormat : kImageCannotOpen);
    } catch (const std::bad_alloc&) {
        throwImageFileError(kImageCannotOpen);
    }
    TgaCursor in(file);
    TgaLayout layout;
    if (!readTgaLayout(in, layout, control))
        throwImageFileError(kImageBadFormat);
    // The size is asked for from the header, before any pixel is made; the
    // alpha plane only where the pixels carry alpha, and let go again when
    // every pixel is opaque.
    const bool mayHaveAlpha = layout.depth == 32 || (layout.depth == 16 && layout.grey);
    QxDecodedPixels pixels(control);
    if (!pixels.allocate(layout.width, layout.height, mayHaveAlpha))
        throwImageFileError(kImageCannotOpen);
    bool hasAlpha = false;
    try {
        std::vector<std::uint8_t> row(static_cast<std::size_t>(layout.width) * 4);
        TgaPixelStream stream(in, layout);
        for (int r = 0; r < layout.height; ++r) {
            if (pixels.stopRequested())
                throwImageFileError(kImageCannotOpen);
            stream.row(row.data());
            // Red, green, blue, alpha to blue, green, red, alpha.
            for (std::size_t i = 0; i < row.size(); i += 4) {
                std::swap(row[i], row[i + 2]);
                hasAlpha = hasAlpha || row[i + 3] != 255;
            }
            pixels.storeBgraRow(layout.flip ? layout.height - 1 - r : r, row.data());
        }
    } catch (const std::bad_alloc&) {
        throwImageFileError(kImageCannotOpen);
    }
    if (!hasAlpha)
        pixels.dropAlpha();
    pixels.handOver(image, alpha);
}
