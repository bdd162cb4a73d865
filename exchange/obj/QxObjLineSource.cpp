// Reading OBJ and MTL lines in pieces, their tokens and numbers.

#include "exchange/obj/QxObjLineSource.h"

#include "exchange/common/QxCodePageText.h"
#include "exchange/common/QxExchangeNumbers.h"
#include "exchange/common/QxReferencedFile.h"
#include "exchange/common/QxTextLineReader.h"
#include "geometry/QxTextConversion.h"

namespace {

// The longest run of bytes taken from the file at once. A line this long is
// decoded in parts (a character cut at a part's end may decode apart).
constexpr std::size_t objChunkBytes = std::size_t{1} << 20;

} // namespace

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
    const auto separator = [](Char c) { return c == Char(' ') || c == Char('\t') || c == Char('\n'); };
    std::size_t i = 0;
    while (i < piece.size()) {
        while (i < piece.size() && separator(piece[i]))
            ++i;
        const std::size_t start = i;
        while (i < piece.size() && !separator(piece[i]))
            ++i;
        if (i > start)
            tokens.push_back(piece.substr(start, i - start));
    }
}

QxTextLineOptions objLineOptions() {
    QxTextLineOptions options;
    options.lineEnds = QxTextLineOptions::LineEnds::textMode;
    options.keepLineEnd = true;
    options.maxLineLength = objChunkBytes;
    options.longLines = QxTextLineOptions::LongLines::split;
    return options;
}

} // namespace

struct QxObjLineSource::State {
    QxTextLineReader reader{objLineOptions()};
    std::string chunk;
    // Decoded text not yet handed out starts at `position`.
    std::u16string text;
    std::size_t position = 0;
};

QxObjLineSource::QxObjLineSource() : state_(std::make_unique<State>()) {}

QxObjLineSource::~QxObjLineSource() = default;

bool QxObjLineSource::open(const std::string& path) {
    return state_->reader.open(path);
}

bool QxObjLineSource::next(std::u16string& piece) {
    State& s = *state_;
    for (;;) {
        const std::size_t available = s.text.size() - s.position;
        const std::size_t window = std::min(available, maxPiece);
        const std::size_t feed = s.text.find(u'\n', s.position);
        if (feed != std::u16string::npos && feed - s.position < window) {
            piece.assign(s.text, s.position, feed + 1 - s.position);
            s.position = feed + 1;
            return true;
        }
        if (available >= maxPiece) {
            piece.assign(s.text, s.position, maxPiece);
            s.position += maxPiece;
            return true;
        }
        // Less than a piece without a line end: the line goes on in the next
        // chunk, or the file ends here.
        if (!s.reader.isOpen() || !s.reader.readLine(s.chunk)) {
            s.reader.close();
            if (available == 0)
                return false;
            piece.assign(s.text, s.position, available);
            s.position = s.text.size();
            return true;
        }
        s.text.erase(0, s.position);
        s.position = 0;
        s.text += decodeUtf8OrCodePage(s.chunk);
    }
}

void QxObjLineSource::skipTo(std::uint64_t offset) {
    State& s = *state_;
    while (s.reader.isOpen() && s.reader.bytesRead() < offset && s.reader.readLine(s.chunk)) {
    }
}

QxObjLineSource::PieceKind QxObjLineSource::nextPiece(std::string_view& narrow, std::u16string& wide) {
    State& s = *state_;
    if (s.position == s.text.size()) {
        // Nothing decoded waits: a short whole line of plain ASCII is handed
        // out as it was read (a line of at most one piece ends in its line
        // feed or is the file's last).
        if (!s.reader.isOpen() || !s.reader.readLine(s.chunk)) {
            s.reader.close();
            return PieceKind::end;
        }
        if (s.chunk.size() <= maxPiece && isObjPlainAscii(s.chunk)) {
            narrow = s.chunk;
            return PieceKind::narrow;
        }
        s.text.clear();
        s.position = 0;
        s.text += decodeUtf8OrCodePage(s.chunk);
    }
    return next(wide) ? PieceKind::wide : PieceKind::end;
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
    if (digits.empty() || digits.size() > 9)
        return parseExchangeInt(token);
    std::int32_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return parseExchangeInt(token);
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

std::string objReferencedFile(const std::string& folder, std::u16string_view name) {
    const std::optional<std::string> bytes = convertToUtf8(name);
    if (!bytes || bytes->empty())
        return {};
    return resolveReferencedFile(folder, *bytes);
}
