// The user-coordinate-system family (kind 15): name, frame, undo backup and
// extra data.

#include "api/QxEyeUcsHandles.h"
#include "api/exports/QxExportSupport.h"
#include "api/exports/QxExtraDataSupport.h"

#include "document/QxUcsBackupRecord.h"
#include "document/QxUserCoordinateSystem.h"
#include "figures/core/QxFigureServices.h"
#include "document/QxViewManagerServices.h"

#include <memory>

using namespace kmApiExport;

namespace {

// The handle lookup shared by the exports of this family. Null means that no handle of this kind
// was found, and each caller turns that into its own failure result (0, null or an untouched
// output).
QxUserCoordinateSystem* findApiCoordinateSystem(QxApiContext& context, km_handle system) {
    auto* handle =
        find<QxUserCoordinateSystemHandle>(context, system, KM_KIND_USER_COORDINATE_SYSTEM);
    return handle != nullptr ? handle->system : nullptr;
}

// Writes without testing the pointers; the caller has to check them first, as
// km_userCoordinateSystem_getCoordinateSystem does for its twelve.
void writeUcsApiPoint(const Qx3DPoint& point, double* x, double* y, double* z) {
    *x = point.x;
    *y = point.y;
    *z = point.z;
}

} // namespace

// Call this between beginning the undo command and changing the system: the record has to copy the
// contents as they were before the change. The setters below add no undo record of their own.
KM_API km_bool km_userCoordinateSystem_backupForCommand(km_handle system) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxUserCoordinateSystem* target = findApiCoordinateSystem(context, system);
        // The record needs an open command to go into. Without one the call is refused with 0 and
        // nothing is copied.
        if (target == nullptr || !context.hasOpenUndoCommand())
            return 0;
        // Undo and redo swap the system's contents with the copy; the record
        // does nothing once an extension deleted an unadded system.
        context.addToUndoCommand(new QxUcsBackupRecord(*target), target);
        return 1;
    });
}

// The result points into the system's own string, so it goes stale when the name changes or the
// system is deleted; a caller that keeps it must copy it. A system without a name gives an empty
// string, not null.
KM_API const char16_t* km_userCoordinateSystem_getName(km_handle system) noexcept {
    return run<const char16_t*>(nullptr, [&](QxApiContext& context) -> const char16_t* {
        const QxUserCoordinateSystem* target = findApiCoordinateSystem(context, system);
        return target != nullptr ? target->name.c_str() : nullptr;
    });
}

KM_API km_bool km_userCoordinateSystem_setName(km_handle system, const char16_t* name) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxUserCoordinateSystem* target = findApiCoordinateSystem(context, system);
        if (target == nullptr)
            return 0;
        const QxDrawingLock drawing(context.viewManager());
        // A null name clears the name. The new string is built completely before the assignment,
        // so passing the pointer that km_userCoordinateSystem_getName returned works too.
        target->name = name != nullptr ? std::u16string(name) : std::u16string();
        return 1;
    });
}

KM_API void km_userCoordinateSystem_getCoordinateSystem(km_handle system, double* ox, double* oy,
                                                        double* oz, double* xx, double* xy,
                                                        double* xz, double* yx, double* yy,
                                                        double* yz, double* zx, double* zy,
                                                        double* zz) noexcept {
    runVoid([&](QxApiContext& context) {
        const QxUserCoordinateSystem* target = findApiCoordinateSystem(context, system);
        const double* outs[12] = {ox, oy, oz, xx, xy, xz, yx, yy, yz, zx, zy, zz};
        if (target == nullptr)
            return;
        // One null pointer refuses the whole call before anything is written, so the caller never
        // gets half a frame.
        for (const double* out : outs)
            if (out == nullptr)
                return;
        Qx3DPoint origin, x, y, z;
        target->getCoordinateSystem(origin, x, y, z);
        writeUcsApiPoint(origin, ox, oy, oz);
        writeUcsApiPoint(x, xx, xy, xz);
        writeUcsApiPoint(y, yx, yy, yz);
        writeUcsApiPoint(z, zx, zy, zz);
    });
}

KM_API km_bool km_userCoordinateSystem_setCoordinateSystem(km_handle system, double ox, double oy,
                                                           double oz, double ax, double ay,
                                                           double az, double bx, double by,
                                                           double bz) noexcept {
    // Tested before the lengths below, because a NaN makes every "less than" comparison false and
    // would pass them.
    if (!allFinite(ox, oy, oz, ax, ay, az, bx, by, bz))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxUserCoordinateSystem* target = findApiCoordinateSystem(context, system);
        if (target == nullptr)
            return 0;
        const Qx3DPoint a(ax, ay, az);
        const Qx3DPoint b(bx, by, bz);
        // Usable directions: neither shorter than 1e-12, and their unit
        // vectors not (nearly) parallel.
        if (a.length() < 1e-12 || b.length() < 1e-12)
            return 0;
        // Only the directions of a and b count, not their lengths. With a = (2, 0, 0) and b = (1,
        // 1, 0), u is (1, 0, 0), normal is (0, 0, 0.707), w is (0, 0, 1) and v becomes (0, 1, 0).
        const Qx3DPoint u = a.normalized();
        const Qx3DPoint normal = Qx3DPoint::cross(u, b.normalized());
        // For two unit vectors this length is the sine of the angle between them, so it is near 0
        // for opposite directions as well as for equal ones.
        if (normal.length() < 1e-9)
            return 0;
        // b made perpendicular to a, in their plane, on b's side.
        const Qx3DPoint w = normal.normalized();
        // w and u are perpendicular unit vectors, so v has length 1 without being normalised
        // again. Swapping the operands would turn v to the side away from b.
        const Qx3DPoint v = Qx3DPoint::cross(w, u);
        const QxDrawingLock drawing(context.viewManager());
        // The origin goes between the two axes in this call. The system itself can still refuse
        // the frame, which gives 0.
        return target->setCoordinateSystem(u, Qx3DPoint(ox, oy, oz), v) ? 1 : 0;
    });
}

KM_API km_bool km_userCoordinateSystem_setExtraData(km_handle system, const char16_t* name,
                                                    const void* data, int32_t size) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxUserCoordinateSystem* owner = findApiCoordinateSystem(context, system);
        return owner != nullptr ? setApiExtraData(context, *owner, owner, name, data, size) : 0;
    });
}

KM_API int32_t km_userCoordinateSystem_getExtraDataSize(km_handle system,
                                                        const char16_t* name) noexcept {
    return run<int32_t>(0, [&](QxApiContext& context) -> int32_t {
        const QxUserCoordinateSystem* owner = findApiCoordinateSystem(context, system);
        return owner != nullptr ? apiExtraDataSize(*owner, name) : 0;
    });
}

// There is no capacity parameter here, so the caller must provide a buffer large enough, sized
// with km_userCoordinateSystem_getExtraDataSize.
KM_API km_bool km_userCoordinateSystem_getExtraData(km_handle system, const char16_t* name,
                                                    void* buffer) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const QxUserCoordinateSystem* owner = findApiCoordinateSystem(context, system);
        return owner != nullptr ? readApiExtraData(*owner, name, buffer, 0, false) : 0;
    });
}

KM_API km_bool km_userCoordinateSystem_getExtraData_n(km_handle system, const char16_t* name,
                                                      void* buffer, uint32_t capacity) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const QxUserCoordinateSystem* owner = findApiCoordinateSystem(context, system);
        // The same read as above, but with the caller's capacity passed on and the last argument
        // set to say that it counts.
        return owner != nullptr ? readApiExtraData(*owner, name, buffer, capacity, true) : 0;
    });
}
