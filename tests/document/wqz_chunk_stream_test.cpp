// The chunk stream and container of the native file: block cutting,
// back-patched lengths, typed values and chunk bounds.

#include "document/QxFileProgressSink.h"
#include "document/QxWqzFileIO.h"
#include "figures/core/QxExtraDataStore.h"
#include "tests/document/wqz_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>

namespace {

std::u16string damagedText() { return wqzDamagedMessage; }

template <typename F>
QxException<int> catchError(F&& f) {
    // Only QxException<int> is caught. Another exception type escapes and fails the running test,
    // and code -1 in the fallback matches none of the codes the tests expect.
    try {
        f();
    } catch (const QxException<int>& e) {
        return e;
    }
    ADD_FAILURE() << "no error raised";
    return QxException<int>(u"<none>", -1);
}

// Writes `body` into a new document and opens it again for reading.
template <typename Body>
void writeDocument(const std::string& path, Body&& body) {
    // Passing true selects the "kme" magic. The order is fixed: beginWriting, then the content,
    // then finishWriting, which takes the path and puts the file there.
    QxWqzFileIO writer(true);
    writer.beginWriting();
    body(writer);
    writer.finishWriting(path);
}

} // namespace

TEST(WqzChunkStream, SlicesAreCutAtTheBlockSizeWithNoEmptyTail) {
    WqzTestFolder folder;
    struct Case {
        std::size_t streamSize;
        std::vector<std::size_t> blockSizes;
    };
    // 0x8ffff is 589,823 bytes. A stream of exactly two blocks must not leave a third, empty one;
    // one byte more than a block must give a second block of length 1; a short stream gives a
    // single short block.
    const Case cases[] = {
        {2 * std::size_t{0x8ffff}, {0x8ffff, 0x8ffff}},
        {std::size_t{0x8ffff} + 1, {0x8ffff, 1}},
        {10, {10}},
    };
    for (const Case& c : cases) {
        // The pattern repeats every 256 bytes, and the block size is 255 modulo 256. The second
        // block therefore starts with 7 × 255 mod 256 = 249 instead of 0, so blocks that were
        // swapped or repeated would show in the joined bytes.
        std::vector<std::uint8_t> bytes(c.streamSize);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>(i * 7);
        const std::string path = folder.file("slices.kme");
        writeDocument(path, [&](QxWqzFileIO& w) { w.writeBytes(bytes.data(), bytes.size()); });
        const auto file = readWholeFile(path);
        ASSERT_EQ(std::string(file.begin(), file.begin() + 3), "kme");
        // Layout of this header: three magic bytes, the version in byte 3, four more bytes, then
        // the block size as a little-endian number at offset 8.
        EXPECT_EQ(file[3], 1);
        EXPECT_EQ(getLe32(file.data() + 8), 0x8ffffu);
        const auto blocks = containerBlocks(file);
        // The count has to match before the loop, which uses the same index for both lists.
        ASSERT_EQ(blocks.size(), c.blockSizes.size()) << c.streamSize;
        std::vector<std::uint8_t> joined;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            EXPECT_EQ(blocks[i].size(), c.blockSizes[i]);
            joined.insert(joined.end(), blocks[i].begin(), blocks[i].end());
        }
        EXPECT_EQ(joined, bytes);
    }
}

TEST(WqzChunkStream, LengthsArePatchedInTheFileAndAcrossTheFlush) {
    WqzTestFolder folder;
    const std::string path = folder.file("patch.kme");
    // Chunk A is longer than the buffer, so its length field was flushed;
    // chunk B's length field straddles the first flush.
    const std::vector<std::uint8_t> big(0x8ffff + 100, 0xAB);
    // A chunk header takes 6 bytes, a 2-byte tag and a 4-byte length. Chunk A ends at 6 + 589,923
    // = 589,929, which is 106 bytes into the second block, so the padding is 589,823 − 4 − 106 =
    // 589,713. Chunk B then starts 4 bytes before a block boundary: its tag and half of its length
    // lie before it, the other half after it.
    const std::size_t padding = 0x8ffff - 4 - (6 + big.size()) % 0x8ffff;
    writeDocument(path, [&](QxWqzFileIO& w) {
        w.beginChunk(0x1111);
        w.writeBytes(big.data(), big.size());
        w.endChunk();
        std::vector<std::uint8_t> pad(padding, 0);
        w.writeBytes(pad.data(), pad.size());
        w.beginChunk(0x2222);
        w.writeInt32(77);
        w.endChunk();
    });
    QxWqzFileIO reader(true);
    reader.openForReading(path);
    QxChunkHeader header;
    ASSERT_TRUE(reader.readChunkHeader(header));
    EXPECT_EQ(header.tag, 0x1111);
    // The length counts the content without the 6 header bytes, so chunk B's single 32-bit value
    // gives 4 further down.
    EXPECT_EQ(header.length, big.size());
    reader.skipChunk(header);
    // The padding was written outside a chunk and has no header, so it has to be passed over as
    // raw bytes before the next header can be read.
    reader.skipBytes(padding);
    ASSERT_TRUE(reader.readChunkHeader(header));
    EXPECT_EQ(header.tag, 0x2222);
    EXPECT_EQ(header.length, 4u);
    std::int32_t v = 0;
    ASSERT_TRUE(reader.readInt32(v));
    EXPECT_EQ(v, 77);
    // A clean end of the stream is reported by returning false, not by an exception.
    EXPECT_FALSE(reader.readChunkHeader(header));
}

TEST(WqzChunkStream, ValuesRoundTripInNestedChunks) {
    WqzTestFolder folder;
    const std::string path = folder.file("values.kme");
    // The character beyond the 16-bit range takes two code units, so the text has five units and a
    // surrogate pair that must survive the trip unchanged.
    const std::u16string text = u"材質\U0001F600x";
    QxExtraDataStore store;
    // The names go in as b, a and are expected back as a, b, so the check does not depend on the
    // order of insertion.
    store.set(u"b", "xy", 2);
    store.set(u"a", "1", 1);
    writeDocument(path, [&](QxWqzFileIO& w) {
        w.beginChunk(0x0100);
        w.writeBool(true);
        w.writeInt16(0xBEEF);
        w.writeInt32(-5);
        w.writeFloat(1.5f);
        w.writeDouble(0.1);
        w.writeColor(1, 2, 3);
        w.writePoint3(0.1, 0.2, 0.3);
        w.writeVector3(-1, 0, 1);
        w.writeFloat4(1, 2, 3, 4);
        w.writeFloat2(5, 6);
        w.writeByteBlock("abc", 3);
        w.writeString(text);
        w.writeString(u"");
        w.writeExtraData(&store);
        w.endChunk();
    });
    QxWqzFileIO r(true);
    r.openForReading(path);
    QxChunkHeader header;
    ASSERT_TRUE(r.readChunkHeader(header));
    // Entering the chunk makes its end the limit for the reads that follow, until leaveChunk
    // returns to the level above.
    r.enterChunk(header);
    bool b = false;
    std::uint16_t u16 = 0;
    std::int32_t i32 = 0;
    float f = 0;
    double d = 0;
    // The values lie one after another without names, so the reads must follow the order of the
    // writes. The && chain keeps that order and stops at the first failure.
    ASSERT_TRUE(r.readBool(b) && r.readInt16(u16) && r.readInt32(i32) && r.readFloat(f) &&
                r.readDouble(d));
    EXPECT_TRUE(b);
    EXPECT_EQ(u16, 0xBEEF);
    EXPECT_EQ(i32, -5);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(d, 0.1);
    std::uint8_t red, green, blue;
    ASSERT_TRUE(r.readColor(red, green, blue));
    // One sum checks all three channels and their order: 1 + 10 × 2 + 100 × 3 = 321.
    EXPECT_EQ(red + 10 * green + 100 * blue, 321);
    float p[3], v[3], q[4], t[2];
    ASSERT_TRUE(r.readPoint3(p) && r.readVector3(v) && r.readFloat4(q) && r.readFloat2(t));
    // Points are written from doubles but read as floats, so the expected value is the float
    // nearest to 0.1 and can be compared exactly.
    EXPECT_EQ(p[0], 0.1f);
    EXPECT_EQ(p[1], 0.2f);
    EXPECT_EQ(p[2], 0.3f);
    EXPECT_EQ(v[0], -1.0f);
    EXPECT_EQ(q[3], 4.0f);
    EXPECT_EQ(t[1], 6.0f);
    std::vector<std::uint8_t> block;
    ASSERT_TRUE(r.readByteBlock(block));
    EXPECT_EQ(std::string(block.begin(), block.end()), "abc");
    // The second string starts with content, so finding it empty shows that a zero-length text
    // clears its target.
    std::u16string s1, s2 = u"not empty";
    ASSERT_TRUE(r.readString(s1) && r.readString(s2));
    EXPECT_EQ(s1, text);
    EXPECT_TRUE(s2.empty());
    // The extra data was written as a chunk of its own inside the open one, so its header is read
    // first and handed to readExtraData.
    ASSERT_TRUE(r.readChunkHeader(header));
    ASSERT_EQ(header.tag, wqzChunkExtraData);
    auto readStore = r.readExtraData(header);
    ASSERT_TRUE(readStore);
    EXPECT_EQ(readStore->getNames(), (std::vector<std::u16string>{u"a", u"b"}));
    EXPECT_EQ(readStore->getSize(u"b"), 2);
    r.leaveChunk();
    EXPECT_FALSE(r.readChunkHeader(header));
}

TEST(WqzChunkStream, EncodingDetails) {
    WqzTestFolder folder;
    const std::string path = folder.file("details.kme");
    QxExtraDataStore empty;
    std::uint64_t beforeStore = 0, afterStore = 0;
    writeDocument(path, [&](QxWqzFileIO& w) {
        // A raw byte is written in place of writeBool, which makes it possible to store a value
        // other than 0 and 1.
        const std::uint8_t two = 2;
        w.writeBytes(&two, 1);
        w.writeString(u"");
        beforeStore = w.streamPosition();
        w.writeExtraData(&empty);
        w.writeExtraData(nullptr);
        afterStore = w.streamPosition();
        // An unpaired surrogate written by some other program.
        w.writeInt16(wqzTypeText);
        // The text length counts bytes: two code units of 2 bytes make 4.
        w.writeUInt32(4);
        w.writeInt16(0xD800);
        w.writeInt16(u'A');
    });
    EXPECT_EQ(beforeStore, afterStore) << "a store without entries writes nothing";
    // Byte 0 is the raw 2 written first, so the six bytes of the empty text occupy offsets 1 to 6.
    const auto stream = containerBlocks(readWholeFile(path)).at(0);
    // Empty text: type code and a zero length, no code units.
    EXPECT_EQ(std::vector<std::uint8_t>(stream.begin() + 1, stream.begin() + 7),
              (std::vector<std::uint8_t>{0x10, 0x05, 0, 0, 0, 0}));
    QxWqzFileIO r(true);
    r.openForReading(path);
    bool b = true;
    ASSERT_TRUE(r.readBool(b));
    EXPECT_FALSE(b) << "only the byte 1 is true";
    std::u16string s;
    // This read takes the empty text. Since neither the empty store nor the null one wrote
    // anything, the text with the lone surrogate follows directly; its 0xD800 turns into U+FFFD
    // and the A after it is kept.
    ASSERT_TRUE(r.readString(s));
    ASSERT_TRUE(r.readString(s));
    EXPECT_EQ(s, u"\uFFFDA");
}

TEST(WqzChunkStream, DamageInsideTheStreamIsReported) {
    WqzTestFolder folder;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> stream;
        std::function<void(QxWqzFileIO&)> read;
    };
    // The length is passed separately from the content so that a chunk can claim more than it
    // holds. Tag and length are stored low byte first.
    auto chunk = [](std::uint16_t tag, std::vector<std::uint8_t> content, std::uint32_t length) {
        std::vector<std::uint8_t> out{static_cast<std::uint8_t>(tag), static_cast<std::uint8_t>(tag >> 8)};
        putLe32(out, length);
        out.insert(out.end(), content.begin(), content.end());
        return out;
    };
    // Builds a complete nest: 0x0520 holds 0x0521, which holds the name in 0x0522 and the bytes in
    // 0x0523. Each length is taken from the real content, so an error can come only from the byte
    // block passed in. With the 6-byte block used below the sizes add up to 26 for the entry, 32
    // for its chunk and 38 for the whole.
    auto extraEntry = [&](std::vector<std::uint8_t> bytesBlock) {
        std::vector<std::uint8_t> name{0x10, 0x05};
        putLe32(name, 2);
        name.push_back('n');
        name.push_back(0);
        auto entry = chunk(0x0522, name, static_cast<std::uint32_t>(name.size()));
        auto bytes = chunk(0x0523, bytesBlock, static_cast<std::uint32_t>(bytesBlock.size()));
        entry.insert(entry.end(), bytes.begin(), bytes.end());
        auto e = chunk(0x0521, entry, static_cast<std::uint32_t>(entry.size()));
        return chunk(0x0520, e, static_cast<std::uint32_t>(e.size()));
    };
    std::vector<std::uint8_t> emptyBlock{0x70, 0x00};
    putLe32(emptyBlock, 0);
    // Three bytes cannot be split into 2-byte code units, so the length itself is at fault
    // although the bytes it claims are present.
    std::vector<std::uint8_t> oddText{0x10, 0x05};
    putLe32(oddText, 3);
    oddText.insert(oddText.end(), {'a', 0, 'b'});
    std::vector<std::uint8_t> wrongType{0x20, 0x00};
    putLe32(wrongType, 0);
    auto readExtra = [](QxWqzFileIO& r) {
        QxChunkHeader h;
        r.readChunkHeader(h);
        r.readExtraData(h);
    };
    // Each row breaks one rule. In the sub-chunk row the parent's length of 10 is true, 6 header
    // bytes plus 4 of content, and the inner claim of 100 exceeds the 4 bytes left, so the second
    // header must fail. In the last row the chunk holds 2 bytes and a 32-bit value needs 4.
    const Case cases[] = {
        {"0x0523 of length 0", extraEntry(emptyBlock), readExtra},
        {"sub-chunk longer than its parent",
         chunk(0x0100, chunk(0x0101, {1, 2, 3, 4}, 100), 10),
         [](QxWqzFileIO& r) {
             QxChunkHeader h;
             r.readChunkHeader(h);
             r.enterChunk(h);
             r.readChunkHeader(h);
         }},
        {"chunk longer than the stream", chunk(0x0100, {1, 2}, 1000),
         [](QxWqzFileIO& r) {
             QxChunkHeader h;
             r.readChunkHeader(h);
             r.enterChunk(h);
             r.leaveChunk();
         }},
        {"text of odd length", oddText, [](QxWqzFileIO& r) {
             std::u16string s;
             r.readString(s);
         }},
        {"text where a point is expected", wrongType, [](QxWqzFileIO& r) {
             float p[3];
             r.readPoint3(p);
         }},
        {"read beyond the current chunk", chunk(0x0100, {1, 2}, 2), [](QxWqzFileIO& r) {
             QxChunkHeader h;
             r.readChunkHeader(h);
             r.enterChunk(h);
             std::int32_t v;
             r.readInt32(v);
         }},
    };
    for (const Case& c : cases) {
        const std::string path = folder.file("damaged.kme");
        writeWholeFile(path, makeContainer(c.stream));
        QxWqzFileIO r(true);
        // Opening lies outside catchError: the container itself is intact, and the damage must
        // surface only when the stream is read. An exception at this point would fail the test.
        r.openForReading(path);
        const auto error = catchError([&] { c.read(r); });
        EXPECT_EQ(error.code(), 1) << c.what;
        EXPECT_EQ(error.message(), damagedText()) << c.what;
    }
}

TEST(WqzChunkStream, UnknownChunksAreSkippedAtAnyLengthAndTheStreamEndReadsFalse) {
    WqzTestFolder folder;
    const std::string path = folder.file("skip.kme");
    // The content covers more than two blocks. With its 6 header bytes the chunk ends at
    // 1,179,669, which is 23 bytes into the third block, so the skip has to cross two block
    // boundaries and land exactly on the next tag.
    const std::vector<std::uint8_t> big(2 * 0x8ffff + 17, 3);
    writeDocument(path, [&](QxWqzFileIO& w) {
        w.beginChunk(0x7777);
        w.writeBytes(big.data(), big.size());
        w.endChunk();
        w.beginChunk(0x0001);
        w.writeInt32(9);
        w.endChunk();
    });
    QxWqzFileIO r(true);
    r.openForReading(path);
    QxChunkHeader h;
    ASSERT_TRUE(r.readChunkHeader(h));
    r.skipChunk(h);
    ASSERT_TRUE(r.readChunkHeader(h));
    EXPECT_EQ(h.tag, 0x0001);
    std::int32_t v = 0;
    ASSERT_TRUE(r.readInt32(v));
    EXPECT_EQ(v, 9);
    std::uint8_t byte;
    // At the top level a read at the end of the stream returns false, whereas reading past the end
    // of an entered chunk raises the damage error.
    EXPECT_FALSE(r.readBytes(&byte, 1));
}

TEST(WqzChunkStream, TopLevelClaimsAreBoundedByThePackedBytesOfTheUnreadBlocks) {
    // One block holding a chunk header that claims `claimed` bytes, then
    // `emptyBlocks` block headers of length 0 (4 file bytes each, no content).
    struct Case {
        const char* what;
        std::uint32_t claimed;
        int emptyBlocks;
        bool accepted;
    };
    // If blocks were simply counted, 1000 of them at 589,823 bytes would allow about 590 million
    // bytes and let the 50 million pass, although they hold nothing. The second claim is smaller
    // than one full block, so the bound cannot be the nominal block size either; it has to follow
    // from the bytes really packed.
    const Case cases[] = {
        {"a claim that block headers alone would cover", 50'000'000, 1000, false},
        {"a claim beyond the one real block", 100'000, 0, false},
        {"a claim the real block holds", 2, 0, true},
    };
    WqzTestFolder folder;
    for (const Case& c : cases) {
        std::vector<std::uint8_t> stream{0x00, 0x01};
        putLe32(stream, c.claimed);
        // Two content bytes follow the header, which makes the claim of 2 in the last row exact.
        stream.insert(stream.end(), {7, 8});
        std::vector<std::uint8_t> file = makeContainer(stream);
        for (int i = 0; i < c.emptyBlocks; ++i)
            putLe32(file, 0);
        const std::string path = folder.file("claims.kme");
        writeWholeFile(path, file);
        QxWqzFileIO r(true);
        r.openForReading(path);
        QxChunkHeader h;
        if (c.accepted) {
            ASSERT_TRUE(r.readChunkHeader(h)) << c.what;
            EXPECT_EQ(h.length, c.claimed) << c.what;
            continue;
        }
        const auto error = catchError([&] { r.readChunkHeader(h); });
        EXPECT_EQ(error.code(), 1) << c.what;
        EXPECT_EQ(error.message(), damagedText()) << c.what;
    }
}

TEST(WqzContainer, OpeningReportsEachFault) {
    WqzTestFolder folder;
    // A valid stream made of one chunk header, tag 1 with length 0. Rows that use it unchanged can
    // fail only because of the container around it.
    std::vector<std::uint8_t> tinyStream{1, 0, 0, 0, 0, 0};
    auto withBadLength = makeContainer(tinyStream);
    // The file header takes 12 bytes, so the first block's compressed length is at offsets 12 to
    // 15 and its data begins at 16. Setting the three low bytes gives a length of at least
    // 16,777,215.
    withBadLength[12] = 0xff; // compressed length far beyond compressBound
    withBadLength[13] = 0xff;
    withBadLength[14] = 0xff;
    auto withBadData = makeContainer(tinyStream);
    // The first two data bytes are the zlib header. Inverting them makes zlib reject the block,
    // and that row expects code 1 with an empty message in place of the damage text.
    withBadData[16] ^= 0xff;
    withBadData[17] ^= 0xff;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
        std::u16string message;
        int code;
    };
    const Case cases[] = {
        {"wrong magic", makeContainer(tinyStream, 0x8ffff, 1, "abc"), wqzDamagedMessage, 1},
        {"old magic where the product's is expected", makeContainer(tinyStream, 0x8ffff, 1, "wqz"),
         wqzDamagedMessage, 1},
        {"version 2", makeContainer(tinyStream, 0x8ffff, 2), wqzVersionMessage, 1},
        {"block size above 0x8ffff", makeContainer(tinyStream, 0x90000), wqzDamagedMessage, 1},
        {"block size 0", makeContainer({}, 0), wqzDamagedMessage, 1},
        {"compressed length beyond its bound", withBadLength, wqzDamagedMessage, 1},
        {"zlib data damaged", withBadData, u"", 1},
        {"short header", {'k', 'm', 'e', 1, 0}, wqzDamagedMessage, 1},
        // A top-level chunk cannot be longer than all the blocks can hold.
        {"top-level chunk longer than the stream", makeContainer({1, 0, 0, 0, 0, 1}),
         wqzDamagedMessage, 1},
        {"top-level chunk one byte too long", makeContainer({1, 0, 3, 0, 0, 0, 7, 7}),
         wqzDamagedMessage, 1},
    };
    for (const Case& c : cases) {
        const std::string path = folder.file("bad.kme");
        writeWholeFile(path, c.file);
        QxWqzFileIO r(true);
        // Opening and the first header share one catch, because some faults show in the container
        // and others only in the first chunk. A row does not care which of the two steps raises
        // the error.
        const auto error = catchError([&] {
            r.openForReading(path);
            QxChunkHeader h;
            r.readChunkHeader(h);
        });
        EXPECT_EQ(error.code(), c.code) << c.what;
        EXPECT_EQ(error.message(), c.message) << c.what;
    }
    // Code 2 means that the file could not be opened, as opposed to 1 for bad content. The folder
    // is tried as well because POSIX lets a directory be opened for reading, and it must still end
    // in code 2.
    QxWqzFileIO r(true);
    const auto missing = catchError([&] { r.openForReading(folder.file("missing.kme")); });
    EXPECT_EQ(missing.code(), 2);
    EXPECT_EQ(missing.message(), std::u16string(wqzCannotOpenMessage));
    const auto folderItself = catchError([&] { r.openForReading(folder.path()); });
    EXPECT_EQ(folderItself.code(), 2);
}

// A FIFO put where a document was (after the loader's status query) is
// refused at once rather than blocking the reader until a writer comes.
TEST(WqzContainer, AFifoIsRefusedWithoutBlocking) {
    WqzTestFolder folder;
    const std::string path = folder.file("swapped.kme");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // The open runs on another thread, so the test can stop waiting if it blocks.
    auto reading = std::async(std::launch::async, [&] {
        QxWqzFileIO r(true);
        return catchError([&] { r.openForReading(path); }).code();
    });
    // A blocked open would wait for ever; a writer is let in only to end the
    // test after a generous wait, and the test then fails.
    if (reading.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        ADD_FAILURE() << "opening a FIFO blocked";
        // Opening the write end releases a reader stuck in open. Without it the get below, and the
        // future's destructor too, would wait for ever.
        QxUniqueFd writer(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
    }
    EXPECT_EQ(reading.get(), 2);
}

TEST(WqzContainer, OlderMagicIsReadWhenAsked) {
    WqzTestFolder folder;
    const std::string path = folder.file("old.wqz");
    // Passing false selects the older "wqz" magic and a shorter header, with the block size at
    // offset 4 instead of 8. The reader has to be given the same flag, since one constructed with
    // true refuses this magic.
    QxWqzFileIO w(false);
    w.beginWriting();
    w.writeInt32(42);
    w.finishWriting(path);
    const auto file = readWholeFile(path);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 3), "wqz");
    EXPECT_EQ(getLe32(file.data() + 4), 0x8ffffu) << "no random value after the version";
    QxWqzFileIO r(false);
    r.openForReading(path);
    std::int32_t v = 0;
    ASSERT_TRUE(r.readInt32(v));
    EXPECT_EQ(v, 42);
}

TEST(WqzContainer, StopFlagCancelsAndProgressIsReported) {
    WqzTestFolder folder;
    const std::string path = folder.file("progress.kme");
    const std::vector<std::uint8_t> data(300000, 1);
    writeDocument(path, [&](QxWqzFileIO& w) { w.writeBytes(data.data(), data.size()); });

    // Collects what the reader reports so that the last text and percentage can be compared.
    struct Sink : QxFileProgressSink {
        std::vector<std::u16string> texts;
        std::vector<int> percents;
        void setText(const std::u16string& t) override { texts.push_back(t); }
        void setProgress(int p) override { percents.push_back(p); }
    } sink;
    QxWqzFileIO r(true);
    r.openForReading(path);
    r.setProgressSink(&sink);
    std::vector<std::uint8_t> out(100000);
    ASSERT_TRUE(r.readBytes(out.data(), out.size()));
    ASSERT_FALSE(sink.texts.empty());
    // The total is one full block, 589,823, and not the 300,000 bytes stored. The percentage is
    // cut, not rounded: 100,000 / 589,823 is 16.95%, shown as 16.
    EXPECT_EQ(sink.texts.back(), u"100000 / 589823バイト");
    EXPECT_EQ(sink.percents.back(), 16);

    std::atomic<bool> stop{true};
    r.setStopFlag(&stop);
    // 200,000 bytes are still unread, so this small request could be met; the error comes from the
    // flag alone. Code 5 with an empty message marks a cancelled read.
    const auto error = catchError([&] { r.readBytes(out.data(), 10); });
    EXPECT_EQ(error.code(), 5);
    EXPECT_TRUE(error.message().empty());
}

TEST(WqzContainer, FailedSavesLeaveTheExistingFileAndNoTemporaryFile) {
    WqzTestFolder folder;
    const std::string path = folder.file("keep.kme");
    // These bytes are no valid document. Saving does not depend on what it replaces, and the test
    // needs only something to compare with afterwards.
    const std::vector<std::uint8_t> original{'o', 'l', 'd', 0, 1, 2};
    writeWholeFile(path, original);

    QxWqzFileIO failing(true);
    // Replaces the block compressor with one that fails each time. The short value is merely
    // buffered by writeInt32, so the failure appears in finishWriting, which is the call being
    // caught.
    failing.setBlockCompressor([](unsigned char*, unsigned long*, const unsigned char*,
                                  unsigned long) { return Z_MEM_ERROR; });
    failing.beginWriting();
    failing.writeInt32(1);
    const auto zlibError = catchError([&] { failing.finishWriting(path); });
    // A zlib failure while saving carries code 0, unlike the code 1 given for damaged data on
    // loading.
    EXPECT_EQ(zlibError.code(), 0);
    EXPECT_EQ(zlibError.message(), u"zlib Error");
    EXPECT_EQ(readWholeFile(path), original);
    // The listing must show the old file alone, which proves that the failed save removed whatever
    // it had created beside it.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"keep.kme"});

    QxWqzFileIO missingFolder(true);
    missingFolder.beginWriting();
    missingFolder.writeInt32(1);
    const auto openError =
        catchError([&] { missingFolder.finishWriting(folder.file("no/such/folder.kme")); });
    EXPECT_EQ(openError.code(), 2);
    EXPECT_EQ(openError.message(), u"can't open file");

    // A successful save replaces the file whole.
    writeDocument(path, [](QxWqzFileIO& w) { w.writeInt32(2); });
    EXPECT_NE(readWholeFile(path), original);
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"keep.kme"});
}
