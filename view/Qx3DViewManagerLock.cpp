// The counted drawing lock over every editing view's drawing thread, the
// freeze around long changes, the two waits and the redraw services.
//
// The lock state lives in each engine; the view manager only walks its views
// in order (views 0 to 3, then the mini camera windows oldest first). An engine
// without a context is skipped by every operation here.
#include "view/Qx3DViewManager.h"

#include "interfaces/QxInteractionHandler.h"
#include "view/Qx3DView.h"
#include "view/QxCameraFrameView.h"
#include "view/QxGLViewEngine.h"

#include <QThread>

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
    for (QxCameraFrameView* camera : cameraViews()) {
        if (readyEngine(camera))
            camera->lockDrawing();
    }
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
    for (QxCameraFrameView* camera : cameraViews()) {
        if (readyEngine(camera))
            camera->unlockDrawing();
    }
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
    for (QxCameraFrameView* camera : cameraViews()) {
        if (QxGLViewEngine* engine = readyEngine(camera))
            engine->stopDrawing();
    }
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
    for (QxCameraFrameView* camera : cameraViews()) {
        if (QxGLViewEngine* engine = readyEngine(camera))
            engine->waitFrameDone();
    }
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
    for (QxCameraFrameView* camera : cameraViews()) {
        if (readyEngine(camera))
            camera->beginUpdate();
    }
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
