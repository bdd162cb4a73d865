// Reading an OBJ file's lines in parallel blocks.

#include "exchange/obj/QxObjLineBlocks.h"

#include "exchange/common/QxTextLineReader.h"
#include "exchange/obj/QxObjLineSource.h"
#include "geometry/QxParallelFor.h"

#include <algorithm>

namespace {

// Bytes taken from the file per run, and per block within a run.
constexpr std::size_t objRunBytes = std::size_t{1} << 22;
constexpr std::size_t objBlockBytes = std::size_t{1} << 17;
// The smallest read from the file (a smaller file is read whole at once).
constexpr std::size_t objReadBytes = std::size_t{1} << 16;
// A shorter run is read on the calling thread: starting a team would cost
// more than it saves, the more so on a busy machine.
constexpr std::size_t objParallelRunBytes = std::size_t{1} << 20;

template <std::size_t N>
bool isObjKeyword(std::string_view token, const char (&name)[N]) {
    return token == std::string_view(name, N - 1);
}

// The corner field `k` of a token split at '/', as objInteger reads it.
std::int32_t objBlockCornerField(std::string_view token, int k) {
    for (int i = 0; i < k; ++i) {
        const std::size_t slash = token.find('/');
        if (slash == std::string_view::npos)
            return 0;
        token.remove_prefix(slash + 1);
    }
    return objInteger(token.substr(0, token.find('/')));
}

// The kind of a plain ASCII line, its numbers appended to `block`.
QxObjLineKind readObjBlockLine(std::string_view line, bool topYtoZ,
                               std::vector<std::string_view>& tokens, QxObjLineBlock& block) {
    if (!line.empty() && line.front() == '#')
        return QxObjLineKind::skipped;
    splitObjTokens(line, tokens);
    if (tokens.empty())
        return QxObjLineKind::skipped;
    const std::string_view keyword = tokens.front();
    const std::size_t count = tokens.size();
    if (isObjKeyword(keyword, "v")) {
        if (count < 4)
            return QxObjLineKind::stop;
        const float x = objFloat(tokens[1]);
        const float y = objFloat(tokens[2]);
        const float z = objFloat(tokens[3]);
        block.positions.push_back(topYtoZ ? QxObjVertex{z, x, y} : QxObjVertex{x, y, z});
        return QxObjLineKind::vertex;
    }
    if (isObjKeyword(keyword, "vt")) {
        if (count < 3)
            return QxObjLineKind::stop;
        block.texturePoints.push_back({objFloat(tokens[1]), objFloat(tokens[2])});
        return QxObjLineKind::texturePoint;
    }
    if (isObjKeyword(keyword, "vn"))
        return count < 4 ? QxObjLineKind::stop : QxObjLineKind::normal;
    if (isObjKeyword(keyword, "f")) {
        if (count < 4)
            return QxObjLineKind::stop;
        for (std::size_t k = 1; k < count; ++k) {
            block.writtenVertices.push_back(objBlockCornerField(tokens[k], 0));
            block.writtenTexturePoints.push_back(objBlockCornerField(tokens[k], 1));
        }
        block.cornerCounts.push_back(static_cast<std::int32_t>(count - 1));
        return QxObjLineKind::face;
    }
    return QxObjLineKind::other;
}

} // namespace

void readObjLineBlock(std::string_view text, std::uint64_t fileOffset, bool topYtoZ,
                      QxObjLineBlock& block) {
    // Emptied, not remade: a block's lists keep their room from the run before.
    block.lines.clear();
    block.positions.clear();
    block.texturePoints.clear();
    block.cornerCounts.clear();
    block.writtenVertices.clear();
    block.writtenTexturePoints.clear();
    std::vector<std::string_view> tokens;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t feed = text.find('\n', at);
        const std::size_t end = feed == std::string_view::npos ? text.size() : feed + 1;
        QxObjBlockLine line;
        line.fileOffset = fileOffset + at;
        line.content = text.substr(at, end - at);
        at = end;
        if (!line.content.empty() && line.content.back() == '\n') {
            line.lineFeed = true;
            line.content.remove_suffix(1);
            // CR LF reads as LF.
            if (!line.content.empty() && line.content.back() == '\r')
                line.content.remove_suffix(1);
        }
        // Without its line end the line splits into the same tokens.
        line.kind = isObjPlainAscii(line.content) ? readObjBlockLine(line.content, topYtoZ, tokens, block)
                                                  : QxObjLineKind::other;
        block.lines.push_back(line);
    }
}

struct QxObjLineBlocks::State {
    QxTextLineReader reader;
    std::string run;    // the run handed out
    std::string carry;  // the start of a line the run cut
    std::unique_ptr<char[]> buffer; // what one read takes from the file
    std::size_t bufferBytes = 0;
    std::uint64_t runOffset = 0;
    bool ended = false;
};

QxObjLineBlocks::QxObjLineBlocks() : state_(std::make_unique<State>()) {}

QxObjLineBlocks::~QxObjLineBlocks() = default;

bool QxObjLineBlocks::open(const std::string& path) {
    state_ = std::make_unique<State>();
    return state_->reader.open(path);
}

void QxObjLineBlocks::close() {
    State& s = *state_;
    s.reader.close();
    s.run = std::string();
    s.carry = std::string();
    s.buffer.reset();
    s.bufferBytes = 0;
    s.ended = true;
}

bool QxObjLineBlocks::next(bool topYtoZ, std::vector<QxObjLineBlock>& blocks) {
    State& s = *state_;
    // The blocks are kept (with the room their lists took) for the next
    // run: each is emptied as it is read again.
    if (s.ended) {
        blocks.clear();
        return false;
    }
    // The carried start of a line, then a run of the file up to its last LF.
    s.runOffset += s.run.size();
    s.run.swap(s.carry);
    s.carry.clear();
    // Read through a buffer no larger than the file that is never cleared:
    // growing the run itself by a whole run would write every byte of it
    // first, and a small file would pay for a run's pages it never fills.
    if (!s.buffer) {
        s.bufferBytes = static_cast<std::size_t>(
            std::clamp<std::uint64_t>(s.reader.fileSize(), objReadBytes, objRunBytes));
        s.buffer = std::make_unique_for_overwrite<char[]>(s.bufferBytes);
    }
    std::size_t got = 0;
    while (got < objRunBytes) {
        const std::size_t wanted = std::min(s.bufferBytes, objRunBytes - got);
        const std::size_t read = s.reader.readBytes(s.buffer.get(), wanted);
        s.run.append(s.buffer.get(), read);
        got += read;
        if (read < wanted)
            break;
    }
    if (got < objRunBytes) {
        s.ended = true; // the last line needs no LF
        s.reader.close();
    } else {
        const std::size_t lastFeed = s.run.rfind('\n');
        const std::size_t cut = lastFeed == std::string::npos ? 0 : lastFeed + 1;
        s.carry.assign(s.run, cut, std::string::npos);
        s.run.resize(cut);
        if (cut == 0) {
            // No line ends within a whole run: the line source reads the
            // rest of the file, this line first.
            s.ended = true;
            blocks.clear();
            blocks.emplace_back();
            QxObjBlockLine line;
            line.kind = QxObjLineKind::tooLong;
            line.fileOffset = s.runOffset;
            blocks.back().lines.push_back(line);
            return true;
        }
    }
    if (s.run.empty()) {
        blocks.clear();
        return false;
    }

    // Blocks of whole lines, cut after the first LF past each block size.
    std::vector<std::string_view> texts;
    std::vector<std::uint64_t> offsets;
    const std::string_view run(s.run);
    std::size_t start = 0;
    while (start < run.size()) {
        std::size_t end = std::min(run.size(), start + objBlockBytes);
        const std::size_t feed = run.find('\n', end - 1);
        end = feed == std::string_view::npos ? run.size() : feed + 1;
        texts.push_back(run.substr(start, end - start));
        offsets.push_back(s.runOffset + start);
        start = end;
    }
    blocks.resize(texts.size());
    const auto n = static_cast<std::ptrdiff_t>(texts.size());
    QxParallelFor::each(n, run.size() >= objParallelRunBytes, [&](std::ptrdiff_t b) {
        const auto i = static_cast<std::size_t>(b);
        readObjLineBlock(texts[i], offsets[i], topYtoZ, blocks[i]);
    });
    // Nothing after a line longer than a run is taken from the blocks.
    for (std::size_t b = 0; b < blocks.size(); ++b)
        if (!blocks[b].lines.empty() && blocks[b].lines.back().kind == QxObjLineKind::tooLong) {
            blocks.resize(b + 1);
            s.ended = true;
            s.reader.close();
            break;
        }
    return true;
}
