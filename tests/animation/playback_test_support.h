#pragma once
// A real document with the recording view manager and a recording stand-in
// for the animation editor, for playback, camera-path and settings tests.

#include "animation/QxAnimationPlayback.h"
#include "animation/QxAnimationPlaybackHost.h"
#include "figures/basic/QxCameraPath.h"
#include "figures/basic/QxCameraPathFigure.h"
#include "figures/materials/QxMaterialUndoRecords.h"
#include "tests/document/document_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class PlaybackRecordingHost : public QxAnimationPlaybackHost {
public:
    int currentFrame() const override { return frame; }
    void setCurrentFrame(int f) override { frame = f; }
    void setStartPosition(float position) override { startPosition = position; }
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
    void stopTimer() override { timerMilliseconds = -1; }
    void setCommandsEnabled(bool enabled) override { commandsEnabled = enabled; }
    bool isMainFrameMinimised() const override { return minimised; }
    void placeRenderWindowBesideEditor() override { calls.push_back("placeRenderWindow"); }
    void showRenderWindow() override { calls.push_back("showRenderWindow"); }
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

class PlaybackDocumentFixture : public DocumentFixture {
protected:
    PlaybackDocumentFixture() {
        views.documentForViews = document.get();
        host.document = document.get();
        views.animation.frameCount = 100;
        views.animation.frameInterval = 0.5;
        views.animation.imageWidth = 32;
        views.animation.imageHeight = 24;
        playback = std::make_unique<QxAnimationPlayback>(views, host, root.path());
        historyAtStart = historySize();
    }
    ~PlaybackDocumentFixture() override { playback.reset(); }

    // A camera-path figure through the vertices, owned by the document;
    // direction i is (0, 0, -1 - i), up i is (0, 1, 0).
    QxCameraPathFigure* addPlaybackCameraPath(const std::vector<Qx3DPoint>& vertices,
                                              const std::u16string& name = u"path") {
        std::vector<Qx3DPoint> directions, ups;
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            directions.push_back(vertices[i] + Qx3DPoint(0, 0, -1.0 - static_cast<double>(i)));
            ups.push_back(vertices[i] + Qx3DPoint(0, 1, 0));
        }
        auto* figure = new QxCameraPathFigure(QxCameraPath(vertices, directions, ups));
        figure->setName(name);
        document->addFigure(figure);
        return figure;
    }

    std::size_t historySize() const {
        return document->undoHistory().historyBox().entries().size();
    }

    // Ticks until the run ends (at most `limit` ticks).
    int tickToEnd(int limit = 1000) {
        int ticks = 0;
        while (playback->playing && ticks < limit) {
            playback->OnTimer();
            ++ticks;
        }
        return ticks;
    }

    PlaybackRecordingHost host;
    std::size_t historyAtStart = 0;
    std::unique_ptr<QxAnimationPlayback> playback;
};
