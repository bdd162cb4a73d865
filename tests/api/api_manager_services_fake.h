#pragma once
// A recording stand-in for what the rendering and animation managers reach of
// the program: a render window core and an animation editor and playback the
// test owns, the main frame's enabled state and every call noted.

#include "animation/QxAnimationPlayback.h"
#include "api/QxApiManagerServices.h"

#include <functional>
#include <string>
#include <vector>

class ApiRecordingManagerServices final : public QxApiManagerServices {
public:
    bool isMainFrameEnabled() override { return frameEnabled; }
    void setMainFrameEnabled(bool enabled) override {
        frameEnabled = enabled;
        calls.push_back(enabled ? "enableFrame" : "disableFrame");
    }
    QxRenderWnd* renderWindow() override { return window; }
    void showRenderWindow() override { calls.push_back("showRenderWindow"); }
    void redrawRenderWindow() override { calls.push_back("redrawRenderWindow"); }
    void waitForRenderEnd() override { calls.push_back("waitForRenderEnd"); }
    QxAnimationEditor* animationEditor() override { return editor; }
    QxAnimationPlayback* animationPlayback() override { return playback; }
    void refreshAnimationControls() override { calls.push_back("refreshAnimationControls"); }
    void repaintAnimationEditor() override { calls.push_back("repaintAnimationEditor"); }
    bool isAnimationEditorShown() override { return editorShown; }
    void showAnimationEditor() override {
        editorShown = true;
        calls.push_back("showAnimationEditor");
    }
    // Runs `wait` when set; otherwise ticks the playback's timer until it
    // stops (at most `maxTicks` times).
    QxApiPlaybackWait waitForPlayback() override {
        calls.push_back("waitForPlayback");
        if (wait)
            return wait();
        for (int i = 0; i < maxTicks && playback != nullptr && playback->playing; ++i)
            playback->OnTimer();
        return QxApiPlaybackWait::Stopped;
    }

    int count(const std::string& name) const {
        int n = 0;
        for (const std::string& call : calls)
            n += call == name ? 1 : 0;
        return n;
    }

    QxRenderWnd* window = nullptr;
    QxAnimationEditor* editor = nullptr;
    QxAnimationPlayback* playback = nullptr;
    bool frameEnabled = true;
    bool editorShown = false;
    int maxTicks = 1000;
    std::function<QxApiPlaybackWait()> wait;
    std::vector<std::string> calls;
};
