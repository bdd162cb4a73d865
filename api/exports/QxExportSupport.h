#pragma once
// What every export source shares: the handle value's token, the typed
// lookup and the guard that turns any exception into the failure result.

#include "api/QxApiContext.h"
#include "api/QxObjectHandle.h"
#include "api/public/km_api.h"
#include "figures/core/QxModelFigure.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

namespace kmApiExport {

inline std::uint64_t tokenOf(km_handle handle) noexcept {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(handle));
}

inline km_handle handleOf(std::uint64_t token) noexcept {
    return reinterpret_cast<km_handle>(static_cast<std::uintptr_t>(token));
}

// The live handle of the kind behind the value; null otherwise.
template <class Handle>
Handle* find(const QxApiContext& context, km_handle value, int kind) {
    return static_cast<Handle*>(context.findHandle(tokenOf(value), kind));
}

// The figure of the type behind a live figure handle; null otherwise. The
// handle comes back through `found` when asked for.
template <class Figure>
Figure* figureOfType(const QxApiContext& context, km_handle value, int type,
                     QxFigureHandle** found = nullptr) {
    auto* handle = find<QxFigureHandle>(context, value, KM_KIND_FIGURE);
    if (handle == nullptr || handle->figure == nullptr || handle->figure->getType() != type)
        return nullptr;
    if (found != nullptr)
        *found = handle;
    return static_cast<Figure*>(handle->figure);
}

// True when every number is finite: no export takes a NaN or an infinity
// where a length, an angle, a position or a strength is meant.
template <class... Numbers>
bool allFinite(Numbers... numbers) noexcept {
    return (std::isfinite(static_cast<double>(numbers)) && ...);
}

// Lists a new handle and gives its value (null when it cannot be listed).
inline km_handle make(QxApiContext& context, std::unique_ptr<QxObjectHandle> handle) {
    return handleOf(context.makeHandle(std::move(handle)));
}

// Writes one new handle per item into `out`, all or none: makeOne(item)
// gives the handle's value (null when it cannot be made), and when one
// cannot be made those already made are released again.
template <class Items, class MakeOne>
bool writeHandlesAllOrNone(QxApiContext& context, Items& items, km_handle* out, MakeOne&& makeOne) {
    std::vector<km_handle> made;
    made.reserve(std::size(items));
    for (auto& item : items) {
        const km_handle value = makeOne(item);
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

// Runs the export's body with the context when the export may run now;
// `failure` otherwise and for every exception (std::bad_alloc included).
template <class Result, class Body>
Result run(Result failure, Body&& body) noexcept {
    QxApiContext* context = QxApiContext::forExport();
    if (context == nullptr)
        return failure;
    try {
        return body(*context);
    } catch (...) {
        return failure;
    }
}

// The same for exports without a result.
template <class Body>
void runVoid(Body&& body) noexcept {
    QxApiContext* context = QxApiContext::forExport();
    if (context == nullptr)
        return;
    try {
        body(*context);
    } catch (...) {
    }
}

} // namespace kmApiExport
