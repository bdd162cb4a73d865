/*
 * Lets the user set the main camera's eye point and viewing direction by clicks or typed values.
 * The constructor fills the form from the camera, shows a marker and opens the option window;
 * clicks then alter the form, whose flag says which point comes next. The camera stays as it is
 * until the destructor, which applies the form unless it was cancelled. The form ends the tool
 * through a callback that asks the view manager for its default interaction.
 */
#include "view/QxEyeDirectionHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/materials/QxMaterial.h"
#include "geometry/QxCamera.h"
#include "geometry/QxRotationAngles.h"
#include "interaction/QxInteractionView.h"
#include "interaction/QxOperationPieces.h"
#include "interaction/QxOperationSupport.h"
#include "interaction/QxPointMarkerDrawer.h"
#include "view/QxViewCameraEdits.h"

#include <numbers>

namespace {
constexpr double degreesPerRadian = 180.0 / std::numbers::pi;
}

QxEyeDirectionHandler::QxEyeDirectionHandler(QxViewManagerServices& viewManager)
    : viewManager_(viewManager), form_(currentSystemOf(*viewManager.document())) {
    // Captures the view manager and not this handler, so the callback holds no pointer to the
    // object that the reset may end.
    form_.endOperation = [&viewManager] { viewManager.resetToDefaultInteraction(); };
    // Without a main view these values stand: the marker sits at the origin and the form keeps its
    // zeros.
    Qx3DPoint eye(0, 0, 0), direction(0, 0, 0), up(0, 0, 1);
    if (QxInteractionView* main = viewManager_.getMainInteractionView()) {
        if (main->camera().getEyePointAndDirection(eye, direction, up)) {
            const QxCurrentSystem system = currentSystemOf(*viewManager_.document());
            form_.eye = QxFormCoordinates::shownPoint(system, eye);
            form_.direction = QxFormCoordinates::shownVector(system, direction);
        }
    }
    // A material of its own, never added to the document.
    white_ = std::make_unique<QxMaterial>();
    white_->setDiffuse(0xFFFFFF);
    // Start and end coincide until a gaze point is clicked, so the marker begins as a segment of
    // no length at the eye.
    marker_ = std::make_unique<QxPointMarkerDrawer>(Qx3DSegment(eye, eye), 0, white_.get());
    viewManager_.addTemporaryDrawer(marker_.get());
    // The place has to be in the form before the window is opened on it.
    viewManager_.optionWindowOrigin(form_.windowPlace.x, form_.windowPlace.y);
    window_ = openOptionWindow(form_);
}

// The order matters. The camera is changed while the form is still intact, and the window goes
// before the form it was opened on. The view manager was given a raw pointer to the marker, so its
// drawers are cleared before the marker is destroyed, and the marker goes before the material it
// was given. The redraw comes last, when the marker is no longer listed.
QxEyeDirectionHandler::~QxEyeDirectionHandler() {
    band_.remove();
    if (form_.applyOnClose)
        applyToMainCamera();
    window_.reset();
    viewManager_.clearTemporaryDrawers();
    marker_.reset();
    white_.reset();
    viewManager_.redraw(false);
}

void QxEyeDirectionHandler::applyToMainCamera() {
    QxInteractionView* main = viewManager_.getMainInteractionView();
    if (main == nullptr)
        return;
    const Qx3DPoint eye = form_.getEyePoint();
    const Qx3DPoint direction = form_.getDirection();
    // Decided before the change, because the switch alters the camera this is read from and the
    // answer is needed again for the redraw.
    const bool toPerspective = !main->camera().perspective && main->viewType == 6;
    main->changeCamera([&](QxCamera& camera) {
        if (toPerspective)
            QxViewCameraEdits::switchToPerspective(camera,
                                                   QxViewCameraEdits::perspectiveDegrees(camera));
        camera.setEyePointAndObservationPoint(direction, eye);
    });
    if (toPerspective)
        main->redrawNow();
    // The angles come from the direction as typed (the views' angles are
    // taken in the current system's orientation).
    const Qx3DPoint typed = QxFormCoordinates::toPoint(form_.direction);
    double ay = 0.0, az = 0.0;
    // If the conversion fails, the views keep their angles. The results are radians and are passed
    // on in degrees: 1.5708 becomes about 90.
    if (directionToRotationAngles(typed * -1.0, ay, az))
        viewManager_.set3DViewAngles(0.0, ay * degreesPerRadian, az * degreesPerRadian, true);
}

void QxEyeDirectionHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    Qx3DPoint p;
    if (!pointUnderMouse(view, point, p))
        return;
    // The form holds coordinates of the current user system, so the click is converted before it
    // is stored.
    const QxCurrentSystem system = currentSystemOf(*viewManager_.document());
    const QxFloat3 shown = QxFormCoordinates::shownPoint(system, p);
    if (form_.nextClickGivesEye) {
        form_.eye = shown;
    } else {
        band_.remove();
        // Gaze point minus eye, both in shown coordinates: eye (1, 2, 3) and click (4, 6, 3) give
        // (3, 4, 0). The length stays as clicked.
        for (int k = 0; k < 3; ++k)
            form_.direction[k] = shown[k] - form_.eye[k];
        marker_->setSegment(Qx3DSegment(form_.getEyePoint(), p));
        viewManager_.redrawMovingFigures({marker_.get()});
    }
    form_.nextClickGivesEye = !form_.nextClickGivesEye;
    if (window_) {
        // The focused field agrees with the flag just flipped, so a focus report to the form would
        // set the same value again.
        window_->focusField(form_.nextClickGivesEye ? QxEyeDirectionForm::eyeIds[0]
                                                    : QxEyeDirectionForm::directionIds[0]);
        window_->showFormValues();
    }
}

void QxEyeDirectionHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    if (form_.nextClickGivesEye)
        return;
    // Projected anew on each move, so the line also starts correctly after the eye point was typed
    // over.
    const auto [x, y] = screenPixel(view, form_.getEyePoint());
    band_.showLine(view, x, y, point.x, point.y);
}

// Takes back the first click only as far as the order goes: the next left click gives the eye
// again, while the stored eye point stays until then.
void QxEyeDirectionHandler::onRButtonDown(QxMousePoint&, QxInteractionView&) {
    if (form_.nextClickGivesEye)
        return;
    band_.remove();
    form_.nextClickGivesEye = true;
    if (window_)
        window_->focusField(QxEyeDirectionForm::eyeIds[0]);
}

void QxEyeDirectionHandler::onLButtonDblClk(QxMousePoint&, QxInteractionView&) {
    confirmOptionDialog(window_.get());
}

void QxEyeDirectionHandler::onRButtonDblClk(QxMousePoint&, QxInteractionView&) {
    confirmOptionDialog(window_.get());
}

void QxEyeDirectionHandler::getHelpText(std::u16string& text) {
    text = u"左クリック：新しい視点位置と注視点間の距離を2点で指定します。"
           u"右クリック：始点を解除します。";
}
