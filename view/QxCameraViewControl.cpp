/*
 * Translates mouse input and view commands into camera changes, which a QxCameraViewHost carries
 * out. Mouse events go either to the built-in view drag or to the current mode object, depending
 * on the button's role and on whether a drag is active. A drag runs from dragDown through dragMove
 * to dragUp, or is dropped by captureLost, and its state lives in `drag`. The control keeps its
 * own angles a, b and c as the starting point for the next turn, so angle changes go through
 * setViewAngles to keep them and the host equal. The arithmetic itself comes from QxNavigation.
 */
#include "view/QxCameraViewControl.h"

#include "document/CMy3DViewDoc.h"
#include "figures/core/QxModelFigure.h"
#include "geometry/QxCamera.h"
#include "geometry/QxGeometricQueries.h"
#include "view/QxCameraNavigation.h"
#include "view/QxZoomSphereDrawer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr int cameraSphereMode = 1000;
constexpr double farCoordinate = 9999999999.0;

// Starts inside out, with the maxima far below the minima, so the first box added replaces every
// bound.
struct GrowingBox {
    double box[6] = {-farCoordinate, -farCoordinate, -farCoordinate,
                     farCoordinate,  farCoordinate,  farCoordinate};
    void add(const double mx[3], const double mn[3]) {
        for (int k = 0; k < 3; ++k) {
            box[k] = std::max(box[k], mx[k]);
            box[k + 3] = std::min(box[k + 3], mn[k]);
        }
    }
    // Testing x is enough, because add changes all three axes together.
    bool empty() const { return box[3] > box[0]; }
};

// Polylines, triangle meshes and subdivision surfaces fit to their selected parts.
bool fitsToSelectedParts(int type) { return type == 3 || type == 4 || type == 15; }
} // namespace

// Starts with the object of mode 0, so mouse events can be routed before any mode command arrives.
QxCameraViewControl::QxCameraViewControl(QxCameraViewHost& host)
    : viewHost(host), modeObject(QxCameraViewMode::create(0, *this)) {}

QxCameraViewControl::~QxCameraViewControl() {
    // The host was given a raw pointer to the marker, so a sphere drag still running must withdraw
    // it before the marker is freed.
    if (sphereMarker && drag.sphere)
        viewHost.removeTemporaryDrawer(sphereMarker.get());
}

// Callers may pass sums beyond the range: b = 175 plus a wheel step of 12 gives 187, stored as
// -173. Nothing is repainted here; that is left to the caller, which often has more to change
// first.
void QxCameraViewControl::setViewAngles(double tiltA, double verticalB, double horizontalC) {
    const double wrapped[3] = {QxNavigation::wrapDegrees(tiltA),
                               QxNavigation::wrapDegrees(verticalB),
                               QxNavigation::wrapDegrees(horizontalC)};
    a = wrapped[0];
    b = wrapped[1];
    c = wrapped[2];
    viewHost.setEngineViewAngles(a, b, c);
}

void QxCameraViewControl::modeCommand(int number) {
    if (number < 0 || number > 3)
        return;
    int resulting = number;
    // Choosing the current mode again goes back to the previous one. From mode 0, command 2 gives
    // mode 2, and a second command 2 returns to 0. If both are the same, mode 0 is the fallback.
    if (number == mode)
        resulting = previousMode != mode ? previousMode : 0;
    // Must follow the choice above, which still needs the old previousMode.
    if (mode >= 0 && mode <= 3)
        previousMode = mode;
    mode = resulting;
    modeObject = QxCameraViewMode::create(resulting, *this);
    viewHost.setCursor(modeObject->cursor());
}

void QxCameraViewControl::standardDirection(int command) {
    struct Direction {
        int command;
        double a, b, c;
    };
    static constexpr Direction directions[] = {
        {33196, 0, 0, -90}, {33197, 0, 0, 0}, {33198, 0, -90, -90}};
    for (const Direction& d : directions) {
        if (d.command != command)
            continue;
        // A standard direction is shown in parallel projection, so perspective is switched off
        // first. A command that is not in the table changes nothing.
        viewHost.setProjection(false, ownPerspectiveAngle);
        setViewAngles(d.a, d.b, d.c);
        viewHost.repaintNow();
    }
}

void QxCameraViewControl::togglePerspective() {
    viewHost.setProjection(!viewHost.camera().perspective, ownPerspectiveAngle);
    // Zoom and pan belong to the projection just left, so the new one starts without them.
    viewHost.setZoomAndPan(1.0, 0.0, 0.0);
    viewHost.repaintNow();
}

void QxCameraViewControl::fitToBox(const double box[6]) {
    // Resets zoom and pan so that the range set next is not scaled or displaced by earlier
    // navigation.
    viewHost.setZoomAndPan(1.0, 0.0, 0.0);
    viewHost.setViewRangeByBox(box);
    viewHost.repaintNow();
}

void QxCameraViewControl::fitToFigures(CMy3DViewDoc* document) {
    GrowingBox grown;
    if (document) {
        for (QxModelFigure* figure : document->getFigureList()) {
            if (!figure)
                continue;
            double mx[3], mn[3];
            figure->getBoundingBox(mx[0], mx[1], mx[2], mn[0], mn[1], mn[2]);
            grown.add(mx, mn);
        }
    }
    // With no document or no figures, a cube from -20 to 20 about the origin is shown instead of
    // the inside-out box.
    if (grown.empty()) {
        const double cube[6] = {20, 20, 20, -20, -20, -20};
        fitToBox(cube);
        return;
    }
    fitToBox(grown.box);
}

void QxCameraViewControl::fitToSelection(CMy3DViewDoc* document) {
    GrowingBox grown;
    bool collected = false;
    if (document) {
        for (QxModelFigure* figure : document->getFigureList()) {
            if (!figure)
                continue;
            double mx[3], mn[3];
            // A figure selected as a whole counts with its full box, even if parts of it are
            // selected too.
            if (figure->isSelected()) {
                figure->getBoundingBox(mx[0], mx[1], mx[2], mn[0], mn[1], mn[2]);
            } else if (fitsToSelectedParts(figure->getType()) && figure->arePartsSelected()) {
                // A figure that yields no box for its parts is passed over and does not count as
                // collected.
                if (!figure->getSelectedBoundingBox(mx, mn))
                    continue;
            } else {
                continue;
            }
            collected = true;
            grown.add(mx, mn);
        }
    }
    // With nothing to fit, the user is asked to select figures first and the camera stays as it
    // is.
    if (!collected) {
        viewHost.showMessage(u"この操作は、図形を選択してから行って下さい。");
        return;
    }
    fitToBox(grown.box);
}

void QxCameraViewControl::copyCamera(const QxCamera& source, const double visibleBox[6]) {
    // The source camera holds its perspective angle in radians, while setProjection takes degrees:
    // pi / 6 becomes 30.
    viewHost.setProjection(source.perspective,
                           source.perspectiveAngle * 180.0 / std::numbers::pi);
    // Goes through setViewAngles rather than straight to the host, so that the next drag starts
    // from the copied angles.
    setViewAngles(source.viewAngle1, source.viewAngle2, source.viewAngle3);
    viewHost.setZoomAndPan(source.expandRatio, source.panX, source.panY);
    viewHost.setViewRangeByBox(visibleBox);
    viewHost.repaintNow();
}

// ---- Mouse routing ----

QxCameraViewControl::DragButtonRole QxCameraViewControl::roleOf(QxCameraViewButton button) const {
    if (button == QxCameraViewButton::left)
        return DragButtonRole::left;
    const bool exchanged = viewHost.exchangeRightAndMiddle();
    const bool right = button == QxCameraViewButton::right;
    // Normally the middle button drags and the right one belongs to the mode; with the exchange
    // setting the two swap. The left button is never affected.
    return right != exchanged ? DragButtonRole::other : DragButtonRole::drag;
}

void QxCameraViewControl::press(QxCameraViewButton button, int x, int y,
                                const QxCameraViewKeys& keys) {
    const DragButtonRole role = roleOf(button);
    if (role == DragButtonRole::drag) {
        dragDown(x, y, keys);
        return;
    }
    // While a drag runs, the mode object gets no button events. A sphere drag ignores the other
    // buttons altogether.
    if (drag.active) {
        // A mode button during the drag pans from here.
        if (!drag.sphere) {
            drag.pan = true;
            // Pan is measured from the drag's start, so without a new start the view would jump by
            // the distance already dragged.
            restartDrag(x, y);
        }
        return;
    }
    const bool left = role == DragButtonRole::left;
    modeObject->buttonDown(QxCameraViewMouseEvent(x, y, left ? 1 : 2, left, !left));
}

void QxCameraViewControl::release(QxCameraViewButton button, int x, int y) {
    const DragButtonRole role = roleOf(button);
    if (role == DragButtonRole::drag) {
        dragUp(x, y);
        return;
    }
    if (drag.active) {
        if (!drag.sphere) {
            // Ends the pan but not the drag: it goes on turning or rolling from this point, again
            // with a fresh start so that nothing jumps.
            drag.pan = false;
            restartDrag(x, y);
        }
        return;
    }
    const bool left = role == DragButtonRole::left;
    modeObject->buttonUp(QxCameraViewMouseEvent(x, y, left ? 1 : 2, left, !left));
}

void QxCameraViewControl::doubleClick(QxCameraViewButton button, int x, int y,
                                      CMy3DViewDoc* document) {
    const DragButtonRole role = roleOf(button);
    if (role == DragButtonRole::drag) {
        // A double click with the drag button fits the view to all figures of the document; the
        // other buttons pass theirs to the mode.
        fitToFigures(document);
        return;
    }
    modeObject->doubleClick(
        QxCameraViewMouseEvent(x, y, role == DragButtonRole::left ? 1 : 2, false, false));
}

void QxCameraViewControl::move(int x, int y) {
    if (drag.active) {
        dragMove(x, y);
        return;
    }
    modeObject->mouseMove(QxCameraViewMouseEvent(x, y, 0, false, false));
}

void QxCameraViewControl::captureLost() {
    // Without a drag, the capture can only concern the mode, which is told to give up its own
    // operation.
    if (!drag.active) {
        modeObject->captureLost();
        return;
    }
    // The marker is withdrawn before the state is cleared, since drag.sphere tells whether there
    // is one. The view is not fitted, and releaseMouse is not called because the capture is
    // already gone.
    if (drag.sphere)
        endSphere();
    drag = DragState{};
}

// ---- The built-in view drag ----

void QxCameraViewControl::restartDrag(int x, int y) {
    // Records all that later moves are measured against: cursor, angles, pan and view range.
    drag.x = x;
    drag.y = y;
    lastX = x;
    lastY = y;
    drag.a = a;
    drag.b = b;
    drag.c = c;
    drag.panX = viewHost.camera().panX;
    drag.panY = viewHost.camera().panY;
    viewHost.getViewBounds(drag.box);
}

void QxCameraViewControl::dragDown(int x, int y, const QxCameraViewKeys& keys) {
    // A second press of the drag button must not overwrite the start of the running drag.
    if (drag.active)
        return;
    drag = DragState{};
    drag.active = true;
    if (keys.shift) {
        Qx3DPoint point;
        // The sphere needs a centre on a figure. Without one the drag is called off before the
        // mouse is captured, so there is nothing to undo.
        if (!viewHost.pickPointOnFigures(x, y, point)) {
            drag.active = false;
            return;
        }
        if (!sphereMarker)
            sphereMarker = std::make_unique<QxZoomSphereDrawer>(cameraSphereMode, nullptr);
        // Centre and radius are set before the marker is handed over, so it does not appear with
        // the values of an earlier drag.
        sphereMarker->setCentre(point);
        sphereMarker->radius = 0.0;
        viewHost.addTemporaryDrawer(sphereMarker.get());
        sphereCentre = point;
        drag.sphere = true;
        viewHost.captureMouse();
        return;
    }
    restartDrag(x, y);
    viewHost.captureMouse();
    // Ctrl wins over Alt when both are held, and with neither the drag turns the view.
    if (keys.ctrl)
        drag.pan = true;
    else if (keys.alt)
        drag.roll = true;
}

void QxCameraViewControl::dragMove(int x, int y) {
    const QxCamera& camera = viewHost.camera();
    const int width = viewHost.clientWidth();
    const int height = viewHost.clientHeight();
    if (drag.sphere) {
        double radius = 0.0;
        // With no usable foot point under the cursor the sphere keeps its last radius.
        if (!QxNavigation::sphereRadiusAt(camera, sphereCentre, x, y, radius))
            return;
        sphereMarker->radius = radius;
        viewHost.redrawAll();
        return;
    }
    // Pan, roll and turntable are computed from the start of the drag at every move, so rounding
    // does not build up and returning the cursor restores the view.
    const QxNavigation::ViewAngles start{drag.a, drag.b, drag.c};
    if (drag.pan) {
        Qx3DPoint shift;
        if (!QxNavigation::panStep(camera, drag.x, drag.y, x, y, width, height, -20.0, shift))
            return;
        double box[6];
        // Shifts a copy, because drag.box must stay the range at the start for the next move.
        std::copy(drag.box, drag.box + 6, box);
        QxNavigation::shiftBox(box, shift);
        viewHost.setViewRangeByBox(box);
    } else if (drag.roll) {
        QxNavigation::ViewAngles angles;
        // Setting 0 rolls by the horizontal distance alone; other settings roll by the angle swept
        // about the window centre.
        if (viewHost.rotateEyeDirection() == 0)
            angles = QxNavigation::turntableRoll(start, x - drag.x, width);
        else if (!QxNavigation::rollAboutCentre(start, drag.x, drag.y, x, y, width, height,
                                                angles))
            return;
        setViewAngles(angles.first, angles.second, angles.third);
    } else {
        const int setting = viewHost.rotateEyeDirection();
        if (setting == 0) {
            const QxNavigation::ViewAngles angles =
                QxNavigation::turntableTurn(start, x - drag.x, y - drag.y, width, height, true);
            setViewAngles(angles.first, angles.second, angles.third);
        } else if (setting == 1) {
            const int dx = x - drag.x;
            const int dy = y - drag.y;
            // The trackball works step by step: each move turns the current angles by the distance
            // since the last one, so the start follows the cursor.
            drag.x = x;
            drag.y = y;
            trackballStep(dx, dy, true);
        } else {
            return;
        }
    }
    viewHost.repaintNow();
}

void QxCameraViewControl::endSphere() {
    // Only withdraws the marker from the host. The object is kept and reused by the next sphere
    // drag.
    if (sphereMarker)
        viewHost.removeTemporaryDrawer(sphereMarker.get());
}

void QxCameraViewControl::dragUp(int x, int y) {
    if (!drag.active)
        return;
    // Remembered because the state is cleared next. Clearing comes before releaseMouse so that a
    // captureLost raised by that call finds no active drag to end again.
    const bool sphere = drag.sphere;
    drag = DragState{};
    viewHost.releaseMouse();
    if (!sphere)
        return;
    endSphere();
    double radius = 0.0;
    // sphereCentre is kept outside `drag`, so it is still valid here. The radius is taken at the
    // release point, and if there is none the view stays unchanged.
    if (!QxNavigation::sphereRadiusAt(viewHost.camera(), sphereCentre, x, y, radius))
        return;
    double box[6];
    QxNavigation::sphereFitBox(sphereCentre, radius, box);
    viewHost.setViewRangeByBox(box);
    viewHost.setZoomAndPan(1.0, 0.0, 0.0);
    viewHost.redrawAll();
}

// ---- Shared by the modes and the drag ----

void QxCameraViewControl::trackballStep(int dx, int dy, bool convertAxis) {
    // Left empty, the converter keeps the turning axis in world coordinates; otherwise the axis is
    // taken into the user coordinate system.
    QxNavigation::AxisConversion toUcs;
    if (convertAxis)
        toUcs = [this](const Qx3DPoint& v) { return viewHost.worldToUcsVector(v); };
    QxNavigation::ViewAngles angles;
    if (!QxNavigation::trackballStep(viewHost.camera(), {a, b, c}, dx, dy,
                                     viewHost.clientWidth(), viewHost.clientHeight(), toUcs,
                                     angles))
        return;
    setViewAngles(angles.first, angles.second, angles.third);
    viewHost.repaintNow();
}

// Finds the world point under a pixel. In perspective a pixel is a whole ray, so depth is fixed by
// a plane through the middle of `box`, at right angles to the central ray. If the ray misses the
// plane, the middle itself is returned.
Qx3DPoint QxCameraViewControl::planePointAt(int x, int y, const double box[6]) const {
    const QxCamera& camera = viewHost.camera();
    if (!camera.perspective)
        return camera.screenToWorld(x, y);
    const Qx3DPoint centre((box[0] + box[3]) / 2, (box[1] + box[4]) / 2, (box[2] + box[5]) / 2);
    const Qx3DSegment central = camera.getScreenLine(std::max(1, viewHost.clientWidth()) / 2.0,
                                                     std::max(1, viewHost.clientHeight()) / 2.0);
    const Qx3DSegment ray = camera.getScreenLine(x, y);
    Qx3DPoint p = centre;
    if (!intersectSegmentWithPlane(ray, p, centre, central.getEnd() - central.getStart()))
        p = centre;
    return p;
}

Qx3DPoint QxCameraViewControl::panShift(int startX, int startY, int x, int y,
                                        double factor) const {
    // Starts at zero because the result of panStep is not looked at: when it fails, the caller
    // gets no movement.
    Qx3DPoint shift(0, 0, 0);
    QxNavigation::panStep(viewHost.camera(), startX, startY, x, y, viewHost.clientWidth(),
                          viewHost.clientHeight(), factor, shift);
    return shift;
}

void QxCameraViewControl::wheel(int delta, int x, int y, const QxCameraViewKeys& keys) {
    const bool twoAxis = viewHost.rotateEyeDirection() == 0;
    int kind = 0;
    // Shift is tested before Ctrl and Ctrl before Alt. With setting 0, Shift and Ctrl both change
    // b and Alt changes c; otherwise Shift, Ctrl and Alt turn about the view's own X, Y and Z
    // axes.
    if (keys.shift)
        kind = twoAxis ? 1 : 2;
    else if (keys.ctrl)
        kind = twoAxis ? 1 : 3;
    else if (keys.alt)
        kind = twoAxis ? 4 : 5;

    if (kind == 1) {
        // Integer division: a delta of 120 adds 12 degrees, and one below 10 in size adds nothing.
        setViewAngles(a, b + delta / 10, c);
    } else if (kind == 4) {
        setViewAngles(a, b, c + delta / -10);
    } else if (kind != 0) {
        const int axis = kind == 2 ? 0 : (kind == 3 ? 1 : 2);
        QxNavigation::ViewAngles angles;
        // Whole degrees again: 120 gives -6, and a delta below 20 in size gives no turn.
        if (!QxNavigation::turnAboutOwnAxis({a, b, c}, axis, std::trunc(delta / -20.0), angles))
            return;
        setViewAngles(angles.first, angles.second, angles.third);
    } else {
        // The reversal setting applies to zooming only; the turns above keep their direction.
        if (viewHost.reverseWheelZoom())
            delta = -delta;
        double box[6];
        viewHost.getViewBounds(box);
        const double zoom = QxNavigation::wheelZoom(viewHost.camera(), box, delta, x, y,
                                                    viewHost.clientWidth(),
                                                    viewHost.clientHeight());
        viewHost.setViewRangeByBox(box);
        // Pan is set to 0 because wheelZoom has already moved the box to allow for the cursor
        // position.
        viewHost.setZoomAndPan(zoom, 0.0, 0.0);
    }
    viewHost.repaintNow();
}
