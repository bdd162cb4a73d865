#pragma once

#include <optional>
#include <string>
#include <string_view>

// UTF-8 to UTF-16; empty (no value) when the input is not valid UTF-8
// (overlong forms, surrogates and code points above U+10FFFF are invalid).
std::optional<std::u16string> convertToWide(std::string_view text);

// UTF-16 to UTF-8; empty (no value) when the input holds an unpaired surrogate.
std::optional<std::string> convertToUtf8(std::u16string_view text);
