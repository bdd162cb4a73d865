/*
 * Carries the animation settings from the editor into a plain form and back again.
 * runAnimationSetUp ends any run, fills the form, hands it to the installed dialog runner and, if
 * that returns true, lets applyAnimationSetUp store the values. Part of them goes to the playback
 * object and part to the view manager's settings, so both must be the ones the form was filled
 * from. The form holds plain pointers to the document's camera path figures and is meant to live
 * only as long as the dialog.
 */
#include "animation/QxAnimationSetUpForm.h"

#include "animation/QxAnimationCameraPath.h"
#include "animation/QxAnimationPlayback.h"
#include "animation/QxAnimationPlaybackHost.h"
#include "animation/QxMovieFrameRules.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxAnimationSettings.h"
#include "document/QxViewManagerServices.h"
#include "figures/basic/QxCameraPathFigure.h"
#include "geometry/QxTextConversion.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

QxAnimationSetUpDialogRunner& installedSetUpDialog() {
    // Created on first use, so a runner can be installed at any time, even during static
    // initialisation. It starts empty, which runAnimationSetUp treats as no dialog.
    static QxAnimationSetUpDialogRunner runner;
    return runner;
}

} // namespace

QxAnimationSetUpForm::QxAnimationSetUpForm(const QxAnimationPlayback& playback,
                                           QxViewManagerServices& views) {
    const QxAnimationSettings& settings = views.animationSettings();
    frameInterval = settings.frameInterval;
    imageHeight = settings.imageHeight;
    frameCount = settings.frameCount;
    repeat = playback.repeat ? 1 : 0;
    imageWidth = settings.imageWidth;
    saveMovie = playback.saveMovie ? 1 : 0;
    outputKind = playback.outputKind;
    outputFileName = playback.outputFileName;
    if (CMy3DViewDoc* document = views.document()) {
        for (QxModelFigure* figure : document->getFigureList()) {
            if (!figure || figure->getType() != kFigureCameraPath)
                continue;
            cameraPaths.push_back(figure);
            const auto* path = dynamic_cast<const QxCameraPathFigure*>(figure);
            // A name is added even when the cast fails, because cameraPathNames and cameraPaths
            // share one index.
            cameraPathNames.push_back(path ? path->getName() : std::u16string());
        }
    }
    const auto found = std::find(cameraPaths.begin(), cameraPaths.end(), settings.cameraPath);
    cameraPathIndex =
        found == cameraPaths.end() ? 0 : static_cast<int>(found - cameraPaths.begin());
    viewpoint = settings.cameraPath ? 1 : 0;
}

// Checks the upper limit only. applyAnimationSetUp clamps by itself and does not rely on this
// call. The limit is spelled out in the message, so it has to change together with
// maximumFrameCount.
bool QxAnimationSetUpForm::accept(std::u16string& message) const {
    if (frameCount > maximumFrameCount) {
        message = u"全体のフレーム数は、1000000以下の値を指定して下さい。";
        return false;
    }
    message.clear();
    return true;
}

bool QxAnimationSetUpForm::ratioMatchesView(int width, int height, int clientWidth,
                                            int clientHeight) {
    const double own = static_cast<double>(static_cast<unsigned>(width)) /
                       static_cast<unsigned>(height);
    // A client area of 1210 x 910 counts as 1200 x 900, so 800 x 600 matches at 1.3333, while 801
    // x 600 gives 1.3350 and misses the tolerance.
    const double view = static_cast<double>(clientWidth - 10) / (clientHeight - 10);
    return std::fabs(own - view) < 5e-5;
}

void applyAnimationSetUp(const QxAnimationSetUpForm& form, QxAnimationPlayback& playback,
                         QxViewManagerServices& views, QxAnimationPlaybackHost& host) {
    QxAnimationSettings& settings = views.animationSettings();
    // The edits keep these limits; values from elsewhere are held to them
    // too, so no later division by (N - 1) or by a size can fail.
    settings.frameInterval = std::max(form.frameInterval, QxAnimationSetUpForm::minimumInterval);
    playback.repeat = form.repeat == 1;
    // Sizes are held to 1 to 8000: an entry of 0 becomes 1 and 9000 becomes 8000.
    settings.imageWidth = std::clamp(form.imageWidth, 1, 8000);
    settings.imageHeight = std::clamp(form.imageHeight, 1, 8000);
    playback.outputKind = form.outputKind;
    playback.saveMovie = form.saveMovie == 1;
    playback.outputFileName = form.outputFileName;
    settings.frameCount = std::clamp(form.frameCount, QxAnimationSetUpForm::minimumFrameCount,
                                     QxAnimationSetUpForm::maximumFrameCount);

    CMy3DViewDoc* document = views.document();
    const float position = document ? document->getAnimationPosition() : 0.0f;
    // The document keeps its position and the frame number is worked out anew, so the new frame
    // count must already be stored.
    host.setCurrentFrame(settings.frameOfPosition(position));

    if (playback.saveMovie) {
        const std::string name = convertToUtf8(form.outputFileName).value_or(std::string());
        // Decided by the file name, and only for a recording; otherwise the earlier choice stays.
        // A name that cannot be converted is judged as an empty one.
        playback.writeAvi = isMovieFileName(name);
    }
    if (form.viewpoint == 1 && !form.cameraPaths.empty()) {
        // Keeps the index inside the list: with three paths, 7 becomes 2 and -1 becomes 0. Without
        // any path the viewpoint falls back to fixed.
        const int index = std::clamp(form.cameraPathIndex, 0,
                                     static_cast<int>(form.cameraPaths.size()) - 1);
        settings.cameraPath = form.cameraPaths[index];
        settings.viewpointMode = 1;
    } else {
        settings.cameraPath = nullptr;
        settings.viewpointMode = 0;
    }
    // Comes after both the path and the current frame are set, since the camera's place depends on
    // the two.
    moveCameraAlongPath(views, host.currentFrame());
    if (document)
        document->setModified();
    host.refreshControls();
}

QxAnimationSetUpDialogRunner installAnimationSetUpDialog(QxAnimationSetUpDialogRunner runner) {
    // Returns the runner that was installed before, so a caller can put it back.
    return std::exchange(installedSetUpDialog(), std::move(runner));
}

void runAnimationSetUp(QxAnimationPlayback& playback, QxViewManagerServices& views,
                       QxAnimationPlaybackHost& host) {
    // Must come before the form is filled: during a recording the settings hold recordingInterval,
    // and the form would show that and store it as the user's interval.
    playback.stopPlayback();
    QxAnimationSetUpForm form(playback, views);
    const QxAnimationSetUpDialogRunner& runner = installedSetUpDialog();
    if (!runner || !runner(form))
        return;
    applyAnimationSetUp(form, playback, views, host);
}
