/*
 * Uses the main view as a workbench for turning file cameras into eye positions. The view's camera
 * is saved and switched to perspective if needed; then each file camera is applied to it and the
 * resulting state is copied into a new viewpoint owned by the document. The saved camera is put
 * back after the loop, so the steps inside may change the view freely. All of this goes through
 * the view manager, and without one, or without cameras, nothing is touched.
 */
#include "exchange/threeds/Qx3dsCameraStep.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "document/QxViewpoint.h"
#include "exchange/threeds/Qx3dsMainView.h"
#include "figures/core/QxModelFigure.h"
#include "geometry/QxCamera.h"
#include "geometry/QxRotationAngles.h"

#include <memory>

namespace {

inline constexpr double k3dsRadiansToDegrees = 57.2957795130823;

// Maximum x, y, z, then minimum x, y, z of the figures' boxes.
void figuresBox3ds(const std::vector<QxModelFigure*>& figures, double box[6]) {
    // The box starts inside out, so the first figure's box replaces all six values. Maxima come
    // first, in the order getBoundingBox fills them.
    for (int i = 0; i < 3; ++i) {
        box[i] = -9999999999.0;
        box[i + 3] = 9999999999.0;
    }
    for (const QxModelFigure* figure : figures) {
        double b[6];
        figure->getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
        for (int i = 0; i < 3; ++i) {
            box[i] = std::max(box[i], b[i]);
            box[i + 3] = std::min(box[i + 3], b[i + 3]);
        }
    }
}

// The perspective angle of a lens value: half of it, within 0.01 … 90.
double halfLensAngle3ds(float lens) {
    // A lens of 50 gives 25, 200 gives 100 and is cut to 90, and 0 is raised to 0.01.
    double h = static_cast<double>(lens) * 0.5;
    if (h > 90.0)
        h = 90.0;
    else if (h < 0.01)
        h = static_cast<double>(0.01f);
    return h;
}

} // namespace

void apply3dsCameras(CMy3DViewDoc& document, const std::vector<QxModelFigure*>& figures,
                     const std::vector<Qx3dsCamera>& cameras) {
    QxViewManagerServices* views = document.viewManager();
    if (cameras.empty() || views == nullptr || mainViewCamera3ds(*views) == nullptr)
        return;
    double box[6];
    figuresBox3ds(figures, box);

    // The whole camera is kept (pan included), so the main view looks as
    // before afterwards.
    const QxCamera saved = *mainViewCamera3ds(*views);
    // The stored angle is in radians, the call takes degrees.
    if (!saved.perspective)
        setMainViewPerspective3ds(*views, saved.perspectiveAngle * k3dsRadiansToDegrees);

    for (const Qx3dsCamera& camera : cameras) {
        const Qx3DPoint d = camera.target - camera.position;
        const double h = halfLensAngle3ds(camera.lens);
        if (mainViewType3ds(*views) == 6)
            changeMainViewCamera3ds(*views, [&](QxCamera& c) {
                c.perspective = true;
                c.setPerspectiveAngle(h);
            });
        views->setViewRangeByBox(box);
        // The first argument is the direction from eye to target, not the target point.
        changeMainViewCamera3ds(
            *views, [&](QxCamera& c) { c.setEyePointAndObservationPoint(d, camera.position); });
        double a = 0.0;
        double b = 0.0;
        // The angles are taken from the reversed direction, target to eye. They come back in
        // radians, whereas the roll is passed on unconverted.
        directionToRotationAngles(Qx3DPoint(-d.x, -d.y, -d.z), a, b);
        views->set3DViewAngles(camera.roll, b * k3dsRadiansToDegrees, a * k3dsRadiansToDegrees,
                               false);
        // Has to follow the range, eye point and angle calls, since it copies whatever the main
        // view holds at this moment.
        auto eye = std::make_unique<QxViewpoint>(camera.name);
        eye->setFromCamera(*mainViewCamera3ds(*views));
        document.getEyePositions().push_back(std::move(eye));
    }

    changeMainViewCamera3ds(*views, [&](QxCamera& c) { c = saved; });
    views->set3DViewAngles(saved.viewAngle1, saved.viewAngle2, saved.viewAngle3, false);
    views->refreshEyePositionList();
}
