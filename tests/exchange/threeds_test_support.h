/*
 * Turns a tree of chunks into the bytes of a 3DS file, and such bytes back into a tree, so that
 * tests can check reading and writing separately. The builder functions nest chunks inside each
 * other, and serialising the outermost one writes the whole file recursively, own data before
 * sub-chunks. Parsing goes the other way and has to know by id how much own data precedes the
 * sub-chunks. For reading, a fixture and a standalone struct each own a batch, its first material,
 * the messages and the result, and hand them to the reader through a context. Neither empties the
 * batch or the result between reads.
 */
#pragma once
// Helpers of the 3DS tests: chunks built by hand (independent of the
// program's writer), written files parsed back into a chunk tree, and a read
// context over a batch in a private folder.

#include "document/QxFileReaderTable.h"
#include "document/QxNativeFileContext.h"
#include "exchange/threeds/Qx3dsFileReader.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPart.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"
#include "tests/document/wqz_test_support.h"

#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

using TdsBytes = std::vector<std::uint8_t>;

// A chunk built by hand: its id, its own data and its sub-chunks. `bytes`
// writes the header with the true length unless `length` overrides it.
struct TdsChunk {
    std::uint16_t id = 0;
    TdsBytes data;
    std::vector<TdsChunk> children;
    // Negative means the true length is written. Any other value, zero included, goes into this
    // chunk's header as it is, while the parents still count the bytes really present, so one
    // wrong length damages a single header.
    std::int64_t length = -1;

    TdsChunk(std::uint16_t chunkId, std::vector<TdsChunk> subs = {}) : id(chunkId), children(std::move(subs)) {}

    // Stores the low byte first, so 0x0102 becomes 02 01. Like the other appending methods it
    // returns the chunk itself, which allows calls to be chained.
    TdsChunk& word(std::uint16_t v) {
        data.push_back(static_cast<std::uint8_t>(v));
        data.push_back(static_cast<std::uint8_t>(v >> 8));
        return *this;
    }
    TdsChunk& dword(std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            data.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    TdsChunk& floats(std::initializer_list<float> values) {
        for (const float f : values) {
            // Copies the bit pattern instead of converting the value: 1.0f is 0x3F800000 and is
            // stored as 00 00 80 3F.
            std::uint32_t bits;
            std::memcpy(&bits, &f, 4);
            dword(bits);
        }
        return *this;
    }
    TdsChunk& byte(std::uint8_t v) {
        data.push_back(v);
        return *this;
    }
    // Raw bytes (ASCII or code page 932) and the NUL.
    TdsChunk& name(const std::string& text) {
        data.insert(data.end(), text.begin(), text.end());
        data.push_back(0);
        return *this;
    }
    TdsChunk& add(TdsChunk child) {
        children.push_back(std::move(child));
        return *this;
    }

    // Works from the innermost chunks outwards, because a length can be known only when the
    // sub-chunks have been written. Data precedes the children whatever order they were added in.
    // A material "A" without extras takes 8 bytes for its name chunk plus its own 6-byte header,
    // 14 in total.
    TdsBytes bytes() const {
        TdsBytes body = data;
        for (const TdsChunk& c : children) {
            const TdsBytes b = c.bytes();
            body.insert(body.end(), b.begin(), b.end());
        }
        // The six extra bytes are the header, which the stored length includes: two for the id and
        // four for the length.
        const auto total = length >= 0 ? static_cast<std::uint32_t>(length)
                                       : static_cast<std::uint32_t>(body.size() + 6);
        TdsBytes out = {static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8)};
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(total >> (8 * i)));
        out.insert(out.end(), body.begin(), body.end());
        return out;
    }
};

// ---- Chunks of the usual kinds ----
inline TdsChunk tdsFile(std::vector<TdsChunk> editorChunks) {
    // This chunk takes 10 bytes after the 6-byte main header, which puts the editor chunk at
    // offset 16 and its length at 18. A test that patches those bytes depends on it.
    TdsChunk version(0x0002);
    version.dword(3);
    return TdsChunk(0x4D4D, {version, TdsChunk(0x3D3D, std::move(editorChunks))});
}
inline TdsChunk tdsColourBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    // The chained calls return a reference to the temporary chunk, and returning by value copies
    // it before the temporary ends.
    return TdsChunk(0x0011).byte(r).byte(g).byte(b);
}
inline TdsChunk tdsMaterial(const std::string& name, std::vector<TdsChunk> more = {}) {
    // The name chunk comes first and the extra chunks follow in the order given.
    TdsChunk m(0xAFFF, {TdsChunk(0xA000).name(name)});
    for (TdsChunk& c : more)
        m.add(std::move(c));
    return m;
}
inline TdsChunk tdsMap(std::uint16_t slot, const std::string& file) {
    return TdsChunk(slot, {TdsChunk(0x0030).word(100), TdsChunk(0xA300).name(file)});
}
inline TdsChunk tdsVertices(const std::vector<Qx3DPoint>& points) {
    TdsChunk c(0x4110);
    // The count has 16 bits, so more than 65535 points would wrap. Four points give 2 + 4 * 12 =
    // 50 bytes of data.
    c.word(static_cast<std::uint16_t>(points.size()));
    for (const Qx3DPoint& p : points)
        c.floats({static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)});
    return c;
}
// The groups become sub-chunks behind the face list. Every face takes four words, its three corner
// indices and a fourth that is 7 here, so 8 bytes in all. The parser's size rule for this id
// relies on that.
inline TdsChunk tdsFaces(const std::vector<std::array<std::uint16_t, 3>>& faces,
                         std::vector<TdsChunk> groups = {}) {
    TdsChunk c(0x4120, std::move(groups));
    c.word(static_cast<std::uint16_t>(faces.size()));
    for (const auto& f : faces)
        c.word(f[0]).word(f[1]).word(f[2]).word(7);
    return c;
}
// The numbers are indices into the face list of the enclosing face chunk, not vertex indices. They
// are written unchecked, so tests can pass indices that do not exist.
inline TdsChunk tdsFaceGroup(const std::string& material, const std::vector<std::uint16_t>& faces) {
    TdsChunk c(0x4130);
    c.name(material).word(static_cast<std::uint16_t>(faces.size()));
    for (const std::uint16_t f : faces)
        c.word(f);
    return c;
}
inline TdsChunk tdsMapping(const std::vector<std::pair<float, float>>& uv) {
    TdsChunk c(0x4140);
    c.word(static_cast<std::uint16_t>(uv.size()));
    for (const auto& [u, v] : uv)
        c.floats({u, v});
    return c;
}
inline TdsChunk tdsObject(const std::string& name, TdsChunk first) {
    // The name is set after the sub-chunk but still precedes it in the file, because it is own
    // data.
    TdsChunk o(0x4000, {std::move(first)});
    o.name(name);
    return o;
}
// A unit square of two triangles (faces 0 1 2 and 0 2 3).
inline std::vector<Qx3DPoint> tdsSquarePoints() {
    // The corners run counter-clockwise seen from positive z, and both faces keep that direction.
    return {Qx3DPoint(0, 0, 0), Qx3DPoint(1, 0, 0), Qx3DPoint(1, 1, 0), Qx3DPoint(0, 1, 0)};
}
inline std::vector<std::array<std::uint16_t, 3>> tdsSquareFaces() { return {{0, 1, 2}, {0, 2, 3}}; }

// ---- Parsing written files ----
// A chunk of a parsed file: id, own data up to its first sub-chunk as told by
// the caller's knowledge of the id, and the sub-chunks.
struct TdsNode {
    std::uint16_t id = 0;
    // Includes the bytes of the sub-chunks, also where these are parsed into children. Offsets
    // given to the access methods count from the first byte after the header.
    TdsBytes data; // everything after the header
    std::vector<TdsNode> children;

    // The index counts just the children with this id: it goes down on a match and not otherwise,
    // so index 1 is the second such child. Gives null when there are too few. The pointer is into
    // this node's own list and lasts as long as that list is unchanged.
    const TdsNode* child(std::uint16_t childId, int index = 0) const {
        for (const TdsNode& c : children)
            if (c.id == childId && index-- == 0)
                return &c;
        return nullptr;
    }
    std::vector<std::uint16_t> childIds() const {
        std::vector<std::uint16_t> ids;
        for (const TdsNode& c : children)
            ids.push_back(c.id);
        return ids;
    }
    std::uint16_t wordAt(std::size_t offset) const {
        // at() throws for an offset past the data, so a chunk that is too short fails the test
        // instead of giving a stray value.
        return static_cast<std::uint16_t>(data.at(offset) | data.at(offset + 1) << 8);
    }
    float floatAt(std::size_t offset) const {
        std::uint32_t bits = 0;
        // Runs from the highest byte down, since the lowest is stored first, and so rebuilds the
        // value on any byte order.
        for (int i = 3; i >= 0; --i)
            bits = bits << 8 | data.at(offset + static_cast<std::size_t>(i));
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    // The NUL-terminated name at the start of the data.
    std::string nameAt(std::size_t offset = 0) const {
        std::string s;
        for (std::size_t i = offset; i < data.size() && data[i] != 0; ++i)
            s.push_back(static_cast<char>(data[i]));
        return s;
    }
};

// How many bytes of own data a chunk of this id has before its sub-chunks
// (only ids with sub-chunks matter; -1: no sub-chunks).
inline long tdsOwnDataSize(const TdsBytes& bytes, std::size_t start, std::size_t end,
                           std::uint16_t id) {
    // Counts the NUL as well, so "Box" gives 4. Without a NUL before the end the result is one
    // more than the bytes left, which puts the parser past the chunk's end and fails its final
    // check.
    const auto nameLength = [&] {
        std::size_t i = start;
        while (i < end && bytes[i] != 0)
            ++i;
        return static_cast<long>(i - start + 1);
    };
    switch (id) {
    case 0x4D4D: case 0x3D3D: case 0xAFFF: case 0x4100: case 0xA010: case 0xA020:
    case 0xA030: case 0xA040: case 0xA050: case 0xA053: case 0xA200:
        return 0;
    case 0x4000:
        return nameLength();
    case 0x4120:
        // The count word plus 8 bytes a face: two faces give 18, and the material groups start
        // there.
        return 2 + 8 * static_cast<long>(bytes[start] | bytes[start + 1] << 8);
    case 0x4600:
        // The three position floats.
        return 12;
    default:
        // The parser keeps such a chunk as plain data and does not look for sub-chunks. An id with
        // sub-chunks must be listed above for its children to appear.
        return -1;
    }
}

// Parses the chunk at the given offset with everything inside it, and sets next to the offset just
// behind it, where the caller finds the following chunk.
inline TdsNode tdsParse(const TdsBytes& bytes, std::size_t at, std::size_t& next) {
    TdsNode node;
    EXPECT_LE(at + 6, bytes.size());
    node.id = static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
    const std::uint32_t length = static_cast<std::uint32_t>(bytes[at + 2]) |
                                 static_cast<std::uint32_t>(bytes[at + 3]) << 8 |
                                 static_cast<std::uint32_t>(bytes[at + 4]) << 16 |
                                 static_cast<std::uint32_t>(bytes[at + 5]) << 24;
    // Held to the size of the file, so an overlong chunk is reported by the check below without
    // copying beyond the bytes.
    const std::size_t end = std::min(bytes.size(), at + length);
    EXPECT_EQ(at + length, end) << "chunk 0x" << std::hex << node.id << " runs past its file";
    node.data.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at + 6),
                     bytes.begin() + static_cast<std::ptrdiff_t>(end));
    const long own = tdsOwnDataSize(bytes, at + 6, end, node.id);
    if (own >= 0) {
        std::size_t p = at + 6 + static_cast<std::size_t>(own);
        // Stops when fewer than six bytes remain, too few for a header. The check after the loop
        // then fails, so written files may have no leftover bytes, although the reader tolerates
        // them.
        while (p + 6 <= end) {
            std::size_t after = end;
            node.children.push_back(tdsParse(bytes, p, after));
            p = after;
        }
        EXPECT_EQ(p, end);
    }
    next = end;
    return node;
}

inline TdsNode tdsParseFile(const TdsBytes& bytes) {
    std::size_t next = 0;
    TdsNode root = tdsParse(bytes, 0, next);
    EXPECT_EQ(next, bytes.size()) << "the main chunk's length is the file size";
    return root;
}

// ---- Reading ----
// A read context over a fresh batch; files go into a private folder.
class ThreeDsReadFixture : public ::testing::Test {
protected:
    ThreeDsReadFixture() : firstMaterial(u"デフォルト") {
        // The material is registered twice, as the batch's default and under its name among the
        // document's materials, so that a file can also refer to it by name.
        batch.defaultMaterial = &firstMaterial;
        batch.documentMaterials.emplace_back(firstMaterial.name, &firstMaterial);
    }

    // Writes the bytes as scene.3ds (or the given name) and reads them.
    bool read(const TdsBytes& bytes, const std::string& name = "scene.3ds") {
        const std::string path = folder.file(name);
        writeWholeFile(path, bytes);
        return readPath(path);
    }
    bool read(const TdsChunk& file) { return read(file.bytes()); }
    bool readPath(const std::string& path) {
        // Just the messages start afresh. Batch and result keep what earlier reads put there, so a
        // test with several reads has to allow for that or reset them itself.
        messages.clear();
        QxFileReadContext context{.batch = batch,
                                  .path = path,
                                  .byteSize = 0,
                                  .folder = folder.path() + "/",
                                  .progress = nullptr,
                                  .stopRequested = &stop,
                                  .reportErrors = true,
                                  .messages = messages,
                                  .firstMaterial = &firstMaterial,
                                  .options = options,
                                  .readerData = readerData};
        return read3dsFile(context, result);
    }
    std::vector<std::u16string> messageTexts() const {
        std::vector<std::u16string> out;
        for (const QxLoaderMessage& m : messages)
            out.push_back(m.text);
        return out;
    }
    // Looks at the four lists a read fills in the batch. Cameras and unreadable pictures are in
    // the result and are not covered, nor are the document materials the fixture registers itself.
    bool batchEmpty() const {
        return batch.figures.empty() && batch.groups.empty() && batch.materials.empty() &&
               batch.textures.empty();
    }

    WqzTestFolder folder;
    // Declared before the batch and so destroyed after it, because the batch and its meshes hold
    // pointers to this material.
    QxMaterial firstMaterial;
    QxNativeReadBatch batch;
    std::vector<QxLoaderMessage> messages;
    // The context gets the address of this flag, so a test sets it before calling read().
    std::atomic<bool> stop{false};
    QxExchangeOptions options;
    std::any readerData;
    Qx3dsReadResult result;
};

// A read outside a fixture (a test that wrote a file and reads it back).
struct TdsStandaloneRead {
    TdsStandaloneRead() : firstMaterial(u"デフォルト") {
        batch.defaultMaterial = &firstMaterial;
        batch.documentMaterials.emplace_back(firstMaterial.name, &firstMaterial);
    }
    // The folder is passed on as given, whereas the fixture appends the slash itself. Messages are
    // not cleared here, and there is no stop flag.
    bool read(const std::string& path, const std::string& folder) {
        QxFileReadContext context{.batch = batch,
                                  .path = path,
                                  .byteSize = 0,
                                  .folder = folder,
                                  .progress = nullptr,
                                  .stopRequested = nullptr,
                                  .reportErrors = true,
                                  .messages = messages,
                                  .firstMaterial = &firstMaterial,
                                  .options = options,
                                  .readerData = readerData};
        return read3dsFile(context, result);
    }

    QxMaterial firstMaterial;
    QxNativeReadBatch batch;
    std::vector<QxLoaderMessage> messages;
    QxExchangeOptions options;
    std::any readerData;
    Qx3dsReadResult result;
};

// Tests compare the whole text, so it must match the reader's message character for character. A
// file that does not begin with the main chunk's id gets a different text.
inline constexpr char16_t tdsDamaged[] = u"ファイルが壊れているか、3DSファイルではありません。";
