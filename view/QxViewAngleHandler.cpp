/*
 * Lets the user set the main view's perspective angle and distance, by typing or by dragging. The
 * constructor records the starting values and fills the form with them; from then on the form
 * holds the pending values, and drags write their results back into it. The destructor settles the
 * outcome by sending either the form's values or the starting ones to the main camera. Every
 * camera change looks up the main view again and ends with a redraw.
 */
#include "view/QxViewAngleHandler.h"

#include "document/QxViewManagerServices.h"
#include "geometry/QxCamera.h"
#include "interaction/QxInteractionView.h"
#include "view/QxViewCameraEdits.h"

namespace {

constexpr double smallest = 0.00005;

double screenDistance(const QxCamera& camera) {
    return camera.perspective ? camera.perspectiveNear : 0.0;
}

} // namespace

QxViewAngleHandler::QxViewAngleHandler(QxViewManagerServices& viewManager)
    : QxViewDragHandler(viewManager, cursorId) {
    if (QxInteractionView* main = viewManager_.getMainInteractionView()) {
        if (!main->camera().perspective && main->viewType == 6) {
            main->changeCamera([](QxCamera& camera) {
                QxViewCameraEdits::switchToPerspective(
                    camera, QxViewCameraEdits::perspectiveDegrees(camera));
            });
            main->redrawNow();
        }
        // Read after the switch above, so the angle and distance that Cancel puts back are those
        // of the perspective camera.
        restoreAngle_ = QxViewCameraEdits::perspectiveDegrees(main->camera());
        restoreDistance_ = screenDistance(main->camera());
    }
    form_.angle = static_cast<float>(restoreAngle_);
    form_.distance = static_cast<float>(restoreDistance_);
    form_.apply = [this] { apply(); };
    // Captures the manager instead of this handler, because the reset may destroy the handler
    // while the call is still running.
    form_.endOperation = [&viewManager] { viewManager.resetToDefaultInteraction(); };
    viewManager_.optionWindowOrigin(form_.windowPlace.x, form_.windowPlace.y);
    window_ = openOptionWindow(form_);
}

QxViewAngleHandler::~QxViewAngleHandler() {
    if (form_.applyOnClose)
        setMainCamera(form_.angle, form_.distance);
    else
        setMainCamera(restoreAngle_, restoreDistance_);
    window_.reset();
}

void QxViewAngleHandler::setMainCamera(double angleDegrees, double distance) {
    QxInteractionView* main = viewManager_.getMainInteractionView();
    if (main == nullptr)
        return;
    main->changeCamera([&](QxCamera& camera) {
        QxViewCameraEdits::switchToPerspective(camera, angleDegrees);
        camera.setDistanceToScreen(distance);
        camera.setViewportSize(camera.viewportWidth, camera.viewportHeight);
    });
    main->redrawNow();
}

void QxViewAngleHandler::apply() {
    double angle = form_.angle;
    // Input that pressOk would refuse is clamped here: 120 becomes 90, and -5 becomes 0.00005.
    if (angle <= 0.0)
        angle = smallest;
    else if (angle >= 90.0)
        angle = 90.0;
    double distance = form_.distance;
    if (distance < smallest)
        distance = smallest;
    setMainCamera(angle, distance);
}

void QxViewAngleHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    press_ = point;
    leftDrag_ = true;
    if (QxInteractionView* main = viewManager_.getMainInteractionView())
        startDistance_ = screenDistance(main->camera());
    view.captureMouse();
}

void QxViewAngleHandler::onRButtonDown(QxMousePoint& point, QxInteractionView& view) {
    press_ = point;
    rightDrag_ = true;
    if (QxInteractionView* main = viewManager_.getMainInteractionView())
        startAngle_ = QxViewCameraEdits::perspectiveDegrees(main->camera());
    view.captureMouse();
}

void QxViewAngleHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    if (!leftDrag_ && !rightDrag_)
        return;
    QxInteractionView* main = viewManager_.getMainInteractionView();
    if (main == nullptr)
        return;
    // The view manager's client area: the size of the views together.
    const double width = view.clientWidth() > 0 ? view.clientWidth() : 1;
    const double height = view.clientHeight() > 0 ? view.clientHeight() : 1;
    // Factor on the value held at the press, so successive moves do not accumulate. It is 1 at the
    // press point and grows to the right and upwards: in a view 800 wide, 200 pixels to the right
    // give 2 * 200 / 800 + 1 = 1.5. Far enough left or down it turns negative, which the lower
    // limits below catch.
    const double g = 2.0 * (point.x - press_.x) / width - 2.0 * (point.y - press_.y) / height + 1.0;
    // With both buttons down, the distance drag wins.
    if (leftDrag_) {
        double distance = g * startDistance_;
        if (!(distance > smallest))
            distance = smallest;
        main->changeCamera([distance](QxCamera& camera) {
            camera.setDistanceToScreen(distance);
            camera.setViewportSize(camera.viewportWidth, camera.viewportHeight);
        });
        // Kept in step with the camera, because the destructor applies the form's values.
        form_.distance = static_cast<float>(distance);
    } else {
        double angle = g * startAngle_;
        if (!(angle > smallest))
            angle = smallest;
        if (!(angle < 90.0 - smallest))
            angle = 90.0 - smallest;
        main->changeCamera(
            [angle](QxCamera& camera) { QxViewCameraEdits::switchToPerspective(camera, angle); });
        form_.angle = static_cast<float>(angle);
    }
    if (window_)
        window_->showFormValues();
    main->redrawNow();
}

void QxViewAngleHandler::endDrag(QxInteractionView& view) {
    // Read before the flags are cleared; the flags are cleared before the release, so a
    // capture-lost call it triggers finds no drag running.
    const bool dragging = leftDrag_ || rightDrag_;
    leftDrag_ = false;
    rightDrag_ = false;
    if (dragging && view.hasMouseCapture())
        view.releaseMouseCapture();
}

void QxViewAngleHandler::onCaptureLost(QxInteractionView&) {
    leftDrag_ = false;
    rightDrag_ = false;
}

void QxViewAngleHandler::getHelpText(std::u16string& text) {
    text = u"左ドラッグ：視点から注視点までの距離を設定します。　"
           u"右ドラッグ：パース角度を設定します。";
}
