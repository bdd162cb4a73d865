#pragma once
// The one context of the extension interface: the handle registry and the
// running program's document, view manager and main-window services. The
// application makes it once the main window is shown and deletes it at exit;
// every export reaches the program through it.
//
// Exports run only on the thread that made the context (the user-interface
// thread) and never while an extension is being registered: elsewhere
// QxApiContext::forExport answers null and the export fails at once.

#include "api/QxExtensionModule.h"
#include "api/QxHandleRegistry.h"
#include "api/public/km_api.h"

#include <cstdint>
#include <memory>
#include <string>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <vector>

class CMy3DViewDoc;
class QxCompoundUndoRecord;
class QxMaterial;
class QxTexture;
class QxUndoRecord;
class QxViewManagerServices;

// The callbacks of an extension's mouse interaction, all null without one.
struct QxInteractionCallbacks {
    kmc_beginCallback_t begin = nullptr;
    kmc_endCallback_t end = nullptr;
    kmc_viewRedrawnCallback_t viewRedrawn = nullptr;
    kmc_buttonDownCallback_t buttonDown = nullptr;
    kmc_buttonUpCallback_t buttonUp = nullptr;
    kmc_mouseMoveCallback_t mouseMove = nullptr;
    kmc_doubleClickCallback_t doubleClick = nullptr;
    kmc_captureLostCallback_t captureLost = nullptr;
    kmc_animationPositionCallback_t animationPosition = nullptr;
    kmc_beforeUndoCallback_t beforeUndo = nullptr;
    kmc_afterUndoCallback_t afterUndo = nullptr;
    kmc_beforeRedoCallback_t beforeRedo = nullptr;
    kmc_afterRedoCallback_t afterRedo = nullptr;
};

// What the exports need of the main window; app/ implements it.
class QxApiFrameServices {
public:
    virtual ~QxApiFrameServices() = default;
    // The main window as an opaque pointer (a QWidget*); null without one.
    virtual void* mainWindowHandle() = 0;
    // The status bar's message (mouse-button words exchanged as set).
    virtual void setStatusMessage(const std::u16string& text) { (void)text; }
    // The main window's keyboard shortcuts.
    virtual bool acceleratorsEnabled() = 0;
    virtual void setAcceleratorsEnabled(bool on) = 0;
};

class QxApiContext {
public:
    // Publishes itself as the process-wide context (one at a time); the
    // calling thread becomes the exports' thread. Installs the deletion
    // hook that marks handles of deleted objects.
    QxApiContext(CMy3DViewDoc& document, QxViewManagerServices* viewManager,
                 QxApiFrameServices* frame);
    // Withdraws the context; handles still alive are kept, not destroyed.
    ~QxApiContext();
    QxApiContext(const QxApiContext&) = delete;
    QxApiContext& operator=(const QxApiContext&) = delete;

    // The published context; null when none.
    static QxApiContext* instance() noexcept;
    // The context when an export may run now: it exists, this is its thread
    // and no registration is calling into an extension. Null otherwise.
    static QxApiContext* forExport() noexcept;

    // While alive, every export fails (an extension's name, version and
    // image are asked before it may use the interface). Nests.
    class QxRefusedCalls {
    public:
        QxRefusedCalls();
        ~QxRefusedCalls();
        QxRefusedCalls(const QxRefusedCalls&) = delete;
        QxRefusedCalls& operator=(const QxRefusedCalls&) = delete;
    };

    // ---- Handles ----
    // Lists a new handle; its token as the interface's handle value (0 when
    // the registry is full).
    std::uint64_t makeHandle(std::unique_ptr<QxObjectHandle> handle);
    // The live handle of the token with the kind; null for unknown tokens,
    // other kinds and handles whose object was deleted.
    QxObjectHandle* findHandle(std::uint64_t token, int kind) const;
    // Any listed handle, also one whose object was deleted.
    QxObjectHandle* findListedHandle(std::uint64_t token) const { return registry.find(token); }
    // A material an unregistered figure uses: when it is deleted, such
    // figures are left without a material (never with a dangling one).
    void watchMaterial(const QxMaterial* material);
    // The same for a texture that figures of unregistered handles may use:
    // when it is deleted, those figures drop it.
    void watchTexture(const QxTexture* texture);
    // The deletion hook's work: handles marked, figures cleared.
    void objectDeleted(const void* object);
    // One reference less; the last one unlists and destroys the handle.
    void releaseHandle(std::uint64_t token);
    QxHandleRegistry& handles() noexcept { return registry; }

    // ---- The extension's open undo command ----
    // False when one is open already.
    bool beginUndoCommand(const std::u16string& name);
    // Hands the open command to the history as one step and marks the
    // document modified; false when none is open.
    bool endUndoCommand();
    // Drops the open command without undoing it (the document is cleared).
    void discardUndoCommand();
    bool hasOpenUndoCommand() const noexcept { return openCommand != nullptr; }
    // Appends to the open command; without one the record is deleted (its
    // change stays). `watched` names the object the record refers to: when
    // an extension deletes that object later, the record does nothing.
    void addToUndoCommand(QxUndoRecord* record, const void* watched = nullptr);

    // ---- The drawing-lock levels an extension took ----
    void lockDrawingForExtension();
    // False (nothing released) when the extension holds no level.
    bool unlockDrawingForExtension();
    int extensionLockLevels() const noexcept { return lockLevels; }
    // The end of an extension's run: levels it still holds are released and
    // a command it left open goes to the history.
    void finishExtensionRun();

    // ---- The extension's run and its mouse interaction ----
    // Set by the extension list around kmc_execute.
    bool isExtensionExecuting() const noexcept { return executing; }
    void setExtensionExecuting(bool on) noexcept { executing = on; }
    bool isInteractionRunning() const noexcept { return interactionRunning; }
    void setInteractionRunning(bool on) noexcept { interactionRunning = on; }
    // The end of an interaction: its end callback once (the callbacks are
    // cleared first), the fields reset, then what the run left open closed.
    void finishInteraction();
    // The module of a non-resident extension whose interaction outlives its
    // command; closed after the interaction, never under its own callback.
    void holdInteractionModule(QxExtensionModule module);
    void releaseRetiredModules();
    // Around every call into an interaction's callbacks: a module retired
    // meanwhile is closed once no callback runs any more.
    void enterCallback() noexcept { ++callbackDepth; }
    void leaveCallback();
    QxInteractionCallbacks callbacks;
    bool autoSaveEnabled = true;
    bool undoRedoEnabled = true;
    std::int32_t cursorShape = 0;
    std::u16string statusText;

    CMy3DViewDoc& document() const noexcept { return doc; }
    QxViewManagerServices* viewManager() const noexcept { return views; }
    QxApiFrameServices* frame() const noexcept { return frameServices; }

private:
    QxHandleRegistry registry;
    CMy3DViewDoc& doc;
    QxViewManagerServices* views;
    QxApiFrameServices* frameServices;
    std::thread::id ownerThread;
    int lockLevels = 0;
    bool executing = false;
    bool interactionRunning = false;
    int callbackDepth = 0;
    QxExtensionModule interactionModule;
    std::vector<QxExtensionModule> retiredModules;
    std::unique_ptr<QxCompoundUndoRecord> openCommand;
    std::mutex materialsLock;
    std::unordered_set<const void*> watchedMaterials;
    std::unordered_set<const void*> watchedTextures;
    bool historyWasEnabled = true;
};
