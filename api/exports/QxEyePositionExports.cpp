// The eye-position family (kind 4) and the view's eye-position maker. The
// eye point, viewing direction and distance to the screen are not stored:
// each call applies the eye position to a temporary camera (world axes),
// reads or changes the camera and, for a change, stores the camera back.

#include "api/QxEyeUcsHandles.h"
#include "api/exports/QxExportSupport.h"
#include "api/exports/QxExtraDataSupport.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxEyePositionUndoRecords.h"
#include "document/QxUserCoordinateSystem.h"
#include "document/QxViewManagerServices.h"
#include "document/QxViewpoint.h"
#include "geometry/Qx3DSegment.h"
#include "geometry/QxCamera.h"
#include "geometry/QxRotationAngles.h"
#include "interaction/QxInteractionView.h"

#include <memory>

using namespace kmApiExport;

namespace {

// 180 divided by pi: the rotation angles come in radians while the camera's view angles are in
// degrees, so pi / 2 becomes 90.
constexpr double eyeApiRadiansToDegrees = 57.2957795130823;

// Accepts eye positions of the document as well as ones that were made but not yet added; calls
// that need a registered one check the handle's flag themselves.
QxViewpoint* findApiEyePosition(QxApiContext& context, km_handle eye) {
    auto* handle = find<QxEyePositionHandle>(context, eye, KM_KIND_EYE_POSITION);
    return handle != nullptr ? handle->eyePosition : nullptr;
}

// The eye position on a fresh camera (identity orientation, 1000 x 1000).
QxCamera eyeApiCamera(const QxViewpoint& eyePosition) {
    // The camera is returned by value, so callers may change it freely: the eye position stays
    // untouched until `setFromCamera` is called on it.
    QxCamera camera;
    eyePosition.applyToCamera(camera);
    return camera;
}

// The index of the system in the document's list; -1 when it is not there
// (the world, entry 0, never crosses the interface).
int eyeApiSystemIndex(CMy3DViewDoc& document, const QxUserCoordinateSystem* system) {
    const auto& systems = document.getUserCoordinateSystems();
    // Starts at 1 to leave out the world. With the list world, A, B, looking for B gives 2, and
    // looking for the world's own pointer gives -1.
    for (std::size_t i = 1; i < systems.size(); ++i)
        if (systems[i].get() == system)
            return static_cast<int>(i);
    return -1;
}

} // namespace

// The setters for name, angles, perspective and the like add no undo record themselves, so an
// extension that wants them undoable calls this first. The extra-data setter is the exception and
// records its own change.
KM_API km_bool km_eyePosition_backupForCommand(km_handle eye) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        auto* handle = find<QxEyePositionHandle>(context, eye, KM_KIND_EYE_POSITION);
        // An eye position that is not in the document's list is refused, and so is a call outside
        // an undo command, as there is nothing to add the record to.
        if (handle == nullptr || !handle->registeredInDB || !context.hasOpenUndoCommand())
            return 0;
        auto record = std::make_unique<QxEyePositionChangeUndoRecord>(context.document());
        record->addEyePosition(handle->eyePosition);
        // The command takes the record over from the unique pointer. The eye position is passed
        // along as the watched object, as the extra-data setter does with its owner.
        context.addToUndoCommand(record.release(), handle->eyePosition);
        return 1;
    });
}

// The pointer leads into the eye position's own name, not to a copy. It must not be used after the
// name is changed or the eye position is gone, so a caller that needs it longer copies the text.
KM_API const char16_t* km_eyePosition_getName(km_handle eye) noexcept {
    return run<const char16_t*>(nullptr, [&](QxApiContext& context) -> const char16_t* {
        const QxViewpoint* eyePosition = findApiEyePosition(context, eye);
        return eyePosition != nullptr ? eyePosition->name.c_str() : nullptr;
    });
}

KM_API km_bool km_eyePosition_setName(km_handle eye, const char16_t* name) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxViewpoint* eyePosition = findApiEyePosition(context, eye);
        // An empty name is accepted; only a null one is refused. The drawing lock is taken after
        // the checks, so a refused call does not involve the views.
        if (eyePosition == nullptr || name == nullptr)
            return 0;
        const QxDrawingLock drawing(context.viewManager());
        eyePosition->name = name;
        return 1;
    });
}

// Succeeds only where the camera has an eye point, which a parallel view lacks. On failure the
// three outputs keep their former values, so the caller must look at the result before using them.
KM_API km_bool km_eyePosition_getEyePosition(km_handle eye, double* x, double* y,
                                             double* z) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const QxViewpoint* eyePosition = findApiEyePosition(context, eye);
        if (eyePosition == nullptr || x == nullptr || y == nullptr || z == nullptr)
            return 0;
        Qx3DPoint point, direction, up;
        if (!eyeApiCamera(*eyePosition).getEyePointAndDirection(point, direction, up))
            return 0;
        *x = point.x;
        *y = point.y;
        *z = point.z;
        return 1;
    });
}

// Moves the eye and keeps the viewing direction and up vector. Nothing is reported back: a
// parallel eye position, a handle that is not found or a refusal by the camera all leave
// everything as it was.
KM_API void km_eyePosition_setEyePosition(km_handle eye, double x, double y, double z) noexcept {
    if (!allFinite(x, y, z))
        return;
    runVoid([&](QxApiContext& context) {
        QxViewpoint* eyePosition = findApiEyePosition(context, eye);
        if (eyePosition == nullptr || !eyePosition->perspective)
            return;
        QxCamera camera = eyeApiCamera(*eyePosition);
        Qx3DPoint point, direction, up;
        // The first call fills `direction` and `up`, which the second needs, so their order
        // matters. Both work on the temporary camera, and a failure of either returns before
        // anything is stored.
        if (!camera.getEyePointAndDirection(point, direction, up) ||
            !camera.setEyePointAndDirection(Qx3DPoint(x, y, z), direction, up))
            return;
        const QxDrawingLock drawing(context.viewManager());
        eyePosition->setFromCamera(camera);
    });
}

// 0 stands for a parallel view as well as for a handle that is not found.
KM_API km_bool km_eyePosition_isPerspective(km_handle eye) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const QxViewpoint* eyePosition = findApiEyePosition(context, eye);
        return eyePosition != nullptr && eyePosition->perspective ? 1 : 0;
    });
}

KM_API void km_eyePosition_setPerspective(km_handle eye, km_bool perspective) noexcept {
    runVoid([&](QxApiContext& context) {
        if (QxViewpoint* eyePosition = findApiEyePosition(context, eye)) {
            const QxDrawingLock drawing(context.viewManager());
            // Any non-zero value counts as true. Only the flag changes here; the angles, the
            // expand ratio and the other stored values are left as they are.
            eyePosition->perspective = perspective != 0;
        }
    });
}

// 0.0 signals a handle that is not found. The setter accepts nothing at or below 0, so it can
// never have stored that value itself.
KM_API double km_eyePosition_getPerspectiveAngle(km_handle eye) noexcept {
    return run<double>(0.0, [&](QxApiContext& context) -> double {
        const QxViewpoint* eyePosition = findApiEyePosition(context, eye);
        return eyePosition != nullptr ? eyePosition->perspectiveAngle : 0.0;
    });
}

KM_API km_bool km_eyePosition_setPerspectiveAngle(km_handle eye, double angle) noexcept {
    if (!allFinite(angle))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxViewpoint* eyePosition = findApiEyePosition(context, eye);
        // Both ends are excluded: 45 is stored, 0 and 90 are refused. The condition is written as
        // a negated range so that a value for which no comparison holds is refused too.
        if (eyePosition == nullptr || !(angle > 0.0 && angle < 90.0))
            return 0;
        const QxDrawingLock drawing(context.viewManager());
        eyePosition->perspectiveAngle = angle;
        return 1;
    });
}

// A parallel eye position has no such distance and gives 0.0, the same value as a handle that is
// not found. Otherwise the figure is taken from the temporary camera's near distance.
KM_API double km_eyePosition_getDistanceToScreen(km_handle eye) noexcept {
    return run<double>(0.0, [&](QxApiContext& context) -> double {
        const QxViewpoint* eyePosition = findApiEyePosition(context, eye);
        if (eyePosition == nullptr || !eyePosition->perspective)
            return 0.0;
        return eyeApiCamera(*eyePosition).perspectiveNear;
    });
}

KM_API km_bool km_eyePosition_setDistanceToScreen(km_handle eye, double distance) noexcept {
    if (!allFinite(distance))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxViewpoint* eyePosition = findApiEyePosition(context, eye);
        // This lower limit returns 0, in contrast to a refusal by the camera further down, which
        // returns 1.
        if (eyePosition == nullptr || !eyePosition->perspective || !(distance >= 0.00001))
            return 0;
        QxCamera camera = eyeApiCamera(*eyePosition);
        // The camera refuses distances below its coincidence tolerance: the
        // eye position stays as it was and the call still succeeds.
        if (camera.setDistanceToScreen(distance)) {
            const QxDrawingLock drawing(context.viewManager());
            eyePosition->setFromCamera(camera);
        }
        // Because of that, 1 does not prove that the distance was taken over;
        // `km_eyePosition_getDistanceToScreen` shows the value in force.
        return 1;
    });
}

// Works for both kinds of view, unlike `km_eyePosition_getEyePosition`. In perspective the vector
// has the length the camera gives it, in parallel it has length 1, so callers should rely on its
// direction only.
KM_API void km_eyePosition_getEyeDirection(km_handle eye, double* x, double* y, double* z) noexcept {
    runVoid([&](QxApiContext& context) {
        const QxViewpoint* eyePosition = findApiEyePosition(context, eye);
        if (eyePosition == nullptr || x == nullptr || y == nullptr || z == nullptr)
            return;
        const QxCamera camera = eyeApiCamera(*eyePosition);
        Qx3DPoint point, direction, up;
        // Failure is the expected path for a parallel view, not an error: `direction` is then
        // filled from the pick line instead, and the outputs are written in both cases.
        if (!camera.getEyePointAndDirection(point, direction, up)) {
            // Parallel: the pick line through the viewport's centre.
            const Qx3DSegment line =
                camera.getScreenLine(camera.viewportWidth / 2.0, camera.viewportHeight / 2.0);
            direction = (line.getEnd() - line.getStart()).normalized();
        }
        *x = direction.x;
        *y = direction.y;
        *z = direction.z;
    });
}

// A perspective view turns about its eye point, while a parallel view gets new view angles. Both
// branches change only the temporary camera, so every refusal leaves the eye position as it was.
KM_API km_bool km_eyePosition_setEyeDirection(km_handle eye, double x, double y, double z) noexcept {
    if (!allFinite(x, y, z))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxViewpoint* eyePosition = findApiEyePosition(context, eye);
        if (eyePosition == nullptr)
            return 0;
        QxCamera camera = eyeApiCamera(*eyePosition);
        Qx3DPoint wanted(x, y, z);
        if (eyePosition->perspective) {
            // A vector this short has no usable direction, and the scaling below could not bring
            // it to the wanted length.
            if (wanted.length() < 1e-14)
                return 0;
            Qx3DPoint point, direction, up;
            if (!camera.getEyePointAndDirection(point, direction, up))
                return 0;
            // Only the direction of the caller's vector counts. If the camera's current direction
            // has length 5, a request of (0, 0, 2) becomes (0, 0, 5), so the length the camera
            // works with is preserved.
            wanted.setLength(direction.length());
            // Turning onto the current up direction needs another up: the
            // former viewing direction is then perpendicular enough.
            if (!camera.setEyePointAndDirection(point, wanted, up) &&
                !camera.setEyePointAndDirection(point, wanted, direction))
                return 0;
        } else {
            // The view angles that look along the direction (those of the
            // direction towards the viewer), no roll.
            double pitch = 0.0, azimuth = 0.0;
            // The negation turns the viewing direction into the one towards the viewer: looking
            // along (0, 0, -1) is converted from (0, 0, 1). Dropping it would make the view look
            // the opposite way.
            if (!directionToRotationAngles(-wanted, pitch, azimuth))
                return 0;
            // This is the roll angle, the one the tilt functions use, so a tilt given earlier does
            // not carry over when a parallel view gets a new direction.
            camera.viewAngle1 = 0.0;
            // The conversion is required because the camera fields are in degrees: a pitch of pi /
            // 6 is written as 30.
            camera.viewAngle2 = pitch * eyeApiRadiansToDegrees;
            camera.viewAngle3 = azimuth * eyeApiRadiansToDegrees;
        }
        // The lock is needed only from here on, since everything before it worked on a local copy.
        const QxDrawingLock drawing(context.viewManager());
        eyePosition->setFromCamera(camera);
        return 1;
    });
}

// The fallback is 1.0, not 0, so a caller that multiplies or divides by the result without
// checking the handle still gets a neutral factor.
KM_API double km_eyePosition_getExpandRatio(km_handle eye) noexcept {
    return run<double>(1.0, [&](QxApiContext& context) -> double {
        const QxViewpoint* eyePosition = findApiEyePosition(context, eye);
        return eyePosition != nullptr ? eyePosition->expandRatio : 1.0;
    });
}

KM_API km_bool km_eyePosition_setExpandRatio(km_handle eye, double ratio) noexcept {
    if (!allFinite(ratio))
        return 0;
    // Zero, negative and vanishingly small ratios are refused before the handle is looked up, so
    // the stored ratio can be divided by after this setter has run.
    if (!(ratio > 0.000000001))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxViewpoint* eyePosition = findApiEyePosition(context, eye);
        if (eyePosition == nullptr)
            return 0;
        const QxDrawingLock drawing(context.viewManager());
        eyePosition->expandRatio = ratio;
        return 1;
    });
}

KM_API km_bool km_eyePosition_setEyePositionAndObservationPoint(km_handle eye, double eyeX,
                                                                double eyeY, double eyeZ,
                                                                double targetX, double targetY,
                                                                double targetZ) noexcept {
    if (!allFinite(eyeX, eyeY, eyeZ, targetX, targetY, targetZ))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxViewpoint* eyePosition = findApiEyePosition(context, eye);
        if (eyePosition == nullptr)
            return 0;
        const QxDrawingLock drawing(context.viewManager());
        // Set before the camera is built, because `eyeApiCamera` reads the eye position: the eye
        // point and observation point need a perspective camera.
        eyePosition->perspective = true;
        QxCamera camera = eyeApiCamera(*eyePosition);
        const Qx3DPoint from(eyeX, eyeY, eyeZ);
        // The first argument is the vector from the eye to the target, not the target itself. With
        // the eye at (0, 0, 10) and the target at the origin it is (0, 0, -10).
        if (!camera.setEyePointAndObservationPoint(Qx3DPoint(targetX, targetY, targetZ) - from, from))
            return 0;
        eyePosition->setFromCamera(camera);
        return 1;
    });
}

// Tilt is the first view angle with its sign reversed, so a stored angle of -30 is reported as a
// tilt of 30.
KM_API double km_eyePosition_getTilt(km_handle eye) noexcept {
    return run<double>(0.0, [&](QxApiContext& context) -> double {
        const QxViewpoint* eyePosition = findApiEyePosition(context, eye);
        return eyePosition != nullptr ? -eyePosition->viewAngle1 : 0.0;
    });
}

KM_API void km_eyePosition_setTilt(km_handle eye, double tilt) noexcept {
    if (!allFinite(tilt))
        return;
    runVoid([&](QxApiContext& context) {
        if (QxViewpoint* eyePosition = findApiEyePosition(context, eye)) {
            const QxDrawingLock drawing(context.viewManager());
            // The sign must mirror the getter: a tilt of 30 is stored as -30 and read back as 30.
            // The other two angles, and so the viewing direction, are not touched.
            eyePosition->viewAngle1 = -tilt;
        }
    });
}

// Gives the stored angles without any change of sign, so `angle0` is the negative of what
// `km_eyePosition_getTilt` returns. The parameters count from 0 and the fields from 1. One null
// output is enough to leave all three unwritten.
KM_API void km_eyePosition_getEyeDirectionByAngles(km_handle eye, double* angle0, double* angle1,
                                                   double* angle2) noexcept {
    runVoid([&](QxApiContext& context) {
        const QxViewpoint* eyePosition = findApiEyePosition(context, eye);
        if (eyePosition == nullptr || angle0 == nullptr || angle1 == nullptr || angle2 == nullptr)
            return;
        *angle0 = eyePosition->viewAngle1;
        *angle1 = eyePosition->viewAngle2;
        *angle2 = eyePosition->viewAngle3;
    });
}

KM_API void km_eyePosition_setEyeDirectionByAngles(km_handle eye, double angle0, double angle1,
                                                   double angle2) noexcept {
    if (!allFinite(angle0, angle1, angle2))
        return;
    runVoid([&](QxApiContext& context) {
        if (QxViewpoint* eyePosition = findApiEyePosition(context, eye)) {
            const QxDrawingLock drawing(context.viewManager());
            // The angles are stored as given, with no wrapping: 370 stays 370 and is read back as
            // such. They bypass the camera, which meets them the next time `eyeApiCamera` is
            // called.
            eyePosition->viewAngle1 = angle0;
            eyePosition->viewAngle2 = angle1;
            eyePosition->viewAngle3 = angle2;
        }
    });
}

// Makes the eye position perspective and fits its view to the sphere. The camera's own result is
// not consulted, so 1 means that the handle was found and the values were finite.
KM_API km_bool km_eyePosition_setViewRangeBySphere(km_handle eye, double centreX, double centreY,
                                                   double centreZ, double radius) noexcept {
    if (!allFinite(centreX, centreY, centreZ, radius))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxViewpoint* eyePosition = findApiEyePosition(context, eye);
        if (eyePosition == nullptr)
            return 0;
        const QxDrawingLock drawing(context.viewManager());
        eyePosition->perspective = true;
        // Built after the flag is set, so that the sphere is fitted with a perspective camera even
        // if the eye position was parallel before.
        QxCamera camera = eyeApiCamera(*eyePosition);
        camera.setViewRangeBySphere(Qx3DPoint(centreX, centreY, centreZ), radius, false);
        eyePosition->setFromCamera(camera);
        return 1;
    });
}

// Not a pure read: the eye position is perspective afterwards, matching the setter, which also
// works in perspective. The null checks come first, so a call with a missing output changes
// nothing.
KM_API void km_eyePosition_getViewRangeBySphere(km_handle eye, double* centreX, double* centreY,
                                                double* centreZ, double* radius) noexcept {
    runVoid([&](QxApiContext& context) {
        QxViewpoint* eyePosition = findApiEyePosition(context, eye);
        if (eyePosition == nullptr || centreX == nullptr || centreY == nullptr ||
            centreZ == nullptr || radius == nullptr)
            return;
        {
            // The inner block ends the lock right after the flag is changed; computing the range
            // needs no lock.
            const QxDrawingLock drawing(context.viewManager());
            eyePosition->perspective = true;
        }
        Qx3DPoint centre;
        double r = 0.0;
        eyePosition->getViewRange(centre, r);
        *centreX = centre.x;
        *centreY = centre.y;
        *centreZ = centre.z;
        *radius = r;
    });
}

// Null means either that the handle was not found or that the eye position uses the world system.
// The new handle refers to a system that the document goes on owning.
KM_API km_handle km_eyePosition_getUserCoordinateSystem(km_handle eye) noexcept {
    return run<km_handle>(nullptr, [&](QxApiContext& context) -> km_handle {
        const QxViewpoint* eyePosition = findApiEyePosition(context, eye);
        if (eyePosition == nullptr)
            return nullptr;
        auto& systems = context.document().getUserCoordinateSystems();
        // The stored number is a position in the document's list with the world at 0. In a list of
        // 3 entries, 1 and 2 are usable, while 3 and above are refused by the size check.
        const int index = eyePosition->coordinateSystem;
        // The world system is not one of the systems an extension sees.
        if (index <= 0 || static_cast<std::size_t>(index) >= systems.size())
            return nullptr;
        return make(context, std::make_unique<QxUserCoordinateSystemHandle>(
                                 systems[static_cast<std::size_t>(index)].get(), true));
    });
}

// Stores the system's place in the list, not a pointer. As the world has no handle, this call
// cannot set an eye position back to it.
KM_API km_bool km_eyePosition_setUserCoordinateSystem(km_handle eye, km_handle system) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxViewpoint* eyePosition = findApiEyePosition(context, eye);
        auto* systemHandle =
            find<QxUserCoordinateSystemHandle>(context, system, KM_KIND_USER_COORDINATE_SYSTEM);
        if (eyePosition == nullptr || systemHandle == nullptr)
            return 0;
        const int index = eyeApiSystemIndex(context.document(), systemHandle->system);
        // A system that was made but not yet added is not in the list and ends here; it must go
        // through `km_model_addUserCoordinateSystem` first.
        if (index < 0)
            return 0;
        const QxDrawingLock drawing(context.viewManager());
        eyePosition->coordinateSystem = index;
        return 1;
    });
}

// Works on an eye position outside the document too, as the registered flag is not asked for.
// Unlike the other setters here it adds its own undo record when a command is open.
KM_API km_bool km_eyePosition_setExtraData(km_handle eye, const char16_t* name, const void* data,
                                           int32_t size) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxViewpoint* owner = findApiEyePosition(context, eye);
        return owner != nullptr ? setApiExtraData(context, *owner, owner, name, data, size) : 0;
    });
}

KM_API int32_t km_eyePosition_getExtraDataSize(km_handle eye, const char16_t* name) noexcept {
    return run<int32_t>(0, [&](QxApiContext& context) -> int32_t {
        const QxViewpoint* owner = findApiEyePosition(context, eye);
        return owner != nullptr ? apiExtraDataSize(*owner, name) : 0;
    });
}

// The caller vouches for the buffer: it must hold at least the number of bytes that
// `km_eyePosition_getExtraDataSize` gives for the same name.
KM_API km_bool km_eyePosition_getExtraData(km_handle eye, const char16_t* name,
                                           void* buffer) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const QxViewpoint* owner = findApiEyePosition(context, eye);
        return owner != nullptr ? readApiExtraData(*owner, name, buffer, 0, false) : 0;
    });
}

KM_API km_bool km_eyePosition_getExtraData_n(km_handle eye, const char16_t* name, void* buffer,
                                             uint32_t capacity) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const QxViewpoint* owner = findApiEyePosition(context, eye);
        // A block larger than `capacity` is refused as a whole; it is never cut to fit.
        return owner != nullptr ? readApiExtraData(*owner, name, buffer, capacity, true) : 0;
    });
}

// ---- view ----

KM_API km_handle km_view_makeEyePosition(km_handle view) noexcept {
    // Takes a snapshot: later movements of the view do not reach the eye position. It belongs to
    // no list until `km_model_addEyePosition` is called with its handle.
    return run<km_handle>(nullptr, [&](QxApiContext& context) -> km_handle {
        const auto* handle = find<QxViewHandle>(context, view, KM_KIND_VIEW);
        if (handle == nullptr || handle->view == nullptr)
            return nullptr;
        auto eyePosition = std::make_unique<QxViewpoint>();
        eyePosition->setFromCamera(handle->view->camera());
        // Records the system that is current in the document, so this call can store the index 0
        // for the world, which `km_eyePosition_setUserCoordinateSystem` cannot.
        eyePosition->coordinateSystem = context.document().getCurrentUserCoordinateSystemIndex();
        // The false marks the eye position as not registered, which is what the add call requires
        // and what the backup call refuses.
        return make(context, std::make_unique<QxEyePositionHandle>(eyePosition.release(), false));
    });
}
