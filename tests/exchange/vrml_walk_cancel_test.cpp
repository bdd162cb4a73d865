// A stop request that arrives after the parse: the folding and conversion
// walks poll it themselves, so the read ends with the reader's one message,
// promptly, and the loader applies nothing. Also a stop during the parse of
// a large file ends the read at the next word.

#include "document/QxDocumentLoader.h"
#include "document/QxFileProgressSink.h"
#include "document/QxFileReaderTable.h"
#include "document/QxNativeFileContext.h"
#include "exchange/QxExchangeReaders.h"
#include "exchange/vrml/QxVrmlReader.h"
#include "figures/materials/QxMaterial.h"
#include "tests/document/document_test_support.h"
#include "tests/exchange/exchange_test_support.h"

#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// Records the walks seen walk on, counts progress reports and raises the
// stop request where it is told to.
class VrmlWalkCancelRun : public ExchangeReadRun, public QxFileProgressSink {
public:
    VrmlWalkCancelRun() { options.wrl.inputTopYtoZ = false; }

    void setText(const std::u16string&) override {
        if (++reports == stopAtReport)
            stop = true;
    }
    void setProgress(int) override {}

    bool read(const std::string& text) {
        writeExchangeFile(folder, "walks.wrl", text);
        QxFileReadContext context = this->context(folder.file("walks.wrl"), this);
        context.byteSize = std::filesystem::file_size(context.path);
        return readVrmlFileWithWalkHook(context, [this](QxVrmlWalk walk) {
            walks.push_back(walk);
            if (stopBefore == walk)
                stop = true;
        });
    }

    bool failedWithMessage() const {
        return messages.size() == 1 && messages[0].text == vrmlReadErrorMessage;
    }
    bool batchEmpty() const {
        return batch.figures.empty() && batch.materials.empty() && batch.textures.empty() &&
               batch.eyePositions.empty();
    }


    std::optional<QxVrmlWalk> stopBefore;
    int stopAtReport = -1;
    int reports = 0;
    std::vector<QxVrmlWalk> walks;
};

// `count` red cubes side by side at file level, and a viewpoint.
std::string vrmlWalkCancelFlatCubes(int count) {
    std::string text = "#VRML V1.0 ascii\nMaterial { diffuseColor 1 0 0 }\n";
    for (int i = 0; i < count; ++i)
        text += "Separator { Translation { translation " + std::to_string(i * 3) +
                " 0 0 } Cube { } }\n";
    return text + "Viewpoint { position 0 0 10 }\n";
}

// DEF/USE doubling: level k, converted where defined, holds 2^k cubes, so
// the read makes 2^(levels + 1) - 1 of them.
std::string vrmlWalkCancelDoubledCubes(int levels) {
    std::string text = "#VRML V1.0 ascii\nDEF L0 Separator { Material { diffuseColor 0 0 1 } Cube { } }\n";
    for (int i = 1; i <= levels; ++i)
        text += "DEF L" + std::to_string(i) + " Separator { Translation { translation 1 0 0 } USE L" +
                std::to_string(i - 1) + " USE L" + std::to_string(i - 1) + " }\n";
    return text;
}

// The walks poll the stop request every 4096 records visited.
constexpr std::size_t vrmlWalkCancelPollInterval = 4096;

struct VrmlWalkCancelCase {
    const char* name;
    std::string text;
    std::size_t figures; // what the read makes without a stop
};

std::vector<VrmlWalkCancelCase> vrmlWalkCancelCases() {
    return {{"5000 flat cubes", vrmlWalkCancelFlatCubes(5000), 5000},
            {"cube doubled 15 times", vrmlWalkCancelDoubledCubes(15), 65535}};
}

TEST(VrmlWalkCancel, UnstoppedReadsMakeEveryFigure) {
    for (const VrmlWalkCancelCase& c : vrmlWalkCancelCases()) {
        SCOPED_TRACE(c.name);
        VrmlWalkCancelRun run;
        ASSERT_TRUE(run.read(c.text));
        EXPECT_EQ(run.batch.figures.size(), c.figures);
        EXPECT_TRUE(run.messages.empty());
        EXPECT_EQ(run.walks, (std::vector<QxVrmlWalk>{QxVrmlWalk::fold, QxVrmlWalk::conversion}));
    }
}

TEST(VrmlWalkCancel, StopDuringTheFoldWalkEndsThereWithTheMessage) {
    for (const VrmlWalkCancelCase& c : vrmlWalkCancelCases()) {
        SCOPED_TRACE(c.name);
        VrmlWalkCancelRun run;
        run.stopBefore = QxVrmlWalk::fold;
        EXPECT_FALSE(run.read(c.text));
        EXPECT_TRUE(run.failedWithMessage());
        // The conversion never started: nothing was made.
        EXPECT_EQ(run.walks, std::vector<QxVrmlWalk>{QxVrmlWalk::fold});
        EXPECT_TRUE(run.batchEmpty());
    }
}

TEST(VrmlWalkCancel, StopDuringTheConversionWalkEndsWithinOnePollInterval) {
    for (const VrmlWalkCancelCase& c : vrmlWalkCancelCases()) {
        SCOPED_TRACE(c.name);
        VrmlWalkCancelRun run;
        run.stopBefore = QxVrmlWalk::conversion;
        EXPECT_FALSE(run.read(c.text));
        EXPECT_TRUE(run.failedWithMessage());
        EXPECT_EQ(run.walks, (std::vector<QxVrmlWalk>{QxVrmlWalk::fold, QxVrmlWalk::conversion}));
        // Caught inside the walk: some figures were made (the loader drops
        // them with the batch), far from all, and no eye position.
        EXPECT_GT(run.batch.figures.size(), 0u);
        EXPECT_LE(run.batch.figures.size(), vrmlWalkCancelPollInterval);
        EXPECT_LT(run.batch.figures.size(), c.figures);
        EXPECT_TRUE(run.batch.eyePositions.empty());
    }
}

TEST(VrmlWalkCancel, StopDuringTheParseOfALargeFileEndsAtTheNextWord) {
    // About 12 MB of coordinates: a report per megabyte read.
    std::string text = "#VRML V1.0 ascii\nSeparator {\nCoordinate3 { point [\n";
    text.reserve(13'000'000);
    for (int i = 0; text.size() < 12'000'000; ++i)
        text += std::to_string(i) + ".25 " + std::to_string(i) + ".5 -" + std::to_string(i) + ",\n";
    text += "] }\nPointSet { }\n}\n";
    VrmlWalkCancelRun run;
    run.stopAtReport = 3;
    EXPECT_FALSE(run.read(text));
    EXPECT_TRUE(run.failedWithMessage());
    // The stop raised in the third report ended the read before a fourth
    // and before either walk.
    EXPECT_EQ(run.reports, 3);
    EXPECT_TRUE(run.walks.empty());
    EXPECT_TRUE(run.batchEmpty());
}

// The same stops through the loader: the document stays as it was, and the
// reader's message is shown (also for a Cancel).
class VrmlWalkCancelImport : public DocumentFixture {
protected:
    VrmlWalkCancelImport() {
        registerExchangeReaders();
        registerFileReader(QxFileKind::vrml, [this](QxFileReadContext& context) {
            return readVrmlFileWithWalkHook(context, [this](QxVrmlWalk walk) {
                if (stopBefore == walk)
                    document->stopLoading() = true;
            });
        });
        path = root.file("cubes.wrl");
        writeExchangeFile(root, "cubes.wrl", vrmlWalkCancelFlatCubes(5000));
    }
    ~VrmlWalkCancelImport() override { resetFileReaderTable(); }

    std::optional<QxVrmlWalk> stopBefore;
    std::string path;
};

TEST_F(VrmlWalkCancelImport, StopInEitherWalkLeavesTheDocumentAsItWas) {
    for (const QxVrmlWalk walk : {QxVrmlWalk::fold, QxVrmlWalk::conversion}) {
        SCOPED_TRACE(walk == QxVrmlWalk::fold ? "fold" : "conversion");
        const auto figures = document->getFigureList();
        const auto materials = document->getMaterialList();
        const auto textures = document->getTextureList();
        const std::size_t eyes = document->getEyePositions().size();
        const std::size_t records = document->undoHistory().historyBox().recordEntryCount();
        prompts.messages.clear();

        stopBefore = walk;
        EXPECT_FALSE(importFileWithUndo(path, *document));
        EXPECT_EQ(document->getFigureList(), figures);
        EXPECT_EQ(document->getMaterialList(), materials);
        EXPECT_EQ(document->getTextureList(), textures);
        EXPECT_EQ(document->getEyePositions().size(), eyes);
        EXPECT_EQ(document->undoHistory().historyBox().recordEntryCount(), records);
        EXPECT_EQ(prompts.messages, std::vector<std::u16string>{vrmlReadErrorMessage});
        EXPECT_FALSE(document->stopLoading().load());
    }
    // Without a stop the same file arrives whole.
    stopBefore.reset();
    const std::size_t before = document->getFigureList().size();
    const std::size_t eyes = document->getEyePositions().size();
    ASSERT_TRUE(importFileWithUndo(path, *document));
    EXPECT_EQ(document->getFigureList().size(), before + 5000);
    EXPECT_EQ(document->getEyePositions().size(), eyes + 1);
}

} // namespace
