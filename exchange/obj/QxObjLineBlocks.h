#pragma once
// An OBJ file read in large runs of whole lines whose vertex, texture-point,
// normal and face lines are read on many threads, one block of lines each.
// Each line is read whole, as the line source would hand it out; the reader
// then takes the blocks' lines in file order. Blocks are
// cut by byte counts alone, so the result does not depend on the threads.

#include "exchange/obj/QxObjReadData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

enum class QxObjLineKind : std::uint8_t {
    skipped,      // a comment or a line without tokens (plain ASCII)
    vertex,       // "v" with its numbers read
    texturePoint, // "vt"
    normal,       // "vn"
    face,         // "f" with its corner fields read as written
    stop,         // a "v", "vt", "vn" or "f" line with too few numbers
    other,        // any other line: taken through the line source's rules
    tooLong,      // longer than a run: the line source reads from here
};

struct QxObjBlockLine {
    QxObjLineKind kind = QxObjLineKind::other;
    // The line's bytes within the run without its line end; the piece the
    // line source gives is these bytes and, with `lineFeed`, an LF (CR LF
    // reads as LF).
    std::string_view content;
    bool lineFeed = false;
    // Its byte offset in the file.
    std::uint64_t fileOffset = 0;

    std::size_t pieceSize() const noexcept { return content.size() + (lineFeed ? 1 : 0); }
};

// The lines of one block and what its geometry lines hold, in line order.
// Corner fields are kept as written (0: empty or none); the reader resolves
// relative ones against the lists as they stand at the line.
struct QxObjLineBlock {
    std::vector<QxObjBlockLine> lines;
    std::vector<QxObjVertex> positions;
    std::vector<QxObjTexturePoint> texturePoints;
    std::vector<std::int32_t> cornerCounts;
    std::vector<std::int32_t> writtenVertices;
    std::vector<std::int32_t> writtenTexturePoints;
};

// Hands out the file in runs of whole lines, each run read into blocks.
class QxObjLineBlocks {
public:
    QxObjLineBlocks();
    ~QxObjLineBlocks();
    QxObjLineBlocks(const QxObjLineBlocks&) = delete;
    QxObjLineBlocks& operator=(const QxObjLineBlocks&) = delete;

    // False when the path names no regular file that can be opened.
    bool open(const std::string& path);
    // The next run's blocks (valid up to the next call); false at the end of
    // the file. `topYtoZ` turns vertex (x, y, z) into (z, x, y). A line
    // longer than a run ends the run (as a tooLong line) and the file.
    bool next(bool topYtoZ, std::vector<QxObjLineBlock>& blocks);
    // Closes the file and frees the run and the read buffer; next() then
    // reports the end.
    void close();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Reads the lines of `text` (whole lines; the last may lack its LF) that
// starts at file offset `fileOffset` into `block`.
void readObjLineBlock(std::string_view text, std::uint64_t fileOffset, bool topYtoZ,
                      QxObjLineBlock& block);
