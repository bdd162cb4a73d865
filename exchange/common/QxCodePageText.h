#pragma once
// Texts of the exchange files in the Japanese ANSI code page (CP932, Shift
// JIS with the vendor extensions), converted through glibc's iconv, and the
// decoder of files that may be UTF-8 or CP932. Safe on any thread (each
// thread has its own converter).

#include <optional>
#include <string>
#include <string_view>

// CP932 bytes as UTF-16; every byte that starts no valid character becomes
// U+FFFD and the conversion goes on after it. A NUL byte is kept.
std::u16string multiByteToWide(std::string_view bytes);

// UTF-16 as CP932 bytes; no value when a character has no CP932 form (or the
// text holds an unpaired surrogate).
std::optional<std::string> wideToMultiByte(std::u16string_view text);

// The text as UTF-8 when it is valid UTF-8, otherwise as CP932.
std::u16string decodeUtf8OrCodePage(std::string_view bytes);
