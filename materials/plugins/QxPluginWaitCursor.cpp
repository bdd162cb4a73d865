/*
 * Calls the installed hook with true when a cursor object is made and with false when it goes.
 */
#include "materials/plugins/QxPluginWaitCursor.h"

#include <atomic>

namespace {

std::atomic<QxPluginWaitCursorHook> waitCursorHook{nullptr};

} // namespace

void setPluginWaitCursorHook(QxPluginWaitCursorHook hook) {
    waitCursorHook.store(hook);
}

// The hook is read once, so both calls reach the same function even if another is installed
// meanwhile.
QxPluginWaitCursor::QxPluginWaitCursor() : hook(waitCursorHook.load()) {
    if (hook != nullptr) {
        hook(true);
    }
}

QxPluginWaitCursor::~QxPluginWaitCursor() {
    if (hook != nullptr) {
        hook(false);
    }
}
