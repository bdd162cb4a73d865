#pragma once
// Numbers of the text exchange formats, read and written without the
// process's locale. Reading follows the C runtime's conversions: leading
// white space skipped, the longest prefix that forms a decimal number taken,
// 0 when there is none. "nan", "inf" and hexadecimal forms are no number
// here (0, or the "0" before an "x"), and a value beyond the type's range
// reads 0. Writing gives the "%.Ng" and "%f" forms of the C runtime.

#include <cstddef>
#include <string>
#include <string_view>

// `consumed` (optional) receives the number of characters the number took,
// leading blanks included; 0 when there is no number.
double parseExchangeDouble(std::string_view text, std::size_t* consumed = nullptr);
double parseExchangeDouble(std::u16string_view text, std::size_t* consumed = nullptr);
// The same rounded once to single precision; a value beyond the float range
// reads 0.
float parseExchangeFloat(std::string_view text, std::size_t* consumed = nullptr);
float parseExchangeFloat(std::u16string_view text, std::size_t* consumed = nullptr);
// Optional sign and decimal digits; beyond the int range reads 0.
int parseExchangeInt(std::string_view text, std::size_t* consumed = nullptr);
int parseExchangeInt(std::u16string_view text, std::size_t* consumed = nullptr);

// Appends value as "%.<precision>g" would print it (precision 1 … 17; 0
// counts as 1). With `threeDigitExponent` an exponent has at least three
// digits ("1e-005"), as older C runtimes print it.
void appendExchangeNumberG(std::string& out, double value, int precision,
                           bool threeDigitExponent = false);
// Appends value as "%.<precision>f" would print it ("%f": precision 6).
void appendExchangeNumberFixed(std::string& out, double value, int precision = 6);

inline std::string formatExchangeNumberG(double value, int precision,
                                         bool threeDigitExponent = false) {
    std::string out;
    appendExchangeNumberG(out, value, precision, threeDigitExponent);
    return out;
}
inline std::string formatExchangeNumberFixed(double value, int precision = 6) {
    std::string out;
    appendExchangeNumberFixed(out, value, precision);
    return out;
}
