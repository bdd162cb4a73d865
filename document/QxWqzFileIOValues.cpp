// Typed values, extra-data records and image pixel blocks of the native
// container.

#include "document/QxBlockDeflater.h"
#include "document/QxBlockInflater.h"
#include "document/QxPiecedInflate.h"
#include "document/QxWqzFileIO.h"
#include "figures/core/QxExtraDataStore.h"
#include "geometry/QxImageBuffer.h"
#include "geometry/QxParallelFor.h"
#include "geometry/QxUninitialisedVector.h"

#include <zlib.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <climits>
#include <cstring>
#include <stdexcept>

namespace {

// Values whose length comes from outside any chunk are read in pieces, so a
// bogus length costs no more memory than the bytes really there.
constexpr std::size_t readPiece = 1 << 16;

void appendUtf16Le(std::u16string& out, const std::vector<std::uint8_t>& bytes) {
    const std::size_t count = bytes.size() / 2;
    out.clear();
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto unit = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (high && i + 1 < count) {
            const auto next = static_cast<char16_t>(bytes[2 * i + 2] | bytes[2 * i + 3] << 8);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                out.push_back(unit);
                out.push_back(next);
                ++i;
                continue;
            }
        }
        out.push_back(high || low ? u'\uFFFD' : unit);
    }
}

} // namespace

void QxWqzFileIO::writeColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    writeInt16(wqzTypeColor);
    const std::uint8_t rgb[3] = {r, g, b};
    writeBytes(rgb, 3);
}

void QxWqzFileIO::writePoint3(double x, double y, double z) {
    writeInt16(wqzTypePoint);
    writeFloat(static_cast<float>(x));
    writeFloat(static_cast<float>(y));
    writeFloat(static_cast<float>(z));
}

void QxWqzFileIO::writeVector3(double x, double y, double z) {
    writeInt16(wqzTypeVector);
    writeFloat(static_cast<float>(x));
    writeFloat(static_cast<float>(y));
    writeFloat(static_cast<float>(z));
}

void QxWqzFileIO::writeFloat4(float a, float b, float c, float d) {
    writeInt16(wqzTypeFloat4);
    for (float v : {a, b, c, d})
        writeFloat(v);
}

void QxWqzFileIO::writeFloat2(float a, float b) {
    writeInt16(wqzTypeFloat2);
    writeFloat(a);
    writeFloat(b);
}

void QxWqzFileIO::writeByteBlock(const void* data, std::uint32_t n) {
    beginChunk(wqzTypeByteBlock);
    writeBytes(data, n);
    endChunk();
}

void QxWqzFileIO::writeString(const std::u16string& text) {
    beginChunk(wqzTypeText);
    for (char16_t unit : text)
        writeInt16(static_cast<std::uint16_t>(unit));
    endChunk();
}

void QxWqzFileIO::writeExtraData(const QxExtraDataStore* store) {
    if (!store || store->isEmpty())
        return;
    beginChunk(wqzChunkExtraData);
    for (const std::u16string& name : store->getNames()) {
        beginChunk(wqzChunkExtraDataEntry);
        beginChunk(wqzChunkExtraDataName);
        writeString(name);
        endChunk();
        beginChunk(wqzChunkExtraDataBytes);
        writeByteBlock(store->getData(name), static_cast<std::uint32_t>(store->getSize(name)));
        endChunk();
        endChunk();
    }
    endChunk();
}

bool QxWqzFileIO::expectType(std::uint16_t type) {
    std::uint16_t code = 0;
    if (!readInt16(code))
        return false;
    if (code != type)
        throwDamaged();
    return true;
}

bool QxWqzFileIO::readColor(std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
    if (!expectType(wqzTypeColor))
        return false;
    std::uint8_t rgb[3];
    if (!readBytes(rgb, 3))
        throwDamaged();
    r = rgb[0];
    g = rgb[1];
    b = rgb[2];
    return true;
}

namespace {

template <int N>
bool readFloats(QxWqzFileIO& io, float* out) {
    for (int i = 0; i < N; ++i)
        if (!io.readFloat(out[i]))
            QxWqzFileIO::throwDamaged();
    return true;
}

} // namespace

bool QxWqzFileIO::readPoint3(float xyz[3]) {
    return expectType(wqzTypePoint) && readFloats<3>(*this, xyz);
}

bool QxWqzFileIO::readVector3(float xyz[3]) {
    return expectType(wqzTypeVector) && readFloats<3>(*this, xyz);
}

bool QxWqzFileIO::readFloat4(float v[4]) { return expectType(wqzTypeFloat4) && readFloats<4>(*this, v); }

bool QxWqzFileIO::readFloat2(float v[2]) { return expectType(wqzTypeFloat2) && readFloats<2>(*this, v); }

bool QxWqzFileIO::readByteBlock(std::vector<std::uint8_t>& out) {
    if (!expectType(wqzTypeByteBlock))
        return false;
    std::uint32_t length = 0;
    if (!readUInt32(length))
        throwDamaged();
    requireInChunk(length);
    out.clear();
    while (out.size() < length) {
        const std::size_t take = std::min<std::size_t>(readPiece, length - out.size());
        const std::size_t at = out.size();
        out.resize(at + take);
        if (!readBytes(out.data() + at, take))
            throwDamaged();
    }
    return true;
}

bool QxWqzFileIO::readString(std::u16string& out) {
    std::vector<std::uint8_t> bytes;
    std::uint16_t code = 0;
    if (!readInt16(code))
        return false;
    if (code != wqzTypeText)
        throwDamaged();
    std::uint32_t length = 0;
    if (!readUInt32(length) || length % 2 != 0)
        throwDamaged();
    requireInChunk(length);
    while (bytes.size() < length) {
        const std::size_t take = std::min<std::size_t>(readPiece, length - bytes.size());
        const std::size_t at = bytes.size();
        bytes.resize(at + take);
        if (!readBytes(bytes.data() + at, take))
            throwDamaged();
    }
    appendUtf16Le(out, bytes);
    return true;
}

std::unique_ptr<QxExtraDataStore> QxWqzFileIO::readExtraData(const QxChunkHeader& header) {
    std::unique_ptr<QxExtraDataStore> store;
    enterChunk(header);
    QxChunkHeader entry;
    while (readChunkHeader(entry)) {
        if (entry.tag != wqzChunkExtraDataEntry) {
            skipChunk(entry);
            continue;
        }
        enterChunk(entry);
        std::u16string name;
        std::vector<std::uint8_t> bytes;
        bool hasName = false;
        QxChunkHeader field;
        while (readChunkHeader(field)) {
            enterChunk(field);
            if (field.tag == wqzChunkExtraDataName) {
                if (!readString(name))
                    throwDamaged();
                hasName = true;
            } else if (field.tag == wqzChunkExtraDataBytes) {
                if (!readByteBlock(bytes))
                    throwDamaged();
            }
            leaveChunk();
        }
        leaveChunk();
        if (!hasName || bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX))
            throwDamaged();
        if (!store)
            store = std::make_unique<QxExtraDataStore>();
        store->set(name, bytes.data(), static_cast<int>(bytes.size()));
    }
    leaveChunk();
    return store;
}

namespace {

// Each byte after the first pixel of a row becomes its difference from the
// byte one pixel earlier, which zlib then compresses far better.
void filterRow(const std::uint8_t* row, std::uint8_t* out, std::size_t rowBytes, int channels) {
    for (std::size_t i = 0; i < rowBytes; ++i)
        out[i] = i < static_cast<std::size_t>(channels)
                     ? row[i]
                     : static_cast<std::uint8_t>(row[i] - row[i - channels]);
}

} // namespace

namespace {

// Pixel bytes from which the row filter, and its undoing on reading, runs on
// the team.
constexpr std::size_t filterTeamBytes = std::size_t{4} << 20;

// Filters the rows of a colour or gray image and compresses them.
template <typename Image>
std::vector<unsigned char> packImageRows(const Image& image, int channels,
                                         const QxBlockCompressor* compressor) {
    const std::size_t rowBytes = static_cast<std::size_t>(image.width()) * channels;
    // Every byte is written by the filter.
    QxUninitialisedVector<std::uint8_t> packed(rowBytes * static_cast<std::size_t>(image.height()));
    // Rows filter on their own: a large picture's share the team.
    QxParallelFor::each(image.height(), packed.size() >= filterTeamBytes, [&](int y) {
        filterRow(image.pixels() + static_cast<std::size_t>(y) * image.stride(),
                  packed.data() + static_cast<std::size_t>(y) * rowBytes, rowBytes, channels);
    });
    if (!compressor) {
        try {
            return qxDeflatePieces(packed.data(), packed.size());
        } catch (const std::runtime_error&) {
            throw QxException<int>(u"zlib Error", 0);
        }
    }
    std::vector<unsigned char> out(compressBound(packed.size()));
    unsigned long outLength = out.size();
    if ((*compressor)(out.data(), &outLength, packed.data(), packed.size()) != Z_OK)
        throw QxException<int>(u"zlib Error", 0);
    out.resize(outLength);
    return out;
}

} // namespace

void QxWqzFileIO::writePixelBlock(const std::vector<unsigned char>& block) {
    writeUInt32(static_cast<std::uint32_t>(block.size()));
    if (ownCompressor_)
        deflatedRanges_.emplace_back(streamPosition_, streamPosition_ + block.size());
    writeBytes(block.data(), block.size());
}

void QxWqzFileIO::writeImagePixels(const QxImageBuffer& image) {
    writePixelBlock(packImageRows(image, 3, ownCompressor_ ? nullptr : &compressor_));
}

void QxWqzFileIO::writeGrayImagePixels(const QxGrayImage& image) {
    writePixelBlock(packImageRows(image, 1, ownCompressor_ ? nullptr : &compressor_));
}

QxUninitialisedVector<unsigned char>
QxWqzFileIO::readPixelBlock(std::int64_t width, std::int64_t height, int channels) {
    if (width <= 0 || height <= 0 || width > INT_MAX / channels || height > INT_MAX)
        throwDamaged();
    const std::uint64_t size = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) *
                               static_cast<std::uint64_t>(channels);
    std::uint32_t packedLength = 0;
    if (!readUInt32(packedLength))
        throwDamaged();
    requireInChunk(packedLength);
    if (size > wqzZlibMaximumExpansion * packedLength)
        throwDamaged();
    // The packed bytes are read before the image is made, so that its size
    // is vouched for by bytes really in the file. They are reserved at once
    // (without the copies and fresh pages of growing piece by piece) as far
    // as the file's unread bytes hold them: packed pixels hardly shrink again
    // in the file's blocks.
    const std::uint64_t unread =
        (fileSize_ - std::min(fileSize_, fileOffset_)) + (bufferFill_ - bufferPosition_);
    QxUninitialisedVector<unsigned char> data;
    data.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(packedLength, 2 * unread)));
    while (data.size() < packedLength) {
        const std::size_t take = std::min<std::size_t>(readPiece, packedLength - data.size());
        const std::size_t at = data.size();
        data.resize(at + take);
        if (!readBytes(data.data() + at, take))
            throwDamaged();
    }
    return data;
}

namespace {

#if defined(__SSE2__)
// The last whole pixel of the 16 lanes (bytes 12 to 14) repeated across them,
// byte b holding channel b mod 3.
__m128i lastPixelAcross(__m128i v) {
    const __m128i lastPixel = _mm_setr_epi8(-1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    __m128i c = _mm_and_si128(_mm_srli_si128(v, 12), lastPixel);
    c = _mm_or_si128(c, _mm_slli_si128(c, 3));
    c = _mm_or_si128(c, _mm_slli_si128(c, 6));
    return _mm_or_si128(c, _mm_slli_si128(c, 12));
}

// Undoes filterRow on the leading pixels of a colour row, five pixels (15
// bytes) a step: each byte is the sum of its channel's bytes up to it, found
// in 16 lanes by adding the lanes three, six and twelve bytes back, plus the
// previous steps' sums repeated across the lanes (the carry). The carry grows
// by the step's own last pixel, summed within the step alone, so a step waits
// on the one before for a single addition. A step's 16th byte is channel 0 of
// the next pixel, which the next step takes as filtered, so each step loads
// its successor before storing. Returns the first byte left to the byte-wise
// loop: a pixel's, after at least one pixel.
std::size_t unfilterColourRowStart(std::uint8_t* row, std::size_t rowBytes) {
    if (rowBytes < 16)
        return 3;
    __m128i carry = _mm_setzero_si128();
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row));
    for (std::size_t i = 0;; i += 15) {
        v = _mm_add_epi8(v, _mm_slli_si128(v, 3));
        v = _mm_add_epi8(v, _mm_slli_si128(v, 6));
        v = _mm_add_epi8(v, _mm_slli_si128(v, 12));
        const __m128i grown = _mm_add_epi8(carry, lastPixelAcross(v));
        v = _mm_add_epi8(v, carry);
        carry = grown;
        if (i + 15 + 16 > rowBytes) {
            // The byte-wise loop takes the next pixel as filtered.
            const std::uint8_t following = row[i + 15];
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), v);
            row[i + 15] = following;
            return i + 15;
        }
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i + 15));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), v);
        v = next;
    }
}
#endif

// Undoes filterRow on a row of whole pixels. The running sums stay in
// registers: adding the byte just stored back from memory would wait for that
// store on every byte.
template <int Channels> void unfilterRow(std::uint8_t* row, std::size_t rowBytes) {
    std::size_t start = Channels;
#if defined(__SSE2__)
    if constexpr (Channels == 3)
        start = unfilterColourRowStart(row, rowBytes);
#endif
    std::uint8_t sum[Channels];
    for (int k = 0; k < Channels; ++k)
        sum[k] = row[start - Channels + static_cast<std::size_t>(k)];
    for (std::size_t i = start; i < rowBytes; i += Channels)
        for (int k = 0; k < Channels; ++k) {
            sum[k] = static_cast<std::uint8_t>(sum[k] + row[i + static_cast<std::size_t>(k)]);
            row[i + static_cast<std::size_t>(k)] = sum[k];
        }
}

// Inflates a pixel block straight into a new image and undoes the row filter.
// The block must hold exactly the image's bytes (as uncompress with the
// image's size would accept it); otherwise the damaged error, and `out` is
// left as it was. The rows arrive packed at the start of the image's storage
// and move to their padded places from the last one up, so no row is
// overwritten before it has moved. The storage is not zeroed first: every
// byte is written, each row's padding zeroed after its move, and an image
// whose block fails is dropped unseen.
template <typename Image>
void inflatePixelRows(QxBlockInflater& inflater, const QxUninitialisedVector<unsigned char>& data,
                      Image& out, std::int64_t width, std::int64_t height, int channels) {
    Image image;
    if (!image.createForOverwrite(static_cast<int>(width), static_cast<int>(height)))
        QxWqzFileIO::throwDamaged();
    const std::size_t rowBytes = static_cast<std::size_t>(width) * channels;
    const auto stride = static_cast<std::size_t>(image.stride());
    std::uint8_t* const pixels = image.pixels();
    const std::size_t bytes = rowBytes * static_cast<std::size_t>(height);
    if (!qxInflatePiecesOnTeam(pixels, bytes, data.data(), data.size()) &&
        !inflater.inflateExactly(pixels, bytes, data.data(), data.size()))
        QxWqzFileIO::throwDamaged();
    // Rows without padding stay where they are and are unfiltered each on
    // its own, on the team when the picture is large.
    if (stride == rowBytes) {
        QxParallelFor::each(static_cast<std::size_t>(height), bytes >= filterTeamBytes,
                            [&](std::size_t y) {
                                std::uint8_t* row = pixels + y * stride;
                                if (channels == 3)
                                    unfilterRow<3>(row, rowBytes);
                                else
                                    unfilterRow<1>(row, rowBytes);
                            });
        out = std::move(image);
        return;
    }
    for (std::size_t y = static_cast<std::size_t>(height); y-- > 0;) {
        std::uint8_t* row = pixels + y * stride;
        if (stride != rowBytes) {
            std::memmove(row, pixels + y * rowBytes, rowBytes);
            std::memset(row + rowBytes, 0, stride - rowBytes);
        }
        if (channels == 3)
            unfilterRow<3>(row, rowBytes);
        else
            unfilterRow<1>(row, rowBytes);
    }
    out = std::move(image);
}

} // namespace

void QxWqzFileIO::readImagePixels(QxImageBuffer& image, std::int64_t width, std::int64_t height) {
    QxUninitialisedVector<unsigned char> data = readPixelBlock(width, height, 3);
    inflatePixelRows(inflater(), data, image, width, height, 3);
}

void QxWqzFileIO::readGrayImagePixels(QxGrayImage& image, std::int64_t width, std::int64_t height) {
    QxUninitialisedVector<unsigned char> data = readPixelBlock(width, height, 1);
    inflatePixelRows(inflater(), data, image, width, height, 1);
}
