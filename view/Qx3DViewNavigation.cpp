// Navigation by mouse: turn, roll and pan with the navigation button, the
// wheel's zoom and turns, the sphere zoom (Shift + navigation button), the
// axis indicator's hover and clicks, and cursor wrapping at the screen edges.
#include "view/Qx3DView.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxApplicationOptions.h"
#include "geometry/QxCamera.h"
#include "view/QxAltReleaseFilter.h"
#include "view/QxAxisIndicator.h"
#include "view/QxCameraNavigation.h"
#include "view/QxGLViewEngine.h"
#include "view/QxZoomSphereDrawer.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {
// A navigation drag is opened by beginNavigation, applied by navigationMove and closed by
// endNavigation or onNavigationCaptureLost, with navigating guarding each stage. It is either a
// sphere zoom about a picked point or a turn, roll or pan measured from navigationStart.
// wrapNavigationCursor counts the screen edges crossed, and navigationMove adds those widths and
// heights back. New angles go through the view manager, while pans and wheel zooms go to this
// view's engine. The axis indicator's hover and click share indicatorHover, and a click counts
// only after a hover has set it.
constexpr int sphereOverlayMode = 1000;

// Idle colours of the indicator's parts in its colour order: bits 1, 4, 16,
// 2, 8, 32.
constexpr std::uint8_t indicatorBits[6] = {1, 4, 16, 2, 8, 32};
// Entry i here, entry i of indicatorBits and axisColors[i] describe the same part, so the three
// orders must agree.
constexpr std::uint32_t indicatorIdle[6] = {0x6464FF, 0x64FF64, 0xFF6464,
                                            0x6464FF, 0x64FF64, 0xFF6464};
constexpr std::uint32_t indicatorHoverColour = 0x00FFFF;

// The screen holding a global (logical) position, else the widget's.
QScreen* screenHolding(const QWidget& widget, const QPoint& global) {
    // screenAt returns null for a position on no screen, such as a gap between monitors. The
    // fallback may be null as well, so the caller tests the result.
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

// A view collapsed to 0 by 0 counts as 1 by 1, so the navigation arithmetic is never handed a zero
// extent.
ClientSize clientSizeOf(const Qx3DView& view) {
    return {std::max(1, view.clientWidth()), std::max(1, view.clientHeight())};
}

} // namespace

namespace {
// The end of navigation's own capture is no loss for the mouse operation, so
// it is released without the capture-lost report.
void endNavigationCapture(Qx3DView& view) {
    // Another widget may hold the grab by now. Then only the flag is cleared.
    if (QWidget::mouseGrabber() == &view)
        view.releaseMouse();
    view.mouseCaptured = false;
}
} // namespace

// Stores the baseline that turntable turns, rolls and pans are measured from. Working from a fixed
// start, not from the last event, keeps rounding errors from adding up over a long drag.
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

// Focus and the active view are settled before the navigating test, so a second press during a
// drag still does that much but does not restart the drag.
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
            // The view reference must stay the first member: members are initialised in order of
            // declaration, and the four after it read the current settings through it. The
            // destructor writes them back.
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
            // The inner block ends the guard's life right after the pick, so the user's snap
            // settings are back before anything else runs, even if the pick throws.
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
        // With no figure under the cursor the drag is given up before the mouse is captured, so
        // there is nothing to release and later moves are ignored.
        if (!found) {
            navigating = false;
            return;
        }
        // The drawer is made at the first sphere zoom and reused by later ones, so its centre and
        // radius must be set anew each time.
        if (!sphereOverlay)
            sphereOverlay = std::make_unique<QxZoomSphereDrawer>(sphereOverlayMode, viewManager);
        sphereOverlay->setCentre(point);
        sphereOverlay->radius = 0.0;
        // The manager gets a plain pointer while this view keeps ownership. Both ways of ending
        // the drag must therefore remove the drawer again.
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
    // Ctrl is tested first, so Ctrl and Alt together pan. With neither key, both flags stay false
    // and the drag turns the view.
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

    // The raw position is enough here, because beginNavigation switches cursor wrapping on only
    // for the other drags. If no radius can be found, the last one stays and nothing is redrawn.
    if (sphereZooming) {
        double radius = 0.0;
        if (!sphereOverlay ||
            !QxNavigation::sphereRadiusAt(cam, sphereCentre, rawX, rawY, radius))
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
        // Screen geometry is in logical pixels, and the ratio scales it to device pixels. One wrap
        // to the right on a screen 1920 wide at ratio 1.5 adds 1 * 1920 * 1.5 = 2880 to x.
        const QScreen* s = screen();
        const double ratio = devicePixelRatioF();
        if (s) {
            x += static_cast<int>(std::lround(wrapCountX * s->geometry().width() * ratio));
            y += static_cast<int>(std::lround(wrapCountY * s->geometry().height() * ratio));
        }
    }
    const bool turntable = !viewManager || viewManager->getRotateEyeDirection() == 0;
    const NavigationStart& start = navigationStart;

    // Only view type 6 can turn or roll. In any other type the drag pans, whatever key is held.
    if (viewType == 6 && !panning) {
        const QxNavigation::ViewAngles startAngles{start.angle1, start.angle2, start.angle3};
        QxNavigation::ViewAngles angles;
        if (rolling) {
            swallowAltUp = true;
            QxAltReleaseFilter::watch(this);
            // The turntable roll uses only the horizontal distance. The other roll follows the
            // cursor about the centre of the client area, and a failure there leaves the view
            // unchanged.
            if (turntable) {
                angles = QxNavigation::turntableRoll(startAngles, x - start.x, client.width);
            } else if (!QxNavigation::rollAboutCentre(startAngles, start.x, start.y, x, y,
                                                      client.width, client.height, angles)) {
                return;
            }
        } else if (turntable) {
            angles = QxNavigation::turntableTurn(startAngles, x - start.x, y - start.y,
                                                 client.width, client.height);
        } else {
            // Trackball: incremental, about the axis perpendicular to the drag.
            const int dx = x - navigationStart.x;
            // Here the start moves along with the cursor, so the distances are those since the
            // last event: from 100, moves to 110 and 125 give dx 10 and 15. They are applied to
            // the current angles, not to startAngles. The start advances before the step is tried,
            // so the distance of a failed step is dropped.
            const int dy = y - navigationStart.y;
            navigationStart.x = x;
            navigationStart.y = y;
            QxNavigation::AxisConversion toUcs;
            if (viewManager && viewManager->document()) {
                const CMy3DViewDoc* doc = viewManager->document();
                toUcs = [doc](const Qx3DPoint& v) { return doc->worldToUcsVector(v); };
            }
            if (!QxNavigation::trackballStep(cam, {viewAngle1, viewAngle2, viewAngle3}, dx, dy,
                                             client.width, client.height, toUcs, angles))
                return;
        }
        if (viewManager)
            viewManager->set3DViewAngles(angles.first, angles.second, angles.third, true);
        redrawNow();
        return;
    }

    // Pan: the scene follows the cursor.
    Qx3DPoint move;
    if (!QxNavigation::panStep(cam, start.x, start.y, x, y, client.width, client.height, -20.0,
                               move))
        return;
    // The shift is applied to a copy of the box saved at the start, so each event replaces the
    // previous shift instead of adding to it.
    double box[6];
    std::copy(start.box, start.box + 6, box);
    QxNavigation::shiftBox(box, move);
    if (engine)
        engine->setViewRangeByBox(box[0], box[1], box[2], box[3], box[4], box[5]);
    redrawNow();
}

void Qx3DView::endNavigation(int x, int y) {
    if (!navigating)
        return;
    // Cleared before the capture is released, so that an onNavigationCaptureLost call during the
    // release would return at once.
    navigating = false;
    if (sphereZooming) {
        sphereZooming = false;
        if (viewManager && sphereOverlay)
            viewManager->removeTemporaryDrawer(sphereOverlay.get());
        endNavigationCapture(*this);
        double radius = 0.0;
        // The radius is taken afresh from the release position, not from the last move. If none
        // can be found, the view range stays as it was.
        if (!QxNavigation::sphereRadiusAt(camera(), sphereCentre, x, y, radius))
            return;
        double box[6];
        QxNavigation::sphereFitBox(sphereCentre, radius, box);
        if (viewManager)
            viewManager->setViewRangeByBox(box);
        // An earlier zoom or pan would otherwise still act on top of the new box and spoil the
        // fit.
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

// A sphere zoom interrupted here is dropped without changing the view range. A turn or pan keeps
// what its moves have already applied, since nothing is rolled back.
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

// Switches between panning and turning in mid-drag. The fresh start makes the new mode continue
// from the angles and box reached so far, not from those at the press.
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
    // Positions are taken relative to the screen's own corner, because on a desktop with several
    // screens that corner need not be at 0, 0.
    int x = globalPosition.x() - area.x();
    int y = globalPosition.y() - area.y();
    const int width = area.width();
    const int height = area.height();
    bool moved = false;
    // On a screen 1920 wide, x = 1 jumps to 1917 and the count falls by one, so at ratio 1 the
    // drag reads 1917 - 1920 = -3 and runs on almost evenly. The landing points 3 and width - 3
    // lie inside the limits, so a jump does not set off another.
    if (x < 2) {
        --wrapCountX;
        x = width - 3;
        moved = true;
    } else if (x > width - 2) {
        ++wrapCountX;
        x = 3;
        moved = true;
    }
    // Tested apart from x, so a cursor in a corner wraps both ways in a single move.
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
    // Mode 0 zooms, 1 and 4 change one turntable angle, and 2, 3 and 5 turn about one of the
    // view's own axes. Views of a type other than 6 stay at 0 and zoom whatever key is held.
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
        // A delta of 120 adds 12 to the second angle in mode 1 and takes 12 from the third in mode
        // 4. Truncation means that a delta below 10 in size changes nothing.
        if (mode == 1)
            viewManager->set3DViewAngles(viewAngle1, viewAngle2 + std::trunc(delta / 10.0),
                                         viewAngle3, true);
        else
            viewManager->set3DViewAngles(viewAngle1, viewAngle2,
                                         viewAngle3 + std::trunc(-delta / 10.0), true);
        return;
    }
    if (mode != 0) {
        // Turn about one of the axes of the current orientation.
        const int axis = mode == 2 ? 0 : (mode == 3 ? 1 : 2);
        // Modes 2, 3 and 5 give axis 0, 1 and 2. A delta of 120 turns by -120 / 20 = -6, and a
        // failed turn leaves the view alone.
        QxNavigation::ViewAngles angles;
        if (!QxNavigation::turnAboutOwnAxis({viewAngle1, viewAngle2, viewAngle3}, axis,
                                            std::trunc(-delta / 20.0), angles))
            return;
        if (viewManager)
            viewManager->set3DViewAngles(angles.first, angles.second, angles.third, true);
        return;
    }

    // Zoom about the world point under the cursor.
    if (!engine)
        return;
    const ClientSize client = clientSizeOf(*this);
    double box[6];
    engine->getViewBounds(box[0], box[1], box[2], box[3], box[4], box[5]);
    // The option reverses zooming only, since the turning modes have already returned.
    if (getApplicationOptions().reverseWheelZoom)
        delta = -delta;
    const double f =
        QxNavigation::wheelZoom(camera(), box, delta, x, y, client.width, client.height);
    engine->setViewRangeByBox(box[0], box[1], box[2], box[3], box[4], box[5]);
    engine->setZoomAndPan(f, 0.0, 0.0);
    redrawNow();
}

// ---- The axis indicator ----

namespace {
// All six parts are repainted each time, so a part whose bit is gone falls back to its idle
// colour. Several bits may be set at once.
void paintIndicatorParts(QxAxisIndicator& indicator, std::uint8_t bits) {
    for (int i = 0; i < 6; ++i)
        indicator.axisColors[i] =
            (bits & indicatorBits[i]) ? indicatorHoverColour : indicatorIdle[i];
}
} // namespace

// The indicator is redrawn only when the set of hit parts changes, not at every mouse move. During
// a drag the highlight is left as it is.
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

// Returns true when the click belongs to the indicator, which needs a highlight left by an earlier
// hover.
bool Qx3DView::indicatorClick(int x, int y) {
    if (viewType != 6 || indicatorHover == 0 || !engine)
        return false;
    QxAxisIndicator* indicator = engine->getAxisIndicator();
    if (!indicator)
        return false;
    float a1 = 0.0f, a2 = 0.0f, a3 = 0.0f;
    // The hit test is repeated at the click's own position. If it now finds nothing, the view does
    // not turn, but the highlight is cleared and the click still counts as handled.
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
    // The comparison is for equality, not for a contained bit, so a hit on several parts at once
    // matches no row and keeps a1, a2 and a3.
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
