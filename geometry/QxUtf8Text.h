#pragma once
// The program's one UTF-8 decoder (file names and other text from the
// system into the program's UTF-16 text).

#include <string>
#include <string_view>

// UTF-8 to UTF-16. Each malformed sequence (a bad lead or continuation byte,
// a sequence cut short, an overlong form, a surrogate or a code point above
// U+10FFFF) becomes one U+FFFD and decoding goes on after its lead byte;
// `valid`, when given, tells whether there was none.
std::u16string decodeUtf8(std::string_view text, bool* valid = nullptr);
