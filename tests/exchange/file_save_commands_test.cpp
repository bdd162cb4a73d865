// Save, Save as and Export selection: when Save asks for a path, what a
// successful write changes, and that a failed write changes nothing (the
// existing file, every autosave backup, path, title, changed flag and recent
// list), plus the enabling rules of the menu items.

#include "exchange/common/QxFileCommandGuards.h"
#include "exchange/QxFileMenuCommands.h"
#include "document/QxFileWriteError.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxMaterialUndoRecords.h"
#include "tests/exchange/file_commands_test_support.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <new>
#include <stdexcept>

namespace {

// A compressor that always fails, as a broken zlib would.
int failingCompressor(unsigned char*, unsigned long*, const unsigned char*, unsigned long) {
    // Any result other than Z_OK counts as failure in zlib; the output buffer and its length are
    // left untouched.
    return Z_MEM_ERROR;
}

// The bytes of every file in a folder, by name (missing folder: empty).
std::map<std::string, std::vector<std::uint8_t>> folderContents(const std::string& folder) {
    // Keyed by name, so two snapshots compare equal whatever order the directory is listed in.
    // Comparing them detects changed bytes as well as files added or removed, including a leftover
    // temporary file.
    std::map<std::string, std::vector<std::uint8_t>> out;
    std::error_code error;
    // With an error_code the iterator becomes the end iterator when the folder cannot be opened,
    // instead of throwing, so the loop simply does not run.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file())
            out[entry.path().filename().string()] = readWholeFile(entry.path().string());
    return out;
}

// A joint that slides its members along its axis.
constexpr int slideJointKind = 1;

// Each test starts from a document holding one visible, unselected point at (1, 2, 3), enough to
// be written and recognised when read back.
class FileSaveTest : public DocumentFixture {
protected:
    FileSaveTest() {
        document->addFigure(
            new QxPointFigure({1, 2, 3}, document->getMaterialList().front()));
    }
    ~FileSaveTest() override {
        // The compressor hook is not part of the document and would outlive the test. Clearing it
        // here also covers a test that an ASSERT ended early.
        setExportSelectionCompressor(nullptr);
        // The folder must be writable again to be removed.
        ::chmod(root.file("docs").c_str(), 0700);
    }

    std::string autosaveFolder() { return document->autosaveBackups().folder(); }

    // Two generations of backups under the document's current name; their
    // paths.
    std::vector<std::string> makeBackups() {
        // Two rotations are needed before both numbered backups exist. The paths are collected now
        // because they belong to the current document name; a later Save as changes that name, and
        // the test still needs the old paths.
        EXPECT_TRUE(document->rotateAutosaveBackups(2));
        EXPECT_TRUE(document->rotateAutosaveBackups(2));
        std::vector<std::string> paths;
        for (int n = 1; n <= 2; ++n) {
            paths.push_back(document->autosaveBackups().backupPath(n));
            EXPECT_TRUE(std::filesystem::exists(paths.back())) << paths.back();
        }
        return paths;
    }
    // Also true for an empty list, so it proves a deletion only for paths that were seen to exist
    // before, as makeBackups checks.
    static bool noneExists(const std::vector<std::string>& paths) {
        return std::none_of(paths.begin(), paths.end(),
                            [](const std::string& p) { return std::filesystem::exists(p); });
    }

    // The document's writer fails while compressing.
    void injectCompressionFailure() {
        document->setDocumentWriter([this](const std::string& path) {
            QxWqzFileIO io(true);
            io.setBlockCompressor(failingCompressor);
            io.writeDocument(path, &views, *document);
        });
        setExportSelectionCompressor(failingCompressor);
    }
};

TEST(FileSaveRules, SavesWithoutDialogOnlyToANativeExtension) {
    // Letter case is ignored, but the extension must match in full: ".kmes" fails, and in
    // "/d/x.kme.bak" the last dot starts ".bak". An untitled document has no extension and
    // therefore asks.
    const std::pair<const char*, bool> cases[] = {
        {"", false},
        {"/d/x.kme", true},
        {"/d/x.KME", true},
        {"/d/x.KmE", true},
        {"/d/x.dxf", false},
        {"/d/x.kme.bak", false},
        {"/d/x.kmes", false},
        {"/d/x", false},
        {"/d/x.", false},
        // The extension runs from the last "." of the whole path.
        {"/d.kme/x", false},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(savesWithoutDialog(path), expected) << path;
}

TEST(FileSaveRules, FiltersAndMessageAreTheProgramsTexts) {
    // Building a std::u16string makes this a comparison of text rather than of addresses.
    EXPECT_EQ(std::u16string(nativeSaveFilter), u"KalvenModellerファイル (*.kme)|*.kme||");
    EXPECT_EQ(std::u16string(cannotWriteMessage), u"ファイルが書き込みモードで開けません。");
    const std::u16string open = fileOpenFilter;
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // that the filter begins with this text.
    EXPECT_EQ(open.rfind(u"読み込めるファイル |*.kme; *.dxf;", 0), 0u);
    EXPECT_NE(open.find(u"|KalvenModellerファイル(*.kme)|*.kme|"), std::u16string::npos);
    EXPECT_NE(open.find(u"|IGESファイル(*.igs, *.iges)|*.igs; *.iges|"), std::u16string::npos);
    EXPECT_TRUE(open.ends_with(u"|CSVファイル(*.csv)|*.csv||"));
    // Ten types: twenty fields, then the closing empty one.
    std::size_t bars = 0;
    for (char16_t c : open)
        bars += c == u'|';
    // Ten types with a label and a pattern each give 20 fields, each closed by a bar; the bar that
    // ends the list makes 21.
    EXPECT_EQ(bars, 21u);
}

TEST_F(FileSaveTest, EnablingRules) {
    // Save follows the changed flag alone: the same document is refused with the flag down and
    // accepted with it up.
    document->setModified(false);
    EXPECT_FALSE(canSaveDocument(*document));
    document->setModified(true);
    EXPECT_TRUE(canSaveDocument(*document));

    // Nothing is selected at this point, so the menu item needs only a visible figure. The
    // selection itself is asked for later, when the command runs.
    EXPECT_TRUE(canExportSelection(*document));
    document->getFigureList().front()->setVisible(false);
    EXPECT_FALSE(canExportSelection(*document)) << "hidden figures do not count";
    // The list holds raw pointers, so its figures are deleted by hand. Clearing it directly
    // afterwards keeps the document from touching or deleting them again.
    for (QxModelFigure* f : document->getFigureList())
        delete f;
    document->getFigureList().clear();
    EXPECT_FALSE(canExportSelection(*document));
}

TEST_F(FileSaveTest, SaveAsksForAPathUnlessThePathIsNative) {
    struct Case {
        const char* path;
        bool asks;
    };
    // An untitled document, a native extension in capitals, and a path with a foreign extension,
    // which must not be overwritten with native content.
    const Case cases[] = {{"", true}, {"x.KME", false}, {"x.dxf", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The empty path has to stay empty; joined to the root folder it would no longer stand for
        // an untitled document.
        const std::string path = *c.path ? root.file(c.path) : std::string();
        document->setPathName(path);
        document->setModified(true);
        // The fakes are shared by all three passes, so the lists checked per pass are emptied
        // first. The wait cursor count is left to add up for the check after the loop.
        prompts.saveFilters.clear();
        prompts.recentFiles.clear();
        // Gives each asking case its own target: "chosen-u.kme" for the untitled document and
        // "chosen-x.dxf.kme" for the foreign path.
        const std::string chosen = root.file(std::string("chosen-") + (*c.path ? c.path : "u") + ".kme");
        if (c.asks)
            prompts.savePaths = {chosen};

        OnFileSave(*document);

        EXPECT_EQ(prompts.saveFilters.size(), c.asks ? 1u : 0u);
        if (c.asks) {
            EXPECT_EQ(prompts.saveFilters[0], nativeSaveFilter);
        }
        const std::string written = c.asks ? chosen : path;
        EXPECT_TRUE(std::filesystem::exists(written));
        EXPECT_EQ(document->pathName(), written);
        // Saving to the document's own path adds nothing to the recent list; only a path picked in
        // the dialog is entered.
        EXPECT_EQ(prompts.recentFiles,
                  c.asks ? std::vector<std::string>{chosen} : std::vector<std::string>{});
        EXPECT_FALSE(document->isModified());
        EXPECT_TRUE(prompts.errors.empty());
        EXPECT_TRUE(viewsDrawAgain(views, prompts));
    }
    // One wait cursor for each of the three writes, whether or not a dialog came first.
    EXPECT_EQ(prompts.waitCursorShown, 3);
}

TEST_F(FileSaveTest, SaveToANewPathTakesItAndDropsTheFormerBackups) {
    // The foreign extension makes Save ask, while the path still gives the document a former name
    // for its backups to be filed under.
    document->setPathName(root.file("old.dxf"));
    const std::vector<std::string> backups = makeBackups();
    document->setModified(true);
    // Zeroed after the path was set above, so the check for exactly one change covers the command
    // alone.
    prompts.pathChanges = 0;
    const std::string chosen = root.file("new.kme");
    prompts.savePaths = {chosen};

    OnFileSave(*document);

    EXPECT_FALSE(document->isModified());
    EXPECT_EQ(document->pathName(), chosen);
    EXPECT_EQ(prompts.pathChanges, 1);
    EXPECT_EQ(prompts.recentFiles, std::vector<std::string>{chosen});
    EXPECT_TRUE(noneExists(backups)) << "old's backups deleted";
    // Reading the file back proves that the figure was written, which the mere existence of the
    // file would not.
    ReadBackDocument back(chosen);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.points(), (std::vector<Qx3DPoint>{{1, 2, 3}}));
    EXPECT_TRUE(viewsDrawAgain(views, prompts));
}

TEST_F(FileSaveTest, SaveAsToAnotherPathOrTheSamePath) {
    const std::string first = root.file("first.kme");
    document->setPathName(first);
    // The paths are for checking that the backups are gone, the contents below for checking that
    // they were left byte for byte as they were.
    const std::vector<std::string> backupPaths = makeBackups();
    const auto backups = folderContents(autosaveFolder());

    // The same path: the backups stay.
    document->setModified(true);
    prompts.savePaths = {first};
    OnFileSaveAs(*document);
    EXPECT_FALSE(document->isModified());
    EXPECT_EQ(document->pathName(), first);
    // Unlike a plain Save to the own path, Save as enters the chosen file in the recent list even
    // when the path does not change.
    EXPECT_EQ(prompts.recentFiles, std::vector<std::string>{first});
    EXPECT_EQ(folderContents(autosaveFolder()), backups);
    EXPECT_TRUE(std::filesystem::exists(first));

    // Another path: the former path's backups go.
    document->setModified(true);
    const std::string second = root.file("second.kme");
    prompts.savePaths = {second};
    prompts.pathChanges = 0;
    OnFileSaveAs(*document);
    EXPECT_FALSE(document->isModified());
    EXPECT_EQ(document->pathName(), second);
    EXPECT_EQ(prompts.pathChanges, 1);
    // Listed in the order in which they were saved; the first entry comes from the save to the
    // same path.
    EXPECT_EQ(prompts.recentFiles, (std::vector<std::string>{first, second}));
    EXPECT_TRUE(noneExists(backupPaths));
    EXPECT_TRUE(viewsDrawAgain(views, prompts));
    // Save as asks on both runs although the document already had a native path, which a plain
    // Save would have used directly.
    EXPECT_EQ(prompts.saveFilters, (std::vector<std::u16string>{nativeSaveFilter, nativeSaveFilter}));
}

TEST_F(FileSaveTest, CancelledSaveDialogsChangeNothing) {
    document->setModified(true);
    // One cancelled answer for each of the three commands below. The three recorded filters later
    // show that every command did get as far as its dialog.
    prompts.savePaths = {std::nullopt, std::nullopt, std::nullopt};
    // Without a selected figure, Export selection would return before showing a dialog and its
    // cancelled answer would stay unused.
    document->getFigureList().front()->select(true);
    OnFileSave(*document);
    OnFileSaveAs(*document);
    OnFileExportSelection(*document);
    EXPECT_EQ(prompts.saveFilters.size(), 3u);
    EXPECT_TRUE(document->isModified());
    EXPECT_TRUE(document->pathName().empty());
    EXPECT_TRUE(prompts.recentFiles.empty());
    // The wait cursor belongs to the write, so it must not appear before a path has been chosen.
    EXPECT_EQ(prompts.waitCursorShown, 0);
    for (const std::string& name : root.entries())
        EXPECT_FALSE(name.ends_with(".kme")) << "nothing written: " << name;
    EXPECT_TRUE(viewsDrawAgain(views, prompts));
}

// A writer failure of any kind shows the one message and harms nothing.
TEST_F(FileSaveTest, WriteFailureChangesNothing) {
    enum class Command { save, saveAs, exportSelection };
    enum class Failure { unwritableFolder, compression };
    struct Case {
        const char* name;
        Command command;
        Failure failure;
    };
    // Each of the three commands meets each of the two failures. An unwritable folder stops the
    // file from being created; a failing compressor stops the write while its content is being
    // prepared.
    const Case cases[] = {
        {"save, unwritable folder", Command::save, Failure::unwritableFolder},
        {"save, compression", Command::save, Failure::compression},
        {"save as, unwritable folder", Command::saveAs, Failure::unwritableFolder},
        {"save as, compression", Command::saveAs, Failure::compression},
        {"export, unwritable folder", Command::exportSelection, Failure::unwritableFolder},
        {"export, compression", Command::exportSelection, Failure::compression},
    };
    // Root ignores folder permissions: there a path below a regular file
    // makes the open fail instead.
    const bool privileged = ::geteuid() == 0;

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Folder, document and fakes are new for every case, so a change left by one failure
        // cannot pass for the result of the next.
        WqzTestFolder folder;
        CMy3DViewDoc doc(folder.file("autosave"));
        FakeViewManager caseViews;
        FakeDocumentPrompts casePrompts;
        doc.setViewManager(&caseViews);
        doc.setPrompts(&casePrompts);
        doc.addFigure(new QxPointFigure({1, 2, 3}, doc.getMaterialList().front()));
        doc.getFigureList().front()->select(true);
        // Exporting poses the scene at position 0. Starting from 0.25 makes a missing return to
        // the former position visible in the check below.
        doc.setAnimationPositionValue(0.25f);

        const std::string docs = folder.file("docs");
        ASSERT_TRUE(std::filesystem::create_directory(docs));
        const std::string mine = docs + "/mine.kme";
        const std::string other = docs + "/other.kme";
        doc.setPathName(mine);
        // Both possible targets exist as whole files before the command runs. A writer that
        // truncated its target before failing would therefore show up in the folder comparison.
        doc.writeWholeDocument(mine);
        doc.writeWholeDocument(other);
        ASSERT_TRUE(doc.rotateAutosaveBackups(2));
        ASSERT_TRUE(doc.rotateAutosaveBackups(2));
        doc.setModified(true);

        // Save writes to the document's own path; the other two commands get a different, existing
        // file through the dialog.
        std::string target = c.command == Command::save ? mine : other;
        if (c.failure == Failure::compression) {
            // The lambda refers to this case's views and document, so it may be called only while
            // they are alive; it is stored in the document of the same case.
            doc.setDocumentWriter([&](const std::string& path) {
                QxWqzFileIO io(true);
                io.setBlockCompressor(failingCompressor);
                io.writeDocument(path, &caseViews, doc);
            });
            // Both hooks are set for each compression case, so the failure occurs whether the
            // command goes through the document's writer or through the export's compressor.
            setExportSelectionCompressor(failingCompressor);
        } else if (privileged) {
            // The target's parent is a regular file, so opening anything below it fails even for
            // root.
            writeWholeFile(folder.file("plain"), {1});
            target = folder.file("plain/x.kme");
            // Save never asks for a native path, so the bad target has to be the document's own
            // path; the other commands receive it from the dialog.
            if (c.command == Command::save)
                doc.setPathName(target);
        } else {
            // Reading and entering stay allowed, which the later folder snapshot needs, while
            // creating or replacing a file in the folder is refused.
            ASSERT_EQ(::chmod(docs.c_str(), 0500), 0);
        }
        if (c.command != Command::save)
            casePrompts.savePaths = {target};

        // All snapshots are taken after the last setup step, so any difference afterwards comes
        // from the command. The path counter is zeroed for the same reason.
        const auto docsBefore = folderContents(docs);
        const auto backupsBefore = folderContents(doc.autosaveBackups().folder());
        const std::string pathBefore = doc.pathName();
        const std::size_t historyBefore = doc.undoHistory().historyBox().entries().size();
        casePrompts.pathChanges = 0;

        switch (c.command) {
        case Command::save: OnFileSave(doc); break;
        case Command::saveAs: OnFileSaveAs(doc); break;
        case Command::exportSelection: OnFileExportSelection(doc); break;
        }
        ::chmod(docs.c_str(), 0700);
        // Undone before any check runs, together with the folder's permissions, so that the next
        // case starts with a working compressor.
        setExportSelectionCompressor(nullptr);

        EXPECT_EQ(casePrompts.errors, std::vector<std::u16string>{cannotWriteMessage});
        EXPECT_TRUE(casePrompts.messages.empty());
        EXPECT_EQ(folderContents(docs), docsBefore) << "existing files whole, no temporary file";
        EXPECT_EQ(folderContents(doc.autosaveBackups().folder()), backupsBefore);
        EXPECT_EQ(doc.pathName(), pathBefore);
        EXPECT_EQ(casePrompts.pathChanges, 0);
        EXPECT_TRUE(doc.isModified());
        EXPECT_TRUE(casePrompts.recentFiles.empty());
        EXPECT_EQ(doc.undoHistory().historyBox().entries().size(), historyBefore);
        EXPECT_FLOAT_EQ(doc.getAnimationPosition(), 0.25f);
        // The wait cursor is shown once even though the write fails, because the path was already
        // known when the write began.
        EXPECT_EQ(casePrompts.waitCursorShown, 1);
        EXPECT_TRUE(viewsDrawAgain(caseViews, casePrompts));
        if (privileged && c.failure == Failure::unwritableFolder) {
            EXPECT_FALSE(std::filesystem::exists(folder.file("plain/x.kme")));
        }
    }
}

TEST_F(FileSaveTest, ExportSelectionNeedsASelection) {
    // The view manager's wait for a selection was cancelled.
    views.selectionAvailable = false;
    OnFileExportSelection(*document);
    EXPECT_TRUE(prompts.saveFilters.empty());
    EXPECT_FALSE(views.called("beginUpdate"));

    // Nothing selected at all.
    views.selectionAvailable = true;
    OnFileExportSelection(*document);
    EXPECT_TRUE(prompts.saveFilters.empty());
    EXPECT_TRUE(prompts.recentFiles.empty());
    for (const std::string& name : root.entries())
        EXPECT_FALSE(name.ends_with(".kme")) << "nothing written: " << name;
    EXPECT_TRUE(viewsDrawAgain(views, prompts));
}

TEST_F(FileSaveTest, ExportSelectionWritesTheSelectedFiguresAtPositionZero) {
    QxMaterial* material = document->getMaterialList().front();
    // A sliding joint moves its member along x over the animation.
    auto* joint = new QxGroupNode(u"slide", slideJointKind);
    joint->updateTransforms();
    std::vector<std::unique_ptr<QxBSplineCurve>> curves;
    std::vector<Qx3DVector> ramp;
    // The second coordinate is four times the first: (0, 0), (1/3, 4/3), (2/3, 8/3), (1, 4).
    // Evenly spaced control points make the cubic curve a straight ramp from 0 to 4.
    for (int i = 0; i < 4; ++i)
        ramp.emplace_back(i / 3.0, 4.0 * i / 3.0, 1.0);
    // Four control points of degree 3 need 4 + 3 + 1 = 8 knots. Repeating 0 and 1 four times makes
    // the curve start and end exactly on its outer control points.
    curves.push_back(std::make_unique<QxBSplineCurve>(std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1},
                                                      ramp, 3, false));
    joint->setAnimationCurves(std::move(curves), {4.0f}, {0.0f});
    document->getGroupList().push_back(joint);

    // The fixture's point at (1, 2, 3) stays unselected and must be absent from the exported file.
    auto* unselected = document->getFigureList().front();
    auto* moving = new QxPointFigure({10, 0, 0}, material);
    auto* still = new QxPointFigure({20, 0, 0}, material);
    document->addFigure(moving);
    document->addFigure(still);
    // The link is set on both sides: the joint lists the figure as a member, and the figure names
    // the joint as its group.
    joint->addMember(moving, false);
    moving->setGroup(joint);
    // Selected in the reverse of their list order. The file must still hold (10, 0, 0) before (20,
    // 0, 0), so following the order of selection would fail.
    still->select(true);
    moving->select(true);
    (void)unselected;

    auto record = document->setAnimationPosition(0.5f, false);
    ASSERT_NE(record, nullptr);
    // Dropping the undo record does not move the scene back; the position stays at 0.5, which is
    // what the export has to return to.
    record.reset();
    const Qx3DPoint atHalf = moving->getPoint();
    // If the joint did not move the figure, the positions at 0 and 0.5 would be equal and the pose
    // checks below would prove nothing.
    ASSERT_FALSE(atHalf.equals(Qx3DPoint(10, 0, 0), 1e-6)) << "the joint moves the figure";
    document->setPathName(root.file("scene.kme"));
    document->setModified(false);
    prompts.pathChanges = 0;
    // Going to position 0 and back is internal to the export, so it must not add an entry for the
    // user to undo.
    const std::size_t historyBefore = document->undoHistory().historyBox().entries().size();
    const std::string exported = root.file("selection.kme");
    prompts.savePaths = {exported};

    OnFileExportSelection(*document);

    EXPECT_TRUE(views.called("requireSelectionBeforeCommand"));
    EXPECT_EQ(prompts.saveFilters, std::vector<std::u16string>{nativeSaveFilter});
    EXPECT_TRUE(prompts.errors.empty());
    ReadBackDocument back(exported);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.points(), (std::vector<Qx3DPoint>{{10, 0, 0}, {20, 0, 0}}))
        << "selected figures in index order, posed at position 0";

    // The file holds the pose at position 0, yet the open document is back at 0.5 with its figure
    // where it was before the export.
    EXPECT_FLOAT_EQ(document->getAnimationPosition(), 0.5f);
    EXPECT_TRUE(moving->getPoint().equals(atHalf, 1e-9));
    EXPECT_EQ(document->undoHistory().historyBox().entries().size(), historyBefore);
    // An export is a copy: the document keeps its path, title and changed flag, and only the
    // recent list learns of the new file.
    EXPECT_EQ(document->pathName(), root.file("scene.kme"));
    EXPECT_EQ(prompts.pathChanges, 0);
    EXPECT_FALSE(document->isModified());
    EXPECT_EQ(prompts.recentFiles, std::vector<std::string>{exported});
    EXPECT_EQ(prompts.waitCursorShown, 1);
    EXPECT_TRUE(viewsDrawAgain(views, prompts));
    // Cuts the link between the joint and its figure before the fixture tears the document down.
    joint->removeAllMembers();
}

// The guards put the update bracket, the wait cursor and the animation
// position back when a command leaves by an exception.
TEST_F(FileSaveTest, GuardsRestoreTheirStateOnAnException) {
    document->setAnimationPositionValue(0.5f);
    try {
        // Locals are destroyed in reverse order: the position returns first, then the cursor, and
        // the bracket closes last, so the views draw again only once the scene is back in its
        // pose.
        QxUpdateBracket bracket(&views);
        QxWaitCursorScope waitCursor(&prompts);
        // The scope takes over the record returned by the move to 0.0 and uses it to put 0.5 back
        // when it is destroyed.
        QxAnimationPositionScope position(document->setAnimationPosition(0.0f, false));
        EXPECT_EQ(views.updateDepth, 1);
        EXPECT_EQ(prompts.waitCursorDepth, 1);
        EXPECT_FLOAT_EQ(document->getAnimationPosition(), 0.0f);
        throw std::runtime_error("out");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FLOAT_EQ(document->getAnimationPosition(), 0.5f);
    EXPECT_TRUE(viewsDrawAgain(views, prompts));

    // Ending early happens once.
    {
        // Three ends are possible here, two explicit calls and the destructor, but only one may
        // reach the views. A surplus endUpdate would unbalance the counts compared below.
        QxUpdateBracket bracket(&views);
        bracket.close();
        bracket.close();
    }
    EXPECT_EQ(views.count("endUpdate"), views.count("beginUpdate"));

    // A prompt that throws out of Save as.
    class ThrowingPrompts : public FakeDocumentPrompts {
    public:
        // An exception from the dialog is not a failed write: it leaves OnFileSaveAs unchanged
        // instead of turning into the error message, and the guards must still restore the views
        // and the cursor.
        std::optional<std::string> chooseSavePath(const std::u16string&) override {
            throw std::bad_alloc();
        }
    } throwing;
    document->setPrompts(&throwing);
    EXPECT_THROW(OnFileSaveAs(*document), std::bad_alloc);
    EXPECT_TRUE(viewsDrawAgain(views, throwing));
    // The throwing prompts end with this test body while the document belongs to the fixture, so
    // the document has to be pointed back at the longer-lived prompts.
    document->setPrompts(&prompts);
}

// A writer that throws something other than an exception object still ends
// in the one message.
TEST_F(FileSaveTest, AnyWriterFailureShowsTheOneMessage) {
    // An int is not a std::exception, so a handler for that type alone would let it escape the
    // command.
    document->setDocumentWriter([](const std::string&) { throw 42; });
    document->setModified(true);
    prompts.savePaths = {root.file("x.kme")};
    OnFileSaveAs(*document);
    EXPECT_EQ(prompts.errors, std::vector<std::u16string>{cannotWriteMessage});
    // The document was untitled, so an empty path shows that the chosen path is taken over only
    // after the write has succeeded.
    EXPECT_TRUE(document->pathName().empty());
    EXPECT_TRUE(document->isModified());
    EXPECT_TRUE(viewsDrawAgain(views, prompts));
}

} // namespace

namespace {

using FileSaveCauseTest = FileSaveTest;

// The file system's reason follows the message when the user can act on it.
TEST_F(FileSaveCauseTest, AFailedSaveNamesAFullDiskOrARefusedWrite) {
    struct Case {
        int systemError;
        const char16_t* message;
    };
    // A full disk and an exhausted quota share one explanation, and three kinds of refusal share
    // another. EIO gives the user nothing to act on, so the plain message stays alone.
    const Case cases[] = {
        {ENOSPC, u"ファイルが書き込みモードで開けません。ディスクの空き容量が足りません。"},
        {EDQUOT, u"ファイルが書き込みモードで開けません。ディスクの空き容量が足りません。"},
        {EACCES, u"ファイルが書き込みモードで開けません。書き込みが許可されていません。"},
        {EPERM, u"ファイルが書き込みモードで開けません。書き込みが許可されていません。"},
        {EROFS, u"ファイルが書き込みモードで開けません。書き込みが許可されていません。"},
        {EIO, u"ファイルが書き込みモードで開けません。"},
    };
    // A native path lets Save go straight to the writer, with no dialog answer needed in any pass.
    document->setPathName(root.file("scene.kme"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.systemError);
        // Each pass replaces the writer of the one before, and the lambda reads the error code of
        // the current case when Save calls it.
        document->setDocumentWriter([&](const std::string&) { throw QxFileWriteError(c.systemError); });
        document->setModified(true);
        prompts.errors.clear();
        OnFileSave(*document);
        ASSERT_EQ(prompts.errors.size(), 1u);
        EXPECT_EQ(prompts.errors[0], c.message);
        // Knowing the reason does not change the outcome: the document still counts as unsaved, so
        // the user can try again.
        EXPECT_TRUE(document->isModified());
    }
}

// The native writer passes the file system's errno on: a folder that is a
// file cannot take the document.
TEST_F(FileSaveCauseTest, TheNativeWriterCarriesTheFileSystemsReason) {
    writeWholeFile(root.file("plain"), {'x'});
    const std::string path = root.file("plain/scene.kme");
    try {
        // The writer is called directly rather than through a menu command, because a command
        // would turn the exception into a message and hide the error code.
        QxWqzFileIO io(true);
        io.writeDocument(path, &views, *document);
        // Reached only if nothing was thrown; without it a write that wrongly succeeded would pass
        // the test unnoticed.
        FAIL() << "the write should fail";
    } catch (const std::exception& error) {
        // ENOTDIR is the system's answer when a part of the path that should be a folder is not
        // one, as with "plain" here.
        EXPECT_EQ(systemErrorOf(error), ENOTDIR);
    }
}

} // namespace
