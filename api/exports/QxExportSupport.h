#pragma once
// What every export source shares: the handle value's token, the typed
// lookup and the guard that turns any exception into the failure result.

#include "api/QxApiContext.h"
#include "api/public/km_api.h"

#include <cstdint>
#include <memory>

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

// Lists a new handle and gives its value (null when it cannot be listed).
inline km_handle make(QxApiContext& context, std::unique_ptr<QxObjectHandle> handle) {
    return handleOf(context.makeHandle(std::move(handle)));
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
