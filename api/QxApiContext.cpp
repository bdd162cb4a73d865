/*
 * Connects extension calls to the document: it gives out reference-counted handles by token,
 * counts the drawing locks an extension holds and gathers its undo records into one compound
 * record. The constructor publishes the context in an atomic pointer, through which forExport and
 * the deletion hook reach it. A deleted object passes from the hook to objectDeleted, which tells
 * the registry and drops watched materials and textures. When a run or an interaction ends,
 * leftover lock levels are undone and the open command goes to the document.
 */
#include "api/QxApiContext.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxObjectLifetime.h"

#include <atomic>

namespace {

// A record that refers to an object an extension may delete: it forwards
// undo and redo only while the object lives.
class QxApiGuardedRecord final : public QxUndoRecord {
public:
    // Takes ownership of the wrapped record. The shared flag can outlive the object it describes,
    // so it can still be read after the deletion.
    QxApiGuardedRecord(QxUndoRecord* wrapped, std::shared_ptr<const std::atomic<bool>> alive)
        : inner(wrapped), objectAlive(std::move(alive)) {}
    void getName(std::u16string& out) const override { inner->getName(out); }

protected:
    bool doUndo() override { return objectAlive->load() ? inner->undo() : false; }
    bool doRedo() override { return objectAlive->load() ? inner->redo() : false; }

private:
    std::unique_ptr<QxUndoRecord> inner;
    std::shared_ptr<const std::atomic<bool>> objectAlive;
};

std::atomic<QxApiContext*> publishedApiContext{nullptr};
// A count rather than a flag, so that nested QxRefusedCalls scopes work: calls are accepted again
// when the last scope ends.
std::atomic<int> refusedApiCallLevels{0};

void markHandlesOfDeletedObject(const void* object) {
    if (QxApiContext* context = publishedApiContext.load())
        context->objectDeleted(object);
}

} // namespace

QxApiContext::QxApiContext(CMy3DViewDoc& document, QxViewManagerServices* viewManager,
                           QxApiFrameServices* frame)
    : doc(document), views(viewManager), frameServices(frame),
      ownerThread(std::this_thread::get_id()) {
    publishedApiContext.store(this);
    setObjectDeletedHook(&markHandlesOfDeletedObject);
}

QxApiContext::~QxApiContext() {
    // An unfinished command is dropped, not added to the document, and the history gets its
    // earlier state back while the document is still in use here.
    discardUndoCommand();
    setObjectDeletedHook(nullptr);
    QxApiContext* expected = this;
    // Clears the pointer only if it still names this context; one published later stays in place.
    publishedApiContext.compare_exchange_strong(expected, nullptr);
    registry.abandonAll();
}

QxApiContext* QxApiContext::instance() noexcept { return publishedApiContext.load(); }

// Gives null unless a context exists, no refusal scope is active and the caller is on the thread
// that constructed the context.
QxApiContext* QxApiContext::forExport() noexcept {
    QxApiContext* context = publishedApiContext.load();
    if (context == nullptr || refusedApiCallLevels.load() > 0 ||
        context->ownerThread != std::this_thread::get_id())
        return nullptr;
    return context;
}

QxApiContext::QxRefusedCalls::QxRefusedCalls() { refusedApiCallLevels.fetch_add(1); }
QxApiContext::QxRefusedCalls::~QxRefusedCalls() { refusedApiCallLevels.fetch_sub(1); }

std::uint64_t QxApiContext::makeHandle(std::unique_ptr<QxObjectHandle> handle) {
    return registry.add(std::move(handle));
}

// A token counts as valid only if the kind matches too, so a handle of one kind cannot be used as
// another.
QxObjectHandle* QxApiContext::findHandle(std::uint64_t token, int kind) const {
    QxObjectHandle* handle = registry.find(token);
    if (handle == nullptr || handle->getKind() != kind || handle->isObjectDeleted() ||
        !handle->isElementAlive())
        return nullptr;
    return handle;
}

void QxApiContext::releaseHandle(std::uint64_t token) {
    // Looks in the registry directly, not through findHandle, so a handle whose object is already
    // deleted can still be released.
    QxObjectHandle* handle = registry.find(token);
    if (handle == nullptr)
        return;
    if (--handle->refCount > 0)
        return;
    // Destroyed outside the registry's lock: deleting the object notifies it.
    std::unique_ptr<QxObjectHandle> removed = registry.remove(token);
}

void QxApiContext::lockDrawingForExtension() {
    if (views == nullptr)
        return;
    views->lockDrawing();
    // Counted here so that unlocking can never undo more levels than the extension took.
    ++lockLevels;
}

bool QxApiContext::unlockDrawingForExtension() {
    if (views == nullptr || lockLevels == 0)
        return false;
    --lockLevels;
    views->unlockDrawing();
    return true;
}

void QxApiContext::finishExtensionRun() {
    // A running interaction keeps its levels and command until it ends.
    if (interactionRunning)
        return;
    // Stops when lockLevels reaches 0: three forgotten locks give three unlocks.
    while (unlockDrawingForExtension()) {
    }
    endUndoCommand();
}

void QxApiContext::finishInteraction() {
    // The callback is copied and the state reset before it is called, so a nested
    // finishInteraction finds nothing running and does not call it again.
    const kmc_endCallback_t endCallback = callbacks.end;
    const bool wasRunning = interactionRunning;
    callbacks = QxInteractionCallbacks{};
    interactionRunning = false;
    autoSaveEnabled = true;
    undoRedoEnabled = true;
    cursorShape = 0;
    statusText.clear();
    if (endCallback != nullptr) {
        enterCallback();
        try {
            endCallback();
        } catch (...) {
        }
        // Lowered directly, not through leaveCallback: the release waits for the end of this
        // method, when the interaction's module has joined the retired ones.
        --callbackDepth;
    }
    if (wasRunning) {
        // The module is only set aside here, because a callback from it may still be on the call
        // stack.
        if (interactionModule.isLoaded())
            retiredModules.push_back(std::move(interactionModule));
        if (!executing)
            finishExtensionRun();
    }
    // Not under one of the module's own callbacks: it can go now.
    if (callbackDepth == 0)
        releaseRetiredModules();
}

// Only the outermost callback releases the retired modules; returning from an inner one leaves
// module code still running.
void QxApiContext::leaveCallback() {
    if (--callbackDepth == 0)
        releaseRetiredModules();
}

void QxApiContext::holdInteractionModule(QxExtensionModule module) {
    interactionModule = std::move(module);
}

void QxApiContext::releaseRetiredModules() { retiredModules.clear(); }

bool QxApiContext::beginUndoCommand(const std::u16string& name) {
    if (openCommand)
        return false;
    openCommand = std::make_unique<QxCompoundUndoRecord>();
    openCommand->name = name;
    // Undo, redo and jumps would undo steps beneath the open command's
    // records: the history is off until the command ends.
    historyWasEnabled = doc.undoHistory().isEnabled();
    doc.undoHistory().enableUndoHistory(false);
    return true;
}

bool QxApiContext::endUndoCommand() {
    if (!openCommand)
        return false;
    // Restores the state found at the beginning, so a history that was off before the command
    // stays off.
    doc.undoHistory().enableUndoHistory(historyWasEnabled);
    // Ownership passes to the document and openCommand becomes null, which lets the next command
    // begin.
    doc.addUndoRecord(openCommand.release());
    doc.setModified();
    return true;
}

void QxApiContext::discardUndoCommand() {
    if (!openCommand)
        return;
    openCommand.reset();
    doc.undoHistory().enableUndoHistory(historyWasEnabled);
}

// Takes ownership in every case: without an open command the record is destroyed on return. A
// record with a watched object is wrapped so that its undo and redo return false once that object
// is gone.
void QxApiContext::addToUndoCommand(QxUndoRecord* record, const void* watched) {
    std::unique_ptr<QxUndoRecord> owned(record);
    if (!owned || !openCommand)
        return;
    if (watched != nullptr)
        owned = std::make_unique<QxApiGuardedRecord>(owned.release(), registry.watchObject(watched));
    openCommand->addRecord(owned.release());
}

void QxApiContext::watchMaterial(const QxMaterial* material) {
    if (material == nullptr)
        return;
    markObjectWatched(material);
    const std::lock_guard<std::mutex> guard(materialsLock);
    watchedMaterials.insert(material);
}

void QxApiContext::objectDeleted(const void* object) {
    registry.objectDeleted(object);
    bool material = false;
    bool texture = false;
    {
        // The lock ends with this block, before the drop calls, so a deletion they might cause can
        // come back here without locking the same mutex twice.
        const std::lock_guard<std::mutex> guard(materialsLock);
        material = watchedMaterials.erase(object) > 0;
        texture = watchedTextures.erase(object) > 0;
    }
    if (material)
        registry.dropDeletedMaterial(object);
    if (texture)
        registry.dropDeletedTexture(object);
}

void QxApiContext::watchTexture(const QxTexture* texture) {
    if (texture == nullptr)
        return;
    markObjectWatched(texture);
    // The one mutex guards both the material and the texture set.
    const std::lock_guard<std::mutex> guard(materialsLock);
    watchedTextures.insert(texture);
}
