/*
 * Holds the distance for aligning vertices: a new form starts from the last accepted value, which
 * lives as long as the program runs, and typed text is checked before it replaces that value.
 */
#include "commands/document/QxAlignVerticesForm.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

// Only the user-interface thread runs the commands and their dialogs.
float rememberedAlignDistance = 0.01f;

} // namespace

QxAlignVerticesForm::QxAlignVerticesForm() : distance(rememberedAlignDistance) {}

bool QxAlignVerticesForm::accept() {
    rememberedAlignDistance = distance;
    return true;
}

void QxAlignVerticesForm::resetRemembered() {
    rememberedAlignDistance = 0.01f;
}

// Blanks around the number are dropped, so " +0.5 " gives 0.5. Refused text leaves both the
// distance and the remembered value as they were.
bool QxAlignVerticesForm::acceptText(std::u16string_view text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    const auto blank = [](char16_t c) { return c == u' ' || c == u'\t'; };
    while (first < last && blank(text[first]))
        ++first;
    while (last > first && blank(text[last - 1]))
        --last;
    std::string ascii;
    for (std::size_t i = first; i < last; ++i) {
        if (text[i] > 0x7F)
            return false;
        ascii.push_back(static_cast<char>(text[i]));
    }
    // A leading '+' is a number too; from_chars does not take it.
    const char* begin = ascii.data();
    const char* end = ascii.data() + ascii.size();
    if (begin != end && *begin == '+')
        ++begin;
    double value = 0.0;
    const auto [stop, error] = std::from_chars(begin, end, value, std::chars_format::general);
    // The whole text has to be used up, which refuses "1.5mm"; the finite test refuses "inf" and
    // "nan", which from_chars accepts.
    if (begin == end || error != std::errc() || stop != end || !std::isfinite(value))
        return false;
    distance = static_cast<float>(value);
    return accept();
}
