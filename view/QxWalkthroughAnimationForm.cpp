/*
 * Flies the main view's camera along the chosen paths and can record each position as a movie
 * frame or a numbered image. Positions run from 1 to count, and setPosition shows one of them. A
 * run goes from startRun through timer ticks to stop, or through failRun when a frame fails;
 * pressing Run again or closing also ends it. During a recording settings.interval holds the
 * timer's own period, and savedInterval keeps the user's value until stop puts it back.
 */
#include "view/QxWalkthroughAnimationForm.h"

#include "animation/QxMovieFrameRules.h"
#include "animation/QxMovieWriter.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/basic/QxCameraPath.h"
#include "geometry/QxCamera.h"
#include "geometry/QxException.h"
#include "geometry/QxImageBuffer.h"
#include "geometry/QxMemoryBudget.h"
#include "interaction/QxInteractionView.h"
#include "materials/textures/QxImageFile.h"
#include "view/QxToolWindows.h"
#include "view/QxViewCameraAccess.h"
#include "view/QxWalkthroughAnimationHost.h"
#include "view/QxWalkthroughHandler.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

namespace {

// A count of positions as the form keeps it; OK of the settings keeps it
// far below the int range.
int walkthroughCount(std::int64_t count) {
    // The lower bound of 1 gives an empty path one position and keeps the division by the old
    // count in applySettings away from zero.
    return static_cast<int>(std::clamp<std::int64_t>(count, 1, INT_MAX));
}

// The timer period of an interval in seconds, within the int range.
int walkthroughTimerMilliseconds(double seconds) {
    // The fraction is dropped: a thirtieth of a second gives 33. Negative values and NaN fail the
    // comparison and give 0.
    const double milliseconds = seconds * 1000.0;
    return milliseconds >= 0.0 ? static_cast<int>(std::min(milliseconds, double{INT_MAX})) : 0;
}

std::u16string animationNumberText(int value) {
    // Digits are plain ASCII, so each char widens to one UTF-16 unit.
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

} // namespace

QxWalkthroughAnimationForm::QxWalkthroughAnimationForm(QxViewManagerServices& manager,
                                                       std::vector<const QxCameraPath*> chosen,
                                                       std::u16string firstPathName)
    : pathName(std::move(firstPathName)), views(manager), paths(std::move(chosen)) {
    pathLength = cameraPathsLength(paths);
    count = walkthroughCount(positionCountByDivisions(paths, 1));
    switchMainViewToPerspective(views);
    Qx3DPoint direction;
    // The viewing distance starts as the length of the first path's direction at its first vertex;
    // without one the default stays.
    if (!paths.empty() && paths.front()->getDirection(0, direction))
        settings.distance = direction.length();
    settings.imageWidth = viewWidth() - 10;
    settings.imageHeight = viewHeight() - 10;
    const QxWalkthroughAnimationHost& host = walkthroughAnimationHost();
    const std::string desktop = host.desktopFolder ? host.desktopFolder() : std::string();
    settings.outputFile =
        desktop.empty() ? "WalkThroughAnimation.avi" : desktop + "/WalkThroughAnimation.avi";
    savedInterval = settings.interval;
    views.optionWindowOrigin(originX, originY);
}

// Stopping here ends the timer, closes the movie and restores the drawing mode. The callbacks
// stopTimer and valuesChanged may therefore be called during destruction and must still be usable
// then.
QxWalkthroughAnimationForm::~QxWalkthroughAnimationForm() {
    if (running)
        stop();
}

int QxWalkthroughAnimationForm::viewWidth() const {
    QxInteractionView* main = views.getMainInteractionView();
    return main ? main->clientWidth() : 0;
}

int QxWalkthroughAnimationForm::viewHeight() const {
    QxInteractionView* main = views.getMainInteractionView();
    return main ? main->clientHeight() : 0;
}

// Movement by speed follows the first path alone, while movement by divisions runs through all of
// them.
bool QxWalkthroughAnimationForm::poseAt(int p, QxCameraPose& pose) const {
    if (paths.empty())
        return false;
    if (settings.bySpeed)
        return poseBySpeed(*paths.front(), settings.speed, settings.framesPerSecond, p, pose);
    return poseByDivisions(paths, settings.divisions, p, pose);
}

// Does not check p; callers pass a value within 1..count. The position and its text change even
// when there is no view or no pose to show.
void QxWalkthroughAnimationForm::setPosition(int p) {
    QxCameraPose pose;
    QxInteractionView* main = views.getMainInteractionView();
    if (main && poseAt(p, pose)) {
        switchMainViewToPerspective(views);
        // Drawing is locked while camera and angles change, so no half-set view is painted. The
        // unlock must follow even if the camera refuses the pose.
        lockViewDrawing(*main);
        double a1 = 0.0, a2 = 0.0, a3 = 0.0;
        const bool placed = main->camera().setEyePointAndDirection(
            pose.eye, pose.direction.normalized() * settings.distance, pose.up, a1, a2, a3);
        if (placed)
            views.set3DViewAngles(a1, a2, a3, false);
        unlockViewDrawing(*main);
        repaintViewNow(*main);
        CMy3DViewDoc* document = views.document();
        const Qx3DPoint shown = document ? document->worldToUcs(pose.eye) : pose.eye;
        eyeShown[0] = shown.x;
        eyeShown[1] = shown.y;
        eyeShown[2] = shown.z;
    }
    position = p;
    positionText = animationNumberText(p) + u"/" + animationNumberText(count);
    changed();
}

void QxWalkthroughAnimationForm::scrollLine(int direction) {
    setPosition(std::clamp(position + direction, 1, count));
}

void QxWalkthroughAnimationForm::scrollPage(int direction) {
    // A page is a tenth of the range, but at least one position: 101 positions give 10, and 5
    // positions give 1 instead of 0.
    const int page = std::max(1, (count - 1) / 10);
    setPosition(std::clamp(position + direction * page, 1, count));
}

void QxWalkthroughAnimationForm::scrollTrack(int p) { setPosition(std::clamp(p, 1, count)); }

void QxWalkthroughAnimationForm::changed() {
    if (valuesChanged)
        valuesChanged();
}

// The period is remembered because tick has to restart the timer with it after writing a frame; -1
// stands for no timer.
void QxWalkthroughAnimationForm::setTimer(int milliseconds) {
    timerMilliseconds = milliseconds;
    if (startTimer)
        startTimer(milliseconds);
}

void QxWalkthroughAnimationForm::killTimer() {
    timerMilliseconds = -1;
    if (stopTimer)
        stopTimer();
}

void QxWalkthroughAnimationForm::pressRun() {
    if (running)
        stop();
    else
        startRun();
}

// Playback begins at the current position, not at 1. The checks that can refuse the run come
// before running is set, so a refused run leaves the form idle.
void QxWalkthroughAnimationForm::startRun() {
    QxWalkthroughAnimationHost& host = walkthroughAnimationHost();
    // The frames of a recording are sized from the settings before the run
    // makes any of them.
    if (settings.saveMovie && (settings.outputKind == 0 || settings.outputKind == 1)) {
        const std::uint64_t asked =
            movieRecordingBytes(settings.imageWidth, settings.imageHeight,
                                settings.outputKind == 1, movieMode, settings.outputFile);
        if (const std::uint64_t available = QxMemoryBudget::availableBytes(); asked > available) {
            if (host.showMessage)
                host.showMessage(QxMemoryBudget::refusalMessage(asked, available));
            return;
        }
    }
    // Must precede openOutput, which takes the movie's frame rate from savedInterval. The 0.1 s
    // set below paces the recording and does not alter the speed of the finished movie.
    savedInterval = settings.interval;
    if (settings.saveMovie) {
        settings.interval = 0.1;
        if (!openOutput()) {
            settings.interval = savedInterval;
            if (host.showMessage)
                host.showMessage(u"ファイルを開くことができませんでした。");
            return;
        }
        // Remembered before it is switched on, so that stop can restore the host's earlier mode.
        savedDirectDrawing = host.directDrawing ? host.directDrawing() : false;
        if (settings.outputKind == 0 && host.setDirectDrawing)
            host.setDirectDrawing(true);
    }
    running = true;
    setTimer(walkthroughTimerMilliseconds(settings.interval));
    if (settings.outputKind == 1 && placeRenderWindow)
        placeRenderWindow();
    changed();
}

// Also the second half of failRun. closeOutput reports success when no writer is left, so a movie
// already closed there brings no further message.
void QxWalkthroughAnimationForm::stop() {
    settings.interval = savedInterval;
    running = false;
    killTimer();
    if (settings.saveMovie) {
        QxWalkthroughAnimationHost& host = walkthroughAnimationHost();
        if (host.setDirectDrawing)
            host.setDirectDrawing(savedDirectDrawing);
        if (!closeOutput() && host.showMessage)
            host.showMessage(u"ディスク容量が足りません。");
    }
    changed();
}

void QxWalkthroughAnimationForm::failRun(int code) {
    QxWalkthroughAnimationHost& host = walkthroughAnimationHost();
    std::u16string message;
    if (code == captureFailed)
        message = u"OpenGLライブラリ内でエラーが発生しました。最新のグラフィックドライバを入手してください。";
    else if (code == writeFailed)
        message = lastWriteMessage;
    // The run's own message says what went wrong; the close adds none.
    closeOutput();
    // The run is fully ended before the message appears, so no tick comes while it is open. A
    // failed rendering has no text here and ends quietly.
    stop();
    if (!message.empty() && host.showMessage)
        host.showMessage(message);
}

// When recording, each tick writes the position now on view and then advances. From 1 with a count
// of 3, two ticks write 1 and 2, and the third writes 3 and stops.
void QxWalkthroughAnimationForm::tick() {
    const int p = position;
    const bool saving = settings.saveMovie;
    if (p < count && !saving) {
        setPosition(p + 1);
        return;
    }
    if (p < count) {
        // Taken before killTimer, which resets the field to -1. The timer rests while the frame is
        // written, so a slow frame does not pile up ticks.
        const int milliseconds = timerMilliseconds;
        killTimer();
        const int code = writeFrame(p);
        if (code != frameWritten) {
            failRun(code);
            return;
        }
        setPosition(p + 1);
        setTimer(milliseconds);
        return;
    }
    // Repeating applies to plain playback; a recording ends after its last position.
    if (!saving && settings.repeat) {
        setPosition(1);
        return;
    }
    killTimer();
    if (saving) {
        const int code = writeFrame(count);
        if (code != frameWritten) {
            failRun(code);
            return;
        }
    }
    stop();
}

// The run ends first, and nothing touches the form after close(), so the callback is the last
// step.
void QxWalkthroughAnimationForm::pressClose() {
    if (running)
        stop();
    if (close)
        close();
}

QxWalkthroughAnimationSetupForm QxWalkthroughAnimationForm::setupForm() const {
    QxWalkthroughAnimationSetupForm setup(settings, pathLength);
    for (const QxCameraPath* path : paths)
        setup.pathVertexCounts.push_back(path->getVertexCount());
    return setup;
}

void QxWalkthroughAnimationForm::applySettings(const QxWalkthroughAnimationSetupForm& setup) {
    // Read before the settings are replaced; it decides whether the positions must be counted
    // anew.
    const int oldDivisions = settings.divisions;
    settings = setup.result(settings);
    int p = position;
    if (!settings.bySpeed && settings.divisions != oldDivisions) {
        const int oldCount = count;
        count = walkthroughCount(positionCountByDivisions(paths, settings.divisions));
        // Keeps the same relative place on the path. Position 6 of 11, with a new count of 21,
        // gives 5 * 21 / 11 = 9, plus 1 = 10. The long long product cannot overflow, and position
        // 1 stays 1.
        p = std::clamp(static_cast<int>(static_cast<long long>(p - 1) * count / oldCount) + 1, 1,
                       count);
    }
    if (settings.bySpeed) {
        count = walkthroughCount(
            positionCountBySpeed(pathLength, settings.speed, settings.framesPerSecond));
        // Counting by speed starts again at the beginning and sets the interval from the frame
        // rate, replacing the one in the setup.
        p = 1;
        settings.interval = 1.0 / settings.framesPerSecond;
    }
    if (settings.saveMovie)
        movieMode = isMovieFileName(settings.outputFile);
    // Needed even when p is unchanged: the text shows the new count, and the view takes the new
    // distance.
    setPosition(p);
}

bool QxWalkthroughAnimationForm::openOutput() {
    // Numbered images are opened one by one as they are written, so there is nothing to open here.
    if (!movieMode)
        return true;
    frameCounter = 0;
    writer = makeMovieWriter();
    const QxMovieFrameRate rate = movieFrameRate(savedInterval);
    if (!writer || !writer->open(settings.outputFile, rate.scale, rate.rate, settings.imageWidth,
                                 settings.imageHeight)) {
        // Dropping the writer makes a later closeOutput do nothing.
        writer.reset();
        return false;
    }
    return true;
}

bool QxWalkthroughAnimationForm::closeOutput() {
    if (!writer)
        return true;
    const bool complete = writer->close();
    writer.reset();
    return complete;
}

// A rendered frame leaves the main frame disabled on success, and writeFrame enables it again once
// the image is stored. On failure it must be enabled here, because writeFrame then returns early.
bool QxWalkthroughAnimationForm::produceFrame(int p, QxImageBuffer& frame, int& code) {
    QxWalkthroughAnimationHost& host = walkthroughAnimationHost();
    if (settings.outputKind == 1) {
        if (host.enableMainFrame)
            host.enableMainFrame(false);
        views.waitForDrawingThreads();
        QxRenderWindow* render = host.renderWindow ? host.renderWindow() : nullptr;
        bool rendered = false;
        if (render) {
            // The render window is not shown over a minimised program; a host that cannot tell
            // counts as not minimised.
            if (!host.isMainFrameMinimised || !host.isMainFrameMinimised())
                render->show();
            rendered = render->renderToImage(animationNumberText(p) + u"/" +
                                                 animationNumberText(count) + u" ",
                                             settings.imageWidth, settings.imageHeight, frame);
        }
        if (!rendered) {
            if (host.enableMainFrame)
                host.enableMainFrame(true);
            code = renderFailed;
            return false;
        }
        return true;
    }
    const QxImageBuffer capture = views.captureMainView();
    if (capture.isEmpty()) {
        code = captureFailed;
        return false;
    }
    if (!fitCaptureToFrame(capture, settings.imageWidth, settings.imageHeight, frame)) {
        code = captureFailed;
        return false;
    }
    return true;
}

int QxWalkthroughAnimationForm::writeImage(const QxImageBuffer& image, int p) {
    if (movieMode) {
        const bool written = writer && writer->writeFrame(image, frameCounter);
        // Movie frames are numbered from 0 for each opened file, whatever position the run began
        // at; image files below carry the position p instead.
        ++frameCounter;
        if (!written) {
            lastWriteMessage = u"ディスク容量が足りません。";
            return writeFailed;
        }
        return frameWritten;
    }
    try {
        writeImageFile(numberedFrameFileName(settings.outputFile, p), image, QxGrayImage(),
                       false);
    } catch (const QxException<int>& e) {
        lastWriteMessage = e.message();
        return writeFailed;
    }
    return frameWritten;
}

int QxWalkthroughAnimationForm::writeFrame(int p) {
    // Other output kinds write nothing and report success, so the run simply goes on.
    if (settings.outputKind != 0 && settings.outputKind != 1)
        return frameWritten;
    QxImageBuffer frame;
    int code = frameWritten;
    if (!produceFrame(p, frame, code))
        return code;
    code = writeImage(frame, p);
    QxWalkthroughAnimationHost& host = walkthroughAnimationHost();
    if (settings.outputKind == 1 && host.enableMainFrame)
        host.enableMainFrame(true);
    return code;
}
