#include "exchange/stl/QxStlAsciiFacetScan.h"

#include "exchange/stl/QxStlFacetCheck.h"
#include "exchange/stl/QxStlReadBuffer.h"
#include "geometry/QxParallelFor.h"

#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>

namespace {

// The bytes of a line that count (the rest is cut off, as the line reader's
// buffer cuts it).
constexpr std::size_t kLineContent = kStlLineCapacity - 1;
constexpr std::size_t kSmallestWindow = std::size_t{8} << 10;
// Line offsets within a window are 32-bit.
constexpr std::size_t kLargestWindow = std::size_t{1} << 30;
constexpr std::int64_t kNoFailure = std::numeric_limits<std::int64_t>::max();
// Non-blank lines per facet after the first line, and where its corners lie.
constexpr std::int64_t kFacetLines = 7;
constexpr std::int64_t kFirstCornerLine = 2;
// Marks the offset of a "solid" or "endsolid" line (offsets stay below 2^30).
constexpr std::uint32_t kSolidMark = std::uint32_t{1} << 31;

bool isLineEnd(char c) {
    return c == '\n' || c == '\r';
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Whether a line starts at `at` (0 < at <= size): the byte before ends a line
// and, for a CR, the byte at `at` is known and no LF. At the end of the file
// any line end before `at` will do.
bool startsLineAt(const char* bytes, std::size_t at, std::size_t size, bool atEnd) {
    const char before = bytes[at - 1];
    if (before == '\n')
        return true;
    if (before != '\r')
        return false;
    if (at < size)
        return bytes[at] != '\n';
    return atEnd;
}

// The last line start in (0, size], or 0 for none.
std::size_t lastLineStart(const char* bytes, std::size_t size, bool atEnd) {
    for (std::size_t at = size; at > 0; --at)
        if (startsLineAt(bytes, at, size, atEnd))
            return at;
    return 0;
}

// The first line start at or after `at` within a window of whole lines.
std::size_t lineStartFrom(const char* bytes, std::size_t at, std::size_t windowEnd) {
    while (at > 0 && at < windowEnd && !startsLineAt(bytes, at, windowEnd, false))
        ++at;
    return at;
}

// One line of a window of whole lines: its counted bytes [begin, content)
// and the start of the next line.
struct Line {
    const char* begin;
    const char* content;
    const char* next;
};

// Bytes that are zero in `word` set their top bit in the result; the lowest
// set bit is always a zero byte's (higher ones may be borrows).
std::uint64_t zeroBytes(std::uint64_t word) {
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    constexpr std::uint64_t tops = 0x8080808080808080ull;
    return (word - ones) & ~word & tops;
}

// The first CR or LF at or after p; one lies before windowEnd. Eight bytes
// are tested at a time while they lie in the window (on little-endian
// machines, where the first byte in memory is the lowest).
const char* findLineEnd(const char* p, const char* windowEnd) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t lineFeeds = 0x0A0A0A0A0A0A0A0Aull;
        constexpr std::uint64_t returns = 0x0D0D0D0D0D0D0D0Dull;
        while (windowEnd - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            if (const std::uint64_t hits = zeroBytes(word ^ lineFeeds) | zeroBytes(word ^ returns))
                return p + std::countr_zero(hits) / 8;
            p += 8;
        }
    }
    while (!isLineEnd(*p))
        ++p;
    return p;
}

Line lineAt(const char* p, const char* windowEnd) {
    const char* end = findLineEnd(p, windowEnd);
    const char* next = end + 1;
    if (*end == '\r' && next != windowEnd && *next == '\n')
        ++next;
    const char* content =
        p + std::min<std::size_t>(static_cast<std::size_t>(end - p), kLineContent);
    return {p, content, next};
}

bool holdsText(const Line& line) {
    const char* p = line.begin;
    while (p != line.content && isBlank(*p))
        ++p;
    return p != line.content && *p != '\0';
}

// The three numbers after the first field of a vertex line; false when fewer
// than four fields stand before the first NUL.
bool readCorner(const Line& line, Qx3DPoint& corner) {
    double values[3] = {0.0, 0.0, 0.0};
    int field = 0;
    const char* p = line.begin;
    while (p != line.content && *p != '\0' && field < 4) {
        while (p != line.content && isBlank(*p))
            ++p;
        if (p == line.content || *p == '\0')
            break;
        const char* end = p;
        while (end != line.content && *end != '\0' && !isBlank(*end))
            ++end;
        if (field > 0)
            values[field - 1] = stlCoordinate(std::string_view(p, static_cast<std::size_t>(end - p)));
        ++field;
        p = end;
    }
    corner = Qx3DPoint(values[0], values[1], values[2]);
    return field == 4;
}

Qx3DPoint& cornerOf(Qx3DTriangle& t, std::int64_t index) {
    return index == 0 ? t.getVertex0() : index == 1 ? t.getVertex1() : t.getVertex2();
}

// Facets of which at least the first line lies among the first `lines`
// non-blank lines.
std::size_t facetsStartedBy(std::int64_t lines) {
    return lines < 2 ? 0 : static_cast<std::size_t>((lines - 2) / kFacetLines + 1);
}

// Facets whose corner lines all lie among the first `lines` non-blank lines.
std::size_t facetsWithCornersIn(std::int64_t lines) {
    return lines < kFacetLines - 1 ? 0 : static_cast<std::size_t>((lines - 6) / kFacetLines + 1);
}

// Counts and parses the whole lines of one window. `lineIndex` is the number
// of non-blank lines before it and grows by the window's; `firstFailure`
// becomes the index of the first corner line that cannot be read.
class WindowScan {
public:
    WindowScan(std::vector<Qx3DTriangle>& triangles, int parts, std::size_t partBytes)
        : triangles_(triangles), partBytes_(std::max<std::size_t>(partBytes, 1)),
          starts_(static_cast<std::size_t>(parts) + 1),
          textLines_(static_cast<std::size_t>(parts)),
          solidLines_(static_cast<std::size_t>(parts)),
          firstIndex_(static_cast<std::size_t>(parts)),
          failures_(static_cast<std::size_t>(parts)) {}

    void scan(const char* bytes, std::size_t size, std::int64_t& lineIndex,
              std::int64_t& firstFailure) {
        const std::size_t parts = std::clamp<std::size_t>(size / partBytes_, 1, textLines_.size());
        starts_[0] = 0;
        for (std::size_t i = 1; i < parts; ++i)
            starts_[i] = lineStartFrom(bytes, size / parts * i, size);
        starts_[parts] = size;
        const auto partCount = static_cast<std::int64_t>(parts);
        // The parts are fixed by the window; the team is what the process may
        // run on.
        const int threads = std::min(static_cast<int>(parts), QxParallelTeam::size());
        QxParallelFor::eachOnTeam(threads, partCount, [&](std::int64_t part) {
            findTextLines(bytes, static_cast<std::size_t>(part), size);
        });

        std::int64_t total = lineIndex;
        for (std::size_t i = 0; i < parts; ++i) {
            // The "solid" and "endsolid" lines are passed over, but for the
            // file's first line.
            const std::vector<std::uint32_t>& lines = textLines_[i];
            firstIndex_[i] = total;
            total += static_cast<std::int64_t>(lines.size() - solidLines_[i]);
            if (firstIndex_[i] == 0 && !lines.empty() && (lines.front() & kSolidMark) != 0)
                ++total;
        }
        // Room for every facet a corner line of this window can belong to.
        if (triangles_.size() < facetsStartedBy(total))
            triangles_.resize(facetsStartedBy(total));
        QxParallelFor::eachOnTeam(threads, partCount, [&](std::int64_t part) {
            failures_[static_cast<std::size_t>(part)] =
                parseCorners(bytes, static_cast<std::size_t>(part), size);
        });
        for (std::size_t i = 0; i < parts; ++i)
            firstFailure = std::min(firstFailure, failures_[i]);
        lineIndex = total;
    }

private:
    // Where the part's non-blank lines start, as offsets into the window.
    void findTextLines(const char* bytes, std::size_t part, std::size_t size) {
        std::vector<std::uint32_t>& found = textLines_[part];
        found.clear();
        std::size_t solids = 0;
        const char* p = bytes + starts_[part];
        const char* end = bytes + starts_[part + 1];
        const char* windowEnd = bytes + size;
        while (p != end) {
            const Line line = lineAt(p, windowEnd);
            if (holdsText(line)) {
                const bool solid = isStlSolidLine(line.begin, line.content);
                solids += solid ? 1 : 0;
                found.push_back(static_cast<std::uint32_t>(p - bytes) | (solid ? kSolidMark : 0));
            }
            p = line.next;
        }
        solidLines_[part] = solids;
    }

    // The part's corner lines into their facets; the index of its first
    // unreadable corner line, or kNoFailure.
    std::int64_t parseCorners(const char* bytes, std::size_t part, std::size_t size) {
        const char* windowEnd = bytes + size;
        std::int64_t at = firstIndex_[part];
        for (const std::uint32_t entry : textLines_[part]) {
            if ((entry & kSolidMark) != 0 && at != 0)
                continue;
            const std::uint32_t offset = entry & ~kSolidMark;
            const std::int64_t index = at++;
            if (index == 0)
                continue;
            const std::int64_t role = (index - 1) % kFacetLines - kFirstCornerLine;
            if (role < 0 || role > 2)
                continue;
            Qx3DTriangle& facet = triangles_[static_cast<std::size_t>((index - 1) / kFacetLines)];
            if (!readCorner(lineAt(bytes + offset, windowEnd), cornerOf(facet, role)))
                return index;
        }
        return kNoFailure;
    }

    std::vector<Qx3DTriangle>& triangles_;
    std::size_t partBytes_;
    std::vector<std::size_t> starts_;
    // Per part, kept from window to window so that their room is reused.
    std::vector<std::vector<std::uint32_t>> textLines_;
    std::vector<std::size_t> solidLines_;
    std::vector<std::int64_t> firstIndex_;
    std::vector<std::int64_t> failures_;
};

// The bytes of the file behind `file` (0 when unknown).
std::uint64_t fileBytes(std::FILE* file) {
    struct stat info {};
    const int descriptor = file == nullptr ? -1 : ::fileno(file);
    if (descriptor < 0 || ::fstat(descriptor, &info) != 0 || info.st_size < 0)
        return 0;
    return static_cast<std::uint64_t>(info.st_size);
}

// Room for the facets the whole file will likely hold, at the density of
// what was read so far and a sixteenth more: growing a vector of millions of
// facets by copying costs more than parsing a window.
void reserveForTheRest(std::vector<Qx3DTriangle>& triangles, std::uint64_t consumed,
                       std::uint64_t total) {
    if (consumed == 0 || total <= consumed || triangles.empty())
        return;
    const double projected = static_cast<double>(triangles.size()) * static_cast<double>(total) /
                             static_cast<double>(consumed) * (17.0 / 16.0);
    const double most = static_cast<double>(triangles.max_size());
    if (projected > static_cast<double>(triangles.capacity()) && projected < most)
        triangles.reserve(static_cast<std::size_t>(projected));
}

} // namespace

bool scanStlAsciiFacets(std::FILE* file, std::vector<Qx3DTriangle>& triangles,
                        const std::function<bool(std::uint64_t consumed)>& step,
                        const QxStlScanSizes& sizes, bool* brokenFacet) {
    triangles.clear();
    const std::uint64_t total = fileBytes(file);
    const std::size_t bufferBytes = std::clamp(sizes.windowBytes, kSmallestWindow, kLargestWindow);
    // Every byte is read into before it is looked at.
    const auto buffer = std::make_unique_for_overwrite<char[]>(bufferBytes);
    // Several parts a thread, so that a thread slowed by a busy core leaves
    // its other parts to the rest.
    const int team = QxParallelTeam::size();
    WindowScan scan(triangles, team > 1 ? 4 * team : 1, sizes.partBytes);
    std::size_t valid = 0;
    bool atEnd = file == nullptr;
    std::uint64_t consumed = 0;
    std::int64_t lines = 0;
    std::int64_t firstFailure = kNoFailure;
    bool firstWindow = true;
    for (;;) {
        if (!atEnd) {
            valid += std::fread(buffer.get() + valid, 1, bufferBytes - valid, file);
            atEnd = valid < bufferBytes;
        }
        const std::size_t whole = lastLineStart(buffer.get(), valid, atEnd);
        if (whole == 0) {
            if (atEnd)
                break; // what is left ends in no line end and is lost
            // One line longer than the buffer: its counted bytes and its last
            // byte (a CR whose LF may follow) stand for it; nothing between
            // ends a line.
            buffer[kLineContent] = buffer[valid - 1];
            consumed += valid - (kLineContent + 1);
            valid = kLineContent + 1;
            continue;
        }
        scan.scan(buffer.get(), whole, lines, firstFailure);
        consumed += whole;
        if (firstWindow && !atEnd)
            reserveForTheRest(triangles, consumed, total);
        firstWindow = false;
        std::memmove(buffer.get(), buffer.get() + whole, valid - whole);
        valid -= whole;
        if (firstFailure != kNoFailure)
            break;
        if (step(consumed))
            return false;
    }
    std::size_t facets = facetsWithCornersIn(lines);
    if (brokenFacet != nullptr)
        *brokenFacet = firstFailure != kNoFailure || facetsStartedBy(lines) > facets;
    if (firstFailure != kNoFailure)
        facets = std::min(facets, static_cast<std::size_t>((firstFailure - 1) / kFacetLines));
    triangles.resize(facets);
    return true;
}
