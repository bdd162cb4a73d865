/*
 * Moves the main view's camera to the pose a camera path gives for one animation frame.
 * moveCameraAlongPath first has the path in the settings checked against the document, then
 * computes the pose, and only then locks drawing and changes the camera, so a missing path, shape
 * or view returns before anything is locked.
 */
#include "animation/QxAnimationCameraPath.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxAnimationSettings.h"
#include "document/QxViewManagerServices.h"
#include "figures/basic/QxCameraPath.h"
#include "figures/basic/QxCameraPathFigure.h"
#include "geometry/QxCamera.h"
#include "interaction/QxInteractionView.h"

#include <algorithm>
#include <vector>

namespace {

constexpr double cameraPathDegreesPerRadian = 57.2957795130823;

Qx3DPoint cameraPathBlend(const Qx3DPoint& a, const Qx3DPoint& b, double u) {
    const double v = 1.0 - u;
    return Qx3DPoint(v * a.x + u * b.x, v * a.y + u * b.y, v * a.z + u * b.z);
}

} // namespace

bool cameraPathPoseAtFrame(const QxCameraPath& path, int frame, int frameCount,
                           QxCameraPathPose& pose) {
    const std::vector<Qx3DPoint>& p = path.getVertices();
    const int k = path.getVertexCount();
    if (k < 1)
        return false;
    double length = 0.0;
    for (int i = 1; i < k; ++i)
        length += (p[i] - p[i - 1]).length();
    // Frames count from 1, so frame 1 sits at the start and frame frameCount at the full length:
    // with length 10 and 5 frames, frame 3 gives 10 * 2 / 4 = 5.
    const double target =
        frameCount > 1 ? length * static_cast<double>(frame - 1) / (frameCount - 1) : 0.0;

    Qx3DPoint d0, d1, u0, u1;
    double reached = 0.0;
    // Finds the first segment whose end reaches the target. With segments of 4 and 6 and target 5,
    // the second one runs from 4 to 10 and u is (5 - 4) / 6, about 0.17.
    for (int i = 1; i < k; ++i) {
        const double before = reached;
        reached += (p[i] - p[i - 1]).length();
        if (reached >= target) {
            const double span = reached - before;
            const double u = span > 0.0 ? (target - before) / span : 0.0;
            path.getDirection(i - 1, d0);
            path.getDirection(i, d1);
            path.getUpper(i - 1, u0);
            path.getUpper(i, u1);
            pose.eye = cameraPathBlend(p[i - 1], p[i], u);
            pose.direction = cameraPathBlend(d0, d1, u);
            pose.up = cameraPathBlend(u0, u1, u);
            return true;
        }
    }
    // Reached with a single station, or when the target lies beyond the summed length, as it can
    // for a frame after frameCount.
    pose.eye = p[k - 1];
    path.getDirection(k - 1, pose.direction);
    path.getUpper(k - 1, pose.up);
    return true;
}

QxModelFigure* validAnimationCameraPath(QxViewManagerServices& views) {
    QxAnimationSettings& settings = views.animationSettings();
    QxModelFigure* path = settings.cameraPath;
    if (!path)
        return nullptr;
    CMy3DViewDoc* document = views.document();
    bool listed = false;
    if (document) {
        const std::vector<QxModelFigure*>& figures = document->getFigureList();
        // The list search must come before getType: a path that is no longer listed may point to a
        // deleted figure, and && then keeps it from being dereferenced.
        listed = std::find(figures.begin(), figures.end(), path) != figures.end() &&
                 path->getType() == kFigureCameraPath;
    }
    if (!listed) {
        settings.cameraPath = nullptr;
        settings.viewpointMode = 0;
        return nullptr;
    }
    return path;
}

void moveCameraAlongPath(QxViewManagerServices& views, int frame) {
    QxModelFigure* figure = validAnimationCameraPath(views);
    if (!figure)
        return;
    const auto* path = dynamic_cast<const QxCameraPath*>(figure->getShape());
    QxCameraPathPose pose;
    if (!path || !cameraPathPoseAtFrame(*path, frame, views.animationSettings().frameCount, pose))
        return;
    QxInteractionView* main = views.getMainInteractionView();
    if (!main)
        return;
    views.redraw(false);
    views.lockDrawing();
    bool placed = false;
    double a1 = 0.0, a2 = 0.0, a3 = 0.0;
    main->changeCamera([&](QxCamera& camera) {
        if (!camera.perspective && main->viewType == 6) {
            camera.perspective = true;
            // perspectiveAngle is in radians while the setter takes degrees, hence the factor.
            camera.setPerspectiveAngle(camera.perspectiveAngle * cameraPathDegreesPerRadian);
        }
        // A pose the camera refuses leaves the camera where it was.
        const QxCamera before = camera;
        placed = camera.setEyePointAndDirection(pose.eye, pose.direction, pose.up, a1, a2, a3);
        if (!placed) {
            // The copy already has the perspective switch in it, so a refused pose undoes the move
            // but not the change of projection.
            const bool perspective = camera.perspective;
            camera = before;
            camera.perspective = perspective;
        }
    });
    if (placed)
        views.set3DViewAngles(a1, a2, a3, false);
    views.unlockDrawing();
    main->redrawNow();
}
