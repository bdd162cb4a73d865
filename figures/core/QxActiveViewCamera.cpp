/*
 * Holds one replaceable callback and asks it for the camera anew on each call.
 */
#include "figures/core/QxActiveViewCamera.h"

namespace {

QxActiveViewCameraSource& installedSource() {
    static QxActiveViewCameraSource source;
    return source;
}

} // namespace

void setActiveViewCameraSource(QxActiveViewCameraSource source) {
    installedSource() = std::move(source);
}

bool hasActiveViewCameraSource() {
    return static_cast<bool>(installedSource());
}

const QxCamera* getActiveViewCamera() {
    const QxActiveViewCameraSource& source = installedSource();
    // Calling an empty std::function would throw, hence the test.
    return source ? source() : nullptr;
}
