/*
 * Lays out the bend handle in screen pixels, draws it and hit-tests its cross bar. screenBars
 * projects the user-coordinate axis end and handle point, then adds bars whose size depends on the
 * viewport and not on the distance to the camera. Drawing and hit testing both go through that
 * layout, so a change to the bars belongs there. The public fields are inputs set from outside,
 * and hoveredPart affects the colour only.
 */
#include "operations/QxBendHandleDrawer.h"

#include "figures/core/QxGLEngine.h"
#include "geometry/QxCamera.h"
#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxInteractionView.h"
#include "interaction/QxManipulatorDrawing.h"
#include "interaction/QxManipulatorGeometry.h"

#include <algorithm>
#include <cmath>

namespace bendGeo = QxManipulatorGeometry;

namespace {

// A screen direction (x right, y down) of a user-coordinate direction.
void bendScreenDirection(const QxCamera& camera, const Qx3DPoint& direction, double& dx,
                         double& dy) {
    // A direction pointing straight at the viewer has no screen length; it gives 0, 0, and a bar
    // along it shrinks to a point instead of dividing by zero.
    const Qx3DPoint v = bendGeo::toViewDirection(camera, direction);
    const double length = std::hypot(v.x, v.y);
    dx = length > 1e-12 ? v.x / length : 0.0;
    // View y runs up and pixel y runs down, hence the minus sign.
    dy = length > 1e-12 ? -v.y / length : 0.0;
}

} // namespace

QxBendHandleDrawer::Bars QxBendHandleDrawer::screenBars(const QxCamera& camera,
                                                        const QxInteractionView* view) const {
    const auto* ucs = bendGeo::userCoordinatesOf(view);
    const Qx3DPoint handlePoint = axisEnd + handleVector;
    // At angle 0 the handle vector is zero and has no direction, so yDirection orients the bars.
    Qx3DPoint b = handleVector.length() > 1e-12 ? handleVector.normalized() : yDirection;
    Qx3DPoint e = Qx3DPoint::cross(b, axisDirection);
    if (e.length() > 1e-12)
        e = e.normalized();
    const bendGeo::Projection atHandle = bendGeo::project(camera, ucs, handlePoint, &b, 1);
    const bendGeo::Projection atEnd = bendGeo::project(camera, ucs, axisEnd, &b, 1);
    // A 1000 x 800 viewport gives s = 32: the long bar is 64 pixels long and the short one 16.
    // Below 300 pixels on the shorter side s stays at 12.
    const double s =
        std::max(12.0, std::min(camera.viewportWidth, camera.viewportHeight) / 25.0);
    double bx = 0, by = 0, ex = 0, ey = 0;
    bendScreenDirection(camera, b, bx, by);
    bendScreenDirection(camera, e, ex, ey);
    Bars bars{};
    bars.handleX = atHandle.originX;
    bars.handleY = atHandle.originY;
    bars.endX = atEnd.originX;
    bars.endY = atEnd.originY;
    bars.shortX0 = bars.handleX - bx * s / 4;
    bars.shortY0 = bars.handleY - by * s / 4;
    bars.shortX1 = bars.handleX + bx * s / 4;
    bars.shortY1 = bars.handleY + by * s / 4;
    bars.longX0 = bars.handleX - ex * s;
    bars.longY0 = bars.handleY - ey * s;
    bars.longX1 = bars.handleX + ex * s;
    bars.longY1 = bars.handleY + ey * s;
    return bars;
}

int QxBendHandleDrawer::hitTest(const QxMousePoint& pixel, QxInteractionView& view) const {
    const Bars bars = screenBars(view.camera(), &view);
    // Only the long bar is tested; the stem and the short bar cannot be grabbed.
    const double distance = bendGeo::distanceToSegment(pixel.x, pixel.y, bars.longX0, bars.longY0,
                                                       bars.longX1, bars.longY1);
    return distance < 5.0 ? crossBar : noPart;
}

void QxBendHandleDrawer::drawPart(int& /*load*/, int /*part*/, bool /*wireframe*/,
                                  bool /*selected*/, bool secondPass, QxGLEngine& engine) {
    const QxCamera* camera = engine.getCamera();
    if (secondPass || camera == nullptr)
        return;
    const Bars bars = screenBars(*camera, coordinateView);
    const std::uint32_t white = bendGeo::edgeColour;
    const std::uint32_t cross = hoveredPart == crossBar ? bendGeo::highlightColour : white;
    std::vector<bendGeo::Line> lines;
    lines.push_back({bars.endX, bars.endY, bars.handleX, bars.handleY, white, 0.0});
    lines.push_back({bars.shortX0, bars.shortY0, bars.shortX1, bars.shortY1, white, 0.1});
    lines.push_back({bars.longX0, bars.longY0, bars.longX1, bars.longY1, cross, 0.2});
    QxManipulatorDrawing(engine).drawLines(std::move(lines));
}

