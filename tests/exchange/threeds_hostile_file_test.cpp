// Hostile 3DS files: from valid files (one built by hand with every chunk
// kind the reader knows, one written by the program), a fixed corpus of
// damaged copies — cut short at many points, every chunk length set to 0, 5,
// -1, the maximum and one past its parent, every count set to 0, 0xFFFF and
// one more, corner and group face indices beyond their lists, bytes flipped
// at random (fixed seed). Each copy either reads or fails with one of the
// reader's messages and an empty batch, and no read allocates more than the
// cap (the largest block, watched through the sanitizer allocator's hooks).

#include "exchange/threeds/Qx3dsFileReader.h"
#include "exchange/threeds/Qx3dsFileWriter.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxTemporaryFiles.h"
#include "document/QxViewpoint.h"
#include "exchange/common/QxExportFrame.h"
#include "figures/basic/QxLightFigure.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "tests/document/largest_allocation.h"
#include "tests/exchange/threeds_test_support.h"

#include <fcntl.h>

#include <cstddef>
#include <random>
#include <set>

namespace {

// No single block of a read of these small files may come near this.
constexpr std::size_t kTdsAllocationCap = std::size_t{16} << 20;

// Where the reader's numbers sit in a file: chunk headers and counts.
struct TdsField {
    std::size_t offset;
    int size;
};

// Byte positions found in the valid file; run() damages fresh copies at these places.
struct TdsLayout {
    std::vector<TdsField> lengths;          // 4-byte chunk lengths
    // Runs parallel to lengths: entry i of both belongs to the same chunk, and run() relies on
    // this to find a chunk's start from its length field.
    std::vector<std::size_t> chunkStarts;   // header offsets
    std::vector<TdsField> counts;           // 2-byte counts
    std::vector<TdsField> indices;          // 2-byte corner and group face indices
};

// Collects the fields of a chunk list and, by recursion, of the chunks inside it. A header is a
// 2-byte id and a 4-byte length that includes those 6 bytes. The bytes must come from a valid
// file: a length of 0 would never move the walk on, which is why run() walks only after the file
// has been read successfully.
void tdsHostileWalk(const TdsBytes& b, std::size_t at, std::size_t end, TdsLayout& layout) {
    while (at + 6 <= end) {
        const std::uint16_t id = static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
        // Little-endian. The top byte is made unsigned before the shift, since a value of 0x80 or
        // more shifted by 24 would not fit a signed int.
        const std::uint32_t length = static_cast<std::uint32_t>(b[at + 2] | b[at + 3] << 8 | b[at + 4] << 16 |
                                                                static_cast<std::uint32_t>(b[at + 5]) << 24);
        // A child never reaches beyond its parent, so the walk stays within the range it was
        // given.
        const std::size_t chunkEnd = std::min(end, at + length);
        layout.chunkStarts.push_back(at);
        layout.lengths.push_back({at + 2, 4});
        const std::size_t data = at + 6;
        const auto word = [&](std::size_t o) { return static_cast<std::size_t>(b[o] | b[o + 1] << 8); };
        if (id == 0x4110 || id == 0x4140) {
            layout.counts.push_back({data, 2});
        } else if (id == 0x4120) {
            // A face takes 8 bytes: three corner indices and a flag word that is not collected.
            // Corner 2 of face 1 therefore sits at data + 2 + 8 + 4 = data + 14.
            layout.counts.push_back({data, 2});
            const std::size_t faces = word(data);
            for (std::size_t f = 0; f < faces; ++f)
                for (std::size_t k = 0; k < 3; ++k)
                    layout.indices.push_back({data + 2 + 8 * f + 2 * k, 2});
        } else if (id == 0x4130) {
            // A face group starts with a name ending in a zero byte, so its count has no fixed
            // place. For the name "A" the zero is at data + 1, the count at data + 2 and the first
            // index at data + 4.
            std::size_t p = data;
            while (p < chunkEnd && b[p] != 0)
                ++p;
            layout.counts.push_back({p + 1, 2});
            for (std::size_t f = 0; f < word(p + 1); ++f)
                layout.indices.push_back({p + 3 + 2 * f, 2});
        }
        // The chunk's own data come before its children and must be skipped, or they would be read
        // as headers. A negative size means there is nothing to descend into.
        const long own = tdsOwnDataSize(b, data, chunkEnd, id);
        if (own >= 0)
            tdsHostileWalk(b, data + static_cast<std::size_t>(own), chunkEnd, layout);
        at = chunkEnd;
    }
}

// Writes the low f.size bytes of v, lowest first, and drops the rest: 0x0105 in a 2-byte field
// becomes 05 01.
void tdsHostilePut(TdsBytes& b, const TdsField& f, std::uint64_t v) {
    for (int i = 0; i < f.size; ++i)
        b[f.offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The reverse of tdsHostilePut: starts at the highest byte, so that each step shifts the earlier
// ones up.
std::uint64_t tdsHostileGet(const TdsBytes& b, const TdsField& f) {
    std::uint64_t v = 0;
    for (int i = f.size - 1; i >= 0; --i)
        v = v << 8 | b[f.offset + static_cast<std::size_t>(i)];
    return v;
}

class ThreeDsHostileFileTest : public ThreeDsReadFixture {
protected:
    // A read of damaged bytes: true or false, a known message on failure and
    // nothing left behind, no allocation past the cap.
    void check(const TdsBytes& bytes, const std::string& what) {
        // One fixture serves hundreds of reads. What an earlier successful read left in the batch
        // would otherwise make a later failed one look as if it had kept something.
        batch.figures.clear();
        batch.groups.clear();
        batch.materials.clear();
        batch.textures.clear();
        const std::string path = folder.file("hostile.3ds");
        writeWholeFile(path, bytes);
        bool ok = false;
        {
            // Started after the copy is written, so that the test's own writing is not measured. A
            // reader that took a length of 0xFFFFFFFF as a buffer size would ask for nearly 4 GiB,
            // far over the cap of 16 MiB.
            LargestAllocationProbe probe;
            ok = readPath(path);
            EXPECT_LT(probe.largest(), kTdsAllocationCap) << what;
        }
        if (ok) {
            ++reads;
            EXPECT_TRUE(messages.empty()) << what;
            return;
        }
        ++failures;
        EXPECT_TRUE(batchEmpty()) << what;
        for (const QxLoaderMessage& m : messages)
            EXPECT_TRUE(m.text == tdsDamaged || m.text == u"正しい3dsファイルではありません。") << what;
    }

    // Puts the valid bytes through check() first and then each kind of damage, with a single kind
    // per copy. A failed ASSERT ends the run, and the caller's counts then show that little was
    // read.
    void run(const TdsBytes& valid, unsigned seed) {
        ASSERT_TRUE(LargestAllocationProbe::available()) << "the allocation cap needs the sanitizer build";
        check(valid, "valid");
        // If the undamaged file failed, so would nearly every copy, and the test would pass
        // without reaching the deeper parts of the reader.
        ASSERT_EQ(failures, 0) << "the fixture itself must read";
        TdsLayout layout;
        tdsHostileWalk(valid, 0, valid.size(), layout);
        // Guards the walk itself: if it missed the nested chunks, the loops over counts and
        // indices would have almost nothing to damage.
        ASSERT_GT(layout.counts.size(), 3u);

        // Cuts at each of the first 64 bytes, where the outer headers are, then in steps of about
        // a hundredth of the file. For 970 bytes the step is 11: 64, 75, 86 and so on. The full
        // length is never reached.
        for (std::size_t cut = 0; cut < valid.size(); cut += cut < 64 ? 1 : 1 + valid.size() / 97)
            check(TdsBytes(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(cut)), "cut");
        for (std::size_t i = 0; i < layout.lengths.size(); ++i) {
            const TdsField& f = layout.lengths[i];
            const std::uint64_t value = tdsHostileGet(valid, f);
            // The smallest length that ends beyond the file: for a chunk at 100 in a file of 500
            // bytes it is 401, which ends at 501.
            const std::uint64_t pastFile = valid.size() - layout.chunkStarts[i] + 1;
            // 5 is less than a header and 6 is a header with no data. One more or one less than
            // the true length moves the chunk's end by a byte, so what follows is read out of
            // step.
            for (const std::uint64_t v : {std::uint64_t{0}, std::uint64_t{5}, std::uint64_t{6},
                                          std::uint64_t{0xFFFFFFFF}, std::uint64_t{0x7FFFFFFF}, value + 1,
                                          value - 1, pastFile}) {
                TdsBytes bytes = valid;
                tdsHostilePut(bytes, f, v);
                check(bytes, "length at " + std::to_string(f.offset) + " = " + std::to_string(v));
            }
        }
        for (const TdsField& f : layout.counts) {
            const std::uint64_t value = tdsHostileGet(valid, f);
            // One more than the true count asks for an entry that the data do not hold, a much
            // nearer miss than 0xFFFF.
            for (const std::uint64_t v : {std::uint64_t{0}, std::uint64_t{0xFFFF}, value + 1}) {
                TdsBytes bytes = valid;
                tdsHostilePut(bytes, f, v);
                check(bytes, "count at " + std::to_string(f.offset) + " = " + std::to_string(v));
            }
        }
        for (const TdsField& f : layout.indices)
            for (const std::uint64_t v : {std::uint64_t{0xFFFF}, std::uint64_t{9}}) {
                TdsBytes bytes = valid;
                tdsHostilePut(bytes, f, v);
                check(bytes, "index at " + std::to_string(f.offset));
            }
        // A given seed yields the same sequence on every platform, so a failing copy can be found
        // again by the number in its message.
        std::mt19937 random(seed);
        for (int i = 0; i < 300; ++i) {
            TdsBytes bytes = valid;
            const int flips = 1 + static_cast<int>(random() % 4);
            // The XOR value runs from 1 to 255 and is never 0, so each flip changes its byte; only
            // a second flip of the same byte could put it back.
            for (int k = 0; k < flips; ++k)
                bytes[random() % bytes.size()] ^= static_cast<std::uint8_t>(1 + random() % 255);
            check(bytes, "flip " + std::to_string(i));
        }
    }

    // Both counts cover one test only, as each test gets a new fixture.
    int reads = 0;
    int failures = 0;
};

TdsBytes handBuiltTds() {
    // The optional children of the light chunk make it a spotlight; the loader tests use a light
    // without them.
    TdsChunk spot(0x4600, {TdsChunk(0x0010).floats({1.0f, 0.5f, 0.0f}), TdsChunk(0x4610).floats({1, 2, 13, 30, 45}),
                           TdsChunk(0x4620).byte(1)});
    spot.floats({1, 2, 3});
    TdsChunk camera(0x4700);
    // Position (10, 0, 0), target (0, 0, 0), then the roll and the lens.
    camera.floats({10, 0, 0, 0, 0, 0, 5, 45});
    // Gives the walk five counts: points, faces, two face groups and mapping. The 0x4111 chunk
    // starts with a count as well, but the walk does not collect it, so it is damaged only through
    // lengths, cuts and flips.
    TdsChunk mesh(0x4100, {tdsVertices(tdsSquarePoints()),
                           TdsChunk(0x4111).word(4).word(0).word(0).word(0).word(0),
                           tdsFaces(tdsSquareFaces(), {tdsFaceGroup("A", {0}), tdsFaceGroup("B", {1}),
                                                       TdsChunk(0x4150).dword(1).dword(1)}),
                           tdsMapping({{0, 0}, {1, 0}, {1, 1}, {0, 1}})});
    TdsChunk keyframer(0xB000, {TdsChunk(0xB00A).word(5)});
    // Colours appear as bytes and as floats, and percentages as a word (40) and as a float (0.5),
    // so both forms pass through the damage. No image named none.jpg is written, yet the valid
    // file must still read without a message.
    return tdsFile({TdsChunk(0x0100).floats({1.0f}),
                    tdsMaterial("A", {TdsChunk(0xA020, {tdsColourBytes(200, 10, 10)}),
                                      TdsChunk(0xA040, {TdsChunk(0x0030).word(40)}),
                                      TdsChunk(0xA050, {TdsChunk(0x0031).floats({0.5f})}),
                                      tdsMap(0xA200, "none.jpg")}),
                    tdsMaterial("B", {TdsChunk(0xA010, {TdsChunk(0x0010).floats({0.1f, 0.2f, 0.3f})})}),
                    tdsObject("Mesh", mesh), tdsObject("Spot", spot), tdsObject("Cam", camera),
                    keyframer})
        .bytes();
}

// A scene written by the program: a textured mesh (its map beside the
// file), a spotlight and an eye position.
TdsBytes programWrittenTds(const WqzTestFolder& folder) {
    CMy3DViewDoc document(folder.file("autosave"));
    QxImageBuffer image(4, 4);
    auto* texture = new QxTexture(image, nullptr);
    document.getTextureList().push_back(texture);
    auto shape = std::make_unique<QxTriangleMeshShape>();
    const Qx3DPoint a(0, 0, 0), b(1, 0, 0), c(1, 1, 0), d(0, 1, 1);
    shape->addTriangle(Qx3DTriangle(a, b, c), 5e-05);
    shape->addTriangle(Qx3DTriangle(a, c, d), 5e-05);
    // The topology is built once both triangles are in, before the figure receives the shape. The
    // release below gives the pointer up, so the local owner does not delete it as well.
    shape->buildTopology();
    auto* mesh = new QxTriangleMeshFigure();
    mesh->setMaterial(document.getMaterialList().front());
    mesh->setShape(shape.release());
    // Both faces are mapped to the same texture, which gives the writer texture coordinates and a
    // map to export.
    for (int t = 0; t < 2; ++t) {
        auto coords = std::make_unique<QxTriangleTexCoords>();
        coords->u[1] = 1.0f;
        coords->texture = texture;
        mesh->setTriangleTextureCoords(std::move(coords), t, kTextureStandard);
    }
    document.getFigureList().push_back(mesh);
    document.getFigureList().push_back(new QxLightFigure(Qx3DPoint(0, 0, 5), 0xFFFFFF, 1.0, kLightSpot));
    document.getEyePositions().push_back(std::make_unique<QxViewpoint>(u"Eye"));
    const std::string path = folder.file("written.3ds");
    {
        // The file is closed at the end of this block, before it is read back as bytes.
        QxUniqueFd fd(::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644));
        QxExportOutput out(fd.get());
        write3dsFile(document, out, path);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns bytes.
        EXPECT_TRUE(out.flush());
    }
    return readWholeFile(path);
}

TEST_F(ThreeDsHostileFileTest, DamagedProgramWrittenFilesReadOrFailCleanly) {
    run(programWrittenTds(folder), 62);
    // Some damage must be noticed, or the corpus would prove nothing about failing reads.
    EXPECT_GT(failures, 0);
    // The undamaged file accounts for one read, so more than 1 means that at least one damaged
    // copy was still readable.
    EXPECT_GT(reads, 1);
}

TEST_F(ThreeDsHostileFileTest, DamagedHandBuiltFilesReadOrFailCleanly) {
    run(handBuiltTds(), 61);
    EXPECT_GT(failures, 0);
    EXPECT_GT(reads, 1);
}

} // namespace
