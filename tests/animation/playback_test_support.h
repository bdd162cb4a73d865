#pragma once
// A real document with the recording view manager and a recording stand-in
// for the animation editor, for playback, camera-path and settings tests.

#include "animation/QxAnimationPlayback.h"
#include "figures/basic/QxCameraPath.h"
#include "figures/basic/QxCameraPathFigure.h"
#include "figures/materials/QxMaterialUndoRecords.h"
#include "tests/animation/playback_recording_host.h"
#include "tests/document/document_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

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
