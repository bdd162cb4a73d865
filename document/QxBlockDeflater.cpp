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

#if KM_HAVE_LIBDEFLATE

// A piece as libdeflate writes it ends on a final block. Walking it with
// zlib's inflate one block at a time gives the bit where that block's header
// starts and the bit where the stream ends: clearing the header's final bit
// and closing the piece with an empty stored block (what a sync flush writes)
// lets the next piece follow it.
struct BlockBits {
    std::size_t lastHeader = 0;
    std::size_t end = 0;
};

BlockBits locateLastBlock(const unsigned char* packed, std::size_t packedBytes) {
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        throw std::bad_alloc();
    // Inflated bytes are thrown away; zlib keeps its own window of them.
    std::vector<unsigned char> scratch;
    try {
        scratch.resize(std::size_t{1} << 18);
    } catch (...) {
        inflateEnd(&stream);
        throw;
    }
    stream.next_in = const_cast<unsigned char*>(packed);
    stream.avail_in = static_cast<uInt>(packedBytes);
    BlockBits bits;
    bool ended = false;
    while (!ended) {
        stream.next_out = scratch.data();
        stream.avail_out = static_cast<uInt>(scratch.size());
        // The final block's end comes before Z_STREAM_END: anything else
        // than Z_OK is a broken or cut stream.
        if (inflate(&stream, Z_BLOCK) != Z_OK)
            break;
        // 128: stopped at a block's end, before the next header; the low
        // three bits are those of the last byte read that are still unused.
        if (stream.data_type & 128) {
            const std::size_t at = static_cast<std::size_t>(stream.total_in) * 8 -
                                   static_cast<std::size_t>(stream.data_type & 7);
            // 64: the block that ended was the last one.
            if (stream.data_type & 64) {
                bits.end = at;
                ended = true;
            } else {
                bits.lastHeader = at;
            }
        }
    }
    inflateEnd(&stream);
    if (!ended)
        throw std::runtime_error("deflate failed");
    return bits;
}

// One piece as raw deflate: closed by an empty stored block unless `last`,
// which keeps its final block.
std::vector<unsigned char> deflatePiece(const unsigned char* data, std::size_t n, bool last) {
    libdeflate_compressor* compressor = threadCompressor();
    if (!compressor)
        throw std::bad_alloc();
    // The stored block after the end adds at most 1 + 4 bytes.
    std::vector<unsigned char> out(libdeflate_deflate_compress_bound(compressor, n) + 8);
    const std::size_t length = libdeflate_deflate_compress(compressor, data, n, out.data(), out.size());
    if (length == 0)
        throw std::runtime_error("deflate failed");
    if (last) {
        out.resize(length);
        return out;
    }
    const BlockBits bits = locateLastBlock(out.data(), length);
    out[bits.lastHeader / 8] &= static_cast<unsigned char>(~(1u << (bits.lastHeader % 8)));
    // Bits after the end are zero: three of them are the stored block's
    // header (not final, type 0), then padding to the byte.
    out[bits.end / 8] &= static_cast<unsigned char>((1u << (bits.end % 8)) - 1);
    std::size_t at = bits.end / 8 + 1;
    if (bits.end % 8 > 5)
        out[at++] = 0;
    out.resize(at);
    const unsigned char emptyStored[] = {0x00, 0x00, 0xff, 0xff};
    out.insert(out.end(), emptyStored, emptyStored + 4);
    return out;
}

std::uint32_t checksum(std::uint32_t check, const unsigned char* data, std::size_t n) {
    return libdeflate_adler32(check, data, n);
}

#else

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

std::uint32_t checksum(std::uint32_t check, const unsigned char* data, std::size_t n) {
    return static_cast<std::uint32_t>(adler32(check, data, static_cast<uInt>(n)));
}

#endif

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

int qxStoreBlock(unsigned char* destination, unsigned long* destinationLength,
                 const unsigned char* source, unsigned long sourceLength) {
    constexpr unsigned long storedMax = 65535;
    const unsigned long blocks = std::max(1ul, (sourceLength + storedMax - 1) / storedMax);
    if (*destinationLength < 2 + 5 * blocks + sourceLength + 4)
        return Z_BUF_ERROR;
    unsigned char* out = destination;
    // zlib's header for a 32 KB window, fastest level.
    *out++ = 0x78;
    *out++ = 0x01;
    unsigned long left = sourceLength;
    const unsigned char* in = source;
    for (unsigned long b = 0; b < blocks; ++b) {
        const auto n = static_cast<unsigned>(std::min(left, storedMax));
        *out++ = b + 1 == blocks ? 1 : 0;
        *out++ = static_cast<unsigned char>(n);
        *out++ = static_cast<unsigned char>(n >> 8);
        *out++ = static_cast<unsigned char>(~n);
        *out++ = static_cast<unsigned char>(~n >> 8);
        if (n > 0)
            std::memcpy(out, in, n);
        out += n;
        in += n;
        left -= n;
    }
    const std::uint32_t check = checksum(1, source, sourceLength);
    for (int shift = 24; shift >= 0; shift -= 8)
        *out++ = static_cast<unsigned char>(check >> shift);
    *destinationLength = static_cast<unsigned long>(out - destination);
    return Z_OK;
}

std::vector<unsigned char> qxDeflatePieces(const unsigned char* data, std::size_t n) {
    const std::size_t count = std::max<std::size_t>(1, (n + qxDeflatePieceBytes - 1) / qxDeflatePieceBytes);
    std::vector<std::vector<unsigned char>> pieces(count);
    std::vector<std::uint32_t> checks(count);
    std::vector<std::size_t> lengths(count);
    QxParallelFor::each(count, count > 1, [&](std::size_t i) {
        const std::size_t begin = i * qxDeflatePieceBytes;
        const std::size_t length = std::min(qxDeflatePieceBytes, n - std::min(n, begin));
        lengths[i] = length;
        pieces[i] = deflatePiece(data + begin, length, i + 1 == count);
        checks[i] = checksum(1, data + begin, length);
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
