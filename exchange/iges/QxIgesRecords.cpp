// Tokens, numbers and directory fields of IGES records.

#include "exchange/iges/QxIgesRecords.h"

#include <charconv>
#include <cmath>
#include <limits>

// Turns the fixed-column text of an IGES file into tokens, numbers and directory fields, and
// throws the read's coded exceptions. Splitting and directory decoding both rely on igesInteger,
// one for Hollerith counts and the other for eight-column fields. Unreadable numbers become 0
// instead of errors, whereas a Hollerith count that overruns its text throws the damaged-file
// exception. Nothing is kept between calls.
void throwIgesDamaged() {
    throw QxException<std::int64_t>(igesDamagedMessage, igesDamagedCode);
}

void throwIgesCancelled() {
    throw QxException<std::int64_t>(u"", igesCancelledCode);
}

void throwIgesRefused(std::u16string message) {
    throw QxException<std::int64_t>(std::move(message), igesRefusedCode);
}

namespace {

bool igesTokenIsDigits(const std::string& token) {
    if (token.empty())
        return false;
    for (const char c : token)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

void splitIgesParameters(std::string_view text, char parameterDelimiter, char recordDelimiter,
                         QxIgesTokens& out) {
    out.clear();
    std::string token;
    bool hollerith = false;
    std::size_t hollerithLength = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Delimiters inside a Hollerith string are data until its count is used up: 3Ha,b, gives
        // the single token a,b and the last comma ends it.
        const bool outside = !hollerith || token.size() >= hollerithLength;
        if (c == recordDelimiter && outside) {
            out.push_back(std::move(token));
            return;
        }
        if (c == parameterDelimiter && outside) {
            out.push_back(std::move(token));
            // A moved-from string has an unspecified value, so it must be cleared before reuse.
            token.clear();
            hollerith = false;
            continue;
        }
        if (c == 'H' && !hollerith && igesTokenIsDigits(token)) {
            // An oversized count saturates in igesInteger, so the check below rejects it before
            // anything is reserved.
            const std::int64_t length = igesInteger(token);
            // The string must fit in what is left of the text.
            if (length < 0 || static_cast<std::uint64_t>(length) > text.size() - i - 1)
                throwIgesDamaged();
            hollerithLength = static_cast<std::size_t>(length);
            hollerith = true;
            token.clear();
            token.reserve(hollerithLength);
            continue;
        }
        token.push_back(c);
    }
    // Text without a record delimiter still yields its last token, so empty text gives one empty
    // token.
    out.push_back(std::move(token));
}

std::int64_t igesInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        // Tests before multiplying, since signed overflow is undefined: 922337203685477580 may
        // still take a 7, but an 8 saturates.
        if (value > (limit - digit) / 10) {
            value = limit;
            while (i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9')
                ++i;
            continue;
        }
        value = value * 10 + digit;
    }
    // Saturation stops at the positive maximum, so negating cannot overflow.
    return negative ? -value : value;
}

double igesReal(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (const char c : text) {
        if (c == ' ')
            continue;
        clean.push_back(c == 'D' || c == 'd' ? 'e' : c);
    }
    const char* begin = clean.data();
    const char* end = begin + clean.size();
    // std::from_chars rejects a leading plus but accepts one in the exponent: +1.5D+3 becomes
    // 1.5e+3, giving 1500.
    if (begin != end && *begin == '+')
        ++begin;
    double value = 0.0;
    const auto result = std::from_chars(begin, end, value);
    // The finite test is needed because from_chars also parses inf and nan.
    if (result.ec != std::errc() || !std::isfinite(value))
        return 0.0;
    return value;
}

namespace {

std::int32_t igesDirectoryField(std::string_view record, std::size_t index) {
    if (record.size() < (index + 1) * 8)
        return 0;
    const std::int64_t v = igesInteger(record.substr(index * 8, 8));
    // Eight columns hold at most eight digits: always within 32 bits.
    return static_cast<std::int32_t>(v);
}

} // namespace

void decodeIgesDirectoryEntry(std::string_view first, std::string_view second,
                              QxIgesDirectoryEntry& out) {
    for (std::size_t f = 0; f < 10; ++f) {
        out.fields[f] = igesDirectoryField(first, f);
        out.fields[10 + f] = igesDirectoryField(second, f);
    }
    // Unlike the numeric fields, which read as 0 from a short record, substr throws
    // std::out_of_range if this record has under 64 characters, or the second under 56.
    out.status = std::string(first.substr(64, 8));
    for (char& c : out.status)
        if (c == ' ')
            c = '0';
    out.label = std::string(second.substr(56, 8));
}
