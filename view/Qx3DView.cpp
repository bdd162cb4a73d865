/*
 * Sets up the view's engine and camera and decides who receives each input event. A button, move
 * or key event goes to navigation while that is running, and otherwise to the interaction handler
 * the view manager currently offers, with positions first converted to device pixels. Camera
 * changes pass through one helper that stops and locks drawing around them. View presets combine
 * such a change with new angles, restrictions and a drawing plane laid along the current user
 * axes. The engine object exists from construction, but its context comes later from
 * createEngineContext.
 */
#include "view/Qx3DView.h"
#include "interaction/QxExtensionCursorIds.h"

#include "view/QxDialogMessage.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/basic/QxDrawingPlaneGridDrawer.h"
#include "figures/materials/QxMaterial.h"
#include "figures/core/QxModelFigure.h"
#include "geometry/QxCamera.h"
#include "geometry/QxTransforms.h"
#include "interfaces/QxInteractionHandler.h"
#include "view/QxGLViewEngine.h"
#include "view/QxOperationCursors.h"
#include "view/QxSelectionCursors.h"
#include "view/QxZoomSphereDrawer.h"

#include <QCursor>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>
#include <numbers>

namespace {

constexpr double degreesToRadians = std::numbers::pi / 180.0;

// Angles beyond ±180 come back into range; ±180 themselves stay.
double normaliseViewAngle(double a) {
    // 190 becomes fmod(370, 360) - 180 = -170, and 540 becomes -180. Shifting by 180 before the
    // remainder puts the wrap at the half turn instead of at zero.
    if (a > 180.0)
        return std::fmod(a + 180.0, 360.0) - 180.0;
    // The mirror case uses a negative dividend, because fmod keeps the sign of its first argument:
    // -190 gives fmod(-370, -360) + 180 = 170.
    if (a < -180.0)
        return std::fmod(a - 180.0, -360.0) + 180.0;
    return a;
}

// The navigation cursor is resource 460, the operations' placement cursor 461.
// The operations' own pictures (the hands 154 and 155, 459, 466) and the
// selection cursors come from QxOperationCursors and QxSelectionCursors.
constexpr int navigationCursorId = 460;

// Turns a cursor id into a standard shape. Extension ids are tested first because they encode the
// Qt shape as an offset from extensionCursorIdBase. An id that nothing here recognises falls
// through to the arrow, so the result is a usable shape for ordinary ids.
Qt::CursorShape cursorShapeFor(int id) {
    // A command extension's operation names one of the standard shapes.
    if (isExtensionCursorId(id))
        return static_cast<Qt::CursorShape>(id - extensionCursorIdBase);
    switch (id) {
    case navigationCursorId:
        return Qt::SizeAllCursor;
    case placementCursorId:
        return Qt::CrossCursor;
    // The scale operation's cursor, the path pick of the copy along a path,
    // the control-point move's point cursor and the system cross of its
    // region sizing.
    case 165:
        return Qt::SizeFDiagCursor;
    case 149:
    case 168:
        return Qt::PointingHandCursor;
    case 32515:
        return Qt::CrossCursor;
    default:
        return Qt::ArrowCursor;
    }
}

} // namespace

Qx3DView::Qx3DView(QxViewManagerServices* manager, QWidget* parent)
    : QWidget(parent) {
    viewManager = manager;
    drawingPlane = Qx3DTriangle(Qx3DPoint(0, 0, 0), Qx3DPoint(100, 0, 0), Qx3DPoint(0, 100, 0));
    specifiedAxis = Qx3DSegment(Qx3DPoint(0, 0, 0), Qx3DPoint(0, 0, 100));
    engine = std::make_unique<QxGLViewEngine>(this);
    engine->setBackgroundImageShown(true);
    engine->setSkySphereShown(true);
    // workingPlane starts as a copy of drawingPlane and is separate from then on. The grid drawer
    // receives the address of workingPlane, so a change to drawingPlane alone does not reach the
    // grid.
    workingPlane = drawingPlane;
    gridDrawer = std::make_unique<QxDrawingPlaneGridDrawer>(
        &workingPlane, QxDrawingPlaneGridDrawer::defaultSpacing,
        QxDrawingPlaneGridDrawer::defaultLineCount);
    // The engine keeps its own copy of the angles. The members and the engine have to be set
    // together, here and in set3DViewAngles, or the eye-fixed turn would start from angles that
    // are not on screen.
    engine->setViewAngles(viewAngle1, viewAngle2, viewAngle3);
    sphereOverlay = std::make_unique<QxZoomSphereDrawer>(1000, manager);

    // The picture covers the whole client area; files may be dropped on it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAcceptDrops(true);
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
}

Qx3DView::~Qx3DView() {
    // The grab is released directly and not through releaseMouseCapture, so no capture-lost call
    // reaches navigation or a handler with a view that is being destroyed.
    if (mouseCaptured) {
        releaseMouse();
        mouseCaptured = false;
    }
    // A sphere zoom in progress has put the overlay into every view's
    // temporary drawers: take it out before it dies.
    if (sphereZooming && sphereOverlay != nullptr && viewManager != nullptr) {
        viewManager->removeTemporaryDrawer(sphereOverlay.get());
        sphereZooming = false;
    }
    // The engine goes before the grid drawer, the temporary figures and the materials, so those
    // objects outlive the engine and its context.
    if (engine != nullptr) {
        engine->destroyContext();
    }
    engine.reset();
    gridDrawer.reset();
    temporaryFigures.clear();
    temporaryMaterials.clear();
    sphereOverlay.reset();
}

// Dereferences the engine without a check. That holds from the constructor, which creates the
// engine, until the destructor resets it.
QxCamera& Qx3DView::camera() const {
    return *engine->getCamera();
}

bool Qx3DView::isShiftDown() const {
    return QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
}

bool Qx3DView::isCtrlDown() const {
    return QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
}

bool Qx3DView::isAltDown() const {
    return QGuiApplication::keyboardModifiers().testFlag(Qt::AltModifier);
}

void Qx3DView::getViewBounds(double& maxX, double& minX, double& maxY, double& minY,
                             double& maxZ, double& minZ) const {
    // The engine lists the three maxima and then the three minima, while this method pairs max and
    // min per axis. All six are doubles, so the compiler would not notice a mixed-up order.
    engine->getViewBounds(maxX, maxY, maxZ, minX, minY, minZ);
}

QxInteractionHandler* Qx3DView::currentHandler() const {
    return viewManager != nullptr ? viewManager->currentInteractionHandler() : nullptr;
}

int Qx3DView::clientWidth() const {
    // Qt's width is in logical units. With a ratio of 1.25, a width of 801 gives 1001.25, which
    // rounds to 1001 device pixels.
    return static_cast<int>(std::lround(width() * devicePixelRatioF()));
}

int Qx3DView::clientHeight() const {
    return static_cast<int>(std::lround(height() * devicePixelRatioF()));
}

// ---- Engine set-up --------------------------------------------------------------

void Qx3DView::injectInitialisationFailures(int count) {
    injectedInitialisationFailures = count > 0 ? count : 0;
}

// Tries up to two initialisations: the configured buffering mode with the multisample format if
// one is wanted, then the opposite mode with format -1. An existing context returns true at once,
// so repeated calls are cheap. On success the view's transparency, default range and size are
// handed to the new context.
bool Qx3DView::createEngineContext() {
    engineInitialiseAttempted = true;
    engineShortOfThreads = false;
    if (engine->hasContext())
        return true;
    // This is a reference to the application-wide options, so flipping doubleBuffer below changes
    // what other views and later attempts read.
    QxApplicationOptions& options = getApplicationOptions();
    int pixelFormat = -1;
    if (options.multiSample) {
        pixelFormat = findMultisamplePixelFormat();
        options.multiSampleProbed = true;
    }
    auto initialise = [this](bool onScreen, int format) {
        // An injected failure returns before the engine is touched and leaves engineShortOfThreads
        // false, so it counts as an OpenGL failure. With a count of 1 the second attempt can still
        // succeed; with 2 both fail and the message appears.
        if (injectedInitialisationFailures > 0) {
            --injectedInitialisationFailures;
            return false;
        }
        const bool started = engine->initialise(onScreen, format);
        engineShortOfThreads = !started && engine->wasShortOfThreads();
        return started;
    };
    // No thread for drawing says nothing of the system's OpenGL: the buffering
    // mode stays, nothing is shown here (start-up says the shortage once) and
    // the next show or paint tries again.
    if (!initialise(options.doubleBuffer, pixelFormat)) {
        if (engineShortOfThreads)
            return false;
        // The other buffering mode is kept for the next start when it works.
        options.doubleBuffer = !options.doubleBuffer;
        if (!initialise(options.doubleBuffer, -1)) {
            // The second attempt ran out of threads, so it proves nothing about the flipped mode.
            // The flip is undone and the next attempt starts from the original setting.
            if (engineShortOfThreads) {
                options.doubleBuffer = !options.doubleBuffer;
                return false;
            }
            showDialogMessage(this, QStringLiteral("Failed: Initialize OpenGL"));
            return false;
        }
    }
    engine->setOpacityEnabled(transparencyShown);
    engine->setDefaultViewRange(true);
    // A view that has not been laid out yet can have a zero side, and such a size is not passed to
    // the engine.
    if (clientWidth() > 0 && clientHeight() > 0)
        engine->resize(clientWidth(), clientHeight());
    return true;
}

// ---- View types and camera -------------------------------------------------------

namespace {

// A camera change the drawing thread must not see half done.
template <typename Change> void changeCamera(QxGLViewEngine& engine, Change&& change) {
    // Drawing is stopped before the lock is taken, and the change runs with the lock held. The
    // callback should therefore only alter the camera and not wait for a frame.
    engine.stopDrawing();
    engine.lockDrawing();
    change(*engine.getCamera());
    engine.unlockDrawing();
}

void switchToParallel(QxGLViewEngine& engine) {
    changeCamera(engine, [](QxCamera& camera) {
        camera.perspective = false;
        // The perspectiveAngle field is in radians and the setter takes degrees, hence the
        // division: about 0.5236 is passed as 30. The angle itself is kept while the projection
        // becomes parallel.
        camera.setPerspectiveAngle(camera.perspectiveAngle / degreesToRadians);
    });
}

} // namespace

// Applies to view types 0 to 5 only; type 6, the one whose angles can be turned, is left
// untouched. The types work in pairs: 0 and 1 get the YZ plane, 2 and 3 ZX, 4 and 5 XY. Snapping
// is reset to the drawing plane alone, which keeps the rule of setSnapTargets that one target
// stays on.
void Qx3DView::resetCameraForViewType() {
    if (viewType < 0 || viewType > 5)
        return;
    switchToParallel(*engine);
    snapOnFigures = false;
    figureSnapKind = 0;
    snapOnPlane = true;
    gridSnap = 0;
    snapOn3DCursor = false;
    cursorSnapMode = 1;
    rotationRestriction = 6;
    if (viewType <= 1) {
        moveRestriction = 2;
        setPlaneToUcsYZ();
    } else if (viewType <= 3) {
        moveRestriction = 1;
        setPlaneToUcsZX();
    } else {
        moveRestriction = 0;
        setPlaneToUcsXY();
    }
}

void Qx3DView::setTopView() {
    if (viewType != 6)
        return;
    // The projection must become parallel before the angles are set. Otherwise a perspective
    // camera with eyeFixed on would make set3DViewAngles shift the visible box about the eye. The
    // same order is used in the side and front presets.
    switchToParallel(*engine);
    // The last argument suppresses the redraw, so the caller has to ask for a frame once the
    // preset is complete.
    set3DViewAngles(0.0, -90.0, -90.0, false);
    moveRestriction = 16;
    rotationRestriction = 15;
    setPlaneToUcsXY();
}

void Qx3DView::setSideView() {
    if (viewType != 6)
        return;
    switchToParallel(*engine);
    set3DViewAngles(0.0, 0.0, 0.0, false);
    moveRestriction = 16;
    rotationRestriction = 15;
    setPlaneToUcsYZ();
}

void Qx3DView::setFrontView() {
    if (viewType != 6)
        return;
    switchToParallel(*engine);
    set3DViewAngles(0.0, 0.0, -90.0, false);
    moveRestriction = 16;
    rotationRestriction = 15;
    setPlaneToUcsZX();
}

// Normalises and stores the angles and passes them to the engine. By default the scene turns about
// the visible box; with perspective and eyeFixed the box is moved first so that the eye stays put.
// The stored angles must be overwritten only after that step, which needs the old ones.
void Qx3DView::set3DViewAngles(double angle1, double angle2, double angle3, bool redraw) {
    if (viewType != 6)
        return;
    angle1 = normaliseViewAngle(angle1);
    angle2 = normaliseViewAngle(angle2);
    angle3 = normaliseViewAngle(angle3);
    const QxCamera& cam = camera();
    if (cam.perspective && eyeFixed) {
        // Turn the visible box about the eye so the eye stays where it is.
        engine->stopDrawing();
        double box[6];
        engine->getViewBounds(box[0], box[1], box[2], box[3], box[4], box[5]);
        Qx3DPoint eye;
        Qx3DPoint direction;
        Qx3DPoint up;
        if (cam.getEyePointAndDirection(eye, direction, up)) {
            // turn undoes the old rotation and then applies the new one. The first angle enters
            // both matrices as zero, so changing it alone leaves turn as the identity and the box
            // where it was.
            Qx3DTMatrix oldInverse;
            Qx3DTMatrix newRotation;
            makeInverseRotationMatrix(oldInverse, 0.0, viewAngle2 * degreesToRadians,
                                      viewAngle3 * degreesToRadians);
            makeRotationMatrix(newRotation, 0.0, angle2 * degreesToRadians,
                               angle3 * degreesToRadians);
            const Qx3DTMatrix turn = newRotation * oldInverse;
            const Qx3DPoint centre((box[0] + box[3]) / 2, (box[1] + box[4]) / 2,
                                   (box[2] + box[5]) / 2);
            const Qx3DPoint half((box[0] - box[3]) / 2, (box[1] - box[4]) / 2,
                                 (box[2] - box[5]) / 2);
            // Only the vector from eye to centre is rotated. A centre 100 units from the eye is
            // still 100 units away afterwards, in the new direction. The half extents are added
            // back unrotated, so the box keeps its size and stays parallel to the axes.
            const Qx3DPoint offset = centre - eye;
            const Qx3DPoint turned(
                turn(0, 0) * offset.x + turn(0, 1) * offset.y + turn(0, 2) * offset.z,
                turn(1, 0) * offset.x + turn(1, 1) * offset.y + turn(1, 2) * offset.z,
                turn(2, 0) * offset.x + turn(2, 1) * offset.y + turn(2, 2) * offset.z);
            const Qx3DPoint moved = eye + turned;
            engine->setViewRangeByBox(moved.x + half.x, moved.y + half.y, moved.z + half.z,
                                      moved.x - half.x, moved.y - half.y, moved.z - half.z);
        }
    }
    viewAngle1 = angle1;
    viewAngle2 = angle2;
    viewAngle3 = angle3;
    engine->setViewAngles(angle1, angle2, angle3);
    if (redraw)
        redrawNow();
}

// Works for view type 6 only, whereas setPerspectiveOn below has no such test and switches a view
// of any type to perspective. Both take the angle in degrees.
void Qx3DView::setPerspective(bool on, double angleDegrees) {
    if (viewType != 6)
        return;
    ::changeCamera(*engine, [&](QxCamera& cam) {
        cam.perspective = on;
        cam.setPerspectiveAngle(angleDegrees);
    });
}

// Gives interaction code the same stop-and-lock protection as this class. The leading :: selects
// the file's helper; without it, name lookup would stop at this member.
void Qx3DView::changeCamera(const std::function<void(QxCamera&)>& change) {
    ::changeCamera(*engine, change);
}

bool Qx3DView::setPerspectiveOn(double angleDegrees) {
    ::changeCamera(*engine, [&](QxCamera& cam) {
        cam.perspective = true;
        cam.setPerspectiveAngle(angleDegrees);
    });
    return true;
}

// A kind outside 0 to 6 is ignored and the current one stays.
void Qx3DView::setTextureKind(int kind) {
    if (kind >= 0 && kind <= 6)
        textureKind = kind;
}

void Qx3DView::setEditLightDirection(double angle1, double angle2) {
    editLightAngle1 = angle1;
    editLightAngle2 = angle2;
    Qx3DTMatrix m;
    // The light direction is the first column of the matrix, which is the X axis after rotation by
    // the two angles. getEditLightDirection rebuilds it the same way, so both must keep this
    // argument order.
    makeRotationMatrix(m, angle1 * degreesToRadians, angle2 * degreesToRadians, 0.0);
    engine->setLightDirection(static_cast<float>(m(0, 0)), static_cast<float>(m(1, 0)),
                              static_cast<float>(m(2, 0)));
}

Qx3DPoint Qx3DView::getEditLightDirection() const {
    Qx3DTMatrix m;
    makeRotationMatrix(m, editLightAngle1 * degreesToRadians, editLightAngle2 * degreesToRadians,
                       0.0);
    Qx3DPoint direction(m(0, 0), m(1, 0), m(2, 0));
    if (engine->isHeadlight()) {
        Qx3DTMatrix view;
        camera().getViewMatrix(view);
        // A headlight's direction is taken through the view matrix. Subtracting the transformed
        // origin removes the translation: if the origin maps to (5, 0, 0) and the direction to (6,
        // 0, 0), the result is (1, 0, 0).
        direction = direction.transformed(view) - Qx3DPoint(0, 0, 0).transformed(view);
    }
    return direction;
}

// Derives the plane from workingPlane, not drawingPlane. For a horizontal triangle at height 50
// whose normal points up, the result is (0, 0, 1, -50), which keeps z up to 50. The array is
// filled even when clipping is off; only the return value tells whether to use it.
bool Qx3DView::getClipPlane(double plane[4]) const {
    const Qx3DPoint& p0 = workingPlane.getVertex0();
    const Qx3DPoint n =
        Qx3DPoint::cross(workingPlane.getVertex1() - p0, workingPlane.getVertex2() - p0)
            .normalized();
    plane[0] = n.x;
    plane[1] = n.y;
    plane[2] = n.z;
    plane[3] = -Qx3DPoint::dot(n, p0);
    // Mode 2 negates all four numbers, which describes the same plane but keeps the other side:
    // (0, 0, -1, 50) keeps z from 50 upward.
    if (clipMode == 2) {
        for (int i = 0; i < 4; ++i)
            plane[i] = -plane[i];
    }
    return clipMode != 0;
}

void Qx3DView::setSnapTargets(bool onFigures, bool onPlane, bool on3DCursor, int snapKind, int grid,
                              int cursorMode) {
    snapOnFigures = onFigures;
    snapOnPlane = onPlane;
    snapOn3DCursor = on3DCursor;
    figureSnapKind = snapKind;
    gridSnap = grid;
    cursorSnapMode = cursorMode;
    // Repairs contradictory requests. With nothing on, figures are switched on. With the 3D cursor
    // and another target both on, the cursor gives way, so (true, false, true) ends as figures
    // only, while (false, false, true) stays cursor only.
    if (!snapOnFigures && !snapOnPlane && !snapOn3DCursor)
        snapOnFigures = true;
    else if (snapOn3DCursor && (snapOnFigures || snapOnPlane))
        snapOn3DCursor = false;
}

QxPointInputSettings Qx3DView::pointInputSettings() const {
    // The values are listed in the member order of QxPointInputSettings, each switch followed by
    // its mode. setSnapTargets takes all switches first, so the two orders must not be confused.
    return {snapOnFigures, figureSnapKind, snapOnPlane, gridSnap, snapOn3DCursor, cursorSnapMode};
}

void Qx3DView::setPointInputSettings(const QxPointInputSettings& s) {
    setSnapTargets(s.onFigures, s.onDrawingPlane, s.on3DCursor, s.figureMode, s.gridMode,
                   s.cursorMode);
}

namespace {

// Without a manager or a document the world axes are used, so the plane setters work in a view
// that has nothing loaded. The user system's origin is fetched but dropped, because the plane
// keeps its own first vertex.
void currentUcsAxes(QxViewManagerServices* manager, Qx3DPoint axes[3]) {
    CMy3DViewDoc* document = manager != nullptr ? manager->document() : nullptr;
    if (document == nullptr) {
        axes[0] = Qx3DPoint(1, 0, 0);
        axes[1] = Qx3DPoint(0, 1, 0);
        axes[2] = Qx3DPoint(0, 0, 1);
        return;
    }
    Qx3DPoint origin;
    document->getCurrentUcsAxes(axes[0], axes[1], axes[2], origin);
}

void setPlaneAxes(Qx3DTriangle& plane, const Qx3DPoint& first, const Qx3DPoint& second) {
    const Qx3DPoint p0 = plane.getVertex0();
    // The first vertex stays and the other two are placed 100 units along the given axes. With the
    // first vertex at (10, 0, 0) and the axis (1, 0, 0), the second lands at (110, 0, 0).
    plane.getVertex1() = p0 + first * 100.0;
    plane.getVertex2() = p0 + second * 100.0;
}

} // namespace

void Qx3DView::setPlaneToUcsXY() {
    Qx3DPoint axes[3];
    currentUcsAxes(viewManager, axes);
    setPlaneAxes(drawingPlane, axes[0], axes[1]);
}

void Qx3DView::setPlaneToUcsYZ() {
    Qx3DPoint axes[3];
    currentUcsAxes(viewManager, axes);
    setPlaneAxes(drawingPlane, axes[1], axes[2]);
}

void Qx3DView::setPlaneToUcsZX() {
    Qx3DPoint axes[3];
    currentUcsAxes(viewManager, axes);
    // Z comes before X so that the cross product of the two edges points along +Y. The XY and YZ
    // setters likewise yield +Z and +X for right-handed axes.
    setPlaneAxes(drawingPlane, axes[2], axes[0]);
}

void Qx3DView::setDrawingPlane(const Qx3DTriangle& plane) {
    drawingPlane.getVertex0() = plane.getVertex0();
    drawingPlane.getVertex1() = plane.getVertex1();
    drawingPlane.getVertex2() = plane.getVertex2();
}

void Qx3DView::getViewMatrix(Qx3DTMatrix& matrix) const {
    camera().getViewMatrix(matrix);
}

void Qx3DView::setZoomAndPan(double expandRatio, double panX, double panY) {
    engine->setZoomAndPan(expandRatio, panX, panY);
}

// ---- Capture and routing ----------------------------------------------------------

void Qx3DView::captureMouse() {
    if (!mouseCaptured) {
        grabMouse();
        mouseCaptured = true;
    }
}

void Qx3DView::releaseMouseCapture() {
    if (!mouseCaptured)
        return;
    releaseMouse();
    // The flag is cleared before the loss is reported, so a handler that calls releaseMouseCapture
    // again from its callback returns at once instead of recursing.
    mouseCaptured = false;
    handleCaptureLost();
}

void Qx3DView::handleCaptureLost() {
    // Navigation takes precedence: while it runs, the current handler is not told about the loss.
    if (navigating) {
        onNavigationCaptureLost();
        return;
    }
    if (QxInteractionHandler* handler = currentHandler())
        handler->onCaptureLost(*this);
}

void Qx3DView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Qt sends ActivationChange both when the window gains and when it loses activation; only the
    // loss ends a capture.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        loseCapture();
}

void Qx3DView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // Other focus changes leave the capture alone. A popup takes over mouse input even though the
    // window may remain active, so changeEvent alone would not cover it.
    if (event->reason() == Qt::PopupFocusReason)
        loseCapture();
}

void Qx3DView::loseCapture() {
    // Navigation grabs the mouse itself; either grab counts as the capture.
    if (!mouseCaptured && QWidget::mouseGrabber() != this)
        return;
    releaseMouse();
    mouseCaptured = false;
    handleCaptureLost();
}

namespace {

// Button roles under the "ExchangeRtoMButton" setting.
Qt::MouseButton navigationButton() {
    return getApplicationOptions().exchangeRightAndMiddleButton ? Qt::RightButton : Qt::MiddleButton;
}

// The exact complement of navigationButton, so the two roles never fall on the same button
// whichever way the option is set.
Qt::MouseButton operationButton() {
    return getApplicationOptions().exchangeRightAndMiddleButton ? Qt::MiddleButton : Qt::RightButton;
}

QxMousePoint devicePoint(const QWidget& widget, const QPointF& logical) {
    const double ratio = widget.devicePixelRatioF();
    // Rounding down picks the pixel that contains the position: 10.5 at ratio 1.5 is 15.75, hence
    // pixel 15. A position just left of the widget, such as -0.4, becomes -1, where a plain cast
    // would give 0 and place it inside.
    return {static_cast<int>(std::floor(logical.x() * ratio)),
            static_cast<int>(std::floor(logical.y() * ratio))};
}

} // namespace

void Qx3DView::activateForPress() {
    setFocus(Qt::MouseFocusReason);
    if (viewManager != nullptr && viewManager->getActiveView() != this) {
        viewManager->setActiveView(this);
        // The view manager marks the active view around it.
        if (parentWidget() != nullptr)
            parentWidget()->update();
    }
}

// The view is activated first, and the handler is asked for afterwards. A left press is then
// offered in a fixed order: to a running navigation as a switch to panning, to the axis indicator
// in view type 6, and last to the handler.
void Qx3DView::mousePressEvent(QMouseEvent* event) {
    activateForPress();
    QxMousePoint point = devicePoint(*this, event->position());
    QxInteractionHandler* handler = currentHandler();
    const Qt::MouseButton button = event->button();
    if (button == Qt::LeftButton) {
        if (navigating)
            setNavigationPanning(true, point.x, point.y);
        else if (!(viewType == 6 && indicatorClick(point.x, point.y)) && handler != nullptr)
            handler->onLButtonDown(point, *this);
    } else if (button == navigationButton()) {
        beginNavigation(point.x, point.y);
    } else if (button == operationButton()) {
        if (navigating)
            setNavigationPanning(true, point.x, point.y);
        else if (handler != nullptr)
            handler->onRButtonDown(point, *this);
    }
    updateViewCursor();
}

void Qx3DView::mouseReleaseEvent(QMouseEvent* event) {
    QxMousePoint point = devicePoint(*this, event->position());
    QxInteractionHandler* handler = currentHandler();
    const Qt::MouseButton button = event->button();
    if (button == Qt::LeftButton) {
        if (navigating)
            setNavigationPanning(false, point.x, point.y);
        else if (handler != nullptr)
            handler->onLButtonUp(point, *this);
    } else if (button == navigationButton()) {
        // Runs for each release of the navigation button, including the one that follows a double
        // click, whose second press called fit and not beginNavigation.
        endNavigation(point.x, point.y);
    } else if (button == operationButton()) {
        if (navigating)
            setNavigationPanning(false, point.x, point.y);
        else if (handler != nullptr)
            handler->onRButtonUp(point, *this);
    }
    updateViewCursor();
}

void Qx3DView::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt's double click stands for the second press, as on Windows.
    activateForPress();
    QxMousePoint point = devicePoint(*this, event->position());
    QxInteractionHandler* handler = currentHandler();
    const Qt::MouseButton button = event->button();
    if (button == navigationButton()) {
        if (viewManager != nullptr)
            viewManager->fit();
    } else if (!navigating && handler != nullptr) {
        if (button == Qt::LeftButton)
            handler->onLButtonDblClk(point, *this);
        else if (button == operationButton())
            handler->onRButtonDblClk(point, *this);
    }
    updateViewCursor();
}

void Qx3DView::mouseMoveEvent(QMouseEvent* event) {
    QxMousePoint point = devicePoint(*this, event->position());
    if (navigating) {
        // During navigation the handler receives no moves and the indicator's hover state is not
        // updated.
        navigationMove(point.x, point.y);
    } else {
        if (viewType == 6)
            updateIndicatorHover(point.x, point.y);
        if (QxInteractionHandler* handler = currentHandler())
            handler->onMouseMove(point, *this);
    }
    showStatusCoordinates(point.x, point.y);
    // Wrapping comes after the move has been used, because it may make the cursor jump. It takes
    // the global position in logical units, unlike the device pixels used above.
    if (wrapCursor)
        wrapNavigationCursor(event->globalPosition().toPoint());
    updateViewCursor();
}

void Qx3DView::wheelEvent(QWheelEvent* event) {
    const QxMousePoint point = devicePoint(*this, event->position());
    navigationWheel(event->angleDelta().y(), point.x, point.y);
    // Accepting the event keeps the wheel from also reaching a parent widget, such as a scrolling
    // container.
    event->accept();
}

void Qx3DView::keyPressEvent(QKeyEvent* event) {
    // The test for panning also filters auto-repeat: a held Ctrl sends more presses, and each
    // would record the navigation start anew.
    if (event->key() == Qt::Key_Control && navigating && !panning) {
        // Key events carry no mouse position, so the cursor is queried and mapped into the widget
        // before conversion to device pixels.
        const QxMousePoint point = devicePoint(*this, mapFromGlobal(QCursor::pos()));
        setNavigationPanning(true, point.x, point.y);
        return;
    }
    QWidget::keyPressEvent(event);
}

void Qx3DView::keyReleaseEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Control || event->key() == Qt::Key_Shift) && navigating &&
        panning) {
        const QxMousePoint point = devicePoint(*this, mapFromGlobal(QCursor::pos()));
        setNavigationPanning(false, point.x, point.y);
        return;
    }
    QWidget::keyReleaseEvent(event);
}

// Called after each mouse event handled above except the wheel. The navigation cursor wins; then
// the handler's id is looked up among the selection pictures, then the operation pictures, and
// finally mapped to a standard shape. A null picture means that table has none for the id.
void Qx3DView::updateViewCursor() {
    if (navigationCursorShown) {
        setCursor(cursorShapeFor(navigationCursorId));
        return;
    }
    QxInteractionHandler* handler = currentHandler();
    const int cursorId = handler != nullptr ? handler->getCursor() : arrowCursorId;
    if (const QCursor* picture = selectionCursorPicture(cursorId)) {
        setCursor(*picture);
        return;
    }
    if (const QCursor* picture = operationCursorPicture(cursorId)) {
        setCursor(*picture);
        return;
    }
    setCursor(cursorShapeFor(cursorId));
}
