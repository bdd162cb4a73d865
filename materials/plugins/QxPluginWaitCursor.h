#pragma once
// The wait cursor shown while plug-in files are scanned. The program installs
// a hook that acts on its user-interface thread only; the scan may also run
// on the document loader thread. Without a hook nothing is shown.

using QxPluginWaitCursorHook = void (*)(bool busy);

void setPluginWaitCursorHook(QxPluginWaitCursorHook hook);

// Shows the wait cursor for its lifetime.
class QxPluginWaitCursor {
public:
    QxPluginWaitCursor();
    ~QxPluginWaitCursor();
    QxPluginWaitCursor(const QxPluginWaitCursor&) = delete;
    QxPluginWaitCursor& operator=(const QxPluginWaitCursor&) = delete;

private:
    QxPluginWaitCursorHook hook;
};
