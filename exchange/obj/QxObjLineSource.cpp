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

void splitObjTokens(std::u16string_view piece, std::vector<std::u16string_view>& tokens) {
    tokens.clear();
    // The piece ends at a NUL character, as a zero-terminated line would.
    piece = piece.substr(0, piece.find(u'\0'));
    const auto separator = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\n'; };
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

float objFloat(std::u16string_view token) {
    return parseExchangeFloat(token);
}

std::int32_t objInteger(std::u16string_view token) {
    return parseExchangeInt(token);
}

std::string objReferencedFile(const std::string& folder, std::u16string_view name) {
    const std::optional<std::string> bytes = convertToUtf8(name);
    if (!bytes || bytes->empty())
        return {};
    return resolveReferencedFile(folder, *bytes);
}
