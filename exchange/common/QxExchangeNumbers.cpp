// Locale-free number reading and writing over std::from_chars/std::to_chars.

#include "exchange/common/QxExchangeNumbers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <type_traits>

namespace {

// The C runtime's white space (isspace in the "C" locale).
template <typename Char> bool isNumberBlank(Char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

template <typename Char> bool isNumberDigit(Char c) {
    return c >= '0' && c <= '9';
}

// The longest prefix of text (after blanks) that forms
// [sign] digits [. digits] [(e|E) [sign] digits] with at least one mantissa
// digit, copied into `out` as ASCII. Returns the characters taken (blanks
// included), 0 when there is no number.
template <typename Char>
std::size_t scanDecimalNumber(std::basic_string_view<Char> text, std::string& out,
                              bool allowFraction) {
    out.clear();
    std::size_t i = 0;
    while (i < text.size() && isNumberBlank(text[i]))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-')
            out.push_back('-');
        ++i;
    }
    std::size_t mantissaDigits = 0;
    while (i < text.size() && isNumberDigit(text[i])) {
        out.push_back(static_cast<char>(text[i]));
        ++i;
        ++mantissaDigits;
    }
    if (allowFraction && i < text.size() && text[i] == '.') {
        std::size_t j = i + 1;
        std::size_t fractionDigits = 0;
        while (j < text.size() && isNumberDigit(text[j])) {
            ++j;
            ++fractionDigits;
        }
        if (mantissaDigits + fractionDigits > 0) {
            out.push_back('.');
            for (std::size_t k = i + 1; k < j; ++k)
                out.push_back(static_cast<char>(text[k]));
            mantissaDigits += fractionDigits;
            i = j;
        }
    }
    if (mantissaDigits == 0) {
        out.clear();
        return 0;
    }
    if (allowFraction && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            exponent.push_back(static_cast<char>(text[j]));
            ++j;
        }
        const std::size_t firstDigit = j;
        while (j < text.size() && isNumberDigit(text[j])) {
            exponent.push_back(static_cast<char>(text[j]));
            ++j;
        }
        if (j > firstDigit) {
            out += exponent;
            i = j;
        }
    }
    return i;
}

// Narrow text whose number starts with a digit or "." after blanks and an
// optional sign goes straight to from_chars: that grammar then matches the
// scanner's (no "inf"/"nan", no hexadecimal), without copying the digits.
// Returns false when the text needs the general path.
template <typename Real>
bool parseRealDirect(std::string_view text, std::size_t* consumed, Real& value) {
    std::size_t i = 0;
    while (i < text.size() && isNumberBlank(text[i]))
        ++i;
    std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    if (i >= text.size() || !(isNumberDigit(text[i]) || text[i] == '.'))
        return false;
    if (text[start] == '+')
        start = i; // from_chars takes no "+"
    const char* first = text.data() + start;
    const auto result = std::from_chars(first, text.data() + text.size(), value,
                                        std::chars_format::general);
    if (result.ec == std::errc::invalid_argument)
        return false; // e.g. a lone "." or "-.": the general path answers
    if (consumed != nullptr)
        *consumed = static_cast<std::size_t>(result.ptr - text.data());
    if (result.ec != std::errc() || !std::isfinite(value))
        value = Real(0);
    return true;
}

template <typename Real, typename Char>
Real parseReal(std::basic_string_view<Char> text, std::size_t* consumed) {
    if constexpr (std::is_same_v<Char, char>) {
        Real value = Real(0);
        if (parseRealDirect(text, consumed, value))
            return value;
    }
    thread_local std::string digits;
    const std::size_t taken = scanDecimalNumber(text, digits, true);
    if (consumed != nullptr)
        *consumed = taken;
    if (taken == 0)
        return Real(0);
    Real value = Real(0);
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                        std::chars_format::general);
    if (result.ec != std::errc() || !std::isfinite(value))
        return Real(0);
    return value;
}

template <typename Char>
int parseInteger(std::basic_string_view<Char> text, std::size_t* consumed) {
    thread_local std::string digits;
    const std::size_t taken = scanDecimalNumber(text, digits, false);
    if (consumed != nullptr)
        *consumed = taken;
    if (taken == 0)
        return 0;
    int value = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (result.ec != std::errc())
        return 0;
    return value;
}

// Widens the exponent of a "%g"/"%e" text in [begin, end) to three digits.
void widenExponent(std::string& out, std::size_t begin) {
    const std::size_t e = out.find('e', begin);
    if (e == std::string::npos || e + 2 > out.size())
        return;
    const std::size_t digits = out.size() - (e + 2); // after 'e' and the sign
    if (digits < 3)
        out.insert(e + 2, 3 - digits, '0');
}

} // namespace

double parseExchangeDouble(std::string_view text, std::size_t* consumed) {
    return parseReal<double>(text, consumed);
}
double parseExchangeDouble(std::u16string_view text, std::size_t* consumed) {
    return parseReal<double>(text, consumed);
}
float parseExchangeFloat(std::string_view text, std::size_t* consumed) {
    return parseReal<float>(text, consumed);
}
float parseExchangeFloat(std::u16string_view text, std::size_t* consumed) {
    return parseReal<float>(text, consumed);
}
int parseExchangeInt(std::string_view text, std::size_t* consumed) {
    return parseInteger(text, consumed);
}
int parseExchangeInt(std::u16string_view text, std::size_t* consumed) {
    return parseInteger(text, consumed);
}

void appendExchangeNumberG(std::string& out, double value, int precision, bool threeDigitExponent) {
    if (precision < 1)
        precision = 1;
    if (precision > 17)
        precision = 17;
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::general, precision);
    const std::size_t begin = out.size();
    out.append(buffer.data(), result.ptr);
    if (threeDigitExponent && std::isfinite(value))
        widenExponent(out, begin);
}

void appendExchangeNumberFixed(std::string& out, double value, int precision) {
    if (precision < 0)
        precision = 0;
    if (precision > 40)
        precision = 40;
    // The largest double has 309 integral digits.
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, precision);
    out.append(buffer.data(), result.ptr);
}
