/*
 * Lets the user shape the 3D cursor by dragging in a view. A press records the starting values for
 * the form's mode, and each move computes the result afresh from those values, so rounding errors
 * do not build up during a drag. The results go into the form's fields, and showFields() then
 * writes the cursor and refreshes the option window. Releasing the button or losing the mouse
 * capture ends the drag, and the last applied values stay.
 */
#include "interaction/Qx3DCursorDragHandler.h"

#include "document/QxViewManagerServices.h"
#include "geometry/QxCamera.h"
#include "geometry/QxGeometricQueries.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"
#include "interaction/Qx3DCursorPlacementStart.h"
#include "interaction/QxInteractionBodies.h"
#include "interaction/QxInteractionView.h"
#include "interaction/QxOperationPieces.h"
#include "interaction/QxOperationSupport.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double cursorDragHandlerDegree = std::numbers::pi / 180.0;

Qx3DPoint column(const Qx3DTMatrix& m, int c) { return {m(0, c), m(1, c), m(2, c)}; }

double sign(double v) { return v < 0 ? -1.0 : 1.0; }

float cursorDragHandlerShownAngle(double radians) {
    const double degrees = radians / cursorDragHandlerDegree;
    return std::abs(degrees) < 1e-6 ? 0.0f : static_cast<float>(degrees);
}

// The pointer's ray meets the plane through `planePoint` perpendicular to
// `normal`.
bool rayOnPlane(QxInteractionView& view, const QxMousePoint& point, const Qx3DPoint& planePoint,
                const Qx3DPoint& normal, Qx3DPoint& out) {
    // When there is no intersection, each caller returns without changing the cursor.
    const Qx3DSegment ray = view.camera().getScreenLine(point.x, point.y);
    return intersectSegmentWithPlane(ray, out, planePoint, normal);
}

} // namespace

// As the form reads the opening state in its constructor, begin3DCursorPlacement is placed in the
// argument list to run before it.
Qx3DCursorDragHandler::Qx3DCursorDragHandler(QxViewManagerServices& viewManager)
    : viewManager_(viewManager),
      form_((begin3DCursorPlacement(viewManager), currentSystemOf(*viewManager.document())),
            cursorAccessOf(viewManager)) {
    form_.endOperation = [&viewManager] { viewManager.resetToDefaultInteraction(); };
    form_.modeChanged = [&viewManager] { viewManager.showInteractionHelp(); };
    viewManager_.optionWindowOrigin(form_.windowPlace.x, form_.windowPlace.y);
    window_ = openOptionWindow(form_);
}

Qx3DCursorDragHandler::~Qx3DCursorDragHandler() {
    end3DCursorPlacement(viewManager_);
    // Nothing needs writing when the changes are kept, because drags, resets and OK have already
    // applied theirs.
    if (!form_.keepChanges)
        write3DCursor(viewManager_, form_.opening);
    window_.reset();
}

// Expects the form's fields to be set already; the cursor is written from them first, and the
// window is refreshed after that.
void Qx3DCursorDragHandler::showFields() {
    form_.apply();
    if (window_)
        window_->showFormValues();
}

void Qx3DCursorDragHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    // A second press during a drag must not replace the recorded starting values.
    if (dragging_)
        return;
    pressPixel_[0] = point.x;
    pressPixel_[1] = point.y;
    const Qx3DCursorState fields = form_.fieldsAsCursor();
    switch (form_.mode) {
    case Qx3DCursorDragForm::Size: {
        int figure = -1, part = 0;
        if (!view.get3DPointByMouse(pressPoint_, pressNormal_, figure, part, point.x, point.y))
            return;
        // A point can be found without a figure; dragSize() uses this to choose between the
        // drawing plane's frame and one built on the normal.
        pressHitNothing_ = figure == -1;
        break;
    }
    case Qx3DCursorDragForm::Rotate:
        // The turn is measured in the plane through the cursor's centre, perpendicular to its Z
        // axis.
        pressNormal_ = column(fields.rotation(), 2);
        pressCentre_ = fields.centre;
        if (!rayOnPlane(view, point, pressCentre_, pressNormal_, pressPoint_))
            return;
        for (int i = 0; i < 3; ++i)
            baseAngles_[i] = form_.direction[i] * cursorDragHandlerDegree;
        break;
    default:
        // Height and centre are recorded together, since dragHeight() derives both new values from
        // them.
        pressHeight_ = form_.size[2];
        pressCentre_ = fields.centre;
        break;
    }
    // Set only after the mode's starting values were found, so a press that misses starts no drag.
    dragging_ = true;
    view.captureMouse();
}

void Qx3DCursorDragHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    if (!dragging_)
        return;
    if (form_.mode == Qx3DCursorDragForm::Size)
        dragSize(point, view);
    else if (form_.mode == Qx3DCursorDragForm::Rotate)
        dragRotation(point, view);
    else
        dragHeight(point, view);
}

void Qx3DCursorDragHandler::dragSize(QxMousePoint& point, QxInteractionView& view) {
    Qx3DPoint c;
    if (!rayOnPlane(view, point, pressPoint_, pressNormal_, c))
        return;
    // The frame of the rectangle: the drawing plane's when the press could
    // have found a figure and found none (then the point follows the plane's
    // grid when the view snaps to it), otherwise Z along the normal with X
    // level in the user system.
    Qx3DPoint x, y, z;
    if (pressHitNothing_ && view.snapsOntoFigures()) {
        view.snapToDrawingPlaneGrid(c);
        const Qx3DTriangle& plane = view.getDrawingPlane();
        x = (plane.getVertex1() - plane.getVertex0()).normalized();
        y = (plane.getVertex2() - plane.getVertex0()).normalized();
        z = Qx3DPoint::cross(x, y).normalized();
        // Recomputed because two sides of the triangle need not be at right angles. For the
        // vertices (0, 0, 0), (2, 0, 0), (1, 1, 0) the first y is slanted, and this gives (0, 1,
        // 0).
        y = Qx3DPoint::cross(z, x);
    } else {
        const Qx3DPoint userZ = QxFormCoordinates::worldVector(form_.system(), {0, 0, 1});
        z = pressNormal_.normalized();
        x = Qx3DPoint::cross(userZ, z);
        if (x.length() < 1e-12)
            x = Qx3DPoint(Qx3DPoint::dot(z, userZ) > 0 ? 1 : -1, 0, 0);
        x.normalize();
        y = Qx3DPoint::cross(z, x);
    }
    const Qx3DPoint d = c - pressPoint_;
    const double dx = Qx3DPoint::dot(d, x);
    const double dy = Qx3DPoint::dot(d, y);
    double sizeX = std::abs(dx);
    double sizeY = std::abs(dy);
    // Shift makes a square of the larger side and keeps the drag's quadrant: dx = 3 and dy = -5
    // give side 5 and the corner at 5 along x and -5 along y. The corner c has to move too, as the
    // centre is computed from it below.
    if (view.isShiftDown()) {
        const double l = std::max(sizeX, sizeY);
        sizeX = sizeY = l;
        c = pressPoint_ + x * (l * sign(dx)) + y * (l * sign(dy));
    }
    const Qx3DPoint e = z * (form_.size[2] / 2.0);
    const double faceShift = form_.reference == Qx3DCursorDragForm::Bottom ? 1.0
                             : form_.reference == Qx3DCursorDragForm::Top  ? -1.0
                                                                           : 0.0;
    Qx3DCursorState state;
    // The press point is either the middle of the rectangle or one of its corners. Press at (0, 0,
    // 0), pointer at (4, 6, 0), height 10, Bottom: from the centre the size is 8 x 12 with the
    // cursor's centre at (0, 0, 5); from a corner it is 4 x 6 with the centre at (2, 3, 5).
    if (form_.fromCentre) {
        sizeX *= 2;
        sizeY *= 2;
        state.centre = pressPoint_ + e * faceShift;
    } else {
        state.centre = (pressPoint_ + c) * 0.5 + e * faceShift;
    }
    getFrameRotationAngles(x, z, state.angles[0], state.angles[1], state.angles[2]);
    state.sizes[0] = sizeX;
    state.sizes[1] = sizeY;
    state.sizes[2] = form_.size[2];
    // The state is in world coordinates; showCursor() converts it for the fields, from which
    // showFields() then writes the cursor.
    form_.showCursor(state);
    showFields();
}

void Qx3DCursorDragHandler::dragRotation(QxMousePoint& point, QxInteractionView& view) {
    Qx3DPoint c;
    if (!rayOnPlane(view, point, pressCentre_, pressNormal_, c))
        return;
    const Qx3DPoint from = pressPoint_ - pressCentre_;
    const Qx3DPoint to = c - pressCentre_;
    double angle = 0;
    angleBetween(from, to, angle);
    if (view.rotationStepInverted || view.isShiftDown() || view.isCtrlDown()) {
        const double step = view.rotationStep * cursorDragHandlerDegree;
        // A step of 0 would divide by zero, so it leaves the angle free. Rounding comes before the
        // sign is applied and therefore goes towards zero both ways: with a step of 15 degrees, 37
        // becomes 30 and the opposite turn becomes -30.
        if (step > 0)
            angle = std::floor(angle / step) * step;
    }
    // The angle so far has no direction; the cross product points against the normal when the
    // pointer went clockwise as seen from the normal's tip.
    if (Qx3DPoint::dot(Qx3DPoint::cross(from, to), pressNormal_) < 0)
        angle = -angle;
    // The turn about the cursor's Z axis, in user coordinates.
    Qx3DTMatrix base;
    makeRotationMatrix(base, baseAngles_[0], baseAngles_[1], baseAngles_[2]);
    Qx3DTMatrix turn;
    setIdentityMatrix(turn);
    makeAxisRotationMatrix(turn, angle, column(base, 2));
    // The turn is applied after the base rotation and about the base's own Z axis, so that axis
    // stays fixed while X and Y go round it.
    const Qx3DTMatrix turned = turn * base;
    double angles[3] = {0, 0, 0};
    getFrameRotationAngles(column(turned, 0), column(turned, 2), angles[0], angles[1], angles[2]);
    // Only the direction fields change; centre and size keep their values.
    form_.direction = {cursorDragHandlerShownAngle(angles[0]), cursorDragHandlerShownAngle(angles[1]), cursorDragHandlerShownAngle(angles[2])};
    showFields();
}

void Qx3DCursorDragHandler::dragHeight(QxMousePoint& point, QxInteractionView& view) {
    const Qx3DPoint zAxis = column(form_.worldRotation(), 2);
    // The view's own restriction is replaced just for this one query and put back straight after
    // it.
    const int saved = view.moveRestriction;
    view.moveRestriction = 15;
    Qx3DPoint v;
    view.get3DVectorByMouseMove(v, point.x - int(pressPixel_[0]), point.y - int(pressPixel_[1]),
                                pressCentre_);
    view.moveRestriction = saved;
    // The length of the movement gets its sign from the cursor's Z axis: positive means along +Z.
    double a = v.length();
    if (Qx3DPoint::dot(v, zAxis) < 0)
        a = -a;
    // With Centre both faces move, so a drag of 3 adds 6 to the height. With Top the upper face is
    // fixed and the bottom follows the drag, so moving up makes the cursor lower.
    if (form_.reference == Qx3DCursorDragForm::Centre)
        a *= 2;
    else if (form_.reference == Qx3DCursorDragForm::Top)
        a = -a;
    // Stops the height at 0. From height 10, a change of -12 is cut to -10, and with Bottom the
    // centre then ends on the bottom face.
    if (pressHeight_ + a < 0)
        a = -pressHeight_;
    Qx3DCursorState state = form_.fieldsAsCursor();
    state.sizes[2] = pressHeight_ + a;
    const double faceShift = form_.reference == Qx3DCursorDragForm::Bottom ? 1.0
                             : form_.reference == Qx3DCursorDragForm::Top  ? -1.0
                                                                           : 0.0;
    // Half the change keeps the reference face in place. With Top, height 10 and a = -4, the
    // centre rises by 2 and the height becomes 6: the top face stays and the bottom rises by 4.
    state.centre = pressCentre_ + zAxis * (faceShift * a / 2);
    form_.showCursor(state);
    showFields();
}

void Qx3DCursorDragHandler::onLButtonUp(QxMousePoint&, QxInteractionView& view) {
    QxInteractionBodies::releaseDrag(dragging_, view);
}

// Ends the drag just as releasing the button does, so later moves are ignored.
void Qx3DCursorDragHandler::onCaptureLost(QxInteractionView& view) {
    QxInteractionBodies::releaseDrag(dragging_, view);
}

void Qx3DCursorDragHandler::onRButtonDown(QxMousePoint&, QxInteractionView&) {
    // A reset during a drag would be overwritten by the next move, which starts from the values of
    // the press.
    if (dragging_)
        return;
    // Applies the cursor itself, so only the window is left to refresh.
    form_.resetForMode();
    if (window_)
        window_->showFormValues();
}

void Qx3DCursorDragHandler::getHelpText(std::u16string& text) {
    // Read from the form at each call, so the text matches the mode when modeChanged asks for the
    // help again.
    text = Qx3DCursorDragForm::helpText(form_.mode);
}

int Qx3DCursorDragHandler::getCursor() { return loadOperationCursor(); }
