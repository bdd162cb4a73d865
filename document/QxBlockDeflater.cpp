#include "document/QxBlockDeflater.h"

#include "geometry/QxParallelFor.h"

#include <zlib.h>

#if KM_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>

namespace {

constexpr int level = 6;

#if KM_HAVE_LIBDEFLATE
struct CompressorDeleter {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

// One compressor per thread, made on first use: allocating one costs more
// than deflating a small block.
libdeflate_compressor* threadCompressor() {
    thread_local std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
        libdeflate_alloc_compressor(level));
    return compressor.get();
}
#endif

// One piece as raw deflate ending on a sync flush, or final when `last`.
std::vector<unsigned char> deflatePiece(const unsigned char* data, std::size_t n, bool last) {
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::bad_alloc();
    // The bound holds the final block; a sync flush adds at most an empty
    // stored block after it.
    std::vector<unsigned char> out;
    try {
        out.resize(deflateBound(&stream, static_cast<uLong>(n)) + 16);
    } catch (...) {
        deflateEnd(&stream);
        throw;
    }
    stream.next_in = const_cast<unsigned char*>(data);
    stream.avail_in = static_cast<uInt>(n);
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
    const bool done = last ? result == Z_STREAM_END : result == Z_OK && stream.avail_in == 0;
    const std::size_t produced = out.size() - stream.avail_out;
    deflateEnd(&stream);
    if (!done || (!last && stream.avail_out == 0))
        throw std::runtime_error("deflate failed");
    out.resize(produced);
    return out;
}

void putBigEndian32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(v >> shift));
}

} // namespace

int qxDeflateBlock(unsigned char* destination, unsigned long* destinationLength,
                   const unsigned char* source, unsigned long sourceLength) {
#if KM_HAVE_LIBDEFLATE
    libdeflate_compressor* compressor = threadCompressor();
    if (!compressor)
        return Z_MEM_ERROR;
    const std::size_t length =
        libdeflate_zlib_compress(compressor, source, sourceLength, destination, *destinationLength);
    if (length == 0)
        return Z_BUF_ERROR;
    *destinationLength = static_cast<unsigned long>(length);
    return Z_OK;
#else
    uLongf length = *destinationLength;
    const int result = compress2(destination, &length, source, sourceLength, level);
    *destinationLength = length;
    return result;
#endif
}

std::vector<unsigned char> qxDeflatePieces(const unsigned char* data, std::size_t n) {
    const std::size_t count = std::max<std::size_t>(1, (n + qxDeflatePieceBytes - 1) / qxDeflatePieceBytes);
    std::vector<std::vector<unsigned char>> pieces(count);
    std::vector<uLong> checks(count);
    std::vector<std::size_t> lengths(count);
    QxParallelFor::each(count, count > 1, [&](std::size_t i) {
        const std::size_t begin = i * qxDeflatePieceBytes;
        const std::size_t length = std::min(qxDeflatePieceBytes, n - std::min(n, begin));
        lengths[i] = length;
        pieces[i] = deflatePiece(data + begin, length, i + 1 == count);
        checks[i] = adler32(adler32(0L, Z_NULL, 0), data + begin, static_cast<uInt>(length));
    });
    std::size_t total = 2 + 4;
    for (const auto& piece : pieces)
        total += piece.size();
    std::vector<unsigned char> out;
    out.reserve(total);
    // zlib's header for a 32 KB window at the default level.
    out.push_back(0x78);
    out.push_back(0x9c);
    uLong check = checks[0];
    for (std::size_t i = 0; i < count; ++i) {
        out.insert(out.end(), pieces[i].begin(), pieces[i].end());
        if (i > 0)
            check = adler32_combine(check, checks[i], static_cast<z_off_t>(lengths[i]));
    }
    putBigEndian32(out, static_cast<std::uint32_t>(check));
    return out;
}
