/*
 * Cuts a text into fields by alternately skipping delimiters and collecting the characters up to
 * the next one; the text and the delimiter set are both cut at their first zero character
 * beforehand.
 */
#include "geometry/QxTokenizer.h"

namespace {

std::u16string_view untilZero(std::u16string_view text) {
    const std::size_t end = text.find(u'\0');
    return end == std::u16string_view::npos ? text : text.substr(0, end);
}

} // namespace

QxStringTokenizer::QxStringTokenizer(std::u16string_view delimiters)
    : delimiters_(untilZero(delimiters)) {}

bool QxStringTokenizer::isDelimiter(char16_t c) const noexcept {
    return delimiters_.find(c) != std::u16string::npos;
}

void splitString(std::u16string_view text, const QxStringTokenizer& tokenizer,
                 std::vector<std::u16string>& tokens) {
    text = untilZero(text);
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && tokenizer.isDelimiter(text[i])) {
            ++i;
        }
        const std::size_t start = i;
        while (i < text.size() && !tokenizer.isDelimiter(text[i])) {
            ++i;
        }
        // Nothing is collected after trailing delimiters: "a,,b," split at commas gives a and b,
        // and the last pass adds no token.
        if (i > start) {
            tokens.emplace_back(text.substr(start, i - start));
        }
    }
}

void tokenizeString(const char16_t* buffer, std::vector<std::u16string>& tokens,
                    const QxStringTokenizer& tokenizer) {
    // A null buffer adds no tokens.
    if (buffer != nullptr) {
        splitString(std::u16string_view(buffer), tokenizer, tokens);
    }
}
