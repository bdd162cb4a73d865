// The system, 3D cursor and drawing-plane families: objects that always
// exist while the program runs, reached through the view manager's
// services.

#include "api/exports/QxExportSupport.h"

#include "commands/document/QxDrawingPlaneGridForm.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "geometry/Qx3DTMatrix.h"
#include "geometry/Qx3DTriangle.h"
#include "geometry/QxTransforms.h"
#include "interaction/QxInteractionView.h"

#include <cmath>

using namespace kmApiExport;

namespace {

// Implements the C entry points for the accelerator switch, the 3D cursor and the drawing plane.
// Each body runs inside run or runVoid, which supply the context and turn a missing context or an
// exception into the failure value, or into no action. Cursor calls take a snapshot through
// readApiCursor and convert between degrees at the interface and radians in storage. The plane's
// position goes through the main interaction view, while its visibility, grid and clipping go
// through the view manager. Setters that change one half of a paired setting read the other half
// first and send both back.
constexpr double apiDegreesToRadians = 0.0174532925199433;
constexpr double apiRadiansToDegrees = 57.2957795130823;

// The cursor as the view manager keeps it: angles in radians, stored about
// z, x and y.
struct QxApiCursorState {
    double centre[3] = {};
    // Index 0 is z, 1 is x and 2 is y, unlike centre and size, which run x, y, z. A caller's
    // angles x=90, y=0, z=45 are held as about {0.785, 1.571, 0}.
    double angles[3] = {};
    double size[3] = {};
};

// Fills all three arrays in one call. On false the cursor keeps its zeros, so callers must stop
// rather than use them as a real position.
bool readApiCursor(QxApiContext& context, QxApiCursorState& cursor) {
    QxViewManagerServices* views = context.viewManager();
    if (views == nullptr)
        return false;
    views->get3DCursor(cursor.centre, cursor.angles, cursor.size);
    return true;
}

void writeApiTriple(double* x, double* y, double* z, double a, double b, double c) {
    *x = a;
    *y = b;
    *z = c;
}

// A unit vector, or the vector itself when it is shorter than 1e-12.
Qx3DPoint apiUnitOrSelf(const Qx3DPoint& v) {
    // The length test comes before the division, so a zero vector is handed back unchanged instead
    // of turning into NaN components.
    const double length = v.length();
    return length < 1e-12 ? v : v * (1.0 / length);
}

// Compares each component, with the limit included. It is meant for vectors that went through
// apiUnitOrSelf: a true unit vector has at least one component of 0.577 or more, so only a vector
// too short to be scaled passes as zero.
bool isApiZeroDirection(const Qx3DPoint& v) {
    return std::abs(v.x) <= 1e-7 && std::abs(v.y) <= 1e-7 && std::abs(v.z) <= 1e-7;
}

// Null covers both a missing view manager and a missing main view, so callers need just one check.
QxInteractionView* apiMainView(QxApiContext& context) {
    QxViewManagerServices* views = context.viewManager();
    return views != nullptr ? views->getMainInteractionView() : nullptr;
}

} // namespace

// ---- system ----

KM_API void km_system_enableAccelerator(km_bool enable) noexcept {
    runVoid([&](QxApiContext& context) {
        // Without a frame the request is dropped silently, and the query below then answers 0.
        if (context.frame() != nullptr)
            context.frame()->setAcceleratorsEnabled(enable != 0);
    });
}

KM_API km_bool km_system_isAcceleratorEnabled(void) noexcept {
    return run<km_bool>(0, [](QxApiContext& context) -> km_bool {
        return context.frame() != nullptr && context.frame()->acceleratorsEnabled() ? 1 : 0;
    });
}

// ---- 3DCursor ----

KM_API km_bool km_3DCursor_isVisible(void) noexcept {
    return run<km_bool>(0, [](QxApiContext& context) -> km_bool {
        return context.viewManager() != nullptr && context.viewManager()->is3DCursorVisible() ? 1 : 0;
    });
}

KM_API void km_3DCursor_setVisible(km_bool visible) noexcept {
    runVoid([&](QxApiContext& context) {
        QxViewManagerServices* views = context.viewManager();
        if (views == nullptr)
            return;
        {
            // The inner braces end the lock's lifetime before the scene is marked changed and
            // redrawn; widening its scope would make the redraw run while the lock is still held.
            const QxDrawingLock drawing(views);
            views->setDraw3DCursor(visible != 0);
        }
        context.document().setSceneChanged();
        views->redraw(true);
    });
}

KM_API void km_3DCursor_getWidth(double* x, double* y, double* z) noexcept {
    runVoid([&](QxApiContext& context) {
        QxApiCursorState cursor;
        // All three pointers are required: if one is null, nothing is written. The caller's values
        // also stay untouched when there is no view manager, and no error is reported.
        if (x != nullptr && y != nullptr && z != nullptr && readApiCursor(context, cursor))
            writeApiTriple(x, y, z, cursor.size[0], cursor.size[1], cursor.size[2]);
    });
}

KM_API km_bool km_3DCursor_setWidth(double x, double y, double z) noexcept {
    if (!allFinite(x, y, z))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxViewManagerServices* views = context.viewManager();
        // One zero or negative extent rejects the whole size, so (2, 0, 2) returns 0 and leaves
        // the cursor as it was.
        if (views == nullptr || !(x > 0 && y > 0 && z > 0))
            return 0;
        const double size[3] = {x, y, z};
        views->set3DCursorSize(size);
        return 1;
    });
}

KM_API void km_3DCursor_getCenter(double* x, double* y, double* z) noexcept {
    runVoid([&](QxApiContext& context) {
        QxApiCursorState cursor;
        if (x != nullptr && y != nullptr && z != nullptr && readApiCursor(context, cursor))
            writeApiTriple(x, y, z, cursor.centre[0], cursor.centre[1], cursor.centre[2]);
    });
}

KM_API void km_3DCursor_setCenter(double x, double y, double z) noexcept {
    if (!allFinite(x, y, z))
        return;
    runVoid([&](QxApiContext& context) {
        QxApiCursorState cursor;
        if (!readApiCursor(context, cursor))
            return;
        const double centre[3] = {x, y, z};
        // Centre and angles are set together, so the angles just read go back unchanged, still in
        // radians and in storage order. Passing anything else here would turn the cursor while
        // moving it.
        context.viewManager()->set3DCursor(centre, cursor.angles);
    });
}

KM_API void km_3DCursor_getAngle(double* x, double* y, double* z) noexcept {
    runVoid([&](QxApiContext& context) {
        QxApiCursorState cursor;
        // Picks indices 1, 2, 0 to bring the stored z, x, y order back to x, y, z, the reverse of
        // the order km_3DCursor_setAngle builds.
        if (x != nullptr && y != nullptr && z != nullptr && readApiCursor(context, cursor))
            writeApiTriple(x, y, z, cursor.angles[1] * apiRadiansToDegrees,
                           cursor.angles[2] * apiRadiansToDegrees,
                           cursor.angles[0] * apiRadiansToDegrees);
    });
}

KM_API void km_3DCursor_setAngle(double x, double y, double z) noexcept {
    if (!allFinite(x, y, z))
        return;
    runVoid([&](QxApiContext& context) {
        QxApiCursorState cursor;
        if (!readApiCursor(context, cursor))
            return;
        const double angles[3] = {z * apiDegreesToRadians, x * apiDegreesToRadians,
                                  y * apiDegreesToRadians};
        context.viewManager()->set3DCursor(cursor.centre, angles);
    });
}

// Fills a 3 by 4 matrix, rotation in columns 0 to 2 and the centre in column 3. Each of the three
// row pointers must therefore have room for four doubles; just the pointers themselves are
// checked.
KM_API void km_3DCursor_getTransfer(double* rows[3]) noexcept {
    runVoid([&](QxApiContext& context) {
        QxApiCursorState cursor;
        if (rows == nullptr || rows[0] == nullptr || rows[1] == nullptr || rows[2] == nullptr ||
            !readApiCursor(context, cursor))
            return;
        // The angles pass through degrees as the interface reports them.
        Qx3DTMatrix rotation;
        // The arguments are in x, y, z order, hence indices 1, 2, 0. Multiplying by both factors
        // gives the same rounding as a caller who converts the result of km_3DCursor_getAngle back
        // to radians.
        makeRotationMatrix(rotation, cursor.angles[1] * apiRadiansToDegrees * apiDegreesToRadians,
                           cursor.angles[2] * apiRadiansToDegrees * apiDegreesToRadians,
                           cursor.angles[0] * apiRadiansToDegrees * apiDegreesToRadians);
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                rows[i][j] = rotation(i, j);
            rows[i][3] = cursor.centre[i];
        }
    });
}

// ---- drawingPlane ----

KM_API km_bool km_drawingPlane_isVisible(void) noexcept {
    return run<km_bool>(0, [](QxApiContext& context) -> km_bool {
        const QxInteractionView* view = apiMainView(context);
        return view != nullptr && view->isDrawingPlaneShown() ? 1 : 0;
    });
}

KM_API void km_drawingPlane_getPosition(double* ox, double* oy, double* oz, double* ux, double* uy,
                                        double* uz, double* vx, double* vy, double* vz) noexcept {
    runVoid([&](QxApiContext& context) {
        QxInteractionView* view = apiMainView(context);
        if (view == nullptr || ox == nullptr || oy == nullptr || oz == nullptr || ux == nullptr ||
            uy == nullptr || uz == nullptr || vx == nullptr || vy == nullptr || vz == nullptr)
            return;
        Qx3DTriangle plane = view->getDrawingPlane();
        const Qx3DPoint p0 = plane.getVertex0();
        const Qx3DPoint p1 = plane.getVertex1();
        const Qx3DPoint p2 = plane.getVertex2();
        const Qx3DPoint u = apiUnitOrSelf(p1 - p0);
        // This normal serves to rebuild v at right angles to u, on the side of p2. With corners
        // (0,0,0), (1,0,0) and (1,1,0) the normal is (0,0,1) and v comes out as (0,1,0), not the
        // slanted edge. Corners on one line give a zero normal and so a zero v.
        const Qx3DPoint normal = Qx3DPoint::cross(p0 - p2, p1 - p0);
        const Qx3DPoint v = apiUnitOrSelf(Qx3DPoint::cross(normal, u));
        // apiUnitOrSelf returns a tiny vector as it is, so this step makes a degenerate axis
        // exactly zero, which a caller can test for.
        auto zeroed = [](const Qx3DPoint& d) { return d.length() < 1e-12 ? Qx3DPoint(0, 0, 0) : d; };
        const Qx3DPoint uz0 = zeroed(u);
        const Qx3DPoint vz0 = zeroed(v);
        writeApiTriple(ox, oy, oz, p0.x, p0.y, p0.z);
        writeApiTriple(ux, uy, uz, uz0.x, uz0.y, uz0.z);
        writeApiTriple(vx, vy, vz, vz0.x, vz0.y, vz0.z);
        // Reading the position also redraws the view, after the nine outputs have been written.
        view->redrawNow();
    });
}

KM_API km_bool km_drawingPlane_setPosition(double ox, double oy, double oz, double ux, double uy,
                                           double uz, double vx, double vy, double vz) noexcept {
    if (!allFinite(ox, oy, oz, ux, uy, uz, vx, vy, vz))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxInteractionView* view = apiMainView(context);
        if (view == nullptr)
            return 0;
        const Qx3DPoint u = apiUnitOrSelf(Qx3DPoint(ux, uy, uz));
        const Qx3DPoint v = apiUnitOrSelf(Qx3DPoint(vx, vy, vz));
        // The check follows scaling, so short but usable directions pass: (1e-9, 0, 0) has become
        // (1, 0, 0) by now, while (0, 0, 0) is refused.
        if (isApiZeroDirection(u) || isApiZeroDirection(v))
            return 0;
        const Qx3DPoint origin(ox, oy, oz);
        // Created after the checks, so refused input never takes the lock; it then lasts until the
        // lambda returns and covers the plane change.
        const QxDrawingLock drawing(context.viewManager());
        // The plane is passed as three corners, the origin and the tips of the two unit
        // directions. The lengths of u and v are lost, but the angle between them is kept.
        view->setDrawingPlane(Qx3DTriangle(origin, origin + u, origin + v));
        return 1;
    });
}

// ---- drawingPlane: visibility, grid, clipping ----

KM_API void km_drawingPlane_setVisible(km_bool visible) noexcept {
    runVoid([&](QxApiContext& context) {
        QxViewManagerServices* views = context.viewManager();
        if (views == nullptr)
            return;
        views->setMainViewDrawingPlaneShown(visible != 0);
        context.document().setSceneChanged();
    });
}

KM_API double km_drawingPlane_getGridSize(void) noexcept {
    return run<double>(0.0, [](QxApiContext& context) {
        const QxViewManagerServices* views = context.viewManager();
        return views != nullptr ? views->getMainViewGridSpacing() : 0.0;
    });
}

KM_API km_bool km_drawingPlane_setGridSize(double size) noexcept {
    if (!allFinite(size))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxViewManagerServices* views = context.viewManager();
        if (views == nullptr || !(size > 0.0) || !std::isfinite(size))
            return 0;
        // Spacing and line count travel in one call, so the main view's current count is sent
        // along with the new spacing. km_drawingPlane_setDrawGridCount does the reverse.
        views->setEveryViewGrid(size, views->getMainViewGridLineCount());
        return 1;
    });
}

KM_API int32_t km_drawingPlane_getDrawGridCount(void) noexcept {
    return run<int32_t>(0, [](QxApiContext& context) {
        const QxViewManagerServices* views = context.viewManager();
        return views != nullptr ? views->getMainViewGridLineCount() : 0;
    });
}

// A count outside what the grid dialog accepts changes nothing.
KM_API void km_drawingPlane_setDrawGridCount(int32_t count) noexcept {
    // Both limits are themselves accepted, and the test runs before the context is fetched.
    if (count < static_cast<int32_t>(QxDrawingPlaneGridForm::minimumCount) ||
        count > static_cast<int32_t>(QxDrawingPlaneGridForm::maximumCount))
        return;
    runVoid([&](QxApiContext& context) {
        if (QxViewManagerServices* views = context.viewManager())
            views->setEveryViewGrid(views->getMainViewGridSpacing(), count);
    });
}

namespace {

// Clipping mode 1 hides what lies above the plane, 2 what lies below.
km_bool drawingPlaneClipModeIs(int mode) {
    return run<km_bool>(0, [mode](QxApiContext& context) -> km_bool {
        const QxViewManagerServices* views = context.viewManager();
        return views != nullptr && views->getMainViewClipMode() == mode ? 1 : 0;
    });
}

// One mode value holds both clippings, so switching one on replaces the other. Switching off
// resets the mode to 0 only if it is the one in force: with lower clipping active (2), turning
// upper clipping off changes nothing.
void drawingPlaneSetClipMode(int mode, km_bool on) {
    runVoid([&](QxApiContext& context) {
        QxViewManagerServices* views = context.viewManager();
        if (views == nullptr)
            return;
        // Only the value 1 switches on; any other value takes the switch-off path, unlike the
        // visibility setters, which accept every nonzero value as true.
        if (on == 1)
            views->setMainViewClipMode(mode);
        else if (views->getMainViewClipMode() == mode)
            views->setMainViewClipMode(0);
    });
}

} // namespace

KM_API km_bool km_drawingPlane_isUpperClipping(void) noexcept { return drawingPlaneClipModeIs(1); }

KM_API void km_drawingPlane_setUpperClipping(km_bool on) noexcept { drawingPlaneSetClipMode(1, on); }

KM_API km_bool km_drawingPlane_isLowerClipping(void) noexcept { return drawingPlaneClipModeIs(2); }

KM_API void km_drawingPlane_setLowerClipping(km_bool on) noexcept { drawingPlaneSetClipMode(2, on); }
