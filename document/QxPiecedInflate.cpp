#include "document/QxPiecedInflate.h"

#include "document/QxBlockDeflater.h"
#include "geometry/QxParallelFor.h"
#include "geometry/QxParallelTeam.h"

#include <zlib.h>

#include <atomic>
#include <climits>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace {

// The bytes that close an empty stored block.
constexpr unsigned char storedMarker[4] = {0x00, 0x00, 0xff, 0xff};

// A zlib header that every decoder accepts: deflate, a window of at most
// 32 KB, no preset dictionary, its check bits right.
bool plainZlibHeader(const unsigned char* in) {
    return (in[0] & 0x0f) == 8 && (in[0] >> 4) <= 7 && (in[1] & 0x20) == 0 &&
           (static_cast<unsigned>(in[0]) << 8 | in[1]) % 31 == 0;
}

// Where the pieces would start: after the header, and after every marker
// up to the end of the deflate data. False unless there are exactly `pieces`.
bool findPieceStarts(const unsigned char* in, std::size_t inBytes, std::size_t pieces,
                     std::vector<std::size_t>& starts) {
    starts.reserve(pieces);
    starts.push_back(2);
    const unsigned char* at = in + 2;
    const unsigned char* const end = in + inBytes;
    while (at < end) {
        const void* hit = ::memmem(at, static_cast<std::size_t>(end - at), storedMarker, 4);
        if (hit == nullptr)
            break;
        at = static_cast<const unsigned char*>(hit) + 4;
        if (starts.size() == pieces)
            return false;
        starts.push_back(static_cast<std::size_t>(at - in));
    }
    return starts.size() == pieces;
}

struct RawInflater {
    z_stream stream{};
    RawInflater() {
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
            throw std::bad_alloc();
    }
    RawInflater(const RawInflater&) = delete;
    RawInflater& operator=(const RawInflater&) = delete;
    ~RawInflater() { inflateEnd(&stream); }
};

enum class PieceEnd { failed, atBoundary, streamEnd };

// Inflates deflate blocks from the start of `in` into exactly `outBytes`
// bytes, block by block. A piece that is not the last must use every input
// byte and stop at a block boundary on the byte's end; the last must end
// the stream. `trailer` receives where the bytes after the last block start.
PieceEnd inflatePiece(unsigned char* out, std::size_t outBytes, const unsigned char* in,
                      std::size_t inBytes, bool last, std::size_t& trailer) {
    if (outBytes > UINT_MAX || inBytes > UINT_MAX)
        return PieceEnd::failed;
    RawInflater raw;
    z_stream& s = raw.stream;
    s.next_in = const_cast<unsigned char*>(in);
    s.avail_in = static_cast<uInt>(inBytes);
    s.next_out = out;
    s.avail_out = static_cast<uInt>(outBytes);
    for (;;) {
        const int result = inflate(&s, Z_BLOCK);
        if (result == Z_STREAM_END) {
            trailer = inBytes - s.avail_in;
            return last && s.avail_out == 0 ? PieceEnd::streamEnd : PieceEnd::failed;
        }
        if (result == Z_MEM_ERROR)
            throw std::bad_alloc();
        // A damaged block, a reference before the piece's start, or no
        // progress (input or output ran out inside a block).
        if (result != Z_OK)
            return PieceEnd::failed;
        // 128: stopped between blocks; the low bits are those still unused
        // of the last byte read.
        if (!last && s.avail_in == 0 && (s.data_type & 128) != 0)
            return (s.data_type & 7) == 0 && s.avail_out == 0 ? PieceEnd::atBoundary
                                                               : PieceEnd::failed;
    }
}

std::uint32_t bigEndian32(const unsigned char* in) {
    return static_cast<std::uint32_t>(in[0]) << 24 | static_cast<std::uint32_t>(in[1]) << 16 |
           static_cast<std::uint32_t>(in[2]) << 8 | static_cast<std::uint32_t>(in[3]);
}

} // namespace

bool qxInflatePiecesOnTeam(unsigned char* out, std::size_t size, const unsigned char* in,
                           std::size_t inBytes) {
    const std::size_t pieces = (size + qxDeflatePieceBytes - 1) / qxDeflatePieceBytes;
    if (pieces < 2 || inBytes < 2 + 4 || QxParallelTeam::size() < 2 || !plainZlibHeader(in))
        return false;
    std::vector<std::size_t> starts;
    if (!findPieceStarts(in, inBytes, pieces, starts))
        return false;
    std::vector<uLong> checks(pieces);
    std::uint32_t expected = 0;
    std::atomic<bool> failed{false};
    QxParallelFor::each(pieces, true, [&](std::size_t i) {
        if (failed.load(std::memory_order_relaxed))
            return;
        const bool last = i + 1 == pieces;
        const std::size_t begin = i * qxDeflatePieceBytes;
        const std::size_t length = last ? size - begin : qxDeflatePieceBytes;
        const std::size_t inEnd = last ? inBytes : starts[i + 1];
        std::size_t trailer = 0;
        const PieceEnd end =
            inflatePiece(out + begin, length, in + starts[i], inEnd - starts[i], last, trailer);
        // The stream's checksum must follow the last block.
        if (end == PieceEnd::failed || (last && starts[i] + trailer + 4 > inBytes)) {
            failed.store(true, std::memory_order_relaxed);
            return;
        }
        if (last)
            expected = bigEndian32(in + starts[i] + trailer);
        checks[i] = adler32(1, out + begin, static_cast<uInt>(length));
    });
    if (failed.load())
        return false;
    uLong check = checks[0];
    for (std::size_t i = 1; i < pieces; ++i) {
        const std::size_t length = i + 1 == pieces ? size - i * qxDeflatePieceBytes : qxDeflatePieceBytes;
        check = adler32_combine(check, checks[i], static_cast<z_off_t>(length));
    }
    return static_cast<std::uint32_t>(check) == expected;
}
