// The user-coordinate-system chunk of the native file.

#include "document/QxCoordinateSystemsChunk.h"
#include "document/QxUserCoordinateSystem.h"
#include "document/QxWqzFileIO.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxPart.h"
#include "figures/materials/QxTexture.h"
#include "geometry/QxTransforms.h"
#include "tests/document/wqz_test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Writer = std::function<void(QxWqzFileIO&)>;

// The file name is fixed, so a second call with the same folder writes to the same path; tests
// that write several streams use a fresh folder for each.
std::string writeStream(const WqzTestFolder& folder, const Writer& body) {
    const std::string path = folder.file("systems.kme");
    QxWqzFileIO w(true);
    w.beginWriting();
    body(w);
    w.finishWriting(path);
    return path;
}

// Reads the file's first chunk as a systems chunk; false when it has none.
bool readSystems(const std::string& path, QxNativeReadBatch& batch) {
    QxWqzFileIO r(true);
    r.openForReading(path);
    QxChunkHeader header;
    if (!r.readChunkHeader(header))
        return false;
    // The header is read but not entered here: readCoordinateSystemsChunk receives it and deals
    // with the chunk itself.
    EXPECT_EQ(header.tag, wqzChunkCoordinateSystems);
    readCoordinateSystemsChunk(r, header, batch);
    return true;
}

// A turn about z in the upper left 2 x 2 part and the translation in the last column. Values such
// as 0.1 and 1 / 3 have no exact binary form, so a detour through float would change them.
Qx3DTMatrix turnedAndMoved(double angle, double x) {
    Qx3DTMatrix m;
    setIdentityMatrix(m);
    m(0, 0) = std::cos(angle);
    m(0, 1) = -std::sin(angle);
    m(1, 0) = std::sin(angle);
    m(1, 1) = std::cos(angle);
    m(0, 3) = x;
    m(1, 3) = 0.1;
    return m;
}

// Twelve of the sixteen values make a complete matrix chunk; a smaller count makes a truncated
// one, as the eleven used in the last test.
void writeMatrixChunk(QxWqzFileIO& w, const Qx3DTMatrix& m, int values = 12) {
    w.beginChunk(0x4720);
    for (int i = 0; i < values; ++i)
        w.writeDouble(m.data()[i]);
    w.endChunk();
}

void writeNameChunk(QxWqzFileIO& w, const std::u16string& name) {
    w.beginChunk(0x4710);
    w.writeString(name);
    w.endChunk();
}

} // namespace

TEST(CoordinateSystemsChunk, SystemsRoundTripWithDoublePrecision) {
    WqzTestFolder folder;
    Qx3DTMatrix identity;
    setIdentityMatrix(identity);
    QxUserCoordinateSystem world(u"World", identity);
    QxUserCoordinateSystem first(u"作業面", turnedAndMoved(0.3, 1.0 / 3.0));
    first.extraData = std::make_unique<QxExtraDataStore>();
    const std::uint8_t bytes[] = {1, 2, 3};
    first.extraData->set(u"km.tag", bytes, 3);
    QxUserCoordinateSystem second(u"B", turnedAndMoved(-1.2, 7));
    const std::string path = writeStream(folder, [&](QxWqzFileIO& w) {
        writeCoordinateSystemsChunk(w, {&world, &first, &second});
    });

    QxNativeReadBatch batch;
    ASSERT_TRUE(readSystems(path, batch));
    // Three systems go in and two come out, because the world system is not written. The system
    // called first is therefore at index 0.
    ASSERT_EQ(batch.coordinateSystems.size(), 2u);
    const QxUserCoordinateSystem& a = *batch.coordinateSystems[0];
    EXPECT_EQ(a.name, u"作業面");
    // Exact comparison on purpose: the doubles must come back bit for bit, not just close.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(a.systemToWorld().data()[i], first.systemToWorld().data()[i]) << i;
    ASSERT_NE(a.extraData, nullptr);
    EXPECT_EQ(a.extraData->getSize(u"km.tag"), 3);
    EXPECT_EQ(batch.coordinateSystems[1]->name, u"B");
    // A system without extra data comes back with a null pointer and not with an empty store.
    EXPECT_EQ(batch.coordinateSystems[1]->extraData, nullptr);
}

TEST(CoordinateSystemsChunk, OnlyWorldWritesNothing) {
    WqzTestFolder folder;
    Qx3DTMatrix identity;
    setIdentityMatrix(identity);
    QxUserCoordinateSystem world(u"World", identity);
    const std::string path =
        writeStream(folder, [&](QxWqzFileIO& w) { writeCoordinateSystemsChunk(w, {&world}); });
    QxNativeReadBatch batch;
    // False means that no chunk header was found: the writer leaves out the whole chunk instead of
    // writing an empty one.
    EXPECT_FALSE(readSystems(path, batch));
}

TEST(CoordinateSystemsChunk, RecordsWithoutNameOrMatrixTakeThePreviousOnes) {
    WqzTestFolder folder;
    const Qx3DTMatrix m = turnedAndMoved(0.5, 2);
    const Qx3DTMatrix n = turnedAndMoved(1.0, -4);
    const std::string path = writeStream(folder, [&](QxWqzFileIO& w) {
        w.beginChunk(wqzChunkCoordinateSystems);
        w.beginChunk(0x4701);
        w.endChunk(); // nothing yet: empty name, identity
        w.beginChunk(0x4701);
        writeNameChunk(w, u"A");
        writeMatrixChunk(w, m);
        w.endChunk();
        // The missing matrix is carried over from the record before, so this system becomes B with
        // matrix m. The next record has a matrix but no name and becomes B with matrix n.
        w.beginChunk(0x4701);
        writeNameChunk(w, u"B");
        w.endChunk();
        w.beginChunk(0x4701);
        writeMatrixChunk(w, n);
        // Given a payload, so that the reader has to step over its contents and still find the end
        // of the record and of the outer chunk.
        w.beginChunk(0x4799); // unknown: skipped
        w.writeInt32(5);
        w.endChunk();
        w.endChunk();
        w.endChunk();
    });
    QxNativeReadBatch batch;
    ASSERT_TRUE(readSystems(path, batch));
    ASSERT_EQ(batch.coordinateSystems.size(), 4u);
    const auto& s = batch.coordinateSystems;
    EXPECT_EQ(s[0]->name, u"");
    EXPECT_EQ(s[0]->systemToWorld()(0, 0), 1.0);
    EXPECT_EQ(s[2]->name, u"B");
    EXPECT_EQ(s[2]->systemToWorld()(0, 3), m(0, 3));
    EXPECT_EQ(s[3]->name, u"B");
    EXPECT_EQ(s[3]->systemToWorld()(0, 3), n(0, 3));
}

TEST(CoordinateSystemsChunk, TruncatedMatrixOrNameIsDamage) {
    const std::pair<const char*, Writer> cases[] = {
        {"eleven doubles", [](QxWqzFileIO& w) { writeMatrixChunk(w, turnedAndMoved(0, 0), 11); }},
        {"name without its text",
         [](QxWqzFileIO& w) {
             w.beginChunk(0x4710);
             // The chunk ends after these two bytes, where the name's text should follow.
             w.writeInt16(0x0510);
             w.endChunk();
         }},
    };
    for (const auto& [name, body] : cases) {
        // Created inside the loop, since both cases write a file of the same name.
        WqzTestFolder folder;
        const std::string path = writeStream(folder, [&](QxWqzFileIO& w) {
            w.beginChunk(wqzChunkCoordinateSystems);
            w.beginChunk(0x4701);
            body(w);
            w.endChunk();
            w.endChunk();
        });
        QxNativeReadBatch batch;
        // Stays -1 if nothing is thrown, which tells a read that accepted the damage from one that
        // failed with a different code.
        int code = -1;
        try {
            readSystems(path, batch);
        } catch (const QxException<int>& e) {
            code = e.code();
        }
        EXPECT_EQ(code, 1) << name;
    }
}
