#pragma once
// The buffered line reader of the ASCII STL path: one large buffer filled
// by one read each time it runs empty, lines ended by CR, LF or CR LF, and
// the vertex lines' numbers. Lines never overrun the caller's buffer: a line
// longer than it keeps its first kStlLineCapacity - 1 bytes and the rest of
// that line is dropped. The facet reader passes over blank lines.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

inline constexpr std::size_t kStlLineCapacity = 4096;
inline constexpr std::size_t kStlReadBufferBytes = 10'000'000;

// Whether the line [begin, end) opens or closes a solid: its first field
// (after blanks and tabs, before a NUL) is "solid" or "endsolid", in any case.
bool isStlSolidLine(const char* begin, const char* end);

class QxStlReadBuffer {
public:
    // Reads `file` (not owned) from its current position.
    explicit QxStlReadBuffer(std::FILE* file, std::size_t capacity = kStlReadBufferBytes);
    QxStlReadBuffer(const QxStlReadBuffer&) = delete;
    QxStlReadBuffer& operator=(const QxStlReadBuffer&) = delete;

    // The next byte, refilling the buffer when needed; false at the end of the
    // file (or on a read error).
    bool nextByte(char& out);
    // Copies the bytes up to a CR or LF into `line` (kStlLineCapacity bytes)
    // and terminates it; consumes the line end (CR LF counts as one). False
    // when the file ends before a line end: the partial line is lost.
    bool readLine(char (&line)[kStlLineCapacity]);
    // readLine, passing over lines that hold only blanks and tabs (some
    // writers put an empty line between facets).
    bool readNonBlankLine(char (&line)[kStlLineCapacity]);
    // readNonBlankLine, passing over the "solid" and "endsolid" lines too:
    // the lines of a facet, in a file of one or several solids.
    bool readFacetLine(char (&line)[kStlLineCapacity]);
    // Reads one facet line and converts the three fields after the first (fields
    // are separated by runs of blanks and tabs) into x, y, z, each preset to
    // 0. True when at least three fields followed the first.
    bool readVertexLine(double& x, double& y, double& z);

    // Bytes handed out so far.
    std::uint64_t consumed() const noexcept { return consumed_; }

private:
    bool peekByte(char& out);
    // The first CR or LF among the buffered bytes not yet handed out; null
    // when there is none.
    const char* findLineEnd();

    std::FILE* file_;
    std::vector<char> buffer_;
    std::size_t next_ = 0;
    std::size_t valid_ = 0;
    std::uint64_t consumed_ = 0;
    // Where the next LF at or after next_ lies (valid_ when none), once
    // searched since the last refill.
    std::size_t lineFeed_ = 0;
    bool lineFeedKnown_ = false;
};
