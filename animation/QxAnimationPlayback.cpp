/*
 * Steps the animation frame by frame on a host timer and, while recording, writes the frame on
 * show before moving to the next. OnRun checks the output, swaps the settings' interval for the
 * recording one and starts the timer; OnTimer then hands the current frame to outputFrame and
 * calls goToFrame for its successor. The interval lives in the view manager's shared settings, so
 * savedFrameInterval must be written back however the run ends. A started run ends through
 * finishRun, endWithError, stopPlayback or the destructor, which also clear playing and switch the
 * commands on again.
 */
#include "animation/QxAnimationPlayback.h"

#include "animation/QxAnimationCameraPath.h"
#include "animation/QxAnimationPlaybackHost.h"
#include "animation/QxMovieFrameRules.h"
#include "animation/QxMovieWriter.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxAnimationSettings.h"
#include "document/QxDocumentPrompts.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterialUndoRecords.h"
#include "geometry/QxException.h"
#include "geometry/QxImageBuffer.h"
#include "geometry/QxMemoryBudget.h"
#include "geometry/QxTextConversion.h"
#include "materials/textures/QxImageFile.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace {

constexpr const char16_t* playbackDiskFullText = u"ディスク容量が足りません。";
constexpr const char16_t* playbackOpenFailedText = u"ファイルを開くことができませんでした。";
constexpr const char16_t* playbackNoFileNameText = u"出力ファイル名を指定してください。";
constexpr const char16_t* playbackOpenGlText =
    u"OpenGLライブラリ内でエラーが発生しました。最新のグラフィックドライバを入手してください。";

std::u16string playbackNumberText(int value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// The group nodes that carry a curve for parameter 0 or 1, each once.
std::vector<QxGroupNode*> playbackAnimatedNodes(const std::vector<QxGroupNode*>& groups) {
    // Nested groups can be reached both from the list and as descendants of another entry; the set
    // keeps such a node from being returned twice.
    std::unordered_set<QxGroupNode*> visited;
    std::vector<QxGroupNode*> kept;
    std::vector<QxGroupNode*> walk;
    for (QxGroupNode* node : groups) {
        if (!node || visited.count(node))
            continue;
        walk.clear();
        node->getDescendants(walk);
        walk.push_back(node);
        for (QxGroupNode* n : walk) {
            if (!n || !visited.insert(n).second)
                continue;
            const QxBSplineCurve* curve = nullptr;
            float max = 0.0f, min = 0.0f;
            // A true result is not enough, the curve pointer must be set as well. Parameter 1 is
            // asked only when parameter 0 gave no curve.
            const bool first = n->getAnimationCurve(0, curve, max, min) && curve;
            const bool second = !first && n->getAnimationCurve(1, curve, max, min) && curve;
            if (first || second)
                kept.push_back(n);
        }
    }
    return kept;
}

} // namespace

void renderWindowBesideEditor(int editorRight, int editorTop, int renderWidth, int renderHeight,
                              int screenWidth, int screenHeight, int& x, int& y) {
    // With the editor's right edge at 1500, a 640 wide window and a 1920 wide screen, min(1500,
    // 1280) moves the window left to 1280, overlapping the editor rather than leaving the screen.
    x = std::min(editorRight, screenWidth - renderWidth);
    y = std::min(editorTop, screenHeight - renderHeight);
}

QxAnimationPlayback::QxAnimationPlayback(QxViewManagerServices& manager,
                                         QxAnimationPlaybackHost& editor,
                                         const std::string& desktopFolder)
    : imageWriter([](const std::string& path, const QxImageBuffer& image) {
          writeImageFile(path, image, QxGrayImage(), false);
      }),
      views(manager), host(editor) {
    const std::string name = desktopFolder.empty() ? "Animation.avi"
                                                   : desktopFolder + "/Animation.avi";
    // Falls back to the bare name when the folder's path cannot be converted.
    outputFileName = convertToWide(name).value_or(u"Animation.avi");
    savedFrameInterval = views.animationSettings().frameInterval;
}

// Calls the host and the view manager when a run is still on, so both must outlive this object.
QxAnimationPlayback::~QxAnimationPlayback() {
    if (playing) {
        host.stopTimer();
        releaseAviOutput();
        views.animationSettings().frameInterval = savedFrameInterval;
        playing = false;
        host.setCommandsEnabled(true);
    }
}

int QxAnimationPlayback::timerPeriod() const {
    // The settings hold seconds and the timer takes whole milliseconds; the fraction is cut off,
    // so recordingInterval gives 100.
    return static_cast<int>(views.animationSettings().frameInterval * 1000.0);
}

void QxAnimationPlayback::showMessage(const std::u16string& text) {
    CMy3DViewDoc* document = views.document();
    if (document && document->prompts())
        document->prompts()->showMessage(text);
}

void QxAnimationPlayback::OnRun() {
    if (playing) {
        stopPlayback();
        return;
    }
    // A recording without a file name has nowhere to go: numbered frames
    // would land in whatever folder the process happens to run in.
    if (saveMovie && outputFileName.empty()) {
        showMessage(playbackNoFileNameText);
        return;
    }
    QxAnimationSettings& settings = views.animationSettings();
    // The frames of a recording are sized from the settings before the run
    // makes any of them.
    if (saveMovie && (outputKind == 0 || outputKind == 1)) {
        // The checks up to here change no state, so a refusal needs nothing undone. Other output
        // kinds write no frames and are not measured.
        const std::uint64_t asked = movieRecordingBytes(
            settings.imageWidth, settings.imageHeight, outputKind == 1, writeAvi,
            convertToUtf8(outputFileName).value_or(std::string()));
        if (const std::uint64_t available = QxMemoryBudget::availableBytes(); asked > available) {
            showMessage(QxMemoryBudget::refusalMessage(asked, available));
            return;
        }
    }
    // Must come before the overwrite below: this is the one copy of the user's interval, and
    // openAviOutput derives the movie's rate from it.
    savedFrameInterval = settings.frameInterval;
    if (saveMovie)
        settings.frameInterval = recordingInterval;
    playing = true;
    // The file is opened before the timer starts and the commands are switched off, so a failure
    // only has to take back playing and the interval.
    if (saveMovie && !openAviOutput()) {
        showMessage(playbackOpenFailedText);
        playing = false;
        settings.frameInterval = savedFrameInterval;
        return;
    }
    host.refreshControls();
    host.setCommandsEnabled(false);
    views.resetToDefaultInteraction();
    host.startTimer(timerPeriod());
    if (outputKind == 1 && saveMovie)
        host.placeRenderWindowBesideEditor();
    stoppedByUser = false;
    runAborted = false;
    CMy3DViewDoc* document = views.document();
    // Taken before the possible jump to frame 1 below, so that the end of the run returns to where
    // the user was.
    host.setStartPosition(document ? document->getAnimationPosition() : 0.0f);
    // A recording started on the last frame would hold that frame alone: it
    // records the whole animation instead. The end returns to the start
    // position all the same.
    if (saveMovie && host.currentFrame() >= settings.frameCount)
        goToFrame(1);
}

// The normal end of a run. OnTimer has already stopped the timer and closed the movie; playing is
// cleared before refreshControls because the run button's caption follows it.
void QxAnimationPlayback::finishRun() {
    host.restoreAnimationPosition();
    views.animationSettings().frameInterval = savedFrameInterval;
    playing = false;
    host.refreshControls();
    host.setCommandsEnabled(true);
}

// Expects the timer to be stopped already. With atLastFrame the movie is closed here, otherwise
// the caller closes it. A cancelled render shows no message, as the user needs no explanation for
// it.
void QxAnimationPlayback::endWithError(int result, bool atLastFrame) {
    views.animationSettings().frameInterval = savedFrameInterval;
    playing = false;
    runAborted = true;
    if (result == writeFailed)
        showMessage(lastWriteMessage.empty() ? std::u16string(playbackDiskFullText)
                                             : lastWriteMessage);
    else if (result == captureFailed)
        showMessage(playbackOpenGlText);
    host.refreshControls();
    host.setCommandsEnabled(true);
    if (atLastFrame)
        releaseAviOutput();
}

// Each tick deals with the frame already on show and then advances. A recording of 3 frames
// started at frame 1 writes 1 and 2 on the first two ticks, and the third tick writes 3 and ends
// the run.
void QxAnimationPlayback::OnTimer() {
    if (!playing)
        return;
    const int n = host.currentFrame();
    const int count = views.animationSettings().frameCount;
    if (n >= count) {
        // Repeating is for plain playback only; a recording ends at the last frame even with
        // repeat set, or the movie would never be closed.
        if (!saveMovie && repeat) {
            host.setCurrentFrame(1);
            goToFrame(1);
            return;
        }
        host.stopTimer();
        if (saveMovie) {
            const int result = outputFrame(n);
            if (result != frameWritten && result != renderCancelled) {
                endWithError(result, true);
                return;
            }
            // Closing can fail although every frame was accepted, so its result is reported
            // separately; the run still ends normally.
            if (!releaseAviOutput())
                showMessage(playbackDiskFullText);
        }
        finishRun();
        return;
    }
    if (!saveMovie) {
        host.setCurrentFrame(n + 1);
        goToFrame(n + 1);
        return;
    }
    // The timer stands while a frame is produced, so a slow frame never
    // queues ticks.
    host.stopTimer();
    // The frame is written before goToFrame changes the document, so the image shows frame n and
    // not its successor.
    const int result = outputFrame(n);
    if (result != frameWritten) {
        endWithError(result, false);
        releaseAviOutput();
        host.restoreAnimationPosition();
        return;
    }
    host.setCurrentFrame(n + 1);
    goToFrame(n + 1);
    // Restarted only after the next frame is shown, which makes the period a pause between frames
    // rather than a fixed rate. The movie's own rate does not depend on it.
    host.startTimer(timerPeriod());
}

void QxAnimationPlayback::goToFrame(int n) {
    const int count = views.animationSettings().frameCount;
    host.setCurrentFrame(n);
    // Frames 1 to count map onto positions 0 to 1: frame 26 of 101 gives 25 / 100 = 0.25. A count
    // of 1 would divide by zero and gives 0 instead.
    const float t =
        count > 1 ? static_cast<float>(static_cast<double>(n - 1) / (count - 1)) : 0.0f;
    if (CMy3DViewDoc* document = views.document()) {
        // The members are collected once, before the position changes, so that beginChange and
        // endChange run over the same list and stay paired.
        std::vector<QxModelFigure*> figures;
        std::vector<QxModelFigure*> members;
        for (QxGroupNode* node : playbackAnimatedNodes(document->getGroupList())) {
            members.clear();
            node->getMembers(members);
            figures.insert(figures.end(), members.begin(), members.end());
        }
        for (QxModelFigure* figure : figures)
            if (figure)
                figure->beginChange();
        // Stepping through frames leaves no history entry.
        document->setAnimationPosition(t, true).reset();
        for (QxModelFigure* figure : figures)
            if (figure)
                figure->endChange();
    }
    host.updateValueDisplay();
    host.refreshControls();
    // The camera moves after the document has its new position and before the redraw, so the views
    // show both for the same frame.
    moveCameraAlongPath(views, n);
    host.repaintCurveWindow();
    views.redraw(false);
}

int QxAnimationPlayback::outputFrame(int n) {
    // An unknown kind counts as written, which lets the run go on to its end without output.
    if (outputKind != 0 && outputKind != 1)
        return frameWritten;
    const QxAnimationSettings& settings = views.animationSettings();
    QxImageBuffer frame;
    if (outputKind == 1) {
        views.waitForDrawingThreads();
        if (!host.isMainFrameMinimised())
            host.showRenderWindow();
        // Frame 12 of 300 gives the prefix "12/300 ".
        const std::u16string prefix =
            playbackNumberText(n) + u"/" + playbackNumberText(settings.frameCount) + u" ";
        if (!host.renderToImage(prefix, settings.imageWidth, settings.imageHeight, frame))
            return renderCancelled;
    } else {
        const QxImageBuffer capture = views.captureMainView();
        if (capture.isEmpty() ||
            !fitCaptureToFrame(capture, settings.imageWidth, settings.imageHeight, frame))
            return captureFailed;
    }
    if (writeAvi) {
        // The movie counts its frames from 0 at the start of the recording, while numbered images
        // carry the animation's frame number. A recording started at frame 5 gives movie index 0
        // but an image numbered from 5.
        const bool written = aviStream && writeAviFrame(frame, *aviStream, aviFrameIndex);
        ++aviFrameIndex;
        if (!written) {
            lastWriteMessage = playbackDiskFullText;
            return writeFailed;
        }
        return frameWritten;
    }
    const std::optional<std::string> path = convertToUtf8(outputFileName);
    try {
        // Thrown inside the try so that a name that cannot be converted takes the same way out as
        // a failed write.
        if (!path)
            throw QxException<int>(playbackDiskFullText, 0);
        imageWriter(numberedFrameFileName(*path, n), frame);
    } catch (const QxException<int>& e) {
        lastWriteMessage = e.message();
        return writeFailed;
    }
    return frameWritten;
}

bool QxAnimationPlayback::openAviOutput() {
    if (!writeAvi)
        return true;
    aviFrameIndex = 0;
    const QxAnimationSettings& settings = views.animationSettings();
    const std::optional<std::string> path = convertToUtf8(outputFileName);
    aviStream = makeMovieWriter();
    // The settings hold recordingInterval by now, so the rate comes from the saved value: with a
    // user interval of 0.04 s the timer ticks every 100 ms, yet the movie is timed for 0.04 s per
    // frame.
    const QxMovieFrameRate rate = movieFrameRate(savedFrameInterval);
    if (!path || !aviStream ||
        !aviStream->open(*path, rate.scale, rate.rate, settings.imageWidth, settings.imageHeight)) {
        // Dropping the writer leaves no half-opened stream for releaseAviOutput to close later.
        aviStream.reset();
        return false;
    }
    return true;
}

bool QxAnimationPlayback::writeAviFrame(const QxImageBuffer& frame, QxMovieWriter& stream,
                                        int index) {
    return stream.writeFrame(frame, index);
}

// May be called repeatedly: without a stream there is nothing to close and the result is true. The
// close result has to be fetched before the writer is destroyed.
bool QxAnimationPlayback::releaseAviOutput() {
    if (!aviStream)
        return true;
    const bool complete = aviStream->close();
    aviStream.reset();
    return complete;
}

// Used by the run command and before the settings window opens. Unlike finishRun it stops the
// timer itself, since it can be called between ticks.
void QxAnimationPlayback::stopPlayback() {
    if (!playing)
        return;
    host.restoreAnimationPosition();
    playing = false;
    host.refreshControls();
    host.setCommandsEnabled(true);
    views.animationSettings().frameInterval = savedFrameInterval;
    host.stopTimer();
    runAborted = true;
    if (saveMovie) {
        if (!releaseAviOutput())
            showMessage(playbackDiskFullText);
        stoppedByUser = true;
    }
}
