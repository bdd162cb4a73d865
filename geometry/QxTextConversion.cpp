/*
 * Converts between UTF-8 and UTF-16, all or nothing: one malformed sequence makes the whole result
 * empty as an optional, with no partial text. Empty input succeeds and gives an empty string.
 */
#include "geometry/QxTextConversion.h"

#include "geometry/QxUtf8Text.h"

std::optional<std::u16string> convertToWide(std::string_view text) {
    bool valid = false;
    std::u16string wide = decodeUtf8(text, &valid);
    if (!valid)
        return std::nullopt;
    return wide;
}

std::optional<std::string> convertToUtf8(std::u16string_view text) {
    std::string utf8;
    // A lower bound, since each unit yields at least one byte; longer text grows the string.
    utf8.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) {
                return std::nullopt;
            }
            // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
            // The extra step of i then passes the second half, which would otherwise be rejected
            // as unpaired.
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xDC00 && code <= 0xDFFF) {
            return std::nullopt;
        }
        if (code < 0x80) {
            utf8.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            utf8.push_back(static_cast<char>(0xC0 | (code >> 6)));
            utf8.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            // For example, 0x20AC becomes E2 82 AC.
            utf8.push_back(static_cast<char>(0xE0 | (code >> 12)));
            utf8.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            utf8.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            utf8.push_back(static_cast<char>(0xF0 | (code >> 18)));
            utf8.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            utf8.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            utf8.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return utf8;
}
