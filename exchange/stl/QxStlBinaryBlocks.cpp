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
                         const std::function<bool(std::uint64_t bytesRead)>& step) {
    triangles.resize(static_cast<std::size_t>(count));
    const int fd = ::fileno(file);
    std::vector<unsigned char> block(kStlRecordsPerBlock * kStlRecordBytes);
    // Several pieces a thread, so that a thread slowed by a busy core leaves
    // its other pieces to the rest.
    const int team = QxParallelTeam::size();
    const int pieces = team > 1 ? 4 * team : 1;
    std::vector<std::size_t> readTo(static_cast<std::size_t>(pieces));
    std::size_t done = 0;
    while (done < triangles.size()) {
        const std::size_t wanted = std::min(triangles.size() - done, kStlRecordsPerBlock);
        // Per piece, the record it missed first (`wanted` when none): the
        // block holds the records before the first of them.
        std::fill(readTo.begin(), readTo.end(), wanted);
        QxFloatTriangle* const out = triangles.data() + done;
        const std::uint64_t blockOffset = kStlHeaderBytes + kStlRecordBytes * done;
        QxParallelFor::shares(pieces, wanted, [&](int piece, std::size_t first, std::size_t last) {
            unsigned char* const bytes = block.data() + first * kStlRecordBytes;
            const std::size_t read = readStlBytesAt(fd, bytes, (last - first) * kStlRecordBytes,
                                                    blockOffset + first * kStlRecordBytes) /
                                     kStlRecordBytes;
            for (std::size_t r = 0; r < read; ++r) {
                const unsigned char* corners = bytes + r * kStlRecordBytes + 12;
                for (int k = 0; k < 3; ++k)
                    for (int j = 0; j < 3; ++j)
                        out[first + r].corner[k][j] = stlFloatAt(corners + 12 * k + 4 * j);
            }
            readTo[static_cast<std::size_t>(piece)] = first + read < last ? first + read : wanted;
        });
        const std::size_t got = *std::min_element(readTo.begin(), readTo.end());
        done += got;
        if (step(kStlHeaderBytes + kStlRecordBytes * done))
            return false;
        if (got < wanted)
            break;
    }
    triangles.resize(done);
    return true;
}
