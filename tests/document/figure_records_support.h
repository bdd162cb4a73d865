#pragma once
// Writing figure records into a small document and reading them back into a
// read batch that looks as if the file's materials, textures, groups and
// parts had been read before the figures.

#include "document/QxFigureRecords.h"
#include "document/QxWqzFileIO.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxPart.h"
#include "figures/materials/QxTexture.h"
#include "tests/document/wqz_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Runs f and returns the code of the QxException<int> it raises (-1 when none).
template <typename F> int errorCodeOf(F&& f) {
    try {
        f();
    } catch (const QxException<int>& e) {
        EXPECT_EQ(e.message(), e.code() == 1 ? std::u16string(wqzDamagedMessage) : e.message());
        return e.code();
    }
    return -1;
}

class FigureRecordFile {
public:
    // Objects of the "document" being written, numbered in the write context:
    // materials 1 and 2, groups 1 and 2, texture 1 and part 1.
    FigureRecordFile() {
        for (int i = 0; i < 2; ++i) {
            materials.push_back(std::make_unique<QxMaterial>(u"m" + std::u16string(1, u'1' + i)));
            context.materialNumbers[materials.back().get()] = i + 1;
            groups.push_back(std::make_unique<QxGroupNode>());
            context.groupNumbers[groups.back().get()] = i + 1;
        }
        texture = std::make_unique<QxTexture>();
        context.textureNumbers[texture.get()] = 1;
        part = std::make_unique<QxPart>();
        context.partNumbers[part.get()] = 1;
    }

    // Prepares `batch` like the chunks before the figures would: the default
    // material, two materials, two groups, one texture and one part.
    void prepare(QxNativeReadBatch& batch) {
        batch.defaultMaterial = &defaultMaterial;
        for (int i = 0; i < 2; ++i) {
            batch.materials.push_back(std::make_unique<QxMaterial>(u"read"));
            batch.groups.push_back(std::make_unique<QxGroupNode>());
        }
        batch.textures.push_back(std::make_unique<QxTexture>());
        batch.textureByNumber.push_back(batch.textures.back().get());
        batch.parts.push_back(std::make_unique<QxPart>());
    }

    // A document whose stream is what `body` writes.
    template <typename Body> void writeStream(Body&& body) {
        QxWqzFileIO io(true);
        io.beginWriting();
        body(io);
        io.finishWriting(path);
    }

    void writeFigures(const std::vector<QxModelFigure*>& figures) {
        writeStream([&](QxWqzFileIO& io) { writeFiguresChunk(io, figures, context); });
    }

    // A figures chunk holding whatever `body` writes (hand-made records).
    template <typename Body> void writeFiguresChunkBody(Body&& body) {
        writeStream([&](QxWqzFileIO& io) {
            io.beginChunk(wqzChunkFigures);
            body(io);
            io.endChunk();
        });
    }

    // Reads the figures chunk, which must be the first chunk, into the batch's
    // figures. False when the stream has no chunk at all.
    bool readFigures(QxNativeReadBatch& batch) {
        QxWqzFileIO io(true);
        io.openForReading(path);
        QxChunkHeader header;
        if (!io.readChunkHeader(header))
            return false;
        EXPECT_EQ(header.tag, wqzChunkFigures);
        io.enterChunk(header);
        readFigureRecords(io, batch, batch.figures);
        io.leaveChunk();
        return true;
    }

    // Writes the figures, reads them into a prepared batch and returns it.
    std::unique_ptr<QxNativeReadBatch> roundTrip(const std::vector<QxModelFigure*>& figures) {
        writeFigures(figures);
        auto batch = std::make_unique<QxNativeReadBatch>();
        prepare(*batch);
        readFigures(*batch);
        return batch;
    }

    WqzTestFolder folder;
    std::string path = folder.file("figures.kme");
    QxMaterial defaultMaterial{u"デフォルト"};
    std::vector<std::unique_ptr<QxMaterial>> materials;
    std::vector<std::unique_ptr<QxGroupNode>> groups;
    std::unique_ptr<QxTexture> texture;
    std::unique_ptr<QxPart> part;
    QxNativeWriteContext context;
};

inline Qx3DPoint asFloats(double x, double y, double z) {
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

inline void expectPointEq(const Qx3DPoint& actual, const Qx3DPoint& expected) {
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.z, expected.z);
}
