// The loader road: entry operations, the loader thread's checks, failure
// and cancel leaving the document as it was, and the messages shown after
// the loader has ended.

#include "document/QxDocumentLoader.h"
#include "document/QxWqzFileIO.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/groups/QxPart.h"
#include "figures/materials/QxTexture.h"
#include "figures/basic/QxPointFigure.h"
#include "tests/document/document_test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace {

// Cannot-open failures are expected in prompts.errors and unknown kinds in prompts.messages. Both
// texts are compared whole, so a new wording in the loader must be made here too.
inline constexpr char16_t loaderCannotOpen[] = u"ファイルが開けません。";
inline constexpr char16_t loaderUnknownKind[] = u"この種類のファイルは読み込めません。";

// What a failed or cancelled load must leave exactly as it was.
struct DocumentShape {
    // The lists compare addresses, not contents: a figure replaced by an equal copy counts as a
    // change, while an edit inside the same figure goes unnoticed.
    std::vector<QxModelFigure*> figures;
    std::vector<QxGroupNode*> groups;
    std::vector<QxPart*> parts;
    std::vector<QxMaterial*> materials;
    std::vector<QxTexture*> textures;
    // Eye positions and coordinate systems are compared by count alone.
    std::size_t eyes = 0;
    std::size_t systems = 0;
    // Borrowed address of the document's image. A load that drops or replaces the background
    // changes it.
    const QxImageBuffer* background = nullptr;
    std::u16string memo;
    float softShadowAngle = 0;

    bool operator==(const DocumentShape&) const = default;
};

// Fixture for loads into the document: writeSource makes the file to load, fillDocument gives the
// document contents that differ from the file's, and shape() is taken before the load and compared
// after it.
class LoaderTest : public DocumentFixture {
protected:
    // The lists are copied, so the snapshot stays as it was while the document changes. The values
    // follow the order of the fields in DocumentShape and must be kept in step with it.
    DocumentShape shape() {
        return {document->getFigureList(),
                document->getGroupList(),
                document->getPartList(),
                document->getMaterialList(),
                document->getTextureList(),
                document->getEyePositions().size(),
                document->getUserCoordinateSystems().size(),
                document->backgroundImage.get(),
                document->memo,
                views.render.softShadowAngle};
    }

    // A document with two points, a memo, an eye position and settings.
    std::string writeSource(const std::string& name) {
        // A second document with views of its own, so that nothing of the fixture's document gets
        // into the file.
        CMy3DViewDoc source(root.file("autosave-source"));
        FakeViewManager sourceViews;
        source.setViewManager(&sourceViews);
        // Differs from the 3.0 of fillDocument, so a test can tell whether the setting came from
        // the file or was left alone. The memo works the same way.
        sourceViews.render.softShadowAngle = 44.0f;
        source.memo = u"from file";
        // Relies on a new document already holding at least one material, since front() on an
        // empty list is undefined.
        QxMaterial* material = source.getMaterialList().front();
        source.getFigureList().push_back(new QxPointFigure(Qx3DPoint(1, 2, 3), material));
        source.getFigureList().push_back(new QxPointFigure(Qx3DPoint(4, 5, 6), material));
        auto eye = std::make_unique<QxViewpoint>(u"opening");
        // Marks the view to apply on opening. The drop test looks for this name and for the first
        // angle, 10.
        eye->openWithDocument = true;
        eye->viewAngle1 = 10;
        eye->viewAngle2 = 20;
        eye->viewAngle3 = 30;
        source.getEyePositions().push_back(std::move(eye));
        const std::string path = root.file(name);
        QxWqzFileIO(true).writeDocument(path, &sourceViews, source);
        return path;
    }

    // The document before a load: one figure, a background image.
    void fillDocument() {
        // One figure here against two in the file: opening must leave 2 figures, importing must
        // leave 1 + 2 = 3.
        document->getFigureList().push_back(
            new QxPointFigure(Qx3DPoint(9, 9, 9), document->getMaterialList().front()));
        document->backgroundImage = std::make_unique<QxImageBuffer>(2, 2);
        document->memo = u"mine";
        views.render.softShadowAngle = 3.0f;
    }
};

TEST(LoaderExtension, IsTakenFromTheLastDotOfThePath) {
    EXPECT_EQ(loaderFileExtension("/a/b.kme"), ".kme");
    EXPECT_EQ(loaderFileExtension("/a/b.tar.KME"), ".KME");
    // The search does not stop at a slash: the last dot of this path is in the folder name, so the
    // result runs from there to the end. The dot is part of the result and the case is kept.
    EXPECT_EQ(loaderFileExtension("/a.d/file"), ".d/file");
    EXPECT_EQ(loaderFileExtension("/a/file"), "");
}

TEST_F(LoaderTest, MissingFileIsReportedWithoutReading) {
    fillDocument();
    const DocumentShape before = shape();
    EXPECT_FALSE(openDocumentWithProgress(root.file("missing.kme"), *document, true));
    // Comparing with a list of one also shows that the error is reported just once.
    EXPECT_EQ(prompts.errors, std::vector<std::u16string>{loaderCannotOpen});
    ASSERT_EQ(prompts.progressTitles.size(), 1u);
    // The path is widened byte by byte, which gives the right text only while the temporary
    // folder's path is plain ASCII.
    EXPECT_EQ(prompts.progressTitles.front(),
              std::u16string(root.path().begin(), root.path().end()) +
                  u"/missing.kmeを読み込み中...");
    EXPECT_TRUE(shape() == before);

    // Silent when errors are not reported, and without the progress window.
    prompts.errors.clear();
    // The last argument turns error reports off. For importFilesWithProgress the first argument
    // does so along with the progress window. The checks at the end cover both calls.
    EXPECT_FALSE(openDocumentWithProgress(root.file("missing.kme"), *document, false));
    std::vector<QxModelFigure*> target;
    EXPECT_FALSE(importFilesWithProgress(false, *document, root.file("missing.kme"), target));
    EXPECT_TRUE(prompts.errors.empty());
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(LoaderTest, FifoOrFolderNamedLikeADocumentIsNeverOpened) {
    // Opening a FIFO would block the native reader where Cancel cannot reach it.
    ASSERT_EQ(::mkfifo(root.file("p.kme").c_str(), 0600), 0);
    // The name has the native extension, so a check of the extension alone would let the folder
    // through.
    std::filesystem::create_directory(root.file("folder.kme"));
    fillDocument();
    const DocumentShape before = shape();
    for (const char* name : {"p.kme", "folder.kme"}) {
        SCOPED_TRACE(name);
        prompts.errors.clear();
        EXPECT_FALSE(openDocumentWithProgress(root.file(name), *document, true));
        EXPECT_FALSE(importFileWithUndo(root.file(name), *document));
        // One error comes from opening and one from importing, as importFileWithUndo has no
        // argument to silence it.
        EXPECT_EQ(prompts.errors, (std::vector<std::u16string>{loaderCannotOpen, loaderCannotOpen}));
        EXPECT_TRUE(prompts.messages.empty());
        EXPECT_TRUE(shape() == before);
    }
}

TEST_F(LoaderTest, OnlyNativeDocumentsHaveAReader) {
    const std::string source = writeSource("doc.kme");
    // Same bytes under other names: only the extension decides.
    std::filesystem::create_directory(root.file("folder.d"));
    // The first name shows that case does not matter. The last has its only late dot in the folder
    // name, so its extension comes out as ".d/doc" and matches no reader.
    const std::string names[] = {"doc.KmE", "doc.stl", "folder.d/doc"};
    for (const std::string& name : names)
        std::filesystem::copy_file(source, root.file(name));

    std::vector<QxModelFigure*> target;
    ASSERT_TRUE(importFilesWithProgress(true, *document, root.file("doc.KmE"), target));
    EXPECT_EQ(target.size(), 2u);
    // The import puts raw pointers into the given vector and not into the document, so the test
    // hands the figures to the document's list.
    for (QxModelFigure* f : target)
        document->getFigureList().push_back(f);

    for (const char* name : {"doc.stl", "folder.d/doc"}) {
        SCOPED_TRACE(name);
        prompts.messages.clear();
        EXPECT_FALSE(openDocumentWithProgress(root.file(name), *document, true));
        EXPECT_EQ(prompts.messages, std::vector<std::u16string>{loaderUnknownKind});
        // Without the progress window the loader shows nothing of its own.
        prompts.messages.clear();
        std::vector<QxModelFigure*> none;
        EXPECT_FALSE(importFilesWithProgress(false, *document, root.file(name), none));
        EXPECT_TRUE(prompts.messages.empty());
        EXPECT_TRUE(none.empty());
    }
}

TEST_F(LoaderTest, DamagedFileChangesNothingAndShowsTheReadersMessage) {
    const std::vector<std::uint8_t> bytes = readWholeFile(writeSource("good.kme"));
    fillDocument();
    const DocumentShape before = shape();
    const struct {
        const char* what;
        std::size_t kept;
    } cuts[] = {
        {"the last block cut short", bytes.size() - 7},
        // No block at all is no empty document: the writer always makes one.
        {"cut right after the header", 12},
    };
    for (const auto& cut : cuts) {
        SCOPED_TRACE(cut.what);
        // Each cut writes a shorter prefix of the good file over the same name, so the bytes up to
        // the cut are valid and just the missing end is at fault.
        writeWholeFile(root.file("damaged.kme"),
                       std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + cut.kept));
        prompts.messages.clear();
        EXPECT_FALSE(openDocumentWithProgress(root.file("damaged.kme"), *document, true));
        EXPECT_TRUE(shape() == before);
        EXPECT_EQ(prompts.messages, std::vector<std::u16string>{wqzDamagedMessage});

        prompts.messages.clear();
        // The import target is the document's own list, so figures added before the failure would
        // show up in shape().
        std::vector<QxModelFigure*>& figures = document->getFigureList();
        EXPECT_FALSE(importFilesWithProgress(true, *document, root.file("damaged.kme"), figures));
        EXPECT_TRUE(shape() == before);
        EXPECT_EQ(prompts.messages, std::vector<std::u16string>{wqzDamagedMessage});
        // A lock on the views taken during the load must be released on the failing road as well.
        EXPECT_EQ(views.lockDepth, 0);
    }
}

TEST_F(LoaderTest, CancelDiscardsTheReadAndShowsNothing) {
    const std::string path = writeSource("cancel.kme");
    fillDocument();
    const DocumentShape before = shape();

    prompts.cancelNextProgress = true;
    EXPECT_FALSE(openDocumentWithProgress(path, *document, true));
    EXPECT_TRUE(shape() == before);

    // Set again before the second load, so that the import is cancelled like the opening was.
    prompts.cancelNextProgress = true;
    // Counted after the cancelled opening, so the comparison below concerns the import alone.
    const std::size_t entries = document->undoHistory().historyBox().entries().size();
    EXPECT_FALSE(importFileWithUndo(path, *document));
    EXPECT_TRUE(shape() == before);
    EXPECT_EQ(document->undoHistory().historyBox().entries().size(), entries)
        << "no undo record for a cancelled import";

    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(prompts.errors.empty());
    EXPECT_EQ(views.updateDepth, 0);
    EXPECT_FALSE(document->stopLoading().load()) << "the next load starts unstopped";
}

TEST_F(LoaderTest, ImportWithUndoAppendsAndUndoesAsOneStep) {
    const std::string path = writeSource("import.kme");
    fillDocument();
    // Cleared first, so that the modified flag found afterwards can only come from the import.
    document->setModified(false);
    const DocumentShape before = shape();

    ASSERT_TRUE(importFileWithUndo(path, *document));
    EXPECT_EQ(document->getFigureList().size(), 3u);
    EXPECT_EQ(document->getEyePositions().size(), 1u) << "import appends eye positions";
    EXPECT_EQ(document->memo, u"mine") << "import applies no memo";
    EXPECT_EQ(views.render.softShadowAngle, 3.0f);
    EXPECT_TRUE(document->isModified());
    EXPECT_EQ(views.updateDepth, 0);
    const auto& entries = document->undoHistory().historyBox().entries();
    // The import's text is looked for in the last entry but one. Without this check, size() - 2
    // would wrap around on a shorter list.
    ASSERT_GE(entries.size(), 2u);
    EXPECT_NE(entries[entries.size() - 2].find(u"ファイルの読み込み"), std::u16string::npos);

    ASSERT_TRUE(document->undoLastEdit());
    // One undo must bring back the very same figure and material objects in the same order, not
    // equal copies.
    EXPECT_EQ(document->getFigureList(), before.figures);
    EXPECT_EQ(document->getMaterialList(), before.materials);
}

TEST_F(LoaderTest, DroppedDocumentReplacesTheSceneAndAppliesItsOpeningView) {
    const std::string path = writeSource("dropped.kme");
    fillDocument();
    // Set first, so that the cleared flag below is the work of the opening.
    document->setModified(true);

    ASSERT_TRUE(openDroppedDocument(*document, path));
    // Two figures, not three: the document's own figure is gone, unlike after an import.
    EXPECT_EQ(document->getFigureList().size(), 2u);
    EXPECT_EQ(document->memo, u"from file");
    EXPECT_EQ(views.render.softShadowAngle, 44.0f);
    EXPECT_EQ(document->pathName(), path);
    EXPECT_FALSE(document->isModified());
    EXPECT_EQ(views.lastAppliedViewpointName, u"opening");
    EXPECT_EQ(views.lastViewAngles[0], 10.0);
    EXPECT_TRUE(views.lastResetMiniCamerasOnly) << "only the camera frames are reset";
    EXPECT_EQ(views.updateDepth, 0);
    EXPECT_FALSE(document->getMaterialList().empty());
}

// Adds a writer for files that differ just in having a texture, to watch what a load does to the
// texture display switch of the views.
class LoaderTextureDisplayTest : public LoaderTest {
protected:
    // A native document, with one texture or none.
    std::string writeDocument(const std::string& name, bool withTexture) {
        CMy3DViewDoc source(root.file("autosave-" + name));
        if (withTexture) {
            auto* texture = new QxTexture(QxImageBuffer(2, 2), nullptr);
            texture->name = u"T";
            source.getTextureList().push_back(texture);
        }
        const std::string path = root.file(name);
        // No view manager is passed here, so the writer has to accept null in its place.
        QxWqzFileIO(true).writeDocument(path, nullptr, source);
        return path;
    }
};

TEST_F(LoaderTextureDisplayTest, ADocumentWithTexturesTurnsTextureDisplayOn) {
    struct Case {
        const char* name;
        bool withTexture;
        bool opened; // opened, or merged
    };
    for (const Case& c : {Case{"open-textured.kme", true, true},
                          Case{"open-plain.kme", false, true},
                          Case{"merge-textured.kme", true, false}}) {
        SCOPED_TRACE(c.name);
        const std::string path = writeDocument(c.name, c.withTexture);
        // The first case leaves a texture in the document. Clearing keeps it from counting in the
        // plain case that follows.
        document->clearDocument();
        // Emptied so that three outcomes can be told apart: never set by this load, set to true,
        // or set to false.
        views.textureDrawing.reset();
        const bool read = c.opened ? openDocumentWithProgress(path, *document, true)
                                   : importFileWithUndo(path, *document);
        ASSERT_TRUE(read);
        if (c.withTexture)
            EXPECT_EQ(views.textureDrawing, std::optional<bool>(true));
        else
            EXPECT_FALSE(views.textureDrawing.has_value()) << "display left as the user set it";
    }
}

TEST_F(LoaderTest, ADroppedDocumentRemembersItsFolderAndEntersTheRecentList) {
    const std::string path = writeSource("dropped.kme");
    ASSERT_TRUE(openDroppedDocument(*document, path));
    // The folder is kept with its closing slash.
    EXPECT_EQ(prompts.lastFolders, std::vector<std::string>{root.path() + "/"});
    EXPECT_EQ(prompts.recentFiles, std::vector<std::string>{path});

    // A failed drop remembers the folder but enters nothing.
    prompts.failOnUnscripted = false;
    prompts.recentFiles.clear();
    EXPECT_FALSE(openDroppedDocument(*document, root.file("missing.kme")));
    EXPECT_TRUE(prompts.recentFiles.empty());
}

} // namespace
