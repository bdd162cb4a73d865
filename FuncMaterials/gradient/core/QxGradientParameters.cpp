/*
 * Reads and writes the gradient's block, a fixed header followed by a colour list of variable
 * length. Header and colours are read separately: readGradientColor checks the block's end for the
 * one colour asked for but not the stored count, so limiting k is the caller's part, as
 * readGradientColors does. Writing takes the count from the list itself, so the two agree.
 */
#include "FuncMaterials/gradient/core/QxGradientParameters.h"

#include "FuncMaterials/frame/QxParameterBlock.h"

#include <cstring>

namespace gradient {

namespace {

// The defaults' two colours: each channel 255 (read as 255/256) at the start
// angle, black at the end angle. The list's first colour is the end angle's.
constexpr std::uint32_t gradientDefaultColors[2] = {0x00000000u, 0x00FFFFFFu};

} // namespace

QxGradientHeader readGradientHeader(const void* block, std::int32_t size) {
    QxGradientHeader header;
    const QxBlockReader reader(block, size);
    if (!reader.covers(gradientHeaderSize)) {
        return header;
    }
    const QxGradientHeader defaults;
    header.upper = reader.byteAt(0) != 0;
    header.lower = reader.byteAt(1) != 0;
    header.repeat = reader.byteAt(2) != 0;
    header.startAngle = reader.floatAt(3, defaults.startAngle);
    header.endAngle = reader.floatAt(7, defaults.endAngle);
    header.mix = reader.floatAt(11, defaults.mix);
    header.turbulence = reader.floatAt(15, defaults.turbulence);
    header.turbulenceSize = reader.floatAt(19, defaults.turbulenceSize);
    // Taken as stored, without comparing it with the block's size; it may promise more colours
    // than the bytes hold.
    header.colorCount = reader.uint32At(23);
    return header;
}

bool readGradientColor(const void* block, std::int32_t size, std::uint32_t k,
                       std::uint32_t& color) {
    if (block == nullptr || size < gradientHeaderSize) {
        // The mask keeps every k inside the two-entry table, so k = 2 gives black again.
        color = gradientDefaultColors[k & 1u];
        return true;
    }
    // Computed in 64 bits because 3 · k can exceed 32 bits. In a block of 33 bytes, k = 1 starts
    // at 30 and just fits, while k = 2 would end at 36 and is refused.
    const std::int64_t offset = gradientHeaderSize + 3 * static_cast<std::int64_t>(k);
    if (offset + 3 > size) {
        return false;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(block) + offset;
    color = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
            static_cast<std::uint32_t>(bytes[2]) << 16;
    return true;
}

std::vector<std::uint32_t> readGradientColors(const void* block, std::int32_t size) {
    std::vector<std::uint32_t> colors;
    // Without a full header the list is empty, unlike readGradientColor, which supplies the
    // default colours.
    if (block == nullptr || size < gradientHeaderSize) {
        return colors;
    }
    const QxGradientHeader header = readGradientHeader(block, size);
    std::uint32_t color = 0;
    // Ends at the count or at the first incomplete colour, so a huge count in a 33-byte block
    // yields two colours.
    for (std::uint32_t k = 0; k < header.colorCount && readGradientColor(block, size, k, color);
         ++k) {
        colors.push_back(color);
    }
    return colors;
}

std::vector<std::uint8_t> writeGradientBlock(const QxGradientHeader& header,
                                             const std::vector<std::uint32_t>& colors) {
    std::vector<std::uint8_t> bytes(gradientHeaderSize + 3 * colors.size());
    bytes[0] = header.upper ? 1 : 0;
    bytes[1] = header.lower ? 1 : 0;
    bytes[2] = header.repeat ? 1 : 0;
    // The floats start at unaligned offsets such as 3 and 7, so their bytes are copied rather than
    // written through a float pointer.
    std::memcpy(bytes.data() + 3, &header.startAngle, 4);
    std::memcpy(bytes.data() + 7, &header.endAngle, 4);
    std::memcpy(bytes.data() + 11, &header.mix, 4);
    std::memcpy(bytes.data() + 15, &header.turbulence, 4);
    std::memcpy(bytes.data() + 19, &header.turbulenceSize, 4);
    const auto count = static_cast<std::uint32_t>(colors.size());
    std::memcpy(bytes.data() + 23, &count, 4);
    for (std::size_t k = 0; k < colors.size(); ++k) {
        for (int c = 0; c < 3; ++c) {
            // The shifts 0, 8 and 16 give red, green and blue: 0x00332211 is stored as 0x11, 0x22,
            // 0x33, and the top byte is dropped.
            bytes[gradientHeaderSize + 3 * k + static_cast<std::size_t>(c)] =
                static_cast<std::uint8_t>(colors[k] >> (8 * c));
        }
    }
    return bytes;
}

} // namespace gradient
