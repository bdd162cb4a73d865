// The native document's top level: what the whole-document writer puts
// into the file, what an open takes from it and an import leaves alone, and
// the errors of the reader.

#include "document/QxDocumentLoader.h"
#include "document/QxDocumentSettingsChunks.h"
#include "document/QxReadBatch.h"
#include "document/QxWqzDocumentChunks.h"
#include "document/QxWqzFileIO.h"
#include "figures/materials/QxFunctionalBackground.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/groups/QxPart.h"
#include "figures/materials/QxTexture.h"
#include "figures/materials/QxPluginRegistry.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxException.h"
#include "geometry/QxMemoryBudget.h"
#include "tests/document/document_test_support.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// The top-level tags of a document, in file order.
std::vector<std::uint16_t> topLevelTags(const std::string& path) {
    QxWqzFileIO io(true);
    io.openForReading(path);
    std::vector<std::uint16_t> tags;
    QxChunkHeader header;
    while (io.readChunkHeader(header)) {
        tags.push_back(header.tag);
        // Skipping moves past the whole body, nested chunks included. Without it the next header
        // would be read from inside this chunk's data.
        io.skipChunk(header);
    }
    return tags;
}

// The length of the first top-level chunk with the tag; -1 when absent.
std::int64_t chunkLength(const std::string& path, std::uint16_t tag) {
    QxWqzFileIO io(true);
    io.openForReading(path);
    QxChunkHeader header;
    while (io.readChunkHeader(header)) {
        // The length comes from the header without reading the body. A present but empty chunk
        // gives 0, which callers can tell from the -1 of an absent one.
        if (header.tag == tag)
            return header.length;
        io.skipChunk(header);
    }
    return -1;
}

// An image in one flat colour that the fake view manager hands out as its capture, so that a
// document with savePreview set has a thumbnail to write.
QxImageBuffer smallCapture() {
    QxImageBuffer image(40, 30);
    image.fillRect(0, 0, 40, 30, 200, 100, 50);
    return image;
}

// Records the thread every message was shown on.
class ThreadRecordingPrompts : public FakeDocumentPrompts {
public:
    void showMessage(const std::u16string& text) override {
        // The base class still records the text, so messages and threads grow together and have
        // matching indices.
        FakeDocumentPrompts::showMessage(text);
        threads.push_back(std::this_thread::get_id());
    }
    std::vector<std::thread::id> threads;
};

// The tests write files below root and read them back through the fixture's document. Its view
// settings are observed through the fake view manager views, and what the user would be shown
// through prompts.
class NativeDocumentTest : public DocumentFixture {
protected:
    // A document with a memo, a thumbnail and settings of its own.
    std::string writeDocumentWithSettings() {
        CMy3DViewDoc source(root.file("autosave-source"));
        // A view manager of its own keeps these settings out of the fixture's views, so they can
        // get there only by way of the file.
        FakeViewManager sourceViews;
        source.setViewManager(&sourceViews);
        source.memo = u"メモ";
        source.savePreview = true;
        sourceViews.capture = smallCapture();
        // These values differ from those the tests put into views beforehand, for example 30
        // against 5 for the shadow angle and 42 against 7 for the frame count. A setting that was
        // taken over is therefore told apart from one left alone.
        sourceViews.render.softShadowAngle = 30.0f;
        sourceViews.render.fog = true;
        sourceViews.animation.frameCount = 42;
        sourceViews.editLightAngle1 = 15.0f;
        // The point uses the first material of its own document, so the file contains a material
        // reference that the open has to resolve.
        source.getFigureList().push_back(
            new QxPointFigure(Qx3DPoint(1, 2, 3), source.getMaterialList().front()));
        const std::string path = root.file("settings.kme");
        QxWqzFileIO io(true);
        io.writeDocument(path, &sourceViews, source);
        return path;
    }
};

TEST_F(NativeDocumentTest, EmptyDocumentWritesTheBaseChunksOnly) {
    document->clearDocument();
    // With the flag off no thumbnail chunk is expected, whatever the view manager could capture.
    document->savePreview = false;
    const std::string path = root.file("empty.kme");
    QxWqzFileIO io(true);
    io.writeDocument(path, &views, *document);

    EXPECT_EQ(topLevelTags(path), (std::vector<std::uint16_t>{0x0900, 0x0901, 0x1000, 0x1500,
                                                              0x2000}));
    // The chunk must be present with length 0; an absent chunk would give -1 and fail here.
    EXPECT_EQ(chunkLength(path, 0x2000), 0) << "an empty materials chunk";
}

TEST_F(NativeDocumentTest, OptionalChunksAppearInTheirPlaces) {
    // Memo, thumbnail, background image, figure and viewpoint each add one chunk, which makes ten
    // tags against the five of an empty document. The comparison also fixes their order in the
    // file.
    document->memo = u"memo";
    document->savePreview = true;
    views.capture = smallCapture();
    document->backgroundImage = std::make_unique<QxImageBuffer>(3, 2);
    document->getFigureList().push_back(new QxPointFigure(Qx3DPoint(), nullptr));
    document->getEyePositions().push_back(std::make_unique<QxViewpoint>(u"正面"));
    const std::string path = root.file("full.kme");
    QxWqzFileIO io(true);
    io.writeDocument(path, &views, *document);

    EXPECT_EQ(topLevelTags(path),
              (std::vector<std::uint16_t>{0x0900, 0x0901, 0x0910, 0x0920, 0x1000, 0x1300, 0x1500,
                                          0x2000, 0x5000, 0xA000}));
}

TEST_F(NativeDocumentTest, ImportLeavesMemoThumbnailFlagAndSettingsAlone) {
    const std::string path = writeDocumentWithSettings();
    document->savePreview = false;
    document->memo.clear();
    views.render.softShadowAngle = 5.0f;
    views.animation.frameCount = 7;

    std::vector<QxModelFigure*>& figures = document->getFigureList();
    // The figure list of the document itself is passed as the destination, so the merged point
    // shows up in figures afterwards.
    ASSERT_TRUE(importFilesWithProgress(false, *document, path, figures));

    EXPECT_EQ(figures.size(), 1u) << "the figure is merged";
    EXPECT_FALSE(document->savePreview);
    EXPECT_TRUE(document->memo.empty());
    EXPECT_EQ(views.render.softShadowAngle, 5.0f);
    EXPECT_EQ(views.animation.frameCount, 7);
    // The test never sets this angle, so 0 is the value the fake started with; the file holds 15.
    EXPECT_EQ(views.editLightAngle1, 0.0f);
    // One material was in the document already and one comes from the file, which makes 2.
    EXPECT_EQ(document->getMaterialList().size(), 2u) << "materials are always appended";
}

TEST_F(NativeDocumentTest, OpenTakesMemoThumbnailFlagAndSettings) {
    const std::string path = writeDocumentWithSettings();
    document->clearDocument();
    document->savePreview = false;
    views.render.softShadowAngle = 5.0f;

    ASSERT_TRUE(openDocumentWithProgress(path, *document, true));

    EXPECT_TRUE(document->savePreview);
    EXPECT_EQ(document->memo, u"メモ");
    EXPECT_EQ(views.render.softShadowAngle, 30.0f);
    EXPECT_TRUE(views.render.fog);
    EXPECT_EQ(views.animation.frameCount, 42);
    EXPECT_EQ(views.editLightAngle1, 15.0f);
    ASSERT_EQ(document->getFigureList().size(), 1u);
    // Compares pointers: the figure must refer to the material object in the opened document's own
    // list, not to a separate copy with equal contents.
    EXPECT_EQ(document->getFigureList().front()->getMaterial(), document->getMaterialList().front());
    EXPECT_TRUE(prompts.errors.empty());
    // Whatever locks the open took on the views must have been released again by the time it
    // returns.
    EXPECT_EQ(views.lockDepth, 0);
}

TEST_F(NativeDocumentTest, OpenWithoutThumbnailKeepsTheFlag) {
    CMy3DViewDoc source(root.file("autosave-source"));
    source.savePreview = false;
    const std::string path = root.file("plain.kme");
    // Passing null for the view manager is allowed here: the document is written without a source
    // of view settings or captures.
    QxWqzFileIO(true).writeDocument(path, nullptr, source);
    document->clearDocument();
    // The flag starts on and the file has no thumbnail. A thumbnail in the file turns the flag on,
    // as the test before shows, but a missing one must not turn it off.
    document->savePreview = true;
    ASSERT_TRUE(openDocumentWithProgress(path, *document, true));
    EXPECT_TRUE(document->savePreview);
}

TEST_F(NativeDocumentTest, ReaderErrorsCarryTheirMessagesAndCodes) {
    // A valid document to damage.
    document->getFigureList().push_back(new QxPointFigure(Qx3DPoint(1, 2, 3), nullptr));
    const std::string good = root.file("good.kme");
    QxWqzFileIO(true).writeDocument(good, &views, *document);
    // Three of the damaged files are made from these bytes, each with a single change, so the
    // error can be put down to that change.
    const std::vector<std::uint8_t> bytes = readWholeFile(good);

    std::vector<std::uint8_t> version = bytes;
    // The byte after the three magic characters. Changing it must give the version message, while
    // a change to the magic itself gives the damaged-file message.
    version[3] = 2;
    writeWholeFile(root.file("version.kme"), version);
    std::vector<std::uint8_t> magic = bytes;
    magic[0] = 'x';
    writeWholeFile(root.file("magic.kme"), magic);
    writeWholeFile(root.file("truncated.kme"),
                   std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2));
    // A whole, valid container whose stream ends inside a chunk.
    writeWholeFile(root.file("cut.kme"),
                   makeContainer({0x00, 0x09, 0x10, 0x00, 0x00, 0x00, 0x10, 0x05}));

    struct Case {
        const char* file;
        std::u16string message;
        int code;
    };
    // missing.kme is never written, which makes it the one case with code 2. The other files exist
    // and fail on their contents with code 1.
    const Case cases[] = {
        {"version.kme", wqzVersionMessage, 1},
        {"missing.kme", wqzCannotOpenMessage, 2},
        {"magic.kme", wqzDamagedMessage, 1},
        {"truncated.kme", wqzDamagedMessage, 1},
        {"cut.kme", wqzDamagedMessage, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Each case gets a new batch, so nothing a failed read left behind reaches the next one.
        QxNativeReadBatch batch = prepareReadBatch(*document, false, true);
        try {
            QxWqzFileIO(true).read(root.file(c.file), batch);
            // Reached when the read returns normally. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "no error";
        } catch (const QxException<int>& e) {
            EXPECT_EQ(e.message(), c.message);
            EXPECT_EQ(e.code(), c.code);
        }
    }
}

TEST_F(NativeDocumentTest, MeshesPastTheAvailableMemoryAreRefusedBeforeTheirListsAreMade) {
    auto* shape = new QxTriangleMeshShape();
    std::vector<bool> accepted;
    // Read column by column, the three index lists give the triangles 0-1-2 and 1-3-2. The budgets
    // below depend on there being two.
    ASSERT_TRUE(shape->build(accepted, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0.1}, {1, 1, 0}}, {0, 1}, {1, 3}, {2, 2}));
    auto* mesh = new QxTriangleMeshFigure();
    mesh->setShape(shape);
    document->getFigureList().push_back(mesh);
    const std::string path = root.file("mesh.kme");
    QxWqzFileIO(true).writeDocument(path, &views, *document);
    // Memory for one triangle is too little for this mesh of two, and memory for exactly two is
    // enough, so the limit itself is still accepted.
    for (const auto& [triangles, reads] : {std::pair{1, false}, std::pair{2, true}}) {
        SCOPED_TRACE(triangles);
        // Declared ahead of the batch, so the reduced figure applies both while the batch is
        // prepared and while it is read. It ends with each round of the loop.
        const QxMemoryBudget::ScopedAvailable memory(std::uint64_t(triangles) * readBytesPerTriangle);
        QxNativeReadBatch batch = prepareReadBatch(*document, false, true);
        try {
            QxWqzFileIO(true).read(path, batch);
            // This line and its counterpart in the handler catch the wrong outcome in either
            // direction: a read that succeeds with memory for one triangle, or one that is refused
            // with memory for two.
            EXPECT_TRUE(reads);
            EXPECT_EQ(batch.figures.size(), 1u);
        } catch (const QxException<int>& e) {
            EXPECT_FALSE(reads);
            // The expected text is built from the batch's own budget, so it follows the numbers of
            // this read. The next check pins the wording that must appear in it.
            EXPECT_EQ(e.message(), readBudgetMessage(batch.budget));
            EXPECT_NE(e.message().find(u"メモリが不足しています。"), std::u16string::npos);
        }
    }
}

TEST_F(NativeDocumentTest, StoppedReadRaisesCodeFiveWithoutMessage) {
    document->getFigureList().push_back(new QxPointFigure(Qx3DPoint(1, 2, 3), nullptr));
    const std::string path = root.file("stop.kme");
    QxWqzFileIO(true).writeDocument(path, &views, *document);
    // Set before the read begins, so the stop is certain to be seen without a second thread or any
    // timing.
    std::atomic<bool> stop{true};
    QxNativeReadBatch batch = prepareReadBatch(*document, true, false);
    QxWqzFileIO io(true);
    // The reader is given a pointer to the flag, so the flag has to outlive it. Declaring stop
    // before io ensures that.
    io.setStopFlag(&stop);
    try {
        io.read(path, batch);
        ADD_FAILURE() << "no error";
    } catch (const QxException<int>& e) {
        // Code 5 with an empty text sets a stop apart from the real errors, which carry a message
        // for the user.
        EXPECT_EQ(e.code(), 5);
        EXPECT_TRUE(e.message().empty());
    }
}

TEST_F(NativeDocumentTest, UnknownBackgroundIsReportedAfterTheReadOnTheInterfaceThread) {
    QxPluginModule known;
    known.identifier = u"km.test.known-background";
    known.displayName = u"known";
    QxPluginRegistry::instance().registerBackgroundPlugin(known);

    // Settings naming one registered and one unknown background plug-in,
    // followed by a memo that is still read.
    QxRenderSettings render;
    QxDocumentSettingsState state;
    state.render.settings = &render;
    // The unknown plug-in comes first, so finding the known one bound shows that the list is
    // followed past an entry that cannot be resolved.
    state.render.backgroundPlugins = {{u"km.test.no-such-background", {1, 2}},
                                      {known.identifier, {3}}};
    const std::string path = root.file("background.kme");
    {
        QxWqzFileIO io(true);
        // The file is put together by hand from three chunks. Each beginChunk needs its endChunk
        // before the next one starts, and the path is not given until finishWriting.
        io.beginWriting();
        io.beginChunk(wqzChunkTitle);
        io.writeString(u"KalvenModeller");
        io.endChunk();
        writeDocumentSettingsChunk(io, state);
        io.beginChunk(wqzChunkMemo);
        io.writeString(u"after");
        io.endChunk();
        io.finishWriting(path);
    }

    ThreadRecordingPrompts recording;
    document->setPrompts(&recording);
    document->clearDocument();
    ASSERT_TRUE(openDocumentWithProgress(path, *document, true));
    // The document belongs to the fixture and outlives the local recording object, so its prompts
    // are put back before that object is destroyed.
    document->setPrompts(&prompts);

    EXPECT_EQ(recording.messages, std::vector<std::u16string>{u"Unknown background name."});
    ASSERT_EQ(recording.threads.size(), 1u);
    // The test thread called the open and so plays the interface thread. An equal id shows that
    // the message did not come from a worker thread.
    EXPECT_EQ(recording.threads.front(), std::this_thread::get_id());
    EXPECT_EQ(document->memo, u"after") << "reading goes on";
    // Only the registered plug-in is bound, with its own parameter block.
    ASSERT_EQ(views.render.backgroundPlugins.size(), 1u);
    const QxFunctionalBackground& bound = views.render.backgroundPlugins.front();
    EXPECT_EQ(bound.identifier, known.identifier);
    EXPECT_EQ(bound.displayName, u"known");
    // The known plug-in must have its own block {3}, of size 1, and not the two bytes of the
    // unknown entry before it.
    ASSERT_EQ(bound.size, 1);
    EXPECT_EQ(bound.data[0], 3);
}

TEST_F(NativeDocumentTest, BackgroundPluginsSurviveASaveAndAReopen) {
    QxPluginModule first;
    first.identifier = u"km.test.round-trip-background";
    first.displayName = u"背景 one";
    QxPluginModule second;
    second.identifier = u"km.test.round-trip-background-2";
    second.displayName = u"two";
    QxPluginRegistry::instance().registerBackgroundPlugin(first);
    QxPluginRegistry::instance().registerBackgroundPlugin(second);

    // Zero bytes at the start and in the middle, along with values above 127, would expose code
    // that treats the block as text or as signed characters.
    const std::vector<std::uint8_t> block = {0, 7, 255, 128, 0, 1};
    QxFunctionalBackground a;
    ASSERT_TRUE(QxFunctionalBackground::bindById(first.identifier, a));
    a.setParameterBlock(block.data(), static_cast<int>(block.size()));
    QxFunctionalBackground b; // no parameter block
    ASSERT_TRUE(QxFunctionalBackground::bindById(second.identifier, b));
    // The order is the reverse of the registration order, so the test notices if the reopened list
    // follows the registry and not the file.
    views.render.backgroundPlugins = {b, a};
    const std::string path = root.file("plugins.kme");
    QxWqzFileIO(true).writeDocument(path, &views, *document);

    // What the settings held before the open is replaced, not added to.
    views.render.backgroundPlugins = {a};
    document->clearDocument();
    ASSERT_TRUE(openDocumentWithProgress(path, *document, true));

    const auto& plugins = views.render.backgroundPlugins;
    ASSERT_EQ(plugins.size(), 2u);
    EXPECT_EQ(plugins[0].identifier, second.identifier);
    EXPECT_EQ(plugins[0].displayName, u"two");
    // A plug-in saved without a block must come back with size 0, and must not pick up the block
    // of its neighbour.
    EXPECT_EQ(plugins[0].size, 0);
    EXPECT_EQ(plugins[1].identifier, first.identifier);
    EXPECT_EQ(plugins[1].displayName, u"背景 one");
    ASSERT_EQ(plugins[1].size, static_cast<int>(block.size()));
    const std::uint8_t* bytes = plugins[1].data.get();
    EXPECT_EQ(std::vector<std::uint8_t>(bytes, bytes + block.size()), block);
    EXPECT_TRUE(plugins[1] == a);
    // Both identifiers are registered, so the open has no unknown background to report.
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(NativeDocumentTest, FailedWriteLeavesTheExistingFileAndNoTemporaryFile) {
    const std::string path = root.file("kept.kme");
    QxWqzFileIO(true).writeDocument(path, &views, *document);
    const std::vector<std::uint8_t> before = readWholeFile(path);
    // The folder listing is kept along with the file's bytes, because a leftover temporary file
    // would show in the listing alone.
    const auto entriesBefore = root.entries();

    // The document now differs from the file, so a write that went through in spite of the error
    // would change the bytes.
    document->getFigureList().push_back(new QxPointFigure(Qx3DPoint(1, 2, 3), nullptr));
    QxWqzFileIO failing(true);
    // A compressor that returns a non-zero result for any block makes the write fail after it has
    // begun, which is when a temporary file could be left behind.
    failing.setBlockCompressor([](unsigned char*, unsigned long*, const unsigned char*,
                                  unsigned long) { return -2; });
    try {
        failing.writeDocument(path, &views, *document);
        ADD_FAILURE() << "the write did not fail";
    } catch (const QxException<int>& e) {
        // A failure during compression carries code 0, unlike the code 2 below for a destination
        // that cannot be opened.
        EXPECT_EQ(e.code(), 0);
    }
    EXPECT_EQ(readWholeFile(path), before);
    EXPECT_EQ(root.entries(), entriesBefore);

    // An unwritable destination folder.
    try {
        // The folder no-folder does not exist, so no file can be created there. The write must
        // report that and must not create the folder, which the last listing confirms.
        QxWqzFileIO(true).writeDocument(root.file("no-folder/x.kme"), &views, *document);
        ADD_FAILURE() << "the write did not fail";
    } catch (const QxException<int>& e) {
        EXPECT_EQ(e.code(), 2);
    }
    EXPECT_EQ(root.entries(), entriesBefore);
}

} // namespace
