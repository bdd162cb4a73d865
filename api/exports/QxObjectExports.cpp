// The object family: counting, testing and comparing handles of any kind.

#include "api/exports/QxExportSupport.h"

#include <climits>

using namespace kmApiExport;

// Answers questions about handles and adjusts their reference counts, whatever kind of object
// stands behind them. Each entry point passes the handle's token to the context; in the tests and
// the increment, a handle not found there or one whose object is deleted gives 0 or null.
KM_API km_bool km_object_isRegisteredInDB(km_handle object) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const QxObjectHandle* handle = context.findListedHandle(tokenOf(object));
        return handle != nullptr && !handle->isObjectDeleted() && handle->registeredInDB ? 1 : 0;
    });
}

KM_API km_handle km_object_incrementRefCount(km_handle object) noexcept {
    return run<km_handle>(nullptr, [&](QxApiContext& context) -> km_handle {
        QxObjectHandle* handle = context.findListedHandle(tokenOf(object));
        // A handle of a deleted object may only be released; a count at its
        // limit cannot grow.
        if (handle == nullptr || handle->isObjectDeleted() || handle->refCount == INT_MAX)
            return nullptr;
        ++handle->refCount;
        // The same handle comes back, not a new one, so each successful call needs one more
        // decrement.
        return object;
    });
}

KM_API void km_object_decrementRefCount(km_handle object) noexcept {
    // Deletion isn't tested here, because handles of deleted objects must still be released.
    runVoid([&](QxApiContext& context) { context.releaseHandle(tokenOf(object)); });
}

KM_API km_bool km_object_areSameObjects(km_handle a, km_handle b) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const QxObjectHandle* first = context.findListedHandle(tokenOf(a));
        const QxObjectHandle* second = context.findListedHandle(tokenOf(b));
        // Kinds are compared first, so refersToSameObject only ever meets a handle of its own
        // kind.
        if (first == nullptr || second == nullptr || first->isObjectDeleted() ||
            second->isObjectDeleted() || first->getKind() != second->getKind())
            return 0;
        return first->refersToSameObject(*second) ? 1 : 0;
    });
}
