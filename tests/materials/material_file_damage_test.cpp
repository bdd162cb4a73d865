// Hand-made and damaged material files: what is skipped, what is kept and
// what is refused, and a fuzz run over every length field and truncation.

#include "material_file_test_support.h"

#include "figures/materials/QxMaterial.h"
#include "materials/material/QxMaterialFile.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Feeds hand-built byte streams to the material reader and checks both its answer and what it
// stored in the material. A table pairs each stream with an expected result, and one loop prepends
// the magic, runs the reader on a prefilled material and applies the row's check. Separate tests
// cover files without a valid magic, an effect whose plug-in is absent, and a file from the real
// writer that is altered field by field and cut at each length.
struct KmmDamageCase {
    const char* what;
    std::function<void(KmmTestBytes&)> build; // after the magic
    int expected;
    // Called for refused files too, so it must be set in each row; an empty std::function would
    // throw when called.
    std::function<void(const QxMaterial&)> check;
};

// Stands in for rows that expect a refusal, where the table states nothing about what the material
// holds afterwards.
void kmmDamageNoCheck(const QxMaterial&) {}

// Chunk lengths in the rows count the body without its own six-byte header, while a parent's
// length includes the headers of its children. A row meant to be well-formed needs both sums
// right, or it gets refused for another reason than the one it names.
const std::vector<KmmDamageCase>& kmmDamageCases() {
    static const std::vector<KmmDamageCase> cases = {
        {"magic only changes nothing", [](KmmTestBytes&) {}, materialFileRead,
         [](const QxMaterial& m) {
             EXPECT_EQ(m.name, u"before");
             EXPECT_EQ(m.getShininess(), 12.0f);
         }},
        {"unknown chunk between known ones is skipped",
         [](KmmTestBytes& b) {
             // Ten bytes of body: two for the type, four for the byte length and four for the two
             // UTF-16 units.
             b.chunk(0x0005, 10).string16(u"ab");
             b.chunk(0x7777, 3).raw({9, 9, 9});
             b.chunk(0x0060, 4).f32(0.5f);
         },
         materialFileRead,
         [](const QxMaterial& m) {
             EXPECT_EQ(m.name, u"ab");
             EXPECT_EQ(m.getOpacity(), 0.5f);
         }},
        {"specular without shininess keeps the shininess",
         [](KmmTestBytes& b) { b.chunk(0x0030, 5).color(1, 2, 3); }, materialFileRead,
         [](const QxMaterial& m) {
             // The bytes 1, 2, 3 are red, green and blue, and red ends up in the lowest byte.
             EXPECT_EQ(m.getSpecular(), 0x00030201u);
             EXPECT_EQ(m.getShininess(), 12.0f);
         }},
        {"unknown sub-chunk of the emission chunk is skipped",
         [](KmmTestBytes& b) {
             // The parent's length is the sum of three parts: 5 for the colour, 6 + 2 for the
             // unknown sub-chunk and 6 + 4 for the power. The power comes last, so it is found
             // only if the reader steps over exactly eight bytes.
             b.chunk(0x0050, 5 + 8 + 10).color(4, 5, 6).chunk(0x0099, 2).raw({0, 0});
             b.chunk(0x0051, 4).f32(1.75f);
         },
         materialFileRead,
         [](const QxMaterial& m) {
             EXPECT_EQ(m.getEmission(), 0x00060504u);
             EXPECT_EQ(m.getEmissionPower(), 1.75);
         }},
        {"version chunk of length 8 is read and the next chunk found",
         [](KmmTestBytes& b) {
             // The second word is filler inside the stated length. A reader that moved on after
             // four bytes would take 0xFFFF as the next tag and miss the name.
             b.chunk(0x0001, 8).u32(7).u32(0xFFFFFFFF);
             b.chunk(0x0005, 8).string16(u"v");
         },
         materialFileRead, [](const QxMaterial& m) { EXPECT_EQ(m.name, u"v"); }},
        {"a value stops at its chunk's stated end",
         [](KmmTestBytes& b) {
             // The float takes four of the six bytes; the other two must be passed over before the
             // next header at the chunk's stated end.
             b.chunk(0x0070, 6).f32(0.25f).raw({1, 2});
             b.chunk(0x0080, 4).f32(1.5f);
         },
         materialFileRead,
         [](const QxMaterial& m) {
             EXPECT_EQ(m.getReflection(), 0.25);
             EXPECT_EQ(m.getRefraction(), 1.5);
         }},
        {"shadow byte other than 1 means no shadow",
         [](KmmTestBytes& b) { b.chunk(0x0100, 1).raw({2}); }, materialFileRead,
         [](const QxMaterial& m) { EXPECT_FALSE(m.getShadowing()); }},
        {"block before identifier", [](KmmTestBytes& b) {
             // The lengths are consistent (18 = 6 + 12, and 12 = 6 + 6), so the missing identifier
             // is the only reason left to refuse the file.
             b.chunk(0x1000, 6 + 6 + 6).chunk(0x1010, 12).chunk(0x1012, 6).u16(3).u32(0);
         }, materialFileDamaged, kmmDamageNoCheck},
        {"sub-item longer than its chunk",
         [](KmmTestBytes& b) { b.chunk(0x0030, 5 + 10).color(1, 1, 1).chunk(0x0040, 5).f32(1); },
         materialFileDamaged, kmmDamageNoCheck},
        {"chunk longer than the file", [](KmmTestBytes& b) { b.chunk(0x0060, 400).f32(1); },
         materialFileDamaged, kmmDamageNoCheck},
        {"string of odd byte length",
         [](KmmTestBytes& b) { b.chunk(0x0005, 9).u16(2).u32(3).raw({0x41, 0, 0x42}); },
         materialFileDamaged, kmmDamageNoCheck},
        {"string longer than its chunk",
         [](KmmTestBytes& b) { b.chunk(0x0005, 8).u16(2).u32(4000).raw({0x41, 0}); },
         materialFileDamaged, kmmDamageNoCheck},
        {"block of 2^31 bytes",
         [](KmmTestBytes& b) {
             // Identifier chunk 6 + 10 bytes, block chunk 6 + 10 bytes.
             b.chunk(0x1000, 6 + 32).chunk(0x1010, 32);
             // The length of 10 is 2 + 4 + 4 bytes, correct on purpose, so that the reader gets as
             // far as the block.
             b.chunk(0x1011, 10).string16(u"id");
             // Only the size inside the block is wrong: it states 0x80000000 bytes where four
             // follow. Read as a signed 32-bit number it would be negative, which a plain "greater
             // than what is left" test would let through.
             b.chunk(0x1012, 10).u16(3).u32(0x80000000u).raw({1, 2, 3, 4});
         },
         materialFileDamaged, kmmDamageNoCheck},
        {"colour of the wrong type", [](KmmTestBytes& b) { b.chunk(0x0010, 5).u16(2).raw({1, 2, 3}); },
         materialFileDamaged, kmmDamageNoCheck},
        {"version chunk shorter than its value", [](KmmTestBytes& b) { b.chunk(0x0001, 2).u16(1); },
         materialFileDamaged, kmmDamageNoCheck},
        {"a lone byte after the last chunk", [](KmmTestBytes& b) { b.raw({1}); },
         materialFileDamaged, kmmDamageNoCheck},
    };
    return cases;
}

TEST(MaterialFileDamage, HandMadeFiles) {
    for (const KmmDamageCase& c : kmmDamageCases()) {
        SCOPED_TRACE(c.what);
        KmmTestBytes bytes;
        bytes.magic();
        c.build(bytes);
        // The name and the shininess of 12 are markers: rows whose stream lacks those chunks check
        // that the reader left them as they were.
        QxMaterial m(u"before");
        m.setShininess(12.0f);
        EXPECT_EQ(readMaterialBytes(bytes.bytes.data(), bytes.bytes.size(), m), c.expected);
        c.check(m);
    }
}

TEST(MaterialFileDamage, ShortAndForeignFiles) {
    // In order: no bytes at all, a magic cut after two bytes, a wrong third byte, and a foreign
    // start. For the empty vector, data() may be null, so the reader must look at the size first.
    const std::vector<std::vector<std::uint8_t>> files = {
        {}, {0x4D, 0x54}, {0x4D, 0x54, 0x1B}, {'P', 'K', 3, 4, 0, 0}};
    for (const auto& file : files) {
        QxMaterial m(u"x");
        EXPECT_EQ(readMaterialBytes(file.data(), file.size(), m), materialFileDamaged) << file.size();
    }
}

TEST(MaterialFileDamage, EffectWithoutInstalledPluginKeepsIdentifierAndBlock) {
    KmmTestBytes b;
    b.magic();
    const std::u16string id = u"km.nobody.has";
    // Thirteen characters take 26 bytes, so this chunk is 6 + 6 + 26 = 38 bytes with its header,
    // and the block chunk is 15.
    const std::uint32_t idChunk = 6 + 6 + std::uint32_t(id.size() * 2);
    const std::uint32_t blockChunk = 6 + 6 + 3;
    // The list's length of 59 holds one effect header plus 53 bytes, and the effect's own length
    // is those 53.
    b.chunk(0x1000, 6 + idChunk + blockChunk).chunk(0x1010, idChunk + blockChunk);
    b.chunk(0x1011, 6 + std::uint32_t(id.size() * 2)).string16(id);
    b.chunk(0x1012, 9).u16(3).u32(3).raw({7, 8, 9});
    QxMaterial m(u"");
    ASSERT_EQ(readMaterialBytes(b.bytes.data(), b.bytes.size(), m), materialFileRead);
    ASSERT_EQ(m.getEffectCount(), 1);
    EXPECT_EQ(m.getEffect(0)->identifier, id);
    EXPECT_EQ(m.getEffect(0)->module, nullptr);
    ASSERT_EQ(m.getEffect(0)->size, 3);
    EXPECT_EQ(m.getEffect(0)->data[0], 7);
}

// Every four-byte field of a real file (so every length among them) set to
// 0, ±1 around its value, the file's size and 2^32 − 1, and every
// truncation: the reader answers 0 or 2 and stays inside the file (the
// sanitizer build checks the reads).
TEST(MaterialFileDamage, FuzzLengthsAndTruncations) {
    QxMaterial source(u"ファズ");
    auto effect = std::make_unique<QxFunctionalMaterial>();
    effect->identifier = u"km.fuzz";
    // Three values are given and the remaining thirteen bytes are zero.
    const std::uint8_t block[16] = {1, 2, 3};
    effect->setParameterBlock(block, 16);
    source.addEffect(std::move(effect));
    MaterialFileTestFolder folder;
    const std::string path = folder.file("fuzz.kmm");
    ASSERT_TRUE(writeMaterialFile(path, source));
    const std::vector<std::uint8_t> original = readMaterialTestFile(path);
    ASSERT_GT(original.size(), 40u);

    // Indexed by the reader's return value, which is why the lambda checks that value before
    // counting it.
    int results[3] = {0, 0, 0};
    auto tryBytes = [&](const std::vector<std::uint8_t>& bytes) {
        // An exact-size copy so that a read past the end is caught.
        auto exact = std::make_unique<std::uint8_t[]>(bytes.size());
        if (!bytes.empty()) std::memcpy(exact.get(), bytes.data(), bytes.size());
        QxMaterial m(u"");
        const int r = readMaterialBytes(exact.get(), bytes.size(), m);
        // A failed ASSERT here leaves only the lambda; the loops around it go on with the next
        // variant.
        ASSERT_TRUE(r == materialFileRead || r == materialFileDamaged);
        ++results[r];
    };
    // Starts behind the three magic bytes and moves one byte at a time, so fields are hit at
    // whatever offset they begin, along with windows that straddle two fields.
    for (std::size_t at = 3; at + 4 <= original.size(); ++at) {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value |= std::uint32_t(original[at + i]) << (8 * i);
        // The arithmetic is unsigned and wraps: for a field of 0, value - 1 becomes 0xFFFFFFFF.
        const std::uint32_t variants[] = {0u, value + 1, value - 1, std::uint32_t(original.size()),
                                          std::uint32_t(original.size() - at), 0xFFFFFFFFu,
                                          0x80000000u};
        for (std::uint32_t v : variants) {
            std::vector<std::uint8_t> bytes = original;
            for (int i = 0; i < 4; ++i) bytes[at + i] = std::uint8_t(v >> (8 * i));
            tryBytes(bytes);
        }
    }
    // The full size is left out. Size 3 leaves the bare magic, which reads successfully, while
    // sizes 0 to 2 are refused.
    for (std::size_t size = 0; size < original.size(); ++size) {
        tryBytes(std::vector<std::uint8_t>(original.begin(), original.begin() + std::ptrdiff_t(size)));
    }
    // Guards against a run in which one answer is given for everything, which would satisfy the
    // check inside the lambda.
    EXPECT_GT(results[materialFileRead], 0);
    EXPECT_GT(results[materialFileDamaged], 0);
}

} // namespace
