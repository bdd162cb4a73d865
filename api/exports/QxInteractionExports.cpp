// The interactionHandler family: an extension's own mouse operation.

#include "api/QxExtensionInteractionHandler.h"
#include "api/exports/QxExportSupport.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"

using namespace kmApiExport;

// Hands the mouse to an extension: its callbacks are stored in the API context and a
// QxExtensionInteractionHandler is started through the view manager. The remaining functions
// change settings in that same context, or end the interaction by going back to the default one.
// Beginning an interaction puts those settings back to their defaults, so an extension has to make
// its own choices after the start, for example in its begin callback.
KM_API km_bool km_interactionHandler_beginInteraction(
    kmc_beginCallback_t beginCallback, kmc_endCallback_t endCallback,
    kmc_viewRedrawnCallback_t viewRedrawnCallback, kmc_buttonDownCallback_t buttonDownCallback,
    kmc_buttonUpCallback_t buttonUpCallback, kmc_mouseMoveCallback_t mouseMoveCallback,
    kmc_doubleClickCallback_t doubleClickCallback, kmc_captureLostCallback_t captureLostCallback,
    kmc_animationPositionCallback_t animationPositionCallback,
    kmc_beforeUndoCallback_t beforeUndoCallback, kmc_afterUndoCallback_t afterUndoCallback,
    kmc_beforeRedoCallback_t beforeRedoCallback, kmc_afterRedoCallback_t afterRedoCallback) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxViewManagerServices* views = context.viewManager();
        // Only inside the extension's kmc_execute.
        if (views == nullptr || !context.isExtensionExecuting())
            return 0;
        // A running interaction ends first (its end callback once).
        if (views->currentInteractionMode() == QxExtensionInteractionHandler::mode)
            views->resetToDefaultInteraction();
        context.autoSaveEnabled = true;
        context.undoRedoEnabled = true;
        context.cursorShape = 0;
        context.statusText.clear();
        // Stored after the old interaction has ended, so that its end still reaches the old
        // callbacks, and before the start, so that the new handler finds its own.
        context.callbacks = QxInteractionCallbacks{
            beginCallback,        endCallback,           viewRedrawnCallback,
            buttonDownCallback,   buttonUpCallback,      mouseMoveCallback,
            doubleClickCallback,  captureLostCallback,   animationPositionCallback,
            beforeUndoCallback,   afterUndoCallback,     beforeRedoCallback,
            afterRedoCallback};
        const bool started = views->startInteraction(QxExtensionInteractionHandler::mode, [&context] {
            return std::make_unique<QxExtensionInteractionHandler>(context);
        });
        if (!started) {
            // A failed start leaves no callbacks behind, and the begin callback is not called.
            context.callbacks = QxInteractionCallbacks{};
            return 0;
        }
        // Set before the begin callback, so that a callback which ends the interaction at once
        // finds it running.
        context.setInteractionRunning(true);
        if (beginCallback != nullptr) {
            // The interaction has already started, so an exception from the callback is dropped
            // and the result stays 1.
            try {
                beginCallback();
            } catch (...) {
            }
        }
        return 1;
    });
}

KM_API void km_interactionHandler_endInteraction(void) noexcept {
    runVoid([](QxApiContext& context) {
        // The adapter's replacement runs the end (its callback once).
        if (context.viewManager() != nullptr)
            context.viewManager()->resetToDefaultInteraction();
        // Covers the case where the reset above did not run the end; the test keeps it from
        // running twice.
        if (context.isInteractionRunning())
            context.finishInteraction();
    });
}

KM_API void km_interactionHandler_enableUndoRedo(km_bool enable) noexcept {
    runVoid([&](QxApiContext& context) {
        // The wish is kept even while a command is open and the history itself is left alone.
        context.undoRedoEnabled = enable != 0;
        // An open command keeps the history still until it ends.
        if (!context.hasOpenUndoCommand())
            context.document().undoHistory().enableUndoHistory(enable != 0);
    });
}

KM_API void km_interactionHandler_enableAutoSave(km_bool enable) noexcept {
    runVoid([&](QxApiContext& context) { context.autoSaveEnabled = enable != 0; });
}

KM_API void km_interactionHandler_setStatusBarMessage(const char16_t* text) noexcept {
    runVoid([&](QxApiContext& context) {
        // The text is copied, so the caller's buffer may go after the call; null clears the
        // message. Without a frame the text is only stored.
        context.statusText = text != nullptr ? std::u16string(text) : std::u16string();
        if (context.frame() != nullptr)
            context.frame()->setStatusMessage(context.statusText);
    });
}

KM_API void km_interactionHandler_setMouseCursor(int32_t shape) noexcept {
    runVoid([&](QxApiContext& context) { context.cursorShape = shape; });
}
