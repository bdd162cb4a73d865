/*
 * Reads uncompressed and channel-masked BMP files into an image buffer and writes one as 24-bit
 * colour or 8-bit grey. Reading loads the whole file, checks the headers and the extent of table
 * and rows against its size, and then decodes row by row without further bounds checks except for
 * colour indices. Pixels are kept blue first, the byte order of the file, so plain colour needs no
 * swapping. Failures while reading go through throwImageFileError, and writing reports them as
 * false.
 */
#include "materials/textures/QxBmpFile.h"

#include "materials/textures/QxImageFileSupport.h"
#include "materials/textures/QxReplacementFile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <new>
#include <vector>

namespace {

// 14 bytes of file header and the 40 bytes of the shortest information header accepted.
constexpr std::size_t kBmpHeaderSize = 54;
// Pixel rows of the largest picture allowed at 32 bits, plus headers and a
// full colour table.
constexpr std::uint64_t kBmpMaxFileBytes =
    static_cast<std::uint64_t>(kImageMaxPixels) * 4 + 4 * kImageMaxSide + 2048;

// The index is not checked: callers must make sure that at + 3 lies in the file.
std::uint32_t bmpLe32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 |
           std::uint32_t{b[at + 3]} << 24;
}

std::uint16_t bmpLe16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

// A 5-bit channel stretched to 0 … 255 (31 gives 255).
std::uint8_t bmpFiveBits(unsigned v) {
    // The cast truncates: 16 gives 132.1, so 132, and 31 gives 255.998, so 255. A factor that took
    // 31 to 256 would no longer fit the byte.
    return static_cast<std::uint8_t>(static_cast<float>(v) * 8.258f);
}

// One channel of a masked pixel: its bits, stretched to 0 … 255.
struct BmpChannel {
    std::uint32_t mask = 0;
    int shift = 0;
    // Starts at 1, not 0, because value() divides by it.
    std::uint32_t largest = 1;

    std::uint8_t value(std::uint32_t word) const {
        const std::uint32_t v = (word & mask) >> shift;
        // Five bits stretch as the plain 16-bit pixels do.
        if (largest == 31)
            return bmpFiveBits(v);
        // Half the divisor is added to round to nearest: with six bits, 32 gives (8160 + 31) / 63
        // = 130, where plain division would give 129.
        return static_cast<std::uint8_t>((v * 255 + largest / 2) / largest);
    }
};

// False for a mask that is no run of 1 to 8 bits.
bool bmpChannel(std::uint32_t mask, BmpChannel& channel) {
    // A zero mask has to go first: countr_zero would return 32, and shifting a 32-bit value by 32
    // is undefined.
    if (mask == 0)
        return false;
    const int shift = std::countr_zero(mask);
    const std::uint32_t bits = mask >> shift;
    // An unbroken run of ones plus one shares no bit with the run. Mask 0x7E0 shifts down to 0x3F,
    // and 0x3F & 0x40 is 0; 5 & 6 is 4, so a mask with a gap is refused. More than 255 would be
    // over eight bits.
    if ((bits & (bits + 1)) != 0 || bits > 255)
        return false;
    channel = {mask, shift, bits};
    return true;
}

void putLe16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

void putLe32(std::uint8_t* p, std::uint32_t v) {
    putLe16(p, v);
    putLe16(p + 2, v >> 16);
}

} // namespace

void readBmpFile(const std::string& path, QxImageBuffer& image, QxImageReadControl* control) {
    std::vector<std::uint8_t> file;
    bool tooLarge = false;
    try {
        // The size limit keeps a huge file from being loaded at all; it is reported as a bad
        // format, other read failures as a file that cannot be opened.
        if (!readWholeFile(path, file, kBmpMaxFileBytes, tooLarge))
            throwImageFileError(tooLarge ? kImageBadFormat : kImageCannotOpen);
    } catch (const std::bad_alloc&) {
        throwImageFileError(kImageCannotOpen);
    }
    // The size is tested first: the fixed header fields read below all end before byte 54.
    if (file.size() < kBmpHeaderSize || file[0] != 'B' || file[1] != 'M')
        throwImageFileError(kImageBadFormat);
    // The information header of Windows 3 and its two later, longer forms
    // (whose further fields are not needed here).
    const std::uint32_t headerSize = bmpLe32(file, 14);
    if (headerSize != 40 && headerSize != 108 && headerSize != 124)
        throwImageFileError(kImageBadFormat);
    const int bits = bmpLe16(file, 28);
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        throwImageFileError(kImageBadFormat);
    // The cast to a signed 32-bit value brings back the sign. Held in 64 bits, even the height
    // -2147483648 can be negated without overflow.
    const std::int64_t width = static_cast<std::int32_t>(bmpLe32(file, 18));
    const std::int64_t signedHeight = static_cast<std::int32_t>(bmpLe32(file, 22));
    const bool topDown = signedHeight < 0;
    const std::int64_t height = topDown ? -signedHeight : signedHeight;
    // The unsigned row arithmetic below needs a width and height of at least 1, so the size is put
    // to this check before it.
    if (!admitImageSize(control, width, height))
        throwImageFileError(kImageBadFormat);
    // Plain pixels, or 16 and 32 bits through channel masks; compressed
    // pixels (run-length, JPEG, PNG) are not decoded.
    const std::uint32_t compression = bmpLe32(file, 30);
    const bool masked = compression == 3 && (bits == 16 || bits == 32);
    if (compression != 0 && !masked)
        throwImageFileError(kImageUnreadableKind);
    const std::uint64_t headerEnd = 14 + std::uint64_t{headerSize};
    std::array<BmpChannel, 3> channels{};
    if (masked) {
        // The masks follow a short header and lie inside a longer one.
        if (kBmpHeaderSize + 12 > file.size())
            throwImageFileError(kImageBadFormat);
        // The file has the masks in the order red, green, blue at 54, 58 and 62, while pixels are
        // kept blue first, so channel 0 takes the mask at 62.
        for (std::size_t c = 0; c < 3; ++c)
            if (!bmpChannel(bmpLe32(file, kBmpHeaderSize + 4 * (2 - c)), channels[c]))
                throwImageFileError(kImageUnreadableKind);
    }

    std::uint64_t entries = 0;
    if (bits <= 8) {
        // A count of 0 stands for the full table: 16 entries at 4 bits. The 64-bit type keeps 4 *
        // entries from overflowing, whatever the file claims.
        entries = bmpLe32(file, 46);
        if (entries == 0)
            entries = std::uint64_t{1} << bits;
    }
    const std::uint64_t tableStart = headerEnd;
    // The pixel rows start where the file says.
    const std::uint64_t pixelStart = bmpLe32(file, 10);
    // Bits are rounded up to bytes, then bytes to a multiple of four. Ten pixels at 1 bit need 2
    // bytes and take 4; three pixels at 24 bits need 9 and take 12.
    const std::uint64_t rowBytes = (static_cast<std::uint64_t>(bits) * width + 7) / 8;
    const std::uint64_t rowSize = (rowBytes + 3) / 4 * 4;
    // The colour table and every row must lie in the file (the last row may
    // lack its padding), the rows after the headers.
    if (tableStart + 4 * entries > file.size() || pixelStart < headerEnd ||
        pixelStart + static_cast<std::uint64_t>(height - 1) * rowSize + rowBytes > file.size())
        throwImageFileError(kImageBadFormat);

    // The size is asked for from the headers, before any pixel is made.
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    QxDecodedPixels decoded(control);
    if (!decoded.allocate(w, h, false))
        throwImageFileError(kImageCannotOpen);
    for (int r = 0; r < h; ++r) {
        // Asked once per row. The caller's image is not touched until handOver at the end, so a
        // stopped or failed read leaves it as it was.
        if (decoded.stopRequested())
            throwImageFileError(kImageCannotOpen);
        const std::uint8_t* row = file.data() + pixelStart + static_cast<std::uint64_t>(r) * rowSize;
        // Rows are stored bottom row first unless the height is negative.
        std::uint8_t* out = decoded.colourRow(topDown ? r : h - 1 - r);
        for (int x = 0; x < w; ++x, out += 3) {
            std::uint64_t index = 0;
            // Break leads on to the colour table below the switch; continue goes to the next
            // pixel, for formats that hold the colour itself.
            switch (bits) {
            case 1:
                // The leftmost pixel is in the highest bit: x = 10 reads byte 1 shifted right by
                // 5.
                index = (row[x / 8] >> (7 - x % 8)) & 1u;
                break;
            case 4:
                // The left pixel of a pair is in the upper half of the byte: x = 4 and x = 5 both
                // read byte 2, upper half first.
                index = x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 15u;
                break;
            case 8:
                index = row[x];
                break;
            case 16: {
                const unsigned word = static_cast<unsigned>(row[2 * x] | row[2 * x + 1] << 8);
                if (masked) {
                    for (std::size_t c = 0; c < 3; ++c)
                        out[c] = channels[c].value(word);
                    continue;
                }
                // Blue is in the lowest five bits and red in bits 10 to 14; the top bit is
                // ignored.
                out[0] = bmpFiveBits(word & 31u);
                out[1] = bmpFiveBits((word >> 5) & 31u);
                out[2] = bmpFiveBits((word >> 10) & 31u);
                continue;
            }
            case 24:
            case 32: {
                // Plain 32-bit pixels step by four bytes, but the fourth is not used.
                const std::uint8_t* p = row + static_cast<std::size_t>(x) * (bits / 8);
                if (masked) {
                    const std::uint32_t word = std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 |
                                               std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
                    for (std::size_t c = 0; c < 3; ++c)
                        out[c] = channels[c].value(word);
                    continue;
                }
                out[0] = p[0];
                out[1] = p[1];
                out[2] = p[2];
                continue;
            }
            }
            // The table may be shorter than the index range: with 200 entries, an 8-bit index of
            // 230 would otherwise read past the table.
            if (index >= entries)
                throwImageFileError(kImageBadFormat);
            // Each entry has four bytes: blue, green, red and one that is skipped.
            const std::uint8_t* entry = file.data() + tableStart + 4 * index;
            out[0] = entry[0];
            out[1] = entry[1];
            out[2] = entry[2];
        }
    }
    QxGrayImage noAlpha;
    decoded.handOver(image, noAlpha);
}

bool writeBmpFile(const QxImageBuffer& image, bool greyscale, const std::string& path) {
    const int width = image.width();
    const int height = image.height();
    // Rows are padded to a multiple of four bytes: a width of 5 takes 8 bytes in grey and 16 in
    // colour (15 rounded up).
    const std::uint64_t rowSize =
        greyscale ? (static_cast<std::uint64_t>(width) + 3) / 4 * 4
                  : (static_cast<std::uint64_t>(width) * 3 + 3) / 4 * 4;
    // 1078 is the 54 header bytes plus 256 palette entries of four bytes.
    const std::uint64_t offset = greyscale ? 1078 : 54;
    const std::uint64_t fileSize = offset + static_cast<std::uint64_t>(height) * rowSize;
    // The header stores the file size in 32 bits, so a larger file could not be described.
    if (fileSize > std::numeric_limits<std::uint32_t>::max())
        return false;

    QxReplacementFile target(path);
    if (!target.ok())
        return false;
    QxCheckedOutput out(target.temporaryPath());
    // Fields not set below stay zero, among them the compression (none) and the colour count,
    // which readBmpFile takes as a full table of 256.
    std::array<std::uint8_t, 54> header{};
    header[0] = 'B';
    header[1] = 'M';
    putLe32(&header[2], static_cast<std::uint32_t>(fileSize));
    putLe32(&header[10], static_cast<std::uint32_t>(offset));
    putLe32(&header[14], 40);
    putLe32(&header[18], static_cast<std::uint32_t>(width));
    putLe32(&header[22], static_cast<std::uint32_t>(height));
    putLe16(&header[26], 1);
    putLe16(&header[28], greyscale ? 8 : 24);
    out.write(header.data(), header.size());
    if (greyscale) {
        std::array<std::uint8_t, 1024> palette{};
        // Entry i is the grey (i, i, i), so a pixel's index is its brightness; the fourth byte
        // stays zero.
        for (int i = 0; i < 256; ++i)
            palette[4 * i] = palette[4 * i + 1] = palette[4 * i + 2] = static_cast<std::uint8_t>(i);
        out.write(palette.data(), palette.size());
    }
    try {
        // Zeroed once. The loop overwrites just the pixel bytes, so the padding at the end stays
        // zero in all rows.
        std::vector<std::uint8_t> row(rowSize, 0);
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* source = image.pixels() + static_cast<std::size_t>(y) * image.stride();
            if (greyscale) {
                // The third byte of a pixel alone becomes the grey value; the channels are not
                // mixed, so a coloured picture loses the other two.
                for (int x = 0; x < width; ++x)
                    row[x] = source[3 * x + 2];
            } else {
                std::copy(source, source + 3 * static_cast<std::size_t>(width), row.begin());
            }
            // A failed write just ends the loop; the outcome then rests on out.close().
            if (!out.write(row.data(), row.size()))
                break;
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The order matters: the new file is committed after it was closed with success, and not at
    // all if close() reports a failure.
    return out.close() && target.commit();
}
