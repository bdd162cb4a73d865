// The figure family and the control points it hands out.

#include "api/exports/QxExportSupport.h"

#include "figures/core/QxControlPoint.h"
#include "figures/core/QxModelFigure.h"

#include <vector>

using namespace kmApiExport;

namespace {

// The figure's control points, owned until handed to handles.
struct QxFigureExportPoints {
    std::vector<QxControlPoint*> points;
    QxFigureExportPoints() = default;
    QxFigureExportPoints(const QxFigureExportPoints&) = delete;
    QxFigureExportPoints& operator=(const QxFigureExportPoints&) = delete;
    ~QxFigureExportPoints() {
        for (QxControlPoint* point : points)
            delete point;
    }
};

// Writes one new control-point handle per point into `out`, all or none.
bool writeControlPointHandles(QxApiContext& context, QxFigureExportPoints& collected,
                              km_handle* out) {
    std::vector<km_handle> made;
    made.reserve(collected.points.size());
    for (QxControlPoint*& point : collected.points) {
        std::unique_ptr<QxControlPoint> owned(point);
        point = nullptr;
        const km_handle value = make(context, std::make_unique<QxControlPointHandle>(std::move(owned)));
        if (value == nullptr) {
            for (km_handle done : made)
                context.releaseHandle(tokenOf(done));
            return false;
        }
        made.push_back(value);
    }
    std::copy(made.begin(), made.end(), out);
    return true;
}

} // namespace

KM_API int32_t km_figure_getType(km_handle figure) noexcept {
    return run<int32_t>(0, [&](QxApiContext& context) -> int32_t {
        const auto* handle = find<QxFigureHandle>(context, figure, KM_KIND_FIGURE);
        return handle != nullptr ? handle->figure->getType() : 0;
    });
}

KM_API int32_t km_figure_getControlPointCount(km_handle figure) noexcept {
    return run<int32_t>(0, [&](QxApiContext& context) -> int32_t {
        const auto* handle = find<QxFigureHandle>(context, figure, KM_KIND_FIGURE);
        if (handle == nullptr)
            return 0;
        QxFigureExportPoints collected;
        handle->figure->collectControlPoints(collected.points, false);
        return static_cast<int32_t>(collected.points.size());
    });
}

KM_API void km_figure_getControlPoints(km_handle figure, km_handle* points) noexcept {
    runVoid([&](QxApiContext& context) {
        const auto* handle = find<QxFigureHandle>(context, figure, KM_KIND_FIGURE);
        if (handle == nullptr || points == nullptr)
            return;
        QxFigureExportPoints collected;
        handle->figure->getControlPoints(collected.points);
        writeControlPointHandles(context, collected, points);
    });
}

KM_API km_bool km_figure_getControlPoints_n(km_handle figure, km_handle* points,
                                            uint32_t capacity) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const auto* handle = find<QxFigureHandle>(context, figure, KM_KIND_FIGURE);
        if (handle == nullptr)
            return 0;
        QxFigureExportPoints collected;
        handle->figure->getControlPoints(collected.points);
        if (collected.points.size() > capacity || (points == nullptr && !collected.points.empty()))
            return 0;
        return writeControlPointHandles(context, collected, points) ? 1 : 0;
    });
}

KM_API void km_controlPoint_getPosition(km_handle point, double* x, double* y, double* z) noexcept {
    runVoid([&](QxApiContext& context) {
        const auto* handle = find<QxControlPointHandle>(context, point, KM_KIND_CONTROL_POINT);
        if (handle == nullptr || x == nullptr || y == nullptr || z == nullptr)
            return;
        Qx3DPoint position;
        handle->point->getPosition(position);
        *x = position.x;
        *y = position.y;
        *z = position.z;
    });
}
