// Clearing, New, the shell's Open, the save settings and the automatic save.

#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentLoader.h"
#include "document/QxDocumentPrompts.h"
#include "document/QxNativeDocumentName.h"
#include "document/QxUpdateBracket.h"
#include "document/QxViewManagerServices.h"
#include "document/QxWqzFileIO.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPart.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"
#include "geometry/QxException.h"
#include "geometry/QxUtf8Text.h"
#include "interfaces/QxInteractionHandler.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace {

// Prefers the message carried by a QxException<int>; an empty message or another exception type
// gives the general text.
std::u16string failureText(const std::exception& e) {
    if (const auto* q = dynamic_cast<const QxException<int>*>(&e))
        if (!q->message().empty())
            return q->message();
    return u"ファイルを保存できませんでした。";
}

} // namespace

// An installed writer_ replaces the file writer completely. Failures leave as exceptions, which
// newDocument catches and turns into a message.
void CMy3DViewDoc::writeWholeDocument(const std::string& path) {
    if (writer_) {
        writer_(path);
        return;
    }
    QxWqzFileIO io(true);
    io.writeDocument(path, viewManager_, *this);
}

// Deletes groups, parts and figures, in that order. Textures and materials stay and are left to
// clearDocument. The current group is set to null because it would otherwise point at a deleted
// node.
void CMy3DViewDoc::deleteSceneObjects() {
    for (QxGroupNode* g : groups_)
        delete g;
    groups_.clear();
    currentGroupNode_ = nullptr;
    for (QxPart* p : parts_)
        delete p;
    parts_.clear();
    for (QxModelFigure* f : figures_)
        delete f;
    figures_.clear();
}

// Empties the document but leaves pathName_ and modified_ to the caller. It ends with materials_
// empty, so the callers follow it with resetMaterials, directly or through giveWayToNewDocument.
void CMy3DViewDoc::clearDocument() {
    // The field's fresh half is made first: running out here leaves the
    // document whole and the drawing lock untaken.
    auto fresh = std::make_unique<QxMetaballDocument>(*this);
    resetInteraction();
    sceneChanged_ = true;
    // Drawing threads must have finished before the lock is taken and the objects they draw are
    // deleted.
    if (viewManager_)
        viewManager_->waitForDrawingThreads();
    lockDrawing();
    if (viewManager_)
        viewManager_->clearDrawingEngines();
    metaballs_->setFieldCurrent(false);
    // The history goes while the scene objects still exist, since its records can refer to them,
    // as joint snapshots do to group nodes.
    history_.clearUndoRecords();
    // Lets the notice about trimmed history appear once more for the next document.
    historyTrimReported_ = false;
    deleteSceneObjects();
    // The field goes with the figures: a fresh metaball half replaces it,
    // keeping the voxel size and shading.
    fresh->setVoxelSizeValue(metaballs_->getVoxelSize());
    fresh->setSmoothShading(metaballs_->isSmoothShading());
    fresh->setFieldCurrent(false);
    metaballs_ = std::move(fresh);
    for (QxTexture* t : textures_)
        delete t;
    textures_.clear();
    backgroundImage.reset();
    if (viewManager_)
        viewManager_->updateBackgroundImage();
    skySphereImage.reset();
    if (viewManager_)
        viewManager_->updateSkySphereImage();
    eyePositions_.clear();
    // Selected before the erase: currentSystem_ may name an entry about to go, and switching away
    // still saves the view into that entry. If 0 is already current the call changes nothing.
    selectUserCoordinateSystem(0, true);
    // Entry 0 survives, so the list must hold at least one system here. With exactly one the range
    // is empty.
    coordinateSystems_.erase(coordinateSystems_.begin() + 1, coordinateSystems_.end());
    if (viewManager_)
        viewManager_->clearRenderObjects();
    memo.clear();
    modelExtraData.reset();
    animationPosition_ = 0.0f;
    if (viewManager_)
        viewManager_->clearAnimationWindow();
    refreshMetaballField();
    sceneChanged_ = true;
    texturesChanged_ = true;
    groupsChanged_ = true;
    materialsChanged_ = true;
    coordinateSystemsChanged_ = true;
    materialToShow_ = nullptr;
    unlockDrawingAndRedraw();
    // No window may keep showing a material that is about to go.
    if (viewManager_ && viewManager_->materialInEditor())
        viewManager_->showMaterialInEditor(nullptr);
    // Materials go last, after the figures are deleted and the editor has let go of its material.
    for (QxMaterial* m : materials_)
        delete m;
    materials_.clear();
}

// Returns false when the user cancels or the save fails; in both cases the document has not been
// cleared. Without prompts_ the answer counts as no, and the method goes straight on to clearing.
bool CMy3DViewDoc::newDocument() {
    resetInteraction();
    if (modified_) {
        const std::u16string name = pathName_.empty() ? std::u16string(untitledName) : decodeUtf8(pathName_);
        const QxDocumentPrompts::Answer answer =
            prompts_ ? prompts_->askYesNoCancel(name + u"への変更を保存しますか？")
                     : QxDocumentPrompts::Answer::no;
        if (answer == QxDocumentPrompts::Answer::cancel)
            return false;
        if (answer == QxDocumentPrompts::Answer::yes) {
            // The bracket opened here has to be closed on each way out: when no path is chosen,
            // and after the write whether it worked or failed.
            if (viewManager_)
                viewManager_->beginUpdate();
            std::string path = pathName_;
            // A document without a path, or whose path lacks the native extension, needs a new
            // name, so that native data does not overwrite a file of another kind.
            if (path.empty() || !hasNativeDocumentExtension(path)) {
                std::optional<std::string> chosen;
                if (prompts_)
                    chosen = prompts_->chooseSavePath(u"KalvenModellerファイル (*.kme)|*.kme||");
                if (!chosen) {
                    if (viewManager_)
                        viewManager_->endUpdate();
                    return false;
                }
                path = *chosen;
            }
            // A failed save is reported and leaves the document as it was,
            // so nothing the user did is lost.
            bool saved = true;
            std::u16string error;
            try {
                writeWholeDocument(path);
            } catch (const std::exception& e) {
                saved = false;
                error = failureText(e);
            }
            if (viewManager_)
                viewManager_->endUpdate();
            if (!saved) {
                if (prompts_)
                    prompts_->showError(error);
                return false;
            }
        }
    }

    clearDocument();
    resetMaterials();
    // Relies on resetMaterials having left at least one material, because front() on an empty list
    // is undefined.
    if (viewManager_ && viewManager_->materialInEditor() != materials_.front()) {
        viewManager_->showMaterialInEditor(materials_.front());
        viewManager_->refreshMaterialEditor();
    }
    // The window shows "無題"; the framework's new step empties the path again.
    setPathName(std::string());
    modified_ = false;
    return true;
}

// Used when an open fails after the old document has been cleared. The modified mark is dropped
// first, as newDocument would otherwise ask about saving what is left. The materials are made
// again because clearDocument deleted them.
void CMy3DViewDoc::giveWayToNewDocument() {
    modified_ = false;
    if (viewManager_)
        viewManager_->postNewDocumentCommand();
    resetMaterials();
}

// The return value and loadedOut differ: false is returned only when the user is not willing, or
// cannot be asked, to give up the figures. A file that could not be read, or a request put off
// during command line processing, returns true with loadedOut false.
bool CMy3DViewDoc::openDocument(const std::string& path, bool* loadedOut) {
    if (loadedOut != nullptr)
        *loadedOut = false;
    QxApplicationOptions& options = getApplicationOptions();
    if (options.processingCommandLine) {
        options.openRequestedDuringCommandLine = true;
        return true;
    }

    // Taken before clearDocument empties figures_, since it also decides later when the path is
    // set and how the views are shown.
    const bool freshDocument = figures_.empty() && !modified_;
    if (freshDocument) {
        resetInteractionUnlessPersistent();
    } else {
        resetInteraction();
        // Asks only about a modified document that has figures. Unlike newDocument, a missing
        // prompts_ counts as a refusal here.
        if (modified_ && !figures_.empty()) {
            if (!prompts_ || !prompts_->askYesNo(u"すべての図形を削除します。よろしいですか？"))
                return false;
        }
    }
    QxUpdateBracket bracket(viewManager_);
    if (viewManager_)
        viewManager_->redraw(false);
    // The path's copy is made before the document changes: an opened file
    // always gets its path.
    std::string openedPath = path;
    // Running out, the clear leaves the document as it was.
    clearDocument();
    bool loaded = false;
    try {
        // A fresh document gets its path before the read, the other case only after a successful
        // one. The two branches exclude each other, so openedPath is moved from once.
        if (freshDocument) {
            setPathName(std::move(openedPath));
            if (prompts_)
                prompts_->rememberLastFolder(loaderFileFolder(path));
        }
        wholeDocumentRead = true;
        loaded = openDocumentWithProgress(path, *this, true);
    } catch (...) {
        // By now the old document is gone, so the failure must not leave an empty material list
        // behind before it goes on to the caller.
        giveWayToNewDocument();
        throw;
    }
    if (loadedOut != nullptr)
        *loadedOut = loaded;
    if (!loaded) {
        giveWayToNewDocument();
        return true;
    }
    resetMaterials();
    if (!freshDocument)
        setPathName(std::move(openedPath));
    // Only a document that was read enters the recent list.
    if (prompts_)
        prompts_->addRecentFile(path);

    sceneChanged_ = true;
    texturesChanged_ = true;
    groupsChanged_ = true;
    materialsChanged_ = true;
    materialToShow_ = nullptr;
    if (freshDocument)
        coordinateSystemsChanged_ = true;

    QxViewpoint* opening = nullptr;
    // The first viewpoint marked to open with the document wins; with none marked, opening stays
    // null and the ranges are reset without it.
    for (auto& eye : eyePositions_)
        if (eye->openWithDocument) {
            opening = eye.get();
            break;
        }

    if (viewManager_) {
        if (freshDocument) {
            showOpenedDocumentInViews([&bracket] { bracket.close(); });
        } else {
            viewManager_->redraw(false);
            if (opening) {
                viewManager_->applyViewpointToMainCamera(*opening);
                viewManager_->set3DViewAngles(opening->viewAngle1, opening->viewAngle2,
                                              opening->viewAngle3, false);
            }
            viewManager_->resetViewRanges(opening != nullptr);
            // The draw above cleared the changed mark before the ranges were
            // reset: marked again, the draw after the bracket fits the views
            // to the opened figures.
            setSceneChanged();
            bracket.close();
            viewManager_->redraw(false);
        }
    }
    modified_ = false;
    return true;
}

// Shows a newly read document, for openDocument on a fresh document and for the autosave recovery.
// The callback ends the caller's update bracket. It runs once in either branch, after the view
// ranges are reset and before the redraw, so that the redraw happens outside the bracket.
void CMy3DViewDoc::showOpenedDocumentInViews(const std::function<void()>& closeUpdateBracket) {
    QxViewpoint* opening = nullptr;
    for (auto& eye : eyePositions_)
        if (eye->openWithDocument) {
            opening = eye.get();
            break;
        }
    if (viewManager_)
        viewManager_->updateBackgroundImage();
    if (opening) {
        if (viewManager_) {
            viewManager_->fitToBox(opening->getViewBox().data());
        }
        // Comes before the camera is applied, because selecting a system turns the views itself
        // and would override the viewpoint. An index outside the list is refused and the current
        // system stays.
        selectUserCoordinateSystem(opening->coordinateSystem, true);
        if (viewManager_) {
            viewManager_->applyViewpointToMainCamera(*opening);
            viewManager_->set3DViewAngles(opening->viewAngle1, opening->viewAngle2,
                                          opening->viewAngle3, false);
            viewManager_->resetViewRanges(true);
        }
        closeUpdateBracket();
        if (viewManager_) {
            viewManager_->redraw(false);
            viewManager_->fitMiniCameraWindows();
        }
    } else {
        if (viewManager_)
            viewManager_->resetViewRanges(false);
        closeUpdateBracket();
        if (viewManager_)
            viewManager_->redraw(false);
    }
    if (viewManager_)
        viewManager_->moveAnimationCameraToCurrentFrame();
}

void CMy3DViewDoc::editSaveOptions() {
    if (!prompts_)
        return;
    // The dialog edits copies, so cancelling leaves savePreview and memo untouched.
    bool preview = savePreview;
    std::u16string text = memo;
    if (!prompts_->editSaveOptions(preview, text))
        return;
    // Compared before the text is moved into memo; confirming without a change does not mark the
    // document modified.
    if (preview != savePreview || text != memo)
        modified_ = true;
    savePreview = preview;
    memo = std::move(text);
}

// ---- Automatic save ----

bool CMy3DViewDoc::isAutoSaveAllowed() {
    // While a load is running the document is only partly read, and a backup taken then would hold
    // that partial state.
    if (!getApplicationOptions().autoSaveEnabled || loadRunning_)
        return false;
    QxInteractionHandler* handler = currentInteractionHandler();
    return handler == nullptr || handler->isAutoSaveAllowed();
}

bool CMy3DViewDoc::autoSave() {
    if (!isAutoSaveAllowed())
        return false;
    return rotateAutosaveBackups(getApplicationOptions().autoSaveFileNumber);
}

// Saves one backup and reports through the status bar. A count below 1 falls back to the option: 0
// with an option of 5 keeps 5 generations.
bool CMy3DViewDoc::rotateAutosaveBackups(int generations) {
    if (generations < 1)
        generations = getApplicationOptions().autoSaveFileNumber;
    showWaitCursor(true);
    if (prompts_)
        prompts_->setStatusMessage(u"自動保存中...");
    std::u16string error;
    const bool saved = autosave_.save(
        generations, [this](const std::string& path) { writeWholeDocument(path); }, error);
    std::u16string status;
    // Replaces the progress message: with the error on failure, with the interaction's help text
    // on success, or with an empty text when no interaction is running.
    if (!saved)
        status = error;
    else if (QxInteractionHandler* handler = currentInteractionHandler())
        handler->getHelpText(status);
    if (prompts_)
        prompts_->setStatusMessage(status);
    showWaitCursor(false);
    // The first failure of a run of them is shown in a box: the user learns
    // that the document is not being saved, and why; the next ones only in
    // the status bar, until a save works again.
    if (saved) {
        autosaveFailureShown_ = false;
    } else if (!autosaveFailureShown_ && prompts_) {
        // With failures at saves 1 and 2, a success at 3 and a failure at 4, the box appears at 1
        // and 4. The mark is set only when there are prompts to show it.
        autosaveFailureShown_ = true;
        prompts_->showError(u"自動保存が行えません。文書は自動保存されていません。\n" + error);
    }
    return saved;
}

// Decides what becomes of backups left by a crashed session. They are discarded on no, kept on
// cancel, on a refusal to drop the present figures or on a failed load, and adopted once the
// newest has been read.
void CMy3DViewDoc::offerAutosaveRecovery() {
    if (!autosave_.hasCrashedBackups() || prompts_ == nullptr || loadRunning_)
        return;
    const std::vector<std::string> backups = autosave_.crashedBackups();
    // Refers into the local list, which therefore has to live until the load is done.
    const std::string& newest = backups.back();
    const std::u16string name = pathName_.empty() ? std::u16string(untitledName) : decodeUtf8(pathName_);
    const std::u16string text =
        u"「" + name + u"」を編集していたプログラムが正常に終了しませんでした。\n" +
        u"自動保存ファイルが" + decodeUtf8(std::to_string(backups.size())) +
        u"個残っています（最新: " + decodeUtf8(newest) + u"）。\n\n" +
        u"最新の自動保存ファイルを開きますか？\n" +
        u"「はい」で開き、「いいえ」で自動保存ファイルを破棄します。" +
        u"「キャンセル」では次回の起動まで残しておきます。";
    switch (prompts_->askYesNoCancel(text)) {
    case QxDocumentPrompts::Answer::yes:
        break;
    case QxDocumentPrompts::Answer::no:
        autosave_.discardCrashedBackups();
        return;
    case QxDocumentPrompts::Answer::cancel:
        autosave_.keepCrashedBackups();
        return;
    }
    if (modified_ && !figures_.empty() &&
        !prompts_->askYesNo(u"すべての図形を削除します。よろしいですか？")) {
        autosave_.keepCrashedBackups();
        return;
    }
    resetInteraction();
    if (viewManager_) {
        // Ended by the callback passed to showOpenedDocumentInViews, which runs under the same
        // viewManager_ test.
        viewManager_->beginUpdate();
        viewManager_->redraw(false);
    }
    clearDocument();
    wholeDocumentRead = true;
    const bool loaded = openDocumentWithProgress(newest, *this, true);
    // Needed after a failed load too, since clearDocument has deleted the materials.
    resetMaterials();
    raiseAllRefreshFlags();
    if (viewManager_)
        showOpenedDocumentInViews([this] { viewManager_->endUpdate(); });
    if (!loaded) {
        // The loader said why; the backups stay for another try.
        autosave_.keepCrashedBackups();
        // After a failed load there is no work to protect, so newDocument will not ask about
        // saving.
        modified_ = false;
        return;
    }
    autosave_.adoptCrashedBackups();
    // Not saved under the document's name yet.
    modified_ = true;
}

void CMy3DViewDoc::deleteAutosaveBackups() {
    // Passes at least 1, so an option of 0 still covers one generation.
    autosave_.deleteBackups(std::max(1, getApplicationOptions().autoSaveFileNumber));
}
