// The frame of the figure records: common chunks, references, visibility,
// extra data, dispatch by tag and what is never written.

#include "document/QxFigureRecords.h"
#include "figures/groups/QxJointFigure.h"
#include "figures/basic/QxLightFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "mesh/QxTriangleFigure.h"
#include "tests/document/figure_records_support.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// A point record by hand: the common chunks given, then the position.
void writePointRecord(QxWqzFileIO& io, std::optional<std::int32_t> material,
                      std::optional<std::int32_t> group, std::optional<std::uint8_t> hiddenByte,
                      double x = 1.0) {
    // The order counts: material, group and hidden chunks come before the position, which is
    // written straight into the record without a chunk of its own. An empty optional writes no
    // chunk at all, which is a different case from a chunk holding 0.
    io.beginChunk(0x5110);
    if (material)
        io.writeMaterialIndexChunk(*material);
    if (group)
        io.writeGroupIdChunk(*group);
    if (hiddenByte) {
        io.beginChunk(wqzChunkHidden);
        // The byte is written as given, so tests can store values other than 0 and 1.
        io.writeBytes(&*hiddenByte, 1);
        io.endChunk();
    }
    io.writePoint3(x, 2.0, 3.0);
    io.endChunk();
}

} // namespace

TEST(FigureRecords, TablesFindEveryBasicKindByTypeAndTagAndNoJoint) {
    const struct {
        int type;
        std::uint16_t tag;
    } rows[] = {{kFigurePoint, 0x5110},       {kFigureLineSegment, 0x5118},
                {kFigureTriangle, 0x5120},    {kFigurePolyline, 0x5128},
                {kFigureArc, 0x5138},         {kFigureText, 0x513B},
                {kFigureLight, 0x5190},       {kFigureCameraPath, 0x51A0},
                {kFigureHeightField, 0x51B0}, {kFigurePart, 0x51B8}};
    for (const auto& row : rows) {
        const QxFigureRecordKind* byType = findFigureRecordKindByType(row.type);
        ASSERT_NE(byType, nullptr) << row.type;
        EXPECT_EQ(byType->tag, row.tag);
        // Comparing the pointers shows that both lookups reach the same table entry, not just two
        // entries with equal contents.
        EXPECT_EQ(findFigureRecordKindByTag(row.tag), byType);
        // Light, camera path and part figure carry no material.
        const bool withMaterial =
            row.type != kFigureLight && row.type != kFigureCameraPath && row.type != kFigurePart;
        EXPECT_EQ(byType->hasMaterial, withMaterial) << row.type;
    }
    EXPECT_EQ(findFigureRecordKindByType(kFigureJoint), nullptr);
    // 0x5111 is the direct neighbour of the point's 0x5110, so the lookup has to match the whole
    // tag and may not settle for the nearest one.
    EXPECT_EQ(findFigureRecordKindByTag(0x5111), nullptr);
}

TEST(FigureRecords, MaterialReferenceResolvesThroughTheBatch) {
    struct Case {
        std::optional<std::int32_t> reference;
        int expectedMaterial; // -1 default, k: batch material k, -2: damaged
    };
    // A stored reference counts from 1 while the batch vector counts from 0, so reference 2 gives
    // batch material 1. With two materials prepared, 3 is the first number out of range. A missing
    // chunk and a stored 0 both lead to the default material; negative and huge numbers are
    // damage.
    const Case cases[] = {{std::nullopt, -1}, {0, -1},         {1, 0}, {2, 1}, {3, -2},
                          {-1, -2},           {0x7FFFFFFF, -2}};
    for (const Case& c : cases) {
        // A new file object per case gives each one its own folder and default material, so no
        // case sees the stream of another.
        FigureRecordFile file;
        file.writeFiguresChunkBody([&](QxWqzFileIO& io) {
            writePointRecord(io, c.reference, std::nullopt, std::nullopt);
        });
        QxNativeReadBatch batch;
        file.prepare(batch);
        // errorCodeOf gives -1 when nothing was thrown, so -1 means success here and 1 means the
        // damaged-file error.
        const int code = errorCodeOf([&] { file.readFigures(batch); });
        if (c.expectedMaterial == -2) {
            // The -99 only labels the case without a reference in a failure message; it is never
            // written to the stream.
            EXPECT_EQ(code, 1) << c.reference.value_or(-99);
            continue;
        }
        ASSERT_EQ(code, -1);
        ASSERT_EQ(batch.figures.size(), 1u);
        QxMaterial* expected =
            c.expectedMaterial < 0
                ? &file.defaultMaterial
                : batch.materials[static_cast<std::size_t>(c.expectedMaterial)].get();
        EXPECT_EQ(batch.figures[0]->getMaterial(), expected) << c.reference.value_or(-99);
    }
}

TEST(FigureRecords, GroupReferenceMakesTheFigureAMemberOrDamagesTheFile) {
    struct Case {
        std::int32_t reference;
        int expectedGroup; // -1 none, k: batch group k, -2 damaged
    };
    // Groups count like materials, from 1 in the file and from 0 in the batch, but 0 means no
    // group here, as there is no default to fall back on.
    const Case cases[] = {{0, -1}, {1, 0}, {2, 1}, {3, -2}, {-1, -2}};
    for (const Case& c : cases) {
        FigureRecordFile file;
        file.writeFiguresChunkBody(
            [&](QxWqzFileIO& io) { writePointRecord(io, 1, c.reference, std::nullopt); });
        QxNativeReadBatch batch;
        file.prepare(batch);
        const int code = errorCodeOf([&] { file.readFigures(batch); });
        if (c.expectedGroup == -2) {
            EXPECT_EQ(code, 1) << c.reference;
            // A bad group number must leave nothing half done: the figure is not in the batch, and
            // neither group has gained a member that would point to a discarded figure.
            EXPECT_TRUE(batch.figures.empty());
            for (const auto& g : batch.groups)
                EXPECT_EQ(g->getMemberCount(), 0);
            continue;
        }
        ASSERT_EQ(code, -1);
        ASSERT_EQ(batch.figures.size(), 1u);
        QxModelFigure* figure = batch.figures[0].get();
        if (c.expectedGroup < 0) {
            EXPECT_EQ(figure->getGroup(), nullptr);
            continue;
        }
        QxGroupNode* group = batch.groups[static_cast<std::size_t>(c.expectedGroup)].get();
        EXPECT_EQ(figure->getGroup(), group);
        // The link is checked from both ends, since the figure's group pointer and the group's
        // member list have to agree.
        EXPECT_TRUE(group->isMember(figure));
    }
}

TEST(FigureRecords, HiddenByteIsVisibleOnlyForExactlyOne) {
    // Without the chunk the figure is visible. With it, only the value 1 means visible, so 2 and
    // 255 hide the figure just as 0 does; a plain test for non-zero would get these two wrong.
    const struct {
        std::optional<std::uint8_t> byte;
        bool visible;
    } cases[] = {{std::nullopt, true}, {0, false}, {1, true}, {2, false}, {255, false}};
    for (const auto& c : cases) {
        FigureRecordFile file;
        file.writeFiguresChunkBody(
            [&](QxWqzFileIO& io) { writePointRecord(io, 0, std::nullopt, c.byte); });
        QxNativeReadBatch batch;
        file.prepare(batch);
        ASSERT_TRUE(file.readFigures(batch));
        ASSERT_EQ(batch.figures.size(), 1u);
        EXPECT_EQ(batch.figures[0]->isVisible(), c.visible) << int(c.byte.value_or(99));
        EXPECT_FALSE(batch.figures[0]->isSelected());
    }
}

TEST(FigureRecords, HiddenSelectedFiguresComeBackHiddenAndUnselected) {
    FigureRecordFile file;
    QxPointFigure shown(Qx3DPoint(1, 2, 3), file.materials[0].get());
    QxPointFigure hidden(Qx3DPoint(4, 5, 6), file.materials[1].get());
    hidden.select(true);
    hidden.setVisible(false);
    QxLightFigure light;
    light.select(true);
    light.setVisible(false);
    // The light is included because its hidden chunk sits elsewhere in the record than the
    // point's, so both ways of storing the state go through the round trip.
    auto batch = file.roundTrip({&shown, &hidden, &light});
    ASSERT_EQ(batch->figures.size(), 3u);
    EXPECT_TRUE(batch->figures[0]->isVisible());
    for (int i : {1, 2}) {
        EXPECT_FALSE(batch->figures[i]->isVisible()) << i;
        EXPECT_FALSE(batch->figures[i]->isSelected()) << i;
    }
    // The second material has number 2 in the write context, and that number leads back to index 1
    // of the batch, a different object from the one written.
    EXPECT_EQ(batch->figures[1]->getMaterial(), batch->materials[1].get());
}

TEST(FigureRecords, VisibleFigureHasNoHiddenChunkAndHiddenOneStoresZero) {
    FigureRecordFile file;
    QxPointFigure shown(Qx3DPoint(1, 2, 3), nullptr);
    QxPointFigure hidden(Qx3DPoint(1, 2, 3), nullptr);
    hidden.setVisible(false);
    file.writeFigures({&shown, &hidden});
    // The stream is taken apart by hand here, because reading it through readFigures would show
    // only the resulting visibility and not which bytes were stored.
    QxWqzFileIO io(true);
    io.openForReading(file.path);
    QxChunkHeader chunk;
    ASSERT_TRUE(io.readChunkHeader(chunk));
    io.enterChunk(chunk);
    std::vector<std::vector<std::uint8_t>> hiddenBytes;
    for (int record = 0; record < 2; ++record) {
        QxChunkHeader header;
        ASSERT_TRUE(io.readChunkHeader(header));
        io.enterChunk(header);
        // One entry per record, left empty unless a hidden chunk turns up, so a missing chunk and
        // a stored zero stay distinguishable at the end.
        hiddenBytes.emplace_back();
        // Material chunk first, then (when hidden) the hidden chunk.
        QxChunkHeader sub;
        ASSERT_TRUE(io.readChunkHeader(sub));
        EXPECT_EQ(sub.tag, wqzChunkMaterialIndex);
        io.skipChunk(sub);
        std::uint16_t tag = 0;
        // The tag is read on its own because a visible point has no further chunk at this place:
        // the next two bytes are then the type mark in front of its coordinates, and reading a
        // whole chunk header would take coordinate bytes for a length.
        ASSERT_TRUE(io.readInt16(tag));
        if (tag == wqzChunkHidden) {
            std::uint32_t length = 0;
            ASSERT_TRUE(io.readUInt32(length));
            // The length counts only the payload, so the single visibility byte gives a length of
            // 1 and a vector of one element.
            hiddenBytes.back().resize(length);
            ASSERT_TRUE(io.readBytes(hiddenBytes.back().data(), length));
        } else {
            EXPECT_EQ(tag, wqzTypePoint);
        }
        // Leaving the record passes over whatever was not read, here the coordinates, so that the
        // next turn starts at the second record's header.
        io.leaveChunk();
    }
    EXPECT_TRUE(hiddenBytes[0].empty());
    EXPECT_EQ(hiddenBytes[1], std::vector<std::uint8_t>{0});
}

TEST(FigureRecords, LightKeepsItsHiddenChunkInsideTheKindChunk) {
    FigureRecordFile file;
    QxLightFigure light;
    light.setVisible(false);
    // The second group is used, so the reference stored is 2 and has to come back as index 1,
    // which a reader that always took the first group would fail.
    light.setGroup(file.groups[1].get());
    file.writeFigures({&light});
    QxWqzFileIO io(true);
    io.openForReading(file.path);
    QxChunkHeader chunk, record, sub;
    ASSERT_TRUE(io.readChunkHeader(chunk));
    io.enterChunk(chunk);
    ASSERT_TRUE(io.readChunkHeader(record));
    EXPECT_EQ(record.tag, 0x5190);
    io.enterChunk(record);
    std::vector<std::uint16_t> recordTags;
    // The loop ends at the end of the entered record, when no further header can be read. Each
    // chunk therefore has to be skipped or left before the next turn.
    while (io.readChunkHeader(sub)) {
        recordTags.push_back(sub.tag);
        if (sub.tag != 0x5800) {
            io.skipChunk(sub);
            continue;
        }
        io.enterChunk(sub);
        // A 32-bit value precedes the nested chunk and has to be consumed first, or its bytes
        // would be taken for the nested header.
        std::int32_t kind = -1;
        ASSERT_TRUE(io.readInt32(kind));
        QxChunkHeader nested;
        ASSERT_TRUE(io.readChunkHeader(nested));
        EXPECT_EQ(nested.tag, wqzChunkHidden);
        io.leaveChunk();
    }
    ASSERT_GE(recordTags.size(), 2u);
    EXPECT_EQ(recordTags[0], wqzChunkGroupId);
    EXPECT_EQ(recordTags[1], 0x5800);
    // Neither chunk may appear at the record's own level: the hidden state belongs inside 0x5800,
    // and a light has no material reference.
    for (std::uint16_t tag : recordTags) {
        EXPECT_NE(tag, wqzChunkHidden);
        EXPECT_NE(tag, wqzChunkMaterialIndex);
    }
    // The pass by hand ends here; readFigures below opens the same path again with a reader of its
    // own.
    io.closeReading();

    QxNativeReadBatch batch;
    file.prepare(batch);
    ASSERT_TRUE(file.readFigures(batch));
    ASSERT_EQ(batch.figures.size(), 1u);
    EXPECT_FALSE(batch.figures[0]->isVisible());
    EXPECT_EQ(batch.figures[0]->getGroup(), batch.groups[1].get());
    // The batch does have a default material, but a kind without materials must not be given it.
    EXPECT_EQ(batch.figures[0]->getMaterial(), nullptr);
}

TEST(FigureRecords, UnknownRecordTagsAndSubChunksAreSkipped) {
    FigureRecordFile file;
    file.writeFiguresChunkBody([](QxWqzFileIO& io) {
        // The x values 1.0 and 2.0 tell the two real points apart, so the checks at the end also
        // show that their order is kept.
        writePointRecord(io, 0, std::nullopt, std::nullopt, 1.0);
        // 0x5111 lies in the range of record tags but names no kind.
        io.beginChunk(0x5111);
        io.writeInt32(12345);
        io.writePoint3(9, 9, 9);
        io.endChunk();
        io.beginChunk(0x7777);
        io.endChunk();
        // A point record with a sub-chunk it does not know.
        io.beginChunk(0x5110);
        // This chunk stands before the coordinates. If it were not skipped by its full length, the
        // point would be read from the wrong bytes and x would not be 2.0.
        io.beginChunk(0x51FF);
        io.writeInt32(-1);
        io.endChunk();
        io.writePoint3(2.0, 2.0, 3.0);
        io.endChunk();
    });
    QxNativeReadBatch batch;
    file.prepare(batch);
    ASSERT_TRUE(file.readFigures(batch));
    // Two figures from four records: the unknown ones, including the empty 0x7777, add nothing and
    // raise no error.
    ASSERT_EQ(batch.figures.size(), 2u);
    EXPECT_EQ(static_cast<QxPointFigure&>(*batch.figures[0]).getPoint().x, 1.0);
    EXPECT_EQ(static_cast<QxPointFigure&>(*batch.figures[1]).getPoint().x, 2.0);
}

TEST(FigureRecords, ExtraDataTravelsWithTheFigure) {
    FigureRecordFile file;
    QxPointFigure plain(Qx3DPoint(), nullptr);
    QxPointFigure tagged(Qx3DPoint(), nullptr);
    // The 0 in the middle and the 255 at the end would show data cut at a zero byte or values
    // changed by a sign.
    const unsigned char bytes[] = {1, 2, 3, 0, 255};
    tagged.setExtraData(u"plug-in data", bytes, sizeof bytes);
    auto batch = file.roundTrip({&plain, &tagged});
    ASSERT_EQ(batch->figures.size(), 2u);
    EXPECT_EQ(batch->figures[0]->getExtraData(), nullptr);
    unsigned char back[8] = {};
    int needed = 0;
    // The buffer has room for 8 bytes and the data takes 5, so needed has to report the stored
    // size and not the size of the buffer.
    ASSERT_TRUE(batch->figures[1]->readExtraData(u"plug-in data", back, sizeof back, needed));
    EXPECT_EQ(needed, 5);
    EXPECT_EQ(std::vector<unsigned char>(back, back + 5),
              std::vector<unsigned char>(bytes, bytes + 5));
}

TEST(FigureRecords, JointFiguresAreNeverWritten) {
    FigureRecordFile file;
    QxGroupNode joint(u"joint", 2);
    QxJointFigure jointFigure(joint);
    EXPECT_FALSE(isFigureRecordWritten(jointFigure));
    // Only joints: no figures chunk at all.
    file.writeFigures({&jointFigure});
    QxNativeReadBatch batch;
    file.prepare(batch);
    // readFigures returns false because the stream holds no chunk. The batch stays empty, which is
    // why it can be used again below.
    EXPECT_FALSE(file.readFigures(batch));

    QxPointFigure point(Qx3DPoint(1, 1, 1), nullptr);
    // Joints on both sides of the point show that they are passed over one by one and do not end
    // the writing. The same path is written again, replacing the empty stream.
    file.writeFigures({&jointFigure, &point, &jointFigure});
    ASSERT_TRUE(file.readFigures(batch));
    ASSERT_EQ(batch.figures.size(), 1u);
    EXPECT_EQ(batch.figures[0]->getType(), kFigurePoint);
}

TEST(FigureRecords, TextureReferenceZeroIsNoTextureOutOfRangeIsDamage) {
    const struct {
        std::int32_t reference;
        // With one texture in the batch, reference 1 is index 0 and 2 is already out of range.
        // Reference 0 is valid and keeps the mapping with a null texture, so the coordinates are
        // not lost.
        int expected; // -2 damaged, -1 mapping without texture, k: batch texture k
    } cases[] = {{0, -1}, {1, 0}, {2, -2}, {-1, -2}};
    for (const auto& c : cases) {
        FigureRecordFile file;
        file.writeFiguresChunkBody([&](QxWqzFileIO& io) {
            io.beginChunk(0x5120);
            // The mapping holds the texture number and then one coordinate pair for each of the
            // three corners.
            io.beginChunk(0x5330);
            io.writeInt32(c.reference);
            for (int k = 0; k < 3; ++k)
                io.writeFloat2(0.5f, 0.5f);
            io.endChunk();
            io.endChunk();
        });
        QxNativeReadBatch batch;
        file.prepare(batch);
        const int code = errorCodeOf([&] { file.readFigures(batch); });
        if (c.expected == -2) {
            EXPECT_EQ(code, 1) << c.reference;
            EXPECT_TRUE(batch.figures.empty());
            continue;
        }
        ASSERT_EQ(code, -1);
        ASSERT_EQ(batch.figures.size(), 1u);
        const QxTriangleTexCoords* mapping =
            static_cast<QxTriangleFigure&>(*batch.figures[0]).getStoredTextureMapping();
        // A fatal check, because the lines after it read through the pointer.
        ASSERT_NE(mapping, nullptr);
        EXPECT_EQ(mapping->texture, c.expected < 0 ? nullptr : batch.textures[0].get());
        // The last corner is checked, since it comes out right only if the pairs before it were
        // read in full; 0.5 has an exact float value, so plain equality will do.
        EXPECT_EQ(mapping->u[2], 0.5f);
    }
}

TEST(FigureRecords, RecordCutShortIsDamage) {
    FigureRecordFile file;
    file.writeFiguresChunkBody([](QxWqzFileIO& io) {
        io.beginChunk(0x5118);
        // A segment start holding only two of its three floats.
        io.beginChunk(0x5311);
        // After the type mark the chunk holds 8 bytes of coordinates where three floats need 12.
        // Both chunks are closed properly, so their lengths fit what was written and only the
        // content is too short; reading on past the end must be reported as damage.
        io.writeInt16(wqzTypePoint);
        io.writeFloat(1.0f);
        io.writeFloat(2.0f);
        io.endChunk();
        io.endChunk();
    });
    QxNativeReadBatch batch;
    file.prepare(batch);
    EXPECT_EQ(errorCodeOf([&] { file.readFigures(batch); }), 1);
}
