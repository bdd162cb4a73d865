// The parts chunk of the native file: part records, their member figures and
// the references between parts.

#include "document/QxPartsChunk.h"
#include "document/QxWqzFileIO.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/materials/QxTexture.h"
#include "metaball/QxMetaBallFigure.h"
#include "tests/document/wqz_test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

std::string writeParts(const WqzTestFolder& folder, const std::vector<QxPart*>& parts,
                       bool selectionWriter = false) {
    QxNativeWriteContext context;
    // Parts are numbered from 1 in list order, and all of them before the chunk is written, so a
    // part can refer to one that comes later in the list.
    for (std::size_t i = 0; i < parts.size(); ++i)
        context.partNumbers[parts[i]] = static_cast<std::int32_t>(i + 1);
    context.selectionWriter = selectionWriter;
    const std::string path = folder.file("parts.kme");
    QxWqzFileIO w(true);
    w.beginWriting();
    writePartsChunk(w, parts, context);
    w.finishWriting(path);
    return path;
}

// Reads the file's first chunk as a parts chunk; the damaged-file code, or 0.
int readParts(const std::string& path, QxNativeReadBatch& batch) {
    // Three kinds of result: -1 when the first chunk is missing or is no parts chunk, the
    // exception's code when the reader throws one, and 0 for a good read. An exception of another
    // type passes through and fails the test.
    try {
        QxWqzFileIO r(true);
        r.openForReading(path);
        QxChunkHeader header;
        if (!r.readChunkHeader(header) || header.tag != wqzChunkParts)
            return -1;
        readPartsChunk(r, header, batch);
    } catch (const QxException<int>& e) {
        return e.code();
    }
    return 0;
}

// A part figure partsChunkPlacing `part` moved by `offset` (its box is computed now).
QxModelFigure* partsChunkPlacing(QxPart* part, const Qx3DPoint& offset = {0, 0, 0}) {
    auto* reference = new QxPartReference(part);
    // Only the first three values vary between tests; the other six stay fixed, so the placed part
    // is just shifted.
    reference->setPlacement(offset.x, offset.y, offset.z, 0, 0, 0, 1, 1, 1);
    return new QxPartFigure(reference);
}

struct ReadBatch {
    // Declared before the batch, so it is destroyed after it: the batch keeps a pointer to this
    // member. For the same reason a copied ReadBatch would still point at the material of the one
    // it was copied from.
    QxMaterial material{u"デフォルト"};
    QxNativeReadBatch batch;
    ReadBatch() { batch.defaultMaterial = &material; }
};

} // namespace

TEST(PartsChunk, PartPlacingALaterPartRefersToItAfterItsBox) {
    WqzTestFolder folder;
    QxPart a;
    QxPart b;
    QxPart empty;
    a.name = u"A";
    b.name = u"B";
    empty.name = u"空";
    // B gets its figures before A places it, because the placing figure takes its box when it is
    // made.
    b.setFigures({new QxPointFigure(Qx3DPoint(1, 2, 3))}, true);
    a.setFigures({new QxPointFigure(Qx3DPoint(0, 0, 0)), partsChunkPlacing(&b, {10, 0, 0})}, true);
    a.extraData = std::make_unique<QxExtraDataStore>();
    const std::uint8_t bytes[] = {9};
    a.extraData->set(u"km.note", bytes, 1);
    const std::string path = writeParts(folder, {&a, &b, &empty});

    ReadBatch read;
    ASSERT_EQ(readParts(path, read.batch), 0);
    const auto& parts = read.batch.parts;
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0]->name, u"A");
    EXPECT_EQ(parts[2]->name, u"空");
    EXPECT_TRUE(parts[2]->figures.empty());
    ASSERT_NE(parts[0]->extraData, nullptr);
    EXPECT_EQ(parts[0]->extraData->getSize(u"km.note"), 1);
    ASSERT_EQ(parts[0]->figures.size(), 2u);
    ASSERT_EQ(parts[0]->figures[1]->getType(), kFigurePart);
    const auto* figure = static_cast<const QxPartFigure*>(parts[0]->figures[1]);
    // The reference has to lead to the part just read into the batch, not to the local b that was
    // written.
    EXPECT_EQ(figure->getPart(), parts[1].get());
    // A's box reaches over B's point placed at x + 10: B's box was there first.
    EXPECT_NEAR(parts[0]->box[0], 11.0, 1e-4);
    EXPECT_NEAR(parts[0]->box[2], 3.0, 1e-4);
    EXPECT_NEAR(parts[0]->box[3], 0.0, 1e-4);
    // The numbers are used up by the parts chunk.
    EXPECT_TRUE(read.batch.partFigureNumbers.empty());
}

TEST(PartsChunk, PartPlacingItselfIsDamage) {
    struct Case {
        const char* name;
        int parts;
        // placements[i]: the part that part i places (-1: none).
        std::vector<int> placements;
        int expectedCode;
    };
    // In "through two parts", part 0 places 2, 2 places 1 and 1 places 0 again, a closed loop that
    // must be reported with code 1. The chain runs 0, 1, 2 and stops there, so it reads without
    // error although its references also point forward.
    const Case cases[] = {
        {"itself", 1, {0}, 1},
        {"through another part", 2, {1, 0}, 1},
        {"through two parts", 3, {2, 0, 1}, 1},
        {"a chain", 3, {1, 2, -1}, 0},
    };
    for (const Case& c : cases) {
        WqzTestFolder folder;
        std::vector<std::unique_ptr<QxPart>> owned;
        std::vector<QxPart*> parts;
        // All parts exist before the first placement is made, since a part may place one with a
        // higher index.
        for (int i = 0; i < c.parts; ++i) {
            owned.push_back(std::make_unique<QxPart>());
            parts.push_back(owned.back().get());
        }
        for (int i = 0; i < c.parts; ++i) {
            // A point of its own keeps each part from being empty, whatever it places.
            std::vector<QxModelFigure*> members{new QxPointFigure(Qx3DPoint(i, 0, 0))};
            if (c.placements[i] >= 0)
                members.push_back(partsChunkPlacing(parts[c.placements[i]]));
            parts[i]->setFigures(members, true);
        }
        const std::string path = writeParts(folder, parts);
        ReadBatch read;
        EXPECT_EQ(readParts(path, read.batch), c.expectedCode) << c.name;
    }
}

TEST(PartsChunk, SelectionWriterLeavesOutExtraDataAndMetaballsAreNotRestored) {
    for (bool selection : {false, true}) {
        WqzTestFolder folder;
        QxPart part;
        part.name = u"P";
        part.extraData = std::make_unique<QxExtraDataStore>();
        const std::uint8_t bytes[] = {1, 2};
        part.extraData->set(u"km.x", bytes, 2);
        // The metaball sits between two points, so the test also shows that the figure after it is
        // still read: three members go in and two points come out, with either writer.
        part.setFigures({new QxPointFigure(Qx3DPoint(1, 1, 1)), new QxMetaBallFigure(),
                         new QxPointFigure(Qx3DPoint(2, 2, 2))},
                        true);
        const std::string path = writeParts(folder, {&part}, selection);
        ReadBatch read;
        ASSERT_EQ(readParts(path, read.batch), 0);
        const QxPart& p = *read.batch.parts[0];
        // Extra data is expected back from the ordinary writer and absent from the selection
        // writer.
        EXPECT_EQ(p.extraData != nullptr, !selection);
        ASSERT_EQ(p.figures.size(), 2u);
        EXPECT_EQ(p.figures[0]->getType(), kFigurePoint);
        EXPECT_EQ(p.figures[1]->getType(), kFigurePoint);
    }
}

TEST(PartsChunk, PartFigureWithoutAStoredPartKeepsNone) {
    WqzTestFolder folder;
    QxPart a;
    // A reference without a part is still written as a figure. Reading keeps that figure in its
    // part and leaves its part pointer null, rather than dropping it or reporting damage.
    a.setFigures({partsChunkPlacing(nullptr)}, true);
    const std::string path = writeParts(folder, {&a});
    ReadBatch read;
    ASSERT_EQ(readParts(path, read.batch), 0);
    ASSERT_EQ(read.batch.parts[0]->figures.size(), 1u);
    EXPECT_EQ(static_cast<const QxPartFigure*>(read.batch.parts[0]->figures[0])->getPart(),
              nullptr);
}
