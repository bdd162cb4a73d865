// Open and New window: the chosen files become this window's document when
// it is empty and unchanged (the first opened, the rest merged), otherwise
// they go to a new process; any failed file gives way to a new document.

#include "exchange/QxExchangeReaders.h"
#include "exchange/QxFileMenuCommands.h"
#include "document/QxFileReaderTable.h"
#include "figures/materials/QxMaterial.h"
#include "tests/exchange/exchange_test_support.h"
#include "tests/exchange/file_commands_test_support.h"
#include "tests/exchange/iges_test_file.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// DocumentFixture supplies the document, the recording views and prompts, and the root folder used
// below; this class adds only a look at the undo history.
class FileOpenTest : public DocumentFixture {
protected:
    // Counts the entries in the history box. Tests check it before calling historyEntry(0),
    // because an empty history has no entry to read.
    std::size_t historyLength() {
        return document->undoHistory().historyBox().entries().size();
    }
};

// Every angle and box value differs from the others, so a swapped pair shows up in the view
// checks. The system argument is an index into the loaded document's coordinate systems, so a file
// using 1 must bring a second system with it.
std::unique_ptr<QxViewpoint> openingEye(int system) {
    auto eye = std::make_unique<QxViewpoint>(u"opening");
    eye->openWithDocument = true;
    eye->coordinateSystem = system;
    eye->viewAngle1 = 10;
    eye->viewAngle2 = 20;
    eye->viewAngle3 = 30;
    // x max, x min, y max, y min, z max, z min.
    const double box[6] = {1, -1, 2, -2, 3, -3};
    std::copy(box, box + 6, eye->box);
    return eye;
}

TEST_F(FileOpenTest, EmptyDocumentOpensTheFirstFileAndMergesTheOthers) {
    const std::string a = writePointDocument(root, "a.kme", {{1, 2, 3}, {4, 5, 6}});
    const std::string b = writePointDocument(root, "b.kme", {{7, 8, 9}});
    // The inner braces are one answer of the dialog. Their order matters: a is opened and gives
    // the document its path, b is merged into it.
    prompts.openPaths = {{a, b}};

    OnFileOpen(*document);

    ASSERT_EQ(prompts.openFilters.size(), 1u);
    EXPECT_EQ(prompts.openFilters[0], fileOpenFilter);
    EXPECT_TRUE(prompts.newProcesses.empty());
    EXPECT_EQ(document->getFigureList().size(), 3u) << "a opened, b merged";
    EXPECT_EQ(document->pathName(), a);
    EXPECT_GE(prompts.pathChanges, 1) << "the title follows the path";
    // A merged file leaves no trace in the recent list; only the file whose path the document took
    // is entered.
    EXPECT_EQ(prompts.recentFiles, std::vector<std::string>{a});
    ASSERT_GE(historyLength(), 1u);
    EXPECT_EQ(historyEntry(0), u"1 ファイルの読み込み");
    // Merging b adds a figure, yet the result counts as unchanged, so closing or replacing it
    // straight away has nothing to save.
    EXPECT_FALSE(document->isModified());
    EXPECT_TRUE(prompts.errors.empty());
    EXPECT_TRUE(prompts.messages.empty());
    // Posting New is how a failed read ends, so its absence shows that both reads counted as
    // successful.
    EXPECT_FALSE(views.called("postNewDocumentCommand"));
    EXPECT_TRUE(views.called("resetInteractionUnlessPersistent"));
    EXPECT_TRUE(views.called("updateBackgroundImage"));
    EXPECT_TRUE(views.called("moveAnimationCameraToCurrentFrame"));
    // The load replaces everything the views may have built from the empty document, so each of
    // the five changed flags has to be up for them to rebuild.
    EXPECT_TRUE(document->isSceneChanged());
    EXPECT_TRUE(document->isGroupsChanged());
    EXPECT_TRUE(document->isMaterialsChanged());
    EXPECT_TRUE(document->isTexturesChanged());
    EXPECT_TRUE(document->isCoordinateSystemsChanged());
    EXPECT_FALSE(document->getMaterialList().empty());
    EXPECT_TRUE(viewsDrawAgain(views, prompts));
}

// A scene with a figure or unsaved changes is never replaced; a failed start
// is reported by the prompt itself and changes nothing either.
TEST_F(FileOpenTest, OccupiedDocumentSendsTheFilesToANewProcess) {
    // Either figure or changed is enough to make the document occupied. The flag startSucceeds is
    // what the fake prompt answers when asked to start a process.
    struct Case {
        const char* name;
        bool figure;
        bool changed;
        bool startSucceeds;
    };
    // The first two cases set one condition each, so neither can hide behind the other. The third
    // sets both and refuses the start, which must not make the command fall back to reading the
    // files here.
    const Case cases[] = {
        {"one figure", true, false, true},
        {"only the changed flag", false, true, true},
        {"start fails", true, true, false},
    };
    const std::string a = writePointDocument(root, "a.kme", {{1, 2, 3}});
    const std::string b = writePointDocument(root, "b.kme", {{7, 8, 9}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = std::make_unique<CMy3DViewDoc>(root.file("autosave-case"));
        FakeViewManager caseViews;
        FakeDocumentPrompts casePrompts;
        doc->setViewManager(&caseViews);
        doc->setPrompts(&casePrompts);
        doc->setPathName(root.file("mine.kme"));
        // Setting the path above counts as a path change itself; zeroing the counter afterwards
        // leaves only changes made by the command.
        casePrompts.pathChanges = 0;
        // The list holds raw pointers, so a figure pushed into it belongs to the document; in the
        // case without a figure it has to be deleted here.
        auto* mine = new QxPointFigure({0, 0, 0}, doc->getMaterialList().front());
        if (c.figure)
            doc->getFigureList().push_back(mine);
        else
            delete mine;
        // Set after the figure is in place, so the command sees exactly the flag the case asks
        // for.
        doc->setModified(c.changed);
        casePrompts.openPaths = {{a, b}};
        casePrompts.newProcessStarts = c.startSucceeds;

        OnFileOpen(*doc);

        // Both files travel in one start: one outer entry holding two paths, not two processes
        // with one file each. The attempt is recorded even when the start fails.
        EXPECT_EQ(casePrompts.newProcesses, (std::vector<std::vector<std::string>>{{a, b}}));
        EXPECT_EQ(doc->getFigureList().size(), c.figure ? 1u : 0u);
        EXPECT_EQ(doc->isModified(), c.changed);
        EXPECT_EQ(doc->pathName(), root.file("mine.kme"));
        EXPECT_EQ(casePrompts.pathChanges, 0);
        EXPECT_TRUE(casePrompts.progressTitles.empty()) << "nothing was read";
        EXPECT_TRUE(casePrompts.recentFiles.empty());
        EXPECT_FALSE(caseViews.called("resetInteractionUnlessPersistent"));
        EXPECT_TRUE(viewsDrawAgain(caseViews, casePrompts));
    }
}

TEST_F(FileOpenTest, CancelledDialogChangesNothing) {
    // The memo serves as a marker: it would be lost if the document were replaced before the empty
    // answer was noticed.
    document->memo = u"kept";
    // One answer without any path stands for a cancelled dialog.
    prompts.openPaths = {{}};
    OnFileOpen(*document);
    EXPECT_EQ(document->memo, u"kept");
    EXPECT_TRUE(prompts.progressTitles.empty());
    EXPECT_TRUE(prompts.newProcesses.empty());
    EXPECT_FALSE(views.called("postNewDocumentCommand"));
    EXPECT_TRUE(viewsDrawAgain(views, prompts));
}

TEST_F(FileOpenTest, DamagedSecondOfThreeFilesEndsWithANewEmptyDocument) {
    const std::string a = writePointDocument(root, "a.kme", {{1, 2, 3}});
    const std::vector<std::uint8_t> bytes =
        readWholeFile(writePointDocument(root, "good.kme", {{4, 5, 6}}));
    const std::string damaged = root.file("damaged.kme");
    // Dropping the last 7 bytes leaves the start of a valid file, so the reader opens it and fails
    // only on the content. The written file must be longer than 7 bytes for this iterator range to
    // be valid.
    writeWholeFile(damaged, std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 7));
    const std::string c = writePointDocument(root, "c.kme", {{7, 8, 9}});
    prompts.openPaths = {{a, damaged, c}};

    OnFileOpen(*document);

    EXPECT_EQ(prompts.messages, std::vector<std::u16string>{wqzDamagedMessage});
    // One progress title appears for each file whose reading begins: a, then the damaged one.
    EXPECT_EQ(prompts.progressTitles.size(), 2u) << "the third file is not read";
    EXPECT_EQ(views.postedCommands.size(), 0u);
    EXPECT_EQ(views.count("postNewDocumentCommand"), 1);
    EXPECT_FALSE(document->isModified()) << "the posted New asks nothing";
    EXPECT_FALSE(document->getMaterialList().empty());
    EXPECT_TRUE(viewsDrawAgain(views, prompts));

    // The posted New runs after the command: an empty, unchanged, untitled
    // document with its default material.
    ASSERT_TRUE(document->newDocument());
    // The command left the changed flag down, so New has no reason to ask about saving.
    EXPECT_TRUE(prompts.questions.empty());
    EXPECT_TRUE(document->getFigureList().empty());
    EXPECT_TRUE(document->pathName().empty());
    EXPECT_FALSE(document->isModified());
    ASSERT_EQ(document->getMaterialList().size(), 1u);
    EXPECT_EQ(document->getMaterialList().front()->name, CMy3DViewDoc::defaultMaterialName);
}

TEST_F(FileOpenTest, FailedFirstFileEndsWithANewDocument) {
    prompts.openPaths = {{root.file("missing.kme"), writePointDocument(root, "b.kme", {{1, 1, 1}})}};
    OnFileOpen(*document);
    // A file that cannot be opened is reported through errors, whereas damaged content goes to
    // messages. The single progress title below shows that b.kme was never tried.
    EXPECT_EQ(prompts.errors, std::vector<std::u16string>{u"ファイルが開けません。"});
    EXPECT_EQ(prompts.progressTitles.size(), 1u);
    EXPECT_EQ(views.count("postNewDocumentCommand"), 1);
    EXPECT_TRUE(document->pathName().empty());
    EXPECT_TRUE(prompts.recentFiles.empty());
    EXPECT_FALSE(document->isModified());
    EXPECT_EQ(document->getMaterialList().size(), 1u);
    EXPECT_TRUE(viewsDrawAgain(views, prompts));
}

TEST_F(FileOpenTest, CancelDuringTheReadShowsNothingAndPostsNew) {
    prompts.openPaths = {{writePointDocument(root, "a.kme", {{1, 2, 3}})}};
    prompts.cancelNextProgress = true;
    OnFileOpen(*document);
    // The user caused this stop, so neither message channel is used, but the half-read document
    // still gives way to New.
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(prompts.errors.empty());
    EXPECT_EQ(views.count("postNewDocumentCommand"), 1);
    EXPECT_TRUE(document->getFigureList().empty());
    EXPECT_TRUE(document->pathName().empty()) << "still untitled";
    EXPECT_FALSE(document->isModified());
    EXPECT_TRUE(viewsDrawAgain(views, prompts));
}

TEST_F(FileOpenTest, EyePositionFlaggedForOpeningSetsTheViews) {
    // The last argument adds one coordinate system to the file. With the document's own system at
    // index 0 that makes two, so the eye position's index 1 is valid.
    prompts.openPaths = {{writePointDocument(root, "eye.kme", {{1, 2, 3}}, openingEye(1), 1)}};
    OnFileOpen(*document);

    ASSERT_EQ(document->getUserCoordinateSystems().size(), 2u);
    EXPECT_EQ(document->getCurrentUserCoordinateSystemIndex(), 1);
    EXPECT_EQ(views.lastAppliedViewpointName, u"opening");
    EXPECT_DOUBLE_EQ(views.lastViewAngles[0], 10.0);
    EXPECT_DOUBLE_EQ(views.lastViewAngles[1], 20.0);
    EXPECT_DOUBLE_EQ(views.lastViewAngles[2], 30.0);
    // The views take the maxima first.
    const double expectedBox[6] = {1, 2, 3, -1, -2, -3};
    // The eye position stores pairs, 1, -1, 2, -2, 3, -3. Taking elements 0, 2, 4 and then 1, 3, 5
    // gives the expected 1, 2, 3, -1, -2, -3.
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(views.lastFitBox[i], expectedBox[i]) << i;
    EXPECT_TRUE(views.lastResetMiniCamerasOnly) << "only the camera frames are reset";
    EXPECT_TRUE(views.called("fitMiniCameraWindows"));
    // The box has to be fitted before the camera is applied, and the mini camera windows are
    // fitted only once the update bracket has closed.
    EXPECT_LT(views.indexOf("fitToBox"), views.indexOf("applyViewpointToMainCamera"));
    EXPECT_LT(views.indexOf("endUpdate"), views.indexOf("fitMiniCameraWindows"));
    EXPECT_FALSE(document->isModified());
    EXPECT_TRUE(viewsDrawAgain(views, prompts));
}

TEST_F(FileOpenTest, WithoutAnOpeningEyePositionEveryViewRangeIsReset) {
    auto eye = openingEye(0);
    // The eye position is still loaded into the list; with the flag down it just has no say in how
    // the views come up.
    eye->openWithDocument = false;
    prompts.openPaths = {{writePointDocument(root, "plain.kme", {{1, 2, 3}}, std::move(eye))}};
    OnFileOpen(*document);

    EXPECT_EQ(document->getEyePositions().size(), 1u);
    EXPECT_FALSE(views.called("fitToBox"));
    EXPECT_FALSE(views.called("applyViewpointToMainCamera"));
    EXPECT_FALSE(views.called("fitMiniCameraWindows"));
    ASSERT_TRUE(views.called("resetViewRanges"));
    EXPECT_FALSE(views.lastResetMiniCamerasOnly);
    EXPECT_EQ(document->getCurrentUserCoordinateSystemIndex(), 0);
    EXPECT_TRUE(viewsDrawAgain(views, prompts));
}

// Views that paint whenever their background image is refreshed, as a real
// window may: a paint rebuilds the draw lists of a changed scene, and only a
// rebuild after the ranges were reset fits the views to the figures.
class PaintingViews : public FakeViewManager {
public:
    // A paint here uses up the scene's changed flag. If that happens before the ranges are reset,
    // fitArmed is still false and no later rebuild fits the views, which is the order mistake this
    // class exposes.
    void updateBackgroundImage() override {
        FakeViewManager::updateBackgroundImage();
        paint();
    }
    // Only a full reset arms the fit; a reset limited to the mini cameras disarms it.
    void resetViewRanges(bool miniCamerasOnly) override {
        FakeViewManager::resetViewRanges(miniCamerasOnly);
        fitArmed = !miniCamerasOnly;
    }
    // Inside an update bracket the redraw is recorded but paints nothing, so the scene's changed
    // flag survives until the bracket closes.
    void redraw(bool onlyInterrupted) override {
        FakeViewManager::redraw(onlyInterrupted);
        if (updateDepth == 0)
            paint();
    }
    // Works only on a changed scene and clears that flag, so one change gives one rebuild. An
    // armed fit is spent by the first rebuild, and it counts as fitted only if there are figures
    // to fit to.
    void paint() {
        if (doc == nullptr || !doc->isSceneChanged())
            return;
        doc->clearSceneChanged();
        if (fitArmed) {
            fitArmed = false;
            fitted = !doc->getFigureList().empty();
        }
    }
    CMy3DViewDoc* doc = nullptr;
    bool fitArmed = false;
    bool fitted = false;
};

// Every kind of file opened as the document comes up fitted to its figures.
TEST_F(FileOpenTest, OpenedExchangeFilesComeUpFitted) {
    // The reader table is shared beyond this test, so it is put back after the loop. The loop uses
    // only EXPECT checks, which never return early and skip that step.
    registerExchangeReaders();
    IgesTestFile iges;
    iges.add(110, "0.,0.,0.,1.,2.,3.");
    const std::string stl = "solid t\nfacet normal 0 0 1\nouter loop\nvertex 1 2 3\n"
                            "vertex 4 2 3\nvertex 1 6 3\nendloop\nendfacet\nendsolid t\n";
    const std::string kme = writePointDocument(root, "points.kme", {{1, 2, 3}});
    struct Case {
        const char* name;
        std::string path;
    };
    const Case cases[] = {
        {"IGES", writeExchangeFile(root, "line.igs", iges.text())},
        {"STL", writeExchangeFile(root, "facet.stl", stl)},
        {"native", kme},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintingViews painting;
        CMy3DViewDoc opened(root.file(std::string("autosave-") + c.name));
        painting.doc = &opened;
        opened.setViewManager(&painting);
        opened.setPrompts(&prompts);
        prompts.openPaths = {{c.path}};
        OnFileOpen(opened);
        EXPECT_FALSE(opened.getFigureList().empty());
        // Two outcomes pass: a paint after the reset has already fitted the views, or the fit is
        // armed and the scene still changed, so the next paint will do it.
        EXPECT_TRUE(painting.fitted || (painting.fitArmed && opened.isSceneChanged()))
            << "the views' ranges were reset after the scene was drawn";
        opened.setViewManager(nullptr);
    }
    resetFileReaderTable();
}

TEST_F(FileOpenTest, NewWindowStartsTheProgramWithoutFiles) {
    OnFileNewWindow(*document);
    // One process with an empty list of files, which differs from no process at all.
    EXPECT_EQ(prompts.newProcesses, (std::vector<std::vector<std::string>>{{}}));
    EXPECT_TRUE(views.calls.empty());
}

// Without views or prompts (headless use) the commands do nothing harmful.
TEST(FileCommandsHeadless, RunWithoutViewsOrPrompts) {
    WqzTestFolder folder;
    CMy3DViewDoc document(folder.file("autosave"));
    document.addFigure(new QxPointFigure({1, 2, 3}, document.getMaterialList().front()));
    // The selection rules out an empty selection as the reason why Export selection writes
    // nothing.
    document.getFigureList().front()->select(true);
    document.setPathName(folder.file("x.kme"));
    document.setModified(true);
    OnFileOpen(document);
    OnFileNewWindow(document);
    OnFileSaveAs(document);
    OnFileExportSelection(document);
    // Save as had nobody to ask for a path, so it wrote nothing and left the flag up.
    EXPECT_TRUE(document.isModified());
    // The path already ends in .kme, so Save needs no dialog and can write without prompts.
    OnFileSave(document);
    EXPECT_FALSE(document.isModified());
    EXPECT_TRUE(std::filesystem::exists(folder.file("x.kme")));
    EXPECT_EQ(document.getFigureList().size(), 1u);
}

} // namespace
