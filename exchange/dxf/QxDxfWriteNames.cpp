// Layer names, TEXT strings and colour numbers of the DXF writer.

#include "exchange/dxf/QxDxfWriteNames.h"

#include "exchange/common/QxCodePageText.h"
#include "figures/materials/QxMaterial.h"

#include <array>
#include <optional>

namespace {

// Turns UTF-16 text into CP932 bytes that fit on one line, and packed diffuse colours into palette
// numbers. Text first loses its control characters and is then converted whole; only if that fails
// is it converted again piece by piece, with "?" for whatever does not fit. Colours go through a
// linear search of the table, whose order is the numbering: index i is colour number i + 1.
struct DxfWritePaletteEntry {
    int r, g, b;
};

constexpr std::array<DxfWritePaletteEntry, 16> kDxfWritePalette{{
    {255, 0, 0},     {255, 255, 0},   {0, 255, 0},     {0, 255, 255},
    {0, 0, 255},     {255, 0, 255},   {255, 255, 255}, {128, 128, 128},
    {192, 192, 192}, {255, 0, 0},     {255, 127, 127}, {204, 0, 0},
    {204, 102, 102}, {153, 0, 0},     {153, 76, 76},   {127, 0, 0},
}};

bool isDxfWriteControl(char16_t c) {
    return c < 0x20 || c == 0x7F;
}

bool isHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool isLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

} // namespace

std::string toDxfWriteText(std::u16string_view text) {
    std::u16string clean(text);
    for (char16_t& c : clean)
        if (isDxfWriteControl(c))
            c = u' ';
    if (std::optional<std::string> whole = wideToMultiByte(clean))
        return *std::move(whole);
    // Some character has no CP932 form: convert one character at a time.
    std::string out;
    for (std::size_t i = 0; i < clean.size(); ++i) {
        if (isHighSurrogate(clean[i]) && i + 1 < clean.size() && isLowSurrogate(clean[i + 1])) {
            // Outside the basic plane: never in CP932.
            out += '?';
            // Skips the low half as well, so a pair gives one "?" and not two.
            ++i;
            continue;
        }
        if (std::optional<std::string> one = wideToMultiByte(std::u16string_view(&clean[i], 1)))
            out += *one;
        else
            out += '?';
    }
    return out;
}

int diffuseToDxfColor(std::uint32_t diffuse) {
    // Red sits in the low byte, so 0x000000FF is pure red; bits 24 to 31 are ignored.
    const int r = static_cast<int>(diffuse & 0xFF);
    const int g = static_cast<int>((diffuse >> 8) & 0xFF);
    const int b = static_cast<int>((diffuse >> 16) & 0xFF);
    double best = 1e9;
    int chosen = 0;
    for (std::size_t i = 0; i < kDxfWritePalette.size(); ++i) {
        const DxfWritePaletteEntry& e = kDxfWritePalette[i];
        const double d = static_cast<double>((r - e.r) * (r - e.r) + (g - e.g) * (g - e.g) +
                                             (b - e.b) * (b - e.b));
        // The strict comparison keeps the earlier of two equal entries. Black is nearest to (127,
        // 0, 0) at distance 16129 and so gives 16.
        if (d < best) {
            best = d;
            chosen = static_cast<int>(i);
        }
    }
    return chosen + 1;
}

int materialToDxfColor(const QxMaterial& material) {
    return diffuseToDxfColor(material.getDiffuse());
}
