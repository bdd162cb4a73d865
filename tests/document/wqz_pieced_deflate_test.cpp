// The writer's compressors: pixel streams deflated in pieces, blocks through
// libdeflate, and files of the zlib-only writer read as before.

#include "document/QxBlockDeflater.h"
#include "document/QxPiecedInflate.h"
#include "document/QxWqzFileIO.h"
#include "geometry/QxImageBuffer.h"
#include "geometry/QxParallelTeam.h"
#include "tests/document/wqz_test_support.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Compressible bytes with some noise, so that pieces do not all look alike.
std::vector<unsigned char> sampleBytes(std::size_t n) {
    std::vector<unsigned char> bytes(n);
    std::uint32_t state = 99;
    for (std::size_t i = 0; i < n; ++i) {
        state = state * 1664525u + 1013904223u;
        bytes[i] = static_cast<unsigned char>((i / 7) + ((state >> 29) & 3));
    }
    return bytes;
}

// Bytes no compressor can shorten: libdeflate stores them, so pieces end on
// byte-aligned stored blocks.
std::vector<unsigned char> noiseBytes(std::size_t n, std::uint32_t seed) {
    std::vector<unsigned char> bytes(n);
    std::uint32_t state = seed;
    for (std::size_t i = 0; i < n; ++i) {
        state = state * 1664525u + 1013904223u;
        bytes[i] = static_cast<unsigned char>(state >> 24);
    }
    return bytes;
}

// Runs of one byte with a few noisy stretches: pieces of a single short
// block and pieces of many blocks of both kinds.
std::vector<unsigned char> mixedBytes(std::size_t n, std::uint32_t seed) {
    std::vector<unsigned char> bytes = sampleBytes(n);
    const std::vector<unsigned char> noise = noiseBytes(n, seed);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t stretch = (i / 40000) % 4;
        if (stretch == 1)
            bytes[i] = 0;
        else if (stretch == 3)
            bytes[i] = noise[i];
    }
    return bytes;
}

// Contents whose pieces end in every way: many blocks, stored blocks, one
// short block.
struct ContentCase {
    const char* content;
    std::vector<unsigned char> (*make)(std::size_t, std::uint32_t);
};
const ContentCase pieceContents[] = {
    {"compressible", [](std::size_t n, std::uint32_t) { return sampleBytes(n); }},
    {"incompressible", noiseBytes},
    {"runs and noise", mixedBytes},
    {"zeros", [](std::size_t n, std::uint32_t) { return std::vector<unsigned char>(n, 0); }},
};

// zlib's streaming inflate over the whole stream, a few bytes of output at a
// time, as the previous reader did block by block: true when it ends exactly
// at the stream's last byte holding `expected`.
bool inflatesTo(const std::vector<unsigned char>& packed, const std::vector<unsigned char>& expected) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    stream.next_in = const_cast<unsigned char*>(packed.data());
    stream.avail_in = static_cast<uInt>(packed.size());
    std::vector<unsigned char> out;
    unsigned char chunk[4093];
    int result = Z_OK;
    while (result == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        result = inflate(&stream, Z_NO_FLUSH);
        out.insert(out.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
    }
    const bool whole = result == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    return whole && out == expected;
}

QxImageBuffer texture(int side) {
    QxImageBuffer image(side, side);
    std::uint32_t state = 7;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            state = state * 1664525u + 1013904223u;
            image.setPixel(x, y, static_cast<std::uint8_t>(x / 3 + (state >> 30)),
                           static_cast<std::uint8_t>(y / 5), static_cast<std::uint8_t>(x + y));
        }
    return image;
}

// A picture of pure grain: its pixel stream barely deflates.
QxImageBuffer grainTexture(int side) {
    QxImageBuffer image(side, side);
    std::uint32_t state = 3;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            state = state * 1664525u + 1013904223u;
            image.setPixel(x, y, static_cast<std::uint8_t>(state >> 24), static_cast<std::uint8_t>(state >> 16),
                           static_cast<std::uint8_t>(state >> 8));
        }
    return image;
}

// The writer as it was: zlib's compress for the blocks and the pixels.
int zlibCompress(unsigned char* destination, unsigned long* destinationLength,
                 const unsigned char* source, unsigned long sourceLength) {
    uLongf length = *destinationLength;
    const int result = compress(destination, &length, source, sourceLength);
    *destinationLength = length;
    return result;
}

void writeTextureFile(const std::string& path, const QxImageBuffer& image, bool zlibOnly,
                      bool productMagic = false) {
    QxWqzFileIO w(productMagic);
    if (zlibOnly)
        w.setBlockCompressor(zlibCompress);
    w.beginWriting();
    w.writeInt32(7);
    w.writeImagePixels(image);
    w.writeInt32(8);
    w.finishWriting(path);
}

} // namespace

TEST(WqzPiecedDeflate, ZlibInflatesAStreamOfPiecesOfEverySize) {
    const std::size_t sizes[] = {0, 1, 1000, qxDeflatePieceBytes - 1, qxDeflatePieceBytes,
                                 qxDeflatePieceBytes + 1, 3 * qxDeflatePieceBytes + 12345};
    for (const std::size_t n : sizes) {
        const std::vector<unsigned char> data = sampleBytes(n);
        const std::vector<unsigned char> packed = qxDeflatePieces(data.data(), data.size());
        std::vector<unsigned char> back(n + 1);
        uLongf length = static_cast<uLongf>(back.size());
        ASSERT_EQ(uncompress(back.data(), &length, packed.data(), static_cast<uLong>(packed.size())), Z_OK)
            << n << " bytes";
        ASSERT_EQ(length, n);
        back.resize(n);
        EXPECT_EQ(back, data) << n << " bytes";
    }
}

TEST(WqzPiecedDeflate, StreamsSplicedFromPiecesOfAnyContentInflateWithZlib) {
    std::uint32_t seed = 5;
    std::vector<std::size_t> sizes = {0, 1, qxDeflatePieceBytes - 1, qxDeflatePieceBytes,
                                      qxDeflatePieceBytes + 1, 2 * qxDeflatePieceBytes};
    // Lengths whose pieces end at other bit positions.
    for (int k = 0; k < 3; ++k) {
        seed = seed * 1664525u + 1013904223u;
        sizes.push_back(qxDeflatePieceBytes + 1 + seed % (2 * qxDeflatePieceBytes));
    }
    for (const ContentCase& c : pieceContents)
        for (const std::size_t n : sizes) {
            const std::vector<unsigned char> data = c.make(n, static_cast<std::uint32_t>(n) + 3);
            const std::vector<unsigned char> packed = qxDeflatePieces(data.data(), data.size());
            EXPECT_TRUE(inflatesTo(packed, data)) << c.content << ", " << n << " bytes";
            std::vector<unsigned char> back(n + 1);
            uLongf length = static_cast<uLongf>(back.size());
            ASSERT_EQ(uncompress(back.data(), &length, packed.data(), static_cast<uLong>(packed.size())),
                      Z_OK)
                << c.content << ", " << n << " bytes";
            back.resize(length);
            EXPECT_EQ(back, data) << c.content << ", " << n << " bytes";
        }
}

TEST(WqzPiecedDeflate, PiecesStayCloseToZlibsRatio) {
    const std::vector<unsigned char> data = sampleBytes(5 * qxDeflatePieceBytes);
    std::vector<unsigned char> zlibOut(compressBound(static_cast<uLong>(data.size())));
    uLongf zlibLength = static_cast<uLongf>(zlibOut.size());
    ASSERT_EQ(compress(zlibOut.data(), &zlibLength, data.data(), static_cast<uLong>(data.size())), Z_OK);
    const std::vector<unsigned char> packed = qxDeflatePieces(data.data(), data.size());
    EXPECT_LE(static_cast<double>(packed.size()), 1.02 * static_cast<double>(zlibLength));

    std::vector<unsigned char> block(compressBound(static_cast<uLong>(qxDeflatePieceBytes)));
    unsigned long blockLength = static_cast<unsigned long>(block.size());
    ASSERT_EQ(qxDeflateBlock(block.data(), &blockLength, data.data(), qxDeflatePieceBytes), Z_OK);
    uLongf zlibBlockLength = static_cast<uLongf>(zlibOut.size());
    ASSERT_EQ(compress(zlibOut.data(), &zlibBlockLength, data.data(), qxDeflatePieceBytes), Z_OK);
    EXPECT_LE(static_cast<double>(blockLength), 1.02 * static_cast<double>(zlibBlockLength));
}

TEST(WqzPiecedDeflate, OutputIsTheSameOnOneAndManyThreads) {
    WqzTestFolder folder;
    const QxImageBuffer image = texture(1200); // a pixel stream of several pieces
    const std::vector<unsigned char> data = sampleBytes(4 * qxDeflatePieceBytes + 5);
    std::vector<unsigned char> alone;
    {
        QxParallelTeam::ScopedLimit limit(1);
        alone = qxDeflatePieces(data.data(), data.size());
        writeTextureFile(folder.file("one.wqz"), image, false);
    }
    std::vector<unsigned char> team;
    {
        QxParallelTeam::ScopedLimit limit(4);
        team = qxDeflatePieces(data.data(), data.size());
        writeTextureFile(folder.file("four.wqz"), image, false);
    }
    EXPECT_EQ(alone, team);
    EXPECT_EQ(readWholeFile(folder.file("one.wqz")), readWholeFile(folder.file("four.wqz")));
}

TEST(WqzPiecedDeflate, FilesOfTheZlibWriterAndOfTheNewOneReadTheSame) {
    WqzTestFolder folder;
    const QxImageBuffer image = texture(1100);
    const std::string before = folder.file("before.kme");
    const std::string after = folder.file("after.kme");
    writeTextureFile(before, image, true, true);
    writeTextureFile(after, image, false, true);
    EXPECT_NE(readWholeFile(before), readWholeFile(after));
    for (const std::string& path : {before, after}) {
        QxWqzFileIO r(true);
        r.openForReading(path);
        std::int32_t first = 0;
        std::int32_t last = 0;
        QxImageBuffer read;
        ASSERT_TRUE(r.readInt32(first)) << path;
        r.readImagePixels(read, image.width(), image.height());
        ASSERT_TRUE(r.readInt32(last)) << path;
        EXPECT_EQ(first, 7) << path;
        EXPECT_EQ(last, 8) << path;
        EXPECT_TRUE(samePixels(read, image)) << path;
    }
    // Every block of the new file, and the pixel stream in it, is a plain
    // zlib stream.
    const std::vector<std::vector<std::uint8_t>> blocks = containerBlocks(readWholeFile(after));
    std::vector<std::uint8_t> stream;
    for (const auto& block : blocks)
        stream.insert(stream.end(), block.begin(), block.end());
    ASSERT_GE(stream.size(), 8u);
    const std::uint32_t packedLength = getLe32(stream.data() + 4);
    const std::size_t pixels = static_cast<std::size_t>(image.width()) * image.height() * 3;
    std::vector<unsigned char> unpacked(pixels);
    uLongf length = static_cast<uLongf>(pixels);
    ASSERT_EQ(uncompress(unpacked.data(), &length, stream.data() + 8, packedLength), Z_OK);
    EXPECT_EQ(length, pixels);
}

TEST(WqzPiecedDeflate, StoredBlocksInflateWithZlibToTheirBytes) {
    const std::size_t sizes[] = {0, 1, 65534, 65535, 65536, 3 * 65535 + 7, wqzBlockSize};
    for (const std::size_t n : sizes) {
        const std::vector<unsigned char> data = noiseBytes(n, 17);
        std::vector<unsigned char> packed(compressBound(static_cast<uLong>(n)));
        unsigned long packedLength = static_cast<unsigned long>(packed.size());
        ASSERT_EQ(qxStoreBlock(packed.data(), &packedLength, data.data(), n), Z_OK) << n << " bytes";
        packed.resize(packedLength);
        EXPECT_TRUE(inflatesTo(packed, data)) << n << " bytes";
        // Too little room is refused, never overrun.
        unsigned long shortLength = packedLength - 1;
        EXPECT_EQ(qxStoreBlock(packed.data(), &shortLength, data.data(), n), Z_BUF_ERROR) << n << " bytes";
    }
}

// The container's slices that lie inside a deflated pixel stream are stored;
// the others, compressible, are deflated; every one is a plain zlib stream
// and the file reads back.
TEST(WqzPiecedDeflate, SlicesOfDeflatedPixelsAreStoredAndTheRestDeflated) {
    WqzTestFolder folder;
    const QxImageBuffer image = grainTexture(1000);
    const std::vector<unsigned char> before = sampleBytes(3 * wqzBlockSize);
    const std::vector<unsigned char> after = sampleBytes(2 * wqzBlockSize + 99);
    const std::string path = folder.file("mixed.kme");
    {
        QxParallelTeam::ScopedLimit limit(3);
        QxWqzFileIO w(true);
        w.beginWriting();
        w.writeBytes(before.data(), before.size());
        w.writeImagePixels(image);
        w.writeBytes(after.data(), after.size());
        w.finishWriting(path);
    }
    const std::vector<std::uint8_t> file = readWholeFile(path);
    // Pixel bytes follow `before` and their length.
    const std::size_t pixelsBegin = before.size() + 4;
    std::vector<std::uint8_t> stream;
    std::vector<bool> storedSlices;
    for (std::size_t offset = 12; offset + 4 <= file.size();) {
        const std::uint32_t length = getLe32(file.data() + offset);
        ASSERT_GE(length, 3u);
        ASSERT_LE(offset + 4 + length, file.size());
        const std::vector<unsigned char> packed(file.begin() + static_cast<std::ptrdiff_t>(offset + 4),
                                                file.begin() + static_cast<std::ptrdiff_t>(offset + 4 + length));
        std::vector<unsigned char> slice(wqzBlockSize);
        uLongf size = static_cast<uLongf>(slice.size());
        ASSERT_EQ(uncompress(slice.data(), &size, packed.data(), length), Z_OK) << "slice at " << offset;
        slice.resize(size);
        ASSERT_TRUE(inflatesTo(packed, slice)) << "slice at " << offset;
        // Stored: the bytes themselves behind a 5-byte header per 64 KiB.
        storedSlices.push_back(length == 2 + size + 5 * ((size + 65534) / 65535) + 4);
        stream.insert(stream.end(), slice.begin(), slice.end());
        offset += 4 + length;
    }
    ASSERT_GE(stream.size(), pixelsBegin);
    const std::size_t pixelsEnd = pixelsBegin + getLe32(stream.data() + before.size());
    ASSERT_EQ(stream.size(), pixelsEnd + after.size());
    std::size_t inside = 0;
    std::size_t outside = 0;
    for (std::size_t i = 0; i < storedSlices.size(); ++i) {
        const std::size_t begin = i * wqzBlockSize;
        const std::size_t end = std::min(begin + wqzBlockSize, stream.size());
        if (begin >= pixelsBegin && end <= pixelsEnd) {
            ++inside;
            EXPECT_TRUE(storedSlices[i]) << "slice " << i;
        } else if (end <= pixelsBegin || begin >= pixelsEnd) {
            ++outside;
            EXPECT_FALSE(storedSlices[i]) << "slice " << i;
        }
    }
    EXPECT_GE(outside, 4u);
    EXPECT_GE(inside, 2u);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), stream.begin()));
    EXPECT_TRUE(std::equal(after.begin(), after.end(), stream.end() - static_cast<std::ptrdiff_t>(after.size())));

    QxWqzFileIO r(true);
    r.openForReading(path);
    std::vector<unsigned char> readBefore(before.size());
    ASSERT_TRUE(r.readBytes(readBefore.data(), readBefore.size()));
    QxImageBuffer read;
    r.readImagePixels(read, image.width(), image.height());
    std::vector<unsigned char> readAfter(after.size());
    ASSERT_TRUE(r.readBytes(readAfter.data(), readAfter.size()));
    EXPECT_EQ(readBefore, before);
    EXPECT_TRUE(samePixels(read, image));
    EXPECT_EQ(readAfter, after);
}

namespace {

// The previous writer's pixel streams: zlib's deflate with a sync flush
// after every piece's bytes, one zlib stream.
int zlibSyncFlushedPieces(unsigned char* destination, unsigned long* destinationLength,
                          const unsigned char* source, unsigned long sourceLength) {
    z_stream stream{};
    if (deflateInit(&stream, 6) != Z_OK)
        return Z_MEM_ERROR;
    stream.next_out = destination;
    stream.avail_out = static_cast<uInt>(*destinationLength);
    unsigned long at = 0;
    int result = Z_OK;
    do {
        const unsigned long take = std::min<unsigned long>(qxDeflatePieceBytes, sourceLength - at);
        stream.next_in = const_cast<unsigned char*>(source + at);
        stream.avail_in = static_cast<uInt>(take);
        at += take;
        result = deflate(&stream, at == sourceLength ? Z_FINISH : Z_SYNC_FLUSH);
    } while (result == Z_OK && at < sourceLength);
    *destinationLength = stream.total_out;
    deflateEnd(&stream);
    return result == Z_STREAM_END ? Z_OK : Z_BUF_ERROR;
}

} // namespace

// A file whose pixel stream was written as zlib pieces closed by sync flushes
// (the previous writer's form) reads as one written now.
TEST(WqzPiecedDeflate, FilesWithSyncFlushedPixelPiecesStillRead) {
    WqzTestFolder folder;
    const QxImageBuffer image = texture(1300); // several pieces
    const std::string earlier = folder.file("earlier.kme");
    {
        QxWqzFileIO w(true);
        w.setBlockCompressor(zlibSyncFlushedPieces);
        w.beginWriting();
        w.writeInt32(7);
        w.writeImagePixels(image);
        w.writeInt32(8);
        w.finishWriting(earlier);
    }
    QxWqzFileIO r(true);
    r.openForReading(earlier);
    std::int32_t first = 0;
    std::int32_t last = 0;
    QxImageBuffer read;
    ASSERT_TRUE(r.readInt32(first));
    r.readImagePixels(read, image.width(), image.height());
    ASSERT_TRUE(r.readInt32(last));
    EXPECT_EQ(first, 7);
    EXPECT_EQ(last, 8);
    EXPECT_TRUE(samePixels(read, image));
}

namespace {

// zlib's deflate of `data` with `flush` after every `every` bytes, one zlib
// stream.
std::vector<unsigned char> zlibFlushedEvery(const std::vector<unsigned char>& data, std::size_t every,
                                            int flush) {
    std::vector<unsigned char> out(compressBound(static_cast<uLong>(data.size())) + 1024);
    unsigned long length = static_cast<unsigned long>(out.size());
    z_stream stream{};
    EXPECT_EQ(deflateInit(&stream, 6), Z_OK);
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(length);
    std::size_t at = 0;
    int result = Z_OK;
    do {
        const std::size_t take = std::min(every, data.size() - at);
        stream.next_in = const_cast<unsigned char*>(data.data() + at);
        stream.avail_in = static_cast<uInt>(take);
        at += take;
        result = deflate(&stream, at == data.size() ? Z_FINISH : flush);
    } while (result == Z_OK && at < data.size());
    EXPECT_EQ(result, Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// The team's inflate of `packed` into `size` bytes: whether it took the
// stream, and when it did, whether it gave `data`.
struct TeamInflate {
    bool taken = false;
    bool same = false;
};

TeamInflate inflateOnTeam(const std::vector<unsigned char>& packed, const std::vector<unsigned char>& data,
                          std::size_t size, int threads = 4) {
    const QxParallelTeam::ScopedLimit team(threads);
    std::vector<unsigned char> out(size);
    TeamInflate result;
    result.taken = qxInflatePiecesOnTeam(out.data(), size, packed.data(), packed.size());
    result.same = out == data;
    return result;
}

} // namespace

// The writer's pieces of any content inflate across the team, each on its
// own, to the bytes the whole stream holds; bytes after the stream are
// ignored as the whole-stream inflate ignores them.
TEST(WqzPiecedDeflate, TheTeamInflatesTheWritersPiecesToTheirBytes) {
    const std::size_t sizes[] = {qxDeflatePieceBytes + 1, 2 * qxDeflatePieceBytes,
                                 3 * qxDeflatePieceBytes + 12345};
    for (const ContentCase& c : pieceContents)
        for (const std::size_t n : sizes) {
            const std::vector<unsigned char> data = c.make(n, static_cast<std::uint32_t>(n) + 3);
            std::vector<unsigned char> packed = qxDeflatePieces(data.data(), data.size());
            TeamInflate result = inflateOnTeam(packed, data, n);
            EXPECT_TRUE(result.taken) << c.content << ", " << n << " bytes";
            EXPECT_TRUE(result.same) << c.content << ", " << n << " bytes";
            packed.insert(packed.end(), {0x01, 0x02, 0x03});
            result = inflateOnTeam(packed, data, n);
            EXPECT_TRUE(result.taken && result.same) << c.content << ", " << n << " bytes and more";
        }
}

// Another writer's pieces are taken when they are independent and of the
// piece size (full flushes every piece); anything else is left whole: a
// stream of one piece, a team of one, pieces that refer back across a sync
// flush, flushes at another size, no flush, a damaged piece or checksum, a
// stream of another length than asked.
TEST(WqzPiecedDeflate, TheTeamLeavesEveryOtherStreamToTheWholeInflate) {
    const std::size_t n = 3 * qxDeflatePieceBytes + 777;
    // Repeats within a short distance: pieces flushed without a reset refer
    // back across their starts.
    const std::vector<unsigned char> data = sampleBytes(n);
    const std::vector<unsigned char> pieces = qxDeflatePieces(data.data(), data.size());

    const TeamInflate fullFlushed = inflateOnTeam(zlibFlushedEvery(data, qxDeflatePieceBytes, Z_FULL_FLUSH), data, n);
    EXPECT_TRUE(fullFlushed.taken && fullFlushed.same);

    EXPECT_FALSE(inflateOnTeam(pieces, data, n, 1).taken) << "a team of one";
    const std::vector<unsigned char> small(data.begin(), data.begin() + qxDeflatePieceBytes);
    const std::vector<unsigned char> onePiece = qxDeflatePieces(small.data(), small.size());
    EXPECT_FALSE(inflateOnTeam(onePiece, small, small.size()).taken) << "one piece";
    EXPECT_FALSE(inflateOnTeam(zlibFlushedEvery(data, qxDeflatePieceBytes, Z_SYNC_FLUSH), data, n).taken)
        << "pieces that refer back";
    EXPECT_FALSE(inflateOnTeam(zlibFlushedEvery(data, qxDeflatePieceBytes / 2, Z_FULL_FLUSH), data, n).taken)
        << "pieces of half the size";
    EXPECT_FALSE(inflateOnTeam(zlibFlushedEvery(data, n, Z_NO_FLUSH), data, n).taken) << "one stream";
    EXPECT_FALSE(inflateOnTeam(pieces, data, n - 1).taken) << "a byte fewer";
    EXPECT_FALSE(inflateOnTeam(pieces, data, n + 1).taken) << "a byte more";

    std::vector<unsigned char> badCheck = pieces;
    badCheck.back() ^= 1;
    EXPECT_FALSE(inflateOnTeam(badCheck, data, n).taken) << "a damaged checksum";
    std::vector<unsigned char> cut(pieces.begin(), pieces.end() - 2);
    EXPECT_FALSE(inflateOnTeam(cut, data, n).taken) << "a cut checksum";
    std::vector<unsigned char> badHeader = pieces;
    badHeader[1] ^= 0x20;
    EXPECT_FALSE(inflateOnTeam(badHeader, data, n).taken) << "a preset dictionary";
    // A byte in the middle of every piece in turn.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i + 4 <= pieces.size(); ++i)
        if (std::memcmp(pieces.data() + i, "\x00\x00\xff\xff", 4) == 0)
            starts.push_back(i);
    ASSERT_EQ(starts.size(), 3u);
    std::size_t begin = 2;
    for (const std::size_t end : starts) {
        std::vector<unsigned char> damaged = pieces;
        damaged[(begin + end) / 2] ^= 0x5a;
        EXPECT_FALSE(inflateOnTeam(damaged, data, n).same) << "damaged before " << end;
        begin = end + 4;
    }
}
