#pragma once
// What the NURBS, height-field and metaball families share: the typed
// figure lookup, the changed flag of registered handles and the checked
// sizes of caller arrays.

#include "api/exports/QxExportSupport.h"

#include "document/CMy3DViewDoc.h"
#include "figures/core/QxModelFigure.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace kmApiExport {

// The figure of the type behind a live figure handle; null otherwise. The
// handle comes back through `found` when asked for.
template <class Figure>
Figure* nurbsMetaFigureOf(const QxApiContext& context, km_handle value, int type,
                          QxFigureHandle** found = nullptr) {
    auto* handle = find<QxFigureHandle>(context, value, KM_KIND_FIGURE);
    if (handle == nullptr || handle->figure == nullptr || handle->figure->getType() != type)
        return nullptr;
    if (found != nullptr)
        *found = handle;
    return static_cast<Figure*>(handle->figure);
}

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

} // namespace kmApiExport
