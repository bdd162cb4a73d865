// The document's construction, clearing, New, the save settings, the undo
// history through the document, the automatic save and the statistics.

#include "document/QxDocumentLoader.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/groups/QxPart.h"
#include "figures/materials/QxTexture.h"
#include "geometry/QxException.h"
#include "geometry/QxTransforms.h"
#include "interfaces/QxInteractionHandler.h"
#include "tests/document/document_test_support.h"
#include "tests/figures/figure_test_support.h"

#include <filesystem>

namespace {

// A record that only counts its undo and redo.
class CountingRecord : public QxUndoRecord {
public:
    explicit CountingRecord(std::u16string text) : text_(std::move(text)) {}
    // Gives the bare text; the history entries show it with a number in front, as in "3 d".
    void getName(std::u16string& out) const override { out = text_; }

private:
    std::u16string text_;
};

// populate and expectEmptyDocument belong together: whatever the first fills, the second checks to
// be gone. A new list or field of the document should be added to both, or a clear that forgets it
// goes unnoticed.
class LifecycleFixture : public DocumentFixture {
protected:
    // Fills every list the document owns.
    void populate() {
        document->addFigure(new CoreTestFigure({{0, 0, 0}}));
        document->getGroupList().push_back(new QxGroupNode(u"G", 0));
        document->getPartList().push_back(new QxPart);
        document->getTextureList().push_back(new QxTexture);
        document->getMaterialByColor(packRgb(1, 2, 3), true, true);
        document->getEyePositions().push_back(std::make_unique<QxViewpoint>(u"E"));
        Qx3DTMatrix m;
        setIdentityMatrix(m);
        document->getUserCoordinateSystems().push_back(
            std::make_unique<QxUserCoordinateSystem>(u"S", m));
        // Index 1 is right because a fresh document holds World alone. If populate runs again on
        // the same document, 1 is already current and the call still succeeds. A failure here ends
        // only this helper, not the test that called it.
        ASSERT_TRUE(document->selectUserCoordinateSystem(1, false));
        document->memo = u"memo";
        document->modelExtraData = std::make_unique<QxExtraDataStore>();
        document->backgroundImage = std::make_unique<QxImageBuffer>(2, 2);
        document->skySphereImage = std::make_unique<QxImageBuffer>(2, 2);
        // The position is set directly, without a record, to a value other than 0 so that the
        // reset can be seen.
        document->setAnimationPositionValue(0.5f);
    }

    // The sizes are checked with ASSERT before element 0 is read, since indexing an empty vector
    // is undefined. One default material and World count as empty; all other lists must have no
    // entries.
    void expectEmptyDocument() {
        ASSERT_EQ(document->getMaterialList().size(), 1u);
        EXPECT_EQ(document->getMaterialList()[0]->name, u"デフォルト");
        ASSERT_EQ(document->getUserCoordinateSystems().size(), 1u);
        EXPECT_EQ(document->getUserCoordinateSystems()[0]->name, u"World");
        EXPECT_EQ(document->getCurrentUserCoordinateSystemIndex(), 0);
        EXPECT_TRUE(document->getFigureList().empty());
        EXPECT_TRUE(document->getGroupList().empty());
        EXPECT_TRUE(document->getPartList().empty());
        EXPECT_TRUE(document->getTextureList().empty());
        EXPECT_TRUE(document->getEyePositions().empty());
        EXPECT_EQ(document->undoHistory().count(), 0);
        // Position is the index of the last applied record, so -1 means that none is applied.
        EXPECT_EQ(document->undoHistory().position(), -1);
        EXPECT_TRUE(document->memo.empty());
        EXPECT_EQ(document->modelExtraData, nullptr);
        EXPECT_EQ(document->backgroundImage, nullptr);
        EXPECT_EQ(document->skySphereImage, nullptr);
        EXPECT_EQ(document->getAnimationPosition(), 0.0f);
    }

    // The fake writers store a single character per save, so the text of a generation tells which
    // save it came from.
    std::string backupText(int generation) const {
        const auto bytes = readWholeFile(document->autosaveBackups().backupPath(generation));
        return std::string(bytes.begin(), bytes.end());
    }
    bool backupExists(int generation) const {
        return std::filesystem::exists(document->autosaveBackups().backupPath(generation));
    }
};

// Stands for a mouse operation that refuses the automatic save while it runs.
class NoAutosaveHandler : public QxInteractionHandler {
public:
    bool isAutoSaveAllowed() override { return false; }
};

// The scene, material and coordinate system flags start set while those for groups and textures
// start clear. None of them makes the document count as modified.
TEST_F(LifecycleFixture, ANewDocumentHasTheDefaultMaterialWorldAndItsInitialFlags) {
    expectEmptyDocument();
    EXPECT_TRUE(document->isSceneChanged());
    EXPECT_TRUE(document->isMaterialsChanged());
    EXPECT_TRUE(document->isCoordinateSystemsChanged());
    EXPECT_FALSE(document->isGroupsChanged());
    EXPECT_FALSE(document->isTexturesChanged());
    EXPECT_FALSE(document->isModified());
    EXPECT_TRUE(document->savePreview);
    EXPECT_TRUE(document->wholeDocumentRead);
    EXPECT_EQ(document->getMetaballVoxelSize(), 3.0f);
    EXPECT_TRUE(document->undoHistory().isUnlimited());
    // The limit of 20 is stored even while the history is unlimited; it is a separate setting from
    // the unlimited flag.
    EXPECT_EQ(document->undoHistory().maximumLength(), 20);
}

TEST_F(LifecycleFixture, ClearDocumentThenResetMaterialsLeavesOnlyDefaults) {
    populate();
    views.clearCalls();
    // The two flags are cleared after populate, so that finding them set later is due to
    // clearDocument.
    document->clearGroupsChanged();
    document->clearTexturesChanged();

    document->clearDocument();
    // clearDocument removes the default material too and leaves the list empty. resetMaterials
    // creates it again, so the document is back to its starting state only after both calls.
    EXPECT_TRUE(document->getMaterialList().empty());
    document->resetMaterials();
    expectEmptyDocument();

    EXPECT_TRUE(document->isGroupsChanged());
    EXPECT_TRUE(document->isTexturesChanged());
    EXPECT_TRUE(document->isCoordinateSystemsChanged());
    // The views stop drawing before anything is deleted, inside the lock.
    EXPECT_LT(views.indexOf("resetToDefaultInteraction"), views.indexOf("waitForDrawingThreads"));
    EXPECT_LT(views.indexOf("waitForDrawingThreads"), views.indexOf("lockDrawing"));
    // depthAt gives the lock depth at the moment of the call; 1 shows that the step ran inside the
    // lock.
    EXPECT_EQ(views.depthAt("clearDrawingEngines"), 1);
    EXPECT_EQ(views.depthAt("clearRenderObjects"), 1);
    EXPECT_EQ(views.depthAt("clearAnimationWindow"), 1);
    EXPECT_TRUE(views.called("updateSkySphereImage"));
    EXPECT_EQ(views.lockDepth, 0);
    EXPECT_FALSE(views.nestingError);
}

TEST_F(LifecycleFixture, ClearingPointsTheMaterialEditorAwayFromDeletedMaterials) {
    // The editor points at the default material, which clearDocument deletes. The pointer has to
    // become null, or the editor would go on using a freed material.
    views.editorMaterial = document->getMaterialList()[0];
    document->clearDocument();
    EXPECT_EQ(views.editorMaterial, nullptr);
    document->resetMaterials();
}

TEST_F(LifecycleFixture, NewOnAnUnchangedDocumentAsksNothing) {
    populate();
    // The flag is reset after filling so that only the flag, and not the content, decides whether
    // New asks.
    document->setModified(false);
    ASSERT_TRUE(document->newDocument());
    EXPECT_TRUE(prompts.questions.empty());
    expectEmptyDocument();
    // The default material was created anew, so the editor must have been pointed at the new
    // object.
    EXPECT_EQ(views.editorMaterial, document->getMaterialList()[0]);
    EXPECT_TRUE(views.called("refreshMaterialEditor"));
}

TEST_F(LifecycleFixture, NewOnAChangedUntitledDocumentAsksAndSavesThroughTheDialog) {
    populate();
    document->setModified(true);
    std::vector<std::string> written;
    // The writer only notes the path, so the test sees which file would be written without
    // touching the disk.
    document->setDocumentWriter([&](const std::string& path) { written.push_back(path); });
    prompts.yesNoCancelAnswers = {QxDocumentPrompts::Answer::yes};
    prompts.savePaths = {root.file("chosen.kme")};

    ASSERT_TRUE(document->newDocument());
    ASSERT_EQ(prompts.questions.size(), 1u);
    // Without a path the question uses the title for untitled documents.
    EXPECT_EQ(prompts.questions[0], u"無題への変更を保存しますか？");
    ASSERT_EQ(prompts.saveFilters.size(), 1u);
    EXPECT_EQ(prompts.saveFilters[0], u"KalvenModellerファイル (*.kme)|*.kme||");
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0], root.file("chosen.kme"));
    EXPECT_EQ(views.updateDepth, 0);
    expectEmptyDocument();
    EXPECT_FALSE(document->isModified());
    // The path chosen in the dialog serves that one save only; the new document is untitled again.
    EXPECT_TRUE(document->pathName().empty());
}

TEST_F(LifecycleFixture, NewSavesANativePathWithoutTheDialog) {
    document->addFigure(new CoreTestFigure({{0, 0, 0}}));
    // The upper-case extension is deliberate: it must count as the native format too, or the
    // dialog would open.
    document->setPathName(root.file("scene.KME"));
    document->setModified(true);
    std::vector<std::string> written;
    document->setDocumentWriter([&](const std::string& path) { written.push_back(path); });
    prompts.yesNoCancelAnswers = {QxDocumentPrompts::Answer::yes};

    ASSERT_TRUE(document->newDocument());
    EXPECT_TRUE(prompts.saveFilters.empty());
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0], root.file("scene.KME"));
}

// All three cases end New before anything is cleared. A failed save has to count like a cancel, or
// the user would lose the changes that could not be written.
TEST_F(LifecycleFixture, NewThatIsCancelledOrWhoseSaveFailsLeavesTheDocumentUnchanged) {
    struct Case {
        const char* what;
        QxDocumentPrompts::Answer answer;
        bool choosePath;
        bool writerFails;
        bool expectError;
    } cases[] = {
        {"cancel", QxDocumentPrompts::Answer::cancel, false, false, false},
        {"dialog cancelled", QxDocumentPrompts::Answer::yes, false, false, false},
        {"save fails", QxDocumentPrompts::Answer::yes, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The document is kept between the cases and grows with each populate, so the figure count
        // is taken after filling and compared only within its own pass.
        populate();
        document->setModified(true);
        const std::size_t figures = document->getFigureList().size();
        // Fresh prompts drop the answers and errors of the previous case, which would spoil the
        // count of errors below.
        prompts = FakeDocumentPrompts();
        prompts.yesNoCancelAnswers = {c.answer};
        // A path is scripted only where the dialog is reached. An empty optional plays the user
        // closing it; the last case supplies a path so that the writer is called and throws.
        if (c.answer == QxDocumentPrompts::Answer::yes)
            prompts.savePaths = {c.choosePath ? std::optional<std::string>(root.file("x.kme"))
                                              : std::nullopt};
        document->setDocumentWriter([&](const std::string&) {
            if (c.writerFails)
                throw QxException<int>(u"書き込めません", 2);
        });

        EXPECT_FALSE(document->newDocument());
        EXPECT_EQ(document->getFigureList().size(), figures);
        EXPECT_TRUE(document->isModified());
        EXPECT_EQ(document->memo, u"memo");
        EXPECT_EQ(views.updateDepth, 0);
        if (c.expectError) {
            ASSERT_EQ(prompts.errors.size(), 1u);
            // The text of the writer's exception reaches the user unchanged.
            EXPECT_EQ(prompts.errors[0], u"書き込めません");
        } else {
            EXPECT_TRUE(prompts.errors.empty());
        }
    }
}

// Here the changes are dropped on purpose: the document is cleared although it is modified, and
// the writer is not called.
TEST_F(LifecycleFixture, NewAnsweredNoDiscardsWithoutSaving) {
    populate();
    document->setModified(true);
    bool wrote = false;
    document->setDocumentWriter([&](const std::string&) { wrote = true; });
    prompts.yesNoCancelAnswers = {QxDocumentPrompts::Answer::no};
    ASSERT_TRUE(document->newDocument());
    EXPECT_FALSE(wrote);
    expectEmptyDocument();
}

TEST_F(LifecycleFixture, SaveSettingsMarkTheDocumentChangedOnlyWhenTheyDiffer) {
    // Each entry holds whether OK was chosen, the preview setting and the memo. The first differs
    // from the document but is cancelled, the second repeats the current values, and the third
    // changes both.
    prompts.saveOptions = {{false, false, u"ignored"}, {true, true, u""}, {true, false, u"new"}};
    document->editSaveOptions(); // cancelled
    EXPECT_TRUE(document->savePreview);
    EXPECT_FALSE(document->isModified());
    document->editSaveOptions(); // the same values
    EXPECT_FALSE(document->isModified());
    document->editSaveOptions();
    EXPECT_TRUE(document->isModified());
    EXPECT_FALSE(document->savePreview);
    EXPECT_EQ(document->memo, u"new");
    // The dialog was given the memo as it stood before the edit, so the last one shown is still
    // empty.
    EXPECT_EQ(prompts.shownMemos.back(), u"");
}

TEST_F(LifecycleFixture, HistoryWithMaximumThreeDropsTheOldestAndKeepsNumbering) {
    getApplicationOptions().commandHistoryInfinite = false;
    getApplicationOptions().commandHistoryMaxNumber = 3;
    // Changing the options alone is not relied on; this call carries them over to the history.
    document->applyHistorySettings();
    QxUndoHistory& history = document->undoHistory();
    for (const char16_t* name : {u"a", u"b", u"c", u"d"})
        document->addUndoRecord(new CountingRecord(name));
    EXPECT_EQ(history.count(), 3);
    EXPECT_EQ(history.position(), 2);
    // When d arrives as the fourth record, a drops out. d is shown as 3, its place in the list,
    // while b keeps the 2 it was given as second record.
    EXPECT_EQ(historyEntry(2), u"3 d");
    // Entries are never renumbered.
    EXPECT_EQ(historyEntry(0), u"2 b");

    // A push after two Undo drops both undone records.
    ASSERT_TRUE(document->undoLastEdit());
    ASSERT_TRUE(document->undoLastEdit());
    // The flag is cleared so that finding it set shows that the push itself marks the document
    // changed.
    document->setModified(false);
    document->addUndoRecord(new CountingRecord(u"e"));
    EXPECT_EQ(history.count(), 2);
    EXPECT_EQ(history.position(), 1);
    EXPECT_TRUE(document->isModified());

    // A null record changes nothing.
    document->addUndoRecord(nullptr);
    EXPECT_EQ(history.count(), 2);
    EXPECT_EQ(views.lockDepth, 0);
}

TEST_F(LifecycleFixture, FloorAndJumpThroughTheDocument) {
    QxUndoHistory& history = document->undoHistory();
    for (int i = 0; i < 4; ++i)
        document->addUndoRecord(new CountingRecord(u"r"));
    // The floor at 4 records: the fifth is undone once, then Undo is refused.
    history.setUndoFloor();
    // With four records below the floor, s is the only one that can be undone. That brings the
    // position from 4 to 3, and the next undo is refused although four records are still applied.
    document->addUndoRecord(new CountingRecord(u"s"));
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_FALSE(document->undoLastEdit());
    EXPECT_EQ(history.position(), 3);
    EXPECT_TRUE(document->redoNextEdit());
    // The floor is lifted before the jump, which has to undo the records below it.
    history.clearUndoFloor();

    // A jump to 0 undoes everything and marks the document changed.
    document->setModified(false);
    // 0 leaves no record applied, so the position becomes -1 and not 0. The records stay in the
    // list, marked as undone, and can be redone.
    ASSERT_TRUE(document->jumpToHistory(0));
    EXPECT_EQ(history.position(), -1);
    for (int i = 0; i < history.count(); ++i)
        EXPECT_TRUE(history.record(i)->isUndone());
    EXPECT_TRUE(document->isModified());
    EXPECT_EQ(views.lockDepth, 0);
    EXPECT_FALSE(views.nestingError);
}

TEST_F(LifecycleFixture, AutosaveKeepsThreeGenerationsAndRotates) {
    getApplicationOptions().autoSaveFileNumber = 3;
    document->setPathName(root.file("scene.kme"));
    int n = 0;
    document->setDocumentWriter([&](const std::string& path) {
        // The nth save writes the digit n. This gives one distinct character per save for up to
        // nine saves.
        writeWholeFile(path, {static_cast<std::uint8_t>('0' + ++n)});
    });
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(document->autoSave());
    EXPECT_EQ(backupText(1), "1");
    EXPECT_EQ(backupText(2), "2");
    EXPECT_EQ(backupText(3), "3");
    // All three places are taken, so the oldest save drops out: 2 and 3 move down to generations 1
    // and 2, and the new 4 becomes generation 3. Generation 1 is thus the oldest and the highest
    // number the newest.
    ASSERT_TRUE(document->autoSave());
    EXPECT_EQ(backupText(1), "2");
    EXPECT_EQ(backupText(2), "3");
    EXPECT_EQ(backupText(3), "4");
    ASSERT_FALSE(prompts.statusMessages.empty());
    EXPECT_EQ(prompts.statusMessages[0], u"自動保存中...");
    // The changed flag is neither looked at nor cleared.
    EXPECT_FALSE(document->isModified());
}

// Opening shows a progress window whose event loop lets the autosave timer
// tick; the document is half-opened then and must not become a generation.
TEST_F(LifecycleFixture, AutosaveIsSkippedWhileALoadRuns) {
    getApplicationOptions().autoSaveEnabled = true;
    getApplicationOptions().autoSaveFileNumber = 3;
    document->setPathName(root.file("scene.kme"));
    int writes = 0;
    document->setDocumentWriter([&](const std::string& path) {
        ++writes;
        writeWholeFile(path, {'w'});
    });
    const std::string path = root.file("other.kme");
    // Three bytes are not a complete document, so the load is expected to fail. That is enough
    // here, since only the time while the progress window is open matters.
    writeWholeFile(path, {'k', 'm', 'e'});
    // Both start as true, so the test also fails if the callback below is never run.
    bool allowedDuringLoad = true;
    bool savedDuringLoad = true;
    // Runs while the progress window is up and plays the timer tick, asking first whether a save
    // is allowed and then trying one.
    prompts.whileProgressRuns = [&] {
        allowedDuringLoad = document->isAutoSaveAllowed();
        savedDuringLoad = document->autoSave();
    };
    // The failed load may raise prompts that this test does not script, so they must not fail it.
    prompts.failOnUnscripted = false;
    EXPECT_FALSE(openDocumentWithProgress(path, *document, false));
    // Makes sure that the progress window was really opened; without it the checks below would say
    // nothing about a load.
    ASSERT_FALSE(prompts.progressTitles.empty());
    EXPECT_FALSE(allowedDuringLoad);
    EXPECT_FALSE(savedDuringLoad);
    EXPECT_EQ(writes, 0);
    EXPECT_FALSE(backupExists(1));
    // Once the load is over, the next tick saves.
    EXPECT_TRUE(document->isAutoSaveAllowed());
    EXPECT_TRUE(document->autoSave());
    EXPECT_EQ(writes, 1);
}

// A gap is filled before anything rotates. With only generation 2 on disk, the save goes to 1,
// while 2 stays as it is and 3 is still missing.
TEST_F(LifecycleFixture, AutosaveFillsTheSmallestMissingGeneration) {
    getApplicationOptions().autoSaveFileNumber = 3;
    document->setPathName(root.file("scene.kme"));
    // The folder has to exist before the test can put a backup there by hand.
    ASSERT_TRUE(document->autosaveBackups().ensureFolder());
    writeWholeFile(document->autosaveBackups().backupPath(2), {'x'});
    document->setDocumentWriter([](const std::string& path) { writeWholeFile(path, {'n'}); });
    ASSERT_TRUE(document->autoSave());
    EXPECT_EQ(backupText(1), "n");
    EXPECT_EQ(backupText(2), "x");
    EXPECT_FALSE(backupExists(3));
}

TEST_F(LifecycleFixture, AFailedAutosaveKeepsEveryBackupAndShowsTheError) {
    getApplicationOptions().autoSaveFileNumber = 3;
    document->setPathName(root.file("scene.kme"));
    int n = 0;
    document->setDocumentWriter([&](const std::string& path) {
        if (++n == 4) {
            // The fourth save leaves a partly written file and then throws. Neither that file nor
            // a rotation done too early may cost one of the three good backups.
            writeWholeFile(path, {'!'});
            throw QxException<int>(u"ディスクがいっぱいです", 2);
        }
        writeWholeFile(path, {static_cast<std::uint8_t>('0' + n)});
    });
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(document->autoSave());
    // Drops the messages of the three good saves, so the two counted below both belong to the
    // failed one: the notice that saving started and then the error.
    prompts.statusMessages.clear();
    EXPECT_FALSE(document->autoSave());
    EXPECT_EQ(backupText(1), "1");
    EXPECT_EQ(backupText(2), "2");
    EXPECT_EQ(backupText(3), "3");
    ASSERT_EQ(prompts.statusMessages.size(), 2u);
    EXPECT_FALSE(prompts.statusMessages[1].empty());
    const auto entries = std::filesystem::directory_iterator(document->autosaveBackups().folder());
    int files = 0;
    for (const auto& e : entries)
        files += e.path().extension() == ".kme" ? 1 : 0;
    // Three files with the native extension means that the partial file was not left in the folder
    // as a fourth backup.
    EXPECT_EQ(files, 3);
}

// Two separate conditions stop the save: the option, and then the running mouse operation while
// the option is on. The writer's counter covers both attempts.
TEST_F(LifecycleFixture, AutosaveIsSkippedWhenOffOrRefusedByTheMouseOperation) {
    document->setPathName(root.file("scene.kme"));
    int writes = 0;
    document->setDocumentWriter([&](const std::string& path) {
        ++writes;
        writeWholeFile(path, {'x'});
    });
    getApplicationOptions().autoSaveEnabled = false;
    EXPECT_FALSE(document->autoSave());
    getApplicationOptions().autoSaveEnabled = true;
    NoAutosaveHandler handler;
    views.handler = &handler;
    EXPECT_FALSE(document->autoSave());
    EXPECT_EQ(writes, 0);
    views.handler = nullptr;
}

TEST_F(LifecycleFixture, StatisticsCountVisibleHiddenPartAndSelectedFigures) {
    auto* visible = new CoreTestFigure({{0, 0, 0}}, kFigurePolyline);
    auto* hidden = new CoreTestFigure({{0, 0, 0}}, kFigurePolyline);
    auto* selected = new CoreTestFigure({{0, 0, 0}}, kFigureMetaCurve);
    hidden->setVisible(false);
    selected->select(true);
    for (QxModelFigure* f :
         {static_cast<QxModelFigure*>(visible), static_cast<QxModelFigure*>(hidden),
          static_cast<QxModelFigure*>(selected)})
        EXPECT_FALSE(document->addFigure(f));
    auto* part = new QxPart;
    auto* partHidden = new CoreTestFigure({{0, 0, 0}}, kFigurePolyline);
    partHidden->setVisible(false);
    // The part holds one visible and one hidden figure. They are counted apart from the document's
    // own figures and must not raise statVisibleTotal.
    part->figures = {new CoreTestFigure({{0, 0, 0}}, kFigurePolyline), partHidden};
    document->getPartList().push_back(part);

    document->setSelectionCountsDirty();
    document->updateFigureStatistics();
    const auto& s = document->figureStatistics();
    // An entry's index is the start of its group plus the figure type. The selected figure is
    // visible too, so the visible total is 2: one polyline and one metaball curve.
    EXPECT_EQ(s[CMy3DViewDoc::statVisible + kFigurePolyline], 1u);
    EXPECT_EQ(s[CMy3DViewDoc::statVisible + kFigureMetaCurve], 1u);
    EXPECT_EQ(s[CMy3DViewDoc::statVisibleTotal], 2u);
    EXPECT_EQ(s[CMy3DViewDoc::statHidden + kFigurePolyline], 1u);
    EXPECT_EQ(s[CMy3DViewDoc::statPartVisibleTotal], 1u);
    EXPECT_EQ(s[CMy3DViewDoc::statSelected], 1u);
    // The hidden figure of the document and the hidden one in the part are reported separately, 1
    // each and not 2 together.
    EXPECT_EQ(document->getHiddenFigureCount(), 1);
    EXPECT_EQ(document->getHiddenPartFigureCount(), 1);
    EXPECT_FALSE(document->isSelectionCountsDirty());

    selected->select(false);
    // After a change of selection this call alone brings the selected count from 1 down to 0; the
    // full statistics need not be computed again.
    document->updateSelectionCounts();
    EXPECT_EQ(document->figureStatistics()[CMy3DViewDoc::statSelected], 0u);
}

} // namespace
