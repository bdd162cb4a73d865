/*
 * Adds the turn of a mouse drag to the rotation the drag started from. The view measures the drag
 * in degrees, both rotations become matrices, and their product is read back as three angles.
 */
#include "operations/QxRotationDrag.h"

#include "geometry/QxPlaneFitting.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"
#include "interaction/QxAxisManipulator.h"
#include "interaction/QxInteractionView.h"

Qx3DPoint rotationDragAngles(QxInteractionView& view, int handle, const QxMousePoint& press,
                             const QxMousePoint& current, const QxMousePoint& previous,
                             const Qx3DPoint& pivot, const Qx3DPoint& start) {
    constexpr double degree = 0.0174532925199433;
    const int restriction = view.rotationRestriction;
    const int forced = QxAxisManipulator::rotationModeOfPart(handle);
    // A highlighted part overrides the view's own restriction for this one measurement; the saved
    // value is put back right after it.
    if (forced != -1)
        view.rotationRestriction = forced;
    double ax = 0;
    double ay = 0;
    double az = 0;
    view.get3DRotationByMouseDrag(ax, ay, az, press.x, press.y, current.x, current.y, previous.x,
                                  previous.y, pivot);
    view.rotationRestriction = restriction;

    Qx3DTMatrix drag;
    makeRotationMatrix(drag, ax * degree, ay * degree, az * degree);
    Qx3DTMatrix begin;
    makeRotationMatrix(begin, start.x, start.y, start.z);
    // The start rotation acts first, the drag after it. Angles add up directly only about a shared
    // axis: 90 and then 30 degrees about Z give 120.
    const Qx3DTMatrix total = drag * begin;
    const Qx3DPoint xImage(total(0, 0), total(1, 0), total(2, 0));
    const Qx3DPoint zImage(total(0, 2), total(1, 2), total(2, 2));
    double x = 0;
    double y = 0;
    double z = 0;
    getFrameRotationAngles(xImage, zImage, x, y, z);
    return {normalizeAngle(x), normalizeAngle(y), normalizeAngle(z)};
}
