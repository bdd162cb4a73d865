#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// Locale-independent reading and writing of the numbers shown in the
// controls' texts. A Qt application takes the user's locale, and the C
// library's strtod/printf follow it, so none of them is used here.

// Reads the number at the start of the text the way wcstod does: leading
// blanks skipped, an optional sign, then as many characters as form a number
// (decimal digits, '.', an exponent, "inf"). A text without a leading number
// reads 0; so does "nan". Out-of-range magnitudes read as infinity or zero.
double parseLeadingReal(std::u16string_view text);

// Reads the whole text (blanks around it and a leading '+' allowed) as a
// decimal real; `read` is false for anything else ("1.2.3", "-", "", "nan",
// "inf"). Magnitudes beyond double's range read as infinity or zero.
double parseWholeReal(std::u16string_view text, bool& read);

// Reads the integer at the start of the text the way a 32-bit wcstol does
// (base 10); values beyond the 32-bit range saturate.
int parseLeadingInteger(std::u16string_view text);

// printf's "%.<precision>g" of the value ("1e+08", "0.5", "-3").
std::u16string formatReal(double value, int precision);

// printf's "%d".
std::u16string formatInteger(long long value);

// Substitutes the values, in order, for the floating conversions ("%.9lg",
// "%-.8g", "%g", "%f", "%e", "%G", "%E") of a printf-like pattern; "%%" gives
// '%'. A conversion without a value left is copied as it stands.
std::u16string formatRealPattern(std::u16string_view pattern, std::initializer_list<double> values);
