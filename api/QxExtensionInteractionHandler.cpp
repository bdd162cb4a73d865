/*
 * Turns mouse, repaint, undo and animation events into calls of the function pointers stored in
 * the context. A handler first reads its callback and returns if it is null, so no view handle is
 * made for an event nobody listens to. Otherwise everything the call needs is copied into locals,
 * and the call runs between `enterCallback` and `leaveCallback` of the context. Help text, cursor
 * and the auto-save answer are read from the context's fields without calling the extension.
 */
#include "api/QxExtensionInteractionHandler.h"

#include "api/QxApiContext.h"
#include "interaction/QxExtensionCursorIds.h"

#include <cstdint>

namespace {

// A new unregistered view handle for the callback (null when none can be made).
km_handle interactionViewHandle(QxApiContext& context, QxInteractionView& view) {
    // The value is a registry token carried in a pointer type, not an address, so it must never be
    // dereferenced. The registry owns the handle; nothing here releases it after the callback.
    const std::uint64_t token = context.makeHandle(std::make_unique<QxViewHandle>(&view, false));
    return reinterpret_cast<km_handle>(static_cast<std::uintptr_t>(token));
}

// Calls into the extension; an exception it throws goes no further. The
// context (not the adapter, which the callback may delete) notes the call.
template <class Call>
void callInteractionCallback(QxApiContext& context, Call&& call) {
    // The two calls must stay paired. The catch below falls through to `leaveCallback`, so a
    // throwing extension does not leave the depth raised, which would keep retired modules from
    // being closed.
    context.enterCallback();
    try {
        call();
    } catch (...) {
    }
    context.leaveCallback();
}

// Shared by press, release and double click of both buttons; `button` is 0 for the left and 1 for
// the right. The callback is passed by value, so clearing the context's callbacks during the call
// does not disturb it.
template <class Callback>
void forwardButton(QxApiContext& context, Callback callback, QxMousePoint& point,
                   QxInteractionView& view, int32_t button) {
    if (callback == nullptr)
        return;
    const km_handle handle = interactionViewHandle(context, view);
    // Copied before the call, so the extension gets plain values and no access to the caller's
    // point.
    const int32_t x = point.x;
    const int32_t y = point.y;
    callInteractionCallback(context, [&] { callback(handle, x, y, button); });
}

template <class Callback>
void forwardPlain(QxApiContext& context, Callback callback) {
    if (callback != nullptr)
        callInteractionCallback(context, [&] { callback(); });
}

} // namespace

// Deleting the adapter is what ends the interaction. This may happen inside one of its own
// callbacks; the callback depth is then above zero, so the extension's module is not closed under
// the running code.
QxExtensionInteractionHandler::~QxExtensionInteractionHandler() { api.finishInteraction(); }

bool QxExtensionInteractionHandler::isAutoSaveAllowed() { return api.autoSaveEnabled; }

void QxExtensionInteractionHandler::onViewRepainted(QxInteractionView& view) {
    const kmc_viewRedrawnCallback_t callback = api.callbacks.viewRedrawn;
    if (callback == nullptr)
        return;
    // Refers to the context itself rather than to the member `api`, which is gone if the callback
    // deletes the adapter. The lambda captures this local and not `this`.
    QxApiContext& context = api;
    const km_handle handle = interactionViewHandle(context, view);
    callInteractionCallback(context, [&] { callback(handle); });
}

void QxExtensionInteractionHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    forwardButton(api, api.callbacks.buttonDown, point, view, 0);
}

void QxExtensionInteractionHandler::onLButtonUp(QxMousePoint& point, QxInteractionView& view) {
    forwardButton(api, api.callbacks.buttonUp, point, view, 0);
}

void QxExtensionInteractionHandler::onLButtonDblClk(QxMousePoint& point, QxInteractionView& view) {
    forwardButton(api, api.callbacks.doubleClick, point, view, 0);
}

// The right button uses the same callback slots as the left; only the number passed tells the
// extension which one it was.
void QxExtensionInteractionHandler::onRButtonDown(QxMousePoint& point, QxInteractionView& view) {
    forwardButton(api, api.callbacks.buttonDown, point, view, 1);
}

void QxExtensionInteractionHandler::onRButtonUp(QxMousePoint& point, QxInteractionView& view) {
    forwardButton(api, api.callbacks.buttonUp, point, view, 1);
}

void QxExtensionInteractionHandler::onRButtonDblClk(QxMousePoint& point, QxInteractionView& view) {
    forwardButton(api, api.callbacks.doubleClick, point, view, 1);
}

void QxExtensionInteractionHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    // The move callback takes no button number, so it cannot go through `forwardButton`, but it
    // keeps the same order: test, handle, copies, call.
    const kmc_mouseMoveCallback_t callback = api.callbacks.mouseMove;
    if (callback == nullptr)
        return;
    QxApiContext& context = api;
    const km_handle handle = interactionViewHandle(context, view);
    const int32_t x = point.x;
    const int32_t y = point.y;
    callInteractionCallback(context, [&] { callback(handle, x, y); });
}

void QxExtensionInteractionHandler::onCaptureLost(QxInteractionView& view) {
    const kmc_captureLostCallback_t callback = api.callbacks.captureLost;
    if (callback == nullptr)
        return;
    QxApiContext& context = api;
    const km_handle handle = interactionViewHandle(context, view);
    callInteractionCallback(context, [&] { callback(handle); });
}

void QxExtensionInteractionHandler::onAnimationFrameChanging() {
    forwardPlain(api, api.callbacks.animationPosition);
}

// The undo and redo callbacks take no arguments, so no view handle is made for them.
void QxExtensionInteractionHandler::onBeforeUndo() { forwardPlain(api, api.callbacks.beforeUndo); }
void QxExtensionInteractionHandler::onAfterUndo() { forwardPlain(api, api.callbacks.afterUndo); }
void QxExtensionInteractionHandler::onBeforeRedo() { forwardPlain(api, api.callbacks.beforeRedo); }
void QxExtensionInteractionHandler::onAfterRedo() { forwardPlain(api, api.callbacks.afterRedo); }

void QxExtensionInteractionHandler::getHelpText(std::u16string& text) { text = api.statusText; }

// Read on each call, so a shape the extension sets during the interaction is seen at the next
// query.
int QxExtensionInteractionHandler::getCursor() { return extensionCursorId(api.cursorShape); }
