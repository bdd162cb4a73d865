// The settings file's value forms, written and read without the C locale.

#include "app/QxSettingsValues.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace {

// The same six characters the C library's isspace accepts in the "C" locale, tested directly so
// that neither the current locale nor a negative char value matters.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Skips leading white space and one optional sign; `negative` tells which.
std::string_view skipBlanksAndSign(std::string_view text, bool& negative) {
    // std::from_chars accepts neither leading blanks nor a plus sign, so both parsers strip them
    // here first. Blanks after the sign are not skipped, so "- 5" leaves " 5", which has no
    // leading digit and reads as 0.
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    return text.substr(i);
}

// Folds only A to Z; bytes of multi-byte characters pass through unchanged.
char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

std::string formatInt(long long value) {
    // The longest value, "-9223372036854775808", takes 20 characters, so the conversion cannot run
    // out of room and its error code needs no check.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The same value differs by form: 1234567.0 gives "1234567" with g9, "1.23457e+06" with g and
// "1234567.000000" with f. Only g9 keeps enough digits to bring back any float exactly. A NaN or
// infinity is written as a word, which parseReal then reads as 0.
std::string formatReal(double value, QxRealFormat format) {
    // %f of a large value needs up to 309 digits before the point.
    char buffer[400];
    std::to_chars_result result{};
    switch (format) {
    case QxRealFormat::g9:
        result =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 9);
        break;
    case QxRealFormat::g:
        result =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
        break;
    case QxRealFormat::f:
        result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
        break;
    }
    if (result.ec != std::errc())
        return "0";
    return std::string(buffer, result.ptr);
}

// Parses the digits without their sign and applies the sign at the end, so " -12px" gives -12 and
// text without digits gives 0.
long long parseInt(std::string_view text) {
    bool negative = false;
    const std::string_view digits = skipBlanksAndSign(text, negative);
    std::size_t length = 0;
    while (length < digits.size() && isDigit(digits[length]))
        ++length;
    if (length == 0)
        return 0;
    // On overflow std::from_chars leaves magnitude at 0, so the range test below needs the error
    // code as well as the comparison. The comparison catches values that fit 64 unsigned bits but
    // not the signed type; the negative side reaches one further.
    unsigned long long magnitude = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + length, magnitude);
    constexpr auto maxValue =
        static_cast<unsigned long long>(std::numeric_limits<long long>::max());
    // Out of range saturates, as the C library's conversion does.
    if (result.ec == std::errc::result_out_of_range || magnitude > maxValue + (negative ? 1 : 0))
        return negative ? std::numeric_limits<long long>::min()
                        : std::numeric_limits<long long>::max();
    // A magnitude of 9223372036854775808 has no positive long long counterpart to negate, so the
    // minimum is returned directly.
    if (negative)
        return magnitude == maxValue + 1 ? std::numeric_limits<long long>::min()
                                         : -static_cast<long long>(magnitude);
    return static_cast<long long>(magnitude);
}

double parseReal(std::string_view text) {
    bool negative = false;
    const std::string_view number = skipBlanksAndSign(text, negative);
    // Only decimal numbers: digits, point, exponent. Words such as "inf" or
    // "nan" carry no digits and read as 0, so no file hands on a value that
    // every later comparison lets through.
    const bool startsWithDigit =
        !number.empty() &&
        (isDigit(number[0]) || (number[0] == '.' && number.size() > 1 && isDigit(number[1])));
    if (!startsWithDigit)
        return 0.0;
    // The general format takes plain and exponent notation but no hexadecimal, and parsing stops
    // at the first character that doesn't fit: "1.5mm" gives 1.5 and "0x10" gives 0.
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value,
                                        std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Too small underflows to 0, too large saturates at the largest
        // finite value: the exponent's sign tells which.
        const std::string_view parsed(number.data(),
                                      static_cast<std::size_t>(result.ptr - number.data()));
        // Searches only the characters the parser consumed, so an "e" in trailing text is not
        // mistaken for the exponent. "1e-400" has a minus after the "e" and becomes 0; "1e400"
        // becomes the largest double.
        const auto e = parsed.find_first_of("eE");
        const bool tiny =
            e != std::string_view::npos && e + 1 < parsed.size() && parsed[e + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::max();
    } else if (result.ec != std::errc()) {
        return 0.0;
    }
    return negative ? -value : value;
}

std::string formatBool(bool value) {
    return value ? "true" : "false";
}

// Everything but the word itself is false, including "1" and " true" with its blank. The sizes
// must be compared first, because std::equal reads as many characters from trueText as text has.
bool parseTextBool(std::string_view text, bool ignoreCase) {
    constexpr std::string_view trueText = "true";
    if (!ignoreCase)
        return text == trueText;
    return text.size() == trueText.size() &&
           std::equal(text.begin(), text.end(), trueText.begin(),
                      [](char a, char b) { return lowerAscii(a) == b; });
}

void writeTextBool(QxXmlElement parent, const char* name, bool value) {
    parent.addChild(name).setText(formatBool(value));
}

void writeTextInt(QxXmlElement parent, const char* name, long long value) {
    parent.addChild(name).setText(formatInt(value));
}

void writeTextReal(QxXmlElement parent, const char* name, double value, QxRealFormat format) {
    parent.addChild(name).setText(formatReal(value, format));
}

// A child that is present always overwrites the value: empty or unknown text stores false and does
// not keep the caller's default.
bool readTextBool(QxXmlElement parent, const char* name, bool& value, bool ignoreCase) {
    const QxXmlElement element = parent.child(name);
    if (!element)
        return false;
    value = parseTextBool(element.text(), ignoreCase);
    return true;
}

bool readTextInt(QxXmlElement parent, const char* name, long long& value) {
    const QxXmlElement element = parent.child(name);
    if (!element)
        return false;
    value = parseInt(element.text());
    return true;
}

bool readTextInt(QxXmlElement parent, const char* name, int& value) {
    // Parses at full width and then clamps, so "3000000000" becomes 2147483647 instead of wrapping
    // to a negative number.
    long long wide = 0;
    if (!readTextInt(parent, name, wide))
        return false;
    value = static_cast<int>(std::clamp<long long>(wide, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
    return true;
}

bool readTextReal(QxXmlElement parent, const char* name, double& value) {
    const QxXmlElement element = parent.child(name);
    if (!element)
        return false;
    value = parseReal(element.text());
    return true;
}

void writeAttrBool(QxXmlElement element, const char* name, bool value) {
    element.setAttribute(name, formatBool(value));
}

// Three outcomes let the caller tell a missing setting from one that is off. The match is exact,
// so "True" gives false, not nullopt.
std::optional<bool> readAttrBool(QxXmlElement element, const char* name) {
    const std::string value = element.attribute(name);
    if (value.empty())
        return std::nullopt;
    return value == "true";
}

// Unpacks from the low byte up: 0xFF8040 gives red 64, green 128 and blue 255. Bits 24 to 31 are
// not written.
void writeColour(QxXmlElement parent, const char* name, std::uint32_t rgb) {
    QxXmlElement element = parent.addChild(name);
    element.setAttribute("red", formatInt(rgb & 0xffu));
    element.setAttribute("green", formatInt((rgb >> 8) & 0xffu));
    element.setAttribute("blue", formatInt((rgb >> 16) & 0xffu));
}

bool readColour(QxXmlElement parent, const char* name, std::uint32_t& rgb, int missingComponent) {
    const QxXmlElement element = parent.child(name);
    if (!element)
        return false;
    // Masking wraps and does not clamp: "300" gives 44 and "-1" gives 255. The fallback is masked
    // too, and it applies only when the attribute is absent; an empty one parses as 0.
    const auto component = [&](const char* attribute) -> std::uint32_t {
        const long long value = element.hasAttribute(attribute)
                                    ? parseInt(element.attribute(attribute))
                                    : missingComponent;
        return static_cast<std::uint32_t>(static_cast<unsigned long long>(value) & 0xffu);
    };
    // Rebuilds the whole value, so whatever the caller held in the top byte is cleared.
    rgb = component("red") | (component("green") << 8) | (component("blue") << 16);
    return true;
}

// Fractions are lost on a round trip: 2.9 is stored as "2", and -0.7 truncates to -0 and is stored
// as "0". NaN and infinity are stored as 0.
void writeVector(QxXmlElement parent, const char* name, const double v[3]) {
    QxXmlElement element = parent.addChild(name);
    const char* const names[3] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
        // Whole numbers, truncated toward zero; "+ 0.0" turns -0 into 0.
        const double whole = std::isfinite(v[i]) ? std::trunc(v[i]) + 0.0 : 0.0;
        // The largest finite double has 309 digits in fixed notation, which fits with its sign.
        char buffer[400];
        const auto result =
            std::to_chars(buffer, buffer + sizeof buffer, whole, std::chars_format::fixed, 0);
        element.setAttribute(
            names[i], result.ec == std::errc()
                          ? std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer))
                          : std::string_view("0"));
    }
}

// Unlike the writer, the reader keeps fractions, so "2.5" in a hand-edited file is read as 2.5.
// Components without an attribute keep the caller's value, so v must be filled beforehand.
bool readVector(QxXmlElement parent, const char* name, double v[3]) {
    const QxXmlElement element = parent.child(name);
    if (!element)
        return false;
    const char* const names[3] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
        if (element.hasAttribute(names[i]))
            v[i] = parseReal(element.attribute(names[i]));
    }
    return true;
}
