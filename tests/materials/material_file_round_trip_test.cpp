// Material files written and read back: every stored field, effects whose
// plug-in is not installed, the empty effect list and the file left alone by
// a failed save.

#include "material_file_test_support.h"

#include "figures/materials/QxMaterial.h"
#include "materials/material/QxMaterialFile.h"

#include <gtest/gtest.h>

namespace {

// Saves materials through the real writer and compares what the reader returns, or the raw bytes
// on disk, with what went in. This sample gives the stored fields distinct values so that two
// swapped fields would show, and it carries one effect with a parameter block and one without. The
// remaining tests look at the shadow byte, the end of the file, paths that cannot be opened and
// the replacement of an existing file. Each works in its own temporary folder.
QxMaterial materialFileSample() {
    QxMaterial m(u"真鍮 brass");
    m.setSeparateAmbient(true);
    m.setAmbient(0x00102030);
    m.setDiffuse(0x00405060);
    m.setSpecular(0x00708090);
    m.setShininess(37.5f);
    m.setEmission(0x00A0B0C0);
    // Not exactly representable in binary, unlike 37.5 or 0.25, so the trip through the file
    // changes its last digits.
    m.setEmissionPower(1.3);
    m.setOpacity(0.25f);
    m.setReflection(0.7);
    m.setReflectionColor(0x00D0E0F0);
    m.setRefraction(1.33);
    m.setRoughness(0.1);
    m.setShadowing(false);
    auto effect = std::make_unique<QxFunctionalMaterial>();
    effect->identifier = u"km.test.notInstalled";
    const std::uint8_t block[5] = {1, 2, 3, 4, 5};
    effect->setParameterBlock(block, 5);
    m.addEffect(std::move(effect));
    // No parameter block is set, so this effect has to come back with size 0 and a null data
    // pointer.
    auto empty = std::make_unique<QxFunctionalMaterial>();
    empty->identifier = u"km.test.empty";
    m.addEffect(std::move(empty));
    return m;
}

TEST(MaterialFileRoundTrip, EveryFieldComesBack) {
    MaterialFileTestFolder folder;
    const std::string path = folder.file("sample.kmm");
    const QxMaterial written = materialFileSample();
    ASSERT_TRUE(writeMaterialFile(path, written));

    QxMaterial read(u"");
    read.setSeparateAmbient(true); // the file carries both colours as they are
    ASSERT_EQ(readMaterialFile(path, read), materialFileRead);
    EXPECT_EQ(read.name, written.name);
    EXPECT_EQ(read.getAmbient(), 0x00102030u);
    EXPECT_EQ(read.getDiffuse(), 0x00405060u);
    EXPECT_EQ(read.getSpecular(), 0x00708090u);
    EXPECT_EQ(read.getEmission(), 0x00A0B0C0u);
    EXPECT_EQ(read.getReflectionColor(), 0x00D0E0F0u);
    EXPECT_EQ(read.getShininess(), 37.5f);
    EXPECT_EQ(read.getOpacity(), 0.25f);
    // The file holds four-byte floats while the getter returns a double. The value comes back as
    // the float nearest 1.3, about 1.29999995, and comparing with the double 1.3 would fail.
    EXPECT_EQ(read.getEmissionPower(), static_cast<double>(1.3f));
    EXPECT_EQ(read.getReflection(), static_cast<double>(0.7f));
    EXPECT_EQ(read.getRefraction(), static_cast<double>(1.33f));
    EXPECT_EQ(read.getRoughness(), static_cast<double>(0.1f));
    EXPECT_FALSE(read.getShadowing());
    ASSERT_EQ(read.getEffectCount(), 2);
    EXPECT_EQ(read.getEffect(0)->identifier, u"km.test.notInstalled");
    EXPECT_EQ(read.getEffect(0)->module, nullptr);
    ASSERT_EQ(read.getEffect(0)->size, 5);
    // The last byte of the block shows that it was not cut short.
    EXPECT_EQ(read.getEffect(0)->data[4], 5);
    EXPECT_EQ(read.getEffect(1)->identifier, u"km.test.empty");
    EXPECT_EQ(read.getEffect(1)->size, 0);
    EXPECT_EQ(read.getEffect(1)->data, nullptr);
}

TEST(MaterialFileRoundTrip, ShadowByteIsOneOrZero) {
    MaterialFileTestFolder folder;
    // Both passes save to the same path, so the second also replaces the first file.
    for (bool shadow : {true, false}) {
        QxMaterial m(u"s");
        m.setShadowing(shadow);
        const std::string path = folder.file("shadow.kmm");
        ASSERT_TRUE(writeMaterialFile(path, m));
        const auto bytes = readMaterialTestFile(path);
        // The casts-shadow chunk: tag 0x0100, length 1, the byte.
        const std::vector<std::uint8_t> chunk = {0x00, 0x01, 1, 0, 0, 0, std::uint8_t(shadow ? 1 : 0)};
        // Searches for the seven bytes anywhere, which keeps the test independent of the order in
        // which chunks are written.
        EXPECT_NE(std::search(bytes.begin(), bytes.end(), chunk.begin(), chunk.end()), bytes.end())
            << "shadow " << shadow;
    }
}

TEST(MaterialFileRoundTrip, EmptyEffectListIsAnEmptyChunkAtTheEnd) {
    MaterialFileTestFolder folder;
    const std::string path = folder.file("plain.kmm");
    ASSERT_TRUE(writeMaterialFile(path, QxMaterial(u"plain")));
    const auto bytes = readMaterialTestFile(path);
    // Three bytes of magic plus a six-byte header; the check also keeps the iterator arithmetic
    // below inside the vector.
    ASSERT_GE(bytes.size(), 9u);
    const std::vector<std::uint8_t> tail(bytes.end() - 6, bytes.end());
    // Tag 0x1000 with its low byte first, then a length of zero.
    EXPECT_EQ(tail, (std::vector<std::uint8_t>{0x00, 0x10, 0, 0, 0, 0}));
    EXPECT_EQ(bytes[0], 0x4D);
    EXPECT_EQ(bytes[1], 0x54);
    EXPECT_EQ(bytes[2], 0x1A);
}

TEST(MaterialFileRoundTrip, MissingFileAndUnwritablePath) {
    MaterialFileTestFolder folder;
    QxMaterial m(u"keep");
    EXPECT_EQ(readMaterialFile(folder.file("absent.kmm"), m), materialFileCannotOpen);
    EXPECT_EQ(m.name, u"keep");
    // The parent folders do not exist, so the save has to report failure rather than create them.
    EXPECT_FALSE(writeMaterialFile(folder.file("no/such/folder/x.kmm"), m));
}

TEST(MaterialFileRoundTrip, SavingReplacesTheFileWholeAndLeavesNoTemporary) {
    MaterialFileTestFolder folder;
    const std::string path = folder.file("replace.kmm");
    // Old content of 4096 filler bytes: if a save only overwrote the beginning, the rest would
    // follow the new chunks as garbage and the read below would fail.
    writeMaterialTestFile(path, std::vector<std::uint8_t>(4096, 0xEE));
    ASSERT_TRUE(writeMaterialFile(path, QxMaterial(u"new")));
    QxMaterial read(u"");
    ASSERT_EQ(readMaterialFile(path, read), materialFileRead);
    EXPECT_EQ(read.name, u"new");
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path())) {
        (void)e;
        ++entries;
    }
    // The folder belongs to this test alone, so a second entry could only be something the save
    // left behind.
    EXPECT_EQ(entries, 1);
}

} // namespace
