#include "api/QxEyeUcsHandles.h"

#include "document/QxUserCoordinateSystem.h"
#include "document/QxViewpoint.h"

QxEyePositionHandle::~QxEyePositionHandle() {
    if (!registeredInDB)
        delete eyePosition;
}

bool QxEyePositionHandle::refersToSameObject(const QxObjectHandle& other) const {
    const auto* eyeHandle = dynamic_cast<const QxEyePositionHandle*>(&other);
    return eyeHandle != nullptr && eyePosition != nullptr && eyeHandle->eyePosition == eyePosition;
}

QxUserCoordinateSystemHandle::~QxUserCoordinateSystemHandle() {
    if (!registeredInDB)
        delete system;
}

bool QxUserCoordinateSystemHandle::refersToSameObject(const QxObjectHandle& other) const {
    const auto* systemHandle = dynamic_cast<const QxUserCoordinateSystemHandle*>(&other);
    return systemHandle != nullptr && system != nullptr && systemHandle->system == system;
}
