/*
 * Reads and writes numbers in UTF-16 text through std::from_chars and std::to_chars, which ignore
 * the locale. Both work on char, so the readers of reals first narrow the text to ASCII, while
 * parseLeadingInteger adds up its digits itself. The two parseLeading functions share
 * skipBlanksAndSign and give 0 where no number starts. parseWholeReal instead refuses the text
 * through `read` unless all of it is a number, and passes out-of-range texts on to
 * parseLeadingReal, which asks decimalMagnitude whether they become infinity or zero. No function
 * keeps state between calls.
 */
#include "app/controls/QxNumberText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace {

// The blanks of C's isspace in the "C" locale. Wider Unicode spaces are not among them, so a text
// starting with an ideographic space reads 0.
bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Skips leading blanks and reads an optional sign; returns the position after them.
std::size_t skipBlanksAndSign(std::u16string_view text, bool& negative) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) {
        ++i;
    }
    // `negative` is set on every path, so a caller need not initialise it. At most one sign is
    // consumed; a second one stays in the text for the caller to deal with.
    negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    return i;
}

// Decimal exponent of the leading number of an ASCII text (digits, '.',
// exponent); decides whether an out-of-range text overflows or underflows.
long long decimalMagnitude(std::string_view s) {
    // The result is the power of ten of the first significant digit: "123" gives 2, "0.001" gives
    // -3, and "1e400" gives 0 + 400 = 400.
    std::size_t i = 0;
    long long integerDigits = 0;
    long long leadingFractionZeros = 0;
    bool significant = false;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        // Leading zeros do not count: "007" has one integer digit, so its magnitude is 0.
        if (s[i] != '0' || significant) {
            significant = true;
            ++integerDigits;
        }
        ++i;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        // Zeros after the point matter only while no significant digit has been seen: "0.05"
        // counts one, but "1.05" counts none because its magnitude is fixed by the 1.
        while (!significant && i < s.size() && s[i] == '0') {
            ++leadingFractionZeros;
            ++i;
        }
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            ++i;
        }
    }
    long long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            negativeExponent = s[i] == '-';
            ++i;
        }
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            // Once the exponent has reached 1,000,000,000 further digits are read but not added.
            // It therefore stays below ten thousand million and cannot overflow, however many
            // digits the text holds.
            if (exponent < 1'000'000'000) {
                exponent = exponent * 10 + (s[i] - '0');
            }
            ++i;
        }
        if (negativeExponent) {
            exponent = -exponent;
        }
    }
    const long long mantissa =
        integerDigits > 0 ? integerDigits - 1 : -(leadingFractionZeros + 1);
    return mantissa + exponent;
}

} // namespace

double parseLeadingReal(std::u16string_view text) {
    bool negative = false;
    const std::size_t start = skipBlanksAndSign(text, negative);
    // from_chars works on char; characters beyond ASCII end any number anyway.
    std::string ascii;
    ascii.reserve(text.size() - start);
    for (std::size_t i = start; i < text.size() && text[i] < 0x80; ++i) {
        ascii.push_back(static_cast<char>(text[i]));
    }
    // from_chars accepts a minus sign of its own, so without this test "--5" would have both signs
    // consumed and read as 5 instead of 0.
    if (ascii.empty() || ascii[0] == '+' || ascii[0] == '-') {
        return 0.0;
    }
    double value = 0.0;
    const auto [end, error] =
        std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (error == std::errc::invalid_argument) {
        return 0.0;
    }
    // from_chars leaves `value` untouched here and does not say which end of the range was passed.
    // The decimal magnitude tells: "1e400" gives 400 and infinity, "1e-400" gives -400 and zero.
    if (error == std::errc::result_out_of_range) {
        value = decimalMagnitude(ascii) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    if (std::isnan(value)) {
        return 0.0;
    }
    // The sign was taken off before the conversion and is put back here, so "-1e400" becomes minus
    // infinity and "-0" keeps its negative zero.
    return negative ? -value : value;
}

int parseLeadingInteger(std::u16string_view text) {
    bool negative = false;
    std::size_t i = skipBlanksAndSign(text, negative);
    long long magnitude = 0;
    bool saturated = false;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        // Adding stops once the magnitude passes 2147483648, so the product stays far inside long
        // long; the remaining digits are only skipped.
        if (!saturated) {
            magnitude = magnitude * 10 + (text[i] - u'0');
            // The limit is INT_MAX + 1 because the negative side reaches one further:
            // "-2147483648" is exact, while "2147483648" passes this test and is cut to INT_MAX at
            // the end.
            saturated = magnitude > static_cast<long long>(INT_MAX) + 1;
        }
    }
    if (negative) {
        return saturated || magnitude > static_cast<long long>(INT_MAX) + 1
                   ? INT_MIN
                   : static_cast<int>(-magnitude);
    }
    return saturated || magnitude > INT_MAX ? INT_MAX : static_cast<int>(magnitude);
}

std::u16string formatReal(double value, int precision) {
    std::array<char, 64> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::general, precision);
    // A precision that needs more than the 64 characters makes to_chars fail, and the text is then
    // "0" instead of a cut-off number.
    if (error != std::errc{}) {
        return u"0";
    }
    return std::u16string(buffer.data(), end);
}

std::u16string formatInteger(long long value) {
    std::array<char, 32> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    (void)error; // 32 characters always suffice for a 64-bit value
    return std::u16string(buffer.data(), end);
}

std::u16string formatRealPattern(std::u16string_view pattern,
                                 std::initializer_list<double> values) {
    std::u16string out;
    // Moves on only when a conversion is really written, so copied parts of the pattern use up no
    // value.
    auto next = values.begin();
    std::size_t i = 0;
    while (i < pattern.size()) {
        if (pattern[i] != u'%') {
            out.push_back(pattern[i++]);
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == u'%') {
            out.push_back(u'%');
            i += 2;
            continue;
        }
        // %[flags][width][.precision][l]conversion
        std::size_t j = i + 1;
        // Flags and width are read past but have no effect on the output: "%-8.3f" with 1.5 gives
        // "1.500" without padding.
        while (j < pattern.size() && (pattern[j] == u'-' || pattern[j] == u'+' ||
                                      pattern[j] == u' ' || pattern[j] == u'#' ||
                                      pattern[j] == u'0')) {
            ++j;
        }
        while (j < pattern.size() && isDigit(pattern[j])) {
            ++j;
        }
        int precision = 6;
        if (j < pattern.size() && pattern[j] == u'.') {
            ++j;
            // A point without digits means precision 0, as in printf; the 6 above holds only when
            // there is no point at all.
            precision = 0;
            while (j < pattern.size() && isDigit(pattern[j])) {
                // The cap of 40 keeps the product from overflowing and the output within the
                // buffer: the largest double in fixed form needs a sign, 309 digits, the point and
                // 40 decimals, 351 of the 512 characters.
                precision = std::min(precision * 10 + (pattern[j] - u'0'), 40);
                ++j;
            }
        }
        if (j < pattern.size() && pattern[j] == u'l') {
            ++j;
        }
        // Only the part before the conversion letter is copied; the letter itself follows as
        // ordinary text on the next round. As j is at least i + 1, the loop always advances.
        if (j >= pattern.size() || next == values.end()) {
            out.append(pattern.substr(i, j - i));
            i = j;
            continue;
        }
        const char16_t conversion = pattern[j];
        std::chars_format format;
        switch (conversion) {
        case u'g':
        case u'G':
            format = std::chars_format::general;
            break;
        case u'f':
            format = std::chars_format::fixed;
            break;
        case u'e':
        case u'E':
            format = std::chars_format::scientific;
            break;
        default:
            // An unsupported conversion is kept in the same way and takes no value: "%5d" comes
            // out as "%5d", and the next "%g" still gets the value that was due.
            out.append(pattern.substr(i, j - i));
            i = j;
            continue;
        }
        std::array<char, 512> buffer{};
        const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                                *next++, format, precision);
        if (error == std::errc{}) {
            for (const char* c = buffer.data(); c != end; ++c) {
                // to_chars writes lower case only, so 'G' and 'E' raise the letters here: "1e+08"
                // becomes "1E+08" and "inf" becomes "INF".
                const bool upper = conversion == u'G' || conversion == u'E';
                out.push_back(upper && *c >= 'a' && *c <= 'z' ? char16_t(*c - 'a' + 'A')
                                                             : char16_t(*c));
            }
        }
        i = j + 1;
    }
    return out;
}

double parseWholeReal(std::u16string_view text, bool& read) {
    read = false;
    std::string ascii;
    ascii.reserve(text.size());
    for (const char16_t c : text) {
        if (c > 0x7f)
            return 0.0;
        ascii.push_back(static_cast<char>(c));
    }
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t first = 0;
    std::size_t last = ascii.size();
    while (first < last && blank(ascii[first]))
        ++first;
    while (last > first && blank(ascii[last - 1]))
        --last;
    // from_chars refuses a leading plus, so it is stepped over; a minus is left for from_chars to
    // read.
    if (first < last && ascii[first] == '+')
        ++first;
    if (first == last)
        return 0.0;
    // Only digits, one point, an exponent and signs make a number here
    // (from_chars would also take "inf" and "nan").
    for (std::size_t i = first; i < last; ++i) {
        const char c = ascii[i];
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == 'e' || c == 'E' ||
              c == '-' || c == '+'))
            return 0.0;
    }
    double value = 0.0;
    const auto result =
        std::from_chars(ascii.data() + first, ascii.data() + last, value, std::chars_format::general);
    // Tested before the error code: an unfinished read such as "1.2.3", which stops at the second
    // point, and a text with no number at all both leave the pointer short of the end.
    if (result.ptr != ascii.data() + last)
        return 0.0;
    // The text is well formed but too large or too small, so it counts as read. parseLeadingReal
    // goes through it again to choose between infinity and zero.
    if (result.ec == std::errc::result_out_of_range) {
        read = true;
        return parseLeadingReal(text);
    }
    if (result.ec != std::errc())
        return 0.0;
    read = true;
    return value;
}
