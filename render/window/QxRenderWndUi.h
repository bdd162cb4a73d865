#pragma once
// What the render window's core asks of its window on screen: the panes and
// their texts, the menus, the tool bar, the main frame, the auto-save timer,
// the progress timer, the modal loop and the way onto the user-interface
// thread. The Qt window implements it; tests use a fake. Unless a function
// says otherwise it is called on the user-interface thread only.

#include "render/window/QxRenderWindowGeometry.h"

#include <functional>
#include <string>

class QxRenderWndUi {
public:
    virtual ~QxRenderWndUi() = default;

    // ---- the way onto the user-interface thread (callable from any thread)
    // Runs task on the user-interface thread and waits until it has run (the
    // render start). Called on that thread, it runs task at once.
    virtual void runOnUiThreadAndWait(const std::function<void()>& task) = 0;
    // Queues task for the user-interface thread and returns at once (the
    // render end, the relayout, the controller's last steps).
    virtual void postToUiThread(std::function<void()> task) = 0;
    // Runs the window's modal loop, handling the user-interface thread's
    // events, until finished() answers true. Loops may nest; each ends on
    // its own condition.
    virtual void runModalLoop(const std::function<bool()>& finished) = 0;
    // Tells every running modal loop to test its condition again (any thread).
    virtual void wakeModalLoop() = 0;

    // ---- progress pane (text 1129, text 1130, bar 0-100, pause button)
    // Shows or hides the progress pane; before showing it closes the end
    // pane, empties both texts and sets the bar to 0. The window grows or
    // shrinks by the pane's height.
    virtual void showProgressPane(bool show) = 0;
    virtual void setProgress(int percent) = 0;
    virtual void setProgressText(const std::u16string& text) = 0;
    virtual void setTimeText(const std::u16string& text) = 0;
    virtual void setPauseButtonText(const std::u16string& text) = 0;

    // ---- end pane (text 2123, button "閉じる")
    // Hides the progress pane, empties the end text and shows the end pane;
    // the window's height changes by the difference of the panes.
    virtual void showEndMessagePane() = 0;
    virtual void setEndMessage(const std::u16string& text) = 0;
    virtual bool isEndMessagePaneVisible() const = 0;
    // Hides the end pane and makes the window shorter by its height.
    virtual void closeEndMessagePane() = 0;

    // ---- the render window itself
    // Status-bar pane 0.
    // A message box over the render window: what stopped a render that
    // could not go on (no memory, no thread).
    virtual void showErrorMessage(const std::u16string& text) = 0;
    virtual void setStatusText(const std::u16string& text) = 0;
    // Menus 0, 1, 3 and 4 ("ファイル", "編集", "操作", "設定"); the zoom
    // menu always stays usable.
    virtual void setRenderMenusEnabled(bool enabled) = 0;
    virtual void setToolBarEnabled(bool enabled) = 0;
    // Enables, shows and updates the render window (also while the main
    // frame is disabled).
    virtual void showRenderWindow() = 0;
    virtual void hideRenderWindow() = 0;
    virtual void setRenderWindowEnabled(bool enabled) = 0;
    virtual QxRenderWindowMetrics windowMetrics() const = 0;
    // Moves and sizes the frame, z-order unchanged.
    virtual void setWindowFrame(const QxWindowRect& frame) = 0;
    // Lets the image view lay itself out again for the current image size
    // (both scroll bars hidden first).
    virtual void relayoutImageView() = 0;
    // Repaints the client rectangle [left, right) × [top, bottom) of the
    // image view; the whole view when the rectangle is empty.
    virtual void repaintImageView(int left, int top, int right, int bottom) = 0;

    // ---- the main frame
    // Enables or disables the main frame with its command-enable flag.
    virtual void setMainFrameEnabled(bool enabled) = 0;
    virtual bool isMainFrameMinimized() const = 0;
    virtual bool isMainFrameMaximized() const = 0;
    virtual void minimizeMainFrame() = 0;
    // Shows the main frame again, maximized when asked.
    virtual void restoreMainFrame(bool maximized) = 0;
    virtual std::u16string mainFrameTitle() const = 0;
    virtual void setMainFrameTitle(const std::u16string& title) = 0;

    // ---- the application's auto-save timer
    virtual bool isAutoSaveTimerRunning() const = 0;
    virtual void stopAutoSaveTimer() = 0;
    virtual void startAutoSaveTimer() = 0;

    // ---- the progress timer: calls QxRenderWnd::onProgressTimer every
    // 2000 ms while it runs
    virtual void startProgressTimer() = 0;
    virtual void stopProgressTimer() = 0;
};
