// Reading OBJ and MTL lines, their tokens and numbers.

#include "exchange/obj/QxObjLineSource.h"

#include "exchange/common/QxCodePageText.h"
#include "exchange/common/QxExchangeNumbers.h"
#include "exchange/common/QxReferencedFile.h"
#include "exchange/common/QxTextLineReader.h"
#include "geometry/QxTextConversion.h"

// Reads a text file line by line and cuts each line into tokens and numbers. A caller opens the
// source, may skip ahead, then takes lines until the end, where the reader is closed. Plain ASCII
// lines can pass through as bytes, while others are decoded to UTF-16 first; one splitter template
// serves both widths, so they tokenise alike. Tokens are views, so the text they came from must
// outlive them.
bool isObjPlainAscii(std::string_view bytes) {
    unsigned char any = 0;
    bool nul = false;
    for (const char c : bytes) {
        any |= static_cast<unsigned char>(c);
        nul = nul || c == '\0';
    }
    return any < 0x80 && !nul;
}

namespace {

template <typename Char>
void splitObjTokensOf(std::basic_string_view<Char> piece,
                      std::vector<std::basic_string_view<Char>>& tokens) {
    tokens.clear();
    // The piece ends at a NUL character, as a zero-terminated line would.
    piece = piece.substr(0, piece.find(Char(0)));
    // A carriage return is no separator: one that is left in the line stays part of its token.
    const auto separator = [](Char c) { return c == Char(' ') || c == Char('\t') || c == Char('\n'); };
    std::size_t i = 0;
    while (i < piece.size()) {
        while (i < piece.size() && separator(piece[i]))
            ++i;
        const std::size_t start = i;
        while (i < piece.size() && !separator(piece[i]))
            ++i;
        // Separators at the end of the piece leave start at its end, which must not become an
        // empty token.
        if (i > start)
            tokens.push_back(piece.substr(start, i - start));
    }
}

QxTextLineOptions objLineOptions() {
    QxTextLineOptions options;
    options.lineEnds = QxTextLineOptions::LineEnds::textMode;
    // The kept line feed counts towards the characters a caller adds up for progress.
    options.keepLineEnd = true;
    return options;
}

} // namespace

struct QxObjLineSource::State {
    QxTextLineReader reader{objLineOptions()};
    // One buffer reused for each line, so next, nextPiece and skipTo all overwrite what an earlier
    // narrow view points to.
    std::string line;
};

QxObjLineSource::QxObjLineSource() : state_(std::make_unique<State>()) {}

// Defined here because unique_ptr can delete State only where the type is complete.
QxObjLineSource::~QxObjLineSource() = default;

bool QxObjLineSource::open(const std::string& path) {
    return state_->reader.open(path);
}

bool QxObjLineSource::next(std::u16string& piece) {
    State& s = *state_;
    if (!s.reader.isOpen() || !s.reader.readLine(s.line)) {
        s.reader.close();
        return false;
    }
    piece = decodeUtf8OrCodePage(s.line);
    return true;
}

void QxObjLineSource::skipTo(std::uint64_t offset) {
    State& s = *state_;
    // The offset is tested before each read, so one inside a line passes that whole line.
    while (s.reader.isOpen() && s.reader.bytesRead() < offset && s.reader.readLine(s.line)) {
    }
}

QxObjLineSource::PieceKind QxObjLineSource::nextPiece(std::string_view& narrow, std::u16string& wide) {
    State& s = *state_;
    if (!s.reader.isOpen() || !s.reader.readLine(s.line)) {
        s.reader.close();
        return PieceKind::end;
    }
    if (isObjPlainAscii(s.line)) {
        narrow = s.line;
        return PieceKind::narrow;
    }
    wide = decodeUtf8OrCodePage(s.line);
    return PieceKind::wide;
}

void splitObjTokens(std::u16string_view piece, std::vector<std::u16string_view>& tokens) {
    splitObjTokensOf(piece, tokens);
}

void splitObjTokens(std::string_view piece, std::vector<std::string_view>& tokens) {
    splitObjTokensOf(piece, tokens);
}

float objFloat(std::u16string_view token) {
    return parseExchangeFloat(token);
}

float objFloat(std::string_view token) {
    return parseExchangeFloat(token);
}

std::int32_t objInteger(std::u16string_view token) {
    return parseExchangeInt(token);
}

std::int32_t objInteger(std::string_view token) {
    // Plain digits with an optional "-" (what corner fields hold) are read
    // here; anything else the general reader answers alike.
    if (token.empty())
        return 0; // an empty corner field
    const bool negative = token.front() == '-';
    const std::string_view digits = token.substr(negative ? 1 : 0);
    // Nine digits reach at most 999999999, which fits int32, so the loop below cannot overflow; a
    // lone "-" also goes to the general reader.
    if (digits.empty() || digits.size() > 9)
        return parseExchangeInt(token);
    std::int32_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return parseExchangeInt(token);
        // "-120" runs through 1, 12 and 120, and is negated at the end.
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

std::string objReferencedFile(const std::string& folder, std::u16string_view name) {
    const std::optional<std::string> bytes = convertToUtf8(name);
    // A name that fails to convert gives the same empty path as an empty name.
    if (!bytes || bytes->empty())
        return {};
    return resolveReferencedFile(folder, *bytes);
}
