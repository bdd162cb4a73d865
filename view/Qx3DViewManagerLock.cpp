// The counted drawing lock over every editing view's drawing thread, the
// freeze around long changes, the two waits and the redraw services.
//
// The lock state lives in each engine; the view manager only walks its views
// in order (views 0 to 3, then the mini camera windows oldest first). An engine
// without a context is skipped by every operation here.
//
// Nothing here allocates but the redraw posted at the end of the outermost
// lock: an unlock must release every engine even when memory has run out (a
// command rolling back under a shortage unlocks in its catch). So the camera
// windows are walked in their own list, not through cameraViews()' copy, and a
// redraw that cannot be posted clears its pending flag: the next change posts
// one, and a view that painted meanwhile has caught up by its revision.
#include "view/Qx3DViewManager.h"

#include "interfaces/QxInteractionHandler.h"
#include "view/Qx3DView.h"
#include "view/QxCameraFrame.h"
#include "view/QxCameraFrameView.h"
#include "view/QxGLViewEngine.h"

#include <QThread>

#include <new>

namespace {

QxGLViewEngine* readyEngine(Qx3DView* view) {
    if (view == nullptr || view->engine == nullptr || !view->engine->hasContext()) {
        return nullptr;
    }
    return view->engine.get();
}

QxGLViewEngine* readyEngine(QxCameraFrameView* view) {
    return view->engine().hasContext() ? &view->engine() : nullptr;
}

template <class Action>
void forEachReadyCamera(const std::vector<QxCameraFrame*>& windows, Action action) {
    for (QxCameraFrame* frame : windows)
        if (frame != nullptr && readyEngine(&frame->view()) != nullptr)
            action(frame->view());
}

} // namespace

void Qx3DViewManager::lockDrawing() {
    for (const auto& view : viewList) {
        if (QxGLViewEngine* engine = readyEngine(view.get())) {
            // Abandon the running frame at its next drawer, then hold the
            // frame mutex: the outermost lock takes it, inner ones only count.
            engine->stopDrawing();
            engine->lockDrawing();
        }
    }
    forEachReadyCamera(cameraWindows, [](QxCameraFrameView& camera) { camera.lockDrawing(); });
    lockCount.fetch_add(1);
}

void Qx3DViewManager::unlockDrawing() {
    for (const auto& view : viewList) {
        if (QxGLViewEngine* engine = readyEngine(view.get())) {
            // The engine releases the frame mutex on 1 -> 0 and absorbs an
            // unlock without a lock.
            engine->unlockDrawing();
        }
    }
    forEachReadyCamera(cameraWindows, [](QxCameraFrameView& camera) { camera.unlockDrawing(); });
    int count = lockCount.load();
    while (count > 0 && !lockCount.compare_exchange_weak(count, count - 1)) {
    }
    // The end of the outermost lock on the user-interface thread ends an edit
    // (figures change under the lock): the views catch up after it, and a
    // frame refused under the lock is drawn then.
    if (count == 1 && QThread::currentThread() == thread())
        scheduleRedraw();
}

void Qx3DViewManager::scheduleRedraw() {
    // What a paint changes on its way (the scene's pending refreshes) is in
    // the frame it draws; counting it would have the views repaint each other.
    if (QThread::currentThread() == thread())
        for (const auto& view : viewList)
            if (view != nullptr && view->painting)
                return;
    sceneRevisionValue.fetch_add(1);
    if (scheduledRedrawPosted.exchange(true))
        return;
    try {
        postScheduledRedraw();
    } catch (const std::bad_alloc&) {
        scheduledRedrawPosted.store(false);
    }
}

void Qx3DViewManager::postScheduledRedraw() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            scheduledRedrawPosted.store(false);
            // Still under a lock: the unlock schedules again.
            if (lockCount.load() > 0)
                return;
            const std::uint64_t revision = sceneRevisionValue.load();
            bool stale = false;
            for (const auto& view : viewList) {
                if (view == nullptr || !view->isVisible() ||
                    (view->paintedRevision >= revision && !view->isFrameOwed()))
                    continue;
                stale = true;
                view->redrawNow();
            }
            if (!stale)
                return;
            for (QxCameraFrameView* camera : cameraViews())
                camera->redrawNow();
        },
        Qt::QueuedConnection);
}

void Qx3DViewManager::waitForDrawingThreads() {
    forEachReadyCamera(cameraWindows,
                       [](QxCameraFrameView& camera) { camera.engine().stopDrawing(); });
    for (const auto& view : viewList) {
        if (QxGLViewEngine* engine = readyEngine(view.get())) {
            engine->stopDrawing();
        }
    }
}

void Qx3DViewManager::waitForDrawingIdle() {
    for (const auto& view : viewList) {
        if (QxGLViewEngine* engine = readyEngine(view.get())) {
            engine->waitFrameDone();
        }
    }
    forEachReadyCamera(cameraWindows,
                       [](QxCameraFrameView& camera) { camera.engine().waitFrameDone(); });
}

void Qx3DViewManager::beginUpdate() {
    // The composited desktop needs no snapshot: the views keep showing their
    // last picture. The frame in progress is not interrupted; the lock waits
    // for its end.
    for (const auto& view : viewList) {
        if (QxGLViewEngine* engine = readyEngine(view.get())) {
            engine->lockDrawing();
        }
    }
    forEachReadyCamera(cameraWindows, [](QxCameraFrameView& camera) { camera.beginUpdate(); });
    lockCount.fetch_add(1);
}

void Qx3DViewManager::endUpdate() {
    unlockDrawing();
    redraw(false);
    if (longChangeEnded) {
        longChangeEnded();
    }
}

void Qx3DViewManager::redraw(bool onlyThreaded) {
    // onlyThreaded: only the views whose last frame was abandoned or whose
    // frame a paint under the lock had to leave undrawn.
    for (const auto& view : viewList) {
        if (view == nullptr) {
            continue;
        }
        if (onlyThreaded) {
            QxGLViewEngine* engine = readyEngine(view.get());
            if (engine == nullptr || !(engine->isFrameAborted() || view->isFrameOwed())) {
                continue;
            }
        }
        view->redrawNow();
    }
    for (QxCameraFrameView* camera : cameraViews()) {
        if (onlyThreaded) {
            QxGLViewEngine* engine = readyEngine(camera);
            if (engine == nullptr || !(engine->isFrameAborted() || camera->isFrameOwed()))
                continue;
        }
        camera->redrawNow();
    }
}

void Qx3DViewManager::redrawFigures(const std::vector<QxModelFigure*>& /*figures*/,
                                    const std::vector<QxDrawer*>& /*drawers*/, bool notify) {
    // Whole views are repainted; the current operation then draws its
    // feedback again.
    for (const auto& view : viewList) {
        if (view == nullptr) {
            continue;
        }
        view->redrawNow();
        if (notify && currentOperation != nullptr) {
            currentOperation->onViewRepainted(*view);
        }
    }
    for (QxCameraFrameView* camera : cameraViews(true))
        camera->invalidateFrame();
}

void Qx3DViewManager::redrawMovingFigures(const std::vector<QxModelFigure*>& figures,
                                          const std::vector<QxDrawer*>& drawers, bool notify) {
    redrawFigures(figures, drawers, notify);
}

void Qx3DViewManager::redrawFigures(const std::vector<QxDrawer*>& drawers) {
    redrawFigures({}, drawers, true);
}

void Qx3DViewManager::redrawMovingFigures(const std::vector<QxDrawer*>& drawers) {
    redrawMovingFigures({}, drawers, true);
}
