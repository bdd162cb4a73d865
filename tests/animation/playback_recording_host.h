/*
 * Keeps what playback sets in public fields that tests read or preset, and logs the other requests
 * by name in one ordered list. No real timer runs: starting it only notes the period, so a test or
 * fake has to deliver the ticks. Pictures come from a callback that the test supplies.
 */
#pragma once
// A recording stand-in for the animation editor around playback: frame,
// start position, timer, command switch and render window, every call noted.

#include "animation/QxAnimationPlaybackHost.h"
#include "document/CMy3DViewDoc.h"
#include "figures/materials/QxMaterialUndoRecords.h"
#include "geometry/QxImageBuffer.h"

#include <functional>
#include <string>
#include <vector>

class PlaybackRecordingHost : public QxAnimationPlaybackHost {
public:
    int currentFrame() const override { return frame; }
    void setCurrentFrame(int f) override { frame = f; }
    void setStartPosition(float position) override { startPosition = position; }
    // Moves the document only if one was given. The object returned by the move is dropped at once
    // instead of being passed to the undo history.
    void restoreAnimationPosition() override {
        calls.push_back("restore");
        if (document)
            document->setAnimationPosition(startPosition, true).reset();
    }
    void updateValueDisplay() override { calls.push_back("updateValueDisplay"); }
    void refreshControls() override { calls.push_back("refreshControls"); }
    void repaintCurveWindow() override { calls.push_back("repaintCurveWindow"); }
    void startTimer(int milliseconds) override {
        timerMilliseconds = milliseconds;
        timerPeriods.push_back(milliseconds);
    }
    // -1 means stopped; timerPeriods keeps the earlier starts, so they can still be checked after
    // a run.
    void stopTimer() override { timerMilliseconds = -1; }
    void setCommandsEnabled(bool enabled) override { commandsEnabled = enabled; }
    bool isMainFrameMinimised() const override { return minimised; }
    void placeRenderWindowBesideEditor() override { calls.push_back("placeRenderWindow"); }
    void showRenderWindow() override { calls.push_back("showRenderWindow"); }
    // The prefix is noted before the callback is tried, so failed renders count too. Without a
    // callback the render reports failure.
    bool renderToImage(const std::u16string& prefix, int width, int height,
                       QxImageBuffer& image) override {
        prefixes.push_back(prefix);
        return render && render(width, height, image);
    }

    int count(const std::string& name) const {
        int n = 0;
        for (const std::string& c : calls)
            n += c == name ? 1 : 0;
        return n;
    }

    // Not owned; the document has to outlive its use here.
    CMy3DViewDoc* document = nullptr;
    int frame = 1;
    float startPosition = -1.0f;
    int timerMilliseconds = -1;
    std::vector<int> timerPeriods;
    bool commandsEnabled = true;
    bool minimised = false;
    std::vector<std::string> calls;
    std::vector<std::u16string> prefixes;
    std::function<bool(int width, int height, QxImageBuffer& image)> render;
};

