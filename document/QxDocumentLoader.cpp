// The loader road: entry operations, the loader thread and the native reader.

#include "document/QxDocumentLoader.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxAnimationSettings.h"
#include "document/QxDocumentPrompts.h"
#include "document/QxEmptyReadGroups.h"
#include "document/QxLargeStackThread.h"
#include "document/QxNativeDocumentName.h"
#include "document/QxOutOfMemory.h"
#include "document/QxReadBatch.h"
#include "document/QxReadFileUndoRecord.h"
#include "document/QxRenderSettings.h"
#include "document/QxResourceShortage.h"
#include "document/QxUpdateBracket.h"
#include "document/QxViewManagerServices.h"
#include "document/QxWqzFileIO.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPart.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"
#include "geometry/QxLargeBlockCache.h"
#include "geometry/QxUtf8Text.h"

#include <sys/stat.h>

#include <algorithm>
#include <new>
#include <optional>
#include <system_error>
#include <utility>

namespace {

inline constexpr char16_t cannotOpenMessage[] = u"ファイルが開けません。";
inline constexpr char16_t unknownKindMessage[] = u"この種類のファイルは読み込めません。";
inline constexpr char16_t loadingSuffix[] = u"を読み込み中...";
inline constexpr char16_t nothingReadableMessage[] =
    u"このファイルには読み込める図形がありませんでした。";

// Runs the loader behind the progress window (or at once without one),
// always joins it, then shows the loader's messages. The batch is left for
// the caller to apply or drop. True when the load may be applied.
// runLoader on the loader thread: what it throws outside the read itself
// (its preparation running out) fails the load with a message instead of
// leaving the thread and ending the program.
void runLoaderSaying(QxLoaderState& state, std::mutex& fileLock) noexcept {
    try {
        runLoader(state, fileLock);
    } catch (...) {
        state.loadResult = QxLoadResult::failed;
        const char16_t* shortage = resourceShortageMessage(std::current_exception());
        try {
            if (state.reportErrors)
                state.messages.push_back({shortage != nullptr ? shortage : wqzDamagedMessage, false});
        } catch (...) {
            // No memory even for the message: said after the loader ends.
            state.shortageUnsaid = state.reportErrors;
        }
    }
}

bool runLoad(CMy3DViewDoc& document, QxLoaderState& state) {
    // The progress window's event loop lets the autosave timer tick: it must
    // not save the half-opened document meanwhile.
    struct LoadRunning {
        explicit LoadRunning(CMy3DViewDoc& d) : document(d) { document.setLoadRunning(true); }
        ~LoadRunning() { document.setLoadRunning(false); }
        CMy3DViewDoc& document;
    } running(document);
    std::atomic<bool>& stop = document.stopLoading();
    stop = false;
    state.stopRequested = &stop;

    std::unique_ptr<QxProgressSession> session;
    QxDocumentPrompts* prompts = document.prompts();
    if (state.showProgress && prompts != nullptr)
        session = prompts->openProgress(decodeUtf8(state.loadPath) + loadingSuffix);

    QxLargeStackThread loader;
    bool userCancelled = false;
    const auto start = [&] {
        if (loader.joinable())
            return;
        try {
            // The readers' recursive parsers get room for the deepest
            // nesting they accept.
            loader = QxLargeStackThread(QxLargeStackThread::loaderStackBytes,
                                        [&state, &document, s = session.get()] {
                                            runLoaderSaying(state, document.fileLock());
                                            if (s != nullptr)
                                                s->finish();
                                        });
        } catch (const std::exception&) {
            // No thread (or no memory) to read on: nothing is read, and the
            // user is told which ran out.
            state.loadResult = QxLoadResult::failed;
            if (state.reportErrors) {
                const char16_t* shortage = resourceShortageMessage(std::current_exception());
                try {
                    state.messages.push_back({shortage != nullptr ? shortage : wqzDamagedMessage, false});
                } catch (const std::bad_alloc&) {
                    state.shortageUnsaid = true;
                }
            }
            if (session != nullptr)
                session->finish();
        }
    };
    if (session != nullptr) {
        state.progress = &session->sink();
        state.session = session.get();
        session->run(start, [&] {
            userCancelled = true;
            stop = true;
        });
        // The window is gone: whatever the loader still reads is given up.
        stop = true;
    } else {
        start();
    }
    if (loader.joinable())
        loader.join();
    stop = false;
    state.stopRequested = nullptr;
    state.progress = nullptr;
    state.session = nullptr;

    if (prompts != nullptr)
        for (const QxLoaderMessage& message : state.messages) {
            if (message.warning)
                prompts->showError(message.text);
            else
                prompts->showMessage(message.text);
        }
    state.messages.clear();
    if (state.shortageUnsaid) {
        state.shortageUnsaid = false;
        // Nothing was read. Said here, or, without memory even for that, by
        // the command's boundary, which the std::bad_alloc reaches.
        if (prompts != nullptr && !userCancelled && !state.cancelled)
            prompts->showMessage(outOfMemoryMessage);
    }
    // A cancelled load changes nothing, even when the loader had not yet
    // begun or had just finished.
    if (userCancelled || state.cancelled) {
        state.cancelled = true;
        return false;
    }
    return state.loadResult == QxLoadResult::succeeded;
}

// The user-interface thread's half before the loader starts: the state's
// inputs and the read batch. An exchange file (any extension but the native
// one) that passes the status query gives the document its default material
// first, so that the batch's first material is never null.
void prepareLoad(CMy3DViewDoc& document, QxLoaderState& state, const std::string& path,
                 bool openingDocument) {
    state.loadPath = path;
    state.mergeInto = !openingDocument;
    state.openingDocument = openingDocument;
    state.exchangeOptions = document.exchangeOptions;
    const bool native = hasNativeDocumentExtension(path);
    if (!native && loadableFileSize(path).has_value() && document.getMaterialList().empty()) {
        QxDrawingLock lock(document.viewManager());
        document.resetMaterials();
        document.setMaterialsChanged();
    }
    // Only a native document carries settings to take.
    state.batch = prepareReadBatch(document, openingDocument && native, !openingDocument);
}

// Takes what a successful load brought into the document, then runs the
// reading row's finishing step with the appended figures.
void applyLoad(CMy3DViewDoc& document, QxLoaderState& state,
               std::vector<QxModelFigure*>& targetFigures) {
    if (!state.reportErrors)
        state.batch.messages.clear();
    const std::size_t firstFigure = targetFigures.size();
    applyReadBatch(document, state.batch, targetFigures);
    // A native document with textures is shown with them.
    QxViewManagerServices* views = document.viewManager();
    if (views != nullptr && !document.getTextureList().empty() &&
        hasNativeDocumentExtension(state.loadPath))
        views->setTextureDrawing(true);
    if (state.finisher) {
        const std::vector<QxModelFigure*> appended(
            targetFigures.begin() + static_cast<std::ptrdiff_t>(firstFigure), targetFigures.end());
        QxReadFinishContext finish{document, appended, state.readerData};
        state.finisher(finish);
    }
}

} // namespace

std::string loaderFileExtension(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    return dot == std::string::npos ? std::string() : path.substr(dot);
}

std::string loaderFileFolder(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

std::optional<std::uint64_t> loadableFileSize(const std::string& path) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return static_cast<std::uint64_t>(info.st_size);
}

namespace {

// A reader's view of one file: the state's batch, progress, stop request,
// messages and options, with the file's path, folder and size.
QxFileReadContext makeReadContext(QxLoaderState& state, const std::string& path,
                                  std::uint64_t byteSize) {
    return QxFileReadContext{
        .batch = state.batch,
        .path = path,
        .byteSize = byteSize,
        .folder = loaderFileFolder(path),
        .progress = state.progress,
        .stopRequested = state.stopRequested,
        .reportErrors = state.reportErrors,
        .messages = state.messages,
        .firstMaterial = state.batch.defaultMaterial,
        .options = state.exchangeOptions,
        .readerData = state.readerData,
        .session = state.session,
    };
}

// True when an exchange read gave the document nothing: no figure, part, eye
// position or coordinate system, and no work for its finishing step (a list
// of unreadable images alone is none). Groups alone are nothing: a group
// whose geometry was all passed over holds no figure.
bool readGaveNothing(const QxFileReadContext& context) {
    const QxNativeReadBatch& batch = context.batch;
    return batch.figures.empty() && batch.parts.empty() && batch.eyePositions.empty() &&
           batch.coordinateSystems.empty() && !batch.finishHasWork;
}

// After an exchange reader returned: its empty groups are dropped, what it
// skipped is said, and a read that gave nothing at all fails with a message
// instead of adding an empty step.
bool settleExchangeRead(QxFileReadContext& context, bool result) {
    if (!result || context.stopped())
        return result;
    dropEmptyReadGroups(context.batch);
    const std::u16string skipped = context.batch.skipped.message();
    if (readGaveNothing(context)) {
        if (context.reportErrors) {
            std::u16string text = nothingReadableMessage;
            if (!skipped.empty())
                text += u"\n" + skipped;
            context.messages.push_back({text, true});
        }
        return false;
    }
    if (!skipped.empty() && context.reportErrors)
        context.messages.push_back({skipped, true});
    return true;
}

} // namespace

void runLoader(QxLoaderState& state, std::mutex& fileLock) {
    state.loaderStarted = true;
    state.loadResult = QxLoadResult::succeeded;
    const bool showMessages = state.showProgress && state.reportErrors;
    // Cancelled before the loader ran: read nothing.
    if (state.stopRequested != nullptr && state.stopRequested->load()) {
        state.cancelled = true;
        state.loadResult = QxLoadResult::failed;
        return;
    }
    // Only a regular file is read: a FIFO or a device would block the reader
    // where Cancel cannot reach it. The file lock is not taken on this path.
    const std::optional<std::uint64_t> byteSize = loadableFileSize(state.loadPath);
    if (!byteSize) {
        state.loadResult = QxLoadResult::notFound;
        if (showMessages)
            state.messages.push_back({cannotOpenMessage, true});
        return;
    }
    std::lock_guard<std::mutex> lock(fileLock);
    bool result = false;
    const QxFileReaderRow* row = findFileReader(loaderFileExtension(state.loadPath));
    if (row == nullptr) {
        if (showMessages)
            state.messages.push_back({unknownKindMessage, false});
    } else {
        QxFileReadContext context = makeReadContext(state, state.loadPath, *byteSize);
        state.finisher = row->finisher;
        // A reader's exception must not end the program from the loader
        // thread: the read fails and its batch is dropped.
        try {
            result = row->reader(context);
            if (row->kind != QxFileKind::native)
                result = settleExchangeRead(context, result);
        } catch (const QxException<int>& e) {
            result = false;
            if (e.code() != 5 && state.reportErrors)
                state.messages.push_back({e.message(), false});
        } catch (const std::bad_alloc&) {
            // The batch is dropped with everything the reader had built.
            result = false;
            if (!context.stopped() && state.reportErrors)
                state.messages.push_back({outOfMemoryMessage, false});
        } catch (const std::system_error& error) {
            // A thread the reader needed could not start: dropped the same way.
            result = false;
            if (!context.stopped() && state.reportErrors)
                state.messages.push_back(
                    {isThreadShortage(error) ? threadShortageMessage : wqzDamagedMessage, false});
        } catch (...) {
            // Any other failure (a library's own error) is a file the
            // program could not read: said as for a damaged one.
            result = false;
            if (!context.stopped() && state.reportErrors)
                state.messages.push_back({wqzDamagedMessage, false});
        }
        // A read that saw the stop request is cancelled, whatever it returned.
        if (context.stopped())
            state.cancelled = true;
        // The reader's large work arrays were kept for reuse when freed: no
        // rebuild follows a read, so their pages go back now.
        qx_large_blocks::releaseKept();
    }
    state.loadResult = result ? QxLoadResult::succeeded : QxLoadResult::failed;
}

bool importNativeDocument(QxFileReadContext& context) {
    QxWqzFileIO io(true);
    io.setStopFlag(context.stopRequested);
    io.setProgressSink(context.progress);
    try {
        io.read(context.path, context.batch);
        return true;
    } catch (const QxException<int>& e) {
        // Code 5 is the stop request: given up silently.
        if (e.code() != 5 && context.reportErrors)
            context.messages.push_back({e.message(), false});
    } catch (const std::bad_alloc&) {
        if (!context.stopped() && context.reportErrors)
            context.messages.push_back({outOfMemoryMessage, false});
    } catch (...) {
        if (!context.stopped() && context.reportErrors)
            context.messages.push_back({wqzDamagedMessage, false});
    }
    return false;
}

bool importNativeDocument(QxLoaderState& state, const std::string& path) {
    QxFileReadContext context = makeReadContext(state, path, loadableFileSize(path).value_or(0));
    const bool read = importNativeDocument(context);
    if (!read && context.stopped())
        state.cancelled = true;
    return read;
}

bool importFilesWithProgress(bool showDialog, CMy3DViewDoc& document, const std::string& path,
                             std::vector<QxModelFigure*>& targetFigures) {
    QxLoaderState state;
    state.showProgress = showDialog;
    prepareLoad(document, state, path, false);
    if (!runLoad(document, state))
        return false;
    applyLoad(document, state, targetFigures);
    return true;
}

namespace {

// What applying a whole document's read changes besides its lists: the views'
// render, animation and edit-light settings and the document's own switches.
// Taken before the read joins the document; putting them back asks for no
// memory: the render window keeps its image while the read joins, and a
// rollback swaps it back in.
class HeldOpenSettings {
public:
    explicit HeldOpenSettings(CMy3DViewDoc& document)
        : document_(document), savePreview_(document.savePreview),
          backgroundStretch_(document.backgroundStretch),
          backgroundInterpolation_(document.backgroundInterpolation),
          skySphereShown_(document.skySphereShown), voxelSize_(document.getMetaballVoxelSize()) {
        if (QxViewManagerServices* views = document.viewManager()) {
            render_.emplace(views->renderSettings());
            animation_ = views->animationSettings();
            views->getEditLight(lightAngle1_, lightAngle2_, headlight_);
            views->holdRenderImage();
        }
    }
    ~HeldOpenSettings() {
        if (QxViewManagerServices* views = document_.viewManager(); views != nullptr && render_)
            views->releaseRenderImage();
    }
    HeldOpenSettings(const HeldOpenSettings&) = delete;
    HeldOpenSettings& operator=(const HeldOpenSettings&) = delete;

    void putBack(CMy3DViewDoc& document) noexcept {
        document.savePreview = savePreview_;
        document.backgroundStretch = backgroundStretch_;
        document.backgroundInterpolation = backgroundInterpolation_;
        document.skySphereShown = skySphereShown_;
        document.setMetaballVoxelSize(voxelSize_);
        QxViewManagerServices* views = document.viewManager();
        if (views == nullptr || !render_)
            return;
        views->animationSettings() = animation_;
        try {
            views->setEditLight(lightAngle1_, lightAngle2_, headlight_);
        } catch (...) {
            // The views' light stays as it came; the rest goes back.
        }
        views->restoreRenderImage();
        std::swap(views->renderSettings(), *render_);
    }

private:
    CMy3DViewDoc& document_;
    std::optional<QxRenderSettings> render_;
    QxAnimationSettings animation_;
    float lightAngle1_ = 0.0f;
    float lightAngle2_ = 0.0f;
    bool headlight_ = false;
    bool savePreview_;
    bool backgroundStretch_;
    bool backgroundInterpolation_;
    bool skySphereShown_;
    float voxelSize_;
};

} // namespace

bool openDocumentWithProgress(const std::string& path, CMy3DViewDoc& document,
                              bool reportErrors) {
    QxLoaderState state;
    state.reportErrors = reportErrors;
    prepareLoad(document, state, path, true);
    if (!runLoad(document, state))
        return false;
    // A read that runs out while it joins the document is taken back out, and
    // the open fails as a failed read does.
    QxReadFileUndoRecord lengths(document);
    const std::size_t eyesBefore = document.getEyePositions().size();
    QxViewManagerServices* views = document.viewManager();
    // The settings the file brings go back too: a failed open gives way to a
    // New, which keeps the render and animation settings it finds.
    HeldOpenSettings settingsBefore(document);
    try {
        applyLoad(document, state, document.getFigureList());
    } catch (...) {
        const char16_t* shortage = resourceShortageMessage(std::current_exception());
        {
            QxDrawingLock lock(views);
            settingsBefore.putBack(document);
            auto& eyes = document.getEyePositions();
            eyes.erase(eyes.begin() +
                           static_cast<std::ptrdiff_t>(std::min(eyesBefore, eyes.size())),
                       eyes.end());
            lengths.discardRead();
        }
        if (shortage == nullptr)
            throw;
        if (QxDocumentPrompts* prompts = document.prompts(); prompts != nullptr && reportErrors)
            prompts->showMessage(shortage);
        return false;
    }
    return true;
}

bool openDroppedDocument(CMy3DViewDoc& document, const std::string& path) {
    QxViewManagerServices* views = document.viewManager();
    QxDocumentPrompts* prompts = document.prompts();
    if (prompts != nullptr)
        prompts->rememberLastFolder(loaderFileFolder(path));
    document.clearDocument();
    if (views != nullptr)
        views->beginUpdate();
    QxLoaderState state;
    prepareLoad(document, state, path, true);
    const bool loaded = runLoad(document, state);
    if (loaded) {
        applyLoad(document, state, document.getFigureList());
        document.setPathName(path);
        if (prompts != nullptr)
            prompts->addRecentFile(path);
        const auto& eyes = document.getEyePositions();
        const auto opening = std::find_if(eyes.begin(), eyes.end(),
                                          [](const auto& eye) { return eye->openWithDocument; });
        if (views != nullptr) {
            if (opening != eyes.end()) {
                views->applyViewpointToMainCamera(**opening);
                views->set3DViewAngles((*opening)->viewAngle1, (*opening)->viewAngle2,
                                       (*opening)->viewAngle3, false);
            }
            views->resetViewRanges(opening != eyes.end());
        }
    }
    document.resetMaterials();
    document.raiseAllRefreshFlags();
    if (views != nullptr) {
        views->updateBackgroundImage();
        views->endUpdate();
        views->redraw(true);
    }
    document.setModified(false);
    return loaded;
}

void settleImportedGroups(CMy3DViewDoc& document, std::size_t groupsBefore) {
    std::vector<QxGroupNode*>& groups = document.getGroupList();
    if (groups.size() <= groupsBefore)
        return;
    const std::vector<QxGroupNode*> added(
        groups.begin() + static_cast<std::ptrdiff_t>(groupsBefore), groups.end());
    groups.resize(groupsBefore);
    QxCompoundUndoRecord poses;
    for (QxGroupNode* node : added) {
        if (node != nullptr)
            document.makeUniqueGroupName(node->name);
        groups.push_back(node);
        if (node != nullptr)
            node->applyAnimationAt(poses, document.getAnimationPosition(), &document);
    }
}

bool importFileWithUndo(const std::string& path, CMy3DViewDoc& document) {
    QxViewManagerServices* views = document.viewManager();
    QxUpdateBracket bracket(views);
    // Prepared before the record notes the lists: a default material given
    // for an exchange file stays when the import is undone.
    QxLoaderState state;
    prepareLoad(document, state, path, false);
    auto record = std::make_unique<QxReadFileUndoRecord>(document);
    // The same lengths, kept here: a history that runs out even while it
    // takes the read back leaves what it could not take to this one.
    QxReadFileUndoRecord lengths(document);
    const std::size_t groupsBefore = document.getGroupList().size();

    const bool loaded = runLoad(document, state);
    if (state.cancelled) {
        bracket.close();
        if (views != nullptr)
            views->redraw(true);
        return false;
    }
    // A step that runs out after the read joins the document takes everything
    // it appended back out before the failure goes on.
    try {
        if (loaded) {
            record->detachBackground();
            applyLoad(document, state, document.getFigureList());
            record->settleBackground();
            // The new joints take the document's animation position; that is no edit.
            QxCompoundUndoRecord poses;
            auto& groups = document.getGroupList();
            for (std::size_t i = groupsBefore; i < groups.size(); ++i)
                groups[i]->applyAnimationAt(poses, document.getAnimationPosition(), &document);
        }
        // Recorded also after a failed read: it appended nothing, undo is harmless.
        // A history that cannot take it takes the read back out itself.
        document.addUndoRecord(record.release());
    } catch (...) {
        QxDrawingLock lock(views);
        if (record)
            record->discardRead();
        else
            lengths.discardRead();
        throw;
    }
    document.raiseAllRefreshFlags();
    if (views != nullptr) {
        views->redraw(true);
        views->updateBackgroundImage();
    }
    bracket.close();
    if (views != nullptr)
        views->redraw(true);
    document.setModified();
    return loaded;
}
