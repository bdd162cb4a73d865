#pragma once
// What the NURBS, height-field and metaball families share: the changed
// flag of registered handles, the checked sizes of caller arrays and the
// drawing precision of curves and surfaces.

#include "api/exports/QxExportSupport.h"

#include "document/CMy3DViewDoc.h"
#include "figures/core/QxFigureServices.h"
#include "figures/core/QxModelFigure.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace kmApiExport {

// The document's changed flag, for registered handles only.
inline void nurbsMetaMarkChanged(QxApiContext& context, const QxFigureHandle* handle) {
    if (handle != nullptr && handle->registeredInDB)
        context.document().setSceneChanged();
}

// Largest element count the kernels index with an int.
inline constexpr std::uint64_t nurbsMetaCountLimit =
    static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());

inline bool nurbsMetaFinite(double a, double b, double c) {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c);
}

// The drawing precision of a NURBS curve or surface; figureOf(context,
// value) gives the figure or null, and 0 stands for a dead handle.
template <class FigureOf>
std::int32_t nurbsMetaGetDrawPrecision(km_handle value, FigureOf figureOf) noexcept {
    return run<std::int32_t>(0, [&](QxApiContext& context) -> std::int32_t {
        const auto* figure = figureOf(context, value);
        return figure != nullptr ? figure->drawPrecision : 0;
    });
}

// Any precision but 0 is taken.
template <class FigureOf>
km_bool nurbsMetaSetDrawPrecision(km_handle value, std::int32_t precision,
                                  FigureOf figureOf) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        auto* figure = figureOf(context, value);
        if (figure == nullptr || precision == 0)
            return 0;
        const QxDrawingLock drawing(context.viewManager());
        figure->drawPrecision = precision;
        return 1;
    });
}

} // namespace kmApiExport
