/*
 * Shows a rendering engine's picture in a widget, passes mouse input to viewControl in device
 * pixels, and offers host operations on the engine, the capture, the cursor and the menu. A change
 * ends in invalidateFrame, which paints later, or redrawNow, which paints at once; both set
 * frameInvalid, and paintEvent then has the engine draw before it copies the picture to the
 * window. Paints without that flag just show the last picture again. Since the engine may draw on
 * another thread, changes to its camera or display flags stop the drawing first, and locks put new
 * drawing off.
 */
#include "view/QxCameraFrameView.h"

#include "view/QxDialogMessage.h"
#include "view/QxEngineRestart.h"
#include "document/CMy3DViewDoc.h"
#include "figures/core/QxApplicationOptions.h"
#include "geometry/QxCamera.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"
#include "view/QxFigurePicking.h"
#include "view/QxGLViewEngine.h"
#include "view/QxSelectEyePositionDlg.h"

#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {
// A camera change the drawing thread must not see half done.
template <typename Change> void changeCameraOf(QxGLViewEngine& engine, Change&& change) {
    // Drawing is stopped only where there is a context, but the lock is taken in both cases, and
    // each lock needs its unlock: paintEvent puts drawing off while the count is above 0.
    if (engine.hasContext())
        engine.stopDrawing();
    engine.lockDrawing();
    change(*engine.getCamera());
    engine.unlockDrawing();
}

QxCameraViewButton cameraButton(Qt::MouseButton button) {
    if (button == Qt::RightButton)
        return QxCameraViewButton::right;
    if (button == Qt::MiddleButton)
        return QxCameraViewButton::middle;
    // Every other button counts as left, so the mouse handlers ask isCameraButton first.
    return QxCameraViewButton::left;
}

QxCameraViewKeys keysOf(Qt::KeyboardModifiers modifiers) {
    QxCameraViewKeys keys;
    keys.shift = modifiers.testFlag(Qt::ShiftModifier);
    keys.ctrl = modifiers.testFlag(Qt::ControlModifier);
    // Alt is read from the keyboard as it is now, while Shift and Ctrl come from the event.
    keys.alt = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
    return keys;
}

bool isCameraButton(Qt::MouseButton button) {
    return button == Qt::LeftButton || button == Qt::RightButton || button == Qt::MiddleButton;
}
} // namespace

QxCameraFrameView::QxCameraFrameView(Qx3DViewManager* viewManager, QWidget* parent)
    : QWidget(parent), manager(viewManager),
      glEngine(std::make_unique<QxGLViewEngine>(this)) {
    // The engine starts with the control's angles so that both agree from the beginning. Its
    // context is not made here but on the first show.
    glEngine->setViewAngles(viewControl.angleA(), viewControl.angleB(), viewControl.angleC());
    // Qt no longer clears the background with these two attributes, so paintEvent has to cover the
    // whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::ClickFocus);
    // Moves arrive without a pressed button too, so viewControl.move also gets plain hovering.
    setMouseTracking(true);
}

// The context goes while the widget the engine was built on still exists. The QWidget:: prefix is
// needed because this class has a releaseMouse of its own.
QxCameraFrameView::~QxCameraFrameView() {
    if (mouseCaptured)
        QWidget::releaseMouse();
    glEngine->destroyContext();
}

// ---- Engine set-up and painting ----

bool QxCameraFrameView::createEngineContext() {
    // Set before the attempt, so a failed start is not repeated on each show. Only a failure for
    // lack of threads leaves engineShortOfThreads set, and with it showEvent and paintEvent try
    // again.
    engineInitialiseAttempted = true;
    engineShortOfThreads = false;
    if (glEngine->hasContext())
        return true;
    if (!glEngine->initialise(getApplicationOptions().doubleBuffer, -1)) {
        engineShortOfThreads = glEngine->wasShortOfThreads();
        return false;
    }
    glEngine->setOpacityEnabled(true);
    glEngine->setDefaultViewRange(false);
    // An empty widget passes no size on; resizeEvent does so once it has one.
    if (clientWidth() > 0 && clientHeight() > 0)
        glEngine->resize(clientWidth(), clientHeight());
    return true;
}

void QxCameraFrameView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!engineInitialiseAttempted || engineShortOfThreads)
        createEngineContext();
    invalidateFrame();
}

void QxCameraFrameView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (clientWidth() > 0 && clientHeight() > 0)
        glEngine->resize(clientWidth(), clientHeight());
    invalidateFrame();
}

// update() only schedules a paint, so several calls in a row end in one drawing.
void QxCameraFrameView::invalidateFrame() {
    frameInvalid = true;
    update();
}

// repaint() paints before it returns, so a call from within a paint would recurse and is dropped.
// On a hidden widget nothing is painted, but frameInvalid stays set for the next paint.
void QxCameraFrameView::redrawNow() {
    if (painting)
        return;
    frameInvalid = true;
    repaint();
}

void QxCameraFrameView::paintEvent(QPaintEvent*) {
    if (painting)
        return;
    // An engine that found no thread to draw on tries again once the paint
    // has returned; once it starts, the window draws afresh.
    if (engineShortOfThreads) {
        // The flag is tested again inside the posted call because a showEvent may have started the
        // engine in the meantime.
        postEngineRestart(this, engineRestartPosted, [this] {
            if (engineShortOfThreads && createEngineContext())
                invalidateFrame();
        });
    }
    painting = true;
    QImage image;
    CMy3DViewDoc* doc = manager ? manager->document() : nullptr;
    // A frozen view shows its stored image and leaves frameInvalid alone, so a change made
    // meanwhile is drawn by the first paint after the freeze.
    if (frozen) {
        image = frozenImage;
    } else if (doc && doc->isSceneChanged()) {
        // The editing views' next paint rebuilds the scene and redraws us.
        const float* c = glEngine->getClearColour();
        // trunc((c + 0.01) * 255) passes 255 from c = 0.9961 on; QColor takes
        // such a component for an invalid colour, with which fillRect paints
        // nothing (the window showed black), so it is held at 255.
        auto byte = [](float v) {
            // For example 0.5 gives 130 (130.05 cut off), 0 gives 2 (2.55) and 1 gives 257, held
            // at 255.
            return std::clamp(static_cast<int>(std::trunc((v + 0.01) * 255)), 0, 255);
        };
        QPainter painter(this);
        painter.fillRect(rect(), QColor(byte(c[0]), byte(c[1]), byte(c[2])));
        // This path returns early and must clear the flag itself, or every later paint would be
        // refused. frameInvalid is kept, so the drawing is still due.
        painting = false;
        return;
    } else if (frameInvalid) {
        // Cleared before the drawing, so that an invalidation arriving during it is not lost.
        frameInvalid = false;
        const bool threaded = glEngine->hasContext();
        if (threaded && glEngine->getLockCount() > 0) {
            // While a lock is held nothing is drawn: the frame stays marked as due and the last
            // picture is shown.
            frameInvalid = true;
        } else if (!manager || manager->drawAllAtOnce) {
            glEngine->drawNow();
        } else {
            glEngine->stopDrawing();
            glEngine->requestRedraw();
        }
        image = glEngine->getPicture();
    } else {
        image = glEngine->getPicture();
    }
    QPainter painter(this);
    if (image.isNull()) {
        painter.fillRect(rect(), Qt::black);
    } else {
        // The picture is in device pixels: at a ratio of 1.5, one 1500 wide covers 1000 logical
        // units. The black fill shows wherever the picture is smaller than the widget.
        image.setDevicePixelRatio(devicePixelRatioF());
        painter.fillRect(rect(), Qt::black);
        painter.drawImage(0, 0, image);
    }
    painting = false;
}

// ---- Locks ----

void QxCameraFrameView::lockDrawing() {
    if (glEngine->hasContext())
        glEngine->stopDrawing();
    glEngine->lockDrawing();
}

void QxCameraFrameView::unlockDrawing() { glEngine->unlockDrawing(); }

void QxCameraFrameView::beginUpdate() {
    // The composited desktop keeps showing the last picture: no snapshot.
    glEngine->lockDrawing();
}

// Paints during the update left the frame due without drawing it. This paint draws it, provided no
// other lock is still held.
void QxCameraFrameView::endUpdate() {
    glEngine->unlockDrawing();
    invalidateFrame();
}

// ---- Commands ----

void QxCameraFrameView::fitToFigures() {
    viewControl.fitToFigures(manager ? manager->document() : nullptr);
}

void QxCameraFrameView::fitToSelection() {
    viewControl.fitToSelection(manager ? manager->document() : nullptr);
}

void QxCameraFrameView::copyMainViewCamera() {
    Qx3DView* main = manager ? manager->getMainView() : nullptr;
    if (!main || !main->engine)
        return;
    // A copy, so the main view's camera is not touched through it. Its view bounds are read along
    // with it, as viewControl takes both.
    const QxCamera source = main->camera();
    double box[6];
    main->engine->getViewBounds(box[0], box[1], box[2], box[3], box[4], box[5]);
    if (glEngine->hasContext())
        glEngine->stopDrawing();
    viewControl.copyCamera(source, box);
}

// Goes through viewControl, which keeps angles of its own; setEngineViewAngles reaches the engine
// alone.
void QxCameraFrameView::setViewAngles(double tiltA, double verticalB, double horizontalC) {
    viewControl.setViewAngles(tiltA, verticalB, horizontalC);
    invalidateFrame();
}

// Wire frame display is the engine's single-pass flag; pickPointOnFigures hands the same flag to
// the picking.
void QxCameraFrameView::toggleWireFrame() {
    if (glEngine->hasContext())
        glEngine->stopDrawing();
    glEngine->setSinglePass(!glEngine->isSinglePass());
    redrawNow();
}

void QxCameraFrameView::toggleSelectionShown() {
    if (glEngine->hasContext())
        glEngine->stopDrawing();
    glEngine->setShowSelection(!glEngine->isDrawSelection());
    redrawNow();
}

void QxCameraFrameView::chooseEyePosition() {
    CMy3DViewDoc* doc = manager ? manager->document() : nullptr;
    if (!doc)
        return;
    // exec() runs its own event loop, so the view can repaint while the dialog is open, and angles
    // passed to the callback turn it at once.
    QxSelectEyePositionDlg dialog(
        doc->getEyePositions(), *glEngine->getCamera(),
        [this](double a1, double a2, double a3) { setViewAngles(a1, a2, a3); }, window());
    dialog.exec();
}

// ---- QxCameraViewHost ----

const QxCamera& QxCameraFrameView::camera() const { return *glEngine->getCamera(); }

// Sizes are in device pixels, like the mouse points from devicePoint: 801 logical units at a ratio
// of 1.25 are 1001.25, rounded to 1001.
int QxCameraFrameView::clientWidth() const {
    return static_cast<int>(std::lround(width() * devicePixelRatioF()));
}

int QxCameraFrameView::clientHeight() const {
    return static_cast<int>(std::lround(height() * devicePixelRatioF()));
}

bool QxCameraFrameView::setEngineViewAngles(double a1, double a2, double a3) {
    return glEngine->setViewAngles(a1, a2, a3);
}

void QxCameraFrameView::getViewBounds(double box[6]) const {
    glEngine->getViewBounds(box[0], box[1], box[2], box[3], box[4], box[5]);
}

void QxCameraFrameView::setViewRangeByBox(const double box[6]) {
    glEngine->setViewRangeByBox(box[0], box[1], box[2], box[3], box[4], box[5]);
}

void QxCameraFrameView::setZoomAndPan(double zoom, double panX, double panY) {
    glEngine->setZoomAndPan(zoom, panX, panY);
}

void QxCameraFrameView::setProjection(bool perspective, double angleDegrees) {
    changeCameraOf(*glEngine, [&](QxCamera& camera) {
        camera.perspective = perspective;
        camera.setPerspectiveAngle(angleDegrees);
        // The size does not change; it is set again last, after both projection fields have their
        // new values.
        camera.setViewportSize(camera.viewportWidth, camera.viewportHeight);
    });
}

QxCameraViewHost::RubberBandHandle QxCameraFrameView::addRubberBand(const Pixels& strip) {
    QxGLViewEngine::RubberBand points;
    points.reserve(strip.size());
    for (const auto& [x, y] : strip)
        points.emplace_back(x, y);
    // The handle is the engine's own pointer in disguise, not the address of the local points.
    // removeRubberBand casts it back, so it is good only for this view's engine.
    return reinterpret_cast<RubberBandHandle>(glEngine->addRubberBand(points));
}

void QxCameraFrameView::removeRubberBand(RubberBandHandle band) {
    glEngine->removeRubberBand(reinterpret_cast<const QxGLViewEngine::RubberBand*>(band));
}

// The flag makes repeated calls harmless: a second capture does nothing, and so does a release
// without a capture.
void QxCameraFrameView::captureMouse() {
    if (!mouseCaptured) {
        grabMouse();
        mouseCaptured = true;
    }
}

void QxCameraFrameView::releaseMouse() {
    if (!mouseCaptured)
        return;
    QWidget::releaseMouse();
    mouseCaptured = false;
}

void QxCameraFrameView::setCursor(QxCameraViewCursor cursor) {
    switch (cursor) {
    case QxCameraViewCursor::zoom:
        QWidget::setCursor(Qt::CrossCursor);
        break;
    case QxCameraViewCursor::move:
        QWidget::setCursor(Qt::ClosedHandCursor);
        break;
    case QxCameraViewCursor::rotate:
        QWidget::setCursor(Qt::SizeAllCursor);
        break;
    case QxCameraViewCursor::moveRotate:
        QWidget::setCursor(Qt::OpenHandCursor);
        break;
    default:
        QWidget::setCursor(Qt::ArrowCursor);
        break;
    }
}

void QxCameraFrameView::repaintNow() { redrawNow(); }

void QxCameraFrameView::showContextMenu(int x, int y) {
    if (!contextMenu)
        return;
    // x and y are device pixels, but Qt places menus in logical units: at a ratio of 1.5, x = 300
    // becomes 200. popup() returns at once and does not wait for a choice.
    const double ratio = devicePixelRatioF();
    contextMenu->popup(mapToGlobal(QPoint(static_cast<int>(x / ratio), static_cast<int>(y / ratio))));
}

void QxCameraFrameView::showMessage(const std::u16string& text) {
    showDialogMessage(window(), QString::fromStdU16String(text));
}

int QxCameraFrameView::rotateEyeDirection() const {
    return manager ? manager->getRotateEyeDirection() : 0;
}

bool QxCameraFrameView::exchangeRightAndMiddle() const {
    return getApplicationOptions().exchangeRightAndMiddleButton;
}

bool QxCameraFrameView::reverseWheelZoom() const {
    return getApplicationOptions().reverseWheelZoom;
}

Qx3DPoint QxCameraFrameView::worldToUcsVector(const Qx3DPoint& v) const {
    CMy3DViewDoc* doc = manager ? manager->document() : nullptr;
    // Without a document there is no user coordinate system to convert to, and the vector comes
    // back unchanged.
    return doc ? doc->worldToUcsVector(v) : v;
}

// Works in two steps: the engine lists the figures near the pixel, then pickNearestFigure tests
// those against the line of sight through it. point is written only on success.
bool QxCameraFrameView::pickPointOnFigures(int x, int y, Qx3DPoint& point) {
    CMy3DViewDoc* doc = manager ? manager->document() : nullptr;
    if (!doc)
        return false;
    std::vector<std::int32_t> names;
    const bool listed = glEngine->pickFigures(names, 5, 5, true, x, y);
    // Picking can abort a frame in progress. This check stands before the early return, so the
    // frame is drawn again even when nothing was hit.
    if (glEngine->isFrameAborted())
        invalidateFrame();
    if (!listed || names.empty())
        return false;
    const QxPickToleranceProbe probe(&camera());
    QxFigurePick pick;
    if (!pickNearestFigure(pick, names, doc->getFigureList(), doc->getMetaSurface(),
                           camera().getScreenLine(x, y), probe, glEngine->isSinglePass(), 0))
        return false;
    point = pick.point;
    return true;
}

void QxCameraFrameView::addTemporaryDrawer(QxDrawer* drawer) {
    glEngine->addTemporaryDrawer(drawer);
}

void QxCameraFrameView::removeTemporaryDrawer(QxDrawer* drawer) {
    glEngine->removeTemporaryDrawer(drawer);
}

void QxCameraFrameView::redrawAll() {
    if (manager)
        manager->redraw(false);
    else
        redrawNow();
}

// ---- Mouse ----

QPoint QxCameraFrameView::devicePoint(const QPointF& logical) const {
    const double ratio = devicePixelRatioF();
    return {static_cast<int>(std::lround(logical.x() * ratio)),
            static_cast<int>(std::lround(logical.y() * ratio))};
}

void QxCameraFrameView::mousePressEvent(QMouseEvent* event) {
    if (!isCameraButton(event->button()))
        return;
    setFocus(Qt::MouseFocusReason);
    const QPoint p = devicePoint(event->position());
    const QxCameraViewKeys keys = keysOf(event->modifiers());
    viewControl.press(cameraButton(event->button()), p.x(), p.y(), keys);
}

void QxCameraFrameView::mouseReleaseEvent(QMouseEvent* event) {
    if (!isCameraButton(event->button()))
        return;
    const QPoint p = devicePoint(event->position());
    viewControl.release(cameraButton(event->button()), p.x(), p.y());
}

void QxCameraFrameView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!isCameraButton(event->button()))
        return;
    const QPoint p = devicePoint(event->position());
    // Qt sends this event in place of the second press, so viewControl sees press, release,
    // doubleClick, release.
    viewControl.doubleClick(cameraButton(event->button()), p.x(), p.y(),
                            manager ? manager->document() : nullptr);
}

void QxCameraFrameView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = devicePoint(event->position());
    viewControl.move(p.x(), p.y());
}

void QxCameraFrameView::wheelEvent(QWheelEvent* event) {
    const QPoint p = devicePoint(event->position());
    const QxCameraViewKeys keys = keysOf(event->modifiers());
    // Qt gives the delta in eighths of a degree, 120 for a usual wheel notch. Accepting the event
    // keeps it from the parent widgets.
    viewControl.wheel(event->angleDelta().y(), p.x(), p.y(), keys);
    event->accept();
}

void QxCameraFrameView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        loseCapture();
}

void QxCameraFrameView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // Other focus changes leave the capture alone; a window losing activation is handled in
    // changeEvent.
    if (event->reason() == Qt::PopupFocusReason)
        loseCapture();
}

// Ends a capture taken away from outside. Unlike releaseMouse it tells viewControl, and it does so
// last: with mouseCaptured already false, a releaseMouse call made in response does nothing.
void QxCameraFrameView::loseCapture() {
    if (!mouseCaptured && QWidget::mouseGrabber() != this)
        return;
    QWidget::releaseMouse();
    mouseCaptured = false;
    viewControl.captureLost();
}
