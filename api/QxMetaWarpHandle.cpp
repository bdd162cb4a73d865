/*
 * Deletes the warp with its handle only when unregistered; a forgotten warp is null, so nothing is
 * deleted twice.
 */
#include "api/QxMetaWarpHandle.h"

#include "metaball/QxMetaWarp.h"

QxMetaWarpHandle::~QxMetaWarpHandle() {
    if (!registeredInDB)
        delete warp;
}

bool QxMetaWarpHandle::refersToSameObject(const QxObjectHandle& other) const {
    const auto* warpHandle = dynamic_cast<const QxMetaWarpHandle*>(&other);
    return warpHandle != nullptr && warp != nullptr && warpHandle->warp == warp;
}
