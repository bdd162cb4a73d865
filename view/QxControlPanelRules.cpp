/*
 * Pure calculations that turn panel sizes and mouse positions into scales, zoom factors and
 * shifts. The side ratios from panelScale and areaScale feed the rest: the caller passes the
 * former on as r, while managerFrame and planeShift work out the latter themselves. No state is
 * kept between calls, so start points, start zoom and wrap counts come from the caller each time.
 * Degenerate sizes yield a neutral result instead of a division by zero.
 */
#include "view/QxControlPanelRules.h"

#include "geometry/QxCamera.h"
#include "geometry/QxGeometricQueries.h"
#include "view/QxViewAxisProjection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace QxControlPanelRules {

double panelScale(Size manager, Size panel) {
    if (panel.width <= 0 || panel.height <= 0)
        return 1.0;
    // A 1200 x 800 manager and a 200 x 200 panel give ratios 6 and 4, so the result is 4.
    return std::min(static_cast<double>(manager.width) / panel.width,
                    static_cast<double>(manager.height) / panel.height);
}

double areaScale(Size manager, Size area) {
    if (area.width <= 0 || area.height <= 0)
        return 1.0;
    return std::max(static_cast<double>(manager.width) / area.width,
                    static_cast<double>(manager.height) / area.height);
}

bool usableRatio(Size size) {
    // The width test must come first, since it guards the division. A zero height fails the ratio
    // test.
    return size.width > 0 && static_cast<double>(size.height) / size.width >= 0.00005;
}

Rect managerFrame(Size manager, Size area) {
    if (!usableRatio(manager) || !usableRatio(area))
        return {};
    // For a 1200 x 800 manager in a 200 x 200 area, s is 6: the frame is 200 x 133 at (0, 33).
    const double s = areaScale(manager, area);
    Rect frame;
    frame.width = static_cast<int>(manager.width / s);
    frame.height = static_cast<int>(manager.height / s);
    frame.x = (area.width - frame.width) / 2;
    frame.y = (area.height - frame.height) / 2;
    return frame;
}

void indicator(double angle1, double angle2, double angle3, Size area, IndicatorAxis axes[3]) {
    const int length = std::min(area.width, area.height) / 3;
    for (int axis = 0; axis < 3; ++axis) {
        const auto [right, up, towardsViewer] = projectViewAxis(axis, angle1, angle2, angle3);
        IndicatorAxis& a = axes[axis];
        a.dx = static_cast<int>(length * right);
        a.dy = -static_cast<int>(length * up);
        // The small margin keeps an axis lying in the view plane solid despite rounding noise.
        a.dotted = towardsViewer < -0.00001;
        a.labelX = static_cast<int>((length + 10) * right);
        a.labelY = -static_cast<int>((length + 10) * up);
    }
}

double dragZoom(double startZoom, int startY, int y, int areaHeight) {
    if (areaHeight <= 0)
        return startZoom;
    // Dragging up shrinks the zoom: from y 100 to 50 in a height of 200, a start zoom of 2 becomes
    // (1 - 0.25) * 2 = 1.5.
    const double zoom = (1.0 - static_cast<double>(startY - y) / areaHeight) * startZoom;
    return std::max(zoom, 0.01);
}

ZoomStep zoomRelease(int startX, int startY, int x, int y, double r, Size mainView) {
    ZoomStep step;
    // One short side is enough for a click, so a 50 x 1 drag counts as one. It also keeps dx and
    // dy below from being zero for a nonzero r.
    if (std::abs(x - startX) < 2 || std::abs(y - startY) < 2) {
        step.centreX = x * r;
        step.centreY = y * r;
        step.factor = 1.5;
        return step;
    }
    const double dx = std::abs((x - startX) * r);
    const double dy = std::abs((y - startY) * r);
    step.centreX = (startX + x) * r / 2.0;
    step.centreY = (startY + y) * r / 2.0;
    // The smaller ratio keeps the whole rectangle visible. With r = 4, a 50 x 20 drag covers 200 x
    // 80; in an 800 x 600 view the ratios are 4 and 7.5, so the factor is 4.
    step.factor = std::min(mainView.width / dx, mainView.height / dy);
    return step;
}

ZoomStep zoomOutClick(int x, int y, double r) {
    return {x * r, y * r, 1.0 / 1.5};
}

bool planeShift(int dx, int dy, Size manager, Size area, double left, double right, double bottom,
                double top, bool perspective, double& shift) {
    if (!usableRatio(area) || !usableRatio(manager))
        return false;
    const double s = areaScale(manager, area);
    // Multiplying by s turns area pixels into manager pixels. With a width of 1200, s = 6 and a
    // view window 20 wide, dx = 10 shifts by 10 / 1200 * 20 * 6 = 1.
    double a = static_cast<double>(dx) / manager.width * (right - left) * s;
    double b = static_cast<double>(dy) / manager.height * (bottom - top) * s;
    if (perspective) {
        a *= 10.0;
        b *= 10.0;
    }
    shift = a + b;
    return true;
}

Qx3DPoint centreShift(const QxCamera& camera, double x, double y, int width, int height,
                      const double box[6]) {
    const double w = std::max(width, 1);
    const double h = std::max(height, 1);
    if (!camera.perspective)
        return camera.screenToWorld(x, y) - camera.screenToWorld(w / 2, h / 2);
    const Qx3DPoint centre((box[0] + box[3]) / 2, (box[1] + box[4]) / 2, (box[2] + box[5]) / 2);
    const Qx3DSegment central = camera.getScreenLine(w / 2, h / 2);
    const Qx3DPoint normal = central.getEnd() - central.getStart();
    // A ray that gives no intersection is replaced by the box centre. If both fail, the shift is
    // zero.
    Qx3DPoint target = centre;
    if (!intersectSegmentWithPlane(camera.getScreenLine(x, y), target, centre, normal))
        target = centre;
    Qx3DPoint middle = centre;
    if (!intersectSegmentWithPlane(central, middle, centre, normal))
        middle = centre;
    return target - middle;
}

int toMainPixels(int panelPixels, double r) {
    return static_cast<int>(std::trunc(panelPixels * r));
}

// The landing positions 3 and side - 3 lie outside the trigger zones, so a wrap doesn't set off
// the opposite one. On a 1920 wide screen, x = 1 becomes 1917 with the count lowered by one, an
// effective position of -3. Both directions are tested separately, so a corner can wrap both.
CursorWrap wrapCursor(int x, int y, int screenWidth, int screenHeight, int countX, int countY) {
    CursorWrap wrap{false, x, y, countX, countY};
    if (x < 2) {
        wrap.x = screenWidth - 3;
        --wrap.countX;
        wrap.moved = true;
    } else if (x > screenWidth - 2) {
        wrap.x = 3;
        ++wrap.countX;
        wrap.moved = true;
    }
    if (y < 2) {
        wrap.y = screenHeight - 3;
        --wrap.countY;
        wrap.moved = true;
    } else if (y > screenHeight - 2) {
        wrap.y = 3;
        ++wrap.countY;
        wrap.moved = true;
    }
    return wrap;
}

} // namespace QxControlPanelRules
