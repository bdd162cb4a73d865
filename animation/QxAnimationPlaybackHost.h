#pragma once
// What playback and movie output need of the animation editor and of the
// program around it: the editor's current frame and display, its start
// position, the run timer, the main frame's command switch and the render
// window. The editor window implements it; tests use a recording fake.

#include <string>

class QxImageBuffer;

class QxAnimationPlaybackHost {
public:
    virtual ~QxAnimationPlaybackHost() = default;

    // ---- The editor ----
    virtual int currentFrame() const = 0;
    // Sets the current frame and the frame slider's position.
    virtual void setCurrentFrame(int frame) = 0;
    // The position restoreAnimationPosition returns to.
    virtual void setStartPosition(float position) = 0;
    // Puts the document back at the start position (no history entry).
    virtual void restoreAnimationPosition() = 0;
    virtual void updateValueDisplay() = 0;
    // Slider, frame text, run button caption and settings button shown again
    // from the state.
    virtual void refreshControls() = 0;
    // The curve window repainted at once.
    virtual void repaintCurveWindow() = 0;

    // ---- The program ----
    // The editor's run timer (one timer; a new start replaces the period).
    virtual void startTimer(int milliseconds) = 0;
    virtual void stopTimer() = 0;
    // The main frame's switch for menu, tool-bar and accelerator commands.
    virtual void setCommandsEnabled(bool enabled) = 0;
    virtual bool isMainFrameMinimised() const { return false; }
    // The render window: placed beside the editor and shown; shown.
    virtual void placeRenderWindowBesideEditor() {}
    virtual void showRenderWindow() {}
    // Renders the scene at width x height into image, `prefix` shown before
    // the progress; false when the render failed or was cancelled.
    virtual bool renderToImage(const std::u16string& prefix, int width, int height,
                               QxImageBuffer& image) {
        (void)prefix;
        (void)width;
        (void)height;
        (void)image;
        return false;
    }
};
