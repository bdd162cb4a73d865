/*
 * Decodes UTF-8 in one pass. The lead byte gives the sequence length, the following bytes add six
 * bits each, and the result is checked before it is stored as one or two UTF-16 units.
 */
#include "geometry/QxUtf8Text.h"

std::u16string decodeUtf8(std::string_view text, bool* valid) {
    static constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    std::u16string out;
    // Enough for any input: a sequence never gives more units than it has bytes.
    out.reserve(text.size());
    bool clean = true;
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = byte(i);
        std::size_t extra = 0;
        char32_t c = 0;
        bool good = true;
        if (lead < 0x80) {
            c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            c = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            c = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            c = lead & 0x07;
        } else {
            good = false;
        }
        // Checked before the loop reads ahead, so a sequence cut short never reads past the end.
        good = good && i + extra < text.size();
        for (std::size_t k = 1; good && k <= extra; ++k) {
            const unsigned char next = byte(i + k);
            good = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        if (!good || c < smallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out.push_back(u'\uFFFD');
            clean = false;
            // Only one byte is skipped, so C0 80 gives two U+FFFD.
            ++i;
            continue;
        }
        // U+1F600 leaves 0xF600, stored as D83D DE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
        i += extra + 1;
    }
    if (valid)
        *valid = clean;
    return out;
}
