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
#include <vector>

using namespace kmApiExport;

namespace {

constexpr double lightDegreesToRadians = 0.0174532925199433;
constexpr double lightRadiansToDegrees = 57.2957795130823;

QxLightFigure* lightFigureOf(const QxApiContext& context, km_handle value) {
    auto* handle = find<QxFigureHandle>(context, value, KM_KIND_FIGURE);
    if (handle == nullptr || handle->figure == nullptr || handle->figure->getType() != kFigureLight)
        return nullptr;
    return static_cast<QxLightFigure*>(handle->figure);
}

QxCameraPathFigure* cameraPathFigureOf(const QxApiContext& context, km_handle value,
                                       bool* registered = nullptr) {
    auto* handle = find<QxFigureHandle>(context, value, KM_KIND_FIGURE);
    if (handle == nullptr || handle->figure == nullptr ||
        handle->figure->getType() != kFigureCameraPath)
        return nullptr;
    auto* figure = static_cast<QxCameraPathFigure*>(handle->figure);
    if (figure->getPath() == nullptr)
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
    const QxDrawingLock drawing(context.viewManager());
    change(figure->getLight());
    figure->updateTarget();
}

void lightWriteTriple(const Qx3DPoint& p, double* x, double* y, double* z) {
    if (x == nullptr || y == nullptr || z == nullptr)
        return;
    *x = p.x;
    *y = p.y;
    *z = p.z;
}

// A key index the path has.
bool cameraPathHasKey(const QxCameraPath& path, uint32_t index) {
    return index < static_cast<uint32_t>(path.getVertexCount());
}

// One of the key getters: false for a bad index or missing outputs.
template <class Getter>
km_bool cameraPathRead(QxApiContext& context, km_handle value, uint32_t index, double* x, double* y,
                       double* z, Getter&& getter) {
    QxCameraPathFigure* figure = cameraPathFigureOf(context, value);
    if (figure == nullptr || x == nullptr || y == nullptr || z == nullptr ||
        !cameraPathHasKey(*figure->getPath(), index))
        return 0;
    Qx3DPoint out;
    if (!getter(*figure->getPath(), static_cast<int>(index), out))
        return 0;
    lightWriteTriple(out, x, y, z);
    return 1;
}

// One of the key setters: the box follows, the changed flag for the model's.
template <class Setter>
km_bool cameraPathWrite(QxApiContext& context, km_handle value, uint32_t index, const Qx3DPoint& p,
                        Setter&& setter) {
    bool registered = false;
    QxCameraPathFigure* figure = cameraPathFigureOf(context, value, &registered);
    if (figure == nullptr || !cameraPathHasKey(*figure->getPath(), index))
        return 0;
    {
        const QxDrawingLock drawing(context.viewManager());
        if (!setter(*figure->getPath(), static_cast<int>(index), p))
            return 0;
        figure->getPath()->updateBoundingBox();
    }
    if (registered)
        context.document().setSceneChanged();
    return 1;
}

} // namespace

// ---- light ----

KM_API int32_t km_light_getType(km_handle light) noexcept {
    return run<int32_t>(0, [&](QxApiContext& context) -> int32_t {
        QxLightFigure* figure = lightFigureOf(context, light);
        return figure != nullptr ? figure->getLight().kind : 0;
    });
}

KM_API km_bool km_light_setType(km_handle light, uint32_t type) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        if (type > 5 || lightFigureOf(context, light) == nullptr)
            return 0;
        lightChange(context, light, [&](QxLight& l) { l.kind = static_cast<int>(type); });
        return 1;
    });
}

KM_API void km_light_getColor(km_handle light, uint8_t* r, uint8_t* g, uint8_t* b) noexcept {
    runVoid([&](QxApiContext& context) {
        QxLightFigure* figure = lightFigureOf(context, light);
        if (figure == nullptr || r == nullptr || g == nullptr || b == nullptr)
            return;
        const std::uint32_t colour = figure->getLight().colour;
        *r = static_cast<uint8_t>(colour & 0xFF);
        *g = static_cast<uint8_t>((colour >> 8) & 0xFF);
        *b = static_cast<uint8_t>((colour >> 16) & 0xFF);
    });
}

KM_API void km_light_setColor(km_handle light, uint8_t r, uint8_t g, uint8_t b) noexcept {
    runVoid([&](QxApiContext& context) {
        lightChange(context, light, [&](QxLight& l) {
            l.colour = static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) |
                       (static_cast<std::uint32_t>(b) << 16);
        });
    });
}

KM_API double km_light_getPower(km_handle light) noexcept {
    return run<double>(0.0, [&](QxApiContext& context) -> double {
        QxLightFigure* figure = lightFigureOf(context, light);
        return figure != nullptr ? figure->getLight().power : 0.0;
    });
}

KM_API void km_light_setPower(km_handle light, double power) noexcept {
    runVoid([&](QxApiContext& context) {
        lightChange(context, light, [&](QxLight& l) { l.power = power; });
    });
}

KM_API km_bool km_light_isAttenuationEnabled(km_handle light) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxLightFigure* figure = lightFigureOf(context, light);
        return figure != nullptr && figure->getLight().attenuationEnabled ? 1 : 0;
    });
}

KM_API void km_light_enableAttenuation(km_handle light, km_bool enabled) noexcept {
    runVoid([&](QxApiContext& context) {
        lightChange(context, light, [&](QxLight& l) { l.attenuationEnabled = enabled != 0; });
    });
}

KM_API void km_light_getAttenuation(km_handle light, double* constant, double* linear,
                                    double* quadratic) noexcept {
    runVoid([&](QxApiContext& context) {
        QxLightFigure* figure = lightFigureOf(context, light);
        if (figure == nullptr)
            return;
        const double* a = figure->getLight().attenuation;
        lightWriteTriple(Qx3DPoint(a[0], a[1], a[2]), constant, linear, quadratic);
    });
}

KM_API void km_light_setAttenuation(km_handle light, double constant, double linear,
                                    double quadratic) noexcept {
    runVoid([&](QxApiContext& context) {
        lightChange(context, light, [&](QxLight& l) {
            l.attenuation[0] = constant;
            l.attenuation[1] = linear;
            l.attenuation[2] = quadratic;
        });
    });
}

KM_API km_bool km_light_isSpotAttEnabled(km_handle light) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxLightFigure* figure = lightFigureOf(context, light);
        return figure != nullptr && figure->getLight().spotAttenuationEnabled ? 1 : 0;
    });
}

KM_API void km_light_enableSpotAtt(km_handle light, km_bool enabled) noexcept {
    runVoid([&](QxApiContext& context) {
        lightChange(context, light, [&](QxLight& l) { l.spotAttenuationEnabled = enabled != 0; });
    });
}

KM_API double km_light_getSpotAttStartRatio(km_handle light) noexcept {
    return run<double>(0.0, [&](QxApiContext& context) -> double {
        QxLightFigure* figure = lightFigureOf(context, light);
        return figure != nullptr ? figure->getLight().spotAttenuationStartRatio : 0.0;
    });
}

KM_API km_bool km_light_setSpotAttStartRatio(km_handle light, double ratio) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        if (!(ratio >= 0.0 && ratio <= 1.0) || lightFigureOf(context, light) == nullptr)
            return 0;
        lightChange(context, light, [&](QxLight& l) { l.spotAttenuationStartRatio = ratio; });
        return 1;
    });
}

KM_API double km_light_getSpotExtent(km_handle light) noexcept {
    return run<double>(0.0, [&](QxApiContext& context) -> double {
        QxLightFigure* figure = lightFigureOf(context, light);
        return figure != nullptr ? figure->getLight().spotExtent * lightRadiansToDegrees : 0.0;
    });
}

KM_API km_bool km_light_setSpotExtent(km_handle light, double extent) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        if (!(extent >= 0.0 && extent <= 180.0) || lightFigureOf(context, light) == nullptr)
            return 0;
        bool stored = false;
        lightChange(context, light,
                    [&](QxLight& l) { stored = l.setSpotExtent(extent * lightDegreesToRadians); });
        return stored ? 1 : 0;
    });
}

KM_API void km_light_getPosition(km_handle light, double* x, double* y, double* z) noexcept {
    runVoid([&](QxApiContext& context) {
        QxLightFigure* figure = lightFigureOf(context, light);
        if (figure != nullptr)
            lightWriteTriple(figure->getLight().position, x, y, z);
    });
}

KM_API void km_light_setPosition(km_handle light, double x, double y, double z) noexcept {
    runVoid([&](QxApiContext& context) {
        lightChange(context, light, [&](QxLight& l) { l.position = Qx3DPoint(x, y, z); });
    });
}

KM_API void km_light_getDirection(km_handle light, double* x, double* y, double* z) noexcept {
    runVoid([&](QxApiContext& context) {
        QxLightFigure* figure = lightFigureOf(context, light);
        if (figure != nullptr)
            lightWriteTriple(figure->getLight().direction, x, y, z);
    });
}

KM_API void km_light_setDirection(km_handle light, double x, double y, double z) noexcept {
    runVoid([&](QxApiContext& context) {
        lightChange(context, light, [&](QxLight& l) { l.direction = Qx3DPoint(x, y, z); });
    });
}

KM_API double km_light_getSize(km_handle light) noexcept {
    return run<double>(0.0, [&](QxApiContext& context) -> double {
        QxLightFigure* figure = lightFigureOf(context, light);
        return figure != nullptr ? figure->getLight().size : 0.0;
    });
}

KM_API km_bool km_light_setSize(km_handle light, double size) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        if (!(size >= 0.0) || lightFigureOf(context, light) == nullptr)
            return 0;
        lightChange(context, light, [&](QxLight& l) { l.size = size; });
        return 1;
    });
}

KM_API km_bool km_light_isSquareLight(km_handle light) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxLightFigure* figure = lightFigureOf(context, light);
        return figure != nullptr && figure->getLight().squareLight ? 1 : 0;
    });
}

KM_API void km_light_setSquareLight(km_handle light, km_bool square) noexcept {
    runVoid([&](QxApiContext& context) {
        lightChange(context, light, [&](QxLight& l) { l.squareLight = square != 0; });
    });
}

KM_API int32_t km_light_getAreaLightPrecision(km_handle light) noexcept {
    return run<int32_t>(0, [&](QxApiContext& context) -> int32_t {
        QxLightFigure* figure = lightFigureOf(context, light);
        return figure != nullptr ? figure->getLight().areaLightPrecision : 0;
    });
}

KM_API void km_light_setAreaLightPrecision(km_handle light, int32_t precision) noexcept {
    runVoid([&](QxApiContext& context) {
        lightChange(context, light, [&](QxLight& l) { l.areaLightPrecision = precision; });
    });
}

KM_API km_bool km_light_isShadowing(km_handle light) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxLightFigure* figure = lightFigureOf(context, light);
        return figure != nullptr && figure->getLight().shadowing ? 1 : 0;
    });
}

KM_API void km_light_setShadowing(km_handle light, km_bool shadowing) noexcept {
    runVoid([&](QxApiContext& context) {
        lightChange(context, light, [&](QxLight& l) { l.shadowing = shadowing != 0; });
    });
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
        for (std::size_t i = 0; i < n; ++i) {
            vertices.emplace_back(vertexX[i], vertexY[i], vertexZ[i]);
            directions.emplace_back(directionX[i], directionY[i], directionZ[i]);
            uppers.emplace_back(upperX[i], upperY[i], upperZ[i]);
        }
        {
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
        return figure != nullptr ? figure->getName().c_str() : nullptr;
    });
}

KM_API km_bool km_cameraPath_setName(km_handle path, const char16_t* name) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        bool registered = false;
        QxCameraPathFigure* figure = cameraPathFigureOf(context, path, &registered);
        if (figure == nullptr || name == nullptr)
            return 0;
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
        return figure != nullptr ? figure->getPath()->getVertexCount() : 0;
    });
}

KM_API km_bool km_cameraPath_getVertex(km_handle path, uint32_t index, double* x, double* y,
                                       double* z) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        return cameraPathRead(
            context, path, index, x, y, z,
            [](const QxCameraPath& p, int i, Qx3DPoint& out) { return p.getVertex(i, out); });
    });
}

KM_API km_bool km_cameraPath_setVertex(km_handle path, uint32_t index, double x, double y,
                                       double z) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        return cameraPathWrite(
            context, path, index, Qx3DPoint(x, y, z),
            [](QxCameraPath& p, int i, const Qx3DPoint& v) { return p.setVertex(i, v); });
    });
}

KM_API km_bool km_cameraPath_getUpper(km_handle path, uint32_t index, double* x, double* y,
                                      double* z) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        return cameraPathRead(
            context, path, index, x, y, z,
            [](const QxCameraPath& p, int i, Qx3DPoint& out) { return p.getUpper(i, out); });
    });
}

KM_API km_bool km_cameraPath_setUpper(km_handle path, uint32_t index, double x, double y,
                                      double z) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        return cameraPathWrite(
            context, path, index, Qx3DPoint(x, y, z),
            [](QxCameraPath& p, int i, const Qx3DPoint& v) { return p.setUpper(i, v); });
    });
}

KM_API km_bool km_cameraPath_getDirection(km_handle path, uint32_t index, double* x, double* y,
                                          double* z) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        return cameraPathRead(
            context, path, index, x, y, z,
            [](const QxCameraPath& p, int i, Qx3DPoint& out) { return p.getDirection(i, out); });
    });
}

KM_API km_bool km_cameraPath_setDirection(km_handle path, uint32_t index, double x, double y,
                                          double z) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        return cameraPathWrite(
            context, path, index, Qx3DPoint(x, y, z),
            [](QxCameraPath& p, int i, const Qx3DPoint& v) { return p.setDirection(i, v); });
    });
}
