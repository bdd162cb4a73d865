#pragma once
// The record layer of the fixed-column IGES form: 80-column records in the
// sections S, G, D, P and T, the parameter tokenizer with its Hollerith
// strings, the numbers of tokens and directory fields, and the read's error.

#include "geometry/QxException.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The message of a damaged or foreign file (error code 2).
inline constexpr char16_t igesDamagedMessage[] =
    u"ファイルが壊れているか、Igesファイルではありません。";
// The message of any other failure during the read.
inline constexpr char16_t igesReadErrorMessage[] = u"読み込み中にエラーが発生しました。";

// Error codes of the read's QxException<std::int64_t>.
inline constexpr std::int64_t igesCancelledCode = 1;
inline constexpr std::int64_t igesDamagedCode = 2;
// A file refused with a message of its own (too large, nested too deeply).
inline constexpr std::int64_t igesRefusedCode = 3;

// The deepest nesting of subfigure instances (a part holding parts) read.
inline constexpr int maxIgesSubfigureNesting = 64;
// The message of a file whose subfigures nest deeper than that.
inline constexpr char16_t igesNestingMessage[] =
    u"サブフィギュアの入れ子が深すぎるため読み込めません（64 段まで）。";

[[noreturn]] void throwIgesDamaged();
[[noreturn]] void throwIgesCancelled();
[[noreturn]] void throwIgesRefused(std::u16string message);

// Columns of a record without its terminator; the section letter is column 73.
inline constexpr std::size_t igesRecordColumns = 80;
inline constexpr std::size_t igesSectionLetterColumn = 72; // 0-based
// Parameter data occupies columns 1-65 of a P record, global data 1-72.
inline constexpr std::size_t igesParameterColumns = 65;
inline constexpr std::size_t igesGlobalColumns = 72;

// The sections in file order.
enum QxIgesSection : int { igesStart = 0, igesGlobal, igesDirectory, igesParameter, igesTerminate };
inline constexpr char igesSectionLetters[] = "SGDPT";

// Parameter tokens: token 0 is the entity type, token k the k-th parameter.
// Blanks are kept; a defaulted parameter is an empty token.
using QxIgesTokens = std::vector<std::string>;

// Splits parameter (or global) text. A Hollerith string whose count reaches
// past the end of the text is damage (code 2).
void splitIgesParameters(std::string_view text, char parameterDelimiter, char recordDelimiter,
                         QxIgesTokens& out);

// Leading blanks, an optional sign, then digits up to the first other
// character (saturating at the 64-bit limits); 0 without digits.
std::int64_t igesInteger(std::string_view text);
// Decimal real with an exponent introduced by E, e, D or d; 0 when empty or
// not a number. Locale-independent.
double igesReal(std::string_view text);

// Token access that tolerates a missing token (0).
inline std::int64_t igesIntegerAt(const QxIgesTokens& tokens, std::size_t k) {
    return k < tokens.size() ? igesInteger(tokens[k]) : 0;
}
inline double igesRealAt(const QxIgesTokens& tokens, std::size_t k) {
    return k < tokens.size() ? igesReal(tokens[k]) : 0.0;
}

// A directory entry: its 20 fields (field f is fields[f - 1]), and in the
// second pass the status with blanks as '0' and the label as written.
struct QxIgesDirectoryEntry {
    std::array<std::int32_t, 20> fields{};
    std::string status;
    std::string label;

    std::int32_t type() const { return fields[0]; }
    std::int32_t parameterPointer() const { return fields[1]; }
    std::int32_t matrixPointer() const { return fields[6]; }
    std::int32_t colorNumber() const { return fields[12]; }
    std::int32_t form() const { return fields[14]; }
};

// Decodes the two 80-column records of an entry.
void decodeIgesDirectoryEntry(std::string_view first, std::string_view second,
                              QxIgesDirectoryEntry& out);
