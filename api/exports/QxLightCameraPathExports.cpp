// The light and camera-path families. Light settings are plain values of the
// figure's light; the camera path's getters and setters work with vectors
// from each key's vertex, its init with points.

#include "api/exports/QxExportSupport.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/basic/QxCameraPath.h"
#include "figures/basic/QxCameraPathFigure.h"
#include "figures/basic/QxLight.h"
#include "figures/basic/QxLightFigure.h"
#include "figures/core/QxFigureServices.h"

#include <string>
#include <utility>
#include <vector>

using namespace kmApiExport;

namespace {

// The spot extent crosses the interface in degrees and is held by the light in radians: the setter
// multiplies by the first factor, the getter by the second. An extent of 90 is stored as about
// 1.5708. Both factors are rounded decimals, so a value set and read back may differ in its last
// digits.
constexpr double lightDegreesToRadians = 0.0174532925199433;
constexpr double lightRadiansToDegrees = 57.2957795130823;

// Light exports turn the caller's handle into a figure here. Null stands for a handle that does
// not lead to a light figure, and each caller tests for it before it touches the light.
QxLightFigure* lightFigureOf(const QxApiContext& context, km_handle value) {
    return figureOfType<QxLightFigure>(context, value, kFigureLight);
}

// Gives the figure only when it also holds a path, so callers may dereference getPath() without a
// test of their own. `registered` is optional and is written on success alone, which is why
// callers that pass it start it at false.
QxCameraPathFigure* cameraPathFigureOf(const QxApiContext& context, km_handle value,
                                       bool* registered = nullptr) {
    QxFigureHandle* handle = nullptr;
    // The handle is asked for beside the figure because the registered flag is kept on the handle.
    auto* figure = figureOfType<QxCameraPathFigure>(context, value, kFigureCameraPath, &handle);
    if (figure == nullptr || figure->getPath() == nullptr)
        return nullptr;
    if (registered != nullptr)
        *registered = handle->registeredInDB;
    return figure;
}

// Runs a change of the light under the drawing lock; the target follows.
template <class Change> void lightChange(QxApiContext& context, km_handle value, Change&& change) {
    QxLightFigure* figure = lightFigureOf(context, value);
    if (figure == nullptr)
        return;
    // The lookup comes first, so a handle without a light takes no drawing lock. The target is
    // updated inside the same lock as the change; a caller that changed the light without this
    // helper would have to do both itself.
    const QxDrawingLock drawing(context.viewManager());
    change(figure->getLight());
    figure->updateTarget();
}

// A light value as the export's type; 0 without a light.
template <class Result, class Member>
Result lightGetMember(km_handle light, Member QxLight::*member) noexcept {
    // The member pointer picks the field, so one body serves whole numbers, flags and doubles; the
    // cast carries the field's own type over to the type the export returns.
    return run<Result>(Result{}, [&](QxApiContext& context) -> Result {
        QxLightFigure* figure = lightFigureOf(context, light);
        return figure != nullptr ? static_cast<Result>(figure->getLight().*member) : Result{};
    });
}

// Reads the light when there is one.
template <class Read> void lightRead(km_handle light, Read&& read) noexcept {
    // The callback sees the light as const. Without a light it is not called, so the caller's
    // outputs keep what they held; the export has no other way to tell that the handle was
    // refused.
    runVoid([&](QxApiContext& context) {
        if (QxLightFigure* figure = lightFigureOf(context, light))
            read(std::as_const(figure->getLight()));
    });
}

// For exports that return nothing: a handle without a light is passed over silently in
// lightChange. An export that has to report the outcome needs lightSetChecked or a lookup of its
// own.
template <class Change> void lightSet(km_handle light, Change&& change) noexcept {
    runVoid([&](QxApiContext& context) { lightChange(context, light, change); });
}

// Member and Value are deduced apart, so the value may be of another type than the field as long
// as it can be assigned to it.
template <class Member, class Value>
void lightSetMember(km_handle light, Member QxLight::*member, const Value& value) noexcept {
    lightSet(light, [&](QxLight& l) { l.*member = value; });
}

// A setter that refuses a value: false for it or without a light.
template <class Change>
km_bool lightSetChecked(km_handle light, bool accepted, Change&& change) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        // lightChange returns nothing, so the light is looked up here first; otherwise a missing
        // light would be reported as success. A refused value returns 0 before the lock is taken,
        // and the target is not updated.
        if (!accepted || lightFigureOf(context, light) == nullptr)
            return 0;
        lightChange(context, light, change);
        return 1;
    });
}

// Writes all three outputs or none: a single null pointer leaves the other two untouched as well.
void lightWriteTriple(const Qx3DPoint& p, double* x, double* y, double* z) {
    if (x == nullptr || y == nullptr || z == nullptr)
        return;
    *x = p.x;
    *y = p.y;
    *z = p.z;
}

// A key index the path has.
bool cameraPathHasKey(const QxCameraPath& path, uint32_t index) {
    // The index is unsigned, so one comparison covers both ends: with 3 keys, 0 to 2 pass, while a
    // caller's -1 arrives as 4294967295 and fails.
    return index < static_cast<uint32_t>(path.getVertexCount());
}

// One of the key getters: false for a bad index or missing outputs.
km_bool cameraPathRead(km_handle value, uint32_t index, double* x, double* y, double* z,
                       bool (QxCameraPath::*getter)(int, Qx3DPoint&) const) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxCameraPathFigure* figure = cameraPathFigureOf(context, value);
        // The index has to be tested before it is cast to int below, where a value beyond the int
        // range would no longer be the caller's index.
        if (figure == nullptr || x == nullptr || y == nullptr || z == nullptr ||
            !cameraPathHasKey(*figure->getPath(), index))
            return 0;
        // The getter fills a local point, so the caller's outputs stay as they were when it
        // returns false.
        Qx3DPoint out;
        if (!(std::as_const(*figure->getPath()).*getter)(static_cast<int>(index), out))
            return 0;
        lightWriteTriple(out, x, y, z);
        return 1;
    });
}

// One of the key setters: the box follows, the changed flag for the model's.
km_bool cameraPathWrite(km_handle value, uint32_t index, const Qx3DPoint& p,
                        bool (QxCameraPath::*setter)(int, const Qx3DPoint&)) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        // Stays false unless the lookup succeeds, so a refused handle cannot raise the document's
        // changed flag.
        bool registered = false;
        QxCameraPathFigure* figure = cameraPathFigureOf(context, value, &registered);
        if (figure == nullptr || !cameraPathHasKey(*figure->getPath(), index))
            return 0;
        {
            // The key and the bounding box change under one lock. When the setter refuses, the
            // early return releases the lock and leaves both the box and the changed flag alone.
            const QxDrawingLock drawing(context.viewManager());
            if (!(figure->getPath()->*setter)(static_cast<int>(index), p))
                return 0;
            figure->getPath()->updateBoundingBox();
        }
        // A path that is not registered may be edited without marking the document as changed. The
        // lock's block has ended by this point.
        if (registered)
            context.document().setSceneChanged();
        return 1;
    });
}

} // namespace

// ---- light ----

KM_API int32_t km_light_getType(km_handle light) noexcept {
    return lightGetMember<int32_t>(light, &QxLight::kind);
}

KM_API km_bool km_light_setType(km_handle light, uint32_t type) noexcept {
    // Kinds 0 to 5 are accepted. The parameter is unsigned, so a negative number from the caller
    // arrives as a large one and is refused by the same test.
    return lightSetChecked(light, type <= 5, [&](QxLight& l) { l.kind = static_cast<int>(type); });
}

KM_API void km_light_getColor(km_handle light, uint8_t* r, uint8_t* g, uint8_t* b) noexcept {
    // Red sits in the lowest byte: a colour of 0x030201 gives r = 1, g = 2, b = 3. If one of the
    // pointers is null, none is written.
    lightRead(light, [&](const QxLight& l) {
        if (r == nullptr || g == nullptr || b == nullptr)
            return;
        *r = static_cast<uint8_t>(l.colour & 0xFF);
        *g = static_cast<uint8_t>((l.colour >> 8) & 0xFF);
        *b = static_cast<uint8_t>((l.colour >> 16) & 0xFF);
    });
}

KM_API void km_light_setColor(km_handle light, uint8_t r, uint8_t g, uint8_t b) noexcept {
    // Packs in the order km_light_getColor unpacks: (1, 2, 3) is stored as 0x030201, with the top
    // byte zero.
    lightSetMember(light, &QxLight::colour,
                   static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) |
                       (static_cast<std::uint32_t>(b) << 16));
}

KM_API double km_light_getPower(km_handle light) noexcept {
    return lightGetMember<double>(light, &QxLight::power);
}

KM_API void km_light_setPower(km_handle light, double power) noexcept {
    // A value that is not finite is dropped, and the light keeps its old power; the caller is not
    // told, as the export returns nothing.
    if (!allFinite(power))
        return;
    lightSetMember(light, &QxLight::power, power);
}

KM_API km_bool km_light_isAttenuationEnabled(km_handle light) noexcept {
    return lightGetMember<km_bool>(light, &QxLight::attenuationEnabled);
}

KM_API void km_light_enableAttenuation(km_handle light, km_bool enabled) noexcept {
    // Any nonzero km_bool counts as true, so 2 switches attenuation on just as 1 does.
    lightSetMember(light, &QxLight::attenuationEnabled, enabled != 0);
}

KM_API void km_light_getAttenuation(km_handle light, double* constant, double* linear,
                                    double* quadratic) noexcept {
    // The point is merely a carrier for the three coefficients, so that they share the
    // all-or-nothing write of lightWriteTriple.
    lightRead(light, [&](const QxLight& l) {
        const double* a = l.attenuation;
        lightWriteTriple(Qx3DPoint(a[0], a[1], a[2]), constant, linear, quadratic);
    });
}

KM_API void km_light_setAttenuation(km_handle light, double constant, double linear,
                                    double quadratic) noexcept {
    if (!allFinite(constant, linear, quadratic))
        return;
    // The three coefficients are stored in one change, so the lock is taken and the target updated
    // once, not three times.
    lightSet(light, [&](QxLight& l) {
        l.attenuation[0] = constant;
        l.attenuation[1] = linear;
        l.attenuation[2] = quadratic;
    });
}

KM_API km_bool km_light_isSpotAttEnabled(km_handle light) noexcept {
    return lightGetMember<km_bool>(light, &QxLight::spotAttenuationEnabled);
}

KM_API void km_light_enableSpotAtt(km_handle light, km_bool enabled) noexcept {
    lightSetMember(light, &QxLight::spotAttenuationEnabled, enabled != 0);
}

KM_API double km_light_getSpotAttStartRatio(km_handle light) noexcept {
    return lightGetMember<double>(light, &QxLight::spotAttenuationStartRatio);
}

KM_API km_bool km_light_setSpotAttStartRatio(km_handle light, double ratio) noexcept {
    if (!allFinite(ratio))
        return 0;
    // Both ends of the range are allowed: 0.0 and 1.0 are stored, 1.01 returns 0 and leaves the
    // old ratio.
    return lightSetChecked(light, ratio >= 0.0 && ratio <= 1.0,
                           [&](QxLight& l) { l.spotAttenuationStartRatio = ratio; });
}

KM_API double km_light_getSpotExtent(km_handle light) noexcept {
    return run<double>(0.0, [&](QxApiContext& context) -> double {
        QxLightFigure* figure = lightFigureOf(context, light);
        // 0 is returned both for an extent of zero and for a handle without a light, so the result
        // alone does not tell them apart.
        return figure != nullptr ? figure->getLight().spotExtent * lightRadiansToDegrees : 0.0;
    });
}

KM_API km_bool km_light_setSpotExtent(km_handle light, double extent) noexcept {
    if (!allFinite(extent))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        if (!(extent >= 0.0 && extent <= 180.0) || lightFigureOf(context, light) == nullptr)
            return 0;
        // The light's own setter has the last word after the range test. lightChange returns
        // nothing, so its answer is carried out of the lambda in `stored`; the target is updated
        // even when it refuses.
        bool stored = false;
        lightChange(context, light,
                    [&](QxLight& l) { stored = l.setSpotExtent(extent * lightDegreesToRadians); });
        return stored ? 1 : 0;
    });
}

KM_API void km_light_getPosition(km_handle light, double* x, double* y, double* z) noexcept {
    lightRead(light, [&](const QxLight& l) { lightWriteTriple(l.position, x, y, z); });
}

KM_API void km_light_setPosition(km_handle light, double x, double y, double z) noexcept {
    if (!allFinite(x, y, z))
        return;
    lightSetMember(light, &QxLight::position, Qx3DPoint(x, y, z));
}

KM_API void km_light_getDirection(km_handle light, double* x, double* y, double* z) noexcept {
    lightRead(light, [&](const QxLight& l) { lightWriteTriple(l.direction, x, y, z); });
}

KM_API void km_light_setDirection(km_handle light, double x, double y, double z) noexcept {
    if (!allFinite(x, y, z))
        return;
    // The vector is stored with the length it was given; nothing here normalises it, so (0, 0, 2)
    // is assigned as (0, 0, 2).
    lightSetMember(light, &QxLight::direction, Qx3DPoint(x, y, z));
}

KM_API double km_light_getSize(km_handle light) noexcept {
    return lightGetMember<double>(light, &QxLight::size);
}

KM_API km_bool km_light_setSize(km_handle light, double size) noexcept {
    if (!allFinite(size))
        return 0;
    // A size of zero is accepted; a negative one returns 0 and changes nothing.
    return lightSetChecked(light, size >= 0.0, [&](QxLight& l) { l.size = size; });
}

KM_API km_bool km_light_isSquareLight(km_handle light) noexcept {
    return lightGetMember<km_bool>(light, &QxLight::squareLight);
}

KM_API void km_light_setSquareLight(km_handle light, km_bool square) noexcept {
    lightSetMember(light, &QxLight::squareLight, square != 0);
}

KM_API int32_t km_light_getAreaLightPrecision(km_handle light) noexcept {
    return lightGetMember<int32_t>(light, &QxLight::areaLightPrecision);
}

KM_API void km_light_setAreaLightPrecision(km_handle light, int32_t precision) noexcept {
    lightSetMember(light, &QxLight::areaLightPrecision, precision);
}

KM_API km_bool km_light_isShadowing(km_handle light) noexcept {
    return lightGetMember<km_bool>(light, &QxLight::shadowing);
}

KM_API void km_light_setShadowing(km_handle light, km_bool shadowing) noexcept {
    lightSetMember(light, &QxLight::shadowing, shadowing != 0);
}

// ---- cameraPath ----

KM_API km_bool km_cameraPath_init(km_handle path, const double* vertexX, const double* vertexY,
                                  const double* vertexZ, const double* directionX,
                                  const double* directionY, const double* directionZ,
                                  const double* upperX, const double* upperY, const double* upperZ,
                                  int32_t count) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        // A path always keeps at least one key: a count below 1 fails.
        if (count < 1)
            return 0;
        // All nine arrays are required, and the test runs before the first element is read. Each
        // must hold `count` values.
        for (const double* array : {vertexX, vertexY, vertexZ, directionX, directionY, directionZ,
                                    upperX, upperY, upperZ})
            if (array == nullptr)
                return 0;
        QxCameraPathFigure* figure = cameraPathFigureOf(context, path);
        if (figure == nullptr)
            return 0;
        const auto n = static_cast<std::size_t>(count);
        // Grown as read: the count is the caller's word for its arrays' size.
        std::vector<Qx3DPoint> vertices, directions, uppers;
        // Turns nine parallel arrays into three lists of equal length: entry i of each list
        // belongs to key i. The direction and upper points are passed on as given, without
        // subtracting the vertex.
        for (std::size_t i = 0; i < n; ++i) {
            vertices.emplace_back(vertexX[i], vertexY[i], vertexZ[i]);
            directions.emplace_back(directionX[i], directionY[i], directionZ[i]);
            uppers.emplace_back(upperX[i], upperY[i], upperZ[i]);
        }
        {
            // The lists are complete before the lock is taken, which keeps the copying out of it.
            // If setData refuses them, the box is not updated and the changed flag is not raised.
            const QxDrawingLock drawing(context.viewManager());
            if (!figure->getPath()->setData(vertices, directions, uppers))
                return 0;
            figure->getPath()->updateBoundingBox();
        }
        context.document().setSceneChanged();
        return 1;
    });
}

KM_API const char16_t* km_cameraPath_getName(km_handle path) noexcept {
    return run<const char16_t*>(nullptr, [&](QxApiContext& context) -> const char16_t* {
        QxCameraPathFigure* figure = cameraPathFigureOf(context, path);
        // No copy is made for the caller: the pointer is good only as long as the string behind
        // getName stays unchanged.
        return figure != nullptr ? figure->getName().c_str() : nullptr;
    });
}

KM_API km_bool km_cameraPath_setName(km_handle path, const char16_t* name) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        bool registered = false;
        QxCameraPathFigure* figure = cameraPathFigureOf(context, path, &registered);
        if (figure == nullptr || name == nullptr)
            return 0;
        // Null has to be refused before this line, since a string cannot be built from a null
        // pointer. The copy is made before the lock is taken.
        const std::u16string text(name);
        {
            const QxDrawingLock drawing(context.viewManager());
            figure->setName(text);
        }
        if (registered)
            context.document().setSceneChanged();
        return 1;
    });
}

KM_API int32_t km_cameraPath_getVertexCount(km_handle path) noexcept {
    return run<int32_t>(0, [&](QxApiContext& context) -> int32_t {
        QxCameraPathFigure* figure = cameraPathFigureOf(context, path);
        // 0 also stands for a handle without a path.
        return figure != nullptr ? figure->getPath()->getVertexCount() : 0;
    });
}

KM_API km_bool km_cameraPath_getVertex(km_handle path, uint32_t index, double* x, double* y,
                                       double* z) noexcept {
    // The member pointer is all that sets the three key getters apart; the index test, the null
    // test and the write to the outputs are shared in cameraPathRead.
    return cameraPathRead(path, index, x, y, z, &QxCameraPath::getVertex);
}

KM_API km_bool km_cameraPath_setVertex(km_handle path, uint32_t index, double x, double y,
                                       double z) noexcept {
    // Coordinates that are not finite are refused before the handle is looked up, so they reach
    // neither the key nor the bounding box.
    if (!allFinite(x, y, z))
        return 0;
    return cameraPathWrite(path, index, Qx3DPoint(x, y, z), &QxCameraPath::setVertex);
}

KM_API km_bool km_cameraPath_getUpper(km_handle path, uint32_t index, double* x, double* y,
                                      double* z) noexcept {
    return cameraPathRead(path, index, x, y, z, &QxCameraPath::getUpper);
}

KM_API km_bool km_cameraPath_setUpper(km_handle path, uint32_t index, double x, double y,
                                      double z) noexcept {
    if (!allFinite(x, y, z))
        return 0;
    return cameraPathWrite(path, index, Qx3DPoint(x, y, z), &QxCameraPath::setUpper);
}

KM_API km_bool km_cameraPath_getDirection(km_handle path, uint32_t index, double* x, double* y,
                                          double* z) noexcept {
    return cameraPathRead(path, index, x, y, z, &QxCameraPath::getDirection);
}

KM_API km_bool km_cameraPath_setDirection(km_handle path, uint32_t index, double x, double y,
                                          double z) noexcept {
    if (!allFinite(x, y, z))
        return 0;
    return cameraPathWrite(path, index, Qx3DPoint(x, y, z), &QxCameraPath::setDirection);
}
