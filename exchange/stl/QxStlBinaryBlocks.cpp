#include "exchange/stl/QxStlBinaryBlocks.h"

#include "geometry/QxParallelFor.h"
#include "geometry/QxParallelTeam.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace {

constexpr std::size_t kStlRecordsPerBlock = 65536;

// Reads `bytes` bytes at `offset` of the file into `out`; the count read,
// short only at the file's end or on an error.
std::size_t readStlBytesAt(int fd, unsigned char* out, std::size_t bytes, std::uint64_t offset) {
    std::size_t got = 0;
    while (got < bytes) {
        const ssize_t step = ::pread(fd, out + got, bytes - got, static_cast<off_t>(offset + got));
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0)
            break;
        got += static_cast<std::size_t>(step);
    }
    return got;
}

} // namespace

bool readStlBinaryBlocks(std::FILE* file, std::uint64_t count,
                         QxUninitialisedVector<QxFloatTriangle>& triangles,
                         const std::function<bool(std::uint64_t bytesRead)>& step,
                         QxStlDroppedFacets* dropped, std::uint64_t* recordsRead) {
    triangles.resize(static_cast<std::size_t>(count));
    const int fd = ::fileno(file);
    // Every byte converted is read first: the block is not zeroed.
    QxHeapUninitialisedVector<unsigned char> block(kStlRecordsPerBlock * kStlRecordBytes);
    // Several pieces a thread, so that a thread slowed by a busy core leaves
    // its other pieces to the rest.
    const int team = QxParallelTeam::size();
    const int pieces = team > 1 ? 4 * team : 1;
    std::vector<std::size_t> readTo(static_cast<std::size_t>(pieces));
    // Per piece, its first record in the block, the triangles it kept and
    // the facets it dropped.
    std::vector<std::size_t> pieceFirst(static_cast<std::size_t>(pieces));
    std::vector<std::size_t> pieceKept(static_cast<std::size_t>(pieces));
    std::vector<QxStlDroppedFacets> pieceDropped(static_cast<std::size_t>(pieces));
    // Records read, and triangles kept before them.
    std::size_t done = 0;
    std::size_t kept = 0;
    while (done < triangles.size()) {
        const std::size_t wanted = std::min(triangles.size() - done, kStlRecordsPerBlock);
        // Per piece, the record it missed first (`wanted` when none): the
        // block holds the records before the first of them.
        std::fill(readTo.begin(), readTo.end(), wanted);
        std::fill(pieceFirst.begin(), pieceFirst.end(), wanted);
        std::fill(pieceKept.begin(), pieceKept.end(), 0);
        std::fill(pieceDropped.begin(), pieceDropped.end(), QxStlDroppedFacets{});
        // The block's triangles go after those kept so far, each piece's at
        // its records' place; the pieces' kept ones close up below.
        QxFloatTriangle* const out = triangles.data() + kept;
        const std::uint64_t blockOffset = kStlHeaderBytes + kStlRecordBytes * done;
        QxParallelFor::shares(pieces, wanted, [&](int piece, std::size_t first, std::size_t last) {
            const auto p = static_cast<std::size_t>(piece);
            unsigned char* const bytes = block.data() + first * kStlRecordBytes;
            const std::size_t read = readStlBytesAt(fd, bytes, (last - first) * kStlRecordBytes,
                                                    blockOffset + first * kStlRecordBytes) /
                                     kStlRecordBytes;
            std::size_t at = first;
            for (std::size_t r = 0; r < read; ++r) {
                const unsigned char* corners = bytes + r * kStlRecordBytes + 12;
                QxFloatTriangle& t = out[at];
                for (int k = 0; k < 3; ++k)
                    for (int j = 0; j < 3; ++j)
                        t.corner[k][j] = stlFloatAt(corners + 12 * k + 4 * j);
                if (dropped == nullptr || pieceDropped[p].keep(t))
                    ++at;
            }
            pieceFirst[p] = first;
            pieceKept[p] = at - first;
            readTo[p] = first + read < last ? first + read : wanted;
        });
        const std::size_t got = *std::min_element(readTo.begin(), readTo.end());
        // The records of the block before `got`: whole pieces, as a piece
        // that missed one ends the reading there and the pieces after it
        // come after it.
        std::size_t closed = 0;
        for (std::size_t p = 0; p < pieceKept.size(); ++p) {
            if (pieceKept[p] == 0 || pieceFirst[p] >= got)
                continue;
            if (pieceFirst[p] != closed)
                std::memmove(out + closed, out + pieceFirst[p], pieceKept[p] * sizeof(QxFloatTriangle));
            closed += pieceKept[p];
        }
        if (dropped != nullptr)
            for (std::size_t p = 0; p < pieceDropped.size(); ++p)
                if (pieceFirst[p] < got) {
                    dropped->notFinite += pieceDropped[p].notFinite;
                    dropped->collinear += pieceDropped[p].collinear;
                }
        done += got;
        kept += closed;
        if (step(kStlHeaderBytes + kStlRecordBytes * done))
            return false;
        if (got < wanted)
            break;
    }
    triangles.resize(kept);
    if (recordsRead != nullptr)
        *recordsRead = done;
    return true;
}
