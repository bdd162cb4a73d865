#pragma once
// What the rendering-manager and animation-manager exports reach of the
// program around them: the render window's core, the animation editor's model
// and playback, the main frame's enabled state, and the Qt work (showing
// panes, dispatching events while playback runs). app/ implements it over the
// main window; tests use a recording stand-in.

class QxAnimationEditor;
class QxAnimationPlayback;
class QxRenderWnd;

// How waiting for a running playback ended.
enum class QxApiPlaybackWait {
    // The playback stopped by itself or was stopped.
    Stopped,
    // A request to quit the program arrived (it was posted again for the
    // program's own loop and the playback was stopped), or the main window
    // went.
    Quit,
};

class QxApiManagerServices {
public:
    virtual ~QxApiManagerServices() = default;

    // ---- The main frame ----
    virtual bool isMainFrameEnabled() = 0;
    virtual void setMainFrameEnabled(bool enabled) = 0;

    // ---- The render window ----
    // Its core (image, records, settings, synchronous render); null without one.
    virtual QxRenderWnd* renderWindow() = 0;
    // Shown on screen.
    virtual void showRenderWindow() = 0;
    // The whole window repainted at once from the image.
    virtual void redrawRenderWindow() = 0;
    // Returns once every render controller that has ended is joined (events
    // are dispatched meanwhile), so that the image may be resized at once.
    virtual void waitForRenderEnd() = 0;

    // ---- The animation editor ----
    // Its model and its playback; null without an editor.
    virtual QxAnimationEditor* animationEditor() = 0;
    virtual QxAnimationPlayback* animationPlayback() = 0;
    // The frame slider's range (1 … the settings' frame count) and every
    // control shown again from the fields.
    virtual void refreshAnimationControls() = 0;
    // The editor repainted at once.
    virtual void repaintAnimationEditor() = 0;
    // Whether the editor's pane is shown; showing it.
    virtual bool isAnimationEditorShown() = 0;
    virtual void showAnimationEditor() = 0;
    // Dispatches events until the running playback has stopped.
    virtual QxApiPlaybackWait waitForPlayback() = 0;
};
