// The mini camera windows: command 33187 and its update rule, the windows of
// the panes the frame restored, the copy of the main view's display settings
// and the engines the "then each camera window" visits walk.
//
// Memory running out while 33187 makes a new window takes the command back
// whole before the frame's guard says so: the drawing lock is released, the
// frame's list of panes is refilled as it was (within the room it already
// had: nothing is allocated), the new window leaves the manager's list and
// its pane is discarded with it, as the frame discards a pane it could not
// finish. A discarded pane is hidden and deleted by the event loop, not at
// once: a widget's destructor tells its parent, which allocates, and a
// destructor that runs out of memory ends the program. When even the hiding
// or the deletion's event finds no memory, the pane waits, out of every
// list, for the next 33187 or discard to try again. A window is listed only
// once its end takes it out of the list.
#include "view/Qx3DViewManager.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxOutOfMemory.h"
#include "geometry/QxCamera.h"
#include "view/Qx3DView.h"
#include "view/QxCameraFrame.h"
#include "view/QxCameraFrameView.h"
#include "view/QxCommandRegistry.h"
#include "view/QxDialogMessage.h"
#include "view/QxGLViewEngine.h"

#include <QVariant>

#include <algorithm>
#include <new>
#include <numbers>
#include <set>
#include <utility>

namespace {
void changeCameraDisplay(QxGLViewEngine& engine, const std::function<void()>& change) {
    if (engine.hasContext())
        engine.stopDrawing();
    engine.lockDrawing();
    change();
    engine.unlockDrawing();
}

// A camera window just shown that found no thread to draw on: the command
// says so (the window tries again at its next paint).
void sayIfShortOfThreads(QWidget* parent, const std::vector<QxCameraFrame*>& windows,
                         const QWidget* pane) {
    for (QxCameraFrame* frame : windows) {
        if (frame && pane->isAncestorOf(frame) && frame->view().isEngineShortOfThreads()) {
            showDialogMessage(parent, QString::fromStdU16String(threadShortageMessage));
            return;
        }
    }
}
} // namespace

int cameraPaneNumber(const QWidget* pane) {
    if (!pane)
        return 0;
    return pane->property(cameraPaneIdProperty).toInt() - cameraPaneIdBase;
}

void copyCameraDisplaySettings(const QxGLViewEngine& from, QxGLViewEngine& to) {
    const QxViewDisplaySettings s = from.getDisplaySettings();
    changeCameraDisplay(to, [&] {
        to.getCamera()->setPerspectiveAngle(from.getCamera()->perspectiveAngle * 180.0 /
                                            std::numbers::pi);
    });
    to.setOpacityEnabled(s.opacityEnabled);
    to.setDrawBackFaces(from.isDrawBackFaces());
    to.setBackgroundStretch(s.backgroundStretch);
    to.setHeadlight(s.headlight);
    to.setLightDirection(s.lightDirection[0], s.lightDirection[1], s.lightDirection[2]);
    to.setClearColour(s.clearColour[0], s.clearColour[1], s.clearColour[2]);
    if (s.drawingNumberAtOnce >= 1)
        to.setDrawingNumberAtOnce(s.drawingNumberAtOnce);
    to.setDisplayColours(s.displayColours[0], s.displayColours[1], s.displayColours[2]);
    to.setPartSelectionColor(s.partSelectionColour);
    to.setControlPointColours(s.controlPointColour, s.selectedControlPointColour,
                              s.controlPointSize);
    if (to.getPointSize() != from.getPointSize())
        to.setPointSize(from.getPointSize());
}


std::vector<QxCameraFrameView*> Qx3DViewManager::cameraViews(bool visibleOnly) const {
    std::vector<QxCameraFrameView*> result;
    for (QxCameraFrame* frame : cameraWindows) {
        if (frame && (!visibleOnly || frame->isVisible()))
            result.push_back(&frame->view());
    }
    return result;
}

QxCameraFrame* Qx3DViewManager::makeCameraWindow(QWidget* pane) {
    auto* frame = new QxCameraFrame(this, pane);
    try {
        if (Qx3DView* main = getMainView(); main && main->engine)
            copyCameraDisplaySettings(*main->engine, frame->view().engine());
        // A pane closed with its window takes the window out of the list;
        // connected before the window is listed, so that a listed window is
        // always taken out.
        connect(frame, &QObject::destroyed, this, [this, frame] {
            std::erase(cameraWindows, frame);
        });
        cameraWindows.push_back(frame);
        if (doc) {
            doc->setSceneChanged();
            doc->setTexturesChanged();
        }
        frame->view().copyMainViewCamera();
    } catch (...) {
        // Deleted by the event loop, as a discarded pane.
        std::erase(cameraWindows, frame);
        frame->deleteLater();
        throw;
    }
    return frame;
}

void Qx3DViewManager::createCameraWindowsInPanes() {
    if (!cameraPanesSource)
        return;
    for (QWidget* pane : cameraPanesSource()) {
        QxCameraFrame* frame = makeCameraWindow(pane);
        if (cameraPaneContent)
            cameraPaneContent(pane, frame);
    }
}

void Qx3DViewManager::discardCameraPane(QWidget* pane) noexcept {
    for (QWidget* discarded : {std::exchange(waitingCameraPane, nullptr), pane}) {
        if (!discarded)
            continue;
        try {
            discarded->hide();
            discarded->deleteLater();
        } catch (const std::bad_alloc&) {
            // One waits; a second one left now stays hidden or not until
            // the frame goes.
            if (!waitingCameraPane)
                waitingCameraPane = discarded;
        }
    }
}

void Qx3DViewManager::OnShowMini3DView() {
    if (waitingCameraPane)
        discardCameraPane(nullptr);
    if (doc)
        doc->setSceneChanged();
    const std::vector<QWidget*> panes =
        cameraPanesSource ? cameraPanesSource() : std::vector<QWidget*>{};
    for (QWidget* pane : panes) {
        if (pane && pane->isHidden()) {
            pane->show();
            pane->raise();
            pane->activateWindow();
            redraw(false);
            sayIfShortOfThreads(this, cameraWindows, pane);
            return;
        }
    }
    if (maxCameraWindows == 1 && cameraWindows.size() == 1) {
        if (!panes.empty() && panes.front())
            panes.front()->hide();
        return;
    }
    if (static_cast<int>(cameraWindows.size()) >= maxCameraWindows || !cameraPaneMaker)
        return;

    // The smallest number no camera pane uses.
    std::set<int> used;
    for (QWidget* pane : panes)
        used.insert(cameraPaneNumber(pane));
    int number = 1;
    while (used.count(number))
        ++number;

    QWidget* pane = nullptr;
    lockDrawing();
    try {
        pane = cameraPaneMaker(number);
    } catch (...) {
        unlockDrawing();
        throw;
    }
    unlockDrawing();
    if (!pane)
        return;
    try {
        QxCameraFrame* frame = makeCameraWindow(pane);
        frame->resize(std::max(1, width() / 4), std::max(1, height() / 4) + 18);
        if (cameraPaneContent)
            cameraPaneContent(pane, frame);
        // Right edge at the view manager's right edge, top at its top.
        QWidget* floating = pane->window();
        const QPoint topRight = mapToGlobal(QPoint(width(), 0));
        floating->move(topRight.x() - floating->frameGeometry().width(), topRight.y());
        pane->show();
        pane->raise();
        redraw(false);
    } catch (...) {
        if (cameraPanesClear)
            cameraPanesClear();
        if (cameraPaneAppend)
            for (QWidget* kept : panes)
                cameraPaneAppend(kept);
        std::erase_if(cameraWindows,
                      [pane](const QxCameraFrame* made) { return pane->isAncestorOf(made); });
        discardCameraPane(pane);
        throw;
    }
    sayIfShortOfThreads(this, cameraWindows, pane);
}

QxCommandState Qx3DViewManager::OnUpdateShowMini3DView() const {
    if (maxCameraWindows == 1)
        return {true, !cameraWindows.empty() && cameraWindows.front() &&
                          cameraWindows.front()->isVisible()};
    for (QxCameraFrame* frame : cameraWindows) {
        if (frame && !frame->isVisible())
            return {true, false};
    }
    return {static_cast<int>(cameraWindows.size()) < maxCameraWindows, false};
}

void Qx3DViewManager::registerCameraWindowCommand(QxCommandRegistry& registry) {
    registry.add({showMini3DViewCommand, u"ミニ3D画面(&3)...", u"ミニ3D画面を表示します。",
                  u"", "", [this] { OnShowMini3DView(); },
                  [this] { return OnUpdateShowMini3DView(); }});
}
