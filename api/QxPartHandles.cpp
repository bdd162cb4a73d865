/*
 * Deletes an unregistered part with its handle, and treats two handles as equal when they share
 * one non-null part.
 */
#include "api/QxPartHandles.h"

#include "figures/groups/QxPart.h"

QxPartHandle::~QxPartHandle() {
    if (!registeredInDB)
        delete part;
}

bool QxPartHandle::refersToSameObject(const QxObjectHandle& other) const {
    const auto* partHandle = dynamic_cast<const QxPartHandle*>(&other);
    return partHandle != nullptr && part != nullptr && partHandle->part == part;
}
