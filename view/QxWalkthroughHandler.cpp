/*
 * Turns mouse drags into camera motion for walking through a 3D scene, and collects camera
 * stations that become one path at the end. A button press stores the view box and the three view
 * angles; a mouse move first puts that state back and then applies the whole distance dragged
 * since the press, so errors do not add up over a long drag. The form supplies the movement kind,
 * speed and restrictions, and its callbacks lead back into the handler. Recorded stations stay in
 * the form's three lists until the destructor hands them to addWalkthroughCameraPath.
 */
#include "view/QxWalkthroughHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "geometry/QxCamera.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"
#include "interaction/QxInteractionView.h"
#include "interaction/QxOptionWindow.h"
#include "view/QxViewCameraAccess.h"
#include "view/QxWalkthroughPath.h"

#include <cmath>
#include <numbers>

namespace {

// Multiply to turn radians into degrees, divide for the reverse. The view angles are kept in
// degrees, while the rotation helpers work in radians.
constexpr double walkDegreesPerRadian = 180.0 / std::numbers::pi;

Qx3DPoint boxCentre(const double box[6]) {
    return {(box[0] + box[3]) / 2, (box[1] + box[4]) / 2, (box[2] + box[5]) / 2};
}

// The box (max x, y, z, min x, y, z) as the camera's view range, as the
// engine's setViewRangeByBox does.
void applyWalkBox(QxCamera& camera, const double box[6]) {
    // The radius is half the box diagonal: edges of 2, 3 and 6 give a diagonal of 7 and a radius
    // of 3.5. A box with a maximum below its minimum leaves the camera's range as it was.
    const double dx = box[0] - box[3];
    const double dy = box[1] - box[4];
    const double dz = box[2] - box[5];
    if (dx < 0 || dy < 0 || dz < 0)
        return;
    camera.setViewRangeBySphere(boxCentre(box), std::sqrt(dx * dx + dy * dy + dz * dz) / 2,
                                true);
}

void shiftWalkBox(double box[6], const Qx3DPoint& by) {
    box[0] += by.x;
    box[1] += by.y;
    box[2] += by.z;
    box[3] += by.x;
    box[4] += by.y;
    box[5] += by.z;
}

// Brings an angle into -180 to 180 degrees by shifting it half a turn, taking the remainder and
// shifting back: 190 becomes fmod(370, 360) - 180 = -170, and -190 becomes 170. Both limits are
// left as they are.
double wrapWalkAngle(double v) {
    if (v > 180.0)
        return std::fmod(v + 180.0, 360.0) - 180.0;
    if (v < -180.0)
        return std::fmod(v - 180.0, -360.0) + 180.0;
    return v;
}

// Applies just the 3x3 rotation part, since a direction must not pick up a translation.
Qx3DPoint turnDirection(const Qx3DTMatrix& m, const Qx3DPoint& v) {
    return {m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2) * v.z,
            m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2) * v.z,
            m(2, 0) * v.x + m(2, 1) * v.y + m(2, 2) * v.z};
}

} // namespace

// Safe to repeat, as a camera already in perspective is left alone; the constructor and
// recordPosition both rely on that.
bool switchMainViewToPerspective(QxViewManagerServices& views) {
    QxInteractionView* main = views.getMainInteractionView();
    if (!main || main->viewType != 6)
        return false;
    QxCamera& camera = main->camera();
    if (camera.perspective)
        return false;
    lockViewDrawing(*main);
    camera.perspective = true;
    // The camera stores the angle in radians but the setter takes degrees, hence the conversion of
    // its own value.
    camera.setPerspectiveAngle(camera.perspectiveAngle * walkDegreesPerRadian);
    unlockViewDrawing(*main);
    repaintViewNow(*main);
    return true;
}

bool startWalkthrough(QxViewManagerServices& views) {
    return views.startInteraction(QxWalkthroughHandler::mode, [&views] {
        return std::make_unique<QxWalkthroughHandler>(views);
    });
}

QxWalkthroughHandler::QxWalkthroughHandler(QxViewManagerServices& manager)
    : QxViewDragHandler(manager, cursorId), walkForm(std::make_unique<QxWalkthroughForm>()) {
    switchMainViewToPerspective(viewManager_);
    // The help text depends on the movement kind, so a change of kind has to show it afresh.
    walkForm->kindChanged = [this] { viewManager_.showInteractionHelp(); };
    walkForm->recordPosition = [this] { recordPosition(); };
    walkForm->close = [this] { viewManager_.resetToDefaultInteraction(); };
    viewManager_.optionWindowOrigin(walkForm->originX, walkForm->originY);
    // Opened last, when the callbacks and the window origin are already in the form.
    window = openOptionWindow(*walkForm);
}

QxWalkthroughHandler::~QxWalkthroughHandler() {
    // The window works on the form, so it goes first; the form itself must outlive this line
    // because its station lists are read next.
    window.reset();
    if (CMy3DViewDoc* document = viewManager_.document())
        addWalkthroughCameraPath(*document, walkForm->eyePoints, walkForm->gazePoints,
                                 walkForm->upperPoints);
}

void QxWalkthroughHandler::recordPosition() {
    // The view may have gone back to parallel projection since the start, so the switch is
    // repeated before a station is taken.
    switchMainViewToPerspective(viewManager_);
    QxInteractionView* main = viewManager_.getMainInteractionView();
    if (!main)
        return;
    Qx3DPoint eye, direction, up;
    if (!main->camera().getEyePointAndDirection(eye, direction, up))
        return;
    // The three lists grow together, one entry per station; addWalkthroughCameraPath rejects lists
    // of unequal length. The upper point lies above the eye at half the gaze distance, so a
    // direction of length 10 puts it 5 units up.
    walkForm->eyePoints.push_back(eye);
    walkForm->gazePoints.push_back(eye + direction);
    walkForm->upperPoints.push_back(eye + up.normalized() * (direction.length() * 0.5));
}

void QxWalkthroughHandler::press(const QxMousePoint& point, QxInteractionView& view) {
    dragging = true;
    press_ = point;
    view.captureMouse();
    // getViewBounds returns maximum and minimum in alternation, while pressBox keeps the three
    // maxima first. The named references do the reordering.
    double& maxX = pressBox[0];
    double& maxY = pressBox[1];
    double& maxZ = pressBox[2];
    double& minX = pressBox[3];
    double& minY = pressBox[4];
    double& minZ = pressBox[5];
    view.getViewBounds(maxX, minX, maxY, minY, maxZ, minZ);
    const QxCamera& camera = view.camera();
    pressAngles[0] = camera.viewAngle1;
    pressAngles[1] = camera.viewAngle2;
    pressAngles[2] = camera.viewAngle3;
}

void QxWalkthroughHandler::endDrag(QxInteractionView& view) {
    if (!dragging)
        return;
    // Cleared before the capture is released, so that a nested call during the release finds the
    // drag already over.
    dragging = false;
    view.releaseMouseCapture();
}

void QxWalkthroughHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    press(point, view);
}

void QxWalkthroughHandler::onRButtonDown(QxMousePoint& point, QxInteractionView& view) {
    press(point, view);
}

void QxWalkthroughHandler::onCaptureLost(QxInteractionView&) { dragging = false; }

void QxWalkthroughHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    if (!dragging)
        return;
    // At least 1, so that a collapsed window does not cause a division by zero.
    const int width = std::max(view.clientWidth(), 1);
    const int height = std::max(view.clientHeight(), 1);
    // Drag distance as a fraction of the window, positive to the right and upwards. Screen y grows
    // downwards, which is why the vertical difference is reversed.
    const double fx = static_cast<double>(point.x - press_.x) / width;
    const double fy = static_cast<double>(press_.y - point.y) / height;
    const double speed = walkForm->speed;

    // The camera is changed below, so threads still drawing have to finish first.
    viewManager_.waitForDrawingThreads();
    QxCamera& camera = view.camera();
    lockViewDrawing(view);
    // Back to the state at the press, because the eye and the axes read next must not contain the
    // previous move's result.
    applyWalkBox(camera, pressBox);
    camera.viewAngle1 = pressAngles[0];
    camera.viewAngle2 = pressAngles[1];
    camera.viewAngle3 = pressAngles[2];
    unlockViewDrawing(view);

    double box[6];
    std::copy(pressBox, pressBox + 6, box);
    Qx3DPoint eye, direction, up;
    const bool placed = camera.getEyePointAndDirection(eye, direction, up);
    direction.normalize();
    up.normalize();
    const Qx3DPoint right = Qx3DPoint::cross(direction, up);
    const double dx = box[0] - box[3], dy = box[1] - box[4], dz = box[2] - box[5];
    // Half the box diagonal scales the steps, so walking covers more ground in a large view range
    // than in a small one.
    const double r = std::sqrt(dx * dx + dy * dy + dz * dz) / 2;
    CMy3DViewDoc* document = viewManager_.document();

    switch (walkForm->movementKind) {
    case QxWalkthroughForm::forwardKind:
        if (placed) {
            // With r = 10 and speed 1, a drag up by a quarter of the height moves 2 * 10 * 0.25 =
            // 5 units forward. Dropping z afterwards shortens the step when the gaze is inclined;
            // it is not stretched to make up for that.
            Qx3DPoint move = direction * (2.0 * r * fy * speed);
            if (walkForm->moveOnXYPlane)
                move.z = 0.0;
            shiftWalkBox(box, move);
        }
        break;
    case QxWalkthroughForm::sidewaysKind:
        if (placed) {
            Qx3DPoint move = right * (1.5 * speed * r * fx) + up * (1.5 * speed * r * fy);
            if (walkForm->moveOnXYPlane) {
                // The plane to stay on is that of the current user coordinate system: its z axis,
                // expressed in world coordinates, is removed from the move.
                const Qx3DPoint n = document ? document->ucsToWorldVector(Qx3DPoint(0, 0, 1))
                                             : Qx3DPoint(0, 0, 1);
                move = move - n * Qx3DPoint::dot(move, n);
            }
            shiftWalkBox(box, move);
        }
        break;
    case QxWalkthroughForm::turnKind: {
        Qx3DPoint p, forward, u;
        if (!placed || !camera.getViewAxes(p, forward, u))
            break;
        Qx3DTMatrix ry, rx;
        // A drag across the full width turns the head by 120 degrees about the up axis, one over
        // the full height by 120 degrees about the right axis.
        if (!makeAxisRotationMatrix(ry, -120.0 * fx / walkDegreesPerRadian, u) ||
            !makeAxisRotationMatrix(rx, 120.0 * fy / walkDegreesPerRadian, right))
            break;
        const Qx3DTMatrix turn = ry * rx;
        // The box centre swings around the eye, which keeps the eye in place while the viewed
        // region moves. The box keeps its size, and with it the range radius.
        const Qx3DPoint centre = p + turnDirection(turn, boxCentre(box) - p);
        shiftWalkBox(box, centre - boxCentre(box));
        Qx3DPoint upAfter = turnDirection(turn, u);
        Qx3DPoint backAfter = turnDirection(turn, -forward);
        // The view angles are measured in the user coordinate system, so the turned axes are
        // converted before the angles are taken from them.
        if (document) {
            upAfter = document->worldToUcsVector(upAfter);
            backAfter = document->worldToUcsVector(backAfter);
        }
        double a1 = 0.0, a2 = 0.0, a3 = 0.0;
        if (getFrameRotationAngles(backAfter, upAfter, a1, a2, a3))
            viewManager_.set3DViewAngles(a1 * walkDegreesPerRadian, a2 * walkDegreesPerRadian,
                                         a3 * walkDegreesPerRadian, false);
        break;
    }
    case QxWalkthroughForm::tiltKind:
        // Half the window width tilts by 45 degrees, counted from the angle at the press.
        viewManager_.set3DViewAngles(pressAngles[0] - 90.0 * fx, pressAngles[1], pressAngles[2],
                                     false);
        break;
    default:
        break;
    }

    lockViewDrawing(view);
    applyWalkBox(camera, box);
    unlockViewDrawing(view);
    // Read back from the camera, so that the results of turning and tilting pass through the same
    // wrapping as untouched angles.
    double angles[3] = {wrapWalkAngle(camera.viewAngle1), wrapWalkAngle(camera.viewAngle2),
                        wrapWalkAngle(camera.viewAngle3)};
    if (!walkForm->tiltView)
        angles[0] = 0.0;
    // The eye-fixed setting is switched off while the final angles are set and then put back to
    // the value it had.
    const bool fixed = exchangeViewEyeFixed(view, false);
    viewManager_.set3DViewAngles(angles[0], angles[1], angles[2], false);
    exchangeViewEyeFixed(view, fixed);
    repaintViewNow(view);
}

void QxWalkthroughHandler::getHelpText(std::u16string& text) {
    switch (walkForm->movementKind) {
    case QxWalkthroughForm::sidewaysKind:
        text = u"ドラッグ：視点を上下、左右に移動させます。";
        break;
    case QxWalkthroughForm::turnKind:
        text = u"ドラッグ：視点を上下に回転させます。";
        break;
    case QxWalkthroughForm::tiltKind:
        text = u"ドラッグ：視点の傾きを設定します。";
        break;
    // Covers the forward kind and any value without a case of its own.
    default:
        text = u"ドラッグ：視点を前後に移動させます。";
        break;
    }
}
