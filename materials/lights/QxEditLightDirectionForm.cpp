/*
 * Keeps the dialog's shown angles and the edit light in the views in step. Drags, Apply, 0 and OK
 * end in setDirection, which reaches every view, while the cursor-axis and view-direction buttons
 * change the main view's light and then read its angles back. The start angles are the light's
 * own, whereas the previous and last angles are shown ones. Zero and a repeated Apply rely on
 * takeStartFromMainView having run first.
 */
#include "materials/lights/QxEditLightDirectionForm.h"

#include "document/CMy3DViewDoc.h"
#include "geometry/QxCamera.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"
#include "materials/lights/QxEditLightAngles.h"
#include "materials/lights/QxEditLightViews.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double lightFormRadians = std::numbers::pi / 180.0;
constexpr double lightFormDegrees = 180.0 / std::numbers::pi;
// Typed angles closer than this to the previous ones count as unchanged.
constexpr double lightFormEditTolerance = 0.00005;

// The Y and Z angles (degrees) of a direction; false for a zero one.
bool lightFormAnglesOf(const Qx3DPoint& direction, double& angleY, double& angleZ) {
    // Separate locals leave the caller's angles untouched when the direction is zero.
    double ay = 0.0;
    double az = 0.0;
    if (!directionToRotationAngles(direction, ay, az))
        return false;
    angleY = ay * lightFormDegrees;
    angleZ = az * lightFormDegrees;
    return true;
}

Qx3DPoint lightFormSinglePrecision(const Qx3DPoint& p) {
    return Qx3DPoint(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
}

} // namespace

QxEditLightDirectionForm::QxEditLightDirectionForm(
    QxEditLightViews& views, const CMy3DViewDoc* document,
    std::function<void(double angles[3])> cursorAngles)
    : views_(views), document_(document), cursorAngles_(std::move(cursorAngles)) {}

bool QxEditLightDirectionForm::followsView() const {
    return views_.lightFollowsView();
}

void QxEditLightDirectionForm::lightToShown(double lightY, double lightZ, double& shownY,
                                            double& shownZ) const {
    if (followsView() || document_ == nullptr) {
        shownY = lightY;
        shownZ = lightZ;
        return;
    }
    // The light has just two angles, so the first is 0; the conversion works in radians and in
    // place.
    double angles[3] = {0.0, lightY * lightFormRadians, lightZ * lightFormRadians};
    document_->worldToUcsAngles(angles);
    shownY = angles[1] * lightFormDegrees;
    shownZ = angles[2] * lightFormDegrees;
}

void QxEditLightDirectionForm::shownToLight(double shownY, double shownZ, double& lightY,
                                            double& lightZ) const {
    if (followsView() || document_ == nullptr) {
        lightY = shownY;
        lightZ = shownZ;
        return;
    }
    double angles[3] = {0.0, shownY * lightFormRadians, shownZ * lightFormRadians};
    document_->ucsToWorldAngles(angles);
    lightY = angles[1] * lightFormDegrees;
    lightZ = angles[2] * lightFormDegrees;
}

void QxEditLightDirectionForm::takeStartFromMainView() {
    views_.mainLightAngles(startY_, startZ_);
}

void QxEditLightDirectionForm::setDirection(double lightY, double lightZ, bool keep) {
    double shownY = 0.0;
    double shownZ = 0.0;
    lightToShown(lightY, lightZ, shownY, shownZ);
    angleY = static_cast<float>(shownY);
    angleZ = static_cast<float>(shownZ);
    views_.setEveryLight(lightY, lightZ, editLightDirection(lightY, lightZ));
    // pressApply passes keep because lastY_ and lastZ_ must survive it. Otherwise they take the
    // float-rounded shown values, so untouched fields compare equal at the next Apply.
    if (!keep) {
        previousY_ = lastY_ = angleY;
        previousZ_ = lastZ_ = angleZ;
    }
    views_.redrawAll();
}

void QxEditLightDirectionForm::trackPoint(int x, int y, int width, int height,
                                          const QxCamera& camera) {
    double lightY = 0.0;
    double lightZ = 0.0;
    editLightAnglesAtPoint(x, y, width, height, lightY, lightZ);
    if (!followsView()) {
        // The point gives the direction in the view's axes; the light is
        // fixed in the world.
        Qx3DTMatrix view;
        camera.getViewMatrix(view);
        const Qx3DPoint world =
            carryEditLightDirection(view, editLightDirection(lightY, lightZ));
        lightFormAnglesOf(world, lightY, lightZ);
    }
    setDirection(lightY, lightZ, false);
}

// Example with shown and light angles equal: start Z 10, typed 30. The first press sets previousZ_
// and lastZ_ to 30; the second finds nothing new and adds 30 − 10, giving 50, and the third gives
// 70. Were lastZ_ overwritten with 50, the next step would grow to 40.
void QxEditLightDirectionForm::pressApply() {
    const double typedY = angleY;
    const double typedZ = angleZ;
    // The tolerance absorbs the rounding of the shown floats, which after a repeated step can
    // differ slightly from the doubles kept here.
    if (std::fabs(typedZ - previousZ_) > lightFormEditTolerance ||
        std::fabs(typedY - previousY_) > lightFormEditTolerance) {
        previousY_ = lastY_ = typedY;
        previousZ_ = lastZ_ = typedZ;
    } else {
        // Nothing typed since the last change: the same step once more.
        previousY_ += lastY_ - startY_;
        previousZ_ += lastZ_ - startZ_;
    }
    double lightY = 0.0;
    double lightZ = 0.0;
    shownToLight(previousY_, previousZ_, lightY, lightZ);
    setDirection(lightY, lightZ, true);
}

void QxEditLightDirectionForm::pressZero() {
    setDirection(startY_, startZ_, false);
}

// Reads the angles back from the view, so a press that set nothing shows the stored direction
// again. previousY_ and previousZ_ stay as they were, so the next Apply takes differing angles as
// typed and sends them to every view.
void QxEditLightDirectionForm::showMainViewAngles() {
    double lightY = 0.0;
    double lightZ = 0.0;
    views_.mainLightAngles(lightY, lightZ);
    double shownY = 0.0;
    double shownZ = 0.0;
    lightToShown(lightY, lightZ, shownY, shownZ);
    angleY = static_cast<float>(shownY);
    angleZ = static_cast<float>(shownZ);
    views_.redrawAll();
}

void QxEditLightDirectionForm::pressCursorAxis() {
    // Without a callback the angles stay 0 and the axis is the world's Z.
    double cursor[3] = {0.0, 0.0, 0.0};
    if (cursorAngles_)
        cursorAngles_(cursor);
    Qx3DTMatrix rotation;
    makeRotationMatrix(rotation, cursor[0] * lightFormRadians, cursor[1] * lightFormRadians,
                       cursor[2] * lightFormRadians);
    Qx3DPoint axis = carryEditLightDirection(rotation, Qx3DPoint(0, 0, 1));
    const QxCamera* camera = views_.mainCamera();
    // The light's angles are view-relative here, so the world axis is first turned into the view's
    // axes.
    if (followsView() && camera != nullptr) {
        Qx3DTMatrix orientation;
        camera->getOrientationMatrix(orientation);
        axis = carryEditLightDirection(orientation, axis);
        axis.normalize();
    }
    double lightY = 0.0;
    double lightZ = 0.0;
    if (lightFormAnglesOf(axis, lightY, lightZ))
        views_.setMainLight(lightY, lightZ, lightFormSinglePrecision(axis));
    showMainViewAngles();
}

void QxEditLightDirectionForm::pressViewDirection() {
    if (followsView()) {
        // Y −90, Z 0 means (cos −90°, 0, −sin −90°) = (0, 0, 1); the literal vector avoids the
        // tiny residue of a computed cosine.
        views_.setMainLight(-90.0, 0.0, Qx3DPoint(0, 0, 1));
    } else if (const QxCamera* camera = views_.mainCamera()) {
        double eye[3] = {camera->viewAngle1 * lightFormRadians,
                         camera->viewAngle2 * lightFormRadians,
                         camera->viewAngle3 * lightFormRadians};
        if (document_ != nullptr)
            document_->ucsToWorldAngles(eye);
        const double lightY = eye[1] * lightFormDegrees;
        const double lightZ = eye[2] * lightFormDegrees;
        views_.setMainLight(lightY, lightZ,
                            lightFormSinglePrecision(editLightDirection(lightY, lightZ)));
    }
    showMainViewAngles();
}

void QxEditLightDirectionForm::pressOk() {
    double lightY = 0.0;
    double lightZ = 0.0;
    // The shown angles are sent again so that a direction set only in the main view reaches every
    // view.
    shownToLight(angleY, angleZ, lightY, lightZ);
    setDirection(lightY, lightZ, true);
    // Set before end(), since the handler's destructor decides by this flag whether to restore the
    // start.
    accepted = true;
    end();
}

void QxEditLightDirectionForm::pressCancel() {
    accepted = false;
    end();
}

void QxEditLightDirectionForm::end() {
    if (endOperation)
        endOperation();
}
