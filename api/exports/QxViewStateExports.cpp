// The view-manager and view exports of display state: axes, edit light,
// background colour, texture kind, face wire frames, the rendering-area
// frame, the current eye position and coordinate system, and the views'
// projection, angles and mouse conversions.

#include "api/QxEyeUcsHandles.h"
#include "api/exports/QxExportSupport.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxUserCoordinateSystem.h"
#include "document/QxViewManagerServices.h"
#include "document/QxViewpoint.h"
#include "geometry/Qx3DTMatrix.h"
#include "geometry/QxCamera.h"
#include "geometry/QxRotationAngles.h"
#include "interaction/QxInteractionView.h"

#include <cmath>

using namespace kmApiExport;

namespace {

// π / 180 and its inverse to 15 digits. A value converted there and back can differ in its last
// digits, so converted angles should not be compared for equality.
constexpr double viewStateDegreesToRadians = 0.0174532925199433;
constexpr double viewStateRadiansToDegrees = 57.2957795130823;

// Gives any view, main or not; null when the value does not lead to a view handle.
QxInteractionView* findViewStateView(QxApiContext& context, km_handle value) {
    const auto* handle = find<QxViewHandle>(context, value, KM_KIND_VIEW);
    return handle != nullptr ? handle->view : nullptr;
}

// The view when it is the main view; null otherwise.
QxInteractionView* findViewStateMainView(QxApiContext& context, km_handle value) {
    // The gate for what only the main view supports. A result other than null also proves that
    // there is a view manager, and callers rely on this when they use context.viewManager()
    // without testing it.
    QxInteractionView* view = findViewStateView(context, value);
    QxViewManagerServices* views = context.viewManager();
    if (view == nullptr || views == nullptr || views->getMainInteractionView() != view)
        return nullptr;
    return view;
}

// The view's entry in the view list; -1 when it is not listed.
int viewStateEntryOf(QxApiContext& context, const QxInteractionView* view) {
    QxViewManagerServices* views = context.viewManager();
    if (views == nullptr)
        return -1;
    // Views are compared by address. The position found matters because it decides the type that
    // km_view_getType reports and whether km_view_set3DViewAngles accepts the view.
    const std::vector<QxInteractionView*> list = views->getInteractionViews();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == view)
            return static_cast<int>(i);
    return -1;
}

// A colour component at the interface: set as c / 255.9, read back as the
// integer part of f × 255.99, so that 0 … 255 read back unchanged.
float viewStateColourIn(uint8_t component) { return static_cast<float>(component / 255.9); }
// The factor is slightly larger than the divisor used for setting, so a float rounded down does
// not fall to the next lower integer: 128 is stored as about 0.5002, times 255.99 gives about
// 128.05, and the floor is 128 again. A full 1.0 gives 255.
uint8_t viewStateColourOut(float component) {
    const double value = std::floor(static_cast<double>(component) * 255.99);
    // Components outside 0 … 1 are limited before the cast, since converting a floating-point
    // value that does not fit into uint8_t is undefined.
    return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

// Narrows to float precision, used for the vector of a mouse move.
float viewStateSingle(double value) { return static_cast<float>(value); }

} // namespace

// ---- viewManager ----

KM_API km_bool km_viewManager_isAxisVisible(void) noexcept {
    return run<km_bool>(0, [](QxApiContext& context) -> km_bool {
        QxViewManagerServices* views = context.viewManager();
        // The && binds before the ?:, so a missing view manager reads as "not visible" and is
        // never dereferenced.
        return views != nullptr && views->isAxisVisible() ? 1 : 0;
    });
}

KM_API void km_viewManager_setAxisVisible(km_bool visible) noexcept {
    runVoid([&](QxApiContext& context) {
        QxViewManagerServices* views = context.viewManager();
        if (views == nullptr)
            return;
        // Marked without comparing with the present setting, so setting the same value again also
        // counts as a scene change.
        context.document().setSceneChanged();
        views->setAxisVisible(visible != 0);
    });
}

KM_API void km_viewManager_getEditlightDirection(double* x, double* y, double* z) noexcept {
    runVoid([&](QxApiContext& context) {
        QxViewManagerServices* views = context.viewManager();
        if (views == nullptr || x == nullptr || y == nullptr || z == nullptr)
            return;
        float angle1 = 0.0f, angle2 = 0.0f;
        bool headlight = false;
        views->getEditLight(angle1, angle2, headlight);
        // Rz(A) · Ry(B) applied to (1, 0, 0).
        const double a = angle1 * viewStateDegreesToRadians;
        // Both angles are in degrees. Angles (90, 0) give (0, 1, 0), and (0, 90) give (0, 0, -1):
        // a positive second angle points downwards. The result has length 1 whatever vector was
        // set before.
        const double b = angle2 * viewStateDegreesToRadians;
        *x = std::cos(a) * std::cos(b);
        *y = std::sin(a) * std::cos(b);
        *z = -std::sin(b);
    });
}

// The counterpart of km_viewManager_getEditlightDirection. Only angles are kept, so the length of
// the given vector is lost.
KM_API void km_viewManager_setEditLightDirection(double x, double y, double z) noexcept {
    if (!allFinite(x, y, z))
        return;
    runVoid([&](QxApiContext& context) {
        QxViewManagerServices* views = context.viewManager();
        double pitch = 0.0, azimuth = 0.0;
        // A direction too short for angles leaves the light as it is.
        if (views == nullptr || !directionToRotationAngles(Qx3DPoint(x, y, z), pitch, azimuth))
            return;
        float angle1 = 0.0f, angle2 = 0.0f;
        bool headlight = false;
        // setEditLight takes all three values at once. The present ones are read only to carry the
        // headlight flag over; the two old angles are replaced.
        views->getEditLight(angle1, angle2, headlight);
        {
            const QxDrawingLock drawing(views);
            // The azimuth goes first and the pitch second, the reverse of the order in which
            // directionToRotationAngles returns them. Exchanging them would turn the light about
            // the wrong axes.
            views->setEditLight(static_cast<float>(azimuth * viewStateRadiansToDegrees),
                                static_cast<float>(pitch * viewStateRadiansToDegrees), headlight);
        }
        // Runs after the inner block has released the lock. Only the main view is repainted, and
        // the scene is not marked as changed.
        views->repaintMainView();
    });
}

KM_API km_bool km_viewManager_isEditLightRotation(void) noexcept {
    return run<km_bool>(0, [](QxApiContext& context) -> km_bool {
        QxViewManagerServices* views = context.viewManager();
        if (views == nullptr)
            return 0;
        float angle1 = 0.0f, angle2 = 0.0f;
        bool headlight = false;
        // The flag comes only together with the angles, which are not needed here.
        views->getEditLight(angle1, angle2, headlight);
        return headlight ? 1 : 0;
    });
}

KM_API void km_viewManager_setEditLightRotation(km_bool on) noexcept {
    runVoid([&](QxApiContext& context) {
        QxViewManagerServices* views = context.viewManager();
        if (views == nullptr)
            return;
        float angle1 = 0.0f, angle2 = 0.0f;
        bool headlight = false;
        // Read first so that switching the flag leaves the light's direction as it is.
        views->getEditLight(angle1, angle2, headlight);
        {
            const QxDrawingLock drawing(views);
            views->setEditLight(angle1, angle2, on != 0);
        }
        views->repaintMainView();
    });
}

KM_API void km_viewManager_getBackgroundColor(uint8_t* r, uint8_t* g, uint8_t* b) noexcept {
    runVoid([&](QxApiContext& context) {
        QxViewManagerServices* views = context.viewManager();
        if (views == nullptr || r == nullptr || g == nullptr || b == nullptr)
            return;
        // Black is preset and stands if the views do not fill the array in.
        float rgb[3] = {0.0f, 0.0f, 0.0f};
        views->getViewBackgroundColour(rgb);
        *r = viewStateColourOut(rgb[0]);
        *g = viewStateColourOut(rgb[1]);
        *b = viewStateColourOut(rgb[2]);
    });
}

KM_API void km_viewManager_setBackgroundColor(uint8_t r, uint8_t g, uint8_t b) noexcept {
    runVoid([&](QxApiContext& context) {
        QxViewManagerServices* views = context.viewManager();
        if (views == nullptr)
            return;
        // The views redraw at once; the changed flag stays as it is.
        views->setViewBackgroundColour(viewStateColourIn(r), viewStateColourIn(g),
                                       viewStateColourIn(b));
    });
}

KM_API km_bool km_viewManager_isTextureDrawing(void) noexcept {
    return run<km_bool>(0, [](QxApiContext& context) -> km_bool {
        QxViewManagerServices* views = context.viewManager();
        return views != nullptr && views->isTextureDrawingOn() ? 1 : 0;
    });
}

KM_API km_bool km_viewManager_setDrawingTextureType(int32_t kind) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxViewManagerServices* views = context.viewManager();
        // A result of 0 covers three cases: no view manager, a kind outside 0 … 6, and a kind the
        // main view already has. The last one is no error, so a caller that needs to tell them
        // apart should ask km_viewManager_getDrawingTextureType.
        if (views == nullptr || kind < 0 || kind > 6 || views->getMainViewTextureType() == kind)
            return 0;
        {
            const QxDrawingLock drawing(views);
            views->setViewsTextureType(kind);
        }
        context.document().setSceneChanged();
        return 1;
    });
}

KM_API int32_t km_viewManager_getDrawingTextureType(void) noexcept {
    return run<int32_t>(0, [](QxApiContext& context) -> int32_t {
        QxViewManagerServices* views = context.viewManager();
        // Without views the answer is 0, which is also a valid kind.
        return views != nullptr ? views->getMainViewTextureType() : 0;
    });
}

KM_API km_bool km_viewManager_isWireFrameDrawing(void) noexcept {
    return run<km_bool>(0, [](QxApiContext& context) -> km_bool {
        QxViewManagerServices* views = context.viewManager();
        return views != nullptr && views->isFaceWireFrameOn() ? 1 : 0;
    });
}

KM_API void km_viewManager_setWireFrameDrawing(km_bool on) noexcept {
    runVoid([&](QxApiContext& context) {
        QxViewManagerServices* views = context.viewManager();
        if (views == nullptr)
            return;
        // The views wait for their drawing threads to be idle themselves.
        views->setFaceWireFrame(on != 0);
        // Set whether or not the setting differs from the one before.
        context.document().setSceneChanged();
    });
}

KM_API void km_viewManager_setCurrentEyePosition(km_handle eyePosition) noexcept {
    runVoid([&](QxApiContext& context) {
        auto* handle = find<QxEyePositionHandle>(context, eyePosition, KM_KIND_EYE_POSITION);
        QxViewManagerServices* views = context.viewManager();
        if (handle == nullptr || views == nullptr)
            return;
        const QxViewpoint& eye = *handle->eyePosition;
        {
            const QxDrawingLock drawing(views);
            // The order matters: the eye's box is fitted first, and its coordinate system, camera
            // and angles follow, so the eye's own values have the last word over what the fit did
            // to the view. One lock covers all four steps, which keeps the states in between from
            // being drawn.
            views->fitToBox(eye.getViewBox().data());
            context.document().selectUserCoordinateSystem(eye.coordinateSystem, true);
            views->applyViewpointToMainCamera(eye);
            views->set3DViewAngles(eye.viewAngle1, eye.viewAngle2, eye.viewAngle3, false);
        }
        // The redraw waits until the lock's block has ended.
        views->redraw(false);
    });
}

KM_API km_bool km_viewManager_isRenderingAreaVisible(void) noexcept {
    return run<km_bool>(0, [](QxApiContext& context) -> km_bool {
        QxViewManagerServices* views = context.viewManager();
        return views != nullptr && views->isRenderingAreaShown() ? 1 : 0;
    });
}

KM_API void km_viewManager_setRenderingAreaVisible(km_bool visible) noexcept {
    runVoid([&](QxApiContext& context) {
        if (QxViewManagerServices* views = context.viewManager())
            views->setRenderingAreaShown(visible != 0);
    });
}

KM_API km_bool km_viewManager_isWorldCoordinateSystem(void) noexcept {
    return run<km_bool>(0, [](QxApiContext& context) -> km_bool {
        // Index 0 stands for the world system. User systems begin at 1, which is also where the
        // search in km_viewManager_changeToUserCoordinateSystem starts.
        return context.document().getCurrentUserCoordinateSystemIndex() == 0 ? 1 : 0;
    });
}

KM_API km_bool km_viewManager_changeToWorldCoordinateSystem(void) noexcept {
    return run<km_bool>(0, [](QxApiContext& context) -> km_bool {
        CMy3DViewDoc& document = context.document();
        // Already in the world system: the result is 0 and the running operation is not
        // interrupted.
        if (document.getCurrentUserCoordinateSystemIndex() == 0)
            return 0;
        QxViewManagerServices* views = context.viewManager();
        // A new default operation first: the one it replaces is deleted as the
        // last step, so an extension's end callback may run here.
        if (views != nullptr)
            views->resetToDefaultInteraction();
        {
            // The selection is made even without a view manager; only the reset before it and the
            // redraw after it are skipped.
            const QxDrawingLock drawing(views);
            document.selectUserCoordinateSystem(0, true);
        }
        if (views != nullptr)
            views->redraw(false);
        return 1;
    });
}

KM_API km_bool km_viewManager_changeToUserCoordinateSystem(km_handle ucs) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        auto* handle =
            find<QxUserCoordinateSystemHandle>(context, ucs, KM_KIND_USER_COORDINATE_SYSTEM);
        if (handle == nullptr)
            return 0;
        CMy3DViewDoc& document = context.document();
        const auto& systems = document.getUserCoordinateSystems();
        int index = -1;
        // The document selects by index, so the handle's system is looked up by address. Entry 0
        // is left out, and a system that is not in the list, for instance one not yet added,
        // leaves index at -1 and is refused.
        for (std::size_t i = 1; i < systems.size(); ++i)
            if (systems[i].get() == handle->system)
                index = static_cast<int>(i);
        // The system that is already current is refused too, so 0 can also mean that there was
        // nothing to change.
        if (index < 0 || index == document.getCurrentUserCoordinateSystemIndex())
            return 0;
        QxViewManagerServices* views = context.viewManager();
        {
            const QxDrawingLock drawing(views);
            document.selectUserCoordinateSystem(index, true);
        }
        if (views != nullptr) {
            // The reset comes after the selection, so the default operation starts with the new
            // system current.
            views->resetToDefaultInteraction();
            views->redraw(false);
        }
        return 1;
    });
}

// ---- view ----

KM_API int32_t km_view_getType(km_handle view) noexcept {
    return run<int32_t>(-1, [&](QxApiContext& context) -> int32_t {
        const QxInteractionView* found = findViewStateView(context, view);
        if (found == nullptr)
            return -1;
        // Entries 0 … 3: top, 3D, front, side.
        static constexpr int32_t typeOfEntry[4] = {1, 0, 2, 3};
        // The list order is not the type order: entry 0, the top view, gives 1, and entry 1, the
        // 3D view, gives 0, while 2 and 3 stay the same. Views that are not listed, or come after
        // the fourth entry, give -1.
        const int entry = viewStateEntryOf(context, found);
        return entry >= 0 && entry < 4 ? typeOfEntry[entry] : -1;
    });
}

KM_API km_bool km_view_isPerspective(km_handle view) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const QxInteractionView* main = findViewStateMainView(context, view);
        // A view other than the main one reads as not perspective.
        return main != nullptr && main->camera().perspective ? 1 : 0;
    });
}

KM_API double km_view_getPerspectiveAngle(km_handle view) noexcept {
    return run<double>(0.0, [&](QxApiContext& context) -> double {
        const QxInteractionView* main = findViewStateMainView(context, view);
        // The camera keeps the angle in radians and the interface uses degrees: 0.5 is returned as
        // about 28.65. The answer 0.0 means "not the main view", as km_view_setPerspective takes
        // no angle below 0.01.
        return main != nullptr ? main->camera().perspectiveAngle * viewStateRadiansToDegrees : 0.0;
    });
}

KM_API km_bool km_view_setPerspective(km_handle view, km_bool perspective, double angle) noexcept {
    if (!allFinite(angle))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        // The angle must lie within 0.01 … 90 degrees even when perspective is being switched off,
        // so a caller has to pass a valid one in both cases.
        if (findViewStateMainView(context, view) == nullptr || !(angle >= 0.01 && angle <= 90.0))
            return 0;
        return context.viewManager()->setMainViewPerspective(perspective != 0, angle) ? 1 : 0;
    });
}

KM_API void km_view_getCurrentUCSToScreenMatrix(km_handle view, double* rows[4]) noexcept {
    runVoid([&](QxApiContext& context) {
        const QxInteractionView* found = findViewStateView(context, view);
        if (found == nullptr || rows == nullptr)
            return;
        // All four row pointers are tested before any element is written.
        for (int i = 0; i < 4; ++i)
            if (rows[i] == nullptr)
                return;
        Qx3DTMatrix worldToScreen;
        found->camera().getWorldToScreenMatrix(worldToScreen);
        // The product is worldToScreen · ucsToWorld, so a point in the current coordinate system
        // is first taken to world coordinates and from there to the screen. If ucsToWorld is the
        // identity, the result equals that of km_view_getWCSToScreenMatrix. Reversing the factors
        // would give a different matrix.
        const Qx3DTMatrix& ucsToWorld = context.document().getUcsToWorldMatrix();
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) {
                double sum = 0.0;
                for (int k = 0; k < 4; ++k)
                    sum += worldToScreen(i, k) * ucsToWorld(k, j);
                rows[i][j] = sum;
            }
        }
    });
}

KM_API km_bool km_view_setViewpointAndDirection(km_handle view, double px, double py, double pz,
                                                double dx, double dy, double dz) noexcept {
    if (!allFinite(px, py, pz, dx, dy, dz))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        // Views other than the main one are refused. Since main is not null here, views below is
        // not null either.
        QxInteractionView* main = findViewStateMainView(context, view);
        if (main == nullptr)
            return 0;
        QxViewManagerServices* views = context.viewManager();
        const Qx3DPoint direction(dx, dy, dz);
        {
            const QxDrawingLock drawing(views);
            // Moves only a perspective camera along a usable direction.
            main->changeCamera([&](QxCamera& camera) {
                // The direction is the first argument and the eye point the second, the reverse of
                // this export's own parameters.
                camera.setEyePointAndObservationPoint(direction, Qx3DPoint(px, py, pz));
            });
        }
        double pitch = 0.0, azimuth = 0.0;
        // The view angles describe the way from the scene back to the eye, hence the minus:
        // looking along (0, 0, -1) uses the angles of (0, 0, 1). A direction too short for angles
        // leaves them as they are, and the result is still 1.
        if (directionToRotationAngles(-direction, pitch, azimuth))
            views->set3DViewAngles(0.0, pitch * viewStateRadiansToDegrees,
                                   azimuth * viewStateRadiansToDegrees, true);
        return 1;
    });
}

// Reads the angles from the camera of whichever view is given, while km_view_set3DViewAngles
// accepts only the 3D view.
KM_API void km_view_get3DViewAngles(km_handle view, double* a, double* b, double* c) noexcept {
    runVoid([&](QxApiContext& context) {
        const QxInteractionView* found = findViewStateView(context, view);
        if (found == nullptr || a == nullptr || b == nullptr || c == nullptr)
            return;
        const QxCamera& camera = found->camera();
        *a = camera.viewAngle1;
        *b = camera.viewAngle2;
        *c = camera.viewAngle3;
    });
}

KM_API km_bool km_view_set3DViewAngles(km_handle view, double a, double b, double c) noexcept {
    if (!allFinite(a, b, c))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const QxInteractionView* found = findViewStateView(context, view);
        // Entry 1 is the 3D view. Finding it there also shows that a view manager exists, because
        // viewStateEntryOf returns -1 without one.
        if (found == nullptr || viewStateEntryOf(context, found) != 1)
            return 0;
        context.viewManager()->set3DViewAngles(a, b, c, true);
        return 1;
    });
}

// Mind the parameter order: the three outputs stand between the mouse position and the base point.
KM_API void km_view_get3DVectorByMouseMove(km_handle view, int32_t x, int32_t y, double* dx,
                                           double* dy, double* dz, double bx, double by,
                                           double bz) noexcept {
    if (!allFinite(bx, by, bz))
        return;
    runVoid([&](QxApiContext& context) {
        QxInteractionView* found = findViewStateView(context, view);
        if (found == nullptr || dx == nullptr || dy == nullptr || dz == nullptr)
            return;
        Qx3DPoint vector;
        // The base point is handed to the view together with the mouse position; the vector that
        // comes back is cut to float precision below.
        found->get3DVectorByMouseMove(vector, x, y, Qx3DPoint(bx, by, bz));
        *dx = viewStateSingle(vector.x);
        *dy = viewStateSingle(vector.y);
        *dz = viewStateSingle(vector.z);
    });
}

KM_API void km_view_get3DRotationByMouseMove(km_handle view, int32_t dx, int32_t dy,
                                             int32_t freeDx, int32_t freeDy, double* rx,
                                             double* ry, double* rz) noexcept {
    runVoid([&](QxApiContext& context) {
        QxInteractionView* found = findViewStateView(context, view);
        if (found == nullptr || rx == nullptr || ry == nullptr || rz == nullptr)
            return;
        // The view fills local values, which reach the caller only after it has returned. Unlike
        // the vector of a mouse move, they keep double precision.
        double x = 0.0, y = 0.0, z = 0.0;
        found->get3DRotationByMouseMove(dx, dy, freeDx, freeDy, x, y, z);
        *rx = x;
        *ry = y;
        *rz = z;
    });
}

// Gives the native window handle as the view reports it, or null when the value does not lead to a
// view.
KM_API void* km_view_getHWND(km_handle view) noexcept {
    return run<void*>(nullptr, [&](QxApiContext& context) -> void* {
        QxInteractionView* found = findViewStateView(context, view);
        return found != nullptr ? found->widgetHandle() : nullptr;
    });
}
