// Navigation by mouse: turn, roll and pan with the navigation button, the
// wheel's zoom and turns, the sphere zoom (Shift + navigation button), the
// axis indicator's hover and clicks, and cursor wrapping at the screen edges.
#include "view/Qx3DView.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxApplicationOptions.h"
#include "geometry/QxCamera.h"
#include "geometry/QxGeometricQueries.h"
#include "geometry/QxGeometryConstants.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"
#include "view/QxAltReleaseFilter.h"
#include "view/QxAxisIndicator.h"
#include "view/QxGLViewEngine.h"
#include "view/QxZoomSphereDrawer.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double degreesPerRadian = 180.0 / std::numbers::pi;
constexpr int sphereOverlayMode = 1000;

// Into -180..180; ±180 stay.
double wrapDegrees(double a) {
    if (a > 180.0)
        return std::fmod(a + 180.0, 360.0) - 180.0;
    if (a < -180.0)
        return std::fmod(a - 180.0, -360.0) + 180.0;
    return a;
}

Qx3DPoint transformPoint(const Qx3DTMatrix& m, const Qx3DPoint& p) {
    const double* e = m.data();
    return {e[0] * p.x + e[1] * p.y + e[2] * p.z + e[3],
            e[4] * p.x + e[5] * p.y + e[6] * p.z + e[7],
            e[8] * p.x + e[9] * p.y + e[10] * p.z + e[11]};
}

Qx3DPoint transformDirection(const Qx3DTMatrix& m, const Qx3DPoint& v) {
    const double* e = m.data();
    return {e[0] * v.x + e[1] * v.y + e[2] * v.z, e[4] * v.x + e[5] * v.y + e[6] * v.z,
            e[8] * v.x + e[9] * v.y + e[10] * v.z};
}

void shiftBox(double box[6], const Qx3DPoint& d) {
    box[0] += d.x;
    box[1] += d.y;
    box[2] += d.z;
    box[3] += d.x;
    box[4] += d.y;
    box[5] += d.z;
}

// Idle colours of the indicator's parts in its colour order: bits 1, 4, 16,
// 2, 8, 32.
constexpr std::uint8_t indicatorBits[6] = {1, 4, 16, 2, 8, 32};
constexpr std::uint32_t indicatorIdle[6] = {0x6464FF, 0x64FF64, 0xFF6464,
                                            0x6464FF, 0x64FF64, 0xFF6464};
constexpr std::uint32_t indicatorHoverColour = 0x00FFFF;

// The screen holding a global (logical) position, else the widget's.
QScreen* screenHolding(const QWidget& widget, const QPoint& global) {
    if (QScreen* s = QGuiApplication::screenAt(global))
        return s;
    return widget.screen();
}
} // namespace

// ---- Helpers shared by the navigation bodies ----

namespace {
struct ClientSize {
    int width;
    int height;
};

ClientSize clientSizeOf(const Qx3DView& view) {
    return {std::max(1, view.clientWidth()), std::max(1, view.clientHeight())};
}

// The radius of the sphere through the foot of the perpendicular from the
// centre onto the pick ray under (x, y); false without a foot.
bool sphereRadiusAt(const QxCamera& camera, const Qx3DPoint& centre, int x, int y, double& radius) {
    const Qx3DSegment ray = camera.getScreenLine(x, y);
    Qx3DPoint foot;
    if (!projectPointOntoSegment(centre, foot, ray))
        return false;
    radius = (centre - foot).length();
    return true;
}
} // namespace

namespace {
// The end of navigation's own capture is no loss for the mouse operation, so
// it is released without the capture-lost report.
void endNavigationCapture(Qx3DView& view) {
    if (QWidget::mouseGrabber() == &view)
        view.releaseMouse();
    view.mouseCaptured = false;
}
} // namespace

void Qx3DView::recordNavigationStart(int x, int y) {
    navigationStart.x = x;
    navigationStart.y = y;
    navigationStart.angle1 = viewAngle1;
    navigationStart.angle2 = viewAngle2;
    navigationStart.angle3 = viewAngle3;
    const QxCamera& cam = camera();
    navigationStart.panX = cam.panX;
    navigationStart.panY = cam.panY;
    double* b = navigationStart.box;
    if (engine)
        engine->getViewBounds(b[0], b[1], b[2], b[3], b[4], b[5]);
}

void Qx3DView::beginNavigation(int x, int y) {
    setFocus(Qt::MouseFocusReason);
    if (viewManager && viewManager->getActiveView() != this)
        viewManager->setActiveView(this);
    if (navigating)
        return;
    navigating = true;
    sphereZooming = false;
    const Qt::KeyboardModifiers keys = QGuiApplication::keyboardModifiers();

    if (keys & Qt::ShiftModifier) {
        // Sphere zoom: the centre is a point on a figure's surface, whatever
        // the view snaps to otherwise.
        struct SnapGuard {
            Qx3DView& view;
            bool figures = view.snapOnFigures;
            int kind = view.figureSnapKind;
            bool plane = view.snapOnPlane;
            bool cursor = view.snapOn3DCursor;
            ~SnapGuard() {
                view.snapOnFigures = figures;
                view.figureSnapKind = kind;
                view.snapOnPlane = plane;
                view.snapOn3DCursor = cursor;
            }
        };
        Qx3DPoint point;
        bool found = false;
        {
            SnapGuard guard{*this};
            snapOnFigures = true;
            figureSnapKind = 0;
            snapOnPlane = false;
            snapOn3DCursor = false;
            Qx3DPoint normal;
            int figureIndex = -1;
            int partKind = 0;
            found = get3DPointByMouse(point, normal, figureIndex, partKind, x, y);
        }
        if (!found) {
            navigating = false;
            return;
        }
        if (!sphereOverlay)
            sphereOverlay = std::make_unique<QxZoomSphereDrawer>(sphereOverlayMode, viewManager);
        sphereOverlay->setCentre(point);
        sphereOverlay->radius = 0.0;
        if (viewManager)
            viewManager->addTemporaryDrawer(sphereOverlay.get());
        sphereCentre = point;
        sphereZooming = true;
        captureMouse();
        return;
    }

    panning = false;
    rolling = false;
    navigationCursorShown = true;
    captureMouse();
    wrapCursor = true;
    wrapCountX = 0;
    wrapCountY = 0;
    recordNavigationStart(x, y);
    if (keys & Qt::ControlModifier) {
        panning = true;
    } else if (keys & Qt::AltModifier) {
        swallowAltUp = false;
        rolling = true;
        QxAltReleaseFilter::watch(this);
    }
}

void Qx3DView::navigationMove(int rawX, int rawY) {
    if (!navigating)
        return;
    QxCamera& cam = camera();
    const ClientSize client = clientSizeOf(*this);

    if (sphereZooming) {
        double radius = 0.0;
        if (!sphereOverlay || !sphereRadiusAt(cam, sphereCentre, rawX, rawY, radius))
            return;
        sphereOverlay->radius = radius;
        if (viewManager)
            viewManager->redraw(true);
        return;
    }

    // Wrapped screen widths and heights make the drag unbounded.
    int x = rawX;
    int y = rawY;
    if (wrapCountX != 0 || wrapCountY != 0) {
        const QScreen* s = screen();
        const double ratio = devicePixelRatioF();
        if (s) {
            x += static_cast<int>(std::lround(wrapCountX * s->geometry().width() * ratio));
            y += static_cast<int>(std::lround(wrapCountY * s->geometry().height() * ratio));
        }
    }
    const bool turntable = !viewManager || viewManager->getRotateEyeDirection() == 0;
    const NavigationStart& start = navigationStart;

    if (viewType == 6 && !panning) {
        if (rolling) {
            swallowAltUp = true;
            QxAltReleaseFilter::watch(this);
            if (turntable) {
                double d = static_cast<double>(x - start.x) / client.width * 360.0;
                if (start.angle2 < -90.0 || start.angle2 > 90.0)
                    d = -d;
                const double third = wrapDegrees(start.angle3 - d);
                if (viewManager)
                    viewManager->set3DViewAngles(0.0, start.angle2, third, true);
            } else {
                const double cx = client.width / 2.0;
                const double cy = client.height / 2.0;
                const Qx3DPoint s(start.x - cx, start.y - cy, 0.0);
                const Qx3DPoint k(x - cx, y - cy, 0.0);
                if (s.length() < 1e-12 || k.length() < 1e-12)
                    return;
                const double cosine =
                    std::clamp(Qx3DPoint::dot(s.normalized(), k.normalized()), -1.0, 1.0);
                const double angle = std::acos(cosine) * degreesPerRadian;
                const double turn = Qx3DPoint::cross(s, k).z > 0.0 ? angle : -angle;
                const double first = wrapDegrees(start.angle1 + turn);
                if (viewManager)
                    viewManager->set3DViewAngles(first, start.angle2, start.angle3, true);
            }
        } else if (turntable) {
            double h = static_cast<double>(x - start.x) / client.width * 360.0;
            if (start.angle2 < -90.0 || start.angle2 > 90.0)
                h = -h;
            const double v = static_cast<double>(y - start.y) / client.height * 360.0;
            const double second = wrapDegrees(start.angle2 - v);
            const double third = wrapDegrees(start.angle3 - h);
            if (viewManager)
                viewManager->set3DViewAngles(0.0, second, third, true);
        } else {
            // Trackball: incremental, about the axis perpendicular to the drag.
            const int dx = x - navigationStart.x;
            const int dy = y - navigationStart.y;
            navigationStart.x = x;
            navigationStart.y = y;
            Qx3DTMatrix m;
            cam.getViewMatrix(m);
            const Qx3DPoint origin = transformPoint(m, Qx3DPoint(0, 0, 0));
            const Qx3DPoint xAxis = transformPoint(m, Qx3DPoint(1, 0, 0)) - origin;
            const Qx3DPoint yAxis = transformPoint(m, Qx3DPoint(0, 1, 0)) - origin;
            const Qx3DPoint zAxis = transformPoint(m, Qx3DPoint(0, 0, 1)) - origin;
            const Qx3DPoint drag =
                -static_cast<double>(dx) * xAxis + static_cast<double>(dy) * yAxis;
            Qx3DPoint axis = Qx3DPoint::cross(drag, zAxis).normalized();
            if (axis.length() < 1e-12)
                return;
            if (viewManager && viewManager->document())
                axis = viewManager->document()->worldToUcsVector(axis);
            const double angle =
                -std::numbers::pi * drag.length() / std::min(client.width, client.height);
            Qx3DTMatrix turn;
            if (!makeAxisRotationMatrix(turn, angle, axis))
                return;
            Qx3DTMatrix current;
            makeRotationMatrix(current, viewAngle1 / degreesPerRadian,
                               viewAngle2 / degreesPerRadian, viewAngle3 / degreesPerRadian);
            const Qx3DTMatrix product = turn * current;
            double ax = 0.0, ay = 0.0, az = 0.0;
            if (!getFrameRotationAngles(transformDirection(product, Qx3DPoint(1, 0, 0)),
                                        transformDirection(product, Qx3DPoint(0, 0, 1)), ax, ay,
                                        az))
                return;
            if (viewManager)
                viewManager->set3DViewAngles(ax * degreesPerRadian, ay * degreesPerRadian,
                                             az * degreesPerRadian, true);
        }
        redrawNow();
        return;
    }

    // Pan: the scene follows the cursor.
    const double dx = x - start.x;
    const double dy = y - start.y;
    Qx3DPoint move;
    if (cam.perspective) {
        Qx3DPoint eye, direction, up;
        if (!cam.getEyePointAndDirection(eye, direction, up))
            return;
        direction = direction.normalized();
        up = up.normalized();
        const Qx3DPoint side = Qx3DPoint::cross(direction, up);
        move = side * (dx / client.width * (cam.right - cam.left) * -20.0) +
               up * (dy / client.height * (cam.bottom - cam.top) * -20.0);
    } else {
        move = cam.screenToWorld(start.x, start.y) - cam.screenToWorld(x, y);
    }
    double box[6];
    std::copy(start.box, start.box + 6, box);
    shiftBox(box, move);
    if (engine)
        engine->setViewRangeByBox(box[0], box[1], box[2], box[3], box[4], box[5]);
    redrawNow();
}

void Qx3DView::endNavigation(int x, int y) {
    if (!navigating)
        return;
    navigating = false;
    if (sphereZooming) {
        sphereZooming = false;
        if (viewManager && sphereOverlay)
            viewManager->removeTemporaryDrawer(sphereOverlay.get());
        endNavigationCapture(*this);
        double radius = 0.0;
        if (!sphereRadiusAt(camera(), sphereCentre, x, y, radius))
            return;
        // The cube inscribed in the sphere.
        const double h = radius / std::sqrt(3.0);
        const double box[6] = {sphereCentre.x + h, sphereCentre.y + h, sphereCentre.z + h,
                               sphereCentre.x - h, sphereCentre.y - h, sphereCentre.z - h};
        if (viewManager)
            viewManager->setViewRangeByBox(box);
        if (engine)
            engine->setZoomAndPan(1.0, 0.0, 0.0);
        if (viewManager)
            viewManager->redraw(true);
        return;
    }
    panning = false;
    rolling = false;
    navigationCursorShown = false;
    endNavigationCapture(*this);
    wrapCursor = false;
}

void Qx3DView::onNavigationCaptureLost() {
    if (!navigating)
        return;
    navigating = false;
    if (sphereZooming) {
        sphereZooming = false;
        if (viewManager && sphereOverlay)
            viewManager->removeTemporaryDrawer(sphereOverlay.get());
    } else {
        panning = false;
        rolling = false;
        navigationCursorShown = false;
        wrapCursor = false;
    }
    endNavigationCapture(*this);
}

void Qx3DView::setNavigationPanning(bool on, int x, int y) {
    if (!navigating || sphereZooming)
        return;
    panning = on;
    recordNavigationStart(x, y);
}

void Qx3DView::wrapNavigationCursor(const QPoint& globalPosition) {
    if (!wrapCursor)
        return;
    QScreen* s = screenHolding(*this, globalPosition);
    if (!s)
        return;
    const QRect area = s->geometry();
    int x = globalPosition.x() - area.x();
    int y = globalPosition.y() - area.y();
    const int width = area.width();
    const int height = area.height();
    bool moved = false;
    if (x < 2) {
        --wrapCountX;
        x = width - 3;
        moved = true;
    } else if (x > width - 2) {
        ++wrapCountX;
        x = 3;
        moved = true;
    }
    if (y < 2) {
        --wrapCountY;
        y = height - 3;
        moved = true;
    } else if (y > height - 2) {
        ++wrapCountY;
        y = 3;
        moved = true;
    }
    if (moved)
        QCursor::setPos(s, area.x() + x, area.y() + y);
}

void Qx3DView::navigationWheel(int delta, int x, int y) {
    const Qt::KeyboardModifiers keys = QGuiApplication::keyboardModifiers();
    const bool turntable = !viewManager || viewManager->getRotateEyeDirection() == 0;
    int mode = 0;
    if (viewType == 6) {
        if (keys & Qt::ShiftModifier) {
            mode = turntable ? 1 : 2;
        } else if (keys & Qt::ControlModifier) {
            mode = turntable ? 1 : 3;
        } else if (keys & Qt::AltModifier) {
            swallowAltUp = true;
            QxAltReleaseFilter::watch(this);
            mode = turntable ? 4 : 5;
        }
    }

    if (mode == 1 || mode == 4) {
        if (!viewManager)
            return;
        if (mode == 1)
            viewManager->set3DViewAngles(viewAngle1, viewAngle2 + std::trunc(delta / 10.0),
                                         viewAngle3, true);
        else
            viewManager->set3DViewAngles(viewAngle1, viewAngle2,
                                         viewAngle3 + std::trunc(-delta / 10.0), true);
        return;
    }
    if (mode != 0) {
        // Turn about one of the axes of the current orientation by 6° a notch.
        Qx3DTMatrix inverse;
        makeRotationMatrixXYZ(inverse, -viewAngle1 / degreesPerRadian,
                              -viewAngle2 / degreesPerRadian, -viewAngle3 / degreesPerRadian);
        const int column = mode == 2 ? 0 : (mode == 3 ? 1 : 2);
        const Qx3DPoint axis(inverse(0, column), inverse(1, column), inverse(2, column));
        const double angle = std::trunc(-delta / 20.0) / degreesPerRadian;
        Qx3DTMatrix turn;
        if (!makeAxisRotationMatrix(turn, angle, axis))
            return;
        const Qx3DTMatrix turned = turn * inverse;
        double ax = 0.0, ay = 0.0, az = 0.0;
        if (!getFrameRotationAnglesXYZ(Qx3DPoint(turned(0, 0), turned(1, 0), turned(2, 0)),
                                       Qx3DPoint(turned(0, 2), turned(1, 2), turned(2, 2)), ax, ay,
                                       az))
            return;
        if (viewManager)
            viewManager->set3DViewAngles(-ax * degreesPerRadian, -ay * degreesPerRadian,
                                         -az * degreesPerRadian, true);
        return;
    }

    // Zoom about the world point under the cursor.
    if (!engine)
        return;
    QxCamera& cam = camera();
    const double e = cam.expandRatio;
    const ClientSize client = clientSizeOf(*this);
    double box[6];
    engine->getViewBounds(box[0], box[1], box[2], box[3], box[4], box[5]);
    Qx3DPoint centre((box[0] + box[3]) / 2, (box[1] + box[4]) / 2, (box[2] + box[5]) / 2);
    Qx3DPoint p = centre;
    if (cam.perspective) {
        const Qx3DSegment central = cam.getScreenLine(client.width / 2.0, client.height / 2.0);
        const Qx3DSegment ray = cam.getScreenLine(x, y);
        const Qx3DPoint normal = central.getEnd() - central.getStart();
        if (!intersectSegmentWithPlane(ray, p, centre, normal))
            p = centre;
    } else {
        p = cam.screenToWorld(x, y);
        centre = cam.screenToWorld(client.width / 2.0, client.height / 2.0);
    }
    const Qx3DPoint offset = (p - centre) * e;
    if (getApplicationOptions().reverseWheelZoom)
        delta = -delta;
    const double w = delta * 1.25 / 1000.0;
    double f = delta < 0 ? (1.0 - w) * e : e / (1.0 + w);
    f = std::clamp(f, 0.001, 100000.0);
    shiftBox(box, offset * ((f - e) / (e * f)));
    engine->setViewRangeByBox(box[0], box[1], box[2], box[3], box[4], box[5]);
    engine->setZoomAndPan(f, 0.0, 0.0);
    redrawNow();
}

// ---- The axis indicator ----

namespace {
void paintIndicatorParts(QxAxisIndicator& indicator, std::uint8_t bits) {
    for (int i = 0; i < 6; ++i)
        indicator.axisColors[i] =
            (bits & indicatorBits[i]) ? indicatorHoverColour : indicatorIdle[i];
}
} // namespace

void Qx3DView::updateIndicatorHover(int x, int y) {
    if (viewType != 6 || navigating || !engine)
        return;
    QxAxisIndicator* indicator = engine->getAxisIndicator();
    if (!indicator)
        return;
    float a1 = 0.0f, a2 = 0.0f, a3 = 0.0f;
    const std::uint8_t bits = indicator->hitTest(x, y, a1, a2, a3);
    if (bits == indicatorHover)
        return;
    paintIndicatorParts(*indicator, bits);
    engine->redrawAxisIndicator();
    indicatorHover = bits;
}

bool Qx3DView::indicatorClick(int x, int y) {
    if (viewType != 6 || indicatorHover == 0 || !engine)
        return false;
    QxAxisIndicator* indicator = engine->getAxisIndicator();
    if (!indicator)
        return false;
    float a1 = 0.0f, a2 = 0.0f, a3 = 0.0f;
    const std::uint8_t bits = indicator->hitTest(x, y, a1, a2, a3);
    // A single half-axis looks along it; a mix takes the hit test's angles.
    struct AxisView {
        std::uint8_t bit;
        double angles[3];
    };
    static constexpr AxisView axisViews[] = {
        {QxAxisIndicator::plusX, {0, 0, 0}},     {QxAxisIndicator::minusX, {0, 0, 180}},
        {QxAxisIndicator::plusY, {0, 0, 90}},    {QxAxisIndicator::minusY, {0, 0, -90}},
        {QxAxisIndicator::plusZ, {0, -90, -90}}, {QxAxisIndicator::minusZ, {0, 90, 90}},
    };
    double angles[3] = {a1, a2, a3};
    for (const AxisView& v : axisViews) {
        if (v.bit == bits)
            std::copy(v.angles, v.angles + 3, angles);
    }
    if (bits != 0 && viewManager)
        viewManager->set3DViewAngles(angles[0], angles[1], angles[2], true);
    if (bits != indicatorHover) {
        paintIndicatorParts(*indicator, bits);
        engine->redrawAxisIndicator();
        indicatorHover = bits;
    }
    return true;
}
